/*
 * Lays out the rulers and carries a guide from press to drop. A press on a ruler only engages
 * m_guideDrag and notes which ruler it was; the first move onto the stage creates the guide,
 * further moves shift it, and a release over a ruler deletes it. Mouse events of the rulers arrive
 * through eventFilter and OnRulerMouse. CreateGuideAt, MoveDraggedGuide and DeleteDraggedGuide
 * read m_guideDrag unchecked, so they may run only while a drag is engaged, which DragGuide and
 * DropGuide see to.
 */
#include "model/editing/Snapping.h"
#include "model/symbol/SceneObj.h"
#include "stage/view/StageRuler.h"
#include "stage/view/ViewWnd.h"
#include "stage/workspace/Workspace.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace zanvo {

namespace {

// In screen pixels, whatever the zoom. The comparison is strict: a guide 2 pixels away is hit, one
// exactly 3 away is not.
constexpr double kGuideReach = 3;

// With Shift it is one of the ticks of the ruler that measures it: the left one for a horizontal guide. Otherwise
// the movie's snapping may place it, when asked to.
double GuidePosition(const CViewWnd& view, bool horizontal, bool snapToMovie)
{
    const CSceneObj& timeline = *view.GetDocObj()->GetEditingTimelineWithFrames();
    const auto axis = horizontal ? &CDoublePoint::y : &CDoublePoint::x;
    // The result is in twips of the stage, the unit guides are stored in, so it does not depend on
    // zoom or scrolling.
    const CDoublePoint point = view.GetViewMatrix().InverseTransformPoint(view.GetPointer().Twips());
    if (!view.GetPointer().Shift())
        return snapToMovie ? SnapPoint(timeline, point, SnapTargets::AllButGuides).*axis : point.*axis;
    const int tick = view.GetRuler(horizontal ? Qt::Vertical : Qt::Horizontal).MinorStep();
    // The division is in floating point, since the coordinate is a double. With ticks of 100, a
    // coordinate of 260 gives 2.6, rounds to 3 and becomes 300.
    return std::round(point.*axis / tick) * tick;
}

bool IsOverRuler(QPoint point)
{
    // Points are relative to the viewport, and the rulers lie to the left of it and above it,
    // where coordinates are negative.
    return point.x() < 0 || point.y() < 0;
}

} // namespace

StageRuler& CViewWnd::GetRuler(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? *m_topRuler : *m_leftRuler;
}

void CViewWnd::LayOutRulers()
{
    const bool shown = IsOn(Switch::Rulers);
    // Without rulers a shaded line stands on the left and the top instead.
    const int margin = shown ? m_topRuler->Thickness() : 1;
    const int edge = frameWidth();
    // The margins come before the geometry below, because they resize the viewport whose width and
    // height the rulers take over. Setting them only on a change spares a needless new layout.
    if (viewportMargins().left() != margin)
        setViewportMargins(margin, margin, 0, 0);
    m_topRuler->setGeometry(edge + margin, edge, viewport()->width(), margin);
    m_leftRuler->setGeometry(edge, edge + margin, margin, viewport()->height());
    m_topRuler->setVisible(shown);
    m_leftRuler->setVisible(shown);
    // Repaints the strip outside the viewport too, which PaintRulerFrame fills differently with
    // and without rulers.
    update();
}

void CViewWnd::PaintRulerFrame()
{
    QPainter painter(this);
    const int edge = frameWidth();
    if (!IsOn(Switch::Rulers)) {
        painter.fillRect(edge, edge, 1, height() - 2 * edge, palette().dark());
        painter.fillRect(edge, edge, width() - 2 * edge, 1, palette().dark());
        return;
    }
    // The square where the rulers meet stands out like they do.
    const QRect corner(edge, edge, m_leftRuler->Thickness(), m_topRuler->Thickness());
    painter.fillRect(corner, palette().button());
    qDrawShadePanel(&painter, corner, palette(), false, 1);
}

// Hidden guides are never hit. Locked ones are hit only with force, which lets the status line
// name a guide that cannot be dragged.
std::optional<GuideRef> CViewWnd::HitTestGuides(QPoint point, bool force) const
{
    const CDocObj* movie = GetDocObj();
    if (!movie || !movie->GetGridSettings().showGuides || (movie->GetGridSettings().lockGuides && !force))
        return std::nullopt;
    std::optional<GuideRef> nearest;
    // Shrinks to the distance of the best guide so far, so the nearest wins. Of two equally near
    // the first one stays, which puts guides of the document level ahead.
    double reach = kGuideReach;
    for (const bool documentLevel : {true, false}) {
        for (int index = 0; index < movie->GetGuideCount(documentLevel); ++index) {
            const CGuideLine& guide = *movie->GetGuide(index, documentLevel);
            // A guide has a single position, so it is used for both coordinates and only the one
            // across the guide is looked at afterwards.
            const CDoublePoint away =
                GetViewMatrix().TransformPoint({guide.position, guide.position}) / kTwipsPerPixel - point;
            if (const double distance = std::abs(guide.horizontal ? away.y : away.x); distance < reach) {
                reach = distance;
                nearest = {index, documentLevel};
            }
        }
    }
    return nearest;
}

// Picks up an existing guide. A reference that no longer leads to a guide starts no drag.
void CViewWnd::BeginGuideDrag(GuideRef guide)
{
    CDocObj& movie = *GetDocObj();
    if (!movie.GetGuide(guide.index, guide.documentLevel))
        return;
    m_guideDrag.emplace().guide = guide;
    if (movie.GetGridSettings().snapToGuides)
        movie.BeginGuideSnapDrag(guide.index, guide.documentLevel);
}

