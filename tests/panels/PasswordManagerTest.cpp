/*
 * Checks the known-password page and the password dialog through their own widgets. The fixture
 * fills the process-wide password list, lets the page load its own rows from it, and the tests
 * then change those rows; the list follows only when Apply runs. The dialog test needs no fixture
 * and drives the controls directly.
 */
#include "framework/WidgetTesting.h"
#include "framework/views/ListCtrl.h"
#include "panels/library/PasswordDialogs.h"
#include "panels/library/PasswordManagerPage.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace zanvo {
namespace {

class PasswordManager : public testing::Test {
protected:
    // The list has to be filled before Load, since the page works on rows taken at that moment.
    // The tests rely on the order: abc in row 0, xyz in row 1.
    PasswordManager()
    {
        LoadKnownPasswords();
        ClearKnownPasswords(false);
        AddKnownPassword("abc", "first", false);
        AddKnownPassword("xyz", "second", true);
        page.Load();
    }
    // The list outlives the fixture, so it is emptied here to keep these entries out of the next
    // test.
    ~PasswordManager() override { ClearKnownPasswords(true); }

    QString Path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    CPasswordManagerPage page;
};

TEST_F(PasswordManager, ClearAllWaitsForOkAndCancelKeepsTheStore)
{
    ASSERT_EQ(page.Rows().size(), 2U);
    page.findChild<QPushButton*>("clearAll")->click();
    EXPECT_TRUE(page.Rows().empty());
    page.OnCancel();
    EXPECT_EQ(GetKnownPasswords().size(), 2U);

    page.ClearAll();
    EXPECT_TRUE(page.Apply());
    EXPECT_TRUE(GetKnownPasswords().empty());
}

TEST_F(PasswordManager, ATypedPasswordIsMaskedAndAnEmptyOneKeepsTheRow)
{
    auto* list = page.findChild<CXListCtrl*>();
    list->SelectRow(0);
    list->BeginEdit(0, 0);
    auto* editor = list->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
    EXPECT_EQ(editor->text(), "");
    list->EndEdit();
    EXPECT_EQ(page.Rows()[0].value, CPassword("abc"));

    // A closed editor may still be waiting for its deferred deletion; without this flush findChild
    // could return it instead of the editor opened next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    list->BeginEdit(0, 0);
    list->findChild<QLineEdit*>()->setText("new");
    list->EndEdit();
    EXPECT_EQ(page.Rows()[0].value, CPassword("new"));
    EXPECT_EQ(list->GetItemText(0, 0), "********");
    // Moves the selected first row down by one, so the applied order becomes xyz, then new.
    page.MoveRow(1);
    EXPECT_TRUE(page.Apply());
    EXPECT_EQ(GetKnownPasswords(), (KnownPasswordList{{CPassword("xyz"), "second"}, {CPassword("new"), "first"}}));
}

TEST_F(PasswordManager, ImportsAddOnlyWhatIsNewAndFailuresAreReported)
{
    ASSERT_TRUE(page.ExportFile(Path("known.xml"), true));
    ASSERT_TRUE(
        WriteFileAtomically(Path("other.xml"), R"(<passwords><password id="abc" desc="elsewhere"/></passwords>)"));
    EXPECT_EQ(page.ImportFile(Path("known.xml")), 0);
    // The same password under another description counts as a new entry, so abc is added once more
    // and the repeated import adds nothing.
    EXPECT_EQ(page.ImportFile(Path("other.xml")), 1);
    EXPECT_EQ(page.ImportFile(Path("other.xml")), 0);
    EXPECT_EQ(page.Rows().back(), (KnownPassword{CPassword("abc"), "elsewhere"}));

    const size_t shown = Recorded().messages.size();
    EXPECT_EQ(page.ImportFile(Path("missing.xml")), 0);
    EXPECT_FALSE(page.ExportFile(Path("no/such/folder/out.xml"), false));
    EXPECT_EQ(Recorded().messages.size(), shown + 2);
    EXPECT_EQ(page.Rows().size(), 3U);
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

TEST(PasswordDialog, ChangeWaitsForTheOldPasswordAndClearingForAnEmptyNewOne)
{
    CPasswordDlg dialog(CPasswordDlg::Kind::Change, "box", CPassword("old"), "first");
    dialog.show();
    auto* password = ControlOf(dialog, "password");
    auto* clear = ControlOf<QAbstractButton>(dialog, "clear");
    EXPECT_FALSE(password->isEnabled());
    EXPECT_FALSE(clear->isEnabled());
    EnterInto(ControlOf(dialog, "old"), "old");
    EXPECT_TRUE(password->isEnabled());
    EXPECT_TRUE(clear->isEnabled());
    // Clearing is offered only while the new password is empty: typing takes the button away, and
    // emptying the field brings it back.
    EnterInto(password, "new");
    EXPECT_FALSE(clear->isEnabled());
    EnterInto(password, "");
    clear->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetPassword(), "");
}

} // namespace
} // namespace zanvo
