/*
 * Divides a frame rectangle into convex cells, held as sets of half planes, and cuts outlines down
 * to them. MakeCells picks a generator from the settings, drops the sides that would cut nothing
 * from the frame, and sorts the cells into stacking order. ClipOutline then passes an outline
 * through one Clipper per side, the result of one pass being the input of the next. Layouts and
 * shuffles depend on seeds from the settings, so equal settings give equal cells.
 */
#include "shapes/pieces/Cells.h"

#include "geometry/Triangulator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>

namespace zanvo {

namespace {

// Smaller requests for random polygons are raised to this number.
constexpr int kFewestRandomPolygons = 4;
// Each random point is the most isolated of this many, which avoids splinters.
constexpr int kCandidates = 4;

// Pieces are ordered by bands across the shape, then along each band.
struct Sweep {
    // The main sort key, taken from whole band numbers. The second key then decides within a band
    // by the exact position. A component of -1 reverses that direction.
    QPoint across;
    QPoint along;
};

// Indexed by settings.order. The first entry goes down row by row and from left to right in each
// row; {1, 1} as the first key groups cells whose column and row add up to the same number, which
// gives diagonal bands.
constexpr Sweep kSweeps[BreakSettings::kRandomOrder] = {
    {{0, 1}, {1, 0}},   {{1, 0}, {0, 1}},   {{0, 1}, {-1, 0}},  {{-1, 0}, {0, 1}},
    {{1, 1}, {0, 1}},   {{1, 1}, {1, 0}},   {{-1, 1}, {0, 1}},  {{-1, 1}, {-1, 0}},
    {{0, -1}, {-1, 0}}, {{-1, 0}, {0, -1}}, {{0, -1}, {1, 0}},  {{1, 0}, {0, -1}},
    {{-1, -1}, {1, 0}}, {{-1, -1}, {0, 1}}, {{1, -1}, {-1, 0}}, {{1, -1}, {0, 1}},
};

// The polygon runs anticlockwise on screen.
Cell CellOf(CPolygon polygon, int expand)
{
    // The centre is taken before the polygon grows, so it stays the centre of the original cell.
    Cell cell{{}, polygon.GetCentre()};
    polygon.Inflate(expand);
    for (int i = 0; i < polygon.GetCount(); ++i) {
        // At the last corner this asks for the point after the end, which has to be the first one
        // again. Turning (x, y) into (y, -x) points inwards for an anticlockwise polygon with y
        // running down: a left side going down by (0, 10) gets the normal (1, 0).
        const CDoublePoint side = polygon.PointAt(i + 1) - polygon.PointAt(i);
        cell.sides.push_back({polygon.PointAt(i), CDoublePoint(side.y, -side.x) / side.Length()});
    }
    return cell;
}

std::vector<Cell> GridCells(const IntRect& frame, const QSize& grid, bool halved, int expand)
{
    // Corners are worked out from the frame, not by adding up steps, so neighbouring boxes round
    // to the same points and leave no gap between them.
    const auto corner = [&](int column, int row) {
        return CDoublePoint(std::lerp(frame.left, frame.right, static_cast<double>(column) / grid.width()),
                            std::lerp(frame.top, frame.bottom, static_cast<double>(row) / grid.height()))
            .ToPoint();
    };
    std::vector<Cell> cells;
    for (int row = 0; row < grid.height(); ++row) {
        for (int column = 0; column < grid.width(); ++column) {
            CPolygon box{corner(column, row), corner(column, row + 1), corner(column + 1, row + 1),
                         corner(column + 1, row)};
            if (!halved) {
                cells.push_back(CellOf(box, expand));
                continue;
            }
            // The halves below are corners 0, 1, 2 and 2, 3, 0, so the diagonal joins corners 0
            // and 2. The rotation alternates between 0 and 1 as on a chessboard.
            box.Rotate((row + column) % 2);
            for (const int first : {0, 2})
                cells.push_back(CellOf({box.PointAt(first), box.PointAt(first + 1), box.PointAt(first + 2)}, expand));
        }
    }
    return cells;
}

// The points chosen so far, in square buckets about as many as the points asked for, so that the nearest to a
// candidate is found among a few instead of all.
class PointBuckets {
public:
    PointBuckets(const IntRect& frame, int count) : m_origin(frame.left, frame.top)
    {
        const qint64 width = std::max(frame.Width(), 1);
        const qint64 height = std::max(frame.Height(), 1);
        const qint64 limit = 4 * qint64(std::max(count, 1));
        // For 100 points in 1000 by 1000 the square root gives buckets of 100. The other terms
        // hold down the number of buckets in long thin frames: 10000 by 1 with 100 points would
        // get a size of 10, but the limit of 400 raises it to 25.
        m_size = std::max({qint64(std::ceil(std::sqrt(double(width) * double(height) / std::max(count, 1)))),
                           (width + limit - 1) / limit, (height + limit - 1) / limit, qint64(1)});
        // One more than the quotient, so that a point on the far edge still has a column of its
        // own.
        m_columns = width / m_size + 1;
        m_rows = height / m_size + 1;
        m_buckets.resize(size_t(m_columns * m_rows));
    }

