#include "panels/PanelContext.h"

#include "model/editing/SelectionEdit.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

CDocObj* PanelContext::GetDocObj()
{
    return GetWorkspace().GetActiveDocObj();
}

CSceneObj* PanelContext::GetCurrentScene()
{
    return GetDocObj() ? GetDocObj()->GetCurrentScene() : nullptr;
}

CSceneObj* PanelContext::GetEditingTimeline()
{
    return GetDocObj() ? GetDocObj()->GetEditingTimeline() : nullptr;
}

CSceneObj* PanelContext::GetEditingTimelineWithFrames()
{
    return GetDocObj() ? GetDocObj()->GetEditingTimelineWithFrames() : nullptr;
}

CSymbolObj* PanelContext::GetEditedObject()
{
    return GetDocObj() ? GetDocObj()->GetCurrentSymbol() : nullptr;
}

CSymbolObj* PanelContext::GetEditedSymbolObj()
{
    CSymbolObj* edited = GetEditedObject();
    return edited ? &DefinitionOf(*edited) : nullptr;
}

ToolId PanelContext::GetActiveTool()
{
    return GetWorkspace().GetCurrentToolId();
}

ToolId PanelContext::GetActiveToolUnlessSelect()
{
    const bool overridden = GetWorkspace().GetToolOverride() != ToolOverride::None;
    return overridden || GetActiveTool() == ToolId::Select ? ToolId::None : GetActiveTool();
}

} // namespace zanvo
