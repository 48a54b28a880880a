#pragma once

#include "script/ScriptStrings.h"

namespace zanvo {

class CScriptTokenStream;

// A place in one view of a script; the offset is -1 while none is known.
struct ScriptErrorPosition {
    QString name;
    int offset = -1;
    int line = -1;
};

// The first error of the current run. Nothing in the compiler throws: a stage records here and returns empty.
struct ScriptError {
    QString message;
    QString context; // the statement that failed
    ScriptErrorPosition script;
    ScriptErrorPosition expanded;
};

const ScriptError& GetScriptError();
void ClearScriptError();

// Sets the kept error aside while something else is parsed, whose own error is dropped.
class ScriptErrorScope {
public:
    ScriptErrorScope();
    Q_DISABLE_COPY_MOVE(ScriptErrorScope)
    ~ScriptErrorScope();

private:
    ScriptError m_outer;
};

// Each of these keeps only the first value of a run.
void SetScriptErrorMessage(const QString& message);
void SetScriptErrorContext(const QString& context);
void RecordScriptErrorPosition(const CScriptTokenStream& stream);

// Names the object and event being compiled in every report from now on.
void SetScriptErrorSource(const QString& source);

// A text of 80 characters or more, cut short with dots.
QString ShortenForMessage(const QString& text);
QString QuoteForMessage(const QString& text);
// An argument made fit for its place in the message.
QString PrepareMessageArgument(const ResString& message, const QString& argument);

template <class... Texts>
void RaiseScriptError(const ResString& message, const Texts&... arguments)
{
    SetScriptErrorMessage(message(PrepareMessageArgument(message, arguments)...));
}

// "Expecting ... but found ... after ...", as far as the last two are known.
void RaiseExpected(const QString& expected, const QString& found = {}, const QString& after = {});

// These add the kept error to the warning list and clear it. The prefix says what kind of script failed.
void ReportScriptError(const ScriptErrorPosition& position, const QString& prefix, const QString& text);
void ReportScriptErrorAtScript(const QString& prefix, const QString& scriptText);
void ReportScriptErrorAtExpanded(const QString& prefix, const QString& expandedText);
void ReportScriptErrorForStream(const QString& prefix, const CScriptTokenStream& stream);
// How many they have reported on this thread, which tells them from the other warnings of an export.
int CountReportedScriptErrors();

} // namespace zanvo
