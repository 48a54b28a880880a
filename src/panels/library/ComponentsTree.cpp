/*
 * Shows the components folder as a tree and places a component dragged from it into the current
 * movie. Each item of the folder has an entry that the tree owns; its movie is loaded when first
 * needed and stays with the entry until the next fill. A drag carries just the identity of tree
 * and entry, which ReadDragData looks up again for DropComponent. The panel page decides when the
 * tree is filled, and the preferences page changes the folder and reloads the panel's tree.
 */
#include "panels/library/ComponentsTree.h"

#include "exchange/import/Import.h"
#include "framework/commands/Menus.h"
#include "framework/controls/FolderEdit.h"
#include "framework/dialogs/PropertyPage.h"
#include "framework/form/Form.h"
#include "framework/window/RedrawLock.h"
#include "model/DocObj.h"
#include "model/document/Components.h"
#include "model/document/ZanvoDoc.h"
#include "model/editing/UndoStep.h"
#include "model/symbol/SymbolObj.h"
#include "panels/PanelContext.h"
#include "panels/TextPropPage.h"
#include "panels/library/ContentTree.h"
#include "platform/CommonTexts.h"
#include "platform/StringTable.h"
#include "script/objects/ZSObjectBase.h"
#include "stage/workspace/Panels.h"

#include <QBoxLayout>
#include <QDataStream>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_COMPONENTS_PANEL, 7107, "Components");
ZANVO_TEXT(IDS_UNDO_INSERT_COMPONENT, 0, "Add content into %1");
ZANVO_TEXT(IDS_COMPONENT_PREFS_TITLE, 0, "Components");
ZANVO_TEXT(IDS_COMPONENT_PREFS_DEFAULT, 0, "Use default components folder");
ZANVO_TEXT(IDS_COMPONENT_PREFS_NAMED, 0, "Specify folder");
ZANVO_TEXT(IDS_COMPONENT_PREFS_FOLDER_TITLE, 0, "Components folder");
ZANVO_TEXT(IDS_TIP_COMPONENT_PREFS_DEFAULT, 0, "Components are the movies in the components folder of your own files");
ZANVO_TEXT(IDS_TIP_COMPONENT_PREFS_FOLDER, 0, "The folder whose movies the Components panel offers");

// Where the panel's tree keeps its expanded folders.
constexpr int kExpansionSettingsId = 1309;
const QString kPanelTreeName = u"componentsTree"_qs;

// The timeline's owner is what a component goes into.
CSymbolObj* DropTarget(CDocObj& movie)
{
    // Null when there is no owner or when its own children are read-only, so a drop is refused
    // there.
    CSymbolObj* owner = GetTimelineOwner(movie);
    return owner && !owner->GetReadOnlyChildrenOwn() ? owner : nullptr;
}

} // namespace

CComponentsTree::CComponentsTree()
{
    setHeaderHidden(true);
    SetDirty(true);
}

CComponentsTree::~CComponentsTree() = default;

// Null for an item without an entry, such as the one Populate adds for no component.
SFileNameAndObject* CComponentsTree::Entry(const Item* item) const
{
    return dynamic_cast<SFileNameAndObject*>(GetItemObject(item));
}

void CComponentsTree::Populate()
{
    // The items of the old fill go with their entries.
    m_entries.clear();
    // The folder is scanned again on each fill, so files added or removed since the last one are
    // noticed.
    const ScannedFolder& folder = ReloadComponentsFileTree();
    if (m_addNone)
        InsertPlainItem(nullptr, IDS_NONE, {}, {}, true);
    Fill(nullptr, folder, true);
    for (Item* item = GetNextItemInTree(nullptr); item; item = GetNextItemInTree(item))
        SetItemExpanded(item, false);
}

void CComponentsTree::Fill(Item* parent, const ScannedFolder& folder, bool top)
{
    for (const ScannedFolder& subfolder : folder.subfolders) {
        // The filter applies to the first level only: inside an included folder everything is
        // shown. With a filter set, files lying directly in the components folder are left out
        // too.
        if (top && !m_included.isEmpty() && !m_included.contains(subfolder.name))
            continue;
        // Entries are allocated one by one because items and drag data refer to them by address,
        // which must not change when the vector grows.
        auto& entry = *m_entries.emplace_back(std::make_unique<SFileNameAndObject>());
        // A folder's entry gets no path; that is how LoadComponent tells it from a file.
        entry.name = subfolder.name;
        Fill(InsertPlainItem(parent, entry.name, {}, {.bold = true}, false, &entry), subfolder, false);
    }
    if (top && !m_included.isEmpty())
        return;
    for (const CFileSpec& file : folder.files) {
        auto& entry = *m_entries.emplace_back(std::make_unique<SFileNameAndObject>());
        entry.path = file.GetPath();
        // Cuts off just the last suffix, so a file named ball.v2.abc is shown as ball.v2.
        entry.name = QFileInfo(entry.path).completeBaseName();
        InsertPlainItem(parent, entry.name, {}, {}, false, &entry);
    }
}

