#include "framework/controls/NumberEdit.h"
#include "framework/dialogs/PropertyPage.h"
#include "framework/dialogs/SheetDialog.h"
#include "framework/script/ScriptEditorSettings.h"
#include "panels/script/ScriptPrefsPages.h"
#include "platform/Settings.h"
#include "script/lexer/IncludeFiles.h"

#include "framework/WidgetTesting.h"
#include "support/TestSupport.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace zanvo {
namespace {

class ScriptPrefs : public testing::Test {
protected:
    ScriptPrefs() { GetScriptEditorSettings().ResetToDefaults(); }
    ~ScriptPrefs() override
    {
        GetScriptEditorSettings().ResetToDefaults();
        DeleteProfileSection(u"ScriptPanel");
    }
};

TEST_F(ScriptPrefs, TheEditorPageRefusesTabSizesOutOfRangeAndResetsOnlyOnOk)
{
    GetScriptEditorSettings().userKeywords = {u"Foo"_qs};
    GetScriptEditorSettings().indentWidth = 3;
    for (const bool ok : {false, true}) {
        CPropertySheetWithTree sheet(u"Preferences"_qs);
        CXPropertyPage* page = sheet.AddPage(NewScriptEditorPrefsPage());
        ShowActive(sheet);
        for (const char* refused : {"0", "100"}) {
            TypeInto(ControlOf(*page, "Tab size"), QString::fromLatin1(refused));
            sheet.accept();
            EXPECT_TRUE(sheet.isVisible()) << refused;
            EXPECT_EQ(GetScriptEditorSettings().indentWidth, 3);
        }
        TypeInto(ControlOf(*page, "Tab size"), u"8"_qs);
        ControlOf<QPushButton>(*page, "Reset to defaults")->click();
        ok ? sheet.accept() : sheet.reject();
        EXPECT_EQ(GetScriptEditorSettings().userKeywords.isEmpty(), ok);
        EXPECT_EQ(GetScriptEditorSettings().indentWidth, ok ? 4 : 3);
    }
    EXPECT_EQ(GetProfileInt(u"ScriptPanel", u"Indent"), 4);
    EXPECT_FALSE(Recorded().messages.empty());
}

TEST_F(ScriptPrefs, TheIncludeFolderIsUsedOnlyWhenChosen)
{
    SetIncludesFolder(u"/chosen"_qs);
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
    QStringList keywords = {u"beta"_qs, u"Alpha"_qs};
    WhenOpened<QDialog>([](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), u"Alpha");
        dialog.activateWindow();
        list->setFocus();
        QCoreApplication::processEvents();
        const auto add = [&](const QString& text) {
            ControlOf<QPushButton>(dialog, "Add")->click();
            QCoreApplication::processEvents();
            QLineEdit* editor = nullptr;
            for (QLineEdit* open : list->findChildren<QLineEdit*>())
                editor = open->isHidden() ? editor : open;
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        // Enter on the last row opens a new one, as Add does.
        list->setCurrentRow(list->count() - 1);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(list->count(), 3);
        EXPECT_TRUE(list->currentItem()->text().isEmpty());
        QTest::keyClick(list->findChild<QLineEdit*>(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(list->count(), 2);
        add(u"alpha"_qs);
        add(u"beta"_qs);
        add({});
        EXPECT_EQ(list->count(), 3);
        dialog.accept();
    });
    ASSERT_TRUE(EditCustomKeywords(keywords, nullptr));
    EXPECT_EQ(keywords, QStringList({u"Alpha"_qs, u"beta"_qs, u"alpha"_qs}));
    EXPECT_EQ(Recorded().LastText(), u"Duplicate entries are not allowed");
}

} // namespace
} // namespace zanvo
