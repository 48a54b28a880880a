#pragma once

#include <functional>
#include <memory>

namespace zanvo {

class CEffectList;
class CEffectObj;

// The commands of the effects menu.
enum EffectCommand : int {
    kAdd3dSpin = 35001,
    kAdd3dWave = 35002,
    kAddAlternate = 35003,
    kAddBlur = 35004,
    kAddVortex = 35005,
    kAddExplode = 35007,
    kAddFadeIn = 35008,
    kAddFadeOut = 35010,
    kAddRemove = 35014,
    kAddRepeatFrames = 35018,
    kAddRevert = 35019,
    kAddTransformLetters = 35020,
    kAddPlace = 35021,
    // Eight directions each: bottom, bottom left, bottom right, left, right, top, top left, top right.
    kAddSlideInFirst = 35022,
    kAddSlideOutFirst = 35030,
    kAddSnake = 35038,
    kAddSqueeze = 35040,
    kAddTypewriter = 35043,
    kAddWave = 35044,
    kAddMove = 35045,
    kAddZoomIn = 35046,
    kAddZoomOut = 35047,
    kAddPresetFirst = 38000,
    kAddPresetLast = 39999,
};

bool IsAddEffectCommand(int command);

// Makes an effect with the list as its parent, or null.
using EffectFactory = std::function<std::unique_ptr<CEffectObj>(CEffectList& list)>;

// Each kind of effect registers its commands. Returns the factory that the command had before.
EffectFactory RegisterEffectCommand(int command, EffectFactory factory);
// Any other command is looked up among the presets.
std::unique_ptr<CEffectObj> CreateEffect(int command, CEffectList& list);

} // namespace zanvo
