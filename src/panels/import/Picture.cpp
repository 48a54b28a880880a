#include "panels/import/Picture.h"

#include "codecs/media/MediaObj.h"
#include "codecs/media/MediaReaders.h"
#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "model/output/SWFObj.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Options.h"
#include "platform/SoundOutput.h"
#include "platform/StringTable.h"
#include "player/control/ControlPlayer.h"
#include "shapes/metafile/EMFObj.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTimerEvent>

#include <chrono>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PICTURE_NO_SELECTION, 7322, "No selection");
ZANVO_TEXT(IDS_PICTURE_NO_PREVIEW, 7326, "No preview available for this file type");
ZANVO_TEXT(IDS_PICTURE_FAILED, 7349, "Can't preview the file");
ZANVO_TEXT(IDS_PICTURE_LOADING, 7350, "Loading ...");
ZANVO_TEXT(IDS_PICTURE_PLAYING_SOUND, 7353, "Playing Sound...");

constexpr PcmFormat kPreviewSound{22050, 2, 16};
// How far ahead of the device the preview decodes.
constexpr qint64 kSoundLeadBytes = 22050 * 4 / 4;
constexpr int kSoundInterval = 50;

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

int32_t PreviewHost::Clock()
{
    return int32_t(GetTickCount());
}

std::optional<QByteArray> PreviewHost::Fetch(const QString& address, const std::optional<QByteArray>& postData)
{
    const QUrl url(address);
    if (url.scheme().compare(u"http", Qt::CaseInsensitive) == 0 ||
        url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 || address.startsWith(u"file:", Qt::CaseInsensitive))
        return PlayerHost::Fetch(address, postData);
    const QDir folder(GetFolderOption(FolderKind::Working));
    const QString path = QDir::cleanPath(folder.absoluteFilePath(address));
    // A name such as "../x" would otherwise leave the folder.
    if (!path.startsWith(QDir::cleanPath(folder.absolutePath()) + u'/'))
        return std::nullopt;
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

CPicture::CPicture(QWidget* parent, bool workerMode, bool statusTexts, bool soundWave)
    : QWidget(parent),
      m_workerMode(workerMode),
      m_statusTexts(statusTexts),
      m_soundWave(soundWave),
      m_host(std::make_unique<PreviewHost>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (m_workerMode)
        m_worker = std::thread(&CPicture::WorkerLoop, this);
}

CPicture::~CPicture()
{
    StopSound();
    RequestStop();
    StopWorker();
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

void CPicture::SetFitToWindow(bool fit)
{
    m_fit = fit;
    update();
}

bool CPicture::ShowFile(const QString& path)
{
    StopSound();
    m_player.reset();
    if (m_frameTimer)
        killTimer(std::exchange(m_frameTimer, 0));
    m_shown = {};
    if (m_workerMode) {
        {
            const std::lock_guard lock(m_stateLock);
            m_requestedPath = path;
            m_forceReload = true;
        }
        RequestStop();
        m_stopRequested = false;
    } else {
        Loaded loaded;
        LoadFile(path, loaded);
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
    StopSound();
    m_player.reset();
    m_shown = {};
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
        LoadFile(path, *loaded);
        const std::lock_guard lock(m_stateLock);
        // A newer request makes this load moot.
        if (m_requestedPath == path && !m_forceReload)
            m_ready = std::move(loaded);
    }
}

// Runs on whichever thread loads; touches nothing of the window but the status.
void CPicture::LoadFile(const QString& path, Loaded& loaded)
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
        CSWFObj movie;
        {
            const std::lock_guard lock(m_loadingLock);
            m_loadingMovie = &movie;
        }
        const qint64 size = extension == u"swf"   ? movie.LoadMovieFile(path)
                            : extension == u"exe" ? movie.LoadExecutable(path)
                                                  : movie.LoadProjectPreview(path);
        {
            const std::lock_guard lock(m_loadingLock);
            m_loadingMovie = nullptr;
        }
        if (size > 0) {
            loaded.movie = movie.GetMovieBytes();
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
        // A video shows its poster picture; a sound alone has none to show.
        CMediaContentObj media;
        if (media.LoadMediaFile(path, 0, true) == 0 && media.GetCore()->GetMedia())
            loaded.picture = media.GetCore()->GetMedia()->GetThumbnail();
        if (loaded.picture.isNull() && media.HasSound())
            loaded.sound = media.GetCore()->GetMedia();
        done = !loaded.picture.isNull() || loaded.sound;
    }
    m_loading = false;
    if (!done)
        loaded = {};
    SetStatus(done ? Status::Shown : m_stopRequested ? Status::NothingSelected : Status::Failed);
}

void CPicture::TakeLoaded()
{
    if (!m_shown.movie.isEmpty())
        StartMovie(m_shown.movie);
    if (m_shown.sound)
        StartSound();
}

void CPicture::StartSound()
{
    m_soundReader = std::make_unique<AudioReaderCursor>(*m_shown.sound, 0, m_shown.sound->m_audioDuration);
    m_soundOutput = std::make_unique<SoundOutput>(kPreviewSound);
    m_soundBytesWritten = 0;
    FeedSound();
    m_soundTimer = startTimer(kSoundInterval);
}

void CPicture::StopSound()
{
    if (m_soundTimer)
        killTimer(std::exchange(m_soundTimer, 0));
    m_soundReader.reset();
    m_soundOutput.reset();
}

// Keeps the device a little ahead, decoding on the window's thread in small pieces.
void CPicture::FeedSound()
{
    if (!m_soundReader || !m_shown.sound)
        return;
    std::vector<int16_t> samples;
    while (m_soundBytesWritten - m_soundOutput->BytesPlayed() < kSoundLeadBytes) {
        bool atEnd = false;
        samples.clear();
        const int values = m_shown.sound->ReadAudioSamples(*m_soundReader, kPreviewSound.rate / 20, samples,
                                                           kPreviewSound.rate, kPreviewSound.channels, atEnd);
        if (values > 0) {
            m_soundOutput->Write(QByteArrayView(reinterpret_cast<const char*>(samples.data()), values * 2));
            m_soundBytesWritten += values * 2;
        }
        if (atEnd || values <= 0) {
            m_soundReader.reset();
            break;
        }
    }
    update();
}

void CPicture::StartMovie(const QByteArray& movie)
{
    m_player = std::make_unique<ControlPlayer>(*m_host);
    if (!m_player->LoadFromMemory(movie)) {
        m_player.reset();
        SetStatus(Status::Failed);
        return;
    }
    CSWFObj holder;
    holder.LoadMovieBytes(movie);
    m_player->OnSize(size());
    const IntRect zoom = holder.GetZoomRect(rect());
    m_player->SetViewRect(zoom.left, zoom.top, zoom.right, zoom.bottom);
    m_frameTimer = startTimer(kFrameInterval);
}

void CPicture::resizeEvent(QResizeEvent*)
{
    if (m_player && !m_shown.movie.isEmpty()) {
        CSWFObj holder;
        holder.LoadMovieBytes(m_shown.movie);
        m_player->OnSize(size());
        const IntRect zoom = holder.GetZoomRect(rect());
        m_player->SetViewRect(zoom.left, zoom.top, zoom.right, zoom.bottom);
    }
}

void CPicture::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_soundTimer) {
        FeedSound();
        return;
    }
    if (event->timerId() == m_frameTimer && m_player) {
        m_player->OnTimer(PlayerTimer::Frame);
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

void CPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const Status status = GetStatus();
    if (status == Status::Shown) {
        if (m_shown.sound) {
            painter.fillRect(rect(), Qt::white);
            QRect upper = rect();
            upper.setHeight(height() / 2);
            painter.setPen(Qt::black);
            painter.drawText(upper, Qt::AlignCenter, IDS_PICTURE_PLAYING_SOUND);
            if (m_soundWave) {
                QRect lower = rect();
                lower.setTop(height() / 2);
                m_shown.sound->DrawWaveform(painter, lower, 0, m_shown.sound->m_audioDuration, {});
            }
        } else if (m_player) {
            painter.drawImage(rect().topLeft(), m_player->Render());
        } else if (m_shown.metafile) {
            painter.fillRect(rect(), Qt::white);
            m_shown.metafile->Draw(painter, rect(), m_fit ? MetafileFit::ShrinkToFit : MetafileFit::Stretch);
        } else if (!m_shown.picture.isNull()) {
            const QSize fitted =
                m_fit ? m_shown.picture.size().scaled(size(), Qt::KeepAspectRatio) : m_shown.picture.size();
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
    case Status::Loading: text = IDS_PICTURE_LOADING; break;
    case Status::Shown: break;
    }
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text);
}

} // namespace zanvo
