/*
 * Maintains an object's list of effects, kept in order of start frame, and adds new ones to it.
 * Additions from AddEffect, AppendEffectAt and ReinsertEffectAt end in AppendEffectsFromList,
 * which takes ownership, sorts the list and chains it. The show and hide methods build a run of
 * placements frame by frame. They share m_appended, the last effect appended together with the
 * placement that came into it, so a run in order need not walk the whole list on each call. Other
 * methods sum up the list for depth counts, sound, volume and video.
 */
#include "effects/EffectCommands.h"
#include "effects/EffectOptions.h"
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_ASK_REPLACE_EFFECT, 6088, "Replace %1 effect\nin frames %2!d! .. %3!d!\nwith %4 effect?");

bool IsOneOfSeveralSelected(const CSymbolObj& object)
{
    return object.GetParent() && object.GetParent()->HasMultipleSelection();
}

// A range that is selected in the timeline says where a new effect goes and how long it lasts.
void FitToSelectedFrames(CEffectObj& effect, CSceneObj& timeline)
{
    const TimelineView& view = timeline.GetTimelineView();
    if (view.selectionStart < 0)
        return;
    // A selectionEnd below zero means a single frame, and the selection may run backwards: from 9
    // to 5 the current frame becomes 5 and the duration 5 frames.
    const int end = view.selectionEnd < 0 ? view.selectionStart : view.selectionEnd;
    timeline.SetCurrentFrame(std::min(view.selectionStart, end), false);
    effect.SetDuration(std::abs(end - view.selectionStart) + 1);
}

int LargestDepthCount(const CSymbolObj& object, int (CEffectObj::*count)(const CSwf*) const, const CSwf* swf)
{
    // The largest count, not the sum: 2, 5 and 1 give 5, and no effects give 0.
    int largest = 0;
    for (const CEffectObj* effect : object.Effects())
        largest = std::max(largest, (effect->*count)(swf));
    return largest;
}

} // namespace

void CSymbolObj::SortEffects()
{
    // The rollback restores the former value rather than false, so the flag stays set for
    // AppendEffectsFromList when that is the caller.
    const QScopedValueRollback rearranging(m_rearrangingEffects, true);
    m_effects.SortChildren([](const CZanvoObj& a, const CZanvoObj& b) {
        return static_cast<const CEffectObj&>(a).GetStartFrame() < static_cast<const CEffectObj&>(b).GetStartFrame();
    });
    ChainEffects();
}

// Moves an effect that starts inside the one before it to that one's end, then compares the next
// with the moved effect. After an effect with end frame 10, a start of 6 becomes 10, while 12
// stays and leaves a gap. The list must already be sorted.
void CSymbolObj::ChainEffects()
{
    const CEffectObj* previous = nullptr;
    for (CEffectObj* effect : Effects()) {
        if (previous && effect->GetStartFrame() < previous->GetEndFrame())
            effect->SetStartFrame(previous->GetEndFrame());
        previous = effect;
    }
}

int CSymbolObj::AppendEffectsFromList(std::vector<std::unique_ptr<CEffectObj>> effects)
{
    m_effects.DeselectAll();
    const QScopedValueRollback rearranging(m_rearrangingEffects, true);
    // Selecting an effect selects its target, which must not happen to an object that is merely being built.
    const bool selects = GetParent() && GetParent()->IsChildSelected(this) && !IsOneOfSeveralSelected(*this);
    CEffectObj* last = nullptr;
    SelectionList appended;
    for (auto& effect : effects)
        appended.insert(appended.begin(), last = m_effects.AppendChild(std::move(effect)));
    SortEffects();
    if (selects)
        m_effects.SelectObjects(appended);
    // Looked up after the sort, which may have moved the effect from the end.
    return m_effects.GetChildPosition(last);
}

int CSymbolObj::AppendEffect(std::unique_ptr<CEffectObj> effect)
{
    std::vector<std::unique_ptr<CEffectObj>> one;
    one.push_back(std::move(effect));
    return AppendEffectsFromList(std::move(one));
}

// Removing and appending again puts an effect whose start has changed back in order, so the
// position returned may differ from the one given.
int CSymbolObj::ReinsertEffectAt(int position)
{
    std::unique_ptr<CZanvoObj> effect = m_effects.RemoveChildAt(position);
    return effect ? AppendEffect(StaticCast<CEffectObj>(std::move(effect))) : kNoPosition;
}

void CSymbolObj::RemoveAllEffects()
{
    while (HasEffects())
        m_effects.DeleteChildAt(m_effects.GetChildCount() - 1);
}

