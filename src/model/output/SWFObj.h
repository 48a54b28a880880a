#pragma once

#include "geometry/DoubleRect.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class QPainter;

namespace zanvo {

class CDocObj;
class CShockwaveFlash;
class CSwf;
struct PlayerWindow;

// Holds one movie for a preview: an uncompressed SWF file image and its frame rectangle, read from an SWF file, a
// projector or a project file, and the player that shows it. Loads may run on a worker thread and be cancelled from
// another one; drawing and the player belong to the window's thread.
class CSWFObj {
public:
    enum class Kind { None = 0, Project = 3, Movie = 4, Projector = 5 };

    CSWFObj();
    CSWFObj(const CSWFObj&) = delete;
    CSWFObj& operator=(const CSWFObj&) = delete;
    ~CSWFObj();

    // Each answers the size of the movie held, 0 after a failure, which leaves nothing held.
    qint64 LoadExecutable(const QString& path);
    qint64 LoadMovieFile(const QString& path);
    qint64 LoadMovieBytes(const QByteArray& source);
    qint64 LoadProjectPreview(const QString& path);
    // From any thread; the running load stops early.
    void CancelLoad();
    bool IsBusy() const { return m_busy; }

    bool IsMovieLoaded() const;
    Kind GetKind() const { return m_kind; }
    // Empty unless a load succeeded; its signature is always "FWS".
    const QByteArray& GetMovieBytes() const { return m_bytes; }
    // In twips.
    const IntRect& GetFrameRect() const { return m_frameRect; }
    // The part of the movie, in twips, that a view of the target's size shows: unscaled and centred when the movie
    // is smaller than the target, else the whole frame fitted.
    IntRect GetZoomRect(const QRect& target) const;

    // Shows the movie held in the target rectangle of the painter's device, which `window` stands for. The first
    // draw starts the player there with the part of the movie that GetZoomRect gives; later draws follow the target
    // as it moves or resizes and keep that part. False when no movie is held.
    bool Draw(QPainter& painter, const QRect& target, const PlayerWindow& window);
    // The player that the first draw started, for the mouse and the keys; null before that.
    CShockwaveFlash* GetControl() const { return m_control.get(); }
    // In the coordinates of the painter's device.
    const QRect& GetControlRect() const { return m_controlRect; }

private:
    void BeginLoad();
    void EndLoad();
    // The movie and the generator that a running project load works on; only they can be told to stop.
    void SetCancelDocument(CDocObj* root);
    void SetCancelGenerator(CSwf* generator);
    qint64 ReadHeader();

    QByteArray m_bytes;
    Kind m_kind = Kind::None;
    IntRect m_frameRect;
    std::atomic<bool> m_busy = false;
    std::mutex m_lock;
    // The movie that a running project load reads; only under the lock.
    CDocObj* m_cancelDocument = nullptr;
    CSwf* m_cancelGenerator = nullptr;
    std::atomic<bool> m_cancelled = false;
    std::unique_ptr<CShockwaveFlash> m_control;
    bool m_controlCreated = false;
    QRect m_controlRect;
};

} // namespace zanvo
