#pragma once

#include "panels/library/LibraryEditing.h"
#include "panels/outline/ObjectTree.h"
#include "platform/StringTable.h"

#include <QMimeData>
#include <QSet>

#include <map>

namespace zanvo {

ZANVO_TEXT(IDS_ADD_LINK_TO_STAGE, 7496, "Add link to stage");
ZANVO_TEXT(IDS_ADD_COPY_TO_STAGE, 7495, "Add copy to stage");

// The items of the movie's library, or the content of the movie itself, in group folders.
class CContentTree : public CObjectTree, public ObjectPropertiesEditor {
public:
    explicit CContentTree(QWidget* parent = nullptr);

    // Which folders of library resources are built; the symbols have one switch for all their folders.
    struct ResourceGroups {
        bool audio = true;
        bool video = true;
        bool images = true;
        bool gradients = true;
        bool colors = true;
        bool fonts = true;
    };

    bool IsLibraryMode() const { return m_libraryMode; }
    void SetLibraryMode(bool library) { m_libraryMode = library; }
    void SetShowsObjectGroups(bool shows) { m_objectGroups = shows; }
    void SetResourceGroups(const ResourceGroups& groups) { m_resourceGroups = groups; }
    // A list to pick from: no menu, and a double click only opens or closes a folder.
    void SetPickList(bool pickList) { m_pickList = pickList; }
    // The symbol of the first selected item, or null.
    CSymbolObj* GetSelectedSymbol() const;

    // The objects of the selected items that are not folders, in tree order.
    std::vector<CZanvoObj*> CollectSelectedObjects() const;

    bool CanDelete() const;
    bool CanReload() const;
    bool HasProperties() const;
    bool CanAddToStage() const;
    bool CanDuplicate() const;

    // Each is one undo step; they answer whether anything changed.
    bool AddSelectedToStage(std::optional<CDoublePoint> position = {});
    bool DeleteSelected();
    // A symbol's attributes; otherwise what the selected item calls for.
    bool EditSelectedItem();
    bool DuplicateSelected();

    bool IsGroupExpanded(int key) const;

    // The first selected item, by its class.
    CImageObj* GetSelectedImageObj() const override;
    CGradientObj* GetSelectedGradientObj() const override;
    CSolidColorObj* GetSelectedSolidColorObj() const override;
    CLibFontObj* GetSelectedLibFontObj() const override;
    CMediaContentObj* GetSelectedMediaContentObj() const override;
    CSmartHandle<CMediaCore> GetSelectedMediaCore() const override;
    CSmartHandle<CBitsJPEG> GetSelectedBitsJPEG() const override;
    CSmartHandle<CGradient> GetSelectedGradient() const override;
    CSmartHandle<CSolidColor> GetSelectedSolidColor() const override;
    CSmartHandle<CFontStyleCore> GetSelectedFontStyle() const override;
    CZanvoObj* GetSelectedObject() const override;
    CContentList* GetSelectedContentList() const override;
    void CollectItemsToReload(std::vector<CZanvoObj*>& items) const override;
    void CollectItemsToDelete(std::vector<CZanvoObj*>& items) const override;

protected:
    void SetDirty(bool dirty) override;
    void Populate() override;
    bool AllowsExpandCollapse() const override { return true; }
    bool RemovesEmptyParents() const override { return true; }
    bool ShowsObject(const CZanvoObj&) const override { return true; }
    bool UsesItemImages() const override { return true; }
    // Library items show their preview, or else the icon of their kind; other objects do so too while the options
    // ask for formatting.
    QIcon GetObjectImage(CObject* object) const override;
    void OnItemExpanded(Item* item, bool expanded) override;
    void OnDoubleClick(Item* item, CObject* object) override;
    void OnDeleteKey() override;
    void ShowContextMenu(Item* item, QPoint screenPoint) override;
    void OnObjectChanged(CZanvoObj& object) override;
    void OnChildrenChanged(CZanvoObj& parent) override;
    void OnObjectRemoving(CZanvoObj& object) override;
    bool SupportsDragReorder() const override { return GetSelectionCount() <= 1; }
    void OnBeginDrag(Qt::KeyboardModifiers keys, QPoint anchor) override;

private:
    void FillGroup(int group, const CZanvoObj& source, Item* folder, QSet<const CZanvoObj*>& walked);
    // The movie shows the colours, gradients, pictures and media that its objects use, each once, through items
    // that the tree makes to stand for them.
    void CollectMovieAssets(const CZanvoObj& source, std::vector<CZanvoObj*>& found);
    template <class Item, class Handle>
    void AddStandIn(const Handle& asset, const QString& name, std::vector<CZanvoObj*>& found);
    std::vector<CZanvoObj*> SelectedOfKind(LibraryKind kind) const;

    bool ShowsGroup(int group) const;
    bool IsRemembered(const CZanvoObj* object) const;

    bool m_libraryMode = true;
    bool m_objectGroups = true;
    ResourceGroups m_resourceGroups;
    bool m_pickList = false;
    // By mode and group, whether the folder was open.
    std::map<int, bool> m_expanded;
    // What was selected when the tree went dirty. The objects may be gone by the time it is built again, and another
    // may then have taken the place of one in memory.
    std::map<const CZanvoObj*, WeakPtr<const CZanvoObj>> m_remembered;
    std::map<const void*, std::unique_ptr<CZanvoObj>> m_standIns;
    int m_rememberedGroup = -1;
};

// The content dragged from a content tree, one format for each kind of item. It names live objects, so it means
// something only inside the program.
inline constexpr char kMediaDragFormat[] = "ZanvoStudio2.Media";
inline constexpr char kImageDragFormat[] = "ZanvoStudio2.Image";
inline constexpr char kSymbolDragFormat[] = "ZanvoStudio2.Symbol";
struct ContentDrag {
    CContentTree* tree = nullptr;
    CZanvoObj* object = nullptr;
};
// Null without an object that can be dragged: a media item, an image or a symbol.
std::unique_ptr<QMimeData> MakeContentDragData(const CContentTree& tree, const CZanvoObj& object);
// Empty unless the data comes from a content tree of this program that shows this movie and still lists the object.
std::optional<ContentDrag> ReadContentDrag(const QMimeData& data, const CDocObj& movie);
// Whether the open timeline takes new objects.
bool CanDropContent(const CDocObj& movie);
// Whether the stage or the outline takes what is dragged over it: an item of this movie's trees, or a component.
bool AcceptsContentDrop(const CDocObj& movie, const QMimeData& data);
// Offers what a tree drags as a copy; once it has been dropped or given up, every tree and view shows the result.
void RunContentDrag(QWidget& source, std::unique_ptr<QMimeData> data);
// Places the dragged object, at the point when one is given, and selects it; null when nothing was placed. A drop
// on an outline names the object it fell on, null for the empty area: the new object then moves next to that one.
CZanvoObj* DropContent(CDocObj& movie, const QMimeData& data, std::optional<CDoublePoint> scenePixels,
                       std::optional<CZanvoObj*> outlineTarget = std::nullopt);

// Places the item in the open timeline, linked to it or as a copy; null when it cannot be placed.
CZanvoObj* PlaceContentItem(CDocObj& movie, CZanvoObj& item, bool linked, std::optional<CDoublePoint> position);

} // namespace zanvo
