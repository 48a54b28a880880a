/*
 * Drives the select tool, and the pen, zoom, hand and motion path tools around it, with mouse and
 * key events sent to a real view, and reads back selection, geometry, cursors, painted pixels and
 * undo steps. The fixture places two red boxes, and points are given in pixels of the stage, not
 * of the view. Press, MoveTo and Release are used one by one where a test looks at the middle of a
 * drag, and Drag or Click where only the outcome counts. Undo puts a copy of the movie in place,
 * so objects and records are looked up again after it.
 */
#include "stage/select/SelectTool.h"
#include "framework/commands/Menus.h"
#include "model/editing/SelectionCommands.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/TransformGroup.h"
#include "platform/Options.h"
#include "platform/Timer.h"
#include "shapes/FillStyle.h"
#include "stage/ViewFixture.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/commands/ToolCommandIds.h"
#include "stage/tools/HandleMarks.h"
#include "stage/workspace/DisplayOptions.h"
#include "statements/events/EventObj.h"

#include <QActionGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyleHints>

#include <numbers>

namespace zanvo {

namespace {

// The boxes are appended, so the first has position 0 and lies in front of the second at 1. Tests
// that insert a group or clip first push both back by one, which is why the first box is at
// position 1 there.
class SelectTool : public ViewFixture {
protected:
    SelectTool()
    {
        AddBoxAt(kFirst);
        AddBoxAt(kSecond);
    }

    // The order is that of the positions, not of the clicks: with box 1 selected and box 0 added
    // by Ctrl, the result is {0, 1}.
    QList<int> Selected()
    {
        QList<int> positions;
        for (const CZanvoObj* child : Scene().GetSelectionInOrder())
            positions << Scene().GetChildPosition(child);
        return positions;
    }
    // Really moves the pointer, so the keys given take effect on the view as they would for a
    // user, including the tools that they lend.
    StageCursor CursorAt(QPointF point, Keys keys = {})
    {
        MoveTo(point, keys);
        return View().GetToolCursor();
    }
    // An unchecked cast: the position must hold a shape, not a group or a clip.
    CGraphicObj& Shape(int position) { return static_cast<CGraphicObj&>(Child(position)); }
    // The record of the shape whose anchor lies at the pixel.
    CShapeRecord& RecordAt(int position, QPoint pixel)
    {
        // Comparing exactly works because the boxes' corners lie on whole pixels. Records that are
        // no edges are passed over, as the one that opens the path lies on the same pixel as the
        // end of the closing edge.
        for (const auto& record : *Shape(position).GetShapeCore().GetLayer(0)) {
            if (PixelOf(position, *record) == CDoublePoint(pixel) && record->IsEdge())
                return *record;
        }
        ADD_FAILURE() << "no anchor at " << pixel.x() << ", " << pixel.y();
        // The test has already failed here; the first record just gives the caller something valid
        // to refer to.
        return *Shape(position).GetShapeCore().GetLayer(0)->GetAt(0);
    }
    // Index 0 is the record's anchor, 1 and 2 are its control points. The result goes through the
    // scene's matrix and from twips to pixels, so it can be compared with mouse points.
    CDoublePoint PixelOf(int position, const CShapeRecord& record, int index = 0)
    {
        return Child(position).GetSceneMatrix(true).TransformPoint(record.GetPoint(index)) / double(kTwipsPerPixel);
    }
    QString LastUndo() { return document.GetUndoList().GetUndoDescription(); }
    // Black to white, fitted to the box.
    void GiveFirstBoxAGradient(bool radial)
    {
        CShapeCore& core = Shape(0).GetShapeCore();
        CShapeWithStyle& layer = *core.GetLayer(0);
        auto fill = std::make_unique<CFillGrad>(CColor(0, 0, 0, 255), CColor(255, 255, 255, 255), CMatrix3(), radial);
        // Add returns the place of the new fill in the layer, and all edges are pointed at it.
        layer.SetEdgeStyles({.fill0 = StyleChange{.to = layer.Fills().Add(std::move(fill))}});
        core.DropUnusedStyles();
        // The gradient was made with a plain matrix; fitting comes last, when the edges already
        // use the fill.
        core.FitFills();
    }
    // Where the selected points of the first shape lie, in pixels.
    QSet<QPoint> SelectedPointPixels()
    {
        // A set, so neither the order of the points nor two of them on one pixel matter. Each
        // point is placed with the first shape's matrix, though the points come from the whole
        // movie: with points selected in another shape the pixels would be wrong.
        QSet<QPoint> found;
        for (const CShapeRecord* record : GetSelectedPoints(Movie()))
            found << ToPixel(Child(0).GetMatrix().TransformPoint(record->GetPoint(0)));
        return found;
    }

    // Spans 100 to 200 by 100 to 160, with its centre at (150, 130).
    static constexpr QRect kFirst{100, 100, 100, 60};
    // Spans 300 to 380 by 200 to 280, with its centre at (340, 240).
    static constexpr QRect kSecond{300, 200, 80, 80};
    // Off the centre on purpose: the reference point's marker lies there, and a press on it would
    // drag the marker instead of the box.
    static constexpr QPoint kInFirst{120, 120};
    static constexpr QPoint kInSecond{320, 220};
    static constexpr QPoint kNowhere{30, 350};
};

TEST_F(SelectTool, ClicksSelectToggleAndClear)
{
    // The steps build on each other: each starts with the selection that the one before it left.
    const struct {
        QPoint point;
        Keys keys;
        QList<int> selected;
    } steps[] = {
        {kInFirst, {}, {0}},
        {kInSecond, kShift, {0, 1}},
        {kNowhere, kShift, {0, 1}},
        {kInFirst, kShift, {1}},
        {kInFirst, kCtrl, {0, 1}},
        {kInSecond, kCtrl, {0}},
        // Alt with Shift adds an object that is not selected, and takes a selected one alone.
        {kInSecond, kShift | kAlt, {0, 1}},
        {kInSecond, kShift | kAlt, {1}},
        {kInFirst, kShift, {0, 1}},
        {kInSecond, {}, {1}},
        {kNowhere, {}, {}},
    };
    for (const auto& step : steps) {
        Click(step.point, step.keys);
        EXPECT_EQ(Selected(), step.selected) << "step " << &step - steps;
    }
    // Changing the selection alone is not a step to undo.
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(SelectTool, TheMarqueeTakesWhatItTouchesOrHolds)
{
    // The rectangle from (50, 50) to (320, 220) holds the first box whole but covers only a corner
    // of the second, so the option set below decides whether the second is taken.
    Press({50, 50});
    MoveTo({320, 220});
    EXPECT_EQ(View().GetToolCursor(), StageCursor::Cross);
    Release({320, 220});
    EXPECT_EQ(Selected(), QList<int>({0, 1}));
    kOptionSelectCompletelyWithin.Set(true);
    Drag({50, 50}, {320, 220});
    EXPECT_EQ(Selected(), QList<int>({0}));
    // Drawn from the lower right to the upper left, it holds the second box whole; Shift adds that
    // box to the first.
    Drag({400, 300}, {280, 180}, kShift);
    EXPECT_EQ(Selected(), QList<int>({0, 1}));
}

TEST_F(SelectTool, AMarqueeInAnOpenGroupThatCatchesNothingThereSelectsAroundIt)
{
    // A group within a group: the inner one holds a box at the top, and the outer one has another
    // box below it. Both are opened.
    CSymbolObj& outer = *Scene().InsertChildFirst(std::make_unique<CSymbolObj>(&Scene()));
    CSymbolObj& group = *outer.InsertChildFirst(std::make_unique<CSymbolObj>(&outer));
    AddBoxAt({420, 60, 40, 40}, &group);
    const CSymbolObj& beside = *AddBoxAt({420, 200, 40, 40}, &outer);
    outer.SetExpanded(true);
    group.SetExpanded(true);
    const auto open = [&] {
        // Brings back the state in which the inner group is open and selected but nothing in it
        // is, which the marquee before has changed.
        group.DeselectAll();
        Scene().SelectChildObject(&outer);
        outer.SelectChildObject(&group);
        ASSERT_EQ(Movie().GetEditingTimelineWithFrames()->FindDeepestCurrentSymbol(false), &outer);
    };
    // Each starts beyond the reach of the group's handles.
    open();
    // Holds just the box inside the inner group, so the selection goes to that group's child.
    Drag({390, 30}, {490, 130});
    EXPECT_TRUE(group.IsChildSelected(group.GetSymbolAtPosition(0)));
    open();
    // Holds just the box beside the inner group. Nothing in the group is caught, so the outer
    // group selects among its own children and lets the inner group go.
    Drag({390, 170}, {490, 270});
    EXPECT_FALSE(group.HasSelection());
    EXPECT_TRUE(outer.IsChildSelected(&beside));
    EXPECT_FALSE(outer.IsChildSelected(&group));
}

// The scene selects among its own objects, with or without a group open among them, as a press does.
TEST_F(SelectTool, BesideAnOpenGroupWithNothingSelectedInItTheMarqueeTakesTheGroup)
{
    CSymbolObj& group = *Scene().InsertChildFirst(std::make_unique<CSymbolObj>(&Scene()));
    AddBoxAt({420, 60, 40, 40}, &group);
    group.SetExpanded(true);
    Scene().SelectChildObject(&group);
    // The rectangle holds the group's box, yet the group is selected and not the box: selecting
    // goes on among the scene's own children.
    Drag({390, 30}, {490, 130});
    EXPECT_FALSE(group.HasSelection());
    EXPECT_EQ(Selected(), QList<int>({0}));
    // The group was inserted first, so the box at (100, 100) now has position 1.
    Drag({50, 50}, {220, 180});
    EXPECT_EQ(Selected(), QList<int>({1}));
}

TEST_F(SelectTool, InSubselectionTheMarqueeTakesWhatItTouchesAndShiftTogglesItsPoints)
{
    // The option is on to show that it has no say here: the next marquee covers only part of the
    // box and still takes it, with the one corner that lies inside.
    kOptionSelectCompletelyWithin.Set(true);
    DoubleClick(kInFirst);
    ASSERT_EQ(workspace.GetSelectMode(), SelectMode::Subselection);
    Drag({50, 50}, {150, 130});
    EXPECT_EQ(Selected(), QList<int>({0}));
    EXPECT_EQ(SelectedPointPixels(), QSet<QPoint>({{100, 100}}));
    // Covers both upper corners. The left one was selected and goes, the right one was not and
    // comes.
    Drag({90, 90}, {210, 110}, kShift);
    EXPECT_EQ(SelectedPointPixels(), QSet<QPoint>({{200, 100}}));
    // With Alt as well, the caught point replaces the selected one instead of being added to it.
    Drag({90, 150}, {110, 170}, kShift | kAlt);
    EXPECT_EQ(SelectedPointPixels(), QSet<QPoint>({{100, 160}}));
}

TEST_F(SelectTool, TwoPixelsAreNoDragAndADragTellsItsDistanceUntilReleased)
{
    // Two pixels each way stay below the distance from which a press counts as a drag.
    Drag(kInFirst, kInFirst + QPoint(2, -2));
    EXPECT_EQ(BoundsOf(Child(0)), kFirst);
    EXPECT_FALSE(document.CanUndo());

    // A desktop whose drag distance is less than 4 pixels lets half of it start a drag.
    QStyleHints& hints = *QGuiApplication::styleHints();
    // The style hints belong to the whole application, so the old distance is put back right after
    // the drag.
    const int distance = hints.startDragDistance();
    hints.setStartDragDistance(2);
    Drag(kInFirst, kInFirst + QPoint(2, 0));
    hints.setStartDragDistance(distance);
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(2, 0));
    document.Undo();

    Press(kInFirst);
    MoveTo(kInFirst + QPoint(15, 20));
    // The status line shows the step and its length, here the hypotenuse of 15 and 20. It is
    // emptied on release.
    EXPECT_EQ(workspace.status, "dx=15.0 dy=20.0 len=25.0");
    Release(kInFirst + QPoint(15, 20));
    EXPECT_EQ(workspace.status, "");
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(15, 20));
    // The matrix that shows an object in mid-drag must not outlast the drag, or the object would
    // be drawn away from where it is.
    EXPECT_FALSE(Child(0).HasDragMatrix());
    document.Undo();
    EXPECT_EQ(BoundsOf(Child(0)), kFirst);
}

TEST_F(SelectTool, EscapeOrTheRightButtonBeforeTheMouseHasMovedFarMakesThePressAClick)
{
    // Both ways of breaking off are tried with a plain press and with a Shift press, as the click
    // that follows has another effect in each.
    for (const bool escape : {true, false})
        for (const Keys keys : {Keys(), kShift}) {
            SCOPED_TRACE(int(keys) + escape);
            Scene().SelectAllChildren();
            Press(kInFirst, keys);
            if (escape) {
                KeyDown(Qt::Key_Escape);
            } else {
                // The right button itself waits until the left one is let go: no menu comes between.
                SendMouse(QEvent::MouseButtonPress, kInFirst, Qt::RightButton, keys);
                SendMouse(QEvent::MouseButtonRelease, kInFirst, Qt::RightButton, keys);
                EXPECT_FALSE(QApplication::activePopupWidget());
            }
            // This goes far beyond the drag distance, but the press has been broken off and the
            // capture given up, so nothing may follow the mouse.
            MoveTo(kInFirst + QPoint(30, 20), keys);
            EXPECT_FALSE(View().HasMouseCapture());
            Release(kInFirst + QPoint(30, 20), keys);
            EXPECT_EQ(BoundsOf(Child(0)), kFirst);
            EXPECT_EQ(BoundsOf(Child(1)), kSecond);
            EXPECT_FALSE(document.CanUndo());
            // The release clicks where the press was: Shift toggles the object off, a plain click keeps it alone.
            EXPECT_EQ(Selected(), keys ? QList<int>({1}) : QList<int>({0}));
        }
}

TEST_F(SelectTool, ShiftKeepsAMoveStraightEvenWhenPressedHalfway)
{
    Press(kInFirst);
    MoveTo(kInFirst + QPoint(40, 10));
    // The mouse does not move here: the key alone must recompute the step from (40, 10) to (40,
    // 0).
    KeyDown(Qt::Key_Shift);
    EXPECT_EQ(workspace.status, "dx=40.0 dy=0.0 len=40.0");
    Release(kInFirst + QPoint(40, 10), kShift);
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(40, 0));
    document.Undo();

