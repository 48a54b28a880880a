/*
 * Turns the stored paths and styles of a shape into answers on the stage: its bounding box,
 * whether a point hits it, which anchor, control point or edge lies nearest, and the path to
 * stroke. Outlines are mapped by the shape's own matrix and the stage matrix; line widths come in
 * afterwards, scaled by one factor. Bounds pass through a ring of measurements that is guarded by
 * a mutex and checked against the edit stamps of the shape and its layers.
 */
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
    // Lines grow by the larger of the two axis scales: under 3 by 0.5, a half width of 20 counts
    // as 60 in both directions, so a box is rather too large than too small.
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
        // m_distance begins as the tolerance and shrinks with each hit: with 5, offers at 4, 3 and
        // 3 keep the third, and one at 6 is turned down. m_hit stays at its default until
        // something comes near enough.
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

bool CShapeCore::IsUnchangedSince(quint64 stamp) const
{
    return m_editStamp <= stamp &&
           std::ranges::all_of(m_layers, [stamp](const auto& layer) { return layer->GetEditStamp() <= stamp; });
}

// Bounds are asked for again and again between changes, and measuring means going over every edge.
CDoubleRect CShapeCore::MeasureBounds(const CMatrix3& shapeMatrix, const CMatrix3& stageMatrix, double lineScale) const
{
    // Line widths are added here on each request and not kept in the measurement, so one entry
    // serves any lineScale, including 0 for bounds without lines.
    const auto inflated = [&](const std::vector<MeasuredPart>& parts) {
        // A layer without styles of its own uses those of the layer before it.
        std::vector<const CShapeWithStyle*> stylesOf;
        stylesOf.reserve(m_layers.size());
        for (const auto& layer : m_layers)
            stylesOf.push_back(stylesOf.empty() || layer->HasStyles() ? layer.get() : stylesOf.back());
        CDoubleRect bounds;
        for (const MeasuredPart& part : parts) {
            CDoubleRect box = part.box;
            const CLineStyle* line = stylesOf[part.layer]->Lines().Get(part.line);
            box.Inflate(line ? line->GetWidth() / 2.0 * lineScale : 0);
            bounds |= box;
        }
        return bounds;
    };
    {
        // Held for the search and again for storing, but not while measuring; two threads may thus
        // measure the same shape at once and store it twice.
        const std::lock_guard lock(m_measurements.mutex);
        for (const std::optional<Measurement>& known : m_measurements.entries) {
            if (known && known->shapeMatrix == shapeMatrix && known->stageMatrix == stageMatrix &&
                IsUnchangedSince(known->stamp))
                return inflated(known->parts);
        }
    }
    // The stamp is taken before any edge is read, so that an edit stamped during the measuring
    // makes this entry count as outdated.
    Measurement measured{LastShapeEditStamp(), shapeMatrix, stageMatrix, {}};
    const auto measure = [&](int layer, Outline outline) {
        const size_t first = measured.parts.size();
        for (OutlineEdge& edge : outline) {
            stageMatrix.MapPoints(edge.points);
            const CDoubleRect box = edge.points.GetCurveBounds();
            const auto part =
                std::find_if(measured.parts.begin() + static_cast<std::ptrdiff_t>(first), measured.parts.end(),
                             [&](const MeasuredPart& known) { return known.line == edge.styles.line; });
            if (part == measured.parts.end())
                measured.parts.push_back({layer, edge.styles.line, box});
            else
                part->box |= box;
        }
    };
    if (IsAutoShape()) {
        // Its edges use the first line, if there is one by the time the bounds are asked for.
        Outline outline = m_layers.empty() ? Outline() : GenerateAutoShapeOutline(shapeMatrix);
        for (OutlineEdge& edge : outline)
            edge.styles.line = 1;
        measure(0, std::move(outline));
    } else {
        for (int layer = 0; layer < GetLayerCount(); ++layer)
            measure(layer, m_layers[layer]->GetOutline(shapeMatrix));
    }
    const CDoubleRect bounds = inflated(measured.parts);
    const std::lock_guard lock(m_measurements.mutex);
    // The slots are refilled in turn, so the oldest entry gives way. The bounds were worked out
    // above because measured is moved from here.
    m_measurements.entries[m_measurements.next] = std::move(measured);
    m_measurements.next = (m_measurements.next + 1) % m_measurements.entries.size();
    return bounds;
}

CDoubleRect CShapeCore::GetBounds(LineWidths lines, const CMatrix3& stageMatrix) const
{
    CDoubleRect bounds =
        MeasureBounds(m_matrix, stageMatrix, lines == LineWidths::Included ? LineScale(stageMatrix) : 0);
    // A path that has only been started is still somewhere.
    for (size_t i = 0; bounds.IsNull() && i < m_layers.size(); ++i) {
        // GetPoint already applies the shape's own matrix, so just the stage matrix is left to
        // apply. The loop ends with the first layer that makes the box non-null.
        if (const CShapeRecord* start = m_layers[i]->GetAt(0))
            bounds |= stageMatrix.TransformPoint(start->GetPoint(0));
    }
    return bounds;
}

CDoubleRect CShapeCore::GetBoundsWithoutMatrix(LineWidths lines) const
{
    return MeasureBounds({}, {}, lines == LineWidths::Included ? 1 : 0);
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
        // Comes after the line test, which has to see the edges as they are drawn; the fills are
        // tested on the closed ones.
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
            // The outline holds one curve per edge record from index 1 on, in the same order.
            // Skipping exactly the records that GetOutline skips keeps curve in step with index.
            if (!record->IsEdge() || index == 0)
                continue;
            const CDoublePointArray& points = curve->points;
            // Parts 1 and 2 are the indices that GetPoint and SetPoint use for control points; the
            // last point is the anchor, offered above.
            for (int part = 1; options.controlPoints && part + 1 < std::ssize(points); ++part)
                control.Offer(points[part], {record, part});
            if ((curve++)->IsNear(point, options.tolerance)) {
                const double t = points.NearestParameter(point);
                onEdge.Offer(points.PointAt(t), {record, ShapeHit::kEdge, t});
            }
        }
    }
    // Rank goes before distance: with an anchor 4 away and the edge right under the point, the
    // anchor is answered if the tolerance is at least 4.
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
        // Marked anchors go through the moved matrix and the others through the plain one, so
        // edges between them stretch. An auto-shape is moved as a whole above.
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
