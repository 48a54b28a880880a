#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zanvo {

// The player's texts are bytes: UTF-8 from this version of a movie on, and in the ANSI code page before it.
constexpr int kFirstUtf8Version = 6;

QString TextToWide(QByteArrayView text, bool utf8);
QByteArray WideToText(QStringView text, bool utf8);

// Case is ignored for ASCII letters only.
bool EqualNoCase(QByteArrayView a, QByteArrayView b);
// The text after the prefix.
std::optional<QByteArrayView> PrefixMatch(QByteArrayView text, QByteArrayView prefix);
// Keeps at least one character.
QByteArrayView TrimTrailingSpaces(QByteArrayView text);
// The value of the leading digits, 0 when there are none.
int LeadingDecimal(QByteArrayView text);

} // namespace zanvo
