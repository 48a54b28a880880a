#pragma once

#include "framework/dialogs/PropertyPage.h"

namespace zanvo {

// The "Editing" page of the preferences.
// TODO(publishing): add it to the preferences sheet.
class CSpritePrefsPage : public CXPropertyPage {
public:
    CSpritePrefsPage();
};

} // namespace zanvo
