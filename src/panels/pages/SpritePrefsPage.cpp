/*
 * Builds the editing page of the preferences as a single form over EditingPrefs. Each setting
 * takes two steps: a control is bound to a member, then Store ties that member to an option, or to
 * a pair of functions that get and set it. The constructor lays out the rows from top to bottom,
 * with helpers for the row shapes that recur and for the auto-save row, where two controls share
 * one stored number.
 */
#include "panels/pages/SpritePrefsPage.h"

#include "framework/form/Form.h"
#include "geometry/WebSafe.h"
#include "model/document/Templates.h"
#include "model/symbol/SymbolOptions.h"
#include "model/undo/StateList.h"
#include "platform/Prompts.h"
#include "stage/workspace/DisplayOptions.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_EDITING_PREFS_TITLE, 0, "Editing");
ZANVO_TEXT(IDS_PREFS_SELECT_BY, 0, "Select objects by:|Clicking inside object|Clicking inside bounding-box");
ZANVO_TEXT(
    IDS_PREFS_DRAG_SELECTS, 0,
    "Drag selects objects:|With bounding box overlapping the drag rectangle|Completely within the drag rectangle");
ZANVO_TEXT(IDS_PREFS_CLIP_DOUBLE_CLICK, 0, "Double-click Movie Clip to:|Edit in place|Open Movie Clip");
ZANVO_TEXT(IDS_PREFS_TOOLBOX, 0, "Toolbox behaviour:");
ZANVO_TEXT(IDS_PREFS_TOOLS_STAY, 0, "Tools stay selected after use");
ZANVO_TEXT(IDS_PREFS_TOOLS_REVERT, 0, "Auto-revert to select tool (double-click to lock tool)");
ZANVO_TEXT(IDS_PREFS_ON_CLOSING_CLIP, 0, "On closing Movie Clip:");
ZANVO_TEXT(IDS_PREFS_RESET_CLIP, 0, "Reset Movie Clip to initial state");
ZANVO_TEXT(IDS_PREFS_COLOR_PICKER, 0, "Color picker:");
ZANVO_TEXT(IDS_PREFS_WEB_SAFE, 0, "Convert colors to nearest web-safe color");
ZANVO_TEXT(IDS_PREFS_AUTO_SAVE, 0, "Auto save movies:");
ZANVO_TEXT(IDS_PREFS_AUTO_SAVE_EVERY, 0, "every");
ZANVO_TEXT(IDS_PREFS_AUTO_SAVE_UNIT, 0, "minutes");
ZANVO_TEXT(IDS_PREFS_LOG_CHANGES, 0, "Log changes into [AppPath]/log.zvo");
ZANVO_TEXT(IDS_PREFS_LOG_IS_SLOW, 7021, "Enabling the log changes option will affect Zanvo Studio performance.");
ZANVO_TEXT(IDS_PREFS_UNDO_BUFFER, 0, "Undo buffer size:");
ZANVO_TEXT(IDS_PREFS_UNDO_BUFFER_UNIT, 0, "Mb, where 0 Mb means 'no limit'");

constexpr int kUsualAutoSaveMinutes = 30;
constexpr int kMaxAutoSaveMinutes = 999;

// Splits the stored option, one number of minutes with 0 for off, into the two values the row
// shows. On with 45 is stored as 45 and reads back as on with 45. Off is stored as 0 and reads
// back as off with 30, so the earlier interval is not remembered.
struct AutoSave {
    bool on = false;
    int minutes = kUsualAutoSaveMinutes;

    bool operator==(const AutoSave&) const = default;
};

struct EditingPrefs {
    bool selectByBox = false;
    bool selectCompletelyWithin = false;
    bool openClipOnDoubleClick = false;
    bool resetClip = false;
    bool keepTool = false;
    bool webSafe = false;
    AutoSave autoSave;
    bool logChanges = false;
    int undoMegabytes = 0;

    bool operator==(const EditingPrefs&) const = default;
};

using PrefsForm = Form<EditingPrefs>;

// `texts` holds the label, the choice for off and the choice for on.
void AddPair(PrefsForm& form, const QString& texts, bool EditingPrefs::*member)
{
    // The first part is the label, and the rest become the choices for false and true in that
    // order. IDS_PREFS_SELECT_BY gives "Clicking inside object" for false and "Clicking inside
    // bounding-box" for true, so swapping the parts of a text would invert the setting.
    const QStringList parts = texts.split(u'|');
    form.AddRadios(parts.front(), member, ByPosition(parts.mid(1)));
}

// For settings kept in a plain Option<bool>. One that is read and written through functions uses
// the overload above and calls Store itself.
void AddPair(PrefsForm& form, const QString& texts, bool EditingPrefs::*member, const Option<bool>& option)
{
    AddPair(form, texts, member);
    form.Store(member, option);
}

