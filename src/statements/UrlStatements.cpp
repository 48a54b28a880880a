#include "statements/UrlStatements.h"

#include "script/ScriptEvaluation.h"
#include "statements/StatementRecord.h"

namespace zanvo {

namespace {

using Values = std::initializer_list<StatementValue*>;

QString MethodArgument(SendMethod method, QChar quote)
{
    if (method != SendMethod::Get && method != SendMethod::Post)
        return {};
    return u',' + (quote + QString(method == SendMethod::Get ? "GET" : "POST") + quote);
}

// Old records have the plain texts of all values first and, from version 2, their expressions and flags.
class OldValues {
public:
    OldValues(const StatementRecord& record, Values values) : m_record(record)
    {
        for (StatementValue* value : values)
            record.Text(value->text, 1);
    }

    void LoadFlags(Values values) const
    {
        for (StatementValue* value : values)
            m_record.Flag(value->isExpression, 2);
    }

    void LoadExpressions(Values values, int operatorsBelow)
    {
        for (StatementValue* value : values) {
            QString& expression = m_expressions.emplace_back(value, QString()).second;
            m_record.Text(expression, 2, {operatorsBelow, std::numeric_limits<int>::max()});
        }
    }

    void Choose() const
    {
        for (const auto& [value, expression] : m_expressions) {
            if (value->isExpression)
                value->text = expression;
        }
    }

private:
    const StatementRecord& m_record;
    std::vector<std::pair<StatementValue*, QString>> m_expressions;
};

// The record of a statement of version 4 that is nothing but values.
void SerializeValues(const StatementRecord& record, Values values, bool oldFlagsComeFirst)
{
    if (record.Has(4)) {
        for (StatementValue* value : values)
            record.Value(*value);
        return;
    }
    OldValues old(record, values);
    if (oldFlagsComeFirst)
        old.LoadFlags(values);
    old.LoadExpressions(values, 3);
    if (!oldFlagsComeFirst)
        old.LoadFlags(values);
    old.Choose();
}

} // namespace

ZANVO_SERIAL_CLASS(CActionGotoURL, 5);
ZANVO_SERIAL_CLASS(CActionFSCommand, 4);
ZANVO_SERIAL_CLASS(CActionJavascript, 4);
ZANVO_SERIAL_CLASS(CActionMailto, 4);
ZANVO_SERIAL_CLASS(CActionLoadMovie, 5);
ZANVO_SERIAL_CLASS(CActionUnloadMovie, 2);

void CActionGotoURL::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    if (record.Has(5)) {
        record.Value(url);
        record.Value(window);
    } else {
        OldValues old(record, {&url, &window});
        old.LoadExpressions({&window, &url}, 4);
        old.LoadFlags({&window, &url});
        old.Choose();
    }
    if (record.Has(3))
        ar.Int(method);
}

QString CActionGotoURL::GetScriptText() const
{
    const QString rest = window.ToScript() + MethodArgument(method, u'"');
    return "getURL(" + url.ToScript() + (rest.isEmpty() ? rest : u',' + rest) + ");";
}

void CActionFSCommand::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    SerializeValues(RecordOf(ar, *this), {&command, &argument}, true);
}

QString CActionFSCommand::GetScriptText() const
{
    const bool hasArgument = !argument.text.isEmpty() && argument.ToScript() != u"\"\"";
    return "fscommand(" + command.ToScript() + (hasArgument ? u',' + argument.ToScript() : QString()) + ");";
}

void CActionJavascript::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    SerializeValues(RecordOf(ar, *this), {&script}, true);
}

void CActionMailto::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    SerializeValues(RecordOf(ar, *this), {&recipient, &copy, &subject, &body}, false);
}

QString CActionMailto::GetScriptText() const
{
    QStringList arguments;
    for (const StatementValue* value : {&recipient, &copy, &subject, &body})
        arguments.append(value->text.isEmpty() ? "\"\"" : value->ToScript());
    return "mailTo(" + arguments.join(u',') + ");";
}

void CActionLoadMovie::Serialize(CArchive& ar)
{
    CActionGotoURL::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    if (record.Has(1, 2)) {
        const int number = ar.ReadInt();
        level = number < 0 ? QString() : QString::number(number);
    }
    record.Text(level, 3, {.operatorsBelow = 4, .syntaxBelow = 5});
    record.Flag(loadVariables, 2);
}

bool CActionLoadMovie::IsLevelForm() const
{
    return !level.isEmpty() && EvaluateConstantInt(level).value_or(0) >= 0;
}

int CActionLoadMovie::GetCommand() const
{
    if (loadVariables)
        return IsLevelForm() ? kInsertLoadVariablesIntoLevel : kInsertLoadVariables;
    return IsLevelForm() ? kInsertLoadMovieIntoLevel : kInsertLoadMovie;
}

QString CActionLoadMovie::GetScriptText() const
{
    const QString verb = loadVariables ? "loadVariables" : "loadMovie";
    const QString call = IsLevelForm() ? verb + "Num(" + url.ToScript() + u',' + level
                                       : GetTargetPrefix() + verb + u'(' + url.ToScript();
    return call + MethodArgument(method, u'\'') + ");";
}

void CActionUnloadMovie::Serialize(CArchive& ar)
{
    CActionLoadMovie::Serialize(ar);
    if (const auto record = RecordOf(ar, *this); record.Has(1, 1))
        ar.ReadInt();
}

QString CActionUnloadMovie::GetScriptText() const
{
    return IsLevelForm() ? "unloadMovieNum(" + level + ");" : GetTargetPrefix() + "unloadMovie();";
}

} // namespace zanvo
