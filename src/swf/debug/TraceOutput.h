#pragma once

#include "platform/Settings.h"

#include <QString>

#include <deque>
#include <functional>

namespace zanvo {

// The route of trace lines and script errors to the debug panel. Main thread only.

inline constexpr Option<bool> kOptionAutoShowDebug{u"Settings", u"AutoShowDebug", true};
// Whether new output brings the debug panel to the front.
bool GetAutoShowDebugSetting();

struct TraceEntry {
    QString text;
    bool isError = false;
};

// The debug panel, as the trace sees it.
class TraceDisplay {
public:
    virtual ~TraceDisplay() = default;

    virtual void Append(const TraceEntry& entry) = 0;
    virtual void Clear() = 0;
    virtual void BringToFront() = 0;
    // Whether each statement that a previewed movie runs is listed.
    virtual bool EchoesScripts() const = 0;
    // Whether each action that the player runs is listed.
    virtual bool TracesActions() const = 0;
};

// The running preview, which waits while the user is asked about an error.
class TracedPreview {
public:
    virtual ~TracedPreview() = default;

    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
};

// Either may be null. A display is first given the entries that were kept.
void SetTraceDisplay(TraceDisplay* display);
// Makes the display when there is none and it is to be shown for new output; it then calls SetTraceDisplay.
void SetTraceDisplayOpener(std::function<void()> opener);
void SetTracedPreview(TracedPreview* preview);
// The newest entries, whether or not a display was there to show them.
const std::deque<TraceEntry>& GetTraceEntries();
void ClearTraceOutput();
// Whether there is a display that lists each statement that a previewed movie runs.
bool EchoesScripts();

// When a play starts: its first counted error asks whether to go on.
void ArmFirstErrorReport(bool armed);
// When a preview starts: warnings are reported anew, and the errors counted from 0.
void ClearWarningHistory();

void WriteTraceOutput(const QString& text, bool isError = false, bool countAsError = false);
// The bytes are UTF-8 or in the ANSI code page.
void WriteTraceOutputFromBytes(bool utf8, QByteArrayView bytes, bool isError = false, bool countAsError = false);
// Takes apart what a previewed movie has gathered in its trace variable.
void ParseTraceText(const QString& text);
// Suspends the preview for the message; it ends when the error is a stopping one or the user cancels.
void ShowPreviewScriptError(const QString& text, bool stopping);

// Where the running script is; whoever runs one keeps it up to date.
struct WarningLocation {
    QString statement;
    QString owner;
    QString context;
};
void SetWarningStatement(const QString& statement);
void SetWarningOwner(const QString& owner);
void SetWarningContext(const QString& context);
// The bytes are UTF-8 or in the ANSI code page.
void SetWarningStatement(bool utf8, QByteArrayView statement);
void SetWarningOwner(bool utf8, QByteArrayView owner);
void SetWarningContext(bool utf8, QByteArrayView context);
const QString& GetWarningStatement();
const QString& GetWarningOwner();
const QString& GetWarningContext();

struct ScriptWarning {
    // 0 when the subject is the whole message.
    int messageId = 0;
    QString subject;
    // The path of the clip whose script ran into the problem.
    QString referencedFrom = {};
    int helpId = 0;
    bool countAsError = true;
};
// Writes the warning with its location, once for each location.
void ReportWarningEx(const ScriptWarning& warning);

} // namespace zanvo
