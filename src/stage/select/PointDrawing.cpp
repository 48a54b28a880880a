/*
 * Draws the editable points of a shape over the stage, in one of two ways. An ordinary path gets
 * its anchors, with tangent lines to the control points beside marked ones; a parametric shape
 * gets a dotted guide figure and its handles. Both ways work in the shape's own coordinates and go
 * to the stage through its stage matrix, and nothing here changes the shape.
 */
#include "model/symbol/SceneObj.h"
#include "stage/select/SelectTool.h"
#include "stage/workspace/Workspace.h"

#include <QPainter>

namespace zanvo {

void CSelectTool::DrawShapePoints(QPainter& painter, const CGraphicObj& shape) const
{
    if (shape.ArePropertiesLocked())
        return;
    // In transform mode a parametric shape gets nothing here, while a path still shows its points.
    if (!shape.GetShapeCore().IsAutoShape())
        DrawPathPoints(painter, shape);
    else if (!IsTransformMode())
        DrawParametricOutline(painter, shape);
}

void CSelectTool::DrawPathPoints(QPainter& painter, const CGraphicObj& shape) const
{
    // When this is false, only marked anchors are drawn and no tangents.
    const bool showsAll =
        IsSubselectMode() || (GetWorkspace().GetCurrentToolId() == ToolId::Pen && !IsToolOverrideActive());
    const MarkColors hollow = GetHandleColor(shape);
    const MarkColors solid{hollow.pen, hollow.pen};
    const CMatrix3 atRest = shape.GetStageMatrix();
    const CMatrix3 dragged = shape.GetStageMatrix(true);
    // Selected anchors go with a drag, and take their control points along.
    const auto place = [&](const CShapeRecord& anchor, const CDoublePoint& point) {
        return (anchor.IsMarked() ? dragged : atRest).TransformPoint(point);
    };
    // The control point arrives in stage coordinates, the anchor is still in those of the shape.
    const auto drawTangent = [&](const CShapeRecord& anchor, const CDoublePoint& control) {
        SetOverlayPen(painter, hollow.pen);
        DrawOverlayLine(painter, place(anchor, anchor.GetPoint(0)), control);
        DrawHandleMarkSmall(painter, control, true, solid);
    };

    for (const auto& layer : shape.GetShapeCore().GetLayers()) {
        const CShapeRecord* start = nullptr;
        for (const auto& end : *layer) {
            // The first record of a layer has no predecessor, hence the null test. One marked end
            // is enough to show the tangents of both.
            if (showsAll && start && (start->IsMarked() || end->IsMarked())) {
                if (end->IsCubic()) {
                    // Point 1 follows the start anchor and point 2 the end anchor, so a drag of
                    // one end leaves the other tangent in place.
                    drawTangent(*start, place(*start, end->GetPoint(1)));
                    drawTangent(*end, place(*end, end->GetPoint(2)));
                } else if (end->IsQuadratic()) {
                    // Both ends share the single control point, so it is drawn at rest and the
                    // lines stretch from a dragged anchor.
                    drawTangent(*start, atRest.TransformPoint(end->GetPoint(1)));
                    drawTangent(*end, atRest.TransformPoint(end->GetPoint(1)));
                }
            }
            start = end.get();
        }
        // A second pass puts the anchors on top of the layer's tangents.
        for (const auto& record : *layer) {
            if (showsAll || record->IsMarked()) {
                DrawHandleMarkSmall(painter, place(*record, record->GetPoint(0)), false,
                                    record->IsMarked() ? solid : hollow);
            }
        }
    }
}

void CSelectTool::DrawParametricOutline(QPainter& painter, const CGraphicObj& shape) const
{
    constexpr size_t kFramePointCount = 2;
    constexpr size_t kHiddenCorner = 3;
    const CShapeCore& core = shape.GetShapeCore();
    const std::vector<AutoShapePoint> points = core.GetAutoShapePoints(core.GetMatrix());
    if (points.size() < kFramePointCount)
        return;
    const CMatrix3 toStage = shape.GetStageMatrix();
    const CDoublePoint from = points[0].point;
    const CDoublePoint to = points[1].point;
    const QColor color = GetSelectionColor(shape);
    const AutoShapeKind kind = core.GetAutoShapeKind();

    SetOverlayPen(painter, color, Qt::DotLine);
    const bool framed = kind == AutoShapeKind::Cube || kind == AutoShapeKind::Button || kind == AutoShapeKind::Bevel;
    if (framed && shape.GetParent()->GetCurrentChild() == &shape)
        toStage.DrawRectangle(painter, {from, to});
    if (kind == AutoShapeKind::Star || kind == AutoShapeKind::Polygon)
        toStage.DrawEllipse(painter, {from, to});
    if (kind == AutoShapeKind::Cube && points.size() > kHiddenCorner) {
        const CDoublePoint hidden = points[kHiddenCorner].point;
        // With from (0,0), to (100,100) and hidden (30,40), the lines run from (30,40) to
        // (100,100), (30,0) and (0,40).
        for (const CDoublePoint& end : {to, CDoublePoint(hidden.x, from.y), CDoublePoint(from.x, hidden.y)})
            DrawOverlayLine(painter, toStage.TransformPoint(hidden), toStage.TransformPoint(end));
    }
    // The two frame points get no mark; a cube's hidden corner, at index 3, does.
    for (const auto& [point, code] : std::span(points).subspan(kFramePointCount)) {
        const MarkColors colors{color, OptionColor(GetOptionSpecialHandleColor())};
        if (code < 0)
            DrawHandleMarkDiamond(painter, toStage.TransformPoint(point), colors);
        else
            DrawHandleMarkRound(painter, toStage.TransformPoint(point), colors);
    }
}

} // namespace zanvo
