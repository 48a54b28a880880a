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
            buffer.fillRect(2, 3, 6, 1, Qt::red);
            EXPECT_EQ(buffer.Image().pixelColor(0, 0), QColor(Qt::red));
        }
        EXPECT_EQ(target.pixelColor(2, 3), QColor(copyBack ? Qt::red : Qt::white));
        EXPECT_EQ(target.pixelColor(4, 3), QColor(Qt::white));
    }
}

} // namespace
} // namespace zanvo