    void Add(const QPoint& point) { m_buckets[size_t(IndexOf(point))].push_back(point); }

    // The square of the distance to the nearest point, the largest double without any.
    double NearestGap(const QPoint& candidate) const
    {
        const qint64 column = ColumnOf(candidate);
        const qint64 row = RowOf(candidate);
        double gap = std::numeric_limits<double>::max();
        // Searches in square rings around the candidate's bucket, growing until no farther bucket
        // can hold a nearer point.
        for (qint64 ring = 0; ring <= std::max(m_columns, m_rows); ++ring) {
            // Buckets of this ring and beyond lie at least this far away.
            const double reach = double(std::max(ring - 1, qint64(0))) * double(m_size);
            // With buckets of 100, ring 2 starts at least 100 away, so a gap of 80 squared ends
            // the search there. Rings 0 and 1 have a reach of 0, so both are searched unless a
            // point coincides with the candidate.
            if (gap <= reach * reach)
                break;
            for (qint64 y = row - ring; y <= row + ring; ++y) {
                if (y < 0 || y >= m_rows)
                    continue;
                const bool wholeRow = y == row - ring || y == row + ring;
                // The top and bottom rows of a ring are walked in full. Rows between them visit
                // just the two end columns, hence the step of twice the ring, because the inner
                // buckets belong to earlier rings.
                for (qint64 x = column - ring; x <= column + ring; x += wholeRow ? 1 : 2 * std::max(ring, qint64(1))) {
                    if (x < 0 || x >= m_columns)
                        continue;
                    for (const QPoint& point : m_buckets[size_t(y * m_columns + x)])
                        gap = std::min(gap, CDoublePoint(candidate - point).LengthSquared());
                }
            }
        }
        return gap;
    }

private:
    qint64 ColumnOf(const QPoint& point) const
    {
        // The subtraction is done in 64 bits so that distant coordinates cannot overflow. Clamping
        // puts points outside the frame into the border buckets, so the index stays valid.
        return std::clamp((qint64(point.x()) - m_origin.x()) / m_size, qint64(0), m_columns - 1);
    }
    qint64 RowOf(const QPoint& point) const
    {
        return std::clamp((qint64(point.y()) - m_origin.y()) / m_size, qint64(0), m_rows - 1);
    }
    qint64 IndexOf(const QPoint& point) const { return RowOf(point) * m_columns + ColumnOf(point); }

