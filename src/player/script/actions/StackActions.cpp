/*
 * Implements the bytecode actions that push, pop and rearrange stack values, store registers, fill
 * the constant pool and branch. Inline data comes from context.operands, while values come from
 * the stack that other handlers leave behind. The pool filled by one action and the registers set
 * by another are shared through the context, so later pushes can refer to them by number.
 * AddStackActions ties the handlers to their action codes in a dialect.
 */
#include "player/script/ScriptContext.h"
#include "player/script/actions/Actions.h"

#include <bit>

namespace zanvo {
namespace {

void PushFloat(ScriptContext& context, double number)
{
    context.PushNumber(number);
    // The last %s of the format has no argument here, so TraceStack has to supply it itself; the
    // other stack traces rely on the same convention.
    context.TraceStack(u"push(%g)%s", number);
}

void PushRegister(ScriptContext& context, int number)
{
    // The range test must come first, since the operand byte can be as high as 255. A number out
    // of range and a register never set both push an empty string, not undefined.
    const bool isSet = number < ScriptContext::kRegisterCount && context.registers[number];
    context.Push(isSet ? *context.registers[number] : ScriptValue::String({}));
    context.TraceStack(u"push(reg=%d)%s", number);
}

void PushConstant(ScriptContext& context, int index)
{
    // An index past the end of the pool still pushes one value, so the stack depth does not depend
    // on the pool; only the trace text tells the cases apart.
    context.PushString(context.constants.value(index));
    context.TraceStack(index < context.constants.size() ? QStringView(u"push(const=%u)%s")
                                                        : QStringView(u"push(const=%u bad const pool ref)%s"),
                       index);
}

void PushItem(ScriptContext& context)
{
    SwfReader& operands = context.operands;
    // The type byte decides how many bytes follow. A type without a case pushes nothing, and the
    // loop in Push then takes the next byte as a new type.
    switch (PushType(operands.ReadU8())) {
    case PushType::String: {
        const QByteArray text = context.ReadText();
        context.PushString(text);
        return context.TraceStack(u"push(\"%s\")%s", text);
    }
    case PushType::Float: return PushFloat(context, std::bit_cast<float>(operands.ReadU32()));
    case PushType::Null: context.Push(ScriptValue::Null()); return context.TraceStack(u"push(Null)%s");
    case PushType::Undefined: context.Push({}); return context.TraceStack(u"push(undefined)%s");
    case PushType::Register: return PushRegister(context, operands.ReadU8());
    case PushType::Boolean: {
        const bool truth = operands.ReadU8() != 0;
        context.PushBoolean(truth);
        return context.TraceStack(u"push(%s)%s", truth ? "true" : "false");
    }
    case PushType::Double: {
        // The high word comes first.
        const uint64_t high = operands.ReadU32();
        // Reading the high word in its own statement fixes the order, which two reads inside one
        // expression would not. For example, 0x3FF00000 followed by 0 gives 1.0.
        return PushFloat(context, std::bit_cast<double>(high << 32 | operands.ReadU32()));
    }
    case PushType::Integer: {
        // The cast makes the word signed, so 0xFFFFFFFF is pushed as -1.
        const int number = int(operands.ReadU32());
        context.PushNumber(number);
        return context.TraceStack(u"push(%d)%s", number);
    }
    case PushType::Constant8: return PushConstant(context, operands.ReadU8());
    case PushType::Constant16: return PushConstant(context, operands.ReadU16());
    }
}

void Push(ScriptContext& context)
{
    // One action may carry several items. They are pushed in the order they are stored, so the
    // last one ends on top.
    while (!context.operands.AtEnd())
        PushItem(context);
}

void Pop(ScriptContext& context)
{
    context.TraceStack(u"pop %s%s", context.Pop());
}

void PushDuplicate(ScriptContext& context)
{
    const ScriptValue value = context.Pop();
    context.Push(value);
    context.Push(value);
    context.TraceStack(u"dup \"%s\"%s", value);
}

void StackSwap(ScriptContext& context)
{
    const ScriptValue b = context.Pop();
    const ScriptValue a = context.Pop();
    context.Push(b);
    context.Push(a);
    context.TraceStack(u"swap \"%s\",\"%s\"%s", a, b);
}

void StoreRegister(ScriptContext& context)
{
    const int number = context.operands.ReadU8();
    const ScriptValue value = context.Pop();
    context.Push(value);
    // The value has already gone back on the stack, so a register number out of range loses only
    // the store and not the value.
    if (number < ScriptContext::kRegisterCount)
        context.registers[number] = value;
    context.TraceStack(u"setRegister(reg=%d) \"%s\" ->%s", number, value);
}

void DefineConstants(ScriptContext& context)
{
    ConstantPool& constants = context.constants;
    // A new pool replaces the old one entirely. The loop also stops at the end of the operands, so
    // a count of 5 with only 3 texts present gives a pool of 3.
    constants.clear();
    for (int count = context.operands.ReadU16(); count > 0 && !context.operands.AtEnd(); --count)
        constants.append(context.ReadText());
    if (!context.engine.TracesStack())
        return;
    QString line = QStringLiteral("constants(");
    for (int index = 0; index < constants.size(); ++index)
        line += FormatText(u"%d:\"%s\"", index, context.engine.ToWide(constants[index]));
    context.engine.TraceActionLine(line + u')');
}

void Jump(ScriptContext& context)
{
    // The cast to 16 signed bits allows backward branches: 0xFFFB is an offset of -5.
    const int offset = int16_t(context.operands.ReadU16());
    context.Jump(offset);
    if (context.engine.TracesStack())
        context.engine.TraceActionLine(FormatText(u"branch(%d)", offset));
}

void If(ScriptContext& context)
{
    const double condition = context.PopNumber();
    // The offset is read even when the branch is not taken, because the trace shows it either way.
    const int offset = int16_t(context.operands.ReadU16());
    if (condition != 0)
        context.Jump(offset);
    if (context.engine.TracesStack())
        context.engine.TraceActionLine(FormatText(u"branchIfTrue(skip=%d) %g", offset, condition));
}

} // namespace

void AddStackActions(ScriptDialect& dialect)
{
    dialect.SetActions({
        {ActionCode::Push, Push},
        {ActionCode::Pop, Pop},
        {ActionCode::PushDuplicate, PushDuplicate},
        {ActionCode::StackSwap, StackSwap},
        {ActionCode::StoreRegister, StoreRegister},
        {ActionCode::ConstantPool, DefineConstants},
        {ActionCode::Jump, Jump},
        {ActionCode::If, If},
    });
}

} // namespace zanvo