void CViewWnd::EndGuideDrag()
{
    if (CDocObj* movie = GetDocObj())
        movie->EndGuideSnapDrag();
    // The guide itself stays where the last move put it; only the drag is forgotten.
    m_guideDrag.reset();
}

void CViewWnd::CreateGuideAt(bool horizontal)
{
    CDocObj& movie = *GetDocObj();
    const CDocUpdateBatch batch(&movie);
    // The guide is first added at the bare pointer position and snapped by MoveDraggedGuide below,
    // once it exists. If the movie refuses it, the drag still has no guide, and the next move
    // tries again.
    if (!movie.AddGuide(horizontal, GuidePosition(*this, horizontal, false), true, false))
        return;
    // A new guide is the last of those not on the document level: when there were 3, the count is
    // now 4 and its index 3.
    m_guideDrag->guide = GuideRef{movie.GetGuideCount(false) - 1, false};
    MoveDraggedGuide();
}

void CViewWnd::MoveDraggedGuide()
{
    CDocObj& movie = *GetDocObj();
    const GuideRef ref = *m_guideDrag->guide;
    CGuideLine* guide = movie.GetGuide(ref.index, ref.documentLevel);
    if (!guide)
        return;
    // An unchanged position, as while a guide sticks to a snapping point, needs neither a status
    // text nor a new overlay.
    if (const double position = GuidePosition(*this, guide->horizontal, true); position != guide->position) {
        guide->position = position;
        GetWorkspace().ShowStatus(QString::asprintf("%.1f", position / kTwipsPerPixel));
        UpdateOverlay();
    }
    if (movie.GetGridSettings().snapToGuides) {
        movie.MoveGuideSnappedObjects(ref.index, ref.documentLevel);
        movie.RefreshLive();
    }
}

void CViewWnd::DeleteDraggedGuide()
{
    GetDocObj()->RemoveGuide(m_guideDrag->guide->index, m_guideDrag->guide->documentLevel, true);
    // The reference must not outlive the guide it names.
    m_guideDrag->guide.reset();
}

void CViewWnd::DragGuide()
{
    // The button may have been released where the view did not see it, or the movie may have
    // become uneditable during the drag; both end it here.
    if (!GetEditableMovie() || !m_pointer.buttons.testFlag(Qt::LeftButton))
        EndGuideDrag();
    if (!m_guideDrag || (!m_guideDrag->guide && IsOverRuler(m_pointer.point)))
        return;
    if (m_guideDrag->guide)
        MoveDraggedGuide();
    else
        CreateGuideAt(m_guideDrag->pressedRuler == Qt::Horizontal);
}

void CViewWnd::DropGuide()
{
    CDocObj* movie = GetEditableMovie();
    if (m_guideDrag && movie) {
        // Creating and then moving a guide, or deleting it, counts as one update.
        const CDocUpdateBatch batch(movie);
        // A click on a ruler marks that place of it, with a guide that runs across the ruler.
        if (!m_guideDrag->guide)
            CreateGuideAt(m_guideDrag->pressedRuler == Qt::Vertical);
        else if (IsOverRuler(m_pointer.point))
            DeleteDraggedGuide();
        UpdateOverlay();
    }
    // Comes last, since the calls above still read m_guideDrag, and runs without a movie too, so
    // that no drag is left behind.
    EndGuideDrag();
}

bool CViewWnd::eventFilter(QObject* watched, QEvent* event)
{
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (mouse && watched->parent() == viewport()) {
        // The player of a preview keeps its mouse events to itself.
        TrackPointer(*mouse);
        MoveRulerMarkers();
    }
    if (!mouse || (watched != m_topRuler && watched != m_leftRuler))
        return QAbstractScrollArea::eventFilter(watched, event);
    // While a movie plays, the pointer over the stage is the movie's; the rulers still make guides.
    const bool overRuler = IsOverRuler(viewport()->mapFromGlobal(mouse->globalPosition().toPoint()));
    if (GetEditableMovie() && (!IsPreviewing() || overRuler))
        OnRulerMouse(watched == m_topRuler ? Qt::Horizontal : Qt::Vertical, *mouse);
    // The rulers' mouse events end here, even when they were not acted on.
    return true;
}

void CViewWnd::OnRulerMouse(Qt::Orientation ruler, const QMouseEvent& event)
{
    TrackPointer(event);
    if (event.type() == QEvent::MouseMove) {
        // Comes before the markers are hidden and after the pointer is tracked, because the drag
        // reads m_pointer.
        DragGuide();
        m_topRuler->HideMarker();
        m_leftRuler->HideMarker();
    } else if (event.type() == QEvent::MouseButtonRelease && event.button() == Qt::LeftButton) {
        DropGuide();
    } else if (event.type() == QEvent::MouseButtonRelease && event.button() == Qt::RightButton &&
               !IsOverRuler(m_pointer.point)) {
        // The right button over the stage ends the drag and leaves the guide where it is.
        EndGuideDrag();
    } else if (event.type() == QEvent::MouseButtonPress && event.button() == Qt::LeftButton) {
        // Of a double click only the first click makes a guide.
        CDocObj& movie = *GetDocObj();
        const CDocUpdateBatch batch(&movie);
        GridSettings grid = movie.GetGridSettings();
        // Hidden guides are switched on first, or the new one would be neither drawn nor hit. The
        // settings are written back only if they were off.
        if (!std::exchange(grid.showGuides, true))
            movie.SetGridSettings(grid);
        m_guideDrag.emplace().pressedRuler = ruler;
    }
}

} // namespace zanvo
