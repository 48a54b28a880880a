/*
 * Computes properties from expression texts on first read and then serves the stored result.
 * GetProperty looks in the property table, falls back to the text, evaluates it with this object
 * as the only place for names, and writes the value into the table. A changed expression therefore
 * shows only after DropExpressionValues has removed the old value.
 */
#include "script/objects/ZSObjectWithExpressions.h"

#include "platform/Archive.h"
#include "script/ScriptErrors.h"
#include "script/objects/ZSScope.h"

namespace zanvo {

bool CZSObjectWithExpressions::GetProperty(const QString& name, CZSValue& value, bool ownOnly)
{
    if (CZSObjectBase::GetProperty(name, value, ownOnly))
        return true;
    const QString key = NormalizeName(name);
    const QString* text = m_expressions.Find(key);
    if (!text)
        return false;
    // The text is copied because the evaluation may change m_expressions while the text is still
    // in use.
    value = Compute(key, QString(*text));
    SetProperty(key, value);
    return true;
}

CZSValue CZSObjectWithExpressions::Compute(const QString& name, const QString& text)
{
    // With a given as b + 1 and b as a + 1, reading a computes b, which asks for a again and ends
    // here.
    if (m_beingComputed.contains(name)) {
        RaiseScriptError(IDS_SCRIPT_CIRCULAR_EXPRESSION, name);
        ReportScriptErrorAtScript(IDS_SCRIPT_IN_EXPRESSION, text);
        return {};
    }
    CZSScope scope;
    scope.SetThis(shared_from_this());
    m_beingComputed.append(name);
    CZSValue value = scope.EvaluateExpression(text);
    m_beingComputed.removeLast();
    return value;
}

QString CZSObjectWithExpressions::GetExpression(const QString& name) const
{
    const QString* text = m_expressions.Find(NormalizeName(name));
    return text ? *text : QString();
}

void CZSObjectWithExpressions::SetExpression(const QString& name, const QString& text)
{
    if (text.isEmpty())
        RemoveExpression(name);
    else
        m_expressions.Set(NormalizeName(name), text);
}

void CZSObjectWithExpressions::DropExpressionValues()
{
    // Not forced, so a value marked as not deletable stays.
    for (const QString& name : m_expressions.Names())
        DeleteProperty(name);
}

void CZSObjectWithExpressions::StoreExpressions(CArchive& archive) const
{
    if (!archive.IsStoring())
        return;
    archive.WriteInt(m_expressions.Count());
    for (const QString& name : m_expressions.Names())
        archive << name << *m_expressions.Find(name);
}

void CZSObjectWithExpressions::LoadExpressions(CArchive& archive)
{
    if (!archive.IsLoading())
        return;
    m_expressions.Clear();
    for (int left = archive.CheckCount(archive.ReadInt()); left > 0; --left) {
        // Read in a statement of its own, because the order of two reads among the arguments of
        // one call is unspecified.
        const QString name = archive.ReadString();
        m_expressions.Set(name, archive.ReadString());
    }
}

} // namespace zanvo
