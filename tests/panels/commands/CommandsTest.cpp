/*
 * Runs editor commands by id against a movie built afresh in each test, then checks what they did
 * to the objects, the undo list, the clipboard, the keyboard focus and their own captions, check
 * marks and enabling. Two sweep tests share one list of command ids and one way of copying the
 * movie: copy it, run a command, undo what it recorded, and compare. The remaining tests set up a
 * selection or clipboard content first and then query or run single commands. Where a command
 * opens a dialog or asks a question, the reply is registered before the command runs, because it
 * is needed while the command is still executing.
 */
#include "effects/simple/SimpleEffects.h"
#include "exchange/ClipboardFormats.h"
#include "framework/commands/EditCommandIds.h"
#include "framework/standard/EditGuideDlg.h"
#include "model/editing/SelectionCommands.h"
#include "model/editing/SelectionGeometry.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/StageFixture.h"
#include "panels/arrange/BreakShapeDlg.h"
#include "panels/commands/FindReplaceDialog.h"
#include "stage/ViewFixture.h"
#include "stage/commands/AlignCommandIds.h"
#include "stage/commands/ControlCommandIds.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/commands/TextCommandIds.h"
#include "stage/commands/ToolCommandIds.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/tools/text/TextTool.h"
#include "statements/events/EventCommands.h"
#include "support/TestSupport.h"
#include "text/TextFixture.h"

#include "panels/TextPropPage.h"
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>

namespace zanvo {
namespace {

// Adds to the stage fixture what the two sweep tests share; the other tests mostly use the
// inherited helpers directly.
class CommandsTest : public ViewFixture {
protected:
    int UndoCount() const { return document.GetUndoList().GetUndoCount(); }

    // What is only selected or scrolled is no change, but a guide or an effect is.
    std::unique_ptr<CZanvoObj> Fingerprint()
    {
        // A parent of its own takes clones of the children of both the movie and the library, so
        // one IsEqual call covers both. They have to be clones: the copy taken before a command
        // must not change along with the movie when the command runs.
        auto all = std::make_unique<CZanvoObj>();
        for (const CZanvoObj* list : std::array<const CZanvoObj*, 2>{&Movie(), &Library()}) {
            for (const CZanvoObj* child : list->ChildrenOf())
                all->AppendChild(child->CloneObject());
        }
        return all;
    }

