#pragma once

#include "geometry/DoublePoint.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <optional>
#include <span>
#include <vector>

namespace zanvo {

// A closed polygon of whole points that knows its neighbours; edge i runs from vertex i to the next.
class CPolygon {
public:
    struct Vertex {
        QPoint point;
        // Of the edge that starts here: none for a line, one for a quadratic and two for a cubic curve.
        std::vector<QPoint> controlPoints = {};
        // The polygon on the other side of that edge, and the index of the edge there.
        CPolygon* partner = nullptr;
        int partnerIndex = 0;
        // Three value lists of that edge, filled by the polygon's owner: lists A, B and C.
        std::array<std::vector<std::int32_t>, 3> lists = {};
    };

    enum class Place { Inside, BeyondEdge, OnVertex };

    struct Location {
        Place place;
        int index;
    };

    // Where the owner keeps this polygon in its list; none until the owner sets it. A copy is in no list, and
    // assigning to a polygon leaves it where it is.
    std::optional<std::list<CPolygon>::iterator> listPosition;
    // Free for the owner; the operations below never touch them.
    std::array<std::int32_t, 2> userIntegers = {};
    // A list of the owner's that belongs to the whole polygon, not to a vertex: it stays as it is when the
    // vertices rotate.
    std::vector<std::int32_t> values;
    std::vector<Vertex> vertices;

    CPolygon() = default;
    // As many vertices at the origin, straight and without partners, for the user to place.
    explicit CPolygon(int count) : vertices(std::max(count, 0)) {}
    CPolygon(std::initializer_list<QPoint> points);
    CPolygon(const CPolygon& other) : userIntegers(other.userIntegers), values(other.values), vertices(other.vertices)
    {
    }
    CPolygon(CPolygon&& other) noexcept
        : userIntegers(other.userIntegers), values(std::move(other.values)), vertices(std::move(other.vertices))
    {
    }
    CPolygon& operator=(const CPolygon& other)
    {
        userIntegers = other.userIntegers;
        values = other.values;
        vertices = other.vertices;
        return *this;
    }
    CPolygon& operator=(CPolygon&& other) noexcept
    {
        userIntegers = other.userIntegers;
        values = std::move(other.values);
        vertices = std::move(other.vertices);
        return *this;
    }
    virtual ~CPolygon() = default;

    int GetCount() const { return static_cast<int>(vertices.size()); }
    // The index wraps round.
    const QPoint& PointAt(int index) const;

    // Whether every vertex lies inside the convex polygon or within the tolerance of one of its edges. True when
    // this polygon is empty.
    bool AreVerticesInside(std::span<const CDoublePoint> polygon, double tolerance) const;
    // The centre of the perimeter or, when asked for and this is a triangle, of the circle through its corners.
    QPoint GetCentre(bool circumcentre = false) const;
    // Moves every vertex the given number of places towards the end. False for an empty polygon.
    bool Rotate(int places);
    // For a convex polygon that runs anticlockwise on screen. A point on an edge is inside.
    Location LocatePoint(const QPoint& point) const;
    // Moves each corner outwards along its bisector.
    void Inflate(int distance);
};

} // namespace zanvo
