#include "shapes/ShapeCore.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zanvo {

namespace {

// How near to a thin line a click has to be, in stage twips.
constexpr double kLineHitDistance = 2 * kTwipsPerPixel;

double HalfWidth(const OutlineEdge& edge, const CShapeWithStyle& styles)
{
    const CLineStyle* line = styles.Lines().Get(edge.styles.line);
    return line ? line->GetWidth() / 2.0 : 0;
}

double LineScale(const CMatrix3& matrix)
{
    const CDoublePoint scale = matrix.GetScale();
    return std::max(scale.x, scale.y);
}

std::vector<StyledOutline> Mapped(std::vector<StyledOutline> outlines, const CMatrix3& matrix)
{
    for (StyledOutline& outline : outlines) {
        for (OutlineEdge& edge : outline.edges)
            matrix.MapPoints(edge.points);
    }
    return outlines;
}

// Keeps the nearest of the candidates within the tolerance; of equally near ones the last, which lies on top.
class NearestHit {
public:
    NearestHit(const CDoublePoint& point, double tolerance) : m_point(point), m_distance(tolerance) {}

    void Offer(const CDoublePoint& candidate, const ShapeHit& hit)
    {
        if (const double distance = candidate.DistanceTo(m_point); distance <= m_distance) {
            m_distance = distance;
            m_hit = hit;
        }
    }
    const ShapeHit& Get() const { return m_hit; }

private:
    CDoublePoint m_point;
    double m_distance;
    ShapeHit m_hit;
};

} // namespace

CDoubleRect BoundsOf(const std::vector<StyledOutline>& outlines, double lineScale)
{
    CDoubleRect bounds;
    for (const StyledOutline& outline : outlines) {
        for (const OutlineEdge& edge : outline.edges) {
            CDoubleRect box = edge.points.GetCurveBounds();
            box.Inflate(HalfWidth(edge, *outline.styles) * lineScale);
            bounds |= box;
        }
    }
    return bounds;
}

CDoubleRect CShapeCore::GetBounds(LineWidths lines, const CMatrix3& stageMatrix) const
{
    CDoubleRect bounds = BoundsOf(Mapped(GetOutlines(m_matrix), stageMatrix),
                                  lines == LineWidths::Included ? LineScale(stageMatrix) : 0);
    // A path that has only been started is still somewhere.
    for (size_t i = 0; bounds.IsNull() && i < m_layers.size(); ++i) {
        if (const CShapeRecord* start = m_layers[i]->GetAt(0))
            bounds |= stageMatrix.TransformPoint(start->GetPoint(0));
    }
    return bounds;
}

CDoubleRect CShapeCore::GetBoundsWithoutMatrix(LineWidths lines) const
{
    return BoundsOf(GetOutlines({}), lines == LineWidths::Included ? 1 : 0);
}

std::vector<CDoublePoint> CShapeCore::GetHandlePoints(const CMatrix3& stageMatrix) const
{
    std::vector<CDoublePoint> points = GetBounds().GetHandlePoints(8);
    stageMatrix.MapPoints(points);
    return points;
}

bool CShapeCore::ContainsPoint(const CDoublePoint& point, const CMatrix3& stageMatrix) const
{
    const double lineScale = LineScale(stageMatrix);
    for (StyledOutline& outline : Mapped(GetOutlines(m_matrix), stageMatrix)) {
        for (const OutlineEdge& edge : outline.edges) {
            // An edge without any style is invisible, but must not become impossible to select.
            if ((edge.styles.line != 0 || !edge.styles.HasFill()) &&
                edge.IsNear(point, std::max(HalfWidth(edge, *outline.styles) * lineScale, kLineHitDistance)))
                return true;
        }
        CloseOpenFills(outline.edges);
        if (std::ranges::any_of(UsedFills(outline.edges),
                                [&](int fill) { return IsInsideFill(outline.edges, fill, point); }))
            return true;
    }
    return false;
}

ShapeHit CShapeCore::PickEdge(const CDoublePoint& point, const CMatrix3& stageMatrix, const PickOptions& options) const
{
    const CMatrix3 matrix = m_matrix.Concatenated(stageMatrix);
    NearestHit anchor(point, options.tolerance), control = anchor, onEdge = anchor;
    for (const auto& layer : m_layers) {
        const Outline outline = layer->GetOutline(matrix);
        auto curve = outline.begin();
        for (int index = 0; index < layer->GetCount(); ++index) {
            CShapeRecord* record = layer->GetAt(index);
            if (!IsAutoShape() || record->GetVertexType() != kHandleFrame)
                anchor.Offer(matrix.TransformPoint(record->GetAnchor()), {record, 0});
            if (!record->IsEdge() || index == 0)
                continue;
            const CDoublePointArray& points = curve->points;
            for (int part = 1; options.controlPoints && part + 1 < std::ssize(points); ++part)
                control.Offer(points[part], {record, part});
            if ((curve++)->IsNear(point, options.tolerance)) {
                const double t = points.NearestParameter(point);
                onEdge.Offer(points.PointAt(t), {record, ShapeHit::kEdge, t});
            }
        }
    }
    if (anchor.Get())
        return anchor.Get();
    return control.Get() ? control.Get() : onEdge.Get();
}

void CShapeCore::DrawOutline(QPainter& painter, const CMatrix3& stageMatrix, const CMatrix3* movedStageMatrix) const
{
    const CMatrix3& own = m_previewMatrix.IsWZero() ? m_matrix : m_previewMatrix;
    std::vector<StyledOutline> outlines;
    if (IsAutoShape() || !movedStageMatrix) {
        outlines = Mapped(GetOutlines(own), movedStageMatrix ? *movedStageMatrix : stageMatrix);
    } else {
        const CMatrix3 moved = own.Concatenated(*movedStageMatrix);
        outlines = GetOutlines(own.Concatenated(stageMatrix), &moved);
    }
    QPainterPath path;
    for (const StyledOutline& outline :
         Mapped(std::move(outlines), CMatrix3::Scaling(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel)))
        AddToPainterPath(path, outline.edges);
    painter.strokePath(path, painter.pen());
}

} // namespace zanvo
