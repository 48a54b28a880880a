#pragma once

#include "swf/actions/ActionCode.h"
#include "swf/writer/SwfWriter.h"

#include <QHash>
#include <QStringList>

#include <concepts>
#include <functional>
#include <optional>

namespace zanvo {

class Routine;

// The offset fields of jumps whose target is not written yet.
using JumpList = std::vector<int>;
constexpr int kNoJump = -1;
constexpr int kNoRegister = -1;

// Compiles a script expression into the writer and returns the number of records.
using ExpressionEmitter = std::function<int(const QString& text)>;

// What PushValue needs of a value of the script language.
template <class Value>
concept ScriptConstant = requires(const Value& value)
{
    {
        value.IsBoolean()
        } -> std::same_as<bool>;
    {
        value.ToBool()
        } -> std::same_as<bool>;
    {
        value.IsInteger()
        } -> std::same_as<bool>;
    {
        value.ToInt()
        } -> std::same_as<int>;
    {
        value.IsNumber()
        } -> std::same_as<bool>;
    {
        value.ToNumber()
        } -> std::same_as<double>;
    {
        value.IsUndefined()
        } -> std::same_as<bool>;
    {
        value.IsNullObject()
        } -> std::same_as<bool>;
    {
        value.ToString()
        } -> std::convertible_to<QString>;
};

// The switches of a movie that change the code written for it.
struct ActionOptions {
    bool propertyEmulation = false; // version 4: scale and rotation go through the clip /_prp
    bool mouseSupport = false;      // version 4: the movie carries the clip /_mse
    bool mathSupport = false;       // version 4: the movie carries the clip /_mth
    bool includeTracing = false;
    bool scriptTracing = false; // report the start of every script and event
};

// An open ActionTry: where its size fields lie and where the block being written began.
struct TryBlock {
    int bodyStart = 0;
    int trySizePosition = -1;
    int catchSizePosition = -1;
    int finallySizePosition = -1;
};

// The generator's action layer. Every operation that returns an int returns the number of records it began,
// which is 0 for a push that joined the open Push record and while output is disabled.
class CActionWriter : public CSwfWriter {
public:
    static constexpr int kFrameBlockKey = -1;
    static constexpr int kEventBlockKey = -2;

    // The picture of the stage is being drawn.
    virtual bool IsPreviewMode() const { return false; }
    // The movie is generated into memory, not for a file.
    virtual bool IsPlainOutput() const { return true; }
    // Only the size of what is written counts; nobody plays it.
    virtual bool IsMeasuring() const { return false; }

    ActionOptions& GetActionOptions() { return m_options; }
    bool HasMouseHelper() const { return IsVersion4() && m_options.mouseSupport; }
    bool UsesMathLibrary() const { return IsVersion4() && m_options.mathSupport; }

    // Set when a record, a body or a jump does not fit its 16-bit field.
    bool HasOutputError() const { return m_outputError; }
    void SetOutputError(bool error) { m_outputError = error; }

    // Records and blocks (ActionRecords.cpp)
    int GetRecordsBegun() const { return m_recordsBegun; }
    int BeginAction(ActionCode code);
    void EndAction();
    // A record without operands. Below version 5 the codes that version lacks write nothing, except Increment and
    // Decrement, which add or subtract a pushed 1.
    int EmitAction(ActionCode code);
    int FlushPendingAction();
    int EndActions();
    void BeginActionBlock();
    void EndActionBlock();
    bool IsActionBlockOpen() const { return m_context.outerStream.has_value(); }
    void SelectConstantBlock(int key);
    void SelectEventConstantBlock() { SelectConstantBlock(kEventBlockKey); }
    int AddConstant(const QString& text) { return FindOrAddConstant(text, m_context.currentKey); }
    int FindOrAddConstant(const QString& text, int key);
    int WriteConstantPool(int key);

