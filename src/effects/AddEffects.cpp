/*
 * Adds an effect command's effect to the selected objects beside the current symbol. The check and
 * the action share one target search, so they agree on which objects qualify. For each target in
 * turn, the action records an undo step, sets the timeline frame and then adds the effect, and it
 * takes the step back if no effect came of it.
 */
#include "effects/AddEffects.h"

#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "model/symbol/SceneObj.h"
#include "platform/StringTable.h"

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_UNDO_ADD_EFFECT_TO, 0, "Add effect to %1");
ZANVO_TEXT(IDS_UNDO_ADD_EFFECT_WITHIN, 0, "Add effect within %1");

// The list is empty without a current symbol, for a scene and for a symbol without a parent.
// Otherwise the parent's selection is filtered, so the current symbol itself counts only if it is
// selected.
std::vector<CSymbolObj*> FindTargets(const CDocObj& movie, int command)
{
    std::vector<CSymbolObj*> targets;
    const CSymbolObj* current = movie.GetCurrentSymbol();
    if (!current || current->IsSceneObj() || !current->GetParent())
        return targets;
    for (const CZanvoObj* selected : current->GetParent()->GetSelection()) {
        if (CSymbolObj* object = selected->AsSymbol(); object && object->CanAddEffect(command))
            targets.push_back(object);
    }
    return targets;
}

} // namespace

bool CanAddEffectToSelection(const CDocObj& movie, int command)
{
    return !FindTargets(movie, command).empty();
}

bool AddEffectToSelection(CDocObj& movie, int command, ReplaceEffect replace)
{
    const std::vector<CSymbolObj*> targets = FindTargets(movie, command);
    CZanvoObj* owner = targets.empty() ? nullptr : targets.front()->GetParent();
    CSceneObj* timeline = owner ? owner->FindTimelineAncestor() : nullptr;
    if (!timeline)
        return false;
    const CDocUpdateBatch batch(&movie);
    // Inside a movie clip that is open for editing, the steps are named after the clip.
    const bool withinContainer = !owner->IsSceneObj();
    // Each addition moves the timeline on to the end of the new effect.
    const int frame = timeline->GetCurrentFrame();
    bool added = false;
    for (CSymbolObj* target : targets) {
        const bool recorded = movie.RecordUndo(withinContainer ? IDS_UNDO_ADD_EFFECT_WITHIN(owner->GetDisplayName())
                                                               : IDS_UNDO_ADD_EFFECT_TO(target->GetDisplayName()));
        // With two targets at frame 10, the second effect is also added at frame 10 and not where
        // the first addition left the timeline.
        timeline->SetCurrentFrame(frame, false);
        const CEffectObj* effect = replace == ReplaceEffect::Never
                                       ? target->AddEffect(command, replace)
                                       : target->AddEffectAsking(command, replace == ReplaceEffect::Always);
        // The step is discarded only if one was recorded for this target; otherwise an earlier,
        // unrelated step would be lost.
        if (!effect) {
            if (recorded)
                movie.DiscardLastUndoState();
            continue;
        }
        target->NotifyContentChanged();
        added = true;
    }
    return added;
}

} // namespace zanvo