// Puts a label in front of a check box that has a text of its own. The label is attached to an
// empty widget, and the check box is placed beside it. The result of Add is returned so that the
// caller can go on to use the control, as the log row does.
template <class Member>
auto AddLabelledCheck(PrefsForm& form, const QString& label, const QString& text, Member member)
{
    auto* spacer = new QWidget;
    // Hidden explicitly, so Qt does not show it along with the page and the layout gives it no
    // room.
    spacer->hide();
    form.AddWidget(label, spacer);
    form.Beside();
    return form.Add(text, member);
}

void AddAutoSave(PrefsForm& form)
{
    // A pointer to member cannot name a member of a nested struct, so a lambda selects it. It must
    // return a reference, or the form would get a copy instead of the field.
    AddLabelledCheck(
        form, IDS_PREFS_AUTO_SAVE, IDS_PREFS_AUTO_SAVE_EVERY, [](EditingPrefs & v) -> auto& { return v.autoSave.on; });
    form.Beside();
    // The range starts at 1 because 0 is the stored form of off: switched on with 0 minutes, the
    // setting would read back as off.
    form.Add(
            {}, [](EditingPrefs & v) -> auto& { return v.autoSave.minutes; })
        .Name("minutes")
        .Require(1, kMaxAutoSaveMinutes)
        .Step(1)
        .Unit(IDS_PREFS_AUTO_SAVE_UNIT)
        .EnabledIf([](const EditingPrefs& v) { return v.autoSave.on; });
    // Stored as a whole, since neither control alone determines the number to write. A stored
    // value of 0 or below reads as off.
    form.Store(
        &EditingPrefs::autoSave,
        [] {
            return kOptionAutoSave.Get() > 0 ? AutoSave{true, kOptionAutoSave.Get()} : AutoSave();
        },
        [](const AutoSave& autoSave) { kOptionAutoSave.Set(autoSave.on ? autoSave.minutes : 0); });
}

} // namespace

CSpritePrefsPage::CSpritePrefsPage() : CXPropertyPage(IDS_EDITING_PREFS_TITLE)
{
    auto& form = *new PrefsForm(this);
    AddPair(form, IDS_PREFS_SELECT_BY, &EditingPrefs::selectByBox, kOptionSelectByBoundingBox);
    AddPair(form, IDS_PREFS_DRAG_SELECTS, &EditingPrefs::selectCompletelyWithin, kOptionSelectCompletelyWithin);
    AddPair(form, IDS_PREFS_CLIP_DOUBLE_CLICK, &EditingPrefs::openClipOnDoubleClick);
    form.Store(&EditingPrefs::openClipOnDoubleClick, GetOptionOpenSpriteOnDoubleClick,
               SetOptionOpenSpriteOnDoubleClick);
    AddLabelledCheck(form, IDS_PREFS_ON_CLOSING_CLIP, IDS_PREFS_RESET_CLIP, &EditingPrefs::resetClip);
    form.Store(&EditingPrefs::resetClip, kOptionResetFrameOnCollapseSprite);
    // The choice for true is listed first here, so the values are spelled out. Pairing by position
    // would give false to "Tools stay selected after use".
    form.AddRadios(IDS_PREFS_TOOLBOX, &EditingPrefs::keepTool,
                   {{true, IDS_PREFS_TOOLS_STAY}, {false, IDS_PREFS_TOOLS_REVERT}});
    form.Store(&EditingPrefs::keepTool, kOptionDrawingToolsMode);
    AddLabelledCheck(form, IDS_PREFS_COLOR_PICKER, IDS_PREFS_WEB_SAFE, &EditingPrefs::webSafe);
    form.Store(&EditingPrefs::webSafe, GetOptionForceWebSafe, SetOptionForceWebSafe);
    AddAutoSave(form);
    const QAbstractButton* log =
        AddLabelledCheck(form, u" "_qs, IDS_PREFS_LOG_CHANGES, &EditingPrefs::logChanges).Widget();
    form.Store(&EditingPrefs::logChanges, kOptionAlwaysSaveLog);
    // Qt emits `clicked` when the user clicks but not when code sets the check, so loading the
    // page with the option on does not bring up the message.
    connect(log, &QAbstractButton::clicked, this, [](bool on) {
        if (on)
            ShowInformation(IDS_PREFS_LOG_IS_SLOW);
    });
    // 0 has to stay a valid entry, since the text after the field gives it the meaning "no limit".
    form.Add(IDS_PREFS_UNDO_BUFFER, &EditingPrefs::undoMegabytes).Range(0, INT_MAX).Unit(IDS_PREFS_UNDO_BUFFER_UNIT);
    form.Store(&EditingPrefs::undoMegabytes, kMaxUndoRedoBufferSize);
}

} // namespace zanvo
