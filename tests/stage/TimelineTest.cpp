#include "effects/EffectCommands.h"
#include "effects/simple/SimpleEffects.h"
#include "exchange/ClipboardFormats.h"
#include "framework/commands/EditCommandIds.h"
#include "framework/controls/MenuButton.h"
#include "media/MediaContentObj.h"
#include "media/MediaStreamObj.h"
#include "media/MediaTools.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/StageFixture.h"
#include "platform/Options.h"
#include "stage/WorkspaceFixture.h"
#include "stage/commands/ControlCommandIds.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/timeline/RowToggles.h"
#include "stage/timeline/TimelineContent.h"
#include "stage/timeline/TimelineCtrl.h"
#include "stage/timeline/TimelineOptions.h"
#include "stage/timeline/TimelinePage.h"
#include "stage/tools/HandleMarks.h"
#include "statements/StatementCommands.h"
#include "text/TextObj.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

namespace zanvo {
namespace {

using Spans = std::vector<std::pair<int, int>>;

// A scene with the boxes A, B and C; A has effects on frames 0-9 and 10-19.
class TimelineTest : public WorkspaceFixture {
protected:
    TimelineTest()
    {
        for (const char* name : {"A", "B", "C"})
            AddBox(Scene(), {0, 0, 200, 200}, name);
        AddEffectAt(Row(1), 0, 10);
        AddEffectAt(Row(1), 10, 10);
        page = &OpenPanel<CTimelinePage>(PanelId::Timeline, {700, 220});
        page->UpdateFromSelection();
    }

    CTimelineCtrl& Ctrl() { return page->GetTimelineCtrl(); }
    TimelineGeometry Geometry() { return Ctrl().GetGeometry(); }
    CSymbolObj& Row(int row) { return *Scene().GetSymbolAtPosition(row - 1); }

    // Below the settle mark.
    QPoint Cell(int row, int frame) { return Geometry().GetSpanRect(row, frame, 1).center() + QPoint(0, 4); }
    QPoint Mark(int row, int frame) { return Cell(row, frame) - QPoint(0, 8); }
    QPoint Name(int row) { return {30, Geometry().GetNameCellRect(row).center().y()}; }
    QPoint Toggle(int row, RowFlag flag) { return Geometry().GetToggleRect(row, flag).center(); }
    QPoint Ruler(int frame) { return {Cell(0, frame).x(), Geometry().GetRulerRect().center().y()}; }

    void Send(QEvent::Type type, QPoint point, Qt::KeyboardModifiers keys = {})
    {
        QWidget* target = Ctrl().viewport();
        QMouseEvent event(type, point, target->mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, keys);
        QApplication::sendEvent(target, &event);
    }

    // By way of the window system, so that the application knows which buttons are down, as a timer asks it.
    void SendThroughWindow(QEvent::Type type, QPoint point)
    {
        QWidget* target = Ctrl().viewport();
        QWindow* window = target->window()->windowHandle();
        const QPoint at = target->mapTo(target->window(), point);
        if (type == QEvent::MouseButtonPress)
            QTest::mousePress(window, button, {}, at);
        else if (type == QEvent::MouseButtonRelease)
            QTest::mouseRelease(window, button, {}, at);
        else
            QTest::mouseMove(window, at);
    }

    void Click(QPoint point, Qt::KeyboardModifiers keys = {})
    {
        Send(QEvent::MouseButtonPress, point, keys);
        Send(QEvent::MouseButtonRelease, point, keys);
    }

    void DoubleClick(QPoint point, Qt::KeyboardModifiers keys = {})
    {
        Click(point, keys);
        Send(QEvent::MouseButtonDblClick, point, keys);
        Send(QEvent::MouseButtonRelease, point, keys);
    }

    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {})
    {
        Send(QEvent::MouseButtonPress, from, keys);
        Send(QEvent::MouseMove, (from + to) / 2, keys);
        Send(QEvent::MouseMove, to, keys);
        Send(QEvent::MouseButtonRelease, to, keys);
    }

    // Start and length of each effect of the first row.
    Spans Effects()
    {
        Spans spans;
        for (const CEffectObj* effect : Row(1).Effects())
            spans.emplace_back(effect->GetStartFrame(), effect->GetDuration());
        return spans;
    }

    // The names of the rows for which the test holds.
    std::string Rows(const std::function<bool(const CSymbolObj&)>& test)
    {
        QString names;
        for (const CSymbolObj* object : Scene().Symbols())
            names += test(*object) ? object->GetName() : QString();
        return names.toStdString();
    }

    std::string Selected()
    {
        return Rows([this](const CSymbolObj& object) { return Scene().IsChildSelected(&object); });
    }

    QColor ColorAt(QPoint point) { return Ctrl().viewport()->grab().toImage().pixelColor(point); }

