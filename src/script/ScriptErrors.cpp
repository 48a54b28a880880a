#include "script/ScriptErrors.h"

#include "platform/Prompts.h"
#include "script/lexer/ScriptTokenStream.h"

namespace zanvo {

namespace {

constexpr int kMaxLineLength = 80;
constexpr QStringView kEllipsis = u"...";

thread_local ScriptError g_error;
thread_local QString g_source;
thread_local int g_reportCount = 0;

QString TrimLineBreaks(QStringView text)
{
    constexpr QStringView kBreaks = u"\r\n";
    while (!text.isEmpty() && kBreaks.contains(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && kBreaks.contains(text.back()))
        text.chop(1);
    return text.toString();
}

QString LineAt(const QString& text, qsizetype offset)
{
    offset = std::min(offset, text.size());
    const qsizetype start = QStringView(text).first(offset).lastIndexOf(u'\n') + 1;
    const qsizetype end = text.indexOf(u'\n', offset);
    return text.mid(start, end < 0 ? -1 : end - start);
}

QString DescribeLocation(const ScriptErrorPosition& position, const QString& text)
{
    QString location = text;
    if (position.offset >= 0) {
        const QString excerpt = ShortenForMessage(TrimLineBreaks(LineAt(text, position.offset)));
        location = IDS_SCRIPT_LOCATION(position.name, position.line, excerpt);
    }
    location = TrimLineBreaks(location);
    return location.size() > kMaxLineLength ? location.left(kMaxLineLength).append(kEllipsis) : location;
}

} // namespace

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

void RecordScriptErrorPosition(const CScriptTokenStream& stream)
{
    const CScriptPositionInfo cursor = stream.GetCursorPosition();
    if (g_error.script.offset < 0)
        g_error.script = {cursor.scriptName, cursor.scriptOffset, cursor.scriptLine};
    if (g_error.expanded.offset < 0)
        g_error.expanded = {cursor.expandedName, cursor.expandedOffset, cursor.expandedLine};
}

void SetScriptErrorSource(const QString& source)
{
    g_source = source;
}

QString ShortenForMessage(const QString& text)
{
    return text.size() < kMaxLineLength ? text : text.left(kMaxLineLength - kEllipsis.size()).append(kEllipsis);
}

QString QuoteForMessage(const QString& text)
{
    if (text.isEmpty())
        return "''";
    const bool isQuoted = text.front() == text.back() && (text.front() == u'"' || text.front() == u'\'');
    if (isQuoted || std::ranges::all_of(text, [](QChar c) { return c.isLetterOrNumber(); }))
        return text;
    return u'\'' + text + u'\'';
}

QString PrepareMessageArgument(const ResString& message, const QString& argument)
{
    const bool bringsItsOwnQuotes = QStringView(message.english).contains(u"'%1'");
    return bringsItsOwnQuotes ? ShortenForMessage(argument) : QuoteForMessage(ShortenForMessage(argument));
}

void RaiseExpected(const QString& expected, const QString& found, const QString& after)
{
    if (!after.isEmpty())
        RaiseScriptError(IDS_SCRIPT_EXPECTING_BUT_FOUND_AFTER, expected, found, after);
    else if (!found.isEmpty())
        RaiseScriptError(IDS_SCRIPT_EXPECTING_BUT_FOUND, expected, found);
    else
        RaiseScriptError(IDS_SCRIPT_EXPECTING, expected);
}

void ReportScriptError(const ScriptErrorPosition& position, const QString& prefix, const QString& text)
{
    const QString heading = prefix.isEmpty() ? QString() : prefix + g_source + "\r\n";
    const QString report = g_error.message + heading + DescribeLocation(position, text);
    ClearScriptError();
    ++g_reportCount;
    ReportWarning(report);
}

int CountReportedScriptErrors()
{
    return g_reportCount;
}

void ReportScriptErrorAtScript(const QString& prefix, const QString& scriptText)
{
    ReportScriptError(g_error.script, prefix, scriptText);
}

void ReportScriptErrorAtExpanded(const QString& prefix, const QString& expandedText)
{
    ReportScriptError(g_error.expanded, prefix, expandedText);
}

void ReportScriptErrorForStream(const QString& prefix, const CScriptTokenStream& stream)
{
    if (g_error.script.offset < 0 && !g_error.context.isEmpty()) {
        ReportScriptErrorAtScript(prefix, g_error.context);
        return;
    }
    // The stream holds the expanded text, so the excerpt is found by the expanded offset.
    ScriptErrorPosition position = g_error.script;
    if (position.offset >= 0)
        position.offset = g_error.expanded.offset - stream.GetStartOffset();
    ReportScriptError(position, prefix, stream.GetTextBetween(stream.GetStartOffset(), stream.GetEndOffset()));
}

} // namespace zanvo
