/*
 * Tests how script trace text and warnings reach a display and when counted errors interrupt a
 * preview. The fixture plays both receivers: it registers itself with the free functions under
 * test, which call back into it, and the tests then compare the lines and preview calls it
 * recorded. The display, preview and warning location are set through free functions and outlast a
 * single call, so the fixture sets them up before each test and clears them after it.
 */
#include "platform/HiddenMessages.h"
#include "swf/debug/ScriptWarnings.h"

#include "support/TestSupport.h"

namespace zanvo {
namespace {

class TraceOutputTest : public testing::Test, public TraceDisplay, public TracedPreview {
protected:
    TraceOutputTest()
    {
        // Old output goes before the display is set, because setting a display hands it the lines
        // kept while there was none, and they would land in this test's list.
        ClearTraceOutput();
        ClearWarningHistory();
        SetTraceDisplay(this);
        SetTracedPreview(this);
    }
    ~TraceOutputTest() override
    {
        // Both registrations point at this object, so they must end before it is destroyed.
        SetTraceDisplay(nullptr);
        SetTracedPreview(nullptr);
        SetLocation({}, {}, {});
    }

    static void SetLocation(const QString& statement, const QString& owner, const QString& context)
    {
        SetWarningStatement(statement);
        SetWarningOwner(owner);
        SetWarningContext(context);
    }

    void Append(const TraceEntry& entry) override { lines << entry.text; }
    void Clear() override { lines.clear(); }
    void BringToFront() override {}
    bool EchoesScripts() const override { return echo; }
    bool TracesActions() const override { return false; }
    void Suspend() override { preview += "suspend "; }
    void Resume() override { preview += "resume "; }
    void Stop() override { preview += "stop "; }

