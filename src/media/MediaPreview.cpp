/*
 * Plays a media object for preview, driven by a timer. Take accepts the media and sets the time to
 * 0; Run starts sound and timer, and each tick feeds the device, checks for the end and calls the
 * owner, who then calls Paint. The current time is m_baseMs plus what has passed since the last
 * start, measured by the bytes the device has played or by the tick count if there is no sound.
 * Pause folds that into m_baseMs, so Seek, Close and the end of play all go through it first.
 */
#include "media/MediaPreview.h"

#include "codecs/media/MediaObj.h"
#include "codecs/media/MediaReaders.h"
#include "platform/Clock.h"
#include "platform/SoundOutput.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace zanvo {
namespace {

constexpr PcmFormat kPreviewSound{44100, 2, 16};
constexpr int kTickMs = 15;
// How far the sound is decoded ahead of what has been heard.
constexpr int64_t kSoundLeadBytes = kPreviewSound.rate * 4 / 4;

// At four bytes a frame this is 176.4, so the lead of 44100 bytes above is 250 ms of sound.
double BytesPerMs()
{
    return kPreviewSound.rate * kPreviewSound.BytesPerFrame() / 1000.0;
}

} // namespace

CDSObj::CDSObj() : m_timer(std::make_unique<QTimer>())
{
    m_timer->setInterval(kTickMs);
    // The lambda holds a plain this pointer; the timer belongs to the object, so the connection
    // ends with it.
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Tick(); });
}

CDSObj::~CDSObj()
{
    Close();
}

bool CDSObj::OpenMedia(CSmartHandle<CMediaObj> media, bool firstFrameOnly)
{
    return Take(std::move(media), firstFrameOnly);
}

bool CDSObj::OpenQuickTimeFile(const QString& path)
{
    auto media = std::make_shared<CMediaObj>();
    return media->OpenWithFFmpeg(path, true, false) == 0 && Take(media, false);
}

bool CDSObj::OpenFile(const QString& path)
{
    auto media = std::make_shared<CMediaObj>();
    return media->OpenMediaFile(path, true, false, false) == 0 && Take(media, false);
}

// The old media is closed before the new is examined, so a refusal leaves the player closed. With
// firstFrameOnly the sound is ignored, and media without a picture is refused.
bool CDSObj::Take(CSmartHandle<CMediaObj> media, bool firstFrameOnly)
{
    Close();
    if (!media || (!media->HasVideo() && !media->HasAudio()))
        return false;
    const QSize size = media->HasVideo() ? media->GetFirstFrameSize() : QSize();
    m_videoRect = size.isValid() && !size.isEmpty() ? QRect(QPoint(0, 0), size) : QRect();
    m_hasAudio = !firstFrameOnly && media->HasAudio();
    if (m_videoRect.isEmpty() && !m_hasAudio)
        return false;
    m_media = std::move(media);
    m_firstFrameOnly = firstFrameOnly;
    m_baseMs = 0;
    return true;
}

void CDSObj::Close()
{
    // Comes first, as it stops the timer and drops the sound reader while m_media is still there.
    Pause();
    m_video.reset();
    m_picture = {};
    m_media.reset();
    m_videoRect = {};
    m_hasAudio = false;
    m_baseMs = 0;
}

int CDSObj::GetDurationMs() const
{
    if (!m_media)
        return 0;
    // A first-frame preview has length 0, which also holds its position at 0. Otherwise the longer
    // of picture and sound counts.
    const double seconds = m_firstFrameOnly ? 0 : std::max(m_media->m_videoDuration, m_media->m_audioDuration);
    return std::isfinite(seconds) ? int(std::lround(std::max(seconds, 0.0) * 1000)) : 0;
}

int CDSObj::GetPositionMs() const
{
    if (!m_running)
        return m_baseMs;
    // For example, with a base of 2000 ms and 17640 bytes played, the position is 2100 ms.
    const double played =
        m_sound ? double(m_sound->BytesPlayed()) / BytesPerMs() : double(GetTickCount() - m_startTicks);
    return std::min(m_baseMs + int(played), GetDurationMs());
}

void CDSObj::Run()
{
    if (!m_media || m_running || m_firstFrameOnly)
        return;
    if (m_baseMs >= GetDurationMs())
        Seek(0);
    m_running = true;
    m_startTicks = GetTickCount();
    if (m_hasAudio)
        StartSound(m_baseMs / 1000.0);
    m_timer->start();
}

