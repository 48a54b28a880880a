#pragma once

#include "framework/dialogs/PropertyPage.h"

namespace zanvo {

// The "Editing" page of the preferences.
class CSpritePrefsPage : public CXPropertyPage {
public:
    CSpritePrefsPage();
};

} // namespace zanvo