    CTimelinePage* page;
    Qt::MouseButton button = Qt::LeftButton;
};

TEST(TimelineGeometry, MapsPixelsAroundTheScrolledEdges)
{
    const TimelineGeometry geometry{
        .size = {527, 200}, .rowHeight = 17, .frameWidth = 8, .framesLeft = 127, .firstFrame = 10, .firstRow = 4};
    EXPECT_EQ(geometry.GetMinimumFramesLeft(), 127);
    for (const auto& [x, frame] : {std::pair(127, 10), {126, 9}, {119, 9}, {118, 8}, {135, 11}})
        EXPECT_EQ(geometry.FrameFromX(x), frame) << x;
    EXPECT_EQ(geometry.RowFromY(21), 0);
    EXPECT_EQ(geometry.RowFromY(38), 5);
    EXPECT_EQ(geometry.YFromRow(5), 38);
    EXPECT_LT(geometry.YFromRow(4), geometry.YFromRow(0));
    EXPECT_EQ(geometry.ToggleFromX(67), std::nullopt);
    EXPECT_EQ(geometry.ToggleFromX(68), RowFlag::Hide);
    EXPECT_EQ(geometry.ToggleFromX(118), RowFlag::Outline);
    EXPECT_EQ(geometry.ToggleFromX(119), std::nullopt);
    // A cell out of view is empty; the last column counts however little of it shows.
    EXPECT_TRUE(geometry.GetFrameCellRect(1, 9).isEmpty());
    EXPECT_TRUE(geometry.GetFrameCellRect(4, 10).isEmpty());
    EXPECT_EQ(geometry.GetFrameCellRect(5, 10), QRect(127, 38, 8, 17));
    // A column runs through every row, down to the last one however little of it shows.
    EXPECT_EQ(geometry.GetFrameColumnRect(12), QRect(143, 21, 8, 187));
    EXPECT_TRUE(geometry.GetFrameColumnRect(9).isEmpty());
    EXPECT_EQ(geometry.GetFramesRight(), 527);
    for (const auto& [width, right] : {std::pair(528, 535), {127, 135}, {100, 127}}) {
        TimelineGeometry narrowed = geometry;
        narrowed.size.setWidth(width);
        EXPECT_EQ(narrowed.GetFramesRight(), right) << width;
    }
}

// Rows are as high as a scroll bar is wide, frames half that; the names take seven rows' width and a gap.
TEST_F(TimelineTest, TheLayoutFollowsTheScrollBarsAndTheStoredScales)
{
    const int base = Ctrl().style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    TimelineGeometry geometry = CTimelineCtrl().GetGeometry();
    EXPECT_EQ(geometry.rowHeight, base);
    EXPECT_EQ(geometry.frameWidth, base / 2);
    EXPECT_EQ(geometry.GetRowsTop(), base + 4);
    EXPECT_EQ(geometry.framesLeft, 7 * base + base / 2);

    Ctrl().SetScale(0, 2);
    EXPECT_EQ(Geometry().rowHeight, 2 * base);
    EXPECT_EQ(Geometry().frameWidth, base / 2);
    EXPECT_EQ(kOptionTimelineHeight.Get(), 200);
    EXPECT_EQ(kOptionTimelineWidth.Get(), 100);
    EXPECT_EQ(Geometry().framesLeft, 14 * base + base / 2);
    Ctrl().SetScale(0, 1);

    // Any scale the settings hold is taken, unless it would leave a frame no pixel; a scale of almost 0 is none.
    for (const auto& [scale, width] :
         {std::pair(0.4, qRound(base / 2 * 0.4)), {-2.0, 1}, {1e-11, 1}, {5.0, base / 2 * 5}}) {
        Ctrl().SetScale(scale, 0);
        EXPECT_EQ(Geometry().frameWidth, width) << scale;
    }
    Ctrl().SetScale(1, 0);

    // The splitter keeps the names their least width, and the frames their place in the window.
    const int width = Ctrl().viewport()->width();
    for (const auto& [x, left] : {std::pair(0, 7 * base + base / 2), {200, 200 + base / 4}, {width + 50, width}}) {
        Ctrl().SetNamesWidth(x);
        EXPECT_EQ(Geometry().framesLeft, left) << x;
    }
}

TEST_F(TimelineTest, EachEffectDragIsOneUndoStep)
{
    const struct {
        const char* what;
        QPoint from, to;
        Spans result;
        QPoint via{};
    } cases[] = {
        {"the mark between two", Mark(1, 9), Mark(1, 12), {{0, 13}, {13, 7}}},
        {"the mark, beyond the second", Mark(1, 9), Mark(1, 30), {{0, 19}, {19, 1}}},
        {"the last mark", Mark(1, 19), Mark(1, 24), {{0, 10}, {10, 15}}},
        {"an end, which pushes", Cell(1, 9), Cell(1, 12), {{0, 13}, {13, 10}}},
        {"an end, before its start", Cell(1, 19), Cell(1, 2), {{0, 10}, {10, 1}}},
        {"a start", Cell(1, 10), Cell(1, 14), {{0, 10}, {14, 6}}},
        {"a start, before the first frame and over the other", Cell(1, 10), Cell(1, -3), {{0, 10}, {10, 20}}},
        {"a bar, past the other", Cell(1, 5), Cell(1, 30), {{10, 10}, {25, 10}}},
        // A frame is narrower than the desktop's drag distance, so the pointer goes past it and comes back.
        {"a bar, by one frame", Cell(1, 15), Cell(1, 16), {{0, 10}, {11, 10}}, Cell(1, 18)},
    };
    for (const auto& drag : cases) {
        SCOPED_TRACE(drag.what);
        if (drag.via.isNull()) {
            Drag(drag.from, drag.to);
        } else {
            Send(QEvent::MouseButtonPress, drag.from);
            Send(QEvent::MouseMove, drag.via);
            Send(QEvent::MouseMove, drag.to);
            Send(QEvent::MouseButtonRelease, drag.to);
        }
        EXPECT_EQ(Effects(), drag.result);
        EXPECT_FALSE(Row(1).IsRearrangingEffects());
        document.Undo();
        EXPECT_EQ(Effects(), (Spans{{0, 10}, {10, 10}}));
        EXPECT_FALSE(document.CanUndo());
    }
}

TEST_F(TimelineTest, AMoveWithinTheDesktopsDragDistanceIsAClick)
{
    const int distance = QApplication::startDragDistance();
    Click(Cell(1, 15));
    Drag(Cell(1, 15), Cell(1, 15) + QPoint(distance, 0));
    EXPECT_EQ(Effects(), (Spans{{0, 10}, {10, 10}}));
    EXPECT_FALSE(document.CanUndo());
    Drag(Cell(1, 15), Cell(1, 15) + QPoint(distance + 1, 0));
    EXPECT_NE(Effects(), (Spans{{0, 10}, {10, 10}}));
    EXPECT_TRUE(document.CanUndo());
}

TEST_F(TimelineTest, SelectedEffectsMoveTogetherAndStopAtTheFirstFrame)
{
    Click(Cell(1, 5));
    EXPECT_EQ(Scene().GetCurrentFrame(), 9);
    Click(Cell(1, 5));
    EXPECT_EQ(Scene().GetCurrentFrame(), 5);
    Click(Cell(1, 15), Qt::ShiftModifier);
    Drag(Cell(1, 15), Cell(1, 19));
    EXPECT_EQ(Effects(), (Spans{{4, 10}, {14, 10}}));
    Drag(Cell(1, 19), Cell(1, 1));
    EXPECT_EQ(Effects(), (Spans{{0, 10}, {10, 10}}));
    Click(Cell(1, 15));
    EXPECT_TRUE(Row(1).GetEffectList().HasSingleSelection());
}

// Without a hover before it, as after a menu or with a pen, the press shows what it holds.
TEST_F(TimelineTest, APressShowsTheCursorOfWhatItHolds)
{
    Scene().SetScriptText("onFrame (3) { stop(); }\n");
    AddEffectAt<CEffectHide>(Row(2), 5, 1);
    const int edge = Geometry().frameWidth / 2 - 1;
    const struct {
        const char* what;
        QPoint at;
        Qt::CursorShape shape;
    } presses[] = {
        {"a start", Cell(1, 10) - QPoint(edge, 0), Qt::SizeHorCursor},
        {"a middle", Cell(1, 15), Qt::SizeAllCursor},
        {"the settle mark", Mark(1, 19), Qt::SplitHCursor},
        {"an effect of fixed length, at its end", Cell(2, 5) + QPoint(edge, 0), Qt::SizeAllCursor},
        {"an event", Cell(0, 2), Qt::SizeAllCursor},
    };
    for (const auto& [what, at, shape] : presses) {
        SCOPED_TRACE(what);
        Ctrl().viewport()->setCursor(Qt::ArrowCursor);
        Send(QEvent::MouseButtonPress, at);
        EXPECT_EQ(Ctrl().viewport()->cursor().shape(), shape);
        Send(QEvent::MouseButtonRelease, at);
    }
}

// Its end is no edge to hold.
TEST_F(TimelineTest, AnEffectOfFixedLengthMovesByItsEnd)
{
    const CEffectObj& hide = *AddEffectAt<CEffectHide>(Row(2), 5, 1);
    Drag(Cell(2, 5) + QPoint(Geometry().frameWidth / 2 - 1, 0), Cell(2, 9));
    EXPECT_EQ(hide.GetStartFrame(), 9);
    EXPECT_EQ(hide.GetDuration(), 1);
}

TEST_F(TimelineTest, DraggingAnEventRewritesAndSortsTheScript)
{
    const QString script = "onFrame (3) { stop(); }\nonFrame (6) { play(); }\n";
    Scene().SetScriptText(script);
    EXPECT_EQ(Ctrl().GetToolTipAt(Cell(0, 2)), "onFrame (3) { stop(); }");
    // The text is written once, at the release.
    Send(QEvent::MouseButtonPress, Cell(0, 2));
    Send(QEvent::MouseMove, Cell(0, 6));
    Send(QEvent::MouseMove, Cell(0, 11));
    EXPECT_EQ(Scene().GetEventAt(0)->GetFrame(), 11);
    EXPECT_EQ(Scene().GetScriptText(), script);
    Send(QEvent::MouseButtonRelease, Cell(0, 11));
    EXPECT_EQ(Scene().GetScriptText().simplified(), "onFrame (6) { play(); } onFrame (12) { stop(); }");
    EXPECT_EQ(Scene().GetCurrentFrame(), 11);
    document.Undo();
    EXPECT_EQ(Scene().GetEventAt(0)->GetFrame(), 2);
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(TimelineTest, NamesSelectAndRearrange)
{
    const auto order = [this] { return Rows([](auto&) { return true; }); };
    Click(Name(1));
    Drag(Name(2), Name(3), Qt::ControlModifier);
    EXPECT_EQ(order(), "CAB");
    EXPECT_EQ(Selected(), "AB");
    // A plain press on one of several selected rows selects it alone, and the drag moves only that one.
    Drag(Name(3), Name(1));
    EXPECT_EQ(order(), "BCA");
    EXPECT_EQ(Selected(), "B");
    // Shift adds a row and takes a selected one away, as a click on the stage does.
    Click(Name(3), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "BA");
    Click(Name(1), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "A");
    Click(Name(0));
    EXPECT_EQ(Selected(), "");
    document.Undo();
    EXPECT_EQ(order(), "CAB");
    document.Undo();
    EXPECT_EQ(order(), "ABC");
}

// A row moves one place for each row that the pointer crosses on screen, though the rows above have scrolled out.
TEST_F(TimelineTest, ScrolledRowsMoveByTheRowsThatThePointerCrosses)
{
    for (int row = 0; row < 20; ++row)
        AddBox(Scene(), {0, 0, 10, 10});
    Scene().GetTimelineView().firstRow = 5;
    Ctrl().RefreshOwnerKind();
    CSymbolObj& moved = Row(6);
    Drag(Name(6), Name(0));
    EXPECT_EQ(Scene().GetChildPosition(&moved), 4);
    EXPECT_TRUE(Scene().IsChildSelected(&moved));
}

TEST_F(TimelineTest, DoubleClickingANameSelectsWithTheKeysOfTheClick)
{
    Click(Name(1));
    // The first click adds B; the double click selects it once more with Ctrl, which takes it away.
    DoubleClick(Name(2), Qt::ControlModifier);
    EXPECT_EQ(Selected(), "A");
    DoubleClick(Name(3));
    EXPECT_EQ(Selected(), "C");
}

TEST_F(TimelineTest, TogglesWorkOnOneOnAllAndSolo)
{
    const struct {
        Qt::KeyboardModifiers keys;
        const char* locked;
    } clicks[] = {{{}, "B"},
                  {Qt::ControlModifier, "ABC"},
                  {Qt::ControlModifier, ""},
                  {Qt::AltModifier, "AC"},
                  {Qt::AltModifier, ""}};
    for (const auto& [keys, locked] : clicks) {
        Click(Toggle(2, RowFlag::Lock), keys);
        EXPECT_EQ(Rows(&CSymbolObj::GetLockOwn), locked);
        if (!keys)
            EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Change 1 for B");
    }
    EXPECT_EQ(Selected(), "");
}

// An open group has no toggles of its own: the toggles for all rows, or for all but one, reach what it holds.
TEST_F(TimelineTest, TogglesForSeveralRowsReachIntoAnOpenGroup)
{
    auto* group = Scene().AppendChild(std::make_unique<CSymbolObj>(&Scene()));
    AddBox(*group, {0, 0, 20, 20}, "X");
    AddBox(*group, {20, 0, 40, 20}, "Y");
    group->SetExpanded(true);
    ASSERT_TRUE(group->IsExpanded());
    const auto locked = [&] {
        std::string names = Rows(&CSymbolObj::GetLockOwn);
        for (const CSymbolObj* object : group->Symbols())
            names += object->GetLockOwn() ? object->GetName().toStdString() : "";
        return names;
    };
    Click(Toggle(4, RowFlag::Lock));
    EXPECT_EQ(locked(), "");
    const struct {
        Qt::KeyboardModifiers keys;
        const char* locked;
    } clicks[] = {{Qt::ControlModifier, "ABCXY"}, {Qt::AltModifier, ""}, {Qt::AltModifier, "ACXY"}};
    for (const auto& [keys, expected] : clicks) {
        Click(Toggle(keys == Qt::ControlModifier ? 1 : 2, RowFlag::Lock), keys);
        EXPECT_EQ(locked(), expected);
        EXPECT_FALSE(group->GetLockOwn());
    }
}

TEST_F(TimelineTest, DoubleClickInAToggleColumnKeepsFlagsAndEarlierUndoSteps)
{
    Click(Toggle(1, RowFlag::Hide));
    DoubleClick(Toggle(2, RowFlag::Hide));
    DoubleClick(Toggle(2, RowFlag::Hide), Qt::ControlModifier);
    // Below the rows nothing toggles.
    DoubleClick(Toggle(6, RowFlag::Hide));
    EXPECT_EQ(Rows(&CSymbolObj::GetHideInEditorOwn), "A");
    ASSERT_TRUE(document.CanUndo());
    document.Undo();
    EXPECT_EQ(Rows(&CSymbolObj::GetHideInEditorOwn), "");
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(TimelineTest, TheRulerScrubsAndSwitchesPreviewFrame)
{
    Drag(Ruler(3), Ruler(8));
    EXPECT_EQ(Scene().GetCurrentFrame(), 8);
    EXPECT_TRUE(Movie().IsEditingInsideSymbol());
    const QPoint line(Geometry().XFromFrame(8) + Geometry().frameWidth / 2, Cell(3, 8).y());
    EXPECT_EQ(ColorAt(line), OptionColor(GetOptionKeyFrameColor()));
    Click(Ruler(-1));
    EXPECT_EQ(Scene().GetCurrentFrame(), kNoFrame);
    EXPECT_TRUE(Movie().IsEditingInsideSymbol());
    Click(Ruler(-1));
    EXPECT_FALSE(Movie().IsEditingInsideSymbol());

    // A symbol being edited on its own goes through its frames by its ruler too.
    Movie().OpenInSymbolEditor(*Row(1).DuplicateNamed("box"));
    page->UpdateFromSelection();
    CSceneObj* editor = Ctrl().GetShownTimeline();
    ASSERT_TRUE(editor && editor->IsSymbolEditor());
    Click(Ruler(4));
    EXPECT_EQ(editor->GetCurrentFrame(), 4);
    Drag(Ruler(2), Ruler(6));
    EXPECT_EQ(editor->GetCurrentFrame(), 6);
}

TEST_F(TimelineTest, KeysAndCommandsStepThroughTheFrames)
{
    Movie().SetFrameRate(12);
    Ctrl().setFocus();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers keys;
        int frame;
    } steps[] = {{Qt::Key_Left, {}, 0},   {Qt::Key_Period, {}, 1}, {Qt::Key_Right, Qt::ControlModifier, 13},
                 {Qt::Key_Comma, {}, 12}, {Qt::Key_End, {}, 19},   {Qt::Key_Home, {}, 0}};
    for (const auto& [key, keys, frame] : steps) {
        QTest::keyClick(&Ctrl(), key, keys);
        EXPECT_EQ(Scene().GetCurrentFrame(), frame) << key;
    }
    // The commands go through the frames only while the stage shows the current one.
    EXPECT_FALSE(RunCommand(ID_STEP_FORWARD));
    Movie().SetEditMode(true);
    RunCommand(ID_STEP_FORWARD);
    EXPECT_EQ(Scene().GetCurrentFrame(), 1);

    // A drag goes on under the frame keys, but it keeps the effects and the rows that it holds.
    Click(Cell(1, 12));
    Send(QEvent::MouseButtonPress, Cell(1, 12));
    Send(QEvent::MouseMove, Cell(1, 14));
    const Spans dragged = Effects();
    const std::string order = Rows([](const CSymbolObj&) { return true; });
    for (const auto& [key, keys] :
         {std::pair(Qt::Key_Delete, Qt::KeyboardModifiers()), {Qt::Key_Up, Qt::ControlModifier}})
        QTest::keyClick(&Ctrl(), key, keys);
    EXPECT_EQ(Effects(), dragged);
    EXPECT_EQ(Rows([](const CSymbolObj&) { return true; }), order);
    const int frame = Scene().GetCurrentFrame();
    QTest::keyClick(&Ctrl(), Qt::Key_Right);
    EXPECT_EQ(Scene().GetCurrentFrame(), frame + 1);
    Send(QEvent::MouseButtonRelease, Cell(1, 14));
}

TEST_F(TimelineTest, KeysLeftToTheTimelineChooseToolsAndDeleteNothingWhileTheStagePreviews)
{
    Click(Cell(1, 12));
    workspace.previewing = true;
    QTest::keyClick(&Ctrl(), Qt::Key_Delete);
    EXPECT_EQ(Effects().size(), 2U);
    workspace.previewing = false;

    // The letters typed on the stage go to its text; those typed in the timeline choose tools.
    auto* text = Scene().AppendChild(std::make_unique<CTextObj>("words", &Scene()));
    workspace.SetCurrentTool(ToolId::Text);
    Movie().GetEditState().editedText = text;
    ASSERT_TRUE(workspace.IsTextBeingEdited());
    QTest::keyClick(&Ctrl(), Qt::Key_R);
    EXPECT_EQ(workspace.GetCurrentToolId(), ToolId::Rectangle);
    QTest::keyClick(&Ctrl(), Qt::Key_Delete);
    EXPECT_EQ(Effects().size(), 1U);
}

TEST_F(TimelineTest, TheMenuGoesToThePressedFrameOrToTheStart)
{
    button = Qt::RightButton;
    Scene().SetCurrentFrame(7, false);
    WhenOpened<QMenu>([&](QMenu& menu) { EXPECT_FALSE(FindMenuCommand(menu, ID_EDIT_PASTE_HERE)); });
    Click(Name(2));
    EXPECT_EQ(Scene().GetCurrentFrame(), kNoFrame);
    WhenOpened<QMenu>([&](QMenu& menu) { EXPECT_TRUE(FindMenuCommand(menu, kInsertStop)); });
    Click(Cell(0, 0));
    EXPECT_EQ(Scene().GetCurrentFrame(), 0);
    // What a menu's command does with a dragged range comes first; the range goes after it.
    QApplication::processEvents();

    WhenOpened<QMenu>([&](QMenu& menu) {
        EXPECT_TRUE(FindMenuCommand(menu, kAddFadeIn));
        EXPECT_EQ(Scene().GetTimelineView().selectionStart, 3);
        EXPECT_EQ(Scene().GetTimelineView().selectionEnd, 7);
    });
    Drag(Cell(2, 3), Cell(2, 7));
    QApplication::processEvents();
    EXPECT_EQ(Scene().GetTimelineView().selectionStart, kNoFrame);
    // Beyond the frames the range waits for the pointer to come back; it starts as the pressed frame alone.
    WhenOpened<QMenu>([&](QMenu&) { EXPECT_EQ(Scene().GetTimelineView().selectionEnd, 5); });
    Drag(Cell(2, 3), Ruler(7));
    QApplication::processEvents();
    WhenOpened<QMenu>([&](QMenu&) {
        EXPECT_EQ(Scene().GetTimelineView().selectionStart, 3);
        EXPECT_EQ(Scene().GetTimelineView().selectionEnd, 3);
    });
    Send(QEvent::MouseButtonPress, Cell(2, 3));
    Send(QEvent::MouseMove, Ruler(7));
    Send(QEvent::MouseButtonRelease, Ruler(7));

    // A symbol being edited on its own has frames too.
    Movie().OpenInSymbolEditor(*Row(1).DuplicateNamed("box"));
    page->UpdateFromSelection();
    WhenOpened<QMenu>([&](QMenu& menu) { EXPECT_TRUE(FindMenuCommand(menu, ID_INSERT_KEYFRAME)); });
    Click(Cell(1, 2));
}

TEST_F(TimelineTest, AnEffectChosenForADraggedRangeTakesItsFrames)
{
    button = Qt::RightButton;
    WhenOpened<QMenu>([](QMenu& menu) { ChooseByKeys(menu, kAddFadeIn); });
    Drag(Cell(2, 3), Cell(2, 7));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Row(2).HasEffects(); }));
    EXPECT_EQ(Row(2).GetFirstEffect()->GetStartFrame(), 3);
    EXPECT_EQ(Row(2).GetFirstEffect()->GetDuration(), 5);
    // The range goes once the command has used it.
    EXPECT_EQ(Scene().GetTimelineView().selectionStart, kNoFrame);
}

