/*
 * Checks three small widgets by their state and by the pixels they paint. The progress bar and the
 * preview are given a fixed size first, so that the expected columns and rows can be worked out by
 * hand. The link tests send real mouse clicks and catch the opened address inside the process, so
 * no browser starts.
 */
#include "framework/controls/Links.h"
#include "producer/controls/ImagePreview.h"
#include "producer/controls/TextProgressCtrl.h"
#include "support/TestSupport.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

namespace zanvo {
namespace {

TEST(TextProgressCtrl, TheBarCoversItsShareOfTheWidth)
{
    CTextProgressCtrl progress;
    progress.resize(201, 20);
    // Percentages are held to 0 to 100 and the width is cut to whole pixels: 50% of 201 is 100.5
    // and gives 100, and 0.4% is 0.8 and gives 0.
    const std::pair<float, int> cases[] = {{150, 201}, {-5, 0}, {50, 100}, {100, 201}, {0.4f, 0}};
    for (const auto& [percent, width] : cases) {
        progress.SetPercent(percent);
        EXPECT_EQ(progress.BarWidth(), width) << percent;
    }
    progress.SetPercent(50);
    progress.SetText(u"50.00%"_qs);
    const QImage shown = progress.grab().toImage();
    const QColor bar = progress.palette().color(QPalette::Highlight);
    // A bar 100 pixels wide ends at column 99, so column 100 is the first outside it.
    EXPECT_EQ(shown.pixelColor(99, 18), bar);
    EXPECT_NE(shown.pixelColor(100, 18), bar);
}

TEST(ImagePreview, APictureIsReducedToFitAndCentred)
{
    CImagePreview preview;
    preview.resize(100, 80);
    EXPECT_TRUE(preview.GetShownImage().isNull());
    QImage frame(200, 80, QImage::Format_RGB32);
    frame.fill(Qt::red);
    preview.SetImage(frame);
    const QImage& shown = preview.GetShownImage();
    ASSERT_EQ(shown.size(), QSize(100, 80));
    const QColor face = preview.palette().color(QPalette::Button);
    // The frame is halved to 100 x 40, which leaves 20 rows of the button colour above and below:
    // the picture fills rows 20 to 59.
    EXPECT_EQ(shown.pixelColor(50, 10), face);
    EXPECT_EQ(shown.pixelColor(50, 40), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(50, 70), face);
}

TEST(LinkLabel, OpensItsTargetAndIsThenDrawnAsVisited)
{
    // Stands in for the desktop: this widget has a slot that takes an address.
    QTextBrowser desktop;
    QSignalSpy opened(&desktop, &QTextBrowser::highlighted);
    // Qt calls the handler by its name through the meta-object, which works for a signal too, so
    // the spy receives the address.
    QDesktopServices::setUrlHandler(u"https"_qs, &desktop, "highlighted");
    CLinkLabel link(u"call support"_qs);
    link.SetURL(u"https://support.example/?subject=x"_qs);
    EXPECT_EQ(link.text(), u"call support");
    EXPECT_EQ(link.size(), link.sizeHint());
    EXPECT_EQ(link.TextColour(), QColor(0, 70, 255));
    QTest::mouseClick(&link, Qt::LeftButton);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened[0][0].toUrl(), QUrl(u"https://support.example/?subject=x"_qs));
    EXPECT_TRUE(link.IsVisited());
    EXPECT_FALSE(link.IsHovering());
    EXPECT_EQ(link.TextColour(), QColor(150, 150, 150));
    // URL handlers are global to the process, so this one is removed before the widget behind it
    // is destroyed.
    QDesktopServices::unsetUrlHandler(u"https"_qs);
}

TEST(LinkLabel, TextAndTargetStandInForEachOther)
{
    const CLinkLabel bare({}, u"https://example.org"_qs);
    EXPECT_EQ(bare.text(), u"https://example.org");
    const CLinkLabel named(u"https://example.net"_qs);
    EXPECT_EQ(named.GetURL(), u"https://example.net");

    CLinkLabel empty;
    empty.resize(40, 10);
    const QImage shown = empty.grab().toImage();
    // With neither text nor target the link still paints its bottom row, 9 of 0 to 9, in the link
    // colour, but a click visits nothing.
    EXPECT_EQ(shown.pixelColor(20, 9), QColor(0, 70, 255));
    EXPECT_NE(shown.pixelColor(20, 4), QColor(0, 70, 255));
    QTest::mouseClick(&empty, Qt::LeftButton);
    EXPECT_FALSE(empty.IsVisited());
}

} // namespace
} // namespace zanvo
