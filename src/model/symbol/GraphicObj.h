#pragma once

#include "model/symbol/SymbolObj.h"
#include "shapes/ShapeCore.h"

namespace zanvo {

// One letter of an imported static text.
struct TextGlyph {
    // In the units of a font, 1024 to the em.
    const CShapeRecords* outline = nullptr;
    double height = 0;
    CDoublePoint position;
    CColor color;
};

// What goes into the placement of a shape made from a glyph, rather than into its points and fill. Without a
// placement the points stay as the outline gives them, and the height and position of the glyph go unused.
enum class GlyphPlacement { None, Matrix, MatrixAndColor };

struct ReshapeOptions {
    // With `withFills`, the custom reference points move along with the points of the shape.
    bool keepRefPoints = false;
    // With `fit`, the transform leaves the reference point where it is.
    bool translate = false;
    // The transform that is reported is the one between the old and the new bounds.
    bool fit = false;
    bool withFills = false;
};

// A drawn shape: the placed object that carries vector artwork.
class CGraphicObj : public CSymbolObj, public FillLibrary {
public:
    static constexpr double kFullQuality = 100;

    explicit CGraphicObj(CZanvoObj* parent = nullptr);
    CGraphicObj(const CGraphicObj& source, CZanvoObj* parent);

    void Init(bool full);
    // Everything but the artwork.
    void CopyFrom(const CGraphicObj& source, bool withScript);
    void CopyShapeFrom(const CGraphicObj& source, bool withScript);
    void AdoptShape(const CShapeCore* shape);
    // False, and nothing changes, for a glyph without an outline.
    bool BuildFromTextGlyph(const TextGlyph& glyph, GlyphPlacement placement);
    bool IsEqual(const CZanvoObj& other) const override;
    bool IsSameContentAs(const CSymbolObj& other) const override;
    void Serialize(CArchive& ar) override;
    bool GetNamedProperty(const QString& name, CZSValue& value) override;
    bool SetNamedProperty(const QString& name, const CZSValue& value) override;

    CShapeCore& GetShapeCore() { return m_shape; }
    const CShapeCore& GetShapeCore() const { return m_shape; }
    // Per cent; steers the precision of the export.
    double GetShapeQuality() const { return m_shapeQuality; }
    void SetShapeQuality(double quality);
    // The own quality, less what the timelines around the shape and the movie take off.
    double GetEffectiveShapeQuality() const { return CSymbolObj::GetEffectiveShapeQuality(m_shapeQuality); }
    // The factor by which the shape's coordinates are divided in a movie. Chosen once per output; it leaves the
    // shape at that scale.
    int ChooseExportScale(const CSwf* swf) override;

    // Fills and strokes as scripts see them: the fill or line style may be null.
    CZSValue GetFillValue(const CFillStyle* fill) const;
    // The index counts from 1; a fill that is missing is added when the value asks for a kind.
    void SetFillFromValue(CFillStyleArray& fills, int index, const CZSValue& value);
    static CZSValue GetStrokeValue(const CLineStyle* line);
    static void SetStrokeFromValue(CLineStyle& line, const CZSValue& value);

    bool IsGraphicObj() const override { return true; }
    bool IsContainer() const override { return false; }
    bool AllowsExpand() const override { return false; }
    bool CanSnapRefPoint() const override { return false; }
    bool HasBoxFlag() const override { return true; }
    std::optional<CDoublePoint> GetResizableSize() const override;
    bool HasContent() const override { return !m_shape.IsEmpty(); }
    bool IsOpenOrUnfilled() const override;
    std::optional<std::array<CDoublePoint, 3>> GetTriangle() const override;
    bool HasScriptScopeOwn() const override;
    bool HasNoScriptScope() const override { return false; }
    bool IsMatrixRaw() const override { return m_matrixRaw; }
    void SetMatrixRaw(bool raw) { m_matrixRaw = raw; }
    // A drawn shape keeps its own proportion lock, stored with the shape.
    int GetTransformLockFlag() const override { return m_transformLockFlag; }
    void SetTransformLockFlagSlot(int value) override;
    bool NeedsOutput(bool onlyInsideMovieArea) const override;
    QString GetTypeName() const override;
    QString GetDisplayName() const override;
    QString GetLabelName() const override;
    int GetTreeIconId() const override;
    int GetContextMenuId() const override;
    bool DrawPreview(QPainter& painter, const QRect& rect) const override;