    QStringList lines;
    // Calls are appended in order, each with a trailing space, so one comparison checks both which
    // calls came and their sequence.
    QString preview;
    bool echo = false;
};

TEST_F(TraceOutputTest, AWarningIsWrittenOnceForEachStatement)
{
    // The two spaces after the subject are missing from the expected message: the name is trimmed
    // before it is quoted.
    const ScriptWarning warning{
        .messageId = int(ScriptProblem::NotFound), .subject = "ball  ", .referencedFrom = "/clip"};
    SetLocation("x = ball;", "Scene_1", "onLoad");
    ReportWarningEx(warning);
    ReportWarningEx(warning);
    EXPECT_EQ(lines, QStringList{"ERROR: Cannot find 'ball' in statement:\r\nScene_1::x = ball;\r\n"
                                 "Referenced from: \"/clip\""});
    // The same statement run from another event is another place.
    SetWarningContext("onEnterFrame");
    ReportWarningEx(warning);
    EXPECT_EQ(GetWarningStatement(), "x = ball;");
    EXPECT_EQ(GetWarningOwner(), "Scene_1");
    // With no location there is nothing to recognise a repeat by, so both reports are written: 1 +
    // 1 + 2 gives the 4 lines.
    SetLocation({}, {}, {});
    ReportWarningEx(warning);
    ReportWarningEx(warning);
    EXPECT_EQ(lines.size(), 4);
}

TEST_F(TraceOutputTest, AMissingTargetIsExplained)
{
    ReportWarningEx(MakeTargetNotFound("/_mth", false));
    ReportWarningEx(MakeTargetNotFound("score", true));
    // Differs from the call before only in its name, so being a keyword decides over being a
    // variable.
    ReportWarningEx(MakeTargetNotFound("while", true));
    ReportWarningEx(MakeTargetNotFound("ball", false));
    const char* const expected[] = {"No math support", "is actually a variable", "reserved keyword", "has been placed"};
    ASSERT_EQ(lines.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(lines[i].contains(expected[i])) << i;
}

TEST_F(TraceOutputTest, TooManyErrorsAskAndYesRestartsTheCount)
{
    const auto report = [](int count) {
        while (count-- > 0)
            WriteTraceOutput("error", true, true);
    };
    // 101 errors pass without a question. The warning after them is not counted; if it were, it
    // would be number 102 and suspend the preview.
    report(101);
    ReportWarningEx({.messageId = int(ScriptProblem::UnknownFunction), .subject = "notCounted", .countAsError = false});
    EXPECT_EQ(preview, "");
    Recorded().WillAnswer(Answer::Yes);
    // The first of these asks, and Yes starts a new count, so the other 101 pass silently and the
    // next single error asks again.
    report(1 + 101);
    EXPECT_EQ(preview, "suspend resume ");
    Recorded().WillAnswer(Answer::No);
    report(1);
    EXPECT_EQ(preview, "suspend resume suspend stop ");
}

// The question is the route's, whether or not a preview waits on it.
TEST_F(TraceOutputTest, TheFirstCountedErrorAsksAlsoWithoutARunningPreview)
{
    SetTracedPreview(nullptr);
    ArmFirstErrorReport(true);
    Recorded().WillAnswer(Answer::No);
    WriteTraceOutput("first", true, true);
    WriteTraceOutput("second", true, true);
    ASSERT_EQ(Recorded().messages.size(), 1U);
    EXPECT_EQ(Recorded().messages[0].id, IDS_HIDEABLE_SCRIPT_ERROR.id);
    EXPECT_TRUE(Recorded().LastText().contains("Continue playing?"));
    EXPECT_EQ(lines, (QStringList{"first", "second"}));
}

TEST_F(TraceOutputTest, WithoutAPanelTheFirstErrorIsShownAndAllLinesAreKept)
{
    SetTraceDisplay(nullptr);
    ArmFirstErrorReport(true);
    Recorded().WillAnswer(Answer::Cancel);
    WriteTraceOutput("first", true, true);
    WriteTraceOutput("second", true, true);
    EXPECT_EQ(Recorded().messages.size(), 1U);
    EXPECT_EQ(preview, "suspend stop ");
    // Registering the display again delivers the lines written meanwhile, in order.
    SetTraceDisplay(this);
    EXPECT_EQ(lines, (QStringList{"first", "second"}));
}

TEST_F(TraceOutputTest, BytesAreWrittenAsUtf8OrInTheCodePage)
{
    const QByteArray bytes = "caf\xc3\xa9";
    WriteTraceOutputFromBytes(true, bytes);
    // The bytes C3 A9 are one character in UTF-8 but two in the code page.
    WriteTraceOutputFromBytes(false, bytes);
    EXPECT_EQ(lines, (QStringList{QStringLiteral(u"caf\u00e9"), QStringLiteral(u"caf\u00c3\u00a9")}));

    SetWarningStatement(true, "x = caf\xc3\xa9;");
    SetWarningOwner(false, bytes);
    SetWarningContext(true, bytes);
    EXPECT_EQ(GetWarningStatement(), QStringLiteral(u"x = caf\u00e9;"));
    EXPECT_EQ(GetWarningOwner(), QStringLiteral(u"caf\u00c3\u00a9"));
    EXPECT_EQ(GetWarningContext(), QStringLiteral(u"caf\u00e9"));
    ReportWarningEx({.subject = "ghost"});
    EXPECT_EQ(lines.last(), QStringLiteral(u"ghost in statement:\r\ncaf\u00c3\u00a9::x = caf\u00e9;"));
}

TEST_F(TraceOutputTest, TraceTextIsSplitFilteredAndLimited)
{
    // The pieces are split at "_S-X#4". Without echo the two prefixed ones are dropped and only y
    // stays; with echo they lose their prefix, and all three arrive as one entry.
    const QString text = "tracescript:x_S-X#4_S-X#4TraceScriptEvent:e_S-X#4y";
    ParseTraceText(text);
    echo = true;
    ParseTraceText(text);
    EXPECT_EQ(lines, (QStringList{"y\r\n", "x\r\ne\r\ny\r\n"}));

    ParseTraceText(QString(70000, u'a'));
    EXPECT_EQ(lines.last(), QString(64000, u'a') + "\r\n - Trace Buffer Overflow -");
    // 6000 pieces of 7 characters are 42000, below the 64000 limit on length, so it is the limit
    // of 5000 pieces that cuts here.
    ParseTraceText(QString("a_S-X#4").repeated(6000));
    EXPECT_EQ(lines.last().count(u'a'), 5000);
}

} // namespace
} // namespace zanvo
