/*
 * Edits, reloads, copies and deletes library items and the shared assets behind them, for the fill
 * menu and for the panels that derive from the properties editor. Functions that take an item
 * unwrap its asset and pass it to the function for that asset, so an asset selected without its
 * item is edited the same way. Changes are recorded for undo in the movie concerned, and the trees
 * and views are refreshed after them. A reload reads the file into a trial object first, and a
 * deletion first finds out whether the movie still uses the item's asset.
 */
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
#include "panels/PanelTexts.h"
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

// The file an item or a placed sound or video was read from, or nothing.
QString ReloadPathOf(const CZanvoObj& object)
{
    // A content item answers only while it is in the library. The empty string means that there is
    // nothing to reload, which both CanReloadLibraryItem() and Reload() test for.
    if (const auto* content = dynamic_cast<const CContentObj*>(&object))
        return content->IsInContentList() ? content->GetSourcePath() : QString();
    const auto* stream = dynamic_cast<const CMediaStreamObj*>(&object);
    // An object of another kind leaves the handle null and so ends with the empty string, as does
    // a stream whose core has no media.
    const CSmartHandle<CMediaCore> core = stream ? stream->GetMediaHandle() : nullptr;
    return core && core->GetMedia() ? core->GetMedia()->GetPath() : QString();
}

// Reads the file once on the side, so that one that cannot be read changes nothing; 0 or the reason.
int TryReading(CDocObj& movie, const CZanvoObj& object, const QString& path)
{
    // The image loader only tells success from failure, so a failure is given a text id here. The
    // media loader's own result is passed on as it is, with 0 for success.
    if (dynamic_cast<const CImageObj*>(&object)) {
        CImageObj trial;
        return trial.LoadFromFile(path, 0) ? 0 : IDS_UNABLE_TO_READ_FILE.id;
    }
    CMediaCore trial(&movie);
    // Sound comes in two forms, a placed audio object or a library item of kind Sound; both pass
    // false as the second argument.
    return trial.LoadFromFile(path, !object.IsAudioObj() && object.GetLibraryKind() != LibraryKind::Sound, false);
}

ZANVO_TEXT(IDS_UNDO_COLOR_PROPERTIES, 0, "Color properties changed");
ZANVO_TEXT(IDS_UNDO_EDIT_LIBRARY_GRADIENT, 0, "Edit library gradient %1");
ZANVO_TEXT(IDS_UNDO_EDIT_LIBRARY_FONT, 0, "Edit library FontStyleCore %1");
ZANVO_TEXT(IDS_UNDO_START_DIRECT_EDITING, 0, "Start Direct editing");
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

// The ids count up from 33509, so kFillDetails is 33512. The switch in ShowLibraryFillMenu()
// compares the menu's answer with them.
enum FillMenuItem { kLinkToFill = 33509, kDuplicateFill, kDeleteFill, kFillDetails };

// The asset of a library item is changed as one undo step of the movie that owns it, and every view and tree
// that shows the item hears of it afterwards. Without a movie nothing is recorded; the change is still made.
void ChangeAsset(CDocObj* movie, const QString& description, const std::function<void()>& change)
{
    // This path returns before the refreshes below, which need a movie.
    if (!movie)
        return change();
    {
        // The inner block ends the step before the trees and views are refreshed, so the refresh
        // is not part of it.
        const UndoStep step(*movie, description);
        change();
    }
    RefreshAllTrees();
    movie->UpdateAllViews();
    movie->UpdateDocumentViews();
}

// The movie an item belongs to, else the active one.
CDocObj* MovieOf(const CZanvoObj& item)
{
    // There may be no active movie either, so callers have to test the result for null.
    return item.GetDocObj() ? item.GetDocObj() : PanelContext::GetDocObj();
}

// Asks for a name until one is free and not empty; nothing when the user cancels.
std::optional<QString> AskLibraryName(CDocObj& movie, const QString& proposed)
{
    QString name = proposed;
    for (;;) {
        // In fill mode the name is only trimmed, not made into an identifier. The fixed copy rules
        // out linking and leaves the remembered choice alone. The dialog refuses names that are
        // taken, so the loop only has to test for an empty one.
        CAddToLibraryDlg dialog(movie, {.name = name, .fillMode = true, .fixedCopy = true});
        if (!dialog.DoModal())
            return std::nullopt;
        name = dialog.GetName();
        if (!name.isEmpty())
            return name;
        ShowError(IDS_CONTENT_NAME_EMPTY);
    }
}

