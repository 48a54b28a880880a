/*
 * Tests the bytes that event handlers turn into and what a player does with them. A script is
 * stored in the scene, its events are emitted into an output movie, and the result is checked as
 * raw bytes or by playing the frame and reading variables. Button records land in the output
 * buffer at once, while the code of a frame is held back until the frame's actions are written.
 * Emission therefore has to be finished before the first variable is read.
 */
#include "model/symbol/StageFixture.h"
#include "player/ScriptFixtures.h"
#include "statements/events/EventKinds.h"
#include "swf/Swf.h"

namespace zanvo {
namespace {

class EventOutput : public DocumentFixture {
protected:
    // Stores the script and returns its first event, so the script needs at least one. Further
    // events are reached through the scene by their position.
    CEventObj& Parse(const QString& script, int version)
    {
        swf.SetVersion(version);
        Scene().SetScriptText(script);
        return *Scene().GetEventAt(0);
    }
    QByteArray Written() { return swf.GetCurrentOutputBuffer().toByteArray(); }
    // Plays the frame that was written.
    QString Value(const char* variable)
    {
        // The first call writes the frame's actions and plays one frame; later calls just read
        // from the same player. Code emitted in between would be missing from the answer.
        if (!std::exchange(played, true)) {
            swf.WriteFrameActions();
            movie.Load(Written(), swf.GetVersion()).player.StepFrame();
        }
        return movie.Value(testswf::Var(variable));
    }

