#pragma once

#include "platform/Settings.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace zanvo {

// The one ANSI code page of the program: narrow strings in files, and all text of movies below SWF 6.
// A page that the system cannot convert counts as the default.
inline constexpr Option<int> kAnsiCodePage{u"Options", u"AnsiCodePage", 1252};

// Bytes and characters that the page lacks become "?".
QString AnsiToWide(QByteArrayView bytes);
QByteArray WideToAnsi(QStringView text);
bool IsAnsiText(QStringView text);
bool IsAnsiLeadByte(uint8_t byte);
bool IsDoubleByteCodePage();

// The first of the pages that holds every character of the text; 0 when none does.
int FirstCodePageHolding(QStringView text, std::span<const int> codePages);

// A double-byte character's code is lead byte * 256 + trail byte.
char16_t AnsiCharToWide(unsigned code);
unsigned WideCharToAnsi(char16_t character);

// A leading byte-order mark is a character like any other; malformed input becomes U+FFFD.
QByteArray WideToUtf8(QStringView text);
QString Utf8ToWide(QByteArrayView bytes);

} // namespace zanvo
