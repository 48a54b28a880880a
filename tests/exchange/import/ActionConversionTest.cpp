/*
 * Builds lists of SWF action records by hand, converts them to script and compares the text. The
 * small helpers encode one record each, with a type byte ahead of a pushed value and numbers in
 * the byte order of the file format. Most cases go through a converter made for that one
 * conversion, so nothing carries over between them; the test of the constant pool keeps one
 * converter for two lists, because there the carrying over is what counts. Cases with records that
 * are cut short or lack their operands come last.
 */
#include "exchange/import/ActionConversion.h"

#include "swf/records/ActionRecord.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <bit>

namespace zanvo {
namespace {

CActionRecord Record(ActionCode code, QByteArray payload = {})
{
    return {code, std::move(payload)};
}

CActionRecord PushString(const QByteArray& text)
{
    // Type 0 announces a string, which runs up to a zero byte.
    return Record(ActionCode::Push, QByteArray(1, '\0') + text + QByteArray(1, '\0'));
}

CActionRecord PushInt(qint32 value)
{
    // Type 7 announces an integer of four bytes.
    QByteArray payload(1, '\7');
    payload.append(reinterpret_cast<const char*>(&value), 4);
    return Record(ActionCode::Push, payload);
}

CActionRecord PushBoolean(bool value)
{
    // Type 5 announces a boolean of one byte.
    return Record(ActionCode::Push, QByteArray(1, '\5') + char(value));
}

// A double is stored with its high word first.
CActionRecord PushDouble(double value)
{
    // For 2.5 the bits are 0x4004000000000000. The payload is then the type byte 6, the high word
    // as 00 00 04 40 and four zero bytes for the low word.
    const auto bits = std::bit_cast<quint64>(value);
    QByteArray payload(9, '\6');
    qToLittleEndian(quint32(bits >> 32), payload.data() + 1);
    qToLittleEndian(quint32(bits), payload.data() + 5);
    return Record(ActionCode::Push, payload);
}

CActionRecord Word(ActionCode code, quint16 value, QByteArray rest = {})
{
    // The operand takes two bytes, low byte first; what follows it, such as a skip count or the
    // strings of a pool, is passed as the rest.
    QByteArray payload(2, '\0');
    qToLittleEndian(value, payload.data());
    return Record(code, payload + rest);
}

QString Convert(const CActionRecords& records, int version = 6)
{
    // A new converter for each call keeps the constant pool of one case out of the next.
    return ActionConverter(version).ConvertToScript(records);
}

struct Case {
    const char* what;
    CActionRecords records;
    QString script;
};

// Brackets appear only where the order of the operations needs them: (1+2)*3 keeps them, 1+2*3
// does without. The text 5 is written as a number because nothing is lost by it, while 05 stays in
// quotes, as its leading zero would disappear.
TEST(ActionConversion, TurnsRecordsIntoStatements)
{
    // A name is pushed before its value, so SetVariable takes the value off the stack first and
    // then the name. Frame operands count from zero: GotoFrame with 0 becomes frame 1, and
    // WaitForFrame with 4 becomes frame 5. Its skip count of 2 puts the next two records inside
    // the braces and leaves the third outside. Payloads with zero bytes inside state their length,
    // since a plain literal would be cut at the first of them.
    const Case cases[] = {
        {"assignment",
         {PushString("x"), PushInt(1), PushInt(2), Record(ActionCode::Add2), Record(ActionCode::SetVariable)},
         "x = 1+2;"},
        {"precedence kept",
         {PushString("y"), PushInt(1), PushInt(2), Record(ActionCode::Add2), PushInt(3), Record(ActionCode::Multiply),
          Record(ActionCode::SetVariable)},
         "y = (1+2)*3;"},
        {"precedence implied",
         {PushString("y"), PushInt(1), PushInt(2), PushInt(3), Record(ActionCode::Multiply), Record(ActionCode::Add2),
          Record(ActionCode::SetVariable)},
         "y = 1+2*3;"},
        {"string add",
         {PushString("s"), PushString("a"), PushString("b"), Record(ActionCode::StringAdd),
          Record(ActionCode::SetVariable)},
         "s = \"a\" add \"b\";"},
        {"numeric string", {PushString("n"), PushString("5"), Record(ActionCode::SetVariable)}, "n = 5;"},
        {"padded number stays text",
         {PushString("n"), PushString("05"), Record(ActionCode::SetVariable)},
         "n = \"05\";"},
        {"constructor without arguments",
         {PushString("o"), PushInt(0), PushString("Object"), Record(ActionCode::NewObject),
          Record(ActionCode::SetVariable)},
         "o = new Object;"},
        {"call without arguments",
         {PushString("r"), PushInt(0), PushString("f"), Record(ActionCode::CallFunction),
          Record(ActionCode::SetVariable)},
         "r = f();"},
        {"goto counts from one", {Word(ActionCode::GotoFrame, 0)}, "gotoAndStop(1);"},
        {"stop and play", {Record(ActionCode::Stop), Record(ActionCode::Play)}, "stop();\nplay();"},
        {"sounds and dragging stop",
         {Record(ActionCode::StopSounds), Record(ActionCode::EndDrag), Record(ActionCode::PreviousFrame)},
         "stopAllSounds();\nstopDrag();\nprevFrameAndStop();"},
        {"a call as a statement",
         {PushInt(0), PushString("reset"), Record(ActionCode::CallFunction), Record(ActionCode::Pop)},
         "reset();"},
        {"a dropped value", {PushInt(4), Record(ActionCode::Pop), Record(ActionCode::Stop)}, "stop();"},
        {"fscommand", {Record(ActionCode::GetURL, QByteArray("fscommand:quit\0\0", 16))}, "fscommand(\"quit\");"},
        {"unload level", {Record(ActionCode::GetURL, QByteArray("\0_level3\0", 9))}, "unloadMovieNum(3);"},
        {"bare level is level 0", {Record(ActionCode::GetURL, QByteArray("\0_level\0", 8))}, "unloadMovieNum(0);"},
        {"branch becomes a comment",
         {PushString("x"), Record(ActionCode::GetVariable), Word(ActionCode::If, 4), Record(ActionCode::Stop)},
         "// if/while/for?? x\nstop();"},
        {"frame-loaded test holds what it skips",
         {Word(ActionCode::WaitForFrame, 4, QByteArray(1, '\2')), Record(ActionCode::Play), Record(ActionCode::Stop),
          Record(ActionCode::NextFrame)},
         "if (frameLoaded(5)) {\n    play();\n    stop();\n}\nnextFrameAndStop();"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convert(c.records), c.script) << c.what;
}

CActionRecord Url(const char* url, const char* target)
{
    // Two strings make up the payload, the address and the target, each ended by a zero byte. The
    // zeros are added by hand, since appending a C string leaves its own out.
    return Record(ActionCode::GetURL, QByteArray(url) + '\0' + target + '\0');
}

// Arguments lie under their count, and the count lies under the name: for o.m(7) the 7 is pushed
// first, then 1, then the object and the method. A literal's pairs come off the stack last first,
// so pushing b and then a gives {a:1,b:2}. Fractions of a frame number are dropped: 2.5 goes to
// frame 2, and 2 + 1.5 tests frame 3.
TEST(ActionConversion, StatementsTakeTheirValuesFromTheStack)
{
    // A drag pops the target, then the flag for locking to the centre, then the flag for a
    // constraint, and four bounds only if that one is set. Taking bounds for the drag of "d"
    // without a constraint would eat values that belong to something else. The path /c:3 splits
    // into the target /c and frame 3.
    const Case cases[] = {
        {"javascript", {Url("JavaScript:go()", "")}, "javascript(\"go()\");"},
        {"load into a level", {Url("a.swf", "_flash2")}, "loadMovieNum(\"a.swf\",2);"},
        {"level digits end the level", {Url("a.swf", "_level4/x")}, "loadMovieNum(\"a.swf\",4);"},
        {"web address in a window", {Url("http://a", "_blank")}, "getURL(\"http://a\",\"_blank\");"},
        {"label of a frame", {CActionRecord::ForFrameLabel("intro", 0)}, "setLabel(\"intro\");"},
        {"property by number, empty value",
         {PushString("/c"), PushInt(0), PushString(""), Record(ActionCode::SetProperty)},
         "/c._x = \"\";"},
        {"member of a computed name is an error",
         {PushString("v"), PushString("o"), PushString("p"), Record(ActionCode::GetVariable),
          Record(ActionCode::GetMember), Record(ActionCode::SetVariable)},
         "v = \"#ERROR#\";"},
        {"method call",
         {PushString("v"), PushInt(7), PushInt(1), PushString("o"), Record(ActionCode::GetVariable), PushString("m"),
          Record(ActionCode::CallMethod), Record(ActionCode::SetVariable)},
         "v = o.m(7);"},
        {"object literal, first property first",
         {PushString("v"), PushString("b"), PushInt(2), PushString("a"), PushInt(1), PushInt(2),
          Record(ActionCode::InitObject), Record(ActionCode::SetVariable)},
         "v = {a:1,b:2};"},
        {"not of a sum, and an increment",
         {PushString("v"), PushInt(1), PushInt(2), Record(ActionCode::Add2), Record(ActionCode::Not),
          Record(ActionCode::Increment), Record(ActionCode::SetVariable)},
         "v = (!(1+2)+1);"},
        {"goto a label through an expression and play",
         {PushString("f"), Record(ActionCode::GotoFrame2, QByteArray(1, '\1'))},
         "gotoAndPlay(\"f\");"},
        {"goto a constant expression in a target",
         {PushString("/c:3"), Record(ActionCode::GotoFrame2, QByteArray(1, '\0'))},
         "/c.gotoAndStop(3);"},
        {"a frame number that is not whole still counts frames",
         {PushDouble(2.5), Record(ActionCode::GotoFrame2, QByteArray(1, '\1'))},
         "gotoAndPlay(2);"},
        {"a computed frame number in a frame-loaded test",
         {PushInt(2), PushDouble(1.5), Record(ActionCode::Add2), Record(ActionCode::WaitForFrame2, QByteArray(1, '\1')),
          Record(ActionCode::Play)},
         "if (frameLoaded(3)) {\n    play();\n}"},
        {"constrained drag",
         {PushInt(1), PushInt(2), PushInt(3), PushInt(4), PushInt(1), PushInt(1), PushString("d"),
          Record(ActionCode::StartDrag)},
         "d.startDrag(true,1,2,3,4);"},
        {"drag flags pushed as booleans",
         {PushBoolean(false), PushBoolean(true), PushString("d"), Record(ActionCode::StartDrag), PushInt(1), PushInt(2),
          PushInt(3), PushInt(4), PushBoolean(true), PushBoolean(false), PushString("e"), Record(ActionCode::StartDrag),
          Record(ActionCode::Stop)},
         "d.startDrag(true);\ne.startDrag(false,1,2,3,4);\nstop();"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convert(c.records), c.script) << c.what;
}

TEST(ActionConversion, NestedFrameTestsEndTogether)
{
    // The outer test skips two records, which are the inner test itself and Play. The inner one
    // skips only Play. Both blocks therefore close after the same record, and Stop stands outside
    // them.
    const CActionRecords records = {Word(ActionCode::WaitForFrame, 0, QByteArray(1, '\2')),
                                    Word(ActionCode::WaitForFrame, 1, QByteArray(1, '\1')), Record(ActionCode::Play),
                                    Record(ActionCode::Stop)};
    EXPECT_EQ(Convert(records), "if (frameLoaded(1)) {\n    if (frameLoaded(2)) {\n        play();\n    }\n}\nstop();");
}

TEST(ActionConversion, AConstantPoolLastsIntoLaterLists)
{
    ActionConverter converter(6);
    // This call only fills the pool, with v at index 0 and w at index 1. The second list pushes by
    // those indices, using type 8 with one byte each, and finds the strings only if the converter
    // kept the pool.
    converter.ConvertToScript({Word(ActionCode::ConstantPool, 2, QByteArray("v\0w\0", 4))});
    EXPECT_EQ(converter.ConvertToScript(
                  {Record(ActionCode::Push, QByteArray("\x08\x00\x08\x01", 4)), Record(ActionCode::SetVariable)}),
              "v = \"w\";");
}

TEST(ActionConversion, StringsAreUtf8FromVersion6AndInTheCodePageBefore)
{
    // The bytes C3 A9 are one letter in UTF-8 but two characters when each byte is read by itself,
    // as happens for version 5.
    const CActionRecords records = {PushString("t"), PushString("\xC3\xA9"), Record(ActionCode::SetVariable)};
    EXPECT_EQ(Convert(records, 6), u"t = \"\u00E9\";"_qs);
    EXPECT_EQ(Convert(records, 5), u"t = \"\u00C3\u00A9\";"_qs);
}

TEST(ActionConversion, ShortAndUnbalancedRecordsAreIgnored)
{
    // These records lack part of what they need: an operand of one byte instead of two, a missing
    // skip count, a double with two bytes and an integer with one, operations on an empty stack,
    // an index into a pool that was not given, and an array of 99 elements with none pushed. Each
    // has to be passed over without output, and the Stop at the end shows that conversion goes on
    // after them.
    const CActionRecords records = {Record(ActionCode::GotoFrame, QByteArray(1, '\0')),
                                    Record(ActionCode::WaitForFrame, QByteArray(2, 0)),
                                    Record(ActionCode::Push, QByteArray("\x06\x01\x02", 3)),
                                    Record(ActionCode::Push, QByteArray("\x07\x01", 2)),
                                    Record(ActionCode::SetVariable),
                                    Record(ActionCode::CallMethod),
                                    Record(ActionCode::Push, QByteArray("\x08\x09", 2)),
                                    PushInt(99),
                                    Record(ActionCode::InitArray),
                                    Record(ActionCode::StartDrag),
                                    Record(ActionCode::GotoFrame2),
                                    Record(ActionCode::ConstantPool, QByteArray(1, 5)),
                                    Record(ActionCode::Stop)};
    EXPECT_EQ(Convert(records), "stop();");
}

} // namespace
} // namespace zanvo
