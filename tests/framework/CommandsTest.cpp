/*
 * Tests the way a command travels from a key, button or menu to the handler that runs it. Handlers
 * sit in CommandMaps tied to a widget or a scope, and the shared registry picks the map, asks it
 * for the command's state and runs it only if enabled. The tests record what ran in a string or a
 * flag and compare the order. Since that registry is shared by the whole program, each test keeps
 * its maps as locals or fixture members, so that they go away with it.
 */
#include "framework/commands/CommandRegistry.h"

#include "framework/WidgetTesting.h"
#include "framework/commands/EditCommandIds.h"
#include "framework/commands/KeyRouter.h"
#include "framework/commands/Menus.h"
#include "framework/controls/FlatControls.h"
#include "framework/look/Icons.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QStatusTipEvent>

namespace zanvo {
namespace {

// The second line of the text is what a button shows as its tip, followed by the key, as in "Play
// (Ctrl+Enter)".
ZANVO_COMMAND(ID_TEST_PLAY, 70001, "Play the thing\nPlay\n&Play", "media-playback-start", "Ctrl+Enter");
ZANVO_COMMAND(ID_TEST_OTHER, 70002, "Other");

struct TestHost : FrameworkHost {
    TestHost() { Install(); }
    CZanvoDoc* ActiveDocument() const override { return document; }
    // Null stands for no active document, and maps of document scope are then passed over.
    CZanvoDoc* document = nullptr;
};

TEST(Commands, GoToTheFocusedWidgetThenFrameDocumentAndApplication)
{
    TestHost host;
    QWidget window;
    QWidget field(&window);
    QString ran;
    std::vector<std::unique_ptr<CommandMap>> maps;
    const auto handle = [&](CommandMap* map, const char* name) {
        maps.emplace_back(map)->Add(ID_TEST_PLAY, [&ran, name] { ran += name; });
    };
    handle(new CommandMap(CommandScope::Application), "A");
    handle(new CommandMap(CommandScope::Document), "D");
    // No document is active yet, so the newer document map is skipped and the application's map
    // runs, giving the first A.
    Commands().Run(ID_TEST_PLAY);
    host.document = reinterpret_cast<CZanvoDoc*>(&host);
    handle(new CommandMap(CommandScope::Frame), "F");
    handle(new CommandMap(&window), "W");
    ShowActive(window);
    field.setFocus();
    // Each round removes the map that has just run, since maps are popped in the reverse of the
    // order they were added: W, F, D, then A. When none is left, Run answers false and the loop
    // ends.
    while (Commands().Run(ID_TEST_PLAY))
        maps.pop_back();
    EXPECT_EQ(ran, "AWFDA");
    EXPECT_FALSE(Commands().State(ID_TEST_PLAY).enabled);
}

TEST(Commands, ButtonsShowTheStateAndADisabledCommandDoesNotRun)
{
    bool enabled = true;
    bool on = false;
    CommandMap map(CommandScope::Frame);
    // The handler flips the flag that CheckedIf reads, so the button's checked look comes from the
    // command's state and not from the click itself.
    map.Add(ID_TEST_PLAY, [&] { on = !on; }).EnabledIf([&] { return enabled; }).CheckedIf([&] { return on; });
    const std::unique_ptr<CFlatButton> button(NewCommandButton(ID_TEST_PLAY));
    button->show();
    Commands().UpdateButtons();
    button->click();
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(button->toolTip(), "Play (Ctrl+Enter)");

    // The state changes with no UpdateButtons call before the click. The click must not run the
    // handler, must not leave the button flipped, and must end with the button disabled.
    enabled = false;
    button->click();
    EXPECT_TRUE(on);
    EXPECT_TRUE(button->isChecked());
    EXPECT_FALSE(button->isEnabled());
}

TEST(Commands, EveryDeclaredIconAndKeyExists)
{
    for (const CommandId id : Commands().DeclaredCommands()) {
        const CommandInfo info = Commands().Info(id);
        // An empty icon name means that the command has no icon and passes. A name that is given
        // has to be found.
        EXPECT_TRUE(!*info.icon || HasIcon(info.icon)) << info.icon;
        for (const QKeySequence& key : Commands().DefaultKeys(id))
            EXPECT_NE(key[0].key(), Qt::Key_unknown) << info.keys;
    }
}

// The fixture is itself the context that the router asks about the stage, preview, dragging and
// text editing, so a test steers the router by setting the flags below. Handlers and tool
// shortcuts append words to one log, which shows where each key went.
class KeyRouting : public testing::Test, public KeyContext {
protected:
    KeyRouting()
    {
        map.Add(ID_EDIT_CLEAR, [this] { log += "delete "; });
        map.Add(ID_TEST_PLAY, [this] { log += "play "; }).EnabledIf([this] { return canPlay; });
        Commands().AddActionsTo(window);
        ShowActive(window);
    }

