/*
 * Builds a playable preview of the movie being edited and runs it in a player laid over the stage
 * view. PlayPreview puts the tool away, has BuildPreview export the part that ScopeFor picks, and
 * hands the result to the view's StartPreview. StopPreview restores the tool, while OnEndPreview
 * takes the player down. The movie's activity record ties these together: previewMode keeps what
 * was played last, for RestartPreview to repeat, and playing decides which commands are ticked.
 */
#include "stage/view/Playback.h"

#include "framework/look/Icons.h"
#include "model/output/MovieBuilds.h"
#include "model/symbol/SceneObj.h"
#include "platform/HiddenMessages.h"
#include "script/objects/ZSValue.h"
#include "stage/commands/ControlCommandIds.h"
#include "stage/view/PreviewDownload.h"
#include "stage/view/StagePreview.h"
#include "stage/view/ViewWnd.h"
#include "stage/view/Zoom.h"
#include "stage/workspace/Workspace.h"

#include <QScopedValueRollback>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_ZOOM_REDUCED_FOR_PLAYBACK, 6244,
           "A movie cannot be played at more than 1000%. The zoom has been reduced to that.");

// The selected effect, else all effects of the current object.
MovieScope EffectScope(const CDocObj& movie)
{
    const CSymbolObj& object = *movie.GetCurrentSymbol();
    // RestartPreview does not ask CanPlayEffect again, so the object may have no effects by now;
    // the scope then names just the timeline and leaves its other fields at their defaults.
    if (!object.HasEffects())
        return {movie.GetEditingTimelineWithFrames()};
    // A selected effect gives both ends of the range; without one it runs from the start of the
    // first effect to the last frame of the last. If the first starts at 5 and the last ends at
    // 29, the range is 5 to 29.
    const CEffectObj* selected = object.GetCurrentEffect();
    CSceneObj* holder = object.GetParent()->FindTimelineAncestor();
    return {holder->FindOpenTimelineAncestorWithFrames(), holder,
            (selected ? selected : object.GetFirstEffect())->GetStartFrame(),
            (selected ? selected : object.GetLastEffect())->GetLastFrame()};
}

MovieScope ScopeFor(const CDocObj& movie, PlayMode mode)
{
    if (mode == PlayMode::Movie)
        return {};
    if (mode == PlayMode::Effect)
        return EffectScope(movie);
    MovieScope scope{movie.GetEditingTimelineWithFrames(), movie.GetEditingTimeline()};
    const TimelineView& range = movie.GetEditingTimeline()->GetTimelineView();
    // A negative value at either end means that no frames are selected, and the scope keeps its
    // default frames. The selection may run backwards: a start of 12 and an end of 4 become frames
    // 4 to 12.
    if (mode == PlayMode::Frames && range.selectionStart >= 0 && range.selectionEnd >= 0)
        std::tie(scope.firstFrame, scope.lastFrame) = std::minmax(range.selectionStart, range.selectionEnd);
    return scope;
}

std::unique_ptr<CSwf> BuildPreview(CDocObj& movie, PlayMode mode)
{
    const WaitCursor wait;
    const CDocUpdateBatch batch(&movie);
    // Unlike the playing mark below, this is not put back on return, as RestartPreview and the
    // ticks in the menu read it later.
    movie.GetActivity().previewMode = mode;
    if (!movie.SetExporting(true))
        return nullptr;
    // A playing movie shows no single frame, which changes how clips are written.
    const QScopedValueRollback playing(movie.GetActivity().playing, true);
    std::unique_ptr<CSwf> swf = BuildPreviewMovie(movie, ScopeFor(movie, mode), EchoesScripts());
    movie.SetExporting(false);
    return swf->IsMovieReady() ? std::move(swf) : nullptr;
}

bool IsPlaying(const CZanvoDoc& document)
{
    return document.GetDocObj()->GetActivity().playing;
}

bool CanPlayTimeline(const CZanvoDoc& document)
{
    const CSceneObj* timeline = document.GetDocObj()->GetEditingTimeline();
    return GetWorkspace().GetViewWnd() && timeline && !timeline->IsSymbolEditor();
}

