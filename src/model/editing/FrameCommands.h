#pragma once

namespace zanvo {

class CDocObj;

// At the current frame of the edited timeline. Each change is one undo step.
bool CanInsertFrames(const CDocObj& movie);
bool CanDeleteFrames(const CDocObj& movie);
void InsertFrame(CDocObj& movie);
void InsertSecond(CDocObj& movie);
void DeleteFrame(CDocObj& movie);
void DeleteSecond(CDocObj& movie);

// A keyframe is the last frame of an effect. Each selected object gets one: a Move is cut in two there, or leads there
// from the effect before; an object that is off the stage is placed.
bool CanInsertKeyframe(const CDocObj& movie);
void InsertKeyframe(CDocObj& movie);

} // namespace zanvo
