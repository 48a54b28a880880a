/*
 * Turns a grid of pixels into closed outlines of straight edges along the borders of the ink.
 * AddPixelContours scans the cells row by row and has the tracer walk each border not met yet,
 * while the tracer notes the top sides that it passes. Holes are walked as well, and because all
 * edges carry fill 1, the even-odd rule leaves them empty.
 */
#include "shapes/ShapeRecords.h"

namespace zanvo {

namespace {

constexpr int kInk = 1;
// Clockwise on screen, starting to the right.
constexpr QPoint kSteps[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
// For each direction, the cell ahead and to the right of a grid point; the one before it lies ahead to the left.
constexpr QPoint kCellsAhead[] = {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}};

// Walks round the ink, keeping it on the right. Pixels that touch at a corner belong together.
class Tracer {
public:
    Tracer(const PixelGrid& grid, bool smooth) : m_grid(grid), m_smooth(smooth), m_topTraced(grid.cells.size()) {}

    // Every closed border somewhere heads right along the top of an ink cell, so checking top
    // sides finds them all. The ink test comes first because it keeps the index within the grid.
    bool StartsContour(const QPoint& cell) const
    {
        return At(cell) == kInk && At(cell - QPoint(0, 1)) != kInk && !m_topTraced[IndexOf(cell)];
    }

    CDoublePointArray Trace(const QPoint& start)
    {
        CDoublePointArray corners;
        QPoint point = start;
        int direction = 0;
        do {
            if (direction == 0)
                m_topTraced[IndexOf(point)] = true;
            point += kSteps[direction];
            const int left = (direction + 3) % 4;
            // Looking left before anything else is what joins pixels that touch only at a corner.
            if (At(point + kCellsAhead[left]) == kInk) {
                const int mark = At(point + kCellsAhead[(direction + 2) % 4]);
                // The cell in the notch decides how much of the corner is cut: mark 2 gives 0.5 of
                // a pixel, mark 3 gives 0.25.
                const double cut = m_smooth && (mark == 2 || mark == 3) ? std::ldexp(1, 1 - mark) : 0;
                corners.push_back(CDoublePoint(point) - CDoublePoint(kSteps[direction]).Scaled(cut));
                corners.push_back(CDoublePoint(point) + CDoublePoint(kSteps[left]).Scaled(cut));
                direction = left;
            } else if (At(point + kCellsAhead[direction]) != kInk) {
                corners.push_back(point);
                direction = (direction + 1) % 4;
            }
        } while (point != start || direction != 0);
        return corners;
    }

private:
    size_t IndexOf(const QPoint& cell) const { return static_cast<size_t>(cell.y()) * m_grid.width + cell.x(); }
    int At(const QPoint& cell) const
    {
        const bool inside = cell.x() >= 0 && cell.y() >= 0 && cell.x() < m_grid.width && cell.y() < m_grid.height;
        return inside && IndexOf(cell) < m_grid.cells.size() ? m_grid.cells[IndexOf(cell)] : 0;
    }

    const PixelGrid& m_grid;
    bool m_smooth;
    std::vector<bool> m_topTraced;
};

} // namespace

CDoubleRect CShapeRecords::AddPixelContours(const PixelGrid& grid, double scale, bool smooth)
{
    Tracer tracer(grid, smooth);
    const CDoublePoint topLeft(grid.origin.x(), -grid.origin.y());
    Outline outline;
    CDoubleRect bounds;
    for (int row = 0; row < grid.height; ++row) {
        for (int column = 0; column < grid.width; ++column) {
            if (!tracer.StartsContour({column, row}))
                continue;
            CDoublePointArray corners = tracer.Trace({column, row});
            // Rounding the corners before edges are made keeps the ends of neighbouring edges
            // identical.
            for (CDoublePoint& corner : corners)
                corner = (topLeft + corner).Scaled(scale).Round();
            bounds |= CDoubleRect::BoundsOfPoints(corners);
            // The first edge starts at the last corner, which closes the contour.
            for (size_t i = 0; i < corners.size(); ++i)
                outline.push_back({{corners[i == 0 ? corners.size() - 1 : i - 1], corners[i]}, {.fill0 = 1}, i == 0});
        }
    }
    AddOutline(outline);
    return bounds;
}

} // namespace zanvo