    // A Shift-press toggles only once it is known to be a click, so a Shift-drag keeps what it drags.
    Scene().SelectAllChildren();
    Drag(kInFirst, kInFirst + QPoint(0, 30), kShift);
    EXPECT_EQ(Selected(), QList<int>({0, 1}));
    EXPECT_EQ(BoundsOf(Child(1)), kSecond.translated(0, 30));

    // Nearer the diagonal than either axis, the move goes along the diagonal from where the drag began.
    Drag(kInFirst + QPoint(0, 30), kInFirst + QPoint(-34, 70), kShift);
    // The mouse went by (-34, 40). The larger part sets both, so the step is (-40, 40), and with
    // the 30 pixels down from before the boxes stand at (-40, 70).
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(-40, 70));
    EXPECT_EQ(BoundsOf(Child(1)), kSecond.translated(-40, 70));
}

TEST_F(SelectTool, OutsideTransformModeTheShapesThatAMoveCarriesAlongArePreviewedUntilTheEnd)
{
    // Otherwise the picture at the old place would stay visible during the drag.
    kOptionShowOriginalPosition.Set(false);
    for (const SelectMode mode : {SelectMode::Selection, SelectMode::Transform}) {
        SCOPED_TRACE(int(mode));
        workspace.SetSelectMode(mode);
        Scene().SelectAllChildren();
        Press(kInFirst);
        MoveTo(kInFirst + QPoint(10, 0));
        MoveTo(kInFirst + QPoint(20, 0));
        // The shape that was pressed is really moved at each step and carries no drag matrix. The
        // other one is only shown moved in Selection mode, and really moved in Transform mode.
        EXPECT_FALSE(Child(0).HasDragMatrix());
        EXPECT_EQ(Child(1).HasDragMatrix(), mode == SelectMode::Selection);
        // This point is at x = 390, beyond the second box's right edge at 380, so it is red only
        // if the box is drawn 20 pixels further on, by whichever way.
        EXPECT_EQ(ColorAt(kInSecond + QPoint(70, 0)), Qt::red);
        Release(kInFirst + QPoint(20, 0));
        EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(20, 0));
        EXPECT_EQ(BoundsOf(Child(1)), kSecond.translated(20, 0));
        EXPECT_FALSE(Child(1).HasDragMatrix());
        document.Undo();
    }
}

TEST_F(SelectTool, AltDragCopiesAndOneUndoTakesAllBack)
{
    Scene().SelectAllChildren();
    Drag(kInFirst, kInFirst + QPoint(0, 100), kAlt);
    // Each moved object lies just in front of the one that stayed behind, so the selected ones
    // have positions 0 and 2.
    ASSERT_EQ(Selected(), QList<int>({0, 2}));
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(0, 100));
    EXPECT_EQ(BoundsOf(Child(1)), kFirst);
    EXPECT_EQ(BoundsOf(Child(2)), kSecond.translated(0, 100));
    document.Undo();
    EXPECT_EQ(Scene().GetChildCount(), 2);
    EXPECT_FALSE(document.CanUndo());

    // Alt on a handle changes where the object is held, and copies nothing.
    Click(kInFirst);
    // The box grows from its centre: the corner goes out by (20, 10) and the opposite one as far
    // the other way. QRectF gives the true corner (200, 160), where QRect's bottomRight would be
    // one pixel less each way.
    Drag(QRectF(kFirst).bottomRight(), QRectF(kFirst).bottomRight() + QPointF(20, 10), kAlt);
    EXPECT_EQ(Scene().GetChildCount(), 2);
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.adjusted(-20, -10, 20, 10));
}

TEST_F(SelectTool, ALostGrabEndsTheDragWhereItWasAndLostKeysDoNot)
{
    // In the first round the view loses the keyboard before the grab is lost. The drag must go on
    // through that, which the further step to 20 pixels shows.
    for (const bool byFocus : {true, false}) {
        Press(kInFirst);
        MoveTo(kInFirst + QPoint(10, 0));
        if (byFocus) {
            View().clearFocus();
            EXPECT_TRUE(View().HasMouseCapture());
            MoveTo(kInFirst + QPoint(20, 0));
        }
        // From here on the events report no button down, as after a release that the view did not
        // hear of. The next move must end the drag without carrying the box to that point.
        m_buttons = {};
        MoveTo(kNowhere);
        EXPECT_FALSE(View().HasMouseCapture());
        EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(byFocus ? 20 : 10, 0));
        document.Undo();
    }
}

TEST_F(SelectTool, AGrabLostBeforeTheMouseHasMovedFarStillGivesAShiftPressItsTurn)
{
    for (const Keys keys : {Keys(), kShift}) {
        SCOPED_TRACE(int(keys));
        Scene().SelectAllChildren();
        Press(kInFirst, keys);
        m_buttons = {};
        // One pixel is within the drag distance, so the grab is lost while the press could still
        // have become a click.
        MoveTo(kInFirst + QPoint(1, 0), keys);
        EXPECT_FALSE(View().HasMouseCapture());
        // No click follows, but the press is heard either way: a plain press on a selected object keeps the
        // selection, a Shift press toggles the object off.
        EXPECT_EQ(Selected(), keys ? QList<int>({1}) : QList<int>({0, 1}));
        EXPECT_FALSE(document.CanUndo());
    }
}

TEST_F(SelectTool, WhileTheKeysAreElsewhereADragHearsShiftAndCtrlWithinAPoll)
{
    // The line edit takes the keyboard during the drag, so the view gets no key events and has to
    // ask for the modifiers itself.
    QLineEdit elsewhere(View().window());
    elsewhere.show();
    for (const auto& [key, modifier] : {std::pair{Qt::Key_Shift, kShift}, std::pair{Qt::Key_Control, kCtrl}}) {
        SCOPED_TRACE(key);
        View().setFocus();
        Press(kInFirst);
        MoveTo(kInFirst + QPoint(40, 10));
        elsewhere.setFocus();
        QTest::keyPress(&elsewhere, key, modifier);
        // No poll has run since the key went down, so the view does not know of it yet.
        EXPECT_FALSE(View().GetPointer().modifiers.testFlag(Qt::KeyboardModifier(int(modifier))));
        // Time is moved on by hand and due timers are run, so the test does not wait for a real
        // clock.
        AdvanceClock(60);
        XTimerImpl::Instance().Dispatch();
        EXPECT_TRUE(View().GetPointer().modifiers.testFlag(Qt::KeyboardModifier(int(modifier))));
        // Shift straightens the step, while Ctrl leaves it at (40, 10), whose length is 41.2.
        EXPECT_EQ(workspace.status, key == Qt::Key_Shift ? "dx=40.0 dy=0.0 len=40.0" : "dx=40.0 dy=10.0 len=41.2");

        QTest::keyRelease(&elsewhere, key, {});
        AdvanceClock(60);
        XTimerImpl::Instance().Dispatch();
        EXPECT_FALSE(View().GetPointer().modifiers.testFlag(Qt::KeyboardModifier(int(modifier))));
        EXPECT_EQ(workspace.status, "dx=40.0 dy=10.0 len=41.2");
        Release(kInFirst + QPoint(40, 10));
        EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(40, 10));
        // Letting go of the mouse button brings the keyboard back to the view.
        EXPECT_TRUE(View().hasFocus());
        document.Undo();
    }
}

TEST_F(SelectTool, WhileTheButtonIsDownAKeyChangesTheCursorOnlyWhereTheToolsOwnCursorDependsOnIt)
{
    // A press that may yet become a drag: the pen tells at once what a vertex becomes without Alt.
    Click(kInFirst);
    workspace.SetCurrentTool(ToolId::Pen);
    const QPoint corner = kFirst.topLeft();
    KeyDown(Qt::Key_Alt, kAlt);
    ASSERT_EQ(CursorAt(corner, kAlt), StageCursor::PenCorner);
    Press(corner, kAlt);
    KeyUp(Qt::Key_Alt);
    EXPECT_EQ(View().GetToolCursor(), StageCursor::PenDelete);
    KeyDown(Qt::Key_Alt, kAlt);
    EXPECT_EQ(View().GetToolCursor(), StageCursor::PenCorner);
    // Breaks off the press, so that the release does not work on the vertex.
    KeyDown(Qt::Key_Escape, kAlt);
    KeyUp(Qt::Key_Alt);
    Release(corner);
    // Drops whatever the pen has left, so the rest of the test starts from the boxes as they were.
    while (document.CanUndo())
        document.Undo();

    // The magnifier's drag takes the cross-hair, and a key then shows that the drag zooms in, with Alt too.
    workspace.SetCurrentTool(ToolId::Zoom);
    Press(kNowhere);
    MoveTo(kNowhere + QPoint(40, 30));
    ASSERT_EQ(View().GetToolCursor(), StageCursor::Cross);
    KeyDown(Qt::Key_Alt, kAlt);
    EXPECT_EQ(View().GetToolCursor(), StageCursor::ZoomIn);
    KeyUp(Qt::Key_Alt);
    Release(kNowhere + QPoint(40, 30), {});
    // The magnifier's drag has changed the zoom; the next part needs stage pixels and view pixels
    // to be of one size again.
    ShowAt(1);

    // The select tool's drags keep the cursor that they have set.
    workspace.SetSelectMode(SelectMode::Selection);
    Press(kInFirst);
    MoveTo(kInFirst + QPoint(20, 0), kAlt);
    // Whatever cursor the Alt drag has set, the test asks only that Shift does not change it.
    const StageCursor dragging = View().GetToolCursor();
    KeyDown(Qt::Key_Shift, kAlt | kShift);
    EXPECT_EQ(View().GetToolCursor(), dragging);
    KeyUp(Qt::Key_Shift, kAlt);
    Release(kInFirst + QPoint(20, 0), kAlt);
}

TEST_F(SelectTool, ADragSurvivesUndoDeletionAndANewMovie)
{
    Press(kInFirst);
    MoveTo(kInFirst + QPoint(10, 0));
    // Takes back the step made so far while the button is still down. The moves after it must not
    // move the box again.
    document.Undo();
    MoveTo(kInFirst + QPoint(20, 0));
    Release(kInFirst + QPoint(20, 0));
    EXPECT_EQ(BoundsOf(Child(0)), kFirst);

    Scene().SelectAllChildren();
    Press(kInFirst);
    MoveTo(kInFirst + QPoint(10, 0));
    // The object under the mouse disappears in mid-drag. The paint that follows must cope with a
    // drag whose object is gone, and Child(0) is then the other box.
    Scene().DeleteChildAt(0);
    MoveTo(kInFirst + QPoint(20, 0));
    Paint();
    Release(kInFirst + QPoint(20, 0));
    EXPECT_FALSE(Child(0).HasDragMatrix());

    // A new movie in mid-drag ends it with no trace in either.
    Press(kInSecond);
    MoveTo(kInSecond + QPoint(10, 0));
    document.OnNewDocument();
    // Placed where the old movie's box was, so that a drag which survived the change of movie
    // would find something to move.
    AddBoxAt(kSecond);
    MoveTo(kInSecond + QPoint(30, 0));
    Paint();
    Release(kInSecond + QPoint(30, 0));
    EXPECT_EQ(BoundsOf(Child(0)), kSecond);
    EXPECT_FALSE(Child(0).HasDragMatrix());
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(SelectTool, ArrowKeysNudgeAndAHeldKeyIsOneUndoStep)
{
    Click(kInFirst);
    // An arrow key goes one pixel, with Shift ten.
    TypeKey(Qt::Key_Down, kShift);
    // The event is marked as a repeat of a held key, and such a step goes two pixels instead of
    // one.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Right, {}, {}, true);
    QApplication::sendEvent(&View(), &repeated);
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(2, 10));
    // A repeat that stands for three goes three times as far.
    QKeyEvent threeRepeats(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true, 3);
    QApplication::sendEvent(&View(), &threeRepeats);
    // Three repeats to the left make 3 * 2 = 6 pixels, so the box comes from 2 to -4.
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(-4, 10));
    // The three key events before count as one step, so a single undo leads back to the start.
    document.Undo();
    EXPECT_EQ(BoundsOf(Child(0)), kFirst);

    Scene().SelectAllChildren();
    TypeKey(Qt::Key_Left);
    EXPECT_EQ(BoundsOf(Child(1)), kSecond.translated(-1, 0));
    EXPECT_EQ(LastUndo(), "");
    document.Undo();
    EXPECT_EQ(BoundsOf(Child(0)), kFirst);
    EXPECT_EQ(BoundsOf(Child(1)), kSecond);
    EXPECT_FALSE(document.CanUndo());

    // An object locked while selected keeps its place; the others move.
    Scene().SelectAllChildren();
    // The lock is set after selecting, so the object is still in the selection when the key comes.
    Child(1).SetLock(true);
    TypeKey(Qt::Key_Right);
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(1, 0));
    EXPECT_EQ(BoundsOf(Child(1)), kSecond);
    document.Undo();
    Child(1).SetLock(false);
    EXPECT_FALSE(document.CanUndo());

    // Without Alt the reference point moves along the stage, however the object is turned.
    Click(kInFirst);
    // Turned by 30 degrees, so that the object's own axes differ from the stage's.
    Child(0).SetMatrix(CMatrix3::Rotation(30).Concatenated(Child(0).GetMatrix()));
    const CDoublePoint refPoint = Child(0).GetRefPointTransformed();
    TypeKey(Qt::Key_Up, kShift);
    EXPECT_EQ(LastUndo(), "Move");
    // Rounded, as the turned matrix leaves small fractions.
    EXPECT_EQ((Child(0).GetRefPointTransformed() - refPoint).Round(), CDoublePoint(0, -10));
    TypeKey(Qt::Key_Right, kAlt);
    EXPECT_EQ((Child(0).GetRefPointTransformed() - refPoint).Round(), CDoublePoint(1, -10));

    // In Subselection mode the keys move selected points and nothing else.
    workspace.SetSelectMode(SelectMode::Subselection);
    // Without selected points the key has nothing to move, and must not fall back on moving the
    // object.
    ClearPointSelection(Movie());
    const QRect turned = BoundsOf(Child(0));
    TypeKey(Qt::Key_Down);
    EXPECT_EQ(BoundsOf(Child(0)), turned);
}

