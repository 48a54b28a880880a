/*
 * Drives a real stage view with synthetic mouse, wheel, key and menu events and checks what it
 * paints, how it zooms and scrolls, and what it does to guides, objects and tools. The tests share
 * one path: a helper puts objects or guides into the scene, events given in stage pixels go
 * through the view's matrix to the widget, and the result is read back as pixel colours, matrix
 * translations, model state or undo descriptions. The fixture starts with the stage corner at (50,
 * 50) of the view and a zoom of 1, and many expected numbers rest on that offset. Work the view
 * puts off, such as following a resize, shows after the events are processed.
 */
#include "framework/commands/EditCommandIds.h"
#include "framework/commands/Menus.h"
#include "framework/window/MouseAnchor.h"
#include "model/symbol/SpriteObj.h"
#include "platform/Settings.h"
#include "stage/ViewFixture.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/tools/ViewTool.h"
#include "stage/view/StageMenus.h"
#include "stage/view/StageRuler.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace zanvo {
namespace {

// Adds grid, guide and ruler helpers to the view fixture. Its expected values mix two units:
// events and colours use stage pixels, while the model keeps twips, 20 to a pixel.
class StageViewTest : public ViewFixture {
protected:
    // Edits a copy of the settings and hands it back whole, so the movie gets one change however
    // many fields the callback sets. The batch spans the read and the write.
    void ChangeGrid(const std::function<void(GridSettings&)>& change)
    {
        const CDocUpdateBatch batch(&document);
        GridSettings grid = Movie().GetGridSettings();
        change(grid);
        Movie().SetGridSettings(grid);
    }
    // Sends the press, the move and the release to the ruler itself, as a widget that was pressed
    // keeps getting the mouse until the button goes up. The points are still stage pixels: with
    // the corner at 50, y = -60 lies 10 pixels above the viewport, on the horizontal ruler.
    void DragFromRuler(Qt::Orientation ruler, QPointF from, QPointF to, Keys keys = {})
    {
        QWidget* target = &View().GetRuler(ruler);
        SendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, keys, target);
        SendMouse(QEvent::MouseMove, to, Qt::NoButton, keys, target);
        SendMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, keys, target);
    }
    // Builds the expected guide with its position in twips, so that it can be compared directly
    // with one read from the movie.
    static CGuideLine Guide(bool horizontal, double pixels) { return {horizontal, pixels * kTwipsPerPixel}; }

    // The colour painted around the stage, where neither the stage nor a checkerboard reaches.
    static constexpr QColor kOutside{102, 102, 102};
};

// The box spans 2 to 4 pixels both ways, so (4, 3) is the middle of its right edge. Two screen
// pixels to the right must be white and two to the left red at each zoom, which ties the painted
// picture to the matrix within that margin.
TEST_F(StageViewTest, ThePictureLiesWhereTheViewMatrixSaysAtAnyZoom)
{
    AddBoxAt({2, 2, 2, 2});
    for (const double zoom : {3.0, 7.3, 100.0}) {
        ShowAt(zoom);
        const QImage picture = Paint();
        EXPECT_EQ(picture.pixelColor(InView({4, 3}) + QPoint(2, 0)), Qt::white) << zoom;
        EXPECT_EQ(picture.pixelColor(InView({4, 3}) - QPoint(2, 0)), Qt::red) << zoom;
        // This is a pixel of the view, not of the stage. ShowAt keeps the stage corner at 50, so
        // 20 stays outside whatever the zoom.
        EXPECT_EQ(picture.pixelColor(20, 20), kOutside);
    }
}

// Selecting, hovering, pulling a guide from a ruler and zooming must reuse the generated picture.
// The generation counter is compared around them, and then an edit shows that the picture does get
// renewed.
TEST_F(StageViewTest, OnlyAnEditGeneratesThePictureAgain)
{
    AddBoxAt({100, 100, 100, 60});
    Paint();
    const int generated = View().GetPicture().GetGenerationCount();
    Drag({20, 20}, {150, 150});
    MoveTo({200, 160});
    DragFromRuler(Qt::Horizontal, {30, -60}, {30, 300});
    ShowAt(2);
    Paint();
    const int afterOverlays = View().GetPicture().GetGenerationCount();
    EXPECT_EQ(afterOverlays, generated);

    // Moves the box, whose left edge is at 100, so far right that x = 105 becomes uncovered. That
    // pixel tells the old picture, still red there, from the new one, which is white.
    TypeKey(Qt::Key_Right, kShift);
    {
        // While the movie is marked as generating, a paint must show the old picture and leave the
        // counter alone. The rollback clears the mark at the end of the block, and the next paint
        // catches up with the edit.
        const QScopedValueRollback exporting(Movie().GetActivity().generating, true);
        EXPECT_EQ(ColorAt({105, 120}), Qt::red);
        EXPECT_EQ(View().GetPicture().GetGenerationCount(), afterOverlays);
    }
    EXPECT_EQ(ColorAt({105, 120}), Qt::white);
}

TEST_F(StageViewTest, GridsAndGuidesHaveTheirColours)
{
    ChangeGrid([](GridSettings& grid) {
        grid.showGrid = grid.snapToPixels = true;
        grid.gridColor = {100, 100, 100};
        grid.guideColor = {0, 255, 255};
    });
    Movie().AddGuide(true, 33 * kTwipsPerPixel, false, true);
    // The cyan guide is mixed half and half with the white stage: red becomes (0 + 255) / 2 = 127
    // in whole numbers, while green and blue stay at 255.
    EXPECT_EQ(ColorAt({25, 33}), QColor(127, 255, 255));
    EXPECT_EQ(ColorAt({40, 25}), QColor(100, 100, 100));
    // The pixel grid appears from a zoom of 4 on, so 3.99 must still leave this point white. At 4
    // it is mixed half with white: (100 + 255) / 2 gives 177.
    ShowAt(3.99);
    EXPECT_EQ(ColorAt({25, 25}), Qt::white);
    ShowAt(4);
    EXPECT_EQ(ColorAt({25, 25}), QColor(177, 177, 177));

    // Lines a pixel or more apart still show one by one; closer ones colour every pixel, also beside the stage.
    const auto fewestGridPixels = [&] {
        // Counts the pixels of exactly the grid's colour in three neighbouring rows of 30 and
        // returns the lowest count. A row that happens to lie along a horizontal grid line would
        // be full at any spacing, and taking the lowest keeps it from hiding the gaps in the
        // others.
        const QImage picture = Paint();
        const QPoint corner(10, 10);
        int fewest = 30;
        for (int row = 0; row < 3; ++row) {
            int count = 0;
            for (int column = 0; column < 30; ++column)
                count += picture.pixelColor(corner + QPoint(column, row)) == QColor(100, 100, 100);
            fewest = std::min(fewest, count);
        }
        return fewest;
    };
    // The two zooms lie on either side of the limit of one pixel between lines: here some pixels
    // of a row are coloured and some not, while at 0.04 all 30 are.
    View().SetZoomKeepingCentre(0.075);
    EXPECT_GT(fewestGridPixels(), 0);
    EXPECT_LT(fewestGridPixels(), 30);
    View().SetZoomKeepingCentre(0.04);
    EXPECT_EQ(fewestGridPixels(), 30);

    // A spacing of zero gives no finite number of lines to draw. Painting has to come to an end
    // with it, also at both limits of the zoom, to which 0 and 1500 are cut.
    ChangeGrid([](GridSettings& grid) { grid.spacing = {0, 0}; });
    for (const double zoom : {0.0, 1500.0}) {
        View().SetZoomKeepingCentre(zoom);
        EXPECT_FALSE(View().grab().isNull());
    }
}

