#include "script/Compiling.h"
#include "script/ScriptHost.h"
#include "script/ScriptParsing.h"
#include "script/emit/ScriptCoder.h"
#include "script/emit/calls/CallSite.h"
#include "script/tree/Access.h"
#include "script/tree/BinaryOperators.h"
#include "script/tree/Literals.h"
#include "script/tree/Names.h"
#include "script/tree/Statements.h"
#include "script/tree/UnaryOperators.h"
#include "support/TestSupport.h"
#include "swf/actions/TraceChannel.h"

#include <QtEndian>

namespace zanvo {
namespace {

QString TakeText(QByteArray& bytes)
{
    const QByteArray text = bytes.constData();
    bytes.remove(0, text.size() + 1);
    return QString::fromUtf8(text);
}

template <class T>
T TakeNumber(QByteArray& bytes)
{
    const T value = qFromLittleEndian<T>(bytes.constData());
    bytes.remove(0, sizeof(T));
    return value;
}

QString TakePushedValue(QByteArray& bytes, const QStringList& pool)
{
    switch (PushType(TakeNumber<quint8>(bytes))) {
    case PushType::String: return u'\'' + TakeText(bytes) + u'\'';
    case PushType::Float: return QString::number(TakeNumber<float>(bytes));
    case PushType::Null: return "null";
    case PushType::Undefined: return "undefined";
    case PushType::Register: return u'r' + QString::number(TakeNumber<quint8>(bytes));
    case PushType::Boolean: return TakeNumber<quint8>(bytes) ? "true" : "false";
    case PushType::Double: return QString::number(std::bit_cast<double>(std::rotl(TakeNumber<quint64>(bytes), 32)));
    case PushType::Integer: return QString::number(TakeNumber<qint32>(bytes));
    default: return u'\'' + pool.value(TakeNumber<quint8>(bytes)) + u'\'';
    }
}

// Pushed values as they are, and other records as <code operands>.
QString Listing(QByteArray bytes)
{
    QStringList pool;
    QStringList items;
    while (!bytes.isEmpty() && bytes[0] != '\0') {
        const auto code = ActionCode(TakeNumber<quint8>(bytes));
        const int size = HasPayload(code) ? TakeNumber<quint16>(bytes) : 0;
        QByteArray operands = bytes.first(size);
        bytes.remove(0, size);
        if (code == ActionCode::ConstantPool) {
            for (int count = TakeNumber<quint16>(operands); count > 0; --count)
                pool.append(TakeText(operands));
        } else if (code == ActionCode::Push) {
            while (!operands.isEmpty())
                items.append(TakePushedValue(operands, pool));
        } else {
            const bool hasTexts =
                code == ActionCode::GetURL || code == ActionCode::SetTarget || code == ActionCode::GoToLabel;
            const QByteArray shown = hasTexts ? operands.chopped(1).replace('\0', '|') : operands.toHex().toUpper();
            items.append(u'<' +
                         (QString::number(int(code), 16).toUpper().rightJustified(2, u'0') + u' ' + shown).trimmed() +
                         u'>');
        }
    }
    return items.join(u' ');
}

// The action records, without the constant pool.
int RecordsIn(QByteArray bytes)
{
    int count = 0;
    while (!bytes.isEmpty() && bytes[0] != '\0') {
        const auto code = ActionCode(TakeNumber<quint8>(bytes));
        bytes.remove(0, HasPayload(code) ? TakeNumber<quint16>(bytes) : 0);
        count += code != ActionCode::ConstantPool;
    }
    return count;
}

// A movie of the scenes "one" (10 frames) and "two" (5 frames), with the sound "bell".
class TestHost : public ScriptHost {
public:
    QString GetOwnerPathName() const override { return "Scene_1"; }
    bool RegisterFrameLabel(const QString& label, bool isAnchor) override
    {
        calls.append((isAnchor ? "anchor " : "label ") + label);
        return calls.count(calls.back()) == 1;
    }
    std::optional<ScriptScene> FindScene(const QString& name) override
    {
        const auto findLabel = [](const QString& label) -> std::optional<ScriptFrameLabel> {
            if (label == u"end" || label == u"twice")
                return ScriptFrameLabel{3, label == u"end"};
            return std::nullopt;
        };
        if (name == u"two" || name == u"<next scene>")
            return ScriptScene{10, 5, isScene, findLabel};
        return std::nullopt;
    }
    std::unique_ptr<ScriptSound> FindSound(const QString& name) override
    {
        return name == u"bell" ? std::make_unique<Sound>(calls) : nullptr;
    }
    void RecordFSCommand(const QString& command) override { calls.append("fscommand " + command); }
    bool AddEndJump(int) override { return false; }

    bool isScene = true;
    QStringList calls;

private:
    struct Sound : ScriptSound {
        explicit Sound(QStringList& log) : calls(log) {}
        void WriteDefinition(CSwf&) override { calls.append("define"); }
        void WriteStart(CSwf&, SoundStart s) override
        {
            calls.append(QString::asprintf("start %d %d %g %d %d %d %d", s.withTag, s.noRestart, s.volume, s.loops,
                                           s.fadeIn, s.fadeOut, int(s.effect)));
        }
        void WriteStop(CSwf&, bool withTag) override { calls.append(withTag ? "stop tag" : "stop record"); }

