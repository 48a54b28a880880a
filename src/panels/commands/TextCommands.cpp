/*
 * Builds the document commands that format text: bold and italic, direction, alignment, kind, box
 * and font type. Each command is described by a TextFormat, which AddFormat turns into an action,
 * a condition and a check mark. The current text decides how the command looks and whether a
 * toggle switches on or off; ApplyFormat then carries that one decision to the selected texts that
 * allow it. A letter style chosen at a bare caret goes to the movie's scratch text instead. The
 * callback given to kCommands runs the helpers that fill the map.
 */
#include "model/editing/StageSelection.h"
#include "model/editing/UndoStep.h"
#include "panels/commands/MovieCommands.h"
#include "stage/commands/TextCommandIds.h"
#include "stage/workspace/Workspace.h"
#include "text/TextObj.h"

namespace zanvo {

namespace {

// %1 takes the command's name and %2 the display name of the current text, even when the step
// changes several texts.
ZANVO_TEXT(IDS_UNDO_FORMAT_TEXT, 0, "Set \"%1\" for %2");
ZANVO_TEXT(IDS_MENU_ALIGN_LEFT, 7016, "Align &Left");
ZANVO_TEXT(IDS_MENU_ALIGN_RIGHT, 7017, "Align &Right");
ZANVO_TEXT(IDS_MENU_ALIGN_TOP, 7019, "Align &Top");
ZANVO_TEXT(IDS_MENU_ALIGN_BOTTOM, 7011, "Align &Bottom");
ZANVO_TEXT(IDS_MENU_ALIGN_CENTER, 7012, "&Center");
ZANVO_TEXT(IDS_MENU_ALIGN_FULL, 7013, "&Full");
ZANVO_TEXT(IDS_MENU_ALIGN_FULL_ALL, 7014, "Full for &All");
ZANVO_TEXT(IDS_MENU_ALIGN_FULL_BUT_LAST, 7015, "Full for All &but Last Line");

constexpr int kLargestPixelFontSize = 1024;

using TextTest = std::function<bool(const CTextObj&)>;

// One entry of the Text menu. The current text decides how it looks; it changes every selected text that allows it.
struct TextFormat {
    // Tells whether the format is in force. It drives the check mark, the direction of a toggle,
    // and the skipping of texts that already have the format.
    TextTest isOn;
    // For a format that does not toggle, `on` arrives as true, so such setters ignore it.
    std::function<void(CTextObj&, bool on)> set;
    TextTest allows = [](const CTextObj&) { return true; };
    // Else it is one of several choices, and choosing it again does nothing.
    bool toggles = false;
    // A style of letters. At a bare caret it is that of what is typed next, which the movie's default text holds, as
    // on the text page.
    bool styleOfLetters = false;
};

// Null when the current symbol is no text or has any locked property. The conditions built by
// AddFormat rest on this, so callers that dereference the result need a command whose condition
// has just held.
CTextObj* GetCurrentText(const CDocObj& movie)
{
    auto* text = dynamic_cast<CTextObj*>(movie.GetCurrentSymbol());
    return text && !text->AreAnyPropertiesLocked() ? text : nullptr;
}

// Picks the text whose style the check mark shows. It falls back to the given text when the movie
// has no scratch text yet, since a const query only looks for one, whereas ApplyFormat asks for it
// through GetScratchTextObj.
const CTextObj& StyleSource(const CDocObj& movie, const CTextObj& text, const TextFormat& format)
{
    const CTextObj* typing = format.styleOfLetters && text.HasBareCaret() ? movie.FindScratchTextObj() : nullptr;
    return typing ? *typing : text;
}

// Requires a current text that is not locked; AddFormat's condition provides for that.
void ApplyFormat(CDocObj& movie, CommandId id, const TextFormat& format)
{
    const CTextObj& current = *GetCurrentText(movie);
    // Nothing selected in the movie changes here, so there is no undo step, only a refresh of the
    // panels.
    if (format.styleOfLetters && current.HasBareCaret()) {
        CTextObj& typing = movie.GetScratchTextObj();
        format.set(typing, !format.toggles || !format.isOn(typing));
        GetWorkspace().UpdatePanels(false);
        return;
    }
    // Decided once, from the current text, so a mixed selection ends up uniform. If the current
    // text is bold and another is not, `on` is false and both are set to not bold; the other way
    // round, `on` is true and only the current text needs changing.
    const bool on = !format.toggles || !format.isOn(current);
    std::vector<CTextObj*> texts;
    for (CSymbolObj* object : GetSelectedSymbols(*current.GetParent())) {
        auto* text = dynamic_cast<CTextObj*>(object);
        // Each text is tested for itself, because the command's condition covers only the current
        // one. When switching on, texts that already have the format are left out; when switching
        // off, none are.
        if (text && !text->AreAnyPropertiesLocked() && format.allows(*text) && (!on || !format.isOn(*text)))
            texts.push_back(text);
    }
    // Returning before the step is made keeps the choice of a format already in force out of the
    // undo history.
    if (texts.empty())
        return;
    // Must exist before the first text changes and lives to the end of the function, so that one
    // undo takes back the change to every text in the list.
    const UndoStep step(movie, IDS_UNDO_FORMAT_TEXT(CommandName(id), current.GetDisplayName()));
    for (CTextObj* text : texts) {
        format.set(*text, on);
        text->EnsureLayout();
        text->NotifyContentChanged();
    }
}

// The lambdas outlive this call, so they hold copies of the format and look up the current text
// anew each time they run. The handler is returned so that a caller can add to it, as
// AddJustification does with its captions.
CommandHandler& AddFormat(CommandMap& map, CommandId id, const TextFormat& format)
{
    const auto ofCurrentText = [](const TextTest& test) {
        return [test](const CDocObj& movie) { return GetCurrentText(movie) && test(*GetCurrentText(movie)); };
    };
    const auto isOn = [format](const CDocObj& movie) {
        const CTextObj* text = GetCurrentText(movie);
        return text && format.isOn(StyleSource(movie, *text, format));
    };
    return AddMovieCommand(
               map, id, [=](CDocObj& movie) { ApplyFormat(movie, id, format); }, ofCurrentText(format.allows))
        .CheckedIf(OfMovie(isOn));
}

// Bold, italic, the vector, pixel and FlashType fonts, and alignments other than left are offered
// only for text without the html option.
bool IsPlain(const CTextObj& text)
{
    return !text.GetOptions().html;
}

void AddDirections(CommandMap& map)
{
    constexpr std::pair<CommandId, TextFlow> kFlows[] = {{ID_TEXT_LRTB, kFlowLeftToRight},
                                                         {ID_TEXT_TBRL, kFlowColumnsLeftwards},
                                                         {ID_TEXT_RLTB, kFlowRightToLeft},
                                                         {ID_TEXT_TBLR, kFlowColumnsRightwards}};
    for (const auto& row : kFlows) {
        const TextFlow flow = row.second;
        // Left to right is open to any text; the other three flows are refused for edit text.
        AddFormat(map, row.first,
                  {[flow](const CTextObj& text) { return text.GetEffectiveTextFlow() == flow; },
                   [flow](CTextObj& text, bool) { text.SetTextFlow(flow); },
                   [flow](const CTextObj& text) { return flow == kFlowLeftToRight || !text.IsEditText(); }});
    }
}

// Both commands do the same; their captions follow the direction of the text.
void AddJustification(CommandMap& map, TextAlignment alignment, std::initializer_list<CommandId> ids,
                      const ResString& horizontal, const ResString& vertical)
{
    // Text with the html option counts as left aligned. The left command is therefore checked for
    // it, and ApplyFormat skips it as already done.
    const TextFormat format{
        [=](const CTextObj& text) { return (IsPlain(text) ? text.GetSelectionAlignment() : kAlignLeft) == alignment; },
        [=](CTextObj& text, bool) { text.SetSelectionAlignment(alignment); },
        [=](const CTextObj& text) {
            // Relies on the order of the enumeration: values from kAlignFull upwards are the
            // justified ones and are refused for edit text, even when it is plain.
            return alignment == kAlignLeft || (IsPlain(text) && (alignment < kAlignFull || !text.IsEditText()));
        }};
    for (const CommandId id : ids) {
        // The captions are captured by reference, so callers must pass texts that live as long as
        // the map, such as those defined above.
        AddFormat(map, id, format).Update([&](CZanvoDoc& document, CommandState& state) {
            const CTextObj* text = GetCurrentText(*document.GetDocObj());
            state.text = text && IsVerticalFlow(text->GetEffectiveTextFlow()) ? vertical : horizontal;
        });
    }
}

void AddKinds(CommandMap& map)
{
    constexpr std::pair<CommandId, TextKind> kKinds[] = {
        {ID_TEXT_STATIC, TextKind::Static}, {ID_TEXT_DYNAMIC, TextKind::Dynamic}, {ID_TEXT_INPUT, TextKind::Input}};
    for (const auto& row : kKinds) {
        const TextKind kind = row.second;
        AddFormat(map, row.first,
                  {[kind](const CTextObj& text) { return text.GetKind() == kind; },
                   [kind](CTextObj& text, bool) { text.SetKind(kind); }});
    }
    const auto isStatic = [](const CTextObj& text) { return text.GetKind() == TextKind::Static; };
    // Margins apply to static text only, and automatic height below to the other kinds only. The
    // final `true` makes both of them toggles.
    AddFormat(map, ID_TEXT_MARGINS, {&CTextObj::HasBox, &CTextObj::SetUseMargins, isStatic, true});
    AddFormat(map, ID_TEXT_AUTO_HEIGHT,
              {[](const CTextObj& text) { return text.GetOptions().autoHeight; }, &CTextObj::SetAutoHeight,
               std::not_fn(isStatic), true});
}

void AddFontTypes(CommandMap& map)
{
    constexpr std::pair<CommandId, FontType> kTypes[] = {
        {ID_FONT_VECTOR, kVectorFont},          {ID_FONT_VECTOR_ALIGNED, kAlignedVectorFont},
        {ID_FONT_PIXEL_SHARP, kSharpPixelFont}, {ID_FONT_PIXEL_SMOOTH, kSmoothPixelFont},
        {ID_FONT_FLASH_TYPE, kFlashTypeFont},   {ID_FONT_FLASH_TYPE_ALIGNED, kAlignedFlashTypeFont}};
    // Sets the device flag and the font type together, because the check marks read both: a font
    // type shows as chosen only while the device flag is off.
    const auto choose = [](bool device, FontType type) {
        return [=](CTextObj& text, bool) {
            text.SetUseDeviceFonts(device);
            text.SetSelectionFontType(type);
        };
    };
    for (const auto& row : kTypes) {
        const FontType type = row.second;
        AddFormat(map, row.first,
                  {[type](const CTextObj& text) { return !text.IsDeviceText() && text.GetSelectionFontType() == type; },
                   choose(false, type),
                   [type](const CTextObj& text) {
                       // The size limit binds pixel font types alone, and includes its end: size
                       // 1024 is still allowed, 1025 is not.
                       return IsPlain(text) && !text.GetOptions().genericDeviceFace &&
                              (!IsPixelFontType(type) || text.GetSelectionFontSize() <= kLargestPixelFontSize);
                   }});
    }
    AddFormat(map, ID_FONT_DEVICE, {&CTextObj::IsDeviceText, choose(true, kVectorFont)});
}

const CommandMap kCommands(CommandScope::Document, [](CommandMap& map) {
    // Only a result of exactly 1 counts as bold; for any other value the box is unchecked and the
    // next choice switches bold on. The two closing flags are `toggles` and `styleOfLetters`,
    // which only bold and italic set both.
    AddFormat(map, ID_TEXT_BOLD,
              {[](const CTextObj& text) { return text.GetSelectionBold() == 1; }, &CTextObj::SetSelectionBold, IsPlain,
               true, true});
    AddFormat(map, ID_TEXT_ITALIC,
              {[](const CTextObj& text) { return text.GetSelectionItalic() == 1; }, &CTextObj::SetSelectionItalic,
               IsPlain, true, true});
    AddDirections(map);
    AddJustification(map, kAlignLeft, {ID_JUSTIFY_LEFT, ID_JUSTIFY_TOP}, IDS_MENU_ALIGN_LEFT, IDS_MENU_ALIGN_TOP);
    AddJustification(map, kAlignCenter, {ID_JUSTIFY_CENTER, ID_JUSTIFY_VERTICAL_CENTER}, IDS_MENU_ALIGN_CENTER,
                     IDS_MENU_ALIGN_CENTER);
    AddJustification(map, kAlignRight, {ID_JUSTIFY_RIGHT, ID_JUSTIFY_BOTTOM}, IDS_MENU_ALIGN_RIGHT,
                     IDS_MENU_ALIGN_BOTTOM);
    AddJustification(map, kAlignFull, {ID_JUSTIFY_FULL, ID_JUSTIFY_VERTICAL_FULL}, IDS_MENU_ALIGN_FULL,
                     IDS_MENU_ALIGN_FULL);
    AddJustification(map, kAlignFullEveryLine, {ID_JUSTIFY_FULL_ALL, ID_JUSTIFY_VERTICAL_FULL_ALL},
                     IDS_MENU_ALIGN_FULL_ALL, IDS_MENU_ALIGN_FULL_ALL);
    AddJustification(map, kAlignFullButLastLine, {ID_JUSTIFY_FULL_BUT_LAST, ID_JUSTIFY_VERTICAL_FULL_BUT_LAST},
                     IDS_MENU_ALIGN_FULL_BUT_LAST, IDS_MENU_ALIGN_FULL_BUT_LAST);
    AddKinds(map);
    AddFontTypes(map);
});

} // namespace

} // namespace zanvo
