/*
 * Plays mouse and key input to the shape, pen, motion path and text tools and checks the document,
 * the undo list, the cursor, the status text and painted pixels afterwards. Input points are stage
 * pixels, while shapes store twips, so the helpers convert through the scene matrix. What a tool
 * draws goes in front, at child position 0, and pushes earlier objects up by one. TextEditing adds
 * a text under the caret and control of the clock, PointMenus a bent path with its point menus. A
 * gesture usually has to count as one undo step, which is why many cases compare the undo count
 * before and after.
 */
#include "framework/controls/CharChooser.h"
#include "model/editing/StageSelection.h"
#include "model/editing/StructureCommands.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/StageFixture.h"
#include "model/symbol/SymbolOptions.h"
#include "model/symbol/TransformGroup.h"
#include "platform/Timer.h"
#include "stage/ViewFixture.h"
#include "stage/commands/ControlCommandIds.h"
#include "stage/commands/TextCommandIds.h"
#include "stage/tools/drawing/ShapeTool.h"
#include "stage/tools/text/TextTool.h"
#include "stage/view/PreviewDownload.h"
#include "stage/view/StagePreview.h"
#include "text/TextObj.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleHints>

#include <ranges>

namespace zanvo {
namespace {

class DrawingTools : public ViewFixture {
protected:
    int Undos() const { return document.GetUndoList().GetUndoCount(); }
    int Children() { return Scene().GetChildCount(); }
    void Choose(ToolId tool) { workspace.SetCurrentTool(tool); }
    // The cast is unchecked: the position must hold a graphic object, not a text or a clip.
    CGraphicObj& Shape(int position) { return static_cast<CGraphicObj&>(Child(position)); }
    // The vertices of the shape's first path, in pixels of the stage.
    std::vector<QPointF> Vertices(int position)
    {
        // The first record is the move that opens the path, and each edge adds its end. A closed
        // path therefore lists its start twice: a triangle gives four vertices.
        std::vector<QPointF> vertices;
        const CShapeWithStyle& layer = *Shape(position).GetShapeCore().GetLayer(0);
        for (int index = 0; index < layer.GetCount(); ++index) {
            const CDoublePoint point =
                Shape(position).GetSceneMatrix(true).TransformPoint(layer.GetAt(index)->GetAnchor());
            vertices.push_back((point / kTwipsPerPixel).ToPointF());
        }
        return vertices;
    }
    QRectF VertexBox(int position)
    {
        const std::vector<QPointF> points = Vertices(position);
        // Taking the minimum and maximum needs at least one vertex, so the path must not be empty.
        const auto [left, right] = std::ranges::minmax(points | std::views::transform(&QPointF::x));
        const auto [top, bottom] = std::ranges::minmax(points | std::views::transform(&QPointF::y));
        return {QPointF(left, top), QPointF(right, bottom)};
    }
    // The cursor is worked out by the hover, so the pointer is moved there first. While a button
    // is down this counts as a step of the drag.
    StageCursor CursorAt(QPointF point, Keys keys = {})
    {
        MoveTo(point, keys);
        return View().GetToolCursor();
    }
};

TEST_F(DrawingTools, EachDraggedFigureIsOneUndoStep)
{
    for (const ToolId tool : {ToolId::Rectangle, ToolId::Ellipse, ToolId::Line, ToolId::AutoShape, ToolId::Pencil}) {
        SCOPED_TRACE(static_cast<int>(tool));
        Choose(tool);
        const int undos = Undos();
        const int children = Children();
        Drag({100, 100}, {200, 180});
        ASSERT_EQ(Children(), children + 1);
        EXPECT_EQ(Undos(), undos + 1);
        const QRect bounds = BoundsOf(Child(children));
        // The tolerance of 3 px leaves room for the line width and for figures that do not fill
        // the dragged box evenly.
        EXPECT_NEAR(bounds.center().x(), 150, 3);
        EXPECT_NEAR(bounds.center().y(), 140, 3);
        document.Undo();
        EXPECT_EQ(Children(), children);
        document.Redo();
        EXPECT_EQ(Children(), children + 1);
    }
}

TEST_F(DrawingTools, ShiftSquaresAFigureAboutItsStartAlsoWhileSpaceCarriesIt)
{
    // The longer side of the drag sets the square, and each axis keeps its direction. From (100,
    // 100) to (130, 90) the sides are 30 and 10, so the square is 30 wide and reaches up to y =
    // 70. With no movement along x, as in the second case, it opens to the right.
    const struct {
        QPointF to;
        QRectF box;
    } squares[] = {{{130, 90}, {100, 70, 30, 30}}, {{100, 105}, {100, 100, 5, 5}}, {{60, 120}, {60, 100, 40, 40}}};
    for (const auto& [to, box] : squares) {
        SCOPED_TRACE(testing::Message() << to.x() << "," << to.y());
        Choose(ToolId::Rectangle);
        Drag({100, 100}, to, kShift);
        EXPECT_EQ(VertexBox(0), box);
    }

    // The square of 40 follows the pointer with Space, along its diagonal while Shift is held too.
    Choose(ToolId::Rectangle);
    Press({100, 100});
    MoveTo({140, 120}, kShift);
    KeyDown(Qt::Key_Space, kShift);
    // The pointer goes by (10, 5) and Shift turns that into (10, 10), so the square starts at
    // (110, 110) and keeps its side of 40.
    MoveTo({150, 125}, kShift);
    Release({150, 125}, kShift);
    KeyUp(Qt::Key_Space, kShift);
    EXPECT_EQ(VertexBox(0), QRectF(110, 110, 40, 40));
}

TEST_F(DrawingTools, TheSizeShowsFromTheSecondDragStepOnAndStaysWhileSpaceCarriesTheFigure)
{
    Choose(ToolId::Rectangle);
    Press({100, 100});
    MoveTo({110, 105});
    EXPECT_EQ(workspace.status, "Drag to define rectangle; Hold Shift for square");
    MoveTo({130, 120});
    EXPECT_EQ(workspace.status, "dx=30.0 dy=20.0");
    KeyDown(Qt::Key_Space);
    // Going by (20, 30) with Space takes the start along, so the distance from start to pointer
    // stays 30 by 20.
    MoveTo({150, 150});
    EXPECT_EQ(workspace.status, "dx=30.0 dy=20.0");
    KeyUp(Qt::Key_Space);
    // Back onto the start, which Space has carried to (120, 130).
    MoveTo({120, 130});
    EXPECT_EQ(workspace.status, "dx=0.0 dy=0.0");
    MoveTo({130, 140});
    EXPECT_EQ(workspace.status, "dx=10.0 dy=10.0");
    MoveTo({120, 130});
    Release({120, 130});
    // A figure without extent is built two twips wide and flattened by its pending matrix.
    const CShapeCore& core = Shape(0).GetShapeCore();
    EXPECT_EQ(core.GetMatrix().GetScale(), CDoublePoint(0, 0));
    EXPECT_EQ(core.GetBoundsWithoutMatrix().GetSize(), CDoublePoint(2, 2));
}

// The position pane shows the point that a press there would start the figure at: on whole twips, also where a pixel
// of the view is a third of a stage pixel.
TEST_F(DrawingTools, AFigureToolHintsAtTheDragAndShowsThePointerOnWholeTwips)
{
    ShowAt(3);
    const struct {
        ToolId tool;
        const char* hint;
    } tools[] = {{ToolId::Rectangle, "Press and drag to draw rectangle"},
                 {ToolId::Ellipse, "Press and drag to draw ellipse"}};
    for (const auto& [tool, hint] : tools) {
        SCOPED_TRACE(hint);
        Choose(tool);
        // The view's pixel (351, 201) lies at (2006.67, 1006.67) twips of the stage.
        MoveTo({100.2, 50.4});
        EXPECT_EQ(workspace.status, hint);
        // The pointer lies between whole twips, and the pane shows the nearest ones: 2006.67
        // becomes 2007 and 1006.67 becomes 1007.
        const CDoublePoint shown = workspace.GetStatusValues().stagePosition;
        EXPECT_DOUBLE_EQ(shown.x, 2007.0 / kTwipsPerPixel);
        EXPECT_DOUBLE_EQ(shown.y, 1007.0 / kTwipsPerPixel);
    }
}

TEST_F(DrawingTools, AFlatDragBuildsAFigureTwoTwipsThickThatItsPendingMatrixFlattens)
{
    // The direction without extent has scale 0. A drag from (100, 100) to (160, 100) stores a
    // figure 60 px wide and 2 twips high, and the matrix takes the height away while the width
    // keeps its scale of 1.
    const struct {
        QPointF to;
        CDoublePoint scale;
        CDoublePoint size;
    } drags[] = {{{160, 100}, {1, 0}, {60 * kTwipsPerPixel, 2}}, {{100, 40}, {0, 1}, {2, 60 * kTwipsPerPixel}}};
    for (const ToolId tool : {ToolId::Rectangle, ToolId::Ellipse}) {
        for (const auto& [to, scale, size] : drags) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(tool) << " " << to.x() << "," << to.y());
            Choose(tool);
            Drag({100, 100}, to);
            const CShapeCore& core = Shape(0).GetShapeCore();
            EXPECT_EQ(core.GetMatrix().GetScale(), scale);
            EXPECT_EQ(core.GetBoundsWithoutMatrix().GetSize(), size);
        }
    }
}

TEST_F(DrawingTools, ALineRunsFromWhereTheDragBeganAndShiftKeepsItToEighthsOfATurn)
{
    // With Shift the ratio of the two sides decides. (30, 19) goes level although its angle, about
    // 32 degrees, is nearer to 45 than to 0, while (30, 21) goes diagonal. The longer side then
    // gives the length: (-30, 25) ends at (-30, 30), and (5, 40) at (0, 40).
    const struct {
        QPointF to;
        Keys keys;
        QPointF end;
        CDoublePoint scale;
    } lines[] = {
        {{160, 100}, {}, {160, 100}, {1, 0}},     {{40, 70}, {}, {40, 70}, {1, 1}},
        {{130, 119}, kShift, {130, 100}, {1, 0}}, {{130, 121}, kShift, {130, 130}, {1, 1}},
        {{70, 125}, kShift, {70, 130}, {1, 1}},   {{105, 140}, kShift, {100, 140}, {0, 1}},
    };
    for (const auto& [to, keys, end, scale] : lines) {
        SCOPED_TRACE(testing::Message() << to.x() << "," << to.y() << " " << keys);
        Choose(ToolId::Line);
        Drag({100, 100}, to, keys);
        EXPECT_EQ(Vertices(0), std::vector<QPointF>({{100, 100}, end}));
        EXPECT_EQ(Shape(0).GetShapeCore().GetMatrix().GetScale(), scale);
        EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Add line to " + Scene().GetDisplayName());
    }

    // Back where it began: one edge without length, which the pending matrix flattens both ways.
    Choose(ToolId::Line);
    Press({100, 100});
    MoveTo({110, 105});
    EXPECT_EQ(workspace.status, "Drag to draw line, use Shift to keep 15deg multiples");
    MoveTo({130, 140});
    // The length is that of the hypotenuse: 30 across and 40 down give 50.
    EXPECT_EQ(workspace.status, "dx=30.0 dy=40.0 len=50.0");
    MoveTo({100, 100});
    Release({100, 100});
    EXPECT_EQ(Vertices(0), std::vector<QPointF>({{100, 100}, {100, 100}}));
    EXPECT_EQ(Shape(0).GetShapeCore().GetMatrix().GetScale(), CDoublePoint(0, 0));
}

TEST_F(DrawingTools, ALineWithoutADefaultLineStyleIsABlackHairlineWithoutFill)
{
    // The movie's scratch object holds the styles for what is drawn next. Without its line style
    // the line tool has to supply one itself, since a line without any would not be seen.
    Movie().GetScratchGraphicObj().GetShapeCore().GetLayer(0)->Lines().RemoveAll();
    Choose(ToolId::Line);
    Drag({100, 100}, {160, 140});
    const CShapeCore& core = Shape(0).GetShapeCore();
    ASSERT_NE(core.GetFirstLineStyle(), nullptr);
    EXPECT_EQ(core.GetFirstLineStyle()->GetWidth(), 0);
    EXPECT_EQ(core.GetFirstLineStyle()->GetColor(), CColor(0, 0, 0, 255));
    EXPECT_EQ(core.GetFirstFillStyle(), nullptr);
    // Record 0 is the move to the start, so the line's only edge is record 1.
    const CEdge& edge = *core.GetLayer(0)->GetAt(1)->AsEdge();
    EXPECT_EQ(edge.Styles().line, 1);
    EXPECT_EQ(edge.Styles().fill0, 0);
    EXPECT_EQ(edge.Styles().fill1, 0);
}

TEST_F(DrawingTools, AnEllipseKeepsTheWayItWasDraggedAndIsFilledEitherWay)
{
    // The path starts in the middle of the side that the drag went towards and reaches the middle
    // of the other such side after a quarter. Dragged to (160, 140) it starts at (160, 120) and
    // the first quarter ends at (130, 140). Dragging the other way on one axis reverses the
    // turning direction, and the centre must be painted all the same.
    const struct {
        QPointF to;
        QPointF firstQuarterEnd;
    } drags[] = {{{160, 140}, {130, 140}}, {{160, 60}, {130, 60}}, {{40, 140}, {70, 140}}, {{40, 60}, {70, 60}}};
    for (const auto& [to, end] : drags) {
        SCOPED_TRACE(testing::Message() << to.x() << "," << to.y());
        Choose(ToolId::Ellipse);
        Drag({100, 100}, to);
        const std::vector<QPointF> vertices = Vertices(0);
        // A move and four quarter curves, the last of which ends on the start.
        ASSERT_EQ(vertices.size(), 5u);
        EXPECT_EQ(vertices[0], QPointF(to.x(), (100 + to.y()) / 2));
        EXPECT_EQ(vertices[1], end);
        EXPECT_EQ(vertices[4], vertices[0]);
        const QRect bounds = BoundsOf(Child(0));
        EXPECT_NE(ColorAt(bounds.center()), QColor(Qt::white));
        // Taken back, so that the next ellipse is again painted on its own.
        document.Undo();
    }
}

TEST_F(DrawingTools, AFigureTakesOnlyTheStylesThatTheDefaultHasAndGoesIntoTheClipBeingEdited)
{
    CShapeWithStyle& model = *Movie().GetScratchGraphicObj().GetShapeCore().GetLayer(0);
    // The default loses its lines before the ellipse is drawn and its fills before the rectangle,
    // so the ellipse is filled without a line and the rectangle has neither.
    model.Lines().RemoveAll();
    Choose(ToolId::Ellipse);
    Drag({100, 100}, {160, 140});
    model.Fills().RemoveAll();
    Choose(ToolId::Rectangle);
    Drag({200, 100}, {260, 140});
    const struct {
        int position;
        // The ellipse was drawn first and has moved on to position 1.
        EdgeStyles styles;
    } figures[] = {{1, {.fill0 = 1}}, {0, {}}};
    for (const auto& [position, styles] : figures) {
        const CShapeWithStyle& layer = *Shape(position).GetShapeCore().GetLayer(0);
        // Starts at 1, because record 0 is the move and no edge.
        for (int index = 1; index < layer.GetCount(); ++index) {
            EXPECT_EQ(layer.GetAt(index)->AsEdge()->Styles().line, styles.line) << position;
            EXPECT_EQ(layer.GetAt(index)->AsEdge()->Styles().fill0, styles.fill0) << position;
            EXPECT_EQ(layer.GetAt(index)->AsEdge()->Styles().fill1, 0) << position;
        }
    }

    auto* clip = Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    Scene().SelectChildObject(clip);
    // With the clip open for editing, the rectangle has to become the clip's child: the scene's
    // own count stays the same and the undo text names the clip.
    clip->ExpandForEdit();
    const int children = Children();
    Choose(ToolId::Rectangle);
    Drag({300, 300}, {340, 330});
    EXPECT_EQ(Children(), children);
    EXPECT_EQ(clip->GetChildCount(), 1);
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Add rectangle to " + clip->GetDisplayName());
}

