#pragma once

#include "framework/dialogs/Dialog.h"
#include "framework/form/Form.h"
#include "platform/Password.h"

namespace zanvo {

// Asks for a password, masked as it is typed. The three kinds differ in what they ask.
class CPasswordDlg : public CXDialog {
public:
    enum class Kind { Set, Change, Enter };

    CPasswordDlg(Kind kind, const QString& subject, const CPassword& stored, const QString& description,
                 QWidget* parent = nullptr);

    // Empty after Clear Password, which takes the password away.
    QString GetPassword() const { return m_values.password; }
    QString GetDescription() const { return m_values.description; }

protected:
    bool Validate() override;

private:
    struct Values {
        QString oldPassword;
        QString password;
        QString verification;
        QString description;

        bool operator==(const Values&) const = default;
    };

    bool OldAccepted(const Values& values) const;
    bool Verified(const Values& values) const;

    Kind m_kind;
    CPassword m_stored;
    Values m_values;
    Form<Values> m_form{this};
};

} // namespace zanvo
