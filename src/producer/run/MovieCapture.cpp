/*
 * Captures a movie item by stepping the player frame by frame, in phases that hand over through
 * m_state. Profiling measures what a frame costs; the capture then saves numbered pictures and
 * pulls the matching sound into a WAV file; the last phases work out transparency and rename the
 * pictures to output frames. A counter put into the movie tells which frame is showing, and that
 * number names the capture files. The phases share m_phaseFrameIndex and m_phaseFrameTotal, so
 * each must set the index before the next relies on it. Helpers that return false after
 * StopWithError have already reported the failure.
 */
#include "producer/run/ProducerRun.h"

#include "producer/image/ImageFiles.h"
#include "producer/output/OutputFiles.h"
#include "producer/project/Chapter.h"
#include "producer/project/ChapterItem.h"
#include "producer/project/ProducerProject.h"
#include "producer/sound/ChapterAudio.h"
#include "producer/sound/WavFiles.h"
#include "producer/support/FileHelpers.h"
#include "producer/swf/SwfBytes.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/StringTable.h"
#include "player/control/ShockwaveFlash.h"

#include <QFile>

#include <charconv>
#include <cmath>
#include <vector>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RSM_SYNC_FAILED, 12, "Error creating the video and audio synchronisation",
           "创建视频和音频同步系统时出错");
ZANVO_TEXT(IDS_RSM_SYNC_INSERT_FAILED, 13, "Error inserting the synchronisation", "插入同步系统时出错");
ZANVO_TEXT(IDS_RSM_SWF_REDUCE_FAILED, 16, "Error reducing the SWF file", "缩减SWF文件时出错");
ZANVO_TEXT(IDS_RSM_CAPTURE_MOVE_FAILED, 17, "Error moving the captured picture", "移动已捕捉的图像文件时出错");
ZANVO_TEXT(IDS_RSM_SETTING_CAPTURE_SPEED, 56, "Setting the capture speed...", "正在设置捕捉速度...");
// The callers fill %c with a percent sign. Both languages need the same placeholders in the same
// order, since they share one list of arguments.
ZANVO_TEXT(IDS_RSM_PROFILING, 57, "Setting the capture speed (%d%c)", "正在设置捕捉速度(%d%c)");
ZANVO_TEXT(IDS_RSM_CAPTURING_VIDEO_START, 60, "Capturing video (drop= 0) (0%c)", "正在捕捉视频(drop= 0) (0%c)");
ZANVO_TEXT(IDS_RSM_CAPTURING_VIDEO, 61, "Capturing video (%d%c) speed %.2f", "正在捕捉视频(%d%c) 速度%.2f");
ZANVO_TEXT(IDS_RSM_ALPHA_SAVE_MASK_FAILED, 229, "Cannot save the transparent picture", "无法保存透明图像");
ZANVO_TEXT(IDS_RSM_ALPHA_SAVE_COLOUR_FAILED, 230, "Cannot save the colour picture", "无法保存色彩图像");
ZANVO_TEXT(IDS_RSM_ALPHA_CREATE_FAILED, 231, "Cannot create the transparent picture", "无法创建透明图像");
ZANVO_TEXT(IDS_RSM_ALPHA_NEXT_FAILED, 232, "Cannot load the next picture", "无法载入下一个图像");
ZANVO_TEXT(IDS_RSM_ALPHA_FIRST_FAILED, 233, "Cannot load the first picture", "无法载入第一个图像");
ZANVO_TEXT(IDS_RSM_ALPHA_HEADER_FAILED, 234, "Cannot load the picture header", "无法载入图像头");
ZANVO_TEXT(IDS_RSM_PROCESSING_ALPHA, 235, "Processing transparency (%.2f%c)", "正在处理透明度 (%.2f%c)");
ZANVO_TEXT(IDS_RSM_ALPHA_MOVE_FAILED, 238, "Cannot rename the captured transparent picture",
           "无法重命名已捕捉的透明图像");

