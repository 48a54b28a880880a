/*
 * Inserts and deletes frames at the current frame of the edited timeline, and makes keyframes for
 * the selected objects. Each command rests on the same test that its Can function answers, and the
 * helpers rely on that test having passed. For a keyframe, FindKeyframeTargets picks the objects,
 * and AddKeyframe then either cuts the transform that covers the frame or appends a new effect
 * that ends there.
 */
#include "model/editing/FrameCommands.h"

#include "effects/EffectCommands.h"
#include "effects/simple/SimpleEffects.h"
#include "model/editing/UndoStep.h"
#include "model/structure/EffectRefit.h"
#include "model/structure/Structure.h"
#include "model/symbol/SceneObj.h"
#include "platform/StringTable.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_INSERT_KEYFRAME, 0, "Insert keyframe into %1");

int FramesPerSecond(const CDocObj& movie)
{
    // At least one frame, since a rate below one half would round to none.
    return std::max(RoundToInt(movie.GetFrameRate()), 1);
}

// The timeline is used unchecked, so the caller has to ask CanInsertFrames or CanDeleteFrames
// first.
void ChangeFrames(CDocObj& movie, void (CSceneObj::*change)(int), int count)
{
    const CDocUpdateBatch batch(&movie);
    (movie.GetEditingTimelineWithFrames()->*change)(count);
    movie.InvalidateStageView();
}

// The last effect that has begun by the frame.
CEffectObj* FindEffectUpTo(const CSymbolObj& object, int frame)
{
    // Walks from the last effect to the first and so relies on the list being in order of start
    // frames. The effect found may have ended before the frame; null means that none has begun.
    for (CEffectObj* effect : object.Effects().Reversed()) {
        if (effect->GetStartFrame() <= frame)
            return effect;
    }
    return nullptr;
}

int GetKeyframe(const CSymbolObj& object)
{
    return std::max(object.GetParent()->FindTimelineAncestor()->GetCurrentFrame(), 0);
}

std::vector<CSymbolObj*> FindKeyframeTargets(const CDocObj& movie)
{
    const CSymbolObj* owner = movie.FindDeepestCurrentSymbol(false);
    if (!owner || !owner->IsTimelineObj() || owner->IsSymbolEditor() || owner->AreChildrenReadOnly())
        return {};
    std::vector<CSymbolObj*> targets = GetSelectedSymbolsInOrder(*owner);
    // An object drops out when its effect already ends at the frame, or when the effect there is
    // no transform and cannot be cut. With a Move on frames 10 to 19, frame 14 is accepted and
    // frame 19 is not. CutMove relies on this: at least one frame is left for its second part.
    std::erase_if(targets, [&](const CSymbolObj* object) {
        const int frame = GetKeyframe(*object);
        const CEffectObj* effect = FindEffectUpTo(*object, frame);
        const bool isTaken = effect && effect->CoversFrame(frame) &&
                             (frame == effect->GetLastFrame() || !dynamic_cast<const CEffectTransform*>(effect));
        return isTaken || !object->CanHaveEffects() || object == movie.GetEditingTimelineWithFrames();
    });
    return targets;
}

// The object still passes the same place at the frame, and ends as it did. Each part keeps the share of the easing
// that its frames had.
CEffectObj* CutMove(CSymbolObj& object, CEffectObj& move, int frame)
{
    // Everything about the old course is read before the first edit, since shortening or refitting
    // the move changes what the object answers for these frames.
    const int last = move.GetLastFrame();
    const EffectParts parts = move.ComputeParts(object.GetMatrixAtFrame(move.GetStartFrame() - 1));
    // The share of the move done once the frame is over: a move of 10 frames from frame 10, cut at
    // 14, gives 5 / 10 = 0.5.
    const double progress = (frame - move.GetStartFrame() + 1.0) / move.GetDuration();
    const TransformParts reached = TransformParts::Of(object.GetMatrixAtFrame(frame));
    const CColorTransform reachedColor = object.GetColorTransformAtFrame(frame);
    const CColorTransform endColor = object.GetColorTransformAtFrame(last);
    const bool changesColor = move.GetSettings().end.ChangesColor() || move.GetSettings().start.ChangesColor();

    // A matrix does not tell full turns, so the angles reached are unwound towards those expected
    // at this share of the move. The second part starts from the plain angles of the matrix, so
    // the turns already made come off its end. For two turns cut halfway, the matrix shows 0, the
    // middle becomes one turn, and the end becomes 2 + 0 - 1 = one turn.
    TransformParts middle = reached;
    middle.angles =
        UnwindAngles(reached.angles, parts.start.angles + (parts.end.angles - parts.start.angles).Scaled(progress));
    TransformParts end = parts.end;
    end.angles = end.angles + reached.angles - middle.angles;
    // Without a position of its own, a move turns the object about its reference point.
    if (move.GetSettings().end.positionMode == kModeKeep) {
        // Each part now ends at the position it starts from, so no movement is fitted into either.
        middle.position = parts.start.position;
        end.position = reached.position;
    }

    // Copied while the move still has its full settings. Cut at 14, a move on frames 10 to 19
    // keeps 5 frames, and the copy gets the 5 from 15 on.
    auto rest = StaticCast<CEffectObj>(move.CloneObject());
    rest->SetStartFrame(frame + 1);
    rest->SetDurationRaw(last - frame);
    rest->SetContinueFromPrevious(true);
    rest->ScaleEasingAmounts(1 - progress);
    RefitTransformSet(rest->EditSettings().end, reached, end);
    move.SetDuration(frame - move.GetStartFrame() + 1);
    move.ScaleEasingAmounts(progress);
    RefitTransformSet(move.EditSettings().end, parts.start, middle);
    // The first part ends in the color seen at the cut, the second in the old final color. A move
    // that leaves color alone gets none set.
    if (changesColor) {
        move.EditSettings().end.SetColorTransform(reachedColor);
        rest->EditSettings().end.SetColorTransform(endColor);
    }
    object.AppendEffect(std::move(rest));
    return &move;
}

