/*
 * Builds the property page that edits a movie clip and registers it for clips and for the symbol
 * editor. The form works on a ClipValues: Read fills it from a clip, and ApplyClipSettingsTo
 * compares the edited values with those from before to decide what to write into a clip. The
 * buttons take another path: they run application commands on the edited clip and then reload the
 * page, since opening or closing a clip changes which controls are enabled. Those conditions are
 * tests on the symbol that the base page reports at that moment.
 */
#include "framework/commands/CommandRegistry.h"
#include "model/DocObj.h"
#include "model/symbol/SymbolEditor.h"
#include "panels/color/ColorButton.h"
#include "panels/pages/SymbolPage.h"
#include "stage/commands/EditingCommandIds.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_CLIP_PAGE_TITLE, 5139, "Movie Clip");
ZANVO_TEXT(IDS_STOP_PLAYING_AT_END, 0, "Stop playing at end");
ZANVO_TEXT(IDS_CLIP_USES_MASK, 0, "Use bottom object as mask");
ZANVO_TEXT(IDS_CLIP_WHEN_CLOSED, 0, "Display when closed:");
ZANVO_TEXT(IDS_CLIP_CLOSED_DISPLAYS, 0, "Static Movie Clip|Movie Clip Icon|First frame");
ZANVO_TEXT(IDS_TIP_CLIP_CLOSED_DISPLAY, 2539, "display options");
ZANVO_TEXT(IDS_CLIP_EDIT_IN_PLACE, 0, "Edit in Place");
ZANVO_TEXT(IDS_CLIP_OPEN_IN_LAYOUT, 0, "Open in Layout");
ZANVO_TEXT(IDS_CLIP_CLOSE, 0, "Close");
ZANVO_TEXT(IDS_CLIP_BACKGROUND, 0, "Background when opened");
ZANVO_TEXT(IDS_CLIP_CHECKERBOARD, 0, "Checkerboard pattern");
ZANVO_TEXT(IDS_TIP_CLIP_CHECKERBOARD, 1172, "Show a checkerboard background when opening this Movie Clip for editing");
ZANVO_TEXT(IDS_CLIP_SINGLE_COLOR, 0, "Single color:");
ZANVO_TEXT(IDS_TIP_CLIP_SINGLE_COLOR, 1173, "Background color when opening this Movie Clip for editing");

// The order must match IDS_CLIP_CLOSED_DISPLAYS, whose choices are paired with these values by
// position: "Static Movie Clip" is 0, "Movie Clip Icon" is 1 and "First frame" is 2.
enum class ClosedDisplay { Static, Icon, FirstFrame };

struct ClipValues {
    bool stopAtEnd = false;
    bool masked = false;
    bool trackAsMenu = false;
    ClosedDisplay closedDisplay = ClosedDisplay::Static;
    bool checkerboard = false;
    ColorRef background = 0;

    bool operator==(const ClipValues&) const = default;
};

ClipValues Read(CSpriteObj& clip)
{
    // The icon flag wins: a clip with both flags set reads as Icon, and the first-frame flag
    // counts only when the icon flag is off.
    const ClosedDisplay display = clip.GetShowAsIcon()       ? ClosedDisplay::Icon
                                  : clip.GetShowFirstFrame() ? ClosedDisplay::FirstFrame
                                                             : ClosedDisplay::Static;
    // The values go in by position, so their order must follow the members of ClipValues. Two
    // swapped bools would still compile.
    return {clip.GetStopAtEnd(),        clip.IsMasked(),
            clip.GetTrackAsMenu(),      display,
            clip.GetShowCheckerboard(), clip.GetBackgroundColor(false).GetColorRef()};
}

// Writes what the page changed from `before` into `target`; a clip whose properties are locked keeps its own. The
// setters of the first three also change what new clips begin with.
void ApplyClipSettingsTo(CSpriteObj& target, const ClipValues& values, const ClipValues& before)
{
    if (target.ArePropertiesLocked())
        return;
    if (values.checkerboard != before.checkerboard)
        target.SetShowCheckerboard(values.checkerboard);
    if (values.background != before.background)
        target.SetBackgroundColor({values.background, 255});
    if (values.stopAtEnd != before.stopAtEnd)
        target.SetStopAtEnd(values.stopAtEnd);
    if (values.masked != before.masked) {
        target.SetMasked(values.masked);
        if (!target.IsTimelineShown())
            target.MoveOriginToRefPoint();
    }
    target.SetShowAsIcon(values.closedDisplay == ClosedDisplay::Icon);
    // The choice is spread over two flags. Going from FirstFrame to Icon sets the icon flag above
    // and passes false here, so the change does not leave both set.
    if (values.closedDisplay != before.closedDisplay)
        target.SetShowFirstFrame(values.closedDisplay == ClosedDisplay::FirstFrame);
    if (values.trackAsMenu != before.trackAsMenu)
        target.SetTrackAsMenu(values.trackAsMenu);
    // Comes after all the setters, so the views are updated with the finished state.
    if (target.IsTimelineShown())
        target.UpdateAllViews();
}