bool CSymbolObj::RemoveEffectsStartingAt(int frame)
{
    bool removed = false;
    // Backwards, so that a deletion does not shift the positions still to be visited.
    for (int position = m_effects.GetChildCount() - 1; position >= 0; --position) {
        if (GetEffectAt(position)->GetStartFrame() == frame) {
            m_effects.DeleteChildAt(position);
            removed = true;
        }
    }
    return removed;
}

bool CSymbolObj::CanHaveEffects() const
{
    const CZanvoObj* parent = GetParent();
    return !IsButtonState() && !(parent && (parent->IsButtonState() || parent->IsGroupObj()));
}

bool CSymbolObj::CanAddEffect(int command) const
{
    return CanHaveEffects() && IsAddEffectCommand(command);
}

// Lets the new effect take over the place of the current one if that covers the start frame. An
// old effect from frame 10 lasting 20 frames turns a start of 15 into 10 and gives a duration of
// 20. When the user declines, start stays as it was and the later sort and chaining settle the
// overlap.
void CSymbolObj::ReplaceCoveringEffect(CEffectObj& effect, int& start, ReplaceEffect replace)
{
    const CEffectObj* old = GetCurrentEffect();
    if (!old || !old->CoversFrame(start) || replace == ReplaceEffect::Never)
        return;
    if (replace == ReplaceEffect::Ask && !AskYesNo(IDS_ASK_REPLACE_EFFECT(old->GetName(), old->GetStartFrame() + 1,
                                                                          old->GetLastFrame() + 1, effect.GetName())))
        return;
    effect.SetDuration(old->GetDuration());
    start = old->GetStartFrame();
    m_effects.DeleteSelectedChildren();
}

CEffectObj* CSymbolObj::AddEffectAsking(int command, bool silent)
{
    return AddEffect(command, silent ? ReplaceEffect::Always : ReplaceEffect::Ask);
}

CEffectObj* CSymbolObj::AddEffect(int command, ReplaceEffect replace)
{
    CSceneObj* timeline = GetParent() ? GetParent()->FindTimelineAncestor() : nullptr;
    std::unique_ptr<CEffectObj> made = timeline ? CreateEffect(command, m_effects) : nullptr;
    if (!made)
        return nullptr;
    CEffectObj* effect = made.get();
    if (timeline == GetParent()->FindOpenTimelineAncestor())
        FitToSelectedFrames(*effect, *timeline);
    int start = std::max(timeline->GetCurrentFrame(), 0);
    // Before the append, so that chaining does not push the new effect behind the one it replaces.
    ReplaceCoveringEffect(*effect, start, replace);
    effect->SetStartFrame(start);

    const int position = AppendEffect(std::move(made));
    if (!IsOneOfSeveralSelected(*this))
        SelectEffectPosition(position);
    // Read from the effect again, as chaining may have moved it past the chosen start.
    timeline->SetCurrentFrame(effect->GetLastFrame(), true);
    if (GetOptionShowEffectSettings() && effect->HidesTransformPages())
        NotifyObservers([effect](DocumentObserver& observer) { observer.OnShowEffectSheet(*effect); });
    return effect;
}

// Null when the kind is not available.
CEffectObj* CSymbolObj::AppendEffectAt(int command, int frame)
{
    // Until the effect is in the list, making it and giving it its start change nothing that the list holds: the list
    // is still known to be in order as the last append left it.
    const AppendedEffect appended = m_appended;
    std::unique_ptr<CEffectObj> effect = CreateEffect(command, m_effects);
    if (!effect)
        return nullptr;
    effect->SetStartFrame(frame);
    m_appended = appended;
    return GetEffectAt(AppendEffect(std::move(effect)));
}

// Skips the effect when the last one already leaves the object hidden, unless forced. An object
// without effects is taken as visible, so its hide is added.
bool CSymbolObj::AddHideEffect(int frame, bool force)
{
    const CEffectObj* last = GetLastEffect();
    if (!force && last && !last->IsVisibleAtEnd())
        return false;
    // After effects that AddShowEffectAt left in order, what comes past this one is kept, as it is after a show, so
    // that the next show resumes from here rather than walking all the effects from the start.
    const int lastPosition = m_effects.GetChildCount() - 1;
    const bool resumes = last && m_appended.effect == last && last->GetLastFrame() < frame;
    const Placement past = resumes
                               ? Placement{MatrixThroughEffects(frame - 1, lastPosition, m_appended.incoming.matrix),
                                           ColorThroughEffects(frame, lastPosition, m_appended.incoming.color)}
                               : Placement();
    const CEffectObj* effect = AppendEffectAt(kAddRemove, frame);
    if (!effect)
        return false;
    // The kept placement holds only if the new effect stayed last and directly follows the one it
    // was worked out from.
    if (resumes && effect == GetLastEffect() && GetEffectAt(lastPosition) == last)
        m_appended = {effect, past};
    return true;
}

