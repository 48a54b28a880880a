/*
 * Tests how an object's script text and its list of event objects keep in step. Text is parsed
 * into events, and a change to an event's head, order or owner is written back into the part of
 * the text that belongs to it. The first group works on heads without an object: reading, writing,
 * storing and error messages. The rest stores scripts in clips, boxes, fields and the scene, and
 * compares the text and the joined headers after an edit. A fault found in parsing is kept in a
 * shared script error, which is read right after the parse.
 */
#include "media/LegacySound.h"
#include "media/MediaContentObj.h"
#include "model/editing/InsertCommands.h"
#include "model/symbol/StageFixture.h"
#include "model/symbol/SymbolEditor.h"
#include "script/ScriptErrors.h"
#include "script/lexer/TextScanners.h"
#include "statements/StatementCommands.h"
#include "statements/Statements.h"
#include "statements/events/EventCommands.h"
#include "statements/events/EventKinds.h"
#include "statements/events/EventParser.h"
#include "text/TextFixture.h"

namespace zanvo {
namespace {

// Without an owner a text is judged by its syntax alone: 'on (changed)' is read this way, although
// a clip refuses it.
const CSymbolObj* const kNoOwner = nullptr;

// The event whose head a text begins with, read as the script panel reads its selection.
std::unique_ptr<CEventObj> HeadOf(const QString& text, bool resetKeepingTrivia = false)
{
    ScriptTextReader reader(text);
    return ParseObjectEvents(reader.stream, EventParsing::Check, kNoOwner, resetKeepingTrivia);
}

// Joins the headers with a bar, so that one comparison checks the kinds, the order and the number
// of the events.
QString Headers(const CSymbolObj& object)
{
    QStringList headers;
    for (const CEventObj* event : object.Events())
        headers << event->GetHeaderText();
    return headers.join(u'|');
}

TEST(EventHeads, AreReadAndWrittenAgain)
{
    // Conditions come out in a fixed order, however they were typed, and key names get the
    // program's spelling. A number is a key code when it is hexadecimal: 0x07 stays a code, while
    // 7 is the character '7'.
    const std::pair<const char*, const char*> cases[] = {
        {"on (RELEASE, press, keyPress('<left>'))", "on (press,release,keyPress(\"<Left>\"))"},
        {"onSelfEvent (dragOver, dragOut)", "onSelfEvent (dragOut,dragOver)"},
        {"on (keyPress(' '))", "on (keyPress(\"<Space>\"))"},
        {"on (keyPress('\"'))", "on (keyPress('\"'))"},
        {"on (keyPress('\\\\'))", "on (keyPress(\"\\\\\"))"},
        {"on (keyPress(0x07))", "on (keyPress(0x07))"},
        {"on (keyPress(7))", "on (keyPress(\"7\"))"},
        {"on (changed)", "on (changed)"},
        {"onSelfEvent (changed)", "onSelfEvent (changed)"},
        {"onSelfEvent (load)", "onSelfEvent (load)"},
        {"onSelfEvent (init)", "onSelfEvent (init)"},
        {"onSelfEvent (excludingFirstFrame)", "onSelfEvent (enterFrame)"},
        {"onSelfEvent (load, enterFrame)", "onSelfEvent (enterFrame, includingFirstFrame)"},
        // Beside an enterFrame word the event runs every frame; the last word about the first frame decides it.
        {"onSelfEvent (load, includingFirstFrame)", "onSelfEvent (enterFrame, includingFirstFrame)"},
        {"onSelfEvent (load, excludingFirstFrame)", "onSelfEvent (enterFrame)"},
        {"onFrame ('x', 3, afterPlacedObjectEvents)", "onFrame (3, afterPlacedObjectEvents)"},
        {"onFrame (0)", "onFrame (-1)"},
        // A frame beyond any timeline stops at the last one a movie can have.
        {"onFrame (99999999999)", "onFrame (16777217)"},
        {"function f (a, b:Number, c:*):Number", "function f(a,b:Number,c)"},
        {"function f", "function f()"},
    };
    for (const auto& [text, header] : cases) {
        // The expected header is parsed as well, so what the program writes has to come back
        // unchanged when it is read again. For 'onFrame (0)' this means that the -1 it turns into
        // stays -1.
        for (const char* spelling : {text, header}) {
            const auto event = HeadOf(spelling);
            ASSERT_TRUE(event) << spelling;
            EXPECT_EQ(event->GetHeaderText(), header) << spelling;
            EXPECT_EQ(event->CloneObject()->GetName(), header);
        }
    }
}

TEST(EventHeads, ReadAgainFromTheStartACommentStandsBeforeTheHead)
{
    const QString text = "// at the start\nonFrame (2) {}";
    const auto passedOver = HeadOf(text);
    ASSERT_TRUE(passedOver);
    // Frames are counted from 0 in the event and from 1 in the text, so 'onFrame (2)' gives 1.
    EXPECT_EQ(passedOver->GetFrame(), 1);
    // Here the comment is not passed over. The text then does not begin with a head, and no event
    // comes back.
    EXPECT_FALSE(HeadOf(text, true));
    const auto plain = HeadOf("onFrame (2) {}", true);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetFrame(), 1);
    // Applying passes over whatever stands before a head, the comment too.
    ScriptTextReader reader(text);
    const auto applied = ParseObjectEvents(reader.stream, true);
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->GetFrame(), 1);
}