// Opening the clip centres its origin, and the two pixels of leeway allow for rounding. The
// checkerboard has squares of 50 pixels counted from that origin: x = 25 lies in a white one, 75
// and -25 in its grey neighbours.
TEST_F(StageViewTest, AClipIsEditedOnACheckerboardWithAViewOfItsOwn)
{
    auto* clip = Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    clip->SetShowCheckerboard(true);
    Scene().SelectChildObject(clip);
    clip->ExpandForEdit();
    EXPECT_LE((InView({0, 0}) - View().GetClientRect().center()).manhattanLength(), 2);
    EXPECT_EQ(ColorAt({25, 25}), Qt::white);
    EXPECT_EQ(ColorAt({75, 25}), QColor(224, 224, 224));
    EXPECT_EQ(ColorAt({-25, 25}), QColor(224, 224, 224));
    // Zooms the clip's own view. Collapsing must bring back the scene's zoom of 1 and its corner
    // at 50, so that x = 10 lands on 50 + 10 = 60 and not on a place that depends on the 3.
    View().SetZoomKeepingCentre(3);
    clip->Collapse();
    EXPECT_EQ(InView({10, 0}), QPoint(60, 50));
}

TEST_F(StageViewTest, CheckerSquaresGrowWithTheZoomAndAClipOpenedInPlaceMarksItsOrigin)
{
    auto* clip = Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    clip->SetShowCheckerboard(true);
    Scene().SelectChildObject(clip);
    clip->ExpandForEdit();
    // The outline colour is made opaque, so that it can be compared with pixels of the painted
    // picture.
    const QColor mark = CColor(clip->GetOutlineColor(), 255).ToQColor();
    for (const double zoom : {1.0, 2.0}) {
        View().SetZoomKeepingCentre(zoom);
        const QImage picture = Paint();
        const QPoint origin = InView({0, 0});
        // The squares scale with the zoom, 50 pixels at 1 and 100 at 2. Sampling 5 pixels on
        // either side of the border finds a wrong size without depending on how the border pixel
        // itself is rounded.
        const int side = RoundToInt(50 * zoom);
        EXPECT_EQ(picture.pixelColor(origin + QPoint(side - 5, 10)), Qt::white) << zoom;
        EXPECT_EQ(picture.pixelColor(origin + QPoint(side + 5, 10)), QColor(224, 224, 224)) << zoom;
        EXPECT_EQ(picture.pixelColor(origin + QPoint(10, side + 5)), QColor(224, 224, 224)) << zoom;
        // The cross reaches six pixels each way from the origin, whatever the zoom.
        for (const QPoint arm : {QPoint(6, 0), QPoint(-6, 0), QPoint(0, 6), QPoint(0, -6)})
            EXPECT_EQ(picture.pixelColor(origin + arm), mark) << zoom;
        EXPECT_NE(picture.pixelColor(origin + QPoint(8, 0)), mark) << zoom;
    }
    clip->Collapse();
    const QImage scene = Paint();
    EXPECT_NE(scene.pixelColor(InView({0, 0}) + QPoint(6, 0)), mark);
}

// Zooms beyond the limits are cut to 0.001 and 999.99, and at a limit the command that would go
// further is disabled. The fitting commands and 100 % are then checked across window resizes.
TEST_F(StageViewTest, ZoomIsLimitedAndFits)
{
    View().SetZoomKeepingCentre(0);
    EXPECT_DOUBLE_EQ(View().GetZoom(), 0.001);
    EXPECT_FALSE(IsEnabled(ID_ZOOM_OUT));
    View().SetZoomKeepingCentre(1500);
    EXPECT_DOUBLE_EQ(View().GetZoom(), 999.99);
    EXPECT_FALSE(IsEnabled(ID_ZOOM_IN));

    // The expected fit: the tighter of the two directions decides, and 2 % of the view is left
    // free.
    const auto fitting = [&](double width, double height) {
        return 0.98 * std::min(View().viewport()->width() / width, View().viewport()->height() / height);
    };
    AddBoxAt({100, 100, 100, 60});
    RunCommand(ID_FIT_SELECTION);
    EXPECT_NEAR(View().GetZoom(), fitting(100, 60), 1e-9);
    // The stage is fitted once: a later resize keeps the zoom unless the view adjusts to layout changes.
    ASSERT_FALSE(View().IsOn(StageView::Switch::AutoAdjustZoom));
    RunCommand(ID_ALWAYS_FIT_STAGE);
    const double fitted = View().GetZoom();
    EXPECT_NEAR(fitted, fitting(550, 400), 1e-9);
    View().window()->resize(600, 500);
    // The view follows a resize when its events are processed. Without this the checks below would
    // look at a view that had not reacted yet.
    QApplication::processEvents();
    EXPECT_EQ(View().GetZoom(), fitted);

    // 100 % puts the middle of the stage into the middle of the view, and a resize leaves the stage where it is.
    RunCommand(ID_ZOOM_100);
    EXPECT_EQ(View().GetZoom(), 1);
    const QSize client = View().viewport()->size();
    // (275, 200) is the middle of the stage of 550 by 400 pixels. The halves of the view are
    // rounded as the pixel under test is, or an odd width would put the two one pixel apart.
    EXPECT_EQ(InView({275, 200}), QPoint(RoundToInt(client.width() / 2.0), RoundToInt(client.height() / 2.0)));
    const QPoint corner = InView({0, 0});
    View().window()->resize(700, 560);
    QApplication::processEvents();
    EXPECT_EQ(View().GetZoom(), 1);
    EXPECT_EQ(InView({0, 0}), corner);
}

TEST_F(StageViewTest, ScrollBarsAndTheWheelMoveTheStage)
{
    QScrollBar& bar = *View().horizontalScrollBar();
    const int firstMinimum = bar.minimum();
    // A step back moves the stage 5 pixels to the right, so its corner goes from 50 to 55, 60 and
    // 65. The bar's value is the negative of the corner's place in the view.
    for (int page = 1; page <= 3; ++page) {
        bar.triggerAction(QScrollBar::SliderSingleStepSub);
        EXPECT_EQ(InView({0, 0}), QPoint(50 + 5 * page, 50));
    }
    bar.triggerAction(QScrollBar::SliderToMinimum);
    EXPECT_EQ(InView({0, 0}).x(), -bar.value());
    // The steps went past the first minimum, and the range has grown to take in the place they
    // reached.
    EXPECT_LT(bar.minimum(), firstMinimum);

    // Three notches in one event, -360 at 120 a notch, still scroll a single line of 5 pixels: the
    // corner goes from 50 to 45.
    QWheelEvent wheel({9, 9}, {9, 9}, {}, {0, -360}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View().viewport(), &wheel);
    EXPECT_EQ(InView({0, 0}).y(), 45);

    // A middle click leaves an anchor that scrolls towards the pointer, and leaves the tool alone.
    SendMouse(QEvent::MouseButtonPress, {200, 200}, Qt::MiddleButton);
    auto* anchor = View().viewport()->findChild<CMouseAnchor*>();
    ASSERT_TRUE(anchor);
    // The middle button must not start a drag of the current tool, which would capture the mouse.
    EXPECT_FALSE(View().HasMouseCapture());
    const int before = View().verticalScrollBar()->value();
    anchor->ScrollTowards(anchor->geometry().center() + QPoint(0, 100));
    EXPECT_GT(View().verticalScrollBar()->value(), before);
    anchor->close();
}

