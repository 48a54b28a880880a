/*
 * Builds a modal dialog of three pages that edit the toolbars, the shortcut keys and the user's
 * own tools. No page keeps a pending state to confirm or cancel: each edit goes straight to the
 * toolbars, the key map or the stored tools, and the page then lists the result anew where needed.
 * That is why the dialog has just a Close button. The toolbar page works by position, so its lists
 * have to stay in step with what Toolbars returns.
 */
#include "app/customize/CustomizeDialog.h"

#include "app/customize/KeyMap.h"
#include "app/customize/UserTools.h"
#include "app/frame/Toolbars.h"
#include "framework/commands/CommandRegistry.h"
#include "framework/dialogs/Dialog.h"
#include "framework/look/Icons.h"
#include "platform/Prompts.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_CUSTOMIZE_TITLE, 0, "Customize");
ZANVO_TEXT(IDS_PAGE_TOOLBARS, 0, "Toolbars");
ZANVO_TEXT(IDS_PAGE_KEYBOARD, 0, "Keyboard");
ZANVO_TEXT(IDS_PAGE_TOOLS, 0, "Tools");
ZANVO_TEXT(IDS_HEADING_BUTTONS, 0, "Buttons");
ZANVO_TEXT(IDS_HEADING_COMMANDS, 0, "Commands");
ZANVO_TEXT(IDS_BUTTON_NEW, 0, "&New");
ZANVO_TEXT(IDS_BUTTON_DELETE, 0, "&Delete");
ZANVO_TEXT(IDS_BUTTON_RESET, 0, "Re&set");
ZANVO_TEXT(IDS_BUTTON_RESET_ALL, 0, "Re&set All");
ZANVO_TEXT(IDS_BUTTON_ADD, 0, "&Add");
ZANVO_TEXT(IDS_BUTTON_ADD_SEPARATOR, 0, "Add Se&parator");
ZANVO_TEXT(IDS_BUTTON_REMOVE, 0, "&Remove");
ZANVO_TEXT(IDS_BUTTON_UP, 0, "&Up");
ZANVO_TEXT(IDS_BUTTON_DOWN, 0, "Do&wn");
ZANVO_TEXT(IDS_BUTTON_ASSIGN, 0, "&Assign");
ZANVO_TEXT(IDS_NEW_TOOLBAR_NAME, 0, "New Toolbar");
ZANVO_TEXT(IDS_TOO_MANY_TOOLBARS, 0, "No more toolbars can be added.");
ZANVO_TEXT(IDS_NEW_SHORTCUT_KEY, 0, "New shortcut key");
ZANVO_TEXT(IDS_KEY_IS_TAKEN, 0, "%1 is assigned to %2.\nDo you want to reassign it?");
ZANVO_TEXT(IDS_CONFIRM_RESET_KEYS, 0, "All your changes to the keys will be lost.\nDo you wish to continue?");
ZANVO_TEXT(IDS_TOOL_CAPTION, 0, "Menu text");
ZANVO_TEXT(IDS_TOOL_PROGRAM, 0, "Command");
ZANVO_TEXT(IDS_TOOL_ARGUMENTS, 0, "Arguments");
ZANVO_TEXT(IDS_TOOL_FOLDER, 0, "Initial folder");

constexpr QSize kPageSize(780, 400);

// Dialog buttons are auto-default in Qt, so without setAutoDefault(false) the Enter key could
// press one of them while the user is typing in a field or a cell.
QPushButton* AddButton(QBoxLayout& row, const QString& text, std::function<void()> run)
{
    auto* button = new QPushButton(text);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, std::move(run));
    row.addWidget(button);
    return button;
}

// Adds a column of a heading and a list; answers the row for its buttons.
QBoxLayout& AddColumn(QBoxLayout& columns, const QString& heading, QWidget* list)
{
    // Nothing here has a parent yet; the widgets get one through the layout of the page, and the
    // returned row belongs to its column.
    auto* column = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    column->addWidget(new QLabel(heading));
    column->addWidget(list);
    column->addLayout(buttons);
    columns.addLayout(column, 1);
    return *buttons;
}