void CComponentsTree::Reload()
{
    const CRedrawLock lock(this);
    SetDirty(true);
    RefreshNow();
    SetDirty(false);
}

// Gives the item's movie, loading it on the first call and reusing it afterwards. Folders and
// items without an entry give null. A failed load is not remembered, so the next call tries again.
std::shared_ptr<CDocObj> CComponentsTree::LoadComponent(const Item* item)
{
    SFileNameAndObject* entry = Entry(item);
    if (!entry || entry->path.isEmpty())
        return nullptr;
    if (!entry->movie)
        entry->movie = LoadComponentMovie(entry->path);
    return entry->movie;
}

std::unique_ptr<QMimeData> CComponentsTree::MakeDragData(const Item* item)
{
    const SFileNameAndObject* entry = Entry(item);
    // Loading happens here, before the drag starts, because ReadDragData hands out the movie in
    // the entry but does not load one.
    if (!entry || !LoadComponent(item))
        return nullptr;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The addresses serve as identifiers within the running program; the receiver compares them
    // and does not follow them.
    stream << quintptr(this) << quintptr(entry);
    auto data = std::make_unique<QMimeData>();
    data->setData(kComponentDragFormat, bytes);
    return data;
}

// Looks for a living tree and entry with the addresses in the data. If the tree is gone or has
// been filled anew, nothing should match and the result is null, as it is for data too short to
// read. The shared pointer keeps the movie alive even if the tree is refilled during the drop.
std::shared_ptr<CDocObj> CComponentsTree::ReadDragData(const QMimeData& data)
{
    QDataStream stream(data.data(kComponentDragFormat));
    quintptr treeId = 0;
    quintptr entryId = 0;
    stream >> treeId >> entryId;
    if (stream.status() != QDataStream::Ok)
        return nullptr;
    for (CXTree* tree : AllTrees()) {
        auto* components = dynamic_cast<CComponentsTree*>(tree);
        if (!components || quintptr(components) != treeId)
            continue;
        for (const auto& entry : components->m_entries) {
            if (quintptr(entry.get()) == entryId)
                return entry->movie;
        }
    }
    return nullptr;
}

void CComponentsTree::OnBeginDrag(Qt::KeyboardModifiers, QPoint)
{
    // The flag keeps a second drag from starting while RunContentDrag is still at work; the guard
    // resets it however the function is left.
    if (m_inDrag || !m_dragEnabled || !PanelContext::GetDocObj())
        return;
    const QScopedValueRollback guard(m_inDrag, true);
    RunContentDrag(*this, MakeDragData(GetFirstSelectedItem()));
}

void CComponentsTree::ShowContextMenu(Item* item, QPoint screenPoint)
{
    if (!PanelContext::GetDocObj())
        return;
    setFocus();
    // A click on an item already selected leaves a multiple selection as it is.
    if (item && !item->isSelected())
        SelectOnlyItem(item);
    QMenu menu;
    AddFoldMenuItems(menu, item);
    const CommandId choice = TrackPopupCommandNoUpdate(menu, screenPoint);
    // The fold commands get the choice first; reloading is considered only if they did not take
    // it.
    if (!RunFoldCommand(choice, item) && choice == kTreeReload)
        Reload();
}

void CComponentsTree::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        SetDirty(true);
        RefreshNow();
        SetDirty(false);
        viewport()->update();
        return;
    }
    CXTree::keyPressEvent(event);
}

// The format alone is not enough, since the entry behind it may be gone; the data must still lead
// to a loaded movie.
bool IsComponentDrag(const QMimeData& data)
{
    return data.hasFormat(kComponentDragFormat) && CComponentsTree::ReadDragData(data) != nullptr;
}

CSymbolObj* DropComponent(CDocObj& movie, const QMimeData& data, std::optional<CDoublePoint> scenePixels)
{
    const std::shared_ptr<CDocObj> component = CComponentsTree::ReadDragData(data);
    CSymbolObj* owner = DropTarget(movie);
    // Checked before the undo step is opened, so a refused drop leaves no trace in the history.
    if (!component || !owner)
        return nullptr;
    const CDocUpdateBatch batch(&movie);
    UndoStep step(movie, IDS_UNDO_INSERT_COMPONENT(owner->GetDisplayName()));
    CSymbolObj* placed = InsertComponentMovie(movie, *component, scenePixels);
    // The step is kept only if something was placed.
    if (!step.KeepIf(placed != nullptr))
        return nullptr;
    // A component movie whose one scene was authored is that component.
    if (const CZanvoObj* scene = component->GetChildCount() == 1 ? component->GetChildAt(0) : nullptr;
        scene && scene->HasParameters() && !placed->HasParameters()) {
        // Reached only if the scene has parameters and the placed symbol has none, so parameters
        // it already brought along are not overwritten. The definition and the scene's values are
        // both taken over.
        placed->GetComponent() = scene->GetComponent();
        placed->GetParameterValues()->CopyPropertiesFrom(*const_cast<CZanvoObj*>(scene)->GetParameterValues());
        placed->NotifyChanged();
    }
    CZanvoObj* selected = placed;
    SelectObjectList(std::span(&selected, 1));
    placed->UpdateAllViews();
    return placed;
}

