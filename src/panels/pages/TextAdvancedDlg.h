#pragma once

#include "framework/dialogs/Dialog.h"
#include "framework/form/Form.h"

namespace zanvo {

// Which characters the font of a dynamic or input field carries into the movie besides those of its text.
class CTextAdvancedDlg : public CXDialog {
public:
    struct Embedding {
        int flags = 0;
        QString characters;

        bool operator==(const Embedding&) const = default;
    };

    // Opens beside the parent, the button that asked for it.
    CTextAdvancedDlg(const Embedding& embedding, QWidget* parent = nullptr);

    // What OK gives: all characters, or the chosen groups with the typed characters.
    Embedding GetEmbedding() const;

private:
    struct Values {
        int onlyChosen = 0;
        bool upperCase = false;
        bool lowerCase = false;
        bool digits = false;
        bool punctuation = false;
        bool listed = false;
        QString characters;

        bool operator==(const Values&) const = default;
    };

    Embedding m_saved;
    Values m_values;
    Form<Values> m_form{this};
};

} // namespace zanvo