CEffectObj* AddKeyframe(CSymbolObj& object, int frame)
{
    CEffectObj* before = FindEffectUpTo(object, frame);
    if (before && before->CoversFrame(frame))
        return CutMove(object, *before, frame);
    // Without effects an object is on the stage from the beginning; with effects that all begin
    // later it is not there yet.
    const bool isOnStage = before ? before->IsVisibleAtEnd() : !object.HasEffects();
    // An object off the stage is placed at the frame itself, for one frame. One without effects
    // gets a Move from 0, so a keyframe at 20 lasts 21 frames.
    const int start = !isOnStage ? frame : before ? before->GetEndFrame() : 0;
    std::unique_ptr<CEffectObj> effect = CreateEffect(isOnStage ? kAddMove : kAddPlace, object.GetEffectList());
    effect->SetStartFrame(start);
    effect->SetDuration(frame - start + 1);
    return object.GetEffectAt(object.AppendEffect(std::move(effect)));
}

} // namespace

bool CanInsertFrames(const CDocObj& movie)
{
    const CSceneObj* timeline = movie.GetEditingTimelineWithFrames();
    return timeline && !timeline->IsSymbolEditor() && !timeline->AreChildrenReadOnly();
}

bool CanDeleteFrames(const CDocObj& movie)
{
    const CSceneObj* timeline = movie.GetEditingTimelineWithFrames();
    // CanInsertFrames comes first because it also rules out a null timeline.
    return CanInsertFrames(movie) && timeline->GetCurrentFrame() <= timeline->GetFrameCount();
}

void InsertFrame(CDocObj& movie)
{
    if (CanInsertFrames(movie))
        ChangeFrames(movie, &CSceneObj::InsertFrames, 1);
}

void InsertSecond(CDocObj& movie)
{
    if (CanInsertFrames(movie))
        ChangeFrames(movie, &CSceneObj::InsertFrames, FramesPerSecond(movie));
}

void DeleteFrame(CDocObj& movie)
{
    if (CanDeleteFrames(movie))
        ChangeFrames(movie, &CSceneObj::DeleteFrames, 1);
}

void DeleteSecond(CDocObj& movie)
{
    if (CanDeleteFrames(movie))
        ChangeFrames(movie, &CSceneObj::DeleteFrames, FramesPerSecond(movie));
}

bool CanInsertKeyframe(const CDocObj& movie)
{
    return !FindKeyframeTargets(movie).empty();
}

void InsertKeyframe(CDocObj& movie)
{
    const std::vector<CSymbolObj*> targets = FindKeyframeTargets(movie);
    if (targets.empty())
        return;
    // The targets are selected under one owner, so the first one gives the timeline and the frame
    // for them all.
    CSceneObj& timeline = *targets.front()->GetParent()->FindTimelineAncestor();
    const UndoStep step(movie, IDS_UNDO_INSERT_KEYFRAME(timeline.GetDisplayName()));
    const int frame = GetKeyframe(*targets.front());
    for (CSymbolObj* object : targets) {
        CEffectObj* effect = AddKeyframe(*object, frame);
        // With several objects selected, the selection stays on the objects and no effect is
        // picked out.
        if (timeline.HasSingleSelection())
            object->GetEffectList().SelectChildObject(effect);
    }
    timeline.SetCurrentFrame(frame, true);
}

} // namespace zanvo
