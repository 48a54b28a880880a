#pragma once

#include "platform/Settings.h"

namespace zanvo {

// Whether adding an effect that has a page of its own opens the effect panel.
inline constexpr Option<bool> kOptionShowEffectSettings{u"Options", u"ShowEffectSettings", false};
// Whether the transform pages are shown beside such a page.
inline constexpr Option<bool> kOptionShowMoreTabs{u"Options", u"ShowMoreTabs", false};
inline constexpr Option<bool> kOptionAllowAuthoring{u"Options", u"AllowAuthoring", false};

bool GetOptionShowEffectSettings();
void SetOptionShowEffectSettings(bool show);
// Whether custom editing may be switched on; the preferences set it, with the panels that follow it.
bool GetAllowAuthoring();

// The effect panel's buttons switch the transform pages on and off through these.
bool GetShowMoreTabs();
void EnableShowMoreTabs();
void DisableShowMoreTabs();

// Editing the custom parameters of effects needs kOptionAllowAuthoring, and is off again when the program next starts.
bool IsCustomEditingOn();
// True when that changed anything, so that the effect panel has to rebuild its pages.
bool SetCustomEditing(bool on);

} // namespace zanvo
