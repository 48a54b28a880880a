#include "swf/debug/TraceOutput.h"

#include "platform/HiddenMessages.h"
#include "platform/Options.h"
#include "swf/actions/TraceChannel.h"

#include <set>
#include <tuple>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TRACE_IN_STATEMENT, 7275, " in statement:\r\n");
ZANVO_TEXT(IDS_TRACE_REFERENCED_FROM, 7376, "Referenced from: ");
ZANVO_TEXT(IDS_TRACE_OVERFLOW, 7558, " - Trace Buffer Overflow -");
ZANVO_TEXT(IDS_TRACE_TOO_MANY_ERRORS, 7437,
           "Too many errors and warnings while playing this movie.  See the Debug panel for more information.\n\n"
           "Continue playing?");
ZANVO_TEXT(IDS_TRACE_FIRST_ERROR, 7203,
           "There are errors in this movie.  See the Debug panel for more information.\n\nContinue playing?");

constexpr size_t kMaxKeptEntries = 10000;
constexpr qsizetype kMaxTraceLength = 64000;
constexpr int kMaxTracePieces = 5000;

struct TraceState {
    TraceDisplay* display = nullptr;
    TracedPreview* preview = nullptr;
    std::function<void()> opener;
    std::deque<TraceEntry> entries;
    WarningLocation location;
    std::set<std::tuple<int, QString, QString, QString, QString>> history;
    int errorCount = 0;
    bool firstErrorArmed = false;
};

TraceState g_trace;

// The question runs an event loop, during which the preview may end by itself.
void AskWhilePreviewWaits(const std::function<bool()>& shouldGoOn)
{
    g_trace.firstErrorArmed = false;
    if (g_trace.preview)
        g_trace.preview->Suspend();
    const bool goOn = shouldGoOn();
    if (g_trace.preview)
        goOn ? g_trace.preview->Resume() : g_trace.preview->Stop();
}

void CountError()
{
    const bool tooMany = g_trace.errorCount++ > GetPlayerMaxErrors();
    if (!g_trace.preview || !(tooMany || g_trace.firstErrorArmed))
        return;
    AskWhilePreviewWaits([tooMany] {
        const Answer answer =
            tooMany ? ShowHideableMessage(IDS_HIDEABLE_TOO_MANY_SCRIPT_ERRORS, IDS_TRACE_TOO_MANY_ERRORS,
                                          MessageButtons::YesNo)
                    : ShowHideableMessage(IDS_HIDEABLE_SCRIPT_ERROR, IDS_TRACE_FIRST_ERROR, MessageButtons::YesNo);
        if (tooMany && answer == Answer::Yes)
            g_trace.errorCount = 0;
        return answer == Answer::Yes;
    });
}

// Empty for a piece that is not to be shown.
QStringView ShownPart(QStringView piece)
{
    for (const QString& prefix : {kTraceScriptPrefix, kTraceEventPrefix}) {
        if (piece.startsWith(prefix, Qt::CaseInsensitive))
            return EchoesScripts() ? piece.sliced(prefix.size()) : QStringView();
    }
    return piece;
}

} // namespace

void SetTraceDisplay(TraceDisplay* display)
{
    g_trace.display = display;
    if (!display)
        return;
    for (const TraceEntry& entry : g_trace.entries)
        display->Append(entry);
}

void SetTraceDisplayOpener(std::function<void()> opener)
{
    g_trace.opener = std::move(opener);
}

void SetTracedPreview(TracedPreview* preview)
{
    g_trace.preview = preview;
}

const std::deque<TraceEntry>& GetTraceEntries()
{
    return g_trace.entries;
}

void ClearTraceOutput()
{
    g_trace.entries.clear();
    if (g_trace.display)
        g_trace.display->Clear();
}

bool EchoesScripts()
{
    return g_trace.display && g_trace.display->EchoesScripts();
}

void ArmFirstErrorReport(bool armed)
{
    g_trace.firstErrorArmed = armed;
}

void ClearWarningHistory()
{
    g_trace.history.clear();
    g_trace.errorCount = 0;
}

void WriteTraceOutput(const QString& text, bool isError, bool countAsError)
{
    if (g_trace.entries.size() == kMaxKeptEntries)
        g_trace.entries.pop_front();
    g_trace.entries.push_back({text, isError});
    // A display that is made now is given the kept entries, this one among them.
    const bool opened = !g_trace.display && g_trace.opener && kOptionAutoShowDebug.Get() &&
                        (g_trace.opener(), g_trace.display != nullptr);
    if (!g_trace.display) {
        if (isError && g_trace.firstErrorArmed)
            ShowPreviewScriptError(text, false);
        return;
    }
    if (kOptionAutoShowDebug.Get())
        g_trace.display->BringToFront();
    if (!opened)
        g_trace.display->Append({text, isError});
    if (isError && countAsError)
        CountError();
}

void WriteScriptTrace(const QString& text)
{
    if (g_trace.display && g_trace.display->TracesActions())
        WriteTraceOutput("::" + text);
}

void ParseTraceText(const QString& text)
{
    QString shown;
    int count = 0;
    for (const QStringView piece : QStringView(text).left(kMaxTraceLength).split(kTraceSeparator)) {
        const QStringView line = ShownPart(piece);
        if (line.isEmpty())
            continue;
        shown.append(line).append(u"\r\n");
        if (++count == kMaxTracePieces)
            break;
    }
    if (text.size() > kMaxTraceLength)
        shown += IDS_TRACE_OVERFLOW.Text();
    if (!shown.isEmpty())
        WriteTraceOutput(shown);
}

void ShowPreviewScriptError(const QString& text, bool stopping)
{
    AskWhilePreviewWaits([&] {
        const Answer answer =
            ShowMessageBox({.text = text, .buttons = stopping ? MessageButtons::Ok : MessageButtons::OkCancel});
        return !stopping && answer == Answer::Ok;
    });
}

WarningLocation& GetWarningLocation()
{
    return g_trace.location;
}

void ReportWarningEx(const ScriptWarning& warning)
{
    QString subject = warning.subject;
    while (subject.endsWith(u' '))
        subject.chop(1);
    QString message = warning.messageId ? FormatText(LoadResString(warning.messageId), subject) : subject;
    if (const WarningLocation& at = g_trace.location; !at.statement.isEmpty()) {
        if (!g_trace.history.emplace(warning.messageId, subject, at.context, at.owner, at.statement).second)
            return;
        message += IDS_TRACE_IN_STATEMENT.Text() + at.owner + "::" + at.statement;
    }
    message = message.trimmed();
    if (!warning.referencedFrom.isEmpty())
        message += "\r\n" + IDS_TRACE_REFERENCED_FROM.Text() + u'"' + warning.referencedFrom + u'"';
    if (warning.helpId)
        message += "\r\n" + LoadResString(warning.helpId) + "\r\n";
    WriteTraceOutput(message, true, warning.countAsError);
}

} // namespace zanvo
