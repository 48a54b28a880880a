#pragma once

#include "player/render/EdgeBuilder.h"

#include <optional>

namespace zanvo {

// Turns paths in output units into the outlines of lines with round joins and caps.
class StrokeBuilder {
public:
    explicit StrokeBuilder(EdgeBuilder& edges) : m_edges(edges) {}

    // Ends the stroke before. Without a fill, and in a mask, segments are ignored.
    void BeginStroke(int32_t width, FillRecord* fill);
    void AddStrokeSegment(QuadCurve curve);
    void EndStroke();

    bool IsActive() const { return m_fill != nullptr; }

private:
    // A point of the path with the points beside it on the two sides of the line.
    struct Section {
        TwipPoint center;
        TwipPoint left;
        TwipPoint right;
    };

    bool IsThick() const { return m_width > 3; }
    QuadCurve SnapToPixels(QuadCurve curve) const;
    Section ThickSection(TwipPoint center, TwipPoint direction) const;
    Section ThinSection(TwipPoint center, TwipPoint direction) const;
    void AddThickSegment(const QuadCurve& curve, int depth);
    void AddThinSegment(const QuadCurve& curve, int depth);
    void AddSides(const Section& start, const Section& end, const QuadCurve& left, const QuadCurve& right);
    void Join(const Section& from, const Section& to);
    void AddArc(TwipPoint from, TwipPoint to, TwipPoint center, bool halfCircle = false);
    void AddDot(TwipPoint center);
    void Emit(const QuadCurve& curve) { m_edges.AddWindingCurve(curve, m_fill); }

    EdgeBuilder& m_edges;
    FillRecord* m_fill = nullptr;
    int32_t m_width = 0;
    std::optional<Section> m_first;
    Section m_last;
    std::optional<TwipPoint> m_lonePoint;
};

} // namespace zanvo