    int PushString(const QString& text);
    int PushDouble(double value);
    int PushInteger(int value);
    int PushBoolean(bool value);
    int PushNull();
    int PushUndefined();
    int PushFloat(float value);
    int PushNumberAsFloat(int value) { return PushFloat(static_cast<float>(value)); }
    int PushTargetPath(const ExpressionEmitter& emitExpression, const QString& path, bool isLiteral);
    int PushTargetPathString(const QString& path);
    int PushPropertyOperands(const QString& target, int property);
    // A constant by the form it holds. The answer is 1 in every case: the one value that it leaves on the stack.
    template <ScriptConstant Value>
    int PushValue(const Value& value);

    // The records without operands. Each follows the version rules of EmitAction.
    int ActionNextFrame() { return EmitAction(ActionCode::NextFrame); }
    int ActionPreviousFrame() { return EmitAction(ActionCode::PreviousFrame); }
    int ActionPlay() { return EmitAction(ActionCode::Play); }
    int ActionStop() { return EmitAction(ActionCode::Stop); }
    int ActionToggleQuality() { return EmitAction(ActionCode::ToggleQuality); }
    int ActionStopSounds() { return EmitAction(ActionCode::StopSounds); }
    int ActionAdd() { return EmitAction(ActionCode::Add); }
    int ActionSubtract() { return EmitAction(ActionCode::Subtract); }
    int ActionMultiply() { return EmitAction(ActionCode::Multiply); }
    int ActionDivide() { return EmitAction(ActionCode::Divide); }
    int ActionEquals() { return EmitAction(ActionCode::Equals); }
    int ActionLess() { return EmitAction(ActionCode::Less); }
    int ActionOr() { return EmitAction(ActionCode::Or); }
    int ActionNot() { return EmitAction(ActionCode::Not); }
    int ActionStringEquals() { return EmitAction(ActionCode::StringEquals); }
    int ActionStringLength() { return EmitAction(ActionCode::StringLength); }
    int ActionPop() { return EmitAction(ActionCode::Pop); }
    int ActionToInteger() { return EmitAction(ActionCode::ToInteger); }
    int ActionGetVariable() { return EmitAction(ActionCode::GetVariable); }
    int ActionSetVariable() { return EmitAction(ActionCode::SetVariable); }
    int ActionStringAdd() { return EmitAction(ActionCode::StringAdd); }
    int ActionGetProperty() { return EmitAction(ActionCode::GetProperty); }
    int ActionSetProperty() { return EmitAction(ActionCode::SetProperty); }
    int ActionCloneSprite() { return EmitAction(ActionCode::CloneSprite); }
    int ActionRemoveSprite() { return EmitAction(ActionCode::RemoveSprite); }
    int ActionStartDrag() { return EmitAction(ActionCode::StartDrag); }
    int ActionEndDrag() { return EmitAction(ActionCode::EndDrag); }
    int ActionStringLess() { return EmitAction(ActionCode::StringLess); }
    int ActionThrow() { return EmitAction(ActionCode::Throw); }
    int ActionCastOp() { return EmitAction(ActionCode::CastOp); }
    int ActionFSCommand2() { return EmitAction(ActionCode::FSCommand2); }
    int ActionRandomNumber() { return EmitAction(ActionCode::RandomNumber); }
    int ActionMBStringLength() { return EmitAction(ActionCode::MBStringLength); }
    int ActionCharToAscii() { return EmitAction(ActionCode::CharToAscii); }
    int ActionAsciiToChar() { return EmitAction(ActionCode::AsciiToChar); }
    int ActionGetTime() { return EmitAction(ActionCode::GetTime); }
    int ActionMBStringExtract() { return EmitAction(ActionCode::MBStringExtract); }
    int ActionMBCharToAscii() { return EmitAction(ActionCode::MBCharToAscii); }
    int ActionMBAsciiToChar() { return EmitAction(ActionCode::MBAsciiToChar); }
    int ActionDelete() { return EmitAction(ActionCode::Delete); }
    int ActionDelete2() { return EmitAction(ActionCode::Delete2); }
    int ActionDefineLocal() { return EmitAction(ActionCode::DefineLocal); }
    int ActionCallFunction() { return EmitAction(ActionCode::CallFunction); }
    int ActionReturn() { return EmitAction(ActionCode::Return); }
    int ActionModulo() { return EmitAction(ActionCode::Modulo); }
    int ActionNewObject() { return EmitAction(ActionCode::NewObject); }
    int ActionDefineLocal2() { return EmitAction(ActionCode::DefineLocal2); }
    int ActionInitArray() { return EmitAction(ActionCode::InitArray); }
    int ActionInitObject() { return EmitAction(ActionCode::InitObject); }
    int ActionTypeOf() { return EmitAction(ActionCode::TypeOf); }
    int ActionTargetPath() { return EmitAction(ActionCode::TargetPath); }
    int ActionEnumerate() { return EmitAction(ActionCode::Enumerate); }
    int ActionAdd2() { return EmitAction(ActionCode::Add2); }
    int ActionLess2() { return EmitAction(ActionCode::Less2); }
    int ActionEquals2() { return EmitAction(ActionCode::Equals2); }
    int ActionPushDuplicate() { return EmitAction(ActionCode::PushDuplicate); }
    int ActionStackSwap() { return EmitAction(ActionCode::StackSwap); }
    int ActionGetMember() { return EmitAction(ActionCode::GetMember); }
    int ActionSetMember() { return EmitAction(ActionCode::SetMember); }
    int ActionIncrement() { return EmitAction(ActionCode::Increment); }
    int ActionDecrement() { return EmitAction(ActionCode::Decrement); }
    int ActionCallMethod() { return EmitAction(ActionCode::CallMethod); }
    int ActionNewMethod() { return EmitAction(ActionCode::NewMethod); }
    int ActionInstanceOf() { return EmitAction(ActionCode::InstanceOf); }
    int ActionEnumerate2() { return EmitAction(ActionCode::Enumerate2); }
    int ActionBitAnd() { return EmitAction(ActionCode::BitAnd); }
    int ActionBitOr() { return EmitAction(ActionCode::BitOr); }
    int ActionBitXor() { return EmitAction(ActionCode::BitXor); }
    int ActionBitLShift() { return EmitAction(ActionCode::BitLShift); }
    int ActionBitRShift() { return EmitAction(ActionCode::BitRShift); }
    int ActionBitURShift() { return EmitAction(ActionCode::BitURShift); }
    int ActionStrictEquals() { return EmitAction(ActionCode::StrictEquals); }
    int ActionGreater() { return EmitAction(ActionCode::Greater); }
    int ActionStringGreater() { return EmitAction(ActionCode::StringGreater); }
    int ActionCall() { return EmitAction(ActionCode::Call); }