    QPoint m_origin;
    qint64 m_size = 1;
    qint64 m_columns = 1;
    qint64 m_rows = 1;
    std::vector<std::vector<QPoint>> m_buckets;
};

// Distinct points inside the frame. The same seed gives the same points everywhere.
std::vector<QPoint> RandomPoints(const IntRect& frame, int count, int seed)
{
    std::mt19937 random(seed);
    // A plain remainder is used because the results of the standard distributions may differ
    // between libraries. An extent of 10 from 0 gives 1 to 9, strictly inside the frame; an extent
    // of 1 or less gives start + 1.
    const auto within = [&](int start, int extent) {
        return start + 1 + static_cast<int>(random() % std::max(extent - 1, 1));
    };
    std::vector<QPoint> points;
    PointBuckets buckets(frame, count);
    for (int i = 0; i < count; ++i) {
        QPoint best;
        double bestGap = 0;
        for (int attempt = 0; attempt < kCandidates; ++attempt) {
            // Braces guarantee that x is drawn before y. As arguments in parentheses the two draws
            // could happen in either order, and the same seed could give other points.
            const QPoint candidate{within(frame.left, frame.Width()), within(frame.top, frame.Height())};
            const double gap = buckets.NearestGap(candidate);
            if (gap > bestGap) {
                best = candidate;
                bestGap = gap;
            }
        }
        // A gap of 0 means that a candidate coincides with a chosen point. If this holds for all
        // candidates of a round, nothing is added, so the result can be shorter than asked for.
        if (bestGap > 0) {
            points.push_back(best);
            buckets.Add(best);
        }
    }
    return points;
}

std::vector<Cell> RandomTriangles(const IntRect& frame, int count, int seed, int expand)
{
    // The frame is two triangles; a point on it adds one and a point inside it two.
    const int perSide = static_cast<int>(std::sqrt(count / 4));
    // The division rounds so that the total does not fall short. For 100 triangles there are 5
    // points per side and (100 - 20 - 1) / 2 = 39 inside, which makes 2 + 20 + 78 = 100.
    std::vector<QPoint> points = RandomPoints(frame, (count - 4 * perSide - 1) / 2, seed);
    const auto corners = CDoubleRect(frame).GetCorners();
    // The points divide each side evenly and leave out the corners, which the frame already
    // supplies: 5 points lie at sixths of the side.
    for (size_t side = 0; side < 4; ++side) {
        for (int i = 1; i <= perSide; ++i)
            points.push_back(Lerp(corners[side], corners[(side + 1) % 4], i / (perSide + 1.0)).ToPoint());
    }
    const CCDT mesh(frame, points);
    std::vector<Cell> cells;
    for (const CPolygon& triangle : mesh.GetTriangles())
        cells.push_back(CellOf(triangle, expand));
    return cells;
}

// Each cell is what lies nearest to one random point.
std::vector<Cell> RandomPolygons(const IntRect& frame, int count, int seed, int expand)
{
    // So far out that its corners are nowhere the nearest points.
    CDoubleRect surround = frame;
    // The line halfway between a site and one of these corners lies farther from the site than the
    // frame's diagonal, so it misses the frame and MakeCells drops it.
    surround.Inflate(2 * surround.GetSize().Length());
    const CCDT mesh(surround.RoundedToInt(), RandomPoints(frame, count, seed));
    // Collects the sides of a cell from the triangles around its site. The map also yields the
    // cells by x and then y, whatever the order of the triangles.
    std::map<std::pair<int, int>, Cell> bySite;
    for (const CPolygon& triangle : mesh.GetTriangles()) {
        for (int i = 0; i < 3; ++i) {
            const QPoint& site = triangle.PointAt(i);
            if (!CDoubleRect(frame).PtInRect(site))
                continue;
            // Only the edge to the next corner is used. The triangle across that edge runs along
            // it the other way and supplies the neighbour's side, so each pair of neighbours gives
            // one side to either cell.
            const CDoublePoint towards = site - triangle.PointAt(i + 1);
            const CDoublePoint normal = towards / towards.Length();
            Cell& cell = bySite[{site.x(), site.y()}];
            cell.centre = site;
            // The side is the line halfway to the neighbour, pushed outwards by the growth. For a
            // site at (0, 0), a neighbour at (10, 0) and a growth of 2, it passes through (7, 0)
            // with the normal (-1, 0).
            cell.sides.push_back({cell.centre - towards / 2 - normal.Scaled(expand), normal});
        }
    }
    std::vector<Cell> cells;
    for (auto& entry : bySite)
        cells.push_back(std::move(entry.second));
    return cells;
}

void Order(std::vector<Cell>& cells, const CDoubleRect& frame, const QSize& bands, const BreakSettings& settings)
{
    // An order outside the table, negative ones included, means a shuffle. It is written out
    // because the result of std::shuffle may differ between libraries.
    if (settings.order < 0 || settings.order >= BreakSettings::kRandomOrder) {
        std::mt19937 random(settings.orderSeed);
        for (size_t left = cells.size(); left > 1; --left)
            std::swap(cells[left - 1], cells[random() % left]);
        return;
    }
    const Sweep& sweep = kSweeps[settings.order];
    std::ranges::stable_sort(cells, {}, [&](const Cell& cell) {
        // The place is measured in bands: a centre at 150 in a frame 300 wide with 3 bands is at
        // 1.5, in band 1. Both coordinates are floored before they are combined, so cells of a
        // diagonal share one number. Ties keep the order of the generator.
        const CDoublePoint place = (cell.centre - frame.GetTopLeft()).DivideByPoint(frame.GetSize()) *
                                   CDoublePoint(bands.width(), bands.height());
        return std::pair(CDoublePoint(std::floor(place.x), std::floor(place.y)).Dot(sweep.across),
                         place.Dot(sweep.along));
    });
}

// Clips to one side of a line.
class Clipper {
public:
    explicit Clipper(const HalfPlane& side) : m_side(side) {}

