/*
 * Helpers that convert, compare and cut the player's byte texts.
 */
#include "player/movie/ByteText.h"

#include "platform/CodePage.h"
#include "player/fixed/Fixed.h"

#include <algorithm>

namespace zanvo {

QString TextToWide(QByteArrayView text, bool utf8)
{
    return utf8 ? Utf8ToWide(text) : AnsiToWide(text);
}

QByteArray WideToText(QStringView text, bool utf8)
{
    return utf8 ? WideToUtf8(text) : WideToAnsi(text);
}

bool EqualNoCase(QByteArrayView a, QByteArrayView b)
{
    // Spelled out rather than left to the locale, so bytes from 0x80 up compare exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

std::optional<QByteArrayView> PrefixMatch(QByteArrayView text, QByteArrayView prefix)
{
    // The size comes first, as first() needs that many bytes.
    if (text.size() < prefix.size() || !EqualNoCase(text.first(prefix.size()), prefix))
        return {};
    return text.sliced(prefix.size());
}

QByteArrayView TrimTrailingSpaces(QByteArrayView text)
{
    while (text.size() > 1 && text.back() == ' ')
        text.chop(1);
    return text;
}

int LeadingDecimal(QByteArrayView text)
{
    int value = 0;
    // "12px" gives 12 and "-5" gives 0. The 64-bit product cannot overflow before it is brought
    // back into the range of int.
    for (qsizetype i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = SaturateToInt32(int64_t(value) * 10 + (text[i] - '0'));
    return value;
}

} // namespace zanvo
