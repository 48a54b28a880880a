/*
 * Writes one chapter to an AVI file in steps, where the OutputStep that each call returns tells
 * the caller what to run next. StartEncodingAvi opens the writer and sizes the row buffer,
 * EncodeNextAviFrame writes one frame a call, and EncodeAviAudio, wanted only after Sound, adds
 * the mixed sound to the file that is still open. The path, the alpha choice and the start time
 * are set in the first step and shared by the others. Both good endings go through FinishFile,
 * while a cancel or a failed frame or sound step abandons the writer.
 */
#include "producer/output/AviOutput.h"

#include "producer/frames/FrameStore.h"
#include "producer/output/OutputFiles.h"
#include "producer/output/OutputHost.h"
#include "producer/project/Chapter.h"
#include "producer/project/ProducerProject.h"
#include "producer/sound/ChapterAudio.h"
#include "producer/sound/SoundMixer.h"
#include "producer/sound/WavFiles.h"
#include "producer/support/FileHelpers.h"

#include "platform/Clock.h"
#include "platform/StringTable.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RSM_AVI_OPEN_FAILED, 3, "Error initialising the AVI file", "初始化AVI文件时出错");
ZANVO_TEXT(IDS_RSM_AVI_AUDIO_STREAM_FAILED, 5, "Error saving audio to the AVI file", "保存音频到AVI 文件时出错");
ZANVO_TEXT(IDS_RSM_AVI_AUDIO_FORMAT_FAILED, 6, "Error setting the AVI file's audio format",
           "设置AVI 文件音频格式时出错");
ZANVO_TEXT(IDS_RSM_AVI_AUDIO_WRITE_FAILED, 7, "Error writing AVI audio", "写AVI 音频时出错");
ZANVO_TEXT(IDS_RSM_CAPTURED_AUDIO_UNREADABLE, 8, "Error reading the captured audio", "读取已捕捉音频时出错");
ZANVO_TEXT(IDS_RSM_ENCODING_AVI, 64, "Encoding AVI frames", "正在编码 AVI 帧");
ZANVO_TEXT(IDS_RSM_ENCODING_AVI_PERCENT, 65, "Encoding AVI frames (%.2f%c)", "正在编码 AVI 帧(%.2f%c)");

// Bytes a pixel, not bits; the fourth byte of the larger form carries the alpha.
constexpr int kDepth24 = 3;
constexpr int kDepth32 = 4;

} // namespace

CAviOutput::CAviOutput(OutputHost& host, CFrameStore& frames) : m_host(host), m_frames(frames) {}

CAviOutput::~CAviOutput()
{
    // Covers a run that is dropped between two calls, when no later step is left to abandon the
    // file.
    m_writer.Abandon();
}

OutputStep CAviOutput::StartEncodingAvi(CChapter& chapter)
{
    m_writer.Abandon();
    // Kept as a bare pointer for the later steps, so the chapter must outlive the run.
    m_chapter = &chapter;
    CProducerProject& project = m_host.Project();
    m_host.StopMovie();
    const int total = chapter.GetTotalFrameCount();
    m_frames.Rewind(total);
    // Decided once for the whole file, because the header, the row buffer and every frame's
    // conversion must agree on 3 or 4 bytes a pixel.
    m_alpha = project.ProducesAlpha();
    const BitmapInfoHeader header =
        CreateFrameHeader(project.GetFrameWidth(), project.GetFrameHeight(), m_alpha ? kDepth32 : kDepth24);
    m_path = GetOutputFileName(project, project.GetChapterIndex(&chapter), m_host.HasMovieBytes());
    // The old file is replaced only by a finished one, so that an export that fails or is abandoned loses nothing.
    if (const QFileInfo old(m_path); old.exists() && (old.isDir() || !old.isWritable())) {
        m_host.StopWithError(IDS_RSM_CANNOT_WRITE_FILE(m_path));
        return OutputStep::Stopped;
    }
    m_startMs = GetTickCount();
    if (!m_writer.Open(m_path, header, total, project.GetOutputFps(), project.GetAVIOutputCodec(),
                       int(project.GetAVIOutputCodecQuality()), int(project.GetAVIOutputCodecKeyRate()),
                       int(project.GetAVIOutputCodecDataRate()))) {
        // The writer says why a file could not be made, a missing folder for one.
        const QString& reason = m_writer.Error();
        m_host.StopWithError(reason.isEmpty() ? IDS_RSM_AVI_OPEN_FAILED.Text()
                                              : IDS_RSM_AVI_OPEN_FAILED.Text() + u'\n' + reason);
        return OutputStep::Stopped;
    }
    // Sized by the header's stride, which can exceed the pixels of a row: 101 pixels of 3 bytes
    // take 303 bytes, padded to 304 in a bitmap. The padding is zeroed here and the frame copies
    // never touch it.
    m_rows.assign(size_t(header.Stride()) * header.biHeight, 0);
    m_host.SetTotalStep(80, IDS_RSM_TOTAL_PROGRESS, false, 0.05f);
    m_host.SetLocalProgress(0, IDS_RSM_ENCODING_AVI);
    return OutputStep::Again;
}

