#include "stage/tools/StageResize.h"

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

double NewExtent(int edge, double extent, double position)
{
    return edge == 0 ? extent : std::clamp(edge > 0 ? position : extent - position, 0.0, kMaxStageExtent);
}

} // namespace

std::vector<CDoublePoint> GetStageHandles(const CDocObj& movie)
{
    std::vector<CDoublePoint> handles = StageRect(movie).GetHandlePoints(kHandleCount);
    movie.GetEditViewMatrix().MapPoints(handles);
    return handles;
}

int HitTestStageHandle(const CDocObj& movie, QPoint point)
{
    const CSymbolObj* current = movie.GetCurrentSymbol();
    if (!current || !current->IsSceneObj())
        return kNoHandle;
    const std::vector<CDoublePoint> handles = GetStageHandles(movie);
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

StageResize::StageResize(ToolView& view, int handle)
    : m_handle(handle), m_start(StageRect(*view.GetDocObj())), m_aspectWasLocked(view.GetDocObj()->IsAspectLocked())
{
    view.GetDocObj()->RecordDocumentUndo("Resize movie");
    view.SetToolCursor(StageHandleCursor(handle));
}

CDoublePoint StageResize::ConstrainToStageDiagonal(const CDoublePoint& point) const
{
    const auto corners = m_start.GetCorners();
    const CDoublePoint fixed = corners[(m_handle + 2) % kCornerHandleCount];
    const CDoublePoint diagonal = corners[m_handle] - fixed;
    return diagonal.IsZero() ? point
                             : fixed + diagonal.Scaled((point - fixed).Dot(diagonal) / diagonal.LengthSquared());
}

void StageResize::Step(ToolView& view, const MouseInput& mouse)
{
    CDocObj& movie = *view.GetDocObj();
    const CSceneObj& scene = *movie.GetCurrentScene();
    CDoublePoint point = SnapPoint(scene, scene.StagePointToLocal(mouse.Twips())) - m_shift;
    if (mouse.Shift() && m_handle < kCornerHandleCount)
        point = ConstrainToStageDiagonal(point);
    point = (point / kTwipsPerPixel).Round();
    GetWorkspace().SetStagePosition(point.x, point.y);
    point = point.Scaled(kTwipsPerPixel);

    const QPoint edges = kMovedEdges[m_handle];
    const CDoublePoint size(NewExtent(edges.x(), m_start.Width(), point.x),
                            NewExtent(edges.y(), m_start.Height(), point.y));
    const CDoublePoint shift = (size - m_start.GetSize()) * CDoublePoint(edges.x() < 0, edges.y() < 0);
    if (const CDoublePoint change = shift - std::exchange(m_shift, shift); !change.IsZero()) {
        movie.ApplyOffsetToScenes(change);
        view.ScrollTo(view.GetViewMatrix().GetTranslation() - change.Scaled(view.GetZoom()));
    }
    movie.SetMovieSize(size.x / kTwipsPerPixel, size.y / kTwipsPerPixel);
    movie.SetAspectLocked(false);
    movie.InvalidateStageView();
    movie.RefreshLive();
}

void StageResize::End(ToolView& view) const
{
    CDocObj& movie = *view.GetDocObj();
    const CDocUpdateBatch batch(&movie);
    if (StageRect(movie) == m_start && m_shift.IsZero()) {
        movie.SetAspectLocked(m_aspectWasLocked);
        movie.DiscardLastUndoState();
    }
    movie.InvalidateStageView();
}

} // namespace zanvo
