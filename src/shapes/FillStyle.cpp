/*
 * Implements the solid, gradient and bitmap fills of a shape. Each holds an asset of its own but
 * paints with the library item that its link name finds, and falls back on its own when there is
 * none. The library is reached through the parent chain, so a fill outside a shape uses its own
 * asset. Copies and comparisons work on the asset found this way, while Serialize stores the
 * fill's own.
 */
#include "shapes/FillStyle.h"

#include "shapes/ShapeCore.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CFillSolid, 2);
ZANVO_SERIAL_CLASS(CFillGrad, 6);
ZANVO_SERIAL_CLASS(CFillBitmap, 9);
ZANVO_SERIAL_CLASS(CFillStyleArray, 1);

namespace {

template <class Asset>
CSmartHandle<Asset> Resolve(const FillLibrary* library, CSmartHandle<Asset> (FillLibrary::*find)(const QString&) const,
                            const QString& name, const CSmartHandle<Asset>& own)
{
    const CSmartHandle<Asset> linked = library ? (library->*find)(name) : nullptr;
    return linked ? linked : own;
}

// Colours and gradients are edited in place, so an unlinked copy must not share them.
template <class Asset>
CSmartHandle<Asset> AssetForCopy(const CSmartHandle<Asset>& asset, bool isLinked)
{
    if (isLinked)
        return asset;
    auto copy = std::make_shared<Asset>();
    copy->CopyFrom(*asset);
    return copy;
}

// For colours and gradients, which the fills dereference without a check and which must therefore
// not be null. A bitmap fill may lack its image and does not come through here.
template <class Asset>
void SerializeAsset(CArchive& ar, CSmartHandle<Asset>& asset)
{
    ar.Object(asset);
    if (!asset)
        CArchive::Fail();
}

CDoubleRect CentredBox(double width, double height)
{
    return {-width / 2, -height / 2, width / 2, height / 2};
}

} // namespace

void CFillStyle::RenameLink(const QString& from, const QString& to)
{
    // The test for an empty name keeps unlinked fills unlinked, even when `from` is empty as well.
    if (!m_linkName.isEmpty() && m_linkName.compare(from, Qt::CaseInsensitive) == 0)
        m_linkName = to;
}

bool CFillStyle::FitMatrixToRect(const CDoubleRect& rect)
{
    return !rect.IsNull() && FitMatrixToQuad(rect.GetCorners());
}

// The corners are expected in the order of CDoubleRect::GetCorners, as FitMatrixToRect passes
// them.
bool CFillStyle::FitMatrixToQuad(std::span<const CDoublePoint> corners)
{
    const CDoubleRect box = GetNaturalBox();
    if (box.IsNull())
        return false;
    m_matrix.SetFromFourPoints(box.GetCorners(), corners);
    return true;
}

// The shape's owner need not be a library: the cast then gives null, and the fill keeps to its own
// asset.
const FillLibrary* CFillStyle::FindLibrary() const
{
    const CShapeCore* shape = m_linkName.isEmpty() ? nullptr : FindAncestor<CShapeCore>();
    return shape ? dynamic_cast<const FillLibrary*>(shape->GetOwner()) : nullptr;
}

void CFillStyle::CopyFrom(const CChild& other)
{
    if (const auto* source = dynamic_cast<const CFillStyle*>(&other)) {
        m_linkName = source->m_linkName;
        m_matrix = source->m_matrix;
    }
}

bool CFillStyle::IsEqual(const CChild& other) const
{
    const auto* fill = dynamic_cast<const CFillStyle*>(&other);
    // SetMatrix stores a matrix in a solid fill too, but it has no effect there and must not make
    // two fills differ.
    return fill && fill->GetType() == GetType() && fill->m_linkName == m_linkName &&
           (IsSolid() || fill->m_matrix == m_matrix);
}