    CSwf swf;
    testswf::Scripted movie;
    bool played = false;
};

TEST_F(EventOutput, AMouseHandlerIsAButtonConditionRecord)
{
    quint32 flags = kOnRollOver;
    EXPECT_TRUE(Parse("on (press,release,keyPress(\"<Left>\")) { x = 1; }", 5).EmitAtFrame(swf, -1, 2, &flags));
    // Emission adds its conditions to the flags passed in: 0x20C of this handler and 0x1 of
    // rollOver give 0x20D.
    EXPECT_EQ(flags, 0x20DU);
    // Size, condition, pool, two targets out, push, set, end.
    EXPECT_EQ(Written(), Hex("2000 0c02 88040001007800 8b06002e2e2f2e2e00 96070008000701000000 1d 00"));
}

// The flags of a mouse handler, its header, and the condition word of its button record, low byte first.
struct FlagCase {
    // The low nine bits hold the conditions and the bits above them a key code. The code of <Left>
    // is 1, which gives 0x200; with 0x4 for press and 0x8 for release that makes 0x20C.
    quint32 flags;
    bool self;
    const char* header;
    const char* condition;
};

constexpr FlagCase kFlagCases[] = {
    {0x20C, false, "on (press,release,keyPress(\"<Left>\"))", "0c02"},
    {0x110, false, "on (dragOut)", "1001"},
    {0x0A0, false, "on (dragOver)", "a000"},
    {0x041, true, "onSelfEvent (rollOver,releaseOutside)", "4100"},
    {0x1FF, false, "on (rollOver,rollOut,press,release,dragOut,dragOver,releaseOutside)", "ff01"},
    {0x4000, false, "on (keyPress(\"<Space>\"))", "0040"},
    {19 << kEventKeyShift | kOnRollOut, true, "onSelfEvent (rollOut,keyPress(\"<Escape>\"))", "0226"},
    {7 << kEventKeyShift, false, "on (keyPress(0x07))", "000e"},
    {0x41 << kEventKeyShift, false, "on (keyPress(\"A\"))", "0082"},
};

TEST_F(EventOutput, FlagsGiveTheHeaderAndTheButtonCondition)
{
    for (const auto& [flags, self, header, condition] : kFlagCases) {
        SCOPED_TRACE(header);
        CEventObj loose;
        loose.SetFlags(flags);
        loose.SetSelfEvent(self);
        EXPECT_EQ(loose.GetHeaderText(), header);

        Scene().SetScriptText(QString(header) + " { x = 1; }");
        CEventObj& event = *Scene().GetEventAt(0);
        EXPECT_EQ(event.GetFlags(), flags);
        EXPECT_EQ(event.IsSelfEvent(), self);
        // A new output for each case keeps the record at the start of the buffer, so the condition
        // is found in the two bytes behind the size word.
        CSwf out;
        out.SetVersion(5);
        quint32 flagsOut = 0;
        ASSERT_TRUE(event.EmitAtFrame(out, -1, 0, &flagsOut));
        EXPECT_EQ(flagsOut, flags);
        EXPECT_EQ(out.GetCurrentOutputBuffer().toByteArray().mid(2, 2), Hex(condition));
    }
    // A transition half of a two-bit condition names the whole of it.
    CEventObj half;
    half.SetFlags(0x010);
    EXPECT_EQ(half.GetHeaderText(), "on (dragOut)");
    half.SetFlags(0x080);
    EXPECT_EQ(half.GetHeaderText(), "on (dragOver)");
}

TEST_F(EventOutput, AFailedOrEmptyBodyLeavesNothing)
{
    Parse("on (press) { x = 1; gotoSceneAndPlay('nowhere', 1); } on (release) {}\n"
          "onFrame (1) { a = 1; } onFrame (1) { b = 'lost'; gotoSceneAndPlay('nowhere', 1); } onFrame (1) { c = 3; }\n"
          "onFrame (2) { a = 2; } on (changed) { a = 4; }",
          5);
    for (CEventObj* event : Scene().Events())
        event->EmitAtFrame(swf, event->IsMouseEvent() ? -1 : 0);
    Scene().GetEventAt(6)->EmitAsActionBlock(swf);
    EXPECT_EQ(Written(), "");
    // Joined as text, 1 and 3 give 13. The 2 is missing because its handler belongs to another
    // frame than the one emitted, and the 4 because the changed handler is refused.
    EXPECT_EQ(Value("a") + Value("c"), "13");
    // This assignment stands before the failing jump, so code already emitted for the handler has
    // to be taken back with the rest.
    EXPECT_NE(Value("b"), "lost");
    EXPECT_THAT(Recorded().warningLines.join(u'|').toStdString(),
                testing::HasSubstr("Cannot have a 'on (changed)' event"));
}

// Its size is a 16-bit offset to the next record: a larger one would make the button's records unreadable.
TEST_F(EventOutput, AButtonConditionTooLongForItsSizeIsLeftOutAndReported)
{
    // A 16-bit size ends at 65535, so the statement is repeated often enough to pass it.
    Parse("on (press) {" + QString("x = 'a long enough statement';").repeated(3000) + "}", 6).EmitAtFrame(swf, -1);
    EXPECT_EQ(Written(), "");
    EXPECT_THAT(Recorded().warningLines.join(u'|').toStdString(),
                testing::HasSubstr("This movie has script that is too long or complex in '"));
}

TEST_F(EventOutput, LabelsAreTagsOfTheFrameEvenInsideAnOpenBlock)
{
    CEventObj& event = Parse("onFrame (1) { x = 1; setLabelAnchor('top'); }", 6);
    swf.BeginActionBlock();
    event.EmitAtFrame(swf, 0);
    EXPECT_TRUE(swf.IsActionBlockOpen());
    swf.EndActionBlock();
    // The buffer holds the label alone, although the handler also assigns x: that code waits for
    // the frame's actions, which Value writes below.
    EXPECT_EQ(Written(), Hex("c50a 746f7000 01"));
    EXPECT_EQ(Movie().GetExportedNames().anchors, QStringList{"top"});
    EXPECT_EQ(Value("x"), "1");
}

// The frames are written in order, so the label is taken by the first frame that sets it.
TEST_F(EventOutput, ALabelSetAgainIsReportedWhereItIsSetTheSecondTime)
{
    Parse("onFrame (1) { setLabel('a'); }\nonFrame (3) { setLabel('A'); }\nonFrame (5) { setLabel('b'); }", 5);
    // Returns the warnings of this scan alone. Labels found by earlier scans still count, so the
    // handlers are scanned in frame order.
    const auto warnings = [&](int index) {
        Recorded().warningLines.clear();
        Scene().GetEventAt(index)->ScanBodyPass1(&swf);
        return Recorded().warningLines.join(u'|');
    };
    EXPECT_EQ(warnings(0), "");
    // Labels are compared without regard to case, so 'A' repeats the 'a' of frame 1.
    EXPECT_THAT(warnings(1).toStdString(), testing::HasSubstr("There is more than one frame labelled 'A'"));
    EXPECT_EQ(warnings(2), "");
    Scene().SetScriptText("onFrame (1) { setLabel('c'); setLabel('c'); }");
    EXPECT_THAT(warnings(0).toStdString(), testing::HasSubstr("There is more than one frame labelled 'c'"));
}

TEST_F(EventOutput, AVersion4FunctionRestoresItsArgumentsAndLocals)
{
    Parse("onFrame (1) { a = 'A'; t = 'T'; _0 = 5; }\n"
          "function f(a:Number) { var t = a * 2; seen = t; if (t > 1) return; seen = 0; }",
          4)
        .EmitAtFrame(swf, 0);
    static_cast<CEventFunction*>(Scene().GetEventAt(1))->EmitFunctionVersion4(swf);
    // The argument is taken from _0, so t is 5 * 2 and seen is 10; the early return keeps it from
    // becoming 0. Afterwards a and t have their old values again and _0 is empty, which gives A,
    // T, 10 and nothing.
    EXPECT_EQ(Value("a") + Value("t") + Value("seen") + Value("_0"), "AT10");
}

TEST_F(EventOutput, ALaterFunctionIsDefinedAndCalled)
{
    auto& function = static_cast<CEventFunction&>(
        Parse("function twice(n:Number) { return n * 2; } onFrame (1) { x = twice(21); }", 5));
    // The definition goes out before the frame code that calls the function.
    function.EmitFunctionDefinition(swf);
    Scene().GetEventAt(1)->EmitAtFrame(swf, 0);
    EXPECT_EQ(Value("x"), "42");
}

} // namespace
} // namespace zanvo