TEST(EventHeads, KeyTextGivesItsFlags)
{
    // Blanks around a key name are dropped, but a text of blanks alone gives the blank itself. One
    // pair of quotes is taken off: three quotes leave the quote character, and two leave nothing,
    // which is 0. The code is then moved above the condition bits, so 0x41 for A becomes 0x8200.
    const std::pair<const char*, quint32> cases[] = {
        {"\"<escape>\"", 19}, {" <Left> ", 1}, {"0x1b", 27},     {"0X41", 0x41}, {"A", 0x41}, {"\"A\"", 0x41},
        {"\"<\"", u'<'},      {"\">\"", u'>'}, {"\"\"\"", u'"'}, {"\"\"", 0},    {"", 0},     {"  ", u' '},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(KeyFlagsFromText(text), code << kEventKeyShift) << text;
}

// Loads an E from the stored part of its base class followed by the given version and fields.
template <class E, class Base, class... Fields>
QString OldEvent(quint8 version, const Fields&... fields)
{
    // An old record is the stored base, then the version byte, then the fields in the order given.
    // The C++ type of a field decides how it is written, so the callers have to pass the stored
    // type, as in 0x4U or quint8{1}.
    Base base;
    CArchive out;
    base.Serialize(out);
    out << version;
    ((out << fields), ...);
    E event;
    LoadInto(event, out.Data());
    return event.GetHeaderText();
}

TEST(EventHeads, EveryKindSurvivesStoringAndReadsItsOlderVersions)
{
    for (const char* header :
         {"onSelfEvent (rollOut,keyPress(\"<Enter>\"))", "onFrame (12, afterPlacedObjectEvents)", "onFrame (1)",
          "onSelfEvent (load)", "onSelfEvent (init)", "onSelfEvent (enterFrame, includingFirstFrame)",
          "onSelfEvent (changed)", "function f(a,b:Number)"}) {
        SCOPED_TRACE(header);
        const auto event = HeadOf(header);
        ASSERT_TRUE(event);
        const QByteArray bytes = Stored(*event);
        // A frame or function event needs its own class to read its fields, so the empty object is
        // made from the runtime class of the stored one.
        const std::unique_ptr<CEventObj> fresh(
            static_cast<CEventObj*>(event->GetRuntimeClass()->CreateObject().release()));
        LoadInto(*fresh, bytes);
        EXPECT_EQ(fresh->GetHeaderText(), header);
        ExpectEveryCutFails(bytes, [&](CArchive& ar) { fresh->Serialize(ar); });
    }

    // A field that a version lacks gets a default. A frame event of version 1 stores the frame 4,
    // shown as 5, and counts as afterPlacedObjectEvents; in version 2 a stored 0 turns that option
    // off. The first-frame option of enterFrame behaves the same way between its versions 1 and 2.
    const std::pair<QString, const char*> cases[] = {
        {OldEvent<CEventObj, CZanvoObj>(0), "on ()"},
        {OldEvent<CEventObj, CZanvoObj>(1, 0x4U), "on (press)"},
        // Before version 7 the bits of the two menu transitions were the other way round.
        {OldEvent<CEventObj, CZanvoObj>(5, 0x104U, quint8{1}, "", "", 0, 0), "onSelfEvent (press,dragOver)"},
        {OldEvent<CEventObj, CZanvoObj>(8, 0x104U, quint8{1}), "onSelfEvent (press,dragOut)"},
        {OldEvent<CEventAtFrame, CEventObj>(0), "onFrame (-1, afterPlacedObjectEvents)"},
        {OldEvent<CEventAtFrame, CEventObj>(1, 4), "onFrame (5, afterPlacedObjectEvents)"},
        {OldEvent<CEventAtFrame, CEventObj>(2, 4, 0U), "onFrame (5)"},
        {OldEvent<CEventEnterFrame, CEventAtFrame>(1), "onSelfEvent (enterFrame, includingFirstFrame)"},
        {OldEvent<CEventEnterFrame, CEventAtFrame>(2, 0U), "onSelfEvent (enterFrame)"},
        {OldEvent<CEventFunction, CEventAtFrame>(0), "function unnamed()"},
    };
    for (const auto& [header, expected] : cases)
        EXPECT_EQ(header, expected);
    // Version 8 of this record is read above, and 9 is refused with an exception instead of being
    // read with the fields of an older layout.
    EXPECT_THROW((OldEvent<CEventObj, CZanvoObj>(9, 0U, quint8{0})), CArchiveException);
    EXPECT_THROW((OldEvent<CEventLoad, CEventAtFrame>(2)), CArchiveException);
}

TEST(EventHeads, CheckingNamesTheFirstError)
{
    const std::pair<const char*, const char*> cases[] = {
        {"on (press, changed) {}", "Expecting ')' but found changed"},
        {"onFrame (3, later) {}", "Expecting 'before/afterPlacedObjectEvents' but found later"},
        {"on (press) {} onLoad () {}", "Please use onSelfEvent(load) instead of the deprecated onLoad"},
        {"onClipEvent (load) {}", "Expecting event but found onClipEvent"},
        {"'ONCHANGE' () {}", "Please use onSelfEvent(changed) instead of the deprecated onChange"},
        {"on (press) stop();", "Expecting '{' but found stop"},
        {";", "Expecting '}'"},
        {"onFrame (1) { s = 1; y = @; }", "@"},
    };
    // A valid handler in front does not hide a later fault, as the onLoad case shows. The message
    // is compared before the next parse can replace the shared error.
    for (const auto& [text, message] : cases) {
        EXPECT_FALSE(ParseScriptText(text, kNoOwner)) << text;
        EXPECT_EQ(GetScriptError().message, message);
    }
}

class ObjectScript : public DocumentFixture {
protected:
    // The clip joins the scene before its script is stored. The scene owns it, so the reference is
    // good for as long as the scene keeps the clip.
    CSpriteObj& Clip(const QString& script = {})
    {
        auto* clip = AddNamed<CSpriteObj>(Scene(), "clip");
        clip->SetScriptText(script);
        return *clip;
    }
};

TEST_F(ObjectScript, EditingAHandlerChangesOnlyItsRange)
{
    CSpriteObj& clip = Clip("// first\non( press ) { a = '}'; }\r\n/* x */ onFrame(2){b;} // end");
    CEventObj* press = clip.GetEventAt(0);
    CEventObj* frame = clip.GetEventAt(1);
    {
        // Inside the batch the changes wait, and the old head can still be read in the text. The
        // press handler gets two changes; the last one, 0x20C, is what the end of the batch
        // writes.
        const CScriptEditBatch batch(&clip);
        press->SetFlags(kOnRelease);
        press->SetFlags(0x20C);
        frame->SetFrame(9);
        EXPECT_TRUE(clip.GetScriptText().contains("on( press )"));
    }
    // The brace in the string does not close the body, and the second head is replaced at the
    // right place although the first has grown longer. Comments, bodies and the mixed line ends
    // stay as typed.
    EXPECT_EQ(clip.GetScriptText(),
              "// first\non (press,release,keyPress(\"<Left>\")) { a = '}'; }\r\n/* x */ onFrame (10){b;} // end");
    EXPECT_EQ(clip.GetEventAt(0), press);
    // Frame index 9 is the tenth frame, so the clip is now 10 frames long.
    EXPECT_EQ(clip.GetFrameCount(), 10);

    // A copy can edit the head, and takes nothing with it when it goes.
    {
        CEventAtFrame copy(&clip.GetEventList());
        copy.CopyEventFrom(*frame);
        copy.SetFrame(2);
    }
    EXPECT_TRUE(clip.GetScriptText().endsWith("onFrame (3){b;} // end"));
    press->SetSelfEvent(true);
    // Deleting takes out the handler from its head to its closing brace. The comment before it and
    // the line break behind it stay.
    clip.GetEventList().DeleteChildAt(0);
    EXPECT_EQ(clip.GetScriptText(), "// first\n\r\n/* x */ onFrame (3){b;} // end");
}

TEST_F(ObjectScript, AKindTheOwnerCannotHaveIsNamedWithItsPathAndMarksTheObjectsScript)
{
    CSpriteObj& clip = Clip();
    // The parse succeeds although an error is noted: the syntax is right, and just the kind does
    // not fit a clip.
    EXPECT_TRUE(ParseScriptText("on (press) {} on (changed) {}", &clip));
    EXPECT_EQ(GetScriptError().message, "Cannot have a changed event in '" + Scene().GetName() + "/clip'");

    // The object itself shows it as a fault of its script, at the refused kind, and keeps the event.
    clip.SetScriptText("onFrame (1) {}\non (changed) {}");
    EXPECT_FALSE(clip.IsScriptValid());
    EXPECT_EQ(clip.GetScriptState().errorText, GetScriptError().message);
    // The error position has to lie within the refused handler, so that looking up the event at
    // that place leads to it.
    EXPECT_EQ(clip.FindEventAtScriptPosition(clip.GetScriptState().errorPosition), clip.GetEventAt(1));
    EXPECT_EQ(Headers(clip), "onFrame (1)|on (changed)");
    clip.SetScriptText("onFrame (1) {}");
    EXPECT_TRUE(clip.IsScriptValid());
}

TEST_F(ObjectScript, QueuedEditsMergeAndMoveThePanelSelection)
{
    struct Panel : DocumentObserver {
        void OnAskScriptSelection(const CSymbolObj&, std::optional<ScriptRange>& answer) override { answer = range; }
        void OnScriptSelectionSet(CSymbolObj&, const ScriptRange& moved) override { range = moved; }
        ScriptRange range{5, 9};
    } panel;
    CSpriteObj& clip = Clip("0123456789");
    document.AddObserver(panel);
    // The positions refer to the text as it was before the first of these edits. The second edit
    // of 1 to 4 replaces the one before it, and the edit of 3 to 6 overlaps it, so 1 to 6 becomes
    // 'ab', while '++' goes in at 8.
    clip.QueueScriptEdit(8, 8, "++");
    clip.QueueScriptEdit(1, 4, "x");
    clip.QueueScriptEdit(1, 4, "a");
    clip.QueueScriptEdit(3, 6, "b");
    EXPECT_EQ(clip.GetScriptText(), "0ab67++89");
    // The start, 5, lay inside the replaced stretch and moves to the end of its new text, 1 + 2 =
    // 3. The end, 9, lies behind both changes: 3 characters fewer and 2 more give 8.
    EXPECT_EQ(panel.range, (ScriptRange{3, 8}));
    // The observer is a local variable, so it has to be taken off the document before it is
    // destroyed.
    document.RemoveObserver(panel);
}

// Applying the queue is storing a new text: the events under the caret are picked again, and a text that comes out the
// same changes nothing but what the panel's edits moved.
TEST_F(ObjectScript, AppliedEditsAreStoredAsANewText)
{
    const QString text = "onFrame (1) {a;}\nonFrame (2) {b;}\n";
    CSpriteObj& clip = Clip(text);
    Scene().SelectChildObject(&clip);
    clip.SetScriptSelection({static_cast<int>(text.indexOf("b;")), static_cast<int>(text.indexOf("b;"))});
    // With nothing selected beforehand, the selection found below must come from applying the
    // queue, which picks the event at the caret.
    clip.GetEventList().DeselectAll();
    const int a = static_cast<int>(text.indexOf("a;"));
    clip.QueueScriptEdit(a, a + 1, "aa");
    EXPECT_EQ(clip.BuildScriptText(), "onFrame (1) {aa;}\nonFrame (2) {b;}\n");
    EXPECT_TRUE(clip.GetEventList().IsChildSelected(clip.GetEventAt(1)));
    EXPECT_FALSE(clip.GetEventList().IsChildSelected(clip.GetEventAt(0)));

    struct Panel : DocumentObserver {
        void OnAskScriptSelection(const CSymbolObj&, std::optional<ScriptRange>& answer) override
        {
            answer = ScriptRange{};
        }
    } panel;
    for (const bool withPanel : {false, true}) {
        SCOPED_TRACE(withPanel);
        if (withPanel)
            document.AddObserver(panel);
        clip.SetScriptText("aa");
        clip.GetScriptState().errorPosition = 1;
        // Taking off the first letter and adding one at the end gives 'aa' again. The error
        // position serves as a probe: when a panel answers for its selection, it moves with the
        // deletion from 1 to 0, and without a panel it stays at 1.
        clip.QueueScriptEdit(0, 1, {});
        clip.QueueScriptEdit(2, 2, "a");
        EXPECT_EQ(clip.GetScriptText(), "aa");
        EXPECT_EQ(clip.GetScriptState().errorPosition, withPanel ? 0 : 1);
    }
    document.RemoveObserver(panel);
}

// Rewriting a scene's scripts refreshes the trees that show their events; a clip's alone leaves them to its changes.
TEST_F(ObjectScript, NormalisingWritesHeadsAsTheProgramDoesAndCountsThem)
{
    struct Trees : DocumentObserver {
        void OnRefreshPanel(DocumentPanel panel) override { outlineRefreshes += panel == DocumentPanel::Outline; }
        int outlineRefreshes = 0;
    } trees;
    const QString spelt = "onSelfEvent (dragOver, dragOut) {}\n";
    CSpriteObj& clip = Clip(spelt);
    CSymbolObj* inner = AddNamed<CSpriteObj>(clip, "inner");
    inner->SetScriptText("onFrame (2) {}\non (RELEASE, press) {}\n");
    document.AddObserver(trees);

    EXPECT_EQ(clip.RebuildScriptsDeep(), 0);
    EXPECT_EQ(trees.outlineRefreshes, 0);
    EXPECT_EQ(Scene().RebuildScriptsDeep(), 0);
    EXPECT_EQ(trees.outlineRefreshes, 1);
    EXPECT_EQ(clip.GetScriptText(), spelt);
    // Two heads differ from the program's spelling, one in the clip and one in the clip nested in
    // it. 'onFrame (2)' is written that way already and does not count. A second run finds nothing
    // to change and returns 0.
    EXPECT_EQ(Scene().NormaliseScriptsDeep(), 2);
    EXPECT_EQ(trees.outlineRefreshes, 2);
    EXPECT_EQ(clip.GetScriptText(), "onSelfEvent (dragOut,dragOver) {}\n");
    EXPECT_EQ(inner->GetScriptText(), "onFrame (2) {}\non (press,release) {}\n");
    EXPECT_EQ(Scene().NormaliseScriptsDeep(), 0);
    document.RemoveObserver(trees);
}

TEST_F(ObjectScript, ApplyingATextKeepsEventsOfTheirKindAndDropsTheRest)
{
    CSpriteObj& clip = Clip("on (press) {} onFrame (2) {} onFrame (3) {}");
    CEventObj* press = clip.GetEventAt(0);
    clip.SetScriptText("on (release) { x = 1; } onSelfEvent (load) {}");
    // A release handler is of the same kind as a press handler, so the event object is kept and
    // gets new flags. The two frame handlers have no counterpart in the new text and go.
    EXPECT_EQ(clip.GetEventAt(0), press);
    EXPECT_EQ(Headers(clip), "on (release)|onSelfEvent (load)");

    const QString note = "// no handlers left";
    // A text without handlers is a valid script, so storing it succeeds and the comment is kept.
    EXPECT_TRUE(clip.SetScriptText(note));
    EXPECT_FALSE(clip.HasEvents());
    EXPECT_EQ(clip.GetScriptText(), note);

    clip.SetScriptText("on (press) {}");
    // Clearing drops the event objects and leaves the text, unlike deleting an event from the
    // list, which cuts its text out.
    clip.ClearEvents();
    EXPECT_FALSE(clip.HasEvents());
    EXPECT_EQ(clip.GetScriptText(), "on (press) {}");
}

TEST_F(ObjectScript, ABadHeadLosesNeitherLaterEventsNorText)
{
    // The text has two faults, a statement outside a handler and an unknown condition. The
    // function written inside the refused handler must not be taken for an event of the clip.
    const QString text = "x = 1; onFrame (1) {}\non (prss) { f = function g() {}; }\nonFrame (3) {}\n";
    CSpriteObj& clip = Clip(text);
    EXPECT_EQ(Headers(clip), "onFrame (1)|onFrame (3)");
    EXPECT_FALSE(clip.IsScriptValid());
    // The first of the two faults is the one reported: position 1 is right behind the x at the
    // start.
    EXPECT_EQ(clip.GetScriptState().errorPosition, 1);
    Scene().RebuildScriptsDeep();
    EXPECT_EQ(clip.GetScriptText(), text);
    EXPECT_EQ(Headers(clip), "onFrame (1)|onFrame (3)");
    // Storing answers whether the script is valid; a faulty text is kept nevertheless.
    EXPECT_FALSE(clip.SetScriptText(text));
    EXPECT_TRUE(clip.SetScriptText(" \n"));
    EXPECT_FALSE(clip.HasEvents());
    EXPECT_TRUE(clip.IsScriptValid());
}

TEST_F(ObjectScript, EventsTakeTheirTextAlongWhenTheyMove)
{
    CSpriteObj& clip = Clip("on (press) {p;}\n// five\nonFrame (5) {a;}\nonFrame (3) {b;}\nfunction f() {}\n// end");
    // Sorting puts the handlers without a frame first and then the frame handlers by number. The
    // comment before a handler moves with it, whereas the comment at the end of the text stays
    // last.
    clip.SortEvents();
    EXPECT_EQ(clip.GetScriptText(),
              "on (press) {p;}\nfunction f() {}\nonFrame (3) {b;}\n// five\nonFrame (5) {a;}\n// end");
    // The handler of frame 3 now stands for frame 8, which belongs behind frame 5, so it goes from
    // position 2 to 3.
    clip.GetEventAt(2)->SetFrame(7);
    EXPECT_EQ(clip.ReinsertEvent(2), 3);

    CGraphicObj* box = AddBox(Scene(), {0, 0, 20, 20});
    std::vector<std::unique_ptr<CEventObj>> taken;
    // The later position is taken first, because removing position 0 would move the others down by
    // one.
    for (const int position : {3, 0})
        taken.push_back(StaticCast<CEventObj>(clip.GetEventList().RemoveChildAt(position)));
    box->AddEvents(std::move(taken));
    // A box takes no frame handler, so of the two events just the press handler arrives. The other
    // is refused with a single message.
    EXPECT_EQ(box->GetScriptText(), "on (press) {p;}\n");
    ASSERT_EQ(Recorded().messages.size(), 1);
    EXPECT_EQ(clip.GetScriptText(), "\nfunction f() {}\n// five\nonFrame (5) {a;}\n\n// end");
    EXPECT_EQ(clip.DetachEvents().size(), 2);
    // Taking an event out removes its head and body but not the comment before it, so '// five'
    // stays here, although sorting moved it along.
    EXPECT_EQ(clip.GetScriptText(), "\n\n// five\n\n\n// end");
}

TEST_F(ObjectScript, IncludedHandlersStayInTheirFile)
{
    const QString directive = "#include \"" + MakeTestFile("lib.as", "function lib() {}\n") + "\"\n";
    CSpriteObj& clip = Clip("onFrame (2) {}\n" + directive + "on (press) {}\n");
    ASSERT_EQ(Headers(clip), "onFrame (2)|function lib()|on (press)");
    // The included function is an event of the clip, but the clip's text has just the directive
    // for it. Renaming the function therefore leaves that text alone, and the edit of the handler
    // behind the directive still lands in its place.
    static_cast<CEventFunction*>(clip.GetEventAt(1))->SetFunctionName("other");
    clip.GetEventAt(2)->SetFlags(kOnRelease);
    EXPECT_EQ(clip.GetScriptText(), "onFrame (2) {}\n" + directive + "on (release) {}\n");
    // The frame handler moves behind the others, and the directive takes the function's place in
    // the order as one piece.
    clip.SortEvents();
    EXPECT_EQ(clip.GetScriptText(), directive + "on (release) {}\nonFrame (2) {}\n");
}

// Each test answers for the commands of one kind of event only, and only where the object takes that kind.
TEST_F(ObjectScript, EachEventTestAnswersForItsOwnKind)
{
    enum Kind { kNone, kFrame, kButton, kClip, kFunction, kText, kSelf };
    // Puts one command to the six tests and lists the kinds whose test agrees. Comparing the whole
    // list also catches a test that answers for a kind not its own.
    const auto kindsOffered = [](const CSymbolObj& object, int command) {
        std::vector<Kind> kinds;
        for (const auto& [kind, test] : {std::pair{kFrame, &CSymbolObj::CanAddFrameEvent},
                                         {kButton, &CSymbolObj::CanAddButtonEvent},
                                         {kClip, &CSymbolObj::CanAddClipEvent},
                                         {kFunction, &CSymbolObj::CanAddFunctionEvent},
                                         {kText, &CSymbolObj::CanAddTextEvent},
                                         {kSelf, &CSymbolObj::CanAddSelfEvent}}) {
            if ((object.*test)(command))
                kinds.push_back(kind);
        }
        return kinds;
    };
    CGraphicObj* box = AddBox(Scene(), {0, 0, 20, 20});
    struct Case {
        int command;
        std::vector<Kind> box;
        std::vector<Kind> scene;
    };
    // A self event has the command number of the plain event plus an offset. The sum has to be
    // claimed by the self event test and no longer by the button test.
    const Case cases[] = {
        {kAddOnFrame, {}, {kFrame}},
        {kAddOnPress, {kButton}, {kButton}},
        {kAddOnPress + kSelfEventOffset, {kSelf}, {kSelf}},
        {kAddOnLoad, {kClip}, {kClip}},
        {kAddFunction, {kFunction}, {kFunction}},
        // Change handlers belong to input fields, also when written as self events.
        {kAddOnChanged, {}, {}},
        {kAddOnSelfChanged, {}, {}},
        {kInsertStop, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kindsOffered(*box, c.command), c.box) << c.command;
        EXPECT_EQ(kindsOffered(Scene(), c.command), c.scene) << c.command;
    }
    SelectObject(Movie(), box);
    EXPECT_FALSE(CanAddEventById(Movie(), kAddOnSelfChanged));
    EXPECT_TRUE(CanAddEventById(Movie(), kAddOnPress + kSelfEventOffset));

    // A refused command must leave nothing behind, so the box still has no self events after it.
    // The self event added next must not be counted among the button events.
    EXPECT_FALSE(box->AddFrameEvent(kAddOnFrame));
    EXPECT_FALSE(box->HasSelfEvents());
    EXPECT_TRUE(box->AddEvent(kAddOnPress + kSelfEventOffset));
    EXPECT_TRUE(box->HasSelfEvents() && !box->HasButtonEvents());
    // The handler exists by now, so the same command is not offered a second time.
    EXPECT_FALSE(box->CanAddSelfEvent(kAddOnPress + kSelfEventOffset));
    EXPECT_TRUE(box->AddButtonEvent(kAddOnPress));
    EXPECT_TRUE(box->HasButtonEvents());

    // Statements: the statement commands only, the label gotos and the declaration of a variable not among them.
    for (const auto& [command, offered] : {std::pair<int, bool>{kInsertStop, true},
                                           {kInsertGotoLabelAndPlay, false},
                                           {kInsertVar, false},
                                           {kAddOnPress, false}})
        EXPECT_EQ(box->CanAddScriptStatement(command), offered) << command;
    box->SetReadOnlyScript(true);
    EXPECT_FALSE(box->CanAddScriptStatement(kInsertStop));
    EXPECT_FALSE(box->AddButtonEvent(kAddOnRelease));
    EXPECT_FALSE(box->CanAddClipEvent(kAddOnLoad));
}

TEST_F(ObjectScript, CommandsAddHandlersAndStatementsInOrder)
{
    CSceneObj& scene = Scene();
    scene.SetScriptText("onFrame (4)\n{\n    a();\n}\n");
    // The selection runs backwards, from index 4 to index 2, which are the frames 5, 4 and 3 of
    // the text.
    scene.GetTimelineView().selectionStart = 4;
    scene.GetTimelineView().selectionEnd = 2;
    EXPECT_TRUE(scene.AddScriptStatement(kInsertStop));
    // The frames are visited from the anchor to the end of the selection.
    EXPECT_EQ(scene.GetCurrentFrame(), 2);
    EXPECT_TRUE(scene.AddEvent(kAddOnLoad));
    // The second load command succeeds as well, but the text below shows a single load handler,
    // placed before the frame handlers.
    EXPECT_TRUE(scene.AddEvent(kAddOnLoad));
    EXPECT_EQ(scene.GetScriptText(), "onSelfEvent (load)\n{\n}\n\nonFrame (3)\n{\n    stop();\n}\n\n"
                                     "onFrame (4)\n{\n    a();\n    stop();\n}\n\nonFrame (5)\n{\n    stop();\n}\n");
    // These are frame indexes, so they stand for the handlers of the frames 3, 4 and 5. The
    // handler of frame 4 existed and gained a line; the other two were made for the statement.
    EXPECT_EQ(scene.GetStopFrames(), (std::vector{2, 3, 4}));
    EXPECT_FALSE(CanInsertStatement(kInsertPlaySound, &scene));

    CGraphicObj* box = AddBox(scene, {0, 0, 20, 20});
    // The box has no handler yet, so one for release is made to hold the statement. The
    // placeholder of the condition is left selected, ready to be typed over.
    EXPECT_TRUE(box->AddScriptStatement(kInsertIf));
    EXPECT_EQ(box->GetScriptText(), "on (release)\n{\n    if (`condition`) {\n    }\n}\n");
    const ScriptRange selection = box->GetScriptSelection();
    EXPECT_EQ(box->GetScriptText().mid(selection.start, selection.end - selection.start), "`condition`");

    // Release is handled already. The self event for release is a handler of its own and can still
    // be added.
    EXPECT_FALSE(IsEventCommandEnabled(kAddOnRelease, box));
    EXPECT_TRUE(IsEventCommandEnabled(kAddOnRelease + kSelfEventOffset, box));
    EXPECT_FALSE(IsEventCommandEnabled(kAddOnFrame, box));
    EXPECT_FALSE(box->AddEvent(kAddOnChanged));
    EXPECT_FALSE(CanInsertStatement(kInsertLabel, box));
    EXPECT_FALSE(CanInsertStatement(kInsertTry, box));
    EXPECT_TRUE(CanInsertStatement(kInsertPlaySound, box));
    // A caret inside a statement puts the new one behind it, not into it.
    box->SetScriptText(u"on (release) {\n    trace(\"hi\");\n}\n"_qs);
    const int inside = static_cast<int>(box->GetScriptText().indexOf(u"hi"_qs));
    box->SetScriptSelection({inside, inside});
    EXPECT_TRUE(box->AddScriptStatement(kInsertStop));
    EXPECT_EQ(box->GetScriptText(), u"on (release) {\n    trace(\"hi\");\n    stop();\n}\n"_qs);

    box->SetReadOnlyScript(true);
    EXPECT_FALSE(box->AddScriptStatement(kInsertStop));
    EXPECT_FALSE(box->AddEvent(kAddOnPress));
    // Refused before any statement is made, so the caller hears nothing of one.
    bool hasOptions = false;
    EXPECT_FALSE(box->AddStatementToEvent(kInsertIf, box->GetEventAt(0), &hasOptions));
    EXPECT_FALSE(hasOptions);
}

// A field that selects its letters with the mouse has no mouse handlers, but its key presses are handled as on any
// object; a sound and the editor of a symbol take neither.
TEST_F(ObjectScript, KeyPressesDoNotDependOnTheMouse)
{
    CTextObj& selectable = AddTextTo(Scene(), "a");
    selectable.SetKind(TextKind::Dynamic);
    selectable.SetSelectable(true);
    CTextObj& input = AddTextTo(Scene(), "b");
    input.SetKind(TextKind::Input);
    CTextObj& plain = AddTextTo(Scene(), "c");
    plain.SetKind(TextKind::Dynamic);
    CSoundtrackObj& sound = *Scene().InsertChildFirst(std::make_unique<CSoundtrackObj>(&Scene()));
    CSymbolEditor editor(&Scene());
    const struct {
        const char* name;
        CSymbolObj& owner;
        // Tells whether the key press commands are enabled, plain and as a self event. The next
        // field tells the same for the mouse conditions.
        bool keys;
        bool mouse;
    } cases[] = {
        {"selectable", selectable, true, false}, {"input", input, true, false},
        {"plain field", plain, true, true},      {"sound", sound, false, false},
        {"symbol editor", editor, false, false},
    };
    for (const auto& [name, owner, keys, mouse] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(IsEventCommandEnabled(kAddOnKeyPress, &owner), keys);
        EXPECT_EQ(IsEventCommandEnabled(kAddOnKeyPress + kSelfEventOffset, &owner), keys);
        EXPECT_EQ(IsEventCommandEnabled(kAddOnPress, &owner), mouse);
        EXPECT_EQ(IsEventCommandEnabled(kAddOnRollOver + kSelfEventOffset, &owner), mouse);
    }

    // A script typed into a field keeps its key presses and refuses its mouse conditions.
    for (CTextObj* field : {&selectable, &input}) {
        field->SetScriptText(
            u"on (keyPress(\"<Left>\")) { a = 1; }\nonSelfEvent (keyPress(\"<Right>\")) { b = 1; }"_qs);
        EXPECT_TRUE(field->IsScriptValid()) << field->GetScriptState().errorText.toStdString();
        ASSERT_NE(field->GetEventAt(1), nullptr);
        EXPECT_TRUE(field->GetEventAt(0)->IsSupportedByOwner());
        EXPECT_TRUE(field->GetEventAt(1)->IsSupportedByOwner());
        // One mouse condition makes the script invalid, even beside a key press that the field
        // could take.
        field->SetScriptText(u"on (press, keyPress(\"<Left>\")) {}"_qs);
        EXPECT_FALSE(field->IsScriptValid());
    }
    // The same text is valid here, because the letters of this field cannot be selected with the
    // mouse.
    plain.SetScriptText(u"on (press, keyPress(\"<Left>\")) {}"_qs);
    EXPECT_TRUE(plain.IsScriptValid());
}

TEST_F(ObjectScript, AStatementInsertedAtAnyCaretKeepsTheScriptWhole)
{
    // The text offers places where an insertion could go wrong: accented letters, which take more
    // bytes than characters in UTF-8, a semicolon inside a string, a nested block and a comma
    // between arguments.
    const QString script =
        u"on (release) {\n    // \u00e9t\u00e9\n    trace(\"a; b\");\n    if (x > 1) {\n        y = f(1, 2);\n    }\n}\n"_qs;
    CGraphicObj* box = AddBox(Scene(), {0, 0, 20, 20});
    // The caret also visits the place behind the last character. The script is stored afresh in
    // each round, so that one insertion is tested at a time.
    for (int caret = 0; caret <= script.size(); ++caret) {
        box->SetScriptText(script);
        box->SetScriptSelection({caret, caret});
        ASSERT_TRUE(box->AddScriptStatement(kInsertStop)) << caret;
        const QString changed = box->GetScriptText();
        EXPECT_EQ(changed.count(u"stop();"_qs), 1) << caret;
        for (const QString& kept : {u"trace(\"a; b\");"_qs, u"y = f(1, 2);"_qs})
            EXPECT_TRUE(changed.contains(kept)) << caret << ":\n" << changed.toStdString();
        EXPECT_TRUE(ParseScriptText(changed, kNoOwner)) << caret << ":\n" << changed.toStdString();
    }
}

// The handler that takes the statement is the one the events tree shows selected, as after any rewrite of the text.
TEST_F(ObjectScript, AnInsertedStatementSelectsTheHandlerHoldingIt)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 20, 20});
    const QString script = "on (press) { a = 1; }\non (release) { b = 2; }\n";
    box->SetScriptText(script);
    SelectObject(Movie(), box);
    // Both handlers are selected beforehand, so the test also shows that the press handler loses
    // its selection.
    box->GetEventList().SelectAllChildren();
    CEventObj* release = box->GetEventAt(1);
    // The statement searched for has 6 characters, so the caret stands right behind its semicolon.
    const int caret = static_cast<int>(script.indexOf("b = 2;")) + 6;
    box->SetScriptSelection({caret, caret});
    const auto statement = CreateStatementForCommand(kInsertStop, release);
    ASSERT_TRUE(box->InsertStatement(*statement, *release));
    EXPECT_TRUE(box->GetScriptText().contains("b = 2;\n    stop();")) << box->GetScriptText().toStdString();
    EXPECT_FALSE(box->GetEventList().IsChildSelected(box->GetEventAt(0)));
    EXPECT_TRUE(box->GetEventList().IsChildSelected(box->GetEventAt(1)));
}

