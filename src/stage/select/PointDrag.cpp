#include "stage/select/SelectTool.h"

namespace zanvo {

// TODO(tools): dragging vertices, edges, control points and box handles, and the menus of vertices and edges.

void CSelectTool::BeginPointDrag(const MouseInput&) {}

void CSelectTool::PointDragStep(const MouseInput&) {}

bool CSelectTool::OnRightClick(ToolView&, const MouseInput&)
{
    return false;
}

} // namespace zanvo
