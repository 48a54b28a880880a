/*
 * Runs the script actions that steer timelines, clips, dragging, quality, sound and the clock. The
 * handlers take their operands from the code or the stack, find a timeline or clip from the
 * current target or a path, and pass the work to it or to the player. Operands and stack values
 * are taken even when the target is missing, so that the actions that follow find both where they
 * expect them. ChangeTarget sets the target that later actions work on, and Call runs the actions
 * of another frame in a context of its own.
 */
#include "geometry/Numbers.h"
#include "player/Player.h"
#include "player/script/ClipProperties.h"
#include "player/script/Clips.h"
#include "player/script/ScriptContext.h"
#include "player/script/TargetPaths.h"
#include "player/script/actions/Actions.h"

namespace zanvo {
namespace {

template <class... Args>
void OnTimeline(ScriptContext& context, auto command, QStringView trace, const Args&... args)
{
    // Without a target the command is left out, but the trace line is still written.
    if (const PlacedObject* target = context.GetTarget())
        command(*target->timeline);
    context.TraceAction(trace, args...);
}

void NextFrame(ScriptContext& context)
{
    OnTimeline(
        context, [](STimeline& timeline) { timeline.GotoFrame(timeline.currentFrame + 1); }, u"nextFrame");
}

void PreviousFrame(ScriptContext& context)
{
    OnTimeline(
        context, [](STimeline& timeline) { timeline.GotoFrame(timeline.currentFrame - 1); }, u"prevFrame");
}

void Play(ScriptContext& context)
{
    OnTimeline(
        context, [](STimeline& timeline) { timeline.Play(); }, u"play");
}

void Stop(ScriptContext& context)
{
    OnTimeline(
        context, [](STimeline& timeline) { timeline.Stop(); }, u"stop");
}

void GotoFrame(ScriptContext& context)
{
    // The operand counts frames from 0, while the trace shows them from 1: operand 4 is traced as
    // frame 5.
    const int frame = context.operands.ReadU16();
    OnTimeline(
        context, [&](STimeline& timeline) { timeline.GotoFrame(frame); }, u"gotoFrame(frame=%d)", frame + 1);
}

void GoToLabel(ScriptContext& context)
{
    const QByteArray label = context.ReadText();
    const auto go = [&](STimeline& timeline) {
        // A label that is not found gives a negative frame, and the timeline stays where it is.
        if (const int frame = timeline.FindLabel(label); frame >= 0)
            timeline.GotoFrame(frame);
    };
    OnTimeline(context, go, u"gotoLabel(label=\"%s\")", label);
}

void GotoFrame2(ScriptContext& context)
{
    const bool play = context.operands.ReadU8() != 0;
    const QByteArray text = context.PopName();
    if (const std::optional<TimelineFrame> place = FindFrame(context.engine, context.GetTarget(), text)) {
        place->timeline->GotoFrame(place->frame);
        if (play)
            place->timeline->Play();
    }
    context.TraceAction(u"gotoAnd%s \"%s\"", play ? "play" : "stop", text);
}

bool IsLoaded(const STimeline& timeline, int frame)
{
    // framesLoaded is a count and frame starts at 0, so with 3 frames loaded frame 2 is ready and
    // frame 3 is not. A complete movie passes for any number, even one past its end.
    return timeline.movie->IsComplete() || frame < timeline.movie->framesLoaded;
}

void WaitForFrame(ScriptContext& context)
{
    const int frame = context.operands.ReadU16();
    const int skip = context.operands.ReadU8();
    // A missing target skips nothing, so the guarded actions run as if the frame were loaded.
    OnTimeline(
        context, [&](STimeline& timeline) { context.SkipActions(IsLoaded(timeline, frame) ? 0 : skip); },
        u"ifFrameLoaded(frame=%d,offset=%d", frame + 1, skip);
}

void WaitForFrame2(ScriptContext& context)
{
    const int skip = context.operands.ReadU8();
    const QByteArray text = context.PopName();
    // Only the part after the last colon has to be a number: "a:5" is tested as "5". Without a
    // colon lastIndexOf gives -1, and the whole text is tested. A label is reported and skips
    // nothing.
    if (!ParseInteger(text.sliced(text.lastIndexOf(':') + 1), false).ok)
        context.Warn(&ScriptEngine::ReportFrameLabelInIfLoaded, text);
    else if (const std::optional<TimelineFrame> place = FindFrame(context.engine, context.GetTarget(), text))
        context.SkipActions(IsLoaded(*place->timeline, place->frame) ? 0 : skip);
    context.TraceAction(u"ifFrameLoadedExpr(skip=%d) \"%s\"", skip, text);
}

void Call(ScriptContext& context)
{
    ScriptEngine& engine = context.engine;
    const QByteArray text = context.PopName();
    context.TraceAction(u"callFrame \"%s\"", text);
    // Frames can call each other or themselves, so the nesting is counted until this function
    // returns.
    const ScriptEngine::Nesting nesting(engine);
    if (nesting.IsTooDeep())
        return engine.GetPlayer().Host().ShowCallsTooDeep();
    const std::optional<TimelineFrame> place = FindFrame(engine, context.GetTarget(), text);
    const auto lists = place ? place->timeline->FrameActions(place->frame) : std::nullopt;
    if (!lists)
        return;
    // One of the lists may remove the clip; the weak pointer then turns null and the remaining
    // lists are left out.
    const WeakPtr<PlacedObject> clip = place->timeline->rootObject;
    const ScriptEngine::CalledLevel level(engine);
    ScriptContext called(engine);
    called.constants = context.constants;
    called.registers = context.registers;
    for (const ActionList& list : *lists) {
        if (clip)
            called.ExecuteActionList(list, clip);
    }
    // Registers go in and come back, so the called frame shares them with its caller. A target set
    // by the called frame stays in its own context.
    context.registers = called.registers;
}

void ChangeTarget(ScriptContext& context, const QByteArray& path)
{
    if (path.isEmpty() || !context.GetClip())
        return context.ResetTarget();
    // The path is resolved from the clip of the context, not from the last target, so setting "a"
    // and then "b" does not lead to "a/b". A path that is not found leaves the target null, and
    // the timeline actions then do nothing until it is set again.
    context.SetTarget(FindTarget(context.engine, context.GetClip(), path, false));
    if (!context.GetTarget())
        context.engine.ReportMissingTarget(context.GetClip(), path);
}

void SetTarget(ScriptContext& context)
{
    const QByteArray path = context.ReadText();
    ChangeTarget(context, path);
    context.TraceAction(path.isEmpty() ? QStringView(u"setTarget \"%s\"") : u"setTarget(target=\"%s\")", path);
}

void SetTarget2(ScriptContext& context)
{
    const QByteArray path = context.PopName();
    ChangeTarget(context, path);
    context.TraceAction(path.isEmpty() ? QStringView(u"setTarget2 \"%s\"") : u"setTargetExpr \"%s\"", path);
}

void TargetPath(ScriptContext& context)
{
    const QByteArray path = context.PopName();
    const PlacedObject* target = context.ResolveTarget(path);
    context.PushString(target ? DotPathText(context.engine, *target) : QByteArray());
    context.TraceStack(u"targetPath \"%s\",%s", path);
}

void GetPropertyAction(ScriptContext& context)
{
    const int property = context.PopInteger();
    const QByteArray path = context.PopName();
    PlacedObject* target = context.ResolveTarget(path);
    context.Push(target ? GetPropertyText(context.engine, *target, property) : ScriptValue());
    context.TraceStack(u"getProperty \"%s\",%s%s", path, GetScriptPropertyName(property));
}

void SetPropertyAction(ScriptContext& context)
{
    const ScriptValue value = context.Pop();
    const int property = context.PopInteger();
    const QByteArray path = context.PopName();
    if (PlacedObject* target = context.ResolveTarget(path))
        SetPropertyText(context.engine, *target, property, value);
    context.TraceAction(u"setProperty \"%s\",%s,\"%s\"", path, GetScriptPropertyName(property), value);
}

void CloneSprite(ScriptContext& context)
{
    const int depth = context.PopInteger();
    const QByteArray name = context.PopText();
    const QByteArray path = context.PopName();
    // A negative depth rules out the copy, though the three values have already been popped.
    if (PlacedObject* source = depth >= 0 ? context.ResolveTarget(path) : nullptr) {
        DuplicateClip(*source, name, depth);
        // The copy can take the depth of the clip that is running this script and so remove it.
        // The rest of the list would then have no target to work on.
        if (context.engine.HasObjects() && !context.GetTarget())
            context.EndList();
    }
    context.TraceAction(u"duplicateClip \"%s\",\"%s\",%d", path, name, depth);
}

void RemoveSprite(ScriptContext& context)
{
    const QByteArray path = context.PopName();
    context.TraceAction(u"removeClip \"%s\"", path);
    if (PlacedObject* clip = context.ResolveTarget(path))
        RemoveClip(*clip);
}

void StartDrag(ScriptContext& context)
{
    const QByteArray path = context.PopName();
    const int lock = context.PopInteger();
    TwipRect constraint;
    // From the top, the stack holds the path, the lock flag and the constraint flag. The four
    // edges lie below only if that flag is 1, in the order y2, x2, y1, x1; popping them otherwise
    // would take values that belong to other actions.
    if (context.PopInteger() == 1) {
        const int y2 = context.PopInteger();
        const int x2 = context.PopInteger();
        const int y1 = context.PopInteger();
        const int x1 = context.PopInteger();
        // The product needs 64 bits: at 20 twips to the pixel, 200000000 pixels make 4000000000
        // twips, more than an int holds, and LimitCoordinate has to see the full number.
        const auto twips = [](int pixels) { return LimitCoordinate(int64_t(pixels) * kTwipsPerPixel); };
        constraint = RectFromPoints(twips(x1), twips(y1), twips(x2), twips(y2));
        context.TraceAction(u"startDrag \"%s\",%d,%d,%d,%d,%d", path, lock, x1, y1, x2, y2);
    } else {
        context.TraceAction(u"startDrag \"%s\",%d", path, lock);
    }
    if (PlacedObject* clip = context.ResolveTarget(path))
        context.engine.GetPlayer().StartDrag(*clip, lock == 1, constraint);
}

void EndDrag(ScriptContext& context)
{
    context.engine.GetPlayer().StopDrag();
    context.TraceAction(u"stopDrag");
}

void ToggleQuality(ScriptContext& context)
{
    SPlayer& player = context.engine.GetPlayer();
    player.highQuality = !player.highQuality;
    player.autoQuality = false;
    // This comes after both flags are set, so that it works with the new quality.
    player.ApplyCamera();
    context.TraceAction(u"tggleQuality");
}

void StopSounds(ScriptContext& context)
{
    context.engine.GetPlayer().Mixer().StopAll();
    context.TraceAction(u"stopSounds");
}

void GetTime(ScriptContext& context)
{
    constexpr int32_t kClockMask = 0x7FFFFFFF;
    const SPlayer& player = context.engine.GetPlayer();
    // The mask clears the sign bit, so the result is never negative: a difference of -1 comes out
    // as 2147483647.
    context.PushNumber((player.Host().Clock() - player.startTime) & kClockMask);
    context.TraceStack(u"getTimer%s");
}

} // namespace

void AddMovieActions(ScriptDialect& dialect)
{
    dialect.SetActions({
        {ActionCode::NextFrame, NextFrame},
        {ActionCode::PreviousFrame, PreviousFrame},
        {ActionCode::Play, Play},
        {ActionCode::Stop, Stop},
        {ActionCode::GotoFrame, GotoFrame},
        {ActionCode::GoToLabel, GoToLabel},
        {ActionCode::GotoFrame2, GotoFrame2},
        {ActionCode::WaitForFrame, WaitForFrame},
        {ActionCode::WaitForFrame2, WaitForFrame2},
        {ActionCode::Call, Call},
        {ActionCode::SetTarget, SetTarget},
        {ActionCode::SetTarget2, SetTarget2},
        {ActionCode::TargetPath, TargetPath},
        {ActionCode::GetProperty, GetPropertyAction},
        {ActionCode::SetProperty, SetPropertyAction},
        {ActionCode::CloneSprite, CloneSprite},
        {ActionCode::RemoveSprite, RemoveSprite},
        {ActionCode::StartDrag, StartDrag},
        {ActionCode::EndDrag, EndDrag},
        {ActionCode::ToggleQuality, ToggleQuality},
        {ActionCode::StopSounds, StopSounds},
        {ActionCode::GetTime, GetTime},
    });
}

} // namespace zanvo
