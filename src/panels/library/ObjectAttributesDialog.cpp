#include "panels/library/ObjectAttributesDialog.h"

#include "framework/views/Tree.h"
#include "model/DocObj.h"
#include "model/protection/KnownPasswords.h"
#include "model/symbol/SymbolObj.h"
#include "panels/library/PasswordDialogs.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"

#include <QPushButton>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_OBJECT_ATTRIBUTES_TITLE, 7591, "Object Attributes");
ZANVO_TEXT(IDS_ATTRIBUTE_NAME, 0, "Name:");
ZANVO_TEXT(IDS_ATTRIBUTE_OUTLINE, 0, "View as outline");
ZANVO_TEXT(IDS_ATTRIBUTE_LOCK, 0, "Lock while editing");
ZANVO_TEXT(IDS_ATTRIBUTE_HIDE, 0, "Hide while editing");
ZANVO_TEXT(IDS_ATTRIBUTE_READ_ONLY_SCRIPT, 0, "Script read-only");
ZANVO_TEXT(IDS_ATTRIBUTE_READ_ONLY_CHILDREN, 0, "Child objects read-only");
ZANVO_TEXT(IDS_ATTRIBUTE_READ_ONLY_PROPERTIES, 0, "Properties read-only");
ZANVO_TEXT(IDS_ATTRIBUTE_READ_ONLY_PARAMETERS, 0, "Parameters read-only");
ZANVO_TEXT(IDS_ATTRIBUTE_CONCEAL_SCRIPT, 0, "Conceal script");
ZANVO_TEXT(IDS_ATTRIBUTE_CONCEAL_CHILDREN, 0, "Conceal child objects");
ZANVO_TEXT(IDS_ATTRIBUTE_EXCLUDED, 0, "Exclude from export");
ZANVO_TEXT(IDS_ATTRIBUTE_EXPOSE, 0, "Expose as child object");
ZANVO_TEXT(IDS_SET_PASSWORD_BUTTON, 7541, "Set Password...");
ZANVO_TEXT(IDS_CHANGE_PASSWORD_BUTTON, 7542, "Change Password...");
ZANVO_TEXT(IDS_INCORRECT_PASSWORD, 0, "Incorrect password entered");

struct FlagRow {
    ObjAttribute attribute;
    const ResString* label;
};

const FlagRow kRows[] = {
    {ObjAttribute::OutlineOnly, &IDS_ATTRIBUTE_OUTLINE},
    {ObjAttribute::Lock, &IDS_ATTRIBUTE_LOCK},
    {ObjAttribute::HideInEditor, &IDS_ATTRIBUTE_HIDE},
    {ObjAttribute::ReadOnlyScript, &IDS_ATTRIBUTE_READ_ONLY_SCRIPT},
    {ObjAttribute::ReadOnlyChildren, &IDS_ATTRIBUTE_READ_ONLY_CHILDREN},
    {ObjAttribute::ReadOnlyProperties, &IDS_ATTRIBUTE_READ_ONLY_PROPERTIES},
    {ObjAttribute::ReadOnlyParameters, &IDS_ATTRIBUTE_READ_ONLY_PARAMETERS},
    {ObjAttribute::ConcealScript, &IDS_ATTRIBUTE_CONCEAL_SCRIPT},
    {ObjAttribute::ConcealChildren, &IDS_ATTRIBUTE_CONCEAL_CHILDREN},
    {ObjAttribute::Excluded, &IDS_ATTRIBUTE_EXCLUDED},
    {ObjAttribute::ExposeAsChild, &IDS_ATTRIBUTE_EXPOSE},
};

// Several selected objects share a name only when all that have one have the same.
bool SelectionSharesName(const CSymbolObj& object)
{
    const CZanvoObj* parent = object.GetParent();
    if (!parent)
        return true;
    QString shared;
    for (const CZanvoObj* selected : parent->GetSelection()) {
        if (selected->GetName().isEmpty())
            continue;
        if (!shared.isEmpty() && selected->GetName() != shared)
            return false;
        shared = selected->GetName();
    }
    return true;
}

} // namespace