constexpr int kSupportMovieResource = 3008;
constexpr QStringView kSupportResourceType = u"SUPPORT";
// Profiling measures this many frames.
constexpr int kProfiledFrames = 30;
// Goes into the profiling copy of the movie; the captured copy keeps its own rate.
constexpr float kProfilingRate = 255.0f;
// Caps the reckoned speed at 1000 / 5 = 200 frames a second and keeps a measured time of 0 from
// dividing by zero.
constexpr int kMinFrameMs = 5;
// A pass whose frame stays where it is for more ticks than this is over.
constexpr int kMaxStalledTicks = 50;
// White and black are the same with red and blue swapped, so neither needs SwapRedBlue.
constexpr int kWhite = 0xFFFFFF;
constexpr int kBlack = 0x000000;
// The timing figures of a movie item.
enum ItemTiming { kPreparationMs = 0, kVisualRatio = 1, kWarpStart = 2, kWarpEnd = 3, kProfilingMs = 4 };

// The top-left capture size of a rendering, as the capture type wants it.
bool SaveCapture(const QImage& rendering, const QString& path, bool bmp, int quality)
{
    // Only JPEG uses the quality, held between 0 and 100: 150 saves as 100.
    return bmp ? SaveDcAsBmp(path, rendering, rendering.width(), rendering.height())
               : SaveDcAsJpeg(path, rendering, rendering.width(), rendering.height(), std::clamp(quality, 0, 100));
}

} // namespace

// Null when there is no item or it is not a movie. The profiling and capture steps use the result
// without a test, so they must run for movie items only.
CSwfChapterItem* CProducerRun::CurrentSwfItem() const
{
    return dynamic_cast<CSwfChapterItem*>(m_item);
}

// Falls back to 12 when there is no movie item or its rate is not positive, so callers can divide
// by the result.
float CProducerRun::MovieRate() const
{
    const CSwfChapterItem* item = CurrentSwfItem();
    const float rate = item ? item->GetFrameRate() : 0;
    return rate > 0 ? rate : 12.0f;
}

// Bytes handed over by the program win over the item's own file. The result is a copy, and it is
// empty when there is no movie or its file cannot be read.
QByteArray CProducerRun::ItemMovieBytes()
{
    if (m_movie)
        return QByteArray(reinterpret_cast<const char*>(m_movie), m_movieLength);
    // An item whose movie comes from a file is played from the file's bytes, like one handed over.
    QByteArray bytes;
    if (const CSwfChapterItem* item = CurrentSwfItem(); item && !ReadWholeFile(item->GetSwfPath(), bytes))
        bytes.clear();
    return bytes;
}

// Frame 12 gives capture12_a.bmp for the mask, and capture12.bmp or capture12.jpg for the picture,
// by the capture type. The mask is a BMP whatever that type is.
QString CProducerRun::CaptureFile(int frame, bool alpha) const
{
    if (alpha)
        return m_runFolder + u"/capture%1_a.bmp"_qs.arg(frame);
    return m_runFolder + u"/capture%1.%2"_qs.arg(frame).arg(m_project.GetCaptureImageType() != 0 ? u"bmp" : u"jpg");
}

// Takes a movie that is already uncompressed. The support movie is unpacked into the run folder
// again on each call.
bool CProducerRun::InsertFrameCounter(const QByteArray& uncompressed, QByteArray& counted)
{
    const QString support = m_runFolder + u"/fcounter.swf"_qs;
    return ExtractResourceToFile(kSupportMovieResource, kSupportResourceType, support) &&
           InsertTagsIntoSwf(support, uncompressed, counted);
}

