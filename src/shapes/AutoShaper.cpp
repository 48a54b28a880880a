#include "shapes/AutoShaper.h"

#include <algorithm>

namespace zanvo {

// Draws in a frame from (0, 0) to its size, whichever way the frame's corners really lie.
class CAutoShaper::Builder {
public:
    Builder(std::span<const AutoShapePoint> points, const EdgeStyles& styles)
        : m_points(points), m_styles(styles), m_origin(points[0].point)
    {
        const CDoublePoint diagonal = points[1].point - m_origin;
        m_flip = {diagonal.x < 0 ? -1.0 : 1.0, diagonal.y < 0 ? -1.0 : 1.0};
        m_size = diagonal * m_flip;
    }

    double Width() const { return m_size.x; }
    double Height() const { return m_size.y; }
    const CDoublePoint& Size() const { return m_size; }
    int Code(size_t handle) const { return m_points[handle + 2].code; }
    CDoublePoint Handle(size_t handle) const { return (m_points[handle + 2].point - m_origin) * m_flip; }
    CDoublePoint Handle(size_t handle, const CDoublePoint& limit) const
    {
        const CDoublePoint point = Handle(handle);
        return {std::clamp(point.x, 0.0, limit.x), std::clamp(point.y, 0.0, limit.y)};
    }

    void MoveTo(const CDoublePoint& point)
    {
        m_pen = point;
        m_startsPath = true;
    }
    // Control points, if any, then the end.
    void DrawTo(CDoublePointArray points)
    {
        if (std::ranges::all_of(points, [&](const CDoublePoint& point) { return point == m_pen; }))
            return;
        points.insert(points.begin(), std::exchange(m_pen, points.back()));
        for (CDoublePoint& point : points)
            point = m_origin + point * m_flip;
        m_outline.push_back({std::move(points), m_styles, std::exchange(m_startsPath, false)});
    }
    void Polyline(const CDoublePointArray& points)
    {
        MoveTo(points.front());
        for (const CDoublePoint& point : points)
            DrawTo({point});
    }
    void Polygon(CDoublePointArray points)
    {
        points.push_back(points.front());
        Polyline(points);
    }
    void RoundRect(const CDoubleRect& box, const CDoublePoint& radius)
    {
        const auto corners = box.GetCorners();
        const CDoublePoint along[] = {{radius.x, 0}, {0, radius.y}, {-radius.x, 0}, {0, -radius.y}};
        MoveTo(corners[0] + along[0]);
        for (size_t side = 0; side < 4; ++side) {
            const CDoublePoint& corner = corners[(side + 1) % 4];
            const CDoublePoint from = corner - along[side];
            const CDoublePoint to = corner + along[(side + 1) % 4];
            DrawTo({from});
            DrawTo({Lerp(from, corner, kCircleControl), Lerp(to, corner, kCircleControl), to});
        }
    }
    // What follows lies on top of the fill.
    void StopFilling() { m_styles.fill0 = m_styles.fill1 = 0; }

