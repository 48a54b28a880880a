/*
 * Computes the string methods and functions of a script directly on CZSValue operands. The table
 * at the end binds a script name and an operand pattern to a routine, and GetStringFunctions hands
 * that table out. A routine reads its operands through the call object and keeps no state of its
 * own; what varies is the movie's version and whether the movie uses a code page. Positions are
 * clamped before they reach QString::mid, because a negative length there means the whole rest of
 * the text.
 */
#include "platform/CodePage.h"
#include "script/builtins/BuiltinCall.h"

namespace zanvo {

namespace {

using Call = const BuiltinCall&;

int Length(const QString& text)
{
    return static_cast<int>(text.size());
}

// A negative position counts from the end.
int ResolvePosition(int position, int length)
{
    // With a length of 5, -2 gives 3, -9 gives -4 and is raised to 0, and 8 is cut to 5, the
    // position just after the last character.
    return std::clamp(position < 0 ? position + length : position, 0, length);
}

// A version-4 movie reads a character with MBStringExtract, which starts no earlier than the first one.
int CharacterIndex(Call c)
{
    constexpr int kStringObjectVersion = 5;
    return c.context.TargetsVersionBelow(kStringObjectVersion) ? std::max(c.Int(1), 0) : c.Int(1);
}

// Gives 0 for a position outside the text, so an empty text has the code 0. With a code page the
// result is the converted code, which exceeds 0xFF for a two-byte character.
int CodeAt(Call c, int index)
{
    const QString text = c.Text(0);
    if (index < 0 || index >= text.size())
        return 0;
    return c.UsesCodePage() ? static_cast<int>(WideCharToAnsi(text[index].unicode())) : text[index].unicode();
}

// The player gives an empty text for a position outside the text.
CZSValue CharAt(Call c)
{
    const QString text = c.Text(0);
    return text.mid(CharacterIndex(c), 1);
}

// A version-4 movie changes the case of the letters "a" to "z" and "A" to "Z" only, with a routine of its own.
template <bool toUpper>
CZSValue ChangeCase(Call c)
{
    constexpr int kStringObjectVersion = 5;
    QString text = c.Text(0);
    if (!c.context.TargetsVersionBelow(kStringObjectVersion))
        return toUpper ? text.toUpper() : text.toLower();
    const QChar first = toUpper ? u'a' : u'A';
    for (QChar& character : text) {
        // "b" is 0x62 and becomes 0x42, "B"; an accented letter lies outside the 26 codes and
        // stays as it is.
        if (character >= first && character.unicode() <= first.unicode() + (u'z' - u'a'))
            character = QChar(toUpper ? character.unicode() - (u'a' - u'A') : character.unicode() + (u'a' - u'A'));
    }
    return text;
}

CZSValue Concat(Call c)
{
    if (c.values[0].IsObject())
        return {};
    QString text;
    for (const CZSValue& value : c.values)
        text += value.ToString();
    return text;
}

CZSValue IndexOf(Call c)
{
    const QString sought = c.Text(1);
    // The start is raised to 0 because QString would count a negative one from the end. A text
    // that is not found gives -1.
    return sought.isEmpty() ? 0 : static_cast<int>(c.Text(0).indexOf(sought, std::max(c.IntOr(2, 0), 0)));
}

CZSValue LastIndexOf(Call c)
{
    const QString text = c.Text(0);
    const QString sought = c.Text(1);
    // The last possible match starts at the difference of the lengths: for "bc" in "abcabc" the
    // default start 6 is cut to 4. The inner maximum keeps the upper bound from falling below 0
    // when the sought text is the longer one, as std::clamp requires.
    const int start = std::clamp(c.IntOr(2, Length(text)), 0, std::max(Length(text) - Length(sought), 0));
    return sought.isEmpty() ? 0 : static_cast<int>(text.lastIndexOf(sought, start));
}

CZSValue Slice(Call c)
{
    if (c.values[0].IsObject())
        return {};
    const QString text = c.Text(0);
    const int from = ResolvePosition(c.Int(1), Length(text));
    const int to = ResolvePosition(c.IntOr(2, Length(text)), Length(text));
    // For "hello", -3 and -1 resolve to 2 and 4 and give "ll". Crossed positions such as 3 and 1
    // give an empty text; they are not exchanged.
    return text.mid(from, std::max(to - from, 0));
}

CZSValue Substr(Call c)
{
    const QString text = c.Text(0);
    return text.mid(ResolvePosition(c.Int(1), Length(text)), std::max(c.IntOr(2, Length(text)), 0));
}

CZSValue SubstringBetween(Call c)
{
    const QString text = c.Text(0);
    const int a = std::clamp(c.Int(1), 0, Length(text));
    const int b = std::clamp(c.IntOr(2, Length(text)), 0, Length(text));
    // The positions may come in either order: 4 and 1 in "hello" give mid(1, 3), "ell". A negative
    // one counts as 0, not from the end as in Slice.
    return text.mid(std::min(a, b), std::abs(a - b));
}

// The function form counts from 1 and takes a length; a negative one takes the rest.
CZSValue SubstringFromOne(Call c)
{
    const QString text = c.Text(0);
    return text.mid(std::max(c.Int(1), 1) - 1, c.IntOr(2, -1));
}

template <bool kLeft, bool kRight>
CZSValue Trim(Call c)
{
    // Control characters from 1 up to the space are blank; a zero and the no-break space are not.
    const auto isBlank = [](QChar character) { return !character.isNull() && character <= u' '; };
    const QString text = c.Text(0);
    // The view points into `text`, so `text` must live until toString makes the copy.
    QStringView rest = text;
    while (kLeft && !rest.isEmpty() && isBlank(rest.front()))
        rest = rest.sliced(1);
    while (kRight && !rest.isEmpty() && isBlank(rest.back()))
        rest.chop(1);
    return rest.toString();
}

CZSValue FromCharCodes(Call c)
{
    QString text;
    for (const CZSValue& value : c.values) {
        // Only the low 16 bits count: 65601 gives 65, "A", and 65536 gives 0 and adds nothing.
        const auto code = static_cast<char16_t>(value.ToInt());
        // A movie's texts end at a zero.
        if (code != 0)
            text += c.UsesCodePage() ? AnsiCharToWide(code) : code;
    }
    return text;
}

CZSValue Chr(Call c)
{
    if (!c.UsesCodePage())
        return FromCharCodes(c);
    // One byte is used, so 321 gives 65, "A". A lead byte is only half a character and gives an
    // empty text.
    const auto byte = static_cast<std::uint8_t>(c.Int(0));
    return byte == 0 || IsAnsiLeadByte(byte) ? QString() : QString(QChar(AnsiCharToWide(byte)));
}

CZSValue Ord(Call c)
{
    const int code = CodeAt(c, 0);
    // Keeps the first byte of a two-byte character: 0x82A0 gives 0x82. The entry "mbord" returns
    // the whole code.
    return c.UsesCodePage() && code > 0xFF ? code >> 8 : code;
}

CZSValue StoredLength(Call c)
{
    // Counts bytes in the code page, where "mblength" counts UTF-16 units.
    return c.UsesCodePage() ? static_cast<int>(WideToAnsi(c.Text(0)).size()) : Length(c.Text(0));
}

constexpr BuiltinTarget kMethod = BuiltinTarget::FirstOperand;
constexpr BuiltinTarget kRoutine = BuiltinTarget::Routine;

// clang-format off
constexpr BuiltinFunction kFunctions[] = {
    {u"substring",    "snN", SubstringBetween, BuiltinTarget::Required},
    {u"substring",    "snN", SubstringFromOne},
    {u"charAt",       "sn",  CharAt, kMethod},
    {u"charCodeAt",   "sn",  [](Call c) -> CZSValue { return CodeAt(c, CharacterIndex(c)); }, kMethod},
    {u"concat",       "sv*", Concat, kMethod},
    {u"indexOf",      "svN", IndexOf, kMethod},
    {u"lastIndexOf",  "svN", LastIndexOf, kMethod},
    {u"slice",        "snN", Slice, kMethod},
    {u"substr",       "snN", Substr, kMethod},
    {u"toLowerCase",  "s",   ChangeCase<false>, kMethod},
    {u"toUpperCase",  "s",   ChangeCase<true>, kMethod},
    {u"trim",         "s",   Trim<true, true>, kRoutine},
    {u"trimLeft",     "s",   Trim<true, false>, kRoutine},
    {u"trimRight",    "s",   Trim<false, true>, kRoutine},
    {u"chr",          "n",   Chr},
    {u"mbchr",        "n",   FromCharCodes},
    {u"fromCharCode", "nV*", FromCharCodes},
    {u"length",       "s",   StoredLength},
    {u"mblength",     "s",   [](Call c) -> CZSValue { return Length(c.Text(0)); }},
    {u"ord",          "s",   Ord},
    {u"mbord",        "s",   [](Call c) -> CZSValue { return CodeAt(c, 0); }},
};
// clang-format on

} // namespace

// The span refers to a constant array with static storage, so it stays valid for the whole run.
std::span<const BuiltinFunction> GetStringFunctions()
{
    return kFunctions;
}

} // namespace zanvo
