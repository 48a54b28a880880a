#include "panels/library/ContentTree.h"

#include "codecs/media/MediaObj.h"
#include "exchange/import/PictureImport.h"
#include "framework/commands/Menus.h"
#include "framework/look/Icons.h"
#include "images/BitsCore.h"
#include "images/BitsObj.h"
#include "images/ImageObj.h"
#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "media/MediaStreamObj.h"
#include "media/VideoObj.h"
#include "model/document/ZanvoDoc.h"
#include "model/editing/InsertCommands.h"
#include "model/editing/UndoStep.h"
#include "model/library/ContentList.h"
#include "model/library/ContentObj.h"
#include "model/library/StyleItems.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"
#include "panels/PanelContext.h"
#include "panels/images/ImagePropertiesDialog.h"
#include "panels/library/AuthorComponentDialog.h"
#include "panels/library/ComponentsTree.h"
#include "panels/library/LibraryEditing.h"
#include "panels/library/ObjectAttributesDialog.h"
#include "platform/CommonTexts.h"
#include "platform/Prompts.h"
#include "shapes/FillStyle.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/workspace/DisplayOptions.h"
#include "text/fonts/LibFontObj.h"

#include <QDataStream>
#include <QDrag>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>

#include <set>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_GROUP_AUDIO, 7112, "Audio Resources");
ZANVO_TEXT(IDS_GROUP_VIDEO, 7132, "Video Resources");
ZANVO_TEXT(IDS_GROUP_IMAGES, 7124, "Image Resources");
ZANVO_TEXT(IDS_GROUP_GRADIENTS, 7122, "Gradient Resources");
ZANVO_TEXT(IDS_GROUP_COLORS, 7127, "Color Resources");
ZANVO_TEXT(IDS_GROUP_FONTS, 7613, "Font Resources");
ZANVO_TEXT(IDS_GROUP_SCENES, 7125, "Scenes");
ZANVO_TEXT(IDS_GROUP_TEXTS, 7130, "Texts");
ZANVO_TEXT(IDS_GROUP_SHAPES, 7126, "Shapes");
ZANVO_TEXT(IDS_GROUP_SOUNDTRACKS, 7113, "Soundtracks");
ZANVO_TEXT(IDS_GROUP_EMBEDDED_VIDEOS, 7133, "Embedded Videos");
ZANVO_TEXT(IDS_GROUP_EXTERNAL_MEDIA, 7120, "External Media");
ZANVO_TEXT(IDS_GROUP_GROUPS, 7123, "Groups");
ZANVO_TEXT(IDS_GROUP_BUTTONS, 7115, "Buttons");
ZANVO_TEXT(IDS_GROUP_MOVIE_CLIPS, 7129, "Movie Clips");
ZANVO_TEXT(IDS_GROUP_SCRIPTS, 7119, "Scripts");
ZANVO_TEXT(IDS_GROUP_EFFECTS, 7116, "Effects");
ZANVO_TEXT(IDS_UNDO_ADD_CONTENT, 0, "Add content into %1");
ZANVO_TEXT(IDS_MENU_DUPLICATE, 0, "D&uplicate...");
ZANVO_TEXT(IDS_MENU_PROPERTIES, 0, "&Properties...");
ZANVO_TEXT(IDS_MENU_DETAILS, 0, "De&tails...");
ZANVO_TEXT(IDS_MENU_DELETE, 0, "&Delete");
ZANVO_TEXT(IDS_MENU_RELOAD, 0, "&Reload");
ZANVO_TEXT(IDS_MENU_OBJECT_PROPERTIES, 0, "&Object Properties...");

// Folder keys: the resource groups, then the object groups, in the order the folders appear.
enum Group {
    kAudio,
    kVideo,
    kImages,
    kGradients,
    kColors,
    kFonts,
    kScenes,
    kTexts,
    kShapes,
    kSoundtracks,
    kEmbeddedVideos,
    kExternalMedia,
    kGroups,
    kButtons,
    kMovieClips,
    kScripts,
    kEffects,
    kGroupCount
};
// Groups below this value are resources with a switch each in ShowsGroup; the others share
// m_objectGroups. A new resource group has to go before kScenes and needs an entry at the same
// place in the array of ShowsGroup and in kGroupLabels.
constexpr int kFirstObjectGroup = kScenes;
// Folder rows carry their group number under this role. Other rows have no value there, which is
// how FolderGroup tells the two apart.
constexpr int kGroupRole = Qt::UserRole + 41;
// Keeps the expansion states of the two modes apart in one map: the images folder has key 2 in the
// movie and 102 in the library. The offset must not be smaller than kGroupCount, which is 17, or
// the keys would overlap.
constexpr int kLibraryKeyOffset = 100;

// Indexed by Group, so the order is that of the enum. An entry left out at the end would be a null
// pointer, which Populate dereferences.
const ResString* const kGroupLabels[kGroupCount] = {
    &IDS_GROUP_AUDIO,  &IDS_GROUP_VIDEO,       &IDS_GROUP_IMAGES,          &IDS_GROUP_GRADIENTS,
    &IDS_GROUP_COLORS, &IDS_GROUP_FONTS,       &IDS_GROUP_SCENES,          &IDS_GROUP_TEXTS,
    &IDS_GROUP_SHAPES, &IDS_GROUP_SOUNDTRACKS, &IDS_GROUP_EMBEDDED_VIDEOS, &IDS_GROUP_EXTERNAL_MEDIA,
    &IDS_GROUP_GROUPS, &IDS_GROUP_BUTTONS,     &IDS_GROUP_MOVIE_CLIPS,     &IDS_GROUP_SCRIPTS,
    &IDS_GROUP_EFFECTS};

