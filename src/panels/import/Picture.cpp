#include "panels/import/Picture.h"

#include "codecs/media/MediaObj.h"
#include "images/BitsCore.h"
#include "media/MediaPreview.h"
#include "model/output/SWFObj.h"
#include "platform/Files.h"
#include "platform/StringTable.h"
#include "player/control/ShockwaveFlash.h"
#include "shapes/metafile/EMFObj.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <chrono>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PICTURE_NO_SELECTION, 7322, "No selection");
ZANVO_TEXT(IDS_PICTURE_NO_PREVIEW, 7326, "No preview available for this file type");
ZANVO_TEXT(IDS_PICTURE_FAILED, 7349, "Can't preview the file");
ZANVO_TEXT(IDS_PICTURE_PLAYING_SOUND, 7353, "Playing Sound...");

constexpr auto kPollInterval = std::chrono::milliseconds(10);
constexpr int kRepaintInterval = 200;
constexpr int kFrameInterval = 40;

constexpr QStringView kPreviewable[] = {u"jpg", u"jif", u"jpe", u"jpeg", u"bmp",  u"dib", u"gif",
                                        u"wav", u"mp3", u"flv", u"mov",  u"moov", u"qt",  u"avi",
                                        u"png", u"wmf", u"emf", u"swf",  u"zvo"};

QString Extension(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

} // namespace

CPicture::CPicture(QWidget* parent, bool workerMode, bool statusTexts, bool imageCoreMode, bool soundWave)
    : QWidget(parent),
      m_workerMode(workerMode),
      m_statusTexts(statusTexts),
      m_imageCoreMode(imageCoreMode),
      m_soundWave(soundWave)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    if (m_workerMode)
        m_worker = std::thread(&CPicture::WorkerLoop, this);
}

CPicture::~CPicture()
{
    m_quit = true;
    RequestStop();
    StopWorker();
    ReleaseViewers();
}

bool CPicture::IsBusy() const
{
    if (m_loading)
        return true;
    const std::lock_guard lock(m_stateLock);
    return m_ready != nullptr;
}

bool CPicture::CanPreview(const QString& path)
{
    const QString extension = Extension(path);
    return std::ranges::find(kPreviewable, QStringView(extension)) != std::end(kPreviewable) || extension == u"exe";
}

CPicture::Status CPicture::GetStatus() const
{
    const std::lock_guard lock(m_stateLock);
    return m_status;
}

void CPicture::SetStatus(Status status)
{
    const std::lock_guard lock(m_stateLock);
    m_status = status;
}

void CPicture::SetImageCore(CSmartHandle<CBitsCore> core, bool asExported)
{
    m_imageCore = std::move(core);
    m_imageAsExported = asExported;
    update();
}

void CPicture::SetObject(CSmartHandle<FillImage> image)
{
    m_object = std::move(image);
    update();
}

void CPicture::SetBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void CPicture::ReleaseViewers()
{
    m_mediaViewer.reset();
    if (m_frameTimer)
        killTimer(std::exchange(m_frameTimer, 0));
    m_shown = {};
}

bool CPicture::ShowFile(const QString& path)
{
    ReleaseViewers();
    if (m_workerMode) {
        {
            const std::lock_guard lock(m_stateLock);
            m_requestedPath = path;
            m_forceReload = true;
            m_ready.reset();
            // What was shown has gone; the worker says soon what the new file gives.
            m_status = Status::Loading;
        }
        RequestStop();
        m_stopRequested = false;
    } else {
        Loaded loaded;
        SetStatus(LoadFile(path, loaded));
        m_shown = std::move(loaded);
        TakeLoaded();
    }
    if (!m_repaintTimer)
        m_repaintTimer = startTimer(kRepaintInterval);
    update();
    return true;
}

void CPicture::Stop()
{
    {
        const std::lock_guard lock(m_stateLock);
        m_requestedPath.clear();
        m_forceReload = true;
        m_ready.reset();
    }
    RequestStop();
    ReleaseViewers();
    SetStatus(Status::NothingSelected);
    update();
}

void CPicture::RequestStop()
{
    const std::lock_guard lock(m_loadingLock);
    if (!m_loading)
        return;
    m_stopRequested = true;
    if (m_loadingMovie)
        m_loadingMovie->CancelLoad();
    if (m_loadingMedia)
        m_loadingMedia->m_cancel = true;
}

void CPicture::StopWorker()
{
    m_quit = true;
    if (m_worker.joinable())
        m_worker.join();
}

void CPicture::WorkerLoop()
{
    QString loadedPath;
    bool first = true;
    while (!m_quit) {
        QString path;
        {
            std::unique_lock lock(m_stateLock);
            if (!first && m_requestedPath == loadedPath && !m_forceReload) {
                lock.unlock();
                std::this_thread::sleep_for(kPollInterval);
                continue;
            }
            first = false;
            path = loadedPath = m_requestedPath;
            m_forceReload = false;
        }
        auto loaded = std::make_unique<Loaded>();
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            SetStatus(Status::NothingSelected);
            continue;
        }
        if (!CanPreview(path)) {
            SetStatus(Status::NoPreview);
            continue;
        }
        SetStatus(Status::Loading);
        if (m_quit)
            break;
        const Status result = LoadFile(path, *loaded);
        const std::lock_guard lock(m_stateLock);
        // A newer request makes this load moot. The status and what it shows change together.
        if (m_requestedPath == path && !m_forceReload) {
            m_status = result;
            if (result == Status::Shown)
                m_ready = std::move(loaded);
        }
    }
}

