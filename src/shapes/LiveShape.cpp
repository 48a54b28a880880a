/*
 * Compares live fills, lines and layers by value; the fills and lines of two layers must match one
 * by one in the same order.
 */
#include "shapes/LiveShape.h"

#include <algorithm>

namespace zanvo {

bool IsSameFill(const LiveFill& a, const LiveFill& b)
{
    // Each field counts whatever the kind, so fills that differ only in their matrix are not the
    // same.
    return a.kind == b.kind && a.color == b.color && a.smoothed == b.smoothed &&
           a.matrix.GetElements() == b.matrix.GetElements() &&
           std::ranges::equal(a.stops, b.stops,
                              [](const LiveGradientStop& x, const LiveGradientStop& y) {
                                  return x.ratio == y.ratio && x.color == y.color;
                              }) &&
           a.image == b.image;
}

bool IsSameLine(const LiveLine& a, const LiveLine& b)
{
    return a.width == b.width && a.color == b.color && a.dashes == b.dashes;
}

bool IsSameLayer(const LiveLayer& a, const LiveLayer& b)
{
    return a.edges == b.edges && std::ranges::equal(a.fills, b.fills, IsSameFill) &&
           std::ranges::equal(a.lines, b.lines, IsSameLine);
}

} // namespace zanvo