    void Add(const OutlineEdge& edge)
    {
        // A Bézier curve stays within the hull of its control points, so an edge with all of them
        // on one side needs no cutting.
        const auto isInside = [&](const CDoublePoint& point) { return IsInside(point); };
        if (std::ranges::all_of(edge.points, isInside))
            m_kept.push_back(edge);
        else if (std::ranges::any_of(edge.points, isInside))
            Cut(edge);
    }

    Outline Finish()
    {
        // Closes each fill along the line. Sorted along it, the crossings alternate between
        // entering and leaving the fill, so crossings at 10, 40, 60 and 90 give edges from 10 to
        // 40 and from 60 to 90. This relies on fills that were closed before the cut.
        for (auto& [fill, crossings] : m_crossings) {
            std::ranges::sort(crossings, {}, [&](const CDoublePoint& point) { return point.Cross(m_side.normal); });
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)
                m_kept.push_back({{crossings[i], crossings[i + 1]}, {.fill0 = fill}});
        }
        return std::move(m_kept);
    }

private:
    // The line is moved by a hair in a fixed direction, so that an edge along it falls to exactly one of the two
    // cells that share it.
    bool IsInside(const CDoublePoint& point) const { return Depth(point) > 0; }
    // For a point on a shared line, the normal (1, 0) gives a depth of 0.0001, inside, and the
    // opposite normal (-1, 0) gives -0.0001, outside.
    double Depth(const CDoublePoint& point) const { return m_side.Depth(point + CDoublePoint(1e-4, 0.7e-4)); }

    // The depth of the curve's point at a parameter. Depth is affine, so it follows the curve's own polynomial over
    // the depths of the control points, which is far cheaper than finding the point first.
    class DepthAlong {
    public:
        DepthAlong(const Clipper& clipper, const CDoublePointArray& curve) : m_count(std::min<size_t>(curve.size(), 4))
        {
            for (size_t i = 0; i < m_count; ++i)
                m_depths[i] = clipper.Depth(curve[i]);
        }

        bool IsInsideAt(double t) const
        {
            // De Casteljau's scheme on plain numbers, in a copy because it overwrites them.
            std::array<double, 4> depths = m_depths;
            for (size_t count = m_count; count > 1; --count) {
                for (size_t i = 0; i + 1 < count; ++i)
                    depths[i] = std::lerp(depths[i], depths[i + 1], t);
            }
            return depths[0] > 0;
        }

    private:
        std::array<double, 4> m_depths{};
        size_t m_count;
    };

    static double FindCrossing(const DepthAlong& depth, double from, double to)
    {
        // Needs ends on different sides. Each halving keeps the starting side at one end and the
        // other side at the far end, and 40 of them narrow the parameter to about a millionth of a
        // millionth.
        const bool startsInside = depth.IsInsideAt(from);
        for (int step = 0; step < 40; ++step)
            (depth.IsInsideAt((from + to) / 2) == startsInside ? from : to) = (from + to) / 2;
        return to;
    }

