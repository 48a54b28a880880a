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
    bool WouldClose(const QPoint& point, const MouseInput& mouse) const;
    void AddStroke(CSymbolObj& owner) const;

    // In pixels of the view, but measured from where the owner's origin lies in it, so that they scroll with it.
    std::vector<QPoint> m_stroke;
};

} // namespace zanvo
