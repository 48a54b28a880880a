/*
 * Drives the script preference pages and the custom keyword dialog through their real widgets,
 * then checks the shared editor settings, the stored profile entries and the recorded messages.
 * The pages are loaded from the settings and write back when the sheet is accepted or the page
 * applied, so a test puts its starting values in place before it adds a page. The keyword dialog
 * runs inside EditCustomKeywords, so its steps are registered with WhenOpened before that call,
 * and they must end by accepting or rejecting the dialog.
 */
#include "framework/controls/NumberEdit.h"
#include "framework/dialogs/PropertyPage.h"
#include "framework/dialogs/SheetDialog.h"
#include "framework/script/ScriptEditorSettings.h"
#include "framework/views/ListCtrl.h"
#include "panels/pages/FontCombo.h"
#include "panels/script/ScriptPrefsPages.h"
#include "platform/InstalledFonts.h"
#include "platform/Settings.h"
#include "script/lexer/IncludeFiles.h"

#include "framework/WidgetTesting.h"
#include "support/TestSupport.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zanvo {
namespace {

// The settings object outlives a test, so it is reset on both sides: tests start from defaults
// whatever ran before, and leave none of their values behind.
class ScriptPrefs : public testing::Test {
protected:
    ScriptPrefs() { GetScriptEditorSettings().ResetToDefaults(); }
    ~ScriptPrefs() override
    {
        GetScriptEditorSettings().ResetToDefaults();
        // Accepted pages write entries such as Indent and Font here, which a reset of the settings
        // object alone is not relied on to remove.
        DeleteProfileSection(u"ScriptPanel");
    }
};

TEST_F(ScriptPrefs, TheEditorPageRefusesTabSizesOutOfRangeAndResetsOnlyOnOk)
{
    // Both values differ from the defaults, so a reset shows: the keyword list becomes empty and
    // the width goes from 3 to 4.
    GetScriptEditorSettings().userKeywords = {u"Foo"_qs};
    GetScriptEditorSettings().indentWidth = 3;
    // Cancel must run first. It leaves "Foo" and 3 in place, which the second pass needs as its
    // starting point; after OK both are gone.
    for (const bool ok : {false, true}) {
        CPropertySheetWithTree sheet(u"Preferences"_qs);
        CXPropertyPage* page = sheet.AddPage(NewScriptEditorPrefsPage());
        ShowActive(sheet);
        // These lie just outside the accepted range. A refused value keeps the sheet open and the
        // stored width at 3, so the same sheet can be tried again.
        for (const char* refused : {"0", "100"}) {
            TypeInto(ControlOf(*page, "Tab size"), QString::fromLatin1(refused));
            sheet.accept();
            EXPECT_TRUE(sheet.isVisible()) << refused;
            EXPECT_EQ(GetScriptEditorSettings().indentWidth, 3);
        }
        // A valid 8 is typed before the reset. On OK the stored width is 4, not 8, so the reset
        // wins over what was typed earlier.
        TypeInto(ControlOf(*page, "Tab size"), u"8"_qs);
        ControlOf<QPushButton>(*page, "Reset to defaults")->click();
        ok ? sheet.accept() : sheet.reject();
        EXPECT_EQ(GetScriptEditorSettings().userKeywords.isEmpty(), ok);
        EXPECT_EQ(GetScriptEditorSettings().indentWidth, ok ? 4 : 3);
    }
    // The last pass was the accepted one, so the profile holds the default width of 4.
    EXPECT_EQ(GetProfileInt(u"ScriptPanel", u"Indent"), 4);
    EXPECT_FALSE(Recorded().messages.empty());
}

TEST_F(ScriptPrefs, TheEditorFontIsPickedFromTheListOfFacesThatTextsUse)
{
    const QStringList installed = GetInstalledFonts();
    // The test starts from the first face and picks the last, so it needs two entries to see a
    // change.
    ASSERT_GE(installed.size(), 2);
    GetScriptEditorSettings().fontName = installed.front();
    CPropertySheetWithTree sheet(u"Preferences"_qs);
    CXPropertyPage* page = sheet.AddPage(NewScriptEditorPrefsPage());
    ShowActive(sheet);
    auto* faces = ControlOf<CFontCombo>(*page, "Font");
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(faces->GetSelectedFontName(), installed.front());
    // findText gives -1 for a missing entry, so 0 or more means that the generic face is offered
    // beside the installed ones.
    EXPECT_GE(faces->findText(u"_typewriter"_qs), 0);

    faces->showPopup();
    // Moving the current index of the popup's view only highlights a face; Return then makes the
    // choice, as a user at the keyboard would.
    faces->view()->setCurrentIndex(faces->model()->index(faces->findText(installed.back()), 0));
    QTest::keyClick(faces->view(), Qt::Key_Return);
    sheet.accept();
    EXPECT_EQ(GetScriptEditorSettings().fontName, installed.back());
    EXPECT_EQ(GetProfileString(u"ScriptPanel", u"Font"), installed.back());
}

TEST_F(ScriptPrefs, TheIncludeFolderIsUsedOnlyWhenChosen)
{
    SetIncludesFolder(u"/chosen"_qs);
    // A folder is set but the mode does not use it, so the effective folder must differ from
    // "/chosen". Applying the untouched page may neither add entries to the profile nor lose the
    // stored folder.
    kIncludesMode.Set(kIncludesBesideProgram);
    const QString effective = GetEffectiveIncludesFolder();
    EXPECT_NE(effective, u"/chosen");
    const std::unique_ptr<CXPropertyPage> page(NewScriptPrefsPage());
    page->Load();
    const QStringList before = ListProfileEntries(u"Options");
    ASSERT_TRUE(page->Apply());
    EXPECT_EQ(ListProfileEntries(u"Options"), before);
    EXPECT_EQ(GetIncludesFolder(), u"/chosen");
}

TEST_F(ScriptPrefs, CustomKeywordsRefuseExactDuplicatesAndDropEmptyRows)
{
    // Given out of order on purpose: the dialog lists Alpha in row 0 and beta in row 1, and row 1
    // is current, which the Return key below depends on.
    QStringList keywords = {u"beta"_qs, u"Alpha"_qs};
    WhenOpened<QDialog>([](QDialog& dialog) {
        auto* list = dialog.findChild<CXListCtrl*>();
        ASSERT_EQ(list->rowCount(), 2);
        EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), u"Keyword");
        EXPECT_EQ(list->GetItemText(0, 0), u"Alpha");
        EXPECT_EQ(list->currentRow(), 1);
        dialog.activateWindow();
        list->setFocus();
        QCoreApplication::processEvents();
        // An editor that was closed can linger as a hidden child until Qt deletes it, so hidden
        // ones are passed over. The result is null when no editor is open.
        const auto openEditor = [list] {
            QLineEdit* editor = nullptr;
            for (QLineEdit* open : list->findChildren<QLineEdit*>())
                editor = open->isHidden() ? editor : open;
            return editor;
        };
        const auto add = [&](const QString& text) {
            ControlOf<QPushButton>(dialog, "Add")->click();
            QCoreApplication::processEvents();
            QLineEdit* editor = openEditor();
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        // Enter on the last row opens a new one, as Add does.
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(list->rowCount(), 3);
        ASSERT_NE(openEditor(), nullptr);
        // Escape gives up the new row as well as its editor, so the count falls from 3 back to 2.
        QTest::keyClick(openEditor(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(list->rowCount(), 2);
        // "alpha" differs from "Alpha" in case and is kept, the second "beta" is refused with a
        // message, and the empty text does not reach the result. The list shows four rows while
        // three keywords come back.
        add(u"alpha"_qs);
        add(u"beta"_qs);
        add({});
        EXPECT_EQ(list->rowCount(), 4);
        dialog.accept();
    });
    ASSERT_TRUE(EditCustomKeywords(keywords, nullptr));
    EXPECT_EQ(keywords, QStringList({u"Alpha"_qs, u"beta"_qs, u"alpha"_qs}));
    EXPECT_EQ(Recorded().LastText(), u"Duplicate entries are not allowed");
}

TEST_F(ScriptPrefs, OkJudgesTheRowStillBeingEdited)
{
    QStringList keywords = {u"alpha"_qs};
    WhenOpened<QDialog>([](QDialog& dialog) {
        dialog.activateWindow();
        QCoreApplication::processEvents();
        ControlOf<QPushButton>(dialog, "Add")->click();
        QCoreApplication::processEvents();
        auto* list = dialog.findChild<CXListCtrl*>();
        ASSERT_TRUE(list->IsEditing());
        QLineEdit* editor = nullptr;
        for (QLineEdit* open : list->findChildren<QLineEdit*>())
            editor = open->isHidden() ? editor : open;
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, u"alpha"_qs);
        // No Return was pressed, so the text is still in the open editor. Accepting must judge it
        // too: the duplicate is reported and left out, and the dialog still closes as accepted
        // with the list unchanged.
        dialog.accept();
    });
    ASSERT_TRUE(EditCustomKeywords(keywords, nullptr));
    EXPECT_EQ(keywords, QStringList({u"alpha"_qs}));
    EXPECT_EQ(Recorded().LastText(), u"Duplicate entries are not allowed");
}

TEST_F(ScriptPrefs, TheKeywordDialogStoresItsPlacementAtOnceAndIgnoresOneOffTheScreen)
{
    // Together the entries describe a rectangle from 0,0 to 100000,100000, which the dialog must
    // not take as its size.
    for (const char* entry : {"L", "T", "R", "B"})
        WriteProfileInt(u"CSKD", QString::fromLatin1(entry), 0);
    WriteProfileInt(u"CSKD", u"R"_qs, 100000);
    WriteProfileInt(u"CSKD", u"B"_qs, 100000);
    QRect shown;
    WhenOpened<QDialog>([&shown](QDialog& dialog) {
        QCoreApplication::processEvents();
        shown = dialog.geometry();
        dialog.reject();
    });
    QStringList keywords;
    // Rejecting returns false, yet the placement is stored all the same. QRect's right and bottom
    // are inclusive: a left edge of 0 and a width of 400 give 399.
    EXPECT_FALSE(EditCustomKeywords(keywords, nullptr));
    EXPECT_LT(shown.width(), 100000);
    EXPECT_EQ(GetProfileInt(u"CSKD", u"R"), shown.right());
    EXPECT_EQ(GetProfileInt(u"CSKD", u"B"), shown.bottom());
    // The fixture removes another section, so this one has to be cleared here.
    DeleteProfileSection(u"CSKD");
}

} // namespace
} // namespace zanvo