    bool IsStage(const QWidget* widget) const override { return widget == &stage; }
    bool IsPreviewActive() const override { return previewing; }
    bool IsStageDragging() const override { return dragging; }
    bool IsTextBeingEdited() const override { return editingText; }
    // Returning true claims the key for a tool. Only V is claimed, so Delete and Ctrl+Enter go on
    // to the commands.
    bool HandleToolShortcut(int key) override
    {
        log += key == Qt::Key_V ? "tool " : "";
        return key == Qt::Key_V;
    }

    // Sends V, Delete and Ctrl+Enter to the window, not to the target, so that they pass through
    // focus and shortcuts as typed keys do. The log is emptied as it is returned, so each call
    // reports its own three keys only.
    QString Press(QWidget& target)
    {
        target.setFocus();
        QTest::keyClick(window.windowHandle(), 'v');
        QTest::keyClick(window.windowHandle(), Qt::Key_Delete);
        QTest::keyClick(window.windowHandle(), Qt::Key_Return, Qt::ControlModifier);
        return std::exchange(log, {}).trimmed();
    }

    // The order of members matters: stage and field are children of the window and are destroyed
    // before it, so the window never deletes a member itself. The router and the map go earlier
    // still.
    QWidget window;
    QWidget stage{&window};
    QLineEdit field{&window};
    KeyRouter router{window, *this};
    CommandMap map{CommandScope::Frame};
    QString log;
    bool previewing = false;
    bool dragging = false;
    bool editingText = false;
    bool canPlay = false;
};

TEST_F(KeyRouting, KeysGoToToolsCommandsOrWhateverIsBeingTypedIn)
{
    // Play is missing because canPlay starts false, which disables the command though its key was
    // pressed.
    EXPECT_EQ(Press(stage), "tool delete");
    canPlay = true;
    EXPECT_EQ(Press(stage), "tool delete play");
    // The focused field keeps V and Delete for itself and only Ctrl+Enter reaches a command.
    // Delete finds nothing after the cursor, so the text stays "v".
    EXPECT_EQ(Press(field), "play");
    EXPECT_EQ(field.text(), "v");
    editingText = true;
    EXPECT_EQ(Press(stage), "play");
    editingText = false;
    // A drag on the stage holds back even Ctrl+Enter.
    dragging = true;
    EXPECT_EQ(Press(stage), "");
    // Dragging is still set here, so this also shows that an active preview goes before it:
    // commands run again, but neither the tool nor Delete.
    previewing = true;
    EXPECT_EQ(Press(stage), "play");
}

TEST_F(KeyRouting, ButtonsFollowTheClipboardWithoutInput)
{
    map.Add(ID_EDIT_PASTE, [] {}).EnabledIf([] { return QApplication::clipboard()->text() == "words"; });
    const std::unique_ptr<CFlatButton> paste(NewCommandButton(ID_EDIT_PASTE));
    paste->setParent(&window);
    paste->show();
    QApplication::clipboard()->clear();
    Commands().UpdateButtons();
    QCoreApplication::processEvents();
    ASSERT_FALSE(paste->isEnabled());
    // As when another program copies.
    QApplication::clipboard()->setText(u"words"_qs);
    // UpdateButtons is not called again on purpose: handling events has to be enough for the
    // button to notice the new clipboard text.
    QCoreApplication::processEvents();
    EXPECT_TRUE(paste->isEnabled());
}

TEST(Menus, AContextMenuIsUpdatedTidiedAndRunsItsChoiceAtItsOwner)
{
    QWidget owner;
    bool ran = false;
    CommandMap map(&owner);
    map.Add(ID_TEST_PLAY, [&] { ran = true; }).Update([](CommandState& state) { state.text = "Play it"; });
    WhenOpened<QMenu>([](QMenu& menu) {
        ASSERT_EQ(menu.actions().size(), 1);
        EXPECT_EQ(menu.actions()[0]->text(), "Play it");
        menu.setActiveAction(menu.actions()[0]);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    // No map handles ID_TEST_OTHER, so it is disabled and removed, which empties the "More"
    // submenu and takes that away too. With the leading, doubled and trailing separators dropped,
    // one item remains.
    ShowContextMenu({kSeparator, ID_TEST_PLAY, kSeparator, kSeparator, Submenu("More", {ID_TEST_OTHER}), kSeparator},
                    {}, &owner, {.removeDisabled = true});
    // The choice is checked only after pending events are handled, as the command need not have
    // run when ShowContextMenu returns.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST(Menus, APopupShowsThePromptOfTheHoveredItemAtItsOwner)
{
    // Keeps the prompts in order of arrival. The last one must be empty, or the item's words would
    // stay in the status bar after the menu has closed.
    struct Owner : QWidget {
        bool event(QEvent* event) override
        {
            if (event->type() == QEvent::StatusTip)
                prompts << static_cast<QStatusTipEvent*>(event)->tip();
            return QWidget::event(event);
        }
        QStringList prompts;
    } owner;
    QMenu menu(&owner);
    menu.addAction("Item")->setStatusTip("What the item does");
    WhenOpened<QMenu>([](QMenu& opened) {
        opened.setActiveAction(opened.actions()[0]);
        QTest::keyClick(&opened, Qt::Key_Escape);
    });
    EXPECT_EQ(TrackPopupCommandNoUpdate(menu, {}), kNoCommand);
    EXPECT_EQ(owner.prompts, (QStringList{"What the item does", ""}));
}

TEST(Menus, ItemsAreCopiedInsertedAndRenamed)
{
    QMenu source;
    QMenu target;
    AddMenuItems(source, {{3, "Hide %name%"}, Submenu("Sub", {{4, "Float %name%"}})});
    AddMenuItems(target, {{1, "One"}, {2, "Two"}});
    // Inserting at position 1 with true sets the copied items off by separators: 1, separator, 3,
    // Sub, separator, 2. The copies are independent, so the renaming below leaves the source's
    // texts alone.
    InsertMenuItems(target, 1, source, true);
    // The count of 2 covers one text at the top level and one inside the submenu.
    EXPECT_EQ(ReplaceInMenuTexts(target, "%name%", "Align"), 2);
    EXPECT_EQ(GetMenuCommandText(target, 4), "Float Align");
    EXPECT_EQ(GetMenuCommandText(source, 4), "Float %name%");

    // The texts differ from the target's on purpose: the comparison looks at commands, separators
    // and nesting.
    QMenu expected;
    AddMenuItems(expected, {{1, "a"}, kSeparator, {3, "b"}, Submenu("c", {{4, "d"}}), kSeparator, {2, "e"}});
    EXPECT_TRUE(MenusHaveSameCommands(target, expected));
    RemoveMenuCommand(target, 4);
    EXPECT_FALSE(MenusHaveSameCommands(target, expected));
    // Command 2 stood at position 5. It moves to 4 because removing the only command in Sub
    // removes the submenu as well.
    EXPECT_EQ(FindMenuCommandPosition(target, 2), 4);
}

} // namespace
} // namespace zanvo
