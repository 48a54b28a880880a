/*
 * Changes the time axis of a scene: inserts and deletes frames, splits a scene into several and
 * joins two into one. Inserting and deleting work on the selected objects, or on the whole scene
 * with its events when nothing is selected. Splitting looks for runs of neighbouring objects with
 * FindSceneRuns, moves each run but the earliest to a new scene and lets RebaseScene count its
 * frames from 0 again. Effects and frame events carry their own frame numbers, so each operation
 * has to move both in step.
 */
#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "model/structure/Structure.h"
#include "model/symbol/SceneObj.h"
#include "platform/StringTable.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_INSERT_FRAMES, 0, "Insert frame into %1");
ZANVO_TEXT(IDS_UNDO_DELETE_FRAMES, 0, "Delete frame from %1");
ZANVO_TEXT(IDS_SPLIT_SCENE_NAME, 0, "%1_%2!d!");

// Neighbours in the child list that become one scene, and the frames in which they show.
struct SceneRun {
    // In the order of the child list; both frames below are part of the run.
    std::vector<CSymbolObj*> objects;
    int firstFrame = 0;
    int lastFrame = 0;
};

std::vector<CSymbolObj*> GetRetimedObjects(const CSceneObj& scene)
{
    return scene.HasSelection() ? GetSelectedSymbolsInOrder(scene) : scene.Symbols().ToVector();
}

// An event for which there is no frame afterwards is deleted.
void MapFrameEvents(CSceneObj& scene, const std::function<std::optional<int>(int)>& map)
{
    const CScriptEditBatch batch(&scene);
    // Goes through a copy, because events may be deleted on the way.
    for (CEventObj* event : scene.Events().ToVector()) {
        // A negative frame means that the event is not tied to one, so it stays as it is.
        if (event->GetFrame() < 0)
            continue;
        if (const std::optional<int> frame = map(event->GetFrame()))
            event->SetFrame(*frame);
        else
            scene.GetEventList().DeleteChildAt(GetPositionInParent(*event));
    }
}

void MoveEvents(CSceneObj& from, CSceneObj& to, const std::function<bool(const CEventObj&)>& moves)
{
    const CScriptEditBatch fromBatch(&from);
    const CScriptEditBatch toBatch(&to);
    // A copy again, since the events that move leave the list during the loop.
    for (const CEventObj* event : from.Events().ToVector()) {
        if (moves(*event))
            to.GetEventList().AppendChild(from.GetEventList().RemoveChildAt(GetPositionInParent(*event)));
    }
}

void ShiftEffects(CSymbolObj& object, int frames)
{
    for (CEffectObj* effect : object.Effects())
        effect->SetStartFrame(effect->GetStartFrame() + frames);
}

void DeleteFramesOfEffect(CEffectObj& effect, int first, int last)
{
    const int start = effect.GetStartFrame();
    const int end = effect.GetLastFrame();
    if (end < first)
        return;
    // With frames 5 to 9 deleted, an effect that starts at 12 now starts at 7.
    if (start > last) {
        effect.SetStartFrame(start - (last - first + 1));
        return;
    }
    if (start >= first && end <= last) {
        effect.GetParent()->DeleteChildAt(GetPositionInParent(effect));
        return;
    }
    // Only the overlap is lost. With frames 5 to 9 deleted, an effect over 3 to 12 loses five
    // frames and ends at 7. One over 7 to 12 loses three and moves to 5, where its former frames
    // 10 to 12 now lie.
    effect.SetDuration(effect.GetDuration() - (std::min(end, last) - std::max(start, first) + 1));
    if (start > first)
        effect.SetStartFrame(first);
}

