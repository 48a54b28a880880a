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

CSpriteObj* EditedClip(const CDocObj* movie)
{
    return movie ? dynamic_cast<CSpriteObj*>(movie->GetEditingTimelineWithFrames()) : nullptr;
}

// In pixels. The range reaches a whole stage beyond the middle of the view, and as far to the other side; a stage
// without width or height has no such reach, and the range is the stage itself.
void SetRange(QScrollBar& bar, double stageStart, double stageEnd, int page, int position, bool flat)
{
    const double middle = (stageStart + stageEnd) / 2;
    const double reach =
        flat ? (stageEnd - stageStart) / 2 : std::abs(position + page / 2.0 - middle) + stageEnd - stageStart;
    bar.setRange(std::min(RoundToInt(middle - reach), position),
                 std::max(RoundToInt(middle + reach - page + 1), position));
    bar.setPageStep(page);
    bar.setSingleStep(kScrollLine);
    bar.setValue(position);
}

} // namespace

CDoubleRect CViewWnd::GetStageRect() const
{
    const CDocObj* movie = GetDocObj();
    const CDoublePoint size = (movie ? movie->GetMovieSize() : kSizeWithoutMovie).Scaled(kTwipsPerPixel);
    const CDoublePoint topLeft = EditedClip(movie) ? size.Scaled(-0.5) : CDoublePoint();
    return {topLeft, topLeft + size};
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
        const CDoublePoint stageCentre = (GetStageRect().GetCenter() / kTwipsPerPixel).Round().Scaled(kTwipsPerPixel);
        movie->SetEditViewMatrix(CenteredMatrix(usable ? zoom : 1, stageCentre));
    }
    return movie->GetEditViewMatrix();
}

CDoubleRect CViewWnd::GetVisibleStageRect() const
{
    return GetViewMatrix().InverseTransformRect(
        {0, 0, 1.0 * viewport()->width() * kTwipsPerPixel, 1.0 * viewport()->height() * kTwipsPerPixel});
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
    const CDoublePoint half =
        CDoublePoint(viewport()->width(), viewport()->height()).Scaled(kTwipsPerPixel / 2 / GetZoom());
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
    return kTwipsPerPixel *
           std::min(viewport()->width() / stageRect.Width(), viewport()->height() / stageRect.Height());
}

void CViewWnd::ZoomToRect(const CDoubleRect& stageRect)
{
    const double zoom = FittingZoom(stageRect);
    SetZoomAt(zoom > 0 ? zoom * kFitMargin : 1, stageRect.GetCenter());
}

void CViewWnd::ZoomToObjects()
{
    const CDocObj* movie = GetEditableMovie();
    const CSymbolObj* owner = movie ? movie->FindDeepestCurrentSymbol(false) : nullptr;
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
    if (kOptionInitialZoom.Get() == InitialZoom::ActualSize)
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

// The stage point under the middle of the resized view is centred there, which leaves the stage where it was.
void CViewWnd::KeepCentreOnResize()
{
    CentreOnStagePoint(GetCentreStagePoint(), true);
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

void CViewWnd::UpdateScrollBars()
{
    QScrollBar& across = *horizontalScrollBar();
    QScrollBar& down = *verticalScrollBar();
    // The range must not change under a thumb that is held.
    if (!m_scrollUpdatesEnabled || across.isSliderDown() || down.isSliderDown())
        return;
    const QScopedValueRollback guard(m_updatingScrollBars, true);
    if (!GetDocObj() || !GetDocObj()->HasChildren() || IsPreviewing()) {
        across.setRange(0, 0);
        down.setRange(0, 0);
        return;
    }
    const CDoubleRect stage = GetStageRect() / (kTwipsPerPixel / GetZoom());
    const QPoint position = -ToPixel(GetViewMatrix().GetTranslation());
    const bool flat = std::abs(stage.Width()) < 1e-10 || std::abs(stage.Height()) < 1e-10;
    SetRange(across, stage.Left(), stage.Right(), viewport()->width(), position.x(), flat);
    SetRange(down, stage.Top(), stage.Bottom(), viewport()->height(), position.y(), flat);
}

// The arrow and the trough before the thumb go on past the start of the range, which then grows; after the thumb they
// stop at its end. The bar's own end is that of the last whole page: scrolling to the end goes to the end of the range.
void CViewWnd::OnScrollAction(QScrollBar& bar, int action)
{
    if (action == QAbstractSlider::SliderToMaximum) {
        const int end = bar.maximum() + bar.pageStep() - 1;
        // Widening the range tells the view of the old value again, which must not narrow it back.
        const QScopedValueRollback guard(m_updatingScrollBars, true);
        bar.setMaximum(end);
        bar.setSliderPosition(end);
        return;
    }
    const int step = action == QAbstractSlider::SliderSingleStepSub ? bar.singleStep()
                     : action == QAbstractSlider::SliderPageStepSub ? bar.pageStep()
                                                                    : 0;
    if (const int position = bar.value() - step; step > 0 && position < bar.minimum()) {
        bar.setMinimum(position);
        bar.setSliderPosition(position);
    }
}

void CViewWnd::scrollContentsBy(int dx, int dy)
{
    if (!m_updatingScrollBars)
        ScrollTo(GetViewMatrix().GetTranslation() + CDoublePoint(dx, dy).Scaled(kTwipsPerPixel));
}

// A turn of any size scrolls one line, as an arrow of the scroll bar would: up as far as it goes, and down to the end
// of the range, which grows with every step.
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
    const int delta = across ? turn.x() : turn.y();
    const int position = delta > 0 ? bar.value() - kScrollLine : std::min(bar.value() + kScrollLine, bar.maximum());
    CDoublePoint translation = GetViewMatrix().GetTranslation();
    (across ? translation.x : translation.y) = -position * kTwipsPerPixel;
    ScrollTo(translation);
}

} // namespace zanvo
