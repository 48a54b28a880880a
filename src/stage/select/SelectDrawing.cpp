/*
 * Draws the overlay of the selection tool: outlines, handles, reference points, motion paths and
 * the marquee or rubber line of a running drag. For each object, DrawObjectSelection decides from
 * the mode, the current tool and the running drag which of these appear, and hands the work to the
 * other methods. DrawMotionPaths also fills m_frameMarks, which the press code reads to find a
 * clicked mark, so what can be clicked is what the last redraw recorded. BeginSelectionDrawing
 * empties that list and has to run before the objects are drawn. Positions are mostly in twips and
 * are turned into pixels late.
 */
#include "model/symbol/SceneObj.h"
#include "model/symbol/TransformGroup.h"
#include "stage/select/SelectTool.h"
#include "stage/select/SizedBoxes.h"
#include "stage/select/TransformDrag.h"
#include "stage/workspace/DisplayOptions.h"
#include "stage/workspace/Workspace.h"

#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>

namespace zanvo {

namespace {

// In twips, like the points that the overlay functions take, so the arrow head keeps its length of
// 8 pixels whatever the length of the axis.
constexpr double kArrowLength = 8 * kTwipsPerPixel;
constexpr double kArrowAngle = 30;
// Places in the array of handles: 0 to 3 are the corners and 4 to 7 the sides. The press code has
// the same numbers, and both must agree.
constexpr int kRightHandle = 5;
constexpr int kLeftHandle = 7;
// Frame marks are 5 x 5 pixels where an effect settles, 3 x 3 elsewhere.
constexpr int kLargeFrameMarkHalf = 2;
constexpr int kSmallFrameMarkHalf = 1;
// The line from a slice's first point to the pointer: solid mid grey.
constexpr QRgb kRubberLineColor = 0x808080;

MarkColors HalfTone(const QColor& color)
{
    // The fill lies halfway between the colour and white, so the marker keeps the hue of its
    // object but differs from a solid handle.
    return {color, AverageColor(color, Qt::white)};
}

bool DrawsShapes(ToolId tool)
{
    return tool == ToolId::Pen || tool == ToolId::Rectangle || tool == ToolId::Ellipse || tool == ToolId::AutoShape ||
           tool == ToolId::Line || tool == ToolId::Pencil;
}

void DrawCurve(QPainter& painter, const CDoublePointArray& curve)
{
    // The number of points gives the kind of curve: two make a line, three a quadratic curve with
    // one control point, four a cubic one with two. A path with fewer than two points draws
    // nothing.
    if (curve.size() < 2)
        return;
    const auto at = [&](int index) { return QPointF(ToPixel(curve[index])); };
    QPainterPath path(at(0));
    if (curve.size() == 2)
        path.lineTo(at(1));
    else if (curve.size() == 3)
        path.quadTo(at(1), at(2));
    else
        path.cubicTo(at(1), at(2), at(3));
    painter.drawPath(path);
}

void DrawFillAxis(QPainter& painter, const CDoublePoint& from, const CDoublePoint& to)
{
    DrawOverlayLine(painter, from, to);
    // Each stroke of the arrow head starts at the tip and runs back towards the other end of the
    // axis, turned 30 degrees to one side of it.
    for (const double side : {-kArrowAngle, kArrowAngle})
        DrawOverlayLine(painter, to,
                        to + CMatrix3::Rotation(from.AngleFrom(to) + side).TransformVector({kArrowLength, 0}));
}

} // namespace

MarkColors CSelectTool::GetHandleColor(const CSymbolObj& object) const
{
    // A locked object looks disabled in every mode. Its pen and fill are then equal, which
    // DrawHandleAt takes as the sign to draw a solid mark; otherwise the white fill gives a hollow
    // square.
    const HandleMode mode = object.IsLocked() ? HandleMode::Disabled : GetHandleMode();
    if (mode == HandleMode::Disabled)
        return {OptionColor(GetOptionDisabledColor()), OptionColor(GetOptionDisabledColor())};
    return {OptionColor(mode == HandleMode::Highlight ? GetOptionHighlightColor() : GetOptionKeyFrameColor()),
            Qt::white};
}

void CSelectTool::BeginSelectionDrawing()
{
    CViewTool::BeginSelectionDrawing();
    // The marks are collected anew with each redraw. Kept from the last one, they would pile up
    // and could still be clicked where nothing is drawn any more.
    m_frameMarks.clear();
}

void CSelectTool::DrawSceneHandles(QPainter& painter, const CDocObj& movie)
{
    if (movie.GetCurrentSymbol()->IsSceneObj())
        DrawHandlesTwoColours(painter, GetBorderHandles(movie), GetSelectionColor(*movie.GetCurrentScene()), Qt::white,
                              HandleSet::All, false);
}

void CSelectTool::DrawHandleAt(QPainter& painter, const CDoublePoint& point, const MarkColors& colors) const
{
    if (colors.pen == colors.fill)
        DrawHandleMarkFilled(painter, point, colors.pen);
    else
        DrawHandleMarkSquare(painter, point, colors);
}

void CSelectTool::DrawDragFeedback(QPainter& painter, CDocObj&)
{
    // There is nothing to draw until the first drag step has set an end.
    if (!m_feedback || !m_feedback->end)
        return;
    painter.setBrush(Qt::NoBrush);
    if (m_feedback->kind == Feedback::RubberLine) {
        painter.setPen(QPen(QColor(kRubberLineColor), 1));
        painter.drawLine(m_feedback->anchor, *m_feedback->end);
        return;
    }
    // Dots over white show on any picture.
    for (const QPen& pen : {QPen(Qt::white), QPen(Qt::black, 1, Qt::DotLine)}) {
        painter.setPen(pen);
        // A rectangle drawn with a pen one pixel wide covers one pixel more than its size, while
        // span includes both corners. From (10, 10) to (20, 20) the span is 11 wide; less one, its
        // right edge falls on pixel 20, under the pointer.
        painter.drawRect(QRect::span(m_feedback->anchor, *m_feedback->end).adjusted(0, 0, -1, -1));
    }
}

void CSelectTool::DrawObjectSelection(QPainter& painter, CSymbolObj& object)
{
    DrawOpenGroupOutline(painter, object);
    const CDocObj* movie = object.GetDocObj();
    if (!movie || !object.IsLibraryInstanceValid())
        return;
    const bool isGroup = CTransformGroup::IsGroupObject(&object);
    // The stand-in group has no effects and no place before them: its mark would show where none of the objects was.
    if (movie->IsEditingInsideSymbol() && !isGroup)
        DrawMotionPaths(painter, object);
    const auto* shape = dynamic_cast<const CGraphicObj*>(&object);
    // The fill handles replace all the others, so neither the outline nor the reference markers
    // below are reached. The shape is used unchecked here and further down, so CanFillTransform,
    // CanSubselectPoints and CanPerspective must hold for graphic objects only.
    if (CanFillTransform(object)) {
        DrawFillTransformHandles(painter, *shape);
        return;
    }

    const MarkColors colors = DimUnlessCurrent(object, GetHandleColor(object));
    const bool dragging = IsTransforming() || m_draggingPoint;
    // During a drag the outline follows the option for the original position, at rest the one for
    // outlines.
    if (dragging ? kOptionShowOriginalPosition.Get() : kOptionShowOutlines.Get())
        DrawObjectOutlineIn(painter, object, colors.pen);

    const ToolId tool = IsToolOverrideActive() ? ToolId::Select : GetWorkspace().GetCurrentToolId();
    const bool picksPoints = movie->IsSubselecting() || movie->IsPerspectiveActive() || tool == ToolId::Pen;
    // While several objects are transformed as a group, only the group shows handles and reference
    // points, and its members stop at their outlines. Modes and tools that work on points still
    // need them on each member.
    if (!picksPoints && !isGroup && CTransformGroup::Instance().IsActive(movie))
        return;

    // Handles are hidden while the object is being transformed, but the reference markers further
    // down are still drawn.
    const bool showsHandles = GetHandleMode() != HandleMode::Disabled && !IsTransforming();
    // Drawing tools show at most the points of a shape, and the text tool at most the text
    // handles. Neither gets a box of handles or reference markers.
    if (DrawsShapes(tool) || tool == ToolId::Text) {
        if (showsHandles && tool == ToolId::Text)
            DrawTextHandles(painter, object);
        else if (showsHandles && shape && !(tool == ToolId::Pen && shape->GetShapeCore().IsAutoShape()))
            DrawShapePoints(painter, *shape);
        return;
    }
    if (CanSubselectPoints(object)) {
        if (showsHandles)
            DrawShapePoints(painter, *shape);
        return;
    }
    if (showsHandles && CanPerspective(object)) {
        DrawShapePoints(painter, *shape);
        DrawPerspectiveHandles(painter, *shape, colors);
    } else if (showsHandles) {
        DrawObjectHandles(painter, object, colors);
    }
    DrawReshapeRefPointMarker(painter, object, colors.pen);
    DrawRefPointMarker(painter, object, colors.pen);
}

void CSelectTool::DrawObjectOutlineIn(QPainter& painter, const CSymbolObj& object, const QColor& color)
{
    SetOverlayPen(painter, color);
    object.DrawSelectionOutline(painter);
}

void CSelectTool::DrawReshapeRefPointMarker(QPainter& painter, const CSymbolObj& object, const QColor& color)
{
    // The stage position comes in pixels and the mark functions take twips, hence the scaling here
    // and for the other markers.
    DrawHandleMarkRound(painter, object.GetReshapeRefPointOnStage(true).Scaled(kTwipsPerPixel), HalfTone(color));
}

// While a drag takes the reference point along with the reshape point, its marker is drawn there.
void CSelectTool::DrawRefPointMarker(QPainter& painter, const CSymbolObj& object, const QColor& color) const
{
    const bool carried = m_transform && m_transform->CarriesRefPointOf(object);
    const CDoublePoint point = carried ? object.GetReshapeRefPointOnStage(true) : object.GetRefPointOnStage(true);
    DrawHandleMarkCross(painter, point.Scaled(kTwipsPerPixel), color);
}

// Hollow handles change a size, solid ones a scale.
void CSelectTool::DrawObjectHandles(QPainter& painter, const CSymbolObj& object, const MarkColors& colors) const
{
    const auto* shape = dynamic_cast<const CGraphicObj*>(&object);
    const bool isGroup = CTransformGroup::IsGroupObject(&object);
    const bool editsInMode = object.GetDocObj()->CanUseCurrentInMode();
    // Resizing needs the right mode, unlocked properties and an object with a size of its own,
    // which is a shape or a sized box. Anything else is scaled and gets the handles for that.
    const bool resizes = editsInMode && !object.ArePropertiesLocked() && (shape || IsSizedBox(object));
    HandleSet shown = resizes ? GetOfferedHandles(object) : GetUsableHandles(object);
    // An open group keeps all its handles, whatever its size.
    if (!resizes && object.IsSelectableOnStage() && object.IsExpanded())
        shown = HandleSet::All;
    // Dragging a point hides the box handles, though the points of the shape are still drawn
    // below.
    if (m_draggingPoint || (!resizes && object.IsCollapsedInSymbolEditor()))
        shown = HandleSet::None;
    const bool hollow = resizes || (isGroup && !IsTransformMode());
    // In resize mode a free path's drag matrix only previews the points that a drag moves; its box stays.
    const bool movesPoints = editsInMode && shape && !shape->GetShapeCore().IsAutoShape();
    CDoublePointArray handles = object.GetHandles(kHandleCount, true);
    object.GetStageMatrix(!movesPoints).MapPoints(handles);
    if (hollow)
        DrawHandlesTwoColours(painter, handles, colors.pen, colors.fill, shown);
    else
        DrawHandlesOneColour(painter, handles, colors.pen, shown);
    if (shape)
        DrawShapePoints(painter, *shape);
    DrawTextHandles(painter, object);
}

void CSelectTool::DrawPerspectiveHandles(QPainter& painter, const CGraphicObj& shape, const MarkColors& colors) const
{
    const CShapeCore& core = shape.GetShapeCore();
    const CMatrix3& perspective = core.GetPreviewMatrix();
    // These corners are taken before any matrix, so the one chosen below has to be applied to them
    // first and the stage matrix after it. The preview matrix is preferred, and the shape's own
    // matrix steps in when the preview reports a zero W.
    Quad corners = core.GetBoundsWithoutMatrix().GetCorners();
    (perspective.IsWZero() ? core.GetMatrix() : perspective)
        .Concatenated(shape.GetStageMatrix(true))
        .MapPoints(corners);
    DrawHandles(painter, corners, colors, m_draggingPoint ? HandleSet::None : HandleSet::All);
}

void CSelectTool::DrawFillTransformHandles(QPainter& painter, const CGraphicObj& shape) const
{
    const QColor color = GetSelectionColor(shape);
    const MarkColors colors = DimUnlessCurrent(shape, {color, color});
    const CDoublePointArray handles = shape.GetStageHandles(kHandleCount, false);
    // Handles 0 and 2 are opposite corners, so halfway between them is the centre, also when the
    // box is turned or skewed.
    const CDoublePoint center = Lerp(handles[0], handles[2], 0.5);
    DrawHandlesTwoColours(painter, handles, colors.pen, colors.fill, HandleSet::All, false);
    DrawReshapeRefPointMarker(painter, shape, colors.pen);
    DrawRefPointMarker(painter, shape, colors.pen);

    SetOverlayPen(painter, color, Qt::DotLine);
    DrawOverlayLine(painter, shape.GetRefPointOnStage().Scaled(kTwipsPerPixel), center);
    DrawHandleMarkPlus(painter, center, colors.pen);
    // The pen is set again because drawing the mark may have changed it.
    SetOverlayPen(painter, color, Qt::DotLine);
    const CFillStyle& fill = *shape.GetShapeCore().GetFirstFillStyle();
    // A linear fill shows the two edges across its axis, where the gradient begins and ends. A
    // radial one shows its natural box as an ellipse, carried through the fill's matrix and then
    // the shape's.
    if (fill.IsLinear()) {
        DrawOverlayLine(painter, handles[0], handles[3]);
        DrawOverlayLine(painter, handles[1], handles[2]);
    } else if (fill.IsRadial()) {
        fill.GetMatrix()->Concatenated(shape.GetStageMatrix()).DrawEllipse(painter, fill.GetNaturalBox());
    }
    DrawFillAxis(painter, handles[kLeftHandle], handles[kRightHandle]);
}

void CSelectTool::DrawTextHandles(QPainter& painter, const CSymbolObj& text) const
{
    constexpr size_t kIndentHandleCount = 2;
    if (text.ArePropertiesLocked() || IsTransformMode())
        return;
    std::vector<CDoublePoint> handles = GetTextBoxHandles(text);
    // In resize mode only the first two handles, those of the indent, are kept: a list of four
    // becomes two, while a list of one or two stays as it is.
    if (handles.size() > kIndentHandleCount && text.GetDocObj()->CanUseCurrentInMode())
        handles.resize(kIndentHandleCount);
    for (const CDoublePoint& handle : handles) {
        DrawHandleMarkDiamond(painter, text.GetStageMatrix().TransformPoint(handle),
                              {GetSelectionColor(text), OptionColor(GetOptionSpecialHandleColor())});
    }
}

void CSelectTool::DrawMotionPaths(QPainter& painter, CSymbolObj& object)
{
    const CSceneObj* timeline = object.GetDocObj()->GetEditingTimeline();
    // The matrix to the stage is the timeline's, so it fits only objects that are its direct
    // children.
    if (object.GetParent() != timeline)
        return;
    const CMatrix3 toStage = timeline->GetStageMatrix();
    const bool dimmed = object.IsHiddenInEditor() || object.IsLocked();
    const QColor pathColor = OptionColor(dimmed ? GetOptionDisabledColor() : GetOptionHighlightColor());
    const CDoublePoint refPoint = object.GetRefPoint();
    std::vector<QPoint> drawnPoints;
    // Each mark follows the reference point: the given matrix takes it to the timeline, and the
    // timeline's matrix takes it to the stage.
    const auto markAt = [&](const CMatrix3& matrix) { return matrix.Concatenated(toStage).TransformPoint(refPoint); };

    // The mark before every effect stands where the object is before them, which is the frame that it goes to.
    DrawFrameMark(painter, markAt(object.GetMatrix()), kNoFrame, &object, nullptr, drawnPoints);
    CPlaceInfo& placeInfo = object.GetPlaceInfo();
    // The loop below uses the object's own place info as its running total. The rollback must
    // exist before the first change, and it restores the info on return, so that drawing leaves
    // the object as it was.
    const QScopedValueRollback rollback(placeInfo);
    object.SyncPlaceInfoMatrices();
    for (CEffectObj* effect : object.Effects()) {
        effect->BeginEffect(nullptr, false);
        // Each effect starts from the matrix that the one before it ended with, so the paths join
        // up and the order of the effects matters.
        const EffectParts parts = effect->ComputeParts(placeInfo.accumulated.matrix);
        CDoublePointArray curve = effect->BuildMotionPath(parts).curve;
        toStage.MapPoints(curve);
        SetOverlayPen(painter, pathColor, Qt::DashLine);
        DrawCurve(painter, curve);
        // Frames count from 0 within the effect, so one that lasts 10 frames ends at frame 9.
        placeInfo.accumulated.matrix = effect->GetMatrixAtFrame(effect->GetDuration() - 1, parts);
        DrawFrameMark(painter, markAt(placeInfo.accumulated.matrix), effect->GetLastFrame(), &object, effect,
                      drawnPoints);
    }
}

// Only the large marks, those of frames where an effect has settled, can be clicked.
void CSelectTool::DrawFrameMark(QPainter& painter, const CDoublePoint& point, int frame, CSymbolObj* object,
                                CEffectObj* effect, std::vector<QPoint>& drawnPoints)
{
    const bool large = !effect || effect->GetSettledFrame() == frame;
    const QPoint pixel = ToPixel(point);
    // Recorded before the test for duplicates: a mark that falls on a pixel already drawn is not
    // painted again, but its frame can still be reached by a click.
    if (large)
        m_frameMarks.push_back({pixel, frame, object, effect});
    if (std::ranges::find(drawnPoints, pixel) != drawnPoints.end())
        return;
    drawnPoints.push_back(pixel);
    const int half = large ? kLargeFrameMarkHalf : kSmallFrameMarkHalf;
    const bool disabled = !object || object->IsLocked();
    // The extra 1 is the middle pixel: a half of 2 gives 5 x 5 and a half of 1 gives 3 x 3, both
    // centred on the point.
    painter.fillRect(QRect(pixel - QPoint(half, half), QSize(2 * half + 1, 2 * half + 1)),
                     OptionColor(disabled ? GetOptionDisabledColor() : GetOptionHighlightColor()));
}

} // namespace zanvo