    void Cut(const OutlineEdge& edge)
    {
        // A straight edge crosses the line at most once, so comparing its ends is enough. A cubic
        // can cross three times and is checked in steps.
        const int samples = edge.points.size() == 2 ? 1 : 64;
        const DepthAlong depth(*this, edge.points);
        bool inside = IsInside(edge.points.front());
        double from = 0;
        CDoublePoint start = edge.points.front();
        const auto endPart = [&](double to, const CDoublePoint& end) {
            CDoublePointArray part{start, end};
            edge.points.SplitBezier(part, from, to);
            // The ends are overwritten with the exact points so that consecutive parts join
            // without a gap, and meet the closing edges that Finish builds from the same crossing.
            part.front() = std::exchange(start, end);
            part.back() = end;
            if (inside)
                m_kept.push_back({std::move(part), edge.styles});
            from = to;
            inside = !inside;
        };
        for (int i = 1; i <= samples; ++i) {
            const double t = static_cast<double>(i) / samples;
            // The last step tests the real end point, as the next edge does with its first point.
            // A rounding difference between them would upset the pairing of crossings.
            if ((i == samples ? IsInside(edge.points.back()) : depth.IsInsideAt(t)) == inside)
                continue;
            const double crossing = FindCrossing(depth, t - 1.0 / samples, t);
            endPart(crossing, edge.points.PointAt(crossing));
            // After endPart, start is the crossing itself. It is noted for the fills on both sides
            // of the edge, and 0 stands for no fill.
            for (const int fill : {edge.styles.fill0, edge.styles.fill1}) {
                if (fill != 0 && edge.styles.Borders(fill))
                    m_crossings[fill].push_back(start);
            }
        }
        endPart(1, edge.points.back());
    }

    HalfPlane m_side;
    Outline m_kept;
    std::map<int, std::vector<CDoublePoint>> m_crossings;
};

} // namespace

std::vector<Cell> MakeCells(const IntRect& frame, const BreakSettings& settings, int expand)
{
    // For grids, columns and rows mean what they say. For the random methods, columns is the
    // number of cells and rows is the seed.
    const int count = std::clamp(settings.columns, 1, BreakSettings::kMaxCells);
    std::vector<Cell> cells;
    QSize bands;
    if (settings.method == BreakMethod::Grid || settings.method == BreakMethod::TriangleMesh) {
        // The rows are limited so that columns times rows stays within kMaxCells. Both are also
        // bounded by the frame's size, since corners closer than one unit would round to the same
        // point and leave a side without length.
        bands = QSize(count, std::clamp(settings.rows, 1, BreakSettings::kMaxCells / count))
                    .boundedTo(frame.ToQRect().size());
        cells = GridCells(frame, bands, settings.method == BreakMethod::TriangleMesh, expand);
    } else {
        cells = settings.method == BreakMethod::RandomTriangles
                    ? RandomTriangles(frame, count, settings.rows, expand)
                    : RandomPolygons(frame, std::max(count, kFewestRandomPolygons), settings.rows, expand);
        // Random cells have no rows, so they are sorted in a square of bands: 10 cells give 4 by
        // 4.
        bands = QSize(1, 1) * CeilToInt(std::sqrt(count));
    }
    // Nothing is cut along the frame, where the shape's own edges may run.
    const auto frameCorners = CDoubleRect(frame).GetCorners();
    for (Cell& cell : cells) {
        // A side with the whole frame at a depth of 0 or more removes nothing. Keeping it would do
        // harm: through the Clipper's small shift, edges exactly on the right or bottom border
        // would count as outside.
        std::erase_if(cell.sides, [&](const HalfPlane& side) {
            return std::ranges::all_of(frameCorners,
                                       [&](const CDoublePoint& corner) { return side.Depth(corner) >= 0; });
        });
    }
    Order(cells, frame, bands, settings);
    return cells;
}

Outline ClipOutline(const Outline& outline, std::span<const HalfPlane> sides)
{
    // A cell whose sides were all dropped covers the frame and takes the outline as it is.
    // Otherwise each pass closes the fills along its cut, so the next pass again starts from
    // closed fills.
    if (sides.empty())
        return outline;
    Clipper clipper(sides.front());
    for (const OutlineEdge& edge : outline)
        clipper.Add(edge);
    return ClipOutline(clipper.Finish(), sides.subspan(1));
}

} // namespace zanvo