// Runs on whichever thread loads, and touches nothing of the window.
CPicture::Status CPicture::LoadFile(const QString& path, Loaded& loaded)
{
    m_loading = true;
    const QString extension = Extension(path);
    bool done = false;
    if (extension == u"wmf" || extension == u"emf") {
        loaded.metafile = std::make_unique<CEMFObj>();
        done = extension == u"emf"
                   ? loaded.metafile->LoadEnhancedMetafile(path) || loaded.metafile->LoadWindowsMetafile(path)
                   : loaded.metafile->LoadWindowsMetafile(path) || loaded.metafile->LoadEnhancedMetafile(path);
    } else if (extension == u"swf" || extension == u"exe" || extension == u"zvo") {
        auto movie = std::make_unique<CSWFObj>();
        {
            const std::lock_guard lock(m_loadingLock);
            m_loadingMovie = movie.get();
        }
        const qint64 size = extension == u"swf"   ? movie->LoadMovieFile(path)
                            : extension == u"exe" ? movie->LoadExecutable(path)
                                                  : movie->LoadProjectPreview(path);
        {
            const std::lock_guard lock(m_loadingLock);
            m_loadingMovie = nullptr;
        }
        if (size > 0) {
            loaded.movie = std::move(movie);
            done = true;
        }
    } else if (QImageReader::supportedImageFormats().contains(extension.toLatin1())) {
        QImageReader reader(path);
        // A huge picture is read scaled, not decoded whole.
        if (const QSize size = reader.size(); size.isValid() && qint64(size.width()) * size.height() > (1 << 24))
            reader.setScaledSize(size.scaled(2048, 2048, Qt::KeepAspectRatio));
        loaded.picture = reader.read();
        done = !loaded.picture.isNull();
    } else {
        // Anything else plays as a video or a sound, through the reader its kind needs.
        auto media = std::make_shared<CMediaObj>();
        {
            const std::lock_guard lock(m_loadingLock);
            m_loadingMedia = media.get();
        }
        const int result = extension == u"flv" ? media->OpenFlvFile(path, true, false)
                           : extension == u"mov" || extension == u"qt" || extension == u"moov"
                               ? media->OpenWithFFmpeg(path, true, false)
                               : media->OpenMediaFile(path, true, false, false);
        {
            const std::lock_guard lock(m_loadingLock);
            m_loadingMedia = nullptr;
        }
        if (result == 0 && !m_stopRequested && (media->HasVideo() || media->HasAudio())) {
            if (m_soundWave && media->HasAudio())
                media->GenerateWaveform(true);
            loaded.media = std::move(media);
            done = true;
        }
    }
    m_loading = false;
    if (!done)
        loaded = {};
    return done ? Status::Shown : m_stopRequested ? Status::NothingSelected : Status::Failed;
}

void CPicture::TakeLoaded()
{
    if (m_shown.movie)
        StartMovie();
    if (m_shown.media) {
        PlayMedia(m_shown.media);
        MediaPlay();
    }
}

void CPicture::PlayMedia(CSmartHandle<CMediaObj> media, bool firstFrameOnly)
{
    m_mediaViewer = std::make_unique<CDSObj>();
    m_mediaViewer->onTick = [this] { update(); };
    // A media with neither picture nor sound has nothing to preview.
    if (!m_mediaViewer->OpenMedia(std::move(media), firstFrameOnly)) {
        m_mediaViewer.reset();
        SetStatus(Status::NoPreview);
    } else if (!m_workerMode) {
        SetStatus(Status::Shown);
    }
    update();
}

void CPicture::MediaPlay()
{
    if (m_mediaViewer)
        m_mediaViewer->Run();
}

void CPicture::MediaStop()
{
    if (m_mediaViewer)
        m_mediaViewer->Pause();
    update();
}

void CPicture::MediaSeek(int position)
{
    if (m_mediaViewer)
        m_mediaViewer->Seek(position);
    update();
}

int CPicture::MediaGetPosition() const
{
    return m_mediaViewer ? m_mediaViewer->GetPositionMs() : 0;
}

bool CPicture::IsMediaPlaying() const
{
    return m_mediaViewer && m_mediaViewer->IsRunning();
}

// The movie's player starts on the first paint and runs by itself; the window repaints what it asks for, and
// now and then in case a change of the movie's own did not.
void CPicture::StartMovie()
{
    if (!m_frameTimer)
        m_frameTimer = startTimer(kFrameInterval);
}

CShockwaveFlash* CPicture::MovieControl() const
{
    return m_shown.movie ? m_shown.movie->GetControl() : nullptr;
}

QPoint CPicture::ToMovie(QPointF position) const
{
    return position.toPoint() - m_shown.movie->GetControlRect().topLeft();
}

