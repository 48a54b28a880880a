/*
 * Checks the script bytecode that CSwf writes, both for version 4, which has no string pool or
 * registers, and for version 5 and later. A test passes a Writer, a function that emits some
 * actions, to FrameActions or WrittenBy and compares exact bytes, or to Listing and compares a
 * readable line of version 4 records. AssignOne and TellTarget are the small scripts that several
 * tests share. Lengths and jump distances are part of the expected bytes, so a change in what is
 * emitted also moves those numbers.
 */
#include "platform/names/ClipProperties.h"
#include "support/TestSupport.h"
#include "swf/TestMovie.h"
#include "swf/records/ActionRecord.h"

#include <gtest/gtest.h>

namespace zanvo {
namespace {

using Writer = std::function<void(CSwf&)>;

// The result is a whole tag: a header, the actions and a closing 00. The header holds the type
// times 64 plus the length, low byte first, so 0E 03 is 0x030E = 12 * 64 + 14. It is two bytes
// long for lengths below 63, which the tests that cut it off with sliced(2) rely on.
QByteArray FrameActions(int version, const Writer& write)
{
    return WrittenBy(version, [&](CSwf& swf) {
        swf.BeginActionBlock();
        write(swf);
        swf.EndActionBlock();
        swf.WriteFrameActions();
    });
}

// Version 4 code, one word per record: pushed strings in quotes, floats as numbers, targets after "@", else the code.
QString Listing(const Writer& write)
{
    // Just the first value of a push record is looked at, which suffices while version 4 pushes
    // get a record each. A type byte of 0 means text that ends in a zero byte; other pushes are
    // read as a 32-bit float.
    CSwfArchive archive(FrameActions(4, write));
    CActionRecords records;
    EXPECT_TRUE(archive.ReadTagHeader() && records.ReadSwf(archive));
    QStringList words;
    for (const CActionRecord& record : records) {
        const char* payload = record.payload.constData();
        if (record.code == ActionCode::Push && payload[0] == 0)
            words.append(u'\'' + QString(payload + 1) + u'\'');
        else if (record.code == ActionCode::Push)
            words.append(QString::number(qFromLittleEndian<float>(payload + 1)));
        else if (record.code == ActionCode::SetTarget)
            words.append(u'@' + QString(payload));
        else
            words.append(u'x' + QString::number(static_cast<int>(record.code), 16));
    }
    return words.join(u' ');
}

// The name goes on the stack before the value, as the assignment takes the value from the top and
// the name from beneath it.
void AssignOne(CSwf& swf, const char* name)
{
    swf.PushVariableName(name);
    swf.PushInteger(1);
    swf.EmitSetVariable();
}

// Ending the level does not have to write the switch back at once: it can wait for the next
// statement, which the ActionTargets tests below depend on. The default body is a Stop, listed as
// x7.
void TellTarget(CSwf& swf, const char* path, const Writer& body = &CSwf::ActionStop)
{
    swf.BeginTargetLevel();
    swf.EmitSetTarget(path);
    body(swf);
    swf.EndTargetLevel();
}

TEST(ActionWriter, AssignmentInBothVersions)
{
    const Writer assign = [](CSwf& swf) { AssignOne(swf, "x"); };
    // Version 5 puts "x" into a pool (88) and pushes index 0 and the integer 1 in one record.
    // Version 4 has neither, so the name and the digit "1" (31) are pushed as text in two records.
    EXPECT_EQ(FrameActions(5, assign), Hex("13 03 88 04 00 01 00 78 00 96 07 00 08 00 07 01 00 00 00 1D 00"));
    EXPECT_EQ(FrameActions(4, assign), Hex("0E 03 96 03 00 00 78 00 96 03 00 00 31 00 1D 00"));
}

// The returned numbers count new records, not values. The first push opens a record and gives 1,
// the next four join it and give 0, and SetRegister gives 2 for its store (87) and its pop (17).
TEST(ActionWriter, PushesShareARecordAndAreCounted)
{
    CSwf swf;
    EXPECT_EQ(swf.PushDouble(1), 1);
    EXPECT_EQ(swf.PushNull() + swf.PushUndefined() + swf.PushBoolean(true) + swf.PushRegister(2), 0);
    EXPECT_EQ(swf.SetRegister(3), 2);
    // The length 0F is 9 for the double, 1 each for null and undefined, and 2 each for the boolean
    // and the register. A double is stored with its high half first, so 1.0 is 0000F03F and then
    // 00000000.
    EXPECT_EQ(Written(swf), Hex("96 0F00 06 0000F03F 00000000 02 03 05 01 04 02  87 0100 03 17"));
}

TEST(ActionWriter, Version4PushesNumbersAsTextOrFloat)
{
    EXPECT_EQ(Listing([](CSwf& swf) {
                  // Text costs its characters plus two bytes and a float costs five, so 100 stays
                  // text and 1234 becomes a float. 123456789 stays text although it is longer,
                  // because the nearest 32-bit float is 123456792.
                  for (int value : {100, 1234, 123456789})
                      swf.PushInteger(value);
                  // 1234.5 is exact as a 32-bit float and shorter that way. 0.1234 and 1e21 would
                  // lose precision and 1e300 is out of range, so they stay text.
                  for (double value : {1.5, 1234.5, 1e300, 0.1234, 1e21})
                      swf.PushDouble(value);
                  // Here true becomes '1', null becomes empty text, the swap writes nothing and
                  // the increment becomes a pushed '1' and an add (xa).
                  swf.PushBoolean(true);
                  swf.PushNull();
                  swf.ActionStackSwap();
                  swf.ActionIncrement();
              }),
              "'100' 1234 '123456789' '1.5' 1234.5 '1e300' '0.1234' '1e21' '1' '' '1' xa");
}

TEST(ActionWriter, RecordsWithoutOperandsFollowTheVersionRules)
{
    using enum ActionCode;
    // With fromVersion5 set, the method must write nothing and return 0 in version 4. Rows without
    // it are expected in both versions, even for codes such as GetMember that version 4 scripts do
    // not use.
    struct Case {
        int (CSwf::*write)();
        ActionCode code;
        bool fromVersion5 = false;
    };
    const Case cases[] = {
        {&CSwf::ActionNextFrame, NextFrame},
        {&CSwf::ActionPreviousFrame, PreviousFrame},
        {&CSwf::ActionPlay, Play},
        {&CSwf::ActionStop, Stop},
        {&CSwf::ActionToggleQuality, ToggleQuality},
        {&CSwf::ActionStopSounds, StopSounds},
        {&CSwf::ActionAdd, Add},
        {&CSwf::ActionSubtract, Subtract},
        {&CSwf::ActionMultiply, Multiply},
        {&CSwf::ActionDivide, Divide},
        {&CSwf::ActionEquals, Equals},
        {&CSwf::ActionLess, Less},
        {&CSwf::ActionOr, Or},
        {&CSwf::ActionNot, Not},
        {&CSwf::ActionStringEquals, StringEquals},
        {&CSwf::ActionStringLength, StringLength},
        {&CSwf::ActionPop, Pop},
        {&CSwf::ActionToInteger, ToInteger},
        {&CSwf::ActionGetVariable, GetVariable},
        {&CSwf::ActionSetVariable, SetVariable},
        {&CSwf::ActionSetTarget2, SetTarget2},
        {&CSwf::ActionStringAdd, StringAdd},
        {&CSwf::ActionGetProperty, GetProperty},
        {&CSwf::ActionSetProperty, SetProperty},
        {&CSwf::ActionCloneSprite, CloneSprite},
        {&CSwf::ActionRemoveSprite, RemoveSprite},
        {&CSwf::ActionStartDrag, StartDrag},
        {&CSwf::ActionEndDrag, EndDrag},
        {&CSwf::ActionStringLess, StringLess},
        {&CSwf::ActionThrow, Throw},
        {&CSwf::ActionCastOp, CastOp},
        {&CSwf::ActionFSCommand2, FSCommand2},
        {&CSwf::ActionRandomNumber, RandomNumber},
        {&CSwf::ActionMBStringLength, MBStringLength},
        {&CSwf::ActionCharToAscii, CharToAscii},
        {&CSwf::ActionAsciiToChar, AsciiToChar},
        {&CSwf::ActionGetTime, GetTime},
        {&CSwf::ActionMBStringExtract, MBStringExtract},
        {&CSwf::ActionMBCharToAscii, MBCharToAscii},
        {&CSwf::ActionMBAsciiToChar, MBAsciiToChar},
        {&CSwf::ActionDelete, Delete},
        {&CSwf::ActionDelete2, Delete2},
        {&CSwf::ActionDefineLocal, DefineLocal},
        {&CSwf::ActionCallFunction, CallFunction},
        {&CSwf::ActionReturn, Return},
        {&CSwf::ActionModulo, Modulo, true},
        {&CSwf::ActionNewObject, NewObject},
        {&CSwf::ActionDefineLocal2, DefineLocal2},
        {&CSwf::ActionInitArray, InitArray},
        {&CSwf::ActionInitObject, InitObject},
        {&CSwf::ActionTypeOf, TypeOf},
        {&CSwf::ActionTargetPath, TargetPath},
        {&CSwf::ActionEnumerate, Enumerate},
        {&CSwf::ActionAdd2, Add2},
        {&CSwf::ActionLess2, Less2},
        {&CSwf::ActionEquals2, Equals2},
        {&CSwf::ActionPushDuplicate, PushDuplicate, true},
        {&CSwf::ActionStackSwap, StackSwap, true},
        {&CSwf::ActionGetMember, GetMember},
        {&CSwf::ActionSetMember, SetMember},
        {&CSwf::ActionIncrement, Increment},
        {&CSwf::ActionDecrement, Decrement},
        {&CSwf::ActionCallMethod, CallMethod},
        {&CSwf::ActionNewMethod, NewMethod},
        {&CSwf::ActionInstanceOf, InstanceOf},
        {&CSwf::ActionEnumerate2, Enumerate2},
        {&CSwf::ActionBitAnd, BitAnd, true},
        {&CSwf::ActionBitOr, BitOr, true},
        {&CSwf::ActionBitXor, BitXor, true},
        {&CSwf::ActionBitLShift, BitLShift, true},
        {&CSwf::ActionBitRShift, BitRShift, true},
        {&CSwf::ActionBitURShift, BitURShift, true},
        {&CSwf::ActionStrictEquals, StrictEquals},
        {&CSwf::ActionGreater, Greater},
        {&CSwf::ActionStringGreater, StringGreater},
    };
    for (const auto& [write, code, fromVersion5] : cases) {
        // Codes below 0x80 have no length field, so the whole record is this one byte.
        const QByteArray own(1, static_cast<char>(code));
        for (int version : {4, 5}) {
            // These two write a push and an add or subtract in version 4, not their own code; the
            // listing after the loop checks that.
            if (version == 4 && (code == Increment || code == Decrement))
                continue;
            CSwf swf;
            swf.SetVersion(version);
            const int count = (swf.*write)();
            const bool written = version >= 5 || !fromVersion5;
            EXPECT_EQ(Written(swf), written ? own : QByteArray()) << int(code) << " in version " << version;
            EXPECT_EQ(count, written ? 1 : 0) << int(code) << " in version " << version;
        }
    }

    // Version 4 steps by a pushed 1 instead.
    EXPECT_EQ(Listing([](CSwf& swf) {
                  swf.ActionIncrement();
                  swf.ActionDecrement();
              }),
              "'1' xa '1' xb");
    EXPECT_EQ(WrittenBy(5,
                        [](CSwf& swf) {
                            // Call has no operands but its code is 0x80 or above, so it still
                            // carries a length of zero. The two jumps to a frame share the code 9F
                            // and differ in the last byte, 01 to play and 00 to stop. Each ends
                            // the open push, so the next integer starts a new record.
                            swf.ActionCall();
                            swf.PushInteger(2);
                            swf.EmitGotoAndPlay();
                            swf.PushInteger(3);
                            swf.EmitGotoAndStop();
                        }),
              Hex("9E 0000  96 0500 07 02000000 9F 0100 01  96 0500 07 03000000 9F 0100 00"));
}

// Stands in for a value of the script language.
struct Constant {
    // Each kind satisfies one of the Is... questions, except kString and kObject, which satisfy
    // none and so are left to be pushed as the text of ToString. The other kinds hold fixed
    // values: true, 7 and 1.0.
    enum Kind { kUndefined, kString, kNumber, kInteger, kBoolean, kNullObject, kObject } kind = kUndefined;
    QString text;

