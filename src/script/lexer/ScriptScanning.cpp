/*
 * Reads one token at the stream's cursor, for script and for markup. ScanScriptToken and
 * ScanMarkupToken look at the current character and hand over to a scanner for that kind of token,
 * which moves the cursor past the characters it uses. Unreadable input comes back as an invalid
 * token that carries the stray character or a message. ScanMarkupOperator keeps m_insideTag, which
 * decides whether the next markup is read as parts of a tag or as plain text.
 */
#include "platform/NumberText.h"
#include "script/ScriptStrings.h"
#include "script/lexer/ScriptTokenStream.h"

#include <cmath>

namespace zanvo {

namespace {

// Longest first.
constexpr QStringView kOperators[] = {
    u">>>=", u"<<=", u">>=", u">>>", u"!==", u"===", u"&&=", u"||=", u"^^=", u"...", u"<<", u"<>", u"<=", u">=",
    u">>",   u"!=",  u"==",  u"&=",  u"&&",  u"|=",  u"||",  u"^=",  u"^^",  u"+=",  u"++", u"-=", u"--", u"%=",
    u"*=",   u"/=",  u"::",  u"..",  u"<",   u">",   u"!",   u"=",   u"&",   u"|",   u"^",  u"+",  u"-",  u"%",
    u"*",    u"/",   u":",   u".",   u"?",   u"~",   u",",   u";",   u"(",   u")",   u"[",  u"]",  u"{",  u"}"};

enum class TagRole { Opens, Inside, Closes };

// A text must stand before its own beginnings, or the shorter one would match first: <!-- comes
// before <!, and that before <. ScanMarkupOperator accepts the opening ones anywhere and the
// others only inside a tag.
constexpr std::pair<QStringView, TagRole> kMarkupOperators[] = {
    {u"<!--", TagRole::Opens}, {u"<![", TagRole::Opens}, {u"-->", TagRole::Closes}, {u"]]>", TagRole::Closes},
    {u"</", TagRole::Opens},   {u"<?", TagRole::Opens},  {u"<!", TagRole::Opens},   {u"/>", TagRole::Closes},
    {u"?>", TagRole::Closes},  {u"!>", TagRole::Closes}, {u"<", TagRole::Opens},    {u"=", TagRole::Inside},
    {u"[", TagRole::Inside},   {u">", TagRole::Closes}};

constexpr std::pair<QStringView, char16_t> kEntities[] = {
    {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&amp;", u'&'}, {u"&apos;", u'\''}, {u"&quot;", u'"'}};

bool IsOctalDigit(char16_t c)
{
    return c >= u'0' && c <= u'7';
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsHexDigit(char16_t c)
{
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

bool IsQuote(char16_t c)
{
    return c == u'"' || c == u'\'';
}

bool StartsWord(char16_t c)
{
    return QChar::isLetter(c) || c == u'_' || c == u'$';
}

// Reads up to the first character that is no digit of the base, and saturates.
int ReadDigits(const QString& digits, int base)
{
    // No digits at all give 0, and 99999999999 gives 2147483647.
    const long long value = std::strtoll(digits.toLatin1().constData(), nullptr, base);
    return static_cast<int>(std::min<long long>(value, std::numeric_limits<int>::max()));
}

double ScaleByPowerOfTen(double value, int exponent)
{
    // The loop stops once the power is infinite, so an exponent of two billion costs about 309
    // steps and not two billion.
    double power = 1;
    for (int count = std::abs(exponent); count > 0 && std::isfinite(power); --count)
        power *= 10;
    // Zero is divided even when the exponent is positive: 0 times infinity would be NaN, while 0
    // divided by infinity stays 0.
    return exponent < 0 || value == 0 ? value / power : value * power;
}

} // namespace

// The predicate runs while the cursor still stands on the character it is given. ScanBlockComment
// and ScanWord rely on this when they look at the cursor or the character behind it.
template <class Predicate>
QString CScriptTokenStream::TakeWhile(Predicate accepts, int limit)
{
    const int start = m_cursor;
    while (m_cursor < GetEndOffset() && m_cursor - start < limit && accepts(CurrentChar()))
        Advance();
    return GetTextBetween(start, m_cursor);
}

CScriptToken CScriptTokenStream::ScanScriptToken()
{
    const char16_t c = CurrentChar();
    if (IsLineBreak(c))
        return ScanNewline();
    if (IsQuote(c))
        return ScanString();
    // Both comment openers must be tried before ScanOperator, which would take their slash as a
    // division sign.
    if (Accept(u"//"))
        return ScanLineComment();
    if (Accept(u"/*"))
        return ScanBlockComment();
    if (Accept(u"`"))
        return ScanBackquoteText();
    if (Accept(u"#"))
        return CScriptToken().SetDirective(ScanWord().GetText());
    if (IsDigit(c) || c == u'.')
        return ScanNumber();
    return StartsWord(c) ? ScanWord() : ScanOperator();
}

CScriptToken CScriptTokenStream::ScanMarkupToken()
{
    const char16_t c = CurrentChar();
    if (!m_insideTag)
        return c == u'<' ? ScanMarkupOperator() : ScanMarkupText();
    if (IsQuote(c))
        return ScanString();
    return StartsWord(c) ? ScanWord() : ScanMarkupOperator();
}

CScriptToken CScriptTokenStream::ScanNewline()
{
    // CR, LF, CR LF and LF CR each make one token, so a Windows line end is not counted as two
    // breaks.
    Accept(u"\r");
    Accept(u"\n");
    Accept(u"\r");
    return {TokenNewline, int{u'\n'}};
}

CScriptToken CScriptTokenStream::ScanLineComment()
{
    // The line feed is left for the next token, so NextToken still sees the newline behind a
    // comment.
    return CScriptToken().SetLineComment(TakeWhile([](char16_t c) { return c != u'\n'; }));
}

CScriptToken CScriptTokenStream::ScanBlockComment()
{
    // Stops on the star of the closing pair; a star without a slash behind it stays in the text.
    // If the range ends first, the Accept below fails and the token is invalid.
    const QString text = TakeWhile([this](char16_t c) { return c != u'*' || PeekChar() != u'/'; });
    if (!Accept(u"*/"))
        return CScriptToken().SetInvalid(IDS_SCRIPT_OPEN_COMMENT());
    return CScriptToken().SetBlockComment(text);
}

CScriptToken CScriptTokenStream::ScanBackquoteText()
{
    const QString text = TakeWhile([](char16_t c) { return c != u'`' && !IsLineBreak(c); });
    // The closing backquote is optional: a line break or the end of the range ends the text as
    // well.
    Accept(u"`");
    return CScriptToken().SetBackquoteText(text);
}

CScriptToken CScriptTokenStream::ScanWord()
{
    const int start = m_cursor;
    return CScriptToken().SetWord(TakeWhile([&](char16_t c) {
        // The first character is taken untested, because the callers have checked it, except
        // behind a # sign. In markup a name may also hold points and hyphens, as in my-tag.
        return m_cursor == start || StartsWord(c) || IsDigit(c) || (m_markupMode && (c == u'.' || c == u'-'));
    }));
}

CScriptToken CScriptTokenStream::ScanNumber()
{
    if (Accept(u"0x") || Accept(u"0X"))
        return CScriptToken().SetNumber(ReadDigits(TakeWhile(IsHexDigit), 16));

    const QString whole = TakeWhile(IsDigit);
    const bool hasPoint = Accept(u".");
    const QString fraction = hasPoint ? TakeWhile(IsDigit) : QString();
    // A point without digits on either side is the operator, while .5 and 5. are numbers.
    if (whole.isEmpty() && fraction.isEmpty())
        return CScriptToken().SetOperator(u'.');

    const int exponent = ScanExponent();
    // A leading zero without a point means octal, so 017 is 15, and a plain 0 is still 0.
    if (!hasPoint && whole.startsWith(u'0'))
        return CScriptToken().SetNumber(ReadDigits(whole, 8));
    // For 1.5e3 the text 1.5 is converted and then multiplied by 1000. The point is put in even
    // where the script has none, so 12 is converted as 12. with an empty fraction.
    return CScriptToken().SetNumber(ScaleByPowerOfTen(StringToDouble(whole + u'.' + fraction), exponent));
}

int CScriptTokenStream::ScanExponent()
{
    if (!Accept(u"e") && !Accept(u"E"))
        return 0;
    // The minus is tried only if there was no plus, so at most one sign is taken.
    const bool negative = !Accept(u"+") && Accept(u"-");
    const int magnitude = ReadDigits(TakeWhile(IsDigit), 10);
    // ReadDigits gives at most 2147483647, so the negation cannot overflow. Without digits the
    // exponent is 0.
    return negative ? -magnitude : magnitude;
}

CScriptToken CScriptTokenStream::ScanString()
{
    const char16_t quote = CurrentChar();
    Advance();
    const std::optional<QString> text = ScanQuotedText(quote, false);
    if (!text)
        return CScriptToken().SetInvalid(IDS_SCRIPT_OPEN_STRING());
    // ScanQuotedText stops on the closing quote, which has to be passed here or it would open
    // another string.
    Advance();
    return CScriptToken().SetString(*text);
}

CScriptToken CScriptTokenStream::ScanMarkupText()
{
    const std::optional<QString> text = ScanQuotedText(u'<', true);
    if (!text)
        return CScriptToken().SetInvalid(IDS_SCRIPT_OPEN_STRING());
    // The < that ends the text is left for ScanMarkupOperator. A line break between two tags still
    // makes a token, with empty text.
    return CScriptToken().SetMarkupText(TrimScriptText(*text));
}

// Collects text up to the terminator and leaves the cursor on it. No value means that the range
// ended, or a forbidden line break came, before the terminator, which keeps an unclosed string
// apart from an empty one.
std::optional<QString> CScriptTokenStream::ScanQuotedText(char16_t terminator, bool allowLineBreaks)
{
    QString text;
    while (m_cursor < GetEndOffset()) {
        const char16_t c = CurrentChar();
        if (c == terminator)
            return text;
        if (IsLineBreak(c) && !allowLineBreaks)
            break;
        if (c == (m_markupMode ? u'&' : u'\\')) {
            text += m_markupMode ? ScanEntity(terminator) : ScanEscape();
        } else {
            text += c;
            Advance();
        }
    }
    return std::nullopt;
}

QString CScriptTokenStream::ScanEscape()
{
    // Advance returns the character behind the backslash, and the second call passes it, so the
    // digits of a numeric escape start at the cursor.
    const char16_t c = Advance();
    Advance();
    switch (c) {
    case u'a': return "\a";
    case u'b': return "\b";
    case u'f': return "\f";
    case u'n': return "\n";
    case u'r': return "\r";
    case u't': return "\t";
    case u'v': return "\v";
    // The limit of two digits makes x41b the letter A followed by a plain b.
    case u'x': return QChar(ReadDigits(TakeWhile(IsHexDigit, 2), 16));
    case u'u': return QChar(ReadDigits(TakeWhile(IsHexDigit, 4), 16));
    // The zero is already passed, so up to two more octal digits count: 012 is character 10.
    case u'0': return QChar(ReadDigits(TakeWhile(IsOctalDigit, 2), 8));
    // An escaped quote or backslash stands for itself, and since it is consumed here it cannot end
    // the string.
    default: return QChar(c);
    }
}

QString CScriptTokenStream::ScanEntity(char16_t terminator)
{
    for (const auto& [entity, character] : kEntities) {
        if (Accept(entity))
            return QChar(character);
    }
    // A character reference needs at least one digit of its base; any other ampersand is dropped.
    const bool isReference = PeekText(2) == u"&#";
    const bool hexadecimal = isReference && (CharAt(m_cursor + 2) == u'x' || CharAt(m_cursor + 2) == u'X');
    if (!isReference || !(hexadecimal ? IsHexDigit(CharAt(m_cursor + 3)) : IsDigit(CharAt(m_cursor + 2)))) {
        // Just the ampersand goes; what follows it is read as ordinary text.
        Advance();
        return {};
    }
    // Passes &# or &#x to reach the first digit; &#65; and &#x41; both give the letter A.
    Seek(m_cursor + (hexadecimal ? 3 : 2));
    const char32_t code = hexadecimal ? ReadDigits(TakeWhile(IsHexDigit), 16) : ReadDigits(TakeWhile(IsDigit), 10);
    // The character that ends the reference goes with it, unless it ends the text.
    if (CurrentChar() != terminator)
        Advance();
    // Going through UCS-4 lets a code above 0xFFFF become a surrogate pair.
    return QString::fromUcs4(&code, 1);
}

CScriptToken CScriptTokenStream::ScanOperator()
{
    for (const QStringView& text : kOperators) {
        if (Accept(text))
            return CScriptToken().SetOperator(QString::fromRawData(text.data(), text.size()));
    }
    return ScanStrayCharacter();
}

CScriptToken CScriptTokenStream::ScanMarkupOperator()
{
    for (const auto& [text, role] : kMarkupOperators) {
        // The role is tested first because Accept moves the cursor. In <a> the < sets m_insideTag,
        // the name is read as a word, and the > clears it again, so that text may follow.
        if ((role == TagRole::Opens || m_insideTag) && Accept(text)) {
            m_insideTag = role != TagRole::Closes;
            return CScriptToken().SetOperator(text.toString());
        }
    }
    return ScanStrayCharacter();
}

CScriptToken CScriptTokenStream::ScanStrayCharacter()
{
    const QString text(QChar{CurrentChar()});
    // The character must be consumed, or the next call would meet it again and the stream would
    // never get on.
    Advance();
    return CScriptToken().SetInvalid(text);
}

} // namespace zanvo
