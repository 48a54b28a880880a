#pragma once

#include "framework/dialogs/Dialog.h"
#include "framework/form/Form.h"

namespace zanvo {

// Asks for the position of a guide line.
class CEditGuideDlg : public CXDialog {
public:
    struct Options {
        double position = 0;
        bool horizontal = true;
        bool editsExisting = false;
        bool offersAcrossScenes = true;
        bool atPointer = false;
        // Without a value the box is as the user last left it.
        std::optional<bool> acrossScenes = {};
    };

    explicit CEditGuideDlg(const Options& options, QWidget* parent = nullptr);
    ~CEditGuideDlg() override;

    double Position() { return m_form.Values().position; }
    bool IsAcrossScenes() { return m_form.Values().acrossScenes; }

protected:
    void OnInitDialog() override;

private:
    struct Values {
        double position = 0;
        bool acrossScenes = false;
        bool operator==(const Values&) const = default;
    };

    Options m_options;
    Form<Values> m_form{this};
};

} // namespace zanvo
