#include "panels/library/LibraryEditing.h"

#include "codecs/media/MediaObj.h"
#include "framework/commands/Menus.h"
#include "framework/look/Icons.h"
#include "framework/views/Tree.h"
#include "images/BitsCore.h"
#include "images/ImageObj.h"
#include "media/MediaCache.h"
#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "media/MediaStreamObj.h"
#include "model/document/ZanvoDoc.h"
#include "model/editing/SelectionCommands.h"
#include "model/editing/UndoStep.h"
#include "model/library/ContentObj.h"
#include "model/library/StyleItems.h"
#include "model/movie/CopyNames.h"
#include "model/symbol/ScriptEditBatch.h"
#include "panels/PanelContext.h"
#include "panels/color/ColorPickerDialog.h"
#include "panels/fill/GradientDialogs.h"
#include "panels/images/ImagePropertiesDialog.h"
#include "panels/library/LibraryDialogs.h"
#include "panels/media/InsertVideoDlg.h"
#include "platform/CommonTexts.h"
#include "platform/Prompts.h"
#include "text/fonts/LibFontObj.h"

#include <QFileInfo>
#include <QMenu>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_RELOAD_CONTENT, 0, "Reload %1");

// The file an item or a placed sound or video was read from, or nothing.
QString ReloadPathOf(const CZanvoObj& object)
{
    if (const auto* content = dynamic_cast<const CContentObj*>(&object))
        return content->IsInContentList() ? content->GetSourcePath() : QString();
    const auto* stream = dynamic_cast<const CMediaStreamObj*>(&object);
    const CSmartHandle<CMediaCore> core = stream ? stream->GetMediaHandle() : nullptr;
    return core && core->GetMedia() ? core->GetMedia()->GetPath() : QString();
}

// Reads the file once on the side, so that one that cannot be read changes nothing; 0 or the reason.
int TryReading(CDocObj& movie, const CZanvoObj& object, const QString& path)
{
    if (dynamic_cast<const CImageObj*>(&object)) {
        CImageObj trial;
        return trial.LoadFromFile(path, 0) ? 0 : IDS_UNABLE_TO_READ_FILE.id;
    }
    CMediaCore trial(&movie);
    return trial.LoadFromFile(path, !object.IsAudioObj() && object.GetLibraryKind() != LibraryKind::Sound, false);
}

ZANVO_TEXT(IDS_UNDO_COLOR_PROPERTIES, 0, "Color properties changed");
ZANVO_TEXT(IDS_UNDO_LIBRARY_IMAGE_PROPERTIES, 0, "Image properties changed");
ZANVO_TEXT(IDS_UNDO_EDIT_LIBRARY_GRADIENT, 0, "Edit library gradient %1");
ZANVO_TEXT(IDS_UNDO_DELETE_COLOR, 0, "Delete color %1");
ZANVO_TEXT(IDS_UNDO_DELETE_GRADIENT, 0, "Delete gradient %1");
ZANVO_TEXT(IDS_UNDO_DELETE_IMAGE, 0, "Delete image %1");
ZANVO_TEXT(IDS_UNDO_DELETE_FONT, 0, "Delete FontStyleCore %1");
ZANVO_TEXT(IDS_UNDO_DELETE_MEDIA, 0, "Delete media %1");
ZANVO_TEXT(IDS_UNDO_MODIFIED_MEDIA, 0, "Modified media properties");
ZANVO_TEXT(IDS_UNDO_DELETE_MASTER, 0, "Delete master %1");
ZANVO_TEXT(IDS_UNDO_DELETE_OBJECT, 0, "Delete %1");
ZANVO_TEXT(IDS_LINK_TO_FILL, 0, "&Link to Fill");
ZANVO_TEXT(IDS_DUPLICATE_FILL, 0, "D&uplicate Fill...");
ZANVO_TEXT(IDS_DELETE_FILL, 0, "&Delete Fill...");
ZANVO_TEXT(IDS_FILL_DETAILS, 0, "Details...");