// Three columns: the toolbars, the buttons of the current toolbar, and the commands that can be
// added. A row number in the first list is an index into Ids(), and one in the second is an index
// into Buttons(Current()), separators included.
class ToolbarsPage : public QWidget {
public:
    explicit ToolbarsPage(Toolbars& toolbars) : m_toolbars(toolbars)
    {
        auto* columns = new QHBoxLayout(this);
        QBoxLayout& bars = AddColumn(*columns, IDS_PAGE_TOOLBARS, m_bars);
        AddButton(bars, IDS_BUTTON_NEW, [this] { NewToolbar(); });
        m_delete = AddButton(bars, IDS_BUTTON_DELETE, [this] {
            m_toolbars.RemoveUserToolbar(Current());
            ListBars(0);
        });
        AddButton(bars, IDS_BUTTON_RESET, [this] {
            m_toolbars.ResetButtons(Current());
            ListButtons(0);
        });
        QBoxLayout& buttons = AddColumn(*columns, IDS_HEADING_BUTTONS, m_buttons);
        AddButton(buttons, IDS_BUTTON_UP, [this] { MoveButton(-1); });
        AddButton(buttons, IDS_BUTTON_DOWN, [this] { MoveButton(1); });
        AddButton(buttons, IDS_BUTTON_REMOVE, [this] { RemoveButton(); });
        QBoxLayout& commands = AddColumn(*columns, IDS_HEADING_COMMANDS, m_commands);
        AddButton(commands, IDS_BUTTON_ADD, [this] { InsertButton(m_commands->CurrentCommand()); });
        AddButton(commands, IDS_BUTTON_ADD_SEPARATOR, [this] { InsertButton(kSeparator); });

        m_buttons->setIconSize({kIconSize, kIconSize});
        connect(m_bars, &QListWidget::currentRowChanged, this, [this] { ListButtons(0); });
        connect(m_bars, &QListWidget::itemChanged, this, &ToolbarsPage::OnBarChanged);
        // Comes last because it ends in ListButtons, which uses m_delete.
        ListBars(0);
    }

private:
    // The current row is -1 while no row is selected, which counts here as the first toolbar. At
    // least one toolbar has to exist, or at() throws.
    CommandId Current() const { return m_toolbars.Ids().at(std::max(0, m_bars->currentRow())); }

    void ListBars(int currentRow)
    {
        // Each item is in the list before its tick and flags are set, so without the blocker
        // OnBarChanged would run on half-built rows. The blocker also silences the change of row,
        // hence the direct call of ListButtons at the end.
        const QSignalBlocker quiet(m_bars);
        m_bars->clear();
        for (const CommandId id : m_toolbars.Ids()) {
            auto* item = new QListWidgetItem(m_toolbars.Bar(id).windowTitle(), m_bars);
            // A bar also counts as not visible while its window is hidden; isHidden tells whether
            // the bar itself was switched off.
            item->setCheckState(m_toolbars.Bar(id).isHidden() ? Qt::Unchecked : Qt::Checked);
            item->setFlags(item->flags().setFlag(Qt::ItemIsEditable, Toolbars::IsUserToolbar(id)));
        }
        m_bars->setCurrentRow(currentRow);
        ListButtons(0);
    }

    // The signal does not say whether the tick or the text has changed, so both are applied. An
    // empty text leaves the toolbar's name as it was.
    void OnBarChanged(const QListWidgetItem* item)
    {
        const CommandId id = m_toolbars.Ids().at(m_bars->row(item));
        m_toolbars.Bar(id).setVisible(item->checkState() == Qt::Checked);
        if (Toolbars::IsUserToolbar(id) && !item->text().isEmpty())
            m_toolbars.RenameUserToolbar(id, item->text());
    }

    void NewToolbar()
    {
        const CommandId id = m_toolbars.AddUserToolbar(IDS_NEW_TOOLBAR_NAME);
        if (id == kNoCommand) {
            ShowWarning(IDS_TOO_MANY_TOOLBARS);
            return;
        }
        // The new toolbar is looked up by its id, so nothing depends on where Ids() puts it. Its
        // row has to be current before the name can be edited; the finished edit arrives in
        // OnBarChanged.
        const std::vector<CommandId> ids = m_toolbars.Ids();
        ListBars(static_cast<int>(std::ranges::find(ids, id) - ids.begin()));
        m_bars->editItem(m_bars->currentItem());
    }

    void ListButtons(int currentRow)
    {
        m_buttons->clear();
        for (const CommandId id : m_toolbars.Buttons(Current()))
            new QListWidgetItem(Icon(Commands().Info(id).icon), id == kSeparator ? u"———"_qs : CommandName(id),
                                m_buttons);
        // Clamped for the case that the last button was removed: with three buttons and row 2
        // removed, two are left and row 1 becomes current. An empty list gives -1, which selects
        // nothing.
        m_buttons->setCurrentRow(std::min(currentRow, m_buttons->count() - 1));
        m_delete->setEnabled(Toolbars::IsUserToolbar(Current()));
    }

    void SetButtons(const std::vector<CommandId>& buttons, int currentRow)
    {
        m_toolbars.SetButtons(Current(), buttons);
        ListButtons(currentRow);
    }

    // Inserts after the current button and makes the new one current, so repeated additions line
    // up in order: with row 2 current, the next two go to 3 and 4. In an empty list the row is -1
    // and the button goes to 0. Separators may repeat, while a command appears once in a toolbar.
    void InsertButton(CommandId id)
    {
        std::vector<CommandId> buttons = m_toolbars.Buttons(Current());
        if (id != kSeparator && std::ranges::count(buttons, id) > 0)
            return;
        const int row = m_buttons->currentRow() + 1;
        buttons.insert(buttons.begin() + row, id);
        SetButtons(buttons, row);
    }

    void RemoveButton()
    {
        std::vector<CommandId> buttons = m_toolbars.Buttons(Current());
        if (const int row = m_buttons->currentRow(); row >= 0) {
            buttons.erase(buttons.begin() + row);
            SetButtons(buttons, row);
        }
    }

