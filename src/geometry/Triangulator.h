#pragma once

#include "geometry/DoubleRect.h"
#include "geometry/Polygon.h"

#include <list>
#include <optional>

namespace zanvo {

// Positive when the point lies inside the circle through a, b and c, which run anticlockwise on screen.
double InCircle(const QPoint& point, const QPoint& a, const QPoint& b, const QPoint& c);

struct LineSegment {
    QPoint from;
    QPoint to;
};

// A constrained Delaunay triangulation of a rectangle.
class CCDT {
public:
    // The frame must have an area; points outside it are left out. The constraints become edges of triangles,
    // divided where they cross each other.
    CCDT(const IntRect& frame, std::span<const QPoint> points, std::vector<LineSegment> constraints = {});
    CCDT(const CCDT&) = delete;
    CCDT& operator=(const CCDT&) = delete;

    const std::list<CPolygon>& GetTriangles() const { return m_triangles; }

private:
    struct Side {
        CPolygon* triangle;
        int index;
    };

    // Keeps the triangle and tells it where it is kept.
    CPolygon& AddTriangle(CPolygon triangle);
    CPolygon* Locate(const QPoint& point);
    void InsertPoint(const QPoint& point);
    void InsertConstraint(const LineSegment& constraint);
    void RestoreDelaunay(const std::vector<LineSegment>& constraints);
    std::optional<Side> FindSide(const LineSegment& segment);

    std::list<CPolygon> m_triangles;
};

} // namespace zanvo
