#include "platform/names/TargetPath.h"
#include "script/builtins/DragCommands.h"
#include "script/emit/calls/CallSite.h"
#include "script/tree/Names.h"

namespace zanvo {

using namespace routine;
using enum ActionCode;

namespace {

// CloneSprite counts depths from the bottom of the timeline's own range.
constexpr int kScriptDepthOffset = 16384;

const QString kCreateMethod = QStringLiteral("createEmptyMovieClip");
const QString kDuplicateMethod = QStringLiteral("duplicateMovieClip");

std::optional<int> PropertyArgument(Site c, int index)
{
    // The clip words are names of this kind too, yet they have no number.
    if (const ScriptNode& operand = c.arguments[index]; operand->IsProperty()) {
        if (const int number = static_cast<const CScript_Property&>(*operand).GetPropertyIndex(); number >= 0)
            return number;
    }
    Refuse<IDS_SCRIPT_PROPERTY_EXPECTED>(c);
    return std::nullopt;
}

Routine ReadProperty(Site c)
{
    const std::optional<int> property = PropertyArgument(c, c.Count() - 1);
    if (!property)
        return {};
    if (c.object)
        return PropertyOf(c.TargetString(c.object), *property);
    return c.Count() == 1 ? OwnProperty(*property) : PropertyOf(c[0], *property);
}

Routine WriteProperty(Site c)
{
    const std::optional<int> property = PropertyArgument(c, c.Count() - 2);
    if (!property)
        return {};
    if (c.Count() == 3)
        return {c[0], PropertyNumber(*property), c[2], SetProperty};
    return {Step(&CActionWriter::PushOwnPropertySetReference, *property), c[1],
            Step(&CActionWriter::EmitSetOwnPropertyOp, *property)};
}

Routine CreateClip(Site c)
{
    if (c.object)
        return c.EmitMethodCall(kCreateMethod);
    if (c.Count() == 2)
        return {c.Arguments(), kCreateMethod, CallFunction};
    return {c.Arguments(1), c[0], GetVariable, kCreateMethod, CallMethod};
}

Routine CloneDepth(Site c)
{
    const std::optional<CZSValue> depth = c.Constant(c.arguments.back());
    return depth ? Literal(CZSValue::FromWideInteger(std::int64_t{depth->ToInt()} + kScriptDepthOffset))
                 : Routine{c[c.Count() - 1], kScriptDepthOffset, Add};
}

// The copy is a sibling of the source; register 1 holds its name.
Routine Sibling(const Routine& parent)
{
    return {parent, Register(1), GetMember};
}

// The value of the call is the new clip. From version 5 on only what is not known as the script is compiled waits
// in a register: the source in 0, the name in 1 and the depth in 2.
Routine Clone(Site c, const std::optional<Routine>& source, std::optional<QString> knownSource)
{
    const ScriptNode& nameNode = c.arguments[c.Count() - 2];
    if (!c.context.wantValue)
        return {source.value_or(""), c.Value(nameNode), CloneDepth(c), CloneSprite};
    if (c.IsVersion4()) {
        // The value is the copy's path: the source's parent joined with the name. It is joined, as the player would
        // resolve a switch to ".." from the clip that runs the script rather than from the source.
        if (const std::optional<QString> name = c.ConstantText(nameNode); source && knownSource && name) {
            RegisterLoads loads;
            const Routine depth = c.Constant(c.arguments.back()) ? CloneDepth(c) : loads.Add(2, CloneDepth(c));
            const QString copy = SplitLevelTarget(NormalizeTargetPath(*knownSource), "../" + *name, u'/');
            return {loads.Code(), *source, *name, depth, CloneSprite, PropertyOf(copy, kPropertyTarget)};
        }
        const Routine clone = {Load({source.value_or(""), c.Value(nameNode), CloneDepth(c)}), Register(0), Register(1),
                               Register(2), CloneSprite};
        const Routine parentPath = PropertyOf(c.PathUnder(MakeRegisterNode(0), ".."), kPropertyTarget);
        return {clone, Assign(0, parentPath),
                PropertyOf(Step(&CActionWriter::EmitJoinRegisterPaths, 0, 1, QChar(u'/')), kPropertyTarget)};
    }
    if (!source)
        knownSource = QString();
    RegisterLoads loads;
    const Routine from = knownSource ? Routine(*knownSource) : loads.Add(0, *source);
    const Routine name = c.Constant(nameNode) ? c.Value(nameNode) : loads.Add(1, c.Value(nameNode));
    const Routine depth = c.Constant(c.arguments.back()) ? CloneDepth(c) : loads.Add(2, CloneDepth(c));
    // The copy is a sibling of the source. The empty path names no variable, so the current clip's parent is read.
    const Routine object = knownSource ? Variable(*knownSource) : Routine{Register(0), GetVariable};
    const Routine parent = source ? Routine{object, "_parent", GetMember} : Variable("_parent");
    return {loads.Code(), from, name, depth, CloneSprite, parent, name, GetMember};
}

Routine Duplicate(Site c)
{
    const std::optional<Routine> source = c.Count() == 3 ? std::optional(c[0]) : std::nullopt;
    return Clone(c, source, c.Count() == 3 ? c.ConstantText(c.arguments[0]) : std::nullopt);
}

Routine DuplicateObject(Site c)
{
    const bool returnsClip = !c.context.TargetsVersionBelow(6);
    if (c.Count() == 3 && !returnsClip) {
        RaiseWrongArgumentCount(c.name);
        return c.Failed();
    }
    if (c.IsVersion4()) {
        const QString path = c.KnownPath(c.object);
        return Clone(c, c.TargetString(c.object), path.isEmpty() ? std::nullopt : std::optional(path));
    }
    if (!c.context.wantValue || returnsClip)
        return {c.EmitMethodCall(kDuplicateMethod), c.context.wantValue ? Routine() : Pop};
    // Version 5's method answers nothing. A copy of the new name stays below the call's operands, and the copy is
    // found by it as a sibling of the target.
    Routine operands = {c[0], PushDuplicate};
    for (int index = c.Count() - 1; index >= 1; --index)
        operands = {operands, c[index], StackSwap};
    return {
        operands,   c.Count(), AssignAndKeep(0, c.TargetValue(c.object)), kDuplicateMethod,
        CallMethod, Pop,       Step(&CActionWriter::SetRegister, 1),      Sibling({Register(0), "_parent", GetMember})};
}

// The operands of the drag commands.
struct Drag {
    std::optional<Routine> target;
    Routine lock;
    std::vector<Routine> bounds; // none, or left, top, right, bottom
};

Drag ReadDrag(Site c)
{
    const auto* named =
        std::ranges::find_if(kDragCommands, [&](const DragCommandName& form) { return c.Is(form.name); });
    const DragCommand command = named != std::end(kDragCommands) ? named->command : DragCommand::StartDrag;
    const DragArguments at = LayOutDragArguments(command, c.Count(), c.object != nullptr);
    Drag drag{.lock = at.lock >= 0 ? c[at.lock] : Boolean(command == DragCommand::Locked)};
    if (at.target >= 0)
        drag.target = c[at.target];
    if (at.bounds.back() < c.Count()) {
        for (const int index : at.bounds)
            drag.bounds.push_back(c[index]);
    }
    return drag;
}

Routine DragByAction(Site c)
{
    const auto [target, lock, b] = ReadDrag(c);
    const Routine constraint = b.empty() ? Boolean(false) : Routine{b[0], b[1], b[2], b[3], Boolean(true)};
    return {constraint, lock, c.object ? c.TargetValue(c.object) : target.value_or(""), StartDrag};
}

Routine DragByMethod(Site c)
{
    const auto [target, lock, b] = ReadDrag(c);
    return c.MethodCall(b.empty() ? Routine{lock, 1} : Routine{b[3], b[2], b[1], b[0], lock, 5}, "startDrag");
}

// Only one clip can be dragged, so the one that follows the mouse has to be picked up again.
Routine StopDrag(Site c)
{
    return {EndDrag, c.swf.HasMouseHelper()
                         ? Step(&CActionWriter::EmitStartDrag, ExpressionEmitter(), kMouseClipPath, true, true)
                         : Routine()};
}

// One of the clips of a proximity test: a path known as the script is compiled, or a register.
struct NearClip {
    std::optional<QString> path;
    int number = 0;

