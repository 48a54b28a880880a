/*
 * Paints the stage and invalidates what has been painted. RedrawStage marks the cached picture
 * stale and asks for a repaint; paintEvent then brings the picture up to date and lays over it the
 * tool's overlay, the registration mark and, on top, the guides. A change of timeline is noticed
 * only while painting, by comparing with the one painted last.
 */
#include "model/symbol/SceneObj.h"
#include "model/symbol/TransformGroup.h"
#include "stage/tools/ZanvoTool.h"
#include "stage/view/StageRuler.h"
#include "stage/view/ViewWnd.h"
#include "stage/workspace/Workspace.h"

#include <QPainter>

namespace zanvo {

void CViewWnd::RedrawStage(std::optional<QRect>, bool immediate)
{
    m_picture.Invalidate();
    // What the group has measured may have moved.
    if (!HasMouseCapture())
        CTransformGroup::Instance().Clear(false);
    UpdateScrollBars();
    immediate ? viewport()->repaint() : viewport()->update();
}

void CViewWnd::RefreshRulers()
{
    m_topRuler->update();
    m_leftRuler->update();
}

void CViewWnd::paintEvent(QPaintEvent*)
{
    // Has to come first, as the refit may change the view matrix that everything below draws with.
    if (m_resizePending)
        RefitAfterResize();
    CDocObj* movie = IsPreviewing() ? nullptr : GetEditableMovie();
    if (movie) {
        m_initialZoomPending = false;
        // The pointer serves only as an identity and is never followed, so it may outlast its
        // timeline.
        if (const void* timeline = movie->GetEditingTimelineWithFrames();
            std::exchange(m_paintedTimeline, timeline) != timeline) {
            if (!IsOn(Switch::AutoAdjustZoom))
                SaveVisibleRect();
            UpdateScrollBars();
            RefreshRulers();
        }
        m_picture.Update(*movie, {GetViewMatrix(), viewport()->size(), devicePixelRatioF(), IsOn(Switch::AntiAlias)});
    }

    QPainter painter(viewport());
    painter.fillRect(GetClientRect(), OptionColor(kOptionBackgroundColor.Get()));
    // While the movie is being written, its objects are the generator's; the picture from before stands in.
    const CDocObj* active = GetDocObj();
    if (active && active->HasChildren() && !active->IsLoading() && !IsPreviewing())
        m_picture.Draw(painter);
    // Everything from here on reads the movie's objects, which is allowed only while it is
    // editable and not previewing.
    if (!movie)
        return;
    if (CZanvoTool* tool = GetTool())
        tool->DrawOverlay(painter, *movie);
    DrawRegistrationMark(painter, *movie);
    DrawGuides(painter, *movie);
}

void CViewWnd::DrawRegistrationMark(QPainter& painter, const CDocObj& movie) const
{
    constexpr int kArm = 6;
    const CSceneObj& timeline = *movie.GetEditingTimelineWithFrames();
    if (!timeline.IsSpriteObj() || timeline.IsSymbolEditor())
        return;
    // The translation of the view matrix is where the stage's zero point lands. For an origin at
    // 40, 30 the arms run from 34 to 46 across and from 24 to 36 down.
    const QPoint origin = ToPixel(GetViewMatrix().GetTranslation());
    SetOverlayPen(painter, CColor(timeline.GetOutlineColor(), 255).ToQColor());
    for (const QPoint arm : {QPoint(kArm, 0), QPoint(0, kArm)})
        painter.drawLine(origin - arm, origin + arm);
}

void CViewWnd::DrawGuides(QPainter& painter, const CDocObj& movie) const
{
    const GridSettings& grid = movie.GetGridSettings();
    if (!grid.showGuides)
        return;
    // Mixed with the background, so that guides look half transparent at the cost of a plain fill.
    const QColor color = AverageColor(grid.guideColor.ToQColor(), movie.GetBackgroundColor().ToQColor());
    const QRect client = GetClientRect();
    for (const bool documentLevel : {true, false}) {
        for (int index = 0; index < movie.GetGuideCount(documentLevel); ++index) {
            const CGuideLine& guide = *movie.GetGuide(index, documentLevel);
            // Only the coordinate across the guide counts. Guides scrolled out of the client area
            // are skipped.
            const QPoint pixel = ToPixel(GetViewMatrix().TransformPoint({guide.position, guide.position}));
            if (guide.horizontal && pixel.y() >= 0 && pixel.y() < client.height())
                painter.fillRect(0, pixel.y(), client.width(), 1, color);
            else if (!guide.horizontal && pixel.x() >= 0 && pixel.x() < client.width())
                painter.fillRect(pixel.x(), 0, 1, client.height(), color);
        }
    }
}

} // namespace zanvo
