/*
 * Holds the artwork of a placed vector shape together with its quality, its proportion lock and
 * its ties to library assets. The artwork sits in m_shape, which is told its owner again after it
 * has been copied or loaded. Copying comes in two halves: CopyFrom takes the settings, AdoptShape
 * the artwork, and CopyShapeFrom runs both. Questions about assets are put to the fills of the
 * shape first and then to the base class, while lookups of library entries go to the document. A
 * change of the quality drops the cached export scale.
 */
#include "model/symbol/GraphicObj.h"

#include "images/BitsCore.h"
#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"
#include "model/symbol/SpriteObj.h"
#include "platform/StringTable.h"

#include <algorithm>

namespace zanvo {

// A new archived field needs a higher number here and a branch of its own in Serialize, so that
// older archives skip it.
constexpr int kGraphicVersion = 6;
ZANVO_SERIAL_CLASS(CGraphicObj, kGraphicVersion);

namespace {

ZANVO_TEXT(IDS_SHAPE_TYPE_NAME, 7397, "Shape");

constexpr int kShapeIcon = 651;
constexpr int kShapeMenu = 9097;
constexpr double kGlyphUnitsPerEm = 1024;

// Compares assets by address and not by content, so two gradients with equal stops count as
// different. A null asset matches no fill, not even one that holds nothing.
bool PaintsWith(const CFillStyle& fill, const AssetRef& asset)
{
    // The picture is compared as its FillImage base, because the address of a base can differ from
    // that of the whole object.
    if (const auto* bitmap = std::get_if<const CBitsJPEG*>(&asset))
        return *bitmap && fill.GetAsset() == static_cast<const FillImage*>(*bitmap);
    if (const auto* color = std::get_if<const CSolidColor*>(&asset))
        return *color && fill.GetAsset() == *color;
    const auto* gradient = std::get_if<const CGradient*>(&asset);
    return gradient && *gradient && fill.GetAsset() == *gradient;
}

bool FillsPaintWith(const CShapeCore& shape, const AssetRef& asset)
{
    return std::ranges::any_of(shape.GetFillStyles(), [&](const CFillStyle* fill) { return PaintsWith(*fill, asset); });
}

// Gives a fill of the same kind whose asset is shared with nobody. The matrix of a bitmap or
// gradient fill must not be null, and whatever is neither solid nor bitmap is taken to be a
// gradient.
std::unique_ptr<CFillStyle> CopyWithOwnAsset(const CFillStyle& fill)
{
    if (const auto* solid = dynamic_cast<const CFillSolid*>(&fill))
        return std::make_unique<CFillSolid>(solid->GetColor(), solid->GetType());
    if (const auto* bitmap = dynamic_cast<const CFillBitmap*>(&fill)) {
        auto copy = std::make_shared<CBitsJPEG>();
        // A fill without a picture, or with one that is no CBitsCore, ends up with a newly made
        // picture that nothing was assigned to.
        if (const auto* picture = dynamic_cast<const CBitsCore*>(bitmap->GetBitsHandle().get()))
            copy->Assign(*picture);
        return std::make_unique<CFillBitmap>(
            std::move(copy), fill.GetType() == FillType::TiledBitmap ? BitmapRepeat::Tiled : BitmapRepeat::Clipped,
            *fill.GetMatrix());
    }
    auto gradient = std::make_shared<CGradient>();
    gradient->CopyFrom(*static_cast<const CFillGrad&>(fill).GetGradientHandle());
    return std::make_unique<CFillGrad>(std::move(gradient), *fill.GetMatrix());
}

// A frame of an animated picture counts from 1, a character of an imported movie by its id.
QString NameWithSourceNumber(const QString& name, const FillImage& image)
{
    const auto* bitmap = dynamic_cast<const CBitsCore*>(&image);
    const std::uint32_t marker = bitmap && bitmap->GetBitsObj() ? bitmap->GetBitsObj()->GetSourceMarker() : 0;
    const std::uint32_t number = SourceMarker::Number(marker);
    const auto numbered = [&](QStringView format, std::uint32_t shown) {
        // Both places are filled in one pass, so a name that itself contains %2 stays as it is.
        // Number 12 is shown as 0012, and a number of more than four digits in full.
        return format.arg(name, QStringLiteral("%1").arg(shown, 4, 10, QChar(u'0')));
    };
    // Character 12 of a movie turns "logo" into "logo[0012]", while frame number 0 of an animated
    // picture gives "logo(0001)". A marker that passes both tests is shown as a character.
    if (SourceMarker::Kind(marker) == SourceMarker::kMovieCharacter)
        return numbered(u"%1[%2]", number);
    if (marker & SourceMarker::kGifFrame)
        return numbered(u"%1(%2)", number + 1);
    return name;
}

// A pattern is neither bitmap nor gradient, so it counts as a solid colour and follows the
// renaming of colours.
LibraryKind LibraryKindOf(const CFillStyle& fill)
{
    if (fill.IsBitmap())
        return LibraryKind::Image;
    return fill.IsGradient() ? LibraryKind::Gradient : LibraryKind::SolidColor;
}

} // namespace

CGraphicObj::CGraphicObj(CZanvoObj* parent) : CSymbolObj(parent)
{
    ResetGraphic();
}

// The delegated constructor sets the parent and the defaults first, so the copy runs on a complete
// object and the parent of the source is not taken over.
CGraphicObj::CGraphicObj(const CGraphicObj& source, CZanvoObj* parent) : CGraphicObj(parent)
{
    CopyShapeFrom(source, true);
}

void CGraphicObj::Init(bool full)
{
    CSymbolObj::Init(full);
    ResetGraphic();
}

// Shared by the constructor, Init and loading. It leaves the points and fills of m_shape alone.
void CGraphicObj::ResetGraphic()
{
    SetTransformLockFlagSlot(0);
    SetShapeQuality(kFullQuality);
    m_cachedExportScale = 0;
    m_shape.SetOwner(this);
    m_matrixRaw = false;
}

void CGraphicObj::CopyFrom(const CGraphicObj& source, bool withScript)
{
    if (&source == this)
        return;
    CSymbolObj::CopyFrom(source, withScript);
    SetTransformLockFlagSlot(source.GetTransformLockFlag());
    SetShapeQuality(source.m_shapeQuality);
    // SetShapeQuality drops the scale only when the quality differs, so it is cleared here for
    // equal qualities too.
    m_cachedExportScale = 0;
}

void CGraphicObj::CopyShapeFrom(const CGraphicObj& source, bool withScript)
{
    CopyFrom(source, withScript);
    AdoptShape(&source.m_shape);
}

// Null or the shape's own artwork changes nothing. The argument is only read and stays with the
// caller.
void CGraphicObj::AdoptShape(const CShapeCore* shape)
{
    if (!shape || shape == &m_shape)
        return;
    m_shape.CopyFrom(*shape);
    m_shape.SetOwner(this);
    InvalidateBounds();
}

// Depending on the placement, height, position and colour go into the matrix and the colour
// transform or into the artwork. At height 512 the scale is 512 / 1024 = 0.5, so a point 1024
// units from the glyph's origin lands 512 from its position.
bool CGraphicObj::BuildFromTextGlyph(const TextGlyph& glyph, GlyphPlacement placement)
{
    if (!glyph.outline || glyph.outline->IsEmpty())
        return false;
    CMatrix3 matrix;
    if (placement != GlyphPlacement::None) {
        matrix = CMatrix3::Scaling(glyph.height / kGlyphUnitsPerEm, glyph.height / kGlyphUnitsPerEm);
        matrix.SetTranslation(glyph.position);
    }
    const CColor& color = glyph.color;
    const bool tinted = placement == GlyphPlacement::MatrixAndColor;

    // The old layers go before the outline is read, so the outline must not belong to one of them.
    m_shape.RemoveAllShapes();
    CShapeWithStyle& layer = m_shape.AddShape();
    layer.CopyRecordsFrom(*glyph.outline);
    // A tinted letter gets the default colour here and its real one through the transform below,
    // so letters with the same outline have the same artwork whatever their colour.
    layer.Fills().AddSolidFill(tinted ? CColor() : color);

    // Alpha 255 becomes kOne and alpha 51 a fifth of it. With the red, green and blue factors at
    // 0, the added components alone decide the colour.
    const int alpha = RoundToInt(color.Alpha() * CColorTransform::kOne / 255.0);
    SetMatrix(matrix);
    SetColorTransform(tinted ? CColorTransform(alpha, 0, 0, 0, 0, color.Red(), color.Green(), color.Blue())
                             : CColorTransform());
    // The bounds of the old artwork must be dropped, and the matrix set, before CenterOrigin works
    // from them.
    InvalidateBounds();
    CenterOrigin();
    return true;
}

// The cheap fields are compared before the base class and the artwork. The cached export scale and
// the raw-matrix flag play no part.
bool CGraphicObj::IsEqual(const CZanvoObj& other) const
{
    const auto* graphic = dynamic_cast<const CGraphicObj*>(&other);
    return graphic && m_shapeQuality == graphic->m_shapeQuality &&
           m_transformLockFlag == graphic->m_transformLockFlag && CSymbolObj::IsEqual(other) &&
           IsSameContentAs(*graphic);
}

// The cast rests on IsGraphicObj alone, so a class that answers true there has to derive from
// CGraphicObj.
bool CGraphicObj::IsSameContentAs(const CSymbolObj& other) const
{
    return other.IsGraphicObj() && m_shape.IsEqual(static_cast<const CGraphicObj&>(other).m_shape);
}

void CGraphicObj::Serialize(CArchive& ar)
{
    // Fields that an older archive lacks keep these defaults: full quality and a lock of 0.
    if (ar.IsLoading())
        ResetGraphic();
    CSymbolObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    const int version = ar.Version(kGraphicVersion);
    if (version == 1)
        m_shape.SetCharacterId(ar.ReadWord());
    // The order of the branches is the order of the fields in the archive. Version 4 holds the
    // shape, the overlap flag and the quality, version 5 the shape and the quality, and version 6
    // adds the lock.
    if (version >= 2)
        m_shape.Serialize(ar);
    if (version == 3 || version == 4)
        m_shape.SetFillOverlaps(ar.ReadDword() != 0);
    if (version >= 4)
        ar.Double(m_shapeQuality);
    // The archive holds 32 bits and the member 8, so the value passes through a local, and the
    // setter cuts it down again.
    if (quint32 locked = m_transformLockFlag; version >= 6) {
        ar.Dword(locked);
        SetTransformLockFlagSlot(static_cast<int>(locked));
    }
    m_shape.SetOwner(this);
}

void CGraphicObj::SetShapeQuality(double quality)
{
    if (quality != m_shapeQuality)
        m_cachedExportScale = 0;
    m_shapeQuality = quality;
}

// Keeps the lowest 8 bits: 257 is stored as 1, and -1 as 255.
void CGraphicObj::SetTransformLockFlagSlot(int value)
{
    m_transformLockFlag = static_cast<std::uint8_t>(value & 0xFF);
}

bool CGraphicObj::NeedsOutput(bool onlyInsideMovieArea) const
{
    return HasContent() && CSymbolObj::NeedsOutput(onlyInsideMovieArea);
}

// Null while the matrix of the shape still has to be baked into its points.
std::optional<CDoublePoint> CGraphicObj::GetResizableSize() const
{
    return m_shape.IsToBeBaked() ? std::nullopt : std::optional(m_shape.GetMatrix().GetScale());
}

bool CGraphicObj::IsOpenOrUnfilled() const
{
    // Every path of the layer has to be closed; the handles of an auto-shape always make a closed outline.
    const CShapeWithStyle* layer = m_shape.GetLayer(0);
    // Only the first layer is looked at. Without one the shape counts as open, and the line below
    // returns before it touches the null layer.
    const bool closed = layer && layer->IsClosed() && (m_shape.IsAutoShape() || layer->AreAllContoursClosed());
    return !closed || layer->Fills().IsEmpty();
}

std::optional<std::array<CDoublePoint, 3>> CGraphicObj::GetTriangle() const
{
    constexpr int kCorners = 3;
    const CShapeWithStyle* layer = m_shape.GetLayerCount() == 1 ? m_shape.GetLayer(0) : nullptr;
    // A triangle is one layer of four records: a start and three edges, the last of which ends at
    // the start. The points (0,0), (10,0), (0,10), (0,0) pass and yield the first three.
    if (!layer || layer->GetCount() != kCorners + 1 || layer->GetAt(0)->IsEdge() ||
        layer->GetAt(0)->GetAnchor() != layer->GetAt(kCorners)->GetAnchor())
        return std::nullopt;
    const CMatrix3 matrix = m_shape.GetScaledMatrix();
    std::array<CDoublePoint, kCorners> corners;
    for (int index = 0; index < kCorners; ++index) {
        // The check runs one record ahead of the corner, so records 1 to 3 are checked while the
        // anchors of 0 to 2 are taken.
        if (!layer->GetAt(index + 1)->IsEdge())
            return std::nullopt;
        corners[index] = matrix.TransformPoint(layer->GetAt(index)->GetAnchor());
    }
    return corners;
}

// A player masks with the first styles of a shape only, so a mask of several layers has to become a sprite.
bool CGraphicObj::HasScriptScopeOwn() const
{
    const auto* clip = dynamic_cast<const CSpriteObj*>(GetParent());
    // The last child of a masked sprite is the one that acts as its mask. A missing parent fails
    // the cast and leaves the answer to the base class.
    return CSymbolObj::HasScriptScopeOwn() ||
           (clip && clip->IsMasked() && clip->GetLastChild() == this && m_shape.HasMoreThanOneStyledLayer());
}

QString CGraphicObj::GetTypeName() const
{
    return IDS_SHAPE_TYPE_NAME;
}

QStringList CGraphicObj::GetImageNames() const
{
    QStringList names;
    for (const CFillStyle* fill : m_shape.GetFillStyles()) {
        if (fill->IsBitmap()) {
            const auto image = static_cast<const CFillBitmap*>(fill)->GetBitsHandle();
            // A bitmap fill without a picture adds an empty name, so the list keeps one entry for
            // each bitmap fill.
            names << (image ? image->GetSourceName() : QString());
        }
    }
    return names;
}

// The object's own name wins, then the name of the auto-shape, then the first bitmap fill whose
// picture has a name, and last the name from the base class.
QString CGraphicObj::GetDisplayName() const
{
    if (HasName())
        return GetName();
    if (const CAutoShaper* shaper = CAutoShaper::Find(m_shape.GetAutoShapeKind()))
        return shaper->displayName.toString();
    for (const CFillStyle* fill : m_shape.GetFillStyles()) {
        const auto image = fill->IsBitmap() ? static_cast<const CFillBitmap*>(fill)->GetBitsHandle() : nullptr;
        // A name that is not empty implies a picture, which is why the pointer can be followed
        // here.
        if (const QString name = image ? image->GetSourceName() : QString(); !name.isEmpty())
            return NameWithSourceNumber(name, *image);
    }
    return CSymbolObj::GetDisplayName();
}

QString CGraphicObj::GetLabelName() const
{
    // The name comes first even when it is empty, so the label of an unnamed shape with a picture
    // begins with a space.
    return (QStringList(GetName()) + GetImageNames()).join(u' ');
}

int CGraphicObj::GetTreeIconId() const
{
    const CAutoShaper* shaper = CAutoShaper::Find(m_shape.GetAutoShapeKind());
    return shaper ? shaper->iconId : kShapeIcon;
}

int CGraphicObj::GetContextMenuId() const
{
    return kShapeMenu;
}

void CGraphicObj::RenameReferences(LibraryKind kind, const QString& oldName, const QString& newName)
{
    CSymbolObj::RenameReferences(kind, oldName, newName);
    for (CFillStyle* fill : m_shape.GetFillStyles()) {
        // RenameLink is given names only, so the kind is checked here to keep an image from
        // following a gradient of the same name.
        if (LibraryKindOf(*fill) == kind)
            fill->RenameLink(oldName, newName);
    }
}

bool CGraphicObj::UsesBitsJPEG(const CBitsJPEG* image) const
{
    return FillsPaintWith(m_shape, image) || CSymbolObj::UsesBitsJPEG(image);
}

bool CGraphicObj::UsesGradient(const CGradient* gradient) const
{
    return FillsPaintWith(m_shape, gradient) || CSymbolObj::UsesGradient(gradient);
}

bool CGraphicObj::UsesSolidColor(const CSolidColor* color) const
{
    return FillsPaintWith(m_shape, color) || CSymbolObj::UsesSolidColor(color);
}

// The replacement takes the same index, so edges, which refer to fills by number, keep theirs. Two
// fills that shared the asset end up with a copy each.
void CGraphicObj::UnlinkAsset(const AssetRef& asset)
{
    for (const auto& layer : m_shape.GetLayers()) {
        CFillStyleArray& fills = layer->Fills();
        for (int index = 1; index <= fills.GetCount(); ++index) {
            if (PaintsWith(*fills.Get(index), asset))
                fills.Set(index, CopyWithOwnAsset(*fills.Get(index)));
        }
    }
}

// Null when the shape is in no document, as in the two lookups below.
CSmartHandle<CSolidColor> CGraphicObj::FindLibraryColor(const QString& name) const
{
    const CDocObj* movie = GetDocObj();
    return movie ? movie->FindLibraryColor(name) : nullptr;
}

CSmartHandle<CGradient> CGraphicObj::FindLibraryGradient(const QString& name) const
{
    const CDocObj* movie = GetDocObj();
    return movie ? movie->FindLibraryGradient(name) : nullptr;
}

CSmartHandle<FillImage> CGraphicObj::FindLibraryImage(const QString& name) const
{
    const CDocObj* movie = GetDocObj();
    return movie ? movie->FindLibraryImage(name) : nullptr;
}

} // namespace zanvo