TEST_F(SelectTool, MovesSnapToTheNearestCandidateOfEachAxis)
{
    // A vertical guide at x = 254. It can pull the box's right edge, which starts at 200.
    Movie().AddGuide(false, 254 * kTwipsPerPixel, false, true);
    // Each call starts from fresh settings, drags the first box by the step, and returns how far
    // it really went; the undo puts it back for the next call.
    const auto moved = [&](const std::function<void(GridSettings&)>& change, QPoint step) {
        GridSettings grid;
        grid.spacing = {50, 50};
        change(grid);
        Movie().SetGridSettings(grid);
        Drag(kInFirst, kInFirst + step);
        const QPoint result = BoundsOf(Child(0)).topLeft() - kFirst.topLeft();
        document.Undo();
        return result;
    };
    // A step of 51 brings the right edge to 251, 3 pixels from the guide, and it jumps to 254.
    // With a step of 47 it is at 247, which is 7 away and too far.
    EXPECT_EQ(moved([](auto&) {}, {51, 47}), QPoint(54, 47));
    EXPECT_EQ(moved([](auto&) {}, {47, 47}), QPoint(47, 47));
    EXPECT_EQ(moved([](auto& grid) { grid.showGuides = false; }, {51, 47}), QPoint(51, 47));
    // The left edge at 151 is 1 pixel from the grid line at 150 and the right edge 3 from the
    // guide, so the grid wins across. Down, 147 goes to 150.
    EXPECT_EQ(moved([](auto& grid) { grid.snapToGrid = true; }, {51, 47}), QPoint(50, 50));
    // Now the right edge at 253 is 1 pixel from the guide and the left edge 3 from the grid, so
    // the guide wins across while the grid still decides the other axis.
    EXPECT_EQ(moved([](auto& grid) { grid.snapToGrid = true; }, {53, 47}), QPoint(54, 50));
    // The right edge at 297 meets the second box's left side at 300, and the lower edge at 198 its
    // top at 200.
    EXPECT_EQ(moved([](auto& grid) { grid.snapToHandles = true; }, {97, 38}), QPoint(100, 40));

    ShowAt(4);
    GridSettings grid;
    grid.snapToPixels = true;
    Movie().SetGridSettings(grid);
    // At zoom 4 the mouse can move by quarter pixels. The centre would go from (150, 130) to
    // (153.25, 124.75) and is put on the whole pixel (153, 125).
    Drag({110, 110}, {113.25, 104.75});
    EXPECT_EQ(Child(0).GetPosition(), CDoublePoint(153 * 20, 125 * 20));
}

TEST_F(SelectTool, TheCursorTellsWhatAPressWouldDo)
{
    Movie().AddGuide(true, 330 * kTwipsPerPixel, false, false);
    // With nothing selected, the stage's own corner at (550, 400) offers to resize the movie.
    EXPECT_EQ(CursorAt({550, 400}), StageCursor::SizeFalling);
    Click(kInFirst);
    // The points lie, in this order, on the selected box, on the other one, on nothing, one pixel
    // from the guide, on the right and the upper right handle, 12 pixels outside the lower right
    // corner, 13 above the top, and on the reference point.
    const std::pair<QPoint, StageCursor> cases[] = {
        {kInFirst, StageCursor::Move},
        {kInSecond, StageCursor::SelectOther},
        {kNowhere, StageCursor::Select},
        {{30, 331}, StageCursor::HorizontalGuide},
        {{200, 130}, StageCursor::SizeHorizontal},
        {{200, 100}, StageCursor::SizeRising},
        {{212, 172}, RotateCursor(HandleDirection::SouthEast)},
        {{150, 87}, SkewCursor(HandleDirection::North)},
        {{150, 130}, StageCursor::ReshapePoint},
    };
    for (const auto& [point, cursor] : cases)
        EXPECT_EQ(CursorAt(point), cursor) << point.x() << ", " << point.y();

    // The box turns about its centre, so it now stands 100 pixels high from 80 to 180. The handle
    // at (150, 180) belonged to a side before and now stretches the box vertically.
    Child(0).SetMatrix(CMatrix3::Rotation(90).Concatenated(Child(0).GetMatrix()));
    EXPECT_EQ(CursorAt({150, 180}), StageCursor::SizeVertical);
    // Turned by 45 degrees, a corner points along an axis.
    Child(0).SetMatrix(CMatrix3::Rotation(-45).Concatenated(Child(0).GetMatrix()));
    for (int corner = 0; corner < 4; ++corner) {
        // The handle is computed and not written out, as the turned corners do not lie on whole
        // pixels.
        const CDoublePoint handle = Child(0).GetSceneMatrix(true).TransformPoint(Child(0).GetHandles(8, false)[corner]);
        const StageCursor cursor = CursorAt((handle / kTwipsPerPixel).ToPointF());
        EXPECT_TRUE(cursor == StageCursor::SizeHorizontal || cursor == StageCursor::SizeVertical) << corner;
    }

    // A line without width can only be stretched along its length.
    workspace.SetCurrentTool(ToolId::Line);
    Drag({450, 100}, {450, 200});
    workspace.SetCurrentTool(ToolId::Select);
    Click({450, 150});
    // The drawn line is a third object; it comes in front and is selected, so the boxes have moved
    // to positions 1 and 2.
    ASSERT_EQ(Scene().GetChildCount(), 3);
    ASSERT_EQ(Selected(), QList<int>({0}));
    // Its few handles stand off its ends, and only the two on its ends are offered. The others hold nothing of the
    // line that a press could take up, so the tool shows no cursor of its own there.
    for (const int y : {92, 208}) {
        // The line runs from 100 to 200, so its end handles stand 8 pixels beyond it.
        EXPECT_EQ(CursorAt(QPoint(450, y)), StageCursor::SizeVertical) << y;
        for (const int x : {443, 457})
            EXPECT_EQ(CursorAt(QPoint(x, y)), StageCursor::Arrow) << x << ", " << y;
    }
    for (const int x : {443, 457})
        EXPECT_EQ(CursorAt(QPoint(x, 150)), StageCursor::Arrow) << x;
    EXPECT_EQ(CursorAt({420, 60}), StageCursor::Select);
    // Its corners point along it, and the sides that have come together point across it.
    constexpr HandleDirection kLineDirections[] = {
        HandleDirection::North, HandleDirection::North, HandleDirection::South, HandleDirection::South,
        HandleDirection::North, HandleDirection::East,  HandleDirection::South, HandleDirection::West,
    };
    // The first four handles are the corners, the last four the sides.
    for (int handle = 0; handle < 8; ++handle)
        EXPECT_EQ(CSelectTool::GetHandleDirection(Child(0), handle), kLineDirections[handle]) << handle;
}

TEST_F(SelectTool, OverAnotherSelectedObjectInFrontTheCursorSaysThatAClickTakesItAlone)
{
    // Behind the first box, and the current one of the two.
    CGraphicObj* behind = AddBoxAt({150, 120, 100, 100});
    Click(kInFirst);
    // This point lies on the box behind only, so Shift adds that box to the selection and makes it
    // current.
    Click({230, 200}, kShift);
    ASSERT_EQ(Selected(), QList<int>({0, 2}));
    // Inside both boxes: the first reaches to (200, 160), the other begins at (150, 120).
    constexpr QPoint kOnBoth{180, 150};
    EXPECT_EQ(CursorAt(kOnBoth), StageCursor::SelectOther);
    Click(kOnBoth);
    EXPECT_EQ(Selected(), QList<int>({0}));
    // Once the front box is alone in the selection, the same point offers to move it.
    EXPECT_EQ(CursorAt(kOnBoth), StageCursor::Move);
    EXPECT_EQ(BoundsOf(*behind), QRect(150, 120, 100, 100));
}

TEST_F(SelectTool, ChoosingTheSelectionToolAgainKeepsItsDrag)
{
    Press(kInFirst);
    MoveTo(kInFirst + QPoint(10, 0));
    // The command names the tool already in use, so it must not end the drag that is under way.
    ASSERT_TRUE(RunCommand(ID_TOOL_SELECTION));
    MoveTo(kInFirst + QPoint(40, 0));
    Release(kInFirst + QPoint(40, 0));
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(40, 0));
    // Another mode is another tool.
    Press(kInFirst + QPoint(40, 0));
    MoveTo(kInFirst + QPoint(50, 0));
    // This one changes the mode, which ends the drag where it stands: 40 pixels from before plus
    // 10, and nothing of the move to 80.
    ASSERT_TRUE(RunCommand(ID_TOOL_TRANSFORM));
    MoveTo(kInFirst + QPoint(80, 0));
    Release(kInFirst + QPoint(80, 0));
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(50, 0));
}

TEST_F(SelectTool, HoldingCtrlShowsTheOptionsOfTheSelectToolUntilItIsReleased)
{
    // This tool shows a panel section headed "Options", while the select tool that Ctrl lends does
    // not, so the heading's visibility tells which tool the panel follows.
    workspace.SetCurrentTool(ToolId::MotionPath);
    const QList<QLabel*> labels = workspace.FindPanel(PanelId::Layout)->findChildren<QLabel*>();
    const auto heading = std::ranges::find(labels, u"Options"_qs, &QLabel::text);
    ASSERT_NE(heading, labels.end());
    ASSERT_TRUE((*heading)->isVisible());
    MoveTo(kNowhere, kCtrl);
    EXPECT_FALSE((*heading)->isVisible());
    MoveTo(kNowhere);
    EXPECT_TRUE((*heading)->isVisible());
}

TEST_F(SelectTool, InSubselectionThePartUnderThePointerSetsTheCursorUnlessCtrlIsDown)
{
    workspace.SetSelectMode(SelectMode::Subselection);
    Click(kInFirst);
    // Selecting one corner puts the points of the shape on offer; the cursors are then tried on
    // the top edge and on another corner.
    Click({100, 100});
    ASSERT_TRUE(HasSelectedPoints(Movie()));
    EXPECT_EQ(CursorAt({150, 100}), StageCursor::StraightEdge);
    EXPECT_EQ(CursorAt({200, 160}), StageCursor::Anchor);
    // Ctrl lends the select tool in Selection mode, which does not look for the parts of a shape
    // here.
    EXPECT_NE(CursorAt({150, 100}, kCtrl), StageCursor::StraightEdge);
    EXPECT_NE(CursorAt({200, 160}, kCtrl), StageCursor::Anchor);
}

TEST_F(SelectTool, HandlesHideWhileOneIsDraggedAndTheReferenceMarkerStays)
{
    // Looks at the middle pixel and its four diagonal neighbours, so a mark counts as drawn even
    // if it lies a pixel aside. The colour given is the one expected without a mark.
    const auto marked = [&](const QImage& picture, QPointF point, QColor under) {
        int count = 0;
        for (const QPoint step : {QPoint(-1, -1), QPoint(0, 0), QPoint(1, 1), QPoint(1, -1), QPoint(-1, 1)})
            count += picture.pixelColor(InView(point) + step) != under;
        return count > 0;
    };
    Click(kInFirst);
    const QImage still = Paint();
    // The corner handles stand 3 pixels outside the box, on white, and the reference marker in its
    // middle, on red.
    EXPECT_TRUE(marked(still, {97, 97}, Qt::white));
    EXPECT_TRUE(marked(still, {150, 130}, Qt::red));

    // Pulls the right side out by 30 pixels. The box then spans 100 to 230, so its centre, and the
    // marker with it, lies at 165.
    Press({200, 130});
    MoveTo({215, 130});
    MoveTo({230, 130});
    const QImage dragging = Paint();
    EXPECT_FALSE(marked(dragging, {97, 97}, Qt::white));
    EXPECT_FALSE(marked(dragging, {150, 97}, Qt::white));
    EXPECT_TRUE(marked(dragging, {165, 130}, Qt::red));
    Release({230, 130});
    EXPECT_TRUE(marked(Paint(), {97, 97}, Qt::white));
}

