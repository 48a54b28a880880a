#pragma once

#include "geometry/ColorTransform.h"
#include "geometry/Matrix3.h"

namespace zanvo {

// Where an object stands and how it is tinted.
struct Placement {
    CMatrix3 matrix;
    CColorTransform color;

    bool operator==(const Placement&) const = default;
};

// What the SWF output has written for one object so far.
struct CPlaceInfo {
    int placementId = 0;
    int spriteId = 0;
    int stateId = 0;
    int innerId = 0;
    int exportScale = 1;
    int sharedDefinitionId = 0;
    bool framePlaced = false;
    bool statePlaced = false;
    // 0 while the object is not on the display list.
    int currentDepth = 0;
    int assignedDepth = 0;
    int childDepthCounter = 0;
    quint16 lastRatio = 0;
    // What the effects that have finished leave behind; the running effect starts from it.
    Placement accumulated;
    Placement written;
    // The state at the frame being written.
    Placement atFrame;
    // Inside a flattened container: the object's own transform, and the container's.
    Placement flattenedOwn;
    Placement flattenedParent;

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
