#pragma once

#include "geometry/DoublePoint.h"

namespace zanvo {

// A point or vector in space. A component that is not finite is stored as 0.
class CDouble3DPoint {
public:
    double x = 0;
    double y = 0;
    double z = 0;

    CDouble3DPoint() = default;
    CDouble3DPoint(double xValue, double yValue, double zValue) { Set(xValue, yValue, zValue); }

    void Set(double xValue, double yValue, double zValue);
    void Scale(double factor) { *this = *this * factor; }

    CDouble3DPoint operator+(const CDouble3DPoint& other) const { return {x + other.x, y + other.y, z + other.z}; }
    CDouble3DPoint operator-(const CDouble3DPoint& other) const { return {x - other.x, y - other.y, z - other.z}; }
    CDouble3DPoint operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
    CDouble3DPoint& operator-=(const CDouble3DPoint& other) { return *this = *this - other; }
    bool operator==(const CDouble3DPoint&) const = default;

    double Dot(const CDouble3DPoint& other) const { return x * other.x + y * other.y + z * other.z; }
    double Length() const { return std::sqrt(Dot(*this)); }

    [[nodiscard]] CDouble3DPoint RotatedX(double degrees) const;
    [[nodiscard]] CDouble3DPoint RotatedY(double degrees) const;
    [[nodiscard]] CDouble3DPoint RotatedZ(double degrees) const;

    // A vector that turns round when the camera passes over its target.
    static CDouble3DPoint FlipDirection(const CDouble3DPoint& target, const CDouble3DPoint& position);
    // Onto the plane z = 0, seen from (0, 0, eyeDistance).
    CDoublePoint ProjectFromEye(double eyeDistance, bool perspective) const;
    CDoublePoint ProjectThroughCamera(const CDouble3DPoint& position, const CDouble3DPoint& target, double roll,
                                      double zoom, bool perspective) const;
};

} // namespace zanvo
