#include "platform/names/TargetPath.h"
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
    return c.name.endsWith(u"AndPlay", Qt::CaseInsensitive);
}

Routine ThenPlay(Site c)
{
    return Plays(c) ? Play : Routine();
}

Routine GotoPushedFrame(bool play)
{
    return Step(play ? &CActionWriter::EmitGotoAndPlay : &CActionWriter::EmitGotoAndStop);
}

Routine GotoPushedFrame(Site c)
{
    return GotoPushedFrame(Plays(c));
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

// The 16-bit frame field would wrap a frame beyond its range to an unrelated one.
int FrameIndex(int number)
{
    constexpr int kMostFrames = 0x10000;
    return std::clamp(number, 1, kMostFrames) - 1;
}

std::optional<SceneFrame> ResolveConstantFrame(Site c, const ScriptScene& scene, const CZSValue& frame,
                                               const QString& designator, bool wait)
{
    const bool isSameTimeline = designator.isEmpty();
    int number = frame.ToInt();
    if (!frame.MakeNumeric()) {
        const QString label = frame.ToString();
        const std::optional<ScriptFrameLabel> found = scene.findFrameLabel(label);
        if (found ? !found->unique : wait) {
            c.Fail(found ? IDS_SCRIPT_DUPLICATE_LABEL : IDS_SCRIPT_FRAME_NOT_FOUND, label);
            return std::nullopt;
        }
        if (!found)
            return isSameTimeline ? SceneFrame{.label = label} : SceneFrame{.push = QString(designator + label)};
        number = found->frame + 1;
    }
    number = (number < 0 ? number + scene.frameCount + 1 : number) + scene.firstFrame;
    if (isSameTimeline)
        return SceneFrame{.index = FrameIndex(number)};
    return SceneFrame{.push = QString(designator + QString::number(number))};
}

// A goto or a loaded test of a frame of a named scene, which becomes a frame of the whole movie.
Routine EmitSceneFrameAction(Site c, const QString& sceneName, const ScriptNode& frame, bool play, bool wait,
                             int skipCount)
{
    const std::optional<ScriptScene> scene = c.context.owner ? c.context.owner->FindScene(sceneName) : std::nullopt;
    if (!scene) {
        // Reported at the frame, which the statement around it stands for when it has no text of its own.
        RaiseScriptError(IDS_SCRIPT_SCENE_NOT_FOUND, sceneName);
        frame->Failed(c.context);
        return {};
    }
    const QString designator = c.context.host && scene->isOnScriptTimeline ? "" : "/:";
    std::optional<SceneFrame> target;
    if (const std::optional<CZSValue> constant = c.Constant(frame)) {
        target = ResolveConstantFrame(c, *scene, *constant, designator, wait);
    } else if (wait && c.IsText(frame)) {
        Refuse<IDS_SCRIPT_LABEL_IN_FRAME_LOADED>(c);
    } else {
        const Routine offset = scene->firstFrame == 0 || c.IsText(frame) ? Routine() : Routine{scene->firstFrame, Add};
        target = SceneFrame{.push = {designator, c.Value(frame), offset, StringAdd}};
    }
    if (!target)
        return {};
    if (wait) {
        if (target->index)
            return Step(&CActionWriter::ActionWaitForFrame, *target->index, skipCount);
        return {target->push, Step(&CActionWriter::ActionWaitForFrame2, skipCount)};
    }
    const Routine thenPlay = play ? Play : Routine();
    if (target->index)
        return {Step(&CActionWriter::ActionGotoFrame, *target->index), thenPlay};
    if (target->label)
        return {Step(&CActionWriter::ActionGoToLabel, *target->label), thenPlay};
    return {target->push, GotoPushedFrame(play)};
}

// The scene of these commands has to be known as the script is compiled.
std::optional<QString> SceneName(Site c)
{
    const std::optional<QString> name = c.ConstantText(c.arguments[0]);
    if (!name) {
        RaiseExpecting(IDS_SCRIPT_QUOTED_STRING);
        c.Failed();
    }
    return name;
}

Routine GotoScene(Site c)
{
    const std::optional<QString> scene = SceneName(c);
    return scene ? EmitSceneFrameAction(c, *scene, c.arguments[1], Plays(c), false, 0) : Routine();
}

Routine GotoNeighbourScene(Site c)
{
    const QString scene = c.Mentions(u"next") ? "<next scene>" : "<previous scene>";
    return EmitSceneFrameAction(c, scene, std::make_shared<CScript_Number>(1), Plays(c), false, 0);
}

Routine GotoOwnFrame(Site c)
{
    if (const std::optional<int> frame = ConstantFrame(c, c.arguments[0])) {
        if (*frame < 0)
            return {FrameFromEnd(OwnProperty(kPropertyTotalFrames), *frame), GotoPushedFrame(c)};
        return {Step(&CActionWriter::ActionGotoFrame, FrameIndex(*frame)), ThenPlay(c)};
    }
    if (const std::optional<QString> label = c.ConstantText(c.arguments[0]))
        return {Step(&CActionWriter::ActionGoToLabel, *label), ThenPlay(c)};
    return {c[0], GotoPushedFrame(c)};
}

Routine Goto(Site c)
{
    if (c.Count() == 1 && !c.IsVersion4())
        return {EmitCallFunction(c), c.context.wantValue ? Routine() : Pop};
    return {c.Count() == 1 ? GotoOwnFrame(c) : GotoScene(c), c.IfWanted("")};
}

// A clip that the code names twice. Naming it again must not repeat what computing it does, nor double the code of a
// target that is itself such a call, so a clip with effects is computed once and kept in register 0.
struct TwiceNamed {
    Routine first;
    Routine again;
};

TwiceNamed NameTwice(Site c, const Routine& clip)
{
    if (c.object->IsSideEffectFree())
        return {clip, clip};
    return {AssignAndKeep(0, clip), Register(0)};
}

// "clip:" followed by a frame's text. A clip known by its path keeps the colon even where the path is the current
// clip's, which normalises to nothing.
Routine Designator(Site c, const QString& frame)
{
    if (const QString path = c.KnownPath(c.object); !path.isEmpty())
        return QString(EnsureTrailingColon(NormalizeTargetPath(path)) + frame);
    return {c.TargetString(c.object), QString(u':' + frame), StringAdd};
}

// "clip:" and one property of the clip.
Routine DesignatorAndProperty(Site c, int property)
{
    if (const QString path = c.KnownPath(c.object); !path.isEmpty())
        return {Designator(c, QString()), Step(&CActionWriter::EmitGetProperty, path, property)};
    const auto [first, again] = NameTwice(c, c.TargetString(c.object));
    return {first, ":", StringAdd, PropertyOf(again, property)};
}

Routine GotoFrameOfClip(Site c)
{
    if (c.Count() != 1) {
        RaiseWrongArgumentCount(c.name);
        return c.Failed();
    }
    const ScriptNode& frame = c.arguments[0];
    if (const int number = ConstantFrame(c, frame).value_or(0); number < 0)
        return {FrameFromEnd(DesignatorAndProperty(c, kPropertyTotalFrames), number), StringAdd, GotoPushedFrame(c)};
    return {frame->IsLiteral() ? Designator(c, frame->GetTokenText())
                               : Routine{Designator(c, QString()), c[0], StringAdd},
            GotoPushedFrame(c)};
}

Routine SkipFrames(Site c)
{
    if (c.object) {
        const auto [first, again] = NameTwice(c, c.TargetString(c.object));
        return {first,       ":",  StringAdd, again,     kPropertyCurrentFrame,
                GetProperty, c[0], Add,       StringAdd, GotoPushedFrame(c)};
    }
    return {c[0], OwnProperty(kPropertyCurrentFrame), Add, GotoPushedFrame(c)};
}

Routine StepByAction(Site c)
{
    return c.Switched(c.object, {}, {c.Mentions(u"next") ? NextFrame : PreviousFrame, ThenPlay(c)});
}

Routine CallFunctionByName(const QString& name)
{
    return Step(&CActionWriter::EmitCallFunction, 0, name);
}

// From version 5 on the player's functions step, and what they answer is dropped.
Routine StepFrame(Site c)
{
    if (c.IsVersion4())
        return StepByAction(c);
    const Routine step = {CallFunctionByName(c.Mentions(u"next") ? "nextFrame" : "prevFrame"), Pop};
    return {step, Plays(c) ? Routine{CallFunctionByName("play"), Pop} : Routine()};
}

Routine StepByCall(Site c)
{
    const QString step = c.Mentions(u"next") ? "nextFrame" : "prevFrame";
    if (!Plays(c))
        return c.EmitMethodCall(step);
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

// A frame below 0 counts from the end: one known as the script is compiled is added to _totalframes there, another
// only when it turns out negative as the movie plays. The clip waits in register 0 while the frame is computed, so a
// frame whose code may use the registers is computed first and kept in register 1.
Routine FrameLoadedByComparing(Site c)
{
    if (!CheckFrameIsNoLabel(c))
        return {};
    const ScriptNode& frame = c.arguments[0];
    const Routine loaded = {kPropertyFramesLoaded, GetProperty};
    const Routine addTotal = {Register(0), kPropertyTotalFrames, GetProperty, Add};
    if (const std::optional<CZSValue> constant = c.Constant(frame)) {
        const bool isFromEnd = constant->MakeNumeric().value_or(0) < 0;
        return {AssignAndKeep(0, c.Value(c.object)), loaded, c[0], isFromEnd ? addTotal : Routine(), Less, Not};
    }
    if (frame->IsSideEffectFree()) {
        return {AssignAndKeep(0, c.Value(c.object)),
                loaded,
                c[0],
                Unless({PushDuplicate, 0, Less, Not}, addTotal),
                Less,
                Not};
    }
    return {Load({c.Value(c.object), c[0]}),
            Register(0),
            loaded,
            Register(1),
            Unless({Register(1), 0, Less, Not}, addTotal),
            Less,
            Not};
}

Routine SceneFrameLoaded(Site c)
{
    const std::optional<QString> scene = SceneName(c);
    if (!scene)
        return {};
    return {Boolean(false),
            TrueIfLoaded(EmitSceneFrameAction(c, *scene, c.arguments[1], false, true, kActionsSkipped))};
}

// Version 4 measures in frames what later versions measure in bytes. `clip` is absent for the current clip.
Routine Amount(Site c, const std::optional<Routine>& clip, bool isTotal)
{
    if (c.IsVersion4()) {
        const int property = isTotal ? kPropertyTotalFrames : kPropertyFramesLoaded;
        return clip ? PropertyOf(*clip, property) : OwnProperty(property);
    }
    const QString function = isTotal ? "getBytesTotal" : "getBytesLoaded";
    return clip ? Routine{0, *clip, function, CallMethod} : CallFunctionByName(function);
}

Routine ClipOperand(Site c)
{
    return c.IsVersion4() ? c.TargetString(c.object) : c.Value(c.object);
}

Routine Bytes(Site c)
{
    if (!c.IsVersion4())
        return c.object ? EmitAsMethodCall(c) : EmitCallFunction(c);
    return Amount(c, c.object ? std::optional(ClipOperand(c)) : std::nullopt, c.Is(u"getBytesTotal"));
}

Routine PercentLoaded(Site c)
{
    std::optional<Routine> first;
    std::optional<Routine> again;
    if (c.object) {
        const TwiceNamed clip = NameTwice(c, ClipOperand(c));
        first = clip.first;
        again = clip.again;
    }
    return {100,      Amount(c, first, false),
            Multiply, Amount(c, again, true),
            Divide,   Step(&CActionWriter::PushFloat, 0.5f),
            Add,      ToInteger};
}

constexpr const char* kFrameSteps =
    "nextFrame nextFrameAndPlay nextFrameAndStop prevFrame prevFrameAndPlay prevFrameAndStop";
constexpr CallForm kStep = {kFrameSteps, "", StepFrame, Leaves::Nothing};
constexpr CallForm kStepOfClip = {kFrameSteps, "", StepByAction, Leaves::Nothing, StepByCall};
constexpr CallForm kSkip = {"skipFrameAndPlay skipFrameAndStop", "v", SkipFrames, Leaves::Nothing};
constexpr CallForm kGoto = {"gotoAndPlay gotoAndStop", "vV", Goto, Leaves::ValueIfWanted};
constexpr CallForm kGotoScene = {"gotoSceneAndPlay gotoSceneAndStop", "vv", GotoScene, Leaves::Nothing};
constexpr CallForm kNeighbourScene = {
    "nextScene nextSceneAndPlay nextSceneAndStop prevScene prevSceneAndPlay prevSceneAndStop", "", GotoNeighbourScene,
    Leaves::Nothing};
constexpr CallForm kBytes = {"getBytesLoaded getBytesTotal", "", Bytes};
constexpr CallForm kPercent = {"percentLoaded getPercentLoaded", "", PercentLoaded};

} // namespace

const CallTable& FrameNavigationCommands()
{
    static const CallTable table = {kStep, kSkip, kGoto, kGotoScene, kNeighbourScene};
    return table;
}

const CallTable& GetFrameCalls()
{
    static const CallTable table = {
        kStep,
        kSkip,
        kGoto,
        kGotoScene,
        kNeighbourScene,
        kBytes,
        kPercent,
        {"play stop", "", PlayOrStop, Leaves::Nothing, EmitCallFunction},
        {"frameLoaded", "v", FrameLoadedByWaiting},
        {"sceneFrameLoaded", "vv", SceneFrameLoaded},
        {"call", "v", Actions<ActionCode::Call>, Leaves::Nothing},
    };
    return table;
}

const CallTable& GetFrameMethods()
{
    static const CallTable table = {
        kStepOfClip,
        kSkip,
        kBytes,
        kPercent,
        {"play stop", "", PlayOrStop, Leaves::Nothing, EmitAsMethodCall},
        {"gotoAndPlay gotoAndStop", "V*", GotoFrameOfClip, Leaves::Nothing, EmitAsMethodCall},
        {"frameLoaded", "v", FrameLoadedByWaiting, Leaves::Value, FrameLoadedByComparing},
    };
    return table;
}

} // namespace zanvo
