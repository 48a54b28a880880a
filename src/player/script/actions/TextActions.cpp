/*
 * Handles the script actions that compare, join, measure, cut and convert text, name a value's
 * type and write trace messages. Operands are popped in the reverse of the order they were pushed,
 * and results go back on the same stack. Templates on kMultibyte let a plain action and its
 * multibyte twin share one body, with the engine choosing the unit of counting from that flag.
 */
#include "platform/CodePage.h"
#include "player/script/ScriptContext.h"
#include "player/script/actions/Actions.h"

namespace zanvo {
namespace {

void CompareTexts(ScriptContext& context, QStringView trace, auto comparison)
{
    const QByteArray b = context.PopText();
    const QByteArray a = context.PopText();
    // Both sides are widened first, so the order is that of UTF-16 code units and not of the
    // stored bytes: "Z" sorts before "a".
    context.PushBoolean(comparison(context.engine.ToWide(a), context.engine.ToWide(b)));
    context.TraceStack(trace, a, b);
}

void StringAdd(ScriptContext& context)
{
    const QByteArray b = context.PopText();
    const QByteArray a = context.PopText();
    context.PushString(a + b);
    context.TraceStack(u"concat \"%s\",\"%s\"%s", a, b);
}

template <bool kMultibyte>
void StringLength(ScriptContext& context)
{
    const QByteArray text = context.PopText();
    context.PushNumber(TextLength(text, context.engine.Units(kMultibyte)));
    context.TraceStack(u"stringLength \"%s\"%s", text);
}

template <bool kMultibyte>
void StringExtract(ScriptContext& context)
{
    const int count = context.PopInteger();
    // Scripts count from 1, so position 1 becomes 0 here. The lower bound is applied before the
    // subtraction because taking 1 from the smallest int would overflow.
    const int start = std::max(context.PopInteger(), -kAnyCount) - 1;
    const QByteArray text = context.PopText();
    context.PushString(TextSubstring(text, start, count, context.engine.Units(kMultibyte)));
    context.TraceStack(u"substring \"%s\",%d,%d%s", text, start, count);
}

template <bool kMultibyte>
void CharToAscii(ScriptContext& context)
{
    constexpr int kLongestCharacter = 4;
    const QByteArray text = context.PopText();
    // Only the first code is used, so cutting the text beforehand spares the conversion of a long
    // one.
    const QString codes = TextToCodes(text.left(kLongestCharacter), context.engine.Units(kMultibyte));
    // An empty text gives 0; front() must not be called on an empty string.
    context.PushNumber(codes.isEmpty() ? 0 : codes.front().unicode());
    context.TraceStack(kMultibyte ? QStringView(u"mbord \"%s\"%s") : QStringView(u"ord \"%s\"%s"), text);
}

template <bool kMultibyte>
void AsciiToChar(ScriptContext& context)
{
    const int code = context.PopInteger();
    // Only the low 16 bits of the code survive, so 65601 acts as 65, the letter A.
    const QChar unit = char16_t(code);
    QByteArray text = CodesToText({&unit, 1}, context.engine.Units(kMultibyte));
    // Neither a terminator nor half a double-byte character makes a text.
    if (text.startsWith('\0') || (!context.engine.IsUnicode() && text.size() == 1 && IsAnsiLeadByte(uint8_t(text[0]))))
        text.clear();
    context.PushString(text);
    context.TraceStack(kMultibyte ? QStringView(u"mbchr %d%s") : QStringView(u"chr %d%s"), code);
}

void ToString(ScriptContext& context)
{
    const QByteArray text = context.PopText();
    context.PushString(text);
    context.TraceStack(u"toString \"%s\"%s", text);
}

const char* TypeName(const ScriptEngine& engine, const ScriptValue& value)
{
    // Without objects, values are told apart by their text alone, so a string that reads as a
    // number is reported as "number" too.
    if (!engine.HasObjects())
        return ParseNumber(value.text, false).ok ? "number" : "string";
    // The object test precedes the switch on the type, and a clip is recognised before a function,
    // so an object that is both is a "movieclip".
    if (const SObjectInstance* object = engine.Resolve(value))
        return object->IsClipBacked() ? "movieclip" : object->IsFunction() ? "function" : "object";
    switch (value.type) {
    case ValueType::String: return "string";
    case ValueType::Null: return "null";
    case ValueType::Boolean: return "boolean";
    case ValueType::Number:
    case ValueType::Integer: return "number";
    // Leaving the switch leads to the shared return below, where a value whose type has no case
    // also ends as "undefined".
    case ValueType::Undefined: break;
    }
    return "undefined";
}

void TypeOf(ScriptContext& context)
{
    const ScriptValue value = context.Pop();
    context.PushString(TypeName(context.engine, value));
    context.TraceStack(u"typeof \"%s\"%s", value);
}

void Trace(ScriptContext& context)
{
    ScriptEngine& engine = context.engine;
    const ScriptValue value = context.Pop();
    // The engine's own conversion stands unless the dialect has objects; there, undefined and NaN
    // are spelled out so that they show up in the message.
    QByteArray text = engine.ValueToText(value);
    if (engine.HasObjects() && value.type == ValueType::Undefined)
        text = "undefined";
    else if (engine.HasObjects() && value.IsNaNText())
        text = "NaN";
    engine.ShowPlayerMessage(engine.ToWide(text));
    context.TraceStack(u"trace \"%s\"%s", text);
}

} // namespace

void AddTextActions(ScriptDialect& dialect)
{
    using A = ActionCode;
    using C = ScriptContext;
    dialect.SetActions({
        {A::StringEquals, [](C& c) { CompareTexts(c, u"stringEq \"%s\",\"%s\"%s", std::equal_to()); }},
        {A::StringLess, [](C& c) { CompareTexts(c, u"stringLessThan \"%s\",\"%s\"%s", std::less()); }},
        {A::StringGreater, [](C& c) { CompareTexts(c, u"stringGreaterThan \"%s\",\"%s\"%s", std::greater()); }},
        {A::StringAdd, StringAdd},
        {A::StringLength, StringLength<false>},
        {A::MBStringLength, StringLength<true>},
        {A::StringExtract, StringExtract<false>},
        {A::MBStringExtract, StringExtract<true>},
        {A::CharToAscii, CharToAscii<false>},
        {A::MBCharToAscii, CharToAscii<true>},
        {A::AsciiToChar, AsciiToChar<false>},
        {A::MBAsciiToChar, AsciiToChar<true>},
        {A::ToString, ToString},
        {A::TypeOf, TypeOf},
        {A::Trace, Trace},
    });
}

} // namespace zanvo