TEST_F(SelectTool, AsOneGroupOnlyTheGroupHasHandlesAndWithoutOutlinesOnlyADragShowsThem)
{
    // Looks one pixel further in than the given point, where a box without a handle is plain red.
    const auto drawnOver = [&](const QImage& picture, QPoint point) {
        return picture.pixelColor(InView(point) + QPoint(1, 1)) != Qt::red;
    };
    Click(kInFirst);
    Click(kInSecond, kShift);
    // As one group is the state to start from; the commands of this test do not turn it on.
    ASSERT_TRUE(CTransformGroup::Instance().GetTransformAsGroup());
    // The second box's own corner lies inside the group's box; the group's corner is the first box's.
    const QImage grouped = Paint();
    EXPECT_FALSE(drawnOver(grouped, kSecond.topLeft()));
    EXPECT_TRUE(drawnOver(grouped, kFirst.topLeft()));

    // With both options off a selected box at rest has no outline, so what shows up in mid-drag
    // must come from the drag.
    kOptionShowOutlines.Set(false);
    kOptionShowBoundingBox.Set(false);
    kOptionShowOriginalPosition.Set(true);
    Click(kInFirst);
    const QPoint movedTop(125, 130);
    // The sample is taken at (126, 130), the upper row of the box after a move by 30. Before the
    // drag this is plain red inside the box.
    EXPECT_FALSE(drawnOver(Paint(), movedTop - QPoint(0, 1)));
    Press(kInFirst);
    MoveTo(kInFirst + QPoint(0, 15));
    MoveTo(kInFirst + QPoint(0, 30));
    EXPECT_TRUE(drawnOver(Paint(), movedTop - QPoint(0, 1)));
    Release(kInFirst + QPoint(0, 30));
}

TEST_F(SelectTool, HandlesAndOutlinesFollowTheCurrentObjectAndTheOptions)
{
    Click(kInFirst);
    Click(kInSecond, kShift);
    // The command is a toggle and turns the grouping off here, so each box gets handles of its
    // own.
    ASSERT_TRUE(RunCommand(ID_TRANSFORM_AS_GROUP));
    // The box clicked last is the current one. Its handles are filled white, those of the other
    // selected box grey.
    ASSERT_EQ(Movie().GetCurrentSymbol(), &Child(1));
    const auto fillOfHandle = [&](QPoint corner) { return Paint().pixelColor(InView(corner) + QPoint(1, 1)); };
    EXPECT_EQ(fillOfHandle(kSecond.topLeft()), Qt::white);
    EXPECT_EQ(fillOfHandle(kFirst.topLeft()), QColor(0xBB, 0xBB, 0xBB));

    // Without the bounding box the handles stay.
    kOptionShowOutlines.Set(false);
    // On the upper edge, between the corner at 100 and the middle handle at 150, so only an
    // outline can change its colour.
    const QPoint onTop(125, 100);
    EXPECT_NE(ColorAt(onTop), Qt::red);
    kOptionShowBoundingBox.Set(false);
    EXPECT_EQ(ColorAt(onTop), Qt::red);
    // Handles do not depend on either option.
    EXPECT_EQ(fillOfHandle(kFirst.topLeft()), QColor(0xBB, 0xBB, 0xBB));

    // Without outlines, only a drag that leaves the picture behind outlines where the object goes.
    kOptionShowOriginalPosition.Set(true);
    Click(kInFirst);
    EXPECT_EQ(ColorAt(onTop), Qt::red);
    Press(kInFirst);
    MoveTo(kInFirst + QPoint(0, 15));
    MoveTo(kInFirst + QPoint(0, 30));
    EXPECT_NE(ColorAt(onTop + QPoint(0, 30)), Qt::red);
    // The picture left behind is not outlined again while the mouse moves the box.
    EXPECT_EQ(ColorAt(onTop), Qt::red);
    Release(kInFirst + QPoint(0, 30));
    EXPECT_EQ(ColorAt(onTop + QPoint(0, 30)), Qt::red);
}

TEST_F(SelectTool, EveryCursorHasAPicture)
{
    // Starts at Select, as the values before it are not asked to have a picture of their own.
    for (int cursor = static_cast<int>(StageCursor::Select); cursor < kStageCursorCount; ++cursor)
        EXPECT_FALSE(ToQCursor(static_cast<StageCursor>(cursor)).pixmap().isNull()) << cursor;
}

TEST_F(SelectTool, PointsAreSelectedByClickEdgeAndMarquee)
{
    // A double click on a shape changes the mode to Subselection.
    DoubleClick(kInFirst);
    ASSERT_EQ(workspace.GetSelectMode(), SelectMode::Subselection);
    Click({100, 100});
    Click({200, 160}, kShift);
    EXPECT_EQ(SelectedPointPixels(), QSet<QPoint>({{100, 100}, {200, 160}}));
    // A click on the top edge takes both of its ends. One was selected before, and the point that
    // does not belong to the edge stays selected too.
    Click({150, 100});
    EXPECT_EQ(SelectedPointPixels(), QSet<QPoint>({{100, 100}, {200, 100}, {200, 160}}));
    // Both ends of the edge are selected now, so Shift takes both off.
    Click({150, 100}, kShift);
    EXPECT_EQ(SelectedPointPixels(), QSet<QPoint>({{200, 160}}));
    // Without a key the marquee replaces the points; it covers the two left corners.
    Drag({80, 80}, {120, 180});
    EXPECT_EQ(SelectedPointPixels(), QSet<QPoint>({{100, 100}, {100, 160}}));
    // A plain click on a point that is already selected keeps the others, so that a drag from
    // there can carry them all.
    Click({100, 100});
    EXPECT_EQ(SelectedPointPixels(), QSet<QPoint>({{100, 100}, {100, 160}}));
    Click({100, 160}, kShift | kAlt);
    EXPECT_EQ(SelectedPointPixels(), QSet<QPoint>({{100, 160}}));
    Click({100, 100}, kShift);

    // With both left corners selected the key pushes the left side out by 10 pixels, and the right
    // side stays.
    TypeKey(Qt::Key_Left, kShift);
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.adjusted(-10, 0, 0, 0));
    // A double click on the lower edge splits it: the box's five records, the opening one and four
    // edges, become six.
    DoubleClick({170, 160});
    EXPECT_EQ(Shape(0).GetShapeCore().GetLayer(0)->GetCount(), 6);
}

TEST_F(SelectTool, AVertexDragMovesOnlyThePointsAndTheReferencePointsStayWhereTheyWere)
{
    // Both reference points are tied to the lower right corner, the very one that is dragged. The
    // second box gets a free point instead, 10 pixels from its centre each way.
    Child(0).SetRefPointType(kRefBottomRight, false);
    Child(0).SetReshapeRefPointType(kRefBottomRight);
    Child(1).SetReshapeRefPointType(kRefCustom);
    Child(1).SetCustomReshapeRefPoint(CDoublePoint(10, 10).Scaled(kTwipsPerPixel));
    const CMatrix3 matrix = Child(0).GetMatrix();
    DoubleClick(kInFirst);
    ASSERT_EQ(workspace.GetSelectMode(), SelectMode::Subselection);
    Click({200, 160});
    Drag({200, 160}, {230, 180});
    // The corner went by (30, 20), so the box grows to 130 by 80 while its matrix keeps its value:
    // the points changed, not the placing.
    EXPECT_EQ(BoundsOf(Child(0)), QRect(100, 100, 130, 80));
    EXPECT_EQ(Child(0).GetMatrix(), matrix);
    EXPECT_EQ(Child(0).GetRefPointTransformed(), CDoublePoint(200, 160));
    // The corner has moved away, so a point that is to stay at (200, 160) can no longer be called
    // its corner and becomes a free one.
    EXPECT_EQ(Child(0).GetRefPointType(), kRefCustom);
    EXPECT_EQ(Child(0).GetReshapeRefPointTransformed(), CDoublePoint(200, 160));

    // A point that is kept from the centre stays where it lay too.
    Click(kInSecond);
    DoubleClick(kInSecond);
    Click({380, 280});
    Drag({380, 280}, {400, 300});
    EXPECT_EQ(BoundsOf(Child(1)), QRect(300, 200, 100, 100));
    // The box's centre has come to (350, 250). A point still kept 10 pixels from the centre would
    // now be at (360, 260).
    EXPECT_EQ(Child(1).GetReshapeRefPointTransformed(), CDoublePoint(350, 250));
}

TEST_F(SelectTool, PointsSelectedInSubselectionOutlastAMarqueeInSelectionModeAndAreDraggedThere)
{
    DoubleClick(kInFirst);
    ASSERT_EQ(workspace.GetSelectMode(), SelectMode::Subselection);
    Click({200, 160});
    workspace.SetSelectMode(SelectMode::Selection);
    // Takes both boxes as objects and leaves the one selected point alone.
    Drag({50, 50}, {400, 300});
    EXPECT_EQ(Selected(), QList<int>({0, 1}));
    EXPECT_EQ(GetSelectedPoints(Movie()).size(), 1U);
    // Starts on the selected point, so the corner moves by (20, 10) and the box is not moved as a
    // whole.
    Drag({200, 160}, {220, 170});
    EXPECT_EQ(BoundsOf(Child(0)), QRect(100, 100, 120, 70));
}

TEST_F(SelectTool, AClickOnEmptySpaceKeepsTheSelectionWithShiftAndElseClearsItAndThePoints)
{
    Click(kInFirst);
    workspace.SetSelectMode(SelectMode::Subselection);
    Click({100, 100});
    // Adds the second box without dropping the first one's point, so both kinds of selection are
    // there when the empty space is clicked.
    Click(kInSecond, kShift);
    ASSERT_EQ(Selected(), QList<int>({0, 1}));
    ASSERT_TRUE(HasSelectedPoints(Shape(0)));
    Click(kNowhere, kShift);
    EXPECT_EQ(Selected(), QList<int>({0, 1}));
    EXPECT_TRUE(HasSelectedPoints(Shape(0)));
    Click(kNowhere);
    EXPECT_EQ(Selected(), QList<int>());
    // Asked of the whole movie: a point that stayed selected in an unselected shape would be found
    // too.
    EXPECT_FALSE(HasSelectedPoints(Movie()));
}

TEST_F(SelectTool, AltShiftOnTheBodyOfASubselectedShapeTakesItAloneWithAllItsPoints)
{
    DoubleClick(kInFirst);
    ASSERT_EQ(workspace.GetSelectMode(), SelectMode::Subselection);
    // Both shapes are selected and one point of the first. The click on the body with both keys
    // must then drop the second shape and take all four corners.
    Click(kInSecond, kShift);
    Click({100, 100});
    ASSERT_EQ(SelectedPointPixels().size(), 1);
    Click(kInFirst, kShift | kAlt);
    EXPECT_EQ(Selected(), QList<int>({0}));
    EXPECT_EQ(SelectedPointPixels().size(), 4);
    // Shift alone lets the shape go, and its points with it.
    Click(kInFirst, kShift);
    EXPECT_EQ(SelectedPointPixels().size(), 0);
}

TEST_F(SelectTool, AClickOnAStarsCentreChangesItsPointCountWithUndo)
{
    // The bounds are twips about the object's centre: 800 twips are 40 pixels, so the star fills
    // the second box and has its centre at (340, 240).
    Shape(1).GetShapeCore().MakeAutoShape(AutoShapeKind::Star, {-800, -800}, {800, 800});
    Scene().SelectChildAt(1);
    // The star keeps its number of points in the code field of its third stored point.
    const auto count = [&] { return Shape(1).GetShapeCore().GetAutoShapePoints()[2].code; };
    const int before = count();
    Click({340, 240});
    EXPECT_EQ(count(), before + 1);
    document.Undo();
    // Each Alt click takes one point away. As many clicks as there were points would lead to none,
    // but the number stops at 3.
    for (int click = 0; click < before; ++click)
        Click({340, 240}, kAlt);
    EXPECT_EQ(count(), 3);
}

TEST_F(SelectTool, TheCentreOfAStarOffersItsPointCountAndOtherHandlesOfParametricShapesTheirOwnCursor)
{
    Shape(1).GetShapeCore().MakeAutoShape(AutoShapeKind::Star, {-800, -800}, {800, 800});
    Shape(0).GetShapeCore().MakeAutoShape(AutoShapeKind::Heart, {-1000, -600}, {1000, 600});
    Scene().SelectChildAt(1);
    // The star's centre changes the number of points on a click; its upper tip is an ordinary
    // handle to drag.
    EXPECT_EQ(CursorAt({340, 240}), StageCursor::PointCount);
    EXPECT_EQ(CursorAt({340, 200}), StageCursor::SpecialHandle);
    Scene().SelectChildAt(0);
    // The dip of the heart, the point between its two halves.
    EXPECT_EQ(CursorAt({150, 115}), StageCursor::SpecialHandle);
}