    Routine Read(int property) const
    {
        return path ? Step(&CActionWriter::EmitGetProperty, *path, property) : PropertyOf(Register(number), property);
    }
};

Routine Gap(const NearClip& from, const NearClip& to, int axis)
{
    return {from.Read(axis), to.Read(axis), Subtract};
}

// 1 unless one of the limits is below its gap: each test jumps to the result 0.
Routine WithinLimits(std::initializer_list<Routine> tests)
{
    return Routine([tests = std::vector(tests)](CActionWriter& writer) {
        JumpList apart;
        for (const Routine& test : tests) {
            test.Write(writer);
            writer.EmitIfToList(apart);
        }
        int end = kNoJump;
        writer.PushInteger(1);
        writer.ActionJump(end);
        writer.PatchAllHere(apart);
        writer.PushInteger(0);
        writer.PatchJumpHere(end);
    });
}

// Whether two clips lie within a distance of each other, within one for each axis, or with touching boxes. A null
// clip is the current timeline; `box` asks for the rectangle test, which without distances compares the half sizes.
Routine EmitIsNear(Site c, const ScriptNode& first, const ScriptNode& second, const ScriptNode& distance,
                   const ScriptNode& vertical, bool box)
{
    RegisterLoads loads;
    const auto clip = [&](int number, const ScriptNode& node, const Routine& value) {
        NearClip near{node ? c.ConstantText(node) : QString(), number};
        if (!near.path)
            loads.Add(number, value);
        return near;
    };
    const auto limit = [&](int number, const ScriptNode& node) {
        const std::optional<double> constant = c.ConstantNumber(node);
        return constant ? Routine(*constant) : loads.Add(number, c.Value(node));
    };
    const NearClip a = clip(0, first, c.TargetPathValue(first));
    const NearClip b = clip(1, second, c.Value(second));

    if (!box && distance) {
        const Routine radius = limit(2, distance);
        const std::optional<double> known = c.ConstantNumber(distance);
        const Routine radiusSquared = known ? Routine(*known * *known) : Routine{radius, radius, Multiply};
        const auto squared = [&](int axis) {
            return Routine{AssignAndKeep(3, Gap(a, b, axis)), Register(3), Multiply};
        };
        return {loads.Code(), radiusSquared, squared(kPropertyX), squared(kPropertyY), Add, Less, Not};
    }
    const auto halfSum = [&](int size) { return Routine{a.Read(size), b.Read(size), Add, 2, Divide}; };
    const Routine horizontal = distance ? limit(2, distance) : Register(2);
    const Routine verticalLimit = vertical ? limit(3, vertical) : Register(3);
    const Routine measure =
        distance ? Routine() : Routine{Assign(2, halfSum(kPropertyWidth)), Assign(3, halfSum(kPropertyHeight))};
    return {loads.Code(), measure,
            WithinLimits({{horizontal, Gap(a, b, kPropertyX), Less},
                          {horizontal, Gap(b, a, kPropertyX), Less},
                          {verticalLimit, Gap(a, b, kPropertyY), Less},
                          {verticalLimit, Gap(b, a, kPropertyY), Less}})};
}

ScriptNode ArgumentOrNone(Site c, int index)
{
    return index < c.Count() ? c.arguments[index] : nullptr;
}

// isNearTarget(b, ...) measures from the current timeline, a.isNearTarget(b, ...) from a and a.isNearThis(...) from a
// to the current timeline. One distance asks for the circle test.
Routine IsNear(Site c)
{
    const int distances = c.Is(u"isNearTarget") ? 1 : 0;
    const ScriptNode other = distances > 0 ? c.arguments[0] : nullptr;
    return EmitIsNear(c, c.object, other, ArgumentOrNone(c, distances), ArgumentOrNone(c, distances + 1),
                      c.Count() - distances != 1);
}

} // namespace

const CallTable& GetClipCalls()
{
    static const CallTable table = {
        {"getProperty", "vV", ReadProperty},
        {"setProperty", "vvV", WriteProperty, Leaves::Nothing},
        {"targetPath", "v", [](Site c) { return c.TargetPathValue(c.arguments[0]); }, Leaves::Value,
         Actions<TargetPath>},
        {"getDepth", "", FromVersion6<EmitCallFunction>},
        {"swapDepths", "v", FromVersion6<EmitCallFunction>},
        {"globalToLocal localToGlobal", "v", Refuse<IDS_SCRIPT_NEEDS_SWF5>, Leaves::Value, EmitCallFunction},
        {"isNearTarget", "vVV", IsNear},
        {"createEmptySprite createEmptyMovieClip", "vvV", FromVersion6<CreateClip>},
        {"duplicateSprite duplicateMovieClip", "vvV", Duplicate, Leaves::ValueIfWanted},
        {"removeSprite removeMovieClip", "V",
         [](Site c) {
             return Routine{c.ValueOr(0, ""), RemoveSprite};
         },
         Leaves::Nothing},
        {"startDrag", "vv|vvvvvv", DragByAction, Leaves::Nothing},
        {"startDragLocked startDragUnlocked", "V|vvvvV", DragByAction, Leaves::Nothing},
        {"startDragOptionalLock", "vV|vvvvvV", DragByAction, Leaves::Nothing},
        {"stopDrag", "", StopDrag, Leaves::Nothing},
    };
    return table;
}

const CallTable& GetClipMethods()
{
    static const CallTable table = {
        {"getProperty", "v", ReadProperty},
        {"getDepth", "", FromVersion6<EmitAsMethodCall>},
        {"isNearThis", "VV", IsNear},
        {"isNearTarget", "vVV", IsNear},
        {"createEmptySprite createEmptyMovieClip", "vv", FromVersion6<CreateClip>},
        {"duplicateSprite duplicateMovieClip", "vvV", DuplicateObject, Leaves::ValueIfWanted},
        {"removeSprite removeMovieClip", "",
         [](Site c) {
             return Routine{c.TargetString(c.object), RemoveSprite};
         },
         Leaves::Nothing, [](Site c) { return c.EmitMethodCall("removeMovieClip"); }},
        {"startDrag startDragOptionalLock", "v|vvvvv", DragByAction, Leaves::Nothing, DragByMethod},
        {"startDragLocked startDragUnlocked", "|vvvv", DragByAction, Leaves::Nothing, DragByMethod},
    };
    return table;
}

} // namespace zanvo
