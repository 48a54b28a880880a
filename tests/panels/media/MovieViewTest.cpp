/*
 * Checks how the movie view places a video in its window and what it paints before and after a
 * movie is opened. The fitting is tested as plain arithmetic, and the painting by grabbing the
 * widget and reading single pixels.
 */
#include "panels/media/MovieView.h"
#include "media/MediaTools.h"
#include "panels/PanelFixture.h"

namespace zanvo {
namespace {

TEST(MovieView, FitsWithoutEnlargingAndCentres)
{
    // The first picture is halved to 320x240 and centred at (320 - 240) / 2 = 40. The second is
    // smaller than its rectangle and keeps its size. The third shrinks to 50x50 and starts at 10 +
    // (100 - 50) / 2 = 35, so the rectangle's own offset counts.
    const struct {
        QRect rect;
        int width, height;
        QRect fitted;
    } cases[] = {
        {{0, 0, 320, 320}, 640, 480, {0, 40, 320, 240}},
        {{0, 0, 800, 600}, 160, 120, {320, 240, 160, 120}},
        {{10, 20, 100, 50}, 100, 100, {35, 20, 50, 50}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(CMOVView::FitRect(each.rect, each.width, each.height), each.fitted);
}

class MovieViewShown : public PanelFixture {};

TEST_F(MovieViewShown, ShowsLoadingUntilAMovieIsOpenThenTheVideoOnItsBackground)
{
    CMOVView view;
    view.resize(200, 200);
    view.SetBackgroundColor(Qt::green);
    QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(100, 100).rgb() & 0xFFFFFF, 0u) << "the text's black box";

    ASSERT_TRUE(view.Open(MakeClip("view.avi", {"color=c=red:s=80x60:r=10:d=1"}, {"-c:v", "mjpeg"})));
    // The 80x60 picture sits at 60, 70 in the 200x200 view, so the middle pixel is video and the
    // corner background. MJPEG is lossy, so the red is checked by limits.
    shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::green));
    EXPECT_GT(shown.pixelColor(100, 100).red(), 200);
    EXPECT_LT(shown.pixelColor(100, 100).green(), 60);

    view.Play();
    EXPECT_TRUE(view.IsPlaying());
    view.Stop();
    EXPECT_FALSE(view.IsPlaying());
    EXPECT_EQ(view.Player().GetPositionMs(), 0);
    view.Close();
    EXPECT_FALSE(view.IsLoaded());
    EXPECT_FALSE(view.Open(TestPath("nothing.avi")));
}

} // namespace
} // namespace zanvo
