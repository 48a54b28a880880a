/*
 * Provides toString for plain values and the global parseFloat and parseInt. Both functions that
 * take a radix pass it through CheckedRadix, which warns and falls back to decimal outside 2 to
 * 36.
 */
#include "player/script/ScriptEngine.h"
#include "player/script/library/Library.h"

#include <cstdlib>

namespace zanvo {
namespace {

constexpr int kDecimal = 10;

int CheckedRadix(const ScriptCall& call, int radix)
{
    if (radix >= 2 && radix <= 36)
        return radix;
    call.Warn(&ScriptEngine::ReportBadRadix);
    return kDecimal;
}

ScriptValue ToString(ScriptCall& call)
{
    const QByteArray text = call.engine.PlainText(call.receiver.text);
    // Decimal output keeps the text as it is, fractions included. Other radixes convert the
    // integer as unsigned 32 bits, so -1 in radix 16 becomes ffffffff.
    if (call.Count() == 1 && call.receiver.IsNumber()) {
        if (const int radix = CheckedRadix(call, call.Integer(0).value); radix != kDecimal)
            return ScriptValue::String(QByteArray::number(uint32_t(ParseInteger(text, call.prefixes).value), radix));
    }
    return ScriptValue::String(text);
}

ScriptValue ParseFloat(ScriptCall& call)
{
    return ScriptValue::Number(ParseNumber(call.Argument(0).text, false).value);
}

ScriptValue ParseInt(ScriptCall& call)
{
    QByteArray text = call.Argument(0).text;
    if (call.Count() == 1)
        return ScriptValue::Number(ParseInteger(text, true).value);
    const int radix = CheckedRadix(call, ParseInteger(call.Argument(1).text, true).Or(kDecimal));
    // The prefix is dropped whatever the radix. strtoll then stops at the first character that is
    // no digit: 12px in radix 10 gives 12.
    if (text.startsWith("0x") || text.startsWith("0X"))
        text.remove(0, 2);
    return ScriptValue::Number(double(std::strtoll(text.constData(), nullptr, radix)));
}

} // namespace

MethodTable ValueMethods()
{
    return {{"toString", ToString, 0, 1}};
}

MethodTable GlobalFunctions()
{
    return {{"parseFloat", ParseFloat, 1, 1}, {"parseInt", ParseInt, 1, 2}};
}

} // namespace zanvo