// A click of a drawing tool takes up the styles of the shape under it for what is drawn next, and leaves the
// timeline selected with nothing in it.
TEST_F(DrawingTools, AClickOfAFigureToolTakesUpTheStylesOfTheShapeClicked)
{
    CGraphicObj* box = AddBoxAt({200, 200, 60, 40});
    Scene().SelectChildObject(box);
    Choose(ToolId::Rectangle);
    Click({230, 220});
    EXPECT_FALSE(Scene().HasSelection());
    EXPECT_EQ(Movie().GetEditState().toolTarget.Get(), &Scene());
    // A press without a drag draws nothing, so the box is still alone.
    EXPECT_EQ(Children(), 1);

    Drag({100, 100}, {160, 140});
    // The box is red and has no line. The new rectangle shows both, in place of the styles that
    // were the default before the click.
    const auto* fill = dynamic_cast<const CFillSolid*>(Shape(0).GetShapeCore().GetFirstFillStyle());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetColor(), CColor(255, 0, 0));
    EXPECT_EQ(Shape(0).GetShapeCore().GetFirstLineStyle(), nullptr);
}

TEST_F(DrawingTools, APencilStrokeEndingNearItsStartOrWithAltIsClosedAndFilled)
{
    // The release at (102, 102) is close enough to the start to close the stroke, the one at (104,
    // 100) is not. With Alt the distance does not matter: 40 px away still closes.
    const struct {
        QPointF release;
        Keys keys;
        bool closed;
    } cases[] = {{{102, 102}, {}, true}, {{100, 140}, kAlt, true}, {{100, 140}, {}, false}, {{104, 100}, {}, false}};
    for (const auto& [release, keys, closed] : cases) {
        SCOPED_TRACE(testing::Message() << release.x() << "," << release.y() << " " << keys);
        Choose(ToolId::Pencil);
        Press({100, 100});
        for (const QPointF point : {QPointF(150, 100), QPointF(150, 150), QPointF(100, 150)})
            MoveTo(point);
        Release(release, keys);
        const CShapeCore& core = Shape(0).GetShapeCore();
        EXPECT_EQ(core.GetLayer(0)->IsClosed(), closed);
        EXPECT_EQ(core.GetFirstFillStyle() != nullptr, closed);
        EXPECT_NE(core.GetFirstLineStyle(), nullptr);
    }
}

// Only an open stroke needs a line to be seen; a closed one takes the default as it is, even with nothing in it.
TEST_F(DrawingTools, APencilStrokeWithoutDefaultStylesIsAHairlineOnlyWhenOpen)
{
    CShapeWithStyle& defaults = *Movie().GetScratchGraphicObj().GetShapeCore().GetLayer(0);
    defaults.Lines().RemoveAll();
    defaults.Fills().RemoveAll();
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        Choose(ToolId::Pencil);
        Press({100, 100});
        for (const QPointF point : {QPointF(150, 100), QPointF(150, 150), QPointF(100, 150)})
            MoveTo(point);
        // The first release is 40 px from the start and leaves the stroke open, the other is one
        // pixel off on each axis and closes it.
        Release(closed ? QPointF(101, 101) : QPointF(100, 140));
        const CShapeCore& core = Shape(0).GetShapeCore();
        EXPECT_EQ(core.GetLayer(0)->IsClosed(), closed);
        EXPECT_EQ(core.GetFirstFillStyle(), nullptr);
        ASSERT_EQ(core.GetFirstLineStyle() != nullptr, !closed);
        if (!closed) {
            EXPECT_EQ(core.GetFirstLineStyle()->GetWidth(), 0);
            EXPECT_EQ(core.GetFirstLineStyle()->GetColor(), CColor(0, 0, 0, 255));
        }
        for (int index = 1; index < core.GetLayer(0)->GetCount(); ++index)
            EXPECT_EQ(core.GetLayer(0)->GetAt(index)->AsEdge()->Styles().line, closed ? 0 : 1) << index;
    }
}

TEST_F(DrawingTools, ThePencilShowsWhenLettingGoWouldCloseTheStroke)
{
    Choose(ToolId::Pencil);
    // Before the press there is no stroke to close, so Alt changes nothing yet.
    EXPECT_EQ(CursorAt({100, 100}, kAlt), StageCursor::Pencil);
    Press({100, 100});
    EXPECT_EQ(CursorAt({150, 100}), StageCursor::Pencil);
    // The key alone must change the cursor, with no mouse move in between, and letting it go must
    // change it back.
    KeyDown(Qt::Key_Alt);
    EXPECT_EQ(View().GetToolCursor(), StageCursor::PenClose);
    KeyUp(Qt::Key_Alt);
    EXPECT_EQ(View().GetToolCursor(), StageCursor::Pencil);
    const struct {
        QPointF point;
        StageCursor cursor;
    } cases[] = {
        {{150, 150}, StageCursor::Pencil}, {{102, 102}, StageCursor::PenClose}, {{104, 100}, StageCursor::Pencil}};
    for (const auto& [point, cursor] : cases)
        EXPECT_EQ(CursorAt(point), cursor) << point.x() << "," << point.y();
    Release({104, 100});
}

TEST_F(DrawingTools, SpaceCarriesThePencilStrokeWithoutAddingToIt)
{
    Choose(ToolId::Pencil);
    Press({100, 100});
    MoveTo({150, 100});
    KeyDown(Qt::Key_Space);
    // The stroke from (100, 100) to (150, 100) is carried down by 50 to y = 150. Drawing then goes
    // on from (150, 150) to (200, 150), which makes a level stroke 100 long. If the carry had
    // added a point, the box would have a height.
    MoveTo({150, 150});
    KeyUp(Qt::Key_Space);
    MoveTo({200, 150});
    Release({200, 150});
    ASSERT_EQ(Children(), 1);
    EXPECT_EQ(VertexBox(0), QRectF(100, 150, 100, 0));
}

TEST_F(DrawingTools, APencilStrokeOfTwoPointsIsOneLineAndALongerOneSmoothCurves)
{
    Choose(ToolId::Pencil);
    Press({100, 100});
    MoveTo({150, 100});
    Release({150, 100});
    const CShapeWithStyle& line = *Shape(0).GetShapeCore().GetLayer(0);
    // The move to the start and one edge.
    ASSERT_EQ(line.GetCount(), 2);
    EXPECT_TRUE(line.GetAt(1)->IsStraight());

    Choose(ToolId::Pencil);
    Press({100, 100});
    // A zigzag, which no single curve follows.
    for (const QPointF point : {QPointF(130, 200), QPointF(160, 100), QPointF(190, 200), QPointF(220, 100)})
        MoveTo(point);
    Release({220, 100});
    const CShapeWithStyle& curves = *Shape(0).GetShapeCore().GetLayer(0);
    ASSERT_GE(curves.GetCount(), 3);
    // The joints between the curves are smooth, and the last vertex, where the open stroke ends,
    // is a cusp. The loop starts at 1, past the move.
    for (int index = 1; index < curves.GetCount(); ++index) {
        EXPECT_TRUE(curves.GetAt(index)->IsCubic()) << index;
        EXPECT_EQ(curves.GetAt(index)->GetVertexType(), index + 1 < curves.GetCount() ? kVertexSmooth : kVertexCusp)
            << index;
    }
    EXPECT_EQ(Vertices(0).front(), QPointF(100, 100));
    EXPECT_EQ(Vertices(0).back(), QPointF(220, 100));
}

TEST_F(DrawingTools, APencilStrokeStaysOnTheStageWhileTheViewScrolls)
{
    Choose(ToolId::Pencil);
    Press({100, 100});
    MoveTo({150, 100});
    // The view moves by (-30, -20) px in the middle of the stroke. Points already taken are kept
    // in stage coordinates, so the first edge must not shift against the one drawn after the
    // scroll.
    View().ScrollTo(View().GetViewMatrix().GetTranslation() + CDoublePoint(-30, -20).Scaled(kTwipsPerPixel));
    MoveTo({150, 150});
    Release({150, 150});
    ASSERT_EQ(Children(), 1);
    EXPECT_EQ(VertexBox(0), QRectF(100, 100, 50, 50));
}

TEST_F(DrawingTools, PenClicksAreOneStepEachAndClosingOnTheFirstVertexFills)
{
    Choose(ToolId::Pen);
    const int undos = Undos();
    Click({100, 100});
    Click({200, 100});
    Click({150, 200});
    // Three clicks are three steps, but one shape: the later vertices go into the path that the
    // first click opened.
    EXPECT_EQ(Undos(), undos + 3);
    ASSERT_EQ(Children(), 1);
    EXPECT_FALSE(Shape(0).GetShapeCore().GetLayer(0)->IsClosed());

    Click({100, 100});
    EXPECT_EQ(Undos(), undos + 4);
    ASSERT_EQ(Children(), 1);
    CShapeWithStyle& layer = *Shape(0).GetShapeCore().GetLayer(0);
    EXPECT_TRUE(layer.IsClosed());
    EXPECT_NE(Shape(0).GetShapeCore().GetFirstFillStyle(), nullptr);
    const QImage picture = Paint();
    // (150, 130) is inside the triangle. (110, 180) is outside it but within its bounds, which
    // shows that the path is filled and not its box.
    EXPECT_NE(picture.pixelColor(InView({150, 130})), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(InView({110, 180})), QColor(Qt::white));

    // Closing was a step of its own, so one undo opens the path and keeps its three vertices.
    document.Undo();
    EXPECT_FALSE(Shape(0).GetShapeCore().GetLayer(0)->IsClosed());
}

TEST_F(DrawingTools, ClosingAPenPathFitsTheDefaultFillToThePathEvenWhenItIsATiledPicture)
{
    // A picture with a nominal size and nothing to paint: the fitting below is checked by its
    // matrix, not by pixels.
    struct Picture : FillImage {
        QSize GetNominalSize() const override { return {4, 2}; }
        QImage GetStageImage() const override { return {}; }
        bool IsSmoothed() const override { return false; }
        QString GetSourceName() const override { return {}; }
        Definition DefineIn(CSwf&) override { return {}; }
        CSmartHandle<FillImage> ShareImage() override { return std::make_shared<Picture>(); }
    };
    for (const BitmapRepeat repeat : {BitmapRepeat::Clipped, BitmapRepeat::Tiled}) {
        CShapeWithStyle& defaults = *Movie().GetScratchGraphicObj().GetShapeCore().GetLayer(0);
        defaults.Fills().RemoveAll();
        defaults.Fills().Add(std::make_unique<CFillBitmap>(std::make_shared<Picture>(), repeat));
        // Away from the path closed before, whose vertices a press would take.
        const QPointF at(repeat == BitmapRepeat::Tiled ? 250 : 0, 0);
        Choose(ToolId::Pen);
        Click(at + QPointF(100, 100));
        Click(at + QPointF(200, 100));
        Click(at + QPointF(150, 200));
        Click(at + QPointF(100, 100));
        const CShapeWithStyle& layer = *Shape(0).GetShapeCore().GetLayer(0);
        ASSERT_TRUE(layer.IsClosed());
        // The edge's fill0 is the number under which the layer lists the fill, so the lookup also
        // shows that closing has put that number on the edges.
        const CFillStyle* fill = layer.Fills().Get(layer.GetAt(1)->AsEdge()->Styles().fill0);
        ASSERT_NE(fill, nullptr);
        // The expected matrix comes from a fresh fill fitted to the bounds of the closed path. Its
        // repeat mode must match, since clipped and tiled pictures are both tried.
        CFillBitmap fitted(std::make_shared<Picture>(), repeat);
        ASSERT_TRUE(fitted.FitMatrixToRect(layer.GetBounds()));
        EXPECT_EQ(*fill->GetMatrix(), *fitted.GetMatrix()) << int(repeat);
    }
    EXPECT_EQ(Children(), 2);
}

TEST_F(DrawingTools, PenPressesDeletePickUpOrContinueVerticesAndDeletingALastEdgeTakesThePath)
{
    const auto records = [&] { return Shape(0).GetShapeCore().GetLayer(0)->GetCount(); };
    const auto lastUndo = [&] { return document.GetUndoList().GetUndoDescription(); };
    Choose(ToolId::Pen);
    for (const QPointF point : {QPointF(100, 100), QPointF(200, 100), QPointF(200, 200)})
        Click(point);
    // Escape ends the path but keeps it selected, so the clicks that follow act on its vertices
    // and do not extend it.
    TypeKey(Qt::Key_Escape);
    ASSERT_EQ(records(), 3);

    // With Alt the press picks the middle vertex up and the three records stay. The plain click
    // afterwards deletes it and leaves the move and one edge.
    Click({200, 100}, kAlt);
    EXPECT_EQ(records(), 3);
    EXPECT_TRUE(lastUndo().startsWith("Select vertex in "));
    TypeKey(Qt::Key_Escape);
    Click({200, 100});
    EXPECT_EQ(records(), 2);
    EXPECT_TRUE(lastUndo().startsWith("Delete vertex from "));

    // A press on an open end takes the path up again without adding a vertex, and the next click
    // adds one: two records become three.
    Click({200, 200});
    Click({300, 250});
    EXPECT_EQ(Children(), 1);
    EXPECT_EQ(records(), 3);
    TypeKey(Qt::Key_Escape);

    Click({400, 100});
    Click({450, 100});
    TypeKey(Qt::Key_Escape);
    ASSERT_EQ(Children(), 2);
    // This path has a single edge. Deleting its start would leave one lone point, so the whole
    // path goes and only the first one is left.
    Click({400, 100}, kAlt);
    TypeKey(Qt::Key_Delete);
    EXPECT_EQ(Children(), 1);
    EXPECT_EQ(lastUndo(), "Delete path from " + Scene().GetDisplayName());
}

TEST_F(DrawingTools, APathDeletedFromAGroupLeavesTheGroupsOriginAtItsReferencePoint)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    CGraphicObj* box = AddBoxAt({300, 300, 41, 41}, group);
    // A position between whole twips. The bounds are compared exactly at the end, so rounding on
    // the way there or back would show.
    group->SetPosition({0.25, 0.5});
    const CDoubleRect before = group->GetBoundsInParent();
    Scene().SelectChildObject(group);
    // With the box inside the group selected, the pen draws into the group. Its child count goes
    // from one to two and back when the path is deleted.
    group->SelectChildObject(box);
    Choose(ToolId::Pen);
    Click({100, 100});
    Click({150, 100});
    TypeKey(Qt::Key_Escape);
    ASSERT_EQ(group->GetChildCount(), 2);
    Click({100, 100}, kAlt);
    TypeKey(Qt::Key_Delete);
    ASSERT_EQ(group->GetChildCount(), 1);
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Delete path from " + group->GetDisplayName());
    // The middle of what is left, and nothing on the stage moves.
    EXPECT_FALSE(group->MoveOriginToRefPoint());
    EXPECT_EQ(group->GetBoundsInParent(), before);
}

TEST_F(DrawingTools, APenPressOnAVertexLeavesTheShiftCentreAtTheVertexPlacedLast)
{
    Choose(ToolId::Pen);
    for (const QPointF point : {QPointF(100, 100), QPointF(200, 100), QPointF(200, 200)})
        Click(point);
    // Picks up the middle vertex; the path still grows from (200, 200), and Shift turns about it.
    Click({200, 100}, kAlt);
    ASSERT_TRUE(document.GetUndoList().GetUndoDescription().startsWith("Select vertex in "));
    // From (200, 200) the pointer is (60, 50) away. Shift makes that diagonal with the longer side
    // as length, which gives (260, 260).
    Click({260, 250}, kShift);
    std::vector<QPointF> vertices = Vertices(0);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices.back(), QPointF(260, 260));
    // Shift on a vertex puts the new one exactly on it.
    Click({202, 101}, kShift);
    vertices = Vertices(0);
    ASSERT_EQ(vertices.size(), 5u);
    EXPECT_EQ(vertices.back(), QPointF(200, 100));
}

