/*
 * Checks how trace text reaches the debug panel, how its log is kept within bounds, and the limits
 * of the custom speed. Trace output and the preview settings outlive a panel, so the fixture
 * resets both after each test.
 */
#include "panels/PanelFixture.h"
#include "panels/script/DebugPage.h"
#include "stage/view/PreviewDownload.h"

namespace zanvo {
namespace {

class DebugPanel : public PanelFixture {
protected:
    ~DebugPanel() override
    {
        ClearTraceOutput();
        kOptionAutoShowDebug.Reset();
        GetPreviewDownload() = PreviewDownload();
    }

    CDebugPage& Open() { return OpenPanel<CDebugPage>(PanelId::Debug, {400, 300}); }
};

TEST_F(DebugPanel, TraceLinesEndInLineBreaksAndOldOnesGo)
{
    CDebugPage& page = Open();
    page.AppendTrace(u"one\ntwo"_qs);
    page.AppendTrace(u"three\r\n"_qs);
    page.AppendTrace(u"four  "_qs);
    // Each text ends in exactly one \r\n: a lone \n is converted, an existing line end is not
    // doubled, and the spaces after "four" are dropped.
    EXPECT_EQ(page.GetLogText(), u"one\r\ntwo\r\nthree\r\nfour\r\n");

    page.Clear();
    // With its \r\n a line takes 101 characters, so 400 of them make 40400, more than the log may
    // hold, and the oldest have to go.
    const QString line = QString(99, u'x') + u'\n';
    for (int i = 0; i < 400; ++i)
        page.AppendTrace(line);
    EXPECT_LE(page.GetLogText().size(), CDebugPage::kMaxLogLength);
    EXPECT_TRUE(page.GetLogText().startsWith(u'x'));
    EXPECT_TRUE(page.GetLogText().endsWith(u"x\r\n"));

    page.Clear();
    // A single text beyond the limit is cut to exactly the limit.
    page.AppendTrace(QString(40000, u'y'));
    EXPECT_EQ(page.GetLogText().size(), CDebugPage::kMaxLogLength);

    page.Clear();
    page.SetCapturing(false);
    // Text that arrives while capturing is off is lost, not held for later.
    page.AppendTrace(u"lost"_qs);
    page.SetCapturing(true);
    page.AppendTrace(u"kept"_qs);
    EXPECT_EQ(page.GetLogText(), u"kept\r\n");
}

TEST_F(DebugPanel, TraceBeforeThePanelIsShownWhenItOpens)
{
    kOptionAutoShowDebug.Set(false);
    WriteTraceOutput(u"first"_qs);
    WriteTraceOutput(u"second"_qs);
    EXPECT_EQ(workspace.FindPanel(PanelId::Debug), nullptr);
    EXPECT_EQ(Open().GetLogText(), u"first\r\nsecond\r\n");
}

TEST_F(DebugPanel, TheFirstTraceOpensThePanelWhenAutoShowIsOn)
{
    kOptionAutoShowDebug.Set(true);
    WriteTraceOutput(u"hello"_qs);
    auto* page = workspace.FindPanel<CDebugPage>(PanelId::Debug);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetLogText(), u"hello\r\n");
}

TEST_F(DebugPanel, TheCustomSpeedStaysWithinItsLimits)
{
    CDebugPage& page = Open();
    page.SetCustomSpeed(0);
    EXPECT_DOUBLE_EQ(GetPreviewDownload().customSpeed, 0.1);
    page.SetCustomSpeed(200000);
    EXPECT_DOUBLE_EQ(GetPreviewDownload().customSpeed, 100000);
}

} // namespace
} // namespace zanvo
