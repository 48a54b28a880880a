/*
 * Supplies what the movie importers share: remembered options, background and mask rectangles, and
 * the final placement of a filled container. Options travel between the settings and
 * MovieImportOptions as separate flags, with loading and saving kept as mirror images. Placement
 * takes ownership of the container, simplifies needless clip nesting, and then hands the result to
 * the library or the open timeline.
 */
#include "exchange/import/ImportSupport.h"

#include "model/DocObj.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SpriteObj.h"
#include "platform/Settings.h"
#include "shapes/ShapeCore.h"

#include <numeric>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_MASK_NAME, 0, "Mask");
ZANVO_TEXT(IDS_BACKGROUND_NAME, 0, "Background");

void AddRect(CSymbolObj& container, const IntRect& rect, const CColor& color, const QString& name)
{
    auto shape = std::make_unique<CGraphicObj>(&container);
    shape->SetName(name);
    CShapeWithStyle& layer = shape->GetShapeCore().AddShape();
    // The style index returned here ties the rectangle to its fill.
    const int fill = layer.Fills().AddSolidFill(color);
    layer.AddRectangle(rect, {.fill1 = fill});
    // The outline went straight into the shape core, so the bounds are invalidated before the
    // origin is centred.
    shape->InvalidateBounds();
    shape->CenterOrigin();
    container.AppendChild(std::move(shape));
}

// These are the stored names. Changing one makes the option fall back to its initial value for
// existing settings.
struct Keys {
    static constexpr char16_t kIncludeBackground[] = u"IncludeBackground";
    static constexpr char16_t kImportAsScene[] = u"ImportAsScene";
    static constexpr char16_t kImportAsSprite[] = u"ImportAsSprite";
    static constexpr char16_t kMasked[] = u"Masked";
    static constexpr char16_t kImportAction[] = u"ImportAction";
    static constexpr char16_t kTextAsShape[] = u"TextAsShape";
    static constexpr char16_t kSingleImage[] = u"SingleImage";
    static constexpr char16_t kMixedImage[] = u"MixedImage";
};

// The initial value applies when the key is missing; a stored number other than zero counts as on.
bool ReadFlag(const QString& section, const char16_t* key, bool initial)
{
    return GetProfileInt(section, QString::fromUtf16(key), initial ? 1 : 0) != 0;
}

void WriteFlag(const QString& section, const char16_t* key, bool on)
{
    WriteProfileInt(section, QString::fromUtf16(key), on ? 1 : 0);
}

// Only a clip or group can be empty; an instance shows its symbol, having no children of its own.
bool IsEmpty(const CSymbolObj& container)
{
    // A clip with a link name is kept even without content.
    return (container.IsSpriteObj() || container.IsGroupObj()) && !container.HasLinkName() &&
           container.IsEmptyContainer();
}

} // namespace

MovieImportOptions LoadMovieImportOptions(const QString& section)
{
    MovieImportOptions options;
    options.includeBackground = ReadFlag(section, Keys::kIncludeBackground, false);
    const bool asScene = ReadFlag(section, Keys::kImportAsScene, false);
    const bool asSprite = ReadFlag(section, Keys::kImportAsSprite, true);
    // Scene wins if both flags are set, and neither flag means a group. With nothing stored, the
    // result is a movie clip.
    options.combine = asScene ? CombineMode::Scene : asSprite ? CombineMode::MovieClip : CombineMode::Group;
    options.masked = ReadFlag(section, Keys::kMasked, false);
    options.importActions = ReadFlag(section, Keys::kImportAction, false);
    options.textAsShape = ReadFlag(section, Keys::kTextAsShape, false);
    const bool single = ReadFlag(section, Keys::kSingleImage, true);
    const bool mixed = ReadFlag(section, Keys::kMixedImage, true);
    using GifFrames = MovieImportOptions::GifFrames;
    // The mixed flag wins over the single one, so the initial values, both on, give
    // FillTransparent. AsImported needs both off.
    options.gifFrames = mixed ? GifFrames::FillTransparent : single ? GifFrames::FillFullSize : GifFrames::AsImported;
    return options;
}