    // Rounding keeps paths closed where two ways of reaching a point differ in their last bits.
    Outline Finish()
    {
        for (OutlineEdge& edge : m_outline)
            std::ranges::transform(edge.points, edge.points.begin(), &CDoublePoint::Round);
        for (size_t i = 1; i < m_outline.size(); ++i) {
            if (!m_outline[i].startsPath)
                m_outline[i].points.front() = m_outline[i - 1].points.back();
        }
        return std::move(m_outline);
    }

private:
    std::span<const AutoShapePoint> m_points;
    EdgeStyles m_styles;
    CDoublePoint m_origin;
    CDoublePoint m_flip;
    CDoublePoint m_size;
    CDoublePoint m_pen;
    bool m_startsPath = true;
    Outline m_outline;
};

namespace {

using Builder = CAutoShaper::Builder;

void DrawRoundRect(Builder& b)
{
    b.RoundRect({{0, 0}, b.Size()}, b.Handle(0, b.Size() / 2));
}

void DrawHeart(Builder& b)
{
    const double w = b.Width(), h = b.Height();
    CDoublePoint dip = b.Handle(0, {0.75 * w, 0.65 * h});
    dip.x = std::max(dip.x, 0.25 * w);
    const CDoublePoint tip(w / 2, h);
    const double widest = 0.3 * h;
    b.MoveTo(dip);
    for (const bool isRight : {true, false}) {
        const double side = isRight ? w : 0;
        const double top = (dip.x + side) / 2;
        const double reach = (side - top) * kCircleControl;
        const CDoublePointArray half{dip,
                                     {dip.x + (top - dip.x) * 0.15, dip.y * 0.4},
                                     {top - reach, 0},
                                     {top, 0},
                                     {top + reach, 0},
                                     {side, widest * (1 - kCircleControl)},
                                     {side, widest},
                                     {side, 0.6 * h},
                                     {std::lerp(tip.x, side, 0.3), 0.75 * h},
                                     tip};
        const CDoublePointArray way = isRight ? half : CDoublePointArray(half.rbegin(), half.rend());
        for (size_t i = 1; i < way.size(); i += 3)
            b.DrawTo({way[i], way[i + 1], way[i + 2]});
    }
}

// From the top of the tail round the head to the bottom of the tail.
CDoublePointArray ArrowCorners(const Builder& b, const CDoublePoint& neck, double tail)
{
    const double w = b.Width(), h = b.Height();
    return {{tail, neck.y}, neck, {neck.x, 0}, {w, h / 2}, {neck.x, h}, {neck.x, h - neck.y}, {tail, h - neck.y}};
}

CDoublePoint ArrowNeck(const Builder& b)
{
    return b.Handle(0, {b.Width(), b.Height() / 2});
}

void DrawArrow(Builder& b)
{
    b.Polygon(ArrowCorners(b, ArrowNeck(b), 0));
}

void DrawNotchedArrow(Builder& b)
{
    CDoublePointArray corners = ArrowCorners(b, ArrowNeck(b), 0);
    corners.emplace_back(b.Handle(1, ArrowNeck(b)).x, b.Height() / 2);
    b.Polygon(corners);
}

void DrawTwoWayArrow(Builder& b)
{
    CDoublePoint neck = ArrowNeck(b);
    neck.x = std::max(neck.x, b.Width() / 2);
    const double tail = b.Width() - neck.x;
    CDoublePointArray corners = ArrowCorners(b, neck, tail);
    corners.insert(corners.end(), {{tail, b.Height()}, {0, b.Height() / 2}, {tail, 0}});
    b.Polygon(corners);
}

// Repeats the handles after the first round it, on ellipses in the proportions of the frame.
void DrawAroundCentre(Builder& b, std::initializer_list<size_t> handles)
{
    const int count = std::clamp(b.Code(0), CAutoShaper::kMinPointCount, CAutoShaper::kMaxPointCount);
    const CDoublePoint centre = b.Handle(0);
    const double sector = 360.0 / count;
    const auto onCircle = [&](size_t handle) { return (b.Handle(handle) - centre).DivideByPoint(b.Size()); };
    CDoublePointArray corners;
    for (int i = 0; i < count; ++i) {
        for (const size_t handle : handles) {
            const double angle = (onCircle(handle).AngleDegrees() + i * sector) * kRadiansPerDegree;
            corners.push_back(
                centre + CDoublePoint(std::cos(angle), std::sin(angle)).Scaled(onCircle(handle).Length()) * b.Size());
        }
    }
    b.Polygon(corners);
}

void DrawStar(Builder& b)
{
    DrawAroundCentre(b, {1, 2});
}

void DrawPolygon(Builder& b)
{
    DrawAroundCentre(b, {1});
}

// The front runs from the first handle to the far corner of the frame, the back from the near corner to the second.
void DrawCube(Builder& b)
{
    const double w = b.Width(), h = b.Height();
    const CDoublePoint front = b.Handle(0, b.Size());
    const CDoublePoint back = b.Handle(1, b.Size());
    b.Polygon({{0, 0}, {back.x, 0}, {w, front.y}, {w, h}, {front.x, h}, {0, back.y}});
    b.StopFilling();
    b.Polyline({{w, front.y}, front, {front.x, h}});
    b.Polyline({front, {0, 0}});
}

CDoubleRect InnerFace(const Builder& b)
{
    const double half = std::min(b.Width(), b.Height()) / 2;
    const CDoublePoint inset = b.Handle(0, {half, half});
    return {inset, b.Size() - inset};
}

void DrawButton(Builder& b)
{
    for (const CDoubleRect& face : {CDoubleRect({0, 0}, b.Size()), InnerFace(b)}) {
        const double radius = std::min(face.Width(), face.Height()) / 2;
        b.RoundRect(face, {radius, radius});
        b.StopFilling();
    }
}

void DrawBevel(Builder& b)
{
    const CDoublePointArray outer = CDoubleRect({0, 0}, b.Size()).GetHandlePoints(4);
    const CDoublePointArray inner = InnerFace(b).GetHandlePoints(4);
    b.Polygon(outer);
    b.StopFilling();
    b.Polygon(inner);
    for (size_t i = 0; i < 4; ++i)
        b.Polyline({outer[i], inner[i]});
}

constexpr AutoShapePoint kRoundRectHandles[] = {{{0.2, 0.2}, kHandleCornerRadius}};
constexpr AutoShapePoint kHeartHandles[] = {{{0.5, 0.25}, kHandleHeartDip}};
constexpr AutoShapePoint kArrowHandles[] = {{{0.6, 0.28}, kHandleFree}};
constexpr AutoShapePoint kNotchedArrowHandles[] = {{{0.6, 0.28}, kHandleFree}, {{0.18, 0.5}, kHandleFree}};
constexpr AutoShapePoint kTwoWayArrowHandles[] = {{{0.7, 0.28}, kHandleFree}};
// The inner point of a regular five-pointed star, 36 degrees on from the top.
constexpr AutoShapePoint kStarHandles[] = {
    {{0.5, 0.5}, 5}, {{0.5, 0}, kHandleOuterPoint}, {{0.612257, 0.345492}, kHandleInnerPoint}};
constexpr AutoShapePoint kPolygonHandles[] = {{{0.5, 0.5}, 5}, {{0.5, 0}, kHandleOuterPoint}};
constexpr AutoShapePoint kCubeHandles[] = {{{0.25, 0.25}, kHandleFree}, {{0.75, 0.75}, kHandleFree}};
constexpr AutoShapePoint kInsetHandles[] = {{{0.125, 0.125}, kHandleInset}};

constexpr CAutoShaper kShapers[] = {
    {AutoShapeKind::RoundRect, 525, u"Rounded Rectangle", u"RoundRect", kRoundRectHandles, DrawRoundRect},
    {AutoShapeKind::Heart, 523, u"Heart", u"Heart", kHeartHandles, DrawHeart},
    {AutoShapeKind::Arrow, 527, u"Arrow", u"Arrow", kArrowHandles, DrawArrow},
    {AutoShapeKind::Star, 526, u"Star", u"Star", kStarHandles, DrawStar},
    {AutoShapeKind::Polygon, 524, u"Polygon", u"Polygon", kPolygonHandles, DrawPolygon},
    {AutoShapeKind::NotchedArrow, 518, u"Notched Arrow", u"ArrowNotched", kNotchedArrowHandles, DrawNotchedArrow},
    {AutoShapeKind::Cube, 522, u"Cube", u"Cube", kCubeHandles, DrawCube},
    {AutoShapeKind::Button, 521, u"Rounded Button", u"ButtonRounded", kInsetHandles, DrawButton},
    {AutoShapeKind::TwoWayArrow, 519, u"Two-Way Arrow", u"ArrowTwoWay", kTwoWayArrowHandles, DrawTwoWayArrow},
    {AutoShapeKind::Bevel, 520, u"Bevelled Button", u"ButtonBevelled", kInsetHandles, DrawBevel},
};

} // namespace

const CAutoShaper* CAutoShaper::Find(AutoShapeKind kind)
{
    const auto* found = std::ranges::find(kShapers, kind, &CAutoShaper::kind);
    return found == std::end(kShapers) ? nullptr : found;
}

std::span<const CAutoShaper> CAutoShaper::All()
{
    return kShapers;
}

std::vector<AutoShapePoint> CAutoShaper::GetDefaultPoints(const CDoublePoint& from, const CDoublePoint& to) const
{
    const CDoublePoint size = to - from;
    const double side = std::min(std::abs(size.x), std::abs(size.y));
    const CDoublePoint square(std::copysign(side, size.x), std::copysign(side, size.y));
    std::vector<AutoShapePoint> points{{from}, {to}};
    for (const auto& [fraction, code] : handles) {
        const bool isEven = code == kHandleInset || code == kHandleCornerRadius;
        points.push_back({from + fraction * (isEven ? square : size), code});
    }
    return points;
}

Outline CAutoShaper::Generate(std::span<const AutoShapePoint> points, const EdgeStyles& styles) const
{
    if (points.size() < handles.size() + 2)
        return {};
    Builder builder(points, styles);
    draw(builder);
    return builder.Finish();
}

} // namespace zanvo
