#pragma once

#include <QString>

namespace zanvo {

bool IsIdentifierStart(QChar character);
bool IsIdentifierCharacter(QChar character);

// Trims the name, puts "_" before one that cannot start an identifier and in place of every other unfit character.
QString ReplaceNonIdentifierCharacters(const QString& name);
// The same, with "_" after a reserved word. Empty stays empty.
QString MakeScriptIdentifier(const QString& name);
// For frame labels and scene names: "_" before a leading digit and in place of ".", "/" and ":".
QString SanitizeLabelName(const QString& name);

// The text as a string literal of the script language, in whichever quotes need no escaping.
QString QuoteScriptString(const QString& text);
QString QuoteXmlAttribute(const QString& value);

// Escapes what cannot stand in a URL and leaves its structure alone; a "javascript:" URL only loses its control
// characters. With `fileToUrl`, a text without a scheme is a local path, relative to `baseFolder`.
QString EscapeUrl(const QString& text, bool fileToUrl = false, const QString& baseFolder = {});

QString CrLfToCr(const QString& text);

} // namespace zanvo