// The movie without its sound, with the frame counter in front and the given rate.
bool CProducerRun::PrepareMovieFromMemory(QByteArray& prepared)
{
    prepared.clear();
    const QByteArray movie = ItemMovieBytes();
    QByteArray uncompressed;
    QByteArray counted;
    // The order matters: the counter goes into uncompressed bytes, and the sound is then removed
    // from the counted copy in place. The first step that fails ends the chain, and the result is
    // cleared so that no half-made movie gets out.
    if (movie.isEmpty() || !UncompressSwf(movie, uncompressed) || !InsertFrameCounter(uncompressed, counted) ||
        !RemoveSoundTags(counted) || !SetSwfFrameRate(counted, kProfilingRate, prepared)) {
        prepared.clear();
        return false;
    }
    return true;
}

void CProducerRun::LoadMovie(const QByteArray& movie)
{
    // Relative names in the movie start at the folder that the program handed over.
    const QString address = (m_baseFolder.isEmpty() ? m_runFolder : m_baseFolder) + u"/dummy"_qs;
    m_player->LoadMovieBytes(movie, address);
}

// The item's colour is the default, or white without an item. The movie's own colour replaces it
// if the item asks for that and the movie has one.
void CProducerRun::SetMovieBackground(const QByteArray& movie)
{
    const CSwfChapterItem* item = CurrentSwfItem();
    ColorRef colour = item ? item->GetBgrColor() : ColorRef(kWhite);
    if (item && item->GetUseSwfOriginalColor() != 0) {
        ColorRef own = colour;
        if (GetSwfBackgroundColor(movie, own))
            colour = own;
    }
    // Red and blue change places for the player: 0x0000FF becomes 0xFF0000.
    m_player->SetBackgroundColor(int(SwapRedBlue(colour)));
}

void CProducerRun::StopMovie()
{
    if (m_player)
        m_player->UnloadMovie();
}

void CProducerRun::StepMovie()
{
    m_player->StepFrame();
}

// Gives the showing frame counted from 0, and whether it came from the counter inside the movie or
// from the player's own frame number.
CProducerRun::FrameReading CProducerRun::ReadFrameCounter()
{
    const QString text = m_player->GetVariable(u"_root.QTRFrameCtr"_qs);
    TraceLog(u"Cur Frame = "_qs + text);
    // Read as a decimal number at the start of the text.
    const QByteArray digits = text.trimmed().toLatin1();
    // Parsing stops at the first character that is not a digit, so "12.5" gives 12 and thus frame
    // 11. Text with no number at its start falls through to the player's number.
    int played = 0;
    const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), played);
    if (!digits.isEmpty() && error == std::errc())
        return {played - 1, true};
    return {std::max(0, m_player->GetFrameNum() - 1), false};
}

// Must run before the first EndsPass of a pass. Starting at -1 makes frame 0 count as progress.
void CProducerRun::StartPass()
{
    m_furthestFrame = -1;
    m_stalledTicks = 0;
}

// Call it once a tick, because it counts the ticks without progress: the 51st in a row ends the
// pass.
bool CProducerRun::EndsPass(const FrameReading& reading)
{
    if (reading.frame > m_furthestFrame) {
        m_furthestFrame = reading.frame;
        m_stalledTicks = 0;
        return false;
    }
    // A count that gets no further (the movie took the counter away or set it) ends the pass as a frame number that
    // stops does; a frame number that goes back is a movie that loops.
    if (reading.frame == m_furthestFrame || reading.counted)
        return ++m_stalledTicks > kMaxStalledTicks;
    // Here the player's number has gone back, say from 40 to 0, and that ends the pass at once.
    return true;
}

