#pragma once

#include "player/render/FillRecord.h"
#include "player/render/QuadCurve.h"

#include <optional>
#include <vector>

namespace zanvo {

class EdgeBuilder;
class PlacedObject;

// What scripts draw into a clip with its drawing methods, in the clip's twips, beneath its children.
class ScriptDrawing {
public:
    struct Fill {
        // Without stops it is solid.
        ColorQuad16 color;
        std::vector<GradientStop> stops;
        bool radial = false;
        // From the gradient square to the clip's twips.
        FixedMatrix matrix;
    };
    struct Line {
        // 0 is a hairline.
        int32_t width = 0;
        ColorQuad16 color;
    };

    // No line from now on, or this one; the path goes on from the pen.
    void SetLine(std::optional<Line> line);
    // Closes the fill before, and fills what follows up to EndFill.
    void BeginFill(Fill fill);
    // Closes the fill back to where its outline started.
    void EndFill();
    void MoveTo(TwipPoint point);
    void LineTo(TwipPoint point);
    void CurveTo(TwipPoint control, TwipPoint anchor);

    bool IsEmpty() const { return m_runs.empty(); }
    // Of the outlines and their lines.
    TwipRect Bounds() const { return m_bounds; }
    // Adds the fills and lines in the order that they were drawn, where the object is on the screen.
    void Build(const PlacedObject& object, EdgeBuilder& edges) const;

private:
    // A fill, or one stretch of line of one style; each paints over those before it.
    struct Run {
        std::optional<Fill> fill;
        std::optional<Line> line;
        // Each path starts at its first point; a fill's paths are closed.
        std::vector<std::vector<QuadCurve>> paths;
        std::vector<TwipPoint> starts;
    };

    void Add(const QuadCurve& curve);
    void CloseFill();

    std::vector<Run> m_runs;
    std::optional<size_t> m_fillRun;
    std::optional<size_t> m_lineRun;
    std::optional<Line> m_line;
    TwipPoint m_pen{0, 0};
    TwipRect m_bounds;
};

} // namespace zanvo
