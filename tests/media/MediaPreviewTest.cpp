/*
 * Plays clips made by ffmpeg through CDSObj and judges it by a painted pixel, the reported
 * position and the rectangles it computes. Time is driven by hand: a test calls Run, then RunFor,
 * which moves the program's clock and lets Qt deliver events, and then reads the position.
 * MiddleOf paints at the current position, which shows whether a Seek reached the right picture.
 */
#include "media/MediaPreview.h"
#include "codecs/media/MediaObj.h"
#include "media/MediaTools.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>

namespace zanvo {
namespace {

// Moves the program's clock on, and lets the player's timer see each step.
void RunFor(int ms)
{
    // RunFor(400) makes 20 steps; an ms that is no multiple of 20 is rounded up to a whole step.
    for (int step = 0; step < ms; step += 20) {
        AdvanceClock(20);
        QThread::msleep(16);
        QCoreApplication::processEvents();
    }
}

// The colour at the middle of the picture drawn into a 160 by 120 target at the player's time.
QColor MiddleOf(CDSObj& player)
{
    QImage target(160, 120, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Black makes a Paint that draws nothing fail both the
    // red and the blue checks.
    target.fill(Qt::black);
    QPainter painter(&target);
    EXPECT_TRUE(player.Paint(painter, target.rect()));
    painter.end();
    return target.pixelColor(80, 60);
}

TEST(MediaPreview, PlaysAVideoWithSoundAtItsPaceWithoutADevice)
{
    // Red for the first second, then blue; a tone throughout.
    const QString clip = MakeClip("preview.avi",
                                  {"color=c=red:s=64x48:r=10:d=1", "color=c=blue:s=64x48:r=10:d=1",
                                   "sine=frequency=440:sample_rate=22050:duration=2"},
                                  {"-filter_complex", "[0][1]concat=n=2:v=1:a=0[v]", "-map", "[v]", "-map", "2", "-c:v",
                                   "mjpeg", "-c:a", "pcm_s16le"});
    CDSObj player;
    ASSERT_TRUE(player.OpenFile(clip));
    EXPECT_EQ(player.GetVideoRect(), QRect(0, 0, 64, 48));
    EXPECT_TRUE(player.HasAudio());
    EXPECT_NEAR(player.GetDurationMs(), 2000, 120);
    EXPECT_GT(MiddleOf(player).red(), 200);

    int ticks = 0;
    player.onTick = [&] { ++ticks; };
    player.Run();
    RunFor(400);
    const int position = player.GetPositionMs();
    EXPECT_GT(ticks, 5);
    EXPECT_GT(position, 250);
    EXPECT_LT(position, 700);
    EXPECT_EQ(player.Pause(), 1);
    EXPECT_EQ(player.Pause(), 0);
    RunFor(100);
    EXPECT_EQ(player.GetPositionMs(), player.GetPositionMs());
    // The tolerance is less than the 100 ms just run, so a player that went on after Pause would
    // fail.
    EXPECT_NEAR(player.GetPositionMs(), position, 60);

    player.Seek(1500);
    EXPECT_EQ(player.GetPositionMs(), 1500);
    EXPECT_GT(MiddleOf(player).blue(), 200);
    player.Seek(200);
    EXPECT_GT(MiddleOf(player).red(), 200);

    // About 100 ms are left, so the 400 ms run passes the end and the player has to stop by
    // itself.
    player.Seek(1900);
    player.Run();
    RunFor(400);
    EXPECT_FALSE(player.IsRunning());
    EXPECT_EQ(player.GetPositionMs(), player.GetDurationMs());
}

TEST(MediaPreview, FitsThePictureWithoutEnlargingItAndRefusesWhatHoldsNothing)
{
    const QString clip = MakeClip("preview-big.avi", {"testsrc=s=640x480:r=5:d=1"}, {"-c:v", "mjpeg"});
    CDSObj player;
    ASSERT_TRUE(player.OpenFile(clip));
    EXPECT_FALSE(player.HasAudio());
    // Halved to 320 by 240, the picture leaves 80 rows, 40 above and 40 below.
    EXPECT_EQ(player.GetPictureRect({0, 0, 320, 320}), QRect(0, 40, 320, 240));
    EXPECT_EQ(player.GetPictureRect({0, 0, 2000, 1000}), QRect(680, 260, 640, 480));

    auto first = std::make_shared<CMediaObj>();
    ASSERT_EQ(first->OpenMediaFile(clip, true, false, false), 0);
    ASSERT_TRUE(player.OpenMedia(first, true));
    player.Run();
    EXPECT_FALSE(player.IsRunning());

    // The refusal also closes the player, which still held the clip until here.
    EXPECT_FALSE(player.OpenMedia(std::make_shared<CMediaObj>()));
    EXPECT_FALSE(player.IsOpen());
    EXPECT_FALSE(player.OpenFile(TestPath("missing.avi")));
}

} // namespace
} // namespace zanvo
