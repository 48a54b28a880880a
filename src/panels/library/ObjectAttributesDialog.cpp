/*
 * Edits the attributes of one object or of a list in a tabbed dialog, where passwords may guard
 * some restrictions. The page copies the object's values when it is built, the form edits the
 * name, flags and colour, and new passwords gather beside them until OnOK hands everything to one
 * of two apply functions. The known passwords are the exception: AskPassword adds to them at once,
 * so RunAttributes takes a snapshot before the dialog opens and restores it on Cancel.
 */
#include "panels/library/ObjectAttributesDialog.h"

#include "framework/controls/FlatControls.h"
#include "framework/look/Icons.h"
#include "framework/views/Tree.h"
#include "model/DocObj.h"
#include "model/protection/KnownPasswords.h"
#include "model/symbol/SymbolObj.h"
#include "panels/PanelContext.h"
#include "panels/color/ColorButton.h"
#include "panels/library/AssetsPage.h"
#include "panels/library/PasswordDialogs.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"

#include <QPushButton>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_OBJECT_ATTRIBUTES_TITLE, 7591, "Object Attributes");
ZANVO_TEXT(IDS_ATTRIBUTES_PAGE, 0, "Attributes");
ZANVO_TEXT(IDS_ATTRIBUTE_NAME, 0, "Name:");
ZANVO_TEXT(IDS_ATTRIBUTE_OUTLINE_COLOR, 0, "Outline colour:");
ZANVO_TEXT(IDS_TIP_RESTRICTION_LOCKED, 0, "Protected by a password that you have not entered");
ZANVO_TEXT(IDS_TIP_RESTRICTION_UNLOCKED, 0, "Protected by a password that you know");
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

// Sets the order of the check boxes, and lets AskPassword find the label of a restriction for its
// title. Protectable attributes should stay next to each other, since each unbroken run of them
// gets a table of its own.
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
    // Without a parent there is no selection to compare, so nothing can disagree.
    const CZanvoObj* parent = object.GetParent();
    if (!parent)
        return true;
    // The last name seen. Unnamed objects are passed over: "Ball", "", "Ball" gives true, "Ball",
    // "Box" gives false, and a selection with no names at all gives true.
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

CObjAttributePage::CObjAttributePage(CSymbolObj& object, bool nameEditable)
    : CXPropertyPage(IDS_ATTRIBUTES_PAGE),
      m_object(object),
      m_attributes(ObjectAttributeValues::Of(object)),
      m_nameEditable(nameEditable)
{
    // The form works on these three only. m_attributes keeps the rest, such as the new passwords,
    // and GetValues() joins the two again.
    m_values = {m_attributes.name, m_attributes.flags, m_attributes.outlineColor};
    m_form.Add(IDS_ATTRIBUTE_NAME, &Values::name).Name("name").EnabledIf([this] { return m_nameEditable; });
    bool inTable = false;
    for (const FlagRow& row : kRows) {
        // The protected restrictions line up their padlocks and password buttons in columns.
        if (IsProtectable(row.attribute) != inTable) {
            // Reached only where protectable and other rows meet, so the table opens before the
            // first row of a run and closes after its last.
            inTable = !inTable;
            if (inTable)
                m_form.BeginTable();
            else
                m_form.EndTable();
        }
        AddFlag(row.attribute, *row.label);
        if (row.attribute == ObjAttribute::OutlineOnly) {
            m_form.AddControl(IDS_ATTRIBUTE_OUTLINE_COLOR, AsColor(&Values::outlineColor), new CColorMenuButton)
                .Name("outlineColor")
                .EnabledIf([this] { return HasEditorContent(); });
        }
    }
    m_form.Edit(m_values);
}

bool CObjAttributePage::HasEditorContent() const
{
    return m_object.IsVisual() && !m_object.IsInContentList();
}