TEST_F(ObjectScript, FrameScriptsGiveLabelsAndJumps)
{
    CSpriteObj& clip =
        Clip("onFrame (2) { setLabel('a'); gotoAndPlay(1); } onFrame (6) { setLabel('b'); setLabel('A'); }");
    EXPECT_EQ(clip.FindFrameLabel("B").frame, 5);
    EXPECT_TRUE(clip.FindFrameLabel("B").unique);
    // Case does not matter in a label, so the 'A' of frame 6 is the 'a' of frame 2 once more. The
    // first of the two frames, index 1, is returned, and the label is not unique.
    EXPECT_EQ(clip.FindFrameLabel("a").frame, 1);
    EXPECT_FALSE(clip.FindFrameLabel("a").unique);
    // Index 1 is the frame that holds the jump and not the frame it leads to, which would be 0.
    EXPECT_EQ(clip.GetJumpFrames(), std::vector{1});
    clip.SetScriptText("onFrame (2) { setLabel('c'); }");
    EXPECT_EQ(clip.FindFrameLabel("a").frame, kNoFrame);

    // Position 3 lies in the head of the handler for frame 2, so picking that event takes the clip
    // to frame index 1.
    clip.SelectEventAtScriptPosition(3);
    EXPECT_EQ(clip.GetCurrentFrame(), 1);
    int start = 3, end = 3, anchor = -5;
    // The caret is already inside this event, so there is nowhere to move it: the answer is false
    // and the three values stay. The odd start value -5 would show if the anchor were written.
    EXPECT_FALSE(clip.GetEventScriptRange(*clip.GetEventAt(0), start, end, anchor));
    EXPECT_EQ(std::tuple(start, end, anchor), std::tuple(3, 3, -5));
}

