/*
 * Chooses the next focus from screen bounds alone and returns an index into the caller's span. Tab
 * order sorts all bounds by a weighted position and wraps around, while an arrow key picks the
 * best-ranked candidate on its side and does not wrap.
 */
#include "player/input/FocusOrder.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace zanvo {

namespace {

// Strict comparison of a single edge keeps the starting rectangle itself from being a candidate.
bool LiesTowards(const TwipRect& rect, const TwipRect& from, PlayerKey arrow)
{
    switch (arrow) {
    case kKeyUp: return rect.ymax < from.ymax;
    case kKeyDown: return rect.ymax > from.ymax;
    case kKeyRight: return rect.xmax > from.xmax;
    case kKeyLeft: return rect.xmin < from.xmin;
    default: return false;
    }
}

// Lower is better.
std::tuple<bool, bool, int32_t> Rank(const TwipRect& rect, const TwipRect& from, PlayerKey arrow)
{
    const bool vertical = arrow == kKeyUp || arrow == kKeyDown;
    const bool inLine =
        vertical ? rect.xmin <= from.xmax && from.xmin <= rect.xmax : rect.ymin <= from.ymax && from.ymin <= rect.ymax;
    return {!inLine, !inLine && arrow == kKeyDown && rect.ymin > from.ymax, RectGap(rect, from)};
}

} // namespace

std::optional<size_t> NextInTabOrder(std::span<const TwipRect> bounds, std::optional<size_t> current, bool backwards)
{
    if (bounds.empty())
        return {};
    std::vector<size_t> order(bounds.size());
    std::iota(order.begin(), order.end(), 0);
    // The row weighs six times the column: (0, 100) scores 200 and precedes (300, 90) with 280.
    // Equal scores keep display order.
    std::ranges::stable_sort(order, {}, [&](size_t i) { return bounds[i].xmin / 3 + int64_t(bounds[i].ymin) * 2; });
    if (backwards)
        std::ranges::reverse(order);
    // An absent current matches no index, so the search ends at the front.
    const auto at = std::ranges::find(order, current);
    return at == order.end() || at + 1 == order.end() ? order.front() : at[1];
}

std::optional<size_t> NextInDirection(std::span<const TwipRect> bounds, const TwipRect& from, PlayerKey arrow)
{
    std::optional<size_t> best;
    for (size_t i = 0; i < bounds.size(); ++i) {
        if (LiesTowards(bounds[i], from, arrow) &&
            (!best || Rank(bounds[i], from, arrow) < Rank(bounds[*best], from, arrow)))
            best = i;
    }
    return best;
}

} // namespace zanvo
