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

// Each argument is shortened and quoted, then put in the message as %1, %2 and %3.
void RaiseScriptError(const ResString& message, const QString& argument);
void RaiseScriptError2(const ResString& message, const QString& argument1, const QString& argument2);
void RaiseScriptError3(const ResString& message, const QString& argument1, const QString& argument2,
                       const QString& argument3);

// Loads the message by number and keeps it as the first one of the run.
void SetScriptErrorMessageId(const ResString& message);

// The raise that takes as many arguments as are given; without any, the message as it stands.
template <class... Texts>
void RaiseScriptErrorWith(const ResString& message, const Texts&... arguments)
{
    static_assert(sizeof...(Texts) <= 3, "a message takes up to three arguments");
    if constexpr (sizeof...(Texts) == 0)
        SetScriptErrorMessageId(message);
    else if constexpr (sizeof...(Texts) == 1)
        RaiseScriptError(message, QString(arguments)...);
    else if constexpr (sizeof...(Texts) == 2)
        RaiseScriptError2(message, QString(arguments)...);
    else
        RaiseScriptError3(message, QString(arguments)...);
}

// An operand that must be a variable, or a property, is not one.
void SetScriptErrorVariableExpected();
void SetScriptErrorPropertyExpected();

// The raisers below keep their message as the first one of the run; every argument is shortened and quoted.
void RaiseExpectingNumber(const QString& function);
void RaiseExpectingString(const QString& function);
void RaiseWrongArgumentCount(const QString& function);
void RaiseBadRadix(const QString& function);
// The owner may be null; it is named by its path.
template <class Owner>
void RaiseEventNotAllowed(const QString& event, const Owner* owner)
{
    RaiseScriptError2(IDS_SCRIPT_EVENT_NOT_ALLOWED, event, owner ? owner->GetPathName() : QString());
}
void RaiseExpectingButFound(const QString& expected, const QString& found);
void RaiseExpecting(const QString& expected);
// "Expecting ... but found ... after ...", as far as the last two are known.
void RaiseExpected(const QString& expected, const QString& found = {}, const QString& after = {});
void RaiseExpectedNumeric(const QString& found, const QString& after = {});
void RaiseExpectedBoolean(const QString& found, const QString& after = {});
void RaiseExpectedStringExpression(const QString& found, const QString& after = {});
void RaiseExpectedQuotedString(const QString& found, const QString& after = {});
void RaiseExpectedTarget(const QString& found, const QString& after = {});
void RaiseExpectedStringOrNumeric(const QString& found, const QString& after = {});
void RaiseExpectedStatement(const QString& found, const QString& after = {});
void RaiseExpectedCommaOrParen(const QString& found, const QString& after = {});
void RaiseExpectedSemicolonOrBrace(const QString& found, const QString& after = {});
void RaiseExpectedOpenParen(const QString& found, const QString& after = {});
void RaiseExpectedCloseParen(const QString& found, const QString& after = {});
void RaiseExpectedOpenBrace(const QString& found, const QString& after = {});
void RaiseExpectedCloseBrace(const QString& found, const QString& after = {});
void RaiseExpectedCloseBracket(const QString& found, const QString& after = {});
void RaiseExpectedSemicolon(const QString& found, const QString& after = {});
// The raiser of those above that names the symbol, or the symbol as it is.
void RaiseExpectedSymbol(char16_t symbol, const QString& found);
// An assignment stands where a condition should.
void RaiseConditionIsAssignment(const QString& after = {});
void RaiseStatementTooDeep(const QString& reached);
void RaiseExpressionTooComplex(const QString& reached);
void RaiseExpectingVariable(const QString& found);
void RaiseExpectingProperty(const QString& found);
void RaiseExpectingWritableProperty(const QString& found);
void RaiseUnexpected(const QString& found);
void RaiseUnexpectedAfter(const QString& found, const QString& after);
void RaiseReservedObjectName(const QString& name);
void RaiseSoundNotFound(const QString& sound);
void RaiseDuplicateFrameLabel(const QString& label);

// These add the kept error to the warning list and clear it. The prefix says what kind of script failed.
void ReportScriptError(const ScriptErrorPosition& position, const QString& prefix, const QString& text);
void ReportScriptErrorAtScript(const QString& prefix, const QString& scriptText);
void ReportScriptErrorAtExpanded(const QString& prefix, const QString& expandedText);
// The kept error at its place in the script, with neither prefix nor source line.
void ReportScriptErrorText(const QString& scriptText);
void ReportScriptErrorForStream(const QString& prefix, const CScriptTokenStream& stream);
// How many they have reported on this thread, which tells them from the other warnings of an export.
int CountReportedScriptErrors();

} // namespace zanvo