TEST_F(ObjectScript, EventsArePickedByTheirPlaceInTheText)
{
    const QString text = "// lead\nonFrame (2) { a; }\non (press) { b; }\nonFrame (4) { c; }\n";
    CSpriteObj& clip = Clip(text);
    const int second = static_cast<int>(text.indexOf("on (press)"));
    const int third = static_cast<int>(text.indexOf("onFrame (4)"));
    EXPECT_TRUE(clip.HasFrameEvents());
    EXPECT_EQ(clip.FindEventAtScriptPosition(-1), nullptr);
    EXPECT_EQ(clip.FindEventAtScriptPosition(2), nullptr);
    EXPECT_EQ(clip.FindEventAtScriptPosition(second), clip.GetEventAt(1));
    // The line break behind a handler still counts as part of it, whereas the comment before the
    // first handler belongs to no event.
    EXPECT_EQ(clip.FindEventAtScriptPosition(second - 1), clip.GetEventAt(0));

    const auto selected = [&] {
        QString marks;
        for (const CEventObj* event : clip.Events())
            marks += clip.GetEventList().IsChildSelected(event) ? u'x' : u'.';
        return marks;
    };
    // The start of the range has to lie in an event: 2 is in the leading comment, so nothing is
    // picked although the range reaches the third handler. A range that picks nothing also clears
    // the selection of the case before it.
    const std::tuple<int, int, const char*> ranges[] = {
        {second, third + 1, ".xx"},
        {second + 2, second + 2, ".x."},
        {2, third, "..."},
        {third, third, "..x"},
        {1, 1, "..."},
    };
    for (const auto& [from, to, marks] : ranges) {
        clip.SelectEventsInScriptRange(from, to);
        EXPECT_EQ(selected(), marks) << from << ".." << to;
    }

    // Picking an event away from the caret moves the caret to its head, and the view to the end of its body.
    int start = second + 3, end = second + 3, anchor = -1;
    ASSERT_TRUE(clip.GetEventScriptRange(*clip.GetEventAt(0), start, end, anchor));
    const EventPositions& first = clip.GetEventAt(0)->GetScriptPositions();
    EXPECT_EQ(std::tuple(start, end, anchor),
              std::tuple(first.headerStart.scriptOffset, first.headerEnd.scriptOffset, first.bodyEnd.scriptOffset));
    EXPECT_LT(end, anchor);

    clip.SetScriptText("on (press) {}");
    EXPECT_FALSE(clip.HasFrameEvents());
    EXPECT_TRUE(clip.HasMouseEvents());
}