void CObjAttributePage::AddFlag(ObjAttribute attribute, const QString& label)
{
    // The enum value is the index into the flags and the new passwords, and also names the
    // controls: a protectable attribute of value 3 gets "3", "lock3" and "key3".
    const auto index = static_cast<size_t>(attribute);
    if (IsProtectable(attribute))
        m_form.TableRow();
    auto field = m_form.AddCheck(label, [index](Values& v) -> bool& { return v.flags[index]; });
    field.Name(QString::number(index));
    // These three follow the same condition as the outline colour: a visual object outside the
    // content list.
    const bool editorFlag = attribute == ObjAttribute::OutlineOnly || attribute == ObjAttribute::Lock ||
                            attribute == ObjAttribute::HideInEditor;
    if (editorFlag)
        field.EnabledIf([this] { return HasEditorContent(); });
    if (!IsProtectable(attribute))
        return;
    // A restriction can be switched on or off only while it has no password or its password is
    // known.
    field.EnabledIf([this, attribute] { return IsUnlocked(attribute); });
    // The padlock matters only while a password of this object, and not its parent, holds the restriction.
    m_form.AddIconButton("object-unlocked", IDS_TIP_RESTRICTION_UNLOCKED, [this, attribute] { AskPassword(attribute); })
        .Name(u"lock"_qs + QString::number(index))
        .EnabledIf([this, attribute] {
            const CZanvoObj* parent = m_object.GetParent();
            return !PasswordOf(attribute).IsEmpty() && !(parent && parent->GetAttributeOwn(attribute));
        })
        .OnShow([this, attribute](CFlatButton& button, const Values&) {
            const bool unlocked = IsUnlocked(attribute);
            button.setIcon(Icon(unlocked ? "object-unlocked" : "object-locked"));
            button.setToolTip(unlocked ? IDS_TIP_RESTRICTION_UNLOCKED : IDS_TIP_RESTRICTION_LOCKED);
        });
    // This button has no condition of its own, as AskPassword decides from the password in force
    // whether to set, change or enter one.
    m_form.AddButton(IDS_SET_PASSWORD_BUTTON, [this, attribute] { AskPassword(attribute); })
        .Name(u"key"_qs + QString::number(index))
        .OnShow([this, attribute](QPushButton& button, const Values&) {
            button.setText(PasswordOf(attribute).IsEmpty() ? IDS_SET_PASSWORD_BUTTON : IDS_CHANGE_PASSWORD_BUTTON);
        });
}

CPassword CObjAttributePage::PasswordOf(ObjAttribute restriction) const
{
    // An entry here has three states: unset means the dialog has not touched the password and the
    // object's own holds, an empty text means it was cleared, and other text is the new password.
    const auto& text = m_attributes.newPasswords[static_cast<size_t>(restriction)];
    return text ? (text->isEmpty() ? CPassword() : CPassword(*text)) : m_object.GetPassword(restriction);
}

bool CObjAttributePage::IsUnlocked(ObjAttribute restriction) const
{
    // A password set in this dialog counts as known too, because AskPassword adds it to the list,
    // so its check box stays enabled.
    const CPassword password = PasswordOf(restriction);
    return password.IsEmpty() || IsKnownPassword(password);
}

bool CObjAttributePage::AskPassword(ObjAttribute restriction)
{
    // For a movie shown as "Intro" and an object shown as "Ball", the script restriction gives
    // "Intro:Ball Script read-only". The ampersand that marks a shortcut key in a label is
    // dropped.
    QString subject;
    if (const CDocObj* movie = m_object.GetDocObj())
        subject = movie->GetDisplayName() + u':';
    subject += m_object.GetDisplayName();
    for (const FlagRow& row : kRows) {
        if (row.attribute == restriction)
            subject += u' ' + row.label->Text().remove(u'&');
    }
    // No password in force leads to Set, a known one to Change, and one that is not in the known
    // list to Enter. A password must therefore be entered once before it can be changed or
    // cleared.
    const CPassword stored = PasswordOf(restriction);
    const int known = stored.IsEmpty() ? -1 : FindKnownPassword(stored);
    const CPasswordDlg::Kind kind = stored.IsEmpty() ? CPasswordDlg::Kind::Set
                                    : known >= 0     ? CPasswordDlg::Kind::Change
                                                     : CPasswordDlg::Kind::Enter;
    CPasswordDlg dialog(kind, subject, stored, known >= 0 ? GetKnownPasswordDescription(known) : subject, this);
    if (!dialog.DoModal())
        return false;
    if (kind == CPasswordDlg::Kind::Enter) {
        // Entering only proves that the user knows the stored password. Nothing goes into
        // newPasswords, and the restriction unlocks because the password joins the known ones
        // below.
        if (!CheckPassword(stored, dialog.GetPassword())) {
            ShowWarning(IDS_INCORRECT_PASSWORD);
            return false;
        }
    } else {
        // An empty text is stored as well, since that is how a cleared password differs from an
        // untouched one.
        m_attributes.newPasswords[static_cast<size_t>(restriction)] = dialog.GetPassword();
    }
    // A cleared password leaves nothing to remember. Otherwise the known list, which reaches
    // beyond this dialog, has changed before OK, so the trees and views are brought up to date
    // now.
    if (!dialog.GetPassword().isEmpty()) {
        AddKnownPassword(dialog.GetPassword(), dialog.GetDescription(), true);
        RefreshAllTrees();
        if (CDocObj* movie = m_object.GetDocObj())
            movie->UpdateAllViews();
    }
    // Check boxes, padlocks and button captions depend on the password in force and the known
    // list, both of which may just have changed.
    m_form.Load();
    return true;
}