enum FillMenuItem { kLinkToFill = 33509, kDuplicateFill, kDeleteFill, kFillDetails };

// An item that stands for an asset of the movie's objects belongs to no movie itself; the step is the movie's then,
// and the trees that list the item hear of the change only when they are built again.
void ChangeItem(CZanvoObj& item, const QString& description, const std::function<void()>& change)
{
    const bool standsIn = !item.GetDocObj();
    CDocObj* movie = standsIn ? PanelContext::GetDocObj() : item.GetDocObj();
    if (!movie)
        return change();
    const UndoStep step(*movie, description);
    change();
    if (standsIn)
        RefreshAllTrees();
    else
        item.UpdateInTrees();
    movie->UpdateAllViews();
}

bool EditSolidColorObj(CSolidColorObj& item)
{
    const CColor before = item.GetColor()->GetColor();
    ModalColourPickerDialog dialog(before, ColorUse::WithAlpha);
    dialog.DisableLibrary();
    if (!dialog.DoModal() || dialog.GetColor() == before)
        return false;
    ChangeItem(item, IDS_UNDO_COLOR_PROPERTIES, [&] { item.GetColor()->SetColor(dialog.GetColor()); });
    return true;
}

bool EditGradientObj(CGradientObj& item)
{
    const GradientValue before = GradientValue::Of(*item.GetGradient());
    GradientPropertiesDialog dialog(before, item.GetName());
    if (!dialog.DoModal() || dialog.GetGradient() == before)
        return false;
    ChangeItem(item, IDS_UNDO_EDIT_LIBRARY_GRADIENT(item.GetName()),
               [&] { dialog.GetGradient().StoreIn(*item.GetGradient()); });
    return true;
}

bool EditImageObj(CImageObj& item)
{
    if (!item.GetBitmap())
        return false;
    ImagePropertiesDialog dialog(&item, nullptr);
    dialog.SetBitmap(item.GetBitmap());
    const bool changed = dialog.Run() && dialog.HasChanged();
    // What the stage showed during the dialog goes back first, so that the undo step holds the state before it.
    dialog.RestoreTarget();
    if (changed)
        ChangeItem(item, IDS_UNDO_LIBRARY_IMAGE_PROPERTIES, [&dialog] { dialog.AcceptIntoTarget(); });
    else
        item.UpdateAllViews();
    return changed;
}

bool AddUnderAskedName(const QString& proposed, const std::function<void(CDocObj&, const QString&)>& add)
{
    CDocObj* movie = PanelContext::GetDocObj();
    if (!movie)
        return false;
    CAddToLibraryDlg dialog(*movie, {.name = proposed, .fillMode = true, .fixedCopy = true});
    if (!dialog.DoModal())
        return false;
    const CDocUpdateBatch batch(movie);
    movie->RecordDocumentUndo(IDS_UNDO_ADD_FILL_TO_LIBRARY(dialog.GetName()));
    add(*movie, dialog.GetName());
    return true;
}

// What the objects of the movie may use of a library item: its shared asset, or for a symbol the symbol itself.
std::optional<AssetRef> AssetOf(const CZanvoObj& item)
{
    if (const auto* color = dynamic_cast<const CSolidColorObj*>(&item))
        return color->GetColor().get();
    if (const auto* gradient = dynamic_cast<const CGradientObj*>(&item))
        return gradient->GetGradient().get();
    if (const auto* image = dynamic_cast<const CImageObj*>(&item))
        return image->GetBitmap().get();
    if (const auto* media = dynamic_cast<const CMediaContentObj*>(&item))
        return media->GetMedia().get();
    if (const auto* font = dynamic_cast<const CLibFontObj*>(&item))
        return font->GetFontStyle().get();
    if (const CSymbolObj* symbol = item.AsSymbol(); symbol && item.IsInContentList())
        return symbol;
    return std::nullopt;
}

