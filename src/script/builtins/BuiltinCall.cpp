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

} // namespace

const ResString* FindMisfit(std::string_view pattern, const ScriptNodes& operands, const CScriptCodeContext& context)
{
    const bool repeats = pattern.ends_with('*');
    pattern.remove_suffix(repeats ? 1 : 0);
    const auto required = std::ranges::count_if(pattern, [](char kind) { return kind >= 'a'; });
    if (std::ssize(operands) < required || (!repeats && operands.size() > pattern.size()))
        return &IDS_SCRIPT_WRONG_ARGUMENT_COUNT;
    for (std::size_t index = 0; index < operands.size(); ++index) {
        const char kind = pattern[std::min(index, pattern.size() - 1)];
        if ((kind == 'n' || kind == 'N') && !operands[index]->CanBeNumber(&context))
            return &IDS_SCRIPT_EXPECTING_NUMBER;
        if (kind == 's' && !operands[index]->CanBeString(&context))
            return &IDS_SCRIPT_EXPECTING_STRING;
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
    if (const ResString* misfit = FindMisfit(function->operands, operands, context)) {
        call.Fail(*misfit);
        return CZSValue();
    }
    for (const ScriptNode& operand : operands)
        call.values.push_back(operand->Evaluate(context));
    return function->compute(call);
}

} // namespace zanvo