TEST_F(StageViewTest, TheWheelScrollsALineUpWithoutEndAndDownToTheEndOfTheRange)
{
    // The size of the turn is passed on as it is, so the test can show that a delta of 1 and one
    // of 1200 both scroll one line.
    const auto turn = [&](QPoint delta) {
        QWheelEvent wheel({9, 9}, {9, 9}, {}, delta, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View().viewport(), &wheel);
    };
    // A stage smaller than half the view: its range ends close by.
    View().SetZoomKeepingCentre(0.1);
    QScrollBar& bar = *View().verticalScrollBar();
    // Goes down line by line until the bar's travel ends. The limit of 200 turns keeps a bar that
    // stopped moving from hanging the test, and the assertion below then reports it.
    for (int step = 0; step < 200 && bar.value() < bar.maximum(); ++step)
        turn({0, -1});
    ASSERT_EQ(bar.value(), bar.maximum());
    const int end = InView({0, 0}).y();
    turn({0, -1200});
    EXPECT_EQ(InView({0, 0}).y(), end);

    // Upwards there is no such end: 40 turns carry the stage 200 pixels on, and the minimum of the
    // range follows.
    const int minimum = bar.minimum();
    for (int step = 1; step <= 40; ++step) {
        turn({0, 1200});
        ASSERT_EQ(InView({0, 0}).y(), end + 5 * step) << step;
    }
    EXPECT_LT(bar.minimum(), minimum);

    // A sideways turn scrolls across.
    const QPoint before = InView({0, 0});
    turn({120, 0});
    EXPECT_EQ(InView({0, 0}), before + QPoint(5, 0));
}

// The boxes are placed in the clip's coordinates, and the clip itself sits at (300, 200) of the
// scene. A fit that used scene coordinates would get the size right and the centre wrong, so both
// are checked.
TEST_F(StageViewTest, FittingTheObjectsOfAnOpenedClipFitsItsOwnChildren)
{
    auto* clip = Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    clip->SetPosition(CDoublePoint(300, 200).Scaled(kTwipsPerPixel));
    AddBoxAt({40, 20, 100, 60}, clip);
    AddBoxAt({400, 300, 40, 40}, clip);
    Scene().SelectChildObject(clip);
    clip->ExpandForEdit();
    // With nothing selected inside the clip, the command has to take in both of its children. They
    // reach from 40 to 440 across and from 20 to 340 down, hence the size and centre below.
    clip->DeselectAll();
    RunCommand(ID_ALWAYS_FIT_SELECTION);
    // Both boxes: 400 by 320 pixels about (240, 180) of the clip.
    const QSize client = View().viewport()->size();
    EXPECT_NEAR(View().GetZoom(), 0.98 * std::min(client.width() / 400.0, client.height() / 320.0), 1e-9);
    EXPECT_LE((InView({240, 180}) - QPoint(client.width() / 2, client.height() / 2)).manhattanLength(), 2);
}

// The stage of 550 by 400 pixels measures 11000 by 8000 twips. The plain measures ignore the zoom,
// the zoomed ones multiply by it (22000 by 16000 at 2), and the visible part of the stage is the
// client size divided by it.
TEST_F(StageViewTest, TheStageIsMeasuredInTwipsAndAClipsAboutItsOrigin)
{
    View().SetZoomKeepingCentre(2);
    const CDoublePoint client =
        CDoublePoint(View().viewport()->width(), View().viewport()->height()).Scaled(kTwipsPerPixel);
    EXPECT_EQ(View().GetClientSizeTwips(), client);
    EXPECT_EQ(View().GetMovieSizeTwips(), CDoublePoint(11000, 8000));
    EXPECT_EQ(View().GetStageTopLeft(), CDoublePoint());
    EXPECT_EQ(View().GetStageBottomRight(), CDoublePoint(11000, 8000));
    EXPECT_EQ(View().GetStageCentre(), CDoublePoint(5500, 4000));
    EXPECT_EQ(View().GetZoomedMovieSize(), CDoublePoint(22000, 16000));
    EXPECT_EQ(View().GetZoomedStageBottomRight(), CDoublePoint(22000, 16000));
    EXPECT_EQ(View().GetVisibleStageSize(), client.Scaled(0.5));
    EXPECT_TRUE(View().GetDocumentMatrix().IsIdentity());
    const QPoint corner = View().viewport()->mapToGlobal(QPoint());
    // The left edge of the viewport belongs to the view, and the pixel just before it does not.
    EXPECT_TRUE(View().ContainsScreenPoint(corner));
    EXPECT_FALSE(View().ContainsScreenPoint(corner - QPoint(1, 0)));

    auto* clip = Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    Scene().SelectChildObject(clip);
    clip->ExpandForEdit();
    View().SetZoomKeepingCentre(0.5);
    // In an opened clip the stage is centred on the origin: half of 11000 by 8000 on each side,
    // and at a zoom of 0.5 half of that again, 2750 by 2000.
    EXPECT_EQ(View().GetStageTopLeft(), CDoublePoint(-5500, -4000));
    EXPECT_EQ(View().GetStageCentre(), CDoublePoint());
    EXPECT_EQ(View().GetZoomedStageTopLeft(), CDoublePoint(-2750, -2000));
    EXPECT_EQ(View().GetZoomedStageBottomRight(), CDoublePoint(2750, 2000));
    // 100 % shows the middle of the stage, here the clip's origin, in the middle of the view.
    RunCommand(ID_ZOOM_100);
    const QSize size = View().viewport()->size();
    EXPECT_EQ(InView({0, 0}), QPoint(RoundToInt(size.width() / 2.0), RoundToInt(size.height() / 2.0)));
}

// Checks the position computed for each kind of scroll request without moving the view. The
// current position goes in as pixels and the result comes out in twips.
TEST_F(StageViewTest, ScrollRequestsGoALineOrAPageAndStopOnlyAtTheEnd)
{
    View().SetZoomKeepingCentre(0.1);
    const QScrollBar& bar = *View().horizontalScrollBar();
    const int page = bar.pageStep();
    const double last = bar.maximum();
    // Two pixels before the end is less than a line of 5, so a step forward has to be cut to the
    // end, while a step back is taken in full.
    const double from = last - 2;
    const struct {
        QScrollBar::SliderAction code;
        double pixels;
    } requests[] = {
        {QScrollBar::SliderSingleStepSub, from - 5},          {QScrollBar::SliderSingleStepAdd, last},
        {QScrollBar::SliderPageStepSub, from - page},         {QScrollBar::SliderPageStepAdd, last},
        {QScrollBar::SliderToMinimum, 1.0 * bar.minimum()},   {QScrollBar::SliderToMaximum, last + page - 1},
        {QScrollBar::SliderMove, 1.0 * bar.sliderPosition()}, {QScrollBar::SliderNoAction, from},
    };
    for (const auto& [code, pixels] : requests)
        EXPECT_EQ(CViewWnd::ComputeScrollPosition(bar, code, from), pixels * kTwipsPerPixel) << code;
    // Well inside the range a step forward is not held back.
    EXPECT_EQ(CViewWnd::ComputeScrollPosition(bar, QScrollBar::SliderSingleStepAdd, last - 20), (last - 15) * 20.0);
}

