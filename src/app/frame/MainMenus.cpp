/*
 * Keeps the contents of the menu bar as functions that return item tables and turns those tables
 * into Qt menus. ShowFor decides which menus stand on the bar and hands a table function for each
 * to AddMenu, which fills the menu through FillCommandMenu whenever it is about to open. Lists
 * that change, such as recent files and layouts, are thus read at the moment of opening.
 * CommandCategories walks the same tables without building a menu, so the choice of commands for
 * keys and buttons follows the tables too.
 */
#include "app/frame/MainMenus.h"

#include "app/customize/UserTools.h"
#include "app/documents/FileLists.h"
#include "framework/commands/ColumnMenu.h"
#include "framework/commands/EditCommandIds.h"
#include "stage/commands/AlignCommandIds.h"
#include "stage/commands/ControlCommandIds.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/commands/TextCommandIds.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/commands/WindowCommandIds.h"
#include "stage/workspace/ObjectMenus.h"

#include <QMenu>
#include <QMenuBar>

namespace zanvo {

namespace {

// The letter after "&" opens the menu from the keyboard. The nine captions of the bar use nine
// different letters, F, E, V, I, M, C, T, W and H, so a new one needs a letter that is still free.
ZANVO_TEXT(IDS_MENU_FILE, 0, "&File");
ZANVO_TEXT(IDS_MENU_EDIT, 0, "&Edit");
ZANVO_TEXT(IDS_MENU_VIEW, 0, "&View");
ZANVO_TEXT(IDS_MENU_INSERT, 0, "&Insert");
ZANVO_TEXT(IDS_MENU_MODIFY, 0, "&Modify");
ZANVO_TEXT(IDS_MENU_CONTROL, 0, "&Control");
ZANVO_TEXT(IDS_MENU_TOOLS, 0, "&Tools");
ZANVO_TEXT(IDS_MENU_WINDOW, 0, "&Window");
ZANVO_TEXT(IDS_MENU_HELP, 0, "&Help");
// Needs no mnemonic: it is a heading in CommandCategories and not a menu of the bar.
ZANVO_TEXT(IDS_MENU_TEXT, 0, "Text");
ZANVO_TEXT(IDS_MENU_SAMPLES, 0, "Sam&ples");
ZANVO_TEXT(IDS_MENU_IMPORT_TO_LIBRARY, 0, "Import to Li&brary");
ZANVO_TEXT(IDS_MENU_IMPORT_TO_STAGE, 0, "&Import to Stage");
ZANVO_TEXT(IDS_MENU_TEST, 0, "&Test");
ZANVO_TEXT(IDS_MENU_EXPORT, 0, "Expo&rt");
ZANVO_TEXT(IDS_MENU_TOOLBARS, 0, "&Toolbars");
ZANVO_TEXT(IDS_MENU_GROUP, 0, "&Group");
ZANVO_TEXT(IDS_MENU_CONVERT, 0, "&Convert");
ZANVO_TEXT(IDS_MENU_BREAK, 0, "&Break");
ZANVO_TEXT(IDS_MENU_SHAPE, 0, "&Shape");
ZANVO_TEXT(IDS_MENU_RESHAPE, 0, "&Reshape");
ZANVO_TEXT(IDS_MENU_TRANSFORM, 0, "&Transform");
ZANVO_TEXT(IDS_MENU_ARRANGE, 0, "Arran&ge");
ZANVO_TEXT(IDS_MENU_ALIGN, 0, "&Align");
ZANVO_TEXT(IDS_MENU_DISTRIBUTE, 0, "&Distribute");
ZANVO_TEXT(IDS_MENU_SPACE_EVENLY, 0, "&Space Evenly");
ZANVO_TEXT(IDS_MENU_MAKE_SAME, 0, "&Make Same");
ZANVO_TEXT(IDS_MENU_LAYOUTS, 0, "&Layouts");

// Flattens the sections into one list and puts a separator after each of them, the last and any
// empty one included. Sections of 2 and 3 items give 2 + 1 + 3 + 1 = 7 entries. Callers need not
// care whether a list is empty, because AddMenu runs TidyMenuSeparators over the finished menu and
// CollectCommands skips separators.
MenuItems Joined(std::initializer_list<MenuItems> sections)
{
    MenuItems items;
    for (const MenuItems& section : sections) {
        items.insert(items.end(), section.begin(), section.end());
        items.emplace_back(kSeparator);
    }
    return items;
}

// Shared by the import submenu of FileMenu and by a section of InsertMenu, so a change here shows
// in both.
MenuItems StageImports()
{
    return {ID_IMPORT_SOUND, ID_IMPORT_VIDEO, ID_IMPORT_IMAGE, ID_IMPORT_ANIMATION, ID_IMPORT_VECTOR, ID_IMPORT_TEXT};
}

// The sample and recent file lists are fetched on each call, which is what keeps them current in a
// menu that is rebuilt when it opens.
MenuItems FileMenu()
{
    return Joined({
        {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_SAVE_ALL, ID_FILE_CLOSE, ID_FILE_CLOSE_ALL,
         ID_FILE_REVERT},
        {ID_FILE_NEW_FROM_TEMPLATE, ID_FILE_SAVE_AS_TEMPLATE, ID_FILE_SAVE_AS_DEFAULT,
         FileTreeSubmenu(IDS_MENU_SAMPLES, SampleItems())},
        {Submenu(IDS_MENU_IMPORT_TO_LIBRARY,
                 {ID_IMPORT_SOUND_TO_LIBRARY, ID_IMPORT_VIDEO_TO_LIBRARY, ID_IMPORT_IMAGE_TO_LIBRARY,
                  ID_IMPORT_ANIMATION_TO_LIBRARY, ID_IMPORT_VECTOR_TO_LIBRARY, ID_IMPORT_TEXT_TO_LIBRARY}),
         Submenu(IDS_MENU_IMPORT_TO_STAGE, StageImports())},
        {Submenu(IDS_MENU_TEST, {ID_TEST_IN_PLAYER, ID_TEST_IN_BROWSER, kSeparator, ID_TEST_REPORT}),
         Submenu(IDS_MENU_EXPORT, {ID_EXPORT_SWF, ID_EXPORT_HTML, ID_EXPORT_PROJECTOR, kSeparator, ID_EXPORT_AVI,
                                   ID_EXPORT_GIF, ID_EXPORT_PNG}),
         ID_EXPORT_SETTINGS},
        {ID_CONVERT_TO_FLV},
        RecentFileItems(),
        {ID_APP_EXIT},
    });
}

// Stands in for FileMenu while there is no movie: what would save, import, test or export one is
// left out. It takes no arguments, like FileMenu, because ShowFor picks between the two as plain
// function pointers.
MenuItems StartFileMenu()
{
    return Joined({{ID_FILE_NEW, ID_FILE_OPEN},
                   {ID_FILE_NEW_FROM_TEMPLATE, FileTreeSubmenu(IDS_MENU_SAMPLES, SampleItems())},
                   RecentFileItems(),
                   {ID_APP_EXIT}});
}

MenuItems EditMenu()
{
    return Joined({
        {ID_EDIT_UNDO, ID_EDIT_REDO},
        {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_PASTE_IN_PLACE, ID_EDIT_CLEAR},
        {ID_EDIT_SELECT_ALL, ID_EDIT_DESELECT_ALL},
        {ID_EDIT_FIND, ID_EDIT_REPLACE},
        {ID_EDIT_IN_LAYOUT, ID_EDIT_LINKED, ID_EDIT_EXPAND, ID_EDIT_CONTRACT, ID_CLOSE_MOVIE_CLIP,
         ID_CLOSE_SYMBOL_EDITOR},
        {ID_EDIT_PROPERTIES},
        {ID_PREFERENCES},
    });
}

// Serves twice: as a section of ViewMenu, and as the whole View menu while there is no movie. Its
// signature has to stay the same as that of ViewMenu, since ShowFor chooses between them in one
// conditional expression.
MenuItems BarItems(MenuItems toolbars)
{
    return {Submenu(IDS_MENU_TOOLBARS, std::move(toolbars)), ID_VIEW_STATUS_BAR};
}

MenuItems ViewMenu(MenuItems toolbars)
{
    return Joined({
        {ID_PREVIEW_FRAME},
        BarItems(std::move(toolbars)),
        {ID_ZOOM_IN, ID_ZOOM_OUT},
        {ID_ZOOM_100, ID_ALWAYS_FIT_STAGE, ID_ALWAYS_FIT_SELECTION, ID_AUTO_ADJUST_ZOOM},
        {ID_SHOW_RULERS, ID_SHOW_GRID, ID_SHOW_GUIDES},
        {ID_INSERT_HORIZONTAL_GUIDE, ID_INSERT_VERTICAL_GUIDE},
        {ID_LOCK_GUIDES, ID_REMOVE_ALL_GUIDES},
        {ID_SNAP_TO_GRID, ID_SNAP_TO_PIXELS, ID_SNAP_TO_HANDLES, ID_SNAP_TO_GUIDES},
        {ID_SHOW_BOUNDING_BOXES, ID_SHOW_OUTLINES, ID_SHOW_ORIGINAL_POSITION},
        {ID_SMOOTH_EDGES},
    });
}

// The two placeholder ids are not meant to be shown as they are; AddMenu passes the table through
// ExpandPlaceholders before it fills the menu.
MenuItems InsertMenu()
{
    return Joined({
        {ID_INSERT_SCENE, ID_INSERT_BUTTON, ID_INSERT_MOVIE_CLIP, ID_INSERT_EXTERNAL_MEDIA, ID_INSERT_LIBRARY_SYMBOL},
        StageImports(),
        {ID_EFFECTS_PLACEHOLDER, ID_EVENTS_PLACEHOLDER},
        {ID_INSERT_FRAME, ID_DELETE_FRAME},
        {ID_INSERT_SECOND, ID_DELETE_SECOND},
        {ID_INSERT_KEYFRAME},
    });
}

// A table of its own that ModifyMenu hangs under its Align caption. FillCommandMenu calls itself
// for children, so the submenus in here may nest further.
MenuItems AlignMenu()
{
    return Joined({
        {ID_ALIGN_LEFT, ID_ALIGN_HORIZONTAL_CENTER, ID_ALIGN_RIGHT, ID_ALIGN_HORIZONTAL_ANCHOR},
        {ID_ALIGN_TOP, ID_ALIGN_VERTICAL_CENTER, ID_ALIGN_BOTTOM, ID_ALIGN_VERTICAL_ANCHOR},
        {Submenu(IDS_MENU_DISTRIBUTE,
                 {ID_DISTRIBUTE_LEFT, ID_DISTRIBUTE_HORIZONTAL_CENTER, ID_DISTRIBUTE_RIGHT,
                  ID_DISTRIBUTE_HORIZONTAL_ANCHOR, kSeparator, ID_DISTRIBUTE_TOP, ID_DISTRIBUTE_VERTICAL_CENTER,
                  ID_DISTRIBUTE_BOTTOM, ID_DISTRIBUTE_VERTICAL_ANCHOR}),
         Submenu(IDS_MENU_SPACE_EVENLY, {ID_SPACE_HORIZONTALLY, ID_SPACE_VERTICALLY, ID_SPACE_BOTH}),
         Submenu(IDS_MENU_MAKE_SAME,
                 {ID_SAME_WIDTH, ID_SAME_HEIGHT, ID_SAME_SIZE, kSeparator, ID_ALIGN_BY_SCALING, ID_ALIGN_BY_RESIZING})},
        {ID_ALIGN_TO_BOUNDS, ID_ALIGN_TO_LAST_SELECTED, ID_ALIGN_TO_PARENT, ID_ALIGN_TO_STAGE},
    });
}

// Lists the rows for any kind of selection at once. PruneModifyMenu then cuts the list down each
// time the menu opens, so a row added here also needs a command state that tells when it applies.
MenuItems ModifyMenu()
{
    return Joined({
        {ID_MOVIE_PROPERTIES},
        {ID_SPLIT_SCENE, ID_MERGE_SCENES},
        {Submenu(IDS_MENU_GROUP, {ID_GROUP_AS_GROUP, ID_GROUP_AS_BUTTON, ID_GROUP_AS_MOVIE_CLIP, ID_GROUP_AS_SHAPE,
                                  kSeparator, ID_UNGROUP}),
         Submenu(IDS_MENU_CONVERT, {ID_CONVERT_TO_BUTTON, ID_CONVERT_TO_MOVIE_CLIP}),
         Submenu(IDS_MENU_BREAK, {ID_BREAK_INTO_LETTERS, ID_BREAK_INTO_SHAPES, ID_BREAK_INTO_PIECES}),
         Submenu(IDS_MENU_SHAPE, {ID_CLOSE_SHAPE})},
        {Submenu(IDS_MENU_RESHAPE, {ID_RESHAPE_ROTATE_90, ID_RESHAPE_ROTATE_180, ID_RESHAPE_ROTATE_270, kSeparator,
                                    ID_RESHAPE_FLIP_HORIZONTAL, ID_RESHAPE_FLIP_VERTICAL}),
         Submenu(IDS_MENU_TRANSFORM,
                 {ID_TRANSFORM_ROTATE_90, ID_TRANSFORM_ROTATE_180, ID_TRANSFORM_ROTATE_270, kSeparator,
                  ID_TRANSFORM_FLIP_HORIZONTAL, ID_TRANSFORM_FLIP_VERTICAL, kSeparator, ID_TRANSFORM_RESET}),
         Submenu(IDS_MENU_ARRANGE, {ID_BRING_TO_FRONT, ID_SEND_TO_BACK, ID_BRING_FORWARD, ID_SEND_BACKWARD}),
         Submenu(IDS_MENU_ALIGN, AlignMenu()), ID_TRANSFORM_AS_GROUP},
        {LibraryMenu()},
        {ID_HIDE_IN_LAYOUT, ID_LOCK_IN_LAYOUT, ID_HIDE_ALL_EXCEPT, ID_LOCK_ALL_EXCEPT, ID_VIEW_AS_OUTLINES},
        {ID_SHOW_ALL_STATES},
        {ID_TRACK_AS_MENU},
        {ID_AUTHOR_COMPONENT, ID_OBJECT_PROPERTIES},
    });
}

// Rows that do not apply are left out rather than greyed, so that the menu stays short.
void PruneModifyMenu(QMenu& menu)
{
    // The library rows are adjusted first, so that the removal of disabled rows works on their
    // final state. Separators left side by side by the removal are dealt with afterwards, when
    // AddMenu calls TidyMenuSeparators.
    AdjustLibraryMenu(menu);
    RemoveDisabledMenuItems(menu);
}

MenuItems ControlMenu()
{
    return Joined({{ID_PLAY_MOVIE, ID_PLAY_TIMELINE, ID_PLAY_EFFECT},
                   {ID_PREVIEW_FRAME_BUTTON},
                   {ID_PLAY_STOP},
                   {ID_STEP_FORWARD, ID_STEP_BACK, ID_GO_TO_END, ID_REWIND}});
}

// The user's own tools come first. With none, the table starts with a bare separator from the
// empty section.
MenuItems ToolsMenu(MenuItems userTools)
{
    return Joined(
        {std::move(userTools), {ID_PREFERENCES, ID_FTP_UPLOAD, ID_CUSTOMIZE, ID_KEYBOARD_MAP}, {ID_RESET_SETTINGS}});
}

// The open movies come last, so the fixed rows above them keep their places however many movies
// there are. The layouts are joined with the two commands that manage them inside their own
// submenu.
MenuItems WindowMenu(MenuItems layouts, MenuItems movies)
{
    return Joined({
        {ID_PANEL_TIMELINE, ID_PANEL_OUTLINE, ID_PANEL_SCRIPT},
        {ID_PANEL_PROPERTIES, ID_PANEL_PARAMETERS, ID_PANEL_TRANSFORM, ID_PANEL_RESHAPE, ID_PANEL_TINT},
        {ID_PANEL_ALIGN, ID_PANEL_GUIDES},
        {ID_PANEL_CONTENT, ID_PANEL_COMPONENTS, ID_PANEL_EFFECT, ID_PANEL_EFFECTS_BROWSER},
        {ID_PANEL_EXPORT},
        {ID_PANEL_DEBUG},
        {Submenu(IDS_MENU_LAYOUTS, Joined({std::move(layouts), {ID_SAVE_LAYOUT, ID_EDIT_LAYOUTS}})),
         ID_RESET_LAYOUT_TO_DEFAULTS, ID_HIDE_PANELS},
        std::move(movies),
    });
}

MenuItems HelpMenu()
{
    return Joined({{ID_HELP_TOPICS, ID_HELP_TUTORIALS, ID_HELP_TEMPLATE},
                   {ID_HELP_HOME_PAGE, ID_HELP_FORUM, ID_HELP_USER_PORTAL},
                   {ID_HELP_ABOUT_FLASH},
                   {ID_HELP_CHECK_FOR_UPDATES, ID_APP_ABOUT}});
}

// These have keys and buttons, but no menu of the bar.
MenuItems TextCommands()
{
    // The order here is the order in which CommandCategories lists them.
    return {ID_TEXT_BOLD,
            ID_TEXT_ITALIC,
            ID_TEXT_LRTB,
            ID_TEXT_RLTB,
            ID_TEXT_TBLR,
            ID_TEXT_TBRL,
            ID_JUSTIFY_LEFT,
            ID_JUSTIFY_CENTER,
            ID_JUSTIFY_RIGHT,
            ID_JUSTIFY_FULL,
            ID_JUSTIFY_FULL_ALL,
            ID_JUSTIFY_FULL_BUT_LAST,
            ID_FONT_VECTOR,
            ID_FONT_DEVICE,
            ID_FONT_PIXEL_SHARP,
            ID_FONT_VECTOR_ALIGNED,
            ID_FONT_FLASH_TYPE,
            ID_FONT_PIXEL_SMOOTH,
            ID_FONT_FLASH_TYPE_ALIGNED};
}

// Items with a caption of their own are made at run time.
void CollectCommands(const MenuItems& items, std::vector<CommandId>& commands)
{
    for (const MenuItem& item : items) {
        // A submenu is no command itself, but its children may be. They are gathered into the same
        // flat list, so the nesting of the menus does not show in a category.
        CollectCommands(item.children, commands);
        // An id without a command name has nothing to show in a list and is skipped.
        if (item.text.isEmpty() && item.id != kSeparator && !CommandName(item.id).isEmpty())
            commands.push_back(item.id);
    }
}

void ClearMenu(QMenu& menu)
{
    // clear() removes the actions but leaves the submenus alive as child objects of the menu.
    // Without the next step they would pile up each time the menu opens.
    menu.clear();
    // Direct children are enough, because a deleted submenu takes its own submenus with it. A
    // recursive search would list those as well and delete them twice.
    qDeleteAll(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
}

} // namespace

void FillCommandMenu(QMenu& menu, const MenuItems& items)
{
    for (const MenuItem& item : items) {
        // Entries without a command id are separators or submenus, told apart by the caption, so
        // this test has to come before the submenu branches.
        if (item.id == kNoCommand && item.text.isEmpty()) {
            menu.addSeparator();
        } else if (item.id == kNoCommand && item.columnRows > 0) {
            auto* submenu = new CColumnMenu(item.text, &menu);
            menu.addMenu(submenu);
            FillCommandMenu(*submenu, item.children);
            // Runs after the fill, as the columns can be laid out once the items are there.
            submenu->ArrangeInColumns(item.columnRows);
        } else if (item.id == kNoCommand) {
            FillCommandMenu(*menu.addMenu(item.text), item.children);
        } else if (item.text.isEmpty()) {
            // The action belongs to the command and not to this menu, so its state is brought up
            // to date before it is shown. It is not connected here, unlike the action made in the
            // last branch.
            Commands().UpdateAction(item.id);
            menu.addAction(Commands().Action(item.id));
        } else {
            // A caption of its own, such as a file name, cannot be put on the shared action
            // without changing it elsewhere. The menu therefore gets a separate action, which
            // needs its state and its connection set by hand.
            QAction* action = AddMenuItem(menu, item.id, item.text);
            ApplyCommandState(*action, Commands().State(item.id), item.text);
            // The id is copied into the lambda because the item belongs to a temporary table that
            // is gone by the time the user clicks.
            QObject::connect(action, &QAction::triggered, [id = item.id] { Commands().Post(id); });
        }
    }
}

std::vector<CommandCategory> CommandCategories()
{
    MenuItems modify = ModifyMenu();
    // These are the counterparts of the hide and lock rows. ModifyMenu does not list them, so they
    // are added here to be open to keys and buttons as well.
    modify.insert(modify.end(), {ID_SHOW_IN_LAYOUT, ID_UNLOCK_IN_LAYOUT});
    // Empty lists are passed for toolbars, user tools, layouts and movies, whose entries exist
    // only at run time. FileMenu is the long form, so its commands are listed whether or not a
    // movie is open.
    const std::pair<QString, MenuItems> menus[] = {
        {IDS_MENU_FILE, FileMenu()},       {IDS_MENU_EDIT, EditMenu()},     {IDS_MENU_VIEW, ViewMenu({})},
        {IDS_MENU_INSERT, InsertMenu()},   {IDS_MENU_MODIFY, modify},       {IDS_MENU_TEXT, TextCommands()},
        {IDS_MENU_CONTROL, ControlMenu()}, {IDS_MENU_TOOLS, ToolsMenu({})}, {IDS_MENU_WINDOW, WindowMenu({}, {})},
        {IDS_MENU_HELP, HelpMenu()}};
    std::vector<CommandCategory> categories;
    for (const auto& [caption, items] : menus) {
        // Category names are plain text, so "&File" becomes "File". The copy is needed because
        // remove() changes the string in place.
        categories.push_back({QString(caption).remove(u'&'), {}});
        CollectCommands(items, categories.back().commands);
    }
    return categories;
}

MainMenus::MainMenus(QMenuBar& bar, Lists lists) : m_bar(bar), m_lists(std::move(lists))
{
    // Builds the bar at once. m_hasMovie is still empty here and differs from false, so ShowFor
    // does not return early as it would with a plain bool.
    ShowFor(false);
}

// The menu stays empty until it first opens. The optional adjust function gets the filled menu and
// may remove or change rows.
void MainMenus::AddMenu(const QString& caption, std::function<MenuItems()> items, void (*adjust)(QMenu&))
{
    QMenu* menu = m_bar.addMenu(caption);
    // The lambda keeps its own copy of the table function. Those for View and Window hold a
    // pointer to this object, which must therefore outlive the menus.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, items, adjust] {
        ClearMenu(*menu);
        FillCommandMenu(*menu, ExpandPlaceholders(items()));
        if (adjust)
            adjust(*menu);
        // Comes last, since both empty sections and rows removed by adjust can leave separators
        // with nothing between them.
        TidyMenuSeparators(*menu);
    });
}

