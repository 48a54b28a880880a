#pragma once

#include "framework/dialogs/Dialog.h"
#include "framework/form/Form.h"
#include "model/editing/FindReplace.h"

namespace zanvo {

// The modeless window that finds and replaces text in the active movie. It deletes itself when it is closed.
class CustomFindReplaceDialog : public CXDialog {
public:
    struct Values {
        QString findText;
        QString replaceText;
        bool wholeWord = false;
        bool matchCase = false;
        bool down = true;
        MovieSearch::Scope scope = MovieSearch::Scope::Everything;

        bool operator==(const Values&) const = default;
    };

    // Brings the open one to the front; one of the other kind gives way and passes its texts on.
    static CustomFindReplaceDialog& ShowFindDialog(bool findOnly);

    void done(int result) override;

private:
    explicit CustomFindReplaceDialog(bool findOnly);

    void AddRows();
    void AddRequest(const QString& text, void (*request)(CDocObj&, const Values&));
    void RestorePlace();

    bool m_findOnly;
    QLineEdit* m_findField = nullptr;
    Form<Values> m_form{this};
};

} // namespace zanvo
