/*
 * Collects trace messages and script warnings, keeps the latest ones and passes them to a display
 * when there is one. Everything shares one state object: the registered display and preview, the
 * kept entries, the current script location and the error count. ReportWarningEx and
 * ParseTraceText build their text and hand it to WriteTraceOutput, which stores it, may open a
 * display, and counts errors. Errors can suspend the preview with a question whose answer resumes
 * or stops it. The location setters must run before a warning is reported, because the warning
 * reads the location from the shared state.
 */
#include "swf/debug/TraceOutput.h"

#include "platform/CodePage.h"
#include "platform/CommonTexts.h"
#include "platform/HiddenMessages.h"
#include "platform/Options.h"
#include "swf/actions/TraceChannel.h"

#include <set>
#include <tuple>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TRACE_REFERENCED_FROM, 7376, "Referenced from: ");
ZANVO_TEXT(IDS_TRACE_OVERFLOW, 7558, " - Trace Buffer Overflow -");
ZANVO_TEXT(IDS_TRACE_TOO_MANY_ERRORS, 7437,
           "Too many errors and warnings while playing this movie.  See the Debug panel for more information.\n\n"
           "Continue playing?");
ZANVO_TEXT(IDS_TRACE_FIRST_ERROR, 7203,
           "There are errors in this movie.  See the Debug panel for more information.\n\nContinue playing?");

constexpr size_t kMaxKeptEntries = 10000;
// Limits one call of ParseTraceText, in UTF-16 units, with separators and prefixes counted in.
constexpr qsizetype kMaxTraceLength = 64000;
constexpr int kMaxTracePieces = 5000;

// The display and the preview are plain pointers that are not owned here, so whoever registers one
// must pass null before destroying it.
struct TraceState {
    TraceDisplay* display = nullptr;
    TracedPreview* preview = nullptr;
    std::function<void()> opener;
    std::deque<TraceEntry> entries;
    WarningLocation location;
    // Warnings already reported, keyed by message number, subject, context, owner and statement.
    std::set<std::tuple<int, QString, QString, QString, QString>> history;
    int errorCount = 0;
    bool firstErrorArmed = false;
};

// Panels register from their own files' initialisers, which may run before this file's.
TraceState& Trace()
{
    static TraceState state;
    return state;
}

// The question runs an event loop, during which the preview may end by itself.
void AskWhilePreviewWaits(const std::function<bool()>& shouldGoOn)
{
    // Disarmed before the question, so that an error arriving while the box is open does not ask
    // the first-error question again.
    Trace().firstErrorArmed = false;
    if (Trace().preview)
        Trace().preview->Suspend();
    const bool goOn = shouldGoOn();
    if (Trace().preview)
        goOn ? Trace().preview->Resume() : Trace().preview->Stop();
}

// Errors are counted even when nothing is asked. The too-many question wins over the first-error
// one when both are due.
void CountError()
{
    const bool tooMany = Trace().errorCount++ > GetPlayerMaxErrors();
    if (!tooMany && !Trace().firstErrorArmed)
        return;
    AskWhilePreviewWaits([tooMany] {
        const Answer answer =
            tooMany ? ShowHideableMessage(IDS_HIDEABLE_TOO_MANY_SCRIPT_ERRORS, IDS_TRACE_TOO_MANY_ERRORS,
                                          MessageButtons::YesNo)
                    : ShowHideableMessage(IDS_HIDEABLE_SCRIPT_ERROR, IDS_TRACE_FIRST_ERROR, MessageButtons::YesNo);
        // Yes starts a new count, so the question returns only after another full run of errors.
        // Without this the next error would ask again.
        if (tooMany && answer == Answer::Yes)
            Trace().errorCount = 0;
        return answer == Answer::Yes;
    });
}

QString TextFromBytes(bool utf8, QByteArrayView bytes)
{
    return utf8 ? QString::fromUtf8(bytes) : AnsiToWide(bytes);
}

// Empty for a piece that is not to be shown.
QStringView ShownPart(QStringView piece)
{
    // Script echo lines lose their prefix and pass only if the display wants them; "tracescript:x"
    // becomes "x" or nothing. Other pieces pass unchanged.
    for (const QString& prefix : {kTraceScriptPrefix, kTraceEventPrefix}) {
        if (piece.startsWith(prefix, Qt::CaseInsensitive))
            return EchoesScripts() ? piece.sliced(prefix.size()) : QStringView();
    }
    return piece;
}

} // namespace

void SetTraceDisplay(TraceDisplay* display)
{
    Trace().display = display;
    if (!display)
        return;
    // A new display catches up with the kept entries, oldest first.
    for (const TraceEntry& entry : Trace().entries)
        display->Append(entry);
}

void SetTraceDisplayOpener(std::function<void()> opener)
{
    Trace().opener = std::move(opener);
}

void SetTracedPreview(TracedPreview* preview)
{
    Trace().preview = preview;
}

const std::deque<TraceEntry>& GetTraceEntries()
{
    return Trace().entries;
}

void ClearTraceOutput()
{
    Trace().entries.clear();
    if (Trace().display)
        Trace().display->Clear();
}

