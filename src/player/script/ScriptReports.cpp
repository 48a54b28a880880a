/*
 * Passes the warnings, trace lines and messages of running scripts to the player's host. Most
 * reports give a ScriptProblem number, the offending name and a countAsError flag to
 * ReportWarningFromBytes, which widens the name; ReportPlayerWarning then adds the path of the
 * clip and calls the host. ReportLoadedVersionTooHigh formats its own text and joins at that
 * second step, while ReportMissingTarget builds another kind of warning and calls the host itself.
 * ListStack only returns text to its caller.
 */
#include "player/Player.h"
#include "player/script/ScriptEngine.h"
#include "player/script/Variables.h"

namespace zanvo {

QString ScriptEngine::ReferencedFrom(const PlacedObject* clip) const
{
    // Without a clip the origin stays empty, so a report can be made when no clip is known.
    return clip ? ToWide(clip->TargetPathText()) : QString();
}

void ScriptEngine::ReportPlayerWarning(const PlacedObject* clip, int messageId, const QString& subject,
                                       bool countAsError)
{
    m_player.Host().ReportScriptWarning({.messageId = messageId,
                                         .subject = subject,
                                         .referencedFrom = ReferencedFrom(clip),
                                         .countAsError = countAsError});
}

void ScriptEngine::ReportWarningFromBytes(const PlacedObject* clip, int messageId, const QByteArray& subject,
                                          bool countAsError)
{
    ReportPlayerWarning(clip, messageId, ToWide(subject), countAsError);
}

void ScriptEngine::ReportUnknownClass(const PlacedObject* clip, const QByteArray& name)
{
    // The last argument is countAsError. Each report fixes it here, so callers cannot choose it.
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::UnknownClass), name, true);
}

void ScriptEngine::ReportUnknownFunction(const PlacedObject* clip, const QByteArray& name)
{
    // Not counted as an error, unlike an unknown class.
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::UnknownFunction), name, false);
}

void ScriptEngine::ReportCannotLoadMovie(const PlacedObject* clip, const QByteArray& url)
{
    // A failed load is reported but not counted as an error.
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::CannotLoadMovie), url, false);
}

void ScriptEngine::ReportNotFound(const PlacedObject* clip, const QByteArray& name)
{
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::NotFound), name, true);
}

void ScriptEngine::ReportNameClash(const PlacedObject* clip, const QByteArray& name)
{
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::NameClash), name, true);
}

void ScriptEngine::ReportFrameLabelInIfLoaded(const PlacedObject* clip, const QByteArray& label)
{
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::FrameLabelInIfLoaded), label, true);
}

void ScriptEngine::ReportBadRadix(const PlacedObject* clip, const QByteArray& function)
{
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::BadRadix), function, true);
}

void ScriptEngine::ReportBadArgumentValue(const PlacedObject* clip, const QByteArray& function)
{
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::BadArgumentValue), function, true);
}

void ScriptEngine::ReportBooleanHasNoMember(const PlacedObject* clip, const QByteArray& member)
{
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::BooleanHasNoMember), member, true);
}

void ScriptEngine::ReportNullLeftOfDot(const PlacedObject* clip, const QByteArray& member)
{
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::NullLeftOfDot), member, true);
}

void ScriptEngine::ReportNumberHasNoMember(const PlacedObject* clip, const QByteArray& member)
{
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::NumberHasNoMember), member, true);
}

void ScriptEngine::ReportStringHasNoMember(const PlacedObject* clip, const QByteArray& member)
{
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::StringHasNoMember), member, true);
}

void ScriptEngine::ReportUndefinedLeftOfDot(const PlacedObject* clip, const QByteArray& member)
{
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::UndefinedLeftOfDot), member, true);
}

void ScriptEngine::ReportRecursionLimit(const PlacedObject* clip, const QByteArray& function)
{
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::RecursionLimit), function, true);
}

void ScriptEngine::ReportUrlLeadingSpaces(const PlacedObject* clip, const QByteArray& url)
{
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::UrlLeadingSpaces), url, true);
}