    void MoveButton(int step)
    {
        std::vector<CommandId> buttons = m_toolbars.Buttons(Current());
        // item() returns null beyond either end, which stops the first button from moving up and
        // the last one from moving down. The test for row is needed as well, since -1 + 1 would
        // find the first item.
        if (const int row = m_buttons->currentRow(); row >= 0 && m_buttons->item(row + step)) {
            std::swap(buttons[row], buttons[row + step]);
            SetButtons(buttons, row + step);
        }
    }

    Toolbars& m_toolbars;
    QListWidget* m_bars = new QListWidget;
    QListWidget* m_buttons = new QListWidget;
    CommandBrowser* m_commands = new CommandBrowser(false);
    QPushButton* m_delete = nullptr;
};

// Assigns keys to the command that is selected in the browser. After each change the key column is
// refreshed in place, which keeps the selection.
class KeyboardPage : public QWidget {
public:
    KeyboardPage()
    {
        auto* label = new QLabel(IDS_NEW_SHORTCUT_KEY);
        label->setBuddy(m_key);
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(m_key, 1);
        QPushButton* assign = AddButton(*row, IDS_BUTTON_ASSIGN, [this] { Assign(); });
        AddButton(*row, IDS_BUTTON_REMOVE, [this] {
            RemoveKeys(m_commands->CurrentCommand());
            m_commands->UpdateKeys();
        });
        AddButton(*row, IDS_BUTTON_RESET_ALL, [this] {
            if (AskYesNo(IDS_CONFIRM_RESET_KEYS, Answer::No))
                ResetKeyMap();
            m_commands->UpdateKeys();
        });
        // The field starts empty and sends no signal until it changes, so the button is disabled
        // by hand. Assign relies on this to find a key in the field.
        assign->setEnabled(false);
        connect(m_key, &QKeySequenceEdit::keySequenceChanged, assign,
                [assign](const QKeySequence& key) { assign->setEnabled(!key.isEmpty()); });

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_commands);
        layout->addLayout(row);
    }

private:
    void Assign()
    {
        // The field goes on recording, but a command has one key.
        const QKeySequence key(m_key->keySequence()[0]);
        // Asks only when another command would lose the key. AssignKey takes it from that command
        // by itself, and a refusal changes nothing but clears the field.
        const CommandId owner = CommandWithKey(key);
        if (owner == kNoCommand || owner == m_commands->CurrentCommand() ||
            AskYesNo(IDS_KEY_IS_TAKEN(key.toString(QKeySequence::NativeText), CommandName(owner))))
            AssignKey(m_commands->CurrentCommand(), key);
        m_key->clear();
        m_commands->UpdateKeys();
    }

    CommandBrowser* m_commands = new CommandBrowser(true);
    QKeySequenceEdit* m_key = new QKeySequenceEdit;
};

// One row for each place in the menu; a row without a command is not listed there.
class UserToolsPage : public QTableWidget {
public:
    UserToolsPage() : QTableWidget(kMaxUserTools, std::size(kColumns))
    {
        setHorizontalHeaderLabels({IDS_TOOL_CAPTION, IDS_TOOL_PROGRAM, IDS_TOOL_ARGUMENTS, IDS_TOOL_FOLDER});
        horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // Fewer tools may be stored than the table has rows; the padding gives each row an entry
        // to read and write.
        m_tools.resize(kMaxUserTools);
        for (int row = 0; row < rowCount(); ++row) {
            for (int column = 0; column < columnCount(); ++column)
                setItem(row, column, new QTableWidgetItem(m_tools[row].*kColumns[column]));
        }
        // Connected after the cells are filled, so that building the table stores nothing. Each
        // later edit writes the whole list, blank rows included.
        connect(this, &QTableWidget::itemChanged, this, [this](const QTableWidgetItem* item) {
            m_tools[item->row()].*kColumns[item->column()] = item->text().trimmed();
            SaveUserTools(m_tools);
        });
    }

private:
    // Maps a column to its field; the order has to match the header labels.
    static constexpr QString UserTool::*kColumns[] = {&UserTool::caption, &UserTool::program, &UserTool::arguments,
                                                      &UserTool::folder};

    std::vector<UserTool> m_tools = LoadUserTools();
};

} // namespace

void ShowCustomizeDialog(Toolbars& toolbars, QWidget* parent)
{
    CXDialog dialog(IDS_CUSTOMIZE_TITLE, parent, QDialogButtonBox::Close);
    auto* pages = new QTabWidget;
    pages->addTab(new ToolbarsPage(toolbars), IDS_PAGE_TOOLBARS);
    pages->addTab(new KeyboardPage, IDS_PAGE_KEYBOARD);
    pages->addTab(new UserToolsPage, IDS_PAGE_TOOLS);
    pages->setMinimumSize(kPageSize);
    dialog.AddWidget(pages);
    dialog.SetResizable();
    dialog.DoModal();
}

} // namespace zanvo
