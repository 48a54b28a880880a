#include "model/symbol/StageFixture.h"
#include "player/ScriptFixtures.h"
#include "statements/events/EventKinds.h"
#include "swf/Swf.h"

namespace zanvo {
namespace {

class EventOutput : public DocumentFixture {
protected:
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
    EXPECT_EQ(flags, 0x20DU);
    // Size, condition, pool, two targets out, push, set, end.
    EXPECT_EQ(Written(), Hex("2000 0c02 88040001007800 8b06002e2e2f2e2e00 96070008000701000000 1d 00"));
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
    EXPECT_EQ(Value("a") + Value("c"), "13");
    EXPECT_NE(Value("b"), "lost");
    EXPECT_THAT(Recorded().warningLines.join(u'|').toStdString(),
                testing::HasSubstr("Cannot have a 'on (changed)' event"));
}

TEST_F(EventOutput, LabelsAreTagsOfTheFrameEvenInsideAnOpenBlock)
{
    CEventObj& event = Parse("onFrame (1) { x = 1; setLabelAnchor('top'); }", 6);
    swf.BeginActionBlock();
    event.EmitAtFrame(swf, 0);
    EXPECT_TRUE(swf.IsActionBlockOpen());
    swf.EndActionBlock();
    EXPECT_EQ(Written(), Hex("c50a 746f7000 01"));
    EXPECT_EQ(Movie().GetExportedNames().anchors, QStringList{"top"});
    EXPECT_EQ(Value("x"), "1");
}

TEST_F(EventOutput, AVersion4FunctionRestoresItsArgumentsAndLocals)
{
    Parse("onFrame (1) { a = 'A'; t = 'T'; _0 = 5; }\n"
          "function f(a:Number) { var t = a * 2; seen = t; if (t > 1) return; seen = 0; }",
          4)
        .EmitAtFrame(swf, 0);
    static_cast<CEventFunction*>(Scene().GetEventAt(1))->EmitFunctionVersion4(swf);
    EXPECT_EQ(Value("a") + Value("t") + Value("seen") + Value("_0"), "AT10");
}

TEST_F(EventOutput, ALaterFunctionIsDefinedAndCalled)
{
    auto& function = static_cast<CEventFunction&>(
        Parse("function twice(n:Number) { return n * 2; } onFrame (1) { x = twice(21); }", 5));
    function.EmitFunctionDefinition(swf);
    Scene().GetEventAt(1)->EmitAtFrame(swf, 0);
    EXPECT_EQ(Value("x"), "42");
}

} // namespace
} // namespace zanvo