TEST_F(SelectTool, TheSelectionIsSearchedForPartsAndAVertexOnlyIsTakenOutsideSubselection)
{
    // It lies behind the first one.
    CGraphicObj* third = AddBoxAt({80, 100, 40, 40});
    workspace.SetSelectMode(SelectMode::Subselection);
    // Inside the third box but left of the first, so the third is taken, though it lies behind.
    Click({90, 130});
    Click({180, 150}, kShift);
    ASSERT_EQ(Selected(), QList<int>({0, 2}));
    ASSERT_TRUE(HasSelectedPoints(Shape(0)));
    workspace.SetSelectMode(SelectMode::Selection);

    // While the movie has selected points every selected shape offers its vertices, though it has none selected.
    Drag({80, 140}, {70, 150});
    // Only the dragged corner has moved, by (-10, 10); the first box has kept its shape and place.
    EXPECT_EQ(BoundsOf(*third), QRect(70, 100, 50, 50));
    EXPECT_EQ(BoundsOf(Child(0)), kFirst);
    EXPECT_EQ(LastUndo(), "Drag vertex within " + Scene().GetDisplayName());
    // The top edge of the third shape, searched first, lies over a vertex of the first: an edge is no vertex, and it
    // ends the search.
    Drag({100, 101}, {100, 111});
    // With the search ended at the edge this is an ordinary move, and it carries both selected
    // boxes 10 pixels down.
    EXPECT_EQ(BoundsOf(*third), QRect(70, 110, 50, 50));
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(0, 10));
}

TEST_F(SelectTool, ShiftKeepsAVertexDragStraightAndOneUndoTakesItBack)
{
    workspace.SetSelectMode(SelectMode::Subselection);
    Click(kInFirst);
    // The index stays valid after an undo, where a pointer to the record would not.
    const int index = Shape(0).GetShapeCore().GetLayer(0)->IndexOf(&RecordAt(0, {200, 100}));
    // Undo brings back a copy of the movie.
    const auto corner = [&]() -> CShapeRecord& { return *Shape(0).GetShapeCore().GetLayer(0)->GetAt(index); };
    // Steps of (30, 19) and (30, 21) lie on the two sides of the change: the first is put on the
    // axis as (30, 0), the second on the diagonal as (30, 30). The last one is on a diagonal
    // already and stays as it is.
    const struct {
        QPoint to;
        CDoublePoint landed;
    } drags[] = {{{230, 119}, {230, 100}}, {{230, 121}, {230, 130}}, {{210, 90}, {210, 90}}};
    for (const auto& drag : drags) {
        Drag({200, 100}, drag.to, kShift);
        EXPECT_EQ(PixelOf(0, corner()), drag.landed) << drag.to.x() << ", " << drag.to.y();
        document.Undo();
        EXPECT_EQ(PixelOf(0, corner()), CDoublePoint(200, 100));
    }
}

TEST_F(SelectTool, ACurveFollowsTheMouseAtThePointOfItsEdgeThatIsDragged)
{
    workspace.SetSelectMode(SelectMode::Subselection);
    Click(kInFirst);
    // The record that ends at the upper right corner is the top edge. Holding on to it is possible
    // because this test does not undo.
    CEdge& top = *RecordAt(0, {200, 100}).AsEdge();
    for (const bool cubic : {false, true}) {
        SCOPED_TRACE(cubic ? "cubic" : "quadratic");
        // Makes the edge straight again, so the second round does not start from the curve of the
        // first.
        top.MakeLinear();
        cubic ? top.MakeCubic() : top.MakeQuadratic();
        // Lifts the control points by 40 pixels. Counting starts at 1, as index 0 is the anchor.
        for (int index = 1; index <= std::ssize(top.ControlPoints()); ++index)
            top.SetPoint(index, top.GetPoint(index) + CDoublePoint(0, -40 * kTwipsPerPixel));
        const auto middleOfTop = [&] {
            return Child(0).GetSceneMatrix(true).TransformPoint(top.PointAt(0.5)) / double(kTwipsPerPixel);
        };
        const CDoublePoint middle = middleOfTop();
        const CDoublePoint control = PixelOf(0, top, 1);
        // The middle is pulled down by 9 pixels. A quadratic control point has to go 9 / 0.5 = 18
        // for that, and the two cubic ones 9 / 0.75 = 12 each.
        Drag(middle.ToPointF(), middle.ToPointF() + QPointF(0, 9));
        // At t = 0.5 a quadratic curve's point moves by half of its control point's step, a cubic's by three quarters.
        EXPECT_NEAR(PixelOf(0, top, 1).y, control.y + (cubic ? 12 : 18), 0.1);
        // The point that was taken is still under the mouse.
        EXPECT_NEAR(middleOfTop().y, middle.y + 9, 0.1);
        EXPECT_EQ(LastUndo(), "Drag edge for " + Child(0).GetDisplayName());
    }
}

TEST_F(SelectTool, AltOnAControlPointMakesItsJointACuspFirstAndUndoKeepsTheCusp)
{
    workspace.SetSelectMode(SelectMode::Subselection);
    Click(kInFirst);
    // Making the joint smooth gives handles to the edges on both sides: the arriving edge's second
    // control point and the leaving edge's first.
    RecordAt(0, {200, 100}).SetVertexType(kVertexSmooth);
    // Looked up at each use, since an undo in between replaces the records.
    const auto corner = [&]() -> CShapeRecord& { return RecordAt(0, {200, 100}); };
    const auto leaving = [&]() -> CShapeRecord& { return *corner().GetLeavingEdge(); };
    const CDoublePoint arrivingHandle = PixelOf(0, corner(), 2);
    const CDoublePoint leavingHandle = PixelOf(0, leaving(), 1);
    // Rounded, because the mouse presses on whole pixels.
    const QPointF press = leavingHandle.ToPointF().toPoint();

    // Without Alt the handle turns the one on the other side of the smooth joint.
    Click({200, 100});
    // The joint is still smooth, so moving one handle must also turn the other.
    Drag(press, press + QPointF(10, 0));
    EXPECT_NE(PixelOf(0, corner(), 2), arrivingHandle);
    EXPECT_TRUE(corner().IsSmooth());
    document.Undo();
    EXPECT_EQ(PixelOf(0, corner(), 2), arrivingHandle);

    Drag(press, press + QPointF(10, 0), kAlt);
    EXPECT_TRUE(corner().IsCusp());
    // With the cusp made before the handle moves, the arriving side is left alone.
    EXPECT_EQ(PixelOf(0, corner(), 2), arrivingHandle);
    // The control point goes where the mouse is.
    EXPECT_EQ(PixelOf(0, leaving(), 1).ToPointF(), press + QPointF(10, 0));
    // One undo takes back the move of the handle but not the change of the joint.
    document.Undo();
    EXPECT_EQ(PixelOf(0, leaving(), 1), leavingHandle);
    EXPECT_TRUE(corner().IsCusp());
}

TEST_F(SelectTool, AltOnTheFirstControlPointOfAClosedPathMakesItsStartACusp)
{
    workspace.SetSelectMode(SelectMode::Subselection);
    Click(kInFirst);
    // Where a closed path starts, its closing edge arrives at the joint that its first edge leaves.
    const auto records = [&] { return Shape(0).GetShapeCore().GetLayer(0); };
    const auto closing = [&]() -> CShapeRecord& { return *records()->GetAt(records()->GetCount() - 1); };
    const auto first = [&]() -> CShapeRecord& { return *records()->GetAt(1); };
    // The end of the closing edge and the opening record share one place, so the joint is kept by
    // the last record while the edge that leaves it is record 1.
    ASSERT_EQ(closing().GetSeamTwin(), records()->GetAt(0));
    closing().SetVertexType(kVertexSmooth);
    // Smoothing the joint must have given the first edge control points, or there would be no
    // handle to take.
    ASSERT_TRUE(first().IsCubic());
    const CDoublePoint arrivingHandle = PixelOf(0, closing(), 2);
    const QPointF press = PixelOf(0, first(), 1).ToPointF().toPoint();

    Drag(press, press + QPointF(0, 10), kAlt);
    // The joint is changed on the closing edge, though the handle that was dragged belongs to the
    // first.
    EXPECT_TRUE(closing().IsCusp());
    EXPECT_EQ(PixelOf(0, closing(), 2), arrivingHandle);
    EXPECT_EQ(PixelOf(0, first(), 1).ToPointF(), press + QPointF(0, 10));
}

TEST_F(SelectTool, TheHandlesOfAStarAndAHeartKeepToTheirRules)
{
    CShapeCore& star = Shape(1).GetShapeCore();
    star.MakeAutoShape(AutoShapeKind::Star, {-800, -800}, {800, 800});
    Scene().SelectChildAt(1);
    const CDoublePoint centre(340, 240);
    // Distance and direction from the star's centre. The y axis points down, so -90 degrees is
    // straight up.
    const auto polar = [&](int index) {
        const CDoublePoint offset = PixelOf(1, *star.GetLayer(0)->GetAt(index)) - centre;
        return std::pair(offset.Length(), offset.AngleDegrees());
    };
    // Neighbouring records: an outer tip, here the one at the top, and the inner point next to it.
    constexpr int kOuter = 3, kInner = 4;
    const auto [innerRadius, innerAngle] = polar(kInner);
    ASSERT_NEAR(polar(kOuter).second, -90, 1e-9);

    // The outer point turns by 45 degrees with Shift, and the inner one turns with it.
    Drag({340, 200}, {370, 205}, kShift);
    // The step (30, 5) straightened to (30, 0) leads from (0, -40) to (30, -40), whose length is
    // 50. Its direction, about -53 degrees, goes to the nearest multiple of 45.
    EXPECT_NEAR(polar(kOuter).first, 50, 0.05);
    EXPECT_NEAR(polar(kOuter).second, -45, 0.1);
    EXPECT_NEAR(polar(kInner).first, innerRadius, 0.05);
    EXPECT_NEAR(polar(kInner).second, innerAngle + 45, 0.2);

    // With Ctrl the inner point lies halfway between two tips; Shift takes the largest radius that lines up sides.
    const auto dragInner = [&](double radius, Keys keys) {
        const QPoint from = PixelOf(1, *star.GetLayer(0)->GetAt(kInner)).ToPointF().toPoint();
        // Aims 30 degrees beside the tip, where halfway between two tips would be 36, so that Ctrl
        // has something to correct.
        const QPoint to = (centre + CMatrix3::Rotation(-45 + 30).TransformVector({radius, 0})).ToPointF().toPoint();
        Drag(from, to, keys);
        // The mouse goes to a whole pixel, so the radius really asked for is measured again for
        // the comparison.
        return (CDoublePoint(to) - centre).Length();
    };
    // The inner radius at which the sides of a five-pointed star lie on common lines: about 0.382
    // of the outer 50, or 19.1.
    const double regular =
        50 * std::tan(std::numbers::pi / 10) /
        (std::sin(std::numbers::pi / 5) + std::tan(std::numbers::pi / 10) * std::cos(std::numbers::pi / 5));
    // At 30 the point goes where the mouse is with Ctrl alone, and down to 19.1 with Shift as
    // well. At 15 it lies below that radius already and is left there.
    const struct {
        double radius;
        Keys keys;
        bool snaps;
    } steps[] = {{30, kCtrl, false}, {30, kCtrl | kShift, true}, {15, kCtrl | kShift, false}};
    for (const auto& step : steps) {
        const double radius = dragInner(step.radius, step.keys);
        EXPECT_NEAR(polar(kInner).first, step.snaps ? regular : radius, 0.1) << step.radius;
        // Five tips are 72 degrees apart, so halfway is 36 from the tip at -45.
        EXPECT_NEAR(polar(kInner).second, -45 + 36, 0.2) << step.radius;
    }

    CShapeCore& heart = Shape(0).GetShapeCore();
    heart.MakeAutoShape(AutoShapeKind::Heart, {-1000, -600}, {1000, 600});
    Scene().SelectChildAt(0);
    const auto dip = [&] { return PixelOf(0, *heart.GetLayer(0)->GetAt(2)); };
    ASSERT_EQ(dip(), CDoublePoint(150, 115));
    // Ctrl keeps the dip on the heart's middle line: x stays at 150 and only the height follows.
    Drag({150, 115}, {170, 140}, kCtrl);
    EXPECT_EQ(dip(), CDoublePoint(150, 140));
    // With Shift too it goes back to the height that the shape was made with, wherever the mouse
    // is.
    Drag({150, 140}, {120, 150}, kCtrl | kShift);
    EXPECT_EQ(dip(), CDoublePoint(150, 115));
    Drag({150, 115}, {160, 125});
    EXPECT_EQ(dip(), CDoublePoint(160, 125));
}

TEST_F(SelectTool, TheCornerHandleOfARoundedRectangleKeepsToItsCornerNotToWhereItWasTaken)
{
    Shape(0).GetShapeCore().MakeAutoShape(AutoShapeKind::RoundRect, {-1000, -600}, {1000, 600});
    Scene().SelectChildAt(0);
    // Undo brings back a copy of the movie.
    const auto handle = [&] { return PixelOf(0, *Shape(0).GetShapeCore().GetLayer(0)->GetAt(2)); };
    const CDoublePoint start = handle();
    // The handle sits 12 pixels in from the frame's corner on both axes.
    ASSERT_EQ(start, CDoublePoint(112, 112));
    // Shift lines the handle up with the frame's corner at (100, 100), not with the point where the drag began.
    const struct {
        // From the corner (100, 100) the last target (130, 122) is an offset of (30, 22) and goes
        // to the diagonal. Measured from the handle's start at (112, 112) it would be (18, 10) and
        // would go to the axis. Ctrl alone makes both radii equal, the larger one deciding.
        QPoint to;
        Keys keys;
        CDoublePoint landed;
    } drags[] = {{{130, 115}, {}, {130, 115}},
                 {{130, 115}, kCtrl, {130, 130}},
                 {{131, 125}, kCtrl | kShift, {131, 131}},
                 {{130, 108}, kShift, {130, 100}},
                 {{130, 122}, kShift, {130, 130}}};
    for (const auto& drag : drags) {
        Drag(start.ToPointF(), drag.to, drag.keys);
        EXPECT_EQ(handle(), drag.landed) << drag.to.x() << ", " << drag.to.y() << " keys " << drag.keys.toInt();
        document.Undo();
        ASSERT_EQ(handle(), start);
    }
}

