/*
 * Answers what is being edited by asking the workspace afresh on each call and storing nothing.
 * The scene, timeline and object getters go through the active movie and give null when there is
 * none. The effect and event getters build on the edited object, and the current statement is
 * found from the first event downwards.
 */
#include "panels/PanelContext.h"

#include "model/editing/SelectionEdit.h"
#include "model/symbol/SceneObj.h"
#include "stage/workspace/Workspace.h"
#include "statements/ActionObj.h"
#include "statements/events/EventObj.h"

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
    // DefinitionOf is given an object, not a pointer, so null has to stop here.
    return edited ? &DefinitionOf(*edited) : nullptr;
}

CEffectObj* PanelContext::GetEditedFirstEffect()
{
    const CSymbolObj* edited = GetEditedObject();
    return edited ? edited->GetFirstEffect() : nullptr;
}

CEventObj* PanelContext::GetFirstEvent()
{
    const CSymbolObj* owner = GetEditedObject();
    if (!owner)
        owner = GetEditingTimeline();
    return owner ? owner->GetEventAt(0) : nullptr;
}

CActionObj* PanelContext::GetCurrentAction()
{
    const CZanvoObj* event = GetFirstEvent();
    CZanvoObj* current = event ? event->GetCurrentChild() : nullptr;
    // Follows the current child of each level to the deepest one. The cast gives null when that is
    // not a statement, as when the event has no current child.
    while (current && current->GetCurrentChild())
        current = current->GetCurrentChild();
    return dynamic_cast<CActionObj*>(current);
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
