#pragma once

#include "model/symbol/SymbolObj.h"

namespace zanvo {

// What the Transform and Reshape panels show of an object. Lengths are pixels, scales per cent and angles degrees.
struct PlacementValues {
    // Of the reference point.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double scaleX = 100;
    double scaleY = 100;
    double rotation = 0;
    // How far the y axis is from standing upright on the x axis.
    double skew = 0;
    bool lockAspect = false;

    bool operator==(const PlacementValues&) const = default;
};

// How the frame that the stage shows bears on changing an object.
enum class FrameEditing {
    // The stage shows the objects as they were drawn.
    Off,
    AtKeyframe,
    // Nothing can be changed here.
    BetweenKeyframes,
};

FrameEditing GetFrameEditing(const CSymbolObj& object);
// It is seen from the timeline it stands on, and is not between keyframes.
bool HasEditablePlacement(const CSymbolObj& object);

// The size is that after the transform. During a drag they are the values that it would give.
PlacementValues GetTransformFieldValues(const CSymbolObj& object);
// The size is the object's own; scales and angles are neutral.
PlacementValues GetReshapeFieldValues(const CSymbolObj& object);

// Each of these changes the object and those selected with it as one undo step, and does nothing when there is nothing
// to change. Values that equal the current object's stay as each object has them.
void ApplyTransform(CSymbolObj& current, const PlacementValues& values);
// Changes the points of shapes and the boxes of texts rather than their placement. Scales and angles are relative.
void ApplyReshape(CSymbolObj& current, const PlacementValues& values);
void ApplyTint(CSymbolObj& current, const CColorTransform& tint, bool recordUndo = true);
// Puts the point about which the objects turn on one of their nine handles.
void SetTransformationHandle(CSymbolObj& current, int handle, bool withRefPoint);
// Puts that point back on the reference point.
void JoinRefPoints(CSymbolObj& current);

// 0 when the point lies on none of the nine.
int FindTransformationHandle(const CSymbolObj& object);
bool AreRefPointsApart(const CSymbolObj& object);

} // namespace zanvo