// On a grid of 10, Shift takes a vertex exactly where it is, and a point of an edge snapped like any other press.
TEST_F(DrawingTools, ShiftStartsAPenPathOnAVertexExactlyAndOnAnEdgeAtTheSnappedPoint)
{
    const struct {
        double y;
        QPointF press;
        QPointF start;
    } presses[] = {{103, {204, 104}, {203, 103}}, {203, {153, 204}, {150, 200}}};
    for (const auto& [y, press, start] : presses) {
        SCOPED_TRACE(y);
        // Fresh settings have the grid switched off, so the first path can be laid off the grid,
        // at y = 103 or 203. Snapping is turned on for the press under test.
        GridSettings settings;
        settings.spacing = {10, 10};
        Movie().SetGridSettings(settings);
        Choose(ToolId::Pen);
        Click({103, y});
        Click({203, y});
        TypeKey(Qt::Key_Escape);
        settings.snapToGrid = true;
        Movie().SetGridSettings(settings);
        // The first press is near the vertex (203, 103) and starts exactly there, although the
        // grid would give (200, 100). The second is on the edge at y = 203, and (153, 204) is
        // snapped to (150, 200).
        Click(press, kShift);
        EXPECT_EQ(Vertices(0), std::vector<QPointF>{start});
        TypeKey(Qt::Key_Escape);
    }
}

TEST_F(DrawingTools, SpaceRightAfterAPenPressCarriesTheVertexOnlyAsFarAsThePointer)
{
    // On a grid of 10 the press and the step are both snapped: the vertex goes by whole steps.
    const struct {
        bool grid;
        QPointF press;
        QPointF to;
    } carries[] = {{false, {200, 100}, {210, 110}}, {true, {202, 101}, {211, 109}}};
    for (const auto& [grid, press, to] : carries) {
        SCOPED_TRACE(grid);
        GridSettings settings;
        settings.spacing = {10, 10};
        settings.snapToGrid = grid;
        Movie().SetGridSettings(settings);
        Choose(ToolId::Pen);
        for (const QPointF point : {QPointF(100, 100), QPointF(200, 100), QPointF(300, 100)})
            Click(point);
        // Alt picks up the middle vertex, which a plain press would delete. Space follows before
        // any drag step, so the distance has to be counted from the press itself.
        Press(press, kAlt);
        KeyDown(Qt::Key_Space);
        MoveTo(to);
        Release(to);
        KeyUp(Qt::Key_Space);
        TypeKey(Qt::Key_Escape);
        // Without the grid the pointer goes by (10, 10). With it, the press counts as (200, 100)
        // and the step as (210, 110), so the vertex goes by the same amount and not by the raw (9,
        // 8).
        EXPECT_EQ(Vertices(0)[1], QPointF(210, 110));
    }
}

// Closing joins the two ends of one path only. The end of another open path takes over from the path in progress.
TEST_F(DrawingTools, APenPressOnTheEndOfAnotherPathEndsThisOneAndContinuesThatOne)
{
    Choose(ToolId::Pen);
    Click({100, 100});
    Click({200, 100});
    TypeKey(Qt::Key_Escape);
    Click({100, 200});
    Click({200, 200});
    Scene().SelectAllChildren();
    // The cursor already tells the two apart: the end of the other path offers to join, the start
    // of the path in progress to close.
    EXPECT_EQ(CursorAt({100, 100}), StageCursor::PenJoin);
    EXPECT_EQ(CursorAt({100, 200}), StageCursor::PenClose);
    Click({100, 100});
    Click({50, 50});
    ASSERT_EQ(Children(), 2);
    // The path in progress, in front at position 0, stays open with its two vertices. The older
    // one has been taken up at its start, so the new vertex (50, 50) is put before its first.
    EXPECT_EQ(Vertices(0).size(), 2u);
    EXPECT_FALSE(Shape(0).GetShapeCore().GetLayer(0)->IsClosed());
    EXPECT_EQ(Vertices(1), (std::vector<QPointF>{{50, 50}, {100, 100}, {200, 100}}));
}

// Deleting the end in progress steps the path back to the vertex before it; a path grown at its start closes there.
TEST_F(DrawingTools, APenPathStepsBackOverADeletedEndAndClosesAtTheStartItGrewFrom)
{
    Choose(ToolId::Pen);
    for (const QPointF point : {QPointF(100, 100), QPointF(200, 100), QPointF(200, 200)})
        Click(point);
    TypeKey(Qt::Key_Delete);
    EXPECT_TRUE(document.GetUndoList().GetUndoDescription().startsWith("Delete vertex from "));
    Click({300, 100});
    ASSERT_EQ(Children(), 1);
    // The new edge leaves from (200, 100), the vertex before the deleted one.
    EXPECT_EQ(Vertices(0), (std::vector<QPointF>{{100, 100}, {200, 100}, {300, 100}}));

    TypeKey(Qt::Key_Escape);
    Click({100, 100});
    Click({50, 150});
    // Taken up at its start, the path grows at the front: (50, 150) becomes the first vertex and
    // the others follow in their old order.
    EXPECT_EQ(Vertices(0), (std::vector<QPointF>{{50, 150}, {100, 100}, {200, 100}, {300, 100}}));
    Click({300, 100});
    ASSERT_EQ(Children(), 1);
    const CShapeWithStyle& layer = *Shape(0).GetShapeCore().GetLayer(0);
    EXPECT_TRUE(layer.IsClosed());
    // The path was closed by a press on its far end, and the list now begins and ends at that
    // point. The order of the vertices in between has not changed.
    EXPECT_EQ(Vertices(0), (std::vector<QPointF>{{300, 100}, {50, 150}, {100, 100}, {200, 100}, {300, 100}}));
    EXPECT_TRUE(document.GetUndoList().GetUndoDescription().startsWith("Close shape for "));
    EXPECT_NE(Shape(0).GetShapeCore().GetFirstFillStyle(), nullptr);
    // The next press starts a new path.
    Click({400, 300});
    EXPECT_EQ(Children(), 2);
}

// While a path grows at its start, a deleted vertex hands the selection to the edge arriving at it: the vertex next to
// the start has none, and the start of a closed path passes it over to the vertex before the seam.
TEST_F(DrawingTools, DeletingAVertexOfAPathGrowingAtItsStartSelectsTheEdgeBehindIt)
{
    // Lists the anchors of the selected points in stage pixels. It reads them through the matrix
    // of shape 0, so the selected points must belong to that shape.
    const auto selected = [&] {
        std::vector<QPointF> points;
        for (const CShapeRecord* record : GetSelectedPoints(Movie())) {
            const CDoublePoint point = Shape(0).GetSceneMatrix(true).TransformPoint(record->GetAnchor());
            points.push_back((point / kTwipsPerPixel).ToPointF());
        }
        return points;
    };
    Choose(ToolId::Pen);
    for (const QPointF point : {QPointF(100, 100), QPointF(200, 100), QPointF(300, 100), QPointF(400, 100)})
        Click(point);
    TypeKey(Qt::Key_Escape);
    Click({100, 100});
    // The click on the start has taken the path up there, and this one deletes the second vertex.
    // The selection would pass to the edge arriving at the vertex before it, but that is the
    // start, which is only a move.
    Click({200, 100});
    ASSERT_EQ(Vertices(0), (std::vector<QPointF>{{100, 100}, {300, 100}, {400, 100}}));
    EXPECT_TRUE(selected().empty());

    Click({50, 150});
    Click({400, 100});
    ASSERT_TRUE(Shape(0).GetShapeCore().GetLayer(0)->IsClosed());
    // Closing at (400, 100) has made that point the start and the end of the path. When it is
    // deleted, the last vertex before the seam, (300, 100), becomes the selected one.
    TypeKey(Qt::Key_Delete);
    EXPECT_EQ(selected(), (std::vector<QPointF>{{300, 100}}));
}

// The joint that closing has shaped keeps its handles on show, and Alt takes one of them without starting a path.
TEST_F(DrawingTools, AltTakesAHandleOfTheJointThatThePenHasJustClosed)
{
    // Gives the handle at the end of the closing edge, on the side where the path arrives. A
    // straight edge has none, so its anchor stands in.
    const auto closingHandle = [&] {
        const CShapeWithStyle& layer = *Shape(0).GetShapeCore().GetLayer(0);
        const CEdge& closing = *layer.GetAt(layer.GetCount() - 1)->AsEdge();
        const QPoint handle = closing.IsCubic() ? closing.ControlPoints()[1] : closing.GetAnchor();
        return (Shape(0).GetSceneMatrix(true).TransformPoint(handle) / kTwipsPerPixel).ToPointF();
    };
    Choose(ToolId::Pen);
    for (const QPointF point : {QPointF(100, 100), QPointF(200, 100), QPointF(150, 200)})
        Click(point);
    Press({100, 100});
    // Dragging from the first vertex to (140, 100) shapes the joint as it closes: the handle on
    // the far side mirrors the pointer, 40 px to the left, at (60, 100).
    MoveTo({120, 100});
    MoveTo({140, 100});
    Release({140, 100});
    ASSERT_TRUE(Shape(0).GetShapeCore().GetLayer(0)->IsClosed());
    ASSERT_EQ(closingHandle(), QPointF(60, 100));

    EXPECT_EQ(CursorAt({60, 100}, kAlt), StageCursor::PenCorner);
    Press({60, 100}, kAlt);
    MoveTo({60, 120}, kAlt);
    MoveTo({60, 140}, kAlt);
    Release({60, 140}, kAlt);
    EXPECT_EQ(Children(), 1);
    EXPECT_EQ(closingHandle(), QPointF(60, 140));
    // Still the closed triangle, with its start listed twice: the Alt drag moved a handle and
    // added no vertex.
    EXPECT_EQ(Vertices(0).size(), 4u);

    // The next press starts a path where it is made: Shift has no vertex in progress to line it up with.
    Click({300, 250}, kShift);
    ASSERT_EQ(Children(), 2);
    EXPECT_EQ(Vertices(0), std::vector<QPointF>{QPointF(300, 250)});
}

// A path taken up again at one of its ends grows from there, and Shift lines the next vertex up with that end.
TEST_F(DrawingTools, ShiftLinesUpWithTheEndFromWhichAPenPathIsTakenUpAgain)
{
    Choose(ToolId::Pen);
    for (const QPointF point : {QPointF(100, 100), QPointF(200, 100), QPointF(200, 200)})
        Click(point);
    TypeKey(Qt::Key_Escape);
    Click({100, 100});
    // From (100, 100) the pointer is (-60, 25) away, which Shift makes level: the vertex goes to
    // (40, 100). Measured from the other end, (200, 200), the result would be different.
    Click({40, 125}, kShift);
    EXPECT_EQ(Vertices(0), (std::vector<QPointF>{{40, 100}, {100, 100}, {200, 100}, {200, 200}}));

    // Also after the tool was chosen again, when no press has been made yet.
    Choose(ToolId::Select);
    Choose(ToolId::Pen);
    Click({200, 200});
    // From (200, 200) the step is (30, 90), which Shift makes upright, so the vertex goes to (200,
    // 290).
    Click({230, 290}, kShift);
    EXPECT_EQ(Vertices(0).back(), QPointF(200, 290));
}

// The handle of the next segment shows while the end it leaves is the selected point.
TEST_F(DrawingTools, ThePendingHandleOfAPenPathHidesWhileAnotherOfItsVerticesIsSelected)
{
    Choose(ToolId::Pen);
    Click({100, 100});
    Press({200, 100});
    MoveTo({200, 130});
    MoveTo({200, 160});
    Release({200, 160});
    // An empty point gives the colour of the stage, against which the handle's pixel at (200, 160)
    // is compared.
    const QColor paper = ColorAt({300, 300});
    EXPECT_NE(ColorAt({200, 160}), paper);

    const CEdge& edge = *Shape(0).GetShapeCore().GetLayer(0)->GetAt(1)->AsEdge();
    const CDoublePoint middle = Shape(0).GetSceneMatrix(true).TransformPoint(edge.PointAt(0.5)) / kTwipsPerPixel;
    // A click on the middle of the bent edge inserts a vertex there and selects it. The open end
    // loses the selection, and its pending handle is no longer painted.
    Click(middle.ToPointF());
    ASSERT_EQ(Vertices(0).size(), 3u);
    EXPECT_EQ(ColorAt({200, 160}), paper);
    // Hiding the handle has not ended the path: the next click still adds a vertex at its end.
    Click({300, 100});
    EXPECT_EQ(Vertices(0).back(), QPointF(300, 100));
}

TEST_F(DrawingTools, ThePenCursorTellsWhatAPressWouldDo)
{
    Choose(ToolId::Pen);
    for (const QPointF point : {QPointF(100, 100), QPointF(200, 100), QPointF(200, 200)})
        Click(point);
    TypeKey(Qt::Key_Escape);
    // Between paths, an end offers to continue, a middle vertex to be deleted and an edge to take
    // a new vertex. Shift turns the last two into the start of a new path but leaves the end as it
    // is, and Alt on the middle vertex offers to make a corner.
    const struct {
        QPointF point;
        Keys keys;
        StageCursor cursor;
    } idle[] = {
        {{100, 100}, {}, StageCursor::PenContinue},  {{100, 100}, kShift, StageCursor::PenContinue},
        {{200, 100}, {}, StageCursor::PenDelete},    {{200, 100}, kAlt, StageCursor::PenCorner},
        {{200, 100}, kShift, StageCursor::PenStart}, {{150, 100}, {}, StageCursor::PenInsert},
        {{150, 100}, kShift, StageCursor::PenStart}, {{400, 300}, {}, StageCursor::PenStart},
    };
    for (const auto& [point, keys, cursor] : idle)
        EXPECT_EQ(CursorAt(point, keys), cursor) << point.x() << "," << point.y() << " " << keys;
    // This takes the path up at its last vertex. From then on the other end closes it, and its own
    // end can be turned into a corner.
    Click({200, 200});
    EXPECT_EQ(CursorAt({100, 100}), StageCursor::PenClose);
    EXPECT_EQ(CursorAt({200, 200}), StageCursor::PenCorner);
    EXPECT_EQ(CursorAt({400, 300}), StageCursor::Pen);
}

TEST_F(DrawingTools, ThePenShowsTheEditedSymbolCursorOnlyInTheEditorOfASingleSymbol)
{
    Choose(ToolId::Pen);
    Click({100, 100});
    Click({200, 100});
    TypeKey(Qt::Key_Escape);
    // A scene that takes no new objects still shows where a path would start.
    Scene().SetReadOnlyChildren(true);
    EXPECT_EQ(CursorAt({300, 300}), StageCursor::PenStart);
    Scene().SetReadOnlyChildren(false);

    Choose(ToolId::Select);
    // A copy of the path is opened alone in the symbol editor. The same empty point then shows the
    // cursor for the edited symbol in place of the one for starting a path.
    Movie().OpenInSymbolEditor(*Child(0).DuplicateNamed("stroke"));
    ShowAt(1);
    Choose(ToolId::Pen);
    EXPECT_EQ(CursorAt({300, 300}), StageCursor::EditedSymbol);
}

TEST_F(DrawingTools, SpaceCarriesTheVertexBeingShapedWithItsHandle)
{
    Choose(ToolId::Pen);
    Click({100, 100});
    Press({200, 100});
    MoveTo({230, 130});
    MoveTo({250, 150});
    const CShapeWithStyle& layer = *Shape(0).GetShapeCore().GetLayer(0);
    // The edge is looked up during the drag and read again after the release, so the tool has to
    // go on changing this same record and must not put a new one in its place.
    const CEdge& edge = *layer.GetAt(1)->AsEdge();
    ASSERT_TRUE(edge.IsCubic());
    const QPoint start = layer.GetAt(0)->GetAnchor();
    const QPoint anchor = edge.GetAnchor();
    const QPoint handle = edge.ControlPoints()[1] - anchor;
    // The pointer is (50, 50) from the vertex. The handle into the vertex is its mirror image,
    // (-50, -50).
    EXPECT_EQ(handle, QPoint(-50, -50) * kTwipsPerPixel);

    KeyDown(Qt::Key_Space);
    MoveTo({270, 170});
    KeyUp(Qt::Key_Space);
    Release({270, 170});
    // Anchor and handle have gone the same (20, 20), so the handle's offset from the vertex is
    // unchanged. The first vertex must stay, which shows that the path as a whole was not carried.
    EXPECT_EQ(edge.GetAnchor() - anchor, QPoint(20, 20) * kTwipsPerPixel);
    EXPECT_EQ(edge.ControlPoints()[1] - edge.GetAnchor(), handle);
    EXPECT_EQ(layer.GetAt(0)->GetAnchor(), start);
}

