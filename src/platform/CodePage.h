#pragma once

#include "platform/Settings.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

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

// The pages, among those the system uses for a script or a language, that hold the longest leading run of the text
// that some page holds whole: every page for an empty text, none when no page holds the first character.
std::vector<int> GetStrCodePages(QStringView text);
// One page of those that GetStrCodePages answers: the default when it is among them, else the first; 0 for none.
int CodePagesToCodePage(const std::vector<int>& codePages, int defaultPage);

// A double-byte character's code is lead byte * 256 + trail byte.
char16_t AnsiCharToWide(unsigned code);
unsigned WideCharToAnsi(char16_t character);
// A text of that one UTF-16 code unit.
inline QString CharToString(char16_t character)
{
    return QString(QChar(character));
}

// A leading byte-order mark is a character like any other; malformed input becomes U+FFFD.
QByteArray WideToUtf8(QStringView text);
QString Utf8ToWide(QByteArrayView bytes);

} // namespace zanvo