CObjAttributeDlg::CObjAttributeDlg(CSymbolObj& object, QWidget* parent)
    : CXDialog(IDS_OBJECT_ATTRIBUTES_TITLE, parent),
      m_object(object),
      m_attributes(ObjectAttributeValues::Of(object)),
      m_nameEditable(SelectionSharesName(object))
{
    m_values.name = m_attributes.name;
    m_values.flags = m_attributes.flags;
    m_form.Add(IDS_ATTRIBUTE_NAME, &Values::name).Name("name").EnabledIf([this] { return m_nameEditable; });
    for (const FlagRow& row : kRows)
        AddFlag(row.attribute, *row.label);
    m_form.Edit(m_values);
}

void CObjAttributeDlg::AddFlag(ObjAttribute attribute, const QString& label)
{
    const auto index = static_cast<size_t>(attribute);
    auto field = m_form.AddCheck(label, [index](Values& v) -> bool& { return v.flags[index]; });
    field.Name(QString::number(index));
    const bool editorFlag = attribute == ObjAttribute::OutlineOnly || attribute == ObjAttribute::Lock ||
                            attribute == ObjAttribute::HideInEditor;
    if (editorFlag)
        field.EnabledIf([this] { return !m_object.HasNoVisualContent() && !m_object.IsInContentList(); });
    if (!IsProtectable(attribute))
        return;
    field.EnabledIf([this, attribute] { return IsUnlocked(attribute); });
    m_form.AddButton(IDS_SET_PASSWORD_BUTTON, [this, attribute] { AskPassword(attribute); })
        .Name(u"key"_qs + QString::number(index))
        .OnShow([this, attribute](QPushButton& button, const Values&) {
            button.setText(PasswordOf(attribute).IsEmpty() ? IDS_SET_PASSWORD_BUTTON : IDS_CHANGE_PASSWORD_BUTTON);
        });
}

CPassword CObjAttributeDlg::PasswordOf(ObjAttribute restriction) const
{
    const auto& text = m_attributes.newPasswords[static_cast<size_t>(restriction)];
    return text ? (text->isEmpty() ? CPassword() : CPassword(*text)) : m_object.GetPassword(restriction);
}

bool CObjAttributeDlg::IsUnlocked(ObjAttribute restriction) const
{
    const CPassword password = PasswordOf(restriction);
    return password.IsEmpty() || IsKnownPassword(password);
}

bool CObjAttributeDlg::AskPassword(ObjAttribute restriction)
{
    QString subject;
    if (const CDocObj* movie = m_object.GetDocObj())
        subject = movie->GetDisplayName() + u':';
    subject += m_object.GetDisplayName();
    for (const FlagRow& row : kRows) {
        if (row.attribute == restriction)
            subject += u' ' + row.label->Text().remove(u'&');
    }
    const CPassword stored = PasswordOf(restriction);
    const int known = stored.IsEmpty() ? -1 : FindKnownPassword(stored);
    const CPasswordDlg::Kind kind = stored.IsEmpty() ? CPasswordDlg::Kind::Set
                                    : known >= 0     ? CPasswordDlg::Kind::Change
                                                     : CPasswordDlg::Kind::Enter;
    CPasswordDlg dialog(kind, subject, stored, known >= 0 ? GetKnownPasswordDescription(known) : subject, this);
    if (!dialog.DoModal())
        return false;
    if (kind == CPasswordDlg::Kind::Enter) {
        if (!stored.Matches(dialog.GetPassword())) {
            ShowWarning(IDS_INCORRECT_PASSWORD);
            return false;
        }
    } else {
        m_attributes.newPasswords[static_cast<size_t>(restriction)] = dialog.GetPassword();
    }
    if (!dialog.GetPassword().isEmpty()) {
        AddKnownPassword(dialog.GetPassword(), dialog.GetDescription(), true);
        RefreshAllTrees();
    }
    m_form.Load();
    return true;
}

bool CObjAttributeDlg::OnOK()
{
    ObjectAttributeValues values = m_attributes;
    values.name = m_values.name;
    values.flags = m_values.flags;
    ApplyObjectAttributesToSelection(m_object, values, m_nameEditable);
    return true;
}

bool EditObjectAttributes(CSymbolObj& object)
{
    SnapshotKnownPasswords();
    CObjAttributeDlg dialog(object);
    if (dialog.DoModal())
        return true;
    RestoreKnownPasswords();
    return false;
}

} // namespace zanvo