TEST_F(DrawingTools, APenDragBendsTheEdgeIntoTheVertexAndAnAltDragOfTheHandleTurnsOnlyTheNextEdge)
{
    const auto inPixels = [&](const QPoint& stored) {
        return (Shape(0).GetSceneMatrix(true).TransformPoint(stored) / kTwipsPerPixel).ToPointF();
    };
    // Looks the layer up at each call, so that the checks read the shape as it is after the step
    // just made.
    const auto layer = [&]() -> CShapeWithStyle& { return *Shape(0).GetShapeCore().GetLayer(0); };
    Choose(ToolId::Pen);
    Click({100, 100});
    Press({200, 100});
    MoveTo({230, 130});
    MoveTo({250, 150});
    Release({250, 150});
    const CEdge& into = *layer().GetAt(1)->AsEdge();
    ASSERT_TRUE(into.IsCubic());
    EXPECT_EQ(inPixels(into.ControlPoints()[1]), QPointF(150, 50));

    // The pending handle of the open end, taken with Alt: only the next edge's start follows, the vertex is a cusp.
    const int undos = Undos();
    Press({250, 150}, kAlt);
    MoveTo({255, 120});
    MoveTo({260, 100});
    Release({260, 100});
    EXPECT_EQ(Undos(), undos + 1);
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Change Tangent " + Shape(0).GetDisplayName());
    EXPECT_TRUE(layer().GetAt(1)->IsCusp());
    // The handle into the vertex stays at (150, 50), where the first drag had mirrored it. A
    // smooth vertex would have turned it along with the other.
    EXPECT_EQ(inPixels(layer().GetAt(1)->AsEdge()->ControlPoints()[1]), QPointF(150, 50));
    Click({300, 100});
    const CEdge& next = *layer().GetAt(2)->AsEdge();
    ASSERT_TRUE(next.IsCubic());
    // The handle had no edge to belong to when it was moved. It was kept until this click made
    // one, and is now that edge's first control point.
    EXPECT_EQ(inPixels(next.ControlPoints()[0]), QPointF(260, 100));
}

TEST_F(DrawingTools, ADragFromThePathsFirstPointBendsOnlyTheFirstEdgeAndLeavesThatPointACorner)
{
    const auto inPixels = [&](const QPoint& stored) {
        return (Shape(0).GetSceneMatrix(true).TransformPoint(stored) / kTwipsPerPixel).ToPointF();
    };
    Choose(ToolId::Pen);
    // There is no edge yet that could hold the handle, so it waits for the next click and then
    // becomes the first control point of the first edge. The point itself has nothing arriving at
    // it and stays a cusp.
    Drag({100, 100}, {130, 70});
    Click({200, 100});
    const CShapeWithStyle& layer = *Shape(0).GetShapeCore().GetLayer(0);
    ASSERT_EQ(layer.GetCount(), 2);
    EXPECT_TRUE(layer.GetAt(0)->IsCusp());
    const CEdge& first = *layer.GetAt(1)->AsEdge();
    ASSERT_TRUE(first.IsCubic());
    EXPECT_EQ(inPixels(first.ControlPoints()[0]), QPointF(130, 70));
}

TEST_F(DrawingTools, APickedUpVertexPullsOutSymmetricHandlesInTheStepOfPickingItUp)
{
    const auto inPixels = [&](const QPoint& stored) {
        return (Shape(0).GetSceneMatrix(true).TransformPoint(stored) / kTwipsPerPixel).ToPointF();
    };
    const auto layer = [&]() -> const CShapeWithStyle& { return *Shape(0).GetShapeCore().GetLayer(0); };
    Choose(ToolId::Pen);
    Click({100, 100});
    Drag({200, 100}, {250, 150});
    Click({300, 100});
    TypeKey(Qt::Key_Escape);
    // Copies of both handles beside the middle vertex, taken before the press changes them, to be
    // compared after the undo.
    const QPoint into = layer().GetAt(1)->AsEdge()->ControlPoints()[1];
    const QPoint out = layer().GetAt(2)->AsEdge()->ControlPoints()[0];
    const int undos = Undos();
    // The press draws both handles in onto the vertex, and the drag pulls them out again.
    Press({200, 100}, kAlt);
    for (const QPointF point : {QPointF(210, 120), QPointF(230, 130), QPointF(250, 100)})
        MoveTo(point);
    Release({250, 100});
    EXPECT_EQ(Undos(), undos + 1);
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Select vertex in " + Shape(0).GetDisplayName());
    ASSERT_TRUE(layer().GetAt(1)->IsCubic() && layer().GetAt(2)->IsCubic());
    EXPECT_TRUE(layer().GetAt(1)->IsSymmetrical());
    // About the vertex at (200, 100) the handle pulled out to (250, 100) has its mirror image at
    // (150, 100).
    EXPECT_EQ(inPixels(layer().GetAt(1)->AsEdge()->ControlPoints()[1]), QPointF(150, 100));
    EXPECT_EQ(inPixels(layer().GetAt(2)->AsEdge()->ControlPoints()[0]), QPointF(250, 100));

    // Picking up and pulling out were one step, so a single undo brings both old handles back.
    document.Undo();
    EXPECT_EQ(layer().GetAt(1)->AsEdge()->ControlPoints()[1], into);
    EXPECT_EQ(layer().GetAt(2)->AsEdge()->ControlPoints()[0], out);
}

// Grouping as a shape moves the layers of the path being drawn into a new shape and deletes the old one: the open
// end lives on without its shape. The pen lets go of it, and the next click starts a new path.
TEST_F(DrawingTools, ThePenLetsGoOfAPathWhoseShapeWasMergedIntoAnother)
{
    Choose(ToolId::Rectangle);
    Drag({300, 200}, {360, 260});
    Choose(ToolId::Pen);
    Click({100, 100});
    Click({200, 100});
    ASSERT_EQ(Children(), 2);
    Scene().SelectAllChildren();
    ASSERT_TRUE(GroupSelectionAsShape(Movie(), false));
    ASSERT_EQ(Children(), 1);
    // The path that was being drawn is now layer 1 of the merged shape. Its record count must be
    // the same after the next clicks, which would otherwise have lengthened it.
    const int records = Shape(0).GetShapeCore().GetLayer(1)->GetCount();
    MoveTo({250, 150});
    Click({250, 150});
    Click({250, 200});
    ASSERT_EQ(Children(), 2);
    // The new path is in front, so the merged shape has moved to position 1.
    EXPECT_EQ(Shape(1).GetShapeCore().GetLayer(1)->GetCount(), records);
    EXPECT_EQ(Shape(0).GetShapeCore().GetLayer(0)->GetCount(), 2);
}

TEST_F(DrawingTools, DraggingTheMiddleOfAQuadraticEdgeMovesItsControlPointTwiceAsFar)
{
    AddBoxAt({100, 100, 100, 60});
    DoubleClick({120, 120});
    ASSERT_EQ(workspace.GetSelectMode(), SelectMode::Subselection);
    // The top edge, from (100, 100) to (200, 100).
    CEdge* top = nullptr;
    for (int index = 0; index < Shape(0).GetShapeCore().GetLayer(0)->GetCount(); ++index) {
        // An edge stores only its end and begins where the record before it ends. Both ends are
        // therefore tested for y = 100, and a record without a predecessor is passed over.
        CShapeRecord* record = Shape(0).GetShapeCore().GetLayer(0)->GetAt(index);
        const QPoint end = ToPixel(Child(0).GetMatrix().TransformPoint(record->GetPoint(0)));
        if (record->IsEdge() && end.y() == 100 && record->GetPrevRecord() &&
            ToPixel(Child(0).GetMatrix().TransformPoint(record->GetPrevRecord()->GetPoint(0))).y() == 100)
            top = record->AsEdge();
    }
    ASSERT_NE(top, nullptr);
    // The control point 40 px above the edge puts the middle of the curve 20 px above it, away from the point.
    top->MakeQuadratic();
    top->SetPoint(1, top->GetPoint(1) + CDoublePoint(0, -40 * kTwipsPerPixel));
    const CDoublePoint control = Child(0).GetMatrix().TransformPoint(top->GetPoint(1)).Scaled(1.0 / kTwipsPerPixel);
    ASSERT_NEAR(control.y, 60, 0.5);

    const int undos = Undos();
    // The drag takes hold of the curve's middle at y = 80 and moves it up by 10. The middle goes
    // half as far as the control point, so that one has to go 20 px, from y = 60 to 40.
    Drag({150, 80}, {150, 70});
    EXPECT_EQ(Undos(), undos + 1);
    const CDoublePoint moved = Child(0).GetMatrix().TransformPoint(top->GetPoint(1)).Scaled(1.0 / kTwipsPerPixel);
    EXPECT_NEAR(moved.x, control.x, 0.5);
    EXPECT_NEAR(moved.y, control.y - 20, 0.5);
}

TEST_F(DrawingTools, AMotionPathClickAddsAnEffectAsLongAsTheWayAndTheObjectFollowsIt)
{
    AddBoxAt({100, 100, 40, 40});
    Click({120, 120});
    ASSERT_EQ(Scene().GetCurrentChildSymbol(), &Child(0));
    auto& object = static_cast<CSymbolObj&>(Child(0));
    const CDoublePoint start = object.GetMatrixAtFrame(0).GetTranslation();

    Choose(ToolId::MotionPath);
    const int undos = Undos();
    Click({220, 120});
    EXPECT_EQ(Undos(), undos + 1);
    const CEffectObj* effect = object.GetFirstEffect();
    ASSERT_NE(effect, nullptr);
    // The way is 100 px, and at the default keyframe spacing each 10 px take one frame.
    EXPECT_EQ(effect->GetDuration(), 10);
    const double way = 100 * kTwipsPerPixel;
    EXPECT_NEAR(object.GetMatrixAtFrame(effect->GetSettledFrame()).GetTranslation().x - start.x, way, 1);
    // On the way the object lies between the two points, further on at each frame.
    double last = start.x;
    // Looks at the frames strictly between the two ends. Each must lie further right than the one
    // before and on the same level, and the last one still short of the target.
    for (int frame = effect->GetStartFrame() + 1; frame < effect->GetSettledFrame(); ++frame) {
        const CDoublePoint at = object.GetMatrixAtFrame(frame).GetTranslation();
        EXPECT_GT(at.x, last) << frame;
        EXPECT_NEAR(at.y, start.y, 1) << frame;
        last = at.x;
    }
    EXPECT_LT(last, start.x + way);
}

TEST_F(DrawingTools, AMotionPathKeyframeShowsItsPlaceInThePositionPaneAtOnce)
{
    AddBoxAt({100, 100, 40, 40});
    Click({120, 120});
    Choose(ToolId::MotionPath);
    int repaints = workspace.statusRepaints;
    Press({220, 130});
    // The press alone already places the keyframe and shows its position. The repaint counter is
    // compared too, since a new value does not reach the screen unless the pane is repainted.
    EXPECT_EQ(workspace.GetStatusValues().stagePosition, CDoublePoint(220, 130));
    EXPECT_GT(workspace.statusRepaints, repaints);
    // So does the drag that carries the keyframe on.
    repaints = workspace.statusRepaints;
    MoveTo({240, 150});
    EXPECT_EQ(workspace.GetStatusValues().stagePosition, CDoublePoint(240, 150));
    EXPECT_GT(workspace.statusRepaints, repaints);
    Release({240, 150});
}

TEST_F(DrawingTools, UnderTheMotionPathToolHandlesAreOfferedOnlyWhileCtrlIsHeld)
{
    AddBoxAt({100, 100, 40, 40});
    Click({120, 120});
    Choose(ToolId::MotionPath);
    // The left edge of the top left handle.
    const auto handlePen = [&] { return Paint().pixelColor(InView(QPoint(100, 100)) - QPoint(3, 0)); };
    // The colour that a handle's outline has while it can be grabbed. Only Ctrl brings it out,
    // because a plain press of this tool sets a keyframe.
    const QColor offered = OptionColor(GetOptionHighlightColor());
    EXPECT_NE(handlePen(), offered);
    KeyDown(Qt::Key_Control, kCtrl);
    EXPECT_EQ(handlePen(), offered);
    // Space with Ctrl lends the magnifier; Ctrl is still held.
    KeyDown(Qt::Key_Space, kCtrl);
    ASSERT_TRUE(IsCtrlAndSpaceOverride());
    EXPECT_EQ(handlePen(), offered);
    KeyUp(Qt::Key_Space, kCtrl);
    // Space went up first with Ctrl still down. The offer ends here, when Ctrl itself is let go.
    KeyUp(Qt::Key_Control);
    EXPECT_NE(handlePen(), offered);
}

TEST_F(DrawingTools, WithoutACurrentObjectTheMotionPathToolPicksTheOnePressed)
{
    AddBoxAt({100, 100, 40, 40});
    Scene().DeselectAll();
    auto& object = static_cast<CSymbolObj&>(Child(0));
    const CDoublePoint position = object.GetPosition();
    Choose(ToolId::MotionPath);
    const int undos = Undos();
    // With nothing current, the press spends itself on picking the object. The rest of the drag
    // neither moves it nor sets a keyframe, so there is no undo step either.
    Drag({120, 120}, {180, 120});
    EXPECT_EQ(Scene().GetCurrentChildSymbol(), &object);
    EXPECT_EQ(object.GetFirstEffect(), nullptr);
    EXPECT_EQ(Undos(), undos);
    EXPECT_EQ(object.GetPosition(), position);

    // Now that the object is current, the same tool adds an effect.
    Click({220, 120});
    EXPECT_NE(object.GetFirstEffect(), nullptr);
    EXPECT_EQ(Undos(), undos + 1);
}

TEST_F(DrawingTools, MotionPathStepsTakeRoundedFramesAndAltMakesTheirKeyframeSharp)
{
    AddBoxAt({100, 100, 40, 40});
    Click({120, 120});
    auto& object = static_cast<CSymbolObj&>(Child(0));
    Choose(ToolId::MotionPath);
    Click({135, 120});
    const CEffectObj& first = *object.GetFirstEffect();
    // 15 px at 10 px a frame are 1.5 frames, rounded up to 2. The 40 px of the next step give 4.
    EXPECT_EQ(first.GetDuration(), 2);
    EXPECT_EQ(Scene().GetCurrentFrame(), first.GetSettledFrame());
    EXPECT_TRUE(first.GetSettings().smoothMotionPathAtKeyframe);

    Click({135, 160}, kAlt);
    const CEffectObj* second = first.GetNextEffect();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetStartFrame(), first.GetEndFrame());
    EXPECT_EQ(second->GetDuration(), 4);
    EXPECT_FALSE(second->GetSettings().smoothMotionPathAtKeyframe);
    // Alt also takes the smoothing from the keyframe that the step starts at, which was smooth
    // until then.
    EXPECT_FALSE(first.GetSettings().smoothMotionPathAtKeyframe);
    EXPECT_EQ(Scene().GetCurrentFrame(), second->GetSettledFrame());
}

// A step too short for a whole frame still takes the one frame an effect lasts at least, and moves the object on.
TEST_F(DrawingTools, AMotionPathStepShorterThanAFrameMovesOnlyItsOwnKeyframe)
{
    AddBoxAt({100, 100, 40, 40});
    Click({120, 120});
    auto& object = static_cast<CSymbolObj&>(Child(0));
    const double start = object.GetMatrixAtFrame(0).GetTranslation().x;
    Choose(ToolId::MotionPath);
    Click({135, 120});
    Click({139, 120});
    const CEffectObj& first = *object.GetFirstEffect();
    ASSERT_NE(first.GetNextEffect(), nullptr);
    // 4 px are 0.4 frames, which would round to none, so the lower limit of one frame applies.
    EXPECT_EQ(first.GetNextEffect()->GetDuration(), 1);
    // The first keyframe stays at 15 px. Only the end of the second effect lies at 15 + 4 = 19,
    // and the object remains there in later frames.
    EXPECT_NEAR(first.GetEndMatrix().GetTranslation().x - start, 15 * kTwipsPerPixel, 1);
    EXPECT_NEAR(object.GetMatrixAtFrame(100).GetTranslation().x - start, 19 * kTwipsPerPixel, 1);
}