// The folder an object belongs in, or -1.
int GroupOf(const CZanvoObj& object)
{
    switch (object.GetLibraryKind()) {
    case LibraryKind::Media:
    case LibraryKind::Sound: {
        // Media that is not a CMediaContentObj, or that has no video, counts as audio.
        const auto* media = dynamic_cast<const CMediaContentObj*>(&object);
        return media && media->HasVideo() ? kVideo : kAudio;
    }
    case LibraryKind::Image: return kImages;
    case LibraryKind::Gradient: return kGradients;
    case LibraryKind::SolidColor: return kColors;
    case LibraryKind::Font: return kFonts;
    default: break;
    }
    // Objects without one of the library kinds above are sorted by type, and the order of the
    // tests matters where an object passes several. A scene is a symbol too, so the symbol test
    // comes last; placed earlier it would put scenes into Groups.
    if (object.IsEventObj())
        return kScripts;
    if (object.IsEffectObj())
        return kEffects;
    if (object.IsSceneObj())
        return kScenes;
    if (object.IsTextObj())
        return kTexts;
    if (object.IsGraphicObj())
        return kShapes;
    if (dynamic_cast<const CVideoObj*>(&object))
        return kEmbeddedVideos;
    if (object.IsAudioObj())
        return kSoundtracks;
    if (object.IsExternalObj())
        return kExternalMedia;
    if (object.IsButtonObj())
        return kButtons;
    if (object.IsSpriteObj())
        return kMovieClips;
    if (object.IsSymbolObj())
        return kGroups;
    return -1;
}

// A library symbol open in the symbol editor is changed through its working copy, which replaces it on closing.
CSymbolObj* WorkingCopyOr(CSymbolObj* symbol)
{
    const CDocObj* movie = PanelContext::GetDocObj();
    CSymbolObj* copy = movie ? movie->GetEditedCopyOf(*symbol) : nullptr;
    // Without a movie or without a working copy the symbol itself comes back, so the result is not
    // null for a valid symbol. ShowContextMenu relies on this when it maps a whole list through
    // the function.
    return copy ? copy : symbol;
}

int FolderGroup(const QTreeWidgetItem* item)
{
    // The test for a valid value is needed because a missing one would convert to 0, which is
    // kAudio, and object rows would pass for the audio folder.
    return item && item->data(0, kGroupRole).isValid() ? item->data(0, kGroupRole).toInt() : -1;
}

} // namespace

CContentTree::CContentTree(QWidget* parent) : CObjectTree(parent)
{
    setHeaderHidden(true);
    setDragEnabled(true);
}

// A folder is inserted first, then filled, and deleted again if nothing went into it, because only
// the walk shows whether the group has members. Without a movie the method returns early and what
// was remembered of the selection stays for a later fill.
void CContentTree::Populate()
{
    const CDocObj* movie = PanelContext::GetDocObj();
    if (!movie)
        return;
    const CZanvoObj& source = m_libraryMode ? static_cast<const CZanvoObj&>(movie->GetLibrary()) : *movie;
    std::vector<CZanvoObj*> standIns;
    if (!m_libraryMode)
        CollectMovieAssets(*movie, standIns);
    std::erase_if(m_standIns, [&standIns](const auto& entry) {
        return std::ranges::find(standIns, entry.second.get()) == standIns.end();
    });
    for (int group = 0; group < kGroupCount; ++group) {
        if (!ShowsGroup(group))
            continue;
        const bool expanded = IsGroupExpanded(group);
        Item* folder =
            InsertPlainItem(nullptr, kGroupLabels[group]->Text(), QIcon::fromTheme(expanded ? "folder-open" : "folder"),
                            {.bold = true, .expanded = expanded});
        folder->setData(0, kGroupRole, group);
        // A new set for each group, since a walk picks out the objects of one group. A symbol
        // already walked for shapes has to be walked again for texts.
        QSet<const CZanvoObj*> walked;
        FillGroup(group, source, folder, walked);
        for (CZanvoObj* standIn : standIns) {
            if (GroupOf(*standIn) == group && !FindItem(standIn))
                InsertObjectItem(folder, standIn, IsRemembered(standIn), true, false);
        }
        if (m_rememberedGroup == group)
            SelectOnlyItem(folder);
        if (folder->childCount() == 0)
            DeleteItem(folder);
        else
            folder->sortChildren(0, Qt::AscendingOrder);
    }
    // The remembered selection serves one fill: the rows above were inserted with it, and SetDirty
    // records it anew at the next change.
    m_remembered.clear();
    m_rememberedGroup = -1;
}

QIcon CContentTree::GetObjectImage(CObject* object) const
{
    const CZanvoObj* shown = AsZanvo(object);
    // Library items get a drawn preview, other objects only when the option asks for it. If the
    // object is of another type or DrawPreview has nothing to show, the base class supplies the
    // icon.
    if (shown &&
        (shown->GetLibraryKind() != LibraryKind::None || shown->IsInContentList() || kOptionShowFormatting.Get())) {
        // The pixmap is sized in device pixels and then told its ratio, so the painter works in
        // logical units. A 16 by 16 icon at ratio 2 is a pixmap of 32 by 32 pixels, painted as 16
        // by 16.
        QPixmap picture(iconSize() * devicePixelRatio());
        picture.setDevicePixelRatio(devicePixelRatio());
        picture.fill(palette().color(QPalette::Base));
        if (QPainter painter(&picture); shown->DrawPreview(painter, {{}, iconSize()})) {
            // The painter lives until the end of the if statement, so it is ended by hand before
            // the icon is made from the pixmap.
            painter.end();
            return picture;
        }
    }
    return CObjectTree::GetObjectImage(object);
}

