#pragma once

#include <memory>

namespace zanvo {

enum class ToolId { None, Select, Pen, Hand, Zoom, Rectangle, Ellipse, Text, AutoShape, Line, MotionPath, Pencil };
constexpr int kToolIdCount = static_cast<int>(ToolId::Pencil) + 1;

// The modes of the select tool, each of which the user sees as a tool of its own.
enum class SelectMode { Selection, Subselection, Transform, Perspective, FillTransform };

// What stands in for the current tool while a key or the right button is held.
enum class ToolOverride { None, Select, Hand, Zoom, RightDrag };

// What the workspace, which owns one of each, needs of a stage tool.
class StageTool {
public:
    virtual ~StageTool() = default;

    virtual void OnActivateTool() {}
    virtual void OnDeactivateTool() {}
    // Another movie is about to be shown: forget the half-drawn path, the hovered handle and the like.
    virtual void ResetTool() {}
    // The last press has picked up a point, an edge or a box handle, or has used itself up.
    virtual bool HasHitPart() const { return false; }
};

using ToolFactory = std::unique_ptr<StageTool> (*)();
bool RegisterTool(ToolId id, ToolFactory factory);
ToolFactory FindToolFactory(ToolId id);

// At file scope in the tool's source:  const bool kRegistered = RegisterTool<CLineTool>(ToolId::Line);
template <class Tool>
bool RegisterTool(ToolId id)
{
    return RegisterTool(id, []() -> std::unique_ptr<StageTool> { return std::make_unique<Tool>(); });
}

} // namespace zanvo