    int ActionGotoFrame(int frame);
    int ActionGetURL(const QString& url, const QString& target);
    int ActionStoreRegister(int number);
    int ActionWaitForFrame(int frame, int skipCount);
    int ActionGoToLabel(const QString& label);
    int ActionWaitForFrame2(int skipCount);
    int ActionGetURL2(int flags);
    int ActionGotoFrame2(bool play);
    // The frame is pushed before them.
    int EmitGotoAndPlay() { return ActionGotoFrame2(true); }
    int EmitGotoAndStop() { return ActionGotoFrame2(false); }

    int EmitCallFrame(int frame);
    int EmitCallFrameOfTarget(const QString& target, int frame);
    int EmitNewObject(const QString& className);
    int EmitCallFunction(int argumentCount, const QString& name);
    int EmitStartDragSelf(bool lockCenter) { return EmitStartDrag({}, {}, true, lockCenter); }
    int EmitStartDrag(const ExpressionEmitter& emitExpression, const QString& path, bool isLiteral, bool lockCenter);

    // Jumps and scopes (ActionFlow.cpp)
    int ActionJump(int& operand) { return EmitBranch(ActionCode::Jump, operand); }
    int ActionIf(int& operand) { return EmitBranch(ActionCode::If, operand); }
    int EmitJumpToList(JumpList& list);
    int EmitIfToList(JumpList& list);
    int MarkLabel(int& position);
    void PatchJump(int target, int operand);
    int PatchJumpHere(int operand);
    int PatchAllHere(const JumpList& list);
    int EmitElse(int& operand);