// What the objects of the movie may use of a library item: its shared asset, or for a symbol the symbol itself.
std::optional<AssetRef> AssetOf(const CZanvoObj& item)
{
    if (const auto* color = dynamic_cast<const CSolidColorObj*>(&item))
        return color->GetSolidColor().get();
    if (const auto* gradient = dynamic_cast<const CGradientObj*>(&item))
        return gradient->GetGradient().get();
    if (const auto* image = dynamic_cast<const CImageObj*>(&item))
        return image->GetBitmap().get();
    if (const auto* media = dynamic_cast<const CMediaContentObj*>(&item))
        return media->GetMedia().get();
    if (const auto* font = dynamic_cast<const CLibFontObj*>(&item))
        return font->GetFontStyle().get();
    // A symbol placed in the movie is no asset that others link to. It gives nothing here, so
    // DeleteLibraryItems() removes it without asking about users.
    if (const CSymbolObj* symbol = item.AsSymbol(); symbol && item.IsInContentList())
        return symbol;
    return std::nullopt;
}

// The result is a pattern, into which the caller puts the item's display name. Symbols and other
// kinds without a case of their own are told apart by whether they are in the library.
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
        // An item counts as its own ancestor in IsSelfOrAncestorOf(), so it must be left out of
        // the comparison or it would drop itself. For a folder F and its child C, the list C, F, F
        // comes out as F alone: C has an ancestor in the list, and the second F is already there.
        // The order of the remaining items is kept.
        const bool inner = std::ranges::any_of(items, [item](const CZanvoObj* other) {
            return other && other != item && other->IsSelfOrAncestorOf(item);
        });
        if (item && !inner && std::ranges::find(outer, item) == outer.end())
            outer.push_back(item);
    }
    return outer;
}

// Reads the file of an image or media item, or of a placed sound or video, again, as one undo step. The file is
// read once on the side first, so that one that cannot be read is reported and changes nothing.
bool Reload(CZanvoObj& object)
{
    // The path has to be taken from the object before anything is loaded into it.
    const QString path = ReloadPathOf(object);
    if (path.isEmpty()) {
        ShowInformation(IDS_NO_SOURCE_FILE);
        return false;
    }
    // A placed stream has no library name to preserve, and LoadMediaStreamFile() makes its own
    // trial read and undo step, so it leaves here.
    if (auto* stream = dynamic_cast<CMediaStreamObj*>(&object))
        return LoadMediaStreamFile(*stream, path, IDS_UNDO_RELOAD_CONTENT(object.GetDisplayName()));
    auto* content = dynamic_cast<CContentObj*>(&object);
    CDocObj* movie = MovieOf(object);
    if (!content || !movie)
        return false;
    // This comes before the undo step is opened, so an unreadable file leaves no step behind.
    if (const int error = TryReading(*movie, object, path)) {
        ReportReadError(path, error);
        return false;
    }
    const WaitCursor wait;
    UndoStep step(*movie, IDS_UNDO_RELOAD_CONTENT(object.GetDisplayName()));
    // Scripts and instances find the item by its name, which reading a file would set to the file's.
    const QString name = content->GetName();
    const bool done = content->LoadFromFile(path, content->GetAttributeWord());
    // The qualified call runs the base class's version even if a content class overrides
    // SetName().
    if (done)
        content->CZanvoObj::SetName(name);
    // The second read can still fail although the trial succeeded. The step is then not kept, and
    // no refresh follows.
    if (!step.KeepIf(done))
        return false;
    object.Invalidate();
    object.UpdateInTrees();
    object.UpdateAllViews();
    return true;
}

} // namespace

// False means that there was no colour or that the user cancelled. A confirmed dialog gives true
// even if the same colour was picked again.
bool EditSolidColor(const CSmartHandle<CSolidColor>& color)
{
    if (!color)
        return false;
    ModalColourPickerDialog dialog(color->GetColor(), ColorUse::WithAlpha);
    dialog.DisableLibrary();
    if (!dialog.DoModal())
        return false;
    // Capturing the dialog by reference is sound because ChangeAsset() calls the function before
    // it returns and does not store it.
    ChangeAsset(PanelContext::GetDocObj(), IDS_UNDO_COLOR_PROPERTIES, [&] { color->SetColor(dialog.GetColor()); });
    return true;
}

bool EditSolidColorObj(CSolidColorObj* item)
{
    return item && EditSolidColor(item->GetSolidColor());
}

