#pragma once

#include "script/tree/Script.h"

#include <span>

namespace zanvo {

// The operands of a call that the editor computes by itself, already checked and evaluated.
struct BuiltinCall {
    const CScript& node;
    CScriptCodeContext& context;
    ScriptArguments values;

    int Count() const { return static_cast<int>(values.size()); }
    double Number(int index) const { return values[index].ToNumber(); }
    int Int(int index) const { return values[index].ToInt(); }
    int IntOr(int index, int absent) const { return index < Count() ? Int(index) : absent; }
    QString Text(int index) const { return values[index].ToString(); }
    // A step's result as a movie keeps it, to 15 digits, for the next step to work on.
    double Kept(double number) const { return KeptByMovie(number, context).ToNumber(); }
    // Before version 6 a movie's texts are bytes of the ANSI code page.
    bool UsesCodePage() const { return context.TargetsVersionBelow(6); }
    // Marks the run as failed at the call; the message is raised beside it.
    void Failed() const { node.Failed(context); }
};

enum class BuiltinTarget {
    Ignored,      // Math.sin(x) is sin(x)
    FirstOperand, // s.charAt(1) is charAt(s, 1)
    Routine,      // as FirstOperand, but a movie runs code written for it rather than a method of the text
    Required,     // as FirstOperand, but only for the method form
};

// A function that the editor computes by itself.
struct BuiltinFunction {
    QStringView name;
    // A letter for each operand: n a number, s a text, v anything. Capitals are optional; "*" repeats the last.
    std::string_view operands;
    CZSValue (*compute)(const BuiltinCall& call);
    BuiltinTarget target = BuiltinTarget::Ignored;
};

std::span<const BuiltinFunction> GetMathFunctions();
// True when a movie computes the Math function with its own number actions, not with the Math object, and so reads
// the operands as those actions do.
bool IsComputedByActions(const BuiltinFunction& function, const ScriptArguments& values);
std::span<const BuiltinFunction> GetStringFunctions();
std::span<const BuiltinFunction> GetConversionFunctions();

// The raiser of the message that the operands earn against a pattern such as BuiltinFunction::operands, if any.
using MisfitRaiser = void (*)(const QString& function);
MisfitRaiser FindMisfit(std::string_view pattern, const ScriptNodes& operands, const CScriptCodeContext& context);

// Nothing when the name is not one of those functions. `target` may be null.
std::optional<CZSValue> EvaluateBuiltinCall(const CScript& call, const ScriptNode& target, const ScriptNodes& arguments,
                                            CScriptCodeContext& context);

// True when constant arguments make the result constant, and the movie computes the value that the editor does.
bool IsPureBuiltin(const QString& name, int argumentCount, const CScriptCodeContext* context);
// Empty when the name tells nothing.
QString GetBuiltinResultType(const QString& name, const CScriptCodeContext* context);

} // namespace zanvo
