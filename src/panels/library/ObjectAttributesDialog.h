#pragma once

#include "framework/dialogs/PropertyPage.h"
#include "framework/dialogs/SheetDialog.h"
#include "framework/form/Form.h"
#include "model/editing/ObjectAttributeEdit.h"
#include "platform/Password.h"

namespace zanvo {

class AssetsDialog;
class CSymbolObj;

// The name, editor flags and restrictions of an object, with the password that may protect each restriction.
class CObjAttributePage : public CXPropertyPage {
public:
    // The first object stands for the others.
    CObjAttributePage(CSymbolObj& object, bool nameEditable);

    // Asks for the restriction's password as its key button does, and answers whether it was accepted.
    bool AskPassword(ObjAttribute restriction);
    ObjectAttributeValues GetValues() const;
    bool IsNameEditable() const { return m_nameEditable; }

private:
    struct Values {
        QString name;
        std::array<bool, kObjAttributeCount> flags{};
        ColorRef outlineColor = 0;

        bool operator==(const Values&) const = default;
    };

    void AddFlag(ObjAttribute attribute, const QString& label);
    // The password in force for the restriction: the one set in the dialog, else the object's.
    CPassword PasswordOf(ObjAttribute restriction) const;
    bool IsUnlocked(ObjAttribute restriction) const;
    bool HasEditorContent() const;

    CSymbolObj& m_object;
    ObjectAttributeValues m_attributes;
    bool m_nameEditable;
    Values m_values;
    Form<Values> m_form{this};
};

// Renames objects and sets their editor flags, restrictions and linkage. OK applies them in one undo step: to the
// object and every selected object beside it, or to each object of a list given together.
class CObjAttributeDlg : public CPropertySheetWithTree {
public:
    explicit CObjAttributeDlg(CSymbolObj& object, QWidget* parent = nullptr);
    // The list form: the name cannot be edited when there is more than one.
    explicit CObjAttributeDlg(std::vector<CSymbolObj*> objects, QWidget* parent = nullptr);

    bool AskPassword(ObjAttribute restriction) { return m_page->AskPassword(restriction); }

protected:
    bool OnOK() override;

private:
    std::vector<CSymbolObj*> m_objects;
    bool m_listForm;
    CObjAttributePage* m_page;
    AssetsDialog* m_assets = nullptr;
};

// Open the dialog in the active movie; the known passwords learnt in it are forgotten again on Cancel. No object,
// or an empty list, stands for the object edited now.
bool EditAttributes(CSymbolObj* object);
bool EditAttributesOfList(std::vector<CSymbolObj*> objects);

} // namespace zanvo
