/*
 * Finds how far a shape can be scaled down for export while its rounded values stay accurate
 * enough. ComputeBestExportScale starts at the scale that the size demands and tries larger ones
 * on the values from RoundedValues. GetScaledMatrix then divides by the scale stored in
 * m_exportScale.
 */
#include "shapes/ShapeCore.h"

#include <algorithm>

namespace zanvo {

namespace {

constexpr double kLargestSide = 65535;
constexpr int kLargestPower = 128;

double LongerSide(const CDoubleRect& bounds)
{
    return std::max(bounds.Width(), bounds.Height());
}

// Everything that is rounded to whole units when the shape is written.
CDoublePointArray RoundedValues(const CShapeCore& shape)
{
    CDoublePointArray values;
    for (const StyledOutline& outline : shape.GetOutlines(shape.GetMatrix())) {
        for (const OutlineEdge& edge : outline.edges)
            std::ranges::transform(edge.points, std::back_inserter(values), &CDoublePoint::Round);
        for (const auto& line : outline.styles->Lines())
            values.emplace_back(line->GetWidth(), 0);
    }
    for (const CFillStyle* fill : shape.GetFillStyles()) {
        if (fill->GetMatrix())
            values.push_back(
                fill->GetMatrix()
                    ->TransformPoint(fill->IsBitmap() ? fill->GetNaturalBox().GetTopLeft() : CDoublePoint())
                    .Round());
    }
    return values;
}

} // namespace

double ToleranceFromQuality(double quality)
{
    // The fourth power makes the tolerance rise slowly near full quality: 100 gives 0, 50 gives
    // 6.25 and 0 gives 100.
    return 100 * std::pow((100 - std::clamp(quality, 0.0, 100.0)) * 0.01, 4);
}

CMatrix3 CShapeCore::GetScaledMatrix() const
{
    return m_matrix.Concatenated(CMatrix3::Scaling(1.0 / m_exportScale, 1.0 / m_exportScale));
}

int CShapeCore::GetMinimumExportScale() const
{
    // A side of 65534 gives 1 and one of 65535 gives 2, so the scaled side stays below the limit.
    return RoundToInt(1 + std::trunc(LongerSide(GetBounds()) / kLargestSide));
}

int CShapeCore::ComputeBestExportScale() const
{
    int best = GetMinimumExportScale();
    if (IsAlmostZero(m_tolerance) && !HasBitmapFill())
        return best;
    const double side = LongerSide(GetBounds());
    // The tolerance is a percentage of the longer side, squared to match LengthSquared: 1 percent
    // of 2000 allows 20, so 400.
    const double allowed = std::pow(m_tolerance * side * 0.01, 2);
    const CDoublePointArray values = RoundedValues(*this);
    for (int power = 2; power <= kLargestPower; power *= 2) {
        // Tries 2, 3, 4, 5, 6, 8, 10, 12 and so on up to 192. A failure does not end the search,
        // since multiples of 5 can fail at 4 and still pass at 5.
        for (const int scale : {power, power * 5 / 4, power * 3 / 2}) {
            const auto isCloseEnough = [&](const CDoublePoint& value) {
                return ((value / scale).Round().Scaled(scale) - value).LengthSquared() <= allowed;
            };
            if (scale > best && scale <= side && std::ranges::all_of(values, isCloseEnough))
                best = scale;
        }
    }
    return best;
}

} // namespace zanvo