TEST_F(DrawingTools, EscapeOrADoubleClickEndsTheMotionPathTool)
{
    AddBoxAt({100, 100, 40, 40});
    Click({120, 120});
    Choose(ToolId::MotionPath);
    KeyDown(Qt::Key_Escape);
    // Pressing the key changes nothing: the tool ends when the key is let go.
    EXPECT_EQ(workspace.GetCurrentToolId(), ToolId::MotionPath);
    KeyUp(Qt::Key_Escape);
    EXPECT_EQ(workspace.GetCurrentToolId(), ToolId::Select);

    // While Ctrl lends the select tool, the key is the select tool's, and the motion path goes on afterwards.
    Choose(ToolId::MotionPath);
    KeyDown(Qt::Key_Control, kCtrl);
    ASSERT_TRUE(IsToolOverrideActive());
    // Only the release is sent, since that is the part of the key that would end the motion path
    // tool.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, kCtrl);
    QApplication::sendEvent(&View(), &release);
    EXPECT_TRUE(release.isAccepted());
    KeyUp(Qt::Key_Control);
    EXPECT_EQ(workspace.GetCurrentToolId(), ToolId::MotionPath);

    Choose(ToolId::MotionPath);
    // The first click of the pair acts as a click of the tool; the double click then hands over to
    // the select tool.
    DoubleClick({220, 120});
    EXPECT_EQ(workspace.GetCurrentToolId(), ToolId::Select);
}

TEST_F(DrawingTools, TheObjectFollowsItsMotionPathInPreview)
{
    AddBoxAt({100, 100, 40, 40});
    Click({120, 120});
    Choose(ToolId::MotionPath);
    Click({220, 120});
    workspace.SetCurrentTool(ToolId::Select);
    Scene().SetCurrentFrame(0, true);
    ASSERT_TRUE(RunCommand(ID_PLAY_MOVIE));
    ASSERT_TRUE(View().IsPreviewing());
    StagePreview& player = *View().GetPreview();
    player.StreamChunk();
    // Frame by frame the box goes right by 10 px.
    for (int frame = 1; frame < 10; ++frame) {
        player.Control().StepFrame();
        player.Poll();
        // The centre starts at x = 120 and goes 10 px further with each frame. The box is 40 wide,
        // so a point 25 px to the left of the centre lies just outside it and must be white again.
        const double centre = 120 + 10 * frame;
        EXPECT_EQ(ColorAt({centre, 120}), Qt::red) << frame;
        EXPECT_EQ(ColorAt({centre - 25, 120}), Qt::white) << frame;
    }
    ASSERT_TRUE(RunCommand(ID_PLAY_STOP));
    Movie().EndDirectEditing();
    // The download is reached by reference and lives longer than this case, so it is emptied for
    // the next one.
    GetPreviewDownload() = {};
}

// As under the select tool, a key typed with an object selected opens its properties.
TEST_F(DrawingTools, TypingUnderTheMotionPathToolOpensThePropertiesOfTheSelection)
{
    AddBoxAt({100, 100, 40, 40});
    Click({120, 120});
    Choose(ToolId::MotionPath);
    // The panel may not exist before it is first opened, which counts as not shown.
    const auto shown = [&] {
        const QWidget* panel = workspace.FindPanel(PanelId::Properties);
        return panel && panel->isVisible();
    };
    ASSERT_FALSE(shown());
    TypeKey(Qt::Key_7);
    EXPECT_TRUE(shown());
}

TEST_F(DrawingTools, WithoutKeyframeSpacingAMotionPathStepTakesOneFrame)
{
    Movie().SetKeyframeSpacing(0);
    AddBoxAt({100, 100, 40, 40});
    Click({120, 120});
    Choose(ToolId::MotionPath);
    Click({220, 120});
    auto& object = static_cast<CSymbolObj&>(Child(0));
    ASSERT_NE(object.GetFirstEffect(), nullptr);
    // With a spacing of 0 the length of the way cannot give a duration. The same 100 px that take
    // ten frames by default then take the minimum of one.
    EXPECT_EQ(object.GetFirstEffect()->GetDuration(), 1);
}

TEST_F(DrawingTools, EachToolThatDrawsOrWritesHasAFixedName)
{
    // The names do not follow the tool ids: the pencil is "PenTool" and the pen is "PolyTool".
    // Code that looks tools up by name depends on exactly these strings.
    const std::pair<ToolId, QString> names[] = {
        {ToolId::Rectangle, "RectTool"}, {ToolId::Ellipse, "EllipseTool"}, {ToolId::Line, "LineTool"},
        {ToolId::Pencil, "PenTool"},     {ToolId::Pen, "PolyTool"},        {ToolId::AutoShape, "AutoShapeTool"},
    };
    for (const auto& [id, name] : names) {
        Choose(id);
        const CShapeTool* tool = workspace.GetCurrentTool<CShapeTool>();
        ASSERT_NE(tool, nullptr) << name.toStdString();
        EXPECT_EQ(tool->GetToolName(), name);
    }
    Choose(ToolId::Text);
    EXPECT_EQ(workspace.GetCurrentTool<CTextTool>()->GetToolName(), "TextTool");
}

TEST_F(DrawingTools, TypingIsOneUndoStepAndInputMethodsCommitText)
{
    Choose(ToolId::Text);
    Click({100, 100});
    ASSERT_EQ(Children(), 1);
    auto* text = dynamic_cast<CTextObj*>(&Child(0));
    ASSERT_NE(text, nullptr);
    const int undos = Undos();
    QTest::keyClicks(&View(), "abc");
    EXPECT_EQ(text->GetText(), "abc");
    EXPECT_EQ(Undos(), undos + 1);

    // Text that is still being composed is no part of the document yet. Only the commit string
    // that follows goes into it.
    QInputMethodEvent composing(QStringLiteral("e"), {});
    QApplication::sendEvent(&View(), &composing);
    EXPECT_EQ(static_cast<CTextObj&>(Child(0)).GetText(), "abc");
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("é"));
    QApplication::sendEvent(&View(), &committed);
    EXPECT_EQ(static_cast<CTextObj&>(Child(0)).GetText(), "abcé");

    // The committed letter joined the run that was typed before it, so one undo empties the text.
    document.Undo();
    EXPECT_EQ(static_cast<CTextObj&>(Child(0)).GetText(), "");
}

// With the text tool every text box that is not selected shows its outline, a hidden one too.
TEST_F(DrawingTools, TheTextToolOutlinesEveryUnselectedText)
{
    Choose(ToolId::Text);
    Click({100, 100});
    QTest::keyClicks(&View(), "abc");
    CSymbolObj& text = Child(0);
    Scene().DeselectAll();
    text.SetHideInEditor(true);
    Movie().InvalidateStageView();
    // The outline is detected by comparing whole pictures: the select tool's must differ from this
    // one, and going back to the text tool must bring the same picture again. The text itself is
    // hidden, so its letters do not matter.
    const QImage outlined = Paint();
    Choose(ToolId::Select);
    EXPECT_NE(Paint(), outlined);
    Choose(ToolId::Text);
    EXPECT_EQ(Paint(), outlined);
}

// A text with the caret in it, typed with the text tool at (100, 100).
class TextEditing : public DrawingTools {
protected:
    // Types one key at a time, because a paragraph break has to come from the Return key. The
    // break is stored as a carriage return, which counts as one index in the text. The reference
    // is to the object at position 0; cases that undo fetch it again through Child(0).
    CTextObj& TypeText(const QString& typed)
    {
        Choose(ToolId::Text);
        Click({100, 100});
        for (const QChar character : typed) {
            if (character == u'\r')
                TypeKey(Qt::Key_Return);
            else
                QTest::keyClicks(&View(), QString(character));
        }
        return static_cast<CTextObj&>(Child(0));
    }
    // The middle of the caret, in pixels of the stage.
    QPointF CaretPoint(const CTextObj& text)
    {
        // The stroke is there only while the text has a caret, so this must not be called on a
        // text that is not being edited.
        const auto stroke = *text.GetCaretStroke();
        const CDoublePoint middle = (stroke.front() + stroke.back()) / 2;
        return (text.GetSceneMatrix(true).TransformPoint(middle) / kTwipsPerPixel).ToPointF();
    }
    void SendKey(Qt::Key key, int count, Keys keys = {})
    {
        // One press event that stands for several: the count says how often the key is meant to
        // act. It carries no characters, so it suits keys that move or delete.
        QKeyEvent press(QEvent::KeyPress, key, keys, QString(), false, count);
        QApplication::sendEvent(&View(), &press);
    }
    std::pair<int, int> Selected(const CTextObj& text)
    {
        const TextRange range = text.GetSelectedRange();
        return {range.start, range.end};
    }
    // The timers run on a clock that the test moves on itself. Advancing it fires nothing, so the
    // timers that have come due are dispatched by hand.
    void LetTimeGo(int milliseconds)
    {
        AdvanceClock(milliseconds);
        XTimerImpl::Instance().Dispatch();
    }
};

TEST_F(TextEditing, ADoubleClickSelectsAWordAndAClickThereInTimeThePararaph)
{
    CTextObj& text = TypeText("alpha beta\rgamma");
    TypeKey(Qt::Key_Up);
    TypeKey(Qt::Key_End);
    TypeKey(Qt::Key_Left);
    TypeKey(Qt::Key_Left);
    // Up and End lead to index 10, the end of the first paragraph, and two steps back to index 8,
    // in the middle of "beta".
    const QPointF inBeta = CaretPoint(text);
    const int reach = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const struct {
        QPointF click;
        int wait;
        std::pair<int, int> selected;
    } clicks[] = {
        {inBeta, 0, {0, 10}},
        {inBeta, interval + 10, {8, 8}},
        {inBeta + QPointF(reach + 1, 0), 0, {9, 9}},
    };
    for (const auto& [click, wait, selected] : clicks) {
        SCOPED_TRACE(testing::Message() << click.x() << " after " << wait);
        DoubleClick(inBeta);
        EXPECT_EQ(Selected(text), std::pair(6, 10));
        if (wait)
            LetTimeGo(wait);
        Click(click);
        EXPECT_EQ(Selected(text), selected);
        EXPECT_EQ(CTextTool::GetEditedText(), &text);
    }
    // Away from the text the next click ends the editing, however soon it comes.
    DoubleClick(inBeta);
    Click({500, 400});
    EXPECT_EQ(CTextTool::GetEditedText(), nullptr);
    EXPECT_EQ(Children(), 1);
}

TEST_F(TextEditing, KeysEditByTheirRepeatCountAndTypingRunsAreOneStepUntilTheCaretMoves)
{
    CTextObj& text = TypeText("abcdef");
    const int undos = Undos();
    SendKey(Qt::Key_Backspace, 3);
    EXPECT_EQ(text.GetText(), "abc");
    EXPECT_EQ(Undos(), undos + 1);
    // Moving the caret ends the run. The deletion after it is a step of its own, although both
    // only took letters away.
    SendKey(Qt::Key_Left, 2);
    EXPECT_EQ(text.GetCaret().index, 1);
    SendKey(Qt::Key_Delete, 2);
    EXPECT_EQ(text.GetText(), "a");
    EXPECT_EQ(Undos(), undos + 2);

    QTest::keyClicks(&View(), "xyz");
    EXPECT_EQ(Undos(), undos + 3);
    TypeKey(Qt::Key_Left);
    QTest::keyClicks(&View(), "12");
    // The caret stood before "z" when the digits were typed. The move there has split the typing
    // into two steps, "xyz" and "12".
    EXPECT_EQ(text.GetText(), "axy12z");
    EXPECT_EQ(Undos(), undos + 4);

    // Undo and redo keep the same text in editing, and typing goes on in it.
    TypeKey(Qt::Key_Z, kCtrl);
    TypeKey(Qt::Key_Y, kCtrl);
    EXPECT_EQ(static_cast<CTextObj&>(Child(0)).GetText(), "axy12z");
    ASSERT_EQ(CTextTool::GetEditedText(), &Child(0));
    EXPECT_TRUE(CTextTool::GetEditedText()->IsEditing());
    TypeKey(Qt::Key_Z, kCtrl);
    EXPECT_EQ(static_cast<CTextObj&>(Child(0)).GetText(), "axyz");
    CTextObj* edited = CTextTool::GetEditedText();
    ASSERT_EQ(edited, &Child(0));
    EXPECT_TRUE(edited->IsEditing());
    QTest::keyClicks(&View(), "!");
    // The letter must arrive exactly once. Where the caret stands after the undo is left open.
    EXPECT_EQ(static_cast<CTextObj&>(Child(0)).GetText().count(u'!'), 1);
}

TEST_F(TextEditing, TheArrowsStepByTheRepeatCountAndThePageKeysOnce)
{
    CTextObj& text = TypeText("1\r2\r3\r4\r5\r6\r7\r8\r9");
    text.SetKind(TextKind::Input);
    text.SetUseMargins(true);
    text.SetAutoHeight(false);
    // A field two lines high, with the gutter above and below added, so that a page is much
    // shorter than the nine lines of text.
    text.SetFieldHeight(RoundToInt((text.HeightForLines(2) + 2 * kFieldGutter) / kTwipsPerPixel), true);
    const auto lineAfter = [&](Qt::Key key, int count) {
        text.SelectRange(0, 0);
        text.ScrollToCaret(0);
        SendKey(key, count);
        return text.GetCaret().line;
    };
    const int page = lineAfter(Qt::Key_PageDown, 1);
    ASSERT_GT(page, 0);
    // Three pages must fit before the last line, number 8. Otherwise the end of the text would
    // stop the caret, and one page could not be told from three.
    ASSERT_LT(3 * page, 8);
    EXPECT_EQ(lineAfter(Qt::Key_PageDown, 3), page);
    EXPECT_EQ(lineAfter(Qt::Key_Down, 3), 3);
    text.SelectRange(4, 4);
    // Index 4 is the "3" at the start of the third line, and its end is 5. The repeats must not
    // carry the caret on to later lines.
    SendKey(Qt::Key_End, 3);
    EXPECT_EQ(text.GetCaret().index, 5);
}

TEST_F(TextEditing, ArrowKeysFollowTheFlowOfTheText)
{
    // Index 1 lies in the first line of "ab", "cd"; the second line starts at 3.
    const struct {
        TextFlow flow;
        Qt::Key key;
        Keys keys;
        int line;
        int index;
    } moves[] = {
        {kFlowLeftToRight, Qt::Key_Left, {}, 0, 0},
        {kFlowLeftToRight, Qt::Key_Down, {}, 1, -1},
        {kFlowColumnsLeftwards, Qt::Key_Left, {}, 1, -1},
        {kFlowColumnsLeftwards, Qt::Key_Up, {}, 0, 0},
        {kFlowColumnsLeftwards, Qt::Key_Up, kCtrl, 0, 0},
        {kFlowColumnsLeftwards, Qt::Key_Down, {}, 0, 2},
        {kFlowRightToLeft, Qt::Key_Left, {}, 0, 2},
        {kFlowColumnsRightwards, Qt::Key_Right, {}, 1, -1},
        {kFlowColumnsRightwards, Qt::Key_Right, kShift, 1, -1},
    };
    CTextObj& text = TypeText("ab\rcd");
    for (const auto& [flow, key, keys, line, index] : moves) {
        SCOPED_TRACE(testing::Message() << flow << " " << key << " " << keys);
        text.SetTextFlow(flow);
        text.SelectRange(1, 1);
        TypeKey(key, keys);
        EXPECT_EQ(text.GetCaret().index >= 3, line == 1);
        if (index >= 0)
            EXPECT_EQ(text.GetCaret().index, index);
        // Without Shift the anchor follows the caret, and with Shift it stays at 1. The second
        // half covers a caret that has not left index 1.
        EXPECT_EQ(text.GetAnchor().index == 1, keys == kShift || text.GetCaret().index == 1);
    }
}

