#pragma once

namespace zanvo {

class CDocObj;
enum class ReplaceEffect;

bool CanAddEffectToSelection(const CDocObj& movie, int command);
// Gives every selected object the effect or preset of the command, one undo step each. False when none has got it.
bool AddEffectToSelection(CDocObj& movie, int command, ReplaceEffect replace);

} // namespace zanvo