bool GetAutoShowDebugSetting()
{
    return kOptionAutoShowDebug.Get();
}

bool EchoesScripts()
{
    // Without a display this is false, so echoed scripts are dropped before they are stored and a
    // later display will not get them.
    return Trace().display && Trace().display->EchoesScripts();
}

void ArmFirstErrorReport(bool armed)
{
    Trace().firstErrorArmed = armed;
}

void ClearWarningHistory()
{
    // Warnings reported before will be reported again, and the error count starts over with them.
    Trace().history.clear();
    Trace().errorCount = 0;
}

void WriteTraceOutput(const QString& text, bool isError, bool countAsError)
{
    // At the limit the oldest entry makes room, so the queue never grows past 10000.
    if (Trace().entries.size() == kMaxKeptEntries)
        Trace().entries.pop_front();
    Trace().entries.push_back({text, isError});
    // A display that is made now is given the kept entries, this one among them.
    const bool opened = !Trace().display && Trace().opener && GetAutoShowDebugSetting() &&
                        (Trace().opener(), Trace().display != nullptr);
    // With no display the entry is only kept, and the error is not counted. If the first-error
    // report is armed, the error text itself is shown in a box.
    if (!Trace().display) {
        if (isError && Trace().firstErrorArmed)
            ShowPreviewScriptError(text, false);
        return;
    }
    if (GetAutoShowDebugSetting())
        Trace().display->BringToFront();
    // A display opened by this call already received the entry in the replay, and appending it
    // again would show it twice.
    if (!opened)
        Trace().display->Append({text, isError});
    if (isError && countAsError)
        CountError();
}

void WriteTraceOutputFromBytes(bool utf8, QByteArrayView bytes, bool isError, bool countAsError)
{
    WriteTraceOutput(TextFromBytes(utf8, bytes), isError, countAsError);
}

void ParseTraceText(const QString& text)
{
    QString shown;
    int count = 0;
    // The text is cut to the limit before it is split, so the last piece may be incomplete. The
    // pieces "a", "" and "b" give two lines in a single entry.
    for (const QStringView piece : QStringView(text).left(kMaxTraceLength).split(kTraceSeparator)) {
        const QStringView line = ShownPart(piece);
        // Empty and hidden pieces do not count towards the limit on pieces.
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

// When stopping, the answer is ignored and the preview ends. Otherwise OK resumes it and Cancel
// stops it.
void ShowPreviewScriptError(const QString& text, bool stopping)
{
    AskWhilePreviewWaits([&] {
        const Answer answer =
            ShowMessageBox({.text = text, .buttons = stopping ? MessageButtons::Ok : MessageButtons::OkCancel});
        return !stopping && answer == Answer::Ok;
    });
}

// The statement, owner and context stay in force until they are set again, so a stale value would
// be attached to later warnings.
void SetWarningStatement(const QString& statement)
{
    Trace().location.statement = statement;
}

void SetWarningOwner(const QString& owner)
{
    Trace().location.owner = owner;
}

void SetWarningContext(const QString& context)
{
    Trace().location.context = context;
}

void SetWarningStatement(bool utf8, QByteArrayView statement)
{
    SetWarningStatement(TextFromBytes(utf8, statement));
}

void SetWarningOwner(bool utf8, QByteArrayView owner)
{
    SetWarningOwner(TextFromBytes(utf8, owner));
}

void SetWarningContext(bool utf8, QByteArrayView context)
{
    SetWarningContext(TextFromBytes(utf8, context));
}

const QString& GetWarningStatement()
{
    return Trace().location.statement;
}

const QString& GetWarningOwner()
{
    return Trace().location.owner;
}

const QString& GetWarningContext()
{
    return Trace().location.context;
}

void ReportWarningEx(const ScriptWarning& warning)
{
    QString subject = warning.subject;
    // Trailing spaces go first, so that "ball " and "ball" count as the same warning in the
    // history.
    while (subject.endsWith(u' '))
        subject.chop(1);
    // A message number of zero means that the subject is itself the whole message.
    QString message = warning.messageId ? FormatText(LoadResString(warning.messageId), subject) : subject;
    if (const WarningLocation& at = Trace().location; !at.statement.isEmpty()) {
        // A repeat from the same place ends here, before it is written or counted. Without a
        // statement there is no place to compare, so such warnings are reported every time.
        if (!Trace().history.emplace(warning.messageId, subject, at.context, at.owner, at.statement).second)
            return;
        message += IDS_SCRIPT_IN_STATEMENT.Text() + at.owner + "::" + at.statement;
    }
    // Trimming comes before the extra lines are added, so the line break that closes the help text
    // survives.
    message = message.trimmed();
    if (!warning.referencedFrom.isEmpty())
        message += "\r\n" + IDS_TRACE_REFERENCED_FROM.Text() + u'"' + warning.referencedFrom + u'"';
    if (warning.helpId)
        message += "\r\n" + LoadResString(warning.helpId) + "\r\n";
    WriteTraceOutput(message, true, warning.countAsError);
}

} // namespace zanvo