// The corner box lies on the names side: a double click there is one on a name, and over the toggle columns, where the
// corner leads to another timeline, the corner's button is pressed once more.
TEST_F(TimelineTest, ADoubleClickInTheCornerIsOneOnTheNamesSide)
{
    CSceneObj& first = Scene();
    std::vector<CSceneObj*> scenes{&first};
    for (int added = 0; added < 2; ++added) {
        scenes.push_back(Movie().AppendChild(std::make_unique<CSceneObj>(&Movie())));
        AddBox(*scenes.back(), {0, 0, 20, 20});
    }
    Click(Name(1));
    const QRect corner = Geometry().GetCornerRect();
    DoubleClick({corner.left() + 2, corner.center().y()}, Qt::ControlModifier);
    EXPECT_EQ(&Scene(), &first);
    EXPECT_EQ(Selected(), "");

    const QPoint onToggles(Toggle(0, RowFlag::Hide).x(), corner.top() + 2);
    ASSERT_TRUE(Geometry().GetCornerHalf(true).contains(onToggles));
    DoubleClick(onToggles);
    EXPECT_EQ(&Scene(), scenes[2]);
}

TEST_F(TimelineTest, TheCornerAndTheOverlapRowReachOtherTimelines)
{
    CSceneObj& first = Scene();
    CSceneObj* second = Movie().AppendChild(std::make_unique<CSceneObj>(&Movie()));
    AddEffectAt(*AddBox(*second, {0, 0, 20, 20}), 0, 15);
    RunCommand(ID_SHOW_SCENE_OVERLAPS);
    const auto bar = [&](int frame) { return QPoint(Cell(0, frame).x(), 8); };
    Drag(bar(25), bar(23));
    EXPECT_EQ(first.GetOptions().overlap, 2);
    // The shown scene's own bar stays: the others move against it.
    Drag(bar(5), bar(8));
    EXPECT_EQ(first.GetOptions().overlap, 2);
    // Past no overlap the drag starts again from the pointer: one frame back is one frame of overlap.
    Send(QEvent::MouseButtonPress, bar(20));
    Send(QEvent::MouseMove, bar(30));
    EXPECT_EQ(first.GetOptions().overlap, 0);
    Send(QEvent::MouseMove, bar(29));
    EXPECT_EQ(first.GetOptions().overlap, 1);
    Send(QEvent::MouseButtonRelease, bar(29));
    // Left of the frames the later scene's bar goes on towards more overlap as the frames scroll past.
    first.SetOverlap(2);
    Scene().GetTimelineView().firstFrame = 10;
    Ctrl().RefreshOwnerKind();
    const QPoint left(Geometry().framesLeft - 5, 8);
    Send(QEvent::MouseButtonPress, bar(20));
    Send(QEvent::MouseMove, left);
    const int reached = first.GetOptions().overlap;
    EXPECT_EQ(reached, 2 + 10);
    Send(QEvent::MouseMove, left);
    EXPECT_EQ(first.GetOptions().overlap, reached + 1);
    EXPECT_EQ(Scene().GetTimelineView().firstFrame, 8);
    Send(QEvent::MouseButtonRelease, left);
    first.SetOverlap(2);
    Scene().GetTimelineView().firstFrame = 0;
    Ctrl().RefreshOwnerKind();
    Click(Geometry().GetCornerHalf(true).center());
    ASSERT_EQ(&Scene(), second);
    Drag(bar(0), bar(3));
    EXPECT_EQ(first.GetOptions().overlap, 5);

    auto* clip = second->AppendChild(std::make_unique<CSpriteObj>(second));
    SelectObject(Movie(), AddBox(*clip, {0, 0, 20, 20}));
    ASSERT_EQ(Ctrl().GetShownTimeline(), clip);
    // A clip has no overlap row, so the top of its ruler is ruler too.
    Click({Ruler(3).x(), Geometry().GetRulerRect().top() + 1});
    EXPECT_EQ(clip->GetCurrentFrame(), 3);
    RunCommand(ID_SHOW_SCENE_OVERLAPS);
    Click(Geometry().GetCornerRect().center());
    EXPECT_EQ(Ctrl().GetShownTimeline(), second);
    EXPECT_FALSE(clip->IsExpanded());
}

