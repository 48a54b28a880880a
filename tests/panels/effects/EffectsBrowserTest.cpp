/*
 * Tests the effects browser, the preset files behind it and the preferences page that chooses
 * their folder. Each test starts with an empty temporary folder set as the user's own effects
 * folder. The browser, the menus and the command lookups rely on the shared CEffectObjTree, so a
 * file copied in from outside stays unknown until the folder is read again, by
 * RefreshEffectPresetTree, by F5 in the tree or by OK in the preferences. Typically the first text
 * carries the effect that is saved, and the second is the selected target.
 */
#include "panels/effects/EffectsBrowser.h"
#include "effects/EffectPresets.h"
#include "effects/letters/EffectSnake.h"
#include "framework/controls/FolderEdit.h"
#include "panels/effects/EffectPanelFixture.h"
#include "panels/effects/EffectPrefsPage.h"
#include "panels/publishing/PreferencesDialog.h"
#include "stage/effects/EffectMenus.h"

#include <QContextMenuEvent>
#include <QStatusTipEvent>
#include <QTemporaryDir>

namespace zanvo {
namespace {

// Searches the items and their submenus, depth first. Ampersands are removed from each item before
// comparing, so "&Blur" matches "Blur" and the text must be passed without them.
bool MenuHas(const MenuItems& items, const QString& text)
{
    return std::ranges::any_of(items, [&](const MenuItem& item) {
        return QString(item.text).remove(u'&') == text || MenuHas(item.children, text);
    });
}

// Looks through all levels for an item with exactly this text, also inside collapsed folders.
// Gives the first match, or null if there is none.
QTreeWidgetItem* FindItem(const QTreeWidget& tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

class EffectsBrowserTest : public EffectPanelFixture {
protected:
    EffectsBrowserTest()
    {
        // Both options must be set before the refresh, which builds the shared tree from them.
        kOptionEffectsMode.Set(EffectsMode::OwnFolder);
        kOptionEffectsFolder.Set(folder.path());
        RefreshEffectPresetTree();
    }
    ~EffectsBrowserTest() override
    {
        // Runs before the members are destroyed, so the shared tree has left the temporary folder
        // by the time QTemporaryDir deletes it.
        kOptionEffectsMode.Set(EffectsMode::DefaultFolder);
        RefreshEffectPresetTree();
    }

    // Opens the browser page and fills it for the current selection, so the target has to be
    // selected first. Also sets the browser member, which stays null until then.
    CEffectsTree& OpenBrowser()
    {
        browser = &OpenPanel<CEffectsBrowserPage>(PanelId::EffectsBrowser, {300, 500});
        browser->UpdateFromSelection();
        QApplication::processEvents();
        return browser->Tree();
    }

    // Clicks the item with the mouse as a user would. An item in a collapsed folder has no visible
    // rectangle, so everything is expanded and the item scrolled into view before its position is
    // taken. This changes which folders are open, so it does not suit a test about that.
    static void ClickItem(CEffectsTree& tree, QTreeWidgetItem* item, Qt::KeyboardModifiers keys = {})
    {
        tree.expandAll();
        tree.scrollToItem(item);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, keys, tree.visualItemRect(item).center());
        QApplication::processEvents();
    }

    QTemporaryDir folder;
    CEffectsBrowserPage* browser = nullptr;
    CTextObj& first = AddTextTo(Scene(), u"First"_qs, 28);
    CTextObj& second = AddTextTo(Scene(), u"Second"_qs, 28);
};

TEST_F(EffectsBrowserTest, ASavedPresetIsOfferedAndGivesTheSameEffect)
{
    CEffectObj& snake = AddEffect(first, kAddSnake);
    OpenEffectPanel();
    ShowPage(EffectPageId::Snake);
    // These two edits give the effect settings of its own, so that the comparison with the copy
    // further down has something to tell apart.
    Check("byElement", false);
    Choose("0_wave", 3);
    EnterInto(Header("name"), "Slither");
    const QString path = folder.filePath(u"Snake/Slither.sfx"_qs);
    // Cancelling the file dialog writes nothing and leaves the effect as it was.
    const int steps = document.GetUndoList().GetUndoCount();
    // presetAnswer has not been set yet, which stands for a cancelled dialog.
    EXPECT_FALSE(Panel().SavePreset());
    ASSERT_EQ(presetRequests.size(), 1u);
    EXPECT_EQ(presetRequests[0].first, snake.GetDescriptiveName());
    // The proposal is made from the effects folder and the name typed in the header.
    EXPECT_EQ(QFileInfo(presetRequests[0].second).absoluteFilePath(), QDir(folder.path()).filePath(u"Slither.sfx"_qs));
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), steps);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    // The user keeps it with the other presets of its type.
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"Snake"_qs));
    presetAnswer = path;
    Header<QAbstractButton>("save")->click();
    QApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(path));
    // Taken before the menu is built, to be compared with the id afterwards.
    const int command = CEffectObjTree::Instance().GetFileTreeCommandId(path);
    EXPECT_TRUE(MenuHas(GetEffectsMenuWithPresets(&second), "Slither"));
    // Building a menu keeps the commands that the browser's entries stand for.
    EXPECT_EQ(CEffectObjTree::Instance().GetFileTreeCommandId(path), command);
    // -1 means that the file is unknown. Without this check, two failed lookups would also pass
    // the comparison above.
    EXPECT_NE(command, -1);

    Select({&second});
    CEffectsTree& tree = OpenBrowser();
    QTreeWidgetItem* preset = FindItem(tree, "Slither");
    ASSERT_TRUE(preset);
    // With presets only in folders of their types, those folders stand at the top.
    EXPECT_TRUE(FindItem(tree, "Snake") && !FindItem(tree, "Effects folder"));
    ClickItem(tree, preset);
    CEffectObj* copy = second.GetCurrentEffect();
    ASSERT_TRUE(copy && copy != &snake);
    EXPECT_EQ(copy->GetName(), "Slither");
    // The tables compare the stored parameters; the line after it checks that the page also reads
    // the unticked box back from the copy.
    EXPECT_TRUE(ParameterTable::Of(*copy).HasSameValues(ParameterTable::Of(snake)));
    EXPECT_FALSE(LoadedPage<SnakePageValues>(*copy).byElement);

    // A click replaces the selected effect; with Alt it adds another.
    ClickItem(tree, FindItem(tree, "Blur"));
    // Blur took the place of Slither, so there is still one effect. The click with Alt then makes
    // two.
    EXPECT_EQ(second.GetEffectList().GetChildCount(), 1);
    ClickItem(tree, FindItem(tree, "Blur"), Qt::AltModifier);
    EXPECT_EQ(second.GetEffectList().GetChildCount(), 2);
}

