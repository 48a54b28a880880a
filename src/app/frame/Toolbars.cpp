/*
 * Builds one toolbar per command id: the built-in ones from a fixed table, the user's own from the
 * settings. The constructor creates the bars and the commands that show and hide them, then
 * ResetArrangement places them in rows. Buttons are put in late, when a bar is first seen, and
 * come from the stored list or else from the table. A change of buttons goes to the settings
 * first, and the bar is then filled again from there. m_bars decides which ids exist at the
 * moment, and the commands, the menu items and the arrangement all follow it.
 */
#include "app/frame/Toolbars.h"

#include "app/documents/FileLists.h"
#include "framework/commands/EditCommandIds.h"
#include "platform/Settings.h"
#include "stage/commands/AlignCommandIds.h"
#include "stage/commands/ControlCommandIds.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/commands/TextCommandIds.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/commands/WindowCommandIds.h"

#include <QMainWindow>
#include <QToolBar>

namespace zanvo {

namespace {

// Both ends belong to the range, so 33406 - 33397 + 1 = 10 user toolbars fit. An id inside it is
// what marks a toolbar as the user's.
constexpr CommandId kFirstUserToolbar = 33397;
constexpr CommandId kLastUserToolbar = 33406;
constexpr QStringView kNameEntry = u"Name";
constexpr QStringView kButtonsEntry = u"Buttons";

// The fixed part of a toolbar: where it goes and which buttons it starts with. Its caption comes
// from the command with the same id.
struct BuiltInToolbar {
    CommandId id;
    // Counted from the top; only the first row is shown at first.
    int row;
    // From left to right, with kSeparator between the groups.
    std::vector<CommandId> buttons;
};

// The table is built at the first call and lives until the program ends, so references into it
// stay good. Entries must stay in ascending order of row, because ResetArrangement starts a new
// line at each change of row: a row 0 entry after a row 1 entry would get a line of its own.
const std::vector<BuiltInToolbar>& BuiltInToolbars()
{
    static const std::vector<BuiltInToolbar> toolbars = {
        {ID_TOOLBAR_STANDARD,
         0,
         {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, kSeparator, ID_EDIT_FIND, kSeparator, ID_EDIT_CUT, ID_EDIT_COPY,
          ID_EDIT_PASTE, ID_EDIT_CLEAR, kSeparator, ID_BRING_TO_FRONT, ID_BRING_FORWARD, ID_SEND_BACKWARD,
          ID_SEND_TO_BACK, kSeparator, ID_EDIT_UNDO, ID_EDIT_REDO}},
        {ID_TOOLBAR_CONTROL,
         0,
         {ID_PLAY_STOP, ID_PLAY_MOVIE, ID_PLAY_TIMELINE, ID_PLAY_EFFECT, kSeparator, ID_REWIND, ID_STEP_BACK,
          ID_PREVIEW_FRAME_BUTTON, ID_STEP_FORWARD, ID_GO_TO_END}},
        {ID_TOOLBAR_INSERT,
         0,
         {ID_INSERT_SCENE, ID_INSERT_BUTTON, ID_INSERT_MOVIE_CLIP, ID_INSERT_EXTERNAL_MEDIA, ID_INSERT_LIBRARY_SYMBOL,
          kSeparator, ID_IMPORT_SOUND, ID_IMPORT_VIDEO, ID_IMPORT_IMAGE, ID_IMPORT_ANIMATION, ID_IMPORT_VECTOR,
          ID_IMPORT_TEXT}},
        {ID_TOOLBAR_EXPORT,
         1,
         {ID_EXPORT_SWF, ID_EXPORT_HTML, ID_EXPORT_PROJECTOR, kSeparator, ID_EXPORT_AVI, ID_EXPORT_GIF, ID_EXPORT_PNG,
          kSeparator, ID_TEST_IN_BROWSER, ID_TEST_IN_PLAYER, ID_TEST_REPORT}},
        {ID_TOOLBAR_GROUPING,
         1,
         {ID_GROUP_AS_GROUP, ID_GROUP_AS_BUTTON, ID_GROUP_AS_MOVIE_CLIP, ID_GROUP_AS_SHAPE, kSeparator, ID_UNGROUP,
          kSeparator, ID_CONVERT_TO_BUTTON, ID_CONVERT_TO_MOVIE_CLIP, ID_BREAK_INTO_SHAPES, ID_BREAK_INTO_LETTERS,
          ID_BREAK_INTO_PIECES}},
        {ID_TOOLBAR_LIBRARY,
         1,
         {ID_IMPORT_SOUND_TO_LIBRARY, ID_IMPORT_VIDEO_TO_LIBRARY, ID_IMPORT_IMAGE_TO_LIBRARY,
          ID_IMPORT_ANIMATION_TO_LIBRARY, ID_IMPORT_VECTOR_TO_LIBRARY, ID_IMPORT_TEXT_TO_LIBRARY}},
        {ID_TOOLBAR_VIEW,
         1,
         {ID_ZOOM_IN, ID_ZOOM_OUT, kSeparator, ID_ZOOM_100, ID_ALWAYS_FIT_STAGE, ID_ALWAYS_FIT_SELECTION, kSeparator,
          ID_SHOW_RULERS_BUTTON}},
        {ID_TOOLBAR_TEXT,
         2,
         {ID_TEXT_BOLD,
          ID_TEXT_ITALIC,
          ID_TEXT_LRTB,
          ID_TEXT_TBLR,
          ID_TEXT_TBRL,
          ID_TEXT_RLTB,
          kSeparator,
          ID_JUSTIFY_LEFT,
          ID_JUSTIFY_CENTER,
          ID_JUSTIFY_RIGHT,
          ID_JUSTIFY_FULL,
          ID_JUSTIFY_FULL_ALL,
          ID_JUSTIFY_FULL_BUT_LAST,
          ID_JUSTIFY_TOP,
          ID_JUSTIFY_VERTICAL_CENTER,
          ID_JUSTIFY_BOTTOM,
          ID_JUSTIFY_VERTICAL_FULL,
          ID_JUSTIFY_VERTICAL_FULL_ALL,
          ID_JUSTIFY_VERTICAL_FULL_BUT_LAST,
          kSeparator,
          ID_FONT_VECTOR,
          ID_FONT_DEVICE,
          ID_FONT_VECTOR_ALIGNED,
          ID_FONT_PIXEL_SHARP,
          ID_FONT_PIXEL_SMOOTH,
          ID_FONT_FLASH_TYPE,
          ID_FONT_FLASH_TYPE_ALIGNED}},
        {ID_TOOLBAR_TRANSFORM,
         2,
         {ID_TRANSFORM_ROTATE_90, ID_TRANSFORM_ROTATE_270, ID_TRANSFORM_ROTATE_180, ID_TRANSFORM_FLIP_HORIZONTAL,
          ID_TRANSFORM_FLIP_VERTICAL, ID_TRANSFORM_RESET, ID_RESHAPE_ROTATE_90, ID_RESHAPE_ROTATE_270,
          ID_RESHAPE_ROTATE_180, ID_RESHAPE_FLIP_HORIZONTAL, ID_RESHAPE_FLIP_VERTICAL, ID_CLOSE_SHAPE}},
        {ID_TOOLBAR_ALIGNMENT, 3, {ID_ALIGN_LEFT,         ID_ALIGN_HORIZONTAL_CENTER,
                                   ID_ALIGN_RIGHT,        ID_ALIGN_HORIZONTAL_ANCHOR,
                                   ID_ALIGN_TOP,          ID_ALIGN_VERTICAL_CENTER,
                                   ID_ALIGN_BOTTOM,       ID_ALIGN_VERTICAL_ANCHOR,
                                   ID_DISTRIBUTE_LEFT,    ID_DISTRIBUTE_HORIZONTAL_CENTER,
                                   ID_DISTRIBUTE_RIGHT,   ID_DISTRIBUTE_HORIZONTAL_ANCHOR,
                                   ID_DISTRIBUTE_TOP,     ID_DISTRIBUTE_VERTICAL_CENTER,
                                   ID_DISTRIBUTE_BOTTOM,  ID_DISTRIBUTE_VERTICAL_ANCHOR,
                                   ID_SPACE_HORIZONTALLY, ID_SPACE_VERTICALLY,
                                   ID_SPACE_BOTH,         ID_SAME_WIDTH,
                                   ID_SAME_HEIGHT,        ID_SAME_SIZE}},
        {ID_TOOLBAR_GUIDES,
         3,
         {ID_SHOW_GUIDES_BUTTON, ID_SNAP_TO_GUIDES_BUTTON, ID_LOCK_GUIDES_BUTTON, ID_REMOVE_ALL_GUIDES,
          ID_SHOW_GRID_BUTTON, ID_SNAP_TO_GRID_BUTTON, ID_SNAP_TO_PIXELS_BUTTON, ID_SNAP_TO_HANDLES_BUTTON}},
    };
    return toolbars;
}

// The order of the View menu, which is not that of the rows.
constexpr CommandId kMenuOrder[] = {ID_TOOLBAR_STANDARD,  ID_TOOLBAR_EXPORT,    ID_TOOLBAR_GROUPING, ID_TOOLBAR_INSERT,
                                    ID_TOOLBAR_CONTROL,   ID_TOOLBAR_LIBRARY,   ID_TOOLBAR_TEXT,     ID_TOOLBAR_VIEW,
                                    ID_TOOLBAR_TRANSFORM, ID_TOOLBAR_ALIGNMENT, ID_TOOLBAR_GUIDES};

// Each toolbar has a section of its own, such as Toolbars/33397, which holds its name and its
// buttons.
QString SectionOf(CommandId id)
{
    return u"Toolbars/%1"_qs.arg(id);
}

} // namespace

Toolbars::Toolbars(QMainWindow& window) : m_window(window)
{
    // Bar() throws for an id that has no toolbar, so both conditions ask m_bars first. isHidden()
    // tells the bar's own state, whereas isVisible() would also be false while the whole window is
    // not shown.
    const auto addToggle = [this](CommandId id) {
        m_commands.Add(id, [this, id] { Bar(id).setHidden(!Bar(id).isHidden()); })
            .EnabledIf([this, id] { return m_bars.contains(id); })
            .CheckedIf([this, id] { return m_bars.contains(id) && !Bar(id).isHidden(); });
    };
    for (const BuiltInToolbar& toolbar : BuiltInToolbars()) {
        // The caption is that of a menu command, whose & marks the access key and would show up in
        // a title.
        CreateBar(toolbar.id, CommandCaption(toolbar.id).remove(u'&'));
        addToggle(toolbar.id);
    }
    // The toggle is added for all ten ids, taken or not, so a toolbar that the user makes later
    // has its command already. Until then the command is disabled.
    for (CommandId id = kFirstUserToolbar; id <= kLastUserToolbar; ++id) {
        // The name entry is what shows that an id is in use. Gaps are fine: 33397 and 33399 may be
        // stored without 33398.
        if (HasProfileEntry(SectionOf(id), kNameEntry))
            CreateBar(id, GetProfileString(SectionOf(id), kNameEntry));
        addToggle(id);
    }
    // Comes last, since it places the bars that are in m_bars by now.
    ResetArrangement();
}

// The window is the parent and owns the bar; m_bars only points to it. The object name must be
// unique and the same in each run, because Qt's saved window state finds toolbars by it.
void Toolbars::CreateBar(CommandId id, const QString& name)
{
    QToolBar* bar = m_bars[id] = new QToolBar(name, &m_window);
    bar->setObjectName(QString::number(id));
    // Most of them are never shown, and so never get buttons.
    QObject::connect(bar, &QToolBar::visibilityChanged, bar, [this, id, bar](bool visible) {
        // The test for actions keeps a bar that is hidden and shown again from being filled twice.
        // A bar whose list is empty is filled at each showing and stays empty.
        if (visible && bar->actions().isEmpty())
            Fill(id);
    });
}

void Toolbars::Fill(CommandId id)
{
    // Clearing first lets SetButtons and ResetButtons call this for a bar that already has
    // buttons.
    Bar(id).clear();
    for (const CommandId button : Buttons(id)) {
        if (button == kSeparator)
            Bar(id).addSeparator();
        else
            Bar(id).addAction(Commands().Action(button));
    }
    Commands().RequestUpdate();
}

// Built-in toolbars come first, in the order of the table, then the user's by ascending id, as the
// map is sorted. ResetArrangement relies on the user's coming last.
std::vector<CommandId> Toolbars::Ids() const
{
    std::vector<CommandId> ids;
    std::ranges::transform(BuiltInToolbars(), std::back_inserter(ids), &BuiltInToolbar::id);
    // The map holds the built-in bars as well, which are in the list already.
    for (const auto& [id, bar] : m_bars) {
        if (IsUserToolbar(id))
            ids.push_back(id);
    }
    return ids;
}

MenuItems Toolbars::Items() const
{
    MenuItems items(std::begin(kMenuOrder), std::end(kMenuOrder));
    // Sets the first entry apart: the standard toolbar, a separator, then the export toolbar and
    // the rest.
    items.insert(items.begin() + 1, kSeparator);
    for (const CommandId id : Ids()) {
        // The built-in ones are there from kMenuOrder. The text of a user toolbar is its present
        // title, so a new name shows at once.
        if (IsUserToolbar(id))
            items.emplace_back(id, MenuText(Bar(id).windowTitle()));
    }
    items.insert(items.end(), {kSeparator, ID_CUSTOMIZE});
    return items;
}

// Takes all bars out of the window and adds them again row by row. Buttons are left alone; only
// place and visibility change.
void Toolbars::ResetArrangement()
{
    for (const auto& [id, bar] : m_bars) {
        // A break is found through the bar that follows it, so it has to go while that bar is
        // still in the window.
        m_window.removeToolBarBreak(bar);
        m_window.removeToolBar(bar);
    }
    int lastRow = 0;
    for (const CommandId id : Ids()) {
        const auto builtIn = std::ranges::find(BuiltInToolbars(), id, &BuiltInToolbar::id);
        // User toolbars continue the row of the bar before them, which is the last row of the
        // table. They are not in the table, so builtIn must not be read for them.
        const int row = IsUserToolbar(id) ? lastRow : builtIn->row;
        // Rows run 0, 0, 0, 1, 1, 1, 1, 2, 2, 3, 3, so the break is added before the fourth,
        // eighth and tenth bar. User toolbars keep row 3 and add none.
        if (std::exchange(lastRow, row) != row)
            m_window.addToolBarBreak();
        m_window.addToolBar(&Bar(id));
        // Needed for the shown bars too, since removeToolBar hid them. User toolbars count as row
        // 3 here and end up hidden.
        Bar(id).setVisible(row == 0);
    }
}

// The id must be that of a built-in toolbar: for another one the search ends past the table, and
// there is nothing to read.
const std::vector<CommandId>& Toolbars::DefaultButtons(CommandId id)
{
    return std::ranges::find(BuiltInToolbars(), id, &BuiltInToolbar::id)->buttons;
}

std::vector<CommandId> Toolbars::Buttons(CommandId id) const
{
    // A missing entry means that the user has changed nothing. An entry that is there but empty
    // means a toolbar without buttons, and must not bring back the defaults.
    if (!IsUserToolbar(id) && !HasProfileEntry(SectionOf(id), kButtonsEntry))
        return DefaultButtons(id);
    std::vector<CommandId> buttons;
    for (const QString& number : GetProfileString(SectionOf(id), kButtonsEntry).split(u' ', Qt::SkipEmptyParts)) {
        // A number without a command name is dropped and the others are kept, so one unknown id
        // does not spoil the list. Separators are let through before the name is looked up.
        if (const CommandId button = number.toInt(); button == kSeparator || !CommandName(button).isEmpty())
            buttons.push_back(button);
    }
    return buttons;
}

void Toolbars::SetButtons(CommandId id, const std::vector<CommandId>& buttons)
{
    QStringList numbers;
    for (const CommandId button : buttons)
        numbers.append(QString::number(button));
    // Must come before Fill, which reads the list back from the settings through Buttons.
    WriteProfileString(SectionOf(id), kButtonsEntry, numbers.join(u' '));
    Fill(id);
}

// Removes the entry instead of storing the defaults, so that a built-in toolbar follows the table
// again.
void Toolbars::ResetButtons(CommandId id)
{
    DeleteProfileEntry(SectionOf(id), kButtonsEntry);
    Fill(id);
}

bool Toolbars::IsUserToolbar(CommandId id)
{
    return id >= kFirstUserToolbar && id <= kLastUserToolbar;
}

// Takes the lowest free id: with 33397 and 33399 in use, the new toolbar gets 33398.
CommandId Toolbars::AddUserToolbar(const QString& name)
{
    for (CommandId id = kFirstUserToolbar; id <= kLastUserToolbar; ++id) {
        if (m_bars.contains(id))
            continue;
        CreateBar(id, name);
        // CreateBar only sets the title; this call also stores the name, without which the toolbar
        // would be missing in the next run.
        RenameUserToolbar(id, name);
        m_window.addToolBar(&Bar(id));
        Bar(id).show();
        return id;
    }
    return kNoCommand;
}

void Toolbars::RenameUserToolbar(CommandId id, const QString& name)
{
    Bar(id).setWindowTitle(name);
    WriteProfileString(SectionOf(id), kNameEntry, name);
}

// The id must have a toolbar, as an empty node has no mapped value. Deleting the bar also takes it
// out of the window. With its section gone the id is free for AddUserToolbar, and its toggle
// command stays, disabled.
void Toolbars::RemoveUserToolbar(CommandId id)
{
    delete m_bars.extract(id).mapped();
    DeleteProfileSection(SectionOf(id));
}

} // namespace zanvo
