#include "script/builtins/BuiltinCall.h"

namespace zanvo {

namespace {

const BuiltinFunction* FindFunction(const QString& name, bool hasTarget, const CScriptCodeContext& context)
{
    for (const auto functions : {GetMathFunctions(), GetStringFunctions(), GetConversionFunctions()}) {
        for (const BuiltinFunction& function : functions) {
            if (ScriptNamesEqualIn(name, function.name, &context) &&
                (hasTarget || function.target != BuiltinTarget::Required))
                return &function;
        }
    }
    return nullptr;
}

bool IsIn(std::span<const BuiltinFunction> functions, const BuiltinFunction& function)
{
    return &function >= functions.data() && &function < functions.data() + functions.size();
}

// Reads undefined and null as a movie's player does: version 4 has neither and reads an empty text; from version 5 a
// method of a text called on either gives nothing and the Math object takes them for NaN, while the number actions
// read them as any operand; from version 7 undefined is the text "undefined" wherever a text or number is read from
// it. False when the call gives nothing.
bool ReadAbsentValues(const BuiltinFunction& function, const CScriptCodeContext& context, ScriptArguments& values)
{
    constexpr int kNaNVersion = 5;
    constexpr int kTextVersion = 7;
    const auto isAbsent = [](const CZSValue& value) { return value.IsUndefined() || value.IsNullObject(); };
    if (context.version <= 0)
        return true;
    if (context.TargetsVersionBelow(kNaNVersion)) {
        std::ranges::replace_if(values, isAbsent, CZSValue(QString()));
        return true;
    }
    const bool isMethod = function.target == BuiltinTarget::FirstOperand || function.target == BuiltinTarget::Required;
    if (isMethod && !values.empty() && isAbsent(values.front()))
        return false;
    const bool isMath = IsIn(GetMathFunctions(), function);
    if (isMath && IsComputedByActions(function, values)) {
        for (CZSValue& value : values)
            value = ReadOperandFor(value, false, context);
        return true;
    }
    const bool readsText = !isMath && !context.TargetsVersionBelow(kTextVersion) && function.name != u"Boolean" &&
                           function.name != u"parseInt";
    // Max and min tell an absent value from NaN themselves.
    const bool keepsAbsent = function.name == u"max" || function.name == u"min";
    for (CZSValue& value : values) {
        if (isMath && !keepsAbsent && isAbsent(value))
            value = std::numeric_limits<double>::quiet_NaN();
        else if (readsText && value.IsUndefined())
            value = QStringLiteral("undefined");
    }
    return true;
}

} // namespace

MisfitRaiser FindMisfit(std::string_view pattern, const ScriptNodes& operands, const CScriptCodeContext& context)
{
    const bool repeats = pattern.ends_with('*');
    pattern.remove_suffix(repeats ? 1 : 0);
    const auto required = std::ranges::count_if(pattern, [](char kind) { return kind >= 'a'; });
    if (std::ssize(operands) < required || (!repeats && operands.size() > pattern.size()))
        return RaiseWrongArgumentCount;
    for (std::size_t index = 0; index < operands.size(); ++index) {
        const char kind = pattern[std::min(index, pattern.size() - 1)];
        if ((kind == 'n' || kind == 'N') && !operands[index]->CanBeNumber(&context))
            return RaiseExpectingNumber;
        if (kind == 's' && !operands[index]->CanBeString(&context))
            return RaiseExpectingString;
    }
    return nullptr;
}

std::optional<CZSValue> EvaluateBuiltinCall(const CScript& node, const ScriptNode& target, const ScriptNodes& arguments,
                                            CScriptCodeContext& context)
{
    const BuiltinFunction* function = FindFunction(node.GetCalleeName(), target != nullptr, context);
    if (!function)
        return std::nullopt;
    ScriptNodes operands = arguments;
    if (target && function->target != BuiltinTarget::Ignored)
        operands.insert(operands.begin(), target);

    BuiltinCall call{node, context};
    if (const MisfitRaiser misfit = FindMisfit(function->operands, operands, context)) {
        misfit(node.GetCalleeName());
        call.Failed();
        return CZSValue();
    }
    for (const ScriptNode& operand : operands)
        call.values.push_back(operand->Evaluate(context));
    if (!ReadAbsentValues(*function, context, call.values))
        return CZSValue();
    return function->compute(call);
}

} // namespace zanvo