// The answer is true as soon as there was a bitmap to show, even if the dialog was cancelled.
// Callers cannot tell from it whether the picture changed.
bool EditBitsJPEG(const CSmartHandle<CBitsJPEG>& bitmap, CZanvoObj* owner)
{
    if (!bitmap)
        return false;
    // The bitmap's own document comes first, so that the undo step lands in the movie that holds
    // it even while another one is active.
    CDocObj* movie = bitmap->GetDocumentRoot() ? bitmap->GetDocumentRoot() : PanelContext::GetDocObj();
    ImagePropertiesDialog dialog(owner, nullptr);
    dialog.SetBitmap(bitmap);
    const bool changed = dialog.Run() && dialog.HasChanged();
    // What the stage showed during the dialog goes back first, so that the undo step holds the state before it.
    dialog.RestoreTarget();
    if (changed) {
        ChangeAsset(movie, IDS_UNDO_IMAGE_PROPERTIES, [&dialog] { dialog.AcceptIntoTarget(); });
    } else if (movie) {
        // Nothing was accepted, but the views may still show the preview from the dialog, so they
        // are drawn again from the restored bitmap.
        const WaitCursor wait;
        movie->UpdateAllViews();
        movie->UpdateDocumentViews();
    }
    return true;
}

bool EditImageObj(CImageObj* item)
{
    return item && EditBitsJPEG(item->GetBitmap(), item);
}

// The dialog works on a value made from the gradient. The shared gradient is written only inside
// the undo step, so cancelling leaves it untouched. As with a bitmap, the answer is true after a
// cancel too; false means that there was no gradient.
bool EditGradient(const CSmartHandle<CGradient>& gradient, const QString& name)
{
    if (!gradient)
        return false;
    GradientPropertiesDialog dialog(GradientValue::Of(*gradient), name);
    if (CDocObj* movie = PanelContext::GetDocObj(); dialog.DoModal() && movie)
        ChangeAsset(movie, IDS_UNDO_EDIT_LIBRARY_GRADIENT(name), [&] { dialog.GetGradient().StoreIn(*gradient); });
    return true;
}

bool EditGradientObj(CGradientObj* item)
{
    return item && EditGradient(item->GetGradient(), item->GetName());
}

bool EditFontStyle(const CSmartHandle<CFontStyleCore>& style, const QString& name)
{
    if (!style)
        return false;
    // A font item has no dialog of its own: its style is what the texts that use it set. The step marks where
    // their later changes are undone to.
    if (CDocObj* movie = PanelContext::GetDocObj())
        ChangeAsset(movie, IDS_UNDO_EDIT_LIBRARY_FONT(name), [] {});
    return true;
}

bool EditLibFontObj(CLibFontObj* item)
{
    return item && EditFontStyle(item->GetFontStyle(), item->GetName());
}

bool EditMediaCore(const CSmartHandle<CMediaCore>& core)
{
    if (!core)
        return false;
    CDocObj* movie = core->GetOwnerDocument() ? core->GetOwnerDocument() : PanelContext::GetDocObj();
    if (!movie)
        return false;
    // What the cache knows of the encoded frames spares the dialog encoding them again to tell their size.
    std::optional<qint64> knownSize;
    // Null if the cache has no entry for this core or the entry is of another type. The size then
    // stays unknown, as it does for an entry of 0 bytes.
    const auto* frames =
        dynamic_cast<const MediaCacheObjVideo*>(movie->GetMediaCache().FindEntry(MediaCacheKind::Video, core.get()));
    if (frames && frames->GetTotalBytes() > 0)
        knownSize = frames->GetTotalBytes();
    // The first function names the undo step and the second puts the edited values into the real
    // core.
    return EditMediaDetails(
        DefaultDialogParent(), *movie, *core, knownSize, [](const CMediaCore&) { return IDS_UNDO_MODIFIED_MEDIA(); },
        [&](const CMediaCore& edited) {
            const CDocUpdateBatch batch(movie);
            // The cache finds entries by the address of the core, which stays the same when its
            // content is replaced. Without this, frames encoded from the old media would still be
            // found for the new.
            movie->GetMediaCache().RemoveCoreEntries(MediaCacheKind::Video, core.get());
            core->CopyFrom(edited);
            // A core need not have an owner to notify.
            if (CZanvoObj* owner = core->GetOwnerObject())
                owner->NotifyChanged();
            movie->UpdateAllViews();
        });
}

bool EditMediaContentObj(CMediaContentObj* item)
{
    return item && EditMediaCore(item->GetMedia());
}