TEST_F(TextEditing, APressPlacesTheCaretShiftExtendsAndADoubleClickOnALockedTextEndsTheEditing)
{
    CTextObj& text = TypeText("alpha beta");
    // Away from the ends, where the side handles are.
    TypeKey(Qt::Key_Home);
    TypeKey(Qt::Key_Right);
    const QPointF start = CaretPoint(text);
    TypeKey(Qt::Key_End);
    TypeKey(Qt::Key_Left);
    const QPointF end = CaretPoint(text);
    // A press without Shift puts caret and anchor at 1. The one with Shift moves the caret to 9
    // and leaves the anchor, so that 1 to 9 is selected.
    Click(start);
    EXPECT_EQ(Selected(text), std::pair(1, 1));
    Click(end, kShift);
    EXPECT_EQ(Selected(text), std::pair(1, 9));
    EXPECT_EQ(CTextTool::GetEditedText(), &text);

    // Its keys are refused from now on, so the caret must not stay and blink as if they were not.
    text.SetReadOnlyProperties(true);
    DoubleClick(start);
    EXPECT_EQ(CTextTool::GetEditedText(), nullptr);
    EXPECT_FALSE(text.IsEditing());
    EXPECT_FALSE(text.IsCaretShown());
    QTest::keyClicks(&View(), "x");
    EXPECT_EQ(text.GetText(), "alpha beta");
}

TEST_F(TextEditing, TheIndentHandleOfATextBoxIsDraggedAlsoWhereASelectedShapeHasAPoint)
{
    Choose(ToolId::Text);
    Drag({100, 100}, {300, 130});
    auto& text = static_cast<CTextObj&>(Child(0));
    QTest::keyClicks(&View(), "some words");
    // Works the place of the first-line handle out anew at each call, since dragging it moves it.
    const auto handleAt = [&] {
        const CDoublePoint handle = text.GetBoxHandles()[kFirstLineHandle];
        return (text.GetSceneMatrix(true).TransformPoint(handle) / kTwipsPerPixel).ToPointF();
    };
    const QPointF start = handleAt();
    Drag(start, start + QPointF(20, 0));
    EXPECT_NEAR(handleAt().x(), start.x() + 20, 1);

    // A star whose centre point lies on the handle, selected with the text and above it.
    CGraphicObj* star = AddBoxAt(QRect(handleAt().toPoint() - QPoint(40, 40), QSize(80, 80)));
    // The star spans -800 to 800 twips in a box of 80 px, so its own origin, where its centre
    // point is, falls on the handle.
    star->GetShapeCore().MakeAutoShape(AutoShapeKind::Star, {-800, -800}, {800, 800});
    Scene().SelectAllChildren();
    const QRect starBounds = BoundsOf(*star);
    const QPointF moved = handleAt();
    Drag(moved, moved + QPointF(20, 0));
    EXPECT_NEAR(handleAt().x(), moved.x() + 20, 1);
    // Both points lie under the press. The text's handle has to win: the star keeps its place and
    // the letters are untouched.
    EXPECT_EQ(BoundsOf(*star), starBounds);
    EXPECT_EQ(text.GetText(), "some words");
}

TEST_F(TextEditing, TheMenuOfTheEditedTextCutsItsLettersAndUndoesTheCut)
{
    CTextObj& text = TypeText("alpha beta");
    TypeKey(Qt::Key_End);
    // A point inside the last letters, 20 px before the end. The right click there must leave the
    // five selected letters at the start as they are, since Cut has to take those.
    const QPointF inText = CaretPoint(text) - QPointF(20, 0);
    TypeKey(Qt::Key_Home);
    SendKey(Qt::Key_Right, 5, kShift);
    const auto choose = [&](const QString& command) {
        // The handler is set up before the right click, because the open menu keeps control until
        // it is closed. Accelerator marks are removed and only the beginning is compared, as the
        // item's text may go on. If nothing matches, the menu is closed so that the test can go
        // on.
        WhenOpened<QMenu>([command](QMenu& menu) {
            for (QAction* action : menu.actions()) {
                if (action->text().remove(u'&').startsWith(command) && action->isEnabled()) {
                    menu.setActiveAction(action);
                    return QTest::keyClick(&menu, Qt::Key_Return);
                }
            }
            ADD_FAILURE() << "no enabled menu item " << command.toStdString();
            menu.close();
        });
        RightClick(inText);
        // The chosen command runs once the menu has gone.
        QApplication::processEvents();
    };
    choose("Cut");
    EXPECT_EQ(static_cast<CTextObj&>(Child(0)).GetText(), " beta");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "alpha");
    choose("Undo");
    EXPECT_EQ(static_cast<CTextObj&>(Child(0)).GetText(), "alpha beta");
    // The undo may have replaced the object, so the edited text is compared with the child that is
    // there now.
    EXPECT_EQ(CTextTool::GetEditedText(), &Child(0));
    EXPECT_EQ(Children(), 1);
}

TEST_F(TextEditing, TheCaretHidesWhileASelectionIsDraggedOutAndBlinksAfter)
{
    CTextObj& text = TypeText("some letters");
    TypeKey(Qt::Key_Home);
    SendKey(Qt::Key_Right, 2);
    const QPointF start = CaretPoint(text);
    ASSERT_TRUE(text.IsCaretShown());
    Press(start);
    MoveTo(start + QPointF(10, 0));
    MoveTo(start + QPointF(30, 0));
    EXPECT_FALSE(text.IsCaretShown());
    // A second is long enough for several blinks. None may bring the caret back while the mouse is
    // still selecting.
    LetTimeGo(1000);
    EXPECT_FALSE(text.IsCaretShown());
    Release(start + QPointF(30, 0));
    EXPECT_TRUE(text.IsCaretShown());
    EXPECT_GT(text.GetSelectedRange().end, 0);
    // Letting go shows the caret and starts its blinking afresh, so the first dark phase comes
    // within 410 ms.
    LetTimeGo(410);
    EXPECT_FALSE(text.IsCaretShown());
}

TEST_F(TextEditing, ASelectionDraggedPastTheViewScrollsItOnlyWhileTheTextIsNotWhollyInSight)
{
    CTextObj& text = TypeText("some letters");
    TypeKey(Qt::Key_Home);
    const QPoint inside = BoundsOf(text).center();
    // A point 30 px below the bottom of the viewport, under the right end of the text.
    const CDoublePoint below = View().GetViewMatrix().InverseTransformPoint(
        CDoublePoint(InView(BoundsOf(text).topRight()).x(), View().viewport()->height() + 30).Scaled(kTwipsPerPixel));
    // Drags a selection from the middle of the text to that point, waits 200 ms so that a
    // scrolling timer could act, and tells whether the view has moved. The selection itself must
    // grow either way.
    const auto scrolls = [&] {
        const CDoublePoint before = View().GetViewMatrix().GetTranslation();
        Press(inside);
        MoveTo(inside + QPoint(10, 0));
        MoveTo((below / kTwipsPerPixel).ToPointF());
        LetTimeGo(200);
        Release((below / kTwipsPerPixel).ToPointF());
        EXPECT_GT(text.GetSelectedRange().Length(), 0);
        return View().GetViewMatrix().GetTranslation() != before;
    };
    EXPECT_FALSE(scrolls());

    // With its left end out of sight the view follows the mouse, so that the rest can be reached.
    const int leftInView = InView(BoundsOf(text).topLeft()).x();
    // Scrolls sideways until the left end of the text is 10 px outside the view, while its middle
    // stays inside, where the press has to land.
    View().ScrollTo(View().GetViewMatrix().GetTranslation() - CDoublePoint(leftInView + 10, 0).Scaled(kTwipsPerPixel));
    ASSERT_LT(InView(BoundsOf(text).topLeft()).x(), 0);
    ASSERT_TRUE(View().GetClientRect().contains(InView(BoundsOf(text).center())));
    EXPECT_TRUE(scrolls());
}

TEST_F(TextEditing, ANewTextBlinksItsCaretWhetherClickedOrDragged)
{
    for (const bool dragged : {false, true}) {
        SCOPED_TRACE(dragged);
        Choose(ToolId::Text);
        dragged ? Drag({100, 200}, {300, 260}) : Click({100, 100});
        ASSERT_NE(CTextTool::GetEditedText(), nullptr);
        const CTextObj& text = *CTextTool::GetEditedText();
        EXPECT_TRUE(text.IsCaretShown());
        // Each phase is over within 410 ms: the caret is gone after the first wait and back after
        // the second. The text made by a drag must keep the same rhythm as the clicked one.
        LetTimeGo(410);
        EXPECT_FALSE(text.IsCaretShown());
        LetTimeGo(410);
        EXPECT_TRUE(text.IsCaretShown());
    }
}

TEST_F(TextEditing, AloneInTheSymbolEditorATextTakesTheCaretWhereverThePressIs)
{
    TypeText("label");
    Choose(ToolId::Select);
    CSymbolObj* symbol = Child(0).DuplicateNamed("label");
    auto& edited = static_cast<CTextObj&>(*Movie().OpenInSymbolEditor(*symbol));
    ShowAt(1);
    Choose(ToolId::Text);
    // Choosing the tool already puts the only text into editing, before any press.
    ASSERT_EQ(CTextTool::GetEditedText(), &edited);
    const QRect bounds = BoundsOf(edited);
    const QPointF away(bounds.right() + 150, bounds.bottom() + 100);
    EXPECT_EQ(CursorAt(away), StageCursor::TextCaret);
    Click(away);
    EXPECT_EQ(CTextTool::GetEditedText(), &edited);
    // A press far off to the lower right leads to the end of the text, so the "s" is added after
    // "label" and no second text is made.
    EXPECT_EQ(edited.GetCaret().index, edited.GetLength());
    QTest::keyClicks(&View(), "s");
    EXPECT_EQ(edited.GetText(), "labels");
}

TEST_F(TextEditing, AClickOnAnObjectInFrontOfTheEditedTextIsAClickAwayFromIt)
{
    CTextObj& text = TypeText("some letters");
    const QRect bounds = BoundsOf(text);
    // Over the right half of the text, in front of it.
    AddBoxAt(QRect(bounds.center().x(), bounds.top() - 10, bounds.width(), bounds.height() + 20));
    // AddBoxAt puts the box last, which is behind the text. Taking it out and inserting it first
    // brings it to the front.
    Scene().InsertChildFirst(Scene().RemoveChildAt(Scene().GetChildCount() - 1));
    ASSERT_TRUE(Child(0).IsGraphicObj());
    // Three quarters along the text, where the box, which begins at the middle, covers it.
    Click(QPointF(bounds.center().x() + bounds.width() / 4.0, bounds.center().y()));
    EXPECT_EQ(CTextTool::GetEditedText(), nullptr);
    EXPECT_FALSE(text.IsEditing());
    EXPECT_EQ(text.GetText(), "some letters");
    EXPECT_EQ(Children(), 2);
}

TEST_F(TextEditing, AClickAwayFromATextInAnOpenGroupLeavesNothingSelectedOnTheTimeline)
{
    CTextObj& text = TypeText("grouped");
    Choose(ToolId::Select);
    Scene().SelectAllChildren();
    // Wraps the text in a group, which is then opened and selected. The click goes to the text
    // inside, and the object under the caret is still the one that was typed.
    CSymbolObj* group = Scene().GroupSelectionInto(std::make_unique<CSymbolObj>(&Scene()));
    ASSERT_TRUE(group);
    group->SetExpanded(true);
    Scene().SelectChildObject(group);
    Choose(ToolId::Text);
    Click(QRectF(BoundsOf(text)).center());
    ASSERT_EQ(CTextTool::GetEditedText(), &text);

    Click({500, 400});
    EXPECT_EQ(CTextTool::GetEditedText(), nullptr);
    // Ending the editing must leave neither the text nor the group around it selected, and the
    // click must not start a new text: the group is still the only child.
    EXPECT_FALSE(Scene().HasSelection());
    EXPECT_EQ(Children(), 1);
}

// Taking up a text by a handle is editing it too: the click away from it ends that, where a click on empty stage
// would otherwise start a new text.
TEST_F(TextEditing, AClickAwayFromATextWhoseHandleWasTakenUpMakesNoText)
{
    Choose(ToolId::Text);
    Drag({100, 100}, {300, 250});
    QTest::keyClicks(&View(), "alpha beta");
    CSymbolObj& text = Child(0);
    Choose(ToolId::Select);
    Choose(ToolId::Text);
    ASSERT_EQ(CTextTool::GetEditedText(), nullptr);
    const QRect before = BoundsOf(text);
    const QPointF side(before.left() + before.width(), before.center().y());
    // 0 only presses the handle, 30 also drags it. The first round leaves the width as it was, so
    // the handle is still at the same place for the second.
    for (const int moved : {0, 30}) {
        SCOPED_TRACE(moved);
        // The click away at the end of a round leaves nothing selected, so the text is selected
        // again to show its handles.
        Scene().SelectChildObject(&text);
        ASSERT_EQ(CursorAt(side), StageCursor::SizeHorizontal);
        moved ? Drag(side, side + QPointF(moved, 0)) : Click(side);
        EXPECT_EQ(BoundsOf(text).width(), before.width() + moved);
        Click({500, 400});
        EXPECT_EQ(Children(), 1);
        EXPECT_FALSE(Scene().HasSelection());
    }
    // Away from everything, the next click starts a text.
    Click({500, 400});
    EXPECT_EQ(Children(), 2);
}

TEST_F(TextEditing, TheRingBesideACornerOfTheEditedTextTurnsIt)
{
    CTextObj& text = TypeText("turn me");
    const QPointF center = text.GetReshapeRefPointTransformed().ToPointF();
    // The ring for turning lies outside the corner, here 13 px beyond it on both axes.
    const QPointF ring = QRectF(BoundsOf(text)).bottomRight() + QPointF(13, 13);
    EXPECT_EQ(CursorAt(ring), RotateCursor(HandleDirection::SouthEast));
    // The target is the pressed point turned by 30 degrees about the reference point. Dragging
    // there turns the text by the same angle, whatever the distance to the centre is.
    Drag(ring, center + CMatrix3::Rotation(30).TransformVector(CDoublePoint(ring - center)).ToPointF());
    EXPECT_NEAR(text.GetMatrix().GetAxisAngles().x, 30, 1.5);
    EXPECT_EQ(text.GetText(), "turn me");
    EXPECT_EQ(Children(), 1);
}

TEST_F(DrawingTools, ADraggedTextBoxSetsTheWidthOfStaticTextAndTheSizeOfAField)
{
    Choose(ToolId::Text);
    Drag({100, 100}, {300, 250});
    const auto& wrapping = static_cast<const CTextObj&>(Child(0));
    // Static text takes only the width from the box, 200 px. Its height follows its lines, so the
    // 150 px of the drag are not kept.
    EXPECT_TRUE(wrapping.GetOptions().useMargins);
    EXPECT_EQ(wrapping.GetOptions().boxWidth, 200 * kTwipsPerPixel);
    EXPECT_TRUE(wrapping.GetOptions().autoHeight);
    EXPECT_EQ(BoundsOf(wrapping).topLeft(), QPoint(100, 100));

    Movie().GetScratchTextObj().SetKind(TextKind::Dynamic);
    for (const Keys keys : {Keys(), kCtrl}) {
        SCOPED_TRACE(keys);
        Choose(ToolId::Text);
        // Held before the press Ctrl lends the tool the select tool; held during the drag it counts whole lines.
        const int children = Children();
        const double top = keys == kCtrl ? 420 : 300;
        Press({100, top});
        MoveTo({200, top + 40}, keys);
        MoveTo({300, top + 87}, keys);
        Release({300, top + 87}, keys);
        ASSERT_EQ(Children(), children + 1);
        const TextOptions& field = static_cast<const CTextObj&>(Child(0)).GetOptions();
        EXPECT_EQ(field.kind, TextKind::Dynamic);
        // The box is 200 px wide and the field keeps 196 for its text, as the gutters on both
        // sides are taken off.
        EXPECT_EQ(field.boxWidth, 196 * kTwipsPerPixel);
        EXPECT_FALSE(field.autoHeight);
        // Without Ctrl the height is kept in pixels, the 87 of the drag. With Ctrl it is a number
        // of lines, so no pixel height is checked.
        EXPECT_EQ(field.heightInPixels, keys == Keys());
        if (keys == Keys())
            EXPECT_EQ(field.fieldHeight, 87);
        EXPECT_EQ(field.multiline, field.visibleLines > 1);
    }
}

