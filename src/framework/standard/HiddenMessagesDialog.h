#pragma once

#include "framework/dialogs/PropertyPage.h"

class QListWidget;

namespace zanvo {

// The preferences page that switches hideable messages on and off.
class HiddenMessagesDialog : public CXPropertyPage {
public:
    HiddenMessagesDialog();

    void Load() override;
    bool Apply() override;

private:
    void SetAll(Qt::CheckState state);

    QListWidget* m_list;
};

} // namespace zanvo
