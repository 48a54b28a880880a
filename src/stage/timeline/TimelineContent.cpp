/*
 * Gathers what the timeline control needs to know about a scene or clip: a summary of its frames
 * and scene bars, and lookups from a row or frame to an object, effect or event. The summary holds
 * copies, so it must be built anew after the movie changes. Its bars are kept in frames and become
 * pixels only through a TimelineGeometry.
 */
#include "stage/timeline/TimelineContent.h"

#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"

namespace zanvo {

TimelineSummary::TimelineSummary(const CSceneObj& timeline, bool withScenes)
    : stopFrames(timeline.GetStopFrames()), navigationFrames(timeline.GetJumpFrames())
{
    length = timeline.GetFrameCount();
    std::ranges::sort(stopFrames);
    std::ranges::sort(navigationFrames);

    const CDocObj* movie = timeline.GetDocObj();
    shownScene = withScenes && movie ? movie->GetChildPosition(&timeline) : kNoPosition;
    if (shownScene == kNoPosition)
        return;
    int start = 0;
    for (const CSceneObj* scene : movie->ChildrenOf<CSceneObj>()) {
        scenes.push_back({scene->GetDisplayName(), start, scene->GetFrameCount()});
        // A background scene does not advance the start, so the next one begins at the same frame.
        // After a scene of 100 frames with an overlap of 10, the next starts at 90; if that one is
        // shown, their starts become -90 and 0.
        if (!scene->GetOptions().background)
            start += scenes.back().length - scene->GetOptions().overlap;
    }
    const int origin = scenes[shownScene].start;
    for (SceneBar& scene : scenes)
        scene.start -= origin;
}

QRect TimelineSummary::GetSceneBarRect(int index, const TimelineGeometry& geometry) const
{
    const SceneBar& scene = scenes[index];
    const int left = geometry.XFromFrame(scene.start);
    const int width = geometry.XFromFrame(scene.start + scene.length) - left;
    return width > 0 ? geometry.GetOverlapRowRect() & QRect(left, 0, width, geometry.rowHeight) : QRect();
}

QRect TimelineSummary::GetSceneBarHitRect(int index, const TimelineGeometry& geometry) const
{
    if (index == shownScene)
        return {};
    // The edge is taken off the part of the bar in view, and an empty bar stays empty.
    return GetSceneBarRect(index, geometry).adjusted(kSceneBarEdge, kSceneBarEdge, -kSceneBarEdge, -kSceneBarEdge);
}

CSymbolObj* GetRowObject(CSceneObj& timeline, int row)
{
    return row == 0 ? &timeline : timeline.GetSymbolAtPosition(row - 1);
}

bool HasToggles(const CSymbolObj& object, int row)
{
    return object.HasVisualContent() && (row == 0 || !object.IsExpanded());
}

int FindLastEffectStartedBy(const CSymbolObj& object, int frame)
{
    const auto& effects = object.GetEffectList().GetChildren();
    const auto later = std::ranges::partition_point(
        effects, [frame](const auto& effect) { return static_cast<CEffectObj&>(*effect).GetStartFrame() <= frame; });
    // With starts 0, 10 and 25, frame 12 gives 2 - 1 = 1, and a frame before the first start gives
    // -1. The effect found may already have ended, unlike that of FindEffectCovering.
    return static_cast<int>(later - effects.begin()) - 1;
}

CEffectObj* FindEffectCovering(const CSymbolObj& object, int frame)
{
    for (CEffectObj* effect : object.Effects()) {
        if (effect->CoversFrame(frame))
            return effect;
    }
    return nullptr;
}

CEventObj* FindFrameEvent(const CSceneObj& timeline, int frame)
{
    for (CEventObj* event : timeline.Events()) {
        if (event->IsAtFrameEvent() && event->GetFrame() == frame)
            return event;
    }
    return nullptr;
}

CSceneObj* GetNeighbourScene(const CSceneObj& scene, bool next)
{
    const CDocObj* movie = scene.GetDocObj();
    const int position = movie ? movie->GetChildPosition(&scene) : kNoPosition;
    return position == kNoPosition ? nullptr : static_cast<CSceneObj*>(movie->GetChildAt(position + (next ? 1 : -1)));
}

CSceneObj* FindOuterTimeline(const CSceneObj& clip)
{
    const CZanvoObj* parent = clip.GetParent();
    // The search for the outer timeline goes on from the concealing ancestor, if there is one, so
    // that timelines between it and the clip are passed over.
    if (const CZanvoObj* concealing = parent ? parent->FindConcealingAncestor() : nullptr)
        parent = concealing;
    return parent ? parent->FindTimelineAncestor() : nullptr;
}

} // namespace zanvo
