#pragma once

#include "platform/names/ClipProperties.h"
#include "script/tree/Script.h"
#include "swf/Swf.h"
#include "swf/actions/Routine.h"

namespace zanvo {

inline const QString kPlayerVersionPath = QStringLiteral("/:$version");
// The version 4 clip that follows the mouse.
inline const QString kMouseClipPath = QStringLiteral("/_mse");
// A version 4 function leaves its result here and finds its arguments under the same name with an index.
inline const QString kCallResultPath = QStringLiteral("/:_");

// Steps of a routine that need nothing but the writer.
namespace routine {

// A call of one of the writer's operations.
template <class Result, class... Parameters, class... Arguments>
Routine Step(Result (CActionWriter::*operation)(Parameters...), Arguments... arguments)
{
    return Routine([=](CActionWriter& writer) { (writer.*operation)(arguments...); });
}

Routine Boolean(bool value);
Routine Null();
Routine Undefined();
// A value in its own kind; a live object goes as its text.
Routine Literal(const CZSValue& value);
Routine Variable(const QString& name);
Routine VariableName(const QString& name);
Routine PropertyNumber(int property);
Routine PropertyOf(const Routine& target, int property);
Routine OwnProperty(int property);
// Keeps the debugger from reporting names that the code reads although they may be undefined.
Routine Unwatched(const Routine& code);

// Fills registers only after every value has been computed, since computing one may use any register.
class RegisterLoads {
public:
    // Answers the step that reads the register.
    Routine Add(int number, const Routine& value);
    Routine Code() const { return {m_values, m_stores}; }

private:
    Routine m_values;
    Routine m_stores;
};

// Puts the values in registers 0, 1 and so on.
Routine Load(std::initializer_list<Routine> values);

} // namespace routine

// Spells the code of syntax nodes as steps of a routine. A node is compiled when its step is written.
class ScriptCoder {
public:
    explicit ScriptCoder(CScriptCodeContext& run) : context(run), swf(*run.swf) {}

    CScriptCodeContext& context;
    CSwf& swf;

    // Writes the code, which leaves that many values on the stack, and answers the number of records it began.
    int Write(const Routine& code, int values = 1) const;
    // For code that leaves a value just when one is wanted.
    int WriteAsWanted(const Routine& code) const { return Write(code, context.wantValue ? 1 : 0); }
    Routine IfWanted(const Routine& code) const { return context.wantValue ? code : Routine(); }

    bool IsVersion4() const { return context.TargetsVersionBelow(5); }
    bool SameName(QStringView a, QStringView b) const { return ScriptNamesEqualIn(a, b, &context); }
    bool IsNumeric(const ScriptNode& node) const { return IsNumericTypeName(node->GetStaticType(&context)); }
    bool IsText(const ScriptNode& node) const { return node->GetStaticType(&context) == ScriptType::String; }
    std::optional<CZSValue> Constant(const ScriptNode& node) const;
    std::optional<double> ConstantNumber(const ScriptNode& node) const;
    std::optional<QString> ConstantText(const ScriptNode& node) const;

    // A null node has no code.
    Routine Value(const ScriptNode& node) const { return Request(node, &CScript::EmitValue); }
    Routine Statement(const ScriptNode& node) const { return Request(node, &CScript::EmitStatement); }
    Routine Negated(const ScriptNode& node) const { return Request(node, &CScript::EmitNegatedValue); }
    Routine TargetString(const ScriptNode& node) const { return Request(node, &CScript::EmitTargetString); }
    Routine TargetPathValue(const ScriptNode& node) const { return Request(node, &CScript::EmitTargetPathValue); }
    Routine TargetValue(const ScriptNode& node) const { return Request(node, &CScript::EmitTargetValue); }
    Routine AsWanted(const ScriptNode& node) const { return context.wantValue ? Value(node) : Statement(node); }
    // What is left of an operand whose value turns out not to matter.
    Routine Effects(const ScriptNode& node) const { return node->IsSideEffectFree() ? Routine() : Statement(node); }

    // One of the operations of a node that no handle holds.
    template <class Node, class Operation, class... Arguments>
    Routine Own(const Node& node, Operation operation, Arguments... arguments) const
    {
        return Routine([&node, operation, run = &context, arguments...](CActionWriter&) {
            std::invoke(operation, node, *run, arguments...);
        });
    }
    Routine GetReference(const ScriptNode& place) const { return Request(place, &CScript::EmitGetReference); }
    Routine Fetch(const ScriptNode& place) const;
    Routine Store(const ScriptNode& place, const Routine& value) const;
    Routine Delete(const ScriptNode& place) const;

    // Version 4 names a clip by its path where that is known; empty otherwise and in later versions.
    QString KnownPath(const ScriptNode& clip) const;
    // The version 4 designator "clip:name" of a variable or a frame.
    Routine NameInClip(const ScriptNode& clip, const QString& name) const;
    Routine NameInClip(const ScriptNode& clip, const Routine& name) const;
    // The absolute path of the clip with a relative one appended.
    Routine PathUnder(const ScriptNode& clip, const QString& relative) const;

    // Computes the operands where the script stands and runs the code with the clip as the current target.
    Routine Switched(const ScriptNode& clip, const Routine& operands, const Routine& code) const;
    // The same for code that leaves a value.
    Routine SwitchedValue(const ScriptNode& clip, const Routine& operands, const Routine& code) const;

private:
    template <class Result>
    Routine Request(const ScriptNode& node, Result (CScript::*operation)(CScriptCodeContext&) const) const
    {
        if (!node)
            return {};
        return Routine([node, operation, run = &context](CActionWriter&) { std::invoke(operation, *node, *run); });
    }
    Routine Switch(const ScriptNode& clip, const Routine& operands, const Routine& code, bool hasValue) const;
};

// object.member, or the member alone without an object.
ScriptNode Qualify(const ScriptNode& object, const ScriptNode& member);
// An expression that reads a register.
ScriptNode MakeRegisterNode(int number);
// A version 4 target path ready for a variable name to follow it: it ends in exactly one colon.
QString EnsureTrailingColon(const QString& path);
// The version 4 designator "path:name" of a variable; the name alone in the current clip.
QString NameInPath(const QString& path, const QString& name);

} // namespace zanvo