bool CContentTree::ShowsGroup(int group) const
{
    // Indexed by the group number, so the flags must stand in the order of the enum's first six
    // values.
    const bool resources[kFirstObjectGroup] = {m_resourceGroups.audio,  m_resourceGroups.video,
                                               m_resourceGroups.images, m_resourceGroups.gradients,
                                               m_resourceGroups.colors, m_resourceGroups.fonts};
    return group < kFirstObjectGroup ? resources[group] : m_objectGroups;
}

CSymbolObj* CContentTree::GetSelectedSymbol() const
{
    const std::vector<CZanvoObj*> selected = CollectSelectedObjects();
    // Only the first selected object counts: the result is null when that one is no symbol, even
    // if a symbol is selected further down.
    return selected.empty() ? nullptr : selected.front()->AsSymbol();
}

// Adds the objects of one group found under source to the folder. In library mode it looks at the
// direct children alone; in movie mode it goes down into containers. FindItem keeps an object that
// already has a row from getting another.
void CContentTree::FillGroup(int group, const CZanvoObj& source, Item* folder, QSet<const CZanvoObj*>& walked)
{
    for (const auto& child : source.GetChildren()) {
        CZanvoObj* object = child.get();
        if (CZanvoObj* target = object->GetLinkTarget(); target && !m_libraryMode) {
            // A symbol is listed with its content once, however many instances show it and even if it shows itself.
            if (walked.contains(target))
                continue;
            // The target is marked before its content is walked. An instance of it found deeper
            // down is then refused, which ends the recursion for a clip that holds itself.
            walked.insert(target);
            object = target;
        }
        if (GroupOf(*object) == group && !FindItem(object)) {
            // The library shows only what can be found by name.
            if (!m_libraryMode || object->GetLibraryKind() != LibraryKind::None || object->HasName())
                InsertObjectItem(folder, object, IsRemembered(object), true, false);
        }
        if (m_libraryMode)
            continue;
        // In the movie, the content of scenes, groups and clips is listed too, and the effects and scripts of
        // every object.
        const CSymbolObj* symbol = object->AsSymbol();
        // Effects and scripts are read from the symbol's own lists, and only in the passes for
        // those two groups. The casts give both lists one common type for the conditional.
        if (symbol && (group == kEffects || group == kScripts)) {
            const CZanvoObj& list = group == kEffects ? static_cast<const CZanvoObj&>(symbol->GetEffectList())
                                                      : static_cast<const CZanvoObj&>(symbol->GetEventList());
            for (const auto& entry : list.GetChildren()) {
                if (GroupOf(*entry) == group && !FindItem(entry.get()))
                    InsertObjectItem(folder, entry.get(), IsRemembered(entry.get()), true, false);
            }
        }
        // Shapes are not entered here. Their fills reach the tree through CollectMovieAssets
        // instead.
        if (object->IsContainer() && !object->IsGraphicObj())
            FillGroup(group, *object, folder, walked);
    }
}

// Item is named by the caller and decides at compile time how the asset is put into the new item.
// The tree owns the item in m_standIns under the address of the asset, so the same asset gets the
// same item at the next fill; found receives plain pointers that do not own. A null asset is
// ignored.
template <class Item, class Handle>
void CContentTree::AddStandIn(const Handle& asset, const QString& name, std::vector<CZanvoObj*>& found)
{
    if (!asset)
        return;
    // For a new asset this creates an empty entry, which the block below fills through the
    // reference.
    std::unique_ptr<CZanvoObj>& standIn = m_standIns[asset.get()];
    if (!standIn) {
        auto made = std::make_unique<Item>();
        if constexpr (std::is_same_v<Item, CSolidColorObj>)
            made->SetColor(asset);
        else if constexpr (std::is_same_v<Item, CGradientObj>)
            made->SetGradient(asset);
        else if constexpr (std::is_same_v<Item, CImageObj>)
            made->SetBitmap(asset);
        else
            made->ShowCore(asset);
        standIn = std::move(made);
    }
    // An asset that several objects use is listed once, under the name that the first gives it.
    if (std::ranges::find(found, standIn.get()) == found.end()) {
        // The name is set at every collection and not just when the item is made, so a renamed
        // shape shows its new name after the next fill.
        standIn->SetName(name);
        found.push_back(standIn.get());
    }
}

