/*
 * Checks the attributes dialog for symbols: restrictions and the passwords that hold them, editor
 * flags, names shared by several objects, and the linkage page. Changes reach the objects on
 * accept and show up as an undo step. Known passwords are state shared between dialogs: one the
 * user has entered unlocks the matching boxes, so the fixture clears them around each test.
 * Controls are found by names built from the attribute's number.
 */
#include "media/MediaStreamObj.h"
#include "model/protection/KnownPasswords.h"
#include "panels/PanelFixture.h"
#include "panels/library/ObjectAttributesDialog.h"
#include "panels/library/PasswordDialogs.h"

#include <QLineEdit>
#include <QPushButton>

namespace zanvo {
namespace {

class ObjectAttributes : public PanelFixture {
protected:
    ObjectAttributes()
    {
        LoadKnownPasswords();
        // Cleared here and again in the destructor, so that "secret" learned in one test does not
        // unlock a box in another.
        ClearKnownPasswords(false);
        object = AddRectangle("box");
    }
    ~ObjectAttributes() override { ClearKnownPasswords(true); }

    // For an attribute numbered 3 the password button is "key3" and its check box "3"; the lock
    // icon adds "lock" in front in the same way.
    static QString Key(ObjAttribute attribute) { return u"key"_qs + QString::number(int(attribute)); }
    static QString Box(ObjAttribute attribute) { return QString::number(int(attribute)); }