OutputStep CAviOutput::EncodeNextAviFrame()
{
    CProducerProject& project = m_host.Project();
    const int width = project.GetFrameWidth();
    const int height = project.GetFrameHeight();
    // The frame's buffers are kept from one frame to the next.
    StoredFrame& frame = m_frame;
    m_frames.ReadNextFrame(frame, m_alpha ? FrameConversion::Flip : FrameConversion::FlipSwapRedBlue, m_alpha, &m_host);
    const int counter = m_frames.GetCounter();
    // At least 1, so that an empty chapter does not divide by zero.
    const int total = std::max(1, m_frames.GetTotal());
    if (!m_host.SetLocalProgress(float(counter * 100 / total),
                                 IDS_RSM_ENCODING_AVI_PERCENT(float(counter) * 100 / total, u'%'))) {
        m_writer.Abandon();
        m_host.StopProcessing();
        return OutputStep::Stopped;
    }
    // A frame that is missing or of another size is written black around what there is.
    CImageBuffer& picture = frame.picture;
    // The rows lie bottom first, so the difference in height is the offset that keeps the top
    // edges together: a picture of 240 rows in a frame of 300 gets -60, which puts the 60 black
    // rows below it.
    if (picture.GetWidth() != width || picture.GetHeight() != height) {
        if (picture.IsEmpty())
            picture.Create(width, height);
        else
            picture.Crop(width, height, 0, picture.GetHeight() - height, 0);
    }
    if (m_alpha) {
        // White is opaque, so the area added around a smaller plane shows as solid rather than
        // see-through.
        if (frame.alpha.GetWidth() != width || frame.alpha.GetHeight() != height)
            frame.alpha.Crop(width, height, 0, frame.alpha.GetHeight() - height, 0xFFFFFF);
        // Has to come before the row size is taken, since it makes the picture 4 bytes a pixel.
        picture.To32BitWithAlpha(frame.alpha);
    }
    const size_t rowBytes = size_t(width) * picture.GetBytesPerPixel();
    // Gets the header's stride back from the buffer, as the picture's own rows are copied without
    // padding.
    const size_t stride = m_rows.size() / size_t(std::max(1, height));
    for (int row = 0; row < height; ++row)
        std::memcpy(m_rows.data() + row * stride, picture.GetData() + row * rowBytes, rowBytes);
    if (!m_writer.WriteFrame(m_rows.data())) {
        m_host.StopWithError(IDS_RSM_CANNOT_WRITE_FILE(m_path) + u'\n' + m_writer.Error());
        m_writer.Abandon();
        return OutputStep::Stopped;
    }
    if (!frame.end)
        return OutputStep::Again;

    const int seconds = m_chapter->GetTotalSeconds();
    // Milliseconds of encoding for each second of the chapter: 30000 ms for 20 seconds gives 1500.
    // A length of 0 counts as one second.
    m_chapter->SetSpeedRatio(float(GetTickCount() - m_startMs) / float(seconds > 0 ? seconds : 1));
    m_host.StopMovie();
    m_host.RefreshControls();
    // The file stays open on this path, because EncodeAviAudio has still to add its stream and
    // close it.
    if (project.ShouldProduceSound(nullptr) && m_chapter->HasSound())
        return OutputStep::Sound;
    return FinishFile() ? OutputStep::ChapterDone : OutputStep::Stopped;
}

// The one place where the file is closed as complete; a failed close is reported here, so callers
// only return Stopped.
bool CAviOutput::FinishFile()
{
    if (m_writer.Close())
        return true;
    m_host.StopWithError(IDS_RSM_CANNOT_WRITE_FILE(m_path) + u'\n' + m_writer.Error());
    return false;
}

// Runs after the last frame. The mix goes through a temporary WAV file, which is read back in
// pieces into the open AVI.
OutputStep CAviOutput::EncodeAviAudio()
{
    const int64_t mark = GetTickCount();
    const QString mixPath = m_host.Project().GetTemporaryPath() + u"/mix_audio.wav"_qs;
    const auto fail = [&](const ResString& message) {
        m_writer.Abandon();
        m_host.StopWithError(message);
        return OutputStep::Stopped;
    };
    {
        // The mixer has a scope of its own, so that it is gone before its file is opened for
        // reading.
        CSoundMixer mixer;
        mixer.Init(44100, 16, 2, false);
        if (!BuildChapterAudio(m_host, mixer, m_chapter, mixPath, true, false)) {
            m_writer.Abandon();
            return OutputStep::Stopped;
        }
    }
    CWavStreamFile wav;
    if (!wav.Open(mixPath))
        return fail(IDS_RSM_CAPTURED_AUDIO_UNREADABLE);
    if (!m_writer.IsOpen())
        return fail(IDS_RSM_AVI_AUDIO_STREAM_FAILED);
    // The format comes from the WAV file's header, so the stream matches what the mix really
    // holds.
    if (!m_writer.AddAudioStream(wav.channels, int(wav.samplesPerSec), wav.bitsPerSample))
        return fail(IDS_RSM_AVI_AUDIO_FORMAT_FAILED);
    // A second of sound a chunk, so that memory stays the same for a chapter of any length.
    wav.SetBufferFrames(int(wav.samplesPerSec));
    // Tells a mix without any sound data from one that was read to its end; the first is an error.
    bool any = false;
    while (const std::unique_ptr<CSoundBuffer> buffer = wav.ReadBuffer()) {
        // Rounded down to whole sample frames, so that the channels cannot slip: with blocks of 4
        // bytes, 4098 bytes become 4096.
        const int whole = buffer->GetSize() / wav.blockAlign * wav.blockAlign;
        if (whole > 0 && !m_writer.WriteAudio(buffer->GetData(), whole))
            return fail(IDS_RSM_AVI_AUDIO_WRITE_FAILED);
        any = true;
    }
    wav.Close();
    if (!any)
        return fail(IDS_RSM_CAPTURED_AUDIO_UNREADABLE);
    if (!FinishFile())
        return OutputStep::Stopped;
    const int seconds = m_chapter->GetTotalSeconds();
    // Times only the mixing and writing of sound, apart from the speed ratio that the frames set.
    m_chapter->SetEncodeRatio(float(GetTickCount() - mark) / float(seconds > 1 ? seconds : 1));
    return OutputStep::ChapterDone;
}

} // namespace zanvo