TEST_F(SelectTool, TheMovieKeepsItsSelectToolModeThroughSubselectionAndHeldKeys)
{
    workspace.SetSelectMode(SelectMode::Transform);
    // Subselection is not one of the modes that the movie keeps, so the Transform chosen before
    // remains.
    workspace.SetSelectMode(SelectMode::Subselection);
    EXPECT_EQ(Movie().GetSelectToolMode(), SelectToolMode::Transform);
    workspace.SetSelectMode(SelectMode::Perspective);
    // While Ctrl lends the select tool, the movie reports Selection; letting go brings Perspective
    // back.
    MoveTo(kNowhere, kCtrl);
    EXPECT_EQ(Movie().GetSelectToolMode(), SelectToolMode::Selection);
    MoveTo(kNowhere);
    EXPECT_EQ(Movie().GetSelectToolMode(), SelectToolMode::Perspective);
    workspace.SetCurrentTool(ToolId::Rectangle);
    EXPECT_EQ(Movie().GetSelectToolMode(), SelectToolMode::Selection);
}

TEST_F(SelectTool, APressOnAnObjectWhoseScriptIsCurrentMakesTheObjectCurrent)
{
    Click(kInFirst);
    CZanvoObj& events = Child(0).GetEventList();
    // Puts a new event into the object's script and selects it, so the current selection is a
    // piece of script and not the box.
    events.SelectChildObject(events.AppendChild(std::make_unique<CEventObj>()));
    ASSERT_EQ(GetSelectionKind(Movie()), SelectionKind::Script);
    // A single drag does both: it makes the object current and moves it.
    Drag(kInFirst, kInFirst + QPoint(10, 0));
    EXPECT_EQ(GetSelectionKind(Movie()), SelectionKind::Object);
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(10, 0));
}

TEST_F(SelectTool, ReferencePointsAreDraggedAndResetWithUndo)
{
    Click(kInFirst);
    // Dragging the marker without a key moves the point for reshaping; the object's own reference
    // point stays in the centre.
    Drag({150, 130}, {120, 140});
    EXPECT_EQ(Child(0).GetReshapeRefPointTransformed(), CDoublePoint(120, 140));
    EXPECT_EQ(Child(0).GetRefPointTransformed(), CDoublePoint(150, 130));
    // A double click on the marker makes its place the object's own reference point as well, as
    // one step to undo.
    DoubleClick({120, 140});
    EXPECT_EQ(Child(0).GetRefPointTransformed(), CDoublePoint(120, 140));
    document.Undo();
    EXPECT_EQ(Child(0).GetRefPointTransformed(), CDoublePoint(150, 130));

    // With Alt the reference point is the object's own from the first step on; let go, it goes back.
    Child(0).SetRefPointType(kRefCenter, false);
    Press({120, 140}, kAlt);
    MoveTo({150, 120}, kAlt);
    MoveTo({180, 120}, kAlt);
    EXPECT_EQ(Child(0).GetRefPointType(), kRefCustom);
    MoveTo({170, 120});
    EXPECT_EQ(Child(0).GetRefPointType(), kRefCenter);
    EXPECT_EQ(Child(0).GetRefPointTransformed(), CDoublePoint(150, 130));
    MoveTo({180, 120}, kAlt);
    Release({180, 120}, kAlt);
    EXPECT_EQ(Child(0).GetRefPointTransformed(), CDoublePoint(180, 120));
    EXPECT_EQ(Child(0).GetReshapeRefPointTransformed(), CDoublePoint(180, 120));
    // Moving reference points leaves the box itself in place.
    EXPECT_EQ(BoundsOf(Child(0)), kFirst);
}

TEST_F(SelectTool, WhereOnlyBothPointsCanMoveALinkedObjectStillKeepsItsReferencePoint)
{
    Click(kInFirst);
    // Selection commands refuse an object whose properties are read only, so its two points go together.
    Child(0).SetReadOnlyProperties(true);
    Drag({150, 130}, {120, 140});
    EXPECT_EQ(Child(0).GetReshapeRefPointTransformed(), CDoublePoint(120, 140));
    EXPECT_EQ(Child(0).GetRefPointTransformed(), CDoublePoint(120, 140));
    document.Undo();

    Child(0).SetLinkName("Elsewhere");
    // The object counts as linked from here on. The marker can still be dragged, but the object's
    // own reference point no longer follows.
    ASSERT_TRUE(Child(0).HasLinkName());
    EXPECT_EQ(CursorAt({150, 130}), StageCursor::ReshapePoint);
    Drag({150, 130}, {120, 140});
    EXPECT_EQ(Child(0).GetReshapeRefPointTransformed(), CDoublePoint(120, 140));
    EXPECT_EQ(Child(0).GetRefPointTransformed(), CDoublePoint(150, 130));
}

TEST_F(SelectTool, ADoubleClickOpensAGroupAndPicksWhatIsInside)
{
    auto* group = Scene().InsertChildFirst(std::make_unique<CSymbolObj>(&Scene()));
    CGraphicObj* inner = AddBoxAt({400, 50, 40, 40}, group);
    CGraphicObj* other = AddBoxAt({470, 50, 40, 40}, group);
    // Closed, so the first click takes the group as a whole; the double click then opens it and
    // picks the box under the pointer.
    group->SetExpanded(false);
    Click({410, 60});
    EXPECT_EQ(Movie().GetCurrentSymbol(), group);
    DoubleClick({410, 60});
    EXPECT_EQ(Movie().GetCurrentSymbol(), inner);
    Drag({410, 60}, {390, 90});
    EXPECT_EQ(BoundsOf(*inner), QRect(380, 80, 40, 40));
    // The other box in the group has stayed, so the drag moved the picked box and not the group.
    EXPECT_EQ(BoundsOf(*other), QRect(470, 50, 40, 40));
    // The keys move what is selected inside, and nothing while nothing inside is.
    TypeKey(Qt::Key_Right);
    EXPECT_EQ(BoundsOf(*inner), QRect(381, 80, 40, 40));
    // Shift takes the one selected box off and leaves the group open, selected and with nothing
    // selected in it. In this state the keys must not move the group either.
    Click({391, 90}, kShift);
    ASSERT_FALSE(group->HasSelection());
    ASSERT_TRUE(group->IsExpanded());
    ASSERT_TRUE(Scene().IsChildSelected(group));
    TypeKey(Qt::Key_Right);
    EXPECT_EQ(BoundsOf(*inner), QRect(381, 80, 40, 40));
    // From the moved box's left side at 381 to the other's right side at 510, and from 50 to 120
    // down.
    EXPECT_EQ(BoundsOf(*group), QRect(381, 50, 129, 70));
    Click(kInFirst);
    EXPECT_EQ(Selected(), QList<int>({1}));
}

TEST_F(SelectTool, WithTheOptionOnADoubleClickedClipOpensItsTimelineAndTakesNoPressInside)
{
    SetOptionOpenSpriteOnDoubleClick(true);
    auto* clip = Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    AddBoxAt({420, 60, 40, 40}, clip);
    clip->SetExpanded(false);
    Click({430, 70});
    ASSERT_EQ(Movie().GetCurrentSymbol(), clip);
    DoubleClick({430, 70});
    // The double click opens the clip's timeline and stops there: the clip itself is still
    // current, not the box inside it.
    EXPECT_TRUE(clip->IsExpanded());
    EXPECT_TRUE(clip->IsTimelineShown());
    EXPECT_EQ(Movie().GetCurrentSymbol(), clip);
    SetOptionOpenSpriteOnDoubleClick(false);
}

TEST_F(SelectTool, BesideAnOpenGroupShiftAddsToTheSelectionThatHoldsIt)
{
    auto* group = Scene().InsertChildFirst(std::make_unique<CSymbolObj>(&Scene()));
    AddBoxAt({420, 60, 40, 40}, group);
    group->SetExpanded(true);
    Scene().SelectChildObject(group);
    ASSERT_FALSE(group->HasSelection());
    Click(kInFirst, kShift);
    // The group counts among the scene's selection as position 0, so Shift joins the box to it
    // instead of starting anew.
    EXPECT_EQ(Selected(), QList<int>({0, 1}));
    // Inside it, a press picks what lies there.
    Click({430, 70});
    EXPECT_TRUE(group->IsChildSelected(group->GetSymbolAtPosition(0)));
}

TEST_F(SelectTool, EmptySpaceInAClipOpenedInPlaceTakesItsSelectionAndLeavesItOpen)
{
    auto* clip = Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    CGraphicObj* inner = AddBoxAt({420, 60, 40, 40}, clip);
    Scene().SelectChildObject(clip);
    // Opens the clip in place, so it becomes the timeline being edited while the scene around it
    // is still shown.
    clip->SetExpandedRecursive(true, false);
    ASSERT_EQ(Movie().GetEditingTimeline(), clip);
    Click({430, 70});
    ASSERT_TRUE(clip->IsChildSelected(inner));
    // The first click clears the selection inside. The second finds nothing selected and must not
    // close the clip because of that.
    for (int click = 0; click < 2; ++click) {
        Click(kNowhere);
        EXPECT_FALSE(clip->HasSelection());
        EXPECT_TRUE(Scene().IsChildSelected(clip));
        EXPECT_EQ(Movie().GetEditingTimeline(), clip);
    }
}

TEST_F(SelectTool, AMoveAtAKeyframeChangesTheEffectAndAMarkGoesToItsFrame)
{
    AddMoveTo(Child(0), 0, 10, {400 * 20, 60 * 20});
    Movie().SetEditMode(true);
    Scene().SelectChildAt(0);
    Scene().SetCurrentFrame(2, true);
    // Frame 2 lies between the keyframes, so there is no place of the effect that a drag could
    // change, and the drag leaves no step to undo.
    const QPoint halfway = ToPixel(Child(0).GetMatrixAtCurrentFrame().GetTranslation());
    Drag(halfway, halfway + QPoint(30, 0));
    EXPECT_FALSE(document.CanUndo());

    const QImage path = Paint();
    int dashes = 0;
    // The path runs from (150, 130) to (400, 60), so it rises 0.28 pixels for each pixel across
    // and passes x = 300 at height 88. The line has gaps, hence a minimum and not all 20.
    for (int step = 0; step < 20; ++step)
        dashes += path.pixelColor(InView({300.0 + step, 88 - step * 0.28})) != Qt::white;
    EXPECT_GT(dashes, 5);
    // The mark's menu offers the two ways of passing a keyframe as a choice.
    bool offered = false;
    // The handler is set up before the click that opens the menu. The flag makes sure that the
    // menu really came.
    WhenOpened<QMenu>([&](QMenu& menu) {
        const QAction* sharp = FindMenuCommand(menu, ID_SHARP_MOTION_PATH);
        const QAction* smooth = FindMenuCommand(menu, ID_SMOOTH_MOTION_PATH);
        ASSERT_TRUE(sharp && smooth && sharp->actionGroup());
        EXPECT_TRUE(sharp->actionGroup()->isExclusive());
        EXPECT_EQ(smooth->actionGroup(), sharp->actionGroup());
        EXPECT_TRUE(sharp->isChecked());
        offered = true;
    });
    RightClick({400, 60});
    EXPECT_TRUE(offered);
    Click({400, 60});
    // The last of the ten frames, counted from 0.
    EXPECT_EQ(Scene().GetCurrentFrame(), 9);
    // At frame 9 the box surrounds (400, 60). Dragging it there moves the end of the effect to
    // height 80 and leaves the place before the effects as it was.
    Drag({380, 50}, {380, 70});
    EXPECT_EQ(Child(0).GetMatrixAtFrame(9).GetTranslation(), CDoublePoint(400 * 20, 80 * 20));
    EXPECT_EQ(Child(0).GetPosition(), CDoublePoint(150 * 20, 130 * 20));
}

