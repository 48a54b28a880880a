/*
 * Shows the add-effect menu and the folder of presets as one tree, and gives the movie's selection
 * the effect of the entry that is clicked. Populate walks the menu, puts the scanned presets where
 * the placeholder stands and stores a command or a file path on each entry; GetCommand turns that
 * back into a command, which AddEntry runs. The scan is shared through CEffectObjTree::Instance(),
 * whose listener refreshes the tree. The page enables the tree only while the edited object can
 * take an effect, and refills it then if it is dirty.
 */
#include "panels/effects/EffectsBrowser.h"

#include "effects/AddEffects.h"
#include "effects/EffectCommands.h"
#include "effects/EffectObj.h"
#include "effects/EffectPresets.h"
#include "framework/commands/CommandRegistry.h"
#include "framework/commands/Menus.h"
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/effects/EffectMenus.h"
#include "stage/workspace/Panels.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>

#include <algorithm>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_EFFECTS_BROWSER_TITLE, 7505, "Effects");
ZANVO_TEXT(IDS_EFFECTS_FOLDER_ITEM, 7343, "Effects folder");
ZANVO_TEXT(IDS_BROWSER_REPLACE, 0, "&Replace\nReplaces the selected event in the timeline");
ZANVO_TEXT(IDS_BROWSER_INSERT, 0, "&Insert\nInserts the selected event at the timeline's current frame");

// The choices of the context menu.
enum BrowserChoice : CommandId {
    kBrowserReplace = 33571,
    kBrowserInsert = 33572,
};

// Where the tree keeps its expanded folders.
constexpr int kExpansionSettingsId = 5909;
// An entry carries one of the two: the command for an item of the menu, the path for a preset
// file. The path's command is looked up only when GetCommand is asked for it.
constexpr int kCommandRole = Qt::UserRole + 1;
constexpr int kPathRole = Qt::UserRole + 2;

const bool kRegistered = RegisterPanel<CEffectsBrowserPage>(PanelId::EffectsBrowser);

QString MenuItemText(const MenuItem& item)
{
    // A doubled ampersand stands for a real one, so it is parked as \x01 while the single ones,
    // which mark access keys, are removed. "&Fade && Blur" becomes "Fade & Blur".
    QString text = item.text.isEmpty() ? CommandCaption(item.id) : item.text;
    return text.replace(u"&&"_qs, u"\x01"_qs).remove(u'&').replace(u'\x01', u'&');
}

// An item whose text holds its caption and, on a second line, its prompt.
QAction* AddPromptedItem(QMenu& menu, CommandId id, const QString& text, bool enabled)
{
    QAction* action = AddMenuItem(menu, id, text.section(u'\n', 0, 0));
    action->setStatusTip(text.section(u'\n', 1));
    action->setEnabled(enabled);
    return action;
}

// Null without a movie as well as without a selected object, so callers check just the result.
CSymbolObj* CurrentObject()
{
    CDocObj* movie = PanelContext::GetDocObj();
    return movie ? movie->GetCurrentSymbol() : nullptr;
}

bool HasCurrentEffect()
{
    const CSymbolObj* current = CurrentObject();
    return current && current->GetCurrentEffect();
}

} // namespace

CEffectsTree::CEffectsTree()
{
    setHeaderHidden(true);
    OnPrePaint();
    // The callback uses this tree, so the handle that AddListener returns is kept as a member for
    // as long as the tree lives.
    m_listener = CEffectObjTree::Instance().AddListener([this] {
        SetDirty(true);
        RefreshNow();
    });
    SetDirty(true);
}

bool CEffectsTree::IsDirty() const
{
    // The folder shown is empty until Populate has run for the first time, which makes a new tree
    // dirty whatever the base class says.
    return CXTree::IsDirty() || m_folderShown.isEmpty() || m_folderShown != GetPresetRootFolder(false) ||
           !topLevelItemCount();
}

void CEffectsTree::Reload()
{
    // Populate calls LoadIfEmpty, so the shared scan must be emptied first for the folder to be
    // read again.
    CEffectObjTree::Instance().Clear();
    SetDirty(true);
    RefreshNow();
}

