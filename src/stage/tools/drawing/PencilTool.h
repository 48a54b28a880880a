#pragma once

#include "stage/tools/drawing/ShapeTool.h"

namespace zanvo {

// Follows the pointer through one drag and turns its way into smooth curves.
class CPencilTool : public CShapeTool {
public:
    QString GetToolName() const override { return QStringLiteral("PenTool"); }
    void OnActivateTool() override;
    void ResetTool() override;

protected:
    StageCursor OnOwnSetCursor(ToolView& view, const MouseInput& mouse) override;
    void OnOwnBeginDrag(ToolView& view, const MouseInput& mouse) override;
    void OnOwnDrag(ToolView& view, const MouseInput& mouse) override;
    void OnOwnEndDrag(ToolView& view, const MouseInput& mouse) override;
    void DrawDragFeedback(QPainter& painter, CDocObj& movie) override;

private:
    bool WouldClose(const CDoublePoint& point, const MouseInput& mouse) const;
    void AddStroke(CSymbolObj& owner, const CDoublePoint& origin) const;

    // In the twips of the view, but measured from the origin of the stage, so that they scroll with it.
    std::vector<CDoublePoint> m_stroke;
};

} // namespace zanvo