TEST_F(ObjectScript, AFrameEventMovedToAnotherFrameIsPastedAgainAndStaysCurrent)
{
    CSpriteObj& clip = Clip("onFrame (2) {a;}\nonFrame (5) {b;}\n");
    AddNamed<CSpriteObj>(Scene(), "other");
    clip.GetEventList().MakeCurrentPosition(0);
    clip.GetEventAt(0)->SetFrame(8);
    // Frame index 8 is written as 9 and belongs behind frame 5, so the event goes to position 1
    // and the current position follows it.
    EXPECT_EQ(clip.ReinsertCurrentEvent(), 1);
    EXPECT_EQ(clip.GetEventList().GetCurrentPosition(), 1);
    EXPECT_EQ(clip.GetScriptText(), "onFrame (5) {b;}\nonFrame (9) {a;}\n");
    EXPECT_TRUE(Recorded().messages.empty());

    // Only frame events are taken out; anything else is left where it is.
    clip.SetScriptText("on (press) {}\n");
    EXPECT_EQ(clip.ReinsertEvent(0), kNoPosition);
    // There is no event at position 3, and the answer is the same as for an event that has no
    // frame.
    EXPECT_EQ(clip.ReinsertEvent(3), kNoPosition);
    EXPECT_EQ(clip.GetScriptText(), "on (press) {}\n");

    // A pasted event is made current only where its object stands alone.
    EXPECT_NE(clip.PasteEvent(HeadOf("onFrame (3) {}")), kNoPosition);
    EXPECT_EQ(clip.GetEventList().GetCurrentChild(), nullptr);
}