// Stores the link name only. The matrix is left to the gradient and bitmap fills, which write it
// at their own place in the record.
void CFillStyle::Serialize(CArchive& ar)
{
    ar.Version(3);
    ar.String(m_linkName);
}

CFillSolid::CFillSolid(const CColor& color, FillType type) : m_color(std::make_shared<CSolidColor>(color)), m_type(type)
{
}

CFillSolid::CFillSolid(CSmartHandle<CSolidColor> color)
    : m_color(color ? std::move(color) : std::make_shared<CSolidColor>())
{
}

CSmartHandle<CSolidColor> CFillSolid::GetColorHandle() const
{
    return Resolve(FindLibrary(), &FillLibrary::FindLibraryColor, GetLinkName(), m_color);
}

CColor CFillSolid::GetColor() const
{
    // Read without taking a share of the colour where no swatch is linked, as for every shape of every stage picture.
    return GetLinkName().isEmpty() ? m_color->GetColor() : GetColorHandle()->GetColor();
}

void CFillSolid::CopyFrom(const CChild& other)
{
    if (const auto* source = dynamic_cast<const CFillSolid*>(&other)) {
        // This takes the colour found through the link, so the copy of a linked fill holds the
        // library's colour and can still paint with it where the link finds nothing.
        m_color = AssetForCopy(source->GetColorHandle(), !source->GetLinkName().isEmpty());
        m_type = source->m_type;
        CFillStyle::CopyFrom(other);
    }
}

bool CFillSolid::IsEqual(const CChild& other) const
{
    const auto* fill = dynamic_cast<const CFillSolid*>(&other);
    return fill && CFillStyle::IsEqual(other) && fill->GetColor() == GetColor();
}

void CFillSolid::Serialize(CArchive& ar)
{
    CFillStyle::Serialize(ar);
    ar.Version(2);
    ar.Byte(m_type);
    // Rejects gradient and bitmap types, which do not belong to this class; the patterns pass as
    // solid.
    if (!IsSolid())
        CArchive::Fail();
    SerializeAsset(ar, m_color);
}

CFillGrad::CFillGrad() : m_gradient(std::make_shared<CGradient>()) {}

CFillGrad::CFillGrad(const CColor& first, const CColor& last, const CMatrix3& matrix, bool radial)
    : CFillGrad(std::make_shared<CGradient>(first, last, radial), matrix)
{
}

CFillGrad::CFillGrad(CSmartHandle<CGradient> gradient, const CMatrix3& matrix)
    : m_gradient(gradient ? std::move(gradient) : std::make_shared<CGradient>())
{
    SetMatrix(matrix);
}

CSmartHandle<CGradient> CFillGrad::GetGradientHandle() const
{
    return Resolve(FindLibrary(), &FillLibrary::FindLibraryGradient, GetLinkName(), m_gradient);
}

// The type follows the gradient in use, so a linked fill can turn from linear to radial when the
// library item does.
FillType CFillGrad::GetType() const
{
    return GetGradientHandle()->IsRadial() ? FillType::RadialGradient : FillType::LinearGradient;
}

CDoubleRect CFillGrad::GetNaturalBox() const
{
    // With a side of 32768 the square runs from -16384 to 16384 both ways.
    return CentredBox(kSquareSide, kSquareSide);
}

void CFillGrad::CopyFrom(const CChild& other)
{
    if (const auto* source = dynamic_cast<const CFillGrad*>(&other)) {
        m_gradient = AssetForCopy(source->GetGradientHandle(), !source->GetLinkName().isEmpty());
        CFillStyle::CopyFrom(other);
    }
}

bool CFillGrad::IsEqual(const CChild& other) const
{
    const auto* fill = dynamic_cast<const CFillGrad*>(&other);
    return fill && CFillStyle::IsEqual(other) && fill->GetGradientHandle()->IsEqual(*GetGradientHandle());
}

