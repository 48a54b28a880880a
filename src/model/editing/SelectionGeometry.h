#pragma once

#include "platform/Settings.h"

namespace zanvo {

class CDocObj;

// Each of these commands is one undo step, and none when it changes nothing.
bool CanTransformSelection(const CDocObj& movie);

enum class Turn { FlipHorizontal, FlipVertical, Right, Half, Left };
// Several objects turn about their common centre, unless each is to turn about its own reference point or the
// selection is not transformed as a group.
void TransformSelection(CDocObj& movie, Turn turn, bool aboutEachObject);
// Takes away scale, rotation and skew; the reference points stay where they are.
void ResetTransform(CDocObj& movie);

// The code is one of the nine points of RefPoint.h.
void SetAlignPoint(CDocObj& movie, int code);
void SetRotationPoint(CDocObj& movie, int code);

enum class AlignTo { Bounds, LastSelected, Parent, Stage };
enum class AlignBy { Scaling, Resizing };
inline constexpr Option<AlignTo> kOptionAlignTo{u"Movie", u"AlignTo", AlignTo::Bounds};
inline constexpr Option<AlignBy> kOptionAlignBy{u"Movie", u"AlignBy", AlignBy::Resizing};

// What the Align commands do with the selection, relative to what the two options say.
struct Alignment {
    enum Action { Align, Distribute, Space, SameSize };
    enum Axes { X = 1, Y = 2, Both = X | Y };
    // Which line of each object is aligned or distributed.
    enum Line { Start, Middle, End, Anchor };

    Action action = Align;
    Axes axes = X;
    Line line = Start;
};

bool CanAlignSelection(const CDocObj& movie);
void AlignSelection(CDocObj& movie, const Alignment& alignment);

} // namespace zanvo
