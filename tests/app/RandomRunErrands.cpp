/*
 * Drives the running application through one random errand at a time: a short chain of steps in
 * which each depends on the one before, such as selecting an object and then running commands that
 * the selection enables. RunErrand draws the errand and hands the movie on. The errands find their
 * objects with PickObject and run most commands through RunEnabledCommand, which notes each one in
 * m_commandsRun so that commands not yet run can be favoured. A command can close the movie or
 * destroy a widget, so pointers held across one are checked again with IsStillWorked, a QPointer
 * or a comparison before further use.
 */
#include "app/RandomRun.h"

#include "app/frame/Toolbars.h"

#include "framework/commands/CommandRegistry.h"
#include "framework/commands/EditCommandIds.h"
#include "framework/script/ScriptEditCtrl.h"
#include "framework/script/ScriptEditorSettings.h"
#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "model/editing/StageSelection.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SymbolObj.h"
#include "stage/commands/ControlCommandIds.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/commands/TextCommandIds.h"
#include "stage/commands/ToolCommandIds.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/commands/WindowCommandIds.h"
#include "stage/view/ViewWnd.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <iterator>

namespace zanvo {
namespace {

// The kinds of object that a person picks on purpose, and what makes one when the movie has none.
struct ObjectKind {
    // A plain function pointer, so a row can hold a named function such as IsPlaced or a lambda
    // without captures.
    bool (*fits)(const CZanvoObj&);
    // Run in this order, each relying on what the one before left behind. With an empty list the
    // kind is picked only if the movie already has one.
    std::vector<CommandId> makers;
    // What a person usually does with one, besides any other command.
    std::vector<CommandId> usual = {};
};

// The Text toolbar's buttons, and the kinds and options of a text that are only on its menu.
std::vector<CommandId> TextCommands()
{
    std::vector<CommandId> commands;
    // Separators share the list with the buttons but are no commands, so they are dropped here.
    std::ranges::copy_if(Toolbars::DefaultButtons(ID_TOOLBAR_TEXT), std::back_inserter(commands),
                         [](CommandId id) { return id != kSeparator; });
    commands.insert(commands.end(), {ID_TEXT_STATIC, ID_TEXT_DYNAMIC, ID_TEXT_INPUT, ID_TEXT_MARGINS,
                                     ID_TEXT_AUTO_HEIGHT, ID_BREAK_INTO_LETTERS});
    return commands;
}
// These lists are filled during static initialisation, which goes from top to bottom within a
// file. They must stay above kKinds, which copies them by value and would otherwise copy empty
// vectors.
const std::vector<CommandId> kTextCommands = TextCommands();
const std::vector<CommandId> kClipCommands = {ID_EDIT_EXPAND,      ID_EDIT_CONTRACT,           ID_EDIT_IN_LAYOUT,
                                              ID_CLOSE_MOVIE_CLIP, ID_CLOSE_MOVIE_CLIP_BUTTON, ID_CLIP_STOP_AT_END,
                                              ID_CLIP_MASKED};
const std::vector<CommandId> kButtonCommands = {ID_BUTTON_OVER_STATE, ID_BUTTON_DOWN_STATE,       ID_BUTTON_HIT_STATE,
                                                ID_TRACK_AS_MENU,     ID_BUTTON_USE_BOUNDING_BOX, ID_SHOW_ALL_STATES};
const std::vector<CommandId> kLinkCommands = {ID_EDIT_LINKED, ID_CHANGE_LINK, ID_BREAK_LINK};

// Scenes and the symbol editor count as symbols too, so they are excluded by name. A true result
// also means that IsSymbolObj holds, which the callers rely on before they use AsSymbol.
bool IsPlaced(const CZanvoObj& object)
{
    return object.IsSymbolObj() && !object.IsSceneObj() && !object.IsSymbolEditor();
}

// PickAndWork draws a row by index, so an extra row for a kind raises its share. Rows may overlap:
// a sprite with a link name fits the sprite row, the link row and the last one. For a group the
// makers are a sequence, select all and then group; for a button state the maker inserts a whole
// button, and the search afterwards looks for a state in it.
const ObjectKind kKinds[] = {
    {[](const CZanvoObj& object) { return object.IsTextObj(); }, {ID_IMPORT_TEXT}, kTextCommands},
    {[](const CZanvoObj& object) { return object.IsGroupObj(); },
     {ID_EDIT_SELECT_ALL, ID_GROUP_AS_GROUP},
     {ID_EDIT_EXPAND, ID_EDIT_CONTRACT, ID_UNGROUP}},
    {[](const CZanvoObj& object) { return object.IsSpriteObj(); }, {ID_INSERT_MOVIE_CLIP}, kClipCommands},
    // One that is open on the stage, which its own row closes again.
    {[](const CZanvoObj& object) {
         // The sprite test has to come first, because AsSymbol is dereferenced right after it.
         return object.IsSpriteObj() && object.AsSymbol()->IsTimelineShown() && object.IsExpanded();
     },
     {},
     kClipCommands},
    {[](const CZanvoObj& object) { return object.IsButtonObj(); }, {ID_INSERT_BUTTON}, kButtonCommands},
    {[](const CZanvoObj& object) { return object.IsButtonState(); }, {ID_INSERT_BUTTON}, kButtonCommands},
    {[](const CZanvoObj& object) { return object.IsAudioObj(); }, {ID_IMPORT_SOUND}},
    {[](const CZanvoObj& object) { return IsPlaced(object) && object.HasLinkName(); },
     {ID_ADD_TO_LIBRARY},
     kLinkCommands},
    {[](const CZanvoObj& object) { return object.IsGraphicObj(); }, {}},
    {[](const CZanvoObj& object) { return object.IsEffectObj(); }, {}},
    {[](const CZanvoObj& object) { return object.IsEventObj() || object.IsActionObj(); }, {}},
    {IsPlaced, {}},
};

// Run with the script editor as target. Some ids, such as ID_EDIT_SELECT_ALL, are also run without
// a target elsewhere, so the target is what directs them to the editor.
constexpr CommandId kScriptCommands[] = {ID_SCRIPT_SHOW_OUTLINING,
                                         ID_SCRIPT_COLLAPSE_ALL,
                                         ID_SCRIPT_EXPAND_ALL,
                                         ID_SCRIPT_SHOW_LINE_NUMBERS,
                                         ID_SCRIPT_REFORMAT,
                                         ID_SCRIPT_ADD_KEYWORD,
                                         ID_SCRIPT_REMOVE_KEYWORD,
                                         ID_SCRIPT_EDITOR_PREFERENCES,
                                         ID_EDIT_CUT,
                                         ID_EDIT_COPY,
                                         ID_EDIT_PASTE,
                                         ID_EDIT_SELECT_ALL,
                                         ID_EDIT_UNDO,
                                         ID_EDIT_REDO};

constexpr CommandId kPlayCommands[] = {ID_PLAY_MOVIE, ID_PLAY_TIMELINE, ID_PLAY_EFFECT, ID_PLAY_FRAMES};

// Typed at the caret, wherever that is, so a script can land in the middle of another. The last
// one leaves its brace open, which gives the editor an unfinished block to handle.
const QString kScripts[] = {
    u"onClipEvent (load) {\n_x += 3;\n}\n"_qs,
    u"on (release) {\ngotoAndPlay(2);\nif (_root.score > 3) { trace(\"won\"); }\n}\n"_qs,
    u"var count = 0;\nfunction more(step) { count += step; return count; }\n"_qs,
    u"stop();\n"_qs,
    u"while (i < 3) { i++\n"_qs,
};

} // namespace

// Does nothing without an open movie that has a current scene. The reference handed to an errand
// holds good only until a command closes or replaces the movie, which each errand has to watch for
// itself.
void RandomRun::RunErrand()
{
    CZanvoDoc* document = m_frame.ActiveDocument();
    CDocObj* movie = document ? document->GetDocObj() : nullptr;
    if (!movie || !movie->GetCurrentScene())
        return;
    // The number of case labels is the weight: picking and dialogs get 3 of 15 each, the script
    // editor and the symbol editor 2 each, playing, guides and scenes 1 each. The default takes
    // the remaining 13 and 14, so a new case changes the share of the panels unless the 15 grows
    // with it.
    switch (Below(15)) {
    case 0:
    case 1:
    case 2:
        Describe(u"picking an object"_qs);
        PickAndWork(*movie);
        break;
    case 3:
    case 4:
        Describe(u"in the script editor"_qs);
        WorkScript(*movie);
        break;
    case 5:
    case 6:
        Describe(u"in the symbol editor"_qs);
        WorkSymbolEditor(*movie);
        break;
    case 7:
        Describe(u"playing"_qs);
        PlayAndStop();
        break;
    case 8:
        Describe(u"with a guide"_qs);
        WorkGuide();
        break;
    case 9:
        Describe(u"with scenes"_qs);
        PickScenes(*movie);
        break;
    case 10:
    case 11:
    case 12:
        Describe(u"opening a dialog"_qs);
        OpenDialog(*movie);
        break;
    default: Describe(u"in a panel"_qs); WorkPanel();
    }
}

void RandomRun::WorkPanel()
{
    // A button or a field of the panels and bars, in the main window or in one beside it.
    std::vector<QWidget*> controls;
    for (QWidget* window : TopLevelWindows()) {
        // The window type is compared as a whole because Qt::Tool contains the bits of Qt::Popup.
        // A bit test would throw out floating tool windows along with the popups.
        if (!window->isVisible() || !window->isEnabled() || window->isModal() || window->windowType() == Qt::Popup)
            continue;
        for (QWidget* widget : UsableWidgets(*window)) {
            // qobject_cast accepts derived classes, so a scroll bar counts as a slider and a tool
            // button as a button.
            if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
                qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSlider*>(widget) ||
                qobject_cast<QLineEdit*>(widget))
                controls.push_back(widget);
        }
    }
    if (controls.empty())
        return;
    QWidget& control = *OneOf(controls);
    Trace(u"  errand works %1 %2"_qs.arg(control.metaObject()->className(), control.objectName()));
    auto* button = qobject_cast<QAbstractButton*>(&control);
    // A button that holds no state is clicked. Checkable buttons and all the fields have a value
    // to alter and go to ChangeControl.
    if (button && !button->isCheckable()) {
        const QPoint at = PointIn(control.rect());
        // The press may delete the button, for instance by rebuilding its panel. The pointer then
        // turns null and the release is left out, since the reference would dangle.
        const QPointer<QWidget> alive(&control);
        SendMouse(control, QEvent::MouseButtonPress, at, Qt::LeftButton);
        if (alive)
            SendMouse(control, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    } else {
        ChangeControl(control);
    }
}

// Looks through the timeline of the current scene and returns one fitting object, or null if there
// is none. It selects nothing, and the pointer should not be kept across a command that may delete
// the object.
CZanvoObj* RandomRun::PickObject(CDocObj& movie, const std::function<bool(const CZanvoObj&)>& fits)
{
    CSceneObj* timeline = movie.GetCurrentScene();
    if (!timeline)
        return nullptr;
    std::vector<CZanvoObj*> found;
    // The outline does not show what a link or a locked owner conceals, nor the letters of a text.
    timeline->ForEachObject([&](CZanvoObj& object) {
        // The caller's test comes last, so it sees only objects that passed the other conditions.
        // The timeline itself is ruled out because the walk may hand it over as well.
        if (&object != timeline && object.GetParent() && !object.GetParent()->IsTextObj() &&
            !object.FindConcealingAncestor() && fits(object))
            found.push_back(&object);
    });
    return found.empty() ? nullptr : OneOf(found);
}

// The batch is a named local, so it stays open until the selection is done. An unnamed temporary
// would end before SelectObject is called.
void RandomRun::Select(CDocObj& movie, CZanvoObj& object)
{
    // As a click on its row of the outline does.
    const CDocUpdateBatch batch(&object);
    SelectObject(movie, &object);
}

// Returns false only if none of the choices is enabled. True means that a command was run, not
// that it had an effect. An empty list stands for all of m_commands, which is how callers ask for
// any command.
bool RandomRun::RunEnabledCommand(std::span<const CommandId> among, QWidget* target)
{
    const std::span<const CommandId> choices = among.empty() ? std::span<const CommandId>(m_commands) : among;
    std::vector<CommandId> enabled, fresh;
    for (const CommandId id : choices) {
        // The state is asked with the same target that Run gets below, since a command may be
        // enabled for one widget and not for another.
        if (!Commands().State(id, target).enabled)
            continue;
        enabled.push_back(id);
        if (!m_commandsRun.contains(id))
            fresh.push_back(id);
    }
    if (enabled.empty())
        return false;
    // Half the time the draw is limited to commands that have not run yet. With 10 enabled and 2
    // of them fresh, an even draw gives each fresh one 0.25 + 0.05 = 0.30 and each other one 0.05.
    // Once nothing is fresh, all are equal.
    const CommandId id = !fresh.empty() && Chance(0.5) ? OneOf(fresh) : OneOf(enabled);
    Trace(u"  errand command %1 %2"_qs.arg(id).arg(CommandName(id)));
    Describe(CommandName(id));
    // Noted before the run, so the command already counts while Run is still busy, for example
    // inside a dialog.
    m_commandsRun.insert(id);
    Commands().Run(id, target);
    return true;
}

// The pointers may be stale, so they are compared first, and document is dereferenced only once it
// has proved to be the active one. It must not be null, because null would match a frame without
// an active document.
bool RandomRun::IsStillWorked(const CZanvoDoc* document, const CDocObj* movie) const
{
    // A command may have closed the movie, or reverted it to a new one.
    return m_frame.ActiveDocument() == document && document->GetDocObj() == movie;
}

void RandomRun::PickAndWork(CDocObj& movie)
{
    // Fetched before any command runs, because movie may no longer exist when the check needs it.
    const CZanvoDoc* document = movie.GetDocument();
    const ObjectKind& kind = kKinds[Below(std::ssize(kKinds))];
    CZanvoObj* object = PickObject(movie, kind.fits);
    if (!object && !kind.makers.empty()) {
        // The linked instance comes of adding a placed object to the library.
        if (CZanvoObj* placed = PickObject(movie, IsPlaced); placed && kind.makers.front() == ID_ADD_TO_LIBRARY)
            Select(movie, *placed);
        // Stops at the first maker that is disabled, as the later ones build on it: grouping is
        // not tried if select all was not possible. Events settle after each, so the next state is
        // asked with the result in place.
        for (const CommandId maker : kind.makers) {
            Trace(u"  errand makes by %1 %2"_qs.arg(maker).arg(CommandName(maker)));
            if (!Commands().State(maker).enabled)
                break;
            m_commandsRun.insert(maker);
            Commands().Run(maker);
            SettleEvents();
        }
        // This has to come before the second search, which would otherwise go through a movie that
        // a maker has replaced.
        if (!IsStillWorked(document, &movie))
            return;
        object = PickObject(movie, kind.fits);
    }
    if (!object)
        return;
    Trace(u"  errand picks %1"_qs.arg(object->GetDisplayName()));
    Select(movie, *object);
    // Now and then a second one beside it.
    if (Chance(0.3)) {
        // The second draw may return the same object or one with another parent. Then the
        // selection stays single, so two objects come up less often than the 0.3 suggests.
        if (CZanvoObj* other = PickObject(movie, kind.fits);
            other && other != object && other->GetParent() == object->GetParent()) {
            const CDocUpdateBatch batch(other);
            SelectByClick(*other, SelectHow::Add);
        }
    }
    // A few of the commands that it enables, one after the other.
    for (int command = Below(4); command > 0 && IsStillWorked(document, &movie); --command) {
        SettleEvents();
        // A usual command is tried half the time. If none of them is enabled, RunEnabledCommand
        // returns false and any enabled command is run instead, so the turn is not lost.
        if (kind.usual.empty() || !Chance(0.5) || !RunEnabledCommand(kind.usual))
            RunEnabledCommand({});
    }
}

void RandomRun::WorkScript(CDocObj& movie)
{
    if (Chance(0.7)) {
        if (CZanvoObj* object = PickObject(movie, IsPlaced)) {
            Trace(u"  errand selects %1"_qs.arg(object->GetDisplayName()));
            Select(movie, *object);
        }
    }
    // Kept as a function because the search runs twice, the second time after the script panel has
    // been shown.
    const auto findEditors = [] {
        std::vector<ScriptEditCtrl*> editors;
        for (QWidget* window : TopLevelWindows()) {
            for (ScriptEditCtrl* editor : window->findChildren<ScriptEditCtrl*>()) {
                if (editor->isVisible() && editor->isEnabled() && !editor->window()->isModal())
                    editors.push_back(editor);
            }
        }
        return editors;
    };
    std::vector<ScriptEditCtrl*> editors = findEditors();
    if (editors.empty() && Commands().State(ID_PANEL_SCRIPT).enabled) {
        Trace(u"  errand shows the script panel"_qs);
        m_commandsRun.insert(ID_PANEL_SCRIPT);
        Commands().Run(ID_PANEL_SCRIPT);
        SettleEvents();
        editors = findEditors();
    }
    if (editors.empty())
        return;
    // Keys and commands can destroy the editor. The pointer then turns null, and the steps that
    // follow a command test it first.
    const QPointer<ScriptEditCtrl> editor = OneOf(editors);
    // Focus given inside an inactive window takes effect only when that window becomes active, so
    // the window is activated first.
    editor->activateWindow();
    editor->setFocus(Qt::MouseFocusReason);
    // The caret somewhere in the text, often inside a word.
    if (Chance(0.7)) {
        // The added 1 lets the caret stand behind the last character, and an empty text gives
        // Below(1), which is 0. Equal ends set a bare caret; otherwise the selection reaches up to
        // 19 places further.
        const int at = Below(editor->Length() + 1);
        editor->SetSelection(at, Chance(0.7) ? at : at + Below(20));
    }
    switch (Below(6)) {
    case 0: {
        const QString& script = kScripts[Below(std::ssize(kScripts))];
        Trace(u"  errand writes a script at %1 of %2"_qs.arg(editor->GetCaret()).arg(editor->Text().size()));
        TypeInto(editor, script);
        break;
    }
    case 1:
        Trace(u"  errand presses a key"_qs);
        if (editor)
            PressKey(editor);
        break;
    case 2: {
        // Its menu, as the right button opens it.
        Trace(u"  errand opens the menu of the script editor"_qs);
        QWidget& area = *editor->viewport();
        const QPoint at = PointIn(area.rect());
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, area.mapToGlobal(at));
        // sendEvent delivers at once and returns when the handlers are done, so the event can live
        // on the stack.
        QApplication::sendEvent(&area, &event);
        break;
    }
    case 3: {
        // Folding: outlining on, then every block collapsed or expanded.
        static constexpr CommandId kOutlining[] = {ID_SCRIPT_SHOW_OUTLINING};
        static constexpr CommandId kFolds[] = {ID_SCRIPT_COLLAPSE_ALL, ID_SCRIPT_EXPAND_ALL};
        // The setting is read first, so the command is left alone when outlining is already on.
        if (!GetScriptEditorSettings().outlining)
            RunEnabledCommand(kOutlining, editor);
        if (editor)
            RunEnabledCommand(kFolds, editor);
        break;
    }
    case 4: {
        // A word of the caret coloured as a keyword, and now and then no longer.
        static constexpr CommandId kAdd[] = {ID_SCRIPT_ADD_KEYWORD};
        static constexpr CommandId kRemove[] = {ID_SCRIPT_REMOVE_KEYWORD};
        // Removal is considered only after adding has run and the editor has survived it, so the
        // word at the caret is normally the one just added.
        if (RunEnabledCommand(kAdd, editor) && editor && Chance(0.5))
            RunEnabledCommand(kRemove, editor);
        break;
    }
    default: RunEnabledCommand(kScriptCommands, editor);
    }
}

