#pragma once

#include "geometry/DoubleRect.h"

#include <array>

class QPainter;
class QTransform;

namespace zanvo {

class CArchive;

// A transform of row vectors: a b 0 / c d 0 / tx ty 1. Only FitQuad fills the third column otherwise.
class CMatrix3 {
public:
    using Elements = std::array<double, 9>;

    constexpr CMatrix3() = default;
    constexpr CMatrix3(double a, double b, double c, double d, double tx, double ty) : m_e{a, b, 0, c, d, 0, tx, ty, 1}
    {
    }
    constexpr CMatrix3(double a, double b, double u, double c, double d, double v, double tx, double ty, double w)
        : m_e{a, b, u, c, d, v, tx, ty, w}
    {
    }

    // Stands for "no matrix"; see IsWZero.
    static constexpr CMatrix3 Invalid() { return {1, 0, 0, 0, 1, 0, 0, 0, 0}; }
    static constexpr CMatrix3 Translation(const CDoublePoint& offset) { return {1, 0, 0, 1, offset.x, offset.y}; }
    static constexpr CMatrix3 Scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    static CMatrix3 Rotation(double degrees);

    constexpr double A() const { return m_e[0]; }
    constexpr double B() const { return m_e[1]; }
    constexpr double C() const { return m_e[3]; }
    constexpr double D() const { return m_e[4]; }
    constexpr double Tx() const { return m_e[6]; }
    constexpr double Ty() const { return m_e[7]; }
    constexpr const Elements& GetElements() const { return m_e; }
    void SetElements(const Elements& elements) { m_e = elements; }
    void SetIdentity() { *this = {}; }

    bool IsEqual(const CMatrix3& other, double tolerance = kEpsilon) const;
    bool operator==(const CMatrix3& other) const { return IsEqual(other); }
    bool IsIdentity() const { return IsEqual({}); }
    bool IsNotIdentity() const { return !IsIdentity(); }
    constexpr bool IsWZero() const { return IsAlmostZero(m_e[8]); }
    constexpr bool IsProjective() const { return m_e[2] != 0 || m_e[5] != 0; }
    constexpr bool HasRotationOrSkew() const { return !IsAlmostZero(B()) || !IsAlmostZero(C()); }
    double Determinant() const;
    bool IsSingular() const { return IsAlmostZero(Determinant()); }

    // This transform first, then the other.
    [[nodiscard]] CMatrix3 Concatenated(const CMatrix3& other) const;
    CMatrix3& Concatenate(const CMatrix3& other) { return *this = Concatenated(other); }
    // The identity for a singular matrix.
    [[nodiscard]] CMatrix3 GetInverse() const;

    CDoublePoint TransformPoint(const CDoublePoint& point) const;
    // The linear part alone.
    CDoublePoint TransformVector(const CDoublePoint& vector) const;
    CDoublePoint InverseTransformPoint(const CDoublePoint& point) const { return GetInverse().TransformPoint(point); }
    void MapPoints(std::span<CDoublePoint> points) const;
    CDoubleRect TransformRect(const CDoubleRect& rect) const;
    CDoubleRect InverseTransformRect(const CDoubleRect& rect) const { return GetInverse().TransformRect(rect); }

    constexpr CDoublePoint GetTranslation() const { return {Tx(), Ty()}; }
    void SetTranslation(const CDoublePoint& offset);
    void SetTranslation(double x, double y) { SetTranslation({x, y}); }
    void Translate(const CDoublePoint& offset) { SetTranslation(GetTranslation() + offset); }

    // The lengths of the two axis vectors.
    CDoublePoint GetScale() const;
    // The directions of the two axis vectors in degrees; a plain turn by a gives (a, a + 90).
    CDoublePoint GetAxisAngles() const;
    void SetScaleKeepAngles(double x, double y) { SetScaleAndAngles({x, y}, GetAxisAngles()); }
    void SetScaleKeepAngles(const CDoublePoint& scale) { SetScaleKeepAngles(scale.x, scale.y); }
    void SetUniformScale(double scale) { SetScaleKeepAngles(scale, scale); }
    void SetAxisAngles(double x, double y) { SetScaleAndAngles(GetScale(), {x, y}); }
    void SetScaleAndAngles(const CDoublePoint& scale, const CDoublePoint& angles);
    void SetFromParts(const CDoublePoint& translation, const CDoublePoint& scale, const CDoublePoint& angles);

    void SetRectToRect(const CDoubleRect& from, const CDoubleRect& to);
    // False, and nothing changes, when the source points lie on one line.
    bool SetFromThreePoints(std::span<const CDoublePoint> from, std::span<const CDoublePoint> to);
    // The affine compromise between four pairs of points.
    void SetFromFourPoints(std::span<const CDoublePoint> from, std::span<const CDoublePoint> to);
    // The projective map that meets all four pairs; false, and nothing changes, when there is none.
    bool FitQuad(std::span<const CDoublePoint> from, std::span<const CDoublePoint> to);

    // The rectangle is in twips, the painter in pixels.
    void DrawRectangle(QPainter& painter, const CDoubleRect& rect) const;
    void DrawEllipse(QPainter& painter, const CDoubleRect& rect) const;
    QTransform ToQTransform() const;

    void Serialize(CArchive& archive);

private:
    Elements m_e{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // An axis scaled to nothing has no direction of its own; it gets this one back when it grows again.
    CDoublePoint m_lastAngles{0, 90};
};

} // namespace zanvo