// Walks the movie depth first and gathers the fills of shapes and the media of streams. A name is
// chosen by falling back: the link name, then for pictures and media the path of the source, then
// the name of the object in brackets. A shape displayed as Circle thus lists an unlinked colour as
// [Circle].
void CContentTree::CollectMovieAssets(const CZanvoObj& source, std::vector<CZanvoObj*>& found)
{
    for (const auto& child : source.GetChildren()) {
        const CZanvoObj& object = *child;
        if (object.IsInContentList())
            continue;
        const QString bracketed = u'[' + object.GetDisplayName() + u']';
        if (const auto* shape = dynamic_cast<const CGraphicObj*>(&object)) {
            for (const CFillStyle* fill : shape->GetShapeCore().GetFillStyles()) {
                const QString& link = fill->GetLinkName();
                if (const auto* solid = dynamic_cast<const CFillSolid*>(fill)) {
                    AddStandIn<CSolidColorObj>(solid->GetColorHandle(), link.isEmpty() ? bracketed : link, found);
                } else if (const auto* gradient = dynamic_cast<const CFillGrad*>(fill)) {
                    AddStandIn<CGradientObj>(gradient->GetGradientHandle(), link.isEmpty() ? bracketed : link, found);
                } else if (const auto* bitmap = dynamic_cast<const CFillBitmap*>(fill)) {
                    // Bits of another type than CBitsJPEG give a null handle here, which
                    // AddStandIn then ignores.
                    const auto bits = std::dynamic_pointer_cast<CBitsJPEG>(bitmap->GetBitsHandle());
                    const QString path = bits && bits->GetBitsObj() ? bits->GetBitsObj()->GetSourcePath() : QString();
                    AddStandIn<CImageObj>(bits, !link.isEmpty() ? link : !path.isEmpty() ? path : bracketed, found);
                }
            }
            continue;
        }
        if (const auto* stream = dynamic_cast<const CMediaStreamObj*>(&object)) {
            const CSmartHandle<CMediaCore> core = stream->GetMediaHandle();
            const QString path = core && core->GetMedia() ? core->GetMedia()->GetPath() : QString();
            const QString& link = stream->GetMediaName();
            AddStandIn<CMediaContentObj>(core, !link.isEmpty() ? link : !path.isEmpty() ? path : bracketed, found);
        }
        if (object.IsContainer() && !object.IsTextObj() && !object.HasLinkName())
            CollectMovieAssets(object, found);
    }
}

void CContentTree::SetDirty(bool dirty)
{
    // What was selected stays selected when the items are built again.
    if (dirty && !IsDirty()) {
        // Recorded only on the step from clean to dirty, while the rows still match the document.
        // A later call, made before the tree is filled again, must not replace the record with
        // what stale rows say.
        m_remembered.clear();
        for (const CZanvoObj* object : CollectSelectedObjects())
            m_remembered.emplace(object, object);
        m_rememberedGroup = FolderGroup(GetFirstSelectedItem());
    }
    CObjectTree::SetDirty(dirty);
}

bool CContentTree::IsGroupExpanded(int key) const
{
    // A folder that was neither opened nor closed yet has no entry and counts as collapsed.
    const auto found = m_expanded.find(key + (m_libraryMode ? kLibraryKeyOffset : 0));
    return found != m_expanded.end() && found->second;
}

void CContentTree::OnItemExpanded(Item* item, bool expanded)
{
    const int group = FolderGroup(item);
    if (group < 0)
        return CObjectTree::OnItemExpanded(item, expanded);
    // Stored in the map because Populate makes new folder rows and asks IsGroupExpanded how to
    // show them. Rows that are no folders were left to the base class above.
    m_expanded[group + (m_libraryMode ? kLibraryKeyOffset : 0)] = expanded;
    item->setIcon(0, QIcon::fromTheme(expanded ? "folder-open" : "folder"));
}

void CContentTree::OnObjectChanged(CZanvoObj& object)
{
    // The movie lists the fills and media of its shapes, sounds and videos under names taken from them.
    const bool givesAssets = object.IsGraphicObj() || dynamic_cast<const CMediaStreamObj*>(&object);
    if (!m_libraryMode && givesAssets && !object.IsInContentList()) {
        if (!IsDirty())
            SetDirty(true);
        return;
    }
    CObjectTree::OnObjectChanged(object);
}

void CContentTree::OnChildrenChanged(CZanvoObj& parent)
{
    // What the movie lists depends on everything below it.
    if (!IsDirty())
        SetDirty(true);
    CObjectTree::OnChildrenChanged(parent);
}

void CContentTree::OnObjectRemoving(CZanvoObj& object)
{
    // The movie lists what lies inside scenes, groups and clips in folders of their own, not below the object's row:
    // those rows would outlive their objects. The tree is built again, and what is selected is remembered now,
    // while all of it still exists.
    if (IsDirty())
        return;
    bool listsInside = false;
    // Once a row is found, the || keeps the flag true and spares further searches, though the walk
    // itself runs on. A tree that is already dirty was left alone above, since its selection has
    // been recorded.
    object.ForEachObject([this, &listsInside](CZanvoObj& inside) { listsInside = listsInside || FindItem(&inside); });
    if (listsInside)
        SetDirty(true);
}

bool CContentTree::IsRemembered(const CZanvoObj* object) const
{
    // The address alone is not enough, since a new object can come to lie where a destroyed one
    // was. The handle stored with it must still refer to this very object.
    const auto found = m_remembered.find(object);
    return found != m_remembered.end() && found->second.Get() == object;
}

// Goes through the rows in tree order, so front() is the topmost selected object for the callers
// that take just one. Folder rows and rows without a CZanvoObj are left out, and the result can be
// empty though something is selected.
std::vector<CZanvoObj*> CContentTree::CollectSelectedObjects() const
{
    std::vector<CZanvoObj*> objects;
    for (const Item* item = GetNextItemInTree(nullptr); item; item = GetNextItemInTree(item)) {
        if (item->isSelected() && FolderGroup(item) < 0)
            if (CZanvoObj* object = GetItemZanvo(item))
                objects.push_back(object);
    }
    return objects;
}

bool CContentTree::CanDelete() const
{
    const std::vector<CZanvoObj*> selected = CollectSelectedObjects();
    // The test for an empty selection has to come first: front() needs an element, and all_of
    // below is true for an empty list. One object that does not qualify rules out deleting the
    // whole selection.
    if (selected.empty() || selected.front()->IsEventObj())
        return false;
    // Outside the library the objects of the movie can be deleted here; the fills that it lists are deleted from the
    // library.
    return std::ranges::all_of(selected, [this](const CZanvoObj* object) {
        return m_libraryMode ? object->GetParent() && object->GetParent()->IsContentList()
                             : (object->IsSymbolObj() || object->IsEffectObj()) && object->GetParent();
    });
}

