#pragma once

#include "geometry/ColorTransform.h"
#include "geometry/Matrix3.h"

namespace zanvo {

class CEffectObj;

// Where an object stands and how it is tinted.
struct Placement {
    CMatrix3 matrix;
    CColorTransform color;

    // This placement, inside something that stands at the other.
    Placement Within(const Placement& outer) const
    {
        // Concatenation rounds, even with the identity.
        const CColorTransform combined = outer.color.IsIdentity() ? color
                                         : color.IsIdentity()     ? outer.color
                                                                  : color.Concatenate(outer.color);
        return {matrix.Concatenated(outer.matrix), combined};
    }
    bool operator==(const Placement&) const = default;
};

// What the SWF output has written for one object so far.
struct CPlaceInfo {
    // The placement id of an element that has nothing to show.
    static constexpr int kNoCharacter = -1;

    bool defined = false;
    int placementId = 0;
    int spriteId = 0;
    int stateId = 0;
    int innerId = 0;
    // The sprite that has its origin on the object's reference point, and that point.
    int wrapperId = 0;
    CDoublePoint wrapperOrigin;
    int exportScale = 1;
    int sharedDefinitionId = 0;
    bool framePlaced = false;
    bool statePlaced = false;
    // 0 while the object is not on the display list.
    int currentDepth = 0;
    int assignedDepth = 0;
    // The first depth above the object's elements.
    int childDepthCounter = 0;
    // An effect has placed copies of the object below it.
    bool copiesPlaced = false;
    quint16 lastRatio = 0;
    // What the effects that have finished leave behind; the running effect starts from it.
    Placement accumulated;
    Placement written;
    // The state at the frame being written.
    Placement atFrame;
    // Inside a flattened container: the object's own transform, and the container's. For the target of a letter
    // effect that moves it as a whole: what the effect starts from, and what it has last made of it.
    Placement flattenedOwn;
    Placement flattenedParent;
    // Where the effects before this one lead, for smoothing motion paths.
    const CEffectObj* replayedUpTo = nullptr;
    CMatrix3 replayed;

    void Reset() { *this = {}; }

    // Takes everything but the two transforms of a flattened container.
    void Assign(const CPlaceInfo& other)
    {
        const Placement own = flattenedOwn;
        const Placement parent = flattenedParent;
        *this = other;
        flattenedOwn = own;
        flattenedParent = parent;
    }
};

} // namespace zanvo
