/*
 * Links an effect's parameters to script expressions. Evaluation first publishes the duration, the
 * custom parameters and the plain parameter values to a script object, then reads the results of
 * expressions back into the parameters. The script object is made on demand and kept with the
 * effect.
 */
#include "effects/EffectObj.h"
#include "effects/ParameterTable.h"
#include "script/objects/ZSGlobal.h"
#include "script/objects/ZSObjectWithExpressions.h"

#include <algorithm>

namespace zanvo {

// Creates the object on first use even though the method is const; GetExpression below only looks
// and creates nothing.
CZSObjectWithExpressions& CEffectObj::GetExpressions() const
{
    if (!m_expressions)
        m_expressions = MakeScriptObject<CZSObjectWithExpressions>(CZSGlobal::GetGlobal().get());
    return *m_expressions;
}

QString CEffectObj::GetExpression(const QString& key) const
{
    return m_expressions ? m_expressions->GetExpression(key) : QString();
}

bool CEffectObj::HasSameParameters(const CEffectObj& other) const
{
    // Listing changes nothing.
    const auto tableOf = [](const CEffectObj& effect) { return ParameterTable::Of(const_cast<CEffectObj&>(effect)); };
    // Containment is checked in both directions, because an expression that only the other effect
    // has would not show up among the names of this one.
    const auto isContainedIn = [](const CEffectObj& a, const CEffectObj& b) {
        return !a.m_expressions || std::ranges::all_of(a.m_expressions->GetExpressionNames(), [&](const QString& key) {
            return a.GetExpression(key) == b.GetExpression(key);
        });
    };
    return tableOf(*this).HasSameValues(tableOf(other)) && isContainedIn(*this, other) && isContainedIn(other, *this);
}

void CEffectObj::EvaluateExpressions()
{
    // Nothing would read what is published.
    if (!m_expressions && m_settings.customParameters.empty())
        return;
    // Publishing has to come first, since an expression may use the duration or another parameter,
    // and the read would otherwise see values from an earlier evaluation.
    PublishScriptProperties();
    ReadScriptProperties();
}

void CEffectObj::PublishScriptProperties()
{
    PublishBaseProperties();
    Publish(ParameterTable::Of(*this));
}

void CEffectObj::PublishBaseProperties()
{
    CZSObjectWithExpressions& object = GetExpressions();
    // Old properties are cleared before anything is set, so none outlives the parameter it came
    // from.
    object.RemoveAllProperties();
    object.SetProperty(QStringLiteral("_eduration"), GetDuration());
    // A row without a value removes the expression of its name; of two rows of one name the later wins.
    for (const CustomParameter& parameter : m_settings.customParameters)
        object.SetExpression(parameter.name, parameter.valueText);
}

void CEffectObj::ReadScriptProperties()
{
    ReadBack(ParameterTable::Of(*this));
}

void CEffectObj::Publish(const ParameterTable& parameters) const
{
    CZSObjectWithExpressions& object = GetExpressions();
    for (const EffectParameter& parameter : parameters) {
        // A parameter with an expression is left out so that its stored value does not take the
        // place of the expression. The expressions of custom parameters therefore have to be set
        // before this runs.
        if (parameter.published && !object.HasExpression(parameter.key))
            object.SetProperty(parameter.key, parameter.GetScriptValue());
    }
}

void CEffectObj::ReadBack(const ParameterTable& parameters) const
{
    CZSObjectWithExpressions& object = GetExpressions();
    for (const EffectParameter& parameter : parameters) {
        // The counterpart of Publish: only parameters driven by an expression are written. If a
        // width has an expression and a height has none, the width receives the result and the
        // height keeps its value.
        if (parameter.published && object.HasExpression(parameter.key))
            parameter.SetScriptValue(object.Get(parameter.key));
    }
}

} // namespace zanvo
