#pragma once

#include "platform/SmartHandle.h"
#include "platform/StringTable.h"

#include <QImage>
#include <QRect>

#include <functional>
#include <memory>

class QPainter;
class QTimer;

namespace zanvo {

class AudioReaderCursor;
class CMediaObj;
class SoundOutput;
class VideoReaderCursor;

// What a preview shows while its file is being read.
ZANVO_TEXT(IDS_PREVIEW_LOADING, 7350, "Loading ...");

// Plays a media object, or a media file, for preview: the picture drawn letterboxed and never enlarged into the
// rectangle its owner paints, the sound on the device or, without one, in silence at the same pace. The sound,
// when there is one, is the clock.
class CDSObj {
public:
    CDSObj();
    virtual ~CDSObj();
    CDSObj(const CDSObj&) = delete;
    CDSObj& operator=(const CDSObj&) = delete;

    // Each answers whether there is something to play. With `firstFrameOnly` only the first picture is shown.
    bool OpenMedia(CSmartHandle<CMediaObj> media, bool firstFrameOnly = false);
    bool OpenQuickTimeFile(const QString& path);
    // Any file that the media readers take, an FLV file by the program's own reader.
    bool OpenFile(const QString& path);
    void Close();
    bool IsOpen() const { return m_media != nullptr; }

    // Draws the picture at the current time; answers whether there is video.
    bool Paint(QPainter& painter, const QRect& target);
    // Where Paint puts the picture in the target.
    QRect GetPictureRect(const QRect& target) const;
    const QRect& GetVideoRect() const { return m_videoRect; }
    bool HasAudio() const { return m_hasAudio; }

    void Run();
    // Answers 0 when there was nothing to pause.
    int Pause();
    bool IsRunning() const { return m_running; }
    void Seek(int ms);
    int GetPositionMs() const;
    int GetDurationMs() const;

    // Called on every tick while it runs, for the owner to repaint; and once when the end is reached.
    std::function<void()> onTick;

private:
    bool Take(CSmartHandle<CMediaObj> media, bool firstFrameOnly);
    void StartSound(double seconds);
    void StopSound();
    void FeedSound();
    void Tick();

    CSmartHandle<CMediaObj> m_media;
    QRect m_videoRect;
    bool m_hasAudio = false;
    bool m_firstFrameOnly = false;
    bool m_running = false;
    // The time at the last start or seek, and how long it has run since.
    int m_baseMs = 0;
    int64_t m_startTicks = 0;
    std::unique_ptr<VideoReaderCursor> m_video;
    QImage m_picture;
    std::unique_ptr<AudioReaderCursor> m_audio;
    std::unique_ptr<SoundOutput> m_sound;
    int64_t m_soundBytesWritten = 0;
    std::unique_ptr<QTimer> m_timer;
};

} // namespace zanvo