TEST_F(EffectsBrowserTest, PresetsAtTheTopOfTheFolderStandUnderItsOwnItem)
{
    CEffectObj& fade = AddEffect(first, kAddFadeOut);
    ASSERT_TRUE(fade.SaveAsPreset(folder.filePath(u"Loose.sfx"_qs)));
    Select({&second});
    CEffectsTree& tree = OpenBrowser();
    QTreeWidgetItem* root = FindItem(tree, "Effects folder");
    ASSERT_TRUE(root);
    EXPECT_EQ(FindItem(tree, "Loose")->parent(), root);
    // F5 reads the folder again.
    ASSERT_TRUE(fade.SaveAsPreset(folder.filePath(u"Later.sfx"_qs)));
    // Emptying the shared tree means that "Later" can be found only if F5 really reads the folder.
    CEffectObjTree::Instance().Clear();
    // The tree needs the focus, since F5 has another meaning elsewhere. The frame count is kept to
    // show that this other meaning did not apply.
    tree.setFocus();
    const int frames = Scene().GetFrameCount();
    QTest::keyClick(&tree, Qt::Key_F5);
    EXPECT_TRUE(FindItem(tree, "Later"));
    // The key reloads the tree instead of inserting a frame, as it does elsewhere.
    EXPECT_EQ(Scene().GetFrameCount(), frames);
    // A file put there by another program shows after F5 too, with a modifier held or not.
    ASSERT_TRUE(QFile::copy(folder.filePath(u"Later.sfx"_qs), folder.filePath(u"Copied.sfx"_qs)));
    QTest::keyClick(&tree, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_TRUE(FindItem(tree, "Copied"));
    EXPECT_EQ(Scene().GetFrameCount(), frames);
}

TEST_F(EffectsBrowserTest, ADisabledTreeGreysItsSelectionAndItsText)
{
    Select({&second});
    CEffectsTree& tree = OpenBrowser();
    // The application's palette for this kind of widget is the reference, as it does not include
    // colors set on the tree itself.
    const QPalette system = QApplication::palette(&tree);
    // Fetches the palette on every call, so the same lambda serves before and after disabling. The
    // colors come from the group that matches the tree's state at that moment.
    const auto colors = [&tree] {
        const QPalette shown = tree.palette();
        return std::tuple(shown.color(QPalette::Highlight), shown.color(QPalette::HighlightedText),
                          shown.color(QPalette::Base), shown.color(QPalette::Text));
    };
    EXPECT_TRUE(tree.isEnabled());
    EXPECT_EQ(colors(), std::tuple(system.color(QPalette::Active, QPalette::Highlight),
                                   system.color(QPalette::Active, QPalette::HighlightedText),
                                   system.color(QPalette::Active, QPalette::Base),
                                   system.color(QPalette::Active, QPalette::Text)));
    // As for an object that cannot take effects.
    tree.setEnabled(false);
    // When disabled, selected and unselected rows use the same pair, the button face behind grey
    // text, so the selection no longer stands out.
    const QColor face = system.color(QPalette::Active, QPalette::Button);
    const QColor grey = system.color(QPalette::Disabled, QPalette::WindowText);
    EXPECT_EQ(colors(), std::tuple(face, grey, face, grey));
}

TEST_F(EffectsBrowserTest, OkOnTheEffectPreferencesReadsTheFolderAgain)
{
    // A preset that another program put into the folder after the menus were built.
    QTemporaryDir other;
    CEffectObj& fade = AddEffect(first, kAddFadeOut);
    // Saved outside the effects folder first and then copied in with plain file functions, so that
    // the program's own saving cannot announce the file there.
    const QString written = QDir(other.path()).filePath(u"Copied.sfx"_qs);
    ASSERT_TRUE(fade.SaveAsPreset(written));
    // Builds the tree while the file is still absent. The lookup after the copy therefore gives
    // -1.
    RefreshEffectPresetTree();
    const QString copied = folder.filePath(u"Copied.sfx"_qs);
    ASSERT_TRUE(QFile::copy(written, copied));
    EXPECT_EQ(CEffectObjTree::Instance().GetFileTreeCommandId(copied), -1);
    CToolsOptionsDialog sheet(typeid(CEffectPrefsPage));
    sheet.show();
    // No setting was changed, so it is OK itself that must cause the folder to be read again.
    sheet.accept();
    EXPECT_NE(CEffectObjTree::Instance().GetFileTreeCommandId(copied), -1);
}

// The prompts of the context menu reach the status bar by way of the panel.
TEST_F(EffectsBrowserTest, TheContextMenuTellsWhatItsItemsDo)
{
    // Collects the text of each status tip that reaches the watched object. Returning false lets
    // the event continue on its way.
    struct PromptCatcher : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::StatusTip)
                prompts << static_cast<QStatusTipEvent*>(event)->tip();
            return false;
        }
        QStringList prompts;
    } catcher;
    // The target needs an effect already, or there would be nothing for the replace command to act
    // on.
    AddEffect(second, kAddBlur);
    Select({&second});
    CEffectsTree& tree = OpenBrowser();
    // The filter sits on the browser page and not on the menu, so it sees a prompt only if the
    // menu's tips are passed through the panel.
    browser->installEventFilter(&catcher);
    QTreeWidgetItem* blur = FindItem(tree, "Blur");
    tree.expandAll();
    tree.scrollToItem(blur);
    const QPoint point = tree.visualItemRect(blur).center();
    // Noted while the menu is open and checked after it has closed, when its actions may be gone.
    bool replaceEnabled = false;
    // Has to be set up before the event is sent, since the menu opens during the sending. Escape
    // closes it without carrying out a command.
    WhenOpened<QMenu>([&](QMenu& menu) {
        // value(0) gives null for an empty menu, where indexing would fail; replaceEnabled then
        // stays false.
        QAction* replace = menu.actions().value(0);
        replaceEnabled = replace && replace->isEnabled();
        menu.setActiveAction(replace);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, tree.viewport()->mapToGlobal(point));
    QApplication::sendEvent(tree.viewport(), &event);
    EXPECT_TRUE(replaceEnabled);
    EXPECT_TRUE(catcher.prompts.contains("Replaces the selected event in the timeline"))
        << catcher.prompts.join('|').toStdString();
}

