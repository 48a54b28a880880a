/*
 * Rectangles go in through `Add` and come out of `Take` as a few pieces, which also empties the
 * region. The tests use QRegion as an exact model to show that the pieces cover all that was added
 * and do not overlap.
 */
#include "player/display/DirtyRegion.h"

#include <gmock/gmock.h>

#include <QRegion>

namespace zanvo {

namespace {

QRegion RegionOf(const std::vector<TwipRect>& rects)
{
    QRegion region;
    for (const TwipRect& rect : rects)
        region += QRect(rect.xmin, rect.ymin, rect.Width(), rect.Height());
    return region;
}

int64_t AreaOf(const std::vector<TwipRect>& rects)
{
    int64_t area = 0;
    for (const TwipRect& rect : rects)
        area += int64_t(rect.Width()) * rect.Height();
    return area;
}

// The rectangles of a QRegion never overlap, so this counts each point once, while the sum over a
// plain list counts shared points twice.
int64_t AreaOf(const QRegion& region)
{
    int64_t area = 0;
    for (const QRect& rect : region)
        area += int64_t(rect.width()) * rect.height();
    return area;
}

} // namespace

TEST(DirtyRegion, KeepsAFewRectanglesThatNeverOverlap)
{
    // The fifth rectangle overlaps all four corners, and the sixth lies inside both the first and
    // the fifth.
    const std::vector<TwipRect> added{{0, 10, 0, 10},       {500, 510, 0, 10}, {0, 10, 500, 510},
                                      {500, 510, 500, 510}, {5, 505, 5, 505},  {8, 9, 8, 9}};
    DirtyRegion region;
    QRegion wanted;
    for (const TwipRect& rect : added) {
        region.Add(rect);
        wanted += QRect(rect.xmin, rect.ymin, rect.Width(), rect.Height());
    }
    const std::vector<TwipRect> pieces = region.Take();
    // A pixel painted twice would blend a translucent object twice where the picture is its own background.
    EXPECT_EQ(AreaOf(pieces), AreaOf(RegionOf(pieces)));
    // Only one direction is checked: pieces may cover more than was added, but not less.
    EXPECT_TRUE((wanted - RegionOf(pieces)).isEmpty());
    EXPECT_TRUE(region.Take().empty());
}

TEST(DirtyRegion, MergesOnlyWhatOverlapsUntilItMust)
{
    DirtyRegion region;
    region.Add({0, 100, 0, 100});
    region.Add({50, 150, 0, 100});
    region.Add({1000, 1010, 0, 10});
    EXPECT_THAT(region.Take(), testing::UnorderedElementsAre(TwipRect{0, 150, 0, 100}, TwipRect{1000, 1010, 0, 10}));

    // Five separate rectangles must be merged although none overlap.
    for (int i = 0; i < 5; ++i)
        region.Add({1000 * i, 1000 * i + 10, 0, 10});
    EXPECT_LE(region.Take().size(), 3u);
    // No width, so nothing to repaint.
    region.Add({0, 0, 0, 10});
    EXPECT_TRUE(region.Take().empty());
}

} // namespace zanvo