bool CContentTree::CanReload() const
{
    const std::vector<CZanvoObj*> selected = CollectSelectedObjects();
    // One item that can be reloaded is enough, yet CollectItemsToReload hands over the whole
    // selection.
    return std::ranges::any_of(selected, [](const CZanvoObj* object) { return CanReloadLibraryItem(*object); });
}

bool CContentTree::HasProperties() const
{
    // Exactly one object must be selected. EditSelectedItem relies on this when it takes the front
    // of the list without a test of its own.
    const std::vector<CZanvoObj*> selected = CollectSelectedObjects();
    if (selected.size() != 1)
        return false;
    const LibraryKind kind = selected.front()->GetLibraryKind();
    return kind == LibraryKind::Image || kind == LibraryKind::Gradient || kind == LibraryKind::SolidColor ||
           kind == LibraryKind::Font || kind == LibraryKind::Media || kind == LibraryKind::Sound ||
           selected.front()->IsSymbolObj();
}

bool CContentTree::CanAddToStage() const
{
    const CDocObj* movie = PanelContext::GetDocObj();
    const CSymbolObj* owner = movie ? GetTimelineOwner(*movie) : nullptr;
    if (!owner || owner->GetReadOnlyChildrenOwn())
        return false;
    // One object that can be placed is enough. PlaceContentItem returns null for those that
    // cannot, and AddSelectedToStage passes over them.
    return std::ranges::any_of(CollectSelectedObjects(), [](const CZanvoObj* object) {
        const LibraryKind kind = object->GetLibraryKind();
        return kind == LibraryKind::Image || kind == LibraryKind::Media || kind == LibraryKind::Sound ||
               (object->IsSymbolObj() && !object->IsSceneObj());
    });
}

bool CContentTree::CanDuplicate() const
{
    return m_libraryMode && std::ranges::any_of(CollectSelectedObjects(), [](const CZanvoObj* object) {
               const LibraryKind kind = object->GetLibraryKind();
               return kind == LibraryKind::Media || kind == LibraryKind::Image || kind == LibraryKind::Gradient ||
                      kind == LibraryKind::SolidColor;
           });
}

// Places one item in the timeline being edited and returns the new object, or null when it cannot
// be placed. With linked set, the new object is tied to the library item by name; otherwise it
// stands on its own. Without a position the inserting call decides where it goes. No undo step is
// opened here, so the caller has to hold one and drop it when null comes back.
CZanvoObj* PlaceContentItem(CDocObj& movie, CZanvoObj& item, bool linked, std::optional<CDoublePoint> position)
{
    CSymbolObj* owner = GetTimelineOwner(movie);
    if (!owner)
        return nullptr;
    const CDocUpdateBatch batch(&movie);
    if (auto* image = dynamic_cast<CImageObj*>(&item)) {
        if (!image->GetBitmap())
            return nullptr;
        // The name of an image item can be a path, as CollectMovieAssets shows, so it is cut down
        // to the file: pictures/cat.png becomes cat.png.
        CGraphicObj* shape = PlaceImageAsShape(movie, image->GetBitmap(), QFileInfo(item.GetName()).fileName(), true);
        if (shape && linked) {
            // The link sits on the first fill and not on the shape. CollectMovieAssets reads it
            // back from there as the name to list.
            const std::vector<CFillStyle*> fills = shape->GetShapeCore().GetFillStyles();
            if (!fills.empty())
                fills.front()->SetLinkName(item.GetName());
        }
        if (shape && position) {
            shape->SetPosition(*position);
            shape->MoveRefPointTo(*position);
        }
        return shape;
    }
    if (auto* media = dynamic_cast<CMediaContentObj*>(&item)) {
        // A video goes in as a video, anything else that can be heard as a sound.
        std::unique_ptr<CMediaStreamObj> made;
        if (media->HasVideo())
            made = std::make_unique<CVideoObj>(owner, *media);
        else if (media->HasSound())
            made = std::make_unique<CAudioObj>(owner, *media);
        else
            return nullptr;
        made->SetExpanded(false);
        // The owner takes over the object; placed is a plain pointer to it from here on.
        auto* placed = static_cast<CMediaStreamObj*>(owner->InsertChildWithUndo(std::move(made), true));
        if (linked && item.IsInContentList())
            placed->SetMediaName(item.GetName());
        if (position)
            placed->MoveRefPointTo(*position);
        return placed;
    }
    auto* symbol = item.AsSymbol();
    if (!symbol || symbol->IsSceneObj())
        return nullptr;
    if (linked) {
        CZanvoObj* const items[] = {&item};
        InsertLibrarySymbols(movie, items, position);
        // The new instance is looked up in the owner's selection and the last entry taken, which
        // relies on InsertLibrarySymbols leaving it selected.
        const CZanvoObj::SelectionList placed = owner->GetSelection();
        return placed.empty() ? nullptr : placed.back();
    }
    // Checked before the clone is made, so a refused copy leaves the movie as it was.
    if (movie.WouldHoldItself(*owner, item)) {
        ShowWarning(IDS_NO_INSTANCE_IN_ITSELF);
        return nullptr;
    }
    // The clone stays with its first pointer until the cast has succeeded, so a failed cast
    // destroys it on return. Only then is it released and handed on as a CSymbolObj; without the
    // release two pointers would own it.
    std::unique_ptr<CZanvoObj> copy = item.CloneObject();
    auto* copied = dynamic_cast<CSymbolObj*>(copy.get());
    if (!copied)
        return nullptr;
    copy.release();
    CSymbolObj* placed = owner->InsertChildWithUndo(std::unique_ptr<CSymbolObj>(copied), true);
    if (position)
        placed->MoveRefPointTo(*position);
    return placed;
}