// Rebuilds the whole bar, but just when the answer changes: nine menus with a movie, five without.
void MainMenus::ShowFor(bool hasMovie)
{
    if (std::exchange(m_hasMovie, hasMovie) == hasMovie)
        return;
    // The command that brought this about may have come from one of them.
    for (const QAction* action : m_bar.actions())
        action->menu()->deleteLater();
    // The old menus leave the bar right away, although they are destroyed later from the event
    // loop. The loop above expects each action of the bar to have a menu, so no plain action may
    // be put on it.
    m_bar.clear();

    // The choice is fixed when the menu is made. That is enough, because a change of hasMovie
    // replaces all the menus.
    AddMenu(IDS_MENU_FILE, hasMovie ? FileMenu : StartFileMenu);
    if (hasMovie)
        AddMenu(IDS_MENU_EDIT, EditMenu);
    AddMenu(IDS_MENU_VIEW, [this, hasMovie] { return (hasMovie ? ViewMenu : BarItems)(m_lists.toolbars()); });
    if (hasMovie) {
        AddMenu(IDS_MENU_INSERT, InsertMenu);
        AddMenu(IDS_MENU_MODIFY, ModifyMenu, PruneModifyMenu);
        AddMenu(IDS_MENU_CONTROL, ControlMenu);
    }
    AddMenu(IDS_MENU_TOOLS, [] { return ToolsMenu(UserToolItems()); });
    // The lists are asked for at each opening, so new layouts and movies appear without a call to
    // ShowFor.
    AddMenu(IDS_MENU_WINDOW, [this] { return WindowMenu(m_lists.layouts(), m_lists.movies()); });
    AddMenu(IDS_MENU_HELP, HelpMenu);
}

} // namespace zanvo
