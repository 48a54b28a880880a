/*
 * Converts between a timeline's variables and URL-encoded form text, escaping names and values
 * separately so that the separators stay unambiguous.
 */
#include "player/loading/FormData.h"

#include "player/Player.h"
#include "player/script/ScriptEngine.h"
#include "player/script/Variables.h"

namespace zanvo {
namespace {

QByteArray UrlEncode(const QByteArray& text)
{
    // Spaces are first left alone and then become plus signs; a real plus is already %2B by then,
    // so the two stay distinct.
    return text.toPercentEncoding(" ", "-._~").replace(' ', '+');
}

// A percent sign without two hex digits adds nothing, and the characters examined are dropped with
// it: "%4g" vanishes.
QByteArray UrlDecode(QByteArrayView text)
{
    const auto hexDigit = [&](qsizetype at) { return at < text.size() ? RadixDigitValue(text[at]) : 16; };
    QByteArray decoded;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i] == '+' ? ' ' : text[i];
        } else if (const int high = hexDigit(++i); high < 16) {
            if (const int low = hexDigit(++i); low < 16)
                decoded += char(high << 4 | low);
        }
    }
    return decoded;
}

} // namespace

QByteArray WriteFormData(const STimeline& timeline)
{
    QByteArrayList pairs;
    for (const auto& [name, value] : timeline.variables.All())
        pairs.append(UrlEncode(name) + '=' + UrlEncode(timeline.player.Scripts().PlainText(value.text)));
    return pairs.join('&');
}

void ReadFormData(QByteArrayView text, STimeline& timeline)
{
    // Reading stops at the first zero byte, if there is one.
    const QByteArray untilTerminator(text.data(), qsizetype(qstrnlen(text.data(), size_t(text.size()))));
    for (const QByteArray& pair : untilTerminator.split('&')) {
        // A pair without an equals sign sets an empty string: "a=1&b" sets a to "1" and b to "".
        // Pairs with an empty name are skipped.
        const qsizetype equals = pair.contains('=') ? pair.indexOf('=') : pair.size();
        if (const QByteArray name = UrlDecode(pair.first(equals)); !name.isEmpty())
            SetTimelineVariable(timeline, name, ScriptValue::String(UrlDecode(pair.mid(equals + 1))));
    }
}

} // namespace zanvo
