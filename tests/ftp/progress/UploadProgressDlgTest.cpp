/*
 * Checks how the upload window writes sizes, how its rows and overall percentage follow reported
 * values, and what closing it does. Rows are added first, FillList then shows them, and OnProgress
 * is fed by row number with a byte count or one of two CUploadWorker values for done and failed.
 * Row numbers stay as AddRow gave them, although done rows leave the visible list, so list
 * positions shift while row numbers do not.
 */
#include "ftp/progress/UploadProgressDlg.h"

#include "ftp/engine/UploadEngine.h"
#include "ftp/engine/UploadTexts.h"
#include "ftp/progress/TransferAnimation.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTreeWidget>

namespace zanvo {
namespace {

TEST(UploadProgressDlg, SizesAreDecimalWithTruncatedTenths)
{
    // Units step at 1000, not 1024. 999999 bytes must give 999.9 KB, since rounding would show
    // 1000.0 KB, and 2550000 is cut to 2.5 MB.
    const struct {
        int64_t bytes;
        const char16_t* text;
    } cases[] = {
        {0, u"0 B  "},         {999, u"999 B  "},    {1000, u"1.0 KB"},
        {999999, u"999.9 KB"}, {1000000, u"1.0 MB"}, {2550000, u"2.5 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSize(c.bytes), c.text);
}

class UploadProgressDlgTest : public testing::Test {
protected:
    QTreeWidget& List() { return *dialog.findChild<QTreeWidget*>(); }
    QStringList ListedNames()
    {
        QStringList names;
        for (int i = 0; i < List().topLevelItemCount(); ++i)
            names.append(List().topLevelItem(i)->text(0));
        return names;
    }

    // The dialog is given the engine's address, so the engine is declared first: it is built
    // before the dialog and destroyed after it.
    CFtpUploadEngine engine;
    CUploadProgressDlg dialog{&engine};
};

TEST_F(UploadProgressDlgTest, RowsFollowTheirValuesAndDoneRowsLeaveTheList)
{
    // The sizes add up to 4000, the divisor of the overall percentages below. Mode 1 is shown as
    // ASCII and mode 2 as binary.
    dialog.AddRow(u"empty.txt"_qs, 0, 1);
    dialog.AddRow(u"fails.swf"_qs, 1000, 2);
    dialog.AddRow(u"page.htm"_qs, 3000, 1);
    dialog.FillList();
    EXPECT_EQ(List().topLevelItem(1)->text(1), u"1.0 KB");
    EXPECT_EQ(List().topLevelItem(1)->text(2), IDS_FTP_MODE_BINARY.Text());
    EXPECT_EQ(List().topLevelItem(2)->text(2), IDS_FTP_MODE_ASCII.Text());
    EXPECT_EQ(dialog.StateText(2), IDS_FTP_STATE_QUEUED.Text());

    EXPECT_EQ(dialog.OnProgress(0, 0), 0);
    EXPECT_EQ(dialog.StateText(0), u"50%"); // nothing to count in an empty file
    dialog.OnProgress(0, CUploadWorker::kDoneValue);
    EXPECT_EQ(ListedNames(), (QStringList{u"fails.swf"_qs, u"page.htm"_qs}));

    dialog.OnProgress(1, 500);
    dialog.OnProgress(2, 1500);
    EXPECT_EQ(dialog.StateText(1), u"50%");
    EXPECT_EQ(dialog.OverallPercent(), 2000 * 100 / 4000);
    // A failed row stays with its state, and its bytes no longer count.
    dialog.OnProgress(1, CUploadWorker::kErrorValue);
    // The finished empty.txt has left the list, so row 1 now stands at list position 0.
    EXPECT_EQ(List().topLevelItem(0)->text(3), IDS_FTP_STATE_ERROR.Text());
    // The failed row's 500 bytes are taken out of the sum, but its size stays in the total: 1500
    // of 4000 is 37 percent after truncation.
    EXPECT_EQ(dialog.OverallPercent(), 1500 * 100 / 4000);
    dialog.OnProgress(2, CUploadWorker::kDoneValue);
    EXPECT_EQ(ListedNames(), QStringList{u"fails.swf"_qs});
    EXPECT_EQ(dialog.OverallPercent(), 3000 * 100 / 4000);

    // A row outside the upload changes nothing.
    EXPECT_EQ(dialog.OnProgress(7, 10), -1);
    EXPECT_EQ(dialog.OnProgress(-1, 10), -1);
    EXPECT_EQ(dialog.OverallPercent(), 75);
}

TEST_F(UploadProgressDlgTest, PercentagesOfLargeFilesStayInRange)
{
    // A size times 100 is 90,000,000,000, too much for 32 bits. Together 1349 of 1800 million
    // bytes are sent, 74.9 percent, which is cut to 74.
    const int64_t size = 900'000'000;
    dialog.AddRow(u"a.bin"_qs, size, 2);
    dialog.AddRow(u"b.bin"_qs, size, 2);
    dialog.FillList();
    dialog.OnProgress(0, 899'000'000);
    dialog.OnProgress(1, 450'000'000);
    EXPECT_EQ(dialog.StateText(0), u"99%");
    EXPECT_EQ(dialog.StateText(1), u"50%");
    EXPECT_EQ(dialog.OverallPercent(), 74);
}

TEST_F(UploadProgressDlgTest, ClosingStopsTheUploadAndLeavesTheWindowToTheEngine)
{
    dialog.AddRow(u"a.bin"_qs, 10, 2);
    dialog.FillList();
    dialog.show();
    EXPECT_TRUE(dialog.Animation()->IsPlaying());
    const int frame = dialog.Animation()->Frame();
    // The frame changes while events are processed, so the loop keeps pumping them. The ten-second
    // limit turns a stalled animation into a failed check instead of an endless loop.
    QDeadlineTimer deadline(10000);
    while (dialog.Animation()->Frame() == frame && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_NE(dialog.Animation()->Frame(), frame);

    dialog.close();
    EXPECT_TRUE(engine.Finished());
    EXPECT_TRUE(dialog.isVisible());
    // In a Qt dialog the Escape key leads to reject() and not to close(), so both ways out must
    // leave the window open.
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
} // namespace zanvo