// A background scene plays under the scenes after it, so it moves none of them; an overlap moves the next one back.
TEST_F(TimelineTest, TheOverlapRowPlacesEachSceneAfterThoseThatAdvanceTheMovie)
{
    CSceneObj& first = Scene();
    const auto addScene = [&](int length) {
        CSceneObj* scene = Movie().AppendChild(std::make_unique<CSceneObj>(&Movie()));
        AddEffectAt(*AddBox(*scene, {0, 0, 20, 20}), 0, length);
        return scene;
    };
    CSceneObj* background = addScene(8);
    CSceneObj* third = addScene(5);
    addScene(4);
    background->SetBackground(true);
    third->SetOverlap(2);

    std::vector<std::pair<int, int>> bars;
    for (const auto& bar : TimelineSummary(*third, true).scenes)
        bars.emplace_back(bar.start, bar.length);
    EXPECT_EQ(bars, (std::vector<std::pair<int, int>>{{-20, 20}, {0, 8}, {0, 5}, {3, 4}}));
    EXPECT_EQ(TimelineSummary(first, true).scenes.back().start, 23);
}

// The plus of a toggle that is off stands on the centre that the cell's outer edges give.
TEST(RowToggles, TheMarkerIsCentredByTheEdgesAroundTheSquare)
{
    for (const auto& [side, centre] : {std::pair(10, 5), {9, 4}}) {
        QImage image(12, 12, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        DrawToggleMarker(painter, QRect(0, 0, side, side), Qt::black);
        painter.end();
        QString marked;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                if (image.pixelColor(x, y) == Qt::black)
                    marked += u"%1,%2 "_qs.arg(x - centre).arg(y - centre);
            }
        }
        EXPECT_EQ(marked, "0,-1 1,-1 -1,0 0,0 1,0 2,0 -1,1 0,1 1,1 2,1 0,2 1,2 ") << side;
    }
}