// Takes one step per call and leaves the rest to later errands. One call adds an object to the
// library, a later one opens a linked object, and another finds the editor open and works in it
// or, with a chance of 0.3, closes it.
void RandomRun::WorkSymbolEditor(CDocObj& movie)
{
    if (movie.IsSymbolEditorOpen()) {
        if (Chance(0.3)) {
            static constexpr CommandId kClose[] = {ID_CLOSE_SYMBOL_EDITOR, ID_CLOSE_SYMBOL_EDITOR_BUTTON};
            RunEnabledCommand(kClose);
        } else {
            PickAndWork(movie);
        }
        return;
    }
    // A linked object is preferred, since it can be opened directly. Only without one is a placed
    // object offered to the library.
    CZanvoObj* linked =
        PickObject(movie, [](const CZanvoObj& object) { return IsPlaced(object) && object.HasLinkName(); });
    if (linked) {
        Select(movie, *linked);
        static constexpr CommandId kOpen[] = {ID_EDIT_LINKED};
        RunEnabledCommand(kOpen);
    } else if (CZanvoObj* placed = PickObject(movie, IsPlaced)) {
        Select(movie, *placed);
        static constexpr CommandId kAdd[] = {ID_ADD_TO_LIBRARY, ID_ADD_TO_LIBRARY_DIALOG};
        RunEnabledCommand(kAdd);
    }
}