TEST_F(ObjectScript, OldEventRecordsBecomeText)
{
    // Stores the given base, with any statements it holds as children, then the version and its
    // fields, and loads the bytes as an event.
    const auto load = [](CZanvoObj& base, quint8 version, const auto&... fields) {
        CArchive out;
        base.Serialize(out);
        out << version;
        ((out << fields), ...);
        auto event = std::make_unique<CEventObj>();
        LoadInto(*event, out.Data());
        return event;
    };
    CZanvoObj plain;
    CZanvoObj withStatements;
    auto* transform = withStatements.AppendChild(std::make_unique<CActionTransform>());
    transform->SetTarget("ball");
    // A change without a text is written with its number, so this one becomes '_x += 5'. The next
    // has the text 'a', which takes the number's place in '_alpha = a'.
    transform->changes[0] = {2, 5, {}};
    transform->changes[5] = {1, 0, "a"};

    CSpriteObj& clip = Clip();
    clip.AppendEvent(load(withStatements, 2, 0x4U, quint8{1}));
    // Version 6 stored the text in pieces around the head. Put together, the comment gets a line
    // of its own, the line ends become plain ones and _X is written as _x. Being older than
    // version 7, the flag 0x100 is read as dragOver.
    clip.AppendEvent(load(plain, 6, 0x100U, quint8{0}, " // old ", "", " {\n", "_X = 1;\r\n", "}", 0, 0));
    EXPECT_EQ(clip.GetScriptText(), "onSelfEvent (press) {\n    ball._x += 5;\n    ball._alpha = a;\n}\n"
                                    "// old\non (dragOver) {\n_x = 1;\n}\n");
    // The statements have become text, so the event must not keep them as children as well.
    EXPECT_FALSE(clip.GetEventAt(0)->HasChildren());
}

} // namespace
} // namespace zanvo
