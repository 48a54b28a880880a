/*
 * Builds, combines, inverts and applies 3 x 3 matrices for points written as rows: the translation
 * is in elements 6 and 7, the perspective terms in 2 and 5. In a product the left matrix therefore
 * acts first. The fitting methods go through a unit triangle or unit square, inverting the map to
 * the source shape and appending the map to the target. The matrix also remembers the last angles
 * set, which GetAxisAngles needs once an axis has shrunk to nothing.
 */
#include "geometry/Matrix3.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <optional>

namespace zanvo {

namespace {

// Exact at the quarter turns, so that an upright object never gains a trace of skew.
CDoublePoint Direction(double degrees)
{
    // The cosine of 90 degrees comes out near 6e-17 rather than 0, and such traces are cut off
    // here.
    const auto clean = [](double value) { return IsAlmostZero(value, 1e-15) ? 0 : value; };
    const double radians = std::fmod(degrees, 360.0) * kRadiansPerDegree;
    return {clean(std::cos(radians)), clean(std::sin(radians))};
}

CMatrix3 FromUnitTriangle(std::span<const CDoublePoint> p)
{
    // Sends (0, 0), (1, 0) and (0, 1) to the three points: the columns of differences are the
    // axes, and p[0] is the translation.
    return {p[1].x - p[0].x, p[1].y - p[0].y, p[2].x - p[0].x, p[2].y - p[0].y, p[0].x, p[0].y};
}

std::optional<CMatrix3> FromUnitSquare(std::span<const CDoublePoint> p)
{
    const CDoublePoint first = p[1] - p[2];
    const CDoublePoint second = p[3] - p[2];
    // Zero for a parallelogram, where p[0] + p[2] equals p[1] + p[3]. Then u and v are 0 as well
    // and the map has no perspective.
    const CDoublePoint twist = p[0] - p[1] + p[2] - p[3];
    const double area = first.Cross(second);
    // The corners 1, 2 and 3 lie in one line, so u and v cannot be solved.
    if (IsAlmostZero(area))
        return std::nullopt;
    const double u = twist.Cross(second) / area;
    const double v = first.Cross(twist) / area;
    // At (1, 0) the divisor is 1 + u, so the axis is scaled by it in advance for the division to
    // give exactly p[1]; the same holds for v and p[3].
    const CDoublePoint xAxis = p[1].Scaled(1 + u) - p[0];
    const CDoublePoint yAxis = p[3].Scaled(1 + v) - p[0];
    const CMatrix3 matrix(xAxis.x, xAxis.y, u, yAxis.x, yAxis.y, v, p[0].x, p[0].y, 1);
    return matrix.IsSingular() ? std::nullopt : std::optional(matrix);
}

} // namespace

CMatrix3 CMatrix3::Rotation(double degrees)
{
    CMatrix3 matrix;
    matrix.SetScaleAndAngles({1, 1}, {degrees, degrees + 90});
    return matrix;
}

bool CMatrix3::IsEqual(const CMatrix3& other, double tolerance) const
{
    return std::ranges::equal(m_e, other.m_e, [=](double a, double b) { return IsAlmostEqual(a, b, tolerance); });
}

double CMatrix3::Determinant() const
{
    const Elements& e = m_e;
    return e[8] * (e[0] * e[4] - e[1] * e[3]) - e[5] * (e[0] * e[7] - e[1] * e[6]) + e[2] * (e[3] * e[7] - e[4] * e[6]);
}

CMatrix3 CMatrix3::Concatenated(const CMatrix3& other) const
{
    // The copy also carries over this matrix's remembered angles. The loops read from m_e and
    // write to product, so no element is used after it has changed.
    CMatrix3 product = *this;
    for (size_t row = 0; row < 9; row += 3) {
        for (size_t column = 0; column < 3; ++column) {
            product.m_e[row + column] = m_e[row] * other.m_e[column] + m_e[row + 1] * other.m_e[3 + column] +
                                        m_e[row + 2] * other.m_e[6 + column];
        }
    }
    return product;
}

CMatrix3 CMatrix3::GetInverse() const
{
    const double determinant = Determinant();
    // The result gives no sign that the inverse does not exist, so callers that depend on it test
    // IsSingular first, as SetFromThreePoints does.
    if (IsAlmostZero(determinant))
        return {};
    const Elements& e = m_e;
    // The adjugate, which divided by the determinant is the inverse.
    CMatrix3 inverse(e[4] * e[8] - e[5] * e[7], e[2] * e[7] - e[1] * e[8], e[1] * e[5] - e[2] * e[4],
                     e[5] * e[6] - e[3] * e[8], e[0] * e[8] - e[2] * e[6], e[2] * e[3] - e[0] * e[5],
                     e[3] * e[7] - e[4] * e[6], e[1] * e[6] - e[0] * e[7], e[0] * e[4] - e[1] * e[3]);
    for (double& element : inverse.m_e)
        element /= determinant;
    return inverse;
}

CDoublePoint CMatrix3::TransformPoint(const CDoublePoint& point) const
{
    if (point.IsUndefined())
        return point;
    const CDoublePoint mapped(A() * point.x + C() * point.y + Tx(), B() * point.x + D() * point.y + Ty());
    // Where the divisor is almost 0, the point's operator/ returns the undivided position instead
    // of an infinite one.
    return IsProjective() ? mapped / (m_e[2] * point.x + m_e[5] * point.y + m_e[8]) : mapped;
}

CDoublePoint CMatrix3::TransformVector(const CDoublePoint& vector) const
{
    if (vector.IsUndefined())
        return vector;
    // A vector is a difference of positions, so the translation cancels out; the perspective terms
    // are not applied.
    return {A() * vector.x + C() * vector.y, B() * vector.x + D() * vector.y};
}

void CMatrix3::MapPoints(std::span<CDoublePoint> points) const
{
    for (CDoublePoint& point : points)
        point = TransformPoint(point);
}

CDoubleRect CMatrix3::TransformRect(const CDoubleRect& rect) const
{
    if (rect.IsNull())
        return rect;
    auto corners = rect.GetCorners();
    MapPoints(corners);
    // The result is the upright box round the mapped corners, so a turned rectangle grows: a
    // square of side 2 turned by 45 degrees gives one of about 2.83.
    return CDoubleRect::BoundsOfPoints(corners);
}

void CMatrix3::SetTranslation(const CDoublePoint& offset)
{
    const bool none = offset.IsUndefined() || offset.IsZero();
    m_e[6] = none ? 0 : offset.x;
    m_e[7] = none ? 0 : offset.y;
}

CDoublePoint CMatrix3::GetScale() const
{
    // Lengths are never negative, so a mirrored axis shows up in its angle and not in its scale.
    return {CDoublePoint(A(), B()).Length(), CDoublePoint(C(), D()).Length()};
}

CDoublePoint CMatrix3::GetAxisAngles() const
{
    const CDoublePoint xAxis(A(), B());
    const CDoublePoint yAxis(C(), D());
    // An axis without length has no direction of its own, so the angle last set is used.
    const double x = xAxis.IsZero() ? NormalizeAngleDegrees(m_lastAngles.x) : xAxis.AngleDegrees();
    const double y = yAxis.IsZero() ? m_lastAngles.y : yAxis.AngleDegrees();
    // The gap between the axes is normalised rather than y itself, so y is always expressed
    // relative to x.
    return {x, x + NormalizeAngleDegrees(y - x)};
}

void CMatrix3::SetScaleAndAngles(const CDoublePoint& scale, const CDoublePoint& angles)
{
    const CDoublePoint xAxis = Direction(angles.x).Scaled(scale.x);
    const CDoublePoint yAxis = Direction(angles.y).Scaled(scale.y);
    // Keeps the translation and clears any perspective.
    m_e = {xAxis.x, xAxis.y, 0, yAxis.x, yAxis.y, 0, Tx(), Ty(), 1};
    // Remembered as given, so that a scale of 0 can later be undone without losing the rotation.
    m_lastAngles = angles;
}

void CMatrix3::SetFromParts(const CDoublePoint& translation, const CDoublePoint& scale, const CDoublePoint& angles)
{
    SetTranslation(translation);
    SetScaleAndAngles(scale, angles);
}

void CMatrix3::SetRectToRect(const CDoubleRect& from, const CDoubleRect& to)
{
    SetIdentity();
    if (from.IsNull() || to.IsNull())
        return;
    // A side without length cannot be stretched to another, so its scale stays 1 and only the
    // position is matched.
    m_e[0] = IsAlmostZero(from.Width()) ? 1 : to.Width() / from.Width();
    m_e[4] = IsAlmostZero(from.Height()) ? 1 : to.Height() / from.Height();
    // Matching the centres also works for such flat rectangles. From 0..10 to 20..40 the scale is
    // 2 and the offset 30 - 5 * 2 = 20. The scale must be set before TransformVector is called.
    SetTranslation(to.GetCenter() - TransformVector(from.GetCenter()));
}

bool CMatrix3::SetFromThreePoints(std::span<const CDoublePoint> from, std::span<const CDoublePoint> to)
{
    if (from.size() < 3 || to.size() < 3)
        return false;
    // Three source points in one line have no area and no inverse; the matrix then keeps its old
    // value.
    const CMatrix3 source = FromUnitTriangle(from);
    if (source.IsSingular())
        return false;
    *this = source.GetInverse().Concatenated(FromUnitTriangle(to));
    return true;
}

void CMatrix3::SetFromFourPoints(std::span<const CDoublePoint> from, std::span<const CDoublePoint> to)
{
    SetIdentity();
    if (from.size() < 4 || to.size() < 4)
        return;
    Elements sum{};
    int maps = 0;
    // Each run of three neighbouring corners gives one affine map, and the result is their
    // average. For two parallelograms the maps agree and the fit is exact; otherwise it is a
    // compromise without perspective. Runs whose source points are in line are left out, and if
    // none is usable the identity remains.
    for (size_t first = 0; first < 4; ++first) {
        const auto three = [first](std::span<const CDoublePoint> p) {
            return std::array{p[first], p[(first + 1) % 4], p[(first + 2) % 4]};
        };
        CMatrix3 map;
        if (!map.SetFromThreePoints(three(from), three(to)))
            continue;
        std::ranges::transform(sum, map.m_e, sum.begin(), std::plus<>());
        ++maps;
    }
    if (maps > 0)
        std::ranges::transform(sum, m_e.begin(), [maps](double total) { return total / maps; });
}

bool CMatrix3::FitQuad(std::span<const CDoublePoint> from, std::span<const CDoublePoint> to)
{
    if (from.size() < 4 || to.size() < 4)
        return false;
    const std::optional<CMatrix3> source = FromUnitSquare(from);
    const std::optional<CMatrix3> target = FromUnitSquare(to);
    if (!source || !target)
        return false;
    // Goes from the source quadrilateral back to the unit square and on to the target, so all four
    // corners are met exactly, with perspective where needed.
    CMatrix3 map = source->GetInverse().Concatenated(*target);
    if (map.IsWZero())
        return false;
    // Copied first, because the loop also overwrites m_e[8]. Dividing all the elements by one
    // number leaves the mapping unchanged and makes the last one 1.
    const double w = map.m_e[8];
    for (double& element : map.m_e)
        element /= w;
    *this = map;
    return true;
}

void CMatrix3::DrawRectangle(QPainter& painter, const CDoubleRect& rect) const
{
    if (rect.IsNull())
        return;
    QPolygon polygon;
    // The corners are mapped in twips and rounded only as whole pixels, so each may shift by up to
    // half a pixel.
    for (const CDoublePoint& corner : rect.GetCorners())
        polygon << (TransformPoint(corner) / kTwipsPerPixel).ToPoint();
    painter.drawPolygon(polygon);
}

void CMatrix3::DrawEllipse(QPainter& painter, const CDoubleRect& rect) const
{
    if (rect.IsNull())
        return;
    QPainterPath path;
    path.addEllipse(rect.ToRectF());
    // The scaling is appended on the right so that it acts last, on the finished twips. Mapping
    // the path rather than a rectangle keeps rotation and skew, and its points are not rounded.
    painter.drawPath(Concatenated(Scaling(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel)).ToQTransform().map(path));
}

QTransform CMatrix3::ToQTransform() const
{
    // QTransform also multiplies points as rows, so the elements go over in the same order without
    // transposing.
    return {m_e[0], m_e[1], m_e[2], m_e[3], m_e[4], m_e[5], m_e[6], m_e[7], m_e[8]};
}

} // namespace zanvo
