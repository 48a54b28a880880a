#pragma once

#include "framework/commands/Menus.h"

class QMenu;

namespace zanvo {

class CZanvoObj;

// The add-effect menu for the object, which may be null. ID_PRESET_EFFECTS_PLACEHOLDER stands for the presets.
MenuItems GetEffectsMenu(const CZanvoObj* object);
// The same with the presets filled in.
MenuItems GetEffectsMenuWithPresets(const CZanvoObj* object);
// Puts that menu, with the presets, in place of the placeholder ID_EFFECTS_PLACEHOLDER; nothing without one.
void InsertEffectsMenu(MenuItems& menu, const CZanvoObj* object);
// Enables, through every submenu, the commands that add an effect that the object can take, and greys the others.
void EnableEffectMenuItems(const QMenu& menu, const CZanvoObj* object);

} // namespace zanvo