TEST_F(DrawingTools, TheCornersOfATextThatFollowsItsLinesHitNothingAndAPressThereDoesNotMoveTheSelection)
{
    Choose(ToolId::Text);
    Drag({100, 100}, {300, 250});
    QTest::keyClicks(&View(), "alpha beta");
    Choose(ToolId::Select);
    CGraphicObj* box = AddBoxAt({400, 300, 60, 60});
    const CSymbolObj& text = Child(0);
    ASSERT_TRUE(text.IsTextObj());
    const QRect before = BoundsOf(text);
    // Each object shows its own handles, and the whole box of the text takes a press.
    CTransformGroup::Instance().SetTransformAsGroup(false);
    kOptionSelectByBoundingBox.Set(true);
    Scene().SelectChildObject(box);
    // Both objects are selected, and the text is the current one. A press on a resize handle would
    // therefore act on more than the text.
    Scene().MakeCurrentChild(Scene().GetSymbolAtPosition(0));
    ASSERT_TRUE(Scene().HasMultipleSelection());

    // Its side handles stretch its lines; its corners are not handles, and a drag from one carries nothing along.
    // (The indent handles lie on the left.)
    const QPointF topRight(before.left() + before.width(), before.top());
    EXPECT_EQ(CursorAt(QPointF(topRight.x(), before.center().y())), StageCursor::SizeHorizontal);
    const QPointF inCorner = topRight + QPointF(-2, 2);
    EXPECT_EQ(CursorAt(inCorner), StageCursor::Move);
    Drag(inCorner, inCorner + QPointF(-30, 30));
    EXPECT_EQ(BoundsOf(*box), QRect(400, 300, 60, 60));
    // The text alone has moved, by the full drag, and is the only object left in the selection.
    EXPECT_EQ(BoundsOf(text), before.translated(-30, 30));
    EXPECT_EQ(Scene().GetSelection().size(), 1U);
}

TEST_F(DrawingTools, TheTextToolStretchesATextThatFollowsItsLinesOnlyByItsSidesAlsoWhereNothingIsResized)
{
    Choose(ToolId::Text);
    Drag({100, 100}, {300, 250});
    QTest::keyClicks(&View(), "alpha beta");
    Choose(ToolId::Select);
    CGraphicObj* locked = AddBoxAt({400, 300, 60, 60});
    locked->SetReadOnlyProperties(true);
    const CSymbolObj& text = Child(0);
    ASSERT_TRUE(text.IsTextObj());
    CTransformGroup::Instance().SetTransformAsGroup(false);
    Scene().SelectChildObject(locked);
    // The locked box and the text are both selected, with the text current, before the text tool
    // is chosen.
    Scene().MakeCurrentChild(Scene().GetSymbolAtPosition(0));
    Choose(ToolId::Text);
    // A selected object whose properties are locked keeps the selection from being resized, so the select tool would
    // scale the text by any of its handles.
    ASSERT_FALSE(Movie().CanUseCurrentInMode());
    const QRect before = BoundsOf(text);
    const QPointF topRight(before.left() + before.width(), before.top());
    EXPECT_NE(CursorAt(QPointF(topRight.x(), before.center().y())), StageCursor::TextCaret);
    // Its corner is no handle: a drag from there selects letters.
    const QPointF inCorner = topRight + QPointF(-2, 2);
    EXPECT_EQ(CursorAt(inCorner), StageCursor::TextCaret);
    Drag(inCorner, inCorner + QPointF(30, 30));
    // A resize would have changed the bounds. They are as before, and the drag has started the
    // editing of the text.
    EXPECT_EQ(BoundsOf(text), before);
    EXPECT_EQ(CTextTool::GetEditedText(), &text);
}

TEST_F(DrawingTools, ANewTextStartsUnplacedAndADragBackToItsStartLeavesItSelfSizing)
{
    CTextObj& model = Movie().GetScratchTextObj();
    model.SetColorTransform({128, 256, 256, 256, 0, 40, 0, 0});
    // What the output last worked out for the default goes with a copy, and is no state of the new text.
    model.GetPlaceInfo().written = {CMatrix3::Rotation(30), {128, 256, 256, 256, 0, 40, 0, 0}};
    Choose(ToolId::Text);
    Press({100, 100});
    MoveTo({140, 130});
    // Coming back to the start leaves no box, so the result is the same as after a click: a text
    // that sizes itself, with its corner at the press.
    MoveTo({100, 100});
    Release({100, 100});
    ASSERT_EQ(Children(), 1);
    const auto& text = static_cast<const CTextObj&>(Child(0));
    EXPECT_TRUE(text.GetColorTransform().IsIdentity());
    EXPECT_TRUE(text.GetPlaceInfo().written.matrix.IsIdentity());
    EXPECT_TRUE(text.GetPlaceInfo().written.color.IsIdentity());
    EXPECT_FALSE(text.GetOptions().useMargins);
    EXPECT_EQ(BoundsOf(text).topLeft(), QPoint(100, 100));
}

TEST_F(DrawingTools, TheTextToolHintsAtTheBoxAlsoOnTheHoverThatLendsTheMouseToTheSelectTool)
{
    Choose(ToolId::Text);
    MoveTo({120, 80}, kCtrl);
    EXPECT_EQ(workspace.status, "Press and drag to draw text box");
    EXPECT_EQ(workspace.GetStatusValues().stagePosition, CDoublePoint(120, 80));
    // While the select tool has the mouse, up to the hover that gives it back, the tool shows nothing of its own.
    workspace.status.clear();
    MoveTo({130, 90}, kCtrl);
    // Ctrl is up, and this hover only gives the mouse back. The text tool shows its hint and the
    // position again from the next one on.
    MoveTo({140, 100});
    EXPECT_EQ(workspace.status, "");
    MoveTo({150, 110});
    EXPECT_EQ(workspace.status, "Press and drag to draw text box");
    EXPECT_EQ(workspace.GetStatusValues().stagePosition, CDoublePoint(150, 110));
}

TEST_F(DrawingTools, ABoxHandleOfATextHasItsOwnCursorUnderTheTextToolInEveryMode)
{
    Choose(ToolId::Text);
    Drag({100, 100}, {300, 130});
    auto& text = static_cast<CTextObj&>(Child(0));
    QTest::keyClicks(&View(), "some words");
    // The box handle is not one of the selection's resize handles, so its cursor must be the same
    // whether the select tool is set to selection or to transforming.
    const CDoublePoint handle = text.GetBoxHandles()[kFirstLineHandle];
    const QPointF onHandle = (text.GetSceneMatrix(true).TransformPoint(handle) / kTwipsPerPixel).ToPointF();
    for (const SelectMode mode : {SelectMode::Selection, SelectMode::Transform}) {
        SCOPED_TRACE(static_cast<int>(mode));
        workspace.SetSelectMode(mode);
        Choose(ToolId::Text);
        EXPECT_EQ(CursorAt(onHandle), StageCursor::SpecialHandle);
    }
}

TEST_F(DrawingTools, ATextBoxIsSquareWithShiftMovesWithSpaceAndGivesAVerticalTextItsHeightAsWidth)
{
    CTextObj& model = Movie().GetScratchTextObj();
    model.SetTextFlow(kFlowColumnsLeftwards);
    Choose(ToolId::Text);
    // Squared to 200 x 200 before the box is held to one column across the flow.
    Drag({100, 100}, {300, 250}, kShift);
    ASSERT_EQ(Children(), 1);
    // The lines of this flow run downwards, so the width that the text wraps at comes from the
    // height of the box: 150 px dragged, made 200 by Shift.
    EXPECT_EQ(static_cast<const CTextObj&>(Child(0)).GetOptions().boxWidth, 200 * kTwipsPerPixel);

    model.SetTextFlow(kFlowLeftToRight);
    model.SetKind(TextKind::Dynamic);
    Choose(ToolId::Text);
    Press({100, 300});
    MoveTo({140, 330});
    KeyDown(Qt::Key_Space);
    MoveTo({160, 350});
    KeyUp(Qt::Key_Space);
    MoveTo({170, 370});
    Release({170, 370});
    ASSERT_EQ(Children(), 2);
    const auto& field = static_cast<const CTextObj&>(Child(0));
    // Space carries the start by (20, 20) to (120, 320). From there to (170, 370) the box is 50 by
    // 50, and the gutters take 4 px off the width.
    EXPECT_EQ(field.GetOptions().boxWidth, (50 - 4) * kTwipsPerPixel);
    EXPECT_EQ(field.GetOptions().fieldHeight, 50);
    EXPECT_EQ(BoundsOf(field).topLeft(), QPoint(120, 320));
}

TEST_F(DrawingTools, WithCtrlAFieldBoxGrowsByWholeLinesBesideItsBorder)
{
    CTextObj& model = Movie().GetScratchTextObj();
    model.SetKind(TextKind::Input);
    Choose(ToolId::Text);
    // A height of 2 px is less than any line and is raised to one line. 90 px is cut down to the
    // lines that fit.
    for (const auto& [top, down] : {std::pair(300.0, 2.0), {100.0, 90.0}}) {
        SCOPED_TRACE(down);
        Press({100, top});
        MoveTo({150, top + 20});
        MoveTo({200, top + down}, kCtrl);
        // The gutters are taken off before the lines are counted and added again to the height of
        // those lines. The status shows this rounded height and not the pointer's distance.
        const int lines = std::max(model.LinesForHeight(down * kTwipsPerPixel - 2 * kFieldGutter), 1);
        const double height = std::round(model.HeightForLines(lines) + 2 * kFieldGutter) / kTwipsPerPixel;
        EXPECT_EQ(workspace.status, QString::asprintf("dx=100.0 dy=%.1f", height));
        Release({200, top + down}, kCtrl);
    }
}

TEST_F(DrawingTools, ASelectionDraggedOutOfAFieldKeepsGrowingWhileTheMouseRests)
{
    Choose(ToolId::Text);
    Click({100, 100});
    auto& text = static_cast<CTextObj&>(Child(0));
    text.SetKind(TextKind::Input);
    text.SetUseMargins(true);
    text.SetWordWrap(false);
    // A field of 60 px without wrapping, so that 40 letters run far out of sight on the right.
    text.SetFieldWidth(60);
    QTest::keyClicks(&View(), QString(40, u'a'));
    TypeKey(Qt::Key_Home);
    const QRect field = BoundsOf(text);
    ASSERT_LT(field.width(), 100);

    const double middle = field.center().y();
    Press({field.left() + 12.0, middle});
    MoveTo({field.left() + 20.0, middle});
    // The pointer stops 20 px outside the field. What is selected from here on must come from the
    // timer, since no further move is sent.
    MoveTo({field.right() + 20.0, middle});
    EXPECT_LT(text.GetCaret().index, text.GetLength());
    // The number of rounds is limited, so that a selection that has stopped growing fails the
    // check below and does not hang the test.
    for (int tick = 0; tick < 2 * text.GetLength() && text.GetCaret().index < text.GetLength(); ++tick) {
        AdvanceClock(60);
        XTimerImpl::Instance().Dispatch();
    }
    EXPECT_EQ(text.GetCaret().index, text.GetLength());
    Release({field.right() + 20.0, middle});
    // The field scrolls under the resting pointer, but the anchor must stay with the letter that
    // was pressed.
    EXPECT_LE(text.GetAnchor().index, 1);
}

TEST_F(DrawingTools, PartOfATextIsMadeBoldLargerAndRedFromThePageAndKeepsItWhenSaved)
{
    Choose(ToolId::Text);
    Click({100, 100});
    QTest::keyClicks(&View(), "abcdef");
    // "cd" is selected.
    TypeKey(Qt::Key_Left);
    TypeKey(Qt::Key_Left);
    TypeKey(Qt::Key_Left, kShift);
    TypeKey(Qt::Key_Left, kShift);
    auto* text = dynamic_cast<CTextObj*>(&Child(0));
    ASSERT_NE(text, nullptr);
    const int size = text->GetFontSizeInRange({0, 1});
    const QImage plain = Paint();

    QWidget& page = OpenPanel(PanelId::Properties, {300, 600});
    const auto find = [&](const QString& name) { return ControlOf(page, name); };
    const int undos = Undos();
    qobject_cast<QAbstractButton*>(find("bold"))->click();
    EnterInto(find("size")->findChild<QLineEdit*>(), QString::number(size * 2));
    // The colour popup is opened by the click on the next line, so what to do in it is set up
    // beforehand.
    WhenOpened([](QWidget& popup) { EnterInto(ControlOf(popup, "code"), "ff0000"); });
    qobject_cast<QAbstractButton*>(find("color"))->click();
    // Bold, size and colour are a step each.
    EXPECT_EQ(Undos(), undos + 3);

    text = &static_cast<CTextObj&>(Child(0));
    // Looks at "cd", which has all three changes, and at the letters on either side, which must
    // have kept the old style. The same check is used again after the file has been reopened.
    const auto check = [&](const CTextObj& shown) {
        EXPECT_EQ(shown.GetText(), "abcdef");
        EXPECT_EQ(shown.GetBoldInRange({2, 4}), 1);
        EXPECT_EQ(shown.GetFontSizeInRange({2, 4}), size * 2);
        EXPECT_EQ(shown.GetColorInRange({2, 4}), CColor(255, 0, 0));
        EXPECT_EQ(shown.GetBoldInRange({0, 2}), 0);
        EXPECT_EQ(shown.GetFontSizeInRange({4, 6}), size);
        EXPECT_NE(shown.GetColorInRange({0, 2}), CColor(255, 0, 0));
    };
    check(*text);
    // The stage has the keys again and shows the change without further ado: the text has grown and has red in it,
    // once the selection is not drawn.
    EXPECT_EQ(View().window()->focusWidget(), &View());
    TypeKey(Qt::Key_End);
    const QImage styled = Paint();
    EXPECT_NE(styled, plain);
    // The edges of letters are blended with the paper, so any clearly reddish pixel counts and not
    // just pure red.
    bool red = false;
    for (int y = 0; y < styled.height() && !red; ++y) {
        for (int x = 0; x < styled.width() && !red; ++x) {
            const QColor pixel = styled.pixelColor(x, y);
            red = pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
        }
    }
    EXPECT_TRUE(red);

    workspace.SetCurrentTool(ToolId::Select);
    ASSERT_TRUE(document.OnSaveDocument(TestPath("styled.zvo")));
    ASSERT_TRUE(document.OnOpenDocument(TestPath("styled.zvo")));
    auto* reopened = dynamic_cast<CTextObj*>(Scene().GetChildAt(0));
    ASSERT_NE(reopened, nullptr);
    check(*reopened);
}

// The text typed in the entry window takes the place of the one being typed on the stage, whose caret stays put.
TEST_F(DrawingTools, TextFromTheEntryWindowKeepsTheCaretWhereItStood)
{
    Choose(ToolId::Text);
    Click({100, 100});
    QTest::keyClicks(&View(), "abc");
    TypeKey(Qt::Key_Return);
    QTest::keyClicks(&View(), "def");
    auto& text = static_cast<CTextObj&>(Child(0));
    // Three letters, the break and three letters: the caret is at the end of the second line.
    ASSERT_EQ(text.GetCaret().index, 7);

    QWidget& page = OpenPanel(PanelId::Properties, {300, 600});
    qobject_cast<QAbstractButton*>(ControlOf(page, "editText"))->click();
    QWidget* popup = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        popup = window->objectName() == "textEntry" && window->isVisible() ? window : popup;
    ASSERT_NE(popup, nullptr);
    // The first line grows, and the caret stays at the end of the second.
    ControlOf<QPlainTextEdit>(*popup, "text")->setPlainText("abcdef\ndef");
    qobject_cast<QAbstractButton*>(ControlOf(*popup, "apply"))->click();
    // The window separates lines with a line feed, the text with a carriage return. Three letters
    // more in the first line move the end of the second from 7 to 10.
    EXPECT_EQ(text.GetText(), "abcdef\rdef");
    EXPECT_EQ(text.GetCaret().index, 10);
    EXPECT_EQ(text.GetAnchor().index, 10);
    popup->close();
}