const ResString& DeleteDescription(const CZanvoObj& item)
{
    switch (item.GetLibraryKind()) {
    case LibraryKind::SolidColor: return IDS_UNDO_DELETE_COLOR;
    case LibraryKind::Gradient: return IDS_UNDO_DELETE_GRADIENT;
    case LibraryKind::Image: return IDS_UNDO_DELETE_IMAGE;
    case LibraryKind::Font: return IDS_UNDO_DELETE_FONT;
    case LibraryKind::Media:
    case LibraryKind::Sound: return IDS_UNDO_DELETE_MEDIA;
    default: return item.IsInContentList() ? IDS_UNDO_DELETE_MASTER : IDS_UNDO_DELETE_OBJECT;
    }
}

// An object listed together with one of its ancestors goes with the ancestor.
std::vector<CZanvoObj*> OutermostOf(const std::vector<CZanvoObj*>& items)
{
    std::vector<CZanvoObj*> outer;
    for (CZanvoObj* item : items) {
        const bool inner = std::ranges::any_of(items, [item](const CZanvoObj* other) {
            return other && other != item && other->IsSelfOrAncestorOf(item);
        });
        if (item && !inner && std::ranges::find(outer, item) == outer.end())
            outer.push_back(item);
    }
    return outer;
}

// The media item's settings in the media dialog; its encoded frames are made again from them.
bool EditMediaObj(CMediaContentObj& item)
{
    CDocObj* movie = item.GetDocObj() ? item.GetDocObj() : PanelContext::GetDocObj();
    const CSmartHandle<CMediaCore> core = item.GetMedia();
    if (!movie || !core)
        return false;
    return EditMediaDetails(
        DefaultDialogParent(), *movie, *core, std::nullopt, [](const CMediaCore&) { return IDS_UNDO_MODIFIED_MEDIA(); },
        [&](const CMediaCore& edited) {
            const CDocUpdateBatch batch(movie);
            movie->GetMediaCache().RemoveCoreEntries(MediaCacheKind::Video, core.get());
            core->CopyFrom(edited);
            item.NotifyChanged();
        });
}

} // namespace

bool EditContentObj(CZanvoObj& item)
{
    if (auto* media = dynamic_cast<CMediaContentObj*>(&item))
        return EditMediaObj(*media);
    if (auto* color = dynamic_cast<CSolidColorObj*>(&item))
        return EditSolidColorObj(*color);
    if (auto* image = dynamic_cast<CImageObj*>(&item))
        return EditImageObj(*image);
    auto* gradient = dynamic_cast<CGradientObj*>(&item);
    return gradient && EditGradientObj(*gradient);
}

bool AddColorToLibrary(const CColor& color)
{
    return AddUnderAskedName({}, [&color](CDocObj& movie, const QString& name) {
        movie.MakeColorItem(std::make_shared<CSolidColor>(CColor::FromArgb(color.GetArgb())), name);
    });
}

bool AddLibraryItemCopy(const CZanvoObj& item)
{
    const auto isTaken = [&item](const QString& name) { return item.GetDocObj()->FindLibraryItem(name) != nullptr; };
    return AddUnderAskedName(MakeFreeName(item.GetName(), false, isTaken),
                             [&item](CDocObj& movie, const QString& name) {
                                 std::unique_ptr<CZanvoObj> copy = item.CloneObject();
                                 copy->SetName(name);
                                 movie.AddToLibrary(std::move(copy));
                             });
}

