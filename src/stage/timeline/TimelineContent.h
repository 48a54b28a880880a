#pragma once

#include "stage/timeline/TimelineGeometry.h"

#include <QString>

#include <vector>

namespace zanvo {

// The edge of a scene's bar in the overlap row, inside which its name stands.
constexpr int kSceneBarEdge = 2;

class CEffectObj;
class CEventObj;
class CSceneObj;
class CSymbolObj;

// What takes a walk over every row to find out. It is kept between edits, so that painting costs only what is in view.
struct TimelineSummary {
    struct SceneBar {
        QString name;
        // Counted from the start of the shown scene.
        int start = 0;
        int length = 0;
    };

    TimelineSummary(const CSceneObj& timeline, bool withScenes);

    QRect GetSceneBarRect(int index, const TimelineGeometry& geometry) const;
    // Where a bar is pressed to drag it: inside its edge. The shown scene's bar is the one that the others move
    // against, so it has none.
    QRect GetSceneBarHitRect(int index, const TimelineGeometry& geometry) const;

    int length = 0;
    // Sorted.
    std::vector<int> stopFrames;
    std::vector<int> navigationFrames;
    std::vector<SceneBar> scenes;
    int shownScene = -1;
};

// Null for a row that does not exist.
CSymbolObj* GetRowObject(CSceneObj& timeline, int row);
// An expanded child has none: its flags are those of what it holds.
bool HasToggles(const CSymbolObj& object, int row);
// The position of the last effect that starts at or before the frame, or kNoPosition. The effects must be in order.
int FindLastEffectStartedBy(const CSymbolObj& object, int frame);
CEffectObj* FindEffectCovering(const CSymbolObj& object, int frame);
CEventObj* FindFrameEvent(const CSceneObj& timeline, int frame);
// The scene before or after the given one, or null.
CSceneObj* GetNeighbourScene(const CSceneObj& scene, bool next);
// The timeline to which closing the clip leads, or null.
CSceneObj* FindOuterTimeline(const CSceneObj& clip);

} // namespace zanvo