TEST_F(DrawingTools, AStyleChosenAtABareCaretIsTheStyleOfWhatIsTypedNext)
{
    Choose(ToolId::Text);
    Click({100, 100});
    QTest::keyClicks(&View(), "ab");
    QWidget& page = OpenPanel(PanelId::Properties, {300, 600});
    // The panel is a window of its own here, so the stage's focus is that of its window.
    View().clearFocus();
    qobject_cast<QAbstractButton*>(ControlOf(page, "bold"))->click();
    // Pressing the button must give the focus back to the stage, or the letters typed next would
    // not reach the text.
    ASSERT_EQ(View().window()->focusWidget(), &View());
    QTest::keyClicks(&View(), "cd");
    auto& text = static_cast<CTextObj&>(Child(0));
    EXPECT_EQ(text.GetText(), "abcd");
    EXPECT_EQ(text.GetBoldInRange({0, 2}), 0);
    // With nothing selected, bold changed none of the letters that were there and was kept for the
    // two typed after it.
    EXPECT_EQ(text.GetBoldInRange({2, 4}), 1);
}

TEST_F(DrawingTools, BoldAtABareCaretIsForWhatIsTypedNext)
{
    Choose(ToolId::Text);
    Click({100, 100});
    QTest::keyClicks(&View(), "abc");
    TypeKey(Qt::Key_Left);
    ASSERT_TRUE(RunCommand(ID_TEXT_BOLD));
    EXPECT_TRUE(IsChecked(ID_TEXT_BOLD));
    QTest::keyClicks(&View(), "x");
    ASSERT_TRUE(RunCommand(ID_TEXT_ITALIC));
    QTest::keyClicks(&View(), "y");
    ASSERT_TRUE(RunCommand(ID_TEXT_BOLD));
    EXPECT_FALSE(IsChecked(ID_TEXT_BOLD));
    QTest::keyClicks(&View(), "z");
    const auto& text = static_cast<CTextObj&>(Child(0));
    ASSERT_EQ(text.GetText(), "abxyzc");
    // Bold and italic for each letter of "abxyzc". "x" is bold, "y" has italic added, and "z" is
    // italic only, after bold was switched off again. "c" stood behind the caret all the time and
    // has neither.
    const std::pair<int, int> styles[] = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int index = 0; index < text.GetLength(); ++index) {
        EXPECT_EQ(std::pair(text.GetBoldInRange({index, index + 1}), text.GetItalicInRange({index, index + 1})),
                  styles[index])
            << index;
    }
}

TEST_F(DrawingTools, NamingATextThatIsBeingTypedGivesTheKeysBackToTheStage)
{
    Choose(ToolId::Text);
    Click({100, 100});
    QTest::keyClicks(&View(), "ab");
    QWidget& page = OpenPanel(PanelId::Properties, {300, 600});
    View().clearFocus();
    EnterInto(ControlOf(page, "name"), "title");
    EXPECT_EQ(Child(0).GetName(), "title");
    ASSERT_EQ(View().window()->focusWidget(), &View());
    QTest::keyClicks(&View(), "c");
    // The keys are back on the stage and the caret has kept its place: "c" goes after "ab".
    EXPECT_EQ(static_cast<CTextObj&>(Child(0)).GetText(), "abc");
}

TEST_F(DrawingTools, AFieldOfThePageThatIsLeftKeepsTheFocusWhereTheUserMovedIt)
{
    Choose(ToolId::Text);
    Click({100, 100});
    QTest::keyClicks(&View(), "ab");
    TypeKey(Qt::Key_Home, kShift);
    QWidget& page = OpenPanel(PanelId::Properties, {300, 600});
    View().clearFocus();
    // Typed without Enter, so the value is taken when the field is left on the next line.
    TypeInto(ControlOf(page, "size")->findChild<QLineEdit*>(), "30");
    ControlOf(page, "spacing")->setFocus();
    EXPECT_NE(static_cast<CTextObj&>(Child(0)).GetFontSizeInRange({0, 2}), 20);
    // The user went on to another field of the page, so the stage must not take the focus back.
    // Its window has had none since it was cleared above.
    EXPECT_EQ(View().window()->focusWidget(), nullptr);
}

TEST_F(DrawingTools, TheCharacterMapTypesAtTheCaret)
{
    QWidget& page = OpenPanel(PanelId::Properties, {300, 600});
    Choose(ToolId::Text);
    Click({100, 100});
    QTest::keyClicks(&View(), "ab");
    auto* map = qobject_cast<QAbstractButton*>(ControlOf(page, "characterMap"));
    ASSERT_TRUE(map->isEnabled());
    // Picks the cell of "z" once the map is open, and is set up before the click that opens it.
    WhenOpened(
        [](QWidget& popup) { QTest::mouseClick(&popup, Qt::LeftButton, {}, CCharChooserDlg::CellRect('z').center()); });
    map->click();
    EXPECT_EQ(static_cast<CTextObj&>(Child(0)).GetText(), "abz");

    workspace.SetCurrentTool(ToolId::Select);
    // Without a text being edited there is no caret to type at.
    EXPECT_FALSE(map->isEnabled());
}

TEST_F(DrawingTools, AFaceNameOutsideAnyCodePageIsKeptWhole)
{
    Choose(ToolId::Text);
    Click({100, 100});
    QTest::keyClicks(&View(), "ab");
    TypeKey(Qt::Key_Left, kShift);
    QWidget& page = OpenPanel(PanelId::Properties, {300, 600});
    // A generic face that only the player resolves, offered in the list.
    const QString face = QString::fromUtf8("_ゴシック");
    auto* list = qobject_cast<QComboBox*>(ControlOf(page, "font"));
    ASSERT_GE(list->findText(face), 0);
    list->setCurrentIndex(list->findText(face));
    // Qt sends this signal for a choice by the user and not for setCurrentIndex, so it is sent by
    // hand.
    emit list->activated(list->currentIndex());
    auto& text = static_cast<CTextObj&>(Child(0));
    // Only "b" was selected, so "a" keeps its face.
    EXPECT_EQ(text.GetFontNameInRange({1, 2}), face);
    EXPECT_NE(text.GetFontNameInRange({0, 1}), face);
    workspace.SetCurrentTool(ToolId::Select);
    ASSERT_TRUE(document.OnSaveDocument(TestPath("face.zvo")));
    ASSERT_TRUE(document.OnOpenDocument(TestPath("face.zvo")));
    EXPECT_EQ(static_cast<CTextObj&>(Child(0)).GetFontNameInRange({1, 2}), face);
}

// An open path from the pen, (100, 100) to (200, 100) to (200, 200), whose second edge is bent out to x = 220 at its
// middle, selected with the subselection tool.
class PointMenus : public DrawingTools {
protected:
    PointMenus()
    {
        Choose(ToolId::Pen);
        Click({100, 100});
        Click({200, 100});
        Click({200, 200});
        TypeKey(Qt::Key_Return);
        Bent().MakeQuadratic();
        // A quadratic curve's middle moves half as far as its control point, so 40 px here bend
        // the edge out by 20.
        Bent().SetPoint(1, Bent().GetPoint(1) + CDoublePoint(40 * kTwipsPerPixel, 0));
        workspace.SetSelectMode(SelectMode::Subselection);
        Scene().SelectChildAt(0);
    }
    CShapeWithStyle& Layer() { return *Shape(0).GetShapeCore().GetLayer(0); }
    // Record 0 is the move and record 1 the edge to (200, 100), so the bent edge is record 2. It
    // is fetched at each call, because undoing may put other records in its place.
    CEdge& Bent() { return *Layer().GetAt(2)->AsEdge(); }
    // Opens the point menu with a right click and runs the item with exactly this text. The
    // handler is set up first, as the menu takes over once it is open. This overload would hide
    // the one that chooses a tool, which the using declaration below brings back.
    void Choose(QPointF point, const QString& command)
    {
        WhenOpened<QMenu>([command](QMenu& menu) {
            for (QAction* action : menu.actions()) {
                if (action->text().remove(u'&') == command) {
                    menu.setActiveAction(action);
                    return QTest::keyClick(&menu, Qt::Key_Return);
                }
            }
            ADD_FAILURE() << "no menu item " << command.toStdString();
        });
        RightClick(point);
    }
    using DrawingTools::Choose;
};

TEST_F(PointMenus, CloseShapeClosesThePathAndStraightensTheClickedEdgeEachWithItsOwnUndo)
{
    ASSERT_EQ(Layer().GetCount(), 3);
    ASSERT_FALSE(Layer().IsClosed());
    const int undos = Undos();
    Choose({220, 150}, "Close Shape");
    EXPECT_TRUE(Layer().IsClosed());
    EXPECT_TRUE(Bent().IsStraight());
    // Closing and straightening are two steps, with the straightening on top. The first undo
    // therefore bends the edge again and leaves the path closed, and the second opens it.
    EXPECT_EQ(Undos(), undos + 2);
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Make linear for " + Shape(0).GetDisplayName());
    document.Undo();
    EXPECT_TRUE(Layer().IsClosed());
    EXPECT_TRUE(Bent().IsQuadratic());
    document.Undo();
    EXPECT_FALSE(Layer().IsClosed());
    EXPECT_EQ(Layer().GetCount(), 3);

    // On a straight edge of a closed path there is nothing left for either to do.
    document.Redo();
    Choose({150, 100}, "Close Shape");
    Choose({150, 100}, "Linear");
    // The redo has brought back the closing alone, which is the one step counted. Neither command
    // may add an empty step of its own.
    EXPECT_EQ(Undos(), undos + 1);
}

TEST_F(PointMenus, MakeSharpStraightensBothEdgesOfTheVertexAndLeavesItsJointAsItWas)
{
    // Smoothing turns the edges on both sides into cubics, which gives the next command something
    // to straighten.
    Choose({200, 100}, "Make Smooth");
    CShapeRecord& vertex = *Layer().GetAt(1);
    ASSERT_TRUE(vertex.IsCubic());
    ASSERT_TRUE(Bent().IsCubic());
    const int undos = Undos();
    Choose({200, 100}, "Make Sharp");
    EXPECT_TRUE(vertex.IsStraight());
    EXPECT_TRUE(Bent().IsStraight());
    // Only the shape of the edges has changed. The vertex is still marked smooth.
    EXPECT_EQ(vertex.GetVertexType(), kVertexSmooth);
    EXPECT_EQ(Undos(), undos + 1);
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Make sharp for " + Shape(0).GetDisplayName());
}

TEST_F(PointMenus, ADoubleClickOnAVertexAddsOneThereButNotAtTheStartOfAnOpenPath)
{
    const int undos = Undos();
    // The start is a move with no edge arriving at it. Nothing is added there, and no undo step is
    // left behind.
    DoubleClick({100, 100});
    EXPECT_EQ(Layer().GetCount(), 3);
    EXPECT_EQ(Undos(), undos);
    DoubleClick({200, 100});
    ASSERT_EQ(Layer().GetCount(), 4);
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Add vertex for " + Shape(0).GetDisplayName());
    // The new record lies exactly on the clicked vertex, so the edge between the two has no length
    // until one of them is moved.
    EXPECT_EQ(Layer().GetAt(2)->GetPoint(0), Layer().GetAt(1)->GetPoint(0));
}

TEST_F(PointMenus, ASliceIsOneUndoStepWhereverItStartsAndEnds)
{
    const struct {
        QPointF from;
        QPointF to;
        QString undo;
        int records;
    } slices[] = {
        // From the open end to the far end: the way between them becomes one straight edge.
        {{100, 100}, {200, 200}, "Start Slice for ", 2},
        {{150, 100}, {220, 150}, "End slice for ", 4},
        {{100, 100}, {220, 150}, "End slice for ", 3},
    };
    for (const auto& [from, to, undo, records] : slices) {
        SCOPED_TRACE(testing::Message() << from.x() << "," << from.y() << " " << to.x() << "," << to.y());
        const int undos = Undos();
        Choose(from, "Slice between points");
        Choose(to, "Slice between points");
        EXPECT_EQ(Undos(), undos + 1);
        EXPECT_EQ(document.GetUndoList().GetUndoDescription(), undo + Shape(0).GetDisplayName());
        EXPECT_EQ(Layer().GetCount(), records);
        document.Undo();
        ASSERT_EQ(Layer().GetCount(), 3);
    }
}

TEST_F(PointMenus, RemovingTheLastVertexRemovesTheShape)
{
    // Takes the middle vertex and then the start, which leaves a path of the single point (200,
    // 200). The shape still exists at that stage, and goes with its last point.
    const int children = Children();
    for (const QPointF vertex : {QPointF(200, 100), QPointF(100, 100)})
        Choose(vertex, "Remove Vertex");
    ASSERT_EQ(Children(), children);
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Remove anchor from " + Shape(0).GetDisplayName());
    Choose({200, 200}, "Remove Vertex");
    EXPECT_EQ(Children(), children - 1);
    document.Undo();
    EXPECT_EQ(Children(), children);
}

TEST_F(PointMenus, ARightClickOnAStarsCentreTakesAPointAwayDownToThree)
{
    Shape(0).GetShapeCore().MakeAutoShape(AutoShapeKind::Star, {-800, -800}, {800, 800});
    // The third of the auto shape's points carries the number of the star's points in its code.
    const auto count = [&] { return Shape(0).GetShapeCore().GetAutoShapePoints()[2].code; };
    const QPointF center = (Shape(0).GetSceneMatrix(true).TransformPoint({}) / kTwipsPerPixel).ToPointF();
    const int before = count();
    ASSERT_GT(before, 3);
    // No menu opens, neither the vertex menu nor the stage's own.
    for (int click = 0; click < before; ++click)
        RightClick(center);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(Children(), 1);
}

TEST_F(PointMenus, ASliceStartDoesNotOutliveItsShape)
{
    const int undos = Undos();
    Choose({220, 150}, "Slice between points");
    EXPECT_EQ(Undos(), undos + 1);
    // The first point of the slice lies on an edge, so a vertex is added there at once, as an undo
    // step.
    EXPECT_EQ(Layer().GetCount(), 4);
    document.Undo();
    ASSERT_EQ(Layer().GetCount(), 3);
    // The anchor of the first slice is gone with the undo: this one starts afresh, and cuts nothing yet.
    Choose({150, 100}, "Slice between points");
    EXPECT_EQ(Layer().GetCount(), 4);
    Choose({220, 150}, "Slice between points");
    // The count is 4 again: the cut at (220, 150) adds a vertex, and the corner at (200, 100)
    // between the two cuts disappears.
    EXPECT_EQ(Layer().GetCount(), 4);
    EXPECT_TRUE(Layer().GetAt(2)->IsStraight());
}

TEST_F(PointMenus, TheGreyLineToTheSecondPointOfASliceGoesWhileCtrlLendsTheMouse)
{
    Choose({150, 100}, "Slice between points");
    const auto lineShows = [&] {
        const QImage picture = Paint();
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                // The line runs from the slice's start at (150, 100) to the pointer at (100, 180),
                // so its middle is (125, 140). A few pixels around that are searched, as rounding
                // may shift the line. The alpha is masked off before the grey is compared.
                if ((picture.pixel(InView({125, 140}) + QPoint(dx, dy)) & RGB_MASK) == 0x808080)
                    return true;
            }
        }
        return false;
    };
    MoveTo({100, 180});
    EXPECT_TRUE(lineShows());
    KeyDown(Qt::Key_Control, kCtrl);
    EXPECT_FALSE(lineShows());
    KeyUp(Qt::Key_Control);
    // Letting Ctrl go does not bring the line back by itself. It needs the next move, which tells
    // the tool where the pointer is.
    EXPECT_FALSE(lineShows());
    MoveTo({100, 180});
    EXPECT_TRUE(lineShows());
}

} // namespace
} // namespace zanvo
