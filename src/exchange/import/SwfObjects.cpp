/*
 * Builds document objects from the characters and placements of a parsed SWF timeline. MakeFrames
 * lists the frames with a callback for each placement; the callback enters BuildDocumentObject,
 * BuildCharacter picks a builder by tag code, and sprites and buttons lead back into
 * BuildCharacter for their contents. The applyPlacement flag decides whether matrix, colour and
 * shown frame are worked into the object or left to the frame list. The callbacks hold the builder
 * and the records by pointer, and m_openSprites stops a sprite from being built inside itself.
 */
#include "exchange/import/SwfObjects.h"

#include "model/structure/ImportedFrame.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/SymbolEditScope.h"
#include "player/text/FieldFont.h"
#include "shapes/ShapeCore.h"
#include "statements/events/EventKinds.h"
#include "statements/events/EventObj.h"
#include "swf/records/CharacterMap.h"
#include "swf/records/DefineButton.h"
#include "swf/records/DefineEditText.h"
#include "swf/records/DefineSprite.h"
#include "swf/records/DefineText.h"
#include "swf/records/FontInfo.h"
#include "swf/records/PlaceObject.h"
#include "text/TextObj.h"

#include <numeric>

namespace zanvo {

namespace {

// SWF measures in twips, 20 to the pixel. The conversions below cast this to int, so they drop
// fractions.
constexpr double kTwipsPerPixel = 20;
// Record heights that mark a pixel font in ChooseFont: 5120 twips are 256 pixels and 20480 are
// 1024. They do not give the size to use; that is read from the font name.
constexpr int kPixelFontHeight = 5120;
constexpr int kLargePixelFontHeight = 20480;

// Button event flags that clip events stand for.
constexpr quint32 kMouseMoveFlags = 0x1B3;
// A union of the transitions below: press 0x04, drag over 0xA0 and drag out 0x110 make 0x1B4. The
// move flags join the same two drag sets with roll over 0x01 and roll out 0x02, which makes 0x1B3.
constexpr quint32 kMouseDownFlags = 0x1B4;
// Release 0x08 together with release outside 0x40, as a clip's mouse up does not depend on where
// the pointer is.
constexpr quint32 kMouseUpFlags = 0x48;
constexpr quint32 kPressFlags = 0x04;
constexpr quint32 kReleaseFlags = 0x08;
constexpr quint32 kReleaseOutsideFlags = 0x40;
constexpr quint32 kRollOverFlags = 0x01;
constexpr quint32 kRollOutFlags = 0x02;
// Two transitions, 0x80 and 0x20: the pointer comes in with the button already down, or comes back
// after being dragged out. Drag out pairs 0x100 and 0x10 in the same way.
constexpr quint32 kDragOverFlags = 0xA0;
constexpr quint32 kDragOutFlags = 0x110;
// The transitions fill the lowest nine bits, so a key code starts above them: key 13 becomes 13 <<
// 9, or 0x1A00.
constexpr quint32 kKeyCodeShift = 9;

// Decides which event object AddClipEvents makes. Mouse and Key share a class and differ in where
// their flags come from.
enum class ClipHandler { Load, EnterFrame, Mouse, Key };

// Ties one bit of a clip action record to a handler. A record may have several bits set and then
// matches several rules.
struct ClipEventRule {
    std::uint32_t bit;
    ClipHandler handler;
    // Read for Mouse rules only. Key rules take their flags from the record's key code, and the
    // other two handlers have none, hence the zeros.
    quint32 flags;
};

// Unload, data and construct have no handler in a movie and are left out.
constexpr ClipEventRule kClipEventRules[] = {
    {kClipEventLoad, ClipHandler::Load, 0},
    {kClipEventEnterFrame, ClipHandler::EnterFrame, 0},
    {kClipEventMouseMove, ClipHandler::Mouse, kMouseMoveFlags},
    {kClipEventMouseDown, ClipHandler::Mouse, kMouseDownFlags},
    {kClipEventMouseUp, ClipHandler::Mouse, kMouseUpFlags},
    {kClipEventKeyDown, ClipHandler::Key, 0},
    {kClipEventKeyUp, ClipHandler::Key, 0},
    {kClipEventInitialize, ClipHandler::Load, 0},
    {kClipEventPress, ClipHandler::Mouse, kPressFlags},
    {kClipEventRelease, ClipHandler::Mouse, kReleaseFlags},
    {kClipEventReleaseOutside, ClipHandler::Mouse, kReleaseOutsideFlags},
    {kClipEventRollOver, ClipHandler::Mouse, kRollOverFlags},
    {kClipEventRollOut, ClipHandler::Mouse, kRollOutFlags},
    {kClipEventDragOver, ClipHandler::Mouse, kDragOverFlags},
    {kClipEventDragOut, ClipHandler::Mouse, kDragOutFlags},
    {kClipEventKeyPress, ClipHandler::Key, 0},
};

bool IsShapeCode(TagCode code)
{
    return code == TagCode::DefineShape || code == TagCode::DefineShape2 || code == TagCode::DefineShape3 ||
           code == TagCode::DefineShape4Draft || code == TagCode::DefineShape4;
}

// The face, type and size that a font name of the player's pixel fonts spells, such as "Pixel10S".
struct FontChoice {
    QString name;
    FontType type = kVectorFont;
    // Set only when the font name spells a size; otherwise the size the caller derived from the
    // text height stays.
    std::optional<int> size;
};

// Splits a pixel font's name into face and size. "Pixel10S" at height 5120 has its last digit at
// index 6, the scan stops at the "l" at index 4, and the result is face "Pixel", size 10, smooth.
// "Pixel10" at height 20480 gives the same face and size, but sharp.
FontChoice ChooseFont(const CFontInfo& info, int height, const CTextObj& text)
{
    FontChoice choice;
    choice.name = info.name.section(u':', 0, 0);
    // Asks the text object itself, so callers settle the use of device fonts before they apply the
    // font.
    choice.type = info.smallText && !text.IsDeviceText() ? kAlignedVectorFont : kVectorFont;
    const QString& name = choice.name;
    const bool smooth = name.endsWith(u'S');
    if (!name.isEmpty() &&
        ((height == kPixelFontHeight && smooth) || (height == kLargePixelFontHeight && name.back().isDigit()))) {
        const qsizetype last = name.size() - (smooth ? 2 : 1);
        // Walks back over the digits. If k does not move, as with "PixelS", there is no size in
        // the name and the vector type chosen above stays.
        qsizetype k = last;
        while (k > 0 && name.at(k).isDigit())
            --k;
        if (last > 0 && k < last) {
            // The size is taken before the name is cut, because name refers to choice.name and
            // changes with it.
            choice.size = name.mid(k + 1, last - k).toInt();
            choice.type = smooth ? kSmoothPixelFont : kSharpPixelFont;
            choice.name = name.left(k + 1);
        }
    }
    // On Windows a leading @ asks for the variant of a font with turned glyphs; the document gets
    // the plain face name.
    if (choice.name.startsWith(u'@'))
        choice.name.remove(0, 1);
    return choice;
}

// Overrides the size only if the name spelled one, so callers set the size from the text height
// first and call this afterwards.
void ApplyFont(CTextObj& text, const CFontInfo& info, int height)
{
    const FontChoice choice = ChooseFont(info, height, text);
    text.SetSelectionFontType(choice.type);
    if (choice.size)
        text.SetSelectionFontSize(*choice.size);
    text.SetSelectionFontName(choice.name);
    text.SetSelectionBold(info.bold);
    text.SetSelectionItalic(info.italic);
}

// Values other than right, centre and justify fall back to left, so an unknown one still gives a
// usable alignment.
TextAlignment ToDocumentAlignment(std::uint8_t fieldAlign)
{
    switch (fieldAlign) {
    case EditTextFields::kAlignRight: return kAlignRight;
    case EditTextFields::kAlignCenter: return kAlignCenter;
    case EditTextFields::kAlignJustify: return kAlignFull;
    default: return kAlignLeft;
    }
}

TextAlignment ToDocumentAlignment(CTextCore::Alignment alignment)
{
    switch (alignment) {
    case CTextCore::Alignment::Center: return kAlignCenter;
    case CTextCore::Alignment::Right: return kAlignRight;
    case CTextCore::Alignment::Justified: return kAlignFull;
    default: return kAlignLeft;
    }
}

TextFlow ToDocumentFlow(CTextCore::Flow flow)
{
    switch (flow) {
    case CTextCore::Flow::Vertical: return kFlowColumnsLeftwards;
    case CTextCore::Flow::RightToLeft: return kFlowRightToLeft;
    default: return kFlowLeftToRight;
    }
}

std::unique_ptr<CSymbolObj> BuildShape(const CShapeCore& shape, const QString& name, CSymbolObj& parent,
                                       const Placement& placed)
{
    auto graphic = std::make_unique<CGraphicObj>(&parent);
    graphic->SetName(name);
    // The styles are dropped from the object's copy: the records of the movie are only read.
    graphic->AdoptShape(&shape);
    graphic->GetShapeCore().DropUnusedStyles();
    graphic->SetMatrix(placed.matrix);
    graphic->SetColorTransform(placed.color);
    // Done once the placement is in, so that the origin is centred on the shape as placed.
    graphic->CenterOrigin();
    return graphic;
}

// Makes one editable text of the whole block. Colour, font and height come from the first record
// alone and apply to all the text, while the characters, alignment and flow come from the block.
std::unique_ptr<CSymbolObj> BuildStaticTextObject(const CTextCore& core, const CTextRecord& first,
                                                  const CFontInfo& info, CSymbolObj& parent, const Placement& placed)
{
    auto text = std::make_unique<CTextObj>(core.GetText(), &parent);
    text->SetBorder(false);
    text->SetSelectable(false);
    text->SetUseMargins(false);
    text->SetSelectionAutoKern(true);
    text->SetMultiline(false);
    text->SetPassword(false);
    text->SetHeightInPixels(false);
    text->SetUseDeviceFonts(false);
    text->SetUseParentName(false);
    text->SetWordWrap(false);
    text->SetSelectionCharSpacing(0);
    text->SetSelectionLineSpacing(0);
    text->SetSelectionIndent(0);
    text->SetFieldWidth(0);
    text->SetFieldHeight(0, true);
    text->SetMaxChars(0);
    text->SetStaticText();
    text->SetTextFlow(ToDocumentFlow(core.GetTextFlow()));
    text->SetSelectionColor(first.color);
    // Whole pixels: 250 twips give 12. For a pixel font this first sets 256 or 1024, and ApplyFont
    // then replaces it with the size in the name, so the two calls cannot change places.
    text->SetSelectionFontSize(first.height / static_cast<int>(kTwipsPerPixel));
    text->SetSelectionAlignment(ToDocumentAlignment(core.GetAlignment()));
    ApplyFont(*text, info, first.height);
    // The position of the first letter is asked for next and depends on the font, size and flow
    // set above.
    text->EnsureLayout();
    // The first letter lands where the first glyph stood.
    const QPoint laidOut = text->GetFirstLetterOrigin();
    const QPoint glyph = core.GetFirstGlyphOrigin();
    // Makes up for the document's layout starting elsewhere than the file's. With the glyph at
    // (40, 300) and the letter laid out at (60, 280), the shift is (-20, 20).
    const CMatrix3 shift = CMatrix3::Translation(CDoublePoint(glyph.x() - laidOut.x(), glyph.y() - laidOut.y()));
    text->SetMatrix(core.GetMatrix().Concatenated(shift).Concatenated(placed.matrix));
    text->SetColorTransform(placed.color);
    return text;
}

// Draws the text as one graphic per glyph, so it looks right without its font. The result is a
// group, or the glyph itself when there is exactly one; a block without glyphs gives an empty
// group.
std::unique_ptr<CSymbolObj> BuildGlyphGroup(const CTextCore& core, const QString& name, CSymbolObj& parent,
                                            const Placement& placed)
{
    auto group = std::make_unique<CSymbolObj>(&parent);
    group->SetName(name);
    group->SetMatrix(placed.matrix);
    group->SetColorTransform(placed.color);
    // Held once the first glyph is in, as each insertion would hold it, and settled once at the end.
    std::optional<CSymbolEditScope> scope;
    for (const auto& record : core.GetRecords()) {
        const CFontInfo* info = record->GetFontInfo();
        // Glyphs are named after font and character, such as "Pixel_a". One whose character is not
        // known is called "unknown", without the prefix.
        const QString prefix = info ? info->name + u'_' : QString();
        for (int index = 0; index < record->glyphs.size(); ++index) {
            auto glyph = std::make_unique<CGraphicObj>(group.get());
            const QPoint origin = record->GetGlyphOrigin(index);
            glyph->BuildFromTextGlyph({record->GetGlyphShape(index), double(record->height),
                                       CDoublePoint(origin.x(), origin.y()), record->color},
                                      GlyphPlacement::Matrix);
            const QString character = record->GetGlyphText(index);
            glyph->SetName(character.isEmpty() ? QStringLiteral("unknown") : prefix + character);
            // The block's own matrix goes into each glyph, because the group carries the placement
            // alone.
            glyph->SetMatrix(glyph->GetMatrix().Concatenated(core.GetMatrix()));
            group->InsertChildFirst(std::move(glyph));
            if (!scope)
                scope.emplace(group.get());
        }
    }
    // Closed by hand rather than at the end of the function: the group has to be settled before
    // its origin moves and before its one child may be taken out.
    scope.reset();
    group->MoveOriginToRefPoint();
    if (group->GetChildCount() != 1)
        return group;
    // The glyph keeps the colour of the group it stood in.
    std::unique_ptr<CSymbolObj> only = StaticCast<CSymbolObj>(group->RemoveChildAt(0));
    // Takes over the group's matrix so the glyph stays where it was. The matrix is read after
    // MoveOriginToRefPoint, and so includes whatever that call changed.
    only->SetMatrix(only->GetMatrix().Concatenated(group->GetMatrix()));
    only->SetColorTransform(group->GetColorTransform());
    // The glyph was made with the group as its parent, and the group is destroyed on return.
    only->SetParent(&parent);
    return only;
}

// Chooses between editable text and glyph drawings by the first record's font. Returns null for a
// block with no records or with a null first one.
std::unique_ptr<CSymbolObj> BuildStaticText(const CTextCore& core, CharacterId id, QString name, CSymbolObj& parent,
                                            bool keepText, const Placement& placed)
{
    if (core.GetRecords().empty() || !core.GetRecords().front())
        return nullptr;
    const CTextRecord& first = *core.GetRecords().front();
    // An unnamed block is named after its text, and if that is empty too, after its type and
    // character id. The name reaches the glyph group only; a text object is built without it.
    if (name.isEmpty())
        name = core.GetText();
    if (name.isEmpty())
        name = QStringLiteral("%1:%2").arg(IDS_TEXT_TYPE_NAME).arg(id);
    const CFontInfo* info = first.GetFontInfo();
    // An installed font gives a text object even when keeping text was not asked for. Without font
    // information the glyphs are drawn in any case.
    if (info && (keepText || info->IsInstalled()))
        return BuildStaticTextObject(core, first, *info, parent, placed);
    return BuildGlyphGroup(core, name, parent, placed);
}

// Carries a field's flags and layout over to a text object. The sizes are converted to whole
// pixels, while the position stays in twips.
std::unique_ptr<CSymbolObj> BuildTextField(const CEditTextCore& core, CSymbolObj& parent, const Placement& placed)
{
    const EditTextFields& fields = core.GetFields();
    // Drops the fraction towards zero: 250 twips give 12 pixels and -30 give -1.
    const auto pixels = [](int twips) { return twips / static_cast<int>(kTwipsPerPixel); };
    auto text = std::make_unique<CTextObj>(core.GetInitialText(), &parent);
    text->SetBorder(fields.Has(EditTextFields::kBorder));
    text->SetHtml(fields.Has(EditTextFields::kHtml));
    text->SetSelectable(!fields.Has(EditTextFields::kNoSelect));
    text->SetFieldWidth(pixels(fields.bounds.right - fields.bounds.left));
    text->SetUseMargins(fields.Has(EditTextFields::kHasLayout));
    text->SetSelectionAutoKern(true);
    text->SetMultiline(fields.Has(EditTextFields::kMultiline));
    text->SetPassword(fields.Has(EditTextFields::kPassword));
    text->SetHeightInPixels(false);
    // The file's flag says that outlines from the movie are used, so device fonts are its
    // opposite.
    text->SetUseDeviceFonts(!fields.Has(EditTextFields::kUseOutlines));
    text->SetUseParentName(false);
    text->SetWordWrap(fields.Has(EditTextFields::kWordWrap));
    text->SetSelectionColor(core.GetColor());
    const QString variable = core.GetVariableName();
    text->SetVariable(variable);
    text->SetText(core.GetInitialText());
    text->SetSelectionCharSpacing(0);
    text->SetSelectionLineSpacing(pixels(fields.leading));
    text->SetSelectionIndent(pixels(fields.indent));
    text->SetSelectionAlignment(ToDocumentAlignment(fields.align));
    // A field without a font of the movie is as high as the player shows it, not of no height at all.
    text->SetSelectionFontSize(
        pixels(fields.Has(EditTextFields::kHasFont) ? fields.fontHeight : kDefaultFieldFontHeight));
    text->SetFieldHeight(pixels(fields.bounds.bottom - fields.bounds.top), true);
    text->SetMaxChars(fields.maxLength);
    // A field that can be typed into is input text, whatever else it has. A read-only one is
    // dynamic if bound to a variable, since its content can then change, and static otherwise.
    if (!fields.Has(EditTextFields::kReadOnly))
        text->SetInputText();
    else if (!variable.isEmpty())
        text->SetDynamicText();
    else
        text->SetStaticText();
    // A field may have no font record, or one without font information; it then keeps the size set
    // above and the object's default face. With a font, a size in its name takes precedence.
    if (const CTextRecord* font = core.GetFontRecord(); font && font->GetFontInfo())
        ApplyFont(*text, *font->GetFontInfo(), fields.fontHeight);
    // The size of the field is settled before its matrix is read and moved below.
    text->EnsureLayout();
    // The centre of the bounds is a point of the field, so the placement maps it as it maps the field.
    const CDoublePoint centre((fields.bounds.left + fields.bounds.right) / 2,
                              (fields.bounds.top + fields.bounds.bottom) / 2);
    // The centre is added to the object's own translation before the placement is applied. Bounds
    // of 0 to 2000 by 0 to 400 twips move it by (1000, 200), without a conversion to pixels.
    CMatrix3 matrix = text->GetMatrix();
    matrix.SetTranslation(matrix.GetTranslation() + centre);
    text->SetMatrix(matrix.Concatenated(placed.matrix));
    text->SetColorTransform(placed.color);
    return text;
}

} // namespace

// The version goes to the converter alone, which then serves frame, clip and button scripts alike.
SwfObjectBuilder::SwfObjectBuilder(const CCharacterMap& characters, int swfVersion, SwfBuildOptions options)
    : m_characters(characters), m_options(options), m_converter(swfVersion)
{
}

// Builds the object for one placement record, or returns null if the record names no character or
// the character cannot be built. Without applyPlacement the object is made with a default
// placement, and the record's matrix and colour travel in the frame list instead.
std::unique_ptr<CSymbolObj> SwfObjectBuilder::BuildDocumentObject(const CPlaceObject& placement, CSymbolObj& parent,
                                                                  bool applyPlacement, int frameIndex)
{
    if (!placement.HasCharacter())
        return nullptr;
    // Instance names exist from the second form of the record on; objects placed by the older form
    // stay unnamed.
    const auto* named = dynamic_cast<const CPlaceObject2*>(&placement);
    const QString name = named ? named->GetName() : QString();
    Placement placed;
    std::optional<int> shownFrame;
    if (applyPlacement) {
        placed = {placement.GetMatrix(), placement.GetColorTransform().ToColorTransform()};
        // The sprite has been playing since it was placed: put down at frame 3 and seen at frame
        // 10, it shows its frame 7, counted from zero.
        shownFrame = frameIndex - placement.GetPlacementFrame();
    }
    std::unique_ptr<CSymbolObj> built = BuildCharacter(placement.GetCharacterId(), name, parent, placed, shownFrame);
    if (built)
        AddClipEvents(placement, *built);
    return built;
}

// True for a character that already holds a document object. An unknown id gives false, as the
// cast of a null pointer is null.
bool SwfObjectBuilder::IsReadyObject(CharacterId id) const
{
    return dynamic_cast<const CDefineSymbol*>(m_characters.Lookup(id)) != nullptr;
}

// Dispatches on the kind of character. Unknown ids and kinds that have no counterpart here give
// null, which callers treat as nothing to place, so one odd character does not end the import.
std::unique_ptr<CSymbolObj> SwfObjectBuilder::BuildCharacter(CharacterId id, const QString& name, CSymbolObj& parent,
                                                             const Placement& placed, std::optional<int> shownFrame)
{
    CCharacter* character = m_characters.Lookup(id);
    if (!character)
        return nullptr;
    if (const auto* symbol = dynamic_cast<const CDefineSymbol*>(character)) {
        // A ready object travels through the timeline by itself, unnamed and where it stands; each placement gets its
        // own copy, as each one owns what it is given.
        const auto* object = dynamic_cast<const CSymbolObj*>(symbol->GetObject());
        if (!object)
            return nullptr;
        std::unique_ptr<CSymbolObj> copy = StaticCast<CSymbolObj>(object->CloneObject());
        // The copy gets its new parent but neither name nor placement; MakeFrames marks such
        // placements so that this is known to the receiver.
        copy->SetParent(&parent);
        return copy;
    }
    const TagCode code = character->GetCode();
    if (IsShapeCode(code)) {
        if (const auto* shape = dynamic_cast<const CShapeCore*>(character))
            return BuildShape(*shape, name, parent, placed);
        return nullptr;
    }
    // From here on the tag code vouches for the class of the record, which is why the casts below
    // are unchecked.
    switch (code) {
    case TagCode::DefineButton:
    case TagCode::DefineButton2: {
        auto button = std::make_unique<CButtonObj>(&parent);
        button->SetName(name);
        BuildStates(*button, static_cast<const CDefineButton&>(*character));
        button->SetMatrix(placed.matrix);
        button->SetColorTransform(placed.color);
        AddConditionEvents(static_cast<const CDefineButton&>(*character), *button);
        return button;
    }
    case TagCode::DefineText:
    case TagCode::DefineText2:
        return BuildStaticText(static_cast<const CTextCore&>(*character), id, name, parent, m_options.keepText, placed);
    case TagCode::DefineEditText: return BuildTextField(static_cast<const CEditTextCore&>(*character), parent, placed);
    case TagCode::DefineSprite: return BuildSprite(id, name, parent, placed, shownFrame);
    default: return nullptr;
    }
}

// With a shown frame, builds a still group of that one frame; without one, a clip with its whole
// timeline. The clip ignores the placement, which callers leave at its default in that case.
std::unique_ptr<CSymbolObj> SwfObjectBuilder::BuildSprite(CharacterId id, const QString& name, CSymbolObj& parent,
                                                          const Placement& placed, std::optional<int> shownFrame)
{
    const auto& sprite = static_cast<const CDefineSprite&>(*m_characters.Lookup(id));
    // Guards against sprites that contain themselves, directly or through others. If sprite 5
    // holds 8 and 8 holds 5, the inner 5 gives null instead of recursing without end.
    if (!m_openSprites.insert(id).second)
        return nullptr;
    // Runs on every return, so the same sprite can be built again beside this one; only nesting is
    // refused.
    const auto close = qScopeGuard([&] { m_openSprites.erase(id); });
    const int count = sprite.GetFrameCount();
    if (shownFrame) {
        // The remainder below divides by the frame count. With 4 frames, a shown frame of 7 gives
        // 3, and -1 gives 3 as well.
        if (count == 0)
            return nullptr;
        auto group = std::make_unique<CSymbolObj>(&parent);
        group->SetRefPointType(kRefOrigin, true);
        group->SetName(name);
        // Kept within the frames even when the placement's frame lies after the one that holds it.
        const int frame = ((*shownFrame % count) + count) % count;
        // The contents are placed for good here, so sprites inside are frozen at a frame too.
        // Though all frames are listed, only the chosen one is handed on, and the objects of the
        // others are not built.
        std::vector<ImportedFrame> frames = MakeFrames(sprite, true);
        group->AddChildrenFromList(frames[frame]);
        group->SetMatrix(placed.matrix);
        group->SetColorTransform(placed.color);
        return group;
    }
    auto clip = std::make_unique<CSpriteObj>(&parent);
    clip->SetRefPointType(kRefOrigin, true);
    clip->SetName(name);
    // Inside a clip the placements stay with the frames, so the sprites it contains become clips
    // with timelines of their own.
    clip->AddFramesFromImport(MakeFrames(sprite, false), false);
    return clip;
}

// Lists the frames in order, with objects described but not yet built. Scripts are converted at
// once, while the objects wait until a callback is run with the parent they go into.
std::vector<ImportedFrame> SwfObjectBuilder::MakeFrames(const CDefineSprite& timeline, bool applyPlacement)
{
    std::vector<ImportedFrame> frames;
    frames.reserve(timeline.GetFrameCount());
    int index = 0;
    for (const auto& frame : timeline.GetFrames()) {
        ImportedFrame& made = frames.emplace_back();
        for (const auto& placement : frame->GetPlacements()) {
            // Captured as a plain pointer owned by the timeline, next to this. The timeline and
            // the builder must therefore outlive the returned frames.
            const CPlaceObject* record = placement.get();
            made.placements.push_back({record->GetDepth(),
                                       record->GetCharacterId(),
                                       {record->GetMatrix(), record->GetColorTransform().ToColorTransform()},
                                       [this, record, index, applyPlacement](CSymbolObj& parent) {
                                           // Uses the index of the frame being listed, captured by
                                           // value, because the loop has moved on by the time this
                                           // runs.
                                           return BuildDocumentObject(*record, parent, applyPlacement, index);
                                       },
                                       applyPlacement || IsReadyObject(record->GetCharacterId())});
        }
        made.script = ConvertFrameActions(frame->GetActions());
        ++index;
    }
    return frames;
}

// Fills the four states of a button from its records. The parameter must be a CButtonObj, as the
// cast is unchecked.
void SwfObjectBuilder::BuildStates(CSymbolObj& button, const CDefineButton& character)
{
    auto& target = static_cast<CButtonObj&>(button);
    target.CreateStates();
    // Pairs each state with its bit in a record. A record with both the up and the over bit is
    // built twice, once for each group, since an object has a single parent.
    constexpr std::pair<ButtonState, std::uint8_t> kStates[] = {
        {ButtonState::Up, SButtonRecord::kUp},
        {ButtonState::Over, SButtonRecord::kOver},
        {ButtonState::Down, SButtonRecord::kDown},
        {ButtonState::Hit, SButtonRecord::kHitTest},
    };
    const QList<SButtonRecord>& records = character.GetRecords();
    const QList<CXform>& transforms = character.GetColorTransforms();
    // A state shows only what the file puts in it: one without records is empty, as it is in the player, rather than
    // a copy of the up state. All of them are made while still empty, for a state of its own starts as a copy of the
    // one it stood in for.
    for (const ButtonState state : {ButtonState::Over, ButtonState::Down, ButtonState::Hit})
        target.SetAutoState(state, false);
    // Each state's records by rising depth, the deepest put in first, so that the highest depth ends on top.
    std::vector<qsizetype> byDepth(records.size());
    std::iota(byDepth.begin(), byDepth.end(), 0);
    // Indexes are sorted rather than records, because the colour transforms are matched by a
    // record's place in the file. Depths 3, 1, 2 give the order 1, 2, 0, and equal depths keep
    // file order.
    std::ranges::stable_sort(byDepth, {}, [&records](qsizetype index) { return records[index].depth; });
    for (const auto& [state, bit] : kStates) {
        CSymbolObj* group = target.GetState(state);
        if (!group)
            continue;
        {
            // Once the first object is in, the state is held as each insertion would hold it, and settled once at
            // the end rather than after each object, which would measure the state and the button every time.
            std::optional<CSymbolEditScope> scope;
            for (const qsizetype index : byDepth) {
                const SButtonRecord& record = records[index];
                if (!(record.states & bit))
                    continue;
                // A sprite in a state plays as a movie clip, as it does in the player.
                std::unique_ptr<CSymbolObj> object = BuildCharacter(record.characterId, {}, *group, {}, std::nullopt);
                // A record whose character cannot be built is left out, and the rest of the state
                // is still made.
                if (!object)
                    continue;
                // One transform per record, or in the older form one for all of them.
                const CXform* color = index < transforms.size() ? &transforms[index]
                                      : transforms.size() == 1  ? &transforms.front()
                                                                : nullptr;
                // Added to the matrix the builder gave, not put in its place: a text, for
                // instance, already has its block's matrix in it.
                object->SetMatrix(object->GetMatrix().Concatenated(record.matrix));
                if (color)
                    object->SetColorTransform(color->ToColorTransform());
                // The group owns the object from here on; the pointer serves the hit area step
                // below.
                CSymbolObj* inserted = group->InsertChildFirst(std::move(object));
                if (!scope)
                    scope.emplace(group);
                // The hit area is the shapes themselves.
                if (state == ButtonState::Hit && inserted->IsContainer())
                    inserted->Ungroup(group, 0);
            }
        }
        // The scope has ended with its block, so the state is settled before its origin moves. A
        // state without objects is left as it is.
        if (group->HasChildren())
            group->MoveOriginToRefPoint();
    }
    target.SetTrackAsMenu(character.IsTrackedAsMenu());
}

// Gives an empty script when actions are not imported, so callers need no check of their own.
QString SwfObjectBuilder::ConvertFrameActions(const CActionRecords& actions)
{
    return m_options.importActions ? m_converter.ConvertToScript(actions) : QString();
}

// Adds one event per matching bit, not per record: a record set for both load and enter frame
// gives two events, each with its own conversion of the same actions.
void SwfObjectBuilder::AddClipEvents(const CPlaceObject& placement, CSymbolObj& object)
{
    if (!m_options.importActions)
        return;
    const QList<ClipActionRecord>& records = placement.GetClipActions();
    for (qsizetype index = 0; index < records.size(); ++index) {
        for (const ClipEventRule& rule : kClipEventRules) {
            if (!(records[index].events & rule.bit))
                continue;
            std::unique_ptr<CEventObj> event;
            switch (rule.handler) {
            case ClipHandler::Load: event = std::make_unique<CEventLoad>(); break;
            case ClipHandler::EnterFrame: event = std::make_unique<CEventEnterFrame>(); break;
            case ClipHandler::Mouse:
            case ClipHandler::Key:
                // A key event's flags are the key code moved above the transition bits; a mouse
                // event's come straight from the rule.
                event = std::make_unique<CEventObj>();
                event->SetFlags(rule.handler == ClipHandler::Key ? quint32(records[index].keyCode) << kKeyCodeShift
                                                                 : rule.flags);
                event->SetSelfEvent(true);
                break;
            }
            // The statements go in while the event is still held here, before the object takes it
            // over.
            ConvertClipActions(placement, index, *event);
            object.AppendEvent(std::move(event));
        }
    }
}

// Fills the event with the statements of one clip record. An index outside the list leaves the
// event without any.
void SwfObjectBuilder::ConvertClipActions(const CPlaceObject& placement, qsizetype index, CEventObj& event)
{
    const QList<ClipActionRecord>& records = placement.GetClipActions();
    if (m_options.importActions && index >= 0 && index < records.size())
        m_converter.ConvertToStatements(records[index].actions, event);
}

// Makes one event per button condition. The flags pass through unchanged, as the file already uses
// the bits that the constants above spell out for clips.
void SwfObjectBuilder::AddConditionEvents(const CDefineButton& character, CSymbolObj& button)
{
    if (!m_options.importActions)
        return;
    const QList<SCondition>& conditions = character.GetConditions();
    for (qsizetype index = 0; index < conditions.size(); ++index) {
        auto event = std::make_unique<CEventObj>();
        event->SetFlags(conditions[index].flags);
        // Conditions and action lists are matched by index. A condition without a list at its
        // index still gets its event, with no statements in it.
        ConvertConditionActions(character, index, *event);
        button.AppendEvent(std::move(event));
    }
}

// The check is against the action lists, whose number may differ from that of the conditions the
// caller walks through.
void SwfObjectBuilder::ConvertConditionActions(const CDefineButton& character, qsizetype index, CEventObj& event)
{
    const QList<CActionRecords>& lists = character.GetActionLists();
    if (m_options.importActions && index >= 0 && index < lists.size())
        m_converter.ConvertToStatements(lists[index], event);
}

} // namespace zanvo
