#pragma once

#include "model/ZanvoObj.h"
#include "platform/SmartHandle.h"
#include "platform/StringTable.h"

#include <QPoint>

namespace zanvo {

class CBitsJPEG;
class CContentList;
class CColor;
class CFontStyleCore;
class CGradient;
class CGradientObj;
class CImageObj;
class CLibFontObj;
class CMediaContentObj;
class CMediaCore;
class CMediaStreamObj;
class CSolidColor;
class CSolidColorObj;

ZANVO_TEXT(IDS_UNDO_ADD_FILL_TO_LIBRARY, 0, "Add fill %1 to library");

// The property commands of library items. Each edit records one undo step of the movie that owns what it changes
// (the active movie when nothing does), and every view and tree that shows it hears of the change.

// Each opens the dialog that belongs to the asset; false when there is no asset or the dialog was cancelled.
bool EditSolidColor(const CSmartHandle<CSolidColor>& color);
bool EditSolidColorObj(CSolidColorObj* item);
// The dialog previews on the asset itself; whatever the button, the asset is put back as it was first, and only OK
// changes it, as one step. True whenever there was a bitmap.
bool EditBitsJPEG(const CSmartHandle<CBitsJPEG>& bitmap, CZanvoObj* owner = nullptr);
bool EditImageObj(CImageObj* item);
// True whenever there was a gradient, also when cancelled.
bool EditGradient(const CSmartHandle<CGradient>& gradient, const QString& name);
bool EditGradientObj(CGradientObj* item);
// A font style has no dialog: its settings are what the texts that use it set. Records the step only.
bool EditFontStyle(const CSmartHandle<CFontStyleCore>& style, const QString& name);
bool EditLibFontObj(CLibFontObj* item);
bool EditMediaCore(const CSmartHandle<CMediaCore>& core);
bool EditMediaContentObj(CMediaContentObj* item);
// By the item's class: media, image, gradient, solid colour, font; false for others.
bool EditContentObj(CZanvoObj& item);
// A library item is edited as above. A placed object placed right in what is edited opens for editing; any other
// becomes the selection of its container, the container closed and selected in its own.
bool EditObject(CZanvoObj& object);

// These ask for a name, again while it is empty or taken. Without a movie there is nothing to ask, which is no
// failure of the colour's.
bool AddColorToLibrary(const CColor& color);
bool AddLibraryItemCopy(const CZanvoObj& item);
// Asks about each library item that the movie uses, then deletes it with or without its users. Placed objects are
// deleted as they are; an object listed with one of its ancestors goes with it. One undo step, named after the first.
bool DeleteLibraryItems(const std::vector<CZanvoObj*>& items);

// Whether the item, or a placed sound or video, was read from a file that it can be read from again.
bool CanReloadLibraryItem(const CZanvoObj& item);
ZANVO_TEXT(IDS_UNDO_RELOAD_CONTENT, 0, "Reload %1");

// Reports why a file could not be read, unless the reader has done so itself.
void ReportReadError(const QString& path, int error);
// Each reads the file again as one undo step. Without a known file, or with one that cannot be read, the user is
// told and the item stays as it was.
bool ReloadImageObj(CImageObj& item);
bool ReloadMediaContentObj(CMediaContentObj& item);
bool ReloadMediaStreamObj(CMediaStreamObj& object);
// Reads a file into the media of a placed sound or video as the undo step `undoText`. The file is read once on the
// side first, so that one that cannot be read is reported and leaves the object and the undo history as they were.
bool LoadMediaStreamFile(CMediaStreamObj& object, const QString& path, const QString& undoText);
// Media and image items; false for others.
bool ReloadContentObj(CZanvoObj& item);
// Library items and placed sounds and videos; other objects are skipped. True when any was read again.
bool ReloadLibraryItems(const std::vector<CZanvoObj*>& items);

// What a window that lists library items or objects answers about its selection, so that the property commands run
// alike from each of them. The answers are read when a command runs; nothing is kept.
class ObjectPropertiesEditor {
public:
    virtual ~ObjectPropertiesEditor() = default;

    virtual CImageObj* GetSelectedImageObj() const { return nullptr; }
    virtual CGradientObj* GetSelectedGradientObj() const { return nullptr; }
    virtual CSolidColorObj* GetSelectedSolidColorObj() const { return nullptr; }
    virtual CLibFontObj* GetSelectedLibFontObj() const { return nullptr; }
    virtual CMediaContentObj* GetSelectedMediaContentObj() const { return nullptr; }
    // Assets edited without an item of their own.
    virtual CSmartHandle<CMediaCore> GetSelectedMediaCore() const { return nullptr; }
    virtual CSmartHandle<CBitsJPEG> GetSelectedBitsJPEG() const { return nullptr; }
    virtual CSmartHandle<CGradient> GetSelectedGradient() const { return nullptr; }
    virtual CSmartHandle<CSolidColor> GetSelectedSolidColor() const { return nullptr; }
    virtual CSmartHandle<CFontStyleCore> GetSelectedFontStyle() const { return nullptr; }
    virtual CZanvoObj* GetSelectedObject() const { return nullptr; }
    virtual CContentList* GetSelectedContentList() const { return nullptr; }

    virtual bool AddColorToLibrary(const CColor& color);
    // The item, or with none what CollectItemsToDelete lists.
    virtual bool DeleteLibraryItems(CZanvoObj* item);
    virtual void CollectItemsToReload(std::vector<CZanvoObj*>& /*items*/) const {}
    virtual void CollectItemsToDelete(std::vector<CZanvoObj*>& /*items*/) const {}
    // The movie of the active window, or null.
    virtual CDocObj* GetDocObj() const;

    // Edits the first selected item found, in the order media, gradient, image, colour, font; then the first asset
    // selected without an item; a folder is left alone, and any other object is edited where it stands.
    bool EditSelectedItem();
    // Reads what CollectItemsToReload lists from its files again.
    bool ReloadSelectedItems();
};

// What the menu of a fill in a picker offers besides Duplicate and Delete.
struct FillMenuOptions {
    bool hasLink = false;
    bool canLink = false;
    bool hasDetails = false;
};

// Carries out the choice, except for "Link to Fill", for which it answers true.
bool ShowLibraryFillMenu(CZanvoObj& item, QPoint screenPoint, FillMenuOptions options = {});

} // namespace zanvo
