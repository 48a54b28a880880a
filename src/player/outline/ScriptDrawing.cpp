/*
 * Records drawing calls as runs of curves and replays them into an edge builder later. The pen
 * methods append to the current fill run and line run, which may both be open and so receive the
 * same curve, while m_bounds grows with the curves stored. Build walks the runs in order,
 * transforms their curves to the screen and emits fills or strokes. It is const and changes no
 * run, so the same drawing can be built again after the object moves.
 */
#include "player/outline/ScriptDrawing.h"

#include "player/display/PlacedObject.h"
#include "player/render/EdgeBuilder.h"
#include "player/render/StrokeBuilder.h"

namespace zanvo {

namespace {

QuadCurve Transformed(const QuadCurve& curve, const FixedMatrix& matrix)
{
    return {MatrixTransformPoint(matrix, curve.anchor1), MatrixTransformPoint(matrix, curve.control),
            MatrixTransformPoint(matrix, curve.anchor2), curve.isLine};
}

} // namespace

void ScriptDrawing::SetLine(std::optional<Line> line)
{
    m_line = line;
    // A run has a single style, so the next segment opens a new one in Add. Until something is
    // drawn, no run is made for the style.
    m_lineRun.reset();
}

void ScriptDrawing::BeginFill(Fill fill)
{
    CloseFill();
    // Kept as an index, not a pointer, because m_runs reallocates as later runs are added.
    m_fillRun = m_runs.size();
    m_runs.push_back({.fill = std::move(fill), .paths = {{}}, .starts = {m_pen}});
    // The outline of this fill is drawn over it.
    m_lineRun.reset();
}

void ScriptDrawing::EndFill()
{
    CloseFill();
    m_fillRun.reset();
}

void ScriptDrawing::CloseFill()
{
    if (!m_fillRun)
        return;
    Run& run = m_runs[*m_fillRun];
    // The closing edge goes to the fill alone, so no line is stroked along it. The pen stays where
    // it was, and the next segment goes on from there rather than from the start of the path.
    if (m_pen != run.starts.back()) {
        const QuadCurve closing = CurveFromLine(m_pen, run.starts.back());
        run.paths.back().push_back(closing);
        m_bounds = RectUnion(m_bounds, CurveBounds(closing));
    }
}

void ScriptDrawing::MoveTo(TwipPoint point)
{
    CloseFill();
    m_pen = point;
    for (const std::optional<size_t>& index : {m_fillRun, m_lineRun}) {
        // A path that has curves is left as it is and a new one begins. An empty path just has its
        // start moved, so several moves in a row leave no empty paths between.
        if (index && !m_runs[*index].paths.back().empty()) {
            m_runs[*index].paths.emplace_back();
            m_runs[*index].starts.push_back(point);
        } else if (index) {
            m_runs[*index].starts.back() = point;
        }
    }
}

void ScriptDrawing::LineTo(TwipPoint point)
{
    Add(CurveFromLine(m_pen, point));
}

void ScriptDrawing::CurveTo(TwipPoint control, TwipPoint anchor)
{
    Add(CurveFromPoints(m_pen, control, anchor));
}

void ScriptDrawing::Add(const QuadCurve& curve)
{
    if (m_fillRun) {
        m_runs[*m_fillRun].paths.back().push_back(curve);
        m_bounds = RectUnion(m_bounds, CurveBounds(curve));
    }
    if (m_line) {
        if (!m_lineRun) {
            m_lineRun = m_runs.size();
            // The start is the pen before this curve moves it, which is why m_pen is updated last.
            m_runs.push_back({.line = m_line, .paths = {{}}, .starts = {m_pen}});
        }
        m_runs[*m_lineRun].paths.back().push_back(curve);
        TwipRect covered = CurveBounds(curve);
        // The negative inset widens the box by half the line's width, and by at least 1 twip: a
        // width of 20 adds 10, a hairline of 0 adds 1.
        RectInset(covered, -std::max(m_line->width / 2, 1));
        m_bounds = RectUnion(m_bounds, covered);
    }
    m_pen = curve.anchor2;
}

void ScriptDrawing::Build(const PlacedObject& object, EdgeBuilder& edges) const
{
    const PlayerPlacement& placement = object.onScreen;
    for (const Run& run : m_runs) {
        if (const std::optional<Fill>& fill = run.fill) {
            FillRecord* record =
                edges.AddFill(fill->stops.empty() ? FillRecord::Solid(fill->color, placement.cxform)
                                                  : FillRecord::Gradient(fill->radial, fill->stops, fill->matrix,
                                                                         placement, edges.Quality()));
            edges.SelectFills(nullptr, record);
            // A fill that has not been ended yet is shown closed.
            for (const std::vector<QuadCurve>& path : run.paths) {
                for (const QuadCurve& curve : path)
                    edges.AddCurve(Transformed(curve, placement.matrix));
                if (!path.empty() && path.back().anchor2 != path.front().anchor1)
                    edges.AddCurve(
                        Transformed(CurveFromLine(path.back().anchor2, path.front().anchor1), placement.matrix));
            }
            edges.SelectFills(nullptr, nullptr);
        }
        if (const std::optional<Line>& line = run.line) {
            FillRecord* record = edges.AddFill(FillRecord::Solid(line->color, placement.cxform));
            StrokeBuilder stroke(edges);
            for (const std::vector<QuadCurve>& path : run.paths) {
                // Each path is a stroke of its own, so that a MoveTo leaves a gap in the line.
                stroke.BeginStroke(MatrixTransformDistance(placement.matrix, line->width), record);
                for (const QuadCurve& curve : path)
                    stroke.AddStrokeSegment(Transformed(curve, placement.matrix));
                stroke.EndStroke();
            }
        }
    }
}

} // namespace zanvo