// Other trees of this class may exist, so the panel's is recognised by its object name. Null if
// the panel has not been created.
CComponentsTree* GetComponentsTree()
{
    for (CXTree* tree : CXTree::AllTrees()) {
        if (auto* components = dynamic_cast<CComponentsTree*>(tree); components && tree->objectName() == kPanelTreeName)
            return components;
    }
    return nullptr;
}

namespace {

// The components folder as a tree, from which components are dragged into the movie.
class CComponentsPage : public CTextPropPage {
public:
    CComponentsPage() : CTextPropPage(IDS_COMPONENTS_PANEL)
    {
        m_tree->setObjectName(kPanelTreeName);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(2, 2, 2, 2);
        column->addWidget(m_tree);
        setFocusProxy(m_tree);
    }

    QSize sizeHint() const override { return {200, 300}; }

    // Also does the first fill, since m_refillPending starts out true; the folder is thus not
    // scanned when the page is built. A call that arrives while another is running returns at
    // once.
    void UpdateFromSelection() override
    {
        if (m_updating)
            return;
        const QScopedValueRollback guard(m_updating, true);
        const CDocObj* movie = GetDocObj();
        m_tree->setEnabled(movie && movie->HasChildren());
        if (m_refillPending) {
            // Cleared before the refill, so that a Reload arriving meanwhile can set it again and
            // is served by the next update.
            m_refillPending = false;
            m_tree->RefreshNow();
            m_tree->RestoreExpansionStates(kExpansionSettingsId, true);
        }
    }

    void Reload() override
    {
        m_refillPending = true;
        UpdateFromSelection();
    }

private:
    CComponentsTree* m_tree = new CComponentsTree;
    bool m_refillPending = true;
    bool m_updating = false;
};

const bool kRegistered = RegisterPanel<CComponentsPage>(PanelId::Components);

struct ComponentPrefs {
    bool named = false;
    QString folder;

    bool operator==(const ComponentPrefs&) const = default;
};

ComponentPrefs ReadComponentPrefs()
{
    // Mode 1 stands for the named folder; any other value is read as the default one.
    return {GetComponentsMode() == 1, GetComponentsFolderSetting()};
}

// Either change shows in the panel at once.
void WriteComponentPrefs(const ComponentPrefs& prefs)
{
    bool written = false;
    // Settings are written only where they differ, and the tree is reloaded once after both, so an
    // unchanged page costs no new scan of the folder. The folder is stored even while the default
    // is chosen, and so is still there when the user switches back.
    if (const int mode = prefs.named ? 1 : 0; mode != GetComponentsMode()) {
        SetComponentsMode(mode);
        written = true;
    }
    if (prefs.folder != GetComponentsFolderSetting()) {
        SetComponentsFolderSetting(prefs.folder);
        written = true;
    }
    if (CComponentsTree* tree = GetComponentsTree(); tree && written)
        tree->Reload();
}

// Which folder the Components panel shows.
class CComponentPrefsPage : public CXPropertyPage {
public:
    CComponentPrefsPage() : CXPropertyPage(IDS_COMPONENT_PREFS_TITLE)
    {
        auto& form = *new Form<ComponentPrefs>(this);
        form.AddRadio(IDS_COMPONENT_PREFS_DEFAULT, &ComponentPrefs::named, false).Tip(IDS_TIP_COMPONENT_PREFS_DEFAULT);
        form.AddRadio(IDS_COMPONENT_PREFS_NAMED, &ComponentPrefs::named, true);
        form.Indent();
        form.AddControl({}, &ComponentPrefs::folder, new FolderEdit(IDS_COMPONENT_PREFS_FOLDER_TITLE))
            .Tip(IDS_TIP_COMPONENT_PREFS_FOLDER)
            .EnabledIf(&ComponentPrefs::named);
        form.Edit(ReadComponentPrefs, WriteComponentPrefs);
    }
};

} // namespace

CXPropertyPage* NewComponentPrefsPage()
{
    return new CComponentPrefsPage;
}

} // namespace zanvo