int CDSObj::Pause()
{
    if (!m_running)
        return 0;
    // The position has to be taken before m_running is cleared and the device is destroyed, since
    // both go into it.
    m_baseMs = GetPositionMs();
    m_running = false;
    m_timer->stop();
    StopSound();
    return 1;
}

void CDSObj::Seek(int ms)
{
    const bool wasRunning = m_running;
    Pause();
    m_baseMs = std::clamp(ms, 0, GetDurationMs());
    // The video reader goes on from where it was; dropping it makes Paint open one at the new
    // time.
    m_video.reset();
    if (wasRunning)
        Run();
}

void CDSObj::StartSound(double seconds)
{
    m_audio = std::make_unique<AudioReaderCursor>(*m_media, seconds, m_media->m_audioDuration);
    m_sound = std::make_unique<SoundOutput>(kPreviewSound);
    // A new device counts its played bytes from zero, so the written count must start there too.
    m_soundBytesWritten = 0;
    FeedSound();
}

void CDSObj::StopSound()
{
    m_audio.reset();
    m_sound.reset();
}

// Keeps the device a little ahead; past the sound's end, silence keeps the clock going to the video's end.
void CDSObj::FeedSound()
{
    if (!m_sound)
        return;
    std::vector<int16_t> samples;
    // A block is 2205 frames, or 8820 bytes and 50 ms, so five full blocks fill the lead after a
    // start.
    while (m_soundBytesWritten - m_sound->BytesPlayed() < kSoundLeadBytes) {
        int values = 0;
        if (m_audio) {
            bool atEnd = false;
            samples.clear();
            values = m_media->ReadAudioSamples(*m_audio, kPreviewSound.rate / 20, samples, kPreviewSound.rate,
                                               kPreviewSound.channels, atEnd);
            // The last samples may arrive together with the end flag; they are still written
            // below, and silence follows from the next block on.
            if (atEnd || values <= 0)
                m_audio.reset();
        }
        if (values <= 0) {
            samples.assign(size_t(kPreviewSound.rate / 20 * kPreviewSound.channels), 0);
            values = int(samples.size());
        }
        m_sound->Write(QByteArrayView(reinterpret_cast<const char*>(samples.data()), values * 2));
        m_soundBytesWritten += values * 2;
    }
}

void CDSObj::Tick()
{
    FeedSound();
    const bool ended = GetPositionMs() >= GetDurationMs();
    if (ended) {
        Pause();
        // Set after Pause, so the position stands exactly at the end and the next Run begins again
        // at 0.
        m_baseMs = GetDurationMs();
    }
    if (onTick)
        onTick();
}

QRect CDSObj::GetPictureRect(const QRect& target) const
{
    if (m_videoRect.isEmpty() || target.isEmpty())
        return {};
    // The 1.0 prevents enlarging. A 640 by 480 picture in a 400 by 400 target is scaled by 0.625
    // to 400 by 300 and starts 50 pixels down.
    const double scale =
        std::min({double(target.width()) / m_videoRect.width(), double(target.height()) / m_videoRect.height(), 1.0});
    const int width = int(m_videoRect.width() * scale);
    const int height = int(m_videoRect.height() * scale);
    return {target.left() + (target.width() - width) / 2, target.top() + (target.height() - height) / 2, width, height};
}

bool CDSObj::Paint(QPainter& painter, const QRect& target)
{
    if (!m_media || m_videoRect.isEmpty())
        return false;
    const double seconds = GetPositionMs() / 1000.0;
    if (!m_video)
        m_video =
            std::make_unique<VideoReaderCursor>(*m_media, m_firstFrameOnly ? 0 : seconds, m_media->m_videoDuration);
    int width = 0;
    int height = 0;
    QByteArray pixels;
    bool keyPassed = false;
    // If no usable frame comes back, the last picture stays and is drawn again. The copy is needed
    // because QImage does not own the buffer, which ends with this call.
    if (m_media->ReadVideoFrame(*m_video, seconds, width, height, &pixels, keyPassed) && width > 0 && height > 0 &&
        pixels.size() >= qsizetype(width) * height * 4)
        m_picture =
            QImage(reinterpret_cast<const uchar*>(pixels.constData()), width, height, width * 4, QImage::Format_RGB32)
                .copy();
    const QRect place = GetPictureRect(target);
    if (!m_picture.isNull() && !place.isEmpty())
        painter.drawImage(place, m_picture);
    return true;
}

} // namespace zanvo
