#pragma once

#include "framework/dialogs/Dialog.h"
#include "framework/form/Form.h"
#include "model/editing/ObjectAttributeEdit.h"
#include "platform/Password.h"

namespace zanvo {

class CSymbolObj;

// Renames an object and sets its editor flags and restrictions, some of which a password can protect. OK applies
// them to the object, or to every selected object beside it, in one undo step.
class CObjAttributeDlg : public CXDialog {
public:
    explicit CObjAttributeDlg(CSymbolObj& object, QWidget* parent = nullptr);

    // Asks for the restriction's password as its key button does, and answers whether it was accepted.
    bool AskPassword(ObjAttribute restriction);

protected:
    bool OnOK() override;

private:
    struct Values {
        QString name;
        std::array<bool, kObjAttributeCount> flags{};

        bool operator==(const Values&) const = default;
    };

    void AddFlag(ObjAttribute attribute, const QString& label);
    // The password in force for the restriction: the one set in the dialog, else the object's.
    CPassword PasswordOf(ObjAttribute restriction) const;
    bool IsUnlocked(ObjAttribute restriction) const;

    CSymbolObj& m_object;
    ObjectAttributeValues m_attributes;
    bool m_nameEditable = true;
    Values m_values;
    Form<Values> m_form{this};
};

// Opens the dialog on the current object; the known passwords learnt in it are forgotten again on Cancel.
bool EditObjectAttributes(CSymbolObj& object);

} // namespace zanvo
