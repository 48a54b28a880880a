#pragma once

#include "platform/Object.h"

#include <vector>

namespace zanvo {

class CZanvoObj;

// The three switches beside an object's name in the timeline and the outline.
enum class RowFlag { Hide = 0, Lock = 1, Outline = 2 };

enum class ToggleScope {
    Object,
    // All children go on, or off when they all were on.
    Children,
    // The object goes off and its siblings on, or off when they all were on.
    Solo,
};

using ToggledObjects = std::vector<WeakPtr<CZanvoObj>>;

bool GetRowFlag(const CZanvoObj* object, RowFlag flag);
void SetRowFlag(CZanvoObj& object, RowFlag flag, bool on);
// These two look through expanded children at what they hold; an expanded child keeps its own flag.
bool AnyChildFlagOff(const CZanvoObj& object, RowFlag flag, const CZanvoObj* leftOut = nullptr);
void SetChildrenFlag(CZanvoObj& object, RowFlag flag, bool on);

// One undo step. Returns the objects that it has changed; with none, nothing is recorded.
ToggledObjects ToggleRowFlag(CZanvoObj& object, RowFlag flag, ToggleScope scope);
// The toggles of the three columns.
ToggledObjects ToggleHideFlag(CZanvoObj& object, ToggleScope scope);
ToggledObjects ToggleLockFlag(CZanvoObj& object, ToggleScope scope);
ToggledObjects ToggleOutlineFlag(CZanvoObj& object, ToggleScope scope);
// Takes back the toggle that was the last change to the movie, together with its undo step.
void TakeBackToggle(const ToggledObjects& toggled, RowFlag flag);

} // namespace zanvo
