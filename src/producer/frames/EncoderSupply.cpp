/*
 * Turns stored frames and mixed sound into the buffers an MPEG encoder asks for, one call at a
 * time. StartChapter comes first, since progress and timing are measured against its chapter. Each
 * call then lets the host handle its messages, reports progress, and leaves with kEncoderCancelled
 * before it takes anything from the store or the mixer. Pictures pass through level conversion,
 * scaling and placing into one pixel buffer, which is kept between calls so that it can be handed
 * out again.
 */
#include "producer/frames/EncoderSupply.h"

#include "producer/frames/FrameStore.h"
#include "producer/output/OutputHost.h"
#include "producer/project/Chapter.h"
#include "producer/project/ProducerProject.h"
#include "producer/sound/SoundMixer.h"

#include "platform/Clock.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <cstring>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RSM_ENCODING_MPEG_AUDIO, 53, "Encoding MPEG audio (%.2f%c)", "正在编码MPEG音频 (%.2f%c)");
ZANVO_TEXT(IDS_RSM_FILLING_SILENCE, 54, "Filling the sound with silence (50%)", "填充音频为静音 (50%)");
ZANVO_TEXT(IDS_RSM_ENCODING_MPEG_FRAMES, 55, "Encoding MPEG frames (%.2f%c)", "正在编码MPEG帧 (%.2f%c)");

constexpr int kRedrawFramesEvery = 5;
constexpr int kRedrawBlocksEvery = 10;

} // namespace

CEncoderSupply::CEncoderSupply(OutputHost& host, CFrameStore& frames, CSoundMixer& mixer)
    : m_host(host), m_frames(frames), m_mixer(mixer)
{
}

// The chapter is kept by address and must outlive the encoder's calls. The mark starts the clock
// that SupplyMpegAudio reads at block 0.
void CEncoderSupply::StartChapter(CChapter& chapter)
{
    m_chapter = &chapter;
    m_mark = GetTickCount();
}

int CEncoderSupply::SupplyMpegFrame(int frameIndex, int& stride, const uint8_t*& pixels)
{
    m_host.PumpMessages();
    const CProducerProject& project = m_host.Project();
    // At least 1, so that a chapter without frames, or no chapter, does not divide by zero. Frame
    // 250 of 1000 gives 25 percent.
    const int total = m_chapter ? std::max(1, m_chapter->GetTotalFrameCount()) : 1;
    const float percent = std::min(100.0f, float(frameIndex) * 100 / total);
    const bool going = m_host.SetLocalProgress(percent, IDS_RSM_ENCODING_MPEG_FRAMES(percent, u'%'));
    if (frameIndex % kRedrawFramesEvery == 0)
        m_host.RefreshControls();
    if (!going || m_host.IsCancelRequested())
        return kEncoderCancelled;

    StoredFrame frame;
    // The frame index plays no part here: the store delivers the frame at its own counter, so the
    // encoder must ask in order and once per frame.
    m_frames.ReadNextFrame(frame, FrameConversion::SwapRedBlue, false, &m_host);
    const int width = std::max(1, project.GetEncodeWidth());
    const int height = std::max(1, project.GetEncodeHeight());
    // The chapter's last frame is encoded too; only a frame that has no picture at all repeats the one before.
    if (!frame.picture.IsEmpty() || m_pixels.empty()) {
        CImageBuffer& picture = frame.picture;
        if (picture.IsEmpty())
            picture.Create(width, height);
        picture.ToVideoLevels();
        const int areaWidth = project.GetFrameWidth() - project.GetSafetyMarginLeft() - project.GetSafetyMarginRight();
        const int areaHeight =
            project.GetFrameHeight() - project.GetSafetyMarginTop() - project.GetSafetyMarginBottom();
        // The smaller ratio fits the whole picture: 640 by 480 in an area of 720 by 576 gives
        // min(1.125, 1.2), so 720 by 540 before the encode scales.
        const double scale = std::min(double(areaWidth) / picture.GetWidth(), double(areaHeight) / picture.GetHeight());
        const int fittedWidth = int(int(picture.GetWidth() * scale + 0.5) * project.GetEncodeScaleX());
        const int fittedHeight = int(int(picture.GetHeight() * scale + 0.5) * project.GetEncodeScaleY());
        if (fittedWidth > 0 && fittedHeight > 0 &&
            (fittedWidth != picture.GetWidth() || fittedHeight != picture.GetHeight()))
            picture.Resize(fittedWidth, fittedHeight, true, frame.colour, false);
        // Negative offsets move the picture right and down by the margins; what it does not cover
        // takes the item's colour.
        if (picture.GetWidth() != width || picture.GetHeight() != height)
            picture.Crop(width, height, -int(project.GetSafetyMarginLeft() * project.GetEncodeScaleX()),
                         -int(project.GetSafetyMarginTop() * project.GetEncodeScaleY()), frame.colour);
        m_stride = width * 4;
        m_pixels.resize(size_t(m_stride) * height);
        for (int row = 0; row < height; ++row) {
            const uint8_t* s = picture.GetData() + size_t(height - 1 - row) * width * 3;
            uint8_t* d = m_pixels.data() + size_t(row) * m_stride;
            for (int x = 0; x < width; ++x, s += 3, d += 4) {
                std::memcpy(d, s, 3);
                d[3] = 255;
            }
        }
    }
    stride = m_stride;
    pixels = m_pixels.data();
    return 0;
}

int CEncoderSupply::SupplyMpegAudio(int blockIndex, int frames, QByteArray& block)
{
    m_host.PumpMessages();
    if (blockIndex == 0 && m_chapter) {
        // Ticks spent for each second of the chapter: 30000 ticks for 60 seconds give 500.
        m_chapter->SetSpeedRatio(float(GetTickCount() - m_mark) / float(std::max(1, m_chapter->GetTotalSeconds())));
        m_mark = GetTickCount();
    }
    bool going = true;
    if (m_host.Project().GetProduceSound() != 0) {
        const float percent = std::min(100.0f, float(blockIndex) * 100 / float(std::max(1, m_mixer.GetStoredLength())));
        going = m_host.SetLocalProgress(percent, IDS_RSM_ENCODING_MPEG_AUDIO(percent, u'%'));
    } else {
        going = m_host.SetLocalProgress(0.5f, IDS_RSM_FILLING_SILENCE);
    }
    if (blockIndex % kRedrawBlocksEvery == 0)
        m_host.RefreshControls();
    if (!going || m_host.IsCancelRequested())
        return kEncoderCancelled;
    // The mixer delivers the block with sound switched off too; that setting only changes the
    // progress shown above.
    block = m_mixer.GetMixedBlock(frames);
    return 0;
}

} // namespace zanvo