bool CanPlayMovie(const CZanvoDoc& document)
{
    const CDocObj& movie = *document.GetDocObj();
    return CanPlayTimeline(document) && !movie.IsSymbolEditorOpen() &&
           movie.GetEditingTimelineWithFrames()->IsSceneObj();
}

bool CanPlayEffect(const CZanvoDoc& document)
{
    const CSymbolObj* object = document.GetDocObj()->GetCurrentSymbol();
    return CanPlayTimeline(document) && object->HasEffects() && !object->IsInSingleSymbolEditor();
}

void AddPlayCommand(CommandMap& map, CommandId id, PlayMode mode, bool (*enabled)(const CZanvoDoc&))
{
    map.Add(id, [mode](CZanvoDoc& document) { PlayPreview(document, mode); })
        .EnabledIf(enabled)
        .CheckedIf([mode](CZanvoDoc& document) {
            // previewMode outlasts the preview, so the tick also asks IsPlaying. Playing selected
            // frames ticks both the Frames and the Timeline command, but playing the timeline
            // ticks only its own.
            const PlayMode running = document.GetDocObj()->GetActivity().previewMode;
            return IsPlaying(document) &&
                   (running == mode || (mode == PlayMode::Timeline && running == PlayMode::Frames));
        });
}

const CommandMap kPlayCommands(CommandScope::Document, [](CommandMap& map) {
    AddPlayCommand(map, ID_PLAY_MOVIE, PlayMode::Movie, CanPlayMovie);
    AddPlayCommand(map, ID_PLAY_TIMELINE, PlayMode::Timeline, CanPlayTimeline);
    AddPlayCommand(map, ID_PLAY_EFFECT, PlayMode::Effect, CanPlayEffect);
    AddPlayCommand(map, ID_PLAY_FRAMES, PlayMode::Frames, CanPlayTimeline);
    map.Add(ID_PLAY_STOP, StopPreview).EnabledIf(IsPlaying);
});

} // namespace

void PlayPreview(CZanvoDoc& document, PlayMode mode)
{
    Workspace& workspace = GetWorkspace();
    CDocObj& movie = *document.GetDocObj();
    CViewWnd* view = workspace.GetViewWnd();
    if (!view || !movie.GetEditingTimeline())
        return;
    // A running preview is stopped first because that restores the earlier tool; RememberTool
    // below would otherwise note None as the tool to come back to.
    if (IsPlaying(document))
        StopPreview(document);
    document.CommitPanelEdits();
    workspace.RememberTool();
    workspace.SetCurrentTool(ToolId::None);
    workspace.ShowPanel(PanelId::Layout);
    // Compared in whole percent, so that a tiny excess does not bring up the message: at a limit
    // of 1000%, a zoom of 1000.4% passes and 1001% is reduced.
    if (RoundToInt(view->GetZoom() * 100) > RoundToInt(kMaxPreviewZoom * 100)) {
        view->SetZoomKeepingCentre(kMaxPreviewZoom);
        ShowHideableMessage(IDS_HIDEABLE_ZOOM_TOO_HIGH, IDS_ZOOM_REDUCED_FOR_PLAYBACK);
    }

    const std::unique_ptr<CSwf> swf = BuildPreview(movie, mode);
    if (!swf) {
        StopPreview(document);
        return;
    }
    // A redraw that is still due would count as an edit.
    workspace.RedrawStage(false);
    movie.GetActivity().playing = movie.GetActivity().restartPreview = true;
    workspace.UpdatePanels(false);
    // The movie is freed when this function returns, so the player has to take what it needs
    // during this call.
    view->StartPreview(*swf);
}

void StopPreview(CZanvoDoc& document)
{
    CDocObj& movie = *document.GetDocObj();
    // Lowered before the panel edits are committed, as an edit could otherwise start the movie
    // anew.
    movie.GetActivity().restartPreview = false;
    document.CommitPanelEdits();
    const CDocUpdateBatch batch(&document);
    movie.EndDirectEditing();
    GetWorkspace().RestorePreviousTool();
}