void CEffectsTree::Populate()
{
    m_folderShown = GetPresetRootFolder(true);
    CEffectObjTree::Instance().LoadIfEmpty(m_folderShown);
    const ScannedFolder& presets = CEffectObjTree::Instance().GetRoot();

    const std::function<void(Item*, const ScannedFolder&)> insertFolder = [&](Item* parent,
                                                                              const ScannedFolder& folder) {
        for (const ScannedFolder& subfolder : folder.subfolders)
            insertFolder(InsertPlainItem(parent, subfolder.name, {}, {.bold = true}), subfolder);
        for (const CFileSpec& file : folder.files)
            InsertPlainItem(parent, file.GetName(), {}, {})->setData(0, kPathRole, file.GetPath());
    };
    // Presets lying directly in the root folder get an "Effects folder" item around them. Without
    // such files the subfolders go in at the top level: a root with just the folders A and B shows
    // A and B, but with a file x beside them it shows "Effects folder" holding A, B and x.
    const auto insertPresets = [&] {
        if (presets.files.empty()) {
            insertFolder(nullptr, presets);
            return;
        }
        insertFolder(InsertPlainItem(nullptr, IDS_EFFECTS_FOLDER_ITEM, {}, {.bold = true}), presets);
    };
    const std::function<void(Item*, const MenuItems&)> insertMenu = [&](Item* parent, const MenuItems& items) {
        for (const MenuItem& item : items) {
            if (item.id == ID_PRESET_EFFECTS_PLACEHOLDER)
                insertPresets();
            else if (!item.children.empty())
                insertMenu(InsertPlainItem(parent, MenuItemText(item), {}, {.bold = true}), item.children);
            else if (item.id != kSeparator)
                InsertPlainItem(parent, MenuItemText(item), {}, {})->setData(0, kCommandRole, item.id);
        }
    };
    insertMenu(nullptr, GetEffectsMenu(nullptr));
    // The folders come in closed; those that the user had open open again.
    RestoreExpansionStates(kExpansionSettingsId);
}

// An empty folder has no children either, but it carries neither path nor command, so the missing
// data reads as 0. A negative answer for a path is raised to 0 too, which lets callers test for
// zero alone.
int CEffectsTree::GetCommand(const Item* item)
{
    if (!item || item->childCount())
        return 0;
    if (const QString path = item->data(0, kPathRole).toString(); !path.isEmpty())
        return std::max(CEffectObjTree::Instance().GetFileTreeCommandId(path), 0);
    return item->data(0, kCommandRole).toInt();
}

bool CEffectsTree::AddEntry(const Item* item, bool insert)
{
    const int command = GetCommand(item);
    CDocObj* movie = PanelContext::GetDocObj();
    if (!command || !movie)
        return false;
    // The new effect takes the place of the one that is selected.
    const CSymbolObj* current = movie->GetCurrentSymbol();
    const CEffectObj* effect = current ? current->GetCurrentEffect() : nullptr;
    CSceneObj* timeline = current && current->GetParent() ? current->GetParent()->FindTimelineAncestor() : nullptr;
    // When replacing, the timeline first goes to the frame where the old effect starts, before
    // AddEffectToSelection runs. Inserting leaves the current frame alone.
    if (!insert && effect && timeline)
        timeline->SetCurrentFrame(effect->GetStartFrame(), false);
    return AddEffectToSelection(*movie, command, insert || !effect ? ReplaceEffect::Never : ReplaceEffect::Always);
}

// A click is enough to add the effect: it replaces the current effect if there is one and inserts
// otherwise. The click counts as handled even when AddEntry added nothing.
bool CEffectsTree::SelectOnlyFromClick(Item* item, CObject* object)
{
    CXTree::SelectOnlyFromClick(item, object);
    AddEntry(item, !HasCurrentEffect());
    setFocus();
    return true;
}

bool CEffectsTree::AltClick(Item* item, CObject* object)
{
    // The base class's version is called on purpose: this class's own override would add the
    // effect a first time before the insertion below.
    CXTree::SelectOnlyFromClick(item, object);
    AddEntry(item, true);
    setFocus();
    return true;
}

