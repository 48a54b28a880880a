/*
 * Plays a generated movie in a player widget over the stage while imitating a download.
 * LoadMovieIntoControl hands the bytes to a streamer and writes the first few; after that one
 * timer feeds chunks at the speed set in the shared PreviewDownload, and a faster one reads traces
 * and moves the play head. Traces also arrive through the player's command and call events. Detach
 * undoes the shared registrations once, whether the preview is closed or destroyed.
 */
#include "stage/view/StagePreview.h"

#include "model/symbol/SceneObj.h"
#include "stage/tools/HandleMarks.h"
#include "stage/view/Playback.h"
#include "stage/view/PreviewDownload.h"
#include "stage/workspace/Workspace.h"
#include "swf/Swf.h"

#include <QFileInfo>
#include <QKeyEvent>

namespace zanvo {

namespace {

using namespace Qt::StringLiterals;

constexpr int kPollIntervalMs = 8;
constexpr int kStreamIntervalMs = 200;
constexpr int kFirstChunkSize = 16;
constexpr double kUnlimitedSpeed = 171798691840;

void WriteEscapedTrace(QString text)
{
    ParseTraceText(text.replace(u"&quot;"_s, u"\""_s));
}

void OnFSCommand(const QString& command, const QString& arguments)
{
    // A command of this name carries a trace as its argument. Others are written to the output
    // with their argument and not carried out.
    if (command.compare(u"_SWFTRC561266724", Qt::CaseInsensitive) == 0)
        WriteEscapedTrace(arguments);
    else
        WriteTraceOutput(u"FSCOMMAND cmd=\"%1\" arg=\"%2\""_s.arg(command, arguments));
}

void OnFlashCall(const QString& request)
{
    if (!request.startsWith(u"<invoke name=\"_SWFTRC\"", Qt::CaseInsensitive))
        return;
    const QString argument = request.section(u"<arguments>"_s, 1);
    for (const QString& type : {u"string"_s, u"number"_s}) {
        // The 2 stands for the angle brackets of the opening tag: for "string" 8 characters are
        // skipped, and the text up to the closing tag is the trace.
        if (argument.startsWith(u"<%1>"_s.arg(type)))
            WriteEscapedTrace(argument.sliced(type.size() + 2).section(u"</%1>"_s.arg(type), 0, 0));
    }
    // A boolean comes as an empty tag such as <true/>, so the tag's name itself is the value.
    for (const QString& value : {u"true"_s, u"false"_s}) {
        if (argument.startsWith(u"<%1/>"_s.arg(value)))
            ParseTraceText(value);
    }
}

} // namespace

double PreviewDownload::GetStreamSpeed() const
{
    switch (speed) {
    case Speed::Unlimited: return kUnlimitedSpeed;
    case Speed::Custom: return customSpeed;
    case Speed::Modem: return 56.6;
    case Speed::Isdn: return 64;
    case Speed::Broadband512: return 512;
    case Speed::Broadband1536: return 1536;
    case Speed::Broadband3072: return 3072;
    }
    // Reached by a speed that no case names; 1 keeps the stream moving.
    return 1;
}

void PreviewDownload::SetDownloadStarted()
{
    paused = false;
    downloading = true;
    // Told after both flags are set, so that the listener does not see one without the other.
    Refresh();
}

void PreviewDownload::SetDownloadEnded()
{
    paused = false;
    downloading = false;
    Refresh();
}

void PreviewDownload::SetLoadedShare(int share)
{
    loadedShare = share;
    Refresh();
}

void PreviewDownload::Refresh() const
{
    if (changed)
        changed();
}

PreviewDownload& GetPreviewDownload()
{
    // One instance serves the whole program. A speed or pause set on it reaches a running preview
    // at its next chunk.
    static PreviewDownload download;
    return download;
}

StagePreview::StagePreview(CDocObj& movie, const PreviewSettings& settings, QWidget* parent)
    : PlayerWidget(parent), m_followsFrames(movie.GetEditingTimelineWithFrames()->IsSceneObj())
{
    CShockwaveFlash& control = Control();
    control.events.fsCommand = OnFSCommand;
    control.events.flashCall = OnFlashCall;
    control.reportsToDebugPanel = true;
    control.browserAllowed = GetOptionSpawnIEOnGetURL();
    control.baseFolder = GetFolderOption(FolderKind::Working);
    // Has to copy the working folder before the next lines may move the base folder to that of a
    // saved document.
    control.loadFolders = {control.baseFolder};
    if (const QString& path = movie.GetDocument()->GetPathName(); !path.isEmpty())
        control.baseFolder = QFileInfo(path).absolutePath();
    ApplyMovieProperties(settings);
    // The timers are just connected here; Resume starts them.
    connect(&m_streamTimer, &QTimer::timeout, this, &StagePreview::StreamChunk);
    connect(&m_pollTimer, &QTimer::timeout, this, &StagePreview::Poll);
}

StagePreview::~StagePreview()
{
    Detach();
}

void StagePreview::ApplyMovieProperties(const PreviewSettings& settings)
{
    CShockwaveFlash& control = Control();
    control.SetMenu(settings.menu);
    control.SetQuality2(settings.quality);
    if (settings.wmode != u"window"_s)
        control.SetWMode(settings.wmode);
    control.SetBackdrop(OptionColor(kOptionBackgroundColor.Get()).rgb());
    control.SetDeviceFont(true);
}

void StagePreview::LoadMovieIntoControl(CSwf& swf)
{
    m_attached = true;
    ArmFirstErrorReport(true);
    SetTracedPreview(this);
    PreviewDownload& download = GetPreviewDownload();
    download.SetDownloadStarted();
    m_streamer.SetData(swf.GetMovieBytes());
    m_streamer.SetLimited(true);
    // The speed is per second and the rate per tick of 200 ms, so a custom speed of 100 becomes
    // 20.
    m_streamer.SetRate(static_cast<float>(download.GetStreamSpeed() * kStreamIntervalMs / 1000));
    m_streamer.Start();
    Control().BeginMovie({}, swf.ShareLiveObjects());
    Control().WriteMovieData(m_streamer.NextChunk(kFirstChunkSize).bytes);
    // Comes last because it compares the streamer's position with its size to decide whether the
    // stream timer is needed.
    Resume();
}

void StagePreview::Detach()
{
    // Close is followed by the destructor, which detaches again. Without this guard the second
    // call would clear the registration of a preview started in between.
    if (!std::exchange(m_attached, false))
        return;
    SetTracedPreview(nullptr);
    ArmFirstErrorReport(false);
    GetPreviewDownload().SetDownloadEnded();
    ShowFrame(kNoFrame);
}

void StagePreview::Close()
{
    Detach();
    // The last lines that the movie has traced.
    ParseTraceText(Control().TakeTraceText());
    // Stops both timers, so that neither ticks between here and the deferred deletion.
    Suspend();
    Control().Halt();
    hide();
    deleteLater();
}

bool StagePreview::event(QEvent* event)
{
    const auto opensMenu = [](const QKeyEvent& key) {
        return key.modifiers().testFlag(Qt::AltModifier) && !key.modifiers().testFlag(Qt::ControlModifier);
    };
    // Accepting the override makes Qt deliver the key as a normal press instead of running a
    // shortcut. Ctrl+Alt together still goes to the movie.
    if (event->type() == QEvent::ShortcutOverride && !opensMenu(static_cast<QKeyEvent&>(*event))) {
        event->accept();
        return true;
    }
    return PlayerWidget::event(event);
}

void StagePreview::keyPressEvent(QKeyEvent* event)
{
    PlayerWidget::keyPressEvent(event);
    // Set after the base class has run, so that a key it ignored does not pass on to the parent
    // widget.
    event->accept();
}

void StagePreview::keyReleaseEvent(QKeyEvent* event)
{
    PlayerWidget::keyReleaseEvent(event);
    event->accept();
}

void StagePreview::ShowStageRect(const CDoubleRect& rect)
{
    const IntRect twips = rect.ToRect();
    Control().SetZoomRect(twips.left, twips.top, twips.right, twips.bottom);
}

// Every tick of either timer first reads what the movie has traced.
void StagePreview::ReadTraceOutput()
{
    if (const QString traced = Control().TakeTraceText(); !traced.isEmpty())
        ParseTraceText(traced);
}

void StagePreview::StreamChunk()
{
    ReadTraceOutput();
    PreviewDownload& download = GetPreviewDownload();
    download.paused ? m_streamer.Stop() : m_streamer.Start();
    // The share is in thousandths: 2500 of 10000 bytes gives 250. The lower bound of 1 avoids
    // dividing by zero for empty data.
    download.SetLoadedShare(
        static_cast<int>(m_streamer.GetPosition() * 1000 / std::max<qsizetype>(m_streamer.GetSize(), 1)));
    // The speed may have been changed since the last chunk.
    m_streamer.SetLimited(true);
    m_streamer.SetRate(static_cast<float>(download.GetStreamSpeed() * kStreamIntervalMs / 1000));
    // At least one byte is asked for, even when the rate comes to less than one per tick.
    if (const QByteArray chunk = m_streamer.NextChunk(std::max(m_streamer.GetChunkSize(), 1)).bytes; !chunk.isEmpty())
        Control().WriteMovieData(chunk);
    if (m_streamer.GetPosition() == m_streamer.GetSize()) {
        download.SetDownloadEnded();
        m_streamTimer.stop();
    }
}

void StagePreview::Poll()
{
    ReadTraceOutput();
    if (m_followsFrames)
        ShowFrame(Control().GetFrameNum());
}

void StagePreview::ShowFrame(int frame)
{
    TimelineDisplay* timeline = GetWorkspace().GetTimelineDisplay();
    // The new frame is stored even without a timeline, and the timeline is told just when the
    // frame changes, not at each poll.
    if (std::exchange(m_shownFrame, frame) != frame && timeline)
        timeline->SetPlayHeadFrame(frame);
}

void StagePreview::Suspend()
{
    m_pollTimer.stop();
    m_streamTimer.stop();
    // The streamer keeps its position, so Resume carries on from the same byte.
    Control().SetSuspended(true);
}

void StagePreview::Resume()
{
    m_pollTimer.start(kPollIntervalMs);
    // A finished download needs no more chunks, so its timer stays off after a pause of the
    // player.
    if (m_streamer.GetPosition() < m_streamer.GetSize())
        m_streamTimer.start(kStreamIntervalMs);
    Control().SetSuspended(false);
}

// Asked from inside the player, which has to return first.
void StagePreview::Stop()
{
    Control().Halt();
    // Runs from the event loop, once the player has returned. Passing this as context drops the
    // call if the preview is deleted first.
    QTimer::singleShot(0, this, [this] {
        // Whether the preview is still attached is checked when the call runs, since it may have
        // been closed since it was asked to stop.
        if (CZanvoDoc* document = m_attached ? GetWorkspace().ActiveDocument() : nullptr)
            StopPreview(*document);
    });
}

} // namespace zanvo