// Prepares the timing run: it shows a blank preview, loads the silent copy of the movie and starts
// the clocks. StepProfiling then does one frame a tick.
void CProducerRun::StartProfiling(bool firstItem)
{
    m_state = RunState::Profiling;
    m_phaseFrameIndex = 0;
    m_profiledFrames = 0;
    QImage blank(GetCaptureWidth(), GetCaptureHeight(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    if (view.preview)
        view.preview(blank);

    if (!PrepareMovieFromMemory(m_preparedMovie)) {
        StopWithError(firstItem ? IDS_RSM_SYNC_FAILED : IDS_RSM_SYNC_INSERT_FAILED);
        return;
    }
    LoadMovie(m_preparedMovie);
    SetMovieBackground(m_preparedMovie);
    // Both marks start together: m_lastCaptureTime serves the cost per frame, m_clockMark the
    // length of the whole phase.
    m_clockMark = m_lastCaptureTime = GetTickCount();
    m_frameCounterCorrection = 0;
    StartPass();
    SetLocalProgress(0, IDS_RSM_SETTING_CAPTURE_SPEED);
}

// Draws and saves frames as the capture will, to learn what one costs.
void CProducerRun::StepProfiling()
{
    CSwfChapterItem* item = CurrentSwfItem();
    // The first tick draws the frame that loading put there, so nothing is stepped yet.
    if (m_profiledFrames > 0)
        StepMovie();
    ++m_profiledFrames;
    const bool bmp = m_project.GetCaptureImageType() != 0;
    // The same file is written over on each tick; it is the time this takes that counts.
    SaveCapture(m_player->Draw(QSize(GetCaptureWidth(), GetCaptureHeight())),
                m_runFolder + (bmp ? u"/profile.bmp"_qs : u"/profile.jpg"_qs), bmp, m_project.GetCaptureImageQuality());

    const FrameReading reading = ReadFrameCounter();
    if (reading.counted)
        m_frameCounterCorrection += m_phaseFrameIndex - reading.frame + 1;
    const bool ended = EndsPass(reading);
    // A counter that still says 0 reads as frame -1, which is raised to 0 here for the progress
    // figures.
    m_phaseFrameIndex = std::max(0, reading.frame);
    const int percent = std::min(100, m_phaseFrameIndex * 100 / kProfiledFrames);
    SetTotalStep(0, IDS_RSM_TOTAL_PROGRESS, false, 0.2f);
    SetLocalProgress(float(percent), IDS_RSM_PROFILING(percent, u'%'));

    if (m_phaseFrameIndex > kProfiledFrames || ended) {
        const int64_t now = GetTickCount();
        // The average covers stepping, drawing and saving: 640 ms over 32 ticks gives 20 ms. It
        // divides by ticks, not by the frame number, because the movie may stall or jump.
        item->SetProfiledFrameMs(int((now - m_lastCaptureTime) / std::max(1, m_profiledFrames)));
        TraceLog(u"Stop Clock %1"_qs.arg(item->GetProfiledFrameMs()));
        item->SetTiming(kProfilingMs, float(now - m_clockMark));
        m_state = RunState::CaptureStart;
    }
}

void CProducerRun::StepCaptureStart()
{
    CSwfChapterItem* item = CurrentSwfItem();
    m_clockMark = GetTickCount();
    m_phaseFrameIndex = 0;
    m_frameCounterCorrection = 0;
    StartPass();
    const float rate = MovieRate();
    // At least 1, even for an item with no length, because the progress is divided by it.
    m_phaseFrameTotal = std::max(1, FramesInSpan(rate, item->GetTotalMsToCapture()));

    // The player is stepped, so every frame is drawn however long it takes and the movie keeps its own rate; the
    // ratio says how fast the capture ran against real time.
    const float achievable = 1000.0f / float(std::max(kMinFrameMs, item->GetProfiledFrameMs()));
    // With 20 ms a frame, 50 frames a second are achievable. A movie at 25 then has a factor of
    // 0.5 and a ratio of 2.00. The cast to int cuts the ratio to two decimals, so a rate of 30
    // gives 1.66.
    const float factor = rate / achievable;
    item->SetSpeedRatio(m_project.GetCanSpeedUpCapture() != 0 && factor > 0 ? float(int(100 / factor)) * 0.01f : 1.0f);
    SetLocalProgress(0, IDS_RSM_CAPTURING_VIDEO_START(u'%'));

    // Starts again from the original bytes, since the profiling copy has lost its sound and has
    // another rate.
    QByteArray uncompressed;
    if (!UncompressSwf(ItemMovieBytes(), uncompressed)) {
        StopWithError(IDS_RSM_SWF_REDUCE_FAILED);
        return;
    }
    QByteArray counted;
    if (!InsertFrameCounter(uncompressed, counted)) {
        StopWithError(IDS_RSM_SYNC_INSERT_FAILED);
        return;
    }

    // The preparation time is taken before the clock restarts, so the visual ratio set later does
    // not include it.
    item->SetTiming(kPreparationMs, float(GetTickCount() - m_clockMark));
    m_clockMark = GetTickCount();
    // Remembers where this item's output frames begin; StepProcessCapturedSwf numbers them from
    // here. The -1 on the next line tells StepCaptureVisual that no frame has been taken and the
    // movie must not be stepped yet.
    m_firstOutputFrame = m_frames.GetCounter();
    m_lastCapturedFrame = -1;
    m_state = RunState::CaptureVisual;

    // Cleared even for an item without sound. Its sound file is not opened here, and
    // PullFrameSound then has nothing to do.
    m_soundFramesWritten = 0;
    m_soundFramesWanted = 0;
    if (m_project.ShouldProduceSound(item)) {
        m_soundFramesWanted = std::llround(item->GetTotalMsToCapture() * kSampleRate / 1000.0);
        if (!OpenSoundFile(RecordedAudioPath(m_runFolder, m_itemCounter)))
            return;
    }
    LoadMovie(counted);
    SetMovieBackground(counted);
    m_lastCaptureTime = GetTickCount();
    StepCaptureVisual();
}

void CProducerRun::StepCaptureVisual()
{
    CSwfChapterItem* item = CurrentSwfItem();
    const float rate = MovieRate();
    // The first tick shows the frame that loading put there.
    if (m_lastCapturedFrame >= 0)
        StepMovie();
    const int64_t now = GetTickCount();

    const FrameReading reading = ReadFrameCounter();
    const bool ended = EndsPass(reading);
    const int frame = reading.frame;

    // The movie time of the last captured frame plus the real time since: frame 24 at 12 frames a
    // second and 35 ms give 2035.
    const int elapsed = int(double(m_lastCapturedFrame) * 1000 / rate + double(now - m_lastCaptureTime));
    item->AddCaptureSample(m_phaseFrameIndex, m_phaseFrameIndex, elapsed, elapsed, elapsed, elapsed);
    // A stalled tick saves nothing. When the number jumps from 4 to 6 there is no file for 5, and
    // StepProcessCapturedSwf looks back for an earlier one.
    if (frame > m_lastCapturedFrame || ended) {
        m_lastCapturedFrame = frame;
        m_lastCaptureTime = now;
        // One past the showing frame, so the sound below runs to the end of that frame: after
        // frame 11 at 12 frames a second, exactly one second has been pulled.
        m_phaseFrameIndex = frame + 1;
        if (!CaptureFrame(frame))
            return;
    }
    // The sound that plays while this frame shows.
    if (!PullFrameSound(m_phaseFrameIndex))
        return;

    const int percent = std::min(100, m_phaseFrameIndex * 100 / std::max(1, m_phaseFrameTotal));
    SetTotalStep(20, IDS_RSM_TOTAL_PROGRESS, false, 0.2f);
    SetLocalProgress(float(percent), IDS_RSM_CAPTURING_VIDEO(percent, u'%', item->GetSpeedRatio()));

    if (m_phaseFrameIndex > m_phaseFrameTotal || ended) {
        item->SetFrameCount(m_phaseFrameIndex);
        StopMovie();
        // Real time for each 1000 ms of movie: 4000 ms spent on a 2000 ms item gives 2000. The
        // lower bound guards against an item with no length.
        item->SetTiming(kVisualRatio, float(double(GetTickCount() - m_clockMark) * 1000 /
                                            std::max(1.0, item->GetTotalMsToCapture())));
        item->SetTiming(kWarpStart, 0);
        item->SetTiming(kWarpEnd, 1000.0f);
        // Sound and pictures come from the same steps, so the sound lags by nothing.
        item->SetAudioDelay(0);
        if (!CloseSoundFile())
            return;
        m_state = RunState::FinishCapturingItem;
    }
}

// Saves the showing frame under its number. With transparency it is drawn twice: an opaque pixel
// looks the same both times, while a fully clear one is white in the first picture and black in
// the second.
bool CProducerRun::CaptureFrame(int frame)
{
    const QSize size(GetCaptureWidth(), GetCaptureHeight());
    const bool alpha = m_project.ProducesAlpha();
    // Transparency forces BMP, because the losses of JPEG would show up as differences between the
    // two pictures.
    const bool bmp = alpha || m_project.GetCaptureImageType() != 0;
    const QString colourPath = m_runFolder + u"/capture%1.%2"_qs.arg(frame).arg(bmp ? u"bmp" : u"jpg");
    bool saved = false;
    if (alpha) {
        // The same frame over white and over black tells each pixel's transparency.
        m_player->SetBackgroundColor(kWhite);
        const QImage overWhite = m_player->Draw(size);
        m_player->SetBackgroundColor(kBlack);
        // The white picture was drawn before the background turned black, and it is kept for the
        // preview. The background stays black until the next frame sets it to white again.
        saved = SaveCapture(overWhite, colourPath, true, 100) &&
                SaveCapture(m_player->Draw(size), CaptureFile(frame, true), true, 100);
        if (view.preview)
            view.preview(overWhite);
    } else {
        const QImage& picture = m_player->Draw(size);
        saved = SaveCapture(picture, colourPath, bmp, m_project.GetCaptureImageQuality());
        if (view.preview)
            view.preview(picture);
    }
    if (!saved)
        StopWithError(IDS_RSM_CANNOT_WRITE_FILE(colourPath));
    return saved;
}

bool CProducerRun::OpenSoundFile(const QString& path)
{
    // QFile must be closed before it is given another name.
    m_soundFile.close();
    m_soundFile.setFileName(path);
    // The header is written again with the length once the sound is complete.
    if (!m_soundFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        m_soundFile.write(BuildWavHeader(kChannels, kSampleRate, 2, 0)) != kWavHeaderSize) {
        m_soundFile.close();
        StopWithError(IDS_RSM_CANNOT_WRITE_FILE(path));
        return false;
    }
    return true;
}

// Pulls the sound up to the end of the given frame, never beyond the item's length.
bool CProducerRun::PullFrameSound(int frame)
{
    // No open file means that the item has no sound to record, which is a success.
    if (!m_soundFile.isOpen())
        return true;
    // The end is worked out from the frame number each time rather than added up frame by frame,
    // so rounding errors do not pile up.
    const int64_t until =
        std::min<int64_t>(m_soundFramesWanted, std::llround(double(frame) * kSampleRate / double(MovieRate())));
    if (until <= m_soundFramesWritten)
        return true;
    std::vector<int16_t> samples(size_t(until - m_soundFramesWritten) * kChannels);
    m_player->PullSound(samples);
    const qint64 bytes = qint64(samples.size() * sizeof(int16_t));
    if (m_soundFile.write(reinterpret_cast<const char*>(samples.data()), bytes) != bytes) {
        const QString path = m_soundFile.fileName();
        m_soundFile.close();
        StopWithError(IDS_RSM_CANNOT_WRITE_FILE(path));
        return false;
    }
    // Moved on only after a full write, because CloseSoundFile takes the length in the header from
    // it.
    m_soundFramesWritten = until;
    return true;
}

// Fills the sound up to the item's length and writes the final header. It also succeeds when no
// file is open, so an item without sound passes through.
bool CProducerRun::CloseSoundFile()
{
    if (!m_soundFile.isOpen())
        return true;
    // A movie that ended early is silent for the rest of its time.
    const QString path = m_soundFile.fileName();
    bool ok = true;
    if (m_soundFramesWritten < m_soundFramesWanted) {
        // Zero bytes are silence in signed 16-bit samples; the 2 is the bytes in one sample.
        const QByteArray silence(int((m_soundFramesWanted - m_soundFramesWritten) * kChannels * 2), '\0');
        ok = m_soundFile.write(silence) == silence.size();
        m_soundFramesWritten = m_soundFramesWanted;
    }
    const uint32_t dataBytes = uint32_t(m_soundFramesWritten * kChannels * 2);
    // The header has a fixed size, so writing it again at the start leaves the samples behind it
    // untouched. Each step runs only if those before it worked.
    ok = ok && m_soundFile.seek(0) &&
         m_soundFile.write(BuildWavHeader(kChannels, kSampleRate, 2, dataBytes)) == kWavHeaderSize;
    // Buffered data may fail to reach the disk only now, and close reports nothing.
    ok = ok && m_soundFile.flush();
    m_soundFile.close();
    if (!ok) {
        QFile::remove(path);
        StopWithError(IDS_RSM_CANNOT_WRITE_FILE(path));
    }
    return ok;
}

// With transparency the saved pairs are worked through first, one frame a tick; otherwise the
// pictures go straight to renaming.
void CProducerRun::StepProcessAlpha()
{
    StopMovie();
    if (m_project.ProducesAlpha()) {
        m_phaseFrameIndex = 0;
        m_state = RunState::ProcessAlphaFrames;
    } else {
        m_state = RunState::ProcessCapturedSwf;
    }
}

void CProducerRun::StepProcessAlphaFrames()
{
    const int frame = m_phaseFrameIndex;
    const int total = std::max(1, m_phaseFrameTotal);
    SetTotalStep(70, IDS_RSM_TOTAL_PROGRESS, false, 0.1f);
    SetLocalProgress(float(frame * 100 / total), IDS_RSM_PROCESSING_ALPHA(double(frame) * 100 / total, u'%'));

    const QString bmpPath = m_runFolder + u"/capture%1.bmp"_qs.arg(frame);
    const QString alphaPath = CaptureFile(frame, true);
    // Frame numbers that the capture jumped over have no file and are passed by.
    if (FileExists(bmpPath)) {
        if (FileExists(alphaPath)) {
            CImageBuffer overWhite;
            CImageBuffer overBlack;
            CImageBuffer colour;
            CImageBuffer mask;
            if (!overWhite.LoadFromFile(bmpPath))
                return StopWithError(IDS_RSM_ALPHA_FIRST_FAILED);
            if (!overBlack.LoadFromFile(alphaPath))
                return StopWithError(IDS_RSM_ALPHA_NEXT_FAILED);
            overWhite.ExtractAlpha(overBlack, colour, mask);
            if (colour.IsEmpty() || mask.IsEmpty())
                return StopWithError(IDS_RSM_ALPHA_CREATE_FAILED);
            // Loading gives red, green, blue; the savers take blue, green, red.
            colour.SwapRedBlue();
            // The colours go where CaptureFile will look for them later: over the white picture
            // for BMP, or into a new .jpg beside it. The mask then replaces the black picture.
            const bool saved = m_project.GetCaptureImageType() != 0
                                   ? colour.SaveBmp(bmpPath)
                                   : colour.SaveJpeg(CaptureFile(frame, false), m_project.GetImageOutputQuality());
            if (!saved)
                return StopWithError(IDS_RSM_ALPHA_SAVE_COLOUR_FAILED);
            if (!mask.SaveBmp(alphaPath))
                return StopWithError(IDS_RSM_ALPHA_SAVE_MASK_FAILED);
        } else {
            // Without a second picture the whole frame counts as opaque, so an all-white mask of
            // the same size is made.
            const QImage header(bmpPath);
            if (header.isNull())
                return StopWithError(IDS_RSM_ALPHA_HEADER_FAILED);
            CImageBuffer opaque;
            opaque.Create(header.width(), header.height());
            opaque.Fill(kWhite);
            if (!opaque.SaveBmp(alphaPath))
                return StopWithError(IDS_RSM_ALPHA_SAVE_MASK_FAILED);
        }
    }
    // The total itself is included: with a total of 24 the capture goes on until its index is 25,
    // so capture24 can exist.
    if (++m_phaseFrameIndex > m_phaseFrameTotal)
        m_state = RunState::ProcessCapturedSwf;
}

// The captured movie frames become output frames at the output rate: a frame that the rates skip is dropped, one
// that they repeat has no file of its own and the store repeats the one before.
void CProducerRun::StepProcessCapturedSwf()
{
    CSwfChapterItem* item = CurrentSwfItem();
    const double outputRate = m_project.GetOutputFps();
    const int outputs = FramesInSpan(outputRate, item->GetTotalMsToCapture());
    const int base = m_firstOutputFrame;
    const int captured = item->GetFrameCount();
    const bool alpha = m_project.ProducesAlpha();
    const double rate = MovieRate();
    // The lowest capture that may still be used. Each file is renamed once, so the search never
    // goes back below the last one taken.
    int floor = 0;
    for (int j = 0; j < outputs; ++j) {
        // From 12 to 25 frames a second, outputs 0, 1 and 2 want capture 0 and output 3 wants
        // 1.44, cut to 1. Output 0 takes the file, 1 and 2 find nothing above the floor and are
        // left to repeat. From 24 to 12, output 1 wants capture 2 and capture 1 is dropped.
        const int wanted = outputRate > 0 ? int(rate * j / outputRate) : j;
        int found = -1;
        for (int d = wanted; d >= floor; --d) {
            if (FileExists(CaptureFile(d, false))) {
                found = d;
                break;
            }
        }
        // The first output must have a picture, since later gaps repeat the one before. If the
        // search above found none, the earliest capture that exists is taken.
        for (int d = 0; j == 0 && found < 0 && d < captured; ++d) {
            if (FileExists(CaptureFile(d, false)))
                found = d;
        }
        if (found < 0)
            continue;
        const QString target = m_frames.FramePath(base + j);
        // QFile::rename does not replace an existing file, so a leftover has to go first.
        QFile::remove(target);
        if (!QFile::rename(CaptureFile(found, false), target))
            return StopWithError(IDS_RSM_CAPTURE_MOVE_FAILED);
        // When the mask already has its final name, removing the target would delete the mask
        // itself.
        if (alpha && CaptureFile(found, true) != m_frames.AlphaPath(base + j)) {
            QFile::remove(m_frames.AlphaPath(base + j));
            if (!QFile::rename(CaptureFile(found, true), m_frames.AlphaPath(base + j)))
                return StopWithError(IDS_RSM_ALPHA_MOVE_FAILED);
        }
        floor = found + 1;
    }
    // Advances by every output, including those without a file, so the next item's numbers start
    // after this one's whole span.
    m_frames.SetCounter(m_frames.GetCounter() + outputs);
    // Clears the captures that the rates dropped, under each name a capture can have. Removing a
    // file that is not there does no harm.
    for (int d = 0; d <= captured; ++d) {
        QFile::remove(m_runFolder + u"/capture%1.jpg"_qs.arg(d));
        QFile::remove(m_runFolder + u"/capture%1.bmp"_qs.arg(d));
        QFile::remove(CaptureFile(d, true));
    }
    // Until here the count meant captured frames, which is why it was read into a local at the
    // start; from now on it means output frames.
    item->SetFrameCount(outputs);
    m_frames.WriteStatus(base, FrameItemKind::Movie, item->GetResizeFillColor());
    m_state = RunState::FinishChapterItem;
}

} // namespace zanvo
