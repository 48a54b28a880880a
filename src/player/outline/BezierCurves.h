#pragma once

#include "geometry/DoublePointArray.h"
#include "player/render/QuadCurve.h"

#include <functional>

namespace zanvo {

// The whole range of coordinates, in output units.
constexpr TwipRect kWholePlane{-kCoordinateLimit, kCoordinateLimit, -kCoordinateLimit, kCoordinateLimit};

// Hands over a segment of two to four points as lines and quadratics that stay within one unit of it inside
// `shown`. A part of a cubic whose control points all lie outside comes as the straight line between its ends: both
// wind alike around every point of `shown`, so a fill looks the same there, and splitting it finer would be wasted.
void ForEachQuadratic(const CDoublePointArray& segment, const std::function<void(const QuadCurve&)>& add,
                      const TwipRect& shown = kWholePlane);

// Cuts segments into the dashes and gaps of a pattern, which runs on from one segment to the next.
class DashWalker {
public:
    using Sink = std::function<void(const CDoublePointArray& part, bool isDash)>;

    // Entries at even positions are dashes. Another pattern starts anew; one without length is a solid line.
    void SetPattern(std::vector<int32_t> lengths);
    bool IsDashed() const { return !m_lengths.empty(); }
    void Restart();
    void Walk(const CDoublePointArray& segment, const Sink& add);

private:
    std::vector<int32_t> m_lengths;
    size_t m_entry = 0;
    double m_used = 0;
};

} // namespace zanvo
