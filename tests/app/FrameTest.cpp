/*
 * Checks the main window around the movies: menus, keys, toolbars, panels, stored layouts, status
 * texts and the start page. Many tests walk a whole table, menu or command list, gather every
 * mismatch as text and compare that with an empty string, so one failure names all offenders.
 * Menus are asked to get ready before they are read, since their items depend on the movies and
 * the selection. Restarts are imitated by closing the window and calling Start, with the stored
 * settings as the link between the two windows.
 */
#include "app/FrameFixture.h"

#include "app/customize/KeyMap.h"
#include "app/customize/UserTools.h"
#include "app/documents/FileLists.h"
#include "app/frame/MainMenus.h"
#include "app/frame/StartPage.h"
#include "app/frame/StatusBar.h"
#include "framework/docking/DockArea.h"
#include "framework/look/Icons.h"
#include "panels/TextPropPage.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/commands/WindowCommandIds.h"
#include "stage/view/StageMenus.h"
#include "stage/workspace/ObjectMenus.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace zanvo {
namespace {

// Every panel is an empty one here, so that only the window is tested.
class FrameTest : public FrameFixture {
protected:
    // The constructor runs before SetUp builds the window, so the window already finds the empty
    // panels. The usual factories are kept in the order of AllPanels.
    FrameTest()
    {
        for (const PanelId id : AllPanels()) {
            m_usualPanels.push_back(FindPanelFactory(id));
            RegisterPanel<CTextPropPage>(id);
        }
    }

    ~FrameTest() override
    {
        // The panel's id serves as the index, which holds as long as AllPanels lists the ids from
        // 0 upwards without a gap.
        for (const PanelId id : AllPanels())
            RegisterPanel(id, m_usualPanels[static_cast<size_t>(id)]);
    }

    // The menu of the bar as it opens; null when the bar has no such menu.
    QMenu* OpenMenu(const QString& title)
    {
        for (const QAction* entry : frame->menuBar()->actions()) {
            // In iconText the ampersand of the label is gone, so a title such as File matches
            // &File.
            if (entry->iconText() == title) {
                emit entry->menu()->aboutToShow();
                return entry->menu();
            }
        }
        return nullptr;
    }

