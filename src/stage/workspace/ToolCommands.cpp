#include "model/symbol/SceneObj.h"
#include "stage/commands/ToolCommandIds.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

using Condition = bool (*)(const CZanvoDoc&);

// The symbol that the symbol editor shows as a whole; null on every other timeline.
const CZanvoObj* ClosedEditedSymbol(const CZanvoDoc& document)
{
    const CSceneObj* timeline = document.GetDocObj()->GetEditingTimeline();
    return timeline && timeline->IsEditedSymbolCollapsed() ? timeline->GetFirstChild() : nullptr;
}

bool Always(const CZanvoDoc&)
{
    return true;
}

bool CanEditPoints(const CZanvoDoc& document)
{
    const CZanvoObj* symbol = ClosedEditedSymbol(document);
    return !symbol || symbol->IsGraphicObj();
}

// A library symbol has no placement of its own.
bool CanTransform(const CZanvoDoc& document)
{
    return !ClosedEditedSymbol(document);
}

bool CanUsePerspective(const CZanvoDoc& document)
{
    return document.GetDocObj()->GetEditingTimeline() && CanEditPoints(document);
}

bool CanUsePen(const CZanvoDoc& document)
{
    return IsSceneEditable(document) || CanEditPoints(document);
}

bool CanUseText(const CZanvoDoc& document)
{
    const CSceneObj* timeline = document.GetDocObj()->GetEditingTimeline();
    return IsSceneEditable(document) || (timeline && timeline->IsEditedSymbolText());
}

bool CanDrawMotionPath(const CZanvoDoc& document)
{
    const CSceneObj* timeline = document.GetDocObj()->GetEditingTimeline();
    return !timeline || !timeline->IsSymbolEditor();
}

struct ModeCommand {
    CommandId id;
    SelectMode mode;
    Condition enabled;
};

constexpr ModeCommand kModeCommands[] = {
    {ID_TOOL_SELECTION, SelectMode::Selection, Always},
    {ID_TOOL_SUBSELECTION, SelectMode::Subselection, CanEditPoints},
    {ID_TOOL_TRANSFORM, SelectMode::Transform, CanTransform},
    {ID_TOOL_PERSPECTIVE, SelectMode::Perspective, CanUsePerspective},
    {ID_TOOL_FILL_TRANSFORM, SelectMode::FillTransform, CanEditPoints},
};

struct ToolCommand {
    CommandId id;
    ToolId tool;
    Condition enabled;
    ToolOverride standIn = ToolOverride::None;
};

constexpr ToolCommand kToolCommands[] = {
    {ID_TOOL_RECTANGLE, ToolId::Rectangle, IsSceneEditable},
    {ID_TOOL_ELLIPSE, ToolId::Ellipse, IsSceneEditable},
    {ID_TOOL_PEN, ToolId::Pen, CanUsePen},
    {ID_TOOL_AUTO_SHAPE, ToolId::AutoShape, IsSceneEditable},
    {ID_TOOL_PENCIL, ToolId::Pencil, IsSceneEditable},
    {ID_TOOL_LINE, ToolId::Line, IsSceneEditable},
    {ID_TOOL_TEXT, ToolId::Text, CanUseText},
    {ID_TOOL_MOTION_PATH, ToolId::MotionPath, CanDrawMotionPath},
    {ID_TOOL_HAND, ToolId::Hand, Always, ToolOverride::Hand},
    {ID_TOOL_ZOOM, ToolId::Zoom, Always, ToolOverride::Zoom},
};

void ChooseSelectMode(SelectMode mode)
{
    Workspace& workspace = GetWorkspace();
    // The Selection tool chosen again keeps its drag, unless a press has picked up a part that is to be let go.
    const StageTool* select = workspace.GetTool(ToolId::Select);
    if (mode == SelectMode::Selection && workspace.GetCurrentToolId() == ToolId::Select &&
        workspace.GetSelectMode() == SelectMode::Selection && select && !select->HasHitPart())
        return;
    workspace.SetSelectMode(mode);
}

bool IsSelected(const ModeCommand& command)
{
    const Workspace& workspace = GetWorkspace();
    return workspace.IsSelectModeActive(command.mode) ||
           (command.mode == SelectMode::Selection && workspace.GetToolOverride() == ToolOverride::Select);
}

bool IsSelected(const ToolCommand& command)
{
    const Workspace& workspace = GetWorkspace();
    if (workspace.GetToolOverride() != ToolOverride::None)
        return workspace.GetToolOverride() == command.standIn;
    return workspace.GetCurrentToolId() == command.tool;
}

const CommandMap kTools(CommandScope::Frame, [](CommandMap& map) {
    for (const ModeCommand& command : kModeCommands) {
        map.Add(command.id, [command] { ChooseSelectMode(command.mode); })
            .EnabledIf([] { return FindToolFactory(ToolId::Select) != nullptr; })
            .EnabledIf(command.enabled)
            .CheckedIf([command] { return IsSelected(command); });
    }
    for (const ToolCommand& command : kToolCommands) {
        map.Add(command.id, [command] { GetWorkspace().SetCurrentTool(command.tool); })
            .EnabledIf([command] { return FindToolFactory(command.tool) != nullptr; })
            .EnabledIf(command.enabled)
            .CheckedIf([command] { return IsSelected(command); });
    }
});

} // namespace

} // namespace zanvo
