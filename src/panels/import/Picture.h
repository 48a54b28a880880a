#pragma once

#include "player/PlayerHost.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace zanvo {

class AudioReaderCursor;
class CEMFObj;
class CMediaObj;
class CSWFObj;
class ControlPlayer;
class SoundOutput;

// What a previewed movie may reach: the web, files by their full names, and relative names inside the working
// folder only.
class PreviewHost : public PlayerHost {
public:
    int32_t Clock() override;
    std::optional<QByteArray> Fetch(const QString& address, const std::optional<QByteArray>& postData) override;
};

// Previews a file: a picture, a metafile, or a movie from an SWF file, a projector or a project, which plays. In
// worker mode files load on a thread of their own, and the window shows how far the load has got.
class CPicture : public QWidget {
public:
    enum class Status { NothingSelected = 0, NoPreview = 1, Failed = 2, Loading = 3, Shown = 4 };

    // With `soundWave` a sound that plays shows its waveform.
    CPicture(QWidget* parent, bool workerMode, bool statusTexts, bool soundWave = false);
    ~CPicture() override;

    // A second call with the same path loads the file again.
    bool ShowFile(const QString& path);
    void Stop();
    bool IsBusy() const { return m_loading; }
    // Cancels a movie's load; the window then shows no failure.
    void RequestStop();
    void SetFitToWindow(bool fit);
    static bool CanPreview(const QString& path);
    Status GetStatus() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What one load leaves behind, handed from the loading thread to the window.
    struct Loaded {
        QImage picture;
        std::unique_ptr<CEMFObj> metafile;
        QByteArray movie;
        std::shared_ptr<CMediaObj> sound;
    };

    void WorkerLoop();
    void StopWorker();
    void LoadFile(const QString& path, Loaded& loaded);
    void TakeLoaded();
    void StartMovie(const QByteArray& movie);
    void StartSound();
    void StopSound();
    void FeedSound();
    void SetStatus(Status status);

    const bool m_workerMode;
    const bool m_statusTexts;
    const bool m_soundWave;
    bool m_fit = true;

    // The loading lock: the movie holder that a load is filling, for a cancel from outside.
    std::mutex m_loadingLock;
    CSWFObj* m_loadingMovie = nullptr;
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
    std::unique_ptr<PreviewHost> m_host;
    std::unique_ptr<ControlPlayer> m_player;
    int m_repaintTimer = 0;
    int m_frameTimer = 0;
    std::unique_ptr<SoundOutput> m_soundOutput;
    std::unique_ptr<AudioReaderCursor> m_soundReader;
    qint64 m_soundBytesWritten = 0;
    int m_soundTimer = 0;
};

} // namespace zanvo