    bool IsBoolean() const { return kind == kBoolean; }
    bool ToBool() const { return true; }
    bool IsInteger() const { return kind == kInteger; }
    int ToInt() const { return 7; }
    bool IsNumber() const { return kind == kNumber; }
    double ToNumber() const { return 1.0; }
    bool IsUndefined() const { return kind == kUndefined; }
    bool IsNullObject() const { return kind == kNullObject; }
    QString ToString() const { return text; }
};

TEST(ActionWriter, AValueIsPushedInTheFormItHolds)
{
    CSwf swf;
    // Puts "s" at index 0 beforehand, so the string kind must reuse it (08 00) while "[object]" is
    // added as index 1 (08 01).
    swf.AddConstant("s");
    int total = 0;
    for (Constant::Kind kind : {Constant::kBoolean, Constant::kInteger, Constant::kNumber, Constant::kUndefined,
                                Constant::kNullObject, Constant::kString, Constant::kObject})
        total += swf.PushValue(Constant{kind, kind == Constant::kObject ? "[object]" : "s"});
    // PushValue counts 1 for each value, unlike PushDouble and its like, which give 0 when they
    // join an open record: the seven values here share a single record of 0x16 = 22 bytes.
    EXPECT_EQ(total, 7);
    EXPECT_EQ(Written(swf), Hex("96 1600 05 01  07 07000000  06 0000F03F 00000000  03  02  08 00  08 01"));

    CSwf disabled;
    disabled.SetOutputEnabled(false);
    // Switching output off suppresses the bytes but not the count.
    EXPECT_EQ(disabled.PushValue(Constant{Constant::kInteger}), 1);
    EXPECT_TRUE(Written(disabled).isEmpty());
}

// The actions begin with 96 right after the header, where a pool would have put its 88.
TEST(ActionWriter, OnlyABlockThatPushedStringsGetsAPool)
{
    const Writer numbers = [](CSwf& swf) {
        swf.PushInteger(1);
        swf.PushDouble(2);
        swf.ActionAdd();
    };
    EXPECT_EQ(FrameActions(5, numbers), Hex("13 03 96 0E00 07 01000000 06 00000040 00000000 0A 00"));
}

TEST(ActionWriter, ConstantIndexesWidenAfter256)
{
    CSwf swf;
    // Fills indexes 0 to 254. Then "a" gets 255, the last that fits the one-byte form (08 FF), and
    // "A" gets 256, which needs the two-byte form (09 0001). "A" does not match "a", and "7" is
    // found again at index 7 instead of being added.
    for (int i = 0; i < 255; ++i)
        swf.AddConstant(QString::number(i));
    for (const char* text : {"a", "A", "7"})
        swf.PushString(text);
    EXPECT_EQ(Written(swf), Hex("96 0700 08 FF 09 0001 08 07"));
}

TEST(ActionWriter, CompoundsPushTheirOperandsInTheOrderTheRecordTakesThem)
{
    int records = 0;
    EXPECT_EQ(Listing([&](CSwf& swf) {
                  // The "=" marks operands that went through the callback. The listing thus shows
                  // '=clip' for the drag whose last flag is false, and the plain path 'a/b' for
                  // the one whose last flag is true.
                  const ExpressionEmitter expression = [&](const QString& text) { return swf.PushString(u'=' + text); };
                  records += swf.EmitCallFrame(3);
                  records += swf.EmitCallFrameOfTarget("a.b", 2);
                  records += swf.EmitNewObject("Object");
                  records += swf.EmitCallFunction(2, "f");
                  records += swf.EmitStartDragSelf(true);
                  records += swf.EmitStartDrag(expression, "clip", false, false);
                  records += swf.EmitStartDrag(expression, "a.b", true, true);
                  records += swf.PushPropertyOperands("a.b", 2);
              }),
              "'3' x9e 'a/b:2' x9e '0' 'Object' x40 '2' 'f' x3d '0' '1' '' x27 '0' '0' '=clip' x27 '0' '1' 'a/b' x27 "
              "'a/b' 2");
    // Every version 4 value is a record of its own, so this equals the number of words in the
    // listing.
    EXPECT_EQ(records, 24);
}

TEST(ActionWriter, LoopJumpsAndFunctionsHideTheLoop)
{
    EXPECT_EQ(WrittenBy(5,
                        [](CSwf& swf) {
                            // Outside a loop there is nothing to jump to, so both write nothing
                            // and return 0.
                            EXPECT_EQ(swf.EmitContinue() + swf.EmitBreak(), 0);
                            swf.BeginLoop();
                            swf.EmitIfToLoopEnd();
                            int size = 0;
                            // The size variable is filled in here and must reach EndDefineFunction
                            // unchanged. The loop is hidden until then: in the function body the
                            // break and the continue write nothing, and the conditional exit
                            // becomes a pop (17) that drops its condition. That leaves a body of
                            // one byte, the 0100 before the 17.
                            swf.BeginDefineFunction({}, {"p"}, size);
                            swf.EmitBreak();
                            swf.EmitContinue();
                            swf.EmitIfToLoopEnd();
                            swf.EndDefineFunction(size);
                            swf.EmitBreak();
                            // Distances count from the end of each jump record. The loop is 26
                            // bytes long: the test at 0 to 4 jumps 0x15 = 21 on from 5, the break
                            // jumps 5 on from 21, both to 26, and the closing jump goes from 26 by
                            // E6FF = -26 back to 0.
                            swf.EndLoop();
                        }),
              Hex("9D 0200 1500  9B 0700 00 0100 7000 0100 17  99 0200 0500  99 0200 E6FF"));
}

// A push after a jump target must not join the record before it, or the jump would skip or split
// it. The undefined of the else part takes bytes 14 to 17, and the jump over it lands on 18, where
// the last null needs its own record to be run on both ways.
TEST(ActionWriter, ALabelEndsTheOpenPush)
{
    EXPECT_EQ(WrittenBy(5,
                        [](CSwf& swf) {
                            swf.BeginJumpScope();
                            swf.EmitIfToScopeEnd();
                            swf.PushNull();
                            swf.EmitElseInScope();
                            swf.PushUndefined();
                            swf.EndJumpScope();
                            swf.PushNull();
                        }),
              Hex("9D 0200 0900  96 0100 02  99 0200 0400  96 0100 03  96 0100 02"));
}

TEST(ActionWriter, TrySizesArePatched)
{
    EXPECT_EQ(WrittenBy(7,
                        [](CSwf& swf) {
                            // The block carries the positions of the three sizes from BeginTry to
                            // the calls that end each part, so those calls must come in this
                            // order.
                            TryBlock block;
                            int clauseJump = kNoJump;
                            swf.BeginTry(block, {}, 3, true, true);
                            swf.BeginTryBody(block);
                            swf.ActionPlay();
                            // Ends the try part with a jump over the catch part. The try size is
                            // therefore 6, one byte for Play and five for the jump, and the jump
                            // distance equals the catch size, 8.
                            swf.EndTryBlock(block, true);
                            // The caught value arrives in register 3 and is copied into a local
                            // variable "e": a push of seven bytes and a DefineLocal (3C) make up
                            // the 8 bytes of the catch part.
                            swf.BindCatchVariable("e", 3, clauseJump);
                            swf.EndCatchBlock(block, clauseJump);
                            swf.ActionStop();
                            swf.EndFinallyBlock(block);
                        }),
              Hex("8F 0800 07 0600 0800 0100 03  06 99 0200 0800  96 0400 08 00 04 03 3C  07"));
}

TEST(ActionWriter, OversizedCodeIsAnError)
{
    const auto pad = [](CSwf& swf, int bytes) { swf.WriteBytes(QByteArray(bytes, 0x07)); };
    // Every size is tried at its limit and one above it, so an off-by-one in either direction
    // shows.
    for (int excess : {0, 1}) {
        CSwf jump, with, push;
        int position = 0;
        jump.ActionJump(position);
        // A jump distance is a signed 16-bit number, so 32767 is the furthest forward.
        pad(jump, 32767 + excess);
        jump.PatchJumpHere(position);
        with.BeginWith(position);
        // The size of a with block is an unsigned 16-bit number, up to 65535.
        pad(with, 65535 + excess);
        with.EndWith(position);
        push.SetVersion(4);
        // The record length also counts the type byte and the closing zero: 65533 + 2 = 65535 just
        // fits its 16 bits.
        push.PushString(QString(65533 + excess, u'a'));
        for (const CSwf* swf : {&jump, &with, &push})
            EXPECT_EQ(swf->HasOutputError(), excess > 0);
    }
}

// Version 4 reads the whole path as one variable, with slashes between clips and a colon before
// the last name. Version 5 reads "a" as a variable (1C) and then takes a member (4E) for each
// further part.
TEST(ActionWriter, PathsInBothVersions)
{
    const Writer read = [](CSwf& swf) { swf.EmitGetPath("a.b.c"); };
    EXPECT_EQ(Listing(read), "'a/b:c' x1c");
    EXPECT_EQ(FrameActions(5, read).sliced(2),
              Hex("88 0800 0300 6100 6200 6300  96 0200 0800 1C  96 0200 0801 4E  96 0200 0802 4E 00"));
}

TEST(ActionWriter, Version4EmulatesRegistersAndProperties)
{
    EXPECT_EQ(Listing([](CSwf& swf) {
                  // Version 4 keeps registers in variables such as _level0:_t1. The name has to
                  // lie beneath the value, so it is pushed before the value is worked out.
                  // StoreRegister then assigns (x1d) and reads the variable back (x1c), because a
                  // register store leaves its value on the stack.
                  swf.PrepareStoreRegister(1);
                  swf.EmitGetProperty("t", kPropertyXScale);
                  swf.StoreRegister(1);
              }),
              "'_level0:_t1' 't' 2 x22 x1d '_level0:_t1' x1c");
    EXPECT_EQ(Listing([](CSwf& swf) {
                  // With emulation on, a property is read or set by calling a frame (x9e) of the
                  // clip /_prp. The clip is handed over as its full path, which the lookup of
                  // property 11 (11 x22) gives.
                  swf.GetActionOptions().propertyEmulation = true;
                  swf.PushPropertySetReference("t", kPropertyRotation);
                  swf.EmitGetOwnProperty(kPropertyXScale);
                  swf.EmitSetPropertyOp("t", kPropertyRotation);
              }),
              "'_rotation' '' 11 x22 '/_prp:2' x9e 't' 11 x22 '/_prp:7' x9e");
}

TEST(ActionWriter, NamesRegistersAndResolversAcrossVersions)
{
    CSwf names;
    names.SetVersion(5);
    // Dots become slashes, while colons are left as they are, even when there are two.
    EXPECT_EQ(names.QualifyVariableName("a.b:c:d"), "a/b:c:d");
    names.SetVersion(4);
    EXPECT_EQ(names.QualifyVariableName("a.b"), "a/b");

    CSwf registers;
    registers.SetVersion(6);
    EXPECT_EQ(registers.PushRegister(0), 1);
    // The second push of the same register joins the open record and so counts 0; the value is
    // still written twice.
    EXPECT_EQ(registers.PushRegister(0), 0);
    EXPECT_EQ(Written(registers), Hex("96 0400 04 00 04 00"));

    int stored = -1;
    EXPECT_EQ(Listing([&](CSwf& swf) {
                  swf.PrepareStoreRegister(2);
                  swf.PushString("v");
                  // Unlike StoreRegister, this leaves nothing on the stack, so no x1c follows. The
                  // count is 0 in version 4 although the assignment is written, where version 5
                  // gives 2.
                  stored = swf.SetRegister(2);
              }),
              "'_level0:_t2' 'v' x1d");
    EXPECT_EQ(stored, 0);

    // The resolvers are written from version 6 on; below that, both calls must leave the output
    // empty.
    const Writer resolvers = [](CSwf& swf) {
        swf.EmitInstallDebugResolve();
        swf.EmitDeleteGlobalResolve();
    };
    for (int version : {4, 5, 6})
        EXPECT_EQ(WrittenBy(version, resolvers).isEmpty(), version < 6) << version;

    EXPECT_EQ(Listing([](CSwf& swf) { swf.EmitGetProperty("t", kPropertyRotation); }), "'t' 10 x22");
    // A path of one part has no members to follow, so it must give the same bytes as a plain
    // variable read.
    for (int version : {4, 6}) {
        EXPECT_EQ(WrittenBy(version, [](CSwf& swf) { swf.EmitGetPath("a"); }),
                  WrittenBy(version, [](CSwf& swf) { swf.EmitGetVariable("a"); }));
    }
}

TEST(ActionWriter, Version4SineWorksInTheFourRegisterVariables)
{
    // The words with a colon are the register variables, as the sine pushes no other qualified
    // name. The set ignores how often each is used, so the test catches a fifth variable or an
    // unused one but not a wrong formula.
    const QString listing = Listing(&CSwf::EmitSin);
    QSet<QString> names;
    for (const QString& word : listing.split(u' ')) {
        if (word.contains(u':'))
            names.insert(word);
    }
    EXPECT_EQ(names, (QSet<QString>{"'_level0:_t0'", "'_level0:_t1'", "'_level0:_t2'", "'_level0:_t3'"}));
}

// The signs are stored and read back: R2 <- (0 < R0), if R2 is false R0 <- 0 - R0; then R3 <- (R0 < pi/2).
TEST(ActionWriter, AngleReductionStoresEachSignAndReadsItBack)
{
    const QByteArray reduction = WrittenBy(5, [](CSwf& swf) { swf.EmitAngleReduce(); });
    // The branch (9D) is taken when R2 is true and skips 0x10 = 16 bytes: a push of 10, the
    // subtraction of 1, the store of 4 and the pop of 1. Those bytes are the negation of R0.
    const QByteArray sineSign = Hex("96 0700 07 00000000 04 00  0F  87 0100 02  17  96 0200 04 02  9D 0200 1000"
                                    "96 0700 07 00000000 04 00  0B  87 0100 00  17");
    EXPECT_TRUE(reduction.contains(sineSign));
    // Starts at the comparison, so the bytes of the constant pi/2 pushed before it do not matter
    // here.
    EXPECT_TRUE(reduction.contains(Hex("0F  87 0100 03  17  96 0200 04 03  9D")));
}

// Each x20 takes a path off the stack, so each needs its own x22 (or else an x17 drops the path).
TEST(ActionTargets, KeptTargetsAreBalanced)
{
    // In the listings, '' 11 x22 saves the path of the current target on the stack, @ switches to
    // a fixed path, and x20 switches to the path on top of the stack.
    const std::pair<Writer, const char*> cases[] = {
        {[](CSwf& swf) { TellTarget(swf, "a"); }, "'' 11 x22 @a x7 x20"},
        {[](CSwf& swf) {
             // Once x20 has run, the target is known just to the player. The relative "b" is
             // therefore looked up as a path ('b' 11 x22) and set from the stack, instead of being
             // written as @b.
             TellTarget(swf, "a");
             TellTarget(swf, "b");
         },
         "'' 11 x22 @a x7 x20 '' 11 x22 'b' 11 x22 x20 x7 x20"},
        {[](CSwf& swf) {
             // An absolute path does not depend on the current target, so the restore that waits
             // after "a" is dropped and the saved path serves the second level too: one save and
             // one x20 for both.
             TellTarget(swf, "a");
             TellTarget(swf, "_level1");
         },
         "'' 11 x22 @a x7 @_level1 x7 x20"},
        {[](CSwf& swf) {
             // Inside "a" the target is known, so the inner levels write the joined path @a/b and
             // go back with @a, without using the stack. The two levels on "b" share one switch,
             // as the way back waits until Play needs it.
             TellTarget(swf, "a", [](CSwf& inner) {
                 TellTarget(inner, "b");
                 TellTarget(inner, "b");
                 inner.ActionPlay();
             });
         },
         "'' 11 x22 @a @a/b x7 x7 @a x6 x20"},
        {[](CSwf& swf) {
             // When the outer level ends, the inner restore is still waiting. The inner path lies
             // on top and is dropped (x17), and x20 then goes straight to the outer one.
             swf.BeginTargetLevel();
             TellTarget(swf, "a");
             swf.EndTargetLevel();
         },
         "'' 11 x22 '' 11 x22 @a x7 x17 x20"},
        {[](CSwf& swf) {
             // Levels that are still open at the end of the block have switched nothing, so their
             // saved paths are popped.
             swf.BeginTargetLevel();
             swf.BeginTargetLevel();
         },
         "'' 11 x22 '' 11 x22 x17 x17"},
        // A level begun and ended while the restore of the one before waits opens nothing and leaves nothing.
        {[](CSwf& swf) {
             TellTarget(swf, "a");
             swf.BeginTargetLevel();
             swf.EndTargetLevel();
             swf.ActionPlay();
         },
         "'' 11 x22 @a x7 x20 x6"},
    };
    for (const auto& [write, expected] : cases)
        EXPECT_EQ(Listing(write), expected);
}

TEST(ActionTargets, TheTargetIsNotTheTimelineAfterASwitchAwayFromIt)
{
    CSwf swf;
    // Takes its target from the stack, so the writer cannot know it and must treat it as some
    // other timeline.
    swf.ActionSetTarget2();
    EXPECT_TRUE(swf.IsTargetNotDefault());
    swf.ActionSetTarget("./");
    EXPECT_FALSE(swf.IsTargetNotDefault());
    // With output off the switch is still noted as one away from the timeline, but the current
    // target keeps its old value, the empty path.
    swf.SetOutputEnabled(false);
    swf.ActionSetTarget("a");
    EXPECT_TRUE(swf.IsTargetNotDefault());
    EXPECT_EQ(swf.GetCurrentTarget(), "");
    // The next list starts on its own timeline, also after a list that wrote nothing.
    swf.EndActions();
    EXPECT_FALSE(swf.IsTargetNotDefault());
}

// The last restore is written when the block ends, at which point the pool is also put in front.
// The tag must open with the pool (88) and close with Stop, the restore and the end mark (07 20
// 00); a restore ahead of the pool would act on an empty stack.
TEST(ActionTargets, AFinalRestoreStaysBehindThePool)
{
    const QByteArray tag = FrameActions(5, [](CSwf& swf) { TellTarget(swf, "a"); });
    EXPECT_TRUE(tag.sliced(2).startsWith(Hex("88")));
    EXPECT_TRUE(tag.endsWith(Hex("07 20 00")));
}

TEST(ActionWriter, SpritesAndInitBlocksKeepTheirOwnPools)
{
    CSwf swf;
    const auto addAction = [&](const char* name) {
        swf.BeginActionBlock();
        AssignOne(swf, name);
        swf.EndActionBlock();
    };
    // Queued first but written last: the actions of a frame are held back until WriteShowFrame, so
    // the sprite and the init block come out before them.
    addAction("x");
    // Sets the waiting actions of the main timeline aside, so that "y" gets a pool of its own and
    // does not mix with "x".
    swf.BeginNestedDefinition();
    swf.BeginDefineSprite(1, 1);
    addAction("y");
    swf.EndDefineSprite(true);
    swf.EndNestedDefinition();
    swf.BeginInitActionBlock(1);
    AssignOne(swf, "z");
    swf.EndInitActionBlock(1);
    swf.WriteShowFrame();

    const auto alone = [](const char* name) { return FrameActions(5, [=](CSwf& out) { AssignOne(out, name); }); };
    // The sprite's header DD 09 is 39 * 64 + 29: 4 bytes of id and frame count, 21 for the tag of
    // "y", and 2 each for the sprite's show-frame and end tags. The init block's D5 0E is 59 * 64
    // + 21: a 2-byte id and the 19 action bytes of "z", without their own tag header.
    EXPECT_EQ(Written(swf), Hex("DD 09 0100 0100") + alone("y") + Hex("4000 0000  D5 0E 0100") + alone("z").sliced(2) +
                                alone("x") + Hex("4000"));
}

// The start of a script is traced on the inner target; the outer one is put back only before the next statement.
TEST(ActionTrace, AScriptStartLeavesAPendingRestoreWaiting)
{
    class PlayedActions : public CSwf {
    public:
        // A generator without a movie counts as measuring, which would leave the traces out.
        bool IsMeasuring() const override { return false; }
        QByteArray Take() { return TakeActionList(); }
    };
    PlayedActions swf;
    swf.SetVersion(4);
    swf.GetActionOptions().scriptTracing = true;
    swf.BeginActionBlock();
    TellTarget(swf, "a");
    // Must not set off the waiting restore, as an ordinary statement such as the Play after it
    // does.
    swf.TraceScriptStart("s");
    swf.ActionPlay();
    const QByteArray bytes = swf.Take();
    EXPECT_TRUE(bytes.contains("TraceScript:s"));
    // SetTarget "a", Stop, then straight on to the trace's first push; the SetTarget2 comes before Play.
    EXPECT_TRUE(bytes.contains(Hex("61 00 07 96"))) << bytes.toHex(' ').toStdString();
    // 1D ends the trace, 20 is the restore, 06 is Play and 00 the end mark.
    EXPECT_TRUE(bytes.endsWith(Hex("1D 20 06 00"))) << bytes.toHex(' ').toStdString();
}

TEST(ActionTrace, OnlyAPlayedMovieTracesAndAnExportOnlyOnRequest)
{
    // The expected rule has two parts: the movie must be meant to be used, so it is written or
    // kept, and it must either have no output path or have includeTracing set. A run that just
    // finds the size does not trace, even with tracing included.
    struct Case {
        const char* name;
        bool includeTracing;
        SwfExportOptions options;
        bool traces;
    };
    const Case cases[] = {
        {"in memory", false, {}, true},
        {"file", false, {.outputPath = TestPath("a.swf")}, false},
        {"file with tracing", true, {.outputPath = TestPath("a.swf")}, true},
        {"size of the memory movie", false, {.writeFile = false}, false},
        {"size of the file with tracing", true, {.outputPath = TestPath("a.swf"), .writeFile = false}, false},
        {"movie handed on", false, {.outputPath = TestPath("a.swf"), .writeFile = false, .keepMovie = true}, false},
        {"movie handed on with tracing",
         true,
         {.outputPath = TestPath("a.swf"), .writeFile = false, .keepMovie = true},
         true},
    };
    for (Case test : cases) {
        TestMovie movie;
        movie.info.includeTracing = test.includeTracing;
        movie.writeFrames = [](CSwf& swf) {
            swf.BeginActionBlock();
            swf.TraceScriptStart("start");
            swf.BeginTrace();
            swf.PushString("hi");
            swf.EndTrace();
            swf.EndActionBlock();
            swf.WriteShowFrame();
        };
        // Set in every case, so the results show that this option alone does not make a file
        // trace.
        test.options.scriptTracing = true;
        const QByteArray bytes = CSwf(movie, test.options).GetMovieBytes();
        EXPECT_EQ(bytes.contains("_level0:SWFVGetVar"), test.traces) << test.name;
        EXPECT_EQ(bytes.contains("TraceScript:start"), test.traces) << test.name;
        // Without tracing, the message is still pushed, as index 0 of the pool, and then popped
        // (17), so the stack stays balanced.
        EXPECT_EQ(bytes.contains(Hex("96 0200 0800 17 00")), !test.traces) << test.name;
    }

    // An empty generator measures what is written into it: the message is dropped.
    EXPECT_EQ(WrittenBy(6,
                        [](CSwf& swf) {
                            swf.BeginTrace();
                            swf.PushString("hi");
                            swf.EndTrace();
                        }),
              Hex("96 0200 0800 17"));
}

} // namespace
} // namespace zanvo