bool CSymbolObj::AddShowEffect(int frame, bool force)
{
    const CEffectObj* last = GetLastEffect();
    return (force || !last || !last->IsVisibleAtEnd()) && AppendEffectAt(kAddPlace, frame);
}

bool CSymbolObj::AddShowEffectAt(int frame, const CMatrix3& matrix, const CColorTransform& color, bool force)
{
    const CEffectObj* last = GetLastEffect();
    const int lastPosition = m_effects.GetChildCount() - 1;
    // What the last effect leaves, and what the state is at a frame after it: from what came before that effect when
    // the previous call appended it, else through all the effects.
    const bool resumes = last && m_appended.effect == last;
    const auto placementAt = [&](int at) -> Placement {
        if (!resumes)
            return {GetMatrixAtFrame(at), GetColorTransformAtFrame(at)};
        return {MatrixThroughEffects(at, lastPosition, m_appended.incoming.matrix),
                ColorThroughEffects(at, lastPosition, m_appended.incoming.color)};
    };
    if (!force && last && last->IsVisibleAtEnd()) {
        const Placement end = placementAt(last->GetLastFrame());
        if (end.matrix == matrix && end.color == color)
            return false;
    }
    const bool follows = last && last->GetLastFrame() < frame;
    // Just before the frame, for the new effect; and past all the others, where the next call resumes.
    const Placement before = follows ? placementAt(frame - 1) : Placement();
    // The color is taken at the frame itself, because only past the last effect does
    // ColorThroughEffects give that effect's end color. If the last effect's final frame is 9 and
    // the new one starts at 10, frame 9 would give the color shown there. The matrix is the same
    // for 9 and 10, since MatrixThroughEffects holds the final frame's value.
    const Placement past = follows ? Placement{before.matrix, placementAt(frame).color} : Placement();
    CEffectObj* effect = AppendEffectAt(kAddPlace, frame);
    if (!effect)
        return false;
    // The effects before the new one are as they were when it was appended after them all.
    const bool chained =
        follows && effect == GetLastEffect() && GetEffectAt(lastPosition) == last && last->GetLastFrame() < frame;
    // When the new effect landed among the others, or was moved, its incoming placement has to be
    // worked out from its real position.
    const Placement incoming = chained ? before : GetPlacementBefore(*effect);
    {
        // The end values are set against the placement that comes into the effect, so it stands in
        // accumulated just for these two calls.
        const QScopedValueRollback rollback(m_placeInfo.accumulated, incoming);
        effect->SetEndFromMatrix(matrix, false);
        effect->SetEndColorTransform(color);
    }
    if (chained)
        m_appended = {effect, past};
    return true;
}

bool CSymbolObj::HasComplexEffects() const
{
    return std::ranges::any_of(Effects(), &CEffectObj::IsComplex);
}

bool CSymbolObj::HasVolumeEffects() const
{
    constexpr StereoVolume kFull;
    // The level runs from effect to effect, each taking the end of the one before. Both ends are
    // compared, so a fade from full to silent counts through its end.
    StereoVolume level = HasEffects() ? GetFirstEffect()->GetIncomingVolume() : kFull;
    for (const CEffectObj* effect : Effects()) {
        const StereoVolume start = effect->GetStartVolume(level);
        level = effect->GetEndVolume(level);
        if (start != kFull || level != kFull)
            return true;
    }
    return false;
}

bool CSymbolObj::HasSoundEffects() const
{
    return std::ranges::any_of(Effects(),
                               [](const CEffectObj* effect) { return effect->GetSettings().sound != SoundEnvelope(); });
}

bool CSymbolObj::HasMediaEffects() const
{
    // For a media clip the media is that of its master symbol.
    return GetMediaSource().HasUsableMedia() && std::ranges::any_of(Effects(), [](const CEffectObj* effect) {
               const VideoAdjustments& video = effect->GetSettings().video;
               return video.start.IsAnyDefined() || video.end.IsAnyDefined();
           });
}

int CSymbolObj::GetPartCount(const CSwf* swf) const
{
    // An exportable object counts one more part for each child.
    return GetBasePartCount(swf) + (IsExportable(swf) ? GetChildCount() : 0);
}

int CSymbolObj::GetEffectDepthsBefore(const CSwf* swf) const
{
    return LargestDepthCount(*this, &CEffectObj::GetExtraDepthCount, swf);
}

int CSymbolObj::GetEffectDepthsInside(const CSwf* swf) const
{
    return LargestDepthCount(*this, &CEffectObj::GetFrameOffset, swf);
}

int CSymbolObj::GetEffectDepthsAfter(const CSwf* swf) const
{
    return LargestDepthCount(*this, &CEffectObj::GetExtraOffset, swf);
}

} // namespace zanvo