// A library symbol matches none of these types and gives false, and EditObject() passes that
// answer on.
bool EditContentObj(CZanvoObj& item)
{
    if (auto* media = dynamic_cast<CMediaContentObj*>(&item))
        return EditMediaContentObj(media);
    if (auto* image = dynamic_cast<CImageObj*>(&item))
        return EditImageObj(image);
    if (auto* gradient = dynamic_cast<CGradientObj*>(&item))
        return EditGradientObj(gradient);
    if (auto* color = dynamic_cast<CSolidColorObj*>(&item))
        return EditSolidColorObj(color);
    auto* font = dynamic_cast<CLibFontObj*>(&item);
    return font && EditLibFontObj(font);
}

bool EditObject(CZanvoObj& object)
{
    if (object.IsInContentList())
        return EditContentObj(object);
    CDocObj* movie = MovieOf(object);
    if (!movie)
        return false;
    // While one symbol is edited on its own, another symbol's objects are out of reach.
    const CSymbolObj* edited = movie->GetEditedSymbol();
    // Symbols are compared by name. While "Wheel" is being edited, an object named "Door" is left
    // alone, yet the answer is true because the request counts as dealt with. An edited symbol
    // without a name blocks nothing.
    if (edited && !edited->GetName().isEmpty() && edited->GetName() != object.GetName())
        return true;
    const CDocUpdateBatch batch(movie);
    CSymbolObj* symbol = object.AsSymbol();
    CZanvoObj* parent = object.GetParent();
    // All the conditions must hold for the symbol to open in place. One that is nested elsewhere,
    // is no container or does not allow expanding is only selected in the branch below.
    if (symbol && parent && parent == movie->FindDeepestCurrentSymbol(false) && symbol->IsContainer() &&
        symbol->AllowsExpand()) {
        // Placed in what is edited now: it opens, and what it holds is edited from now on.
        movie->RecordUndo(IDS_UNDO_START_DIRECT_EDITING);
        symbol->ExpandForEdit();
    } else if (parent) {
        // The object to be selected is not opened in place, so a symbol editor that is still open
        // is closed before the selection moves.
        if (movie->IsSymbolEditorOpen())
            movie->CloseSymbolEditor();
        CSymbolObj* container = parent->FindSymbolAncestor();
        // Scenes and library symbols are passed over. Another symbol around the object is
        // collapsed and selected first, and the object itself is selected after it.
        if (container && !container->IsSceneObj() && !container->IsInContentList()) {
            container->Collapse();
            SelectObject(*movie, container);
        }
        parent->SelectChildObject(&object);
    }
    // This also runs for an object without a parent, for which nothing was opened or selected.
    movie->UpdateDocumentViews();
    if (CZanvoDoc* document = movie->GetDocument())
        document->RefreshPanel(DocumentPanel::Properties);
    return true;
}

// True also when there is no active movie; false only says that the user cancelled the name.
bool AddColorToLibrary(const CColor& color)
{
    CDocObj* movie = PanelContext::GetDocObj();
    if (!movie)
        return true;
    const std::optional<QString> name = AskLibraryName(*movie, {});
    if (!name)
        return false;
    movie->RecordDocumentUndo(IDS_UNDO_ADD_FILL_TO_LIBRARY(*name));
    const CDocUpdateBatch batch(movie);
    // The item gets a new colour object built from the ARGB value, so it shares nothing with the
    // colour passed in.
    movie->MakeColorItem(std::make_shared<CSolidColor>(CColor::FromArgb(color.GetArgb())), *name);
    return true;
}

bool AddLibraryItemCopy(const CZanvoObj& item)
{
    CDocObj* movie = PanelContext::GetDocObj();
    if (!movie)
        return false;
    const auto isTaken = [movie](const QString& name) { return movie->FindLibraryItem(name) != nullptr; };
    // The proposal is a free name derived from the item's own, but the user may change it, and the
    // dialog checks it again.
    const std::optional<QString> name = AskLibraryName(*movie, MakeFreeName(item.GetName(), false, isTaken));
    if (!name)
        return false;
    movie->RecordDocumentUndo(IDS_UNDO_ADD_FILL_TO_LIBRARY(*name));
    const CDocUpdateBatch batch(movie);
    const WaitCursor wait;
    // Cloned only after the name is confirmed, so a cancel creates nothing.
    std::unique_ptr<CZanvoObj> copy = item.CloneObject();
    // The copy still bears the original's name, so it is renamed before it joins the library,
    // where names are looked up. The move then hands its ownership to the movie.
    copy->SetName(*name);
    movie->AddToLibrary(std::move(copy));
    return true;
}

