/*
 * Measures a text object, in its own coordinates and on the stage, and tests whether a stage point
 * hits its letters. Plain bounds come from the layout, in twips. While a new size is pending and
 * the option to show the original position is on, GetPreviewedBox answers with a box built from
 * that size instead, and the selection outline and stage bounds follow it.
 */
#include "model/symbol/SymbolOptions.h"
#include "text/TextObj.h"
#include "text/fonts/SwfFont.h"

namespace zanvo {

CDoubleRect CTextObj::ComputeBounds(int, bool, bool) const
{
    const CDoubleRect& bounds = GetLayout().bounds;
    return bounds.IsNull() ? CDoubleRect(0, 0, 0, 0) : bounds;
}

CDoubleRect CTextObj::GetTextBoundsPixels() const
{
    return GetLayout().bounds / kTwipsPerPixel;
}

// These measure first, since a layout that is due may move the text.
CDoubleRect CTextObj::GetBoundsWithMatrix(int frame, const CMatrix3& matrix, bool useBaseMatrices) const
{
    const CDoubleRect bounds = GetBounds(frame);
    return (useBaseMatrices ? GetMatrix() : GetMatrixAtCurrentFrame()).Concatenated(matrix).TransformRect(bounds);
}

void CTextObj::GetHandlePoints(CDoublePointArray& points, int frame) const
{
    auto corners = GetBounds(frame).GetCorners();
    GetStageMatrix().MapPoints(corners);
    points.insert(points.end(), corners.begin(), corners.end());
}

CDoubleRect CTextObj::GetStageBounds(int frame, bool, bool useDragMatrix) const
{
    const CDoubleRect local = GetBounds(frame);
    CDoubleRect bounds = GetStageMatrix().TransformRect(local);
    // Covers both the text as laid out and the previewed box, which may be smaller or larger. The
    // drag matrix applies to the previewed box alone.
    return bounds |= GetStageMatrix(useDragMatrix).TransformRect(GetPreviewedBox());
}

CDoubleRect CTextObj::GetSelectionStageBounds(bool applyStageMatrix) const
{
    return GetPreviewedSelectionBounds(GetPreviewedBox(), applyStageMatrix);
}

void CTextObj::DrawSelectionOutline(QPainter& painter) const
{
    DrawPreviewedSelectionOutline(painter, GetPreviewedBox());
}

CDoubleRect CTextObj::MakeBox(const CDoublePoint& pixels) const
{
    // The box is centred on the origin: at 20 twips per pixel, 100 by 40 pixels reach from (-1000,
    // -400) to (1000, 400) before any snapping.
    const CDoublePoint half = pixels.Scaled(kTwipsPerPixel / 2.0);
    CDoubleRect box(half.Negated(), half);
    if (SnapsToPixels())
        box.SnapToPixels(IsCentredField());
    return box;
}

CDoubleRect CTextObj::GetPreviewedBox() const
{
    if (!m_pendingSize || !kOptionShowOriginalPosition.Get())
        return GetBounds();
    // With automatic height only the pending width counts.
    return MakeFlowBox({m_pendingSize->x, m_options.autoHeight ? GetFieldHeight() : m_pendingSize->y});
}

// A box's width runs along its lines, which in columns run down the stage.
CDoubleRect CTextObj::MakeFlowBox(CDoublePoint size) const
{
    if (IsVerticalFlow(GetEffectiveTextFlow()))
        std::swap(size.x, size.y);
    return MakeBox(size);
}

CDoublePoint CTextObj::AdjustForDraggedSize(const CDoublePoint& point, bool followsSize) const
{
    if (!m_pendingSize)
        return point;
    if (!kOptionShowOriginalPosition.Get())
        return followsSize ? point * *m_pendingSize : point;
    CMatrix3 resizing;
    // Both boxes are centred on the origin, so apart from snapping this scales about the centre:
    // widening from 100 to 150 moves a point at x = 400 to 600. GetResizableSize must hold a value
    // whenever a size is pending.
    resizing.SetRectToRect(MakeFlowBox(*GetResizableSize()), MakeFlowBox(*m_pendingSize));
    return resizing.TransformPoint(point);
}

bool CTextObj::HitTestContent(const CDoublePoint& stagePoint) const
{
    // The corners are mapped to the stage before they are compared, so this distance from the box
    // is in stage units, whatever the text's scale.
    constexpr double kTolerance = 30;
    const std::vector<CCharObj*> letters = GetLetters();
    const CMatrix3 toStage = GetStageMatrix();
    return std::ranges::any_of(letters, [&](const CCharObj* letter) {
        if (!letter->HasVisibleGlyph())
            return false;
        const CGlyphCore& glyph = letter->GetGlyph()->GetCore();
        const double scale = GetLetterScale(*letter);
        const CDoublePoint& position = letter->GetLayoutPosition();
        const CMatrix3 boxToStage = CMatrix3(scale, 0, 0, scale, position.x, position.y).Concatenated(toStage);
        auto corners = glyph.GetBounds().GetCorners();
        boxToStage.MapPoints(corners);
        // The glyph's records have a scale of their own, applied before the letter's, so the box's
        // matrix would not fit them.
        const CMatrix3 matrix =
            CMatrix3::Scaling(glyph.GetRecordScale(), glyph.GetRecordScale()).Concatenated(boxToStage);
        // Inside its box a letter is hit on its ink alone; just outside, anywhere near.
        if (stagePoint.IsInsidePolygon(corners))
            return glyph.GetRecords().ContainsPoint(stagePoint, matrix);
        return stagePoint.IsNearPolygonEdge(corners, kTolerance) ||
               glyph.GetRecords().IsNearPoint(stagePoint, matrix, kTolerance);
    });
}

} // namespace zanvo
