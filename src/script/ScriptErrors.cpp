/*
 * Keeps one script error per thread and turns it into an entry of the warning list. Code that
 * fails calls a raiser, which shortens and quotes its arguments, fills in the message and stores
 * it only when none is kept yet; positions and the failing statement are recorded apart, under the
 * same first-wins rule. A report function then joins message, heading and location, clears the
 * kept error and counts the report. Since a kept message blocks later ones, a new run has to start
 * from an empty error, left by ClearScriptError, a report or a ScriptErrorScope.
 */
#include "script/ScriptErrors.h"

#include "platform/Prompts.h"
#include "script/lexer/ScriptTokenStream.h"

namespace zanvo {

namespace {

// Longest text shown uncut. ShortenForMessage counts the dots within this limit, while
// DescribeLocation adds them on top, so its longest result has 83 characters.
constexpr int kMaxLineLength = 80;
constexpr QStringView kEllipsis = u"...";

// An empty message or context, or a negative offset, marks that part as not yet set; the setters
// below test for it.
thread_local ScriptError g_error;
// Not part of the kept error, so ClearScriptError leaves it and it holds until the next
// SetScriptErrorSource.
thread_local QString g_source;
thread_local int g_reportCount = 0;

// Strips CR and LF from the two ends only; spaces, and breaks inside the text, stay.
QString TrimLineBreaks(QStringView text)
{
    constexpr QStringView kBreaks = u"\r\n";
    while (!text.isEmpty() && kBreaks.contains(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && kBreaks.contains(text.back()))
        text.chop(1);
    return text.toString();
}

// The line around the offset, without its line feed; the offset must not be negative. With "ab", a
// line feed and "cd", offset 4 gives start 3 and no further break, so "cd"; offset 2, the line
// feed itself, still gives "ab".
QString LineAt(const QString& text, qsizetype offset)
{
    // QStringView::first() needs a count within the text, so an offset past the end is taken as
    // the end and yields the last line.
    offset = std::min(offset, text.size());
    const qsizetype start = QStringView(text).first(offset).lastIndexOf(u'\n') + 1;
    const qsizetype end = text.indexOf(u'\n', offset);
    return text.mid(start, end < 0 ? -1 : end - start);
}

// With a known offset, the name, the line number and the line of text found there; without one,
// the text itself.
QString DescribeLocation(const ScriptErrorPosition& position, const QString& text)
{
    QString location = text;
    if (position.offset >= 0) {
        const QString excerpt = ShortenForMessage(TrimLineBreaks(LineAt(text, position.offset)));
        location = IDS_SCRIPT_LOCATION(position.name, position.line, excerpt);
    }
    location = TrimLineBreaks(location);
    // The name and line number come on top of an excerpt of up to 80 characters, so the whole is
    // measured again.
    return location.size() > kMaxLineLength ? location.left(kMaxLineLength).append(kEllipsis) : location;
}

// Shortens before quoting, since a cut made afterwards would take the closing quote away. An
// argument can thus reach 82 characters.
QString PrepareMessageArgument(const QString& argument)
{
    return QuoteForMessage(ShortenForMessage(argument));
}

} // namespace

// Refers to the live error of this thread: a clear or a report empties it, so copy what must
// outlast them.
const ScriptError& GetScriptError()
{
    return g_error;
}

void ClearScriptError()
{
    g_error = {};
}

void SetScriptErrorMessage(const QString& message)
{
    if (g_error.message.isEmpty())
        g_error.message = message;
}

// Starting from an empty error lets the inner parse record a first message of its own, which the
// destructor overwrites with the outer one. The source name and the report count are not set
// aside.
ScriptErrorScope::ScriptErrorScope() : m_outer(std::exchange(g_error, {})) {}

ScriptErrorScope::~ScriptErrorScope()
{
    g_error = std::move(m_outer);
}

void SetScriptErrorContext(const QString& context)
{
    if (g_error.context.isEmpty())
        g_error.context = context;
}

// The two places are guarded apart, so a later call can still supply the one that is missing.
void RecordScriptErrorPosition(const CScriptTokenStream& stream)
{
    if (g_error.script.offset < 0)
        g_error.script = {stream.GetScriptName(), stream.GetScriptOffset(), stream.GetScriptLine()};
    if (g_error.expanded.offset < 0)
        g_error.expanded = {stream.GetExpandedName(), stream.GetCursor(), stream.GetExpandedLine()};
}

void SetScriptErrorSource(const QString& source)
{
    g_source = source;
}

// 79 characters pass unchanged; 80 become the first 77 and three dots, which is 80 again.
QString ShortenForMessage(const QString& text)
{
    return text.size() < kMaxLineLength ? text : text.left(kMaxLineLength - kEllipsis.size()).append(kEllipsis);
}

// Sets an argument off from the sentence around it: x stays x, a+b becomes 'a+b', and an empty
// text becomes '' so that the gap shows.
QString QuoteForMessage(const QString& text)
{
    if (text.isEmpty())
        return "''";
    // Texts that bring their own quotes, such as the "'('" of the raisers below, are not quoted
    // twice. A quoted string that was shortened ends in dots, no longer matches, and gets a new
    // pair around it.
    const bool isQuoted = text.front() == text.back() && (text.front() == u'"' || text.front() == u'\'');
    if (isQuoted || std::ranges::all_of(text, [](QChar c) { return c.isLetterOrNumber(); }))
        return text;
    return u'\'' + text + u'\'';
}

// The message is put together even when an earlier one is kept, and is then dropped.
void RaiseScriptError(const ResString& message, const QString& argument)
{
    SetScriptErrorMessage(message(PrepareMessageArgument(argument)));
}

void RaiseScriptError2(const ResString& message, const QString& argument1, const QString& argument2)
{
    SetScriptErrorMessage(message(PrepareMessageArgument(argument1), PrepareMessageArgument(argument2)));
}

void RaiseScriptError3(const ResString& message, const QString& argument1, const QString& argument2,
                       const QString& argument3)
{
    SetScriptErrorMessage(message(PrepareMessageArgument(argument1), PrepareMessageArgument(argument2),
                                  PrepareMessageArgument(argument3)));
}

void SetScriptErrorMessageId(const ResString& message)
{
    SetScriptErrorMessage(message.Text());
}

void SetScriptErrorVariableExpected()
{
    SetScriptErrorMessageId(IDS_SCRIPT_VARIABLE_EXPECTED);
}

void SetScriptErrorPropertyExpected()
{
    SetScriptErrorMessageId(IDS_SCRIPT_PROPERTY_EXPECTED);
}

void RaiseExpectingNumber(const QString& function)
{
    RaiseScriptError(IDS_SCRIPT_EXPECTING_NUMBER, function);
}

void RaiseExpectingString(const QString& function)
{
    RaiseScriptError(IDS_SCRIPT_EXPECTING_STRING, function);
}

void RaiseWrongArgumentCount(const QString& function)
{
    RaiseScriptError(IDS_SCRIPT_WRONG_ARGUMENT_COUNT, function);
}

void RaiseBadRadix(const QString& function)
{
    RaiseScriptError(IDS_SCRIPT_BAD_RADIX, function);
}

void RaiseExpectingButFound(const QString& expected, const QString& found)
{
    RaiseScriptError2(IDS_SCRIPT_EXPECTING_BUT_FOUND, expected, found);
}

void RaiseExpecting(const QString& expected)
{
    RaiseScriptError(IDS_SCRIPT_EXPECTING, expected);
}

// Picks the fullest wording that the arguments allow: '(' with x and if gives "Expecting '(' but
// found x after if", and without the last it stops at x. When only the found text is empty, it is
// printed as ''.
void RaiseExpected(const QString& expected, const QString& found, const QString& after)
{
    if (!after.isEmpty())
        RaiseScriptError3(IDS_SCRIPT_EXPECTING_BUT_FOUND_AFTER, expected, found, after);
    else if (!found.isEmpty())
        RaiseExpectingButFound(expected, found);
    else
        RaiseExpecting(expected);
}

// The phrase from the string table is an argument like the others, so its space earns it quotes:
// "Expecting 'numeric expression' but found x".
void RaiseExpectedNumeric(const QString& found, const QString& after)
{
    RaiseExpected(IDS_SCRIPT_NUMERIC_EXPRESSION, found, after);
}

void RaiseExpectedBoolean(const QString& found, const QString& after)
{
    RaiseExpected(IDS_SCRIPT_BOOLEAN_EXPRESSION, found, after);
}

void RaiseExpectedStringExpression(const QString& found, const QString& after)
{
    RaiseExpected(IDS_SCRIPT_STRING_EXPRESSION, found, after);
}

void RaiseExpectedQuotedString(const QString& found, const QString& after)
{
    RaiseExpected(IDS_SCRIPT_QUOTED_STRING, found, after);
}

void RaiseExpectedTarget(const QString& found, const QString& after)
{
    RaiseExpected(IDS_SCRIPT_TARGET_EXPRESSION, found, after);
}

void RaiseExpectedStringOrNumeric(const QString& found, const QString& after)
{
    RaiseExpected(IDS_SCRIPT_STRING_OR_NUMERIC, found, after);
}

void RaiseExpectedStatement(const QString& found, const QString& after)
{
    RaiseExpected(IDS_SCRIPT_STATEMENT, found, after);
}

void RaiseExpectedCommaOrParen(const QString& found, const QString& after)
{
    RaiseExpected(IDS_SCRIPT_COMMA_OR_PAREN, found, after);
}

void RaiseExpectedSemicolonOrBrace(const QString& found, const QString& after)
{
    RaiseExpected(IDS_SCRIPT_SEMICOLON_OR_BRACE, found, after);
}

void RaiseExpectedOpenParen(const QString& found, const QString& after)
{
    RaiseExpected("'('", found, after);
}

void RaiseExpectedCloseParen(const QString& found, const QString& after)
{
    RaiseExpected("')'", found, after);
}

void RaiseExpectedOpenBrace(const QString& found, const QString& after)
{
    RaiseExpected("'{'", found, after);
}

void RaiseExpectedCloseBrace(const QString& found, const QString& after)
{
    RaiseExpected("'}'", found, after);
}

// No case passes on what came before, so the wording ends with the found text. A symbol without a
// raiser, such as a comma, gets its quotes from QuoteForMessage and reads the same way.
void RaiseExpectedSymbol(char16_t symbol, const QString& found)
{
    switch (symbol) {
    case u'(': RaiseExpectedOpenParen(found); break;
    case u')': RaiseExpectedCloseParen(found); break;
    case u'{': RaiseExpectedOpenBrace(found); break;
    case u'}': RaiseExpectedCloseBrace(found); break;
    case u']': RaiseExpectedCloseBracket(found); break;
    case u';': RaiseExpectedSemicolon(found); break;
    default: RaiseExpected(QChar(symbol), found); break;
    }
}

void RaiseExpectedCloseBracket(const QString& found, const QString& after)
{
    RaiseExpected("']'", found, after);
}

void RaiseExpectedSemicolon(const QString& found, const QString& after)
{
    RaiseExpected("';'", found, after);
}

// The found part is a fixed word, not source text: "Expecting condition but found assignment after
// if".
void RaiseConditionIsAssignment(const QString& after)
{
    RaiseExpected(IDS_SCRIPT_CONDITION, IDS_SCRIPT_ASSIGNMENT, after);
}

void RaiseStatementTooDeep(const QString& reached)
{
    RaiseScriptError(IDS_SCRIPT_STATEMENT_TOO_DEEP, reached);
}

void RaiseExpressionTooComplex(const QString& reached)
{
    RaiseScriptError(IDS_SCRIPT_EXPRESSION_TOO_COMPLEX, reached);
}

void RaiseExpectingVariable(const QString& found)
{
    RaiseScriptError(IDS_SCRIPT_EXPECTING_VARIABLE, found);
}

void RaiseExpectingProperty(const QString& found)
{
    RaiseScriptError(IDS_SCRIPT_EXPECTING_PROPERTY, found);
}

void RaiseExpectingWritableProperty(const QString& found)
{
    RaiseScriptError(IDS_SCRIPT_EXPECTING_WRITABLE_PROPERTY, found);
}

void RaiseUnexpected(const QString& found)
{
    RaiseScriptError(IDS_SCRIPT_UNEXPECTED, found);
}

void RaiseUnexpectedAfter(const QString& found, const QString& after)
{
    RaiseScriptError2(IDS_SCRIPT_UNEXPECTED_AFTER, found, after);
}

void RaiseReservedObjectName(const QString& name)
{
    RaiseScriptError(IDS_SCRIPT_RESERVED_OBJECT_NAME, name);
}

void RaiseSoundNotFound(const QString& sound)
{
    RaiseScriptError(IDS_SCRIPT_SOUND_NOT_FOUND, sound);
}

void RaiseDuplicateFrameLabel(const QString& label)
{
    RaiseScriptError(IDS_SCRIPT_DUPLICATE_LABEL, label);
}

void ReportScriptError(const ScriptErrorPosition& position, const QString& prefix, const QString& text)
{
    const QString heading = prefix.isEmpty() ? QString() : prefix + g_source + "\r\n";
    // The position and the text may be references into the kept error itself, so the report has to
    // be complete before the clear below.
    const QString report = g_error.message + heading + DescribeLocation(position, text);
    ClearScriptError();
    ++g_reportCount;
    ReportWarning(report);
}

// Clearing an error does not lower the count, so compare the values before and after a step to
// learn whether it reported.
int CountReportedScriptErrors()
{
    return g_reportCount;
}

void ReportScriptErrorAtScript(const QString& prefix, const QString& scriptText)
{
    ReportScriptError(g_error.script, prefix, scriptText);
}

// The kept offset counts in the expanded text, so that is the text to pass; another one would
// yield the wrong line.
void ReportScriptErrorAtExpanded(const QString& prefix, const QString& expandedText)
{
    ReportScriptError(g_error.expanded, prefix, expandedText);
}

void ReportScriptErrorText(const QString& scriptText)
{
    ReportScriptErrorAtScript({}, scriptText);
}

void ReportScriptErrorForStream(const QString& prefix, const CScriptTokenStream& stream)
{
    // With no place in the script, the failed statement stands in for the text, and is described
    // as a whole because its offset is unknown.
    if (g_error.script.offset < 0 && !g_error.context.isEmpty()) {
        ReportScriptErrorAtScript(prefix, g_error.context);
        return;
    }
    // The stream holds the expanded text, so the excerpt is found by the expanded offset.
    ScriptErrorPosition position = g_error.script;
    // The text passed below begins at the stream's start, so the offset is made relative to it:
    // 120 in a stream that starts at 100 becomes 20. Name and line stay those of the script.
    if (position.offset >= 0)
        position.offset = g_error.expanded.offset - stream.GetStartOffset();
    ReportScriptError(position, prefix, stream.GetTextBetween(stream.GetStartOffset(), stream.GetEndOffset()));
}

} // namespace zanvo
