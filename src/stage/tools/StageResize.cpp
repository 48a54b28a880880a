/*
 * Resizes the movie while one of the handles on the stage's border is dragged. HitTestStageHandle
 * finds the handle, BeginStageResize records an undo state and the starting values,
 * ResizeStageStep runs for each mouse move, and EndStageResize drops the undo state if nothing has
 * changed. Each step works out the size from the start rectangle, not from the step before, so
 * rounding does not add up. Dragging a left or top edge also shifts the scenes' content, and
 * m_shift keeps how far it has gone so far.
 */
#include "stage/tools/StageResize.h"

#include "stage/tools/ViewTool.h"

#include "model/editing/Snapping.h"
#include "model/symbol/SceneObj.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

constexpr double kMaxStageExtent = 3277 * kTwipsPerPixel;

// For each handle, the edge that it moves on each axis: -1 the near one, 1 the far one.
constexpr QPoint kMovedEdges[kHandleCount] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};

CDoubleRect StageRect(const CDocObj& movie)
{
    return {CDoublePoint(), movie.GetMovieSize().Scaled(kTwipsPerPixel)};
}

// The far edge's position is the new extent itself; the near edge takes its position off: 500 wide
// with the left edge at 100 leaves 400. An edge dragged past its opposite stops at 0 and does not
// turn the stage over.
double NewExtent(int edge, double extent, double position)
{
    return edge == 0 ? extent : std::clamp(edge > 0 ? position : extent - position, 0.0, kMaxStageExtent);
}

} // namespace

std::vector<CDoublePoint> GetBorderHandles(const CDocObj& movie)
{
    std::vector<CDoublePoint> handles = StageRect(movie).GetHandlePoints(kHandleCount);
    movie.GetEditViewMatrix().MapPoints(handles);
    return handles;
}

// Handles can be hit while the current symbol is a scene. The distance is measured in pixels on
// the larger axis, so the target is a square of the same size at any zoom. Where handles overlap
// on a small stage, the lowest index wins, which puts corners before sides.
int CViewTool::HitTestStageHandle(const ToolView& view, QPoint point)
{
    const CDocObj& movie = *view.GetDocObj();
    const CSymbolObj* current = movie.GetCurrentSymbol();
    if (!current || !current->IsSceneObj())
        return kNoHandle;
    const std::vector<CDoublePoint> handles = GetBorderHandles(movie);
    for (int index = 0; index < kHandleCount; ++index) {
        const QPoint away = point - ToPixel(handles[index]);
        if (std::max(std::abs(away.x()), std::abs(away.y())) <= kHandleRadius)
            return index;
    }
    return kNoHandle;
}

StageCursor StageHandleCursor(int handle)
{
    if (handle < kCornerHandleCount)
        return handle % 2 == 0 ? StageCursor::SizeFalling : StageCursor::SizeRising;
    return handle % 2 == 0 ? StageCursor::SizeVertical : StageCursor::SizeHorizontal;
}

StageResize StageResize::BeginStageResize(ToolView& view, int handle)
{
    // Must come before the first step changes the movie; EndStageResize relies on this state being
    // the last one recorded.
    view.GetDocObj()->RecordDocumentUndo("Resize movie");
    view.SetToolCursor(StageHandleCursor(handle));
    return {view, handle};
}

StageResize::StageResize(ToolView& view, int handle)
    : m_handle(handle),
      m_start(StageRect(*view.GetDocObj())),
      m_startTranslation(view.GetViewMatrix().GetTranslation()),
      m_aspectWasLocked(view.GetDocObj()->IsAspectLocked())
{
}

// The corner opposite the dragged one stays where it is; the dragged one keeps to the diagonal of the start size.
CDoublePoint StageResize::ConstrainToStageDiagonal(const CDoublePoint& point, const CDocObj& movie) const
{
    const int opposite = (m_handle + 2) % kCornerHandleCount;
    // Taken from the present size, because earlier steps may have moved the far corner in local
    // coordinates.
    const CDoublePoint fixed = StageRect(movie).GetCorners()[opposite];
    const auto start = m_start.GetCorners();
    const CDoublePoint diagonal = start[m_handle] - start[opposite];
    // Projects the point onto the diagonal. For a 400 x 300 start with the top left fixed at 0, 0,
    // the point 400, 400 gives 280000 / 250000 = 1.12, so 448 x 336. A stage without extent has no
    // diagonal to divide by.
    return diagonal.IsZero() ? point
                             : fixed + diagonal.Scaled((point - fixed).Dot(diagonal) / diagonal.LengthSquared());
}

void StageResize::ResizeStageStep(ToolView& view, const MouseInput& mouse)
{
    CDocObj& movie = *view.GetDocObj();
    const CSceneObj& scene = *movie.GetCurrentScene();
    CDoublePoint point = SnapPoint(scene, scene.StagePointToLocalAt(mouse.Twips()));
    if (mouse.Shift() && m_handle < kCornerHandleCount)
        point = ConstrainToStageDiagonal(point, movie);
    const CDoublePoint shown = (point / kTwipsPerPixel).Round();
    GetWorkspace().SetStatusCursorPos(shown.x, shown.y);
    // Earlier steps have moved the content by m_shift, so taking it off leads back to the start's
    // coordinates. After the left edge went 20 pixels out, the same mouse position reads 0 and
    // becomes -20 again.
    point = ((point - m_shift) / kTwipsPerPixel).Round().Scaled(kTwipsPerPixel);

    const QPoint edges = kMovedEdges[m_handle];
    const CDoublePoint size(NewExtent(edges.x(), m_start.Width(), point.x),
                            NewExtent(edges.y(), m_start.Height(), point.y));
    const CDoublePoint shift = (size - m_start.GetSize()) * CDoublePoint(edges.x() < 0, edges.y() < 0);
    if (edges.x() < 0 || edges.y() < 0) {
        // The view follows the content, so that it stays where it is on the screen while the edge follows the mouse.
        view.ScrollTo(m_startTranslation - shift * view.GetViewMatrix().GetScale());
        // The scenes keep the offsets they were given, so each step adds just the difference:
        // shifts of 20 and then 35 apply 20 and 15. ScrollTo above takes the full shift, since it
        // counts from the starting translation.
        if (const CDoublePoint change = shift - std::exchange(m_shift, shift); !change.IsZero())
            movie.ApplyOffsetToScenes(change);
    }
    movie.SetMovieSize(size.x / kTwipsPerPixel, size.y / kTwipsPerPixel);
    movie.SetAspectLocked(false);
    movie.InvalidateStageView();
    movie.RefreshLive();
}

void StageResize::EndStageResize(ToolView& view) const
{
    CDocObj& movie = *view.GetDocObj();
    const CDocUpdateBatch batch(&movie);
    // Also true when the drag came back to where it began; the lock that the steps released is
    // then put back.
    if (StageRect(movie) == m_start && m_shift.IsZero()) {
        movie.SetAspectLocked(m_aspectWasLocked);
        movie.DiscardLastUndoState();
    }
    movie.InvalidateStageView();
    movie.RefreshDocument();
}

} // namespace zanvo