// From the top of the stage down, which is from the last scene to the first. Empty when time runs the other way.
std::vector<SceneRun> FindSceneRuns(const CSceneObj& scene)
{
    const std::vector<CSymbolObj*> objects = scene.Symbols().ToVector();
    std::vector<int> lastFrames;
    for (const CSymbolObj* object : objects)
        lastFrames.push_back(object->GetLastFrameOnStage());

    std::vector<SceneRun> runs;
    for (int begin = 0, end = 0; begin < std::ssize(objects); begin = end) {
        SceneRun run{{}, objects[begin]->GetFirstEffectStart(), lastFrames[begin]};
        // An object that lasts at least as long as the run so far joins it, along with those in
        // between. Last frames of 50, 60, 20 and 20 give two runs of two objects. The object at
        // the start always passes the test, so the outer loop moves on.
        for (int index = begin; index < std::ssize(objects); ++index) {
            if (lastFrames[index] >= run.lastFrame) {
                run.lastFrame = lastFrames[index];
                end = index + 1;
            }
        }
        run.objects.assign(objects.begin() + begin, objects.begin() + end);
        for (const CSymbolObj* object : run.objects)
            run.firstFrame = std::min(run.firstFrame, object->GetFirstEffectStart());
        // Further down must mean no later start. One run that breaks this makes the scene
        // impossible to split.
        if (!runs.empty() && run.firstFrame > runs.back().firstFrame)
            return {};
        runs.push_back(std::move(run));
    }
    return runs;
}

} // namespace

void CSceneObj::InsertFrames(int count)
{
    RecordUndo(IDS_UNDO_INSERT_FRAMES(GetDisplayName()));
    // Without a current frame the frames go in before the first.
    const int at = GetCurrentFrame();
    // The stage and the trees hold still until every effect has moved.
    const CDocUpdateBatch hold(this);
    // Measured before the effects change, as the test for the scene's end below compares with the
    // old length.
    const int length = GetFrameCount();
    // Events belong to the scene as a whole, so they stay put when just the selected objects move.
    if (!HasSelection())
        MapFrameEvents(*this, [=](int frame) { return frame >= at ? frame + count : frame; });
    for (CSymbolObj* object : GetRetimedObjects(*this)) {
        for (CEffectObj* effect : object->Effects()) {
            const int last = effect->GetLastFrame();
            // With three frames put in at 5, an effect over 5 to 9 moves to 8 to 12, one over 2 to
            // 6 grows to 2 to 9, and one that ends at 4 stays. At or past the end of the scene,
            // the effects that reach its last frame grow instead.
            if (at <= effect->GetStartFrame())
                effect->SetStartFrame(effect->GetStartFrame() + count);
            else if (at <= last || (at >= length && last == length - 1))
                effect->SetDuration(effect->GetDuration() + count);
        }
        object->ChainEffects();
    }
    NotifyContentChanged();
    SetCurrentFrame(at + count, true);
}

void CSceneObj::DeleteFrames(int count)
{
    const int first = std::max(GetCurrentFrame(), 0);
    const int last = first + count - 1;
    RecordUndo(IDS_UNDO_DELETE_FRAMES(GetDisplayName()));
    const CDocUpdateBatch hold(this);
    if (!HasSelection()) {
        // Events after the gap move up, those before it stay, and those inside it have no frame
        // any more and are deleted.
        MapFrameEvents(*this, [=](int frame) -> std::optional<int> {
            if (frame > last)
                return frame - count;
            return frame < first ? std::optional(frame) : std::nullopt;
        });
    }
    for (CSymbolObj* object : GetRetimedObjects(*this)) {
        // The copy is needed because an effect that lies wholly within the deleted frames is
        // removed from the list.
        for (CEffectObj* effect : object->Effects().ToVector())
            DeleteFramesOfEffect(*effect, first, last);
        object->ChainEffects();
    }
    NotifyContentChanged();
    SetCurrentFrame(first, true);
}

int CSceneObj::CountSplitScenes() const
{
    return IsSceneObj() && GetDocObj() ? static_cast<int>(FindSceneRuns(*this).size()) : 0;
}

int CSceneObj::SplitIntoScenes()
{
    const int count = CountSplitScenes();
    // With fewer than two runs nothing has been touched yet, and the caller can tell that from the
    // count.
    if (count < 2)
        return count;
    DeselectAll();
    const std::vector<SceneRun> runs = FindSceneRuns(*this);
    const auto overlapOf = [&](int index) {
        // The run before this one in the list is the next in time. A scene that ends at frame 24,
        // followed by one that starts at 20, overlaps it by 5. The last scene in time keeps the
        // overlap that the whole had.
        return index == 0 ? m_options.overlap : std::max(0, runs[index].lastFrame - runs[index - 1].firstFrame + 1);
    };
    // Each new scene goes directly after this one, so the last made is numbered 2 and the head is always the next run.
    for (int index = 0; index < count - 1; ++index) {
        const SceneRun& run = runs[index];
        MoveRangeToNewScene(count - index, 0, static_cast<int>(run.objects.size()), run.firstFrame, run.lastFrame,
                            overlapOf(index));
    }
    // Renamed after the loop, because the new scenes build their names from the old one.
    SetName(IDS_SPLIT_SCENE_NAME(GetName(), 1));
    // What stays begins at frame 0 as before, so an empty stretch ahead of its first object is
    // kept.
    RebaseScene(0, runs.back().lastFrame, overlapOf(count - 1));
    return count;
}