    // A menu that is missing and one without items both give an empty list.
    QStringList MenuTexts(const QString& title)
    {
        QStringList texts;
        if (const QMenu* menu = OpenMenu(title)) {
            for (const QAction* item : menu->actions())
                texts << item->text().remove(u'&');
        }
        return texts;
    }

private:
    std::vector<PanelFactory> m_usualPanels;
};

TEST(CommandDeclarations, HaveIconsAndNoKeyTwice)
{
    for (const CommandId id : Commands().DeclaredCommands()) {
        SCOPED_TRACE(CommandName(id).toStdString());
        const char* icon = Commands().Info(id).icon;
        // A command may go without an icon, but a name that is given must lead to one.
        EXPECT_TRUE(!*icon || HasIcon(icon)) << icon;
        for (const QKeySequence& key : Commands().DefaultKeys(id)) {
            EXPECT_NE(key[0].key(), Qt::Key_unknown);
            // Looking the key up again yields one command. If two had the same key, the check
            // would fail for at least one of them.
            EXPECT_EQ(CommandWithKey(key), id);
        }
    }
}

// The ids of a menu table, its placeholders expanded, and those of a menu as it is shown.
void CollectIds(const MenuItems& items, std::set<CommandId>& ids)
{
    // Placeholders are expanded on each level, as the children go through this function again. An
    // entry with children adds its own id as well.
    for (const MenuItem& item : ExpandPlaceholders(items)) {
        CollectIds(item.children, ids);
        if (item.id != kSeparator)
            ids.insert(item.id);
    }
}

void CollectIds(QMenu& menu, std::set<CommandId>& ids)
{
    // Items are brought up to date as a menu opens, so without the signal the ids could be those
    // of an earlier state.
    emit menu.aboutToShow();
    for (const QAction* item : menu.actions()) {
        // An entry that opens a submenu is not counted itself, just what lies in it.
        if (item->menu())
            CollectIds(*item->menu(), ids);
        else if (CommandOf(item) != kNoCommand)
            ids.insert(CommandOf(item));
    }
}

using CommandsShown = FrameFixture;

// The menus of the window, its toolbars and the stage's menus reach a handler wherever the focus is, and every
// other declared command, which a panel, a key or the key map may offer, reaches one from some window.
TEST_F(CommandsShown, EachHasAHandler)
{
    // A movie and all panels are opened first, so that the handlers which depend on them exist.
    // The fixture used here leaves the real panels in place.
    Commands().Run(ID_FILE_NEW);
    for (const PanelId id : AllPanels())
        frame->ShowPanel(id);

    std::set<CommandId> shown;
    for (QAction* entry : frame->menuBar()->actions())
        CollectIds(*entry->menu(), shown);
    // The categories join the set too, so whatever they list must work from the window and not
    // just from a panel.
    for (const CommandCategory& category : CommandCategories())
        shown.insert(category.commands.begin(), category.commands.end());
    CollectIds(frame->Bars().Items(), shown);
    for (const CommandId bar : frame->Bars().Ids()) {
        for (const CommandId button : frame->Bars().Buttons(bar))
            shown.insert(button);
    }
    for (const int menuId :
         {kStageMenuId, kKeyframeMenuId, kSelectionMenuId, kButtonMenuId, kShapeMenuId, kClipMenuId, kTextMenuId})
        CollectIds(GetObjectMenu(menuId), shown);
    // Button lists contain separators, which are no commands and have no handler.
    shown.erase(kSeparator);
    QStringList unhandled;
    for (const CommandId id : shown) {
        if (!Commands().HasHandler(id, frame.get()))
            unhandled << u"%1 %2"_qs.arg(id).arg(CommandName(id));
    }
    EXPECT_EQ(unhandled.join(u", "), "");

    // The list is taken after the panels have been shown, so their widgets are in it. One widget
    // that reaches a handler is enough for a declared command.
    const QWidgetList widgets = QApplication::allWidgets();
    QStringList unhandledDeclared;
    for (const CommandId id : Commands().DeclaredCommands()) {
        if (!std::ranges::any_of(widgets, [id](const QWidget* widget) { return Commands().HasHandler(id, widget); }))
            unhandledDeclared << u"%1 %2"_qs.arg(id).arg(CommandName(id));
    }
    EXPECT_EQ(unhandledDeclared.join(u", "), "");

    // The menus of the panels, from the panel.
    QStringList unhandledInPanels;
    for (const PanelId id : AllPanels()) {
        CTextPropPage* panel = frame->FindPanel(id);
        // A panel that is missing ends the test here, because the next step calls into it.
        ASSERT_NE(panel, nullptr) << PanelName(id).toStdString();
        QMenu menu;
        // The panel fills an empty menu, whose commands are then looked up from the panel itself,
        // as they would be when chosen there.
        panel->OnPanelMenu(menu);
        std::set<CommandId> ids;
        CollectIds(menu, ids);
        for (const CommandId command : ids) {
            if (!Commands().HasHandler(command, panel))
                unhandledInPanels << u"%1 %2 in %3"_qs.arg(command).arg(CommandName(command)).arg(PanelName(id));
        }
    }
    EXPECT_EQ(unhandledInPanels.join(u", "), "");
}

TEST_F(FrameTest, MenusFollowTheMovies)
{
    // Before a movie is open the start page is showing, and neither the Edit menu's items nor Save
    // is on offer.
    EXPECT_TRUE(MenuTexts("Edit").isEmpty());
    EXPECT_FALSE(MenuTexts("File").contains("Save"));
    Edit(*Documents().OpenDocumentFile(MakeMovieFile("intro.zvo")));
    EXPECT_TRUE(MenuTexts("File").contains("Save"));
    // The recent file appears with its extension, whereas the Window menu shows the label of the
    // tab, with a star for the change just made.
    EXPECT_TRUE(MenuTexts("File").contains("1 intro.zvo"));
    EXPECT_EQ(MenuTexts("Window").last(), "1 intro*");
    EXPECT_FALSE(MenuTexts("Modify").contains("Track as Menu"));
}

// A letter that two items of one menu share selects the first of them only, which may be greyed.
void CollectSharedLetters(QMenu& menu, const QString& path, QStringList& shared)
{
    emit menu.aboutToShow();
    std::map<QChar, QStringList> items;
    for (QAction* item : menu.actions()) {
        // The key sequence holds Alt and the letter; key() drops the modifier. Lower case makes
        // &Save and &send count as the same letter.
        if (const QKeySequence letter = QKeySequence::mnemonic(item->text()); !letter.isEmpty())
            items[QChar(letter[0].key()).toLower()] << item->text();
        // A submenu is checked by itself with its path in front, since letters need to differ just
        // within one open menu.
        if (item->menu())
            CollectSharedLetters(*item->menu(), path + u" > "_qs + item->text(), shared);
    }
    for (const auto& [letter, texts] : items) {
        if (texts.size() > 1)
            shared << path + u": "_qs + texts.join(u", ");
    }
}

TEST_F(FrameTest, EachItemOfAMenuHasALetterOfItsOwn)
{
    QStringList shared;
    // The menus differ with and without a movie, so a clash could occur in one of the two states
    // alone.
    for (const bool withMovie : {false, true}) {
        if (withMovie)
            Edit(*Documents().OpenDocumentFile(MakeMovieFile("intro.zvo")));
        for (QAction* entry : frame->menuBar()->actions())
            CollectSharedLetters(*entry->menu(), entry->text(), shared);
    }
    EXPECT_EQ(shared.join(u"; "), "");
}

// Beyond nine movies the active one takes the ninth place when it is not among the first eight.
TEST_F(FrameTest, TheWindowMenuListsNineMoviesAndTheActiveOne)
{
    for (int count = 0; count < 12; ++count)
        Commands().Run(ID_FILE_NEW);
    // The list counts from 0, so this is Movie11.
    CZanvoDoc& eleventh = *Documents().GetMovies()[10];
    Documents().ActivateDocument(eleventh);
    QMenu& window = *OpenMenu("Window");
    QStringList listed;
    for (const QAction* item : window.actions()) {
        // Commands are chosen by their range, from the first window entry up to the one that opens
        // the full list, which leaves out the rest of the menu.
        if (CommandOf(item) >= ID_FIRST_MOVIE_WINDOW && CommandOf(item) <= ID_MORE_MOVIE_WINDOWS)
            listed << item->text() + (item->isChecked() ? u" (checked)"_qs : u""_qs);
    }
    EXPECT_EQ(listed, QStringList({"&1 Movie1", "&2 Movie2", "&3 Movie3", "&4 Movie4", "&5 Movie5", "&6 Movie6",
                                   "&7 Movie7", "&8 Movie8", "&9 Movie11 (checked)", "More movie windows..."}));
    // The ninth entry must lead to the movie it names, Movie11, and not to the ninth in the list.
    FindMenuCommand(window, ID_FIRST_MOVIE_WINDOW + 8)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(&Active(), &eleventh);
    // The menu is asked for again, so that its items match the movie that is active now.
    FindMenuCommand(*OpenMenu("Window"), ID_FIRST_MOVIE_WINDOW + 2)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(&Active(), Documents().GetMovies()[2]);
}

// Separators are passed over. Submenus are searched even when their own entry is greyed, so one
// label may bring several others with it.
void CollectDisabled(const QMenu& menu, QStringList& disabled)
{
    for (const QAction* item : menu.actions()) {
        if (!item->isSeparator() && !item->isEnabled())
            disabled << item->text();
        if (item->menu())
            CollectDisabled(*item->menu(), disabled);
    }
}

// The Modify menu holds only what applies to the selection, where the other menus grey what does not.
TEST_F(FrameTest, TheModifyMenuLeavesOutWhatDoesNotApply)
{
    Commands().Run(ID_FILE_NEW);
    CDocObj& movie = *Active().GetDocObj();
    // The object is added without RecordUndo, unlike in the fixture's Edit, so there is nothing to
    // undo and the last check can count on a greyed Undo.
    CSymbolObj* placed = AddNamed(*movie.GetCurrentScene(), "placed");
    // The null needs its cast so that both elements of the list have the same type.
    for (CSymbolObj* selected : {static_cast<CSymbolObj*>(nullptr), placed}) {
        SelectObject(movie, selected);
        SCOPED_TRACE(selected ? "selected" : "nothing selected");
        QStringList disabled;
        CollectDisabled(*OpenMenu("Modify"), disabled);
        EXPECT_EQ(disabled.join(u", "), "");
        EXPECT_EQ(MenuTexts("Modify").contains("Group"), selected != nullptr);
        EXPECT_TRUE(MenuTexts("Modify").contains("Movie Properties..."));
    }
    // The Edit menu serves as the counterpart: its greyed Undo also shows that CollectDisabled
    // does find such items.
    QStringList disabled;
    CollectDisabled(*OpenMenu("Edit"), disabled);
    EXPECT_TRUE(disabled.contains("&Undo"));
}

// Keys as the table of the program gives them; where two are given, both send the command.
TEST(Accelerators, FollowTheKeyTable)
{
    // Keys of one command are parted by a space and written in Qt's portable form. The table is
    // complete in both directions, so a new default key needs an entry here.
    const std::pair<const char*, CommandId> table[] = {
        {"Shift+F5", 33039},
        {"Ctrl+Shift+F5", 33040},
        {"Ctrl+0", 33048},
        {"Ctrl+Shift+A", 33051},
        {"Ctrl+Alt+L", 33058},
        {"Ctrl+Shift+V", 33065},
        {"Alt+Enter Alt+Return", 33066},
        {"Ctrl+Alt+Shift+L", 33075},
        {"Ctrl+Shift+F12", 33085},
        {"Ctrl+Alt+W", 33086},
        {"Ctrl+M", 33087},
        {"Ctrl+Shift+P", 33089},
        {"Ctrl+P Shift+F12", 33090},
        {"Ctrl+E Ctrl+Alt+Shift+S", 33093},
        {"Ctrl+Alt+S", 33099},
        {"Ctrl+Shift+T", 33100},
        {"Ctrl+T", 33101},
        {"Ctrl+B Ctrl+Shift+B", 33115},
        {"Ctrl+I Ctrl+Shift+I", 33116},
        {"Ctrl+G", 33123},
        {"Ctrl+Shift+G Ctrl+U", 33130},
        {"Ctrl+Shift+L", 33131},
        {"Ctrl+Shift+R", 33133},
        {"Ctrl+Shift+C", 33135},
        {"Ctrl+Shift+J", 33137},
        {"Ctrl+Alt+;", 33165},
        {"Ctrl+;", 33166},
        {"Ctrl+Shift+;", 33167},
        {"F5", 33199},
        {"F6", 33201},
        {"Ctrl+F5", 33208},
        {"Ctrl+Alt+6", 33220},
        {"Ctrl+Alt+2", 33221},
        {"Ctrl+Alt+5", 33222},
        {"Ctrl+Alt+1", 33231},
        {"Ctrl+Alt+Shift+7", 33235},
        {"Ctrl+Alt+Shift+9", 33236},
        {"Ctrl+Alt+8", 33240},
        {"Ctrl+Alt+3", 33241},
        {"Ctrl+Alt+7", 33243},
        {"Ctrl+Alt+9", 33244},
        {"Ctrl+Alt+4", 33245},
        {"Ctrl+J", 33247},
        {"Ctrl+Shift+9", 33257},
        {"Ctrl+Shift+7", 33258},
        {"Alt+F7", 33269},
        {"Ctrl+Enter Ctrl+Return", 33272},
        {"Ctrl+Alt+Enter Ctrl+Alt+Return", 33273},
        {"F9", 33364},
        {"Ctrl+K", 33365},
        {"Shift+F9", 33366},
        {"Ctrl+F7", 33367},
        {"Ctrl+L F11", 33368},
        {"F2", 33369},
        {"Ctrl+Alt+Shift+F12", 33370},
        {"Ctrl+Shift+K", 33371},
        {"Ctrl+F3", 33374},
        {"Alt+F3", 33375},
        {"Ctrl+F9", 33376},
        {"Ctrl+Alt+T Shift+F3", 33377},
        {"Alt+F9", 33378},
        {"Ctrl+'", 33383},
        {"Ctrl+Shift+'", 33384},
        {"Ctrl+Shift+/", 33385},
        {"Ctrl+R Ctrl+Alt+Shift+R", 33391},
        {"Ctrl+1", 33408},
        {"Ctrl+3", 33409},
        {"Ctrl+2", 33411},
        {"Ctrl+Num++ Ctrl+= Ctrl+Shift+=", 33413},
        {"Ctrl+- Ctrl+Shift+- Ctrl+Num+-", 33414},
        {"Tab", 33449},
        {"Ctrl+Shift+F", 33514},
        {"Shift+F7", 33528},
        {"Ctrl+Shift+N", 33617},
        {"Ctrl+Shift+F3", 33657},
        {"F8", 34525},
        {"Ctrl+N", 57600},
        {"Ctrl+O", 57601},
        {"Ctrl+F4 Ctrl+W", 57602},
        {"Ctrl+S", 57603},
        {"Ctrl+Shift+S", 57604},
        {"Backspace Del", 57632},
        {"Ctrl+C", 57634},
        {"Ctrl+X", 57635},
        {"Ctrl+F", 57636},
        {"Ctrl+V", 57637},
        {"Ctrl+H", 57641},
        {"Ctrl+A", 57642},
        {"Ctrl+Z", 57643},
        {"Ctrl+Y", 57644},
        {"Ctrl+Q", 57665},
        {"F1", 57667},
    };
    std::set<CommandId> listed;
    for (const auto& [keys, id] : table) {
        SCOPED_TRACE(CommandName(id).toStdString());
        listed.insert(id);
        QStringList expected = QString::fromLatin1(keys).split(u' ');
        QStringList declared;
        // Portable text is the same on each platform, where the native form would vary with the
        // system.
        for (const QKeySequence& key : Commands().DefaultKeys(id))
            declared << key.toString(QKeySequence::PortableText);
        // Both lists are sorted, so the order in which a command declares its keys does not
        // matter.
        expected.sort();
        declared.sort();
        EXPECT_EQ(declared, expected);
    }
    // This is the other direction: a command with a default key that the table does not list is
    // reported by name.
    QStringList others;
    for (const CommandId id : Commands().DeclaredCommands()) {
        if (!listed.contains(id) && !Commands().DefaultKeys(id).isEmpty())
            others << CommandName(id);
    }
    EXPECT_EQ(others.join(u", "), "");
}

TEST_F(FrameTest, PanelsAreBuiltWhenFirstShown)
{
    // Null means that the panel has not been built, which is different from one that is hidden.
    for (const PanelId id : {PanelId::Layout, PanelId::Script, PanelId::Reshape, PanelId::Debug})
        EXPECT_EQ(frame->FindPanel(id), nullptr);
    Commands().Run(ID_FILE_NEW);
    EXPECT_TRUE(frame->IsPanelShowing(PanelId::Layout));
    // Opening a movie shows the Layout panel but must not build the others along with it.
    EXPECT_EQ(frame->FindPanel(PanelId::Script), nullptr);

    QTest::keyClick(frame.get(), Qt::Key_F9);
    EXPECT_TRUE(frame->IsPanelShowing(PanelId::Script));
    QTest::keyClick(frame.get(), Qt::Key_F9);
    // The state is optional, so value() also demands that the command has a checked state at all.
    EXPECT_FALSE(Commands().State(ID_PANEL_SCRIPT).checked.value());
    EXPECT_TRUE(frame->IsPanelShowing(PanelId::Layout));
}

TEST_F(FrameTest, TheLayoutSurvivesARestartUnfolded)
{
    // Three things are changed from the first start: a panel moves to the left side, another is
    // hidden and a toolbar is switched.
    frame->Docks().MovePanels({static_cast<int>(PanelId::Outline)},
                              {.kind = DockTarget::Kind::Side, .side = DockSide::Left});
    frame->HidePanel(PanelId::Timeline);
    Commands().Run(ID_TOOLBAR_TEXT);
    // The layout is taken before Tab folds the panels away. After the restart it has to be equal
    // to this one, so the folding itself must not be stored.
    const QJsonObject layout = frame->Docks().Layout().ToJson();
    QTest::keyClick(frame.get(), Qt::Key_Tab);
    EXPECT_TRUE(frame->Docks().ArePanelsHidden());
    EXPECT_FALSE(frame->IsPanelShowing(PanelId::Outline));

    frame->close();
    Start();
    EXPECT_EQ(frame->Docks().Layout().ToJson(), layout);
    EXPECT_FALSE(frame->Bars().Bar(ID_TOOLBAR_TEXT).actions().isEmpty());

    frame->close();
    // The text breaks off in the middle and is no valid JSON. It is written after the window has
    // closed, so that closing cannot write over it, and the next start must fall back to a layout
    // with the timeline.
    WriteProfileBinary(WorkspaceSection(), u"State", "{\"panels\":");
    Start();
    EXPECT_TRUE(frame->IsPanelShowing(PanelId::Timeline));
}

TEST_F(FrameTest, NamedLayoutsKeepTheirMarksThroughRenameAndDelete)
{
    StoredLayouts& layouts = frame->Layouts();
    ASSERT_TRUE(layouts.SaveLayout("Narrow"));
    frame->HidePanel(PanelId::Timeline);
    // The slash is there on purpose: a name may contain one without being taken for a path. This
    // layout differs from Narrow in that the timeline is hidden.
    ASSERT_TRUE(layouts.SaveLayout("a/b"));
    layouts.SetDefaultLayoutName("a/b");
    // The new name differs from the existing Narrow just in case, so it counts as taken.
    EXPECT_FALSE(layouts.RenameLayout("a/b", "narrow"));
    EXPECT_FALSE(layouts.RenameLayout("Gone", "Other"));
    ASSERT_TRUE(layouts.DeleteLayout("Narrow"));
    // The default mark has to follow the new name, which the text of the first item shows.
    ASSERT_TRUE(layouts.RenameLayout("a/b", "Wide"));
    EXPECT_EQ(layouts.LayoutItems().at(0).text, "Wide (Default)");
    // Showing the timeline departs from the stored layout, and the star after the name says so.
    frame->ShowPanel(PanelId::Timeline);
    EXPECT_EQ(layouts.LayoutItems().at(0).text, "Wide (Default)*");

    // Resetting goes back to Wide, which hides the timeline. Once that layout is deleted, the same
    // command leads to the built-in one, where it is visible.
    Commands().Run(ID_RESET_LAYOUT_TO_DEFAULTS);
    EXPECT_FALSE(frame->IsPanelVisible(PanelId::Timeline));
    ASSERT_TRUE(layouts.DeleteLayout("Wide"));
    Commands().Run(ID_RESET_LAYOUT_TO_DEFAULTS);
    EXPECT_TRUE(frame->IsPanelVisible(PanelId::Timeline));
    EXPECT_EQ(layouts.DefaultLayoutName(), "");
}

TEST_F(FrameTest, CustomizationSurvivesARestart)
{
    // The key belonged to closing a movie. Giving it to another command takes it away there, which
    // is why Ctrl+F4 alone is left further down.
    AssignKey(ID_FILE_NEW, QKeySequence("Ctrl+W"));
    const CommandId own = frame->Bars().AddUserToolbar("Mine");
    frame->Bars().SetButtons(own, {ID_FILE_NEW, kSeparator, ID_FILE_CLOSE});
    // The first tool is empty and is dropped, so one item remains. The quotes keep a b;c together
    // as one argument, and the space and the semicolon become part of the file name.
    SaveUserTools({{}, {"Touch", "touch", "\"a b;c\"", TestPath("")}});
    frame->close();
    Start();

    QTest::keyClick(frame.get(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Tabs(), "[Movie1]");
    EXPECT_EQ(KeysText(ID_FILE_CLOSE), "Ctrl+F4");
    // The separator counts as an action, so two commands and a separator make three.
    EXPECT_EQ(frame->Bars().Bar(own).actions().size(), 3);
    ASSERT_EQ(UserToolItems().size(), 1u);
    Commands().Run(UserToolItems()[0].id);
    // The tool runs as a process of its own, so the file may appear a little later.
    EXPECT_TRUE(QTest::qWaitFor([] { return QFile::exists(TestPath("a b;c")); }));

    ResetKeyMap();
    EXPECT_EQ(CommandWithKey(QKeySequence("Ctrl+W")), ID_FILE_CLOSE);
}

TEST_F(FrameTest, TheToolbarsMenuListsTheBarsInItsOwnOrder)
{
    const CommandId own = frame->Bars().AddUserToolbar("Mine");
    // The standard bar stands alone at the top, and a user's own bar follows the built-in ones,
    // before the entry for customizing.
    const std::vector<CommandId> expected = {ID_TOOLBAR_STANDARD,
                                             kSeparator,
                                             ID_TOOLBAR_EXPORT,
                                             ID_TOOLBAR_GROUPING,
                                             ID_TOOLBAR_INSERT,
                                             ID_TOOLBAR_CONTROL,
                                             ID_TOOLBAR_LIBRARY,
                                             ID_TOOLBAR_TEXT,
                                             ID_TOOLBAR_VIEW,
                                             ID_TOOLBAR_TRANSFORM,
                                             ID_TOOLBAR_ALIGNMENT,
                                             ID_TOOLBAR_GUIDES,
                                             own,
                                             kSeparator,
                                             ID_CUSTOMIZE};
    std::vector<CommandId> ids;
    for (const MenuItem& item : frame->Bars().Items())
        ids.push_back(item.id);
    EXPECT_EQ(ids, expected);
    // Index 12 is the user's bar; separators are counted as well.
    EXPECT_EQ(frame->Bars().Items()[12].text, "Mine");
}

// The web pages are settings; one without an address stays in its place, greyed.
TEST_F(FrameTest, WebCommandsWaitForTheirAddress)
{
    // The position is compared and not just the presence, so an entry without an address may
    // neither vanish nor move.
    EXPECT_EQ(MenuTexts("Help").indexOf("Go to Zanvoworks Support Forum"), 5);
    EXPECT_FALSE(FindMenuCommand(*OpenMenu("Help"), ID_HELP_FORUM)->isEnabled());
    // The update page is the program's own address, so that command is always there.
    EXPECT_TRUE(FindMenuCommand(*OpenMenu("Help"), ID_HELP_CHECK_FOR_UPDATES)->isEnabled());
    // The setting takes effect the next time the menu opens, without a restart.
    kForumAddress.Set("https://example.org/");
    EXPECT_TRUE(FindMenuCommand(*OpenMenu("Help"), ID_HELP_FORUM)->isEnabled());
}

TEST_F(FrameTest, TheFrameRecordsItsLookAndKeepsItForALookItDoesNotHave)
{
    EXPECT_EQ(frame->GetApplicationLook(), 33020);
    EXPECT_EQ(GetProfileInt(u"VisualManager", u"ApplicationLook", 0), 33020);
    // This look is not among those the frame has, so the request changes neither the window nor
    // the stored number.
    frame->SetApplicationLook(33360);
    EXPECT_EQ(frame->GetApplicationLook(), 33020);
    EXPECT_EQ(GetProfileInt(u"VisualManager", u"ApplicationLook", 0), 33020);
}

TEST_F(FrameTest, TheCloseButtonSaysWhatItCloses)
{
    Commands().Run(ID_FILE_NEW);
    QToolButton* button = nullptr;
    for (QToolButton* candidate : frame->findChildren<QToolButton*>()) {
        // The button is found by the action it carries, since it has no text or name to rely on
        // here.
        if (candidate->defaultAction() == Commands().Action(ID_FILE_CLOSE))
            button = candidate;
    }
    ASSERT_NE(button, nullptr);
    // The event is sent directly, so the tip appears without a pointer that rests on the button.
    QHelpEvent tip(QEvent::ToolTip, {1, 1}, button->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(button, &tip);
    EXPECT_EQ(QToolTip::text(), "Close this movie");
}

TEST(StatusPanes, Texts)
{
    // The sizes lie on the borders: 10239 is one below 10 * 1024 and stays in bytes, and 10485759
    // is one below 10 MB and rounds to 10240.0 KB.
    const std::pair<qint64, const char*> sizes[] = {
        {-1, "Unknown Size"}, {10239, "10239 bytes"}, {10485759, "10240.0 KB"}, {10485760, "10.0 MB"}};
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(FormatExportSize(bytes), text);
    Workspace workspace;
    workspace.SetCaretPosition(5, 12, false);
    EXPECT_EQ(FormatPosition(workspace.GetStatusValues()), "Col 5, Row 12 INS");
    // Once a cursor position is set, it takes the place of the caret's column and row. Values are
    // rounded to one decimal, so 1.26 becomes 1.3.
    workspace.SetStatusCursorPos(1.26, -3);
    EXPECT_EQ(FormatPosition(workspace.GetStatusValues()), "x=1.3 y=-3.0");
}

TEST(StartPageTemplate, NamesAreInsertedAsPlainText)
{
    // The file name contains both markup and the text of a placeholder. The result must show it
    // escaped and must not expand it a second time.
    AddRecentFile("/m/<b>[RECENT #1].zvo");
    WriteProfileString(u"Options", u"Who", "A&B");
    // The second recent file does not exist and leaves nothing between the bars. The picture is
    // not in the current folder, so its address points to the built-in resources.
    EXPECT_EQ(ExpandStartPage("[RECENT #1]|[RECENT #2]|[REGISTRY_STRING][Options][Who]|\"[LOAD_RESOURCE]/x.png\""),
              "&lt;b&gt;[RECENT #1].zvo||A&amp;B|\"qrc:/x.png\"");
}

TEST(StartPageTemplate, RecentFilesKeepTheirExtensionAndPicturesComeFromTheCurrentFolder)
{
    // The name holds a single backslash, which comes out doubled in the full path. As the older of
    // the two files it is number 2.
    AddRecentFile("/m/c\\d.zvo");
    AddRecentFile("/m/walk.zvo");
    const QString folder = QFileInfo(MakeTestFile("start/logo.png", "png")).absolutePath();
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so it is set for the expansion alone and
    // put back before the result is compared.
    ASSERT_TRUE(QDir::setCurrent(folder));
    // logo.png lies in the current folder and gets that path, while gone.png does not and falls
    // back to the resources. There is no third recent file, so its place stays empty.
    const QString page = ExpandStartPage("[RECENT #1]|[RECENT_FULL_PATH #2]|[RECENT #3]|[CURRENT_DIR]|"
                                         "\"[LOAD_RESOURCE]/logo.png\"|\"[LOAD_RESOURCE]/gone.png\"");
    QDir::setCurrent(previous);
    EXPECT_EQ(page, "walk.zvo|/m/c\\\\d.zvo||" + folder + "|\"" + folder + "/logo.png\"|\"qrc:/gone.png\"");
}

} // namespace
} // namespace zanvo