bool CContentTree::AddSelectedToStage(std::optional<CDoublePoint> position)
{
    CDocObj* movie = PanelContext::GetDocObj();
    CSymbolObj* owner = movie ? GetTimelineOwner(*movie) : nullptr;
    if (!owner || !CanAddToStage())
        return false;
    const WaitCursor wait;
    const CDocUpdateBatch batch(movie);
    // All the objects placed below form a single undo step, which is not kept when none of them
    // could be placed.
    UndoStep step(*movie, IDS_UNDO_ADD_CONTENT(owner->GetDisplayName()));
    std::vector<CZanvoObj*> placed;
    // The selection is collected once, before the first object is placed, so changes to the tree
    // during the loop do not alter the list. Items from the library go in as links, items from the
    // movie as copies.
    for (CZanvoObj* object : CollectSelectedObjects())
        if (CZanvoObj* made = PlaceContentItem(*movie, *object, m_libraryMode, position))
            placed.push_back(made);
    if (!step.KeepIf(!placed.empty()))
        return false;
    SelectObjectList(placed);
    return true;
}

bool CContentTree::DeleteSelected()
{
    // Tested here as well as for the button and the menu, because the Delete key comes straight to
    // this method.
    return CanDelete() && DeleteLibraryItems(nullptr);
}

bool CContentTree::EditSelectedItem()
{
    if (!HasProperties())
        return false;
    // The list is a temporary and gone after this line, but the object belongs to the movie or to
    // the tree, so the reference holds.
    CZanvoObj& object = *CollectSelectedObjects().front();
    // Symbols in the library and scenes have attributes; a placed symbol is edited where it stands.
    if (CSymbolObj* symbol = object.AsSymbol(); symbol && (object.IsInContentList() || object.IsSceneObj()))
        return EditAttributes(WorkingCopyOr(symbol));
    return ObjectPropertiesEditor::EditSelectedItem();
}

namespace {

// Passes over objects of other types, unlike GetSelectedSymbol: with a gradient selected above an
// image, asking for CImageObj gives the image. Null when the list holds none.
template <typename T>
T* FirstOf(const std::vector<CZanvoObj*>& objects)
{
    for (CZanvoObj* object : objects)
        if (auto* found = dynamic_cast<T*>(object))
            return found;
    return nullptr;
}

} // namespace

CImageObj* CContentTree::GetSelectedImageObj() const
{
    return FirstOf<CImageObj>(CollectSelectedObjects());
}

CGradientObj* CContentTree::GetSelectedGradientObj() const
{
    return FirstOf<CGradientObj>(CollectSelectedObjects());
}

CSolidColorObj* CContentTree::GetSelectedSolidColorObj() const
{
    return FirstOf<CSolidColorObj>(CollectSelectedObjects());
}

CLibFontObj* CContentTree::GetSelectedLibFontObj() const
{
    return FirstOf<CLibFontObj>(CollectSelectedObjects());
}

CMediaContentObj* CContentTree::GetSelectedMediaContentObj() const
{
    return FirstOf<CMediaContentObj>(CollectSelectedObjects());
}

CSmartHandle<CMediaCore> CContentTree::GetSelectedMediaCore() const
{
    const CMediaContentObj* item = GetSelectedMediaContentObj();
    return item ? item->GetMedia() : nullptr;
}

CSmartHandle<CBitsJPEG> CContentTree::GetSelectedBitsJPEG() const
{
    const CImageObj* item = GetSelectedImageObj();
    return item ? item->GetBitmap() : nullptr;
}

CSmartHandle<CGradient> CContentTree::GetSelectedGradient() const
{
    const CGradientObj* item = GetSelectedGradientObj();
    return item ? item->GetGradient() : nullptr;
}

CSmartHandle<CSolidColor> CContentTree::GetSelectedSolidColor() const
{
    const CSolidColorObj* item = GetSelectedSolidColorObj();
    return item ? item->GetSolidColor() : nullptr;
}

CSmartHandle<CFontStyleCore> CContentTree::GetSelectedFontStyle() const
{
    const CLibFontObj* item = GetSelectedLibFontObj();
    return item ? item->GetFontStyle() : nullptr;
}

CZanvoObj* CContentTree::GetSelectedObject() const
{
    const std::vector<CZanvoObj*> selected = CollectSelectedObjects();
    return selected.empty() ? nullptr : selected.front();
}

CContentList* CContentTree::GetSelectedContentList() const
{
    for (const Item* item = GetNextItemInTree(nullptr); item; item = GetNextItemInTree(item))
        if (item->isSelected())
            if (auto* list = dynamic_cast<CContentList*>(GetItemZanvo(item)))
                return list;
    return nullptr;
}

void CContentTree::CollectItemsToReload(std::vector<CZanvoObj*>& items) const
{
    std::ranges::copy(CollectSelectedObjects(), std::back_inserter(items));
}

void CContentTree::CollectItemsToDelete(std::vector<CZanvoObj*>& items) const
{
    std::ranges::copy(CollectSelectedObjects(), std::back_inserter(items));
}