void CPicture::resizeEvent(QResizeEvent*)
{
    update();
}

void CPicture::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_frameTimer) {
        update();
        return;
    }
    if (event->timerId() != m_repaintTimer)
        return QWidget::timerEvent(event);
    std::unique_ptr<Loaded> ready;
    {
        const std::lock_guard lock(m_stateLock);
        ready = std::move(m_ready);
    }
    if (ready) {
        m_shown = std::move(*ready);
        TakeLoaded();
    }
    update();
}

void CPicture::mousePressEvent(QMouseEvent* event)
{
    if (CShockwaveFlash* control = MovieControl(); control && event->button() == Qt::LeftButton)
        control->MouseDown(ToMovie(event->position()));
}

void CPicture::mouseMoveEvent(QMouseEvent* event)
{
    if (CShockwaveFlash* control = MovieControl())
        control->MouseMove(ToMovie(event->position()));
}

void CPicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (CShockwaveFlash* control = MovieControl(); control && event->button() == Qt::LeftButton)
        control->MouseUp(ToMovie(event->position()));
}

void CPicture::keyPressEvent(QKeyEvent* event)
{
    // A key the movie does not take goes on to the dialog.
    if (CShockwaveFlash* control = MovieControl(); control && control->KeyPress(*event))
        return;
    QWidget::keyPressEvent(event);
}

void CPicture::keyReleaseEvent(QKeyEvent* event)
{
    if (CShockwaveFlash* control = MovieControl())
        control->KeyRelease(*event);
    QWidget::keyReleaseEvent(event);
}

void CPicture::inputMethodEvent(QInputMethodEvent* event)
{
    CShockwaveFlash* control = MovieControl();
    if (!control)
        return;
    for (const QChar character : event->commitString())
        control->Player().KeyPress(QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, character));
}

void CPicture::DrawMedia(QPainter& painter)
{
    if (m_mediaViewer->Paint(painter, rect()))
        return;
    painter.fillRect(rect(), Qt::white);
    QRect upper = rect();
    upper.setHeight(height() / 2);
    painter.setPen(Qt::black);
    painter.drawText(upper, Qt::AlignCenter, IDS_PICTURE_PLAYING_SOUND);
    const CSmartHandle<CMediaObj>& media = m_shown.media;
    if (!m_soundWave || !media)
        return;
    QRect lower = rect();
    lower.setTop(height() / 2);
    media->DrawWaveform(painter, lower, 0, media->m_audioDuration, {});
    if (const int duration = m_mediaViewer->GetDurationMs(); duration > 0) {
        const int x = lower.left() + int(qint64(lower.width()) * m_mediaViewer->GetPositionMs() / duration);
        painter.setPen(Qt::red);
        painter.drawLine(x, lower.top(), x, lower.bottom());
    }
}

void CPicture::DrawMovie(QPainter& painter)
{
    const PlayerWindow window{
        .update =
            [this](const QRect& area) {
                update(area.translated(m_shown.movie ? m_shown.movie->GetControlRect().topLeft() : QPoint()));
            },
        .setCursor = [this](Qt::CursorShape shape) { setCursor(shape); }};
    if (!m_shown.movie->Draw(painter, rect(), window)) {
        SetStatus(Status::Failed);
        update();
    }
}

void CPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    const Status status = GetStatus();
    const bool hasViewer = m_shown.movie || m_mediaViewer || m_shown.metafile || !m_shown.picture.isNull();
    if (m_imageCoreMode && m_imageCore) {
        m_imageCore->Draw(painter, rect(), true, m_imageAsExported);
    } else if (!hasViewer && !m_object && !m_imageCore && !m_statusTexts) {
        painter.fillRect(rect(), Qt::black);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, IDS_PREVIEW_LOADING);
    }
    const bool shown = m_workerMode ? status == Status::Shown : hasViewer || m_object;
    if (shown) {
        if (m_object) {
            const QImage image = m_object->GetStageImage();
            const QSize fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
            QRect target(QPoint(), fitted);
            target.moveCenter(rect().center());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, image);
        } else if (m_shown.metafile) {
            painter.fillRect(rect(), Qt::white);
            m_shown.metafile->Draw(painter, rect(), MetafileFit::ShrinkToFit);
        } else if (m_shown.movie) {
            DrawMovie(painter);
        } else if (m_mediaViewer) {
            DrawMedia(painter);
        } else if (!m_shown.picture.isNull()) {
            const QSize fitted = m_shown.picture.size().scaled(size(), Qt::KeepAspectRatio);
            QRect target(QPoint(), fitted);
            target.moveCenter(rect().center());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, m_shown.picture);
        }
    }
    if (!m_statusTexts)
        return;
    QString text;
    switch (status) {
    case Status::NothingSelected: text = IDS_PICTURE_NO_SELECTION; break;
    case Status::NoPreview: text = IDS_PICTURE_NO_PREVIEW; break;
    case Status::Failed: text = m_stopRequested ? QString() : QString(IDS_PICTURE_FAILED); break;
    case Status::Loading: text = IDS_PREVIEW_LOADING; break;
    case Status::Shown: break;
    }
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text);
}

} // namespace zanvo