void RandomRun::PlayAndStop()
{
    CZanvoDoc* document = m_frame.ActiveDocument();
    if (Chance(0.5) && document) {
        CDocObj& movie = *document->GetDocObj();
        // IsPlaced guards the AsSymbol call, so objects that are no symbols are turned down before
        // it.
        if (CZanvoObj* animated = PickObject(
                movie, [](const CZanvoObj& object) { return IsPlaced(object) && object.AsSymbol()->HasEffects(); }))
            Select(movie, *animated);
    }
    if (!RunEnabledCommand(kPlayCommands))
        return;
    // qWait keeps the event loop going, so the movie really plays for up to 119 ms. A plain sleep
    // would hold up its timers and painting.
    QTest::qWait(Below(120));
    static constexpr CommandId kStop[] = {ID_PLAY_STOP};
    // One time in five no stop is tried, and the next errand may begin while the movie is still
    // playing.
    if (Chance(0.8))
        RunEnabledCommand(kStop);
}

void RandomRun::WorkGuide()
{
    CViewWnd* view = m_frame.GetViewWnd();
    if (!view || !view->isVisible())
        return;
    const auto findGuide = [&]() -> std::optional<QPoint> {
        // The diagonal crosses every guide that the view shows.
        const QRect area = view->viewport()->rect();
        // Steps along the longer side, so neither coordinate moves by more than one pixel and no
        // line is jumped over. In a view of 800 by 400, step 400 gives (400, 200) and step 401
        // gives (401, 200). An empty view has length 0, so the loop and its division are skipped.
        const int length = std::max(area.width(), area.height());
        for (int step = 0; step < length; ++step) {
            const QPoint point(area.width() * step / length, area.height() * step / length);
            if (view->HitTestGuides(point, false))
                return point;
        }
        return std::nullopt;
    };
    std::optional<QPoint> guide = findGuide();
    if (!guide) {
        static constexpr CommandId kInsert[] = {ID_INSERT_HORIZONTAL_GUIDE, ID_INSERT_VERTICAL_GUIDE};
        RunEnabledCommand(kInsert);
        SettleEvents();
        // Only the address is compared, because the old view may be gone. findGuide uses that same
        // pointer and must not run if the view has changed.
        if (m_frame.GetViewWnd() != view)
            return;
        guide = findGuide();
    }
    if (!guide)
        return;
    // Its menu on the stage, or a double click, which edits it as well.
    Trace(u"  errand works the guide at %1,%2"_qs.arg(guide->x()).arg(guide->y()));
    // Set before the mouse events, since a menu may open and be worked while SendMouse is still
    // running. No return may come between this line and the reset at the end, or the wish would
    // carry over to later menus.
    m_wantedInMenu = ID_EDIT_GUIDE;
    QWidget& viewport = *view->viewport();
    const QPointer<QWidget> alive(&viewport);
    const Qt::MouseButton button = Chance(0.7) ? Qt::RightButton : Qt::LeftButton;
    SendMouse(viewport, QEvent::MouseButtonPress, *guide, button);
    if (alive)
        SendMouse(viewport, QEvent::MouseButtonRelease, *guide, button);
    if (alive && button == Qt::LeftButton) {
        // Qt reports the second press of a double click as MouseButtonDblClick, so the full
        // sequence is press, release, double click, release.
        SendMouse(viewport, QEvent::MouseButtonDblClick, *guide, button);
        if (alive)
            SendMouse(viewport, QEvent::MouseButtonRelease, *guide, button);
    }
    m_wantedInMenu = kNoCommand;
}

void RandomRun::PickScenes(CDocObj& movie)
{
    if (movie.IsSymbolEditorOpen())
        return;
    std::vector<CZanvoObj*> scenes;
    for (CZanvoObj* scene : movie.ChildrenOf())
        scenes.push_back(scene);
    // With a single scene there is nothing to combine, so this errand only adds one and a later
    // errand finds two.
    if (scenes.size() < 2) {
        static constexpr CommandId kInsert[] = {ID_INSERT_SCENE};
        RunEnabledCommand(kInsert);
        return;
    }
    CZanvoObj* first = OneOf(scenes);
    Select(movie, *first);
    // Drawn from the same full list, so it can be the first scene again. With two scenes that is
    // half the draws, and the command then works on a single scene.
    CZanvoObj* second = OneOf(scenes);
    if (second != first) {
        const CDocUpdateBatch batch(second);
        SelectByClick(*second, SelectHow::Add);
    }
    // Lets the new selection take effect before the states of the commands are asked.
    SettleEvents();
    static constexpr CommandId kRestructure[] = {ID_MERGE_SCENES, ID_SPLIT_SCENE};
    if (!Chance(0.5) || !RunEnabledCommand(kRestructure))
        RunEnabledCommand({});
}

} // namespace zanvo