void CEffectsTree::ShowContextMenu(Item* item, QPoint screenPoint)
{
    setFocus();
    // Both commands need a current effect, so Insert is greyed without one although a plain click
    // would still insert.
    const bool isEntry = item && !item->childCount() && HasCurrentEffect();
    // Owned by the tree, so that the prompts of its items reach the status bar.
    QMenu menu(this);
    AddPromptedItem(menu, kBrowserReplace, IDS_BROWSER_REPLACE, isEntry);
    AddPromptedItem(menu, kBrowserInsert, IDS_BROWSER_INSERT, isEntry);
    menu.addSeparator();
    AddFoldMenuItems(menu, item);
    // SelectOnlyItem merely selects; SelectOnlyFromClick would add the effect before anything was
    // chosen from the menu.
    if (item && !item->isSelected())
        SelectOnlyItem(item);
    const CommandId choice = TrackPopupCommandNoUpdate(menu, screenPoint);
    if (RunFoldCommand(choice, item))
        return;
    switch (choice) {
    // Reloading fills the tree anew, so the item must not be used after this.
    case kTreeReload: Reload(); break;
    case kBrowserReplace:
    case kBrowserInsert: AddEntry(item, choice == kBrowserInsert); break;
    default: break;
    }
}

// F5 reloads the tree while it has the focus, ahead of the frame command that the key stands for elsewhere.
bool CEffectsTree::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
        // Accepting the override makes Qt deliver F5 as an ordinary key press instead of a
        // shortcut, and keyPressEvent then reloads.
        event->accept();
        return true;
    }
    return CXTree::event(event);
}

void CEffectsTree::keyPressEvent(QKeyEvent* event)
{
    // With or without modifiers.
    if (event->key() == Qt::Key_F5) {
        Reload();
        return;
    }
    CXTree::keyPressEvent(event);
}

void CEffectsTree::changeEvent(QEvent* event)
{
    CXTree::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        OnPrePaint();
}

void CEffectsTree::OnPrePaint()
{
    // Read from the application, since the tree's own palette already holds the colours set by an
    // earlier call. The same colours go into all three groups, so the selection keeps its look
    // when the window is inactive.
    const QPalette system = QApplication::palette(this);
    QPalette colors = palette();
    const bool enabled = isEnabled();
    const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
    const QColor face = system.color(QPalette::Active, QPalette::Button);
    const QColor grey = system.color(QPalette::Disabled, QPalette::WindowText);
    for (const QPalette::ColorGroup shown : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colors.setColor(shown, QPalette::Highlight, enabled ? system.color(group, QPalette::Highlight) : face);
        colors.setColor(shown, QPalette::HighlightedText,
                        enabled ? system.color(group, QPalette::HighlightedText) : grey);
        colors.setColor(shown, QPalette::Base, enabled ? system.color(group, QPalette::Base) : face);
        colors.setColor(shown, QPalette::Text, enabled ? system.color(group, QPalette::Text) : grey);
    }
    setPalette(colors);
}

CEffectsBrowserPage::CEffectsBrowserPage() : CTextPropPage(IDS_EFFECTS_BROWSER_TITLE), m_tree(new CEffectsTree)
{
    m_tree->setObjectName("effects");
    AddWidget(m_tree);
    layout()->setContentsMargins({});
    m_tree->RestoreExpansionStates(kExpansionSettingsId);
}

void CEffectsBrowserPage::UpdateFromSelection()
{
    // Drops a call that arrives while another is still running, such as one brought about by the
    // refresh below.
    if (m_updating)
        return;
    const QScopedValueRollback updating(m_updating, true);
    const CSymbolObj* edited = GetEditedObject();
    const bool takesEffects = edited && !edited->IsSceneObj() && edited->CanAddEffect(kAddPresetFirst);
    m_tree->setEnabled(takesEffects);
    if (takesEffects && m_tree->IsDirty()) {
        // IsDirty may be true because of the folder alone, while the base class's own mark is
        // unset, so the mark is set before the refresh.
        m_tree->SetDirty(true);
        m_tree->RefreshNow();
    }
}

} // namespace zanvo
