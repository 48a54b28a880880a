#pragma once

#include "geometry/Matrix3.h"
#include "shapes/FillAssets.h"
#include "swf/records/CharacterMap.h"

namespace zanvo {

// The values are those of movie files. The patterns are only ever read, and paint as solid colours.
enum class FillType : std::uint8_t {
    Solid = 0x00,
    LinearGradient = 0x10,
    RadialGradient = 0x12,
    RaggedCrossHatch = 0x20,
    DiagonalLines = 0x21,
    CrossHatchLines = 0x22,
    Stipple = 0x23,
    TiledBitmap = 0x40,
    ClippedBitmap = 0x41,
};

// How an area is painted. A fill linked to a library item paints with that item in place of its own asset.
class CFillStyle : public CChild {
public:
    virtual FillType GetType() const = 0;
    bool IsSolid() const { return !IsGradient() && !IsBitmap(); }
    bool IsLinear() const { return GetType() == FillType::LinearGradient; }
    bool IsRadial() const { return GetType() == FillType::RadialGradient; }
    bool IsGradient() const { return IsLinear() || IsRadial(); }
    bool IsTiledBitmap() const { return GetType() == FillType::TiledBitmap; }
    bool IsClippedBitmap() const { return GetType() == FillType::ClippedBitmap; }
    bool IsBitmap() const { return IsTiledBitmap() || IsClippedBitmap(); }

    const QString& GetLinkName() const { return m_linkName; }
    void SetLinkName(const QString& name) { m_linkName = name; }
    void RenameLink(const QString& from, const QString& to);
    // The colour, gradient or image that the fill paints with, and the one that it holds itself.
    virtual const void* GetAsset() const = 0;
    virtual const void* GetOwnAsset() const = 0;

    // From the natural box to the coordinates of the shape's owner; null for a solid fill.
    CMatrix3* GetMatrix() { return IsSolid() ? nullptr : &m_matrix; }
    const CMatrix3* GetMatrix() const { return IsSolid() ? nullptr : &m_matrix; }
    void SetMatrix(const CMatrix3& matrix) { m_matrix = matrix; }
    // The gradient square or the image, in twips and centred on the origin; null for a solid fill.
    virtual CDoubleRect GetNaturalBox() const { return {}; }
    CDoubleRect GetFillBounds() const { return m_matrix.TransformRect(GetNaturalBox()); }
    // Both answer false for a fill without a natural box.
    bool FitMatrixToRect(const CDoubleRect& rect);
    bool FitMatrixToQuad(std::span<const CDoublePoint> corners);

    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

protected:
    // Null when the fill is not linked or belongs to no document.
    const FillLibrary* FindLibrary() const;

private:
    QString m_linkName;
    CMatrix3 m_matrix;
};

// Paints in one colour. A copy shares the colour only when the fill is linked.
class CFillSolid : public CFillStyle {
public:
    explicit CFillSolid(const CColor& color = {}, FillType type = FillType::Solid);
    explicit CFillSolid(CSmartHandle<CSolidColor> color);

    CSmartHandle<CSolidColor> GetColorHandle() const;
    CColor GetColor() const;

    FillType GetType() const override { return m_type; }
    const void* GetAsset() const override { return GetColorHandle().get(); }
    const void* GetOwnAsset() const override { return m_color.get(); }
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    CSmartHandle<CSolidColor> m_color;
    FillType m_type = FillType::Solid;
};

// Paints a gradient, linear or radial as the gradient says. A copy shares it only when the fill is linked.
class CFillGrad : public CFillStyle {
public:
    static constexpr int kSquareSide = 32768;

    CFillGrad();
    CFillGrad(const CColor& first, const CColor& last, const CMatrix3& matrix = {}, bool radial = false);
    explicit CFillGrad(CSmartHandle<CGradient> gradient, const CMatrix3& matrix = {});

    CSmartHandle<CGradient> GetGradientHandle() const;

    FillType GetType() const override;
    const void* GetAsset() const override { return GetGradientHandle().get(); }
    const void* GetOwnAsset() const override { return m_gradient.get(); }
    CDoubleRect GetNaturalBox() const override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    CSmartHandle<CGradient> m_gradient;
};

enum class BitmapRepeat { Clipped, Tiled };

// Paints an image, which copies of the fill share.
class CFillBitmap : public CFillStyle, public PendingFill {
public:
    explicit CFillBitmap(CSmartHandle<FillImage> image = {}, BitmapRepeat repeat = BitmapRepeat::Clipped,
                         const CMatrix3& matrix = {});

    // May be null.
    CSmartHandle<FillImage> GetBitsHandle() const;
    // From the pixels of a copy of the image with the given size to the coordinates of the shape's owner.
    CMatrix3 GetPixelMatrix(const QSize& pixelSize) const;

    std::optional<QSize> ResolveBitmap(CCharacter& character) override;
    void PrependMatrix(const CMatrix3& matrix) override { SetMatrix(matrix.Concatenated(*GetMatrix())); }

    FillType GetType() const override;
    const void* GetAsset() const override { return GetBitsHandle().get(); }
    const void* GetOwnAsset() const override { return m_image.get(); }
    CDoubleRect GetNaturalBox() const override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    CSmartHandle<FillImage> m_image;
    BitmapRepeat m_repeat;
};

} // namespace zanvo