    CSymbolObj* object;
};

TEST_F(ObjectAttributes, APasswordSetInTheDialogProtectsTheRestrictionAndIsKnown)
{
    CObjAttributeDlg dialog(*object);
    dialog.show();
    auto* key = ControlOf<QPushButton>(dialog, Key(ObjAttribute::ReadOnlyScript));
    EXPECT_EQ(key->text(), "Set Password...");
    // Answers the password prompt that AskPassword opens, so it must be registered first. A new
    // password is typed twice and shown masked.
    WhenOpened<CPasswordDlg>([](CPasswordDlg& asked) {
        EXPECT_EQ(ControlOf<QLineEdit>(asked, "password")->echoMode(), QLineEdit::Password);
        EnterInto(ControlOf(asked, "password"), "secret");
        EnterInto(ControlOf(asked, "verification"), "secret");
        asked.accept();
    });
    ASSERT_TRUE(dialog.AskPassword(ObjAttribute::ReadOnlyScript));
    EXPECT_EQ(key->text(), "Change Password...");
    // Setting a password does not switch the restriction on; the box still has to be ticked.
    ControlOf<QAbstractButton>(dialog, Box(ObjAttribute::ReadOnlyScript))->click();
    dialog.accept();
    EXPECT_EQ(object->GetPassword(ObjAttribute::ReadOnlyScript), CPassword("secret"));
    EXPECT_TRUE(object->IsScriptReadOnly());
    EXPECT_TRUE(IsKnownPassword(CPassword("secret")));
    EXPECT_EQ(UndoText(), "Edit attributes for box");
}

TEST_F(ObjectAttributes, AnUnknownPasswordLocksTheBoxUntilTheRightOneIsEntered)
{
    // Set directly on the object, the password is not among the known ones, so the box starts out
    // disabled.
    object->SetPassword(ObjAttribute::Excluded, "secret");
    object->SetAttribute(ObjAttribute::Excluded, true);
    CObjAttributeDlg dialog(*object);
    dialog.show();
    auto* box = ControlOf<QAbstractButton>(dialog, Box(ObjAttribute::Excluded));
    EXPECT_FALSE(box->isEnabled());

    // The wrong word comes first and brings up the message; the right one then enables the box. As
    // the password already exists, the prompt has no verification field.
    for (const char* typed : {"wrong", "secret"}) {
        WhenOpened<CPasswordDlg>([typed](CPasswordDlg& asked) {
            EXPECT_EQ(asked.findChild<QLineEdit*>("verification"), nullptr);
            EnterInto(ControlOf(asked, "password"), typed);
            asked.accept();
        });
        dialog.AskPassword(ObjAttribute::Excluded);
    }
    EXPECT_EQ(Recorded().LastText(), "Incorrect password entered");
    EXPECT_TRUE(box->isEnabled());
    box->click();
    dialog.accept();
    EXPECT_FALSE(object->GetAttributeFlag(ObjAttribute::Excluded));
    // Lifting the restriction leaves its password on the object.
    EXPECT_EQ(object->GetPassword(ObjAttribute::Excluded), CPassword("secret"));
}

TEST_F(ObjectAttributes, AListTakesTheChangedFlagsAndKeepsEachNameAndTheRest)
{
    CSymbolObj* other = AddRectangle("other");
    // Lock differs between the two objects and is not touched in the dialog, so each must keep its
    // own value.
    other->SetAttribute(ObjAttribute::Lock, true);
    CObjAttributeDlg dialog(std::vector<CSymbolObj*>{object, other});
    dialog.show();
    EXPECT_FALSE(ControlOf(dialog, "name")->isEnabled());
    ControlOf<QAbstractButton>(dialog, Box(ObjAttribute::HideInEditor))->click();
    dialog.accept();
    EXPECT_EQ(UndoText(), "Edit attributes for multiple symbols");
    for (CSymbolObj* each : {object, other})
        EXPECT_TRUE(each->GetAttributeFlag(ObjAttribute::HideInEditor)) << each->GetName().toStdString();
    EXPECT_FALSE(object->GetAttributeFlag(ObjAttribute::Lock));
    EXPECT_TRUE(other->GetAttributeFlag(ObjAttribute::Lock));
    EXPECT_EQ(NamesOf(Scene().GetChildren()), "box other");

    // Accepting without a change must add no step. The count is compared because the text of a
    // repeated step would look the same.
    const int steps = UndoCount();
    CObjAttributeDlg unchanged(std::vector<CSymbolObj*>{object, other});
    unchanged.show();
    unchanged.accept();
    EXPECT_EQ(UndoCount(), steps);
}

TEST_F(ObjectAttributes, TheEditorFlagsNeedSomethingToSeeAndTheNameASharedOne)
{
    // A sound has nothing to see on the stage, so the editor flags are off while the others can
    // still be set.
    auto* sound = AddNamed<CAudioObj>(Scene(), "sound");
    CObjAttributeDlg heard(*sound);
    heard.show();
    for (ObjAttribute attribute : {ObjAttribute::Lock, ObjAttribute::HideInEditor, ObjAttribute::OutlineOnly})
        EXPECT_FALSE(ControlOf(heard, Box(attribute))->isEnabled());
    EXPECT_TRUE(ControlOf(heard, Box(ObjAttribute::ExposeAsChild))->isEnabled());
    heard.reject();

    CSymbolObj* other = AddRectangle("other");
    // The dialog is given one object, yet the selection decides about the name: "box" and "other"
    // differ, so the field is disabled until both are called "box".
    Select({object, other});
    CObjAttributeDlg differing(*object);
    differing.show();
    EXPECT_TRUE(ControlOf(differing, Box(ObjAttribute::Lock))->isEnabled());
    EXPECT_FALSE(ControlOf(differing, "name")->isEnabled());
    differing.reject();
    other->SetName("box");
    CObjAttributeDlg shared(*object);
    shared.show();
    EXPECT_TRUE(ControlOf(shared, "name")->isEnabled());
}

TEST_F(ObjectAttributes, TheLockShowsWhetherAPasswordHoldsTheRestriction)
{
    object->SetPassword(ObjAttribute::ConcealScript, "secret");
    CObjAttributeDlg dialog(*object);
    dialog.show();
    auto* lock = ControlOf<QAbstractButton>(dialog, u"lock"_qs + Box(ObjAttribute::ConcealScript));
    EXPECT_TRUE(lock->isEnabled());
    EXPECT_EQ(lock->toolTip(), "Protected by a password that you have not entered");
    EXPECT_FALSE(ControlOf(dialog, u"lock"_qs + Box(ObjAttribute::ReadOnlyScript))->isEnabled());
    // Once the password is known, a newly opened dialog changes the tooltip and enables the box.
    AddKnownPassword("secret", {}, false);
    CObjAttributeDlg known(*object);
    known.show();
    EXPECT_EQ(ControlOf(known, u"lock"_qs + Box(ObjAttribute::ConcealScript))->toolTip(),
              "Protected by a password that you know");
    EXPECT_TRUE(ControlOf(known, Box(ObjAttribute::ConcealScript))->isEnabled());
}

TEST_F(ObjectAttributes, TheAssetsPageExportsTheObjectOnlyUnderAName)
{
    CObjAttributeDlg dialog(*object);
    dialog.show();
    EXPECT_FALSE(ControlOf(dialog, "export")->isEnabled());
    // Export stays disabled until there is an identifier, so this has to come before the click.
    EnterInto(ControlOf(dialog, "identifier"), "logo");
    ASSERT_TRUE(ControlOf(dialog, "export")->isEnabled());
    ControlOf<QAbstractButton>(dialog, "export")->click();
    // A frame of 0 is raised to 1, the value checked below.
    EnterInto(ControlOf(dialog, "frame"), "0");
    dialog.accept();
    EXPECT_TRUE(object->IsExportedAsset());
    EXPECT_EQ(object->GetLinkageExportFrame(), 1);
    EXPECT_EQ(object->GetLinkageIdentifier(), "logo");
    EXPECT_EQ(UndoText(), "Edit attributes for box");

    CObjAttributeDlg again(*object);
    again.show();
    EXPECT_TRUE(ControlOf<QAbstractButton>(again, "export")->isChecked());
    // Emptying the identifier also ends the export, as an asset cannot be exported without a name.
    EnterInto(ControlOf(again, "identifier"), "");
    again.accept();
    EXPECT_FALSE(object->GetLinkageExport());
}

} // namespace
} // namespace zanvo
