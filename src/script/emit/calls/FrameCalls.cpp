#include "script/ScriptHost.h"
#include "script/emit/calls/CallSite.h"
#include "script/tree/Literals.h"

namespace zanvo {

using namespace routine;
using enum ActionCode;

namespace {

// A frame that has not been loaded skips the two actions that turn false into true.
constexpr int kActionsSkipped = 2;

bool Plays(Site c)
{
    return c.Mentions(u"AndPlay");
}

Routine ThenPlay(Site c)
{
    return Plays(c) ? Play : Routine();
}

Routine GotoPushedFrame(Site c)
{
    return Step(&CActionWriter::ActionGotoFrame2, Plays(c));
}

std::optional<int> ConstantFrame(Site c, const ScriptNode& frame)
{
    const std::optional<CZSValue> value = c.Constant(frame);
    return value && value->MakeNumeric() ? std::optional(value->ToInt()) : std::nullopt;
}

// Frame -1 is the last one.
Routine FrameFromEnd(const Routine& totalFrames, int frame)
{
    return frame == -1 ? totalFrames : Routine{totalFrames, frame + 1, Add};
}

// A frame of the main timeline as a scene command names it. One that has to be pushed has neither number nor label.
struct SceneFrame {
    Routine push;
    std::optional<int> index;
    std::optional<QString> label;
};

std::optional<SceneFrame> ResolveConstantFrame(Site c, const ScriptScene& scene, const CZSValue& frame,
                                               const QString& prefix, bool mustExist)
{
    int number = frame.ToInt();
    if (!frame.MakeNumeric()) {
        const QString label = frame.ToString();
        const std::optional<ScriptFrameLabel> found = scene.findFrameLabel(label);
        if (found ? !found->unique : mustExist) {
            c.Fail(found ? IDS_SCRIPT_DUPLICATE_LABEL : IDS_SCRIPT_FRAME_NOT_FOUND, label);
            return std::nullopt;
        }
        if (!found)
            return prefix.isEmpty() ? SceneFrame{.label = label} : SceneFrame{.push = QString(prefix + label)};
        number = found->frame + 1;
    }
    constexpr int kMostFrames = 0xFFFF;
    number = std::min(number < 0 ? number + scene.frameCount + 1 : number, kMostFrames) + scene.firstFrame;
    if (prefix.isEmpty())
        return SceneFrame{.index = std::max(number, 1) - 1};
    return SceneFrame{.push = QString(prefix + QString::number(number))};
}

std::optional<SceneFrame> ResolveSceneFrame(Site c, const ScriptNode& sceneName, const ScriptNode& frame, bool waits)
{
    const std::optional<QString> name = c.ConstantText(sceneName);
    const std::optional<ScriptScene> scene = name && c.context.owner ? c.context.owner->FindScene(*name) : std::nullopt;
    if (!scene) {
        c.Fail(name ? IDS_SCRIPT_SCENE_NOT_FOUND : IDS_SCRIPT_EXPECTING, name.value_or(IDS_SCRIPT_QUOTED_STRING));
        return std::nullopt;
    }
    const QString prefix = c.context.host && scene->isOnScriptTimeline ? "" : "/:";
    if (const std::optional<CZSValue> constant = c.Constant(frame))
        return ResolveConstantFrame(c, *scene, *constant, prefix, waits);
    if (waits && c.IsText(frame)) {
        Refuse<IDS_SCRIPT_LABEL_IN_FRAME_LOADED>(c);
        return std::nullopt;
    }
    const Routine offset = scene->firstFrame == 0 || c.IsText(frame) ? Routine() : Routine{scene->firstFrame, Add};
    return SceneFrame{.push = {prefix, c.Value(frame), offset, StringAdd}};
}

Routine GotoSceneFrame(Site c, const ScriptNode& scene, const ScriptNode& frame)
{
    const std::optional<SceneFrame> target = ResolveSceneFrame(c, scene, frame, false);
    if (!target)
        return {};
    if (target->index)
        return {Step(&CActionWriter::ActionGotoFrame, *target->index), ThenPlay(c)};
    if (target->label)
        return {Step(&CActionWriter::ActionGoToLabel, *target->label), ThenPlay(c)};
    return {target->push, GotoPushedFrame(c)};
}

Routine GotoScene(Site c)
{
    return GotoSceneFrame(c, c.arguments[0], c.arguments[1]);
}

Routine GotoNeighbourScene(Site c)
{
    const auto scene = std::make_shared<CScript_String>(c.Mentions(u"next") ? "<next scene>" : "<previous scene>");
    return GotoSceneFrame(c, scene, std::make_shared<CScript_Number>(1));
}

Routine GotoOwnFrame(Site c)
{
    if (const std::optional<int> frame = ConstantFrame(c, c.arguments[0])) {
        if (*frame < 0)
            return {FrameFromEnd(OwnProperty(kPropertyTotalFrames), *frame), GotoPushedFrame(c)};
        return {Step(&CActionWriter::ActionGotoFrame, std::max(*frame, 1) - 1), ThenPlay(c)};
    }
    if (const std::optional<QString> label = c.ConstantText(c.arguments[0]))
        return {Step(&CActionWriter::ActionGoToLabel, *label), ThenPlay(c)};
    return {c[0], GotoPushedFrame(c)};
}

Routine Goto(Site c)
{
    if (c.Count() == 1 && !c.IsVersion4())
        return {PlayerFunction(c), c.context.wantValue ? Routine() : Pop};
    return {c.Count() == 1 ? GotoOwnFrame(c) : GotoScene(c), c.IfWanted("")};
}

// "clip:" and one property of the clip, which is computed once.
Routine DesignatorAndProperty(Site c, int property)
{
    if (const QString path = c.KnownPath(c.object); !path.isEmpty())
        return {c.NameInClip(c.object, QString()), Step(&CActionWriter::EmitGetProperty, path, property)};
    return {AssignAndKeep(0, c.TargetString(c.object)), ":", StringAdd, PropertyOf(Register(0), property)};
}

Routine GotoFrameOfClip(Site c)
{
    if (c.Count() != 1)
        return c.Fail(IDS_SCRIPT_WRONG_ARGUMENT_COUNT);
    const ScriptNode& frame = c.arguments[0];
    if (const int number = ConstantFrame(c, frame).value_or(0); number < 0)
        return {FrameFromEnd(DesignatorAndProperty(c, kPropertyTotalFrames), number), StringAdd, GotoPushedFrame(c)};
    return {frame->IsLiteral() ? c.NameInClip(c.object, frame->GetTokenText()) : c.NameInClip(c.object, c[0]),
            GotoPushedFrame(c)};
}

Routine SkipFrames(Site c)
{
    if (c.object)
        return {DesignatorAndProperty(c, kPropertyCurrentFrame), c[0], Add, StringAdd, GotoPushedFrame(c)};
    return {c[0], OwnProperty(kPropertyCurrentFrame), Add, GotoPushedFrame(c)};
}

Routine StepByAction(Site c)
{
    return c.Switched(c.object, {}, {c.Mentions(u"next") ? NextFrame : PreviousFrame, ThenPlay(c)});
}

Routine StepByCall(Site c)
{
    const QString step = c.Mentions(u"next") ? "nextFrame" : "prevFrame";
    if (!c.object)
        return {0, step, CallFunction, Plays(c) ? Routine{Pop, 0, "play", CallFunction} : Routine()};
    if (!Plays(c))
        return c.MethodCall(0, step);
    return {0, AssignAndKeep(0, c.Value(c.object)), step, CallMethod, Pop, 0, Register(0), "play", CallMethod};
}

Routine PlayOrStop(Site c)
{
    return c.Switched(c.object, {}, c.Is(u"play") ? Play : Stop);
}

// Follows a pushed false. The closing flush keeps later values out of the record that may be skipped.
Routine TrueIfLoaded(const Routine& wait)
{
    return {wait, Pop, Boolean(true), Step(&CActionWriter::FlushPendingAction)};
}

Routine WaitForPushedFrame()
{
    return Step(&CActionWriter::ActionWaitForFrame2, kActionsSkipped);
}

bool CheckFrameIsNoLabel(Site c)
{
    const bool isLabel = c.arguments[0]->GetStaticTypeAlone() == ScriptType::String;
    if (isLabel)
        Refuse<IDS_SCRIPT_LABEL_IN_FRAME_LOADED>(c);
    return !isLabel;
}

Routine FrameLoadedByWaiting(Site c)
{
    if (!CheckFrameIsNoLabel(c))
        return {};
    const bool isFromEnd = ConstantFrame(c, c.arguments[0]).value_or(0) < 0;
    const Routine adjust = isFromEnd ? Routine{OwnProperty(kPropertyTotalFrames), Add} : Routine();
    return c.SwitchedValue(c.object, {Boolean(false), c[0]}, {adjust, TrueIfLoaded(WaitForPushedFrame())});
}

Routine FrameLoadedByComparing(Site c)
{
    if (!CheckFrameIsNoLabel(c))
        return {};
    const Routine addTotal = {PropertyOf(Register(0), kPropertyTotalFrames), Add};
    const Routine loaded = PropertyOf(Register(0), kPropertyFramesLoaded);
    if (const std::optional<int> frame = ConstantFrame(c, c.arguments[0]))
        return {Assign(0, c.Value(c.object)), loaded, c[0], *frame < 0 ? addTotal : Routine(), Less, Not};
    return {
        Load({c.Value(c.object), c[0]}), loaded, Register(1), Unless({Register(1), 0, Less, Not}, addTotal), Less, Not};
}

Routine SceneFrameLoaded(Site c)
{
    const std::optional<SceneFrame> frame = ResolveSceneFrame(c, c.arguments[0], c.arguments[1], true);
    if (!frame)
        return {};
    const Routine wait = frame->index ? Step(&CActionWriter::ActionWaitForFrame, *frame->index, kActionsSkipped)
                                      : Routine{frame->push, WaitForPushedFrame()};
    return {Boolean(false), TrueIfLoaded(wait)};
}

// Version 4 measures in frames what later versions measure in bytes. `clip` is absent for the current clip.
Routine Amount(Site c, const std::optional<Routine>& clip, bool isTotal)
{
    if (c.IsVersion4())
        return PropertyOf(clip.value_or(""), isTotal ? kPropertyTotalFrames : kPropertyFramesLoaded);
    return {0, clip.value_or(Routine()), isTotal ? "getBytesTotal" : "getBytesLoaded",
            clip ? CallMethod : CallFunction};
}

Routine ClipOperand(Site c)
{
    return c.IsVersion4() ? c.TargetString(c.object) : c.Value(c.object);
}

Routine Bytes(Site c)
{
    return Amount(c, c.object ? std::optional(ClipOperand(c)) : std::nullopt, c.Is(u"getBytesTotal"));
}

Routine PercentLoaded(Site c)
{
    const auto first = c.object ? std::optional(AssignAndKeep(0, ClipOperand(c))) : std::nullopt;
    const auto again = c.object ? std::optional(Register(0)) : std::nullopt;
    return {100,      Amount(c, first, false),
            Multiply, Amount(c, again, true),
            Divide,   Step(&CActionWriter::PushFloat, 0.5f),
            Add,      ToInteger};
}

constexpr CallForm kStep = {"nextFrame nextFrameAndPlay nextFrameAndStop prevFrame prevFrameAndPlay prevFrameAndStop",
                            "", StepByAction, Leaves::Nothing, StepByCall};
constexpr CallForm kSkip = {"skipFrameAndPlay skipFrameAndStop", "v", SkipFrames, Leaves::Nothing};
constexpr CallForm kBytes = {"getBytesLoaded getBytesTotal", "", Bytes};
constexpr CallForm kPercent = {"percentLoaded getPercentLoaded", "", PercentLoaded};

} // namespace

const CallTable& GetFrameCalls()
{
    static const CallTable table = {
        kStep,
        kSkip,
        kBytes,
        kPercent,
        {"play stop", "", PlayOrStop, Leaves::Nothing, PlayerFunction},
        {"gotoAndPlay gotoAndStop", "vV", Goto, Leaves::ValueIfWanted},
        {"gotoSceneAndPlay gotoSceneAndStop", "vv", GotoScene, Leaves::Nothing},
        {"nextScene nextSceneAndPlay nextSceneAndStop prevScene prevSceneAndPlay prevSceneAndStop", "",
         GotoNeighbourScene, Leaves::Nothing},
        {"frameLoaded", "v", FrameLoadedByWaiting},
        {"sceneFrameLoaded", "vv", SceneFrameLoaded},
        {"call", "v", Actions<ActionCode::Call>, Leaves::Nothing},
    };
    return table;
}

const CallTable& GetFrameMethods()
{
    static const CallTable table = {
        kStep,
        kSkip,
        kBytes,
        kPercent,
        {"play stop", "", PlayOrStop, Leaves::Nothing, PlayerMethod},
        {"gotoAndPlay gotoAndStop", "V*", GotoFrameOfClip, Leaves::Nothing, PlayerMethod},
        {"frameLoaded", "v", FrameLoadedByWaiting, Leaves::Value, FrameLoadedByComparing},
    };
    return table;
}

} // namespace zanvo
