#pragma once

#include "player/render/RasterEdge.h"

namespace zanvo {

// Collects the outlines of one object, in output units, as edges that the rasteriser can step through.
class EdgeBuilder {
public:
    // The screen rectangle, in output units, tells which far-away edges can be simplified.
    EdgeBuilder(EdgeList& list, RenderQuality quality, const TwipRect& screen, bool asMask);

    RenderQuality Quality() const { return m_quality; }
    // Where curves keep their shape; beyond it only the side of them that the picture lies on counts.
    const TwipRect& Nearby() const { return m_nearby; }
    // The shape of a mask has one fill for all its areas, and no strokes.
    bool IsMask() const { return m_maskFill != nullptr; }

    // The new fill paints over those added before.
    FillRecord* AddFill(FillRecord fill);
    // Selects the fills on the two sides of the following curves.
    void SelectFills(FillRecord* fill0, FillRecord* fill1);
    // Selects a fill that covers wherever the following curves wind around a point.
    void SelectWindingFill(FillRecord* fill);
    // Cuts the following curves to a rectangle; an empty one ends the cutting.
    void SetClip(const TwipRect& clip) { m_clip = clip; }

    void AddCurve(const QuadCurve& curve);
    void AddLine(TwipPoint from, TwipPoint to) { AddCurve(CurveFromLine(from, to)); }
    void AddRectangle(const TwipRect& rect, FillRecord* fill, const FixedMatrix& matrix = {});
    // Adds an outline curve of a stroke without changing the selected fills.
    void AddWindingCurve(const QuadCurve& curve, FillRecord* fill);

private:
    struct Pen {
        FillRecord* fill0 = nullptr;
        FillRecord* fill1 = nullptr;
        RasterEdgeKind kind = RasterEdgeKind::SingleFill;
        int8_t direction = 1;
    };

    void AddPiece(QuadCurve curve, Pen pen, int depth);
    void AddPieces(const CurvePair& pieces, Pen pen, int depth);
    void AddMonotonicPiece(QuadCurve curve, Pen pen, int depth);
    void AddVertical(int32_t x, const TwipRect& span, const TwipRect& limits, Pen pen);
    void Store(QuadCurve curve, Pen pen);

    EdgeList& m_list;
    RenderQuality m_quality;
    TwipRect m_nearby;
    TwipRect m_clip;
    FillRecord* m_maskFill = nullptr;
    Pen m_pen;
};

} // namespace zanvo
