#include "script/tree/Literals.h"

#include <numbers>

namespace zanvo {

QString CScript_Number::GetStaticType(const CScriptCodeContext*) const
{
    if (!GetValue().IsInteger())
        return ScriptType::Number;
    return GetValue().ToInt() < 0 ? ScriptType::Int : ScriptType::Uint;
}

bool CScript_Null::IsOfType(const CScriptCodeContext*, const QString& type) const
{
    return !IsNumericTypeName(type) && type != ScriptType::Boolean && type != ScriptType::Void;
}

bool CScript_Null::IsOfEitherType(const CScriptCodeContext* context, const QString& a, const QString& b) const
{
    return IsOfType(context, a) && IsOfType(context, b);
}

ScriptNode MakeMathConstant(QStringView name)
{
    using namespace std::numbers;
    constexpr std::pair<QStringView, double> kConstants[] = {
        {u"PI", pi},       {u"E", e},           {u"LN2", ln2},     {u"LN10", ln10},
        {u"LOG2E", log2e}, {u"LOG10E", log10e}, {u"SQRT2", sqrt2}, {u"SQRT1_2", sqrt2 / 2}};
    for (const auto& [word, value] : kConstants) {
        if (name == word)
            return std::make_shared<CScript_Number>(value);
    }
    return nullptr;
}

} // namespace zanvo