    // Builds the ids for the sweeps from two sources: the ones named here one by one, and every
    // declared command whose number falls into one of the ranges below.
    static std::vector<CommandId> EditingCommands()
    {
        std::vector<CommandId> ids = {ID_EDIT_CLEAR,
                                      ID_EDIT_CUT,
                                      ID_EDIT_PASTE,
                                      ID_EDIT_PASTE_IN_PLACE,
                                      ID_INSERT_SCENE,
                                      ID_INSERT_FRAME,
                                      ID_INSERT_BUTTON,
                                      ID_INSERT_MOVIE_CLIP,
                                      ID_INSERT_KEYFRAME,
                                      ID_DELETE_SECOND,
                                      ID_BREAK_LINK,
                                      ID_ADD_TO_LIBRARY,
                                      ID_ADD_TO_LIBRARY_DIALOG,
                                      ID_CLOSE_SHAPE,
                                      ID_SPLIT_SCENE,
                                      ID_MERGE_SCENES,
                                      ID_TRACK_AS_MENU,
                                      ID_BUTTON_USE_BOUNDING_BOX,
                                      ID_CLIP_MASKED,
                                      ID_CLIP_STOP_AT_END,
                                      ID_SCENE_BACKGROUND,
                                      ID_SCENE_LABEL,
                                      ID_SCENE_STOP_AT_END,
                                      ID_HIDE_IN_LAYOUT,
                                      ID_LOCK_ALL_EXCEPT,
                                      ID_VIEW_AS_OUTLINES,
                                      ID_SHOW_ALL_STATES,
                                      ID_DELETE_FRAME,
                                      ID_INSERT_SECOND,
                                      ID_EDIT_PASTE_HERE,
                                      ID_EDIT_PASTE_CENTERED,
                                      ID_REMOVE_ALL_GUIDES,
                                      ID_HIDE_ALL_EXCEPT,
                                      ID_SHOW_IN_LAYOUT,
                                      ID_LOCK_IN_LAYOUT,
                                      ID_UNLOCK_IN_LAYOUT,
                                      ID_SAME_WIDTH,
                                      ID_SAME_HEIGHT,
                                      ID_TEXT_AUTO_HEIGHT,
                                      ID_FONT_FLASH_TYPE,
                                      ID_FONT_FLASH_TYPE_ALIGNED,
                                      ID_SHARP_MOTION_PATH,
                                      ID_SMOOTH_MOTION_PATH,
                                      kAddOnLoad};
        // Both ends are included and the comparison is by number, so the order in which the ids
        // are defined matters. A command declared later with a number inside a range joins both
        // sweeps by itself, and must then be undoable in one step like the rest.
        const std::pair<CommandId, CommandId> ranges[] = {{ID_BUTTON_DOWN_STATE, ID_BUTTON_OVER_STATE},
                                                          {ID_ANCHOR_BOTTOM_CENTER, ID_TEXT_TBRL},
                                                          {ID_GROUP_AS_BUTTON, ID_ROTATION_POINT_TOP_RIGHT},
                                                          {ID_ALIGN_HORIZONTAL_ANCHOR, ID_SAME_SIZE},
                                                          {ID_ALIGN_RIGHT, ID_ALIGN_TOP},
                                                          {ID_RESHAPE_FLIP_HORIZONTAL, ID_TRANSFORM_ROTATE_90},
                                                          {ID_FONT_DEVICE, ID_FONT_VECTOR}};
        // Walking the declared commands instead of counting through each range skips numbers that
        // no command uses. An id in two overlapping ranges is still added once per declaration,
        // since any_of only answers yes or no.
        for (const CommandId id : Commands().DeclaredCommands()) {
            if (std::ranges::any_of(ranges,
                                    [id](const auto& range) { return id >= range.first && id <= range.second; }))
                ids.push_back(id);
        }
        return ids;
    }
};

// Runs each editing command on seven selections: nothing, each of the five objects alone, and all
// five together. The objects differ in kind so that most commands find something to work on; their
// positions 0 to 4 follow the order in which they are added here.
TEST_F(CommandsTest, EveryCommandIsDisabledOrTakesAtMostOneUndoStep)
{
    AddEffectAt<CEffectTransform>(*AddBoxAt({10, 10, 40, 20}), 0, 10)->SetEndPosition({900, 900}, false);
    AddBoxAt({80, 30, 10, 50})->WrapInMovieClip(true, true, false);
    AddBoxAt({20, 90, 30, 30})->ConvertTo(true, true);
    AddBoxAt({120, 10, 30, 30})->AddToLibraryAsLink("symbol");
    AddTextTo(Scene(), "Ab").SetName("words");
    Movie().AddGuide(true, 400, false, true);
    Scene().SetCurrentFrame(4, false);
    Scene().SelectChildAt(0);
    // Fills the clipboard before the sweep starts, so that the paste commands have an object to
    // insert.
    RunCommand(ID_EDIT_COPY);

    const std::vector<std::vector<int>> selections = {{}, {0}, {1}, {2}, {3}, {4}, {0, 1, 2, 3, 4}};
    // Commands that left nothing to undo on any selection. The comparison at the end is for
    // equality, so it fails both when a listed command begins to record a change and when another
    // one stops doing so; a change in either direction means updating the expected set.
    std::set<CommandId> idle;
    for (const CommandId id : EditingCommands()) {
        // A command without a handler would otherwise pass as one that does nothing, and show up
        // only in the final set.
        ASSERT_TRUE(Commands().HasHandler(id)) << id;
        // Each id counts as idle until one selection proves the opposite. ID_CLOSE_SHAPE, for
        // example, never makes CanUndo true in its seven runs and so stays in the set, while
        // ID_EDIT_CLEAR is taken out at the first selection it can delete.
        idle.insert(id);
        for (const std::vector<int>& selection : selections) {
            SCOPED_TRACE(testing::Message() << id << " on " << testing::PrintToString(selection));
            // The previous command and its undo may have left another selection, so each run
            // starts from none.
            Scene().DeselectAll();
            for (const int position : selection)
                Scene().MakeCurrentPosition(position);
            // Taken after the selection is made and right before the command, so the comparison
            // below spans the command and its undo and nothing else.
            const std::unique_ptr<CZanvoObj> before = Fingerprint();
            RunCommand(id);
            // The limit is absolute, not relative: it relies on the list being empty before each
            // run, which holds because a recorded step is undone before the next one.
            ASSERT_LE(UndoCount(), 1);
            if (document.CanUndo()) {
                idle.erase(id);
                document.Undo();
            }
            // Compared even when nothing was recorded. A command that alters the movie without an
            // undo step therefore fails here, as does one whose undo restores only part of it.
            ASSERT_TRUE(Fingerprint()->IsEqual(*before));
        }
    }
    // These have nothing to do in this movie.
    EXPECT_EQ(idle, (std::set<CommandId>{ID_TEXT_LRTB, ID_JUSTIFY_LEFT, ID_JUSTIFY_TOP, ID_TEXT_STATIC, ID_FONT_VECTOR,
                                         ID_TRANSFORM_RESET, ID_CLOSE_SHAPE, ID_SPLIT_SCENE, ID_MERGE_SCENES,
                                         ID_SHOW_IN_LAYOUT, ID_UNLOCK_IN_LAYOUT, ID_TEXT_AUTO_HEIGHT,
                                         ID_SHARP_MOTION_PATH, ID_SMOOTH_MOTION_PATH}));
}

// Repeats the sweep from six places, entered one after another in the same movie. The selection is
// made once per place, so each later command works on what the command before it and its undo left
// selected.
TEST_F(CommandsTest, TheSameHoldsInsideClipsButtonsAndTheSymbolEditor)
{
    AddBoxAt({80, 30, 10, 50})->WrapInMovieClip(true, true, false);
    AddBoxAt({20, 90, 30, 30})->ConvertTo(true, true);
    AddBoxAt({120, 10, 30, 30})->AddToLibraryAsLink("symbol");
    const auto selectFirstIn = [](CZanvoObj& owner) { owner.SelectChildAt(0); };
    // Selects one child of the current scene and runs a command on it. It returns the command's
    // result instead of asserting, because a gtest ASSERT contains a plain return and compiles
    // only in functions returning void.
    const auto open = [this](int position, CommandId id) {
        Scene().SelectChildAt(position);
        return RunCommand(id);
    };
    ASSERT_TRUE(open(0, ID_EDIT_COPY));
    // The order counts, as each place starts from where the last one ended: the first opens the
    // clip in the layout, the fifth opens the linked symbol, and the sixth clears the selection in
    // whatever scene is then current.
    const std::function<void()> places[] = {
        [&] { ASSERT_TRUE(open(0, ID_EDIT_IN_LAYOUT)); },
        [&] { selectFirstIn(Child(0)); },
        [&] { selectFirstIn(Child(1)); },
        [&] { selectFirstIn(*Child(1).GetFirstChild()); },
        [&] { ASSERT_TRUE(open(2, ID_EDIT_LINKED)); },
        [&] { Scene().DeselectAll(); },
    };
    for (int place = 0; const auto& enter : places) {
        enter();
        // Entering a place may itself leave steps on the undo list, so here the count is relative
        // to this base. With a base of 2, a command may end at 2 or 3, and only 3 is undone.
        const int steps = UndoCount();
        for (const CommandId id : EditingCommands()) {
            SCOPED_TRACE(testing::Message() << id << " in place " << place);
            const std::unique_ptr<CZanvoObj> before = Fingerprint();
            RunCommand(id);
            ASSERT_LE(UndoCount(), steps + 1);
            // Undoing without this check would take back a step from before the command and make
            // the comparison fail for a command that did nothing.
            if (UndoCount() > steps)
                document.Undo();
            ASSERT_TRUE(Fingerprint()->IsEqual(*before));
        }
        ++place;
    }
}

// Grouping or converting an object with an effect asks what to do with the effect. Cancel has to
// leave no undo step; Yes and No both group, with a different structure inside.
TEST_F(CommandsTest, QuestionsDecideWhatBecomesOfEffects)
{
    AddEffectAt<CEffectTransform>(*AddBoxAt({10, 10, 40, 20}), 0, 10);
    RunCommand(ID_EDIT_SELECT_ALL);
    for (const CommandId id : {ID_GROUP_AS_GROUP, ID_CONVERT_TO_BUTTON}) {
        // The answer is set first because the question comes up inside RunCommand.
        Recorded().WillAnswer(Answer::Cancel);
        RunCommand(id);
        EXPECT_FALSE(document.CanUndo());
    }
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        Recorded().WillAnswer(answer);
        RunCommand(ID_GROUP_AS_GROUP);
        // Yes puts a sprite between the group and the box; No leaves the box directly in the
        // group. Either way the group's first symbol has no effects itself.
        EXPECT_EQ(Child(0).GetFirstChild()->IsSpriteObj(), answer == Answer::Yes);
        EXPECT_FALSE(Child(0).GetSymbolAtPosition(0)->HasEffects());
        // Brings back the ungrouped box with its effect, so the second answer is tried on the same
        // starting point as the first.
        RunCommand(ID_EDIT_UNDO);
    }
}

// Follows one movie through several selections and clipboard contents. The steps build on one
// another, so a step moved elsewhere meets a different selection or clipboard.
TEST_F(CommandsTest, CaptionsAndMarksFollowTheSelection)
{
    const auto caption = [](CommandId id) { return Commands().State(id).text; };
    CEffectObj* move = AddEffectAt<CEffectTransform>(*AddBoxAt({10, 10, 40, 20}), 0, 10);
    EXPECT_EQ(caption(ID_EDIT_CUT), "Cut Scene");
    SelectObject(Movie(), move);
    EXPECT_EQ(caption(ID_EDIT_SELECT_ALL), "Select All Effects");
    RunCommand(ID_EDIT_COPY);
    EXPECT_EQ(caption(ID_EDIT_PASTE), "Paste Effect");
    // Written as one negated "or", so both commands have to be disabled: an effect on the
    // clipboard has no place on the stage to be pasted to, and a selected effect is not brought
    // forward like an object.
    EXPECT_FALSE(IsEnabled(ID_EDIT_PASTE_IN_PLACE) || IsEnabled(ID_BRING_FORWARD));
    // What other programs put on the clipboard.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    SelectObject(Movie(), &Scene());
    for (const bool isMetafile : {true, false}) {
        // Allocated without a matching delete because QClipboard takes ownership in setMimeData. A
        // new object is needed in each pass, as the clipboard deletes the old one when it is
        // replaced.
        auto* data = new QMimeData;
        if (isMetafile)
            data->setData(u"image/x-emf"_qs, "metafile");
        else
            data->setImageData(picture);
        QApplication::clipboard()->setMimeData(data);
        EXPECT_EQ(caption(ID_EDIT_PASTE), isMetafile ? "Paste EMF" : "Paste Image");
    }
    SelectObject(Movie(), move);
    RunCommand(ID_EDIT_COPY);
    EXPECT_TRUE(RunCommand(ID_SHARP_MOTION_PATH) && IsChecked(ID_SHARP_MOTION_PATH));
    EXPECT_TRUE(RunCommand(ID_HIDE_IN_LAYOUT) && IsChecked(ID_HIDE_IN_LAYOUT));
    // The second run of the same command switches hiding off again; the object's own flag is read
    // here instead of the check mark.
    EXPECT_TRUE(RunCommand(ID_HIDE_IN_LAYOUT) && !Child(0).GetHideInEditorOwn());

    CTextObj& text = AddTextTo(Scene(), "Ab", 1025);
    SelectObject(Movie(), &text);
    EXPECT_FALSE(IsEnabled(ID_FONT_PIXEL_SHARP));
    RunCommand(ID_TEXT_TBRL);
    // In vertical text a line starts at the top, so the command for left alignment changes its
    // caption. The ampersand marks the menu's shortcut letter.
    EXPECT_EQ(caption(ID_JUSTIFY_LEFT), "Align &Top");
    RunCommand(ID_FONT_DEVICE);
    EXPECT_FALSE(IsChecked(ID_FONT_VECTOR) || IsEnabled(ID_JUSTIFY_FULL));
    // The font kinds exclude one another: picking this one takes the mark off the device font.
    RunCommand(ID_FONT_VECTOR_ALIGNED);
    EXPECT_FALSE(IsChecked(ID_FONT_DEVICE));
}

// Checks a table of states, each with the commands expected to be enabled or disabled in it. All
// rows use the same movie and run from top to bottom, so a row inherits what the rows above it
// have set and has to undo what would disturb it.
TEST_F(CommandsTest, EnablingFollowsWhatIsSelectedOpenedAndPlayed)
{
    AddBoxAt({80, 30, 10, 50})->WrapInMovieClip(true, true, false);
    AddBoxAt({10, 10, 40, 20});
    // Returns a function instead of selecting at once: the table is built completely before the
    // first row runs, and the selection must happen only when its row is reached. The position is
    // captured by value because the parameter is gone by then.
    const auto select = [this](int position) {
        return [this, position] {
            Scene().DeselectAll();
            Scene().SelectChildAt(position);
        };
    };
    // Deferred in the same way. It sets the playing flag directly, so the running state is there
    // without any playback having been started.
    const auto previewFrame = [this](bool on, bool playing) {
        return [this, on, playing] {
            Scene().DeselectAll();
            Movie().SetEditMode(on);
            Movie().GetActivity().playing = playing;
        };
    };
    const struct {
        const char* state;
        std::function<void()> setUp;
        std::vector<std::pair<CommandId, bool>> enabled;
    } rows[] = {
        {"the scene",
         [this] { Scene().DeselectAll(); },
         {{ID_TRANSFORM_AS_GROUP, false},
          {ID_MOVIE_PROPERTIES, true},
          {ID_REWIND, false},
          {ID_STEP_FORWARD, false},
          {ID_PREVIEW_FRAME, true},
          {ID_IMPORT_IMAGE, true},
          {ID_IMPORT_SOUND_TO_LIBRARY, true},
          {ID_ALIGN_BY_RESIZING, false},
          {ID_ALIGN_TO_STAGE, true}}},
        {"a box",
         select(1),
         {{ID_TRANSFORM_AS_GROUP, true}, {ID_TRANSFORM_AS_GROUP_BUTTON, true}, {ID_ALIGN_BY_SCALING, true}}},
        {"the frame previewed",
         previewFrame(true, false),
         {{ID_REWIND, true}, {ID_GO_TO_END, true}, {ID_STEP_BACK, true}, {ID_STEP_FORWARD, true}}},
        {"a preview running",
         previewFrame(true, true),
         {{ID_REWIND, false}, {ID_STEP_FORWARD, false}, {ID_PREVIEW_FRAME, false}, {ID_PLAY_STOP, true}}},
        {"a clip open in place",
         [&] {
             // The row above left a running preview. It is switched off first, so that the clip is
             // opened in plain editing; the second pair of parentheses calls the returned function
             // on the spot.
             previewFrame(false, false)();
             select(0)();
             ASSERT_TRUE(RunCommand(ID_EDIT_IN_LAYOUT));
         },
         {{ID_MOVIE_PROPERTIES, false}, {ID_CLOSE_MOVIE_CLIP, true}}},
        {"a scene whose objects are read-only",
         [this] {
             // Leaves the clip opened by the row above, so that Scene() and the read-only flag
             // refer to the main scene again.
             RunCommand(ID_CLOSE_MOVIE_CLIP);
             SelectObject(Movie(), &Scene());
             Scene().SetReadOnlyChildren(true);
         },
         {{ID_IMPORT_IMAGE, false},
          {ID_IMPORT_VIDEO_TO_LIBRARY, false},
          {ID_TOOL_RECTANGLE, false},
          {ID_INSERT_MOVIE_CLIP, false}}},
    };
    for (const auto& row : rows) {
        row.setUp();
        for (const auto& [id, enabled] : row.enabled)
            EXPECT_EQ(IsEnabled(id), enabled) << id << " with " << row.state;
    }
}

// While a text is being edited, Cut, Paste and Delete act on its characters and their captions say
// so, even where the command is disabled.
TEST_F(CommandsTest, WhileATextIsTypedTheClipboardTakesItsCharacters)
{
    CTextObj& text = AddTextTo(Scene(), "hello");
    SelectObject(Movie(), &text);
    workspace.SetCurrentTool(ToolId::Text);
    // A caret without a selected range: there is nothing to delete, so the command is disabled,
    // yet its caption already names the text.
    text.ResetCaret();
    EXPECT_FALSE(IsEnabled(ID_EDIT_CLEAR));
    EXPECT_EQ(Commands().State(ID_EDIT_CLEAR).text, "Delete Text");
    // Cutting characters 0 to 2 of "hello" leaves "llo" and puts "he" on the clipboard. Pasting at
    // the caret after position 3, the new end, gives "llohe".
    text.SelectRange(0, 2);
    RunCommand(ID_EDIT_CUT);
    text.SelectRange(3, 3);
    RunCommand(ID_EDIT_PASTE);
    EXPECT_EQ(text.GetText(), "llohe");

    // What copied objects bring along as text is for other programs, not for the text being typed.
    auto* objects = new QMimeData;
    // The payload is a mere filler, since only the presence of the format counts for enabling and
    // caption; no command reads this data here.
    objects->setData(GetClipboardFormat(ClipboardFormat::Objects), "0");
    objects->setText(u"box"_qs);
    QApplication::clipboard()->setMimeData(objects);
    EXPECT_FALSE(IsEnabled(ID_EDIT_PASTE));
    EXPECT_EQ(Commands().State(ID_EDIT_PASTE).text, "Paste Text");
    // Its variants place the objects beside the text.
    EXPECT_TRUE(IsEnabled(ID_EDIT_PASTE_IN_PLACE));
    // Replaces the whole clipboard content, so the objects format is gone and plain text can be
    // typed in again.
    QApplication::clipboard()->setText(u"more"_qs);
    EXPECT_TRUE(IsEnabled(ID_EDIT_PASTE));
    const int texts = Scene().GetChildCount();
    // Unlike Paste, the centered variant does not type into the open text: its characters stay as
    // they are and the scene gains one child.
    ASSERT_TRUE(RunCommand(ID_EDIT_PASTE_CENTERED));
    EXPECT_EQ(text.GetText(), "llohe");
    EXPECT_EQ(Scene().GetChildCount(), texts + 1);
    // With the text tool but no text to type in, Paste names the objects that it makes.
    workspace.GetTool<CTextTool>(ToolId::Text)->EndTextEditing();
    ASSERT_FALSE(workspace.IsTextBeingEdited());
    EXPECT_EQ(Commands().State(ID_EDIT_PASTE).text, "Paste Object");
}

// Select All goes to the field that has the focus. The spin box and the editable combo box both
// hold a QLineEdit, so the same check reads the selected text of either.
TEST_F(CommandsTest, SelectAllInAFieldSelectsItsTextAndNotTheObjects)
{
    AddBoxAt({10, 10, 40, 20});
    Scene().DeselectAll();
    QWidget& panel = *View().window();
    auto* number = new QSpinBox(&panel);
    number->setValue(12);
    auto* list = new QComboBox(&panel);
    // Only an editable combo box has a QLineEdit; without it findChild would return null below.
    list->setEditable(true);
    list->setEditText(u"Arial"_qs);
    const std::pair<QWidget*, QString> fields[] = {{number, u"12"_qs}, {list, u"Arial"_qs}};
    for (const auto& [field, text] : fields) {
        // A child added to a window that is already visible stays hidden until shown, and a hidden
        // widget cannot take the focus.
        field->show();
        field->setFocus();
        ASSERT_TRUE(RunCommand(ID_EDIT_SELECT_ALL));
        EXPECT_EQ(field->findChild<QLineEdit*>()->selectedText(), text);
        EXPECT_FALSE(Scene().HasSelection());
    }
}

TEST_F(CommandsTest, PropertiesTakesTheKeyboardToThePanelAndAStructureCommandLeavesItWhereItWas)
{
    // Docked beside the stage, in one window with it.
    CTextPropPage* properties = workspace.GetPanel(PanelId::Properties);
    ASSERT_TRUE(properties);
    // Reparenting a widget hides it in Qt, so the panel has to become visible again before one of
    // its fields can have the focus.
    properties->setParent(View().window());
    SelectObject(Movie(), AddBoxAt({10, 10, 40, 20}));
    workspace.FocusStage();
    ASSERT_TRUE(RunCommand(ID_EDIT_PROPERTIES));
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_TRUE(properties->isAncestorOf(QApplication::focusWidget()));

    SelectObject(Movie(), AddBoxAt({60, 10, 40, 20}));
    // The first half of the test moved the focus into the panel, so it is put back before the next
    // command is judged.
    workspace.FocusStage();
    ASSERT_TRUE(RunCommand(ID_GROUP_AS_BUTTON));
    EXPECT_TRUE(workspace.IsStage(QApplication::focusWidget()));

    // One that asks first gives the keyboard back to the stage when the window is active again, so that
    // Ctrl+Z undoes it there and not in the name field of the page that the change brought up.
    SelectObject(Movie(), AddBoxAt({110, 10, 40, 20}));
    workspace.FocusStage();
    WhenOpened<CBreakShapeDlg>([](CBreakShapeDlg& dialog) { dialog.accept(); });
    ASSERT_TRUE(RunCommand(ID_BREAK_INTO_PIECES));
    // Asks the window, not the application, which child has the focus. The application reports
    // none while no window is active, as can happen after a dialog closes, whereas the window
    // remembers the child that gets the focus back on activation.
    EXPECT_TRUE(workspace.IsStage(View().window()->focusWidget()));
}

TEST_F(CommandsTest, AGuideShowsWhileItsDialogIsOpenAndStaysOnlyAfterOk)
{
    // Cancel comes first, so the confirmed pass also starts without guides or undo steps. The
    // expected counts are the flag itself, which compares as 0 or 1.
    for (const bool confirm : {false, true}) {
        WhenOpened<CEditGuideDlg>([&](CEditGuideDlg& dialog) {
            // The guide is already in the movie while the dialog is open; rejecting has to remove
            // it again without a trace in the undo list.
            EXPECT_EQ(Movie().GetGuideCount(false), 1);
            confirm ? dialog.accept() : dialog.reject();
        });
        RunCommand(ID_INSERT_HORIZONTAL_GUIDE);
        EXPECT_EQ(Movie().GetGuideCount(false), confirm);
        EXPECT_EQ(UndoCount(), confirm);
    }
    // Half the movie's height, with guide positions counted in 20 units for each unit of the
    // movie's size: a height of 400 gives 4000.
    EXPECT_EQ(Movie().GetGuide(0, false)->position, Movie().GetMovieSize().y * 10);
    // The command disables itself once no guide is left. It also clears the way for the count of
    // exactly one further down.
    EXPECT_TRUE(RunCommand(ID_REMOVE_ALL_GUIDES) && !IsEnabled(ID_REMOVE_ALL_GUIDES));

    // Inside a clip edited in place as well, the menu's guide goes to half the movie's size.
    AddBoxAt({10, 10, 40, 20})->WrapInMovieClip(true, true, false);
    Scene().SelectChildAt(0);
    ASSERT_TRUE(RunCommand(ID_EDIT_IN_LAYOUT));
    WhenOpened<CEditGuideDlg>([](CEditGuideDlg& dialog) { dialog.accept(); });
    ASSERT_TRUE(RunCommand(ID_INSERT_VERTICAL_GUIDE));
    ASSERT_EQ(Movie().GetGuideCount(false), 1);
    EXPECT_EQ(Movie().GetGuide(0, false)->position, Movie().GetMovieSize().x * 10);
}

// Each row offers two formats at once, and the caption shows which of them wins: a script and an
// effect win over objects, and objects win over scenes.
TEST_F(CommandsTest, PasteIsNamedForAScriptThenAnEffectThenObjectsThenScenes)
{
    CSymbolObj* box = AddBoxAt({10, 10, 40, 20});
    const struct {
        std::vector<ClipboardFormat> formats;
        CSymbolObj* current;
        const char* caption;
    } rows[] = {
        {{ClipboardFormat::Objects, ClipboardFormat::Events}, &Scene(), "Paste Script"},
        {{ClipboardFormat::Objects, ClipboardFormat::Effects}, box, "Paste Effect"},
        {{ClipboardFormat::Scenes, ClipboardFormat::Objects}, &Scene(), "Paste Object"},
    };
    for (const auto& row : rows) {
        auto* data = new QMimeData;
        for (const ClipboardFormat format : row.formats)
            data->setData(GetClipboardFormat(format), "0");
        QApplication::clipboard()->setMimeData(data);
        SelectObject(Movie(), row.current);
        EXPECT_EQ(Commands().State(ID_EDIT_PASTE).text, row.caption) << row.caption;
    }
}

TEST_F(CommandsTest, DeselectAllOfASceneIsForTheStatementsOfItsScript)
{
    ASSERT_TRUE(Scene().SetScriptText(u"onSelfEvent (load) { trace(1); }"_qs));
    // Selecting an effect of the scene keeps the scene as the current symbol, but selects none of
    // its statements, so Deselect All stays disabled.
    SelectObject(Movie(), AddEffectAt<CEffectTransform>(Scene(), 0, 10));
    ASSERT_EQ(Movie().GetCurrentSymbol(), &Scene());
    EXPECT_FALSE(IsEnabled(ID_EDIT_DESELECT_ALL));
    SelectObject(Movie(), Scene().GetEventList().GetFirstChild());
    ASSERT_TRUE(Scene().GetEventList().HasSelection());
    EXPECT_TRUE(IsEnabled(ID_EDIT_DESELECT_ALL));
    ASSERT_TRUE(RunCommand(ID_EDIT_DESELECT_ALL));
    EXPECT_FALSE(Scene().GetEventList().HasSelection());
}

TEST_F(CommandsTest, SelectAllInTheScriptTakesEveryStatementAndOnTheStageEveryObject)
{
    const QString script = u"onSelfEvent (load) { trace(1); }\nonSelfEvent (enterFrame) { trace(2); }"_qs;
    ASSERT_TRUE(Scene().SetScriptText(script));
    CZanvoObj* box = AddBoxAt({10, 10, 40, 20});
    AddBoxAt({60, 10, 40, 20});
    ASSERT_EQ(Scene().GetEventList().GetChildCount(), 2);

    // The caret in the first handler: the whole script, both handlers with it.
    SelectObject(Movie(), Scene().GetEventList().GetFirstChild());
    // An empty range, that is a caret inside the first handler, which Select All has to widen to
    // both handlers.
    Scene().SetScriptSelection({3, 3});
    ASSERT_TRUE(RunCommand(ID_EDIT_SELECT_ALL));
    // Measured on the text the scene returns, not on the string passed in, so the check does not
    // depend on the scene keeping the layout unchanged.
    const ScriptRange all{0, static_cast<int>(Scene().GetScriptText().size())};
    EXPECT_EQ(Scene().GetScriptSelection(), all);
    EXPECT_EQ(Scene().GetEventList().GetSelectionInOrder().size(), 2u);
    EXPECT_FALSE(Scene().HasSelection());

    // On the stage the scripted scene's objects are what is selected.
    SelectObject(Movie(), box);
    ASSERT_EQ(GetSelectionKind(Movie()), SelectionKind::Object);
    ASSERT_TRUE(RunCommand(ID_EDIT_SELECT_ALL));
    EXPECT_EQ(Scene().GetSelectionInOrder().size(), 2u);
}

TEST_F(CommandsTest, TheBreakDialogRefusesTooFewPolygonsAndRemembers)
{
    Scene().SelectChildObject(AddBoxAt({10, 10, 100, 100}));
    WhenOpened<CBreakShapeDlg>([&](CBreakShapeDlg& dialog) {
        // The End key moves a combo box to its last entry without the test having to know its
        // index.
        QTest::keyClick(ControlOf<QComboBox>(dialog, "Break using"), Qt::Key_End);
        TypeInto(ControlOf(dialog, "Number"), "3");
        dialog.accept();
        // Accepting with 3 has to keep the dialog open and report the lower limit. The 6 typed
        // next passes, and it is the number of pieces expected in the end.
        EXPECT_TRUE(dialog.isVisible() && Recorded().LastText().contains("less than 4"));
        TypeInto(ControlOf(dialog, "Number"), "6");
        ControlOf<QAbstractButton>(dialog, "Expand every piece")->click();
        // Stored in whole units, 20 to the one typed: 1.26 times 20 is 25.2, which is kept as 25.
        TypeInto(ControlOf(dialog, "Expand by"), "1.26");
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            if (button->toolTip().contains("Random order"))
                button->click();
        }
        // The seed field is expected to show once random order is chosen.
        EXPECT_TRUE(ControlOf(dialog, "Seed for random number")->isVisible());
        dialog.accept();
    });
    // The handler above runs inside this call, so the stored settings and the pieces can be
    // checked only after it.
    RunCommand(ID_BREAK_INTO_PIECES);
    EXPECT_EQ(GetStoredBreakSettings().expand, 25);
    EXPECT_EQ(GetStoredBreakSettings().order, BreakSettings::kRandomOrder);
    EXPECT_EQ(Child(0).GetChildCount(), 6);
}