void CSceneObj::MoveRangeToNewScene(int number, int from, int stop, int firstFrame, int lastFrame, int overlap)
{
    CDocObj* movie = GetDocObj();
    if (!movie)
        return;
    auto made = std::make_unique<CSceneObj>(movie);
    made->CopySettingsFrom(*this, false);
    // Named before it joins the movie, where a second scene of this name would become a copy of it.
    made->SetName(IDS_SPLIT_SCENE_NAME(GetName(), number));
    CSceneObj* part = movie->InsertChildBefore(GetPositionInParent(*this) + 1, std::move(made));
    // Positions refer to this copy, so they stay right while the objects leave the scene.
    const std::vector<CSymbolObj*> objects = Symbols().ToVector();
    for (int position = std::max(from, 0); position < std::min<int>(stop, std::ssize(objects)); ++position)
        part->AppendChild(TakeFromParent(*objects[position]));
    // Later scenes are split off first, so an event in frames that two scenes share goes to the
    // later one.
    MoveEvents(*this, *part,
               [&](const CEventObj& event) { return event.GetFrame() >= firstFrame && event.GetFrame() <= lastFrame; });
    // Comes after the objects and events have moved in, since it renumbers what the new scene
    // holds by then.
    part->RebaseScene(firstFrame, lastFrame, overlap);
}

void CSceneObj::RebaseScene(int firstFrame, int lastFrame, int overlap)
{
    if (CZanvoObj* movie = GetParent())
        movie->SelectChildObject(this);
    SetOverlap(overlap);
    SetCurrentFrame(0, false);
    for (CSymbolObj* object : Symbols()) {
        // The end of the scene takes the object off the stage by itself; what follows that removal is left alone.
        for (CEffectObj* effect : object->Effects().ToVector()) {
            // The list is in time order for this purpose: the first removal past the end goes, and
            // the loop stops there.
            if (effect->RemovesTarget() && effect->GetStartFrame() > lastFrame) {
                object->GetEffectList().DeleteChildAt(GetPositionInParent(*effect));
                break;
            }
            effect->SetStartFrame(effect->GetStartFrame() - firstFrame);
        }
    }
    // For a scene cut out from frame 20, an event at 24 ends up at 4.
    MapFrameEvents(*this, [firstFrame](int frame) { return frame - firstFrame; });
}

void CSceneObj::MergeScene(CSceneObj& other, int frameOffset)
{
    // Read before anything is added, because the objects of this scene are to vanish at its old
    // end.
    const int length = GetFrameCount();
    for (CSymbolObj* object : Symbols()) {
        // An object without effects gets one that shows it from the start, so that there is
        // something before the removal.
        if (!object->HasEffects())
            object->AddShowEffect(0, false);
        object->AddHideEffect(length, false);
    }
    for (CSymbolObj* object : other.Symbols()) {
        if (!object->HasEffects())
            object->AddShowEffect(0, false);
        ShiftEffects(*object, frameOffset);
    }
    // Done while the events are still in the other scene; after the move they could not be told
    // from those already here.
    MapFrameEvents(other, [frameOffset](int frame) { return frame + frameOffset; });
    int position = 0;
    // The counter keeps the order of the incoming objects, which end up ahead of those already
    // here.
    for (auto& object : other.DetachAllChildren())
        InsertChildBefore(position++, std::move(object));
    MoveEvents(other, *this, [](const CEventObj&) { return true; });
    // An overlap is counted towards the scene that follows, so the one of the later part is kept.
    SetOverlap(other.GetOptions().overlap);
}

} // namespace zanvo