        QStringList& calls;
    };
};

struct Case {
    int version;
    const char* script;
    const char* expected;
};

void ExpectListings(std::initializer_list<Case> cases, TestHost host = {}, ActionOptions options = {})
{
    for (const auto& [version, script, expected] : cases) {
        TestActions actions(version);
        actions.GetActionOptions() = options;
        const int begun = actions.Compile(script, &host).GetRecordsBegun();
        const QByteArray written = actions.Take();
        EXPECT_EQ(Listing(written), expected) << script << " in version " << version;
        // The compile answers the records that it began; closing the list may add the way back to its timeline.
        const int closing = actions.GetRecordsBegun() - begun - (written.startsWith('\x88') ? 1 : 0);
        EXPECT_EQ(actions.answeredCount + closing, RecordsIn(written)) << script << " in version " << version;
    }
    EXPECT_EQ(Recorded().warningLines, QStringList());
}

TEST(ScriptEmission, WritesExactBytes)
{
    EXPECT_EQ(TestActions(4).Compile("mc.gotoAndPlay(5);").Take(), Hex("96 06 00 00 6D 63 3A 35 00 9F 01 00 01 00"));
    EXPECT_EQ(TestActions(5).Compile("x = 1").Take(), Hex("88 04 00 01 00 78 00 96 07 00 08 00 07 01 00 00 00 1D 00"));
    EXPECT_EQ(TestActions(4).Compile("x = 1").Take(), Hex("96 03 00 00 78 00 96 03 00 00 31 00 1D 00"));
}

// Each operator writes its own action for the values on the stack; the remainder's is part of its emission.
TEST(ScriptEmission, OperatorsWriteTheirOwnAction)
{
    const auto name = [](const char* text) { return std::make_shared<CScript_Variable>(text); };
    const auto text = [](const char* value) { return std::make_shared<CScript_String>(value); };
    const CScript_Add sum(name("a"), name("b"));
    const CScript_Add join(text("a"), name("b"));
    const CScript_Mod remainder(name("a"), name("b"));
    const CScript_SubtractFrom lessBy(name("a"), name("b"));
    const CScript_Negative negative(name("a"));
    const CScript_PreIncrement increment(name("a"));
    const CScript_PostDecrement decrement(name("a"));
    using Writes = std::function<int(CScriptCodeContext&)>;
    const std::tuple<int, Writes, const char*, int> cases[] = {
        {5, [&](auto& c) { return sum.EmitOperatorAction(c); }, "47 00", 1},
        {4, [&](auto& c) { return sum.EmitOperatorAction(c); }, "0A 00", 1},
        {4, [&](auto& c) { return join.EmitOperatorAction(c); }, "21 00", 1},
        {5, [&](auto& c) { return remainder.EmitOperatorAction(c); }, "", 0},
        {5, [&](auto& c) { return lessBy.EmitOperatorAction(c); }, "0B 00", 1},
        {4, [&](auto& c) { return negative.EmitOperatorAction(c); }, "0B 00", 1},
        {5, [&](auto& c) { return increment.EmitStep(c); }, "50 00", 1},
        {4, [&](auto& c) { return increment.EmitStep(c); }, "96 03 00 00 31 00 0A 00", 2},
        {5, [&](auto& c) { return decrement.EmitStep(c); }, "51 00", 1},
    };
    for (const auto& [version, writes, bytes, records] : cases) {
        TestActions actions(version);
        CScriptCodeContext context = CScriptCodeContext::For(&actions, nullptr);
        EXPECT_EQ(writes(context), records) << bytes;
        EXPECT_EQ(context.stackCount, 1) << bytes;
        EXPECT_EQ(QString(actions.Take().toHex(' ')), QString(bytes).toLower());
    }
}

TEST(ScriptEmission, ChoosesActionsByVersionAndType)
{
    ExpectListings({
        {5, "x = a > b;", "'x' 'b' <1C> 'a' <1C> <48> <1D>"},
        {6, "x = a > b;", "'x' 'a' <1C> 'b' <1C> <67> <1D>"},
        {6, "x = a <= 1;", "'x' 1 'a' <1C> <0F> <12> <1D>"},
        {5, "x = a !== b;", "'x' 'a' <1C> 'b' <1C> <49> <12> <1D>"},
        {6, "x = a !== b;", "'x' 'a' <1C> 'b' <1C> <66> <12> <1D>"},
        {4, "x = a == 'b';", "'x' 'a' <1C> 'b' <13> <1D>"},
        {5, "if (a >= b) f();", "'a' <1C> 'b' <1C> <48> <9D 0C00> 0 'f' <3D> <17>"},
        {5, "x = 2 * 3 + 1; if (false) f();", "'x' 7 <1D>"},
        // The words plus and add choose the sum by themselves.
        {5, "x = a + b; y = a plus b; z = a add b;",
         "'x' 'a' <1C> 'b' <1C> <47> <1D> 'y' 'a' <1C> 'b' <1C> <0A> <1D> 'z' 'a' <1C> 'b' <1C> <21> <1D>"},
        {5, "x = _x + 1; _y *= 1; _y -= 1;", "'x' '_x' <1C> <50> <1D> '_y' '_y' <1C> <51> <1D>"},
        {5, "a.b = Key.LEFT; delete a.b;", "'a' <1C> 'b' 37 <4F> 'a' <1C> 'b' <3A> <17>"},
        {4, "a.b.c = _root.d;", "'a/b:c' '/:d' <1C> <1D>"},
        {4, "_x = mc._y;", "'' 0 'mc' 1 <22> <23>"},
        // Where both texts are known, so is the last place at which the sought one can begin.
        {4, "x = indexOf('hello', 'l', n);",
         "'x' '_t2' 'n' <1C> '1' <0A> <1D> '_t' '_t2' <1C> <1D> '_t' <1C> '1' <0F> <12> <9D 0E00> '_t' '1' <1D> '5' "
         "'_t' <1C> <0F> <9D 4100> 'hello' '_t' <1C> '1' <35> 'l' <13> <9D 2A00> '_t' '_t' <1C> '1' <0A> <1D> "
         "<99 ABFF> '_t' '0' <1D> '_t' <1C> '1' <0B> <1D>"},
        // Version 4 has no remainder action: a constant operand is pushed twice, the other kept in a variable.
        {4, "x = n % 3;", "'x' '_n' 'n' <1C> <1D> '_n' <1C> '3' '_n' <1C> '3' <0D> <18> <0C> <0B> <1D>"},
        {4, "x = 7 % d;", "'x' '_d' 'd' <1C> <1D> '7' '_d' <1C> '7' '_d' <1C> <0D> <18> <0C> <0B> <1D>"},
        {5, "x = 7 % d;", "'x' 7 'd' <1C> <3F> <1D>"},
        // In version 4 a property names the clip by its path, or by its value in the current clip.
        {4, "x = targetPath(_x); y = targetPath(_xmouseglobal);",
         "'x' '' 0 <22> <1D> 'y' '_xmouseglobal' 11 <22> <1D>"},
        {5, "y = a as String;", "'y' 'a' <1C> <4C> <44> 'string' <13> <9D 0500> <17> null <1D>"},
        // Version 5 climbs the prototype chain: the end of it gives false, the class's prototype true.
        {5, "x = a instanceof B;",
         "'x' 'a' <1C> <87 00> <17> 'B' <1C> 'prototype' <4E> <87 01> <17> r0 '__proto__' <4E> <87 00> null <49> "
         "<9D 1D00> r0 r1 <49> <12> <9D 0A00> true <99 0A00> <99 CDFF> false <1D>"},
        // Version 4 keeps the value on the stack for the first test: is it, as text, x + 0, and then !!x?
        {4, "x = typeof a;",
         "'x' '_level0:_t0' 'a' <1C> <1D> '_level0:_t0' <1C> '0' <0A> '_level0:_t0' <1C> <13> <9D 4B00> "
         "'_level0:_t0' <1C> <12> <12> '_level0:_t0' <1C> <13> <9D 1000> 'string' <99 0C00> 'boolean' <99 0B00> "
         "'number' <1D>"},
        {4, "y = a as String;", "'y' '_level0:_t0' 'a' <1C> <1D> '1' <9D 0A00> '' <99 1100> '_level0:_t0' <1C> <1D>"},
        {4, "t.scroll = t.MaxScroll;", "'t:text.scroll' 't:text.maxscroll' <1C> <1D>"},
        {6, "x = $export; y = $version;", "'x' 6 <1D> 'y' '/:$version' <1C> <1D>"},
        // Changes that store nothing still read the two version names as such.
        {6, "x = ($export += 0); y = ($version += '');", "'x' 6 <1D> 'y' '/:$version' <1C> <1D>"},
        // A variable of the current clip by its path: an empty target and the name.
        {4, "this.x = 1; y = this.x;", "':x' '1' <1D> 'y' ':x' <1C> <1D>"},
        {6, "x = ABS(a);", "'x' 'a' <1C> 1 'Math' <1C> 'ABS' <52> <1D>"},
        {7, "x = ABS(a);", "'x' 'a' <1C> 1 'ABS' <3D> <1D>"},
        {4, "x = f(1, 2);", "'x' '/:_0' '1' '/:_1' '2' <1D> <1D> '_:f' <9E> '/:_' <1C> <1D>"},
        {4, "mc.f(); x = a.b._parent;", "'mc/_:f' <9E> 'x' 'a/b/..' 11 <22> <1D>"},
        {5, "x = random();", "'x' 100000 <30> 100000 <0D> <1D>"},
        {5, "trace(f());", ""},
        // A literal whose value is not used writes nothing; one whose opposite is wanted is pushed as that boolean.
        {5, "x = (1, y);", "'x' 'y' <1C> <1D>"},
        {5, "if (a || 0) f();", "'a' <1C> <12> <9D 0A00> false <99 0500> true <9D 0C00> 0 'f' <3D> <17>"},
        {5, "if (a || undefined) f();", "'a' <1C> <12> <9D 0A00> false <99 0500> true <9D 0C00> 0 'f' <3D> <17>"},
        {5, "if (a || false) f();", "'a' <1C> <12> <9D 0A00> false <99 0500> true <9D 0C00> 0 'f' <3D> <17>"},
        {5, "with (o) f();", "'o' <1C> <94 0C00> 0 'f' <3D> <17>"},
        // A return from within a for-in takes the names that are left off the stack first.
        {6, "f = function (o) { for (k in o) return k; };",
         "'f' <9B 0001006F004D00> 'o' <1C> <55> <87 00> null <49> <9D 3800> 'k' r0 <1D> 'k' <1C> <87 00> <17> "
         "null <49> <12> <9D F5FF> r0 <3E> <99 C9FF> <87 00> null <49> <12> <9D F1FF> <1D>"},
        {5, "tellTarget ('mc') play();", "'' 11 <22> 'mc' <20> 0 'play' <3D> <17> <20>"},
        // Methods of other objects that share a clip method's name take their own arguments.
        {5, "mc.play(); ns.play(u, 0); s.stop('loop');",
         "0 'mc' <1C> 'play' <52> <17> 0 'u' <1C> 2 'ns' <1C> 'play' <52> <17> 'loop' 1 's' <1C> 'stop' <52> <17>"},
        {5, "x = new a.B(1);", "'x' 1 1 'a' <1C> 'B' <53> <1D>"},
        {5, "x = new C(1, 2);", "'x' 2 1 2 'C' <40> <1D>"},
        {5, "x = [1, 2];", "'x' 2 1 2 <42> <1D>"},
        // The parser keeps every key as a name, whatever its kind of token.
        {5, "x = {3: 4};", "'x' '3' 4 1 <43> <1D>"},
        // Pairs go from the last, each as its key's name and its value.
        {5, "x = {a: 1, b: y};", "'x' 'b' 'y' <1C> 'a' 1 2 <43> <1D>"},
        // A function result is read only where the value is used.
        {4, "f(1, 2);", "'/:_0' '1' '/:_1' '2' <1D> <1D> '_:f' <9E>"},
        // A callee that is not a name: its frame is computed first, so that no call within it overwrites the
        // arguments.
        {4, "x = g(1)(2);", "'x' '_:' '/:_0' '1' <1D> '_:g' <9E> '/:_' <1C> <21> '/:_0' '2' <1D> <9E> '/:_' <1C> <1D>"},
        {5, "o.f(1);", "1 1 'o' <1C> 'f' <52> <17>"},
        // A constant radius is squared as the script is compiled.
        // Each of the four distances that tell the clips apart jumps to the result 0.
        {6, "x = isNearTarget('b', 20, h);",
         "'x' 'h' <1C> <87 03> <17> 20 '' 0 <22> 'b' 0 <22> <0B> <0F> <9D 7100> 20 'b' 0 <22> '' 0 <22> <0B> <0F> "
         "<9D 4B00> r3 '' 1 <22> 'b' 1 <22> <0B> <0F> <9D 2C00> r3 'b' 1 <22> '' 1 <22> <0B> <0F> <9D 0D00> 1 "
         "<99 0800> 0 <1D>"},
        {6, "x = mc.isNearThis(10);",
         "'x' 'mc' 11 <22> <87 00> <17> 100 r0 0 <22> '' 0 <22> <0B> <87 03> r3 <0C> r0 1 <22> '' 1 <22> <0B> <87 03> "
         "r3 <0C> <0A> <0F> <12> <1D>"},
        {7, "var a:Array = b;", "'a' 'Array' <1C> 'b' <1C> <2B> <3C>"},
        {7, "try { throw 1; } catch (e) {} finally { f(); }",
         "<8F 030E0000000C006500> 1 <2A> <99 0000> 0 'f' <3D> <17>"},
        {7, "try {} catch (e:F) {}",
         "<8F 0505002D00000000> <99 2D00> 'F' <1C> r0 <2B> <87 01> null <49> <9D 0D00> 'e' r1 <3C> <99 0600> r0 <2A>"},
    });
}

TEST(ScriptEmission, EndsTargetPathsInOneColon)
{
    for (const auto& [path, expected] : {std::pair{"/a", "/a:"}, {"/a:", "/a:"}, {"..::", "..:"}, {"", ":"}})
        EXPECT_EQ(EnsureTrailingColon(path), expected) << path;
}

// A member is reached through the path of its object where that is known, and through the object's value else.
TEST(ScriptEmission, AccessesMembersByPathOrObject)
{
    ExpectListings({
        // Plain: a variable of the current clip.
        {4, "a = 1; x = a; delete a;", "'a' '1' <1D> 'x' 'a' <1C> <1D> 'a' '' <1D> '1' <17>"},
        {5, "a = 1; x = a; delete a;", "'a' 1 <1D> 'x' 'a' <1C> <1D> 'a' <3B> <17>"},
        // In a path: version 4 joins path and name in one text, later versions push the object that the path names.
        {4, "o.a = 1; x = o.a; delete o.a;", "'o:a' '1' <1D> 'x' 'o:a' <1C> <1D> 'o:a' '' <1D> '1' <17>"},
        {5, "o.a = 1; x = o.a; delete o.a;", "'o' <1C> 'a' 1 <4F> 'x' 'o' <1C> 'a' <4E> <1D> 'o' <1C> 'a' <3A> <17>"},
        // In an object known only as the movie runs.
        {4, "f().a = 1; x = f().a; delete f().a;",
         "'_:f' <9E> '/:_' <1C> ':a' <21> '1' <1D> 'x' '_:f' <9E> '/:_' <1C> ':a' <21> <1C> <1D> '_:f' <9E> '/:_' <1C> "
         "':a' <21> '' <1D> '1' <17>"},
        {5, "f().a = 1; x = f().a; delete f().a;",
         "0 'f' <3D> 'a' 1 <4F> 'x' 0 'f' <3D> 'a' <4E> <1D> 0 'f' <3D> 'a' <3A> <17>"},
        {4, "o[i].a = 1; x = o[i].a;",
         "'o[' 'i' <1C> <21> ']' <21> ':a' <21> '1' <1D> 'x' 'o[' 'i' <1C> <21> ']' <21> ':a' <21> <1C> <1D>"},
        {5, "o[i].a = 1; x = o[i].a;", "'o' <1C> 'i' <1C> <4E> 'a' 1 <4F> 'x' 'o' <1C> 'i' <1C> <4E> 'a' <4E> <1D>"},
        // Elements: version 4 names a variable by a text, later versions the object and the key.
        {4, "a[i] = 1; x = a[i]; delete a[i];",
         "'a[' 'i' <1C> <21> ']' <21> '1' <1D> 'x' 'a[' 'i' <1C> <21> ']' <21> <1C> <1D> 'a[' 'i' <1C> <21> ']' <21> "
         "'' <1D> '1' <17>"},
        {5, "a[i] = 1; x = a[i]; delete a[i];",
         "'a' <1C> 'i' <1C> 1 <4F> 'x' 'a' <1C> 'i' <1C> <4E> <1D> 'a' <1C> 'i' <1C> <3A> <17>"},
        {4, "o.a[i] = 1; x = o.a[i]; delete o.a[i];",
         "'o:' 'a[' 'i' <1C> <21> ']' <21> <21> '1' <1D> 'x' 'o:' 'a[' 'i' <1C> <21> ']' <21> <21> <1C> <1D> 'o:' 'a[' "
         "'i' <1C> <21> ']' <21> <21> '' <1D> '1' <17>"},
        {5, "o.a[i] = 1; x = o.a[i]; delete o.a[i];",
         "'o' <1C> 'a' <4E> 'i' <1C> 1 <4F> 'x' 'o' <1C> 'a' <4E> 'i' <1C> <4E> <1D> 'o' <1C> 'a' <4E> 'i' <1C> <3A> "
         "<17>"},
        {4, "f().a[i] = 1; x = f().a[i];",
         "'_:f' <9E> '/:_' <1C> ':' <21> 'a[' 'i' <1C> <21> ']' <21> <21> '1' <1D> 'x' '_:f' <9E> '/:_' <1C> ':' <21> "
         "'a[' 'i' <1C> <21> ']' <21> <21> <1C> <1D>"},
        {5, "f().a[i] = 1; x = f().a[i];",
         "0 'f' <3D> 'a' <4E> 'i' <1C> 1 <4F> 'x' 0 'f' <3D> 'a' <4E> 'i' <1C> <4E> <1D>"},
        {4, "o[i].a[j] = 1; x = o[i].a[j];",
         "'o[' 'i' <1C> <21> ']' <21> ':' <21> 'a[' 'j' <1C> <21> ']' <21> <21> '1' <1D> 'x' 'o[' 'i' <1C> <21> ']' "
         "<21> ':' <21> 'a[' 'j' <1C> <21> ']' <21> <21> <1C> <1D>"},
        {5, "o[i].a[j] = 1; x = o[i].a[j];",
         "'o' <1C> 'i' <1C> <4E> 'a' <4E> 'j' <1C> 1 <4F> 'x' 'o' <1C> 'i' <1C> <4E> 'a' <4E> 'j' <1C> <4E> <1D>"},
        // A subscript of a clip word is a variable of that clip; of `this`, the index alone names it.
        {4, "_root[n] = 1; x = _root[n]; x = this[n];",
         "'/:' 'n' <1C> <21> '1' <1D> 'x' '/:' 'n' <1C> <21> <1C> <1D> 'x' 'n' <1C> <1C> <1D>"},
        {5, "_root[n] = 1; x = _root[n]; x = this[n];",
         "'_root' <1C> 'n' <1C> 1 <4F> 'x' '_root' <1C> 'n' <1C> <4E> <1D> 'x' 'this' <1C> 'n' <1C> <4E> <1D>"},
        // Properties.
        {4, "_x = 1; x = _x;", "'' 0 '1' <23> 'x' '' 0 <22> <1D>"},
        {5, "_x = 1; x = _x;", "'_x' 1 <1D> 'x' '_x' <1C> <1D>"},
        {4, "mc._x = 1; x = mc._x;", "'mc' 0 '1' <23> 'x' 'mc' 0 <22> <1D>"},
        {5, "mc._x = 1; x = mc._x;", "'mc' <1C> '_x' 1 <4F> 'x' 'mc' <1C> '_x' <4E> <1D>"},
        {4, "o[i]._x = 1; x = o[i]._x;",
         "'o[' 'i' <1C> <21> ']' <21> 0 '1' <23> 'x' 'o[' 'i' <1C> <21> ']' <21> 0 <22> <1D>"},
        {5, "o[i]._x = 1; x = o[i]._x;",
         "'o' <1C> 'i' <1C> <4E> '_x' 1 <4F> 'x' 'o' <1C> 'i' <1C> <4E> '_x' <4E> <1D>"},
        // A path through `this` begins at the current clip.
        {4, "this.a.b = 3; x = this.a.b;", "'a:b' '3' <1D> 'x' 'a:b' <1C> <1D>"},
        {5, "this.a.b = 3; x = this.a.b;", "'this' <1C> 'a' <4E> 'b' 3 <4F> 'x' 'this' <1C> 'a' <4E> 'b' <4E> <1D>"},
        // A computed name.
        {4, "eval(n) = 1; x = eval(n).a; eval(n).a = 2;",
         "'n' <1C> '1' <1D> 'x' 'n' <1C> ':a' <21> <1C> <1D> 'n' <1C> ':a' <21> '2' <1D>"},
        {5, "eval(n) = 1; x = eval(n).a; eval(n).a = 2;",
         "'n' <1C> 1 <1D> 'x' 'n' <1C> <1C> 'a' <4E> <1D> 'n' <1C> <1C> 'a' 2 <4F>"},
        // The place of a store that reads it as well is written twice.
        {4, "o.a++;", "'o:a' 'o:a' <1C> '1' <0A> <1D>"},
        {5, "o.a++;", "'o' <1C> 'a' 'o' <1C> 'a' <4E> <50> <4F>"},
    });
}

// The forms that no script reaches alone: each by itself, with the count of records it answers.
TEST(ScriptEmission, WritesEachAccessFormByItself)
{
    const auto name = [](const char* text) -> ScriptNode { return std::make_shared<CScript_Variable>(text); };
    const auto call = [&](const char* text) -> ScriptNode {
        return std::make_shared<CScript_Method>(name(text), ScriptNodes{});
    };
    const auto dot = [](ScriptNode object, ScriptNode member) -> std::shared_ptr<CScript_Dot> {
        return std::make_shared<CScript_Dot>(std::move(object), std::move(member));
    };
    const auto element = [](ScriptNode array, ScriptNode index) -> std::shared_ptr<CScript_Subscript> {
        return std::make_shared<CScript_Subscript>(std::move(array), ScriptNodes{std::move(index)});
    };
    const auto eval = std::make_shared<CScript_Eval>(name("n"));
    const auto five = std::make_shared<CScript_Number>(5);
    const auto paren = std::make_shared<CScript_Paren>(name("c"));
    const auto ab = dot(name("a"), name("b"));
    const auto oi = element(name("o"), name("i"));
    const auto o3 = element(name("o"), std::make_shared<CScript_Number>(3));
    const ScriptNode mc = name("mc");
    const ScriptNode f = call("f");
    const auto comma = [](ScriptNode a, ScriptNode b) {
        return std::make_shared<CScript_Comma>(std::move(a), std::move(b));
    };
    const auto fx = comma(f, name("x"));
    const auto fab = comma(f, ab);
    const auto fless = comma(f, std::make_shared<CScript_GE>(name("x"), five));
    using Emit = std::function<int(CScriptCodeContext&)>;
    struct Form {
        int version;
        Emit write;
        const char* expected;
        bool answersCount = true;
    };
    const Form forms[] = {
        // A member inside another object is the access of the chain that is one longer.
        {4, [&](auto& c) { return ab->EmitSetReferenceInPath(c, "p"); }, "'p/a:b'"},
        {5, [&](auto& c) { return ab->EmitGetReferenceInPath(c, "p"); }, "'p' <1C> 'a' <4E> 'b'"},
        {5, [&](auto& c) { return ab->EmitDeleteCompletionInPath(c, "p"); }, "<3A>"},
        {5, [&](auto& c) { return ab->EmitGetReferenceInObject(c, f); }, "0 'f' <3D> 'a' <4E> 'b'"},
        {4, [&](auto& c) { return ab->EmitSetCompletionInObject(c, f); }, "<1D>"},
        {4, [&](auto& c) { return ab->EmitInTargetPath(c, "p"); }, "'p/a:b' <1C>"},
        {5, [&](auto& c) { return ab->EmitInTargetObject(c, f); }, "0 'f' <3D> 'a' <4E> 'b' <4E>"},
        // From version 5 on a path stands for the object that it names, here as the object of a call.
        {5, [&](auto& c) { return dot(f, name("b"))->EmitGetReferenceInPath(c, "/m"); },
         "0 '_root' <1C> 'm' <4E> 'f' <52> 'b'"},
        // Evaluated inside another target: through register 0, unless the target is the current one.
        {5, [&](auto& c) { return f->EmitInTargetPath(c, "mc"); },
         "'' 11 <22> 'mc' <1C> 11 <22> <20> 0 'f' <3D> <87 00> <17> <20> r0"},
        {5, [&](auto& c) { return f->EmitInTargetPath(c, "."); }, "0 'f' <3D>"},
        {5, [&](auto& c) { return f->EmitInTargetObject(c, mc); },
         "'' 11 <22> 'mc' <1C> <20> 0 'f' <3D> <87 00> <17> <20> r0"},
        // A literal reads the same in every clip.
        {4, [&](auto& c) { return five->EmitInTargetPath(c, "mc"); }, "'5'"},
        {5, [&](auto& c) { return five->EmitInTargetObject(c, mc); }, "5"},
        // A name that an expression computes, as a member.
        {4, [&](auto& c) { return eval->EmitGetReferenceInPath(c, "p/"); }, "'p:' 'n' <1C> <21>"},
        {4, [&](auto& c) { return eval->EmitGetReferenceInPath(c, "p:"); }, "'p:' 'n' <1C> <21>"},
        {5, [&](auto& c) { return eval->EmitSetReferenceInPath(c, "p"); }, "'p' <1C> 'n' <1C>"},
        {4, [&](auto& c) { return eval->EmitDeleteReferenceInObject(c, mc); }, "'mc' ':' <21> 'n' <1C> <21>"},
        {5, [&](auto& c) { return eval->EmitGetReferenceInObject(c, mc); }, "'mc' <1C> 'n' <1C>"},
        {5, [&](auto& c) { return eval->EmitSetCompletionInObject(c, mc); }, "<4F>"},
        {4, [&](auto& c) { return eval->EmitSetCompletionInObject(c, mc); }, "<1D>"},
        {5, [&](auto& c) { return eval->EmitDeleteCompletionInPath(c, "p"); }, "<3A>"},
        {4, [&](auto& c) { return eval->EmitDeleteCompletionInPath(c, "p"); }, "'' <1D> '1'"},
        // Elements.
        {5, [&](auto& c) { return oi->EmitSetReferenceInPath(c, "p"); }, "'p' <1C> 'o' <4E> 'i' <1C>"},
        {4, [&](auto& c) { return o3->EmitInTargetPath(c, "p"); }, "'p:o[3]' <1C>"},
        {4, [&](auto& c) { return oi->EmitInTargetPath(c, "p"); }, "'p:' 'o[' 'i' <1C> <21> ']' <21> <21> <1C>"},
        {4, [&](auto& c) { return oi->EmitSetReferenceInObject(c, mc); },
         "'mc' ':' <21> 'o[' 'i' <1C> <21> ']' <21> <21>"},
        {4, [&](auto& c) { return o3->EmitGetReferenceInObject(c, mc); }, "'mc' ':o[3]' <21>"},
        {5, [&](auto& c) { return oi->EmitInTargetObject(c, mc); }, "'mc' <1C> 'o' <4E> 'i' <1C> <4E>"},
        {4, [&](auto& c) { return o3->EmitDeleteCompletionInObject(c, mc); }, "'' <1D> '1'"},
        // Switching to a level takes its name; any other path is a clip that the movie finds.
        {5, [&](auto& c) { return five->EmitSetTargetTo(c, "_level1", nullptr); }, "<8B _level1>"},
        {5, [&](auto& c) { return five->EmitSetTargetTo(c, "_level", nullptr); }, "'_level' <1C> 11 <22> <20>"},
        {6, [&](auto& c) { return five->EmitSetTargetTo(c, "_LEVEL1", nullptr); }, "<8B _LEVEL1>"},
        {7, [&](auto& c) { return five->EmitSetTargetTo(c, "_LEVEL1", nullptr); }, "'_LEVEL1' <1C> 11 <22> <20>"},
        {5, [&](auto& c) { return five->EmitSetTargetTo(c, "", mc); }, "'mc' <1C> <20>"},
        {4, [&](auto& c) { return five->EmitSetTargetTo(c, "a/b", mc); }, "<8B a/b>"},
        // A target string from version 5 on is the member itself: its object need not be a clip.
        {5, [&](auto& c) { return (dot(oi, mc)->EmitTargetString(c), 0); }, "'o' <1C> 'i' <1C> <4E> 'mc' <4E>", false},
        // A comma writes its left operand for its effects where the right one's request is written.
        {5, [&](auto& c) { return fx->EmitInTargetPath(c, "mc"); },
         "'' 11 <22> 'mc' <1C> 11 <22> <20> 0 'f' <3D> <17> <20> 'mc' <1C> 'x' <4E>"},
        {4, [&](auto& c) { return fx->EmitInTargetPath(c, "mc"); }, "'' 11 <22> <8B mc> '_:f' <9E> <20> 'mc:x' <1C>"},
        {5, [&](auto& c) { return fx->EmitInTargetObject(c, mc); }, "0 'mc' <1C> 'f' <52> <17> 'mc' <1C> 'x' <4E>"},
        {4, [&](auto& c) { return fx->EmitGetReferenceInPath(c, "p"); }, "'' 11 <22> <8B p> '_:f' <9E> <20> 'p:x'"},
        {5, [&](auto& c) { return fx->EmitSetReferenceInObject(c, mc); }, "0 'mc' <1C> 'f' <52> <17> 'mc' <1C> 'x'"},
        {5, [&](auto& c) { return fab->EmitTargetString(c); }, "0 'f' <3D> <17> 'a/b'"},
        // A catch clause by itself writes its body.
        {7,
         [&](auto& c) {
             return CScript_Catch(name("e"), name("E"), std::make_shared<CScript_Semicolon>(ScriptNodes{f})).Emit(c);
         },
         "0 'f' <3D> <17>"},
        {5, [&](auto& c) { return fab->EmitAsTarget(c); }, "0 'f' <3D> <17> 'a' <1C> 'b' <4E> <20>"},
        {5, [&](auto& c) { return fless->EmitNegatedValue(c); }, "0 'f' <3D> <17> 'x' <1C> 5 <0F>"},
    };
    for (const auto& [version, write, expected, answersCount] : forms) {
        TestActions actions(version);
        CScriptCodeContext context = CScriptCodeContext::For(&actions, nullptr);
        context.wantValue = true;
        const int count = write(context);
        const QByteArray written = actions.Take();
        EXPECT_EQ(Listing(written), expected) << expected;
        if (answersCount)
            EXPECT_EQ(count, RecordsIn(written)) << expected;
    }

    // A target written as a string names its clip by the normalised path.
    const CScript_TargetString target("./a/");
    EXPECT_EQ(target.GetTargetPath(nullptr), "a");
    for (const int version : {4, 5}) {
        TestActions actions(version);
        CScriptCodeContext context = CScriptCodeContext::For(&actions, nullptr);
        target.EmitTargetString(context);
        target.EmitValue(context);
        EXPECT_EQ(Listing(actions.Take()), version == 4 ? "'a' 'a'" : "'a' 'a' <1C>");
    }

    // In a target, parentheses give the path that their expression names there, joined as the movie runs.
    const auto joined = [&](bool inObject) {
        TestActions actions(4);
        actions.PrepareStoreRegister(0);
        if (inObject) {
            actions.PushString("mc");
            actions.PushNumberAsFloat(11);
            actions.ActionGetProperty();
            actions.PrepareStoreRegister(1);
        }
        actions.EmitGetVariable("c");
        if (inObject) {
            actions.SetRegister(1);
            actions.SetRegister(0);
            actions.EmitJoinRegisterPaths(0, 1, u'/');
        } else {
            actions.SetRegister(0);
            actions.EmitJoinConstBase("/a", 0, u'/');
        }
        return Listing(actions.Take());
    };
    const auto inTarget = [&](const QString& path, const ScriptNode& object) {
        TestActions actions(4);
        CScriptCodeContext context = CScriptCodeContext::For(&actions, nullptr);
        context.wantValue = true;
        const int count = object ? paren->EmitInTargetObject(context, object) : paren->EmitInTargetPath(context, path);
        const QByteArray written = actions.Take();
        EXPECT_EQ(count, RecordsIn(written));
        return Listing(written);
    };
    EXPECT_EQ(inTarget("/a", nullptr), joined(false));
    EXPECT_EQ(inTarget({}, mc), joined(true));
    EXPECT_EQ(inTarget({}, nullptr), "'c' <1C>");

    // A version 4 member access names its clip by a path joined from what is known of it as the movie runs.
    const auto elementName = [](TestActions& actions) {
        actions.PushString("a[");
        actions.EmitGetVariable("i");
        actions.ActionStringAdd();
        actions.PushString("]");
        actions.ActionStringAdd();
    };
    const auto computedPath = [](TestActions& actions) {
        actions.EmitGetVariable("n");
        actions.PushNumberAsFloat(11);
        actions.ActionGetProperty();
    };
    const auto targetString = [&](const ScriptNode& object, const ScriptNode& member) {
        TestActions actions(4);
        CScriptCodeContext context = CScriptCodeContext::For(&actions, nullptr);
        const int count = dot(object, member)->EmitTargetString(context);
        const QByteArray written = actions.Take();
        EXPECT_EQ(count, RecordsIn(written));
        return Listing(written);
    };
    const auto written = [](const std::function<void(TestActions&)>& steps) {
        TestActions actions(4);
        steps(actions);
        return Listing(actions.Take());
    };
    const ScriptNode ai = element(name("a"), name("i"));
    EXPECT_EQ(targetString(name("o"), ai), written([&](TestActions& actions) {
                  actions.PrepareStoreRegister(0);
                  elementName(actions);
                  actions.SetRegister(0);
                  actions.EmitJoinConstBase("o", 0, u'/');
              }));
    EXPECT_EQ(targetString(eval, name("a")), written([&](TestActions& actions) {
                  actions.PrepareStoreRegister(0);
                  computedPath(actions);
                  actions.SetRegister(0);
                  actions.EmitJoinRegisterBase(0, "a", u'/');
              }));
    EXPECT_EQ(targetString(eval, ai), written([&](TestActions& actions) {
                  actions.PrepareStoreRegister(0);
                  computedPath(actions);
                  actions.PrepareStoreRegister(1);
                  elementName(actions);
                  actions.SetRegister(1);
                  actions.SetRegister(0);
                  actions.EmitJoinRegisterPaths(0, 1, u'/');
              }));
    EXPECT_EQ(targetString(name("o"), name("a")), "'o/a'");
    EXPECT_EQ(Recorded().warningLines, QStringList());
}

TEST(ScriptEmission, UsesTheSupportClips)
{
    ExpectListings(
        {
            {4, "x = sin(a);", "'x' '_level0:_t0' 'a' <1C> <1D> '/_mth:9' <9E> <1D>"},
            {4, "x = _ymouseglobal; stopDrag();", "'x' '/_mse' 1 <22> <1D> <28> '0' '1' '/_mse' <27>"},
            {4, "mc._rotation = 5;", "'_rotation' '5' 'mc' 11 <22> '/_prp:7' <9E>"},
            {4, "x = eval(p)._xscale;", "'x' 'p' <1C> 11 <22> '/_prp:2' <9E> <1D>"},
            {4, "eval(p)._yscale = 5;",
             "'_level0:_t0' 'p' <1C> 11 <22> '_level0:_t1' '5' <1D> <1D> "
             "'_yscale' '_level0:_t1' <1C> '_level0:_t0' <1C> '/_prp:6' <9E>"},
            {5, "x = _xmouseglobal;", "'x' '/' 20 <22> <1D>"},
        },
        {}, {.propertyEmulation = true, .mouseSupport = true, .mathSupport = true});
}

TEST(ScriptEmission, WritesUrlAndDragCommands)
{
    ExpectListings({
        {5, "getURL('a.html', '_blank');", "<83 a.html|_blank>"},
        {5, "getURL(u, w, 'post');", "'u' <1C> 'w' <1C> <9A 02>"},
        {5, "mc.getURLGet('a');", "'GET' undefined 'a' 3 'mc' <1C> 'getURL' <52> <17>"},
        {5, "loadVariables('v', 'POST'); loadMovieNum('m', 2);", "'v' '' <9A C2> 'm' '_level2' <9A 00>"},
        {5, "unloadMovieNum(n);", "'' '_level' 'n' <1C> <21> <9A 40>"},
        {4, "mc.loadMovie('a', 'POST');", "'' 11 <22> 'a' '' <8B mc> <9A 42> <20>"},
        {5, "fscommand(' a b ', 1);", "'fscommand:a%20b' 1 <9A 00>"},
        {5, "javascript(' f() ');", "<83 javascript:f();void(0)|>"},
        {5, "mailto('a@b', '', 'x y');", "<83 mailto:a@b?body=x%20y|>"},
        {5, "mailTo('a', '', c, 's', '');",
         "'mailto:' 'a' <21> '?bcc=' <21> 'c' <1C> <21> '&subject=' <21> 's' <21> '' <9A 00>"},
        {5, "print('BMAX'); printAsBitmapNum(1, 'bmovie');",
         "'print:#BMAX' '' <9A 00> 'printAsBitmap:' '_level1' <9A 00>"},
        // The name is kept as written, less the part that names the kind of target.
        {6, "printNum(1, 'bframe'); PrintAsBitmapTarget('mc'); PRINTASBITMAP();",
         "'print:#bframe' '_level1' <9A 00> 'PrintAsBitmap:' 'mc' 11 <22> <9A 00> 'PRINTASBITMAP:' '' <9A 00>"},
        // Only the depth is unknown, so only the depth waits in a register.
        {5, "c = duplicateMovieClip('mc', 'b', i);",
         "'c' 'i' <1C> 16384 <0A> <87 02> <17> 'mc' 'b' r2 <24> 'mc' <1C> '_parent' <4E> 'b' <4E> <1D>"},
        {5, "startDrag('m', true, 1, 2, 3, 4);", "1 2 3 4 true true 'm' <27>"},
        {5, "startDragUnlocked(1, 3, 2, 4);", "1 2 3 4 true false '' <27>"},
        {5, "startDragOptionalLock('m', k);", "false 'k' <1C> 'm' <27>"},
        {5, "mc.startDragLocked(1, 3, 2, 4);", "4 3 2 1 true 5 'mc' <1C> 'startDrag' <52> <17>"},
    });
}

TEST(ScriptEmission, CallsMethodsOnTargets)
{
    ExpectListings({
        {5, "mc.gotoAndPlay(2, 5);", "5 2 2 'mc' <1C> 'gotoAndPlay' <52> <17>"},
        // A frame counted from the end adds the clip's _totalframes, -1 being the last frame.
        {4, "mc.gotoAndStop(-1);", "'mc:' 'mc' 5 <22> <21> <9F 00>"},
        {4, "mc.gotoAndStop(-3);", "'mc:' 'mc' 5 <22> '-2' <0A> <21> <9F 00>"},
        {4, "eval(p).gotoAndPlay(-1);", "'p' <1C> ':' <21> 'p' <1C> 5 <22> <21> <9F 01>"},
        // A clip with effects is computed once, as naming it again would repeat them.
        {4, "f().gotoAndPlay(-1);",
         "'_level0:_t0' '_:f' <9E> '/:_' <1C> <1D> '_level0:_t0' <1C> ':' <21> '_level0:_t0' <1C> 5 <22> <21> <9F 01>"},
        {4, "MC.GOTOANDPLAY(1);", "'MC:1' <9F 01>"},
        // A path that names the current clip keeps its colon.
        {4, "this.gotoAndPlay(5); this.gotoAndStop(-1);", "':5' <9F 01> ':' '' 5 <22> <21> <9F 00>"},
        {4, "_root.mc.gotoAndPlay(2); eval(p).gotoAndStop(3); mc.gotoAndPlay(n);",
         "'/mc:2' <9F 01> 'p' <1C> ':3' <21> <9F 00> 'mc:' 'n' <1C> <21> <9F 01>"},
        // From version 7 names are told apart by case, and these are no longer the built-in methods.
        {7, "MC.GOTOANDPLAY(1); mc.getdepth(1);",
         "1 1 'MC' <1C> 'GOTOANDPLAY' <52> <17> 1 1 'mc' <1C> 'getdepth' <52> <17>"},
        {5, "mc.getURL('a.html');", "<83 a.html|>"},
        {4, "mc.getURL('a', 'w', 'GET'); mc.loadVariablesTarget('v', 't');",
         "'' 11 <22> 'a' 'w' <8B mc> <9A 01> <20> '' 11 <22> 'v' 't' 'mc' 11 <22> <20> <9A C0> <20>"},
        {4, "mc.loadVariablesNum('v.txt', 2);", "'' 11 <22> 'v.txt' '_level2' <8B mc> <9A 80> <20>"},
        {4, "mc.loadMovie('a', 'post');", "'' 11 <22> 'a' '' <8B mc> <9A 42> <20>"},
        {5, "mc.removeMovieClip(); mc.getURLPost('a', 'w');",
         "0 'mc' <1C> 'removeMovieClip' <52> <17> 'POST' 'w' 'a' 3 'mc' <1C> 'getURL' <52> <17>"},
        {4, "mc.removeMovieClip(); mc.unloadMovie();", "'mc' <25> '' 'mc' <9A 40>"},
        // On a clip an empty box is no box, as bmovie is; the name stays as written.
        {5, "mc.print('BMAX'); mc.print('bmovie'); mc.print(''); mc.print();",
         "'print:#BMAX' 'mc' 11 <22> <9A 00> 'print:' 'mc' 11 <22> <9A 00> 'print:' 'mc' 11 <22> <9A 00> 'print:' "
         "'mc' 11 <22> <9A 00>"},
        {6, "MC.PRINT('bframe');", "'PRINT:#bframe' 'MC' 11 <22> <9A 00>"},
        {5, "x = Math.sqrt(2); y = Math.sqrt(a); z = sqrt(a);",
         "'x' 1.41421 <1D> 'y' 'a' <1C> 1 'Math' <1C> 'sqrt' <52> <1D> 'z' 'a' <1C> 1 'Math' <1C> 'sqrt' <52> <1D>"},
        {5, "d.setMonth(1, 2); a.sort();", "2 1 2 'd' <1C> 'setMonth' <52> <17> 0 'a' <1C> 'sort' <52> <17>"},
        {5, "Key.isDown(37); x = Key.getCode();",
         "37 1 'Key' <1C> 'isDown' <52> <17> 'x' 0 'Key' <1C> 'getCode' <52> <1D>"},
        {4, "x = s.toString();", "'x' 's' <1C> <1D>"},
        {6, "x = n.toString(16);", "'x' 16 1 'n' <1C> 'toString' <52> <1D>"},
        {6, "mc.getDepth();", "0 'mc' <1C> 'getDepth' <52> <17>"},
        {6, "x = mc.createEmptyMovieClip('c', 1); x = mc.getProperty(_x);",
         "'x' 1 'c' 2 'mc' <1C> 'createEmptyMovieClip' <52> <1D> 'x' 'mc' 0 <22> <1D>"},
        {4, "mc.duplicateMovieClip('b', 3);", "'mc' 'b' 16387 <24>"},
        // Used as a value, what is known as the script is compiled stays a constant: the copy's path is joined.
        {4, "x = mc.duplicateMovieClip('b', 3); y = mc.duplicateMovieClip('c', d);",
         "'x' 'mc' 'b' 16387 <24> 'mc/../b' 11 <22> <1D> 'y' '_level0:_t2' 'd' <1C> 16384 <0A> <1D> 'mc' 'c' "
         "'_level0:_t2' <1C> <24> 'mc/../c' 11 <22> <1D>"},
        // Version 5's duplicateMovieClip answers nothing: the copy is the source's sibling.
        {5, "x = mc.duplicateMovieClip('b', 3);",
         "'x' 'b' <4C> 3 <4D> 2 'mc' <1C> <87 00> 'duplicateMovieClip' <52> <17> <87 01> <17> r0 '_parent' <4E> r1 "
         "<4E> <1D>"},
        {6, "x = mc.duplicateMovieClip('b', 3);", "'x' 3 'b' 2 'mc' <1C> 'duplicateMovieClip' <52> <1D>"},
        {5, "x = mc.frameLoaded(-1);", "'x' 'mc' <1C> <87 00> 12 <22> -1 r0 5 <22> <0A> <0F> <12> <1D>"},
        // Only a frame that is negative as the movie plays is counted from the end.
        {5, "x = mc.frameLoaded(n);",
         "'x' 'mc' <1C> <87 00> 12 <22> 'n' <1C> <4C> 0 <0F> <12> <9D 0C00> r0 5 <22> <0A> <0F> <12> <1D>"},
        // A frame whose code may use the registers is computed before the clip is kept in one.
        {5, "x = mc.frameLoaded(f());",
         "'x' 'mc' <1C> 0 'f' <3D> <87 01> <17> <87 00> <17> r0 12 <22> r1 r1 0 <0F> <12> <9D 0C00> r0 5 <22> <0A> "
         "<0F> <12> <1D>"},
        {4, "x = mc.frameLoaded(-1);",
         "'x' '' 11 <22> '_level0:_t0' '0' '-1' <8B mc> '' 5 <22> <0A> <8D 02> <17> '1' <1D> <20> '_level0:_t0' "
         "<1C> <1D>"},
        {5, "x = mc.getBytesTotal(); y = mc.percentLoaded();",
         "'x' 0 'mc' <1C> 'getBytesTotal' <52> <1D> 'y' 100 0 'mc' <1C> 'getBytesLoaded' <52> <0C> 0 'mc' <1C> "
         "'getBytesTotal' <52> <0D> 0.5 <0A> <18> <1D>"},
        {6, "x = MC.GETBYTESLOADED(); y = f().percentLoaded();",
         "'x' 0 'MC' <1C> 'GETBYTESLOADED' <52> <1D> 'y' 100 0 0 'f' <3D> <87 00> 'getBytesLoaded' <52> <0C> 0 r0 "
         "'getBytesTotal' <52> <0D> 0.5 <0A> <18> <1D>"},
        // Called bare, the player's function goes by the name as written, as a method does.
        {6, "x = GetBytesLoaded();", "'x' 0 'GetBytesLoaded' <3D> <1D>"},
        {4, "x = mc.getBytesTotal(); y = mc.percentLoaded();",
         "'x' 'mc' 5 <22> <1D> 'y' '100' 'mc' 12 <22> <0C> 'mc' 5 <22> <0D> 0.5 <0A> <18> <1D>"},
        {5, "mc.nextFrameAndPlay(); mc.prevFrame();",
         "0 'mc' <1C> <87 00> 'nextFrame' <52> <17> 0 r0 'play' <52> <17> 0 'mc' <1C> 'prevFrame' <52> <17>"},
        {4, "mc.nextFrameAndPlay();", "'' 11 <22> <8B mc> <04> <06> <20>"},
        {4, "mc.skipFrameAndPlay(2);", "'mc' ':' <21> 'mc' '4' <22> '2' <0A> <21> <9F 01>"},
        // The lock forms give the horizontal range first; the player takes left, top, right, bottom.
        {4, "mc.startDragOptionalLock(k, 1, 2, 3, 4); mc.startDragLocked(1, 2, 3, 4);",
         "'1' '3' '2' '4' '1' 'k' <1C> 'mc' 11 <22> <27> '1' '3' '2' '4' '1' '1' 'mc' 11 <22> <27>"},
        {5, "mc.startDragOptionalLock(k, 1, 2, 3, 4); mc.startDrag(k, 1, 2, 3, 4);",
         "4 2 3 1 'k' <1C> 5 'mc' <1C> 'startDrag' <52> <17> 4 3 2 1 'k' <1C> 5 'mc' <1C> 'startDrag' <52> <17>"},
        {4, "x = mc.myFunc(1, 2);", "'x' '/:_0' '1' '/:_1' '2' <1D> <1D> 'mc/_:myFunc' <9E> '/:_' <1C> <1D>"},
        {5, "mc.stopDrag(); mc.fscommand('a');", "<28> 'fscommand:a' '' <9A 00>"},
    });
}

TEST(ScriptEmission, ReadsTheMethodOfUrlCommands)
{
    TestActions actions(5);
    CScriptCodeContext context = CScriptCodeContext::For(&actions, nullptr);
    const std::pair<ScriptNode, int> cases[] = {
        {nullptr, 0},
        {std::make_shared<CScript_String>(""), 0},
        {std::make_shared<CScript_String>("get"), 1},
        {std::make_shared<CScript_String>("POST"), 2},
        {std::make_shared<CScript_String>("put"), -1},
        {std::make_shared<CScript_Number>(1), -1},
        {std::make_shared<CScript_Variable>("m"), -1},
    };
    for (const auto& [argument, code] : cases)
        EXPECT_EQ(UrlMethodCode(argument, context), code)
            << (argument ? argument->GetTokenText().toStdString() : std::string());
}

TEST(ScriptEmission, TurnsScenesIntoFrames)
{
    ExpectListings({
        {5, "gotoAndPlay('two', -1);", "<81 0E00> <06>"},
        {5, "gotoSceneAndStop('two', 'end'); nextScene();", "<81 0D00> <81 0A00>"},
        {5, "gotoAndStop('two', 'elsewhere');", "<8C elsewhere>"},
        {5, "gotoAndPlay('two', n);", "'' 'n' <1C> 10 <0A> <21> <9F 01>"},
        {5, "x = sceneFrameLoaded('two', 2);", "'x' false <8A 0B0002> <17> true <1D>"},
        {5, "f = function () { nextSceneAndPlay(); };", "'f' <9B 0000000900> '/:11' <9F 01> <1D>"},
        {4, "gotoAndStop(-3);", "'' 5 <22> '-2' <0A> <9F 00>"},
        // A frame beyond the 16-bit field stays beyond the movie instead of wrapping to one of its frames.
        {5, "gotoAndStop('two', 70000);", "<81 FFFF>"},
        {5, "nextFrameAndPlay(); x = prevFrame();",
         "0 'nextFrame' <3D> <17> 0 'play' <3D> <17> 'x' 0 'prevFrame' <3D> <17> '' <1D>"},
    });
    TestHost inClip;
    inClip.isScene = false;
    ExpectListings({{5, "gotoAndPlay('two', -1);", "'/:15' <9F 01>"}}, inClip);
}

// Declarations convert what their type asks for, and blocks keep what is known of names to the scope that declared
// them.
TEST(ScriptEmission, DeclaresAndScopesNames)
{
    // The debugger's resolver stands aside while a declaration looks at the variable.
    const auto kUnwatched = [](const QString& code) {
        return "'_global' <1C> '__resolve' <3A> <17> " + code +
               " '_global' <1C> '__resolve' '_global' <1C> '__debugResolve' <4E> <4F>";
    };
    const std::vector<std::tuple<int, const char*, QString>> cases = {
        {5, "var n:Number = 5;", "'n' 5 <3C>"},
        {5, "var n:Number = v;", "'n' 'v' <1C> 0 <0A> <3C>"},
        {5, "var b:Boolean = v;", "'b' 'v' <1C> <12> <12> <3C>"},
        {5, "var s:String = v;", "'s' 'v' <1C> '' <21> <3C>"},
        {5, "var o:Object = v;", "'o' 'v' <1C> <3C>"},
        {4, "var b:Boolean = v;", "'b' 'v' <1C> <12> <12> <1D>"},
        {4, "var a;", "'a' 'a' <1C> <1D>"},
        {6, "var a;", kUnwatched("'a' <41>")},
        {6, "var n:Number;",
         kUnwatched("'n' <41>") + " " + kUnwatched("'n' <1C> undefined <49>") + " <12> <9D 0900> 'n' 'NaN' <1C> <3C>"},
        {6, "var b:Boolean;",
         kUnwatched("'b' <41>") + " " + kUnwatched("'b' <1C> undefined <49>") + " <12> <9D 0800> 'b' false <3C>"},
        {6, "var c:Clip;",
         kUnwatched("'c' <41>") + " " + kUnwatched("'c' <1C> undefined <49>") + " <12> <9D 0700> 'c' null <3C>"},
        // Version 4 pushes undefined as an empty text and true as "1".
        {4, "delete a;", "'a' '' <1D> '1' <17>"},
        {5, "delete a;", "'a' <3B> <17>"},
        {5, "x = function (a, b) { f(); };", "'x' <9B 000200610062000C00> 0 'f' <3D> <17> <1D>"},
        {5, "const c = 1; tellTarget ('mc') x = c;", "'c' 1 <3C> '' 11 <22> 'mc' <20> 'x' 'c' <1C> <1D> <20>"},
        // A later declaration of the name without a constant value ends the folding.
        {5, "const c = 1; var c = v; x = c;", "'c' 1 <3C> 'c' 'v' <1C> <3C> 'x' 'c' <1C> <1D>"},
        {5, "f = function () { const c = 1; }; x = c;", "'f' <9B 0000000B00> 'c' 1 <3C> <1D> 'x' 'c' <1C> <1D>"},
    };
    for (const auto& [version, script, expected] : cases)
        EXPECT_EQ(Listing(TestActions(version).Compile(script).Take()), expected)
            << script << " in version " << version;
    EXPECT_EQ(Recorded().warningLines, QStringList());

    // A typed declaration of a value of another type writes nothing.
    EXPECT_EQ(Listing(TestActions(5).Compile("var n:Number = 'a';").Take()), "");
    ASSERT_EQ(Recorded().warningLines.size(), 1);
    EXPECT_TRUE(Recorded().warningLines[0].contains("Expecting Number but found String"));
    Recorded().warningLines.clear();
    ClearReportedWarnings();
}

TEST(ScriptEmission, ReportsWhatCannotBeCompiled)
{
    const Case cases[] = {
        {4, "x = a & b;", "bitwise"},
        {4, "a <<= 1;", "bitwise"},
        {4, "x = [1];", "array initialiser"},
        {4, "x = {a: 1};", "object initialiser"},
        {4, "x = new C();", "constructor"},
        {4, "x = function () {};", "use functions"},
        {4, "for (k in o) f();", "for-in"},
        {5, "for (k in o.p) f();", "Expecting a variable"},
        {6, "throw 1;", "SWF7"},
        {6, "try {} finally {}", "SWF7"},
        {4, "a.push(1);", "array methods"},
        {4, "d.getDay();", "Date methods"},
        {4, "x = Key.isDown(37);", "Key methods"},
        {4, "x = Key.isDown();", "correct number"},
        // A version-4 movie knows no other base than ten, whether or not the radix is a constant.
        {4, "x = toString(255, 16);", "correct number"},
        {4, "x = parseInt('ff', n);", "correct number"},
        {4, "x = parseInt('ff', 16);", "correct number"},
        // Unlike a clip command, a method of a key, an array or a date takes only its own counts.
        {6, "x = Key.isDown();", "correct number"},
        {6, "d.setHours(1, 2);", "correct number"},
        {6, "a.join(',', 1);", "correct number"},
        {4, "mc.hitTest(a);", "SWF5 methods"},
        {5, "mc.getDepth();", "SWF6 methods"},
        {5, "mc.duplicateMovieClip('a', 1, o);", "correct number"},
        {4, "mc.gotoAndPlay(2, 5);", "correct number"},
        {5, "x = {a: 1, b};", "correct number"},
        // An odd count is reported before the version.
        {4, "x = {a};", "Function or method '{' doesn't have the correct number"},
        {5, "startDragLocked(1, 2);", "correct number"},
        {5, "x = s.charAt('a');", "to be a number"},
        {5, "x = trim(_x);", "to be a string"},
        // A constant operand is checked as any other: folding does not hide the refusal.
        {5, "x = length(12);", "Function or method length was expecting a value to be a string"},
        // Every Math function but acos, max and min checks its operands; each has its own counts.
        {5, "x = asin(s add 't');", "Function or method asin was expecting a value to be a number"},
        {4, "x = clamp(a, s add 't', 1);", "Function or method clamp was expecting a value to be a number"},
        {5, "x = max();", "Function or method max doesn't have the correct number of values between the ()"},
        {5, "x = random(1, 2);", "Function or method random doesn't have the correct number"},
        {4, "x = pow(a);", "correct number"},
        {5, "x = substring(s, 1);", "Function or method substring doesn't have the correct number"},
        {4, "x = fromCharCode();", "correct number"},
        {4, "x = concat();", "correct number"},
        {4, "x = indexOf(s, t, u add 'v');", "Function or method indexOf was expecting a value to be a number"},
        {4, "_width = 1;", "writable property but found '_width'"},
        {5, "_currentframe++;", "writable property"},
        // A change that stores nothing is refused where its value is read.
        {4, "x = (_currentframe += 0);", "writable property but found '_currentframe'"},
        {6, "x = (_totalframes *= 1);", "writable property but found '_totalframes'"},
        {5, "delete mc._x;", "Expecting a property but found '_x'"},
        {4, "x = _xmouse;", "Expecting a property but found"},
        {5, "x = getProperty(a);", "Expecting a property"},
        // A clip word is a name of the same kind with no property number.
        {5, "x = getProperty(mc, _parent);", "Expecting a property"},
        {5, "length = 1;", "'length' is a reserved keyword"},
        {5, "a.$version = 1;", "reserved keyword"},
        {5, "const c = 1; c = 2;", "const c"},
        // Version 4 deletes by storing undefined, which a constant refuses as any store.
        {4, "const c = 1; delete c;", "const c"},
        {5, "var n:Number; n = 'a';", "Expecting Number but found String"},
        {5, "x = a[];", "Unexpected"},
        {5, "loadMovie('a', m);", "GET or POST"},
        {5, "mc.print('page');", "bmovie, bmax or bframe"},
        {4, "mc.loadMovie('a', 'put');", "GET or POST"},
        {4, "mc.getURL('a', 'w', m);", "GET or POST"},
        // The count is checked before the version.
        {4, "x = Key.isDown();", "correct number"},
        {4, "x = Key.isDown(37);", "Cannot use Key methods when exporting to SWF4"},
        {4, "x = a.join();", "Cannot use array methods when exporting to SWF4"},
        {4, "x = d.getDay();", "Cannot use Date methods when exporting to SWF4"},
        {4, "x = mc.getBounds();", "Cannot use SWF5 methods when exporting to SWF4"},
        {5, "mc.createEmptyMovieClip('a', 1);", "Cannot use SWF6 methods when exporting to SWF4 or SWF5"},
        {4, "x = s.toString(16);", "correct number"},
        {6, "x = s.toString('a');", "correct number"},
        {6, "x = n.toString(16, 2);", "Function or method toString doesn't have the correct number"},
        {6, "mc.getdepth(1);", "correct number"},
        {5, "x = mc.frameLoaded('a');", "Cannot use a frame label within a frameLoaded or sceneFrameLoaded"},
        {5, "x = mc.getProperty(1);", "Expecting a property"},
        {5, "mc.startDragLocked(1, 2);", "correct number"},
        {5, "gotoAndPlay(s, 1);", "quoted string"},
        // The name is quoted like every argument, inside the message's own quotes.
        {5, "prevScene();", "Cannot find scene ''<previous scene>''"},
        {5, "print(box);", "bmovie, bmax or bframe"},
        {5, "printNum(1, '');", "bmovie, bmax or bframe"},
        {5, "gotoAndPlay('two', 'twice');", "more than one frame labelled 'twice'"},
        {5, "x = sceneFrameLoaded('two', 'none');", "Cannot find frame 'none'"},
        {5, "x = frameLoaded('a');", "frame label"},
        {4, "a = 1;\nif (b) {\n c = 1 + (d | e);\n x = [];\n}",
         "bitwise operators when exporting to SWF4 in statement:\r\n\r\nmain, line 3: c ="},
        // A statement that fails as a whole is placed at its own line.
        {4, "a = 1;\nfor (k in o) {\n f();\n}", "in statement:\r\n\r\nmain, line 2: for (k in o)"},
        {5, "a = 1;\nfor (var k in o.p) f();", "in statement:\r\n\r\nmain, line 2: for (var k in o.p)"},
        {6, "a = 1;\nb = 2;\ntry {\n f();\n} finally {}", "in statement:\r\n\r\nmain, line 3: try"},
    };
    for (const auto& [version, script, message] : cases) {
        TestHost host;
        TestActions(version).Compile(script, &host);
        const QStringList lines = std::exchange(Recorded().warningLines, {});
        ClearReportedWarnings();
        EXPECT_THAT(lines.join(u'#').toStdString(), testing::HasSubstr(message)) << script;
        EXPECT_EQ(lines.size(), 1) << script;
    }

    // A property that a version 4 clip cannot give still leaves a value for the store around it.
    EXPECT_EQ(Listing(TestActions(4).Compile("x = _xmouse; y = mc._ymouse;").Take()), "'x' '' <1D> 'y' '' <1D>");
    EXPECT_THAT(std::exchange(Recorded().warningLines, {}).join(u'#').toStdString(),
                testing::HasSubstr("Expecting a property but found '_xmouse'"));
    ClearReportedWarnings();
}

TEST(ScriptEmission, WritesEachFormOfACallByItself)
{
    const auto name = [](const char* text) { return std::make_shared<CScript_Variable>(text); };
    const auto number = [](int value) { return std::make_shared<CScript_Number>(value); };
    const auto compile = [](const CScript_Method& call, auto form) {
        TestActions actions(6);
        CScriptCodeContext context = CScriptCodeContext::For(&actions, nullptr);
        context.wantValue = true;
        ClearScriptError();
        (call.*form)(context);
        const QString written = Listing(actions.Take()) + " leaves " + QString::number(context.stackCount);
        return context.valid ? written : "fails: " + GetScriptError().message;
    };

    const CScript_Method indexOf(name("indexOf"), {name("s"), std::make_shared<CScript_String>("a"), number(2)});
    EXPECT_EQ(compile(indexOf, &CScript_Method::EmitCallMethodOnFirstArgument),
              "2 'a' 2 's' <1C> 'indexOf' <52> leaves 1");
    EXPECT_EQ(compile(indexOf, &CScript_Method::EmitCallFunction), "2 'a' 's' <1C> 3 'indexOf' <3D> leaves 1");
    EXPECT_EQ(compile(indexOf, &CScript_Method::EmitStringCall), "2 'a' 2 's' <1C> 'indexOf' <52> leaves 1");
    EXPECT_EQ(compile(CScript_Method(name("abs"), {name("a")}), &CScript_Method::EmitMathCall),
              "'a' <1C> 1 'Math' <1C> 'abs' <52> leaves 1");
    // A key that is not a name cannot be a property's name.
    const CScript_Method keyedByNumber(name("{"), {number(1), number(2)});
    EXPECT_EQ(compile(keyedByNumber, &CScript_Method::EmitObjectInitialiser),
              "fails: Function or method '{' doesn't have the correct number of values between the ()");
    EXPECT_EQ(compile(CScript_Method(name("new"), {}), &CScript_Method::EmitNew),
              "fails: Function or method new doesn't have the correct number of values between the ()");
    // A call on a target that lacks one of its values writes nothing and leaves nothing.
    TestActions actions(6);
    CScriptCodeContext context = CScriptCodeContext::For(&actions, nullptr);
    context.wantValue = true;
    context.stackCount = 1;
    const CScript_Method unfinished(name("gotoAndPlay"), {number(1), nullptr});
    unfinished.EmitInTarget(context, "mc", name("mc"));
    EXPECT_EQ(Listing(actions.Take()), "");
    EXPECT_EQ(context.stackCount, 0);
    EXPECT_TRUE(context.valid);
    ClearScriptError();
}

TEST(ScriptEmission, RefusesWhatOutgrowsItsFields)
{
    TestHost host;
    TestActions(5).Compile("if (a) {" + QString("b = c;").repeated(6000) + "}", &host);
    TestActions(5).Compile("mailto('a', 'b', '" + QString(450, u'c') + "');");
    ASSERT_EQ(Recorded().warningLines.size(), 2);
    EXPECT_TRUE(Recorded().warningLines[0].contains("too long or complex in 'Scene_1'"));
    EXPECT_TRUE(Recorded().warningLines[1].contains("too long together"));
}

// Code that spelled an operand twice would double with every level.
TEST(ScriptEmission, GrowsWithTheDepthOfNesting)
{
    const QString scripts[] = {
        "x = a" + QString(" + a % b").repeated(900),
        "a" + QString(".b").repeated(200) + "++",
        QString("a[").repeated(60) + "i++" + QString("]._rotation++").repeated(60),
        "a" + QString(".skipFrameAndPlay(1).percentLoaded().trim()").repeated(60),
        "x = " + QString("pow(max(").repeated(50) + "a" + QString(", 1), 3)").repeated(50),
    };
    for (const QString& script : scripts) {
        for (const int version : {4, 7}) {
            TestActions actions(version);
            actions.GetActionOptions().propertyEmulation = true;
            EXPECT_LT(actions.Compile(script).Take().size(), 50 * script.size());
        }
    }
    EXPECT_EQ(Recorded().warningLines, QStringList());
}

TEST(ScriptEmission, MarksStatementsInPreviews)
{
    EXPECT_EQ(Listing(TestActions(6, true).Compile("x = 1;").Take()),
              "'_global' <1C> '__debugLine' 'main, line 1: x = 1' <4F> 'x' 1 <1D>");
    EXPECT_EQ(Listing(TestActions(5, true).Compile("x = 1;").Take()), "'x' 1 <1D>");
    EXPECT_EQ(Listing(TestActions(6).Compile("x = 1;").Take()), "'x' 1 <1D>");
    // A statement of 80 characters or more shows its first 77 and an ellipsis.
    for (const int length : {79, 80}) {
        const QString statement = "x = " + QString(length - 4, u'c');
        const QString shown = length < 80 ? statement : statement.left(77) + "...";
        EXPECT_THAT(Listing(TestActions(6, true).Compile(statement).Take()).toStdString(),
                    testing::HasSubstr(("'main, line 1: " + shown + "'").toStdString()))
            << length;
    }
    TestActions traced(5, true);
    traced.GetActionOptions().scriptTracing = true;
    const QString listing = Listing(traced.Compile("do x++; while (x < 2);").Take());
    EXPECT_TRUE(listing.startsWith("<99"));
    EXPECT_EQ(listing.count(kTraceScriptPrefix), 2);
    // A for-in loop announces its head as it begins, and a try its own line. A break's way out keeps each name
    // left over in register 0 as the rounds do.
    EXPECT_EQ(Listing(TestActions(7, true).Compile("for (k in o) f();\ntry {} finally {}").Take()),
              "'_global' <1C> '__debugLine' 'main, line 1: for (k in o)' <4F> 'o' <1C> <55> "
              "<87 00> null <49> <9D 3600> 'k' r0 <1D> "
              "'_global' <1C> '__debugLine' 'main, line 1: f()' <4F> 0 'f' <3D> <17> <99 CBFF> "
              "<87 00> null <49> <12> <9D F1FF> '_global' <1C> '__debugLine' 'main, line 2: try' <4F> "
              "<8F 0600000000000000>");
}

TEST(ScriptEmission, ExpandsMathAndStringFunctions)
{
    ExpectListings({
        // A small whole power multiplies a register; a root calls sqrt; anything else calls pow, exponent first.
        {5, "x = pow(a, 3);", "'x' 'a' <1C> <87 00> r0 <0C> r0 <0C> <1D>"},
        {4, "x = pow(a, -2);",
         "'x' '1' '_level0:_t0' 'a' <1C> <1D> '_level0:_t0' <1C> '_level0:_t0' <1C> <0C> <0D> <1D>"},
        {5, "x = pow(a, 0);", "'x' 1 <1D>"},
        {5, "x = pow(a, 10);", "'x' 10 'a' <1C> 2 'Math' <1C> 'pow' <52> <1D>"},
        {5, "x = pow(a, -0.5);", "'x' 1 'a' <1C> 1 'Math' <1C> 'sqrt' <52> <0D> <1D>"},
        {5, "x = max(a);", "'x' 'a' <1C> <1D>"},
        {5, "x = Max(a, b, c);",
         "'x' 'a' <1C> 'b' <1C> 2 'Math' <1C> 'Max' <52> 'c' <1C> 2 'Math' <1C> 'Max' <52> <1D>"},
        {4, "x = min(a, b);",
         "'x' '_level0:_t0' 'a' <1C> '_level0:_t1' 'b' <1C> <1D> <1D> '_level0:_t0' <1C> '_level0:_t1' <1C> <0F> "
         "<9D 1600> '_level0:_t1' <1C> <99 1100> '_level0:_t0' <1C> <1D>"},
        {6, "x = SQRT(a) + Abs(b);",
         "'x' 'a' <1C> 1 'Math' <1C> 'SQRT' <52> 'b' <1C> 1 'Math' <1C> 'Abs' <52> <47> <1D>"},
        {5, "x = log10(a);", "'x' 'a' <1C> 1 'Math' <1C> 'log' <52> 2.30259 <0D> <1D>"},
        // Without the support clip, constant bounds are folded into the routine.
        {4, "x = clamp(a, 0, 10);",
         "'x' '_level0:_t0' 'a' <1C> <1D> '0' '_level0:_t0' <1C> <0F> <9D 0B00> '0' <99 3B00> '_level0:_t0' <1C> "
         "'10' <0F> <9D 0C00> '10' <99 1100> '_level0:_t0' <1C> <1D>"},
        {5, "x = sign(a);",
         "'x' 'a' <1C> <87 00> 0 <0F> <9D 2A00> r0 0 <0E> <9D 0D00> 1 <99 0800> 0 <99 0800> -1 <1D>"},
        {4, "x = abs(a);",
         "'x' '_level0:_t0' 'a' <1C> <1D> '_level0:_t0' <1C> '0' '_level0:_t0' <1C> <0F> <9D 0800> "
         "'-1' <0C> <1D>"},
        {5, "x = acos(s add 't');", "'x' 's' <1C> 't' <21> 1 'Math' <1C> 'acos' <52> <1D>"},
        {5, "x = cosdeg(a);", "'x' 'a' <1C> 0.0174533 <0C> 1 'Math' <1C> 'cos' <52> <1D>"},
        {5, "x = toUpperCase(s);", "'x' 0 's' <1C> 'toUpperCase' <52> <1D>"},
        {4, "x = charAt(s, 0) add charAt(s, i);",
         "'x' 's' <1C> '1' '1' <35> 's' <1C> 'i' <1C> '1' <0A> '1' <35> <21> <1D>"},
        // Constant texts need neither their variables nor their lengths; only the start is stored.
        {4, "x = indexOf('abc', 'c', n);",
         "'x' '_t2' 'n' <1C> '1' <0A> <1D> '_t' '_t2' <1C> <1D> '_t' <1C> '1' <0F> <12> <9D 0E00> '_t' '1' <1D> "
         "'3' '_t' <1C> <0F> <9D 3F00> 'abc' '_t' <1C> '1' <35> 'c' <13> <9D 2A00> '_t' '_t' <1C> '1' <0A> <1D> "
         "<99 ADFF> '_t' '0' <1D> '_t' <1C> '1' <0B> <1D>"},
    });
    // With the support clip every bound goes to a register and the routine is a frame of /_mth.
    ExpectListings(
        {
            {4, "x = clamp(a, 0, 10);",
             "'x' '_level0:_t0' 'a' <1C> '_level0:_t1' '0' '_level0:_t2' '10' <1D> <1D> <1D> '/_mth:23' <9E> <1D>"},
            {4, "x = pow(a, 2.5);", "'x' '_level0:_t0' 'a' <1C> '_level0:_t1' '2.5' <1D> <1D> '/_mth:19' <9E> <1D>"},
            {4, "x = SQRT(a);", "'x' '_level0:_t0' 'a' <1C> <1D> '/_mth:16' <9E> <1D>"},
        },
        {}, {.mathSupport = true});
}

// The two entry points answer the actions they began, write nothing for a name of the other kind, and leave no
// value after a failed call.
TEST(ScriptEmission, MathAndStringCallsCountTheirActions)
{
    enum Entry { kMath, kString };
    struct Row {
        int version;
        const char* call;
        Entry entry;
        bool writes;
        bool compiles;
    };
    const Row rows[] = {
        {5, "sin(a)", kMath, true, true},      {4, "sin(a)", kMath, true, true},
        {4, "trim(s)", kString, true, true},   {5, "charAt(s, i)", kString, true, true},
        {5, "sin(a, b)", kMath, false, false}, {5, "trim(1)", kString, false, false},
        {5, "f(a)", kMath, false, true},       {5, "sin(a)", kString, false, true},
    };
    for (const auto& [version, text, entry, writes, compiles] : rows) {
        SCOPED_TRACE(std::string(text) + " in version " + std::to_string(version));
        CScriptSource source(text);
        source.Preprocess("main");
        CScriptTokenStream stream(&source);
        const ScriptNode tree = ParseScriptTree(stream, ScriptSyntax::Expression, true);
        const auto* call = dynamic_cast<const CScript_Method*>(tree.get());
        ASSERT_TRUE(call);
        const auto write = [&](CScriptCodeContext& context) {
            return entry == kMath ? call->EmitMathCall(context) : call->EmitStringCall(context);
        };
        TestActions actions(version);
        CScriptCodeContext context = CScriptCodeContext::For(&actions, nullptr);
        const int before = actions.GetRecordsBegun();
        const int count = write(context);
        EXPECT_EQ(count, actions.GetRecordsBegun() - before);
        EXPECT_EQ(count > 0, writes);
        EXPECT_EQ(context.valid, compiles);
        EXPECT_EQ(context.stackCount, writes ? 1 : 0);
        // A scan writes no code.
        context = CScriptCodeContext::For(&actions, nullptr);
        context.pass = ScriptPass::Label;
        EXPECT_EQ(write(context), 0);
        ClearScriptError();
        Recorded().warningLines.clear();
    }
}

TEST(ScriptScans, FindLabelsVariablesAndCertainJumps)
{
    const auto scan = [](const QString& text) {
        ScriptLabelScan found;
        TestScript script(text);
        RunScriptLabelPass(script.stream, found, nullptr);
        return found.labels.join(u',') + (found.callsStop ? " stops" : "") +
               (found.callsFrameNavigation ? " jumps" : "") + (found.usesPreload ? " preloads" : "");
    };
    EXPECT_EQ(scan("setLabel('a'); if (x) setLabelAnchor('b'); stop(); preloadContent();"), "a,b stops preloads");
    EXPECT_EQ(scan("x = gotoAndPlay(3);"), " jumps");
    for (const char* jump : {"skipFrameAndStop(1);", "prevSceneAndPlay();", "gotoSceneAndStop('a', 1);"})
        EXPECT_EQ(scan(jump), " jumps") << jump;
    EXPECT_EQ(scan("play(); x = frameLoaded(2); call(1); gotoNowhere();"), "");
    EXPECT_EQ(scan("f(gotoAndPlay(3), stop());"), "");
    EXPECT_EQ(scan("if (x) stop(); while (x) nextFrame(); tellTarget (mc) stop(); mc.stop(); f(stop());"), "");

    QStringList variables;
    TestScript script("var a, b; for (var i in o) { var a = 1; } f = function () { var inner; };");
    EXPECT_EQ(RunScriptVariablePass(script.stream, variables, nullptr), 4);
    EXPECT_EQ(variables, QStringList({"a", "b", "i"}));
}

TEST(ScriptScans, WriteLabelsAndSounds)
{
    TestHost host;
    CSwf swf;
    TestScript script(
        "setLabelAnchor('a'); playSound('bell', true, 50, 2, false, true, 'fade out'); stopSound('bell');");
    EXPECT_EQ(RunScriptExportPass(script.stream, &swf, &host), 3);
    EXPECT_EQ(swf.GetCurrentOutputBuffer().toByteArray(), Hex("C3 0A 61 00 01"));
    EXPECT_EQ(RunScriptSoundPass(script.stream, &swf, &host), 2);
    EXPECT_EQ(RunScriptSoundCountPass(script.stream, nullptr, &host), 2);
    EXPECT_EQ(CompileScriptStatements(script.stream, swf, &host), 0);
    TestActions(5).Compile("fscommand(' quit ');", &host);
    EXPECT_EQ(host.calls.join(u'|'), "anchor a|define|start 1 1 50 2 0 1 3|define|stop tag|"
                                     "define|start 0 1 50 2 0 1 3|define|stop record|fscommand quit");
    // Frame statements count as actions of the frame whether or not a movie is being written.
    TestScript unwritten("preloadContent(); setLabel('p');");
    EXPECT_EQ(RunScriptExportPass(unwritten.stream, nullptr, &host), 2);

    for (const char* text : {"setLabel('b'); setLabel('b');", "playSound('gong');"}) {
        TestScript failing(text);
        RunScriptExportPass(failing.stream, &swf, &host);
    }
    ASSERT_EQ(Recorded().warningLines.size(), 2);
    EXPECT_TRUE(Recorded().warningLines[0].contains("more than one frame labelled 'b'"));
    EXPECT_TRUE(Recorded().warningLines[1].contains("Cannot find sound gong"));
}

} // namespace
} // namespace zanvo
