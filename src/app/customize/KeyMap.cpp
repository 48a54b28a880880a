/*
 * Keeps the user's shortcut keys in the settings and puts them on the actions of the commands.
 * KeysOf is the one place that decides between stored and default keys, and searching, assigning
 * and displaying all go through it. Changes to single commands pass through SetKeys, which updates
 * the settings and the live action together. CommandBrowser lists the commands by category for
 * both the keyboard map and the customize dialog.
 */
#include "app/customize/KeyMap.h"

#include "app/frame/MainMenus.h"
#include "framework/commands/CommandRegistry.h"
#include "framework/dialogs/Dialog.h"
#include "framework/look/Icons.h"
#include "platform/Settings.h"

#include <QAction>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTreeWidget>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_KEY_MAP_TITLE, 0, "Keyboard Map");
ZANVO_TEXT(IDS_KEY_MAP_CATEGORY, 0, "Category");
ZANVO_TEXT(IDS_KEY_MAP_COMMAND, 0, "Command");
ZANVO_TEXT(IDS_KEY_MAP_KEYS, 0, "Keys");
ZANVO_TEXT(IDS_KEY_MAP_DESCRIPTION, 0, "Description");
ZANVO_TEXT(IDS_KEY_MAP_COPY, 0, "&Copy");

constexpr QStringView kKeysSection = u"Keyboard";
constexpr QSize kKeyMapSize(760, 380);
enum Column { kNameColumn, kKeysColumn, kDescriptionColumn };

void SetKeys(CommandId id, const QList<QKeySequence>& keys)
{
    QStringList texts;
    for (const QKeySequence& key : keys)
        texts.append(key.toString());
    // Written even when the list is empty: an existing entry, though blank, tells KeysOf that the
    // user wants no key, where a missing one would bring the defaults back.
    WriteProfileString(kKeysSection, QString::number(id), texts.join(u'\t'));
    Commands().Action(id)->setShortcuts(keys);
    Commands().UpdateAction(id);
}

CommandId CommandOfItem(const QTreeWidgetItem* item)
{
    return item ? item->data(kNameColumn, Qt::UserRole).toInt() : kNoCommand;
}

void CopyRows(const QTreeWidget& list)
{
    QString text;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        // Tabs between the columns and a newline after the last let the text be pasted as a table.
        for (const Column column : {kNameColumn, kKeysColumn, kDescriptionColumn})
            text += list.topLevelItem(row)->text(column) + (column == kDescriptionColumn ? u'\n' : u'\t');
    }
    QGuiApplication::clipboard()->setText(text);
}

} // namespace

QList<QKeySequence> KeysOf(CommandId id)
{
    if (!HasProfileEntry(kKeysSection, QString::number(id)))
        return Commands().DefaultKeys(id);
    QList<QKeySequence> keys;
    // SetKeys writes portable text, so it is read back as such, whatever the platform shows to the
    // user. A blank entry yields an empty list here.
    for (const QString& text : GetProfileString(kKeysSection, QString::number(id)).split(u'\t', Qt::SkipEmptyParts))
        keys.append(QKeySequence(text, QKeySequence::PortableText));
    return keys;
}

CommandId CommandWithKey(const QKeySequence& key)
{
    const std::vector<CommandId> ids = Commands().DeclaredCommands();
    const auto found = std::ranges::find_if(ids, [&key](CommandId id) { return KeysOf(id).contains(key); });
    return found == ids.end() ? kNoCommand : *found;
}

void AssignKey(CommandId id, const QKeySequence& key)
{
    // The key is taken away before KeysOf(id) is read again, so reassigning a command's own key
    // does not double it: Ctrl+A, Ctrl+B with Ctrl+A assigned becomes Ctrl+B, Ctrl+A.
    if (const CommandId owner = CommandWithKey(key); owner != kNoCommand) {
        QList<QKeySequence> kept = KeysOf(owner);
        kept.removeAll(key);
        SetKeys(owner, kept);
    }
    SetKeys(id, KeysOf(id) << key);
}

void RemoveKeys(CommandId id)
{
    SetKeys(id, {});
}

void ResetKeyMap()
{
    // With the entries gone KeysOf answers the defaults, which then have to be put on the actions.
    DeleteProfileSection(kKeysSection);
    ApplyKeyMap();
}

void ApplyKeyMap()
{
    for (const CommandId id : Commands().DeclaredCommands())
        Commands().Action(id)->setShortcuts(KeysOf(id));
}

QString KeysText(CommandId id)
{
    QStringList texts;
    for (const QKeySequence& key : KeysOf(id))
        texts.append(key.toString(QKeySequence::NativeText).replace(u"Return"_qs, u"Enter"_qs));
    // Qt tells the two Enter keys apart as Return and Enter. Once renamed they read the same, so a
    // command with both shows Enter once.
    texts.removeDuplicates();
    return texts.join(u", "_qs);
}

CommandBrowser::CommandBrowser(bool showDetails) : m_list(new QTreeWidget)
{
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({IDS_KEY_MAP_COMMAND, IDS_KEY_MAP_KEYS, IDS_KEY_MAP_DESCRIPTION});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->setHeaderHidden(!showDetails);
    m_list->setColumnHidden(kKeysColumn, !showDetails);
    m_list->setColumnHidden(kDescriptionColumn, !showDetails);

    auto* categories = new QComboBox;
    categories->setToolTip(IDS_KEY_MAP_CATEGORY);
    const std::vector<CommandCategory> all = CommandCategories();
    // Connected before the categories are added: the first addItem makes index 0 current, and that
    // signal fills the list. The categories are captured by value because they are needed after
    // the constructor ends.
    connect(categories, &QComboBox::currentIndexChanged, this, [this, all](int index) {
        QPixmap blank(kIconSize, kIconSize);
        blank.fill(Qt::transparent);
        m_list->clear();
        for (const CommandId id : all.at(index).commands) {
            auto* item = new QTreeWidgetItem(m_list, {CommandName(id), KeysText(id), CommandPrompt(id)});
            const QIcon icon = Icon(Commands().Info(id).icon);
            // A transparent icon of the same size keeps the names aligned.
            item->setIcon(kNameColumn, icon.isNull() ? QIcon(blank) : icon);
            item->setData(kNameColumn, Qt::UserRole, id);
        }
        // An empty category has no item 0, which leaves no current item, and CurrentCommand then
        // answers kNoCommand.
        m_list->setCurrentItem(m_list->topLevelItem(0));
    });
    for (const CommandCategory& category : all)
        categories->addItem(category.name);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(categories, 0, showDetails ? Qt::AlignLeft : Qt::Alignment());
    layout->addWidget(m_list);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

CommandId CommandBrowser::CurrentCommand() const
{
    return CommandOfItem(m_list->currentItem());
}

void CommandBrowser::UpdateKeys()
{
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        m_list->topLevelItem(row)->setText(kKeysColumn, KeysText(CommandOfItem(m_list->topLevelItem(row))));
}

void ShowKeyMapDialog(QWidget* parent)
{
    CXDialog dialog(IDS_KEY_MAP_TITLE, parent, QDialogButtonBox::Close);
    auto* browser = new CommandBrowser(true);
    browser->setMinimumSize(kKeyMapSize);
    dialog.AddWidget(browser);
    dialog.AddButton(IDS_KEY_MAP_COPY, [browser] { CopyRows(browser->List()); });
    dialog.SetResizable();
    dialog.DoModal();
}

} // namespace zanvo