bool CContentTree::DuplicateSelected()
{
    // Copies one item however many are selected. The order of the kinds decides first, then the
    // order of the rows: with a gradient and two images selected, the upper image is copied.
    for (const LibraryKind kind :
         {LibraryKind::Media, LibraryKind::Image, LibraryKind::Gradient, LibraryKind::SolidColor, LibraryKind::Font}) {
        if (const std::vector<CZanvoObj*> found = SelectedOfKind(kind); !found.empty())
            return AddLibraryItemCopy(*found.front());
    }
    return false;
}

std::vector<CZanvoObj*> CContentTree::SelectedOfKind(LibraryKind kind) const
{
    std::vector<CZanvoObj*> found;
    for (CZanvoObj* object : CollectSelectedObjects())
        if (object->GetLibraryKind() == kind)
            found.push_back(object);
    return found;
}

void CContentTree::OnBeginDrag(Qt::KeyboardModifiers, QPoint)
{
    // Just the first selected object is dragged. For one that cannot be, the data is null and
    // RunContentDrag does nothing.
    const std::vector<CZanvoObj*> selected = CollectSelectedObjects();
    if (!selected.empty())
        RunContentDrag(*this, MakeContentDragData(*this, *selected.front()));
}

void RunContentDrag(QWidget& source, std::unique_ptr<QMimeData> data)
{
    if (!data)
        return;
    auto* drag = new QDrag(&source);
    // The drag takes over the data. The call to exec below returns when the drag has ended, so the
    // movie is asked for afterwards and not held across it.
    drag->setMimeData(data.release());
    drag->exec(Qt::CopyAction);
    if (CDocObj* movie = PanelContext::GetDocObj())
        const CDocUpdateBatch batch(movie);
}

namespace {

// In the order in which a drop looks for them.
constexpr const char* kContentDragFormats[] = {kMediaDragFormat, kImageDragFormat, kSymbolDragFormat};

} // namespace

std::unique_ptr<QMimeData> MakeContentDragData(const CContentTree& tree, const CZanvoObj& object)
{
    // The format tells a drop target what kind of object comes. Colours, gradients, fonts and
    // scenes match none, and the result is null.
    const LibraryKind kind = object.GetLibraryKind();
    const char* format = kind == LibraryKind::Media || kind == LibraryKind::Sound ? kMediaDragFormat
                         : kind == LibraryKind::Image                             ? kImageDragFormat
                         : object.IsSymbolObj() && !object.IsSceneObj()           ? kSymbolDragFormat
                                                                                  : nullptr;
    if (!format)
        return nullptr;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The data holds two addresses and nothing of the object itself, so it has a meaning only
    // inside this process and while the tree still lists the object.
    stream << quintptr(&tree) << quintptr(&object);
    auto data = std::make_unique<QMimeData>();
    data->setData(format, bytes);
    return data;
}

std::optional<ContentDrag> ReadContentDrag(const QMimeData& data, const CDocObj& movie)
{
    const auto offered =
        std::ranges::find_if(kContentDragFormats, [&data](const char* format) { return data.hasFormat(format); });
    if (offered == std::end(kContentDragFormats))
        return std::nullopt;
    QDataStream stream(data.data(*offered));
    quintptr treeId = 0;
    quintptr objectId = 0;
    stream >> treeId >> objectId;
    // Data too short for two numbers is refused here, before either is compared.
    if (stream.status() != QDataStream::Ok)
        return std::nullopt;
    // The numbers are not turned back into pointers. They are compared with the trees and rows
    // that exist now, and the result is taken from the row that matches, so numbers that match
    // nothing end in nullopt.
    for (CXTree* tree : CXTree::AllTrees()) {
        auto* content = dynamic_cast<CContentTree*>(tree);
        if (!content || quintptr(content) != treeId)
            continue;
        for (const QTreeWidgetItem* item = content->GetNextItemInTree(nullptr); item;
             item = content->GetNextItemInTree(item)) {
            CZanvoObj* object = content->GetItemZanvo(item);
            // What the movie's objects use is listed through items that the tree owns, which belong to no movie.
            const CDocObj* owner = object && object->GetDocObj() ? object->GetDocObj() : PanelContext::GetDocObj();
            if (object && quintptr(object) == objectId && owner == &movie)
                return ContentDrag{content, object};
        }
    }
    return std::nullopt;
}

bool CanDropContent(const CDocObj& movie)
{
    const CSymbolObj* owner = GetTimelineOwner(movie);
    return owner && !owner->GetReadOnlyChildrenOwn();
}

bool AcceptsContentDrop(const CDocObj& movie, const QMimeData& data)
{
    // The timeline is tested for content drags; a component drag is accepted by its format alone.
    return (CanDropContent(movie) && ReadContentDrag(data, movie)) || IsComponentDrag(data);
}

