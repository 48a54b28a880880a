#include "platform/names/ScriptText.h"

#include "platform/FileSpec.h"
#include "platform/names/ReservedWords.h"

#include <QDir>
#include <QRegularExpression>

#include <cctype>

namespace zanvo {
namespace {

// Runs parallel to kControlLetters: the index of a character here picks its letter there, so both
// must keep the same length and order. A newline is at index 3, which gives "n".
constexpr QStringView kControlCharacters = u"\a\b\f\n\r\t\v";
constexpr QStringView kControlLetters = u"abfnrtv";
constexpr QStringView kUnsafeInUrl = u" %<>${}|^[]'\"\\";

// Covers the codes below the space and no others; DEL (0x7F) does not count.
bool IsControl(QChar character)
{
    return character < u' ';
}

bool StartsWithEscape(QStringView text)
{
    // The test against 0x80 comes first because std::isxdigit accepts only values that fit an
    // unsigned char.
    const auto isHex = [](QChar digit) { return digit.unicode() < 0x80 && std::isxdigit(digit.unicode()); };
    return text.size() >= 3 && text[0] == u'%' && isHex(text[1]) && isHex(text[2]);
}

// "%" is replaced before "?" and "#", or the "%" of their own escapes would be escaped again. The
// UTF-8 bytes then become one character each, from 0x80 to 0xFF outside ASCII, which EscapeUrl
// turns into escapes: "é" ends as "%c3%a9".
QString LocalPathToUrl(const QString& text, const QString& baseFolder)
{
    // One letter before the colon is a drive, not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (text.isEmpty() || text.contains(scheme))
        return text;
    const QString path = ToLocalPath(text);
    QString full =
        CFileSpec(path).GetDrive().isEmpty() ? QDir::cleanPath(QDir(baseFolder).absoluteFilePath(path)) : u'/' + path;
    // cleanPath drops a slash at the end, but that slash marks a folder, so it is put back.
    if (path.endsWith(u'/') && !full.endsWith(u'/'))
        full += u'/';
    // A file's name is bytes to the browser, and its "%", "?" and "#" mean nothing.
    return QLatin1String("file://") +
           QString::fromLatin1(full.toUtf8().replace('%', "%25").replace('?', "%3f").replace('#', "%23"));
}

} // namespace

// Letters are those of Unicode, so accented and non-Latin ones are kept too.
bool IsIdentifierStart(QChar character)
{
    return character.isLetter() || character == u'_' || character == u'$';
}

bool IsIdentifierCharacter(QChar character)
{
    return IsIdentifierStart(character) || character.isDigit();
}

QString ReplaceNonIdentifierCharacters(const QString& name)
{
    QString identifier = name.trimmed();
    // The underscore goes in front instead of replacing the first character, so a digit survives:
    // "1a b" becomes "_1a_b". An unfit first character is replaced as well, so "-x" becomes "__x".
    if (!identifier.isEmpty() && !IsIdentifierStart(identifier.front()))
        identifier.prepend(u'_');
    for (QChar& character : identifier) {
        if (!IsIdentifierCharacter(character))
            character = u'_';
    }
    return identifier;
}

QString MakeScriptIdentifier(const QString& name)
{
    const QString identifier = ReplaceNonIdentifierCharacters(name);
    return IsScriptReservedWord(identifier) ? identifier + u'_' : identifier;
}

QString SanitizeLabelName(const QString& name)
{
    // Does not trim and leaves spaces and other punctuation alone: "1.a b" becomes "_1_a b".
    QString label = name;
    if (!label.isEmpty() && label.front() >= u'0' && label.front() <= u'9')
        label.prepend(u'_');
    return label.replace(u'.', u'_').replace(u'/', u'_').replace(u':', u'_');
}

QString QuoteScriptString(const QString& text)
{
    // Quotes that arrive already escaped are bared first, or their backslash would be doubled
    // below.
    const QString plain = QString(text)
                              .replace(QLatin1String("\\\""), QLatin1String("\""))
                              .replace(QLatin1String("\\'"), QLatin1String("'"));
    // Single quotes are used only when the text has double quotes and no single ones. With both
    // kinds present, double quotes enclose it and the inner ones get a backslash.
    const QChar quote = plain.contains(u'"') && !plain.contains(u'\'') ? u'\'' : u'"';
    QString literal = quote;
    for (const QChar character : plain) {
        const qsizetype control = kControlCharacters.indexOf(character);
        if (control >= 0 || character == u'\\' || character == quote)
            literal += u'\\';
        literal += control >= 0 ? kControlLetters[control] : character;
    }
    return literal + quote;
}

QString QuoteXmlAttribute(const QString& value)
{
    QString quoted = QChar(u'"');
    for (const QChar character : value) {
        switch (character.unicode()) {
        case u'&': quoted += u"&amp;"; break;
        case u'"': quoted += u"&quot;"; break;
        case u'\'': quoted += u"&apos;"; break;
        case u'<': quoted += u"&lt;"; break;
        case u'>': quoted += u"&gt;"; break;
        default:
            // Control characters become numeric references, a newline "&#10;", because an XML
            // parser turns a literal line break or tab in an attribute into a space.
            quoted += IsControl(character) && !character.isNull() ? QString::asprintf("&#%d;", character.unicode())
                                                                  : character;
        }
    }
    return quoted + u'"';
}

QString EscapeUrl(const QString& text, bool fileToUrl, const QString& baseFolder)
{
    if (text.startsWith(u"javascript:", Qt::CaseInsensitive))
        return QString(text).removeIf(IsControl);

    const QString url = fileToUrl ? LocalPathToUrl(text, baseFolder) : text;
    QString escaped;
    for (qsizetype i = 0; i < url.size(); ++i) {
        const char16_t code = url[i].unicode();
        const bool isUnsafe = IsControl(code) || (code >= 0x80 && code <= 0xFF) || kUnsafeInUrl.contains(code);
        // A "%" that already starts an escape stays, so "%20" is not escaped twice, while the one
        // in "100%" becomes "%25". Characters above 0xFF pass unchanged.
        if (isUnsafe && !StartsWithEscape(QStringView(url).sliced(i)))
            escaped += QString::asprintf("%%%02x", code);
        else
            escaped += url[i];
    }
    return escaped;
}

// A lone CR or LF stays as it is.
QString CrLfToCr(const QString& text)
{
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\r"));
}

} // namespace zanvo
