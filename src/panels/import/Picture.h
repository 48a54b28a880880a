#pragma once

#include "platform/SmartHandle.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace zanvo {

class CBitsCore;
class CDSObj;
class CEMFObj;
class CMediaObj;
class CShockwaveFlash;
class CSWFObj;
class FillImage;

// Previews a file: a picture, a metafile, a movie from an SWF file, a projector or a project, which plays and takes
// the mouse and the keys, or a video or a sound, which plays. In worker mode files load on a thread of their own,
// and the window shows how far the load has got. Its owner may instead give it a bitmap, the picture of a fill or
// a media to show.
class CPicture : public QWidget {
public:
    enum class Status { NothingSelected = 0, NoPreview = 1, Failed = 2, Loading = 3, Shown = 4 };

    // With `imageCoreMode` a bitmap given by SetImageCore is drawn; with `soundWave` a sound that plays shows its
    // waveform.
    CPicture(QWidget* parent, bool workerMode, bool statusTexts, bool imageCoreMode, bool soundWave = false);
    ~CPicture() override;

    // A second call with the same path loads the file again.
    bool ShowFile(const QString& path);
    void Stop();
    // True while a file loads, and until the window shows what was loaded.
    bool IsBusy() const;
    // Cancels a load; the window then shows no failure.
    void RequestStop();
    static bool CanPreview(const QString& path);
    Status GetStatus() const;

    // What an owner shows without a file; each repaints. With `asExported` the bitmap is drawn with its
    // compression and quality applied.
    void SetImageCore(CSmartHandle<CBitsCore> core, bool asExported = false);
    void SetObject(CSmartHandle<FillImage> image);
    void SetBackgroundColor(const QColor& color);

    // Media for the property pages of sounds and videos. PlayMedia opens it paused at its start, with
    // `firstFrameOnly` as a still picture. Positions are in milliseconds.
    void PlayMedia(CSmartHandle<CMediaObj> media, bool firstFrameOnly = false);
    void MediaPlay();
    void MediaStop();
    void MediaSeek(int position);
    int MediaGetPosition() const;
    bool IsMediaPlaying() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // What one load leaves behind, handed from the loading thread to the window.
    struct Loaded {
        QImage picture;
        std::unique_ptr<CEMFObj> metafile;
        std::unique_ptr<CSWFObj> movie;
        CSmartHandle<CMediaObj> media;
    };

    void WorkerLoop();
    void StopWorker();
    // Answers the status that the load leads to.
    Status LoadFile(const QString& path, Loaded& loaded);
    void TakeLoaded();
    void StartMovie();
    // The movie shown and its player, once the movie has been drawn.
    CShockwaveFlash* MovieControl() const;
    QPoint ToMovie(QPointF position) const;
    void ReleaseViewers();
    void SetStatus(Status status);
    void DrawMedia(QPainter& painter);
    void DrawMovie(QPainter& painter);

    const bool m_workerMode;
    const bool m_statusTexts;
    const bool m_imageCoreMode;
    const bool m_soundWave;
    QColor m_background = Qt::black;

    // The loading lock: the movie or media that a load is filling, for a cancel from outside.
    std::mutex m_loadingLock;
    CSWFObj* m_loadingMovie = nullptr;
    CMediaObj* m_loadingMedia = nullptr;
    std::atomic<bool> m_loading = false;
    std::atomic<bool> m_stopRequested = false;

    // The state lock: what is asked for, what has been loaded, and the status.
    mutable std::mutex m_stateLock;
    QString m_requestedPath;
    bool m_forceReload = false;
    Status m_status = Status::NothingSelected;
    std::unique_ptr<Loaded> m_ready;
    std::atomic<bool> m_quit = false;
    std::thread m_worker;

    // The window's own, touched only by its thread.
    Loaded m_shown;
    CSmartHandle<CBitsCore> m_imageCore;
    bool m_imageAsExported = false;
    CSmartHandle<FillImage> m_object;
    std::unique_ptr<CDSObj> m_mediaViewer;
    int m_repaintTimer = 0;
    int m_frameTimer = 0;
};

} // namespace zanvo
