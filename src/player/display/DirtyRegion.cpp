/*
 * Collects changed rectangles and hands them out as pieces that don't overlap. Add forces a merge
 * when a fourth rectangle arrives, so at most three are kept. Take goes on merging while that
 * saves area, then cuts from each rectangle what earlier ones already cover.
 */
#include "player/display/DirtyRegion.h"

#include <QRegion>

namespace zanvo {

namespace {

constexpr size_t kMaxRects = 3;

int64_t Area(const TwipRect& rect)
{
    return int64_t(rect.Width()) * rect.Height();
}

} // namespace

void DirtyRegion::Add(const TwipRect& rect)
{
    if (rect.IsEmpty() || Area(rect) == 0)
        return;
    m_rects.push_back(rect);
    MergeBestPair(m_rects.size() > kMaxRects);
}

// Merges the pair whose union adds the least area; unless forced, only if it saves some.
bool DirtyRegion::MergeBestPair(bool force)
{
    int64_t bestGrowth = force ? std::numeric_limits<int64_t>::max() : 0;
    size_t kept = 0;
    size_t merged = 0;
    for (size_t i = 0; i < m_rects.size(); ++i) {
        for (size_t j = i + 1; j < m_rects.size(); ++j) {
            // Two 10 by 10 squares that share a 5 by 10 strip have a union of 150, so the growth
            // is 150 - 100 - 100 = -50 and they merge unforced.
            const int64_t growth = Area(RectUnion(m_rects[i], m_rects[j])) - Area(m_rects[i]) - Area(m_rects[j]);
            if (growth < bestGrowth)
                std::tie(bestGrowth, kept, merged) = std::tuple(growth, i, j);
        }
    }
    // The second index of a pair is at least 1, so 0 means that no pair qualified.
    if (merged == 0)
        return false;
    m_rects[kept] = RectUnion(m_rects[kept], m_rects[merged]);
    m_rects.erase(m_rects.begin() + ptrdiff_t(merged));
    return true;
}

std::vector<TwipRect> DirtyRegion::Take()
{
    while (MergeBestPair(false)) {
    }
    std::vector<TwipRect> pieces;
    QRegion covered;
    for (const TwipRect& rect : std::exchange(m_rects, {})) {
        const QRect area(rect.xmin, rect.ymin, rect.Width(), rect.Height());
        for (const QRect& piece : QRegion(area) - covered)
            pieces.push_back({piece.x(), piece.x() + piece.width(), piece.y(), piece.y() + piece.height()});
        covered += area;
    }
    return pieces;
}

} // namespace zanvo
