/*
 * Draws through an off-screen buffer into a small image and inspects single pixels. The buffer
 * copies back when it is destroyed, so each test closes its scope before looking at the target.
 */
#include "platform/MemDC.h"

#include <gtest/gtest.h>

namespace zanvo {
namespace {

TEST(MemDC, DrawsInTargetCoordinatesAndCopiesBackOnlyWhenAsked)
{
    for (const bool copyBack : {false, true}) {
        QImage target(8, 8, QImage::Format_RGB32);
        target.fill(Qt::white);
        {
            QPainter painter(&target);
            CMemDC buffer(painter, QRect(2, 3, 2, 2), copyBack);
            // The fill is 6 wide but the buffer covers only columns 2 and 3, so column 4 stays
            // white. Buffer pixel (0, 0) is target pixel (2, 3).
            buffer.fillRect(2, 3, 6, 1, Qt::red);
            EXPECT_EQ(buffer.Image().pixelColor(0, 0), QColor(Qt::red));
        }
        EXPECT_EQ(target.pixelColor(2, 3), QColor(copyBack ? Qt::red : Qt::white));
        EXPECT_EQ(target.pixelColor(4, 3), QColor(Qt::white));
    }
}

TEST(MemDC, TheCopyReplacesTheTargetsPixelsRatherThanBlendingOverThem)
{
    QImage target(4, 4, QImage::Format_ARGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        CMemDC buffer(painter, QRect(0, 0, 4, 4));
        buffer.fillRect(0, 0, 2, 4, QColor(0, 0, 255, 128));
    }
    EXPECT_EQ(target.pixelColor(0, 0).alpha(), 128);
    EXPECT_EQ(target.pixelColor(3, 0).alpha(), 0);
}

TEST(MemDC, MakeRectCoversWidthByHeightFromTheCorner)
{
    QRect rect;
    MakeRect(rect, 2, 3, 4, 5);
    // QRect's corner points are inclusive: 2 + 4 - 1 = 5 and 3 + 5 - 1 = 7.
    EXPECT_EQ(rect, QRect(QPoint(2, 3), QPoint(5, 7)));
    MakeRect(rect, -1, 0, 0, 0);
    EXPECT_TRUE(rect.isEmpty());
}

} // namespace
} // namespace zanvo
