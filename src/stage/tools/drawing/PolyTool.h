#pragma once

#include "stage/tools/drawing/ShapeTool.h"

namespace zanvo {

// The pen: builds a path vertex by vertex and edits the selected ones. A drag after a press shapes the tangents.
class CPolyTool : public CShapeTool {
public:
    QString GetToolName() const override { return QStringLiteral("PolyTool"); }
    void OnActivateTool() override;
    void OnDeactivateTool() override;
    void ResetTool() override;

    // Deletes the first of the movie's selected points; without `recordUndo` the caller has recorded the step.
    void DeleteSelectedVertex(CDocObj& movie, bool recordUndo);
    // Ends the path in progress. With `keepIfCurrent` it goes on while its shape is the current object; `finalise`
    // merges the styles of the shape's layers.
    void FinishPath(bool keepIfCurrent = false, bool finalise = true);

protected:
    void OnPress(ToolView& view, const MouseInput& mouse) override;
    void OnDoubleClick(ToolView& view, const MouseInput& mouse) override;
    void OnDrag(ToolView& view, const MouseInput& mouse) override;
    bool OnRightClick(ToolView& view, const MouseInput& mouse) override
    {
        return CSelectTool::OnRightClick(view, mouse);
    }
    bool OnKeyDown(ToolView& view, const KeyInput& key) override;
    bool OnKeyUp(ToolView& view, const KeyInput& key) override;
    void OnOwnPress(ToolView& view, const MouseInput& mouse) override;
    void OnOwnClick(ToolView&, const MouseInput&) override {}
    void OnOwnDrag(ToolView& view, const MouseInput& mouse) override;
    StageCursor OnOwnSetCursor(ToolView& view, const MouseInput& mouse) override;
    void DrawDragFeedback(QPainter& painter, CDocObj& movie) override;

private:
    // The path in progress. It ends by itself when its vertex or its shape is destroyed.
    struct Path {
        WeakPtr<CGraphicObj> shape;
        // The open end, at which it grows.
        WeakPtr<CShapeRecord> vertex;
        // From the vertex to the first control point of the next edge.
        QPoint tangent;
    };

    static CSymbolObj& GetOwner(const CDocObj& movie);
    // Whether the next press would lengthen the path.
    bool IsPathGrowing() const;
    bool GrowsAtHead() const;
    // With `controlPoints` it also finds the handle of the pending tangent, as part 1 without a record, and the
    // control points that are shown.
    PressHit HitTest(const CDocObj& movie, const MouseInput& mouse, bool controlPoints) const;
    bool WouldClose(const CShapeRecord& vertex) const;
    // Shift keeps the point on a horizontal, vertical or diagonal line through the last press.
    CDoublePoint ConstrainFromPressPoint(const CDoublePoint& point) const;

    void PressOnVertex(CGraphicObj& shape, CShapeRecord& vertex);
    void AddPoint(CSymbolObj& owner, const CDoublePoint& point);
    void StartPath(CSymbolObj& owner, const CDoublePoint& point);
    void ExtendPath(const QPoint& point);
    void ClosePath();
    void PickUp(CGraphicObj& shape, CShapeRecord& vertex);
    void InsertVertex(CGraphicObj& shape, CEdge& edge, double t);
    // A vertex of a one-edge path takes the whole shape with it.
    static bool DeletesWholePath(const CGraphicObj& shape, const CShapeRecord& vertex);
    static void RecordDeletion(CGraphicObj& shape, const CShapeRecord& vertex);
    void DeleteVertex(CGraphicObj& shape, CShapeRecord& vertex);

    // Dragging (PolyTangents.cpp). Points are in the shape's own space.
    void ResetTangents(CShapeRecord& vertex);
    void SetTangent(const CDoublePoint& point);
    void CarryVertex(const CDoublePoint& step);

    Path m_path;
    // In the owner's space. The press point is where the last press that added a point, or found nothing, was, or
    // the end from which a path was taken up again.
    CDoublePoint m_pressPoint = CDoublePoint::Undefined();
    CDoublePoint m_lastPoint = CDoublePoint::Undefined();
    bool m_altAtPress = false;
    // The press has picked up a point that was there before.
    bool m_editing = false;
    // The press, or the drag after it, has recorded an undo step.
    bool m_recorded = false;
};

} // namespace zanvo