// With the usual setting a notch goes one line of 5 pixels. Once the desktop asks for more lines
// than a page holds, it goes exactly one page.
TEST_F(StageViewTest, ADesktopThatTurnsMoreLinesThanTheViewShowsScrollsAPageANotch)
{
    const auto turnUp = [&] {
        QWheelEvent wheel({9, 9}, {9, 9}, {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View().viewport(), &wheel);
    };
    const QScrollBar& bar = *View().verticalScrollBar();
    const int lines = QApplication::wheelScrollLines();
    int top = InView({0, 0}).y();
    turnUp();
    EXPECT_EQ(InView({0, 0}).y(), top + 5);
    // One line more than fit: for a page of 503 pixels, 503 / 5 + 1 = 101 lines or 505 pixels,
    // more than the page, so the page wins.
    QApplication::setWheelScrollLines(bar.pageStep() / 5 + 1);
    top = InView({0, 0}).y();
    turnUp();
    // The setting belongs to the whole application. It is put back before the check, so that other
    // tests find the old value.
    QApplication::setWheelScrollLines(lines);
    EXPECT_EQ(InView({0, 0}).y(), top + bar.pageStep());
}

// The setting takes effect when it is applied to a view: FitStage leaves a zoom other than 1,
// ActualSize gives 1. It is stored as a number, and the last check holds ActualSize to 2, so
// renumbering the enum would change the meaning of saved settings.
TEST_F(StageViewTest, ANewViewShowsTheStageAtTheSizeTheSettingAsks)
{
    EXPECT_EQ(GetInitialZoomSetting(), InitialZoom::FitStage);
    View().ApplyInitialZoom();
    EXPECT_NE(View().GetZoom(), 1);
    SetInitialZoomSetting(InitialZoom::ActualSize);
    View().ApplyInitialZoom();
    EXPECT_EQ(View().GetZoom(), 1);
    EXPECT_EQ(GetProfileInt(u"Settings", u"InitialZoom"), 2);
}

// The status keeps the last position it got. Once the scene takes no more children, a move to
// (100, 100) leaves (30, 70) standing and does not clear it.
TEST_F(StageViewTest, ThePointerIsShownOnlyOverATimelineThatTakesObjects)
{
    MoveTo({30, 70});
    EXPECT_EQ(workspace.GetStatusValues().stagePosition, CDoublePoint(30, 70));
    Scene().SetReadOnlyChildren(true);
    MoveTo({100, 100});
    EXPECT_EQ(workspace.GetStatusValues().stagePosition, CDoublePoint(30, 70));
}

TEST_F(StageViewTest, ScrollBarStepsGoOnPastTheStartOfTheRangeButStopAtItsEnd)
{
    View().SetZoomKeepingCentre(0.1);
    QScrollBar& bar = *View().horizontalScrollBar();
    bar.triggerAction(QScrollBar::SliderToMinimum);
    const struct {
        QScrollBar::SliderAction action;
        // Each step starts with the bar at its minimum, so the bar's own range would allow no
        // movement. The stage must move by the full step all the same, and the minimum give way.
        int pixels;
    } backwards[] = {{QScrollBar::SliderSingleStepSub, 5}, {QScrollBar::SliderPageStepSub, bar.pageStep()}};
    for (const auto& [action, pixels] : backwards) {
        const int start = InView({0, 0}).x();
        const int minimum = bar.minimum();
        bar.triggerAction(action);
        EXPECT_EQ(InView({0, 0}).x(), start + pixels) << action;
        EXPECT_LT(bar.minimum(), minimum) << action;
    }
    // To the end of the range itself, a page further than the end of the bar's travel.
    const int rangeEnd = bar.maximum() + bar.pageStep() - 1;
    bar.triggerAction(QScrollBar::SliderToMaximum);
    const int end = InView({0, 0}).x();
    EXPECT_EQ(end, -rangeEnd);
    for (const QScrollBar::SliderAction action : {QScrollBar::SliderSingleStepAdd, QScrollBar::SliderPageStepAdd}) {
        bar.triggerAction(action);
        EXPECT_EQ(InView({0, 0}).x(), end) << action;
    }
}

// Without a width there is nothing to scroll across, so the minimum and the maximum both equal the
// current position, -100 for a corner at 100.
TEST_F(StageViewTest, AStageWithoutWidthGivesTheScrollBarsTheStageItselfAsTheirRange)
{
    Movie().SetMovieSize(0, 400);
    View().ScrollTo(CDoublePoint(100, 50).Scaled(kTwipsPerPixel));
    ASSERT_EQ(InView({0, 0}), QPoint(100, 50));
    const QScrollBar& across = *View().horizontalScrollBar();
    const QScrollBar& down = *View().verticalScrollBar();
    EXPECT_EQ(std::pair(across.minimum(), across.maximum()), std::pair(-100, -100));
    // The end leaves the stage's last pixel row at the bottom of the view, but is no smaller than
    // the start. A view 300 high gives 400 - 300 + 1 = 101; one 500 high gives -99, which is
    // raised to -50.
    const int downEnd = std::max(400 - View().viewport()->height() + 1, -50);
    EXPECT_EQ(std::pair(down.minimum(), down.maximum()), std::pair(-50, downEnd));
}

TEST_F(StageViewTest, ZoomingInAndOutComesBackToTheSameViewAboutTheMiddle)
{
    // Odd sizes and an odd scroll position bring roundings of half a pixel into play. A slip in
    // one zoom step would add up over the seven steps in and the seven out.
    View().window()->resize(801, 601);
    QApplication::processEvents();
    View().ScrollTo({51 * kTwipsPerPixel, 51 * kTwipsPerPixel});
    const CMatrix3 start = View().GetViewMatrix();
    // The stage point under the middle of the view. It is found from the rounded pixel, taken back
    // through the starting matrix.
    const CDoublePoint middle = start.InverseTransformPoint(
        CDoublePoint(RoundToInt(View().viewport()->width() / 2.0), RoundToInt(View().viewport()->height() / 2.0))
            .Scaled(kTwipsPerPixel));
    for (int step = 0; step < 7; ++step) {
        RunCommand(ID_ZOOM_IN);
        // The transform by the starting matrix gives the fixed place in the view, and the inverse
        // of the current matrix tells which stage point lies there now. It has to remain the same
        // point after each step.
        const CDoublePoint atMiddle = View().GetViewMatrix().InverseTransformPoint(start.TransformPoint(middle));
        ASSERT_NEAR((atMiddle - middle).Length(), 0, 1e-6) << step;
    }
    // Each step multiplies the zoom by 1.5, so seven of them give about 17.09.
    EXPECT_DOUBLE_EQ(View().GetZoom(), std::pow(1.5, 7));
    for (int step = 0; step < 7; ++step)
        RunCommand(ID_ZOOM_OUT);
    EXPECT_NEAR(View().GetZoom(), 1, 1e-12);
    EXPECT_NEAR(View().GetViewMatrix().GetTranslation().x, start.GetTranslation().x, 1e-6);
    EXPECT_NEAR(View().GetViewMatrix().GetTranslation().y, start.GetTranslation().y, 1e-6);
}

// The resizes come without events being processed between them, and the remembered visible
// rectangle must not change until they are. The last width differs from the first, so the final
// comparison can tell that the view did follow.
TEST_F(StageViewTest, ManyResizesInARowAreFollowedOnceAndLeaveTheStageWhereItIs)
{
    const CDoublePoint translation = View().GetViewMatrix().GetTranslation();
    const double width = Movie().GetVisibleRect()->Width();
    for (const int windowWidth : {700, 640, 900, 860})
        View().window()->resize(windowWidth, 600);
    EXPECT_EQ(Movie().GetVisibleRect()->Width(), width);
    QApplication::processEvents();
    EXPECT_NEAR((View().GetViewMatrix().GetTranslation() - translation).Length(), 0, 1e-6);
    // The movie remembers what the view shows now, for the next fit to the layout.
    EXPECT_EQ(Movie().GetVisibleRect()->Width(), View().viewport()->width() * kTwipsPerPixel);
    EXPECT_NE(Movie().GetVisibleRect()->Width(), width);
}

// Writes down what the right button does, for a tool that drags with it or for one that does not.
class RightButtonTool : public CViewTool {
public:
    explicit RightButtonTool(bool drags) : m_drags(drags) {}

    QStringList events;

protected:
    bool AllowsRightDrag() const override { return m_drags; }
    void OnRightPress(ToolView&, const MouseInput& mouse) override { Note(u"press", mouse); }
    // Reports the click as handled, which the test expects to get back from the release.
    bool OnRightClick(ToolView&, const MouseInput& mouse) override
    {
        Note(u"click", mouse);
        return true;
    }
    void OnBeginRightDrag(ToolView&, const MouseInput& mouse) override { Note(u"begin", mouse); }
    void OnRightDrag(ToolView&, const MouseInput& mouse) override { Note(u"drag", mouse); }
    void OnEndRightDrag(ToolView&, const MouseInput& mouse) override { Note(u"end", mouse); }

private:
    // Records the name of the call and the x coordinate, for example "press 100". The test moves
    // along x alone, so y would tell nothing.
    void Note(QStringView what, const MouseInput& mouse) { events << u"%1 %2"_qs.arg(what).arg(mouse.point.x()); }

    bool m_drags;
};

TEST_F(StageViewTest, TheRightButtonDragsOnlyForAToolThatAsksForIt)
{
    // Feeds the tool directly, without the view's event handling. The release comes at the last x,
    // or at 100 when there was no move.
    const auto send = [&](RightButtonTool& tool, std::initializer_list<int> moves) {
        tool.events.clear();
        tool.OnRButtonDown(View(), {{100, 100}, Qt::RightButton});
        int last = 100;
        for (const int x : moves)
            tool.OnMouseMove(View(), {{last = x, 100}, Qt::RightButton});
        EXPECT_TRUE(tool.OnRButtonUp(View(), {{last, 100}}));
        return tool.events;
    };
    RightButtonTool clicks(false);
    EXPECT_EQ(send(clicks, {101, 110, 120}), QStringList({"press 100", "click 120"}));
    RightButtonTool drags(true);
    // The move to 101 is too short to count. The one to 110 starts the drag and makes two calls:
    // the beginning is reported at the pressed point, 100, and the first drag step at 110.
    EXPECT_EQ(send(drags, {101, 110, 120}), QStringList({"press 100", "begin 100", "drag 110", "drag 120", "end 120"}));
    // A move within the drag distance leaves a click, and a left press ends a drag where it last was.
    EXPECT_EQ(send(drags, {102}), QStringList({"press 100", "click 102"}));
    drags.events.clear();
    drags.OnRButtonDown(View(), {{100, 100}, Qt::RightButton});
    drags.OnMouseMove(View(), {{130, 100}, Qt::RightButton});
    // The left press arrives at 140, but the drag ends at 130, the last place it was dragged to.
    drags.OnLButtonDown(View(), {{140, 100}, Qt::LeftButton | Qt::RightButton});
    EXPECT_EQ(drags.events, QStringList({"press 100", "begin 100", "drag 130", "end 130"}));
}

TEST_F(StageViewTest, AClickIsTheToolsOnlyWhileTheViewKeepsTheKeys)
{
    auto* field = new QLineEdit(View().window());
    field->show();
    workspace.SetCurrentTool(ToolId::Zoom);
    Press({100, 100});
    // Taking the focus away between press and release cancels the click, so the zoom stays at 1.
    // The same click with the focus kept gives 1.5.
    field->setFocus();
    Release({100, 100});
    EXPECT_EQ(View().GetZoom(), 1);
    // The release takes the keys back to the stage.
    EXPECT_TRUE(View().hasFocus());
    Click({100, 100});
    EXPECT_EQ(View().GetZoom(), 1.5);

    // A tool that is chosen while the view is hidden leaves the keys where they are.
    field->setFocus();
    // Choosing a tool hands the keys to the stage while the view is visible. Hidden, it must leave
    // them with the field.
    View().hide();
    workspace.SetCurrentTool(ToolId::Select);
    View().show();
    EXPECT_TRUE(field->hasFocus());
}

// The distance counts from the first pixel outside and is divided by 5, rounded up. At the right
// edge, x = width is 1 pixel out and gives 1, width + 4 is 5 out and still gives 1, and width + 5
// is 6 out and gives 2. On the left, -12 gives 3, and -600 would give 120 and is cut to 100.
TEST_F(StageViewTest, ADragBeyondTheViewScrollsAPixelForEveryFivePixelsOutUpToAHundred)
{
    const QSize size = View().viewport()->size();
    const struct {
        QPoint outside;
        QPoint step;
    } cases[] = {
        {{-1, 200}, {1, 0}},
        {{-600, 200}, {100, 0}},
        {{size.width(), 200}, {-1, 0}},
        {{size.width() + 4, 200}, {-1, 0}},
        {{size.width() + 5, 200}, {-2, 0}},
        {{200, -1}, {0, 1}},
        {{200, size.height() + 10}, {0, -3}},
        {{-12, -9999}, {3, 100}},
    };
    workspace.SetCurrentTool(ToolId::Rectangle);
    for (const auto& [outside, step] : cases) {
        ShowAt(1);
        const CDoublePoint before = View().GetViewMatrix().GetTranslation();
        Press({100, 100});
        // Starts the drag inside the view, so that the next move is the first one to leave it and
        // its scroll step can be measured alone.
        MoveTo({120, 120});
        // The fixture's points are of the stage, which starts 50 pixels into the view.
        MoveTo(QPointF(outside - QPoint(50, 50)));
        EXPECT_EQ(View().GetViewMatrix().GetTranslation() - before, CDoublePoint(step).Scaled(kTwipsPerPixel))
            << outside.x() << " " << outside.y();
        Release(QPointF(outside - QPoint(50, 50)));
        // Chooses the tool anew, so that a case does not depend on what the finished drag left
        // current.
        workspace.SetCurrentTool(ToolId::Rectangle);
    }
}

TEST_F(StageViewTest, PanningSpaceAndGuideDragsNeverScrollBeyondTheView)
{
    Movie().AddGuide(true, 300 * kTwipsPerPixel, false, true);
    // A stage point 40 pixels below the view's bottom edge; the 50 is the offset of the stage
    // corner.
    const double below = View().viewport()->height() + 40 - 50;
    const struct {
        const char* name;
        ToolId tool;
        bool space;
        QPointF from;
        QPointF outside;
    } cases[] = {
        {"hand", ToolId::Hand, false, {100, 100}, {-700, 100}},
        {"space with the select tool", ToolId::Select, true, {100, 100}, {-700, 100}},
        {"space carrying a rectangle", ToolId::Rectangle, true, {100, 100}, {-700, 100}},
        {"guide", ToolId::Select, false, {200, 300}, {200, below}},
    };
    for (const auto& [name, tool, space, from, outside] : cases) {
        workspace.SetCurrentTool(tool);
        ShowAt(1);
        const CDoublePoint before = View().GetViewMatrix().GetTranslation();
        // The moment of the key decides: before the press, space turns the select tool's drag into
        // a pan. For the rectangle it comes after the drag has begun, where it carries the
        // unfinished rectangle along.
        if (space && tool == ToolId::Select)
            KeyDown(Qt::Key_Space);
        Press(from);
        MoveTo(from + QPointF(10, 10));
        if (space && tool != ToolId::Select)
            KeyDown(Qt::Key_Space);
        MoveTo(outside);
        // Leaves time for a repeated scroll to show itself, if the drag wrongly started one.
        QTest::qWait(120);
        // A pan keeps the pressed point under the pointer; anything else leaves the view alone.
        if (tool == ToolId::Hand || (space && tool == ToolId::Select))
            EXPECT_EQ(InView(from), View().GetPointer().point) << name;
        else
            EXPECT_EQ(View().GetViewMatrix().GetTranslation(), before) << name;
        if (space)
            KeyUp(Qt::Key_Space);
        Release(outside);
    }
}

// Needs no view, as the ticks follow from the two extents alone, both in twips. 100 twips are 5
// pixels. The third case is the first a thousand times larger, as at a zoom of 0.001, and gives
// ticks a thousand times as far apart.
TEST(StageRulerTicks, FollowTheShorterExtentOfTheRulerAndAreNeverZero)
{
    const struct {
        int along, across;
        StageRuler::Ticks ticks;
    } cases[] = {
        // At 100 per cent: a tick every 5 pixels, a longer one every 10 and a label every 50.
        {16000, 380, {100, 200, 1000}},
        // A ruler shorter than it is thick.
        {50, 380, {10, 20, 100}},
        {16000000, 380000, {100000, 200000, 1000000}},
        {0, 0, {1, 20, 20}},
    };
    for (const auto& [along, across, ticks] : cases) {
        const StageRuler::Ticks actual = StageRuler::TicksFor(along, across);
        EXPECT_EQ(std::tuple(actual.minor, actual.medium, actual.label),
                  std::tuple(ticks.minor, ticks.medium, ticks.label))
            << along << " " << across;
    }
}

TEST_F(StageViewTest, RulersMarkTheStageWithLabelTicksOfTheirOwnLength)
{
    // Walks from a pixel in one direction for as long as it finds the ink colour, and so measures
    // the tick that starts there. It gives 0 when there is no ink at the start.
    const auto tickLength = [](QWidget& ruler, QPoint from, QPoint step) {
        const QImage image = ruler.grab().toImage();
        const QColor ink = ruler.palette().buttonText().color();
        int length = 0;
        for (QPoint at = from; image.rect().contains(at) && image.pixelColor(at) == ink; at += step)
            ++length;
        return length;
    };
    // The row or column next to the ruler's inner edge, where the ticks begin.
    const int inner = View().GetRuler(Qt::Horizontal).Thickness() - 2;
    // The stage's left and top edges, which are labelled 0, lie at 50 pixels into the view.
    EXPECT_EQ(tickLength(View().GetRuler(Qt::Horizontal), {50, inner}, {0, -1}), 6);
    EXPECT_EQ(tickLength(View().GetRuler(Qt::Vertical), {inner, 50}, {-1, 0}), 5);
    EXPECT_EQ(tickLength(View().GetRuler(Qt::Horizontal), {55, inner}, {0, -1}), 2);
    EXPECT_EQ(tickLength(View().GetRuler(Qt::Horizontal), {60, inner}, {0, -1}), 5);
    EXPECT_EQ(View().GetRuler(Qt::Horizontal).height(), View().horizontalScrollBar()->height() + 4);
    EXPECT_EQ(View().GetRuler(Qt::Vertical).width(), View().verticalScrollBar()->width() + 4);

    // The label "-1000" belongs to a tick 10 pixels before the ruler begins, and shows nothing of itself on it; the
    // one of "-950", 40 pixels in, shows.
    View().ScrollTo({990 * kTwipsPerPixel, 50 * kTwipsPerPixel});
    QWidget& top = View().GetRuler(Qt::Horizontal);
    const QImage image = top.grab().toImage();
    // Counts the pixels that differ from the ruler's background in a band of columns. The bottom
    // rows are left out, as ticks there would be taken for digits.
    const auto inkIn = [&](int fromColumn, int toColumn) {
        int ink = 0;
        for (int column = fromColumn; column <= toColumn; ++column) {
            // Above the longest ticks.
            for (int row = 1; row < top.height() - 7; ++row)
                ink += image.pixelColor(column, row) != top.palette().button().color();
        }
        return ink;
    };
    EXPECT_EQ(inkIn(0, 4), 0);
    // The corner lies at 990, so the tick for -950 is at 990 - 950 = 40. The band reaches 12
    // pixels to each side of it, where its label has to be found.
    EXPECT_GT(inkIn(28, 52), 0);
}

TEST_F(StageViewTest, AGuideComesFromARulerIsSnappedToAndGoesBack)
{
    AddBoxAt({100, 100, 100, 60});
    // The guides start hidden. The checks below still find those pulled from the rulers and snap
    // to them.
    ChangeGrid([](GridSettings& grid) { grid.showGuides = false; });
    DragFromRuler(Qt::Horizontal, {30, -60}, {30, 203});
    // Shift rounds the dropped guide, 402 becoming 400, while the one above stays at 203 as
    // dropped.
    DragFromRuler(Qt::Vertical, {-60, 30}, {402, 30}, kShift);
    // A click without any travel on the vertical ruler makes a horizontal guide at the height of
    // the click, the other direction from the one a drag off that ruler gives.
    DragFromRuler(Qt::Vertical, {-60, 320}, {-60, 320});
    ASSERT_EQ(Movie().GetGuideCount(false), 3);
    EXPECT_EQ(*Movie().GetGuide(0, false), Guide(true, 203));
    EXPECT_EQ(*Movie().GetGuide(1, false), Guide(false, 400));
    EXPECT_EQ(*Movie().GetGuide(2, false), Guide(true, 320));
    MoveTo({250, 202});
    EXPECT_EQ(workspace.status, "Horizontal guide at: 203.0");
    MoveTo({250, 230});
    EXPECT_EQ(workspace.status, "");
    MoveTo({401, 250});
    EXPECT_EQ(workspace.status, "Vertical guide at: 400.0");

    Drag({120, 120}, {120, 160});
    // Moved by 40, the box would reach from 140 to 200. Its lower edge is near the guide at 203
    // and snaps to it, which puts the top at 203 - 60 = 143.
    EXPECT_EQ(BoundsOf(Child(0)), QRect(100, 143, 100, 60));
    // Grabs the guide one pixel beside its line. The box that rests against it goes along: with
    // the guide at 250 its top is at 190, and one undo takes the box back to 143.
    Drag({30, 204}, {30, 250});
    // What the drag showed in the status bar goes with the button.
    EXPECT_TRUE(workspace.status.isEmpty());
    EXPECT_EQ(BoundsOf(Child(0)), QRect(100, 190, 100, 60));
    document.Undo();
    EXPECT_EQ(BoundsOf(Child(0)).top(), 143);

    Drag({400, 30}, {-60, 30});
    EXPECT_EQ(Movie().GetGuideCount(false), 2);
    // The guide was carried beyond the edge of the view, and that must not have scrolled the
    // stage.
    EXPECT_EQ(InView({0, 0}), QPoint(50, 50));
    // A locked guide no longer moves, so the drag to 350 leaves it at 320, yet the pointer still
    // reports it.
    RunCommand(ID_LOCK_GUIDES);
    Drag({30, 320}, {30, 350});
    MoveTo({30, 321});
    EXPECT_EQ(workspace.status, "Horizontal guide at: 320.0");
}

// The drop makes two undo steps, the drag and then the removal. The first undo brings the guide
// back where the drag had left it, and the second returns it to 200.
TEST_F(StageViewTest, AGuideDroppedOnARulerIsRemovedInAStepOfItsOwn)
{
    const auto lastUndo = [&] { return document.GetUndoList().GetUndoDescription(); };
    Movie().AddGuide(false, 200 * kTwipsPerPixel, false, true);
    Drag({200, 30}, {-60, 30});
    EXPECT_EQ(Movie().GetGuideCount(true), 0);
    EXPECT_EQ(lastUndo(), "Remove guideline from " + Movie().GetDisplayName());
    document.Undo();
    ASSERT_EQ(Movie().GetGuideCount(true), 1);
    EXPECT_EQ(lastUndo(), "Dragging Global Guideline");
    document.Undo();
    EXPECT_EQ(*Movie().GetGuide(0, true), Guide(false, 200));

    // One made from a ruler and taken back to it.
    QWidget* ruler = &View().GetRuler(Qt::Horizontal);
    // The events are sent one by one, as the guide has to come out over the stage and return to
    // the ruler before the button goes up. Making and removing it are separate steps too, and the
    // global guide stays untouched by both.
    SendMouse(QEvent::MouseButtonPress, {30, -60}, Qt::LeftButton, {}, ruler);
    SendMouse(QEvent::MouseMove, {30, 150}, Qt::NoButton, {}, ruler);
    SendMouse(QEvent::MouseMove, {30, -60}, Qt::NoButton, {}, ruler);
    SendMouse(QEvent::MouseButtonRelease, {30, -60}, Qt::LeftButton, {}, ruler);
    EXPECT_EQ(Movie().GetGuideCount(false), 0);
    EXPECT_EQ(lastUndo(), "Remove guideline from " + Scene().GetDisplayName());
    document.Undo();
    EXPECT_EQ(Movie().GetGuideCount(false), 1);
    EXPECT_EQ(lastUndo(), "Add guideline to " + Scene().GetDisplayName());
    document.Undo();
    EXPECT_EQ(Movie().GetGuideCount(false), 0);
    EXPECT_EQ(Movie().GetGuideCount(true), 1);
}

TEST_F(StageViewTest, TheRightButtonEndsAGuideDragOverTheStageOnly)
{
    QWidget* ruler = &View().GetRuler(Qt::Horizontal);
    SendMouse(QEvent::MouseButtonPress, {30, -60}, Qt::LeftButton, {}, ruler);
    // While the pointer is still on the ruler there is no guide yet, and a right click leaves the
    // drag running: the move to 150 then creates one.
    SendMouse(QEvent::MouseButtonPress, {30, -60}, Qt::RightButton, {}, ruler);
    SendMouse(QEvent::MouseButtonRelease, {30, -60}, Qt::RightButton, {}, ruler);
    EXPECT_EQ(Movie().GetGuideCount(false), 0);
    SendMouse(QEvent::MouseMove, {30, 150}, Qt::NoButton, {}, ruler);
    ASSERT_EQ(Movie().GetGuideCount(false), 1);
    SendMouse(QEvent::MouseButtonPress, {30, 150}, Qt::RightButton, {}, ruler);
    SendMouse(QEvent::MouseButtonRelease, {30, 150}, Qt::RightButton, {}, ruler);
    EXPECT_FALSE(View().IsDraggingGuide());
    // The drag is over, so neither this move nor the release on the ruler may touch the guide.
    // Were the drag still on, the release would remove it.
    SendMouse(QEvent::MouseMove, {30, 200}, Qt::NoButton, {}, ruler);
    SendMouse(QEvent::MouseButtonRelease, {30, -60}, Qt::LeftButton, {}, ruler);
    ASSERT_EQ(Movie().GetGuideCount(false), 1);
    EXPECT_EQ(*Movie().GetGuide(0, false), Guide(true, 150));
}

// The first press and release make the guide. The second half of the double click falls on the
// same place and must not add another on top of it.
TEST_F(StageViewTest, ADoubleClickOnARulerMakesOneGuide)
{
    QWidget* ruler = &View().GetRuler(Qt::Vertical);
    SendMouse(QEvent::MouseButtonPress, {-60, 120}, Qt::LeftButton, {}, ruler);
    SendMouse(QEvent::MouseButtonRelease, {-60, 120}, Qt::LeftButton, {}, ruler);
    SendMouse(QEvent::MouseButtonDblClick, {-60, 120}, Qt::LeftButton, {}, ruler);
    SendMouse(QEvent::MouseButtonRelease, {-60, 120}, Qt::LeftButton, {}, ruler);
    ASSERT_EQ(Movie().GetGuideCount(false), 1);
    EXPECT_EQ(*Movie().GetGuide(0, false), Guide(true, 120));
}

// The movie-wide guide is at 300 and the scene's at 304. At 302 both are 2 pixels away and the
// movie-wide one wins; at 303 the scene's is nearer. 308 is 4 pixels from the nearest and already
// too far.
TEST_F(StageViewTest, TheNearestGuideIsHitAndTheMovieWideOneOnATie)
{
    Movie().AddGuide(true, 300 * kTwipsPerPixel, false, true);
    Movie().AddGuide(true, 304 * kTwipsPerPixel, false, false);
    const struct {
        double y;
        std::optional<GuideRef> hit;
    } cases[] = {{301, GuideRef{0, true}}, {302, GuideRef{0, true}}, {303, GuideRef{0, false}}, {308, std::nullopt}};
    for (const auto& [y, hit] : cases)
        EXPECT_EQ(View().HitTestGuides(InView({20, y}), false), hit) << y;
}

TEST_F(StageViewTest, AZoomToolDoubleClickZoomsThriceAndUnderCtrlOpensAsTheSelectTools)
{
    auto* group = Scene().InsertChildFirst(std::make_unique<CSymbolObj>(&Scene()));
    CGraphicObj* inner = AddBoxAt({400, 50, 40, 40}, group);
    AddBoxAt({470, 50, 40, 40}, group);
    // Closes the group after it is filled, so that the double click has something to open.
    group->SetExpanded(false);
    workspace.SetCurrentTool(ToolId::Zoom);
    DoubleClick({410, 60}, kCtrl);
    EXPECT_EQ(View().GetZoom(), 1);
    EXPECT_EQ(Movie().GetCurrentSymbol(), inner);

    DoubleClick({300, 200});
    // One zoom comes from the first click and two more from the double click, 3.375 together.
    EXPECT_DOUBLE_EQ(View().GetZoom(), 1.5 * 1.5 * 1.5);
}

TEST_F(StageViewTest, AGroupOpenedByADoubleClickTakesTheHeldButtonAsAPressInside)
{
    auto* group = Scene().InsertChildFirst(std::make_unique<CSymbolObj>(&Scene()));
    CGraphicObj* inner = AddBoxAt({400, 50, 40, 40}, group);
    AddBoxAt({470, 50, 40, 40}, group);
    group->SetExpanded(false);
    Click({410, 60});
    // Sent without the release that DoubleClick would add: the button stays down while the group
    // opens, and the move of 20 pixels must then drag the inner box and not the group.
    SendMouse(QEvent::MouseButtonDblClick, {410, 60}, Qt::LeftButton);
    ASSERT_TRUE(group->IsExpanded());
    MoveTo({430, 80});
    Release({430, 80});
    EXPECT_EQ(BoundsOf(*inner), QRect(420, 70, 40, 40));
}

TEST_F(StageViewTest, ADoubleClickEditsAGuide)
{
    Movie().AddGuide(false, 200 * kTwipsPerPixel, false, false);
    // The handler has to be set up before the double click that opens the dialog. Accepting
    // without a change must leave no undo step.
    WhenOpened<QDialog>([](QDialog& dialog) { dialog.accept(); });
    DoubleClick({200, 30});
    EXPECT_FALSE(document.CanUndo());

    WhenOpened<QDialog>([](QDialog& dialog) {
        EnterInto(ControlOf(dialog, "Position"), "120");
        ControlOf<QAbstractButton>(dialog, "Guide runs across all scenes")->click();
        dialog.accept();
    });
    DoubleClick({200, 30});
    EXPECT_EQ(Movie().GetGuideCount(false), 0);
    ASSERT_EQ(Movie().GetGuideCount(true), 1);
    EXPECT_EQ(*Movie().GetGuide(0, true), Guide(false, 120));
    // Moved to the other list, it is one step that brings it back to the first.
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Editing Guideline");
    document.Undo();
    EXPECT_EQ(Movie().GetGuideCount(true), 0);
    ASSERT_EQ(Movie().GetGuideCount(false), 1);
    EXPECT_EQ(*Movie().GetGuide(0, false), Guide(false, 200));
    // Puts the guide back at 120 in the movie-wide list, where the helper below clicks and reads
    // it.
    document.Redo();

    // The smallest step the dialog offers moves it; a guide between two such steps stays unless edited.
    const auto edit = [&](const QString& typed) {
        WhenOpened<QDialog>([&](QDialog& dialog) {
            if (!typed.isEmpty())
                EnterInto(ControlOf(dialog, "Position"), typed);
            dialog.accept();
        });
        DoubleClick({120, 30});
        return Movie().GetGuide(0, true)->position;
    };
    EXPECT_DOUBLE_EQ(edit("120.01"), 120.01 * kTwipsPerPixel);
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Editing Guideline");
    // Written straight into the model, so it makes no undo step of its own. The dialog works in
    // steps of 0.01 and cannot show 120.004 exactly, so accepting it unedited must not write the
    // rounded value back.
    Movie().GetGuide(0, true)->position = 120.004 * kTwipsPerPixel;
    const int steps = document.GetUndoList().GetUndoCount();
    EXPECT_DOUBLE_EQ(edit({}), 120.004 * kTwipsPerPixel);
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), steps);
}

