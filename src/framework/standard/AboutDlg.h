#pragma once

#include "framework/dialogs/Dialog.h"

namespace zanvo {

// The about box.
class CXAboutDlg : public CXDialog {
public:
    // What the application knows about itself. An empty text leaves its line out, an empty address its link.
    struct Details {
        QString company;
        QString legalNotice;
        QString credits;
        QString companyAddress;
        QString authorsAddress;
    };

    explicit CXAboutDlg(const Details& details, QWidget* parent = nullptr);
};

// Whether the start page is shown.
bool IsStartupScreenOn();
void SetStartupScreenOn(bool on);

} // namespace zanvo