void SaveMovieImportOptions(const QString& section, const MovieImportOptions& options, bool toLibrary)
{
    WriteFlag(section, Keys::kIncludeBackground, options.includeBackground);
    if (!toLibrary) {
        // A group has no flag of its own: it is stored as both flags off, which loading turns back
        // into a group.
        WriteFlag(section, Keys::kImportAsScene, options.combine == CombineMode::Scene);
        WriteFlag(section, Keys::kImportAsSprite, options.combine == CombineMode::MovieClip);
    }
    WriteFlag(section, Keys::kMasked, options.masked);
    WriteFlag(section, Keys::kImportAction, options.importActions);
    WriteFlag(section, Keys::kTextAsShape, options.textAsShape);
    using GifFrames = MovieImportOptions::GifFrames;
    WriteFlag(section, Keys::kSingleImage, options.gifFrames == GifFrames::FillFullSize);
    WriteFlag(section, Keys::kMixedImage, options.gifFrames == GifFrames::FillTransparent);
}

void AddBackgroundRect(CSymbolObj& container, const IntRect& rect, const CColor& color)
{
    AddRect(container, rect, color, IDS_BACKGROUND_NAME);
}

void AddMaskRect(CSymbolObj& container, const IntRect& rect)
{
    AddRect(container, rect, CColor(0, 0, 0, 0), IDS_MASK_NAME);
}

CSymbolObj* PlaceImportedContainer(CDocObj& movie, std::unique_ptr<CSymbolObj> container, bool toLibrary)
{
    CSymbolObj* owner = GetTimelineOwner(movie);
    if (!container->IsSpriteObj()) {
        if (IsEmpty(*container))
            return nullptr;
        container->DeselectAll();
        if (toLibrary)
            return movie.AddSymbolToLibrary(std::move(container));
        // The next import goes beside it, not into it.
        container->SetExpanded(false);
        return owner ? owner->InsertChildWithUndo(std::move(container), false) : nullptr;
    }
    // A clip whose only child does not move gives way to it; one that moves keeps the clip that plays it.
    while (container->GetChildCount() == 1) {
        // A child that is not a symbol yields null and ends the unwrapping.
        CSymbolObj* only = container->GetSymbolAtPosition(0);
        if (!only || only->HasEffects())
            break;
        // The name is read before the container is replaced, so the surviving child carries the
        // name given to the import.
        const QString name = container->GetName();
        std::unique_ptr<CSymbolObj> child = StaticCast<CSymbolObj>(container->RemoveChildAt(0));
        // The child takes over the container's transformation and so stays in place: a shift of 10
        // inside a container shifted by 5 becomes 15.
        child->SetMatrix(child->GetMatrix().Concatenated(container->GetMatrix()));
        child->SetParent(container->GetParent());
        child->SetName(name);
        // Destroys the emptied wrapper. The loop then looks at the child itself, so a clip holding
        // a clip holding one still shape shrinks to that shape.
        container = std::move(child);
    }
    // Checked after the unwrapping, since the surviving child may itself be an empty clip or
    // group.
    if (IsEmpty(*container))
        return nullptr;
    container->DeselectAll();
    if (toLibrary)
        return movie.AddSymbolToLibrary(std::move(container));
    if (!owner)
        return nullptr;
    container->SetExpanded(false);
    return owner->InsertChildWithUndo(std::move(container), false);
}

// Counts from zero: 3 gives 0, 1, 2. A negative count gives an empty list.
std::vector<int> AllIndexes(int count)
{
    std::vector<int> indexes(std::max(count, 0));
    std::iota(indexes.begin(), indexes.end(), 0);
    return indexes;
}

} // namespace zanvo