namespace {

// Onto the empty area the object goes to the end of the last scene; onto a scene or an open clip it becomes the
// first child; onto anything else it goes just before it.
void MoveToOutlineTarget(CDocObj& movie, CZanvoObj& placed, CZanvoObj* target)
{
    CZanvoObj* parent = nullptr;
    int position = kNoPosition;
    if (!target) {
        parent = movie.GetLastChild();
        // Also covers an object that already is the last child of the last scene, which needs no
        // move.
        if (!parent || (placed.GetParent() == parent && parent->GetLastChild() == &placed))
            return;
    } else if (target->IsSceneObj() || (target->IsSpriteObj() && target->IsExpanded())) {
        if (placed.GetParent() == target)
            return;
        parent = target;
        position = 0;
    } else if (target != &placed && target->GetParent()) {
        parent = target->GetParent();
    } else {
        return;
    }
    CZanvoObj* from = placed.GetParent();
    // Between removal and insertion the object is owned by this pointer alone.
    std::unique_ptr<CZanvoObj> moved = from->RemoveChildAt(from->GetChildPosition(&placed));
    // Looked up after the removal, which shifts the siblings behind it. With children A, placed
    // and B and a drop on B, B moves from 2 to 1, and inserting at 1 puts the object just before
    // it; the old position would be one too far.
    if (target && position == kNoPosition)
        position = parent->GetChildPosition(target);
    parent->InsertChildBefore(position, std::move(moved));
}

} // namespace

// The outline target has three states: no value for a drop that did not come from the outline, a
// null pointer for its empty area, and otherwise the object dropped on. The first two are alike
// when the scene is chosen, but only the first skips MoveToOutlineTarget. Null comes back when the
// drag cannot be read, the timeline takes no content or nothing was placed.
CZanvoObj* DropContent(CDocObj& movie, const QMimeData& data, std::optional<CDoublePoint> scenePixels,
                       std::optional<CZanvoObj*> outlineTarget)
{
    const std::optional<ContentDrag> drag = ReadContentDrag(data, movie);
    if (!drag || !CanDropContent(movie))
        return nullptr;
    const CDocUpdateBatch batch(&movie);
    // A drop on another scene, or on an open clip, places the object there.
    if (CZanvoObj* target = outlineTarget.value_or(nullptr)) {
        if (target->IsSceneObj() && target != movie.GetCurrentScene())
            movie.SelectChildObject(target);
        else if (target->IsSpriteObj() && target->IsExpanded())
            SelectObjectList(std::span(&target, 1));
    }
    // Asked for after the target scene or clip has been selected, so that the object goes into the
    // timeline the drop points at.
    CSymbolObj* owner = GetTimelineOwner(movie);
    if (!owner)
        return nullptr;
    UndoStep step(movie, IDS_UNDO_ADD_CONTENT(owner->GetDisplayName()));
    // The mode of the tree at the moment of the drop decides between a link and a copy.
    CZanvoObj* placed = PlaceContentItem(movie, *drag->object, drag->tree->IsLibraryMode(), scenePixels);
    if (!step.KeepIf(placed != nullptr))
        return nullptr;
    if (outlineTarget)
        MoveToOutlineTarget(movie, *placed, *outlineTarget);
    SelectObjectList(std::span(&placed, 1));
    placed->UpdateAllViews();
    return placed;
}

void CContentTree::OnDoubleClick(Item* item, CObject* object)
{
    // With m_pickList set, a double click, the Delete key and the context menu do nothing in this
    // class.
    if (FolderGroup(item) < 0 && object && !m_pickList)
        EditSelectedItem();
}

void CContentTree::OnDeleteKey()
{
    if (!m_pickList)
        DeleteSelected();
}

void CContentTree::ShowContextMenu(Item* item, QPoint screenPoint)
{
    if (!item || item->childCount() > 0 || FolderGroup(item) >= 0 || m_pickList)
        return;
    // The commands work on the selection and not on the clicked row, so a row outside it is
    // selected first. A click inside a larger selection leaves it whole.
    if (!item->isSelected())
        SelectOnlyItem(item);
    QMenu menu;
    auto add = [&menu](const QString& text, bool enabled, std::function<void()> run) {
        QAction* action = menu.addAction(text);
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, std::move(run));
    };
    if (m_libraryMode)
        add(IDS_MENU_DUPLICATE, CanDuplicate(), [this] { DuplicateSelected(); });
    const std::vector<CZanvoObj*> selected = CollectSelectedObjects();
    std::vector<CSymbolObj*> symbols;
    for (CZanvoObj* object : selected)
        if (CSymbolObj* symbol = object->AsSymbol())
            symbols.push_back(symbol);
    // Symbols have properties; colours, pictures and media have details.
    add(symbols.empty() ? IDS_MENU_DETAILS : IDS_MENU_PROPERTIES, HasProperties(), [this] { EditSelectedItem(); });
    add(IDS_MENU_DELETE, CanDelete(), [this] { DeleteSelected(); });
    // Has to come before the entries below, whose handlers copy the list as it stands when they
    // are added. From here on it holds the working copies of symbols open in the editor.
    std::ranges::transform(symbols, symbols.begin(), WorkingCopyOr);
    if (!symbols.empty() && std::ranges::none_of(symbols, &CZanvoObj::IsSceneObj))
        add(IDS_MENU_OBJECT_PROPERTIES, true, [symbols] { EditAttributesOfList(symbols); });
    // The count is of symbols, so other selected items do not matter. It is tested first because
    // front() needs an element.
    add(CommandCaption(ID_AUTHOR_COMPONENT), symbols.size() == 1 && !symbols.front()->HasName(), [symbols] {
        const CDocUpdateBatch batch(symbols.front());
        CAuthorComponentDialog dialog(*symbols.front());
        dialog.DoModal();
    });
    menu.addSeparator();
    add(m_libraryMode ? IDS_ADD_LINK_TO_STAGE : IDS_ADD_COPY_TO_STAGE, CanAddToStage(),
        [this] { AddSelectedToStage(); });
    add(IDS_MENU_RELOAD, CanReload(), [this] { ReloadSelectedItems(); });
    // Returns when the menu has closed, so the menu can live on the stack.
    menu.exec(screenPoint);
}

} // namespace zanvo