bool DeleteLibraryItems(const std::vector<CZanvoObj*>& items)
{
    CDocObj* movie = PanelContext::GetDocObj();
    const std::vector<CZanvoObj*> outermost = OutermostOf(items);
    if (!movie || outermost.empty())
        return false;
    // Deleting the users of one item can take a later one with it.
    const std::vector<WeakPtr<CZanvoObj>> listed(outermost.begin(), outermost.end());
    const WaitCursor wait;
    const CDocUpdateBatch batch(movie);
    bool deleted = false;
    for (const WeakPtr<CZanvoObj>& kept : listed) {
        CZanvoObj* item = kept.Get();
        if (!item)
            continue;
        CZanvoObj* parent = item->GetParent();
        // Folders stay.
        if (!parent || item->IsContentList() || item->IsEventObj())
            continue;
        const bool scene = item->IsSceneObj() && parent == movie;
        if (scene && !AskDeleteScene())
            continue;
        const std::optional<AssetRef> asset = AssetOf(*item);
        CDelImageDlg question;
        const bool inUse = asset && movie->UsesAsset(*asset);
        if (inUse && !question.DoModal())
            continue;
        if (!std::exchange(deleted, true))
            movie->RecordDocumentUndo(DeleteDescription(*item)(item->GetDisplayName()));
        if (inUse)
            movie->RemoveAssetUses(*asset, question.DeletesUsers());
        if (scene) {
            DeleteScene(*movie, *item);
            continue;
        }
        // An effect goes as the Delete command takes it from its object, with the object's timeline rows.
        const CScriptEditBatch rows(item->IsEffectObj() ? item->FindSymbolAncestor() : nullptr);
        parent->DeleteChildAt(parent->GetChildPosition(item));
    }
    if (deleted)
        movie->UpdateAllViews();
    return deleted;
}

bool ShowLibraryFillMenu(CZanvoObj& item, QPoint screenPoint, FillMenuOptions options)
{
    QMenu menu;
    if (options.hasLink)
        AddMenuItem(menu, kLinkToFill, IDS_LINK_TO_FILL)->setEnabled(options.canLink);
    AddMenuItems(menu, {{kDuplicateFill, IDS_DUPLICATE_FILL}, {kDeleteFill, IDS_DELETE_FILL}});
    if (options.hasDetails)
        AddMenuItems(menu, {kSeparator, {kFillDetails, IDS_FILL_DETAILS}});
    switch (TrackPopupCommandNoUpdate(menu, screenPoint)) {
    case kLinkToFill: return true;
    case kDuplicateFill: AddLibraryItemCopy(item); break;
    case kDeleteFill: DeleteLibraryItems({&item}); break;
    case kFillDetails: EditContentObj(item); break;
    }
    return false;
}

bool CanReloadLibraryItem(const CZanvoObj& item)
{
    return !ReloadPathOf(item).isEmpty();
}

bool ReloadLibraryItems(const std::vector<CZanvoObj*>& items)
{
    CDocObj* movie = PanelContext::GetDocObj();
    if (!movie || std::ranges::none_of(items, [](const CZanvoObj* item) { return CanReloadLibraryItem(*item); }))
        return false;
    const WaitCursor wait;
    const CDocUpdateBatch batch(movie);
    bool reloaded = false;
    for (CZanvoObj* object : items) {
        const QString path = ReloadPathOf(*object);
        if (path.isEmpty())
            continue;
        if (const int error = TryReading(*movie, *object, path)) {
            // The reader has told the user already why it gave up.
            if (error != IDS_MEDIA_IMPORT_ABORTED.id)
                ShowError(IDS_FILE_READ_ERROR(QFileInfo(path).fileName(), LoadResString(error)));
            continue;
        }
        UndoStep step(*movie, IDS_UNDO_RELOAD_CONTENT(object->GetDisplayName()));
        bool done = false;
        if (auto* content = dynamic_cast<CContentObj*>(object)) {
            // Scripts and instances find the item by its name, which reading a file would set to the file's.
            const QString name = content->GetName();
            done = content->LoadFromFile(path, content->GetAttributeWord());
            if (done)
                content->CZanvoObj::SetName(name);
        } else if (const CSmartHandle<CMediaCore> core = object->AsSymbol()->GetMediaHandle()) {
            object->Invalidate();
            done = core->LoadFromFile(path, !object->IsAudioObj()) == 0;
        }
        if (step.KeepIf(done)) {
            reloaded = true;
            object->Invalidate();
            object->UpdateInTrees();
            object->UpdateAllViews();
        }
    }
    return reloaded;
}

} // namespace zanvo