// All items share one undo record. The result is true if at least one was deleted; items that the
// user declines are skipped and the rest still go.
bool DeleteLibraryItems(const std::vector<CZanvoObj*>& items)
{
    const std::vector<CZanvoObj*> outermost = OutermostOf(items);
    if (outermost.empty())
        return false;
    // The first item decides which movie records the undo step and is searched for users, so the
    // items should all belong to the same one.
    CDocObj* movie = MovieOf(*outermost.front());
    if (!movie)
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
        // Only a scene directly below the movie gets the scene question and, further down, the
        // scene's own way of being deleted.
        const bool scene = item->IsSceneObj() && parent == movie;
        if (scene && !AskDeleteScene())
            continue;
        const std::optional<AssetRef> asset = AssetOf(*item);
        CDelImageDlg question;
        // An item without an asset is never in use here, so the question is not shown for it.
        const bool inUse = asset && movie->UsesAsset(*asset);
        if (inUse && !question.DoModal())
            continue;
        // The exchange yields the old value, so the undo state is recorded once, just before the
        // first real change. If the user declines A and agrees to B and C, it is recorded at B and
        // named after B. Recording it ahead of the questions would leave an empty step when all
        // are declined.
        if (!std::exchange(deleted, true))
            movie->RecordDocumentUndo(DeleteDescription(*item)(item->GetDisplayName()));
        if (inUse) {
            // The users are dealt with while the item still exists, because the reference to its
            // asset was made from the item's pointer. Choice 0 in the dialog deletes them; choice
            // 1 turns their links into copies.
            movie->RemoveAssetUses(*asset, question.DeletesUsers());
            // The encoded frames kept for the media's users are theirs no longer.
            if (const auto* media = dynamic_cast<const CMediaContentObj*>(item))
                movie->GetMediaCache().RemoveCoreEntries(MediaCacheKind::Video, media->GetMedia().get());
        }
        if (scene) {
            DeleteScene(*movie, *item);
            continue;
        }
        // An effect goes as the Delete command takes it from its object, with the object's timeline rows.
        const CScriptEditBatch rows(item->IsEffectObj() ? item->FindSymbolAncestor() : nullptr);
        // The position is looked up at this moment because earlier deletions move the siblings. Of
        // two items at 2 and 3, the second is at 2 once the first has gone.
        parent->DeleteChildAt(parent->GetChildPosition(item));
    }
    // One refresh after the loop serves all the deleted items.
    if (deleted)
        movie->UpdateAllViews();
    return deleted;
}