// Each toggle takes the square at the end of what is left of the cell and shows the object's own flag there.
TEST_F(TimelineTest, EachToggleTakesTheSquareAtTheEndOfTheCell)
{
    const QColor fill(Qt::white);
    const QColor marker(Qt::black);
    const auto draw = [&](auto toggle, const CSymbolObj& object) {
        QImage image(60, 20, QImage::Format_RGB32);
        image.fill(fill);
        QPainter painter(&image);
        QRect cell(0, 0, 60, 20);
        const QRect square = toggle(painter, cell, fill, marker, object, false);
        painter.end();
        EXPECT_EQ(square, QRect(40, 0, 20, 20));
        EXPECT_EQ(cell, QRect(0, 0, 40, 20));
        return image.copy(square);
    };
    const auto count = [](const QImage& image, const QColor& color) {
        int found = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                found += image.pixelColor(x, y) == color;
        return found;
    };
    constexpr int kMarkerPixels = 12;
    CSymbolObj& box = Row(2);
    EXPECT_EQ(count(draw(DrawLockToggle, box), marker), kMarkerPixels);
    EXPECT_EQ(count(draw(DrawShowToggle, box), marker), kMarkerPixels);
    EXPECT_EQ(count(draw(DrawOutlineToggle, box), marker), kMarkerPixels);

    // An outline that is on is a ring of the object's outline colour round the fill.
    SetRowFlag(box, RowFlag::Outline, true);
    const QImage ring = draw(DrawOutlineToggle, box);
    const QColor outline = CColor(box.GetOutlineColor(), 255).ToQColor();
    EXPECT_EQ(ring.pixelColor(3, 10), outline);
    EXPECT_EQ(ring.pixelColor(10, 10), fill);
    EXPECT_EQ(count(ring, marker), 0);

    // An open clip shows nothing of its own: its flags are those of what it holds.
    auto* clip = Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    AddBox(*clip, {0, 0, 20, 20});
    clip->SetExpanded(true);
    ASSERT_TRUE(clip->IsExpanded());
    for (const auto toggle : {DrawOutlineToggle, DrawLockToggle, DrawShowToggle})
        EXPECT_EQ(count(draw(toggle, *clip), fill), 20 * 20);
}

TEST_F(TimelineTest, TheCornerOfAClipInAGroupThatHidesItsChildrenSelectsTheGroup)
{
    auto* group = Scene().AppendChild(std::make_unique<CSymbolObj>(&Scene()));
    group->SetConcealChildren(true);
    auto* clip = group->AppendChild(std::make_unique<CSpriteObj>(group));
    SelectObject(Movie(), AddBox(*clip, {0, 0, 20, 20}));
    ASSERT_EQ(Ctrl().GetShownTimeline(), clip);
    Click(Geometry().GetCornerRect().center());
    EXPECT_EQ(Ctrl().GetShownTimeline(), &Scene());
    EXPECT_EQ(Movie().GetCurrentSymbol(), group);
}

TEST_F(TimelineTest, ScrollingIsKeptByTheSceneAndFollowsADrag)
{
    EXPECT_EQ(Ctrl().verticalScrollBar()->maximum(), 0);
    // Frames shorter than the page leave a page more to scroll to.
    EXPECT_EQ(Ctrl().horizontalScrollBar()->maximum(), Ctrl().horizontalScrollBar()->pageStep());
    const QPoint beyond(Geometry().GetFramesRight() + 70, Cell(1, 0).y());
    SendThroughWindow(QEvent::MouseButtonPress, Cell(1, 15));
    SendThroughWindow(QEvent::MouseMove, beyond);
    EXPECT_EQ(Scene().GetTimelineView().firstFrame, 2);
    // Once the timer runs the frames scroll at its ticks alone, and a move back into them takes the bar along at the
    // next tick, which stops the timer.
    Send(QEvent::MouseMove, beyond + QPoint(1, 0));
    EXPECT_EQ(Scene().GetTimelineView().firstFrame, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Scene().GetTimelineView().firstFrame > 6; }));
    const QPoint inside = Cell(1, Scene().GetTimelineView().firstFrame + 5);
    SendThroughWindow(QEvent::MouseMove, inside);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Effects()[1].first == Geometry().FrameFromX(inside.x()) - 5; }));
    const int stays = Scene().GetTimelineView().firstFrame;
    QTest::qWait(120);
    EXPECT_EQ(Scene().GetTimelineView().firstFrame, stays);
    // Undo replaces the objects that are being dragged.
    document.Undo();
    SendThroughWindow(QEvent::MouseMove, Cell(1, 30));
    SendThroughWindow(QEvent::MouseButtonRelease, Cell(1, 30));
    EXPECT_EQ(Effects(), (Spans{{0, 10}, {10, 10}}));

    // Events sent to the control alone leave the application knowing of no button down, as when a menu or another
    // window has taken the release: the drag ends at the next tick, where the frames and the bar would scroll on.
    Send(QEvent::MouseButtonPress, Cell(1, 15));
    Send(QEvent::MouseMove, beyond);
    const int stopped = Scene().GetTimelineView().firstFrame;
    const Spans dropped = Effects();
    QTest::qWait(200);
    EXPECT_EQ(Scene().GetTimelineView().firstFrame, stopped);
    EXPECT_EQ(Effects(), dropped);

    // Where the pointer can go no farther, the frames go faster with every tick.
    Scene().GetTimelineView().firstFrame = 0;
    Ctrl().RefreshOwnerKind();
    const QPoint edge(Ctrl().viewport()->mapFromGlobal(Ctrl().screen()->availableGeometry().topRight()).x() + 1,
                      beyond.y());
    std::vector<int> steps;
    QObject::connect(Ctrl().horizontalScrollBar(), &QScrollBar::valueChanged, &Ctrl(),
                     [&steps, last = 0](int value) mutable { steps.push_back(value - std::exchange(last, value)); });
    SendThroughWindow(QEvent::MouseButtonPress, Cell(1, 15));
    SendThroughWindow(QEvent::MouseMove, edge);
    EXPECT_TRUE(QTest::qWaitFor([&] { return steps.size() >= 3; }));
    SendThroughWindow(QEvent::MouseButtonRelease, edge);
    ASSERT_GE(steps.size(), 3U);
    const int first = (edge.x() - Geometry().GetFramesRight()) / (8 * Geometry().frameWidth) + 1;
    EXPECT_EQ(steps[0], first);
    EXPECT_EQ(steps[1], first + 2 * Geometry().frameWidth);
    EXPECT_EQ(steps[2], first + 2 * Geometry().frameWidth + 2);
    document.Undo();

    AddEffectAt(Row(2), 0, 50000);
    Ctrl().RefreshOwnerKind();
    const QScrollBar& bar = *Ctrl().horizontalScrollBar();
    EXPECT_EQ(bar.maximum() + bar.pageStep() - 1, 16000);
}