    // Fills and the library.
    bool HasBitmapFill() const { return m_shape.HasBitmapFill(); }
    bool HasClippedBitmapFill() const { return m_shape.HasFill(&CFillStyle::IsClippedBitmap); }
    bool HasTiledBitmapFill() const { return m_shape.HasFill(&CFillStyle::IsTiledBitmap); }
    bool HasGradientFill() const { return m_shape.HasFill(&CFillStyle::IsGradient); }
    bool HasLinearGradientFill() const { return m_shape.HasFill(&CFillStyle::IsLinear); }
    bool HasRadialGradientFill() const { return m_shape.HasFill(&CFillStyle::IsRadial); }
    // Fills that paint with the asset lose their library link, and those that still hold it their edges. True when
    // anything changed.
    bool ReleaseBitmapAsset(const CSmartHandle<FillImage>& bitmap) { return m_shape.ReleaseAsset(bitmap); }
    bool ReleaseGradientAsset(const CSmartHandle<CGradient>& gradient) { return m_shape.ReleaseAsset(gradient); }
    bool ReleaseSolidColorAsset(const CSmartHandle<CSolidColor>& color) { return m_shape.ReleaseAsset(color); }
    void RenameReferences(LibraryKind kind, const QString& oldName, const QString& newName) override;
    CSmartHandle<CSolidColor> FindLibraryColor(const QString& name) const override;
    CSmartHandle<CGradient> FindLibraryGradient(const QString& name) const override;
    CSmartHandle<FillImage> FindLibraryImage(const QString& name) const override;

    // Taking apart: an auto-shape becomes a plain shape, and several layers become a group of shapes.
    bool CanBreakApart() const override { return m_shape.IsAutoShape() || HasSeveralLayers(); }
    bool BreakApart() override;
    bool BreakIntoPieces(const BreakSettings& settings) override;
    bool CanUngroup() const override { return CanBreakApart(); }
    bool Ungroup(CSymbolObj* parent, int position) override;

    // Geometry.
    // Puts the origin at the centre of the bounds without moving the picture. Answers the bounds generation it marked
    // the object's measures stale with.
    quint64 CenterOrigin();
    // Transforms the points by target × inverse(source). Returns that transform followed by the object's matrix.
    CMatrix3 ReshapeByMatrix(const CMatrix3& source, const CMatrix3& target, const ReshapeOptions& options,
                             CMatrix3* applied = nullptr);
    void ApplyMatrixToShape(const CMatrix3& source, const CMatrix3& target, bool keepRefPoints, bool fit,
                            bool withFills) override;
    CDoubleRect ComputeBounds(int frame, bool withOffset, bool useBaseMatrices) const override;
    CDoubleRect GetStageBounds(int frame, bool withLineWidths, bool useDragMatrix) const override;
    CDoubleRect GetSelectionStageBounds(bool applyStageMatrix) const override;
    void GetHandlePoints(CDoublePointArray& points, int frame) const override;
    CDoublePointArray GetHandles(int count, bool plain) const override;
    void DrawSelectionOutline(QPainter& painter) const override;
    ShapeHit PickEdge(const CDoublePoint& stagePoint, const PickOptions& options = {}) const;

    // Whether a fill of some layer holds the asset.
    bool UsesBitsJPEG(const CBitsJPEG* image) const override;
    bool UsesGradient(const CGradient* gradient) const override;
    bool UsesSolidColor(const CSolidColor* color) const override;
    bool HitTestPoint(const CDoublePoint& stagePoint) const;
    using CSymbolObj::HitTestPoint;

protected:
    bool AcceptsChild(const CZanvoObj&) const override { return false; }
    void UnlinkAsset(const AssetRef& asset) override;
    bool ReportsArchiveProgress() const override { return false; }
    bool HasSeveralLayers() const override { return m_shape.GetLayerCount() > 1; }
    CDoublePoint AdjustForDraggedSize(const CDoublePoint& point, bool followsSize) const override;
    CDoublePointArray GetHitHandles() const override;
    bool SpreadsCrowdedHandles() const override;
    bool HitTestContent(const CDoublePoint& point) const override { return HitTestPoint(point); }
    CDoubleRect GetFillStageBounds() const override;

    bool WriteDefinition(CSwf& swf, bool asSprite, int frame) override;

private:
    void ResetGraphic();
    bool IsWrittenAsGlyph() const { return m_shape.GetFillOverlaps() && m_shape.AreAllContoursClosed(); }
    QStringList GetImageNames() const;
    // The first fill, when it has a frame that can be transformed.
    const CFillStyle* GetFramedFill() const;
    // The bounds that handles span: with the lines, but for an auto-shape.
    LineWidths GetHandleLineWidths() const;

    CShapeCore m_shape;
    double m_shapeQuality = kFullQuality;
    bool m_matrixRaw = false;
    // 0 until an output has chosen one.
    int m_cachedExportScale = 0;
    std::uint8_t m_transformLockFlag = 0;
};

} // namespace zanvo
