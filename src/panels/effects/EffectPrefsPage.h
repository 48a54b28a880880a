#pragma once

#include "framework/dialogs/PropertyPage.h"

namespace zanvo {

// The "Effects" page of the preferences: the folder of presets, authoring, and showing the settings of a new effect.
class CEffectPrefsPage : public CXPropertyPage {
public:
    CEffectPrefsPage();

    bool Apply() override;
};

// Stores "AllowAuthoring" when it changes, and has the panels follow it.
void SetAllowAuthoring(bool allow);

} // namespace zanvo