TEST_F(TimelineTest, TheFramesBarGoesAtMostAPageBeyondTheFramesInView)
{
    AddEffectAt(Row(2), 0, 1000);
    Ctrl().RefreshOwnerKind();
    QScrollBar& bar = *Ctrl().horizontalScrollBar();
    const int page = Geometry().GetVisibleFrameCount();
    ASSERT_GT(bar.maximum(), 3 * page);
    bar.triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Scene().GetTimelineView().firstFrame, page);
    bar.setSliderDown(true);
    bar.setSliderPosition(bar.maximum());
    EXPECT_EQ(Scene().GetTimelineView().firstFrame, 2 * page);
    bar.setSliderPosition(page + 3);
    EXPECT_EQ(Scene().GetTimelineView().firstFrame, page + 3);
    bar.setSliderDown(false);
}

TEST_F(TimelineTest, TheNamesMenuOfAnOpenClipKeepsTheStageSettings)
{
    OpenPanel(PanelId::Layout, {400, 300});
    button = Qt::RightButton;
    const auto namesMenuHasStageSettings = [&](bool expected) {
        WhenOpened<QMenu>([=](QMenu& menu) {
            EXPECT_EQ(FindMenuCommand(menu, ID_SHOW_RULERS) != nullptr, expected);
            EXPECT_EQ(FindMenuCommand(menu, ID_ZOOM_IN) != nullptr, expected);
            // No stage point was pressed to paste or put a guide at.
            EXPECT_FALSE(FindMenuCommand(menu, ID_EDIT_PASTE_HERE));
            EXPECT_FALSE(FindMenuCommand(menu, ID_INSERT_HORIZONTAL_GUIDE_HERE));
            EXPECT_TRUE(FindMenuCommand(menu, ID_EDIT_SELECT_ALL));
            // With nothing selected in the scene, the stage's menu greys what does not apply, as it does on the stage.
            if (const QAction* close = FindMenuCommand(menu, ID_CLOSE_SYMBOL_EDITOR); !expected) {
                ASSERT_NE(close, nullptr);
                EXPECT_FALSE(close->isEnabled());
            }
        });
        Click(Name(0));
    };
    namesMenuHasStageSettings(false);

    auto* clip = Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    AddBox(*clip, {0, 0, 100, 100});
    Scene().SelectChildObject(clip);
    clip->ExpandForEdit();
    page->UpdateFromSelection();
    ASSERT_EQ(CTimelineCtrl::GetShownTimeline(), clip);
    namesMenuHasStageSettings(true);
}

TEST_F(TimelineTest, PasteScriptIsOfferedWhereTheScriptCanBeEditedAndTheClipboardHoldsAScript)
{
    button = Qt::RightButton;
    const auto holdScript = [](bool script) {
        auto* data = new QMimeData;
        if (script)
            data->setData(GetClipboardFormat(ClipboardFormat::Events), WriteClipboardScript(u"stop();"_qs));
        else
            data->setText(u"stop();"_qs);
        QApplication::clipboard()->setMimeData(data);
    };
    for (const auto& [script, readOnly, offered] :
         {std::tuple(true, false, true), {false, false, false}, {true, true, false}}) {
        holdScript(script);
        Scene().SetReadOnlyScript(readOnly);
        WhenOpened<QMenu>([=](QMenu& menu) {
            const QAction* paste = FindMenuCommand(menu, ID_EDIT_PASTE);
            ASSERT_EQ(paste != nullptr, offered) << script << readOnly;
            if (!paste)
                return;
            EXPECT_EQ(FindMenuCommandPosition(menu, ID_EDIT_PASTE), 0);
            EXPECT_TRUE(paste->isEnabled());
        });
        Click(Cell(0, 4));
        QApplication::processEvents();
    }
}

TEST_F(TimelineTest, TheWheelTurnsBySecondsOrRowsAndReachesOneEmptyRow)
{
    for (int row = 0; row < 40; ++row)
        AddBox(Scene(), {0, 0, 10, 10});
    Ctrl().RefreshOwnerKind();
    const auto turn = [this](int notches, Qt::KeyboardModifiers keys) {
        const QPoint point = Cell(1, 1);
        QWheelEvent event(point, Ctrl().viewport()->mapToGlobal(point), {}, {0, -120 * notches}, Qt::NoButton, keys,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Ctrl().viewport(), &event);
    };
    const int frames = Geometry().GetVisibleFrameCount();
    ASSERT_GT(frames, 12);
    // A notch is a second, but never more than the frames in view.
    for (const auto& [rate, step] : {std::pair(12.0, 12), {1000.0, frames}}) {
        Movie().SetFrameRate(rate);
        Scene().GetTimelineView().firstFrame = 0;
        Ctrl().RefreshOwnerKind();
        turn(1, Qt::ShiftModifier);
        EXPECT_EQ(Scene().GetTimelineView().firstFrame, step) << rate;
    }

    const int rows = Geometry().GetVisibleRowCount();
    ASSERT_GE(rows, 6);
    turn(1, {});
    EXPECT_EQ(Scene().GetTimelineView().firstRow, 3);
    turn(-1, {});
    EXPECT_EQ(Scene().GetTimelineView().firstRow, 0);
    turn(100, {});
    EXPECT_EQ(Scene().GetTimelineView().firstRow, Scene().GetChildCount() - rows + 1);

    // With room for five rows a notch turns two.
    Ctrl().resize(Ctrl().width(), Ctrl().height() - Ctrl().viewport()->height() + Geometry().GetRowsTop() +
                                      5 * Geometry().rowHeight + 2);
    ASSERT_EQ(Geometry().GetVisibleRowCount(), 5);
    Scene().GetTimelineView().firstRow = 0;
    Ctrl().RefreshOwnerKind();
    turn(1, {});
    EXPECT_EQ(Scene().GetTimelineView().firstRow, 2);
}

TEST_F(TimelineTest, ALongScriptTipIsCut)
{
    const QString call = u"onFrame (3) { trace(\"%1\"); }"_qs.arg(QString(300, u'x'));
    Scene().SetScriptText(call);
    const QString tip = Ctrl().GetToolTipAt(Cell(0, 2));
    EXPECT_EQ(tip, call.left(256) + u"..."_qs);
    EXPECT_EQ(Ctrl().GetToolTipAt(Name(0)), tip);
    EXPECT_EQ(Ctrl().GetToolTipAt(Toggle(1, RowFlag::Lock)), "Lock/unlock");
    EXPECT_EQ(Ctrl().GetToolTipAt(Cell(0, 8)), "");
}

TEST_F(TimelineTest, AScriptTipLosesOnlyItsClosingLineBreaks)
{
    Scene().SetScriptText(u"  onFrame (3) {\n    stop();\n  }\n\n"_qs);
    EXPECT_EQ(Ctrl().GetToolTipAt(Cell(0, 2)), u"  onFrame (3) {\n    stop();\n  }"_qs);
    EXPECT_EQ(Ctrl().GetToolTipAt(Name(0)), u"  onFrame (3) {\n    stop();\n  }"_qs);
}

TEST_F(TimelineTest, CellsShowTheLengthAndTheScriptsAfterAnEdit)
{
    const QColor onStage = ColorAt(Cell(2, 5));
    const QColor beyond = ColorAt(Cell(2, 25));
    EXPECT_NE(onStage, beyond);
    Drag(Cell(1, 19), Cell(1, 29));
    EXPECT_EQ(ColorAt(Cell(2, 25)), onStage);
    Scene().SetScriptText("onFrame (6) { stop(); }");
    EXPECT_LT(ColorAt(Cell(2, 5)).green(), onStage.green());

    workspace.SetActiveDocument(nullptr);
    EXPECT_EQ(ColorAt(Name(0)), OptionColor(kOptionBackgroundColor.Get()));
}

