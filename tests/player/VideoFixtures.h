/*
 * Supplies the video tags and the encoded clip for playback tests. VideoStream declares a
 * character, and VideoFrame then adds pictures to it by id; a placed video picks one of them by
 * its ratio.
 */
#pragma once

#include "codecs/FlvFile.h"
#include "player/ScriptFixtures.h"

#include <QProcess>

namespace zanvo::testswf {

constexpr int kVideoWidth = 32;
constexpr int kVideoHeight = 16;

inline QByteArray VideoStream(int id, int frames, int codec, int width = kVideoWidth, int height = kVideoHeight)
{
    return Tag(TagCode::DefineVideoStream, U16(id) + U16(frames) + U16(width) + U16(height) + U8(0) + U8(codec));
}

inline QByteArray VideoFrame(int id, int number, const QByteArray& packet)
{
    // Numbers count from 0. The packet is stored unchanged.
    return Tag(TagCode::VideoFrame, U16(id) + U16(number) + packet);
}

// Red, then green, each for three frames at ten a second, in Sorenson H.263 with one key frame.
inline QString MakeFlv(const QString& name)
{
    const QString path = TestPath(name);
    // The key-frame distance of 100 exceeds the six frames, and the scene-change threshold of 0
    // keeps the switch to green from adding a second key frame.
    const QString source = "color=c=red:s=64x48:r=10:d=0.3[a];color=c=lime:s=64x48:r=10:d=0.3[b];[a][b]concat";
    EXPECT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", source, "-c:v", "flv1",
                                           "-g", "100", "-sc_threshold", "0", "-an", "-f", "flv", path}),
              0);
    return path;
}

inline QRgb PixelOf(ControlPlayer& player, QPoint at)
{
    return player.Render().pixel(at);
}

} // namespace zanvo::testswf
