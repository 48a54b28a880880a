/*
 * Reads the fields of one class's stored part, where the record's version decides which fields are
 * present and which conversions of old script their expressions still need.
 */
#include "statements/StatementRecord.h"

#include "model/DocObj.h"
#include "statements/OldScripts.h"

namespace zanvo {

void StatementRecord::Text(QString& text, int first, Conversions conversions) const
{
    if (Has(first))
        m_ar.String(text);
    // Runs even when the record lacks the text, so the value the caller passed in is converted
    // too.
    Convert(text, conversions);
}

void StatementRecord::Flag(bool& flag, int first) const
{
    if (Has(first))
        m_ar.Int(flag);
}

void StatementRecord::Value(StatementValue& value) const
{
    m_ar.Int(value.isExpression);
    m_ar.String(value.text);
}

void StatementRecord::Convert(QString& text, Conversions conversions) const
{
    if (m_version < conversions.operatorsBelow)
        text = ConvertOldOperators(text, GetChangeReport());
    if (m_version < conversions.syntaxBelow)
        text = ConvertOldExpressionSyntax(text, GetChangeReport());
}

ChangeReport* StatementRecord::GetChangeReport() const
{
    CDocObj* movie = GetArchiveDocObj(m_ar);
    return movie ? &movie->GetChangeReport() : nullptr;
}

} // namespace zanvo