ObjectAttributeValues CObjAttributePage::GetValues() const
{
    // Starts from the full set so that the new passwords travel along with the edited fields.
    ObjectAttributeValues values = m_attributes;
    values.name = m_values.name;
    values.flags = m_values.flags;
    values.outlineColor = m_values.outlineColor;
    return values;
}

CObjAttributeDlg::CObjAttributeDlg(CSymbolObj& object, QWidget* parent)
    : CObjAttributeDlg(std::vector<CSymbolObj*>{&object}, parent)
{
    // The constructor called above has set this to true.
    m_listForm = false;
}

// The list must not be empty. m_objects is declared before m_page, so it already holds the moved
// list when the page takes its first object; keep that order. The name is editable for a single
// object only, and only if the named objects selected beside it agree.
CObjAttributeDlg::CObjAttributeDlg(std::vector<CSymbolObj*> objects, QWidget* parent)
    : CPropertySheetWithTree(IDS_OBJECT_ATTRIBUTES_TITLE, parent, Look::Tabs),
      m_objects(std::move(objects)),
      m_listForm(true),
      m_page(AddPage(
          new CObjAttributePage(*m_objects.front(), m_objects.size() == 1 && SelectionSharesName(*m_objects.front()))))
{
    Sheet().SetHideSingleTab(true);
    CSymbolObj& first = *m_objects.front();
    // Without linkage there is no second page, and the single tab is hidden.
    if (first.SupportsLinkage()) {
        m_assets = AddPage(new AssetsDialog);
        m_assets->LoadAttributes(first);
    }
    Sheet().setCurrentIndex(0);
}

bool CObjAttributeDlg::OnOK()
{
    const ObjectAttributeValues values = m_page->GetValues();
    std::optional<Linkage> linkage;
    // Stays unset without the assets page, which tells "no linkage to apply" from linkage values.
    if (m_assets)
        linkage = m_assets->GetLinkage();
    // A list of one object goes the same way as the single form and is applied to the selection.
    if (m_listForm && m_objects.size() > 1)
        ApplyObjectAttributesToList(m_objects, values, linkage);
    else
        ApplyObjectAttributesToSelection(*m_objects.front(), values, m_page->IsNameEditable(), linkage);
    return true;
}

namespace {

bool RunAttributes(CObjAttributeDlg& dialog)
{
    // Must come before the dialog runs, because passwords are added while it is still open.
    SnapshotKnownPasswords();
    if (dialog.DoModal())
        return true;
    RestoreKnownPasswords();
    return false;
}

} // namespace

bool EditAttributes(CSymbolObj* object)
{
    const CDocObj* movie = PanelContext::GetDocObj();
    if (!movie)
        return false;
    // The symbol being edited stands in, and if there is none either, no dialog opens.
    if (!object)
        object = movie->GetCurrentSymbol();
    if (!object)
        return false;
    CObjAttributeDlg dialog(*object);
    return RunAttributes(dialog);
}

bool EditAttributesOfList(std::vector<CSymbolObj*> objects)
{
    // The dialog uses the first object without a test, so null entries go first: {null, a} opens
    // for a, and {null} falls back to the current symbol.
    std::erase(objects, nullptr);
    if (objects.empty())
        return EditAttributes(nullptr);
    CObjAttributeDlg dialog(std::move(objects));
    return RunAttributes(dialog);
}

} // namespace zanvo