// Without the layout that holds the view.
using StageViewLifeTest = WorkspaceFixture;

// A view that is destroyed resets the tool and the selection mode and takes itself out of the
// workspace. Both are checked for each case, as the third one starts with the select tool and
// differs in the mode alone.
TEST_F(StageViewLifeTest, AViewThatGoesLeavesTheSelectToolCurrent)
{
    for (const auto& [tool, mode] : {std::pair(ToolId::Rectangle, SelectMode::Selection),
                                     {ToolId::Pen, SelectMode::Selection},
                                     {ToolId::Select, SelectMode::Subselection}}) {
        auto view = std::make_unique<CViewWnd>();
        workspace.SetSelectMode(mode);
        workspace.SetCurrentTool(tool);
        view.reset();
        EXPECT_EQ(workspace.GetCurrentToolId(), ToolId::Select) << static_cast<int>(tool);
        EXPECT_EQ(workspace.GetSelectMode(), SelectMode::Selection) << static_cast<int>(tool);
        EXPECT_EQ(workspace.GetViewWnd(), nullptr);
    }
}

TEST_F(StageViewTest, TheContextMenuSelectsWithAnyToolAndSuitsThePlace)
{
    const CGraphicObj* box = AddBoxAt({100, 100, 100, 60});
    workspace.SetCurrentTool(ToolId::Zoom);
    // Right-clicks and tells whether the menu that opened offers the grid command, which marks the
    // stage's menu as opposed to an object's. If no menu opens, the answer is false.
    const auto offersGrid = [&](QPoint point) {
        bool offered = false;
        WhenOpened<QMenu>([&](QMenu& menu) { offered = FindMenuCommand(menu, ID_SHOW_GRID); });
        RightClick(point);
        return offered;
    };
    EXPECT_FALSE(offersGrid({120, 120}));
    EXPECT_EQ(Movie().GetCurrentSymbol(), box);
    EXPECT_EQ(View().GetZoom(), 1);
    // An object's menu drops the commands of other kinds, and greys the clipboard ones that do not apply now.
    QGuiApplication::clipboard()->clear();
    // Empty if the menu lacks the command, false if it shows it greyed. The check against false
    // therefore demands both that it is there and that it is disabled.
    std::optional<bool> pastesHere;
    // Starts as true, so the check fails if the menu never opens.
    bool ungroups = true;
    WhenOpened<QMenu>([&](QMenu& menu) {
        if (const QAction* pasteHere = FindMenuCommand(menu, ID_EDIT_PASTE_HERE))
            pastesHere = pasteHere->isEnabled();
        ungroups = FindMenuCommand(menu, ID_UNGROUP);
    });
    RightClick({120, 120});
    EXPECT_EQ(pastesHere, false);
    EXPECT_FALSE(ungroups);
    // The menu key shows the stage's menu, with the commands for what is selected.
    bool cuts = false;
    WhenOpened<QMenu>(
        [&](QMenu& menu) { cuts = FindMenuCommand(menu, ID_SHOW_GRID) && FindMenuCommand(menu, ID_EDIT_CUT); });
    QContextMenuEvent key(QContextMenuEvent::Keyboard, {120, 120}, View().mapToGlobal(QPoint(120, 120)), {});
    QApplication::sendEvent(&View(), &key);
    EXPECT_TRUE(cuts);
    EXPECT_EQ(Movie().GetCurrentSymbol(), box);

    // Beside everything, the scene is not cut, and Edit Guide waits for a guide under the pointer.
    Movie().AddGuide(true, 300 * kTwipsPerPixel, false, true);
    for (const auto& [point, onGuide] : {std::pair(QPoint(30, 310), false), {QPoint(30, 301), true}}) {
        // After the menu has closed, this pointer is merely compared with null. Whether the action
        // is enabled is read inside the handler, while the menu exists.
        const QAction* editGuide = nullptr;
        bool editsGuide = false;
        bool cutsScene = true;
        WhenOpened<QMenu>([&](QMenu& menu) {
            editGuide = FindMenuCommand(menu, ID_EDIT_GUIDE);
            editsGuide = editGuide && editGuide->isEnabled();
            cutsScene = FindMenuCommand(menu, ID_EDIT_CUT);
        });
        RightClick(point);
        EXPECT_TRUE(editGuide) << onGuide;
        EXPECT_EQ(editsGuide, onGuide);
        EXPECT_FALSE(cutsScene);
        EXPECT_EQ(Movie().GetCurrentSymbol(), &Scene());
    }
    EXPECT_EQ(std::pair(View().GetMenuGuideIndex(), View().IsMenuGuideDocumentLevel()), std::pair(0, true));

    // The menu key opens it where the pointer is, though the view last saw the pointer elsewhere.
    QCursor::setPos(View().viewport()->mapToGlobal(InView({30, 301})));
    QApplication::processEvents();
    MoveTo({30, 310});
    bool keyEditsGuide = false;
    WhenOpened<QMenu>([&](QMenu& menu) {
        const QAction* editGuide = FindMenuCommand(menu, ID_EDIT_GUIDE);
        keyEditsGuide = editGuide && editGuide->isEnabled();
    });
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, {}, {}, {});
    QApplication::sendEvent(&View(), &menuKey);
    EXPECT_TRUE(keyEditsGuide);
    EXPECT_EQ(View().GetMenuGuidePoint(), InView({30, 301}));
}

