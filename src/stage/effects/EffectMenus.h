#pragma once

#include "framework/commands/Menus.h"

namespace zanvo {

class CZanvoObj;

// The add-effect menu for the object, which may be null. ID_PRESET_EFFECTS_PLACEHOLDER stands for the presets.
MenuItems GetEffectsMenu(const CZanvoObj* object);
// The same with the presets filled in.
MenuItems GetEffectsMenuWithPresets(const CZanvoObj* object);

} // namespace zanvo
