#pragma once

#include "script/objects/ZSObjectBase.h"

namespace zanvo {

// An object whose properties may be given as expressions over each other, computed when first read.
class CZSObjectWithExpressions : public CZSObjectBase {
public:
    using CZSObjectBase::CZSObjectBase;

    bool GetProperty(const QString& name, CZSValue& value, bool ownOnly = false) override;

    QString GetExpression(const QString& name) const;
    bool HasExpression(const QString& name) const { return !GetExpression(name).isEmpty(); }
    QStringList GetExpressionNames() const { return m_expressions.Names(); }
    // An empty text removes the expression.
    void SetExpression(const QString& name, const QString& text);
    void RemoveExpression(const QString& name) { m_expressions.Remove(NormalizeName(name)); }
    void RemoveAllExpressions() { m_expressions.Clear(); }
    bool HasAnyExpression() const { return m_expressions.Count() > 0; }
    // Makes the next read of each expression compute it again.
    void DropExpressionValues();

    void StoreExpressions(CArchive& archive) const;
    void LoadExpressions(CArchive& archive);

private:
    CZSValue Compute(const QString& name, const QString& text);

    BucketMap<QString> m_expressions;
    QStringList m_beingComputed;
};

} // namespace zanvo