TEST_F(StageViewTest, AnObjectsMenuHasAVectorSubmenuAndTheMenuOfAnOpenedClipIsItsOwn)
{
    // Between Arrange and Reshape, in the menu of every object.
    for (const int menuId : {kSelectionMenuId, kShapeMenuId}) {
        const MenuItems items = GetObjectMenu(menuId);
        // Finds the Arrange submenu by its first command, not by its title. The entry right after
        // it must be a submenu holding just the close command, which may not appear at the top
        // level as well.
        const auto arranges = std::ranges::find_if(items, [](const MenuItem& item) {
            return !item.children.empty() && item.children.front().id == ID_BRING_TO_FRONT;
        });
        ASSERT_NE(arranges, items.end()) << menuId;
        ASSERT_EQ(arranges[1].children.size(), 1) << menuId;
        EXPECT_EQ(arranges[1].children.front().id, ID_CLOSE_SHAPE) << menuId;
        EXPECT_EQ(std::ranges::count(items, ID_CLOSE_SHAPE, &MenuItem::id), 0) << menuId;
    }

    const CGraphicObj* box = AddBoxAt({100, 100, 100, 60});
    bool tracking = false;
    // The flag is read while the menu is open and again after the right click has returned, when
    // it must be cleared.
    WhenOpened<QMenu>([&](QMenu&) { tracking = workspace.IsContextMenuTracking(); });
    RightClick({120, 120});
    EXPECT_EQ(Movie().GetCurrentSymbol(), box);
    EXPECT_TRUE(tracking);
    EXPECT_FALSE(workspace.IsContextMenuTracking());

    // Inside a clip that is opened with nothing selected in it, the clip is what is edited, not the scene's selection:
    // the menu does not ask for the effect panel of the clip in place of the properties.
    auto* clip = Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    // Gives the clip an effect and shows the effect panel with the properties hidden. If the menu
    // went by the scene's selection, which is the clip, it would leave out the properties command.
    AddMoveTo(*clip, 0, 10, {100, 100});
    Scene().SelectChildObject(clip);
    clip->ExpandForEdit();
    workspace.ShowPanel(PanelId::Effect);
    ASSERT_TRUE(workspace.IsPanelShowing(PanelId::Effect));
    ASSERT_FALSE(workspace.IsPanelShowing(PanelId::Properties));
    bool offersProperties = false;
    WhenOpened<QMenu>([&](QMenu& menu) { offersProperties = FindMenuCommand(menu, ID_EDIT_PROPERTIES); });
    QContextMenuEvent key(QContextMenuEvent::Keyboard, {}, {}, {});
    QApplication::sendEvent(&View(), &key);
    EXPECT_TRUE(offersProperties);
}

} // namespace
} // namespace zanvo
