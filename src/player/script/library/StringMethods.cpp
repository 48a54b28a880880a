/*
 * Implements the script string methods on wide text, so positions count UTF-16 units of the
 * converted text and not bytes of the stored one. The usual path decodes the receiver with This,
 * checks or clamps the positions, and encodes the answer with Range or Result. Concat joins the
 * stored bytes without converting them, and Split wraps its pieces in a new array object.
 */
#include "player/script/ScriptEngine.h"
#include "player/script/library/ArrayData.h"
#include "player/script/library/Library.h"

namespace zanvo {
namespace {

QString This(const ScriptCall& call)
{
    return call.engine.ToWide(call.receiver.text);
}

ScriptValue Result(const ScriptCall& call, QStringView text)
{
    return ScriptValue::String(call.engine.ToBytes(text));
}

// Crossed or equal bounds give an empty string, so callers need not order them. They must still
// keep both within the text, because sliced does not accept a range outside it.
ScriptValue Range(const ScriptCall& call, const QString& text, int start, int end)
{
    return Result(call, start < end ? QStringView(text).sliced(start, end - start) : QStringView());
}

ScriptValue CharAt(ScriptCall& call)
{
    const QString text = This(call);
    const int index = call.Integer(0).Or(0);
    return index >= 0 && index < text.size() ? Range(call, text, index, index + 1) : ScriptValue::String({});
}

ScriptValue CharCodeAt(ScriptCall& call)
{
    const QString codes = TextToCodes(call.receiver.text, call.engine.Units(true));
    const int index = call.Integer(0).Or(0);
    return ScriptValue::Number(index >= 0 && index < codes.size() ? codes[index].unicode() : 0);
}

ScriptValue Concat(ScriptCall& call)
{
    QByteArray text = call.receiver.text;
    // Stops appending once the limit is reached, so a long argument list does no needless work;
    // the last piece may still overshoot, which the cut below removes.
    for (int i = 0; i < call.Count() && text.size() < kMaxScriptTextLength; ++i)
        text += call.Text(i);
    return ScriptValue::String(text.left(kMaxScriptTextLength));
}

ScriptValue IndexOf(ScriptCall& call)
{
    const QString text = This(call);
    const int start = call.Integer(1).Or(0);
    // A start outside the text gives -1 without a search, so an empty receiver gives -1 even for
    // an empty sought text.
    return ScriptValue::Number(start >= 0 && start < text.size() ? text.indexOf(call.WideText(0), start) : -1);
}

ScriptValue LastIndexOf(ScriptCall& call)
{
    const QString text = This(call);
    const QString sought = call.WideText(0);
    const int start = call.Integer(1).Or(int(text.size()) - 1);
    qsizetype last = -1;
    if (start < text.size() && !sought.isEmpty()) {
        // Walks forward and keeps the last match that begins at or before the start. Matches do
        // not overlap: "aa" in "aaa" is found at 0 only, since the next search begins at 2.
        for (qsizetype at = text.indexOf(sought); at >= 0 && at <= start; at = text.indexOf(sought, at + sought.size()))
            last = at;
    }
    return ScriptValue::Number(last);
}

ScriptValue Slice(ScriptCall& call)
{
    const QString text = This(call);
    const int length = int(text.size());
    return Range(call, text, PositionFromEitherEnd(call.Integer(0).Or(0), length),
                 PositionFromEitherEnd(call.Integer(1).Or(length), length));
}

ScriptValue Split(ScriptCall& call)
{
    const QString text = This(call);
    const bool isUnicode = call.engine.IsUnicode();
    const QString separator = call.Count() > 0 ? call.WideText(0) : isUnicode ? QString() : QStringLiteral(",");
    const int limit = std::min(call.Integer(1).Or(kAnyCount), CArrayData::kMaxCount);
    std::vector<ScriptValue> pieces;
    if (!separator.isEmpty()) {
        // The piece after the last separator is added before the loop sees that end is negative.
        // "a,b," thus gives "a", "b" and an empty piece, and an empty text gives one empty piece.
        // A limit of zero or less gives none.
        for (qsizetype start = 0, end = 0; end >= 0 && int(pieces.size()) < limit; start = end + separator.size()) {
            end = text.indexOf(separator, start);
            pieces.push_back(Range(call, text, int(start), int(end < 0 ? text.size() : end)));
        }
    } else if (isUnicode && call.Count() > 0) {
        for (int i = 0; i < text.size() && i < limit; ++i)
            pieces.push_back(Range(call, text, i, i + 1));
    } else {
        pieces.push_back(call.receiver);
    }
    return NewArrayObject(call.engine, call.clip, pieces).Reference();
}

ScriptValue Substr(ScriptCall& call)
{
    const QString text = This(call);
    const int length = int(text.size());
    const int start = PositionFromEitherEnd(call.Integer(0).Or(0), length);
    // Clamping the count to what is left after the start keeps the sum within the text, even for a
    // huge count. A negative count gives an empty string.
    return Range(call, text, start, start + std::clamp(call.Integer(1).Or(length), 0, length - start));
}

ScriptValue Substring(ScriptCall& call)
{
    const QString text = This(call);
    const int length = int(text.size());
    const int first = std::clamp(call.Integer(0).Or(0), 0, length);
    // A missing second argument means the end of the text, but one that is present without
    // yielding an integer counts as 0. The bounds are then put in order, so (4, 1) on "hello"
    // gives "ell".
    const int second = std::clamp(call.Count() > 1 ? call.Integer(1).Or(0) : length, 0, length);
    return Range(call, text, std::min(first, second), std::max(first, second));
}

} // namespace

MethodTable StringMethods()
{
    return {
        {"toLowerCase", [](ScriptCall& call) { return Result(call, This(call).toLower()); }, 0, 0},
        {"toUpperCase", [](ScriptCall& call) { return Result(call, This(call).toUpper()); }, 0, 0},
        {"charAt", CharAt, 1, 1},
        {"charCodeAt", CharCodeAt, 1, 1},
        {"concat", Concat},
        {"indexOf", IndexOf, 1, 2},
        {"lastIndexOf", LastIndexOf, 1, 2},
        {"slice", Slice, 1, 2},
        {"split", Split, 0, 2},
        {"substr", Substr, 1, 2},
        {"substring", Substring, 1, 2},
    };
}

} // namespace zanvo
