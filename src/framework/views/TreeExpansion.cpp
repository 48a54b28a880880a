/*
 * Stores which folders of a tree are open, puts that state back, and runs the menu commands that
 * fold and unfold. RestoreExpansionStates sets the settings id and replays the stored paths; after
 * that, user toggles and SetItemExpanded write the whole set again through SaveExpansionStates.
 * Both directions share m_expandingQuietly: while it is set, nothing is saved and OnExpandedByUser
 * returns at once.
 */
#include "framework/views/Tree.h"

#include "framework/commands/Menus.h"
#include "platform/Archive.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <QMenu>
#include <QScopedValueRollback>

namespace zanvo {

namespace {

// The part before the newline becomes the menu label and the rest the status tip; a tab in the
// label sets off the shortcut shown beside it.
ZANVO_TEXT(IDS_TREE_COLLAPSE_ALL, 0, "&Collapse All\nCollapse all items in this tree");
ZANVO_TEXT(IDS_TREE_EXPAND_ALL, 0, "&Expand All\nExpand all items in this tree");
ZANVO_TEXT(IDS_TREE_COLLAPSE_OTHERS, 0,
           "C&ollapse All Others\nCollapse all other items in this tree and expand this one");
ZANVO_TEXT(IDS_TREE_EXPAND_OTHERS, 0, "E&xpand All Others\nExpand all other items in this tree and collapse this one");
ZANVO_TEXT(IDS_TREE_RELOAD, 0, "Re&load\tF5\nReload the contents of this tree");

constexpr QStringView kExpansionSection = u"ExpStates";
constexpr QChar kLabelEnd = u'\r';

QString FirstVisibleEntry(int settingsId)
{
    return QStringLiteral("%1-first").arg(settingsId);
}

// A path is the labels from the top level down, each followed by kLabelEnd.
void CollectExpansionStates(const QTreeWidgetItem& parent, const QString& parentPath, QStringList& paths)
{
    for (int i = 0; i < parent.childCount(); ++i) {
        const QTreeWidgetItem& item = *parent.child(i);
        if (item.childCount() == 0 || !item.isExpanded())
            continue;
        const QString path = item.text(0).isEmpty() ? QString() : parentPath + item.text(0) + kLabelEnd;
        paths.append(path);
        CollectExpansionStates(item, path, paths);
    }
}

// Reads the layout that SaveExpansionStates writes, a count and then that many strings. A failed
// read drops the paths read so far and gives nullopt, which is not the same as an empty list: the
// caller leaves the tree alone for nullopt but collapses it for an empty list.
std::optional<QStringList> LoadPaths(int settingsId)
{
    try {
        CArchive ar(GetProfileBinary(kExpansionSection, QString::number(settingsId)));
        QStringList paths;
        for (uint32_t count = ar.ReadDword(); count > 0; --count)
            paths.append(ar.ReadString());
        return paths;
    } catch (const CArchiveException&) {
        return std::nullopt;
    }
}

QTreeWidgetItem* FindByPath(QTreeWidgetItem* item, const QString& path)
{
    for (const QString& label : path.split(kLabelEnd, Qt::SkipEmptyParts)) {
        int index = 0;
        // Among siblings with equal labels the first one is taken. Without a match, index ends at
        // childCount(), for which child() returns null.
        while (index < item->childCount() && item->child(index)->text(0) != label)
            ++index;
        item = item->child(index);
        if (!item)
            return nullptr;
    }
    return item;
}

} // namespace

void CXTree::SetItemExpanded(Item* item, bool expanded)
{
    if (!item || !AllowsExpandCollapse())
        return;
    {
        // The inner scope clears the flag before the save below, which would otherwise do nothing.
        // If a caller had already set the flag, it stays set and nothing is saved.
        const QScopedValueRollback quiet(m_expandingQuietly, true);
        item->setExpanded(expanded);
    }
    SaveExpansionStates();
}

void CXTree::ExpandAll()
{
    const QScopedValueRollback quiet(m_expandingQuietly, true);
    expandAll();
}

void CXTree::OnExpandedByUser(Item* item, bool expanded)
{
    if (m_expandingQuietly || !AllowsExpandCollapse())
        return;
    // Saving comes before the m_dirty test, so the new state is kept even when OnItemExpanded is
    // skipped.
    SaveExpansionStates();
    if (!m_dirty) {
        const auto batch = Host().BeginUpdate(ExpandChangesDocument());
        OnItemExpanded(item, expanded);
    }
}

void CXTree::SaveExpansionStates()
{
    if (!m_expansionSettingsId || m_expandingQuietly)
        return;
    QStringList paths;
    CollectExpansionStates(*invisibleRootItem(), {}, paths);
    CArchive ar;
    ar.WriteDword(static_cast<uint32_t>(paths.size()));
    for (const QString& path : paths)
        ar.WriteString(path);
    WriteProfileBinary(kExpansionSection, QString::number(*m_expansionSettingsId), ar.Data());
    SaveFirstVisibleLabel();
}

void CXTree::SaveFirstVisibleLabel()
{
    if (!m_expansionSettingsId || m_expandingQuietly)
        return;
    // Only the label of the top row is kept, not its path, so the restore stops at the first
    // visible row with that label.
    const Item* first = itemAt(0, 0);
    WriteProfileString(kExpansionSection, FirstVisibleEntry(*m_expansionSettingsId),
                       first ? first->text(0) : QString());
}

void CXTree::AddFoldMenuItems(QMenu& menu, const Item* hit)
{
    const bool isFolder = hit && hit->childCount();
    const auto add = [&menu](int id, const ResString& text, bool enabled) {
        QAction* action = AddMenuItem(menu, id, text.Text().section(u'\n', 0, 0));
        action->setStatusTip(text.Text().section(u'\n', 1));
        action->setEnabled(enabled);
    };
    add(kTreeCollapseAll, IDS_TREE_COLLAPSE_ALL, true);
    add(kTreeExpandAll, IDS_TREE_EXPAND_ALL, true);
    add(kTreeCollapseOthers, IDS_TREE_COLLAPSE_OTHERS, isFolder);
    add(kTreeExpandOthers, IDS_TREE_EXPAND_OTHERS, isFolder);
    menu.addSeparator();
    add(kTreeReload, IDS_TREE_RELOAD, true);
}

// Returns false for a command it does not run. That includes kTreeReload, which AddFoldMenuItems
// also offers, so the caller has to handle it.
bool CXTree::RunFoldCommand(int choice, Item* hit)
{
    switch (choice) {
    case kTreeCollapseAll: ExpandFolders(hit, false, false); return true;
    case kTreeExpandAll: ExpandFolders(hit, true, false); return true;
    case kTreeCollapseOthers: ExpandFolders(hit, false, true); return true;
    case kTreeExpandOthers: ExpandFolders(hit, true, true); return true;
    default: return false;
    }
}

void CXTree::ExpandFolders(Item* hit, bool expanded, bool others)
{
    for (Item* each = GetNextItemInTree(nullptr); each; each = GetNextItemInTree(each)) {
        // With others set, hit gets the opposite state: "Collapse All Others" passes expanded as
        // false and so opens hit. Without others, hit plays no part and may be null.
        if (each->childCount() && !(others && IsItemInside(hit, each)))
            SetItemExpanded(each, each == hit && others ? !expanded : expanded);
    }
}

void CXTree::RestoreExpansionStates(int settingsId, bool remember)
{
    // Set before loading, so later changes are saved even if nothing was stored yet. Without
    // remember, saving stops altogether.
    m_expansionSettingsId = remember ? std::optional(settingsId) : std::nullopt;
    const std::optional<QStringList> paths = LoadPaths(settingsId);
    if (!paths)
        return;
    const QScopedValueRollback quiet(m_expandingQuietly, true);
    // Starting from a collapsed tree leaves open just the folders that are listed. Paths whose
    // items have gone or have no children now are passed over.
    collapseAll();
    for (const QString& path : *paths) {
        if (Item* item = FindByPath(invisibleRootItem(), path); item && item->childCount() > 0)
            item->setExpanded(true);
    }

    const QString firstLabel = GetProfileString(kExpansionSection, FirstVisibleEntry(settingsId));
    // itemBelow steps through visible rows, so this search has to follow the expansion above.
    Item* first = topLevelItem(0);
    while (first && first->text(0) != firstLabel)
        first = itemBelow(first);
    if (first) {
        scrollToItem(first, PositionAtTop);
        m_restoreScroll = false;
    }
}

} // namespace zanvo
