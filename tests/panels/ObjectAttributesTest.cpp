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
        ClearKnownPasswords(false);
        object = AddRectangle("box");
    }
    ~ObjectAttributes() override { ClearKnownPasswords(true); }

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
    WhenOpened<CPasswordDlg>([](CPasswordDlg& asked) {
        EXPECT_EQ(ControlOf<QLineEdit>(asked, "password")->echoMode(), QLineEdit::Password);
        EnterInto(ControlOf(asked, "password"), "secret");
        EnterInto(ControlOf(asked, "verification"), "secret");
        asked.accept();
    });
    ASSERT_TRUE(dialog.AskPassword(ObjAttribute::ReadOnlyScript));
    EXPECT_EQ(key->text(), "Change Password...");
    ControlOf<QAbstractButton>(dialog, Box(ObjAttribute::ReadOnlyScript))->click();
    dialog.accept();
    EXPECT_EQ(object->GetPassword(ObjAttribute::ReadOnlyScript), CPassword("secret"));
    EXPECT_TRUE(object->IsScriptReadOnly());
    EXPECT_TRUE(IsKnownPassword(CPassword("secret")));
    EXPECT_EQ(UndoText(), "Edit attributes for box");
}

TEST_F(ObjectAttributes, AnUnknownPasswordLocksTheBoxUntilTheRightOneIsEntered)
{
    object->SetPassword(ObjAttribute::Excluded, "secret");
    object->SetAttribute(ObjAttribute::Excluded, true);
    CObjAttributeDlg dialog(*object);
    dialog.show();
    auto* box = ControlOf<QAbstractButton>(dialog, Box(ObjAttribute::Excluded));
    EXPECT_FALSE(box->isEnabled());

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
    EXPECT_EQ(object->GetPassword(ObjAttribute::Excluded), CPassword("secret"));
}

} // namespace
} // namespace zanvo
