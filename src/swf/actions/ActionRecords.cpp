/*
 * Writes the records of an action list and keeps their lengths, pushes and constant pools
 * consistent. An operation with operands begins a record, writes them and ends it, and only then
 * is the length field filled in. Beginning a record first writes out a target restore that was put
 * off. From version 5 on, pushed strings are collected per block, and their pool is written last
 * and then moved to the start of the block. Version 4 gets text or floats in place of the later
 * push types.
 */
#include "swf/actions/ActionWriter.h"

#include "platform/NumberText.h"
#include "platform/names/TargetPath.h"

#include <cmath>

namespace zanvo {

namespace {

constexpr int kLengthFieldSize = 2;
constexpr int kMaxSize = 0xFFFF;
constexpr int kMaxByteIndex = 0xFF;

// Version 4 pushes a number as text unless a float is shorter and holds the very same value.
constexpr int kShortestFloatText = 4;
constexpr int kLongestFloatText = 8;
// Six characters reach at most 999999, which is below 2^24, so such an integer is exact in a
// float.
constexpr int kLongestFloatInteger = 6;

} // namespace

int CActionWriter::BeginAction(ActionCode code)
{
    if (!IsOutputEnabled())
        return 0;
    // Must come before the code byte: it may write whole records of its own, and it closes the
    // open Push record.
    const int flushed = FlushPendingAction();
    WriteUI8(static_cast<int>(code));
    m_recordStart = GetWritePosition();
    if (HasPayload(code))
        WriteUI16(0);
    ++m_recordsBegun;
    return flushed + 1;
}

// A value that joined the open Push record arrives here with the start of that record still set,
// so the length is rewritten to cover it as well. With the length field at 11 and the end at 16,
// the size is 16 - 11 - 2 = 3.
void CActionWriter::EndAction()
{
    const int end = GetAlignedPosition();
    if (!IsOutputEnabled() || m_recordStart < 1 || m_recordStart > end)
        return;
    if (HasPayload(static_cast<ActionCode>(*GetPointerAt(m_recordStart - 1))))
        PatchSize(m_recordStart, end - m_recordStart - kLengthFieldSize);
}

void CActionWriter::PatchSize(int position, int size)
{
    if (!IsOutputEnabled())
        return;
    if (size < 0 || size > kMaxSize)
        m_outputError = true;
    // The field is patched even when the size does not fit, so a caller has to ask for the error
    // flag.
    PatchUI16(position, size);
}

int CActionWriter::EmitAction(ActionCode code)
{
    if (!IsVersion4())
        return BeginAction(code);
    switch (code) {
    case ActionCode::Increment: return EmitStepOfOne(ActionCode::Add);
    case ActionCode::Decrement: return EmitStepOfOne(ActionCode::Subtract);
    default: return IsFromVersion5(code) ? 0 : BeginAction(code);
    }
}

int CActionWriter::EmitStepOfOne(ActionCode operation)
{
    // Kept in a variable because C++ leaves the evaluation order of the operands of + open, and
    // the 1 must be written before the operation.
    const int pushed = PushInteger(1);
    return pushed + BeginAction(operation);
}

int CActionWriter::FlushPendingAction()
{
    if (!IsOutputEnabled())
        return 0;
    const RecordCount count(*this);
    m_openPushEnd.reset();
    if (m_context.targets.pendingRestore)
        RestoreOuterTarget();
    return count;
}

void CActionWriter::ResetActionState()
{
    m_options = {};
    m_context = {};
    m_outputError = false;
    m_recordsBegun = 0;
    m_recordStart = 0;
    m_openPushEnd.reset();
    m_jumpScopes.clear();
    m_breakScopes.clear();
    m_continueTargets.clear();
    m_tryScopes.clear();
    m_functionTargetFlags.clear();
}

// A level left open may have a saved path on the action stack, which is dropped together with the
// level. The End byte is written directly and is not part of the count.
int CActionWriter::EndActions()
{
    const RecordCount count(*this);
    FlushPendingAction();
    while (m_context.targets.levels.size() > 1)
        LeaveLevelUnrestored();
    WriteUI8(static_cast<int>(ActionCode::End));
    ResetTargets();
    return count;
}

void CActionWriter::BeginActionBlock()
{
    if (IsActionBlockOpen())
        return;
    m_context.outerStream = GetCurrentStream();
    SelectStream(StreamKind::Actions);
    SelectConstantBlock(m_context.blockKey);
}

void CActionWriter::EndActionBlock()
{
    if (const auto outer = std::exchange(m_context.outerStream, std::nullopt))
        SelectStream(*outer);
}

void CActionWriter::SwapActions(ParkedActions& parked)
{
    FlushBits();
    // The stream keeps its id while its bytes are exchanged, so a remembered end could match by
    // chance and join a value to a foreign record.
    m_openPushEnd.reset();
    std::swap(m_context, parked.context);
    std::swap(GetStream(StreamKind::Actions), parked.bytes);
}

CActionWriter::ActionContext CActionWriter::SetActionsAside()
{
    FlushBits();
    m_openPushEnd.reset();
    GetStream(StreamKind::Actions).PushState();
    return std::exchange(m_context, ActionContext());
}

// Pops the stream state that SetActionsAside pushed, so the two must be called in pairs.
void CActionWriter::TakeActionsBack(ActionContext context)
{
    FlushBits();
    m_openPushEnd.reset();
    GetStream(StreamKind::Actions).PopState();
    m_context = std::move(context);
}

QByteArray CActionWriter::TakeActionList()
{
    BeginActionBlock();
    FlushPendingAction();
    // Tested after the flush, which may itself write bytes. An empty list gets no End byte.
    if (!CurrentBuffer().IsEmpty())
        EndActions();
    WriteConstantPool(m_context.blockKey);
    EndActionBlock();
    // What a sprite has set aside stays in the stream.
    CSwfBuffer& actions = GetStream(StreamKind::Actions);
    QByteArray bytes = actions.GetBytes().toByteArray();
    actions.ZeroFrom(0);
    actions.SetPosition(0);
    return bytes;
}

// The start is noted only when the key is new; that is where WriteConstantPool later puts the
// pool.
void CActionWriter::SelectConstantBlock(int key)
{
    const auto [block, isNew] = m_context.constants.try_emplace(key);
    if (isNew)
        block->second.start = GetAlignedPosition();
    m_context.currentKey = key;
}

// Equal texts share one index: a, b, a gives 0, 1, 0. The key stays selected afterwards, so later
// pushes add to the same block.
int CActionWriter::FindOrAddConstant(const QString& text, int key)
{
    SelectConstantBlock(key);
    ConstantBlock& block = m_context.constants[key];
    int index = block.indexes.value(text, -1);
    if (index < 0) {
        index = static_cast<int>(block.strings.size());
        block.indexes.insert(text, index);
        block.strings.append(text);
    }
    return index;
}

// Extracting the block makes a later use of the key start afresh. If the block starts at 0 and the
// actions end at 40, the pool is written from 40 on and then moved to 0, ahead of the actions that
// refer to it.
int CActionWriter::WriteConstantPool(int key)
{
    const RecordCount count(*this);
    const auto node = m_context.constants.extract(key);
    if (node && !node.mapped().strings.isEmpty() && !IsVersion4() && IsOutputEnabled()) {
        const ConstantBlock& block = node.mapped();
        // A pending target restore belongs to the end of the block and must not travel with the pool.
        FlushPendingAction();
        const int poolStart = GetAlignedPosition();
        ActionConstantPool(block.strings);
        CurrentBuffer().MoveTailTo(poolStart, std::min(block.start, poolStart));
    }
    m_context.currentKey = 0;
    return count;
}

int CActionWriter::ActionConstantPool(const QStringList& strings)
{
    return EmitAction(ActionCode::ConstantPool, [&] {
        WriteUI16(static_cast<int>(strings.size()));
        for (const QString& text : strings)
            WriteString(text);
    });
}

void CActionWriter::BeginPushValue()
{
    // A joined value does not pass through BeginAction, so a pending restore has to rule joining
    // out, or it would not be written before the value. In version 4 each value gets a record of
    // its own.
    const bool joinsOpenRecord = !IsVersion4() && !m_context.targets.pendingRestore &&
                                 m_openPushEnd == std::pair(GetCurrentStream(), GetWritePosition());
    if (!joinsOpenRecord)
        BeginAction(ActionCode::Push);
}

// Index 255 still takes the one-byte form, 256 the two-byte form. While output is disabled nothing
// is added to the pool.
int CActionWriter::PushString(const QString& text)
{
    if (!IsOutputEnabled())
        return 0;
    if (IsVersion4())
        return Push(PushType::String, [&] { WriteString(text); });
    const int index = AddConstant(text);
    if (index <= kMaxByteIndex)
        return Push(PushType::Constant8, [&] { WriteUI8(index); });
    return Push(PushType::Constant16, [&] { WriteUI16(index); });
}

// In version 4 the text 0.25 has four characters and is exact in binary, so it goes out as a
// float; 0.15 is not exact and stays text. Infinity has its own test because isnormal rejects it.
int CActionWriter::PushDouble(double value)
{
    if (!IsVersion4())
        return Push(PushType::Double, [&] { WriteDouble(value); });
    const QString text = DoubleToString(value);
    const bool fitsFloat = !std::isnan(value) && text.size() >= kShortestFloatText && text.size() <= kLongestFloatText;
    const auto single = static_cast<float>(value);
    const bool isExact = static_cast<double>(single) == value;
    return fitsFloat && isExact && (std::isnormal(single) || std::isinf(value)) ? PushFloat(single) : PushString(text);
}

// In version 4, 1234 is passed on as a candidate for a float, while 7 and 1234567 lie outside four
// to six characters and stay text.
int CActionWriter::PushInteger(int value)
{
    if (!IsVersion4())
        return Push(PushType::Integer, [&] { WriteUI32(static_cast<std::uint32_t>(value)); });
    const QString text = IntToString(value);
    const bool fitsFloat = text.size() >= kShortestFloatText && text.size() <= kLongestFloatInteger;
    return fitsFloat ? PushDouble(value) : PushString(text);
}

int CActionWriter::PushBoolean(bool value)
{
    return IsVersion4() ? PushInteger(value) : Push(PushType::Boolean, [&] { WriteUI8(value); });
}

int CActionWriter::PushNull()
{
    return IsVersion4() ? PushString({}) : Push(PushType::Null, [] {});
}

int CActionWriter::PushUndefined()
{
    return IsVersion4() ? PushString({}) : Push(PushType::Undefined, [] {});
}

int CActionWriter::PushFloat(float value)
{
    return Push(PushType::Float, [&] { WriteFloat(value); });
}

int CActionWriter::PushTargetPath(const ExpressionEmitter& emitExpression, const QString& path, bool isLiteral)
{
    return isLiteral || path.isEmpty() ? PushTargetPathString(path) : emitExpression(path);
}

int CActionWriter::PushTargetPathString(const QString& path)
{
    return PushString(NormalizeTargetPath(path));
}

int CActionWriter::PushPropertyOperands(const QString& target, int property)
{
    const RecordCount count(*this);
    PushTargetPathString(target);
    PushNumberAsFloat(property);
    return count;
}

int CActionWriter::ActionGotoFrame(int frame)
{
    return EmitAction(ActionCode::GotoFrame, [&] { WriteUI16(frame); });
}

int CActionWriter::ActionGetURL(const QString& url, const QString& target)
{
    return EmitAction(ActionCode::GetURL, [&] {
        WriteString(url);
        WriteString(target);
    });
}

int CActionWriter::ActionStoreRegister(int number)
{
    return EmitAction(ActionCode::StoreRegister, [&] { WriteUI8(number); });
}

int CActionWriter::ActionWaitForFrame(int frame, int skipCount)
{
    return EmitAction(ActionCode::WaitForFrame, [&] {
        WriteUI16(frame);
        WriteUI8(skipCount);
    });
}

int CActionWriter::ActionGoToLabel(const QString& label)
{
    return EmitAction(ActionCode::GoToLabel, [&] { WriteString(label); });
}

int CActionWriter::ActionWaitForFrame2(int skipCount)
{
    return EmitAction(ActionCode::WaitForFrame2, [&] { WriteUI8(skipCount); });
}

int CActionWriter::ActionGetURL2(int flags)
{
    return EmitAction(ActionCode::GetURL2, [&] { WriteUI8(flags); });
}

int CActionWriter::ActionGotoFrame2(bool play)
{
    return EmitAction(ActionCode::GotoFrame2, [&] { WriteUI8(play); });
}

int CActionWriter::EmitCallFrame(int frame)
{
    const int pushed = PushInteger(frame);
    return pushed + ActionCall();
}

int CActionWriter::EmitCallFrameOfTarget(const QString& target, int frame)
{
    const int pushed = PushString(FormatTargetFrame(target, frame));
    return pushed + ActionCall();
}

int CActionWriter::EmitNewObject(const QString& className)
{
    const RecordCount count(*this);
    PushInteger(0);
    PushString(className);
    ActionNewObject();
    return count;
}

int CActionWriter::EmitCallFunction(int argumentCount, const QString& name)
{
    const RecordCount count(*this);
    // The player pops the name first, then this count, then the arguments, which the caller has
    // already pushed.
    PushInteger(argumentCount);
    PushString(name);
    ActionCallFunction();
    return count;
}

// StartDrag pops the target, the centre lock and the constraint flag in that order, so they are
// pushed in reverse.
int CActionWriter::EmitStartDrag(const ExpressionEmitter& emitExpression, const QString& path, bool isLiteral,
                                 bool lockCenter)
{
    const RecordCount count(*this);
    PushBoolean(false); // no constraining rectangle
    PushBoolean(lockCenter);
    PushTargetPath(emitExpression, path, isLiteral);
    ActionStartDrag();
    return count;
}

} // namespace zanvo