void CViewWnd::StartPreview(CSwf& swf)
{
    ClearWarningHistory();
    // A sunken edge tells that the view shows a playing movie, not the stage to edit.
    SetPreviewEdge(true);
    SetPreviewMode(true);
    UpdateScrollBars();
    m_preview->LoadMovieIntoControl(swf);
    // m_refocus serves one start only: once it is exchanged for null, the next start gives the
    // focus to the player unless KeepFocusForRestart has noted a widget again.
    if (QWidget* focused = std::exchange(m_refocus, nullptr))
        focused->setFocus();
    else if (!m_preview->hasFocus())
        m_preview->setFocus();
    // Comes after the edge and the scroll bars have changed, as both take room from the area the
    // player is to fill.
    FitPlayerControl();
    GetPreviewDownload().Refresh();
}

// Each preview has a player of its own, so that nothing of an earlier movie survives.
void CViewWnd::CreatePlayerControl()
{
    ResetPlayerControl();
    const PreviewSettings settings{GetMovieMenuProperty(), GetMovieQualityProperty(), GetMovieWModeProperty()};
    m_preview = new StagePreview(*GetDocObj(), settings, viewport());
    m_preview->installEventFilter(this);
    m_preview->setGeometry(0, 0, 1, 1);
    m_preview->show();
    // The view passes the keys on to the movie, and gives it the focus whenever it would take it.
    setFocusProxy(m_preview);
}

void CViewWnd::ResetPlayerControl()
{
    // Cleared before the focus moves and the player closes, so that code run by either finds no
    // player, and a second call does nothing.
    StagePreview* preview = std::exchange(m_preview, nullptr);
    if (!preview)
        return;
    const bool hadFocus = preview->hasFocus();
    // The proxy has to go before setFocus, which would pass the focus on to the player that is
    // closing.
    setFocusProxy(nullptr);
    if (hadFocus)
        setFocus();
    preview->Close();
}

bool CViewWnd::GetMovieMenuProperty() const
{
    CZSValue value;
    return !GetDocObj()->GetNamedProperty(u"menu"_qs, value) || value.ToBool();
}

QString CViewWnd::GetMovieQualityProperty() const
{
    CZSValue value;
    return GetDocObj()->GetNamedProperty(u"quality"_qs, value) ? value.ToString() : QString();
}

QString CViewWnd::GetMovieWModeProperty() const
{
    CZSValue value;
    return GetDocObj()->GetNamedProperty(u"wmode"_qs, value) ? value.ToString() : QString();
}

void CViewWnd::FitPlayerControl()
{
    if (!m_preview)
        return;
    m_preview->setGeometry(GetClientRect());
    m_preview->ShowStageRect(GetVisibleStageRect());
}

// A preview lasts as long as its player. Leaving it brings the scroll bars back at once, in a batch too; the player
// takes the timeline's mark of the frame it showed away, and the arming of its first error report.
void CViewWnd::SetPreviewMode(bool on)
{
    if (on) {
        CreatePlayerControl();
        return;
    }
    if (!m_preview)
        return;
    ResetPlayerControl();
    EnableScrollBarUpdates(true);
}

void CViewWnd::OnEndPreview()
{
    if (!m_preview)
        return;
    SetPreviewMode(false);
    SetPreviewEdge(false);
    UpdateOverlay();
}

void CViewWnd::SetPreviewEdge(bool on)
{
    setFrameStyle(on ? QFrame::WinPanel | QFrame::Sunken : QFrame::NoFrame);
    LayOutRulers();
}

void CViewWnd::KeepFocusForRestart(QWidget* focused)
{
    // The view and the player would have it anyway.
    m_refocus = focused && focused != this && !isAncestorOf(focused) ? focused : nullptr;
}

void CViewWnd::RestartPreview()
{
    // The mode is repeated but the scope is worked out afresh, so a preview of selected frames
    // follows the selection as it is now.
    if (const CDocObj* movie = GetDocObj())
        PlayPreview(*movie->GetDocument(), movie->GetActivity().previewMode);
}

} // namespace zanvo
