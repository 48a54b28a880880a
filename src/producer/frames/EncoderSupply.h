#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace zanvo {

class CChapter;
class CFrameStore;
class CSoundMixer;
class OutputHost;

// What an encoder's callbacks answer when the user stopped the run, which makes the encoder stop.
inline constexpr int kEncoderCancelled = 30;

// Hands a chapter's frames and sound to an encoder that pulls them one by one, on the run's thread: pictures fitted
// into the encoded size within the safety margins, at video levels, and blocks of the chapter's mix.
class CEncoderSupply {
public:
    CEncoderSupply(OutputHost& host, CFrameStore& frames, CSoundMixer& mixer);

    void StartChapter(CChapter& chapter);
    // 32-bit pixels, blue, green, red and 255, bottom row first; the buffer is the supply's and stays until the next
    // call. 0, or kEncoderCancelled.
    int SupplyMpegFrame(int frameIndex, int& stride, const uint8_t*& pixels);
    // The next `frames` frames of the mix. 0, or kEncoderCancelled.
    int SupplyMpegAudio(int blockIndex, int frames, QByteArray& block);

private:
    OutputHost& m_host;
    CFrameStore& m_frames;
    CSoundMixer& m_mixer;
    CChapter* m_chapter = nullptr;
    int64_t m_mark = 0;
    int m_stride = 0;
    std::vector<uint8_t> m_pixels;
};

} // namespace zanvo