TEST_F(SelectTool, TheMenuOfAMotionPathsMarkIsThatOfItsObject)
{
    CEffectObj* first = AddMoveTo(Child(0), 0, 10, {400 * 20, 60 * 20});
    CEffectObj* second = AddMoveTo(Child(1), 0, 10, {500 * 20, 300 * 20});
    Movie().SetEditMode(true);
    CZanvoObj* both[] = {&Child(0), &Child(1)};
    // Both are selected and the first is current, so a menu made for the current object would
    // change the wrong effect.
    Scene().SelectObjects(both);
    ASSERT_EQ(Movie().GetCurrentSymbol(), &Child(0));
    Paint();
    bool checkedSharp = false;
    WhenOpened<QMenu>([&](QMenu& menu) {
        const QAction* sharp = FindMenuCommand(menu, ID_SHARP_MOTION_PATH);
        checkedSharp = sharp && sharp->isChecked();
        // Chooses the command in the open menu, so the test can see afterwards whose effect it
        // reached.
        ChooseByKeys(menu, ID_SMOOTH_MOTION_PATH);
    });
    // The menu key selects nothing, but the mark under the pointer still gives its object and its frame.
    QCursor::setPos(View().viewport()->mapToGlobal(InView({500, 300})));
    // An event from the keyboard carries no useful position, so the pointer itself is placed on
    // the mark beforehand.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, {}, {}, {});
    QApplication::sendEvent(&View(), &menuKey);
    EXPECT_TRUE(checkedSharp);
    EXPECT_EQ(Movie().GetCurrentSymbol(), &Child(1));
    EXPECT_EQ(Scene().GetCurrentFrame(), 9);
    EXPECT_TRUE(second->GetSettings().smoothMotionPathAtKeyframe);
    EXPECT_FALSE(first->GetSettings().smoothMotionPathAtKeyframe);

    // Where the second box stood before its effects there is no keyframe, but the box still becomes current.
    Scene().SelectObjects(both);
    Scene().SetCurrentFrame(9, true);
    Paint();
    bool offersPath = true;
    WhenOpened<QMenu>([&](QMenu& menu) { offersPath = FindMenuCommand(menu, ID_SMOOTH_MOTION_PATH); });
    QCursor::setPos(View().viewport()->mapToGlobal(InView({340, 240})));
    QApplication::sendEvent(&View(), &menuKey);
    EXPECT_FALSE(offersPath);
    EXPECT_EQ(Movie().GetCurrentSymbol(), &Child(1));
    // No frame is the state before the effects, which is what the mark at the box's first place
    // stands for.
    EXPECT_EQ(Scene().GetCurrentFrame(), kNoFrame);

    // The mark of the current one of two selected boxes leaves that box alone selected.
    Scene().SelectObjects(both);
    Scene().SetCurrentFrame(9, true);
    ASSERT_EQ(Movie().GetCurrentSymbol(), &Child(0));
    Paint();
    // Nothing is chosen; the handler is there because a menu opens.
    WhenOpened<QMenu>([](QMenu&) {});
    QCursor::setPos(View().viewport()->mapToGlobal(InView({150, 130})));
    QApplication::sendEvent(&View(), &menuKey);
    EXPECT_EQ(Selected(), QList<int>{0});
    EXPECT_EQ(Scene().GetCurrentFrame(), kNoFrame);
}

TEST_F(SelectTool, ALockedObjectsMotionPathIsGreyAndItsMarksCannotBeClicked)
{
    AddMoveTo(Child(0), 0, 10, {400 * 20, 60 * 20});
    Movie().SetEditMode(true);
    Scene().SelectChildAt(0);
    // The place of the mark of frame 9, where the effect ends.
    const QPoint lastFrame(400, 60);
    EXPECT_EQ(ColorAt(lastFrame), OptionColor(GetOptionHighlightColor()));
    Child(0).SetLock(true);
    Movie().InvalidateStageView();
    EXPECT_EQ(ColorAt(lastFrame), OptionColor(GetOptionDisabledColor()));
    Click(lastFrame);
    // A click on the mark would have gone to frame 9.
    EXPECT_EQ(Scene().GetCurrentFrame(), 0);
}

TEST_F(SelectTool, AFrameMarkStandsWhereItsFrameShowsTheObjectAndOfTwoOnOnePixelTheLaterIsClicked)
{
    AddMoveTo(Child(0), 0, 10, {400 * 20, 60 * 20});
    // Follows the move directly and covers frames 10 to 14, so both effects have marks at the end
    // of the move.
    AddEffectAt(Child(0), 10, 5);
    Movie().SetEditMode(true);
    Scene().SelectChildAt(0);
    Scene().SetCurrentFrame(4, true);
    // The box has moved on from where it stands before its effects; the mark of that frame stays behind.
    ASSERT_FALSE(BoundsOf(Child(0)).contains(150, 130));
    Paint();
    // The mark at the place before the effects is clicked, though the box is now shown elsewhere.
    Click({150, 130});
    EXPECT_EQ(Scene().GetCurrentFrame(), kNoFrame);
    // Where the second effect leaves the box, the first one has left it too.
    Paint();
    Click({400, 60});
    // Frames 9 and 14 both show the box at (400, 60), and the later one is chosen, together with
    // its effect.
    EXPECT_EQ(Scene().GetCurrentFrame(), 14);
    EXPECT_EQ(Child(0).GetEffectList().GetCurrentChild(), Child(0).GetEffectAt(1));
}

TEST_F(SelectTool, AnEditedSymbolIsResizedButNotMoved)
{
    CSymbolObj* symbol = Child(0).DuplicateNamed("box");
    const CSymbolObj& edited = *Movie().OpenInSymbolEditor(*symbol);
    ShowAt(1);
    const QRect before = BoundsOf(edited);
    // A drag inside the symbol must leave it in the editor where it is.
    Drag(before.topLeft() + QPoint(20, 20), before.topLeft() + QPoint(50, 20));
    EXPECT_EQ(BoundsOf(edited), before);
    const QPointF corner = QRectF(before).bottomRight();
    Drag(corner, corner + QPointF(40, 20));
    // The corner went by (40, 20) and the opposite one stayed, so 100 by 60 becomes 140 by 80.
    EXPECT_EQ(BoundsOf(edited).size(), QSize(140, 80));
    // Where handles change its size, they turn it too.
    const QPointF center = edited.GetReshapeRefPointTransformed().ToPointF();
    // The ring for turning lies outside the corner, here 13 pixels away each way. The drag goes to
    // the same point turned by 30 degrees about the symbol's centre.
    const QPointF ring = QRectF(BoundsOf(edited)).bottomRight() + QPointF(13, 13);
    Drag(ring, center + CMatrix3::Rotation(30).TransformVector(CDoublePoint(ring - center)).ToPointF());
    // Mouse points are whole pixels, so the angle is met only roughly.
    EXPECT_NEAR(edited.GetMatrix().GetAxisAngles().x, 30, 1.5);
    document.Undo();
    // A double click on empty space leaves the symbol editor; the same is then tried with a clip
    // being edited.
    DoubleClick({480, 380});
    EXPECT_FALSE(Movie().IsSymbolEditorOpen());

    auto* clip = Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    Scene().SelectChildObject(clip);
    clip->ExpandForEdit();
    ASSERT_EQ(Movie().GetEditingTimelineWithFrames(), clip);
    DoubleClick({100, 100});
    EXPECT_EQ(Movie().GetEditingTimelineWithFrames(), &Scene());
}

// A drag leaves the symbol where it is in its editor, but the keys move it, and undo puts it back.
TEST_F(SelectTool, TheKeysMoveAnEditedSymbol)
{
    CSymbolObj* symbol = Child(0).DuplicateNamed("box");
    const CSymbolObj& edited = *Movie().OpenInSymbolEditor(*symbol);
    ShowAt(1);
    const QRect before = BoundsOf(edited);
    // Counted from here, as only the steps made by the keys matter.
    const int undos = document.GetUndoList().GetUndoCount();
    TypeKey(Qt::Key_Right);
    TypeKey(Qt::Key_Down, kShift);
    EXPECT_EQ(BoundsOf(edited), before.translated(1, 10));
    // Two separate presses make two steps, unlike the repeats of a held key.
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), undos + 2);
    document.Undo();
    document.Undo();
    // The symbol is fetched again, because the reference taken before the undo no longer leads to
    // the one being edited.
    EXPECT_EQ(BoundsOf(*Movie().GetEditedSymbol()), before);
}

TEST_F(SelectTool, FillTransformDrawsTheCircleOfARadialFillAndTheBandLinesOfALinearOne)
{
    const QColor handle = OptionColor(GetOptionHighlightColor());
    // Near points of the frame's inscribed ellipse and of its left side, away from every handle and from each other.
    const QPointF onEllipse(150 + 50 * std::numbers::sqrt2 / 2, 130 + 30 * std::numbers::sqrt2 / 2);
    const QPointF onLeftSide(100, 115);
    // The frame's own outline would draw the sides as well.
    kOptionShowBoundingBox.Set(false);
    // Searches 5 by 5 pixels for the exact handle colour, since a thin curve may pass a pixel
    // beside the computed point.
    const auto marked = [&](const QImage& picture, QPointF point) {
        const QPoint center = InView(point);
        for (int y = center.y() - 2; y <= center.y() + 2; ++y) {
            for (int x = center.x() - 2; x <= center.x() + 2; ++x) {
                if (picture.pixelColor(x, y) == handle)
                    return true;
            }
        }
        return false;
    };
    for (const bool radial : {true, false}) {
        GiveFirstBoxAGradient(radial);
        workspace.SetSelectMode(SelectMode::FillTransform);
        Click(kInFirst);
        const QImage picture = Paint();
        // The ellipse belongs to the radial fill and the side line to the linear one, so each
        // round expects one mark and the lack of the other.
        EXPECT_EQ(marked(picture, onEllipse), radial) << radial;
        EXPECT_EQ(marked(picture, onLeftSide), !radial) << radial;
        workspace.SetSelectMode(SelectMode::Selection);
    }
}

TEST_F(SelectTool, InFillTransformAFillFrameBeyondItsShapeIsDraggedWhereNoOtherObjectLies)
{
    CShapeCore& core = Shape(0).GetShapeCore();
    GiveFirstBoxAGradient(false);
    // Twice as wide as the shape, so that the frame reaches from 50 to 250 across.
    *core.GetFirstFillMatrix() = CMatrix3::Scaling(2, 1).Concatenated(*core.GetFirstFillMatrix());
    workspace.SetSelectMode(SelectMode::FillTransform);
    Click(kInFirst);
    const CDoublePoint before = core.GetFirstFillMatrix()->GetTranslation();
    // At x = 230 this is outside the box, which ends at 200, but inside the fill's frame. The drag
    // moves the fill by (10, 10) and leaves the shape alone.
    Drag({230, 130}, {240, 140});
    EXPECT_EQ(BoundsOf(Child(0)), kFirst);
    EXPECT_EQ(core.GetFirstFillMatrix()->GetTranslation() - before, CDoublePoint(10, 10).Scaled(kTwipsPerPixel));
}

TEST_F(SelectTool, TheTransformModeOutlastsTheMovie)
{
    workspace.SetSelectMode(SelectMode::Transform);
    workspace.SetActiveDocument(nullptr);
    // Set while no movie is active, so this must not replace the Transform mode chosen with the
    // movie.
    workspace.SetSelectMode(SelectMode::Selection);
    workspace.SetActiveDocument(&document);
    EXPECT_EQ(workspace.GetSelectMode(), SelectMode::Transform);
}

TEST_F(SelectTool, StageHandlesResizeTheMovieAndLeaveTheContentInPlace)
{
    // Noted before the stage changes, as the box must stay on this pixel of the view although its
    // coordinates change.
    const QPoint onScreen = InView(kFirst.topLeft());
    Press({0, 200});
    MoveTo({50, 200});
    // The stage's left edge has followed the mouse, so the same pixel of the view is now x = 0.
    Release({0, 200});
    EXPECT_EQ(Movie().GetMovieSize(), CDoublePoint(500, 400));
    // The stage lost 50 pixels on the left, so everything on it counts 50 less from the new edge.
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(-50, 0));
    EXPECT_EQ(InView(BoundsOf(Child(0)).topLeft()), onScreen);
    document.Undo();

    Press({550, 400});
    MoveTo({280, 195}, kShift);
    // Shift keeps the proportions of 550 to 400: 201 * 1.375 is about 276.
    EXPECT_EQ(Movie().GetMovieSize(), CDoublePoint(276, 201));
    MoveTo({4000, 400});
    // The width stops at 3277, however far the mouse goes.
    EXPECT_EQ(Movie().GetMovieSize(), CDoublePoint(3277, 400));
    MoveTo({550, 400});
    Release({550, 400});
    // The size is back where it was when the button is let go, so no step is recorded.
    EXPECT_FALSE(document.CanUndo());

    // The hand takes the stage by its handles too, and pans anywhere else.
    workspace.SetCurrentTool(ToolId::Hand);
    ShowAt(1);
    EXPECT_EQ(CursorAt({550, 400}), StageCursor::SizeFalling);
    Drag({550, 400}, {560, 410});
    EXPECT_EQ(Movie().GetMovieSize(), CDoublePoint(560, 410));
    // The corner was taken as a handle, so the view has not been panned.
    EXPECT_EQ(InView({0, 0}), QPoint(50, 50));
    // After resizing, the select tool takes over from the hand, which has to be chosen again for
    // the next part.
    EXPECT_EQ(workspace.GetCurrentToolId(), ToolId::Select);
    workspace.SetCurrentTool(ToolId::Hand);
    Press({300, 300});
    MoveTo({310, 300});
    // The view moved with the mouse, so the pointer is over the same point of the stage as at the
    // press.
    Release({300, 300});
    EXPECT_EQ(Movie().GetMovieSize(), CDoublePoint(560, 410));
    EXPECT_EQ(InView({0, 0}), QPoint(60, 50));
}

TEST_F(SelectTool, AStageEdgeDragShowsThePointerOnTheStageAsItIsNow)
{
    Press({0, 200});
    MoveTo({50, 200});
    MoveTo({60, 210});
    // Points here are on the stage as it is after the first step, whose left edge has come to the pointer.
    EXPECT_EQ(Movie().GetMovieSize(), CDoublePoint(440, 400));
    // The status must be worked out with the stage of the moment too, not with the one at the
    // press.
    EXPECT_EQ(workspace.GetStatusValues().stagePosition, CDoublePoint(60, 210));
    Release({60, 210});
}

