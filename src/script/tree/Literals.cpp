#include "script/tree/Literals.h"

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

namespace {

template <class Constant>
ScriptNode Make()
{
    return std::make_shared<Constant>();
}

} // namespace

ScriptNode MakeMathConstant(QStringView name)
{
    constexpr std::pair<QStringView, ScriptNode (*)()> kConstants[] = {
        {u"PI", Make<CScript_PI>},       {u"E", Make<CScript_E>},
        {u"LN2", Make<CScript_LN2>},     {u"LN10", Make<CScript_LN10>},
        {u"LOG2E", Make<CScript_LOG2E>}, {u"LOG10E", Make<CScript_LOG10E>},
        {u"SQRT2", Make<CScript_SQRT2>}, {u"SQRT1_2", Make<CScript_SQRT1_2>}};
    for (const auto& [word, make] : kConstants) {
        if (name == word)
            return make();
    }
    return nullptr;
}

} // namespace zanvo