// The page of a movie clip, and of the symbol editor.
class CSpritePage : public CSymbolPage {
public:
    CSpritePage() : CSymbolPage(IDS_CLIP_PAGE_TITLE)
    {
        m_form.Add(IDS_STOP_PLAYING_AT_END, &ClipValues::stopAtEnd);
        m_form.Add(IDS_CLIP_USES_MASK, &ClipValues::masked);
        m_form.Add(IDS_TRACK_AS_MENU_OPTION, &ClipValues::trackAsMenu)
            .Tip(IDS_TIP_TRACK_AS_MENU)
            .EnabledIf(OfClip(&CSymbolObj::HasOwnMouseEvents));
        m_form
            .AddChoice(IDS_CLIP_WHEN_CLOSED, &ClipValues::closedDisplay,
                       ByPosition(IDS_CLIP_CLOSED_DISPLAYS.Text().split(u'|')))
            .Tip(IDS_TIP_CLIP_CLOSED_DISPLAY);
        AddCommandButtons();

        m_form.Section(IDS_CLIP_BACKGROUND).EnabledIf(OfClip(IsOpenInLayout));
        // Both radios share one bool: true picks the checkerboard, false the single color. The
        // color button is placed beside the second radio and edits `background`, a value that is
        // kept whichever radio is chosen.
        m_form.AddRadio(IDS_CLIP_CHECKERBOARD, &ClipValues::checkerboard, true).Tip(IDS_TIP_CLIP_CHECKERBOARD);
        m_form.AddRadio(IDS_CLIP_SINGLE_COLOR, &ClipValues::checkerboard, false).Tip(IDS_TIP_CLIP_SINGLE_COLOR);
        m_form.Beside();
        m_form.AddControl({}, AsColor(&ClipValues::background), new CColorMenuButton).Tip(IDS_TIP_CLIP_SINGLE_COLOR);
        EditSymbols<CSpriteObj>(m_form, Read, ApplyClipSettingsTo);
    }

private:
    // The base page asks this about the definition behind the edited object, so a placed instance
    // is judged by the symbol it stands for.
    bool AcceptsObject(const CSymbolObj& object) const override { return object.IsSpriteObj(); }

    // Both states are needed. Outside a symbol editor, CloseCommand ends a clip that has just one
    // of them with ID_EDIT_CONTRACT instead.
    static bool IsOpenInLayout(const CSymbolObj& clip) { return clip.IsExpanded() && clip.IsTimelineShown(); }

    // Turns a test on a symbol into a condition without arguments. The symbol is looked up at
    // every call, so the condition follows the selection, and it is false when there is no symbol.
    // The result holds `this` and must not outlive the page.
    std::function<bool()> OfClip(std::function<bool(const CSymbolObj&)> test) const
    {
        return [this, test] { return GetSymbol() && test(*GetSymbol()); };
    }

    void AddCommandButtons()
    {
        m_form.AddButton(IDS_CLIP_EDIT_IN_PLACE, [this] { RunOnClip(ID_EDIT_EXPAND); })
            .EnabledIf(
                OfClip([](const CSymbolObj& clip) { return !clip.IsExpanded() && !clip.IsInSingleSymbolEditor(); }));
        m_form.Beside();
        m_form.AddButton(IDS_CLIP_OPEN_IN_LAYOUT, [this] { RunOnClip(ID_EDIT_IN_LAYOUT); })
            .EnabledIf(OfClip([](const CSymbolObj& clip) { return !clip.IsTimelineShown(); }));
        m_form.Beside();
        // The command is chosen at the click, not when the button is built, because it depends on
        // how the clip is open by then.
        m_form.AddButton(IDS_CLIP_CLOSE, [this] { RunOnClip(CloseCommand()); })
            .EnabledIf(OfClip([](const CSymbolObj& clip) { return clip.IsExpanded() || clip.IsTimelineShown(); }));
    }

    // Needs a symbol, which the Close button's condition ensures. The editor test comes first, so
    // a clip in a symbol editor closes that editor even if it also counts as open in layout.
    CommandId CloseCommand() const
    {
        const CSymbolObj& clip = *GetSymbol();
        if (clip.IsInSingleSymbolEditor() || clip.IsSymbolEditor())
            return ID_CLOSE_SYMBOL_EDITOR;
        return IsOpenInLayout(clip) ? ID_CLOSE_MOVIE_CLIP : ID_EDIT_CONTRACT;
    }

    void RunOnClip(CommandId command)
    {
        // The edited object is made the selection before the command runs. A symbol editor is left
        // out of this step.
        if (!GetEditedObject()->IsSymbolEditor())
            SelectObject(*GetDocObj(), GetEditedObject());
        RunCommand(command);
        Load();
    }

    Form<ClipValues> m_form{this};
};

// A symbol editor has a page of its own, so that what it shows stays apart from the page of a placed clip.
const bool kRegistered = RegisterObjectPage<CSpritePage, CSpriteObj>() &&
                         RegisterObjectPage(typeid(CSymbolEditor), []() -> CSubDlg* { return new CSpritePage; }, {});

} // namespace

} // namespace zanvo