// The folders that the user opened are open again the next time the browser is filled, even in a new run.
TEST_F(EffectsBrowserTest, TheFoldersOpenedLastAreOpenAgain)
{
    Select({&second});
    CEffectsTree& tree = OpenBrowser();
    ASSERT_TRUE(FindItem(tree, "Fade"));
    EXPECT_FALSE(FindItem(tree, "Fade")->isExpanded());
    FindItem(tree, "Fade")->setExpanded(true);
    // The first page still exists here, so the open folders must be remembered when they are
    // opened and not when the browser closes.
    CEffectsBrowserPage next;
    next.resize(300, 500);
    ShowActive(next);
    next.UpdateFromSelection();
    QApplication::processEvents();
    CEffectsTree& again = next.Tree();
    ASSERT_TRUE(FindItem(again, "Fade"));
    EXPECT_TRUE(FindItem(again, "Fade")->isExpanded());
    // A folder that nobody opened stays closed, which rules out a page that simply expands
    // everything.
    EXPECT_FALSE(FindItem(again, "Zoom")->isExpanded());
}

TEST_F(EffectsBrowserTest, ThePreferencesChooseTheFolderThatTheBrowserShows)
{
    QTemporaryDir other;
    CEffectObj& fade = AddEffect(first, kAddFadeOut);
    const QString elsewhere = QDir(other.path()).filePath(u"Elsewhere.sfx"_qs);
    ASSERT_TRUE(fade.SaveAsPreset(elsewhere));
    // The folder option names the other folder, but the mode decides: with the default folder in
    // use, the preset there must not show.
    kOptionEffectsFolder.Set(other.path());
    kOptionEffectsMode.Set(EffectsMode::DefaultFolder);
    RefreshEffectPresetTree();
    Select({&second});
    CEffectsTree& tree = OpenBrowser();
    EXPECT_FALSE(FindItem(tree, "Elsewhere"));

    // Opens the preferences, picks a mode, enters the path if the folder can be edited, closes
    // with OK or Cancel, and fills the browser again. For the default folder the path is ignored,
    // so an empty one can be passed.
    const auto choose = [&](EffectsMode mode, const QString& path, bool ok) {
        CToolsOptionsDialog sheet(typeid(CEffectPrefsPage));
        sheet.show();
        QWidget& page = *sheet.Sheet().GetActivePage();
        auto* edit = ControlOf<FolderEdit>(page, "folder");
        // The folder is kept while the default folder is used, but cannot be edited.
        EXPECT_EQ(edit->Value(), kOptionEffectsFolder.Get());
        EXPECT_EQ(edit->isEnabled(), kOptionEffectsMode.Get() == EffectsMode::OwnFolder);
        // The buttons are numbered like the EffectsMode values. The edit must follow the click at
        // once, before OK stores anything.
        ControlOf<RadioGroup>(page, "mode")->Button(static_cast<int>(mode))->click();
        EXPECT_EQ(edit->isEnabled(), mode == EffectsMode::OwnFolder);
        if (edit->isEnabled()) {
            edit->SetValue(path);
            // Emitted by hand after SetValue, so that the page hears of the path as a finished
            // entry.
            emit edit->Committed();
        }
        ok ? sheet.accept() : sheet.reject();
        browser->UpdateFromSelection();
        QApplication::processEvents();
    };
    // The same choice is first cancelled and then confirmed, to show that only OK stores it.
    choose(EffectsMode::OwnFolder, other.path(), false);
    EXPECT_EQ(kOptionEffectsMode.Get(), EffectsMode::DefaultFolder);
    choose(EffectsMode::OwnFolder, other.path(), true);
    EXPECT_EQ(kOptionEffectsMode.Get(), EffectsMode::OwnFolder);
    ASSERT_TRUE(FindItem(tree, "Elsewhere"));
    EXPECT_NE(CEffectObjTree::Instance().GetFileTreeCommandId(elsewhere), -1);
    choose(EffectsMode::DefaultFolder, {}, true);
    // Going back to the default folder changes the mode alone. The chosen path is kept for the
    // next time the user's own folder is wanted.
    EXPECT_EQ(kOptionEffectsFolder.Get(), other.path());
    EXPECT_FALSE(FindItem(tree, "Elsewhere"));
}

TEST_F(EffectsBrowserTest, ThePreferencesShowTheDefaultFolderUntilAnotherIsChosen)
{
    // Undoes what the fixture's constructor stored, so that the page starts from options that were
    // never set.
    kOptionEffectsFolder.Reset();
    kOptionEffectsMode.Reset();
    CToolsOptionsDialog sheet(typeid(CEffectPrefsPage));
    sheet.show();
    QWidget& page = *sheet.Sheet().GetActivePage();
    EXPECT_EQ(ControlOf<FolderEdit>(page, "folder")->Value(), GetDefaultEffectsFolder());
    sheet.accept();
    // Nothing was chosen, so nothing was stored.
    EXPECT_EQ(GetProfileString(kOptionEffectsFolder.section, kOptionEffectsFolder.entry, u"unset"_qs), u"unset");
}

} // namespace
} // namespace zanvo