// Seconds are labelled each second above 5.5 frames a second, every two seconds above 2.5 and every five below, at
// the frame that starts the second.
TEST_F(TimelineTest, TheRulerLabelsTheSecondsByTheFrameRate)
{
    constexpr int kLabelGap = 4;
    RunCommand(ID_SHOW_SECONDS);
    for (const auto& [rate, step] : {std::pair(12.0, 12), {4.0, 8}, {2.0, 10}}) {
        Movie().SetFrameRate(rate);
        const TimelineGeometry geometry = Geometry();
        const QRect ruler = geometry.GetRulerRect();
        const QImage picture = Ctrl().viewport()->grab().toImage();
        const QColor face = picture.pixelColor(ruler.left() + 1, ruler.top() + 4);
        // Columns of the upper half, between the sub-second ticks and the tops of the frame numbers, that hold ink;
        // each group of them, a few pixels from the next, is one label.
        const int right = std::min(ruler.right(), picture.width() - 1);
        std::vector<int> centres;
        int first = -1;
        int last = -1;
        for (int x = ruler.left(); x <= right + kLabelGap; ++x) {
            bool ink = false;
            for (int y = ruler.top() + 3; x <= right && y < ruler.top() + ruler.height() / 2 - 1; ++y)
                ink = ink || picture.pixelColor(x, y) != face;
            if (ink) {
                first = first < 0 ? x : first;
                last = x;
            } else if (first >= 0 && x - last >= kLabelGap) {
                centres.push_back((first + last + 1) / 2);
                first = -1;
            }
        }
        std::vector<int> expected;
        for (int frame = step; geometry.XFromFrame(frame) + geometry.frameWidth < right; frame += step)
            expected.push_back(frame);
        ASSERT_EQ(centres.size(), expected.size()) << rate;
        for (size_t label = 0; label < expected.size(); ++label)
            EXPECT_NEAR(centres[label], geometry.XFromFrame(expected[label]), 3) << rate;
    }
}

// A raised edge, light on its left and dark on its right, stands in the column after the last frame.
TEST_F(TimelineTest, TheEndMarkStandsAfterTheLastFrame)
{
    const QPalette& colors = Ctrl().palette();
    const int y = Cell(2, 0).y();
    const int end = Geometry().XFromFrame(20);
    EXPECT_EQ(ColorAt({end, y}).rgb(), colors.color(QPalette::Light).rgb());
    EXPECT_EQ(ColorAt({end + 2, y}).rgb(), colors.color(QPalette::Dark).rgb());
    EXPECT_NE(ColorAt({end + 2 - Geometry().frameWidth, y}).rgb(), colors.color(QPalette::Dark).rgb());
}

// A name keeps its own spaces; only its line breaks become spaces.
TEST_F(TimelineTest, ANameIsShownWithItsOwnSpaces)
{
    Scene().DeselectAll();
    const auto inkEnd = [&](int row, const QString& name) {
        Row(row).SetName(name);
        const QImage picture = Ctrl().viewport()->grab().toImage();
        const QRect cell = Geometry().GetNameCellRect(row);
        const int y = cell.center().y();
        const QColor face = picture.pixelColor(cell.right() - 3 * cell.height(), y);
        int end = 0;
        for (int x = cell.left() + cell.height(); x < cell.right() - 3 * cell.height(); ++x) {
            for (int dy = -3; dy <= 3; ++dy)
                end = picture.pixelColor(x, y + dy) != face ? x : end;
        }
        return end;
    };
    const int single = inkEnd(2, u"a b"_qs);
    EXPECT_GT(inkEnd(3, u"a      b"_qs), single + 8);
    EXPECT_EQ(inkEnd(3, u"a\nb"_qs), single);
    EXPECT_GT(inkEnd(3, u"  a b"_qs), single);
}

TEST_F(TimelineTest, KeyframesAndScriptsAreAddedAndDeletedWhereTheUserClicked)
{
    DoubleClick(Cell(1, 25));
    ASSERT_EQ(Effects().size(), 3U);
    EXPECT_EQ(Row(1).GetLastEffect()->GetLastFrame(), 25);
    Click(Cell(1, 12));
    QTest::keyClick(&Ctrl(), Qt::Key_Delete);
    EXPECT_EQ(Effects(), (Spans{{0, 10}, {20, 6}}));
    Click(Name(3));
    page->findChild<QToolButton*>("delete")->click();
    EXPECT_EQ(Rows([](auto&) { return true; }), "AB");
    Click(Name(2));
    ASSERT_TRUE(Commands().Run(ID_DELETE_TIMELINE_SELECTION, &Ctrl()));
    EXPECT_EQ(Rows([](auto&) { return true; }), "A");

    Click(Cell(0, 6));
    ASSERT_TRUE(RunCommand(kInsertStop));
    EXPECT_EQ(Scene().GetStopFrames(), std::vector{6});
}

// A statement that reaches the timeline selects the current handler of an object again first, so that the script
// shows where the statement goes; a frame's handler is left alone.
TEST_F(TimelineTest, AStatementThroughTheTimelineShowsTheObjectsCurrentHandler)
{
    struct ShownInScript : DocumentObserver {
        void OnShowInScript(CZanvoObj& object) override { shown.push_back(&object); }
        std::vector<const CZanvoObj*> shown;
    } observer;
    document.AddObserver(observer);
    QWidget elsewhere;
    const auto shownBy = [&](QWidget* target) {
        observer.shown.clear();
        EXPECT_TRUE(Commands().Run(kInsertStop, target));
        return observer.shown;
    };
    CSymbolObj& box = Row(2);
    box.SetScriptText(u"on (press) {\n}\non (release) {\n}\n"_qs);
    Scene().SetScriptText(u"onFrame (1) {\n}\n"_qs);
    for (CSymbolObj* object : {&box, static_cast<CSymbolObj*>(&Scene())}) {
        Click(object == &box ? Name(2) : Cell(0, 0));
        object->SelectEventPosition(object->GetEventList().GetChildCount() - 1);
        const CEventObj* current = object->GetCurrentEvent();
        const std::vector<const CZanvoObj*> direct = shownBy(&elsewhere);
        std::vector<const CZanvoObj*> expected = direct;
        if (object == &box)
            expected.insert(expected.begin(), current);
        object->SelectEventPosition(object->GetEventList().GetChildCount() - 1);
        EXPECT_EQ(shownBy(&Ctrl()), expected) << object->GetName().toStdString();
    }
    document.RemoveObserver(observer);
}

TEST_F(TimelineTest, ThePanelMenuMarksTheStoredScales)
{
    RunCommand(ID_ROW_HEIGHT_TALL);
    QMenu menu;
    page->OnPanelMenu(menu);
    EXPECT_TRUE(FindMenuCommand(menu, ID_ROW_HEIGHT_TALL)->isChecked());
    EXPECT_TRUE(FindMenuCommand(menu, ID_FRAME_WIDTH_STANDARD)->isChecked());
    // Another control takes up the stored scale.
    EXPECT_EQ(CTimelineCtrl().GetGeometry().rowHeight, Geometry().rowHeight);
    kOptionTimelineHeight.Set(100);
}

// Each item is tested on its own, so that rows just taller than the standard ones mark two of them.
TEST_F(TimelineTest, TheScaleItemsAreMarkedByTheirOwnRanges)
{
    const struct {
        double scale;
        bool narrow, standard, wide;
    } cases[] = {{0.75, true, false, false},
                 {1.0, false, true, false},
                 {1.5, false, false, true},
                 {1.05, false, true, true},
                 {0.95, true, true, false}};
    for (const auto& [scale, narrow, standard, wide] : cases) {
        SCOPED_TRACE(scale);
        Ctrl().SetScale(0, scale);
        QMenu menu;
        page->OnPanelMenu(menu);
        for (const auto& [id, marked] :
             {std::pair(ID_ROW_HEIGHT_SHORT, narrow), {ID_ROW_HEIGHT_STANDARD, standard}, {ID_ROW_HEIGHT_TALL, wide}}) {
            EXPECT_EQ(Commands().State(id).checked, marked) << CommandName(id).toStdString();
            EXPECT_EQ(FindMenuCommand(menu, id)->isChecked(), marked) << "panel menu " << CommandName(id).toStdString();
        }
    }
    // The marks follow the whole pixels of a frame, which a small step does not change.
    for (const auto& [scale, id] :
         {std::pair(0.75, ID_FRAME_WIDTH_NARROW), {1.05, ID_FRAME_WIDTH_STANDARD}, {1.5, ID_FRAME_WIDTH_WIDE}}) {
        Ctrl().SetScale(scale, 0);
        for (const CommandId each : {ID_FRAME_WIDTH_NARROW, ID_FRAME_WIDTH_STANDARD, ID_FRAME_WIDTH_WIDE})
            EXPECT_EQ(Commands().State(each).checked, each == id) << scale << CommandName(each).toStdString();
    }
    RunCommand(ID_FRAME_WIDTH_WIDE);
    EXPECT_EQ(kOptionTimelineWidth.Get(), 150);
    EXPECT_EQ(kOptionTimelineHeight.Get(), 95);
    RunCommand(ID_ROW_HEIGHT_STANDARD);
    RunCommand(ID_FRAME_WIDTH_STANDARD);
}

