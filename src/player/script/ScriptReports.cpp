#include "player/Player.h"
#include "player/script/ScriptEngine.h"
#include "player/script/Variables.h"

namespace zanvo {
namespace {

ScriptProblem WrongTypeProblem(ValueType type)
{
    switch (type) {
    case ValueType::Number:
    case ValueType::Integer: return ScriptProblem::NumberHasNoMember;
    case ValueType::Null: return ScriptProblem::NullLeftOfDot;
    case ValueType::Undefined: return ScriptProblem::UndefinedLeftOfDot;
    case ValueType::Boolean: return ScriptProblem::BooleanHasNoMember;
    case ValueType::String: break;
    }
    return ScriptProblem::StringHasNoMember;
}

} // namespace

QString ScriptEngine::ReferencedFrom(const PlacedObject* clip) const
{
    return clip ? ToWide(clip->TargetPathText()) : QString();
}

void ScriptEngine::ReportPlayerWarning(const PlacedObject* clip, ScriptProblem problem, const QByteArray& subject)
{
    m_player.Host().ReportScriptWarning(MakeScriptWarning(problem, ToWide(subject), ReferencedFrom(clip)));
}

void ScriptEngine::ReportWarning(const PlacedObject* clip, const QString& text)
{
    m_player.Host().ReportScriptWarning({.subject = text, .referencedFrom = ReferencedFrom(clip)});
}

void ScriptEngine::ReportMissingTarget(PlacedObject* clip, const QByteArray& path)
{
    const QString origin = ReferencedFrom(clip);
    QByteArray asVariable = path;
    if (const qsizetype slash = path.lastIndexOf('/'); slash >= 0)
        asVariable.replace(slash, 1, slash == 0 ? "/:" : ":");
    const bool isVariable = clip && GetVariable(*this, clip, asVariable, {.quiet = true});
    m_player.Host().ReportScriptWarning(MakeTargetNotFound(ToWide(PlainText(path)), isVariable, origin));
}

void ScriptEngine::ReportWrongTypeMember(const PlacedObject* clip, ValueType type, const QByteArray& name)
{
    ReportPlayerWarning(clip, WrongTypeProblem(type), name);
}

void ScriptEngine::ShowPlayerMessage(const QString& text)
{
    m_player.Host().ShowPlayerMessage(text, false);
}

void ScriptEngine::TraceActionLine(const QString& text)
{
    ShowPlayerMessage(QLatin1String("::") + text);
}

QString ScriptEngine::ListStack()
{
    QString listing;
    for (auto value = m_stack.rbegin(); value != m_stack.rend(); ++value) {
        listing += QLatin1String(value == m_stack.rbegin() ? " -> " : ", ");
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