    void BeginJumpScope() { m_jumpScopes.emplace_back(); }
    int EmitIfToScopeEnd();
    int EmitIfFalseToScopeEnd();
    int EmitElseInScope();
    int EndJumpScope();

    int BeginLoop();
    void BeginBreakScope() { m_breakScopes.emplace_back(JumpList()); }
    int EmitBreak();
    int EmitIfToLoopEnd();
    int EmitContinue();
    int EndLoopBreaks();
    int EndLoop();

    // Hides the enclosing loop from break and continue.
    void BeginFunctionScope();
    void EndFunctionScope();
    // The parameters are plain names: a caller that holds script text reads each name from it first.
    int BeginDefineFunction(const QString& name, const QStringList& parameters, int& sizePosition);
    int EndDefineFunction(int sizePosition);
    int BeginWith(int& sizePosition);
    int EndWith(int sizePosition);

    // `clauseJump` is the jump that a typed catch takes when its type does not match, or kNoJump.
    int BeginTry(TryBlock& block, const QString& catchName, int catchRegister, bool hasCatch, bool hasFinally);
    void BeginTryBody(TryBlock& block);
    int EndTryBlock(TryBlock& block, bool jumpToEnd);
    int BeginCatchClause(int temporaryRegister, int& clauseJump);
    int EmitTypedCatch(const QString& variable, int exceptionRegister, int temporaryRegister, int& clauseJump);
    int BindCatchVariable(const QString& variable, int exceptionRegister, int& clauseJump);
    int EmitRethrow(int exceptionRegister, int& clauseJump);
    int EmitJumpToTryEnd(bool jump);
    int EndCatchBlock(TryBlock& block, int& clauseJump);
    int EndFinallyBlock(TryBlock& block);

    // Variables, members, registers and properties (ActionVariables.cpp). The setters write the final store only:
    // the reference and then the value are pushed before them.
    QString QualifyVariableName(const QString& name) const;
    QString JoinTargetName(const QString& target, const QString& name) const;
    static QString FormatRegisterName(int number);
    int PushVariableName(const QString& name) { return PushString(QualifyVariableName(name)); }
    int PushTargetVariableName(const QString& target, const QString& name);
    int EmitGetVariable(const QString& name);
    int EmitGetTargetVariable(const QString& target, const QString& name);
    int EmitSetVariable() { return ActionSetVariable(); }
    int EmitSetTargetVariable() { return ActionSetVariable(); }
    int EmitDefineLocal() { return ActionDefineLocal(); }

    int PushObjectReference(const QString& path);
    int PushMemberReference(const QString& objectPath, const QString& member);
    int PushNormalizedMemberReference(const QString& objectPath, const QString& member);
    int EmitMemberGet() { return IsVersion4() ? ActionGetVariable() : ActionGetMember(); }
    int EmitGetMember(const QString& objectPath, const QString& member);
    int EmitSetMember() { return IsVersion4() ? ActionSetVariable() : ActionSetMember(); }
    int EmitMemberDelete() { return IsVersion4() ? ActionDelete2() : ActionDelete(); }
    int EmitDeleteMember(const QString& objectPath, const QString& member);
    int EmitGetPath(const QString& path);
    int PushPathReference(const QString& path);
    int EmitStoreToPath(const QString& path);
    int EmitCallMethodOnPath(int argumentCount, const QString& objectPath, const QString& method);
    int EmitInstallDebugResolve();
    int EmitDeleteGlobalResolve();

    int PushRegister(int number);
    // Goes before the value that SetRegister (store and drop) or StoreRegister (store and keep) takes.
    int PrepareStoreRegister(int number);
    int SetRegister(int number);
    int StoreRegister(int number);

