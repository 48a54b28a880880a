#pragma once

#include "framework/dialogs/PropertyPage.h"

namespace zanvo {

// The "Effects" page of the preferences: the folder of presets, authoring, and showing the settings of a new effect.
class CEffectPrefsPage : public CXPropertyPage {
public:
    CEffectPrefsPage();
};

} // namespace zanvo
