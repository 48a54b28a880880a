#include "framework/commands/CommandRegistry.h"
#include "model/symbol/SpriteObj.h"
#include "stage/view/StagePreview.h"
#include "stage/view/ViewWnd.h"
#include "stage/view/Zoom.h"
#include "stage/workspace/Workspace.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>

namespace zanvo {

namespace {

constexpr double kFitMargin = 0.98;
constexpr int kScrollLine = 5;
constexpr CDoublePoint kSizeWithoutMovie(2048, 2048);
constexpr Option<InitialZoom> kOptionInitialZoom{u"Settings", u"InitialZoom", InitialZoom::FitStage};

CSpriteObj* EditedClip(const CDocObj* movie)
{
    return movie ? dynamic_cast<CSpriteObj*>(movie->GetEditingTimelineWithFrames()) : nullptr;
}

} // namespace

InitialZoom GetInitialZoomSetting()
{
    return kOptionInitialZoom.Get();
}

void SetInitialZoomSetting(InitialZoom value)
{
    kOptionInitialZoom.Set(value);
}

CDoublePoint CViewWnd::GetClientSizeTwips() const
{
    return CDoublePoint(viewport()->width(), viewport()->height()).Scaled(kTwipsPerPixel);
}

CDoublePoint CViewWnd::GetMovieSizeTwips() const
{
    const CDocObj* movie = GetDocObj();
    return (movie ? movie->GetMovieSize() : kSizeWithoutMovie).Scaled(kTwipsPerPixel);
}

CDoublePoint CViewWnd::GetStageTopLeft() const
{
    return EditedClip(GetDocObj()) ? GetMovieSizeTwips().Scaled(-0.5) : CDoublePoint();
}

CDoublePoint CViewWnd::GetStageBottomRight() const
{
    return GetStageTopLeft() + GetMovieSizeTwips();
}

CDoublePoint CViewWnd::GetStageCentre() const
{
    return (GetStageTopLeft() + GetStageBottomRight()).Scaled(0.5);
}

CDoublePoint CViewWnd::GetZoomedMovieSize() const
{
    return GetMovieSizeTwips() * GetViewMatrix().GetScale();
}

CDoublePoint CViewWnd::GetZoomedStageTopLeft() const
{
    return GetStageTopLeft() * GetViewMatrix().GetScale();
}

CDoublePoint CViewWnd::GetZoomedStageBottomRight() const
{
    return GetStageBottomRight() * GetViewMatrix().GetScale();
}

CDoublePoint CViewWnd::GetVisibleStageSize() const
{
    return GetClientSizeTwips().DivideByPoint(GetViewMatrix().GetScale());
}

CMatrix3 CViewWnd::GetDocumentMatrix() const
{
    const CDocObj* movie = GetDocObj();
    return movie ? movie->GetMatrix() : CMatrix3();
}

CDoublePoint CViewWnd::GetClientCentre() const
{
    const QSize size = viewport()->size();
    return CDoublePoint(RoundToInt(size.width() / 2.0), RoundToInt(size.height() / 2.0)).Scaled(kTwipsPerPixel);
}

CDoublePoint CViewWnd::GetCentreStagePoint() const
{
    return GetViewMatrix().InverseTransformPoint(GetClientCentre());
}

CMatrix3 CViewWnd::CenteredMatrix(double zoom, const CDoublePoint& stageCenter) const
{
    CMatrix3 matrix = CMatrix3::Scaling(zoom, zoom);
    matrix.SetTranslation(GetClientCentre() - stageCenter.Scaled(zoom));
    return matrix;
}

CMatrix3 CViewWnd::GetViewMatrix() const
{
    CDocObj* movie = GetDocObj();
    if (!movie)
        return {};
    // A clip that is opened for the first time takes the movie's zoom. A stored matrix may be anything.
    const CMatrix3 stored = movie->GetEditViewMatrix();
    const double zoom = stored.A();
    const bool usable = !stored.IsWZero() && zoom >= kMinZoom && zoom <= kMaxZoom;
    CSpriteObj* clip = EditedClip(movie);
    if (!usable || (clip && clip->GetOwnMatrix().IsWZero())) {
        // A new view starts on whole pixels.
        const CDoublePoint stageCentre = (GetStageCentre() / kTwipsPerPixel).Round().Scaled(kTwipsPerPixel);
        movie->SetEditViewMatrix(CenteredMatrix(usable ? zoom : 1, stageCentre));
    }
    return movie->GetEditViewMatrix();
}

CDoubleRect CViewWnd::GetVisibleStageRect() const
{
    return GetViewMatrix().InverseTransformRect({CDoublePoint(), GetClientSizeTwips()});
}

bool CViewWnd::CanZoomIn() const
{
    return RoundToInt(GetZoom() * 100) < RoundToInt((IsPreviewing() ? kMaxPreviewZoom : kMaxZoom) * 100);
}

bool CViewWnd::CanZoomOut() const
{
    return RoundToInt(GetZoom() * 100) > 0;
}

void CViewWnd::SetViewMatrix(const CMatrix3& matrix)
{
    if (!GetDocObj())
        return;
    GetDocObj()->SetEditViewMatrix(matrix);
    FitPlayerControl();
    UpdateScrollBars();
    RefreshRulers();
    UpdateOverlay();
    Commands().RequestUpdate();
}

// Around the stage point at the client centre, which a later fit puts back there.
void CViewWnd::SaveVisibleRect()
{
    CDocObj* movie = GetDocObj();
    if (!movie)
        return;
    const CDoublePoint half = GetVisibleStageSize().Scaled(0.5);
    const CDoublePoint centre = GetCentreStagePoint();
    movie->SetVisibleRect({centre - half, centre + half});
}

double CViewWnd::LimitZoom(double zoom) const
{
    return std::clamp(zoom, kMinZoom, IsPreviewing() ? kMaxPreviewZoom : kMaxZoom);
}

void CViewWnd::SetZoom(double zoom, const CDoublePoint& stageCentre, bool save)
{
    if (!GetDocObj())
        return;
    const double limited = LimitZoom(zoom);
    GetDocObj()->SetEditViewMatrix(CMatrix3::Scaling(limited, limited));
    CentreOnStagePoint(stageCentre, save);
}

void CViewWnd::CentreOnStagePoint(const CDoublePoint& point, bool save)
{
    SetViewMatrix(CenteredMatrix(GetZoom(), point));
    if (save)
        SaveVisibleRect();
}

void CViewWnd::SetZoomAt(double zoom, const CDoublePoint& stageCenter)
{
    m_initialZoomPending = false;
    SetZoom(zoom, stageCenter, true);
}

void CViewWnd::ScrollTo(const CDoublePoint& translation)
{
    m_initialZoomPending = false;
    CMatrix3 matrix = GetViewMatrix();
    matrix.SetTranslation(translation);
    SetViewMatrix(matrix);
    SaveVisibleRect();
}

double CViewWnd::FittingZoom(const CDoubleRect& stageRect) const
{
    if (IsAlmostZero(stageRect.Width()) || IsAlmostZero(stageRect.Height()))
        return 0;
    const CDoublePoint client = GetClientSizeTwips();
    return std::min(client.x / stageRect.Width(), client.y / stageRect.Height());
}

void CViewWnd::ZoomToRect(const CDoubleRect& stageRect)
{
    const double zoom = FittingZoom(stageRect);
    SetZoomAt(zoom > 0 ? zoom * kFitMargin : 1, stageRect.GetCenter());
}

void CViewWnd::ZoomToObjects()
{
    const CDocObj* movie = GetEditableMovie();
    const CSymbolObj* owner = movie ? movie->GetEditingTimelineWithFrames()->FindDeepestCurrentSymbol(false) : nullptr;
    if (!owner || owner->HasNoVisualContent())
        return ZoomToStage();
    const CDoubleRect bounds = owner->HasSelection() ? owner->GetChildrenBounds() : owner->GetBounds();
    ZoomToRect(owner->GetSceneMatrix(true).TransformRect(bounds));
}

void CViewWnd::ResetPointerHistory()
{
    m_lastMouse.reset();
}

bool CViewWnd::AutoAdjustZoomPan()
{
    const CDocObj* movie = GetDocObj();
    if (!movie || !movie->GetVisibleRect() || !IsOn(Switch::AutoAdjustZoom))
        return false;
    const double zoom = FittingZoom(*movie->GetVisibleRect());
    SetZoom(zoom > 0 ? zoom : 1, movie->GetVisibleRect()->GetCenter(), false);
    return true;
}

void CViewWnd::ApplyInitialZoom()
{
    if (!m_initialZoomPending && AutoAdjustZoomPan())
        return;
    if (GetInitialZoomSetting() == InitialZoom::ActualSize)
        ZoomActualSize();
    else
        ZoomToStage();
    m_initialZoomPending = true;
}

void CViewWnd::RefitAfterResize()
{
    if (!std::exchange(m_resizePending, false) || IsPreviewing() || !GetDocObj())
        return;
    if (m_initialZoomPending) {
        ApplyInitialZoom();
    } else if (!AutoAdjustZoomPan()) {
        KeepCentreOnResize();
    }
}

void CViewWnd::CentreOnWindowPoint(const CDoublePoint& windowTwips)
{
    CentreOnStagePoint(GetViewMatrix().InverseTransformPoint(windowTwips), true);
}

// The stage point under the middle of the resized view is centred there, which leaves the stage where it was.
void CViewWnd::KeepCentreOnResize()
{
    CentreOnWindowPoint(GetClientCentre());
}

// A drag of the window's border resizes many times; the view is fitted once, when they have been handled.
void CViewWnd::resizeEvent(QResizeEvent*)
{
    LayOutRulers();
    FitPlayerControl();
    if (!IsPreviewing() && !m_resizePending) {
        m_resizePending = true;
        QMetaObject::invokeMethod(this, &CViewWnd::RefitAfterResize, Qt::QueuedConnection);
    }
    UpdateScrollBars();
}

void CViewWnd::EnableScrollBarUpdates(bool enable)
{
    m_scrollUpdatesEnabled = enable;
    UpdateScrollBars();
    if (enable)
        UpdateOverlay();
}

// The range reaches a whole stage beyond the middle of the view, and as far to the other side, so that it always holds
// the view; a stage without width or height has no such reach, and the range is the stage itself.
void CViewWnd::UpdateScrollBars()
{
    QScrollBar& across = *horizontalScrollBar();
    QScrollBar& down = *verticalScrollBar();
    // The range must not change under a thumb that is held.
    if (across.isSliderDown() || down.isSliderDown())
        return;
    if (!GetDocObj() || !GetDocObj()->HasChildren() || IsPreviewing()) {
        SetScrollBarInfo(across, 0, 0, 0, 0);
        SetScrollBarInfo(down, 0, 0, 0, 0);
        return;
    }
    const CDoublePoint client = GetClientSizeTwips();
    const CDoublePoint translation = GetViewMatrix().GetTranslation();
    const CDoublePoint start = GetZoomedStageTopLeft();
    const CDoublePoint end = GetZoomedStageBottomRight();
    const CDoublePoint middle = (start + end).Scaled(0.5);
    const CDoublePoint extent = end - start;
    const bool flat = IsAlmostZero(extent.x) || IsAlmostZero(extent.y);
    const auto fill = [&](QScrollBar& bar, double CDoublePoint::*axis) {
        const double reach =
            flat ? extent.*axis / 2
                 : (std::abs(client.*axis / 2 - translation.*axis - middle.*axis) / extent.*axis + 1) * extent.*axis;
        const auto pixels = [](double twips) { return RoundToInt(twips / kTwipsPerPixel); };
        SetScrollBarInfo(bar, pixels(middle.*axis - reach), pixels(middle.*axis + reach), pixels(client.*axis),
                         pixels(-(translation.*axis)));
    };
    fill(across, &CDoublePoint::x);
    fill(down, &CDoublePoint::y);
}

// Waits while the updates are off; their return brings the bars up to date.
void CViewWnd::SetScrollBarInfo(QScrollBar& bar, int min, int max, int page, int position)
{
    if (!m_scrollUpdatesEnabled)
        return;
    const QScopedValueRollback guard(m_updatingScrollBars, true);
    // The bar's own end is where the last whole page starts. It holds the view, which may lie beyond the range.
    bar.setRange(std::min(min, position), std::max(max - std::max(page - 1, 0), position));
    bar.setPageStep(page);
    bar.setSingleStep(kScrollLine);
    bar.setValue(position);
}

double CViewWnd::ComputeScrollPosition(const QScrollBar& bar, int code, double position)
{
    const int page = bar.pageStep();
    const double lastPage = bar.maximum();
    switch (code) {
    case QAbstractSlider::SliderSingleStepSub: position -= kScrollLine; break;
    case QAbstractSlider::SliderSingleStepAdd: position = std::min(position + kScrollLine, lastPage); break;
    case QAbstractSlider::SliderPageStepSub: position -= page; break;
    case QAbstractSlider::SliderPageStepAdd: position = std::min(position + page, lastPage); break;
    case QAbstractSlider::SliderMove: position = bar.sliderPosition(); break;
    case QAbstractSlider::SliderToMinimum: position = bar.minimum(); break;
    case QAbstractSlider::SliderToMaximum: position = lastPage + std::max(page - 1, 0); break;
    default: break;
    }
    return position * kTwipsPerPixel;
}

bool CViewWnd::ScrollsPagePerNotch(const QScrollBar& bar)
{
    return QApplication::wheelScrollLines() > bar.pageStep() / kScrollLine;
}

// The arrow and the trough before the thumb go on past the start of the range, which then grows; after the thumb they
// stop at its end, and the end of the bar is the end of the range.
void CViewWnd::OnScrollAction(QScrollBar& bar, int action)
{
    const int position = RoundToInt(ComputeScrollPosition(bar, action, bar.value()) / kTwipsPerPixel);
    // Widening the range tells the view of the old value again, which must not narrow it back.
    const QScopedValueRollback guard(m_updatingScrollBars, true);
    if (position < bar.minimum())
        bar.setMinimum(position);
    if (position > bar.maximum())
        bar.setMaximum(position);
    bar.setSliderPosition(position);
}

void CViewWnd::scrollContentsBy(int dx, int dy)
{
    if (!m_updatingScrollBars)
        ScrollTo(GetViewMatrix().GetTranslation() + CDoublePoint(dx, dy).Scaled(kTwipsPerPixel));
}

// A turn of any size scrolls one line, as an arrow of the scroll bar would: up as far as it goes, and down to the end
// of the range, which grows with every step. Where the desktop turns more lines a notch than the view shows, a page.
void CViewWnd::wheelEvent(QWheelEvent* event)
{
    event->accept();
    const QPoint turn = event->angleDelta();
    // While a movie plays, the wheel turns in the movie wherever it is over the view, the rulers included.
    if (m_preview) {
        QApplication::sendEvent(m_preview, event);
        return;
    }
    if (!GetEditableMovie() || turn.isNull())
        return;
    const bool across = turn.y() == 0;
    const QScrollBar& bar = across ? *horizontalScrollBar() : *verticalScrollBar();
    const bool up = (across ? turn.x() : turn.y()) > 0;
    const bool pages = ScrollsPagePerNotch(bar);
    const int code = up ? (pages ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderSingleStepSub)
                        : (pages ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderSingleStepAdd);
    CDoublePoint translation = GetViewMatrix().GetTranslation();
    double& along = across ? translation.x : translation.y;
    along = -ComputeScrollPosition(bar, code, -along / kTwipsPerPixel);
    ScrollTo(translation);
}

} // namespace zanvo