TEST_F(SelectTool, TheMovieShowsItsEightHandlesOnABorderInTheSelectionColour)
{
    // With an object selected the movie shows no handles.
    Click(kInFirst);
    const QImage plain = Paint();
    // Empty space, so the box is let go and the movie's own handles appear. The earlier picture
    // then serves as the stage without them.
    Click({400, 300});
    const QImage handles = Paint();
    for (const QPoint handle : {QPoint(0, 0), QPoint(275, 0), QPoint(550, 200), QPoint(550, 400)})
        EXPECT_NE(handles.pixelColor(InView(handle) + QPoint(3, 1)), plain.pixelColor(InView(handle) + QPoint(3, 1)))
            << handle.x() << ", " << handle.y();
    // Points on the border, away from the eight handles.
    const QPoint between[] = {{137, 0}, {550, 100}, {400, 400}, {0, 300}};
    for (const QPoint point : between)
        EXPECT_EQ(handles.pixelColor(InView(point)), OptionColor(GetOptionHighlightColor()))
            << point.x() << ", " << point.y();
    // Without the bounding box the handles stand alone.
    kOptionShowBoundingBox.Set(false);
    const QImage bare = Paint();
    for (const QPoint point : between)
        EXPECT_EQ(bare.pixelColor(InView(point)), plain.pixelColor(InView(point))) << point.x() << ", " << point.y();
}

// A tool of its own, below the select tool, which says for itself whether it offers handles.
class PlainTool : public CZanvoTool {
public:
    bool ShowsSelectionHandles() const override { return offersHandles; }

    bool offersHandles = false;
};

TEST_F(SelectTool, OnlyAToolThatOffersHandlesShowsTheMoviesAndOneWithoutHandlesOfItsOwnFillsThem)
{
    Click(kNowhere);
    // Draws the tool's overlay alone on a transparent picture, so each pixel found there comes
    // from the tool and not from the stage.
    const auto overlay = [&](CZanvoTool& tool) {
        QImage image(View().viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        tool.DrawOverlay(painter, Movie());
        return image;
    };
    // Both points belong to the handle in the middle of the top side: one inside it and one on its
    // rim.
    const QPoint inside = InView(QPoint(275, 0)) + QPoint(2, 2);
    const QPoint edge = InView(QPoint(275, 0)) + QPoint(3, 0);
    PlainTool plain;
    EXPECT_EQ(overlay(plain).pixelColor(inside), QColor(Qt::transparent));
    plain.offersHandles = true;
    const QImage filled = overlay(plain);
    EXPECT_EQ(filled.pixelColor(inside), OptionColor(GetOptionDisabledColor()));
    EXPECT_EQ(filled.pixelColor(edge), OptionColor(GetOptionDisabledColor()));
    const QImage framed = overlay(*GetWorkspace().GetCurrentTool<CZanvoTool>());
    // The select tool fills the handle white and frames it in another colour, where the plain tool
    // uses one grey for both points.
    EXPECT_EQ(framed.pixelColor(inside), QColor(Qt::white));
    EXPECT_NE(framed.pixelColor(edge), QColor(Qt::white));
}

TEST_F(SelectTool, AGroupWithoutWidthShowsItsTopAndBottomHandlesAndAllOfThemWhenOpen)
{
    CSymbolObj& group = *Scene().InsertChildFirst(std::make_unique<CSymbolObj>(&Scene()));
    // A box of no width, so the group has height but nothing to stretch sideways.
    AddBoxAt({250, 100, 0, 80}, &group);
    group.SetExpanded(false);
    Scene().SelectChildObject(&group);
    Movie().InvalidateStageView();
    ASSERT_TRUE(Scene().IsChildSelected(&group));
    // Handles of so narrow a box stand 6 pixels out.
    const auto handleAt = [&](QPoint point) { return Paint().pixelColor(InView(point)) != Qt::white; };
    EXPECT_TRUE(handleAt({250, 94}));
    EXPECT_TRUE(handleAt({250, 186}));
    EXPECT_FALSE(handleAt({256, 140}));
    EXPECT_FALSE(handleAt({244, 140}));
    group.SetExpanded(true);
    ASSERT_TRUE(group.IsExpanded());
    // An open group shows the side handles too, 6 pixels to the left and right of its line.
    EXPECT_TRUE(handleAt({256, 140}));
    EXPECT_TRUE(handleAt({244, 140}));

    // A group of no size fills its handles grey, but not while it is open.
    group.DeleteChildAt(0);
    AddBoxAt({250, 100, 0, 0}, &group);
    // 6 pixels out from the group's single point at (250, 100), each way.
    const QPoint corner(244, 94);
    const QColor highlight = OptionColor(GetOptionHighlightColor());
    EXPECT_EQ(ColorAt(corner), highlight);
    group.SetExpanded(false);
    EXPECT_EQ(ColorAt(corner), OptionColor(GetOptionDisabledColor()));
}

TEST_F(SelectTool, ADragBeyondTheViewScrollsIt)
{
    Press(kInFirst);
    MoveTo({-51, 120});
    // The point lies one pixel outside the view's left edge, so the view scrolls by that one
    // pixel.
    EXPECT_EQ(InView({0, 0}), QPoint(51, 50));
    MoveTo({-651, 120});
    AdvanceClock(60);
    XTimerImpl::Instance().Dispatch();
    // The pointer is now 600 pixels outside, but the view has gone only 100 further once the timer
    // has run.
    EXPECT_EQ(InView({0, 0}), QPoint(151, 50));
    Release({-751, 120});
    // After the scroll the same place of the mouse is 100 less on the stage. From the press at 120
    // to -751 makes -871.
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(-871, 0));

    // Neither a guide nor the hand scrolls the view when dragged beyond it.
    ShowAt(1);
    Movie().AddGuide(false, 300 * kTwipsPerPixel, false, true);
    for (const bool guide : {true, false}) {
        if (!guide)
            workspace.SetCurrentTool(ToolId::Hand);
        // The hand's own move pans; only what comes after it would be scrolling.
        QPoint before = InView({0, 0});
        Press(guide ? QPoint(300, 30) : kNowhere);
        MoveTo({-651, 30});
        if (!guide)
            before = InView({0, 0});
        AdvanceClock(60);
        XTimerImpl::Instance().Dispatch();
        EXPECT_EQ(InView({0, 0}), before) << guide;
        Release({-651, 30});
        // A guide that is let go outside the view is removed; in the hand's round there is none
        // left.
        EXPECT_EQ(Movie().GetGuideCount(false), 0);
    }
}

TEST_F(SelectTool, HeldKeysSelectPanAndZoomWithAnyTool)
{
    workspace.SetCurrentTool(ToolId::Zoom);
    // Ctrl lends the select tool, so the drag moves the box instead of zooming.
    Drag(kInFirst, kInFirst + QPoint(10, 0), kCtrl);
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(10, 0));

    workspace.SetSelectMode(SelectMode::Transform);
    // Space lends the hand, and Ctrl with Space the magnifier; each goes back as the keys are
    // released.
    KeyDown(Qt::Key_Space);
    EXPECT_EQ(View().GetToolCursor(), StageCursor::Hand);
    Press(kInFirst);
    MoveTo(kInFirst + QPoint(30, 20));
    Release(kInFirst);
    EXPECT_EQ(InView({0, 0}), QPoint(80, 70));
    Click(kInFirst, kCtrl);
    EXPECT_EQ(View().GetZoom(), 1.5);
    KeyUp(Qt::Key_Space);
    EXPECT_EQ(Movie().GetSelectToolMode(), SelectToolMode::Transform);
    // Neither the pan nor the zoom has touched the box, and the Transform mode has survived the
    // lent tools.
    EXPECT_EQ(BoundsOf(Child(0)), kFirst.translated(10, 0));
}

TEST_F(SelectTool, KeyReleasesAreTheToolsOwnButForTheLentHandAndMagnifier)
{
    const auto taken = [&](Qt::KeyboardModifiers keys) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, keys);
        // Qt makes events accepted from the start, so the flag is cleared first; it is then set
        // only if the view takes the release.
        release.ignore();
        QCoreApplication::sendEvent(&View(), &release);
        return release.isAccepted();
    };
    // The drawing tools, the hand and the magnifier have no key releases of their own.
    for (const ToolId tool : {ToolId::Select, ToolId::Rectangle, ToolId::Hand, ToolId::Zoom}) {
        // Of the four tools tried, the select tool alone takes a key release when no other tool is
        // lent.
        const bool own = tool == ToolId::Select;
        workspace.SetCurrentTool(tool);
        EXPECT_EQ(taken({}), own) << static_cast<int>(tool);
        KeyDown(Qt::Key_Control, kCtrl);
        EXPECT_TRUE(taken(kCtrl)) << "Ctrl only lends the select tool";
        KeyDown(Qt::Key_Space, kCtrl);
        EXPECT_FALSE(taken(kCtrl)) << "Ctrl and Space lend the magnifier";
        KeyUp(Qt::Key_Space, kCtrl);
        KeyUp(Qt::Key_Control);
        KeyDown(Qt::Key_Space);
        EXPECT_FALSE(taken({})) << "Space lends the hand";
        KeyUp(Qt::Key_Space);
        EXPECT_EQ(taken({}), own);
    }
}

TEST_F(SelectTool, UnderCtrlAndSpaceADoubleClickZoomsOnlyByItsClicks)
{
    // The press and release zoom once as a click; the select tool's double click adds nothing, the zoom tool's
    // two clicks more.
    for (const auto& [tool, zoom] : {std::pair{ToolId::Select, 1.5}, std::pair{ToolId::Zoom, 1.5 * 1.5 * 1.5}}) {
        workspace.SetCurrentTool(tool);
        // Each round starts at zoom 1, so the result is the product of the clicks' factors.
        ShowAt(1);
        KeyDown(Qt::Key_Space, kCtrl);
        DoubleClick(kInFirst, kCtrl);
        KeyUp(Qt::Key_Space, kCtrl);
        EXPECT_DOUBLE_EQ(View().GetZoom(), zoom) << static_cast<int>(tool);
    }
}

TEST_F(SelectTool, TheZoomToolZoomsAtAClickOrToARectangle)
{
    const QPoint middle = View().GetClientRect().center();
    workspace.SetCurrentTool(ToolId::Zoom);
    Click(kInFirst);
    EXPECT_EQ(View().GetZoom(), 1.5);
    // The clicked point comes to the middle of the view; two pixels are allowed for rounding.
    EXPECT_LE((InView(kInFirst) - middle).manhattanLength(), 2);
    Click(kInFirst, kAlt);
    EXPECT_NEAR(View().GetZoom(), 1, 1e-9);
    Drag({100, 100}, {300, 120});
    // The rectangle is 200 wide and only 20 high, so its width decides, and it fills 98 percent of
    // the view.
    EXPECT_NEAR(View().GetZoom(), 0.98 * View().GetClientRect().width() / 200, 1e-6);
    // Zooming to a rectangle gives the select tool back, which is why the zoom tool is chosen
    // again in each round below.
    EXPECT_EQ(workspace.GetCurrentToolId(), ToolId::Select);

    // A drag without width or without height is a click where it ends.
    for (const QPoint end : {QPoint(120, 200), QPoint(200, 120)}) {
        ShowAt(1);
        workspace.SetCurrentTool(ToolId::Zoom);
        Drag({120, 120}, end);
        EXPECT_EQ(View().GetZoom(), 1.5);
        EXPECT_LE((InView(end) - middle).manhattanLength(), 2);
    }
}

TEST_F(SelectTool, TheHandPansOverTheStageCornerOfAClipBeingEdited)
{
    auto* clip = Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    Scene().SelectChildObject(clip);
    // While a clip is edited its stage is not the movie's to resize, so the corner is no handle
    // and the hand pans there as elsewhere.
    clip->ExpandForEdit();
    workspace.SetCurrentTool(ToolId::Hand);
    EXPECT_EQ(CursorAt({550, 400}), StageCursor::Hand);
    const QPoint origin = InView({0, 0});
    Press({550, 400});
    MoveTo({560, 410});
    Release({550, 400});
    EXPECT_EQ(Movie().GetMovieSize(), CDoublePoint(550, 400));
    EXPECT_EQ(InView({0, 0}), origin + QPoint(10, 10));
}

// The select tool marks a movie-border handle in its own colours, where the root tool shows only the disabled one.
TEST(SelectToolHandleAt, FillsWithOneColourAndFramesTheFillWithTwo)
{
    // Makes the protected drawing method callable, so it can be tested without a view.
    struct Tool : CSelectTool {
        using CSelectTool::DrawHandleAt;
    } tool;
    const auto paint = [&](const MarkColors& colors) {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        // The place is given in twips: 400 is pixel 20 of the picture.
        tool.DrawHandleAt(painter, CDoublePoint(400, 400), colors);
        // Painting must be finished before the picture is handed out.
        painter.end();
        return picture;
    };
    // The first colour is the frame, found 3 pixels from the centre, and the second the fill. At 5
    // pixels the handle has ended.
    const QImage framed = paint({Qt::red, Qt::blue});
    EXPECT_EQ(framed.pixelColor(20, 20), QColor(Qt::blue));
    EXPECT_EQ(framed.pixelColor(17, 20), QColor(Qt::red));
    EXPECT_EQ(framed.pixelColor(25, 25), QColor(Qt::white));
    // With the same colour twice no frame can be told from the fill, and the corner pixel has it
    // too.
    const QImage filled = paint({Qt::red, Qt::red});
    EXPECT_EQ(filled.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(filled.pixelColor(17, 17), QColor(Qt::red));
}

} // namespace
} // namespace zanvo
