/*
 * Turns script lines into statement objects and checks the class, the text they write, their
 * clones and their stored records. Many of the tests are tables of input and expected string
 * driven through Rewritten, which converts a line with ConvertLine and joins the class name to the
 * written text. Others hand a reader's stream to ConvertScriptStatement, which appends the result
 * to an event, or make statements from command numbers. The tests on a document fixture put events
 * into a scene or a clip, because the same line converts differently there. Toward the end,
 * OldLine builds records field by field and loads them, to show how stored data of lower versions
 * is read.
 */
#include "model/DocumentFixture.h"
#include "statements/LineConversion.h"
#include "statements/Statements.h"
#include "statements/events/EventKinds.h"

namespace zanvo {
namespace {

// The class name is part of the result because the text alone can hide a wrong choice: "if
// (chance(30)) {" has to be a CActionIfRandom, while "if (chance(30) && x) {" has to stay a
// CActionIf. "++a.i;" gives "CActionAssign a.i++;".
QString Rewritten(const QString& text, CEventObj* event = nullptr)
{
    // Made without an event list, so it stands in no scene and no clip. It is declared before the
    // statement and therefore outlives it.
    CEventAtFrame orphan;
    const auto statement = ConvertLine(text, event ? *event : orphan);
    // ConvertLine gives null where the text holds no statement, as for ";;", and the tables spell
    // that result as "none".
    return statement ? statement->GetRuntimeClass()->Name() + u' ' + statement->GetScriptText() : "none";
}

// A class and a line that it writes.
const char* const kWrittenLines[] = {
    "CActionAssign _root.box._x = 10;",
    "CActionAssign a[i].b >>>= f(1, 2) + 3;",
    "CActionAssign _root.count++;",
    "CActionAssign a =;",
    "CActionDeclaration var n;",
    "CActionDeclaration const PI : Number = 3.14;",
    "CActionDeclaration var any : * = a ? b : c;",
    "CActionTrace trace((a + 1) * 2);",
    "CActionTrace trace();",
    "CActionIf if (chance(30) && x) {",
    "CActionIfRandom if (chance(30)) {",
    "CActionIfNear if (ball.isNearTarget(goal._target,5,6)) {",
    "CActionIfNear if (isNearThis(5)) {",
    "CActionIfFrameLoaded if (clip.frameLoaded(\"end\")) {",
    "CActionIfFrameLoaded if (sceneFrameLoaded(\"Intro\",n + 1)) {",
    "CActionElse else {",
    "CActionElse else if (k > 1) {",
    "CActionWhile while (n > 0) {",
    "CActionDo do {",
    "CActionFor for (i = 0; i < 10; i++) {",
    "CActionFor for (; k; ) {",
    "CActionFor for (var k in obj) {",
    "CActionWith with (a.b) {",
    "CActionSwitch switch (x) {",
    "CActionCase case (a ? 1 : 2):",
    "CActionDefault default:",
    "CActionTry try {",
    "CActionCatch catch (e : my.Error) {",
    "CActionFinally finally {",
    "CActionThrow throw new Error(\"x;\");",
    "CActionBlock {",
    "CActionCloseBlock }",
    "CActionBreak break;",
    "CActionContinue continue;",
    "CActionReturn return;",
    "CActionReturn return (a + 1) * 2;",
    "CActionLabel setLabel();",
    "CActionLabel setLabelAnchor('say \"hi\"');",
    "CActionComment // note",
    "CActionComment /*a\nb*/",
    "CActionPlay menu.play();",
    "CActionStop stop();",
    "CActionGotoFrame _root.clip.gotoAndPlay(n + 1);",
    "CActionGotoFrame gotoAndStop(\"intro\");",
    "CActionGotoFrame gotoSceneAndStop(\"<next scene>\",2);",
    "CActionGotoFrame prevSceneAndPlay();",
    "CActionGotoFrame nextSceneAndStop();",
    "CActionGotoFrame a.prevFrameAndPlay();",
    "CActionGotoFrame nextFrameAndStop();",
    "CActionGotoFrame skipFrameAndPlay(n+1);",
    "CActionSetTarget tellTarget (_parent.other) {",
    "CActionSetTarget tellTarget (_root[\"a/\" + n]) {",
    "CActionSetTarget tellTarget (this) {",
    "CActionDuplicateSprite a.duplicateMovieClip(\"b\" + n,n);",
    "CActionRemoveSprite a.removeMovieClip()",
    "CActionStartDrag startDrag(_target,false);",
    "CActionStartDrag clip.startDrag(true,1,2,3,4);",
    "CActionStopDrag stopDrag();",
    "CActionPlaySound playSound(\"boom\");",
    "CActionPlaySound playSound(\"boom\",true,50.5,3);",
    "CActionPlaySound playSound(\"boom\",false,100,1,false,true,'Fade Out');",
    "CActionPlaySound stopSound(\"boom\");",
    "CActionPreloadContent preloadContent();",
    "CActionStopSounds stopAllSounds();",
    "CActionCall _root.menu.call(\"intro\");",
    "CActionCallFunction a.f((1 + 2) * 3,[4, 5],\"x,y\");",
    "CActionCallFunction Stop();",
    "CActionGotoURL getURL(\"page.html\");",
    "CActionGotoURL getURL(url,\"\",\"POST\");",
    "CActionFSCommand fscommand(\"quit\");",
    "CActionFSCommand fscommand(name,\"1\");",
    "CActionJavascript javascript(s);",
    "CActionMailto mailTo(\"a@b.c\",\"\",subject,\"Hi\\n\");",
    "CActionLoadMovie _root.holder.loadMovie(\"a.swf\",'GET');",
    "CActionLoadMovie loadVariablesNum(\"d.txt\",n + 1,'POST');",
    "CActionUnloadMovie a.unloadMovie();",
    "CActionUnloadMovie unloadMovieNum(3);",
};

// Each entry of kWrittenLines must be a fixed point: read and written again, it comes out
// unchanged down to the spaces. A spelling that the writer would alter belongs in the table of
// OtherSpellingsAreRead instead.
TEST(Statements, AWrittenLineConvertsBackAndSurvivesStoring)
{
    for (const QString line : kWrittenLines) {
        // Class names contain no space, so the first space is the divider and later ones stay in
        // the text: "CActionAssign a =;" yields "a =;".
        const QString text = line.section(u' ', 1);
        EXPECT_EQ(Rewritten(text), line);
        // Rewritten hands back a string and drops its statement, so the line is converted a second
        // time to get an object that can be cloned.
        CEventAtFrame event;
        const auto statement = ConvertLine(text, event);
        EXPECT_TRUE(statement->CloneObject()->IsEqual(*statement)) << line.toStdString();
    }
}

// Classes that the converter has no word for: their lines come back as a statement of another class.
TEST(Statements, LinesWithoutAWordOfTheirOwnKeepTheirText)
{
    // These objects are filled in by hand, since no line read by the converter yields their
    // classes. They need names of their own because the table below holds pointers to them.
    CActionWait wait;
    wait.seconds = 3;
    CActionIfDroppedOn dropped;
    dropped.SetTarget("/bin");
    CActionStatement free;
    // Reading ends at the first semicolon, so this text comes back as a CActionAssign with a
    // single one.
    free.SetName("x = y(1) + 2;;");
    const std::pair<const CActionObj*, const char*> cases[] = {
        {&wait, "CActionCallFunction wait(3);"},
        {&dropped, "CActionIf if (_droptarget==_root.bin._target) {"},
        {&free, "CActionAssign x = y(1) + 2;"},
    };
    for (const auto& [statement, rewritten] : cases) {
        EXPECT_EQ(Rewritten(statement->GetScriptText()), rewritten);
        // The class is lost only on the way through text. A clone has to equal the original, so
        // that copying a CActionWait does not turn it into a function call.
        EXPECT_TRUE(statement->CloneObject()->IsEqual(*statement)) << rewritten;
    }
}

// Only the first statement of a text is converted: "; stop(); play();" skips the empty statement,
// takes stop() and leaves play(). A line break can end a statement as a semicolon does, so
// "return\nx" returns nothing.
TEST(Statements, OtherSpellingsAreRead)
{
    // Values are brought into range on reading: frame 2.7 becomes 2, a loop count of 70000 becomes
    // 65535, and level -1 turns loadMovieNum into a plain loadMovie. startDragLocked and its
    // relatives take left, right, top, bottom, whereas startDrag takes left, top, right, bottom,
    // so the middle two change places. TRACE is accepted in capitals, but "If" is not the keyword
    // and becomes a function call.
    const std::pair<const char*, const char*> cases[] = {
        {";;", "none"},
        {"; stop(); play();", "CActionStop stop();"},
        {"\n// skipped\nTRACE(x)", "CActionTrace trace(x);"},
        {"x = 1 // why\ny = 2", "CActionAssign x = 1;"},
        {"x = f(1)\ny = 2", "CActionAssign x = f(1);"},
        {"++a.i;", "CActionAssign a.i++;"},
        {"foo", "CActionAssign foo =;"},
        {"return\nx", "CActionReturn return;"},
        {"nextFrame()", "CActionGotoFrame nextFrameAndStop();"},
        {"gotoAndPlay('Intro', 2.7)", "CActionGotoFrame gotoSceneAndPlay(\"Intro\",2);"},
        {"setLabel('1st.scene')", "CActionLabel setLabel(\"_1st_scene\");"},
        {"getURLGet('u', 'w')", "CActionGotoURL getURL(\"u\",\"w\",\"GET\");"},
        {"mailto('a')", "CActionMailto mailTo(\"a\",\"\",\"\",\"\");"},
        {"loadMovieNum('a', -1)", "CActionLoadMovie loadMovie(\"a\");"},
        {"playSound('a', 0, 100, 70000)", "CActionPlaySound playSound(\"a\",false,100,65535);"},
        {"startDrag(a, lock, L, T, R, B)", "CActionStartDrag a.startDrag(lock,L,T,R,B);"},
        {"startDragLocked(a, L, R, T, B)", "CActionStartDrag a.startDrag(true,L,T,R,B);"},
        {"a.startDragUnlocked(L, R, T, B)", "CActionStartDrag a.startDrag(false,L,T,R,B);"},
        {"a.startDragOptionalLock(lock, L, R, T, B)", "CActionStartDrag a.startDrag(lock,L,T,R,B);"},
        {"If (a)", "CActionCallFunction If(a);"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Rewritten(text), expected);
}

// What a command word reads stops where its statement does, and a special test holds only the test.
TEST(Statements, CommandsReadTheirArgumentsAsWritten)
{
    // The number of arguments decides whether the first one is the clip. duplicateMovieClip with
    // three takes 'ball' as its target, with two it has none; startDragOptionalLock reads (lock)
    // as the lock alone and (a, lock) as target and lock. Where a clip already stands before the
    // dot, the arguments start with the new name or the lock, and a surplus one is dropped, except
    // that a sixth one in startDragOptionalLock takes the place of the bottom bound.
    const std::pair<const char*, const char*> cases[] = {
        // The drag commands read their bounds as the compiler does, and leave the target out where it does.
        {"a.startDragOptionalLock(lock, L, R, T, B, B2)", "CActionStartDrag a.startDrag(lock,L,T,R,B2);"},
        {"startDragLocked(L, R, T, B)", "CActionStartDrag startDrag(_target,true,L,T,R,B);"},
        {"startDragOptionalLock(lock)", "CActionStartDrag startDrag(_target,lock);"},
        {"startDragOptionalLock(a, lock)", "CActionStartDrag a.startDrag(lock);"},
        {"startDragOptionalLock(lock, L, R, T, B)", "CActionStartDrag startDrag(_target,lock,L,T,R,B);"},
        {"startDragUnlocked(a)", "CActionStartDrag a.startDrag(false);"},
        // Written bare, the clip that a call names comes first, and a text names it by its path.
        {"startDrag('ball', true)", "CActionStartDrag ball.startDrag(true);"},
        {"startDrag('/a/b', true)", "CActionStartDrag _root.a.b.startDrag(true);"},
        {"duplicateMovieClip('ball', 'b2', 5)", "CActionDuplicateSprite ball.duplicateMovieClip(\"b2\",5);"},
        {"duplicateMovieClip('b2', 5)", "CActionDuplicateSprite duplicateMovieClip(\"b2\",5);"},
        {"a.duplicateMovieClip('b2', 5, x)", "CActionDuplicateSprite a.duplicateMovieClip(\"b2\",5);"},
        {"removeMovieClip(_root.ball)", "CActionRemoveSprite _root.ball.removeMovieClip()"},
        {"a.removeMovieClip(b)", "CActionRemoveSprite a.removeMovieClip()"},
        // A statement that closes at once keeps what it was made with, and reads nothing beyond.
        {"for; x = 1", "CActionFor for (; ; ) {"},
        {"if ) x", "CActionIf if () {"},
        // call() takes the frame from all that is between the parentheses.
        {"call(a, b)", "CActionCall call(a, b);"},
        // Written bare, a numeric frame stays as typed; on a clip it becomes a frame number.
        {"if (frameLoaded(2.5)) {", "CActionIfFrameLoaded if (frameLoaded(2.5)) {"},
        {"if (a.frameLoaded(2.5)) {", "CActionIfFrameLoaded if (a.frameLoaded(2)) {"},
        {"if (a.sceneFrameLoaded('S', 3)) {", "CActionIf if (a.sceneFrameLoaded('S', 3)) {"},
        // What the test of a scene writes in a clip reads back as that test.
        {"if (_root.sceneFrameLoaded('S', 3)) {", "CActionIfFrameLoaded if (sceneFrameLoaded(\"S\",3)) {"},
        {"if (chance(30", "CActionIf if (chance(30) {"},
        {"if (isNearThis(5, 6) + 1) {", "CActionIf if (isNearThis(5, 6) + 1) {"},
        // A type may be a path, and a declaration needs a name.
        {"catch (e : mx.Error) {", "CActionCatch catch (e : mx.Error) {"},
        {"var ;", "CActionDeclaration var ;"},
        // stopSound names its sound as setLabel names its label: by all that follows the word.
        {"stopSound('boom', 2)", "CActionPlaySound stopSound(\"'boom', 2\");"},
        {"stopSound boom", "CActionPlaySound stopSound(\"boom\");"},
        // Words of the settings are read in any case.
        {"playSound('boom', false, 100, 3, false, false, 'fade out')",
         "CActionPlaySound playSound(\"boom\",false,100,3,false,false,'Fade Out');"},
        {"getURL('page.html', '_blank', 'post')", "CActionGotoURL getURL(\"page.html\",\"_blank\",\"POST\");"},
        {"loadVariablesNum('data.txt', 1)", "CActionLoadMovie loadVariablesNum(\"data.txt\",1);"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Rewritten(text), expected);
}

// The path of a call in the condition belongs to the test that the call makes, never to the plain if.
TEST(Statements, OnlyASpecialTestTakesThePathOfItsCall)
{
    // An empty second value means that the path stays inside the condition. With "&& x" added,
    // frameLoaded is no longer the whole test, so the line is a plain if and "clip" must not
    // become its target as well.
    const std::pair<const char*, const char*> cases[] = {
        {"if (clip.foo(1)) {", ""},
        {"if (clip.isNearTarget(b)) {", "clip"},
        {"if (a.b.frameLoaded(3)) {", "a.b"},
        {"if (clip.frameLoaded(3) && x) {", ""},
    };
    for (const auto& [text, target] : cases) {
        CEventAtFrame event;
        // The target is asked for directly because the written line looks the same whether "clip."
        // comes from the target or from the condition.
        const auto statement = ConvertLine(text, event);
        // Stops the test here, since the next line dereferences the pointer.
        ASSERT_NE(statement, nullptr) << text;
        EXPECT_EQ(statement->GetTarget(), target) << text;
    }
}

TEST(Statements, ArgumentsAreReadOneByOne)
{
    // The texts begin just after the opening parenthesis. That is why "" has no arguments but ")"
    // has one empty argument. Commas inside nested parentheses or brackets do not separate, so
    // "f(1, 2), [3, 4]" gives two arguments, and blanks around an argument are removed while its
    // quotes stay.
    const std::pair<const char*, QStringList> cases[] = {
        {"", {}},
        // At the closing parenthesis of an empty list there is one argument, and it is empty.
        {")", {""}},
        {" a ,'b', 3 ", {"a", "'b'", "3"}},
        // A parenthesis in front is the first argument's own.
        {"(a) + b, c", {"(a) + b", "c"}},
        {"f(1, 2), [3, 4]", {"f(1, 2)", "[3, 4]"}},
    };
    for (const auto& [text, texts] : cases) {
        QStringList read;
        for (const ExpressionText& argument : ParseArgumentListFromText(text))
            read.append(argument.text);
        EXPECT_EQ(read, texts) << text;
    }
    // The value of an argument differs from its text: 'b' loses its quotes and 3 can be read as a
    // number. The name n is no literal, and its value is simply the name.
    const ArgumentList literals = ParseArgumentListFromText("'b', 3, n");
    ASSERT_EQ(literals.size(), 3U);
    EXPECT_EQ(literals[0].GetValue().ToString(), "b");
    EXPECT_EQ(literals[1].GetValue().ToInt(), 3);
    EXPECT_FALSE(literals[2].literal);
    EXPECT_EQ(literals[2].GetValue().ToString(), "n");
}

// The returned pointer does not own the statement; the event does, and the statement has the event
// as its parent.
TEST(Statements, AConvertedStatementJoinsTheEventOrNothingIsMade)
{
    CEventAtFrame event;
    // A child that is already there shows that a new statement is added after it, at index 1, and
    // does not replace it.
    event.AppendChild(std::make_unique<CActionStop>(&event));
    ScriptTextReader line("x += 2");
    CActionObj* statement = ConvertScriptStatement(&line.stream, &event);
    ASSERT_EQ(event.GetChildCount(), 2);
    EXPECT_EQ(event.GetChildAt(1), statement);
    EXPECT_EQ(statement->GetParent(), &event);
    EXPECT_EQ(statement->GetScriptText(), "x += 2;");

    ScriptTextReader nothing(" ; ;");
    EXPECT_EQ(ConvertScriptStatement(&nothing.stream, &event), nullptr);
    EXPECT_EQ(ConvertScriptStatement(nullptr, &event), nullptr);
    EXPECT_EQ(ConvertScriptStatement(&line.stream, nullptr), nullptr);
    // The three calls that returned null must also have left the event as it was, with no partly
    // made child.
    EXPECT_EQ(event.GetChildCount(), 2);
}

// A version-4 movie reads a text as its leading number, a later one as no number at all.
TEST(Statements, AVersion4WriterConvertsByItsRules)
{
    // The same line is read under both versions: '50 per cent' gives 50 in version 4 and NaN in
    // version 5.
    for (const auto& [version, volume] : {std::pair{4, "50"}, std::pair{5, "nan"}}) {
        CEventAtFrame event;
        StatementConversionContext context;
        context.version = version;
        context.event = &event;
        ScriptTextReader line("playSound('a', 0, '50 per cent')");
        // The cast yields null both when nothing was made and when the class is another one, so
        // the check below covers both. The event keeps ownership.
        const auto* sound = dynamic_cast<CActionPlaySound*>(ConvertScriptStatementWithContext(&line.stream, context));
        ASSERT_NE(sound, nullptr);
        // Compared as text because NaN is not equal to itself, so a numeric comparison could not
        // pass for version 5.
        EXPECT_EQ(QString::number(sound->GetSettings().volume), volume);
        // The global must read true after the version 4 pass too. Otherwise the rules of one
        // conversion would carry over into whatever is converted next.
        EXPECT_TRUE(ScriptSwf5Semantics);
    }
}

TEST(Statements, EveryCommandMakesADescribedStatementThatCanBeStored)
{
    int made = 0;
    // Starts one below kInsertAssign and includes kSkipAndStop. Numbers without a statement are
    // passed over, so a command that stops making one shows up only in the count after the loop.
    for (int command = kInsertAssign - 1; command <= kSkipAndStop; ++command) {
        const auto statement = CreateStatementForCommand(command, nullptr);
        if (!statement)
            continue;
        ++made;
        SCOPED_TRACE(command);
        // The name is looked up by the command that the statement reports, not by the loop's
        // number, because the two may differ for a CActionGotoFrame.
        EXPECT_EQ(statement->GetName(), LoadResString(statement->GetCommand()));
        EXPECT_FALSE(statement->GetName().isEmpty());
        EXPECT_TRUE(statement->CloneObject()->IsEqual(*statement));
        if (!dynamic_cast<CActionGotoFrame*>(statement.get()))
            EXPECT_EQ(statement->GetCommand(), command);
        // The lambda makes a new statement from the same command on every call, so a load that
        // broke off halfway leaves no state for the next attempt.
        ExpectEveryCutFails(Stored(*statement),
                            [&](CArchive& ar) { CreateStatementForCommand(command, nullptr)->Serialize(ar); });
    }
    // A command added to or taken from the range changes this number, which has to be updated with
    // it.
    EXPECT_EQ(made, 68);
    // The editor text covers the whole construct with its cases and closing brace, and puts names
    // in backquotes where a value has yet to be filled in.
    EXPECT_EQ(CActionSwitch().GetEditorText(), "switch (`value-to-test`) {\ncase `test-value`:\n    `statements`\n"
                                               "    break;\ndefault:\n    `statements`\n    break;\n}");
}

TEST(Statements, BlocksIndentTheirBodies)
{
    CActionIf branch;
    branch.condition = "a";
    auto* loop = branch.AppendChild(std::make_unique<CActionWhile>());
    // With doWhile set, the condition moves to the end: the loop opens with "do {" and closes with
    // "} while (n);".
    loop->doWhile = true;
    loop->condition = "n";
    loop->AppendChild(std::make_unique<CActionPlay>());
    // An else is a child of its if, not a sibling. It is written at the level of the if, closes
    // the body before it, and the children that follow, here stop(), form its own body. The second
    // argument makes it an "else if" that uses the condition.
    branch.AppendChild(std::make_unique<CActionElse>(nullptr, true))->condition = "k";
    branch.AppendChild(std::make_unique<CActionStop>());
    // Printing the clone rather than the original shows that nested children are copied too. Level
    // 1 puts four spaces before the if, eight before do and twelve before play().
    EXPECT_EQ(StaticCast<CActionObj>(branch.CloneObject())->GetIndentedLine(1),
              "    if (a) {\n        do {\n            play();\n        } while (n);\n"
              "    } else if (k) {\n        stop();\n    }");
}

using StatementsInMovie = DocumentFixture;

// A numeric frame in a scene's event is tied to "<current scene>", while a label needs no scene.
// In a clip the number stays plain, and a jump that names a scene loses that name and goes to
// _root instead.
TEST_F(StatementsInMovie, AJumpNamesItsSceneFromWhereItStands)
{
    // Both events live on the stack and are not added to the lists. The list passed to the
    // constructor is enough for the converter to tell a scene from a clip.
    CEventAtFrame inScene(&Scene().GetEventList());
    CEventAtFrame inClip(&AddNamed<CSpriteObj>(Scene(), "clip")->GetEventList());
    EXPECT_EQ(Rewritten("gotoAndPlay(5)", &inScene), "CActionGotoFrame gotoSceneAndPlay(\"<current scene>\",5);");
    EXPECT_EQ(Rewritten("gotoAndPlay('end')", &inScene), "CActionGotoFrame gotoAndPlay(\"end\");");
    EXPECT_EQ(Rewritten("gotoAndPlay(5)", &inClip), "CActionGotoFrame gotoAndPlay(5);");
    EXPECT_EQ(Rewritten("gotoSceneAndStop('S', 'end')", &inClip), "CActionGotoFrame _root.gotoAndStop(\"end\");");
}

TEST_F(StatementsInMovie, ATransferBringsTheLibraryItemAlong)
{
    CBulkItem::AddTo(Movie(), "boom", 3);
    CEventAtFrame event(&Scene().GetEventList());
    // Two statements share one item, so the reader has to bring it into the library once and let
    // the second statement find it.
    for (int copy = 0; copy < 2; ++copy)
        event.AppendChild(std::make_unique<CActionPreloadContent>())->contentName = "boom";
    CArchive out;
    // Set before the event is written, since the item travels with the statements that name it.
    // The reading archives below carry the same setting.
    out.State<ContentTransfer>().carriesContent = true;
    out.WriteObject(&event);

    CDocObj other;
    CArchive in(out.Data());
    // The document has to be known before the object is read, because the item goes into its
    // library during reading.
    in.SetDocument(&other);
    in.State<ContentTransfer>().carriesContent = true;
    EXPECT_EQ(in.ReadObject<CEventObj>()->GetChildCount(), 2);
    EXPECT_EQ(NamesOf(other.GetLibrary().GetChildren()), "boom");

    // Into a movie whose item of that name is another, both statements name the item they brought.
    CDocObj third;
    // Same name but a different class, which is what makes the library's "boom" another item than
    // the one that arrives.
    struct COtherItem : CBulkItem {
        using CBulkItem::CBulkItem;
    };
    AddNamed<COtherItem>(third.GetLibrary(), "boom");
    // A new archive over the same bytes starts from the beginning; the first one has already been
    // read.
    CArchive again(out.Data());
    again.SetDocument(&third);
    again.State<ContentTransfer>().carriesContent = true;
    const auto loaded = again.ReadObject<CEventObj>();
    // One copy for two statements: the second reuses the renamed item and does not add another.
    // Both must then carry the new name, or they would refer to the unrelated "boom".
    EXPECT_EQ(NamesOf(third.GetLibrary().GetChildren()), "boom Copy of boom");
    for (const CActionObj* statement : loaded->ChildrenOf<CActionObj>())
        EXPECT_EQ(static_cast<const CActionContent*>(statement)->contentName, "Copy of boom");
}

// Loads a T from the record of its base class followed by the given version and fields.
template <class T, class Base = CActionObj, class... Fields>
QString OldLine(quint8 version, const Fields&... fields)
{
    // A default Base supplies the leading part of the record, so Base has to be the class whose
    // record T reads first. For a CActionIf that is CConditionalAction.
    Base base;
    CArchive out;
    base.Serialize(out);
    // The fields follow the version byte in the order given, and the C++ type of each argument
    // selects the operator that writes it. In the table, quint16{1} and 3.0 therefore cannot be
    // swapped for 1 and 3.
    out << version;
    ((out << fields), ...);
    T statement;
    LoadInto(statement, out.Data());
    return statement.GetScriptText();
}

TEST(Statements, OlderRecordsAreRead)
{
    using Block = CConditionalAction;
    // The version decides how a field is understood. A CActionIf of version 1 turns & into add,
    // one of version 2 keeps it, and both lower _X. In CActionAssign the operator number 5 gives
    // max() in version 1, = in version 3 and %= in version 7. Frames were stored from zero, so 4
    // is written as 5, and drag bounds stored as 1, 2, 3, 4 come out as 1,3,2,4.
    const std::pair<QString, const char*> cases[] = {
        {OldLine<CActionIf, Block>(1, "a & _X"), "if (a  add  _x) {"},
        {OldLine<CActionIf, Block>(2, "a & _X"), "if (a & _x) {"},
        {OldLine<CActionElse>(1), "else {"},
        {OldLine<CActionElse>(3, "a.[b]", 1), "else if (a[b]) {"},
        {OldLine<CActionWhile, Block>(1, "a&b"), "while (a add b) {"},
        {OldLine<CActionFor, Block>(1, "a", "b", "c"), "for (a; b; c) {"},
        {OldLine<CActionReturn>(1, "x&y"), "return x add y;"},
        {OldLine<CActionLabel>(1), "setLabel();"},
        {OldLine<CActionComment>(1, "a\r\nb"), "/*a\r\nb*/"},
        {OldLine<CActionComment>(1, "a"), "//a"},
        {OldLine<CActionGotoFrame>(1, "", 3, 4, "", 1), "prevFrameAndPlay();"},
        {OldLine<CActionGotoFrame>(1, "", 0, 4, "", 0), "gotoAndStop(5);"},
        {OldLine<CActionGotoFrame>(2, "", 2, 0, "", 1, 7), "skipFrameAndPlay(7);"},
        {OldLine<CActionGotoFrame>(3, "_prev_scene_", 0, "1", "", 0, "", "", 1), "prevSceneAndPlay();"},
        {OldLine<CActionGotoFrame>(4, "", 1, "1", "l", 1, "a&b", "", 1), "gotoAndPlay(a add b);"},
        {OldLine<CActionGotoFrame>(4, "", 1, "1", "1 & 2", 0, "", "", 1), "gotoAndPlay(\"_1 & 2\");"},
        {OldLine<CActionIfFrameLoaded, Block>(2, "1.a", 0, 2, "", 9), "if (sceneFrameLoaded(\"_1_a\",3)) {"},
        {OldLine<CActionIfFrameLoaded, Block>(6, "", 2, "1", "", 0, "", "3"), "if (frameLoaded(_currentframe+(3))) {"},
        {OldLine<CActionSetTarget, Block>(2, "/a/b"), "tellTarget (_root.a.b) {"},
        {OldLine<CActionIfNear, CActionSetTarget>(1, 2.5, 3.0), "if (isNearThis(2.5,3)) {"},
        {OldLine<CActionIfNear, CActionSetTarget>(5, "", "", "c", 0, ""), "if (isNearTarget(c._target)) {"},
        {OldLine<CActionIfNear, CActionSetTarget>(5, "", "1", "_target", 0, ""), "if (isNearTarget(_target,1)) {"},
        {OldLine<CActionIfNear, CActionSetTarget>(4, "", "", "c", 1, "n"), "if (isNearTarget((n))) {"},
        {OldLine<CActionDuplicateSprite>(2, "plain", 1, "a&b", "2"), "duplicateMovieClip(a add b,2);"},
        {OldLine<CActionStartDrag>(1, 1, 1, 1.0, 2.0, 3.0, 4.0), "startDrag(_target,true,1,3,2,4);"},
        {OldLine<CActionPlaySound, CActionContent>(3, quint16{0}, 0), "playSound(,true);"},
        {OldLine<CActionPlaySound, CActionContent>(6, quint16{2}, 0, 0, 0, 40.0), "playSound(,false,40,2);"},
        {OldLine<CActionAssign>(1, "x", 0, "", 5, "3"), "x = max(3,x);"},
        {OldLine<CActionAssign>(3, "_X", 0, "", 5, "a&b"), "_x = a add b;"},
        {OldLine<CActionAssign>(7, "x", 1, "n", 5, "2"), "variable(n) %= 2;"},
        {OldLine<CActionStatement>(2, "(b).x = 1"), "eval(b).x = 1;"},
        {OldLine<CActionTrace>(0), "trace();"},
        {OldLine<CActionIfRandom, Block>(1, 25.0), "if (chance(25)) {"},
        {OldLine<CActionCall>(1, "plain", 1, "a&b"), "call(a add b);"},
        {OldLine<CActionCallFunction>(1, "f", quint16{1}, "a&b"), "f(a add b);"},
        {OldLine<CActionGotoURL>(1, "a&b", "w"), "getURL(\"a&b\",\"w\");"},
        {OldLine<CActionGotoURL>(3, "u", "w", "we", "a&b", 0, 1, 1), "getURL(a add b,\"w\",\"GET\");"},
        {OldLine<CActionFSCommand>(2, "c", "a", 0, 1, "ce", "a&b"), "fscommand(\"c\",a add b);"},
        {OldLine<CActionJavascript>(3, "j", 1, "a&b"), "javascript(a&b);"},
        {OldLine<CActionMailto>(2, "a", "b", "c", "d", "e", "f", "g", "h", 0, 1, 0, 1), "mailTo(\"a\",f,\"c\",h);"},
        {OldLine<CActionLoadMovie, CActionGotoURL>(1, -1), "loadMovie(\"\");"},
        {OldLine<CActionLoadMovie, CActionGotoURL>(2, 3, 1), "loadVariablesNum(\"\",3);"},
        {OldLine<CActionUnloadMovie, CActionLoadMovie>(1, 9), "unloadMovie();"},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(line, expected);
    // A trace record of version 4 is refused with an exception, whereas version 0 in the table
    // above loads as an empty trace.
    EXPECT_THROW(OldLine<CActionTrace>(4, "x"), CArchiveException);

    // Only the CZanvoObj part is written by an object here; the part that CActionObj reads itself
    // is put together by hand. Its 1 selects the expression over the plain text, so the target
    // becomes eval(a+b) and "plain" is ignored.
    CZanvoObj base;
    CArchive out;
    base.Serialize(out);
    out << quint8{3} << "plain" << 1 << "a+b";
    CActionObj statement;
    LoadInto(statement, out.Data());
    EXPECT_EQ(statement.GetTarget(), "eval(a+b)");
}

TEST(Statements, ALoadedLabelIsStoredAsFrameLabelsAreLookedUp)
{
    CActionObj base;
    // CActionObj stores the name as given. Loading the record into a CActionLabel is what changes
    // it: an underscore goes before the leading digit and the dot becomes one, as
    // setLabel('1st.scene') does when read from text.
    base.SetName(u"1st.scene"_qs);
    CArchive out;
    base.Serialize(out);
    out << quint8{1};
    CActionLabel label;
    LoadInto(label, out.Data());
    // The qualified call reads the stored name itself, bypassing any override of GetName in a
    // derived class.
    EXPECT_EQ(label.CZanvoObj::GetName(), u"_1st_scene");
    // Without a name, the editor text shows a placeholder, while the script text of such a label
    // is just "setLabel();".
    EXPECT_EQ(CActionLabel().GetEditorText(), u"setLabel(\"`label`\");");
}

} // namespace
} // namespace zanvo