    bool IsEmulatedProperty(int property) const;
    int PushPropertyReference(const QString& target, int property);
    int EmitGetPropertyOp(int property);
    int EmitGetProperty(const QString& target, int property);
    int PushPropertySetReference(const QString& target, int property);
    int EmitSetPropertyOp(const QString& target, int property);
    // For an emulated property, with its name, the value and the absolute path on the stack.
    int EmitCallPropertySetter(int property);
    int PushOwnPropertyReference(int property) { return PushPropertyReference({}, property); }
    int EmitGetOwnPropertyOp(int property) { return EmitGetPropertyOp(property); }
    int EmitGetOwnProperty(int property);
    int PushOwnPropertySetReference(int property) { return PushPropertySetReference({}, property); }
    int EmitSetOwnPropertyOp(int property) { return EmitSetPropertyOp({}, property); }

    // The current target (ActionTargets.cpp)
    int ActionSetTarget(const QString& path);
    int ActionSetTarget2();
    int BeginTargetLevel();
    int EndTargetLevel();
    int EmitSetTarget(const QString& path);
    bool IsTargetDifferent(const QString& path) const;
    const QString& GetCurrentTarget() const { return m_context.targets.current; }
    bool IsCurrentTargetRuntime() const { return GetCurrentTarget() == RuntimeTarget(); }
    const QString& GetLevelTarget() const { return m_context.targets.levels.back(); }
    bool IsLevelTargetRuntime() const { return GetLevelTarget() == RuntimeTarget(); }
    bool IsTargetNotDefault() const { return m_context.targets.notDefault; }
    void SetTargetNotDefault(bool notDefault) { m_context.targets.notDefault = notDefault; }

    // The trace channel (ActionTrace.cpp)
    bool IsTraceOutputWanted() const;
    int BeginTrace();
    int EndTrace();
    int TraceScriptStart(const QString& text);
    int TraceEventStart(const QString& text);
    int ClearTraceBuffer();

    // Paths joined while the movie runs (ActionPaths.cpp); each leaves one string on the stack.
    int EmitJoinRegisterPaths(int baseRegister, int relativeRegister, QChar separator);
    int EmitJoinConstBase(const QString& base, int relativeRegister, QChar separator);
    int EmitJoinRegisterBase(int baseRegister, const QString& relative, QChar separator);
    int PushJoinedPath(const QString& base, const QString& relative, QChar separator);

    // Math and string routines that need no built-in object (ActionMath.cpp). They take their arguments from
    // registers 0, 1 and 2, overwrite registers 0 to 3 and leave the result on the stack.
    int PushFraction(int numerator, int denominator);
    int EmitRandom(int range);
    int EmitRandomFraction();
    int EmitRandomFractionInclusive();
    // The parts of the sine, cosine and tangent: the reduction of R0 to the first quadrant, then a series.
    int EmitAngleReduce();
    int EmitSineSeries();
    int EmitCosineSeries();
    int EmitSin();
    int EmitCos();
    int EmitTan();
    int EmitSinDegrees();
    int EmitCosDegrees();
    int EmitTanDegrees();
    int EmitAsin();
    int EmitAcos();
    int EmitAtan();
    int EmitAtan2();
    int EmitAsinDegrees();
    int EmitAcosDegrees();
    int EmitAtanDegrees();
    int EmitAtan2Degrees();
    int EmitSqrt();
    int EmitCeil();
    int EmitFloor();
    int EmitRound();
    // A limit that is not given is read from register 1 (minimum) or 2 (maximum).
    int EmitClamp(std::optional<double> minimum, std::optional<double> maximum);
    int EmitClampRegisters() { return EmitClamp({}, {}); }
    int EmitExp();
    int EmitLn();
    int EmitPow();
    int EmitChangeCase(bool toLower);
    int EmitToUpperCase() { return EmitChangeCase(false); }
    int EmitToLowerCase() { return EmitChangeCase(true); }

protected:
    struct ConstantBlock {
        int start = 0;
        QStringList strings;
        QHash<QString, int> indexes;
    };

    // A level whose outer target is known only at run time keeps that target's path on the action stack.
    struct TargetState {
        QString current;
        std::vector<QString> levels{RuntimeTarget()};
        bool notDefault = false;
        bool pendingRestore = false;
        bool pendingLevelPush = false;
    };