// Checks the shared option in both directions: the menu command changes the panel's list, and a
// key press in the list moves the menu's check mark.
TEST_F(CommandsTest, TheAlignPanelSharesItsOptionsWithTheMenu)
{
    CTextPropPage& panel = OpenPanel(PanelId::Align);
    auto* relativeTo = ControlOf<QComboBox>(panel, "Relative to");
    EXPECT_EQ(ControlOf<QComboBox>(panel, "Size by")->currentText(), "Resize");
    RunCommand(ID_ALIGN_TO_STAGE);
    EXPECT_EQ(relativeTo->currentText(), "Stage");
    // Moves from Stage to the entry above it, which is the parent.
    QTest::keyClick(relativeTo, Qt::Key_Up);
    EXPECT_TRUE(IsChecked(ID_ALIGN_TO_PARENT));
    EXPECT_FALSE(IsEnabled(ID_ALIGN_LEFT));
}

TEST_F(CommandsTest, ReplaceTakesOverFromFindAndReportsTheEnd)
{
    AddBoxAt({0, 0, 10, 10})->SetName("old");
    auto& find = CustomFindReplaceDialog::ShowFindDialog(true);
    EXPECT_FALSE(ControlOf<QPushButton>(find, "Find Next")->isEnabled());
    // Capitals find the object named "old", so the search ignores case unless told otherwise.
    EnterInto(ControlOf(find, "Find what"), "OLD");
    EXPECT_EQ(Movie().GetCurrentSymbol(), &Child(0));

    auto& replace = CustomFindReplaceDialog::ShowFindDialog(false);
    TypeInto(ControlOf(replace, "Replace with"), "new");
    // Replaces the current match and searches on at once, which is why the report about the
    // starting point comes without pressing Find Next.
    ControlOf<QPushButton>(replace, "Replace")->click();
    EXPECT_EQ(Child(0).GetName(), "new");
    EXPECT_EQ(Recorded().LastText(), "Find reached the starting point of the search");
    ControlOf<QPushButton>(replace, "Find Next")->click();
    // The search text was typed only into the Find dialog, so its appearance here shows that
    // Replace took it over. Nothing matches any more, as the only "old" is now "new".
    EXPECT_EQ(Recorded().LastText(), "Cannot find 'OLD'");
    replace.reject();
}

} // namespace
} // namespace zanvo