// True only if the user chose to link; the caller then has to make the link itself. The other
// commands are carried out here and give false, as does closing the menu without a choice.
bool ShowLibraryFillMenu(CZanvoObj& item, QPoint screenPoint, FillMenuOptions options)
{
    QMenu menu;
    // The link item can be absent altogether or present but disabled, depending on the two
    // options.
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

// This asks only whether a path is known, not whether the file is there. An unreadable file is
// reported when the reload is tried.
bool CanReloadLibraryItem(const CZanvoObj& item)
{
    return !ReloadPathOf(item).isEmpty();
}

// The error is the id of a text, as TryReading() returns it. The message shows the file's name
// without its folder.
void ReportReadError(const QString& path, int error)
{
    // The media reader has told the user already why it gave up.
    if (error != IDS_MEDIA_IMPORT_ABORTED.id)
        ShowError(IDS_FILE_READ_ERROR(QFileInfo(path).fileName(), LoadResString(error)));
}

bool ReloadImageObj(CImageObj& item)
{
    return Reload(item);
}

bool ReloadMediaContentObj(CMediaContentObj& item)
{
    return Reload(item);
}

bool ReloadMediaStreamObj(CMediaStreamObj& object)
{
    return Reload(object);
}

// The path need not be the one the object was read from, and the caller supplies the undo text.
// Reload() uses this with the object's present path.
bool LoadMediaStreamFile(CMediaStreamObj& object, const QString& path, const QString& undoText)
{
    CDocObj* movie = MovieOf(object);
    const CSmartHandle<CMediaCore> core = object.GetMediaHandle();
    if (!movie || !core)
        return false;
    // The trial keeps the object's core unchanged if the file cannot be read.
    if (const int error = TryReading(*movie, object, path)) {
        ReportReadError(path, error);
        return false;
    }
    const WaitCursor wait;
    UndoStep step(*movie, undoText);
    bool done = false;
    {
        // The batch ends with this block, before the undo step is kept or given up.
        const CDocUpdateBatch batch(&object);
        // Invalidated before and after loading, because the new media may cover a different area
        // from the old.
        object.Invalidate();
        // The file goes into the core the object already holds, so anything else that shares this
        // core gets the new media too.
        done = core->LoadFromFile(path, !object.IsAudioObj()) == 0;
        object.Invalidate();
    }
    if (!step.KeepIf(done))
        return false;
    object.UpdateInTrees();
    object.UpdateAllViews();
    return true;
}

// Only media and image items can be read again; any other kind gives false.
bool ReloadContentObj(CZanvoObj& item)
{
    if (auto* media = dynamic_cast<CMediaContentObj*>(&item))
        return ReloadMediaContentObj(*media);
    auto* image = dynamic_cast<CImageObj*>(&item);
    return image && ReloadImageObj(*image);
}

// No undo step spans the whole list: each object gets its own in Reload() or
// LoadMediaStreamFile(), so three reloaded items take three undos.
bool ReloadLibraryItems(const std::vector<CZanvoObj*>& items)
{
    CDocObj* movie = PanelContext::GetDocObj();
    if (!movie || items.empty())
        return false;
    const WaitCursor wait;
    const CDocUpdateBatch batch(movie);
    bool reloaded = false;
    for (CZanvoObj* object : items) {
        // The |= always evaluates its right side, so one success or failure does not keep the
        // remaining objects from being reloaded.
        if (object->IsInContentList())
            reloaded |= ReloadContentObj(*object);
        else if (auto* stream = dynamic_cast<CMediaStreamObj*>(object))
            reloaded |= ReloadMediaStreamObj(*stream);
    }
    return reloaded;
}

bool ObjectPropertiesEditor::AddColorToLibrary(const CColor& color)
{
    // The qualification is needed: inside the class the plain name means this method, which would
    // call itself without end.
    return zanvo::AddColorToLibrary(color);
}

bool ObjectPropertiesEditor::DeleteLibraryItems(CZanvoObj* item)
{
    // Null stands for the whole selection, which the derived panel supplies. A given item is
    // deleted alone, whatever is selected.
    std::vector<CZanvoObj*> items;
    if (item)
        items.push_back(item);
    else
        CollectItemsToDelete(items);
    return zanvo::DeleteLibraryItems(items);
}

CDocObj* ObjectPropertiesEditor::GetDocObj() const
{
    return PanelContext::GetDocObj();
}

// The order decides what is edited when several getters answer: library items first, then assets
// without an item, and last the selected object. The first match gives the result, and later
// getters are not asked.
bool ObjectPropertiesEditor::EditSelectedItem()
{
    if (CMediaContentObj* media = GetSelectedMediaContentObj())
        return EditMediaContentObj(media);
    if (CGradientObj* gradient = GetSelectedGradientObj())
        return EditGradientObj(gradient);
    if (CImageObj* image = GetSelectedImageObj())
        return EditImageObj(image);
    if (CSolidColorObj* color = GetSelectedSolidColorObj())
        return EditSolidColorObj(color);
    if (CLibFontObj* font = GetSelectedLibFontObj())
        return EditLibFontObj(font);
    if (const CSmartHandle<CMediaCore> core = GetSelectedMediaCore())
        return EditMediaCore(core);
    // An asset selected without its item has no name to show, hence the empty one.
    if (const CSmartHandle<CGradient> gradient = GetSelectedGradient())
        return EditGradient(gradient, {});
    if (const CSmartHandle<CBitsJPEG> bitmap = GetSelectedBitsJPEG())
        return EditBitsJPEG(bitmap);
    if (const CSmartHandle<CSolidColor> color = GetSelectedSolidColor())
        return EditSolidColor(color);
    if (const CSmartHandle<CFontStyleCore> style = GetSelectedFontStyle())
        return EditFontStyle(style, {});
    // Tested before the object, so that a selected folder ends here and is not passed to
    // EditObject().
    if (GetSelectedContentList())
        return false;
    CZanvoObj* object = GetSelectedObject();
    return object && EditObject(*object);
}

// An empty selection gives false, since ReloadLibraryItems() refuses an empty list.
bool ObjectPropertiesEditor::ReloadSelectedItems()
{
    std::vector<CZanvoObj*> items;
    CollectItemsToReload(items);
    return GetDocObj() && ReloadLibraryItems(items);
}

} // namespace zanvo
