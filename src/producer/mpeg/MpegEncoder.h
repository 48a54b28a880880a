#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace zanvo {

// The MPEG streams that a chapter becomes, by what the output is for.
enum class MpegKind : int { Vcd = 0, Svcd = 1, Dvd = 2, Mpeg1 = 3, Mpeg2 = 4 };

// One chapter for the encoder: its size, rate and length, and the two callbacks that it pulls frames and sound
// through, which answer 0 to go on and anything else to stop.
struct MpegJob {
    MpegKind kind = MpegKind::Vcd;
    bool pal = true;
    QString path;
    int frameCount = 0;
    int sampleRate = 44100;
    bool stereo = true;
    int64_t sampleCount = 0;
    // Only for the custom kinds; the others have the size and rate of their disc standard.
    int width = 0;
    int height = 0;
    double framesPerSecond = 25;
    bool wideScreen = false;
    // 32-bit pixels, blue, green, red and 255, bottom row first, `stride` bytes a row.
    std::function<int(int frame, int& stride, const uint8_t*& pixels)> video;
    // The next `frames` interleaved 16-bit sample frames.
    std::function<int(int block, int frames, QByteArray& samples)> audio;
};

// The picture size and rate that a job is encoded at.
struct MpegFormat {
    int width;
    int height;
    int rateNumerator;
    int rateDenominator;
};
MpegFormat GetMpegFormat(const MpegJob& job);

// The result of an encoder run.
enum class MpegResult { Done, Cancelled, Failed };

// Encodes the job into a program stream at its path, written whole or not at all. A DVD job also leaves the video
// and audio elementary streams beside it, named after it with ".m2v" and ".mp2", which the authoring reads.
MpegResult MakeMpeg(const MpegJob& job, QString& error);

} // namespace zanvo
