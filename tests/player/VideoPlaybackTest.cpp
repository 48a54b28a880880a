#include "codecs/ScreenVideo.h"
#include "player/VideoFixtures.h"

// Video streams embedded in a movie, played by the control.
namespace zanvo::testswf {
namespace {

// Screen-video frames of one colour each, the first a key frame and the others changes to it, with the frame type
// byte in front as the movie holds them.
QByteArrayList ScreenFrames(std::initializer_list<QRgb> colors)
{
    FlvVideoFrameEncoder encoder;
    encoder.Open(kFlvCodecScreen, kVideoWidth, kVideoHeight, int(colors.size()), 0, 0, 80, false);
    QByteArrayList frames;
    for (const QRgb color : colors) {
        QByteArray pixels;
        for (int i = 0; i < kVideoWidth * kVideoHeight; ++i)
            pixels += U32(color | 0xFF000000);
        EXPECT_TRUE(encoder.EncodeScreenVideo(reinterpret_cast<const uint8_t*>(pixels.constData()), kVideoWidth,
                                              kVideoHeight, false, 16, 16));
        const int type = encoder.LastWasKeyFrame() ? kFlvKeyFrame : kFlvInterFrame;
        frames << U8(type << 4 | kFlvCodecScreen) + encoder.Output();
    }
    return frames;
}

// A video placed at (10, 20), twice its size, which each frame moves on to its next picture.
TEST(VideoPlayback, EmbeddedFramesFollowTheClipsFrames)
{
    const QByteArrayList frames = ScreenFrames({kRed, kGreen, kBlue});
    const Placing placing{.matrix = At(10, 20, 2), .ratio = 0, .name = "v"};
    QByteArray tags = VideoStream(1, 3, kFlvCodecScreen) + VideoFrame(1, 0, frames[0]) + Place(1, 1, placing) +
                      DoAction(A::Stop) + ShowFrame();
    for (int frame = 1; frame < 3; ++frame)
        tags += VideoFrame(1, frame, frames[frame]) + Place(1, 0, {.ratio = frame, .move = true}) + ShowFrame();
    Controlled movie;
    movie.Load(tags + Tag(TagCode::End), 7, 3);
    const QPoint inside(10 + kVideoWidth, 20 + kVideoHeight);
    EXPECT_THAT(PixelOf(movie.player, inside), IsNearColor(kRed, 2));
    EXPECT_EQ(PixelOf(movie.player, {9 + 2 * kVideoWidth + 2, 21}), kWhite);
    EXPECT_EQ(movie.Value(Var("v._width")), "64");
    EXPECT_EQ(movie.Value(Var("v.width")), "32");
    movie.Run(Method(Var("_root"), "gotoAndStop", {3}));
    EXPECT_THAT(PixelOf(movie.player, inside), IsNearColor(kBlue, 2));
    // Going back decodes again from the key frame.
    movie.Run(Method(Var("_root"), "gotoAndStop", {2}));
    EXPECT_THAT(PixelOf(movie.player, inside), IsNearColor(kGreen, 2));
    movie.Run(Seq(Method(Var("v"), "clear"), A::Pop));
    EXPECT_EQ(PixelOf(movie.player, inside), kWhite);
    EXPECT_EQ(movie.host.warnings, QStringList());
}

// The frames of an FLV that ffmpeg made, embedded in a movie as the program embeds them.
TEST(VideoPlayback, EmbeddedSorensonFramesDecodeFromTheirKeyFrame)
{
    FlvContents contents;
    ASSERT_EQ(ReadFlvFile(MakeFlv("embedded.flv"), true, contents), 0);
    ASSERT_EQ(contents.video.size(), 6u);
    QByteArray tags = VideoStream(1, 6, kFlvCodecH263, 64, 48) + Place(1, 1, {.ratio = 0}) + DoAction(A::Stop);
    for (int frame = 0; frame < 6; ++frame) {
        if (frame > 0)
            tags += Place(1, 0, {.ratio = frame, .move = true});
        tags += VideoFrame(1, frame, contents.video[size_t(frame)].data) + ShowFrame();
    }
    Controlled movie;
    movie.Load(tags + Tag(TagCode::End), 6, 6);
    EXPECT_THAT(PixelOf(movie.player, {32, 24}), IsNearColor(kRed, 20));
    movie.Run(Method(Var("_root"), "gotoAndStop", {6}));
    EXPECT_THAT(PixelOf(movie.player, {32, 24}), IsNearColor(kGreen, 20));
    movie.Run(Method(Var("_root"), "gotoAndStop", {2}));
    EXPECT_THAT(PixelOf(movie.player, {32, 24}), IsNearColor(kRed, 20));
}

} // namespace
} // namespace zanvo::testswf