void ScriptEngine::ReportNotSupportedInPlayer(const PlacedObject* clip, const QByteArray& feature)
{
    // Like an unknown function, an unsupported feature is reported without being counted as an
    // error.
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::NotSupportedInPlayer), feature, false);
}

void ScriptEngine::ReportTooManyArguments(const PlacedObject* clip, const QByteArray& function)
{
    ReportWarningFromBytes(clip, static_cast<int>(ScriptProblem::TooManyArguments), function, true);
}

void ScriptEngine::ReportLoadedVersionTooHigh(const PlacedObject* clip, const QByteArray& url, int playingVersion,
                                              int loadedVersion)
{
    // The warning has a single subject field, so the URL and both versions are formatted into one
    // text, which is passed with message id 0.
    ReportPlayerWarning(clip, 0, FormatLoadedVersionTooHigh(ToWide(url), playingVersion, loadedVersion), true);
}

void ScriptEngine::ReportMissingTarget(PlacedObject* clip, const QByteArray& path)
{
    // Taken before the variable lookup, which may run a getter that removes the clip.
    const QString origin = ReferencedFrom(clip);
    QByteArray asVariable = path;
    // Rewrites the last slash so that the final name is read as a variable of the clip before it:
    // "/a/b" becomes "/a:b", and "/a" becomes "/:a" to keep the root. A path without a slash is
    // looked up as it stands.
    if (const qsizetype slash = path.lastIndexOf('/'); slash >= 0)
        asVariable.replace(slash, 1, slash == 0 ? "/:" : ":");
    // Tells the host whether the path names a variable although it leads to no target. The lookup
    // is quiet because this method makes the report itself. Without a clip there is nowhere to
    // look, and the answer is false.
    const bool isVariable = clip && GetVariable(*this, clip, asVariable, {.quiet = true});
    m_player.Host().ReportScriptWarning(MakeTargetNotFound(ToWide(PlainText(path)), isVariable, origin));
}

void ScriptEngine::ReportWrongTypeMember(const PlacedObject* clip, ValueType type, const QByteArray& name)
{
    // There is no default case: String, and a value outside the enumerators, end at the string
    // report after the switch. Both number types share one report.
    switch (type) {
    case ValueType::Number:
    case ValueType::Integer: return ReportNumberHasNoMember(clip, name);
    case ValueType::Null: return ReportNullLeftOfDot(clip, name);
    case ValueType::Undefined: return ReportUndefinedLeftOfDot(clip, name);
    case ValueType::Boolean: return ReportBooleanHasNoMember(clip, name);
    case ValueType::String: break;
    }
    ReportStringHasNoMember(clip, name);
}

void ScriptEngine::ShowPlayerMessage(const QString& text)
{
    m_player.Host().ShowPlayerMessage(text, false);
}

void ScriptEngine::TraceActionLine(const QString& text)
{
    // Does nothing unless action tracing is on; the "::" sets these lines apart from other
    // messages.
    if (m_tracesActions)
        ShowPlayerMessage(QLatin1String("::") + text);
}

QString ScriptEngine::ListStack()
{
    QString listing;
    // Goes from the top of the stack down. After pushing the number 1 and then the string a, the
    // listing is ' -> "a", 1'; an empty stack gives an empty text.
    for (auto value = m_stack.rbegin(); value != m_stack.rend(); ++value) {
        listing += QLatin1String(value == m_stack.rbegin() ? " -> " : ", ");
        // Null has an empty text, so these two types are spelled out. The quotes added to strings
        // keep the string "5" apart from the number 5.
        if (value->IsNullOrUndefined())
            listing += QLatin1String(value->type == ValueType::Null ? "NULL" : "undefined");
        else if (value->IsString())
            listing += u'"' + ToWide(PlainText(value->text)) + u'"';
        else
            listing += ToWide(value->text);
    }
    return listing;
}

} // namespace zanvo