TEST_F(TimelineTest, ThePlayHeadCountsFromTheStartOfTheScene)
{
    Scene().GetSceneOutput().swfFrame = 30;
    for (const auto& [movieFrame, shown] : {std::pair(35, 5), {12, kNoFrame}, {kNoFrame, kNoFrame}}) {
        Ctrl().SetPlayHeadFrame(movieFrame);
        EXPECT_EQ(Ctrl().GetPlayHeadFrame(), shown);
    }
    // A frame scrolled out to the left has no mark.
    Scene().GetTimelineView().firstFrame = 10;
    for (const auto& [movieFrame, shown] : {std::pair(35, kNoFrame), {40, 10}}) {
        Ctrl().SetPlayHeadFrame(movieFrame);
        EXPECT_EQ(Ctrl().GetPlayHeadFrame(), shown);
    }
}

TEST_F(TimelineTest, TheButtonsFollowTheSelection)
{
    auto* add = page->findChild<CMenuButton*>("add");
    auto* remove = page->findChild<QToolButton*>("delete");
    const auto captions = [&] {
        return (add->text() + '|' + (remove->isEnabled() ? remove->text() : "")).toStdString();
    };
    Scene().SetScriptText("onFrame (3) { stop(); }");
    for (const auto& [point, expected] : {std::pair(Cell(0, 8), "Add Script|"),
                                          {Cell(0, 2), "Add Script|Del Script"},
                                          {Cell(1, 2), "Add Effect|Del Effect"},
                                          {Cell(2, 4), "Add Effect|Del Object"}}) {
        Click(point);
        EXPECT_EQ(captions(), expected);
        // A caption leaves every button flat until the pointer comes over it.
        EXPECT_TRUE(add->autoRaise() && remove->autoRaise()) << expected;
    }

    WhenOpened<QMenu>([](QMenu& menu) {
        menu.setActiveAction(FindMenuCommand(menu, kAddPlace));
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Row(2).HasEffects(); }));
    EXPECT_EQ(Row(2).GetFirstEffectStart(), 4);

    // Small buttons name in their tips what their captions said; Delete by its icon.
    const int left = Ctrl().x();
    QToolButton* shrink = page->findChild<QToolButton*>("shrink");
    shrink->click();
    QApplication::processEvents();
    EXPECT_TRUE(kOptionTimelineSmallButtons.Get());
    EXPECT_LT(Ctrl().x(), left);
    const auto tips = [&] { return (add->toolTip() + '|' + remove->toolTip()).toStdString(); };
    EXPECT_EQ(tips(), "Add Effect|Del Effect");
    Click(Cell(0, 8));
    EXPECT_EQ(tips(), "Add Script|Del Object");
    EXPECT_EQ(shrink->toolTip(), "Maximize Buttons");
    shrink->click();
    QApplication::processEvents();
    EXPECT_FALSE(kOptionTimelineSmallButtons.Get());
    EXPECT_EQ(Ctrl().x(), left);
    EXPECT_EQ(tips(), "Add an effect or script|Delete the selected effects or script");

    // Inside a group nothing can be added, though the group itself can be deleted.
    std::vector<CZanvoObj*> pair = {&Row(2), &Row(3)};
    Scene().SelectObjects(pair);
    ASSERT_TRUE(RunCommand(ID_GROUP_AS_GROUP));
    CSymbolObj& group = *Scene().GetCurrentChildSymbol();
    group.SelectChildObject(group.GetFirstChild());
    page->UpdateFromSelection();
    EXPECT_EQ(captions(), "Add|Del Object");
    EXPECT_FALSE(add->isEnabled());

    // A movie brought to the front gives its keys to the timeline.
    shrink->setFocus();
    ASSERT_EQ(page->window()->focusWidget(), shrink);
    workspace.SetActiveDocument(nullptr);
    workspace.SetActiveDocument(&document);
    EXPECT_EQ(page->window()->focusWidget(), &Ctrl());
    // So does the panel's own window when it becomes the active one.
    shrink->setFocus();
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(page, &activation);
    EXPECT_EQ(page->window()->focusWidget(), &Ctrl());
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

// How many pixels of a cell have the colour in which waveforms are drawn.
int CountInk(const QImage& picture, const QRect& cell, QColor ink)
{
    int count = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            count += picture.pixelColor(x, y) == ink;
    return count;
}

TEST_F(TimelineTest, ASoundsCellsShowItsWaveformWhenAsked)
{
    auto item = std::make_unique<CMediaContentObj>();
    ASSERT_EQ(
        item->LoadMediaFile(MakeClip("timeline-tone.wav", {"sine=frequency=220:sample_rate=22050:duration=2"}), 0), 0);
    auto& library = static_cast<CMediaContentObj&>(*Movie().AddToLibrary(std::move(item)));
    auto audio = std::make_unique<CAudioObj>(&Scene(), library);
    audio->SetMediaName(library.GetName());
    Scene().InsertChildFirst(std::move(audio));
    ASSERT_GT(Row(1).GetMediaLengthInFrames(), 5);
    page->UpdateFromSelection();

    const QRect cell = Geometry().GetFrameCellRect(1, 3).adjusted(1, 1, -1, -2);
    const QColor ink(0, 0, 0);
    Ctrl().SetShowWaveforms(false);
    const int without = CountInk(Ctrl().viewport()->grab().toImage(), cell, ink);
    Ctrl().SetShowWaveforms(true);
    const int with = CountInk(Ctrl().viewport()->grab().toImage(), cell, ink);
    Ctrl().SetShowWaveforms(false);
    EXPECT_EQ(without, 0);
    EXPECT_GT(with, cell.width());

    // A selected bar draws it in the colour of the current frame.
    AddEffectAt<CEffectTransform>(Row(1), 0, 10);
    Row(1).GetEffectList().SelectChildObject(Row(1).GetFirstEffect());
    Ctrl().SetShowWaveforms(true);
    const QRect bar = Geometry().GetSpanRect(1, 3, 4).adjusted(0, 2, 0, -2);
    const QImage picture = Ctrl().viewport()->grab().toImage();
    EXPECT_GT(CountInk(picture, bar, OptionColor(kOptionWaveformCurrent.Get())), bar.width());
    Ctrl().SetShowWaveforms(false);
}

// Until one is stored, the background of a sound follows the window colours.
TEST_F(TimelineTest, TheWaveformBackgroundFollowsTheSystemColours)
{
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    palette.setColor(QPalette::Window, QColor(216, 216, 216));
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    QApplication::setPalette(palette);
    EXPECT_EQ(GetWaveformColors().background, QColor(236, 206, 236));
    kOptionWaveformBackground.Set(0x00123456);
    EXPECT_EQ(GetWaveformColors().background, QColor(0x56, 0x34, 0x12));
    kOptionWaveformBackground.Reset();
    QApplication::setPalette(before);

    // The preferences store the three together.
    SetWaveformColors(0x010203, 0x040506, 0x070809);
    EXPECT_EQ(GetWaveformColorRefs(), (WaveformColorRefs{0x010203, 0x040506, 0x070809}));
    EXPECT_EQ(GetProfileInt(u"Timeline", u"WFFG"), 0x010203);
    EXPECT_EQ(GetProfileInt(u"Timeline", u"WFBG"), 0x040506);
    EXPECT_EQ(GetProfileInt(u"Timeline", u"WFCFFG"), 0x070809);
    EXPECT_EQ(GetWaveformColors().current, QColor(0x09, 0x08, 0x07));
    for (const auto* option : {&kOptionWaveformForeground, &kOptionWaveformBackground, &kOptionWaveformCurrent})
        option->Reset();
}

} // namespace
} // namespace zanvo