void CFillGrad::Serialize(CArchive& ar)
{
    CFillStyle::Serialize(ar);
    ar.Version(6);
    // GetMatrix is null for solid fills only. It asks the gradient for the type, and when loading
    // that is still the one from the constructor, another reason why m_gradient is never left
    // null.
    GetMatrix()->Serialize(ar);
    SerializeAsset(ar, m_gradient);
}

CFillBitmap::CFillBitmap(CSmartHandle<FillImage> image, BitmapRepeat repeat, const CMatrix3& matrix)
    : m_image(std::move(image)), m_repeat(repeat)
{
    SetMatrix(matrix);
}

CSmartHandle<FillImage> CFillBitmap::GetBitsHandle() const
{
    return Resolve(FindLibrary(), &FillLibrary::FindLibraryImage, GetLinkName(), m_image);
}

// Pixels go to the natural box first and through the fill's matrix second. The box comes from the
// nominal size, so a copy of the image at half that size covers the same area with pixels twice as
// large.
CMatrix3 CFillBitmap::GetPixelMatrix(const QSize& pixelSize) const
{
    CMatrix3 toNaturalBox;
    toNaturalBox.SetRectToRect(CDoubleRect(0, 0, pixelSize.width(), pixelSize.height()), GetNaturalBox());
    return toNaturalBox.Concatenate(*GetMatrix());
}

std::optional<QSize> CFillBitmap::ResolveBitmap(CCharacter& character)
{
    auto* image = dynamic_cast<FillImage*>(&character);
    // An image held before is dropped even if the character is not a picture; the empty answer
    // tells the caller so.
    m_image = image ? image->ShareImage() : nullptr;
    return m_image ? std::optional(m_image->GetNominalSize()) : std::nullopt;
}

FillType CFillBitmap::GetType() const
{
    return m_repeat == BitmapRepeat::Tiled ? FillType::TiledBitmap : FillType::ClippedBitmap;
}

CDoubleRect CFillBitmap::GetNaturalBox() const
{
    const CSmartHandle<FillImage> image = GetBitsHandle();
    // A missing image gives QSize(), which is -1 by -1 and counts as empty, so the box is null and
    // the matrix cannot be fitted.
    const QSizeF size = image ? image->GetNominalSize() : QSize();
    return size.isEmpty() ? CDoubleRect() : CentredBox(size.width() * kTwipsPerPixel, size.height() * kTwipsPerPixel);
}

void CFillBitmap::CopyFrom(const CChild& other)
{
    if (const auto* source = dynamic_cast<const CFillBitmap*>(&other)) {
        m_image = source->GetBitsHandle();
        m_repeat = source->m_repeat;
        CFillStyle::CopyFrom(other);
    }
}

bool CFillBitmap::IsEqual(const CChild& other) const
{
    const auto* fill = dynamic_cast<const CFillBitmap*>(&other);
    if (!fill || !CFillStyle::IsEqual(other))
        return false;
    const CSmartHandle<FillImage> mine = GetBitsHandle();
    const CSmartHandle<FillImage> theirs = fill->GetBitsHandle();
    // Also true when both fills lack an image.
    if (mine == theirs)
        return true;
    // FillImage itself cannot be compared. Different images are equal only if both are also CChild
    // records and these match; if one is null, the fills differ.
    const auto* myRecord = dynamic_cast<const CChild*>(mine.get());
    const auto* theirRecord = dynamic_cast<const CChild*>(theirs.get());
    return myRecord && theirRecord && myRecord->IsEqual(*theirRecord);
}

void CFillBitmap::Serialize(CArchive& ar)
{
    CFillStyle::Serialize(ar);
    ar.Version(9);
    ar.Byte(m_repeat);
    GetMatrix()->Serialize(ar);
    // An image whose class is not a CObject is passed on as null, just like a missing one.
    if (ar.IsStoring())
        ar.WriteObject(dynamic_cast<const CObject*>(m_image.get()));
    else
        m_image = ar.ReadSharedObject<FillImage>();
}

} // namespace zanvo
