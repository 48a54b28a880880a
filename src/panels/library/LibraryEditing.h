#pragma once

#include "model/ZanvoObj.h"
#include "platform/StringTable.h"

#include <QPoint>

namespace zanvo {

class CColor;

// What pickers and pages do to the items of the active movie's library: colours, gradients, images, fonts, media and
// symbols. Each records its own undo step and answers whether it changed anything.

ZANVO_TEXT(IDS_UNDO_ADD_FILL_TO_LIBRARY, 0, "Add fill %1 to library");

// Opens the dialog that belongs to the item. A font item has none: its style is what the texts that use it set.
bool EditContentObj(CZanvoObj& item);
// These ask for a name.
bool AddColorToLibrary(const CColor& color);
bool AddLibraryItemCopy(const CZanvoObj& item);
// Asks about each library item that the movie uses, then deletes it with or without its users. Placed objects are
// deleted as they are; an object listed with one of its ancestors goes with it. One undo step, named after the first.
bool DeleteLibraryItems(const std::vector<CZanvoObj*>& items);

// Whether the item, or a placed sound or video, was read from a file that it can be read from again.
bool CanReloadLibraryItem(const CZanvoObj& item);
// Reads each item again from its file, one undo step each. A file that cannot be read is reported and leaves its
// item as it was.
bool ReloadLibraryItems(const std::vector<CZanvoObj*>& items);

// What the menu of a fill in a picker offers besides Duplicate and Delete.
struct FillMenuOptions {
    bool hasLink = false;
    bool canLink = false;
    bool hasDetails = false;
};

// Carries out the choice, except for "Link to Fill", for which it answers true.
bool ShowLibraryFillMenu(CZanvoObj& item, QPoint screenPoint, FillMenuOptions options = {});

} // namespace zanvo