    // What belongs to one list of actions under construction.
    struct ActionContext {
        int blockKey = kFrameBlockKey;
        int currentKey = 0;
        std::optional<StreamId> outerStream;
        std::map<int, ConstantBlock> constants;
        TargetState targets;
    };

    // The list of an init block, set aside while another is written.
    struct ParkedActions {
        ActionContext context;
        CSwfBuffer bytes;
    };

    void SwapActions(ParkedActions& parked);
    // A sprite's actions start an empty list; the outer one is taken back when the sprite ends.
    ActionContext SetActionsAside();
    void TakeActionsBack(ActionContext context);
    // Ends the list in the action stream, puts its pool in front and takes it out; empty when there are no actions.
    QByteArray TakeActionList();
    void ResetTargets();
    // No options, no open block, list, scope or target, and no error.
    void ResetActionState();

private:
    // Counts the records begun during its life, for the operations that are made of others.
    class RecordCount {
    public:
        explicit RecordCount(const CActionWriter& writer) : m_writer(writer), m_start(writer.m_recordsBegun) {}
        operator int() const { return m_writer.m_recordsBegun - m_start; }

    private:
        const CActionWriter& m_writer;
        int m_start;
    };

    static QString RuntimeTarget() { return QStringLiteral("?"); }
    bool IsVersion4() const { return GetVersion() < 5; }

    int EmitStepOfOne(ActionCode operation);
    int ActionConstantPool(const QStringList& strings);
    template <class WriteOperands>
    int EmitAction(ActionCode code, WriteOperands writeOperands);
    template <class WriteValue>
    int Push(PushType type, WriteValue writeValue);
    void BeginPushValue();
    void PatchSize(int position, int size);

    int EmitBranch(ActionCode code, int& operand);
    int EmitBranchToList(ActionCode code, JumpList* list);
    JumpList* BreakScope();
    int LandClauseJump(int& clauseJump);
    int EndTrySection(TryBlock& block, int sizePosition);

    void PushLevel();
    void PopLevel();
    void OpenLevel();
    void LeaveLevelUnrestored();
    void SetLevelTarget(const QString& target) { m_context.targets.levels.back() = target; }
    void SetCurrentTarget(const QString& target);
    void SetCurrentTargetRuntime() { SetCurrentTarget(RuntimeTarget()); }
    void RestoreOuterTarget();

    int TraceStart(const QString& message);
    int EmitRoutine(const Routine& routine);

    ActionOptions m_options;
    ActionContext m_context;
    bool m_outputError = false;
    int m_recordsBegun = 0;
    int m_recordStart = 0;
    // Where the open Push record ends; a value written anywhere else starts a new record.
    std::optional<std::pair<StreamId, int>> m_openPushEnd;

    std::vector<JumpList> m_jumpScopes;
    std::vector<std::optional<JumpList>> m_breakScopes;
    std::vector<int> m_continueTargets;
    std::vector<JumpList> m_tryScopes;
    std::vector<bool> m_functionTargetFlags;
};

template <class WriteOperands>
int CActionWriter::EmitAction(ActionCode code, WriteOperands writeOperands)
{
    const int count = BeginAction(code);
    writeOperands();
    EndAction();
    return count;
}

template <ScriptConstant Value>
int CActionWriter::PushValue(const Value& value)
{
    if (value.IsBoolean())
        PushBoolean(value.ToBool());
    else if (value.IsInteger())
        PushInteger(value.ToInt());
    else if (value.IsNumber())
        PushDouble(value.ToNumber());
    else if (value.IsUndefined())
        PushUndefined();
    else if (value.IsNullObject())
        PushNull();
    else
        PushString(value.ToString());
    return 1;
}

template <class WriteValue>
int CActionWriter::Push(PushType type, WriteValue writeValue)
{
    if (!IsOutputEnabled())
        return 0;
    const RecordCount count(*this);
    BeginPushValue();
    WriteUI8(static_cast<int>(type));
    writeValue();
    EndAction();
    m_openPushEnd = {GetCurrentStream(), GetWritePosition()};
    return count;
}

} // namespace zanvo
