#pragma once

#include "exchange/import/Import.h"
#include "geometry/DoublePoint.h"

#include <memory>
#include <optional>

class QMimeData;

namespace zanvo {

class CDocObj;
class CSymbolObj;

// What a paste would take from the data, given where it is to go.
enum class ClipboardContent { Nothing, Objects, Effects, Script, Scenes, Metafile, Picture, Text };

struct PasteOptions {
    enum class Place {
        // Where the objects were copied from.
        Unchanged,
        // With their middle on the point.
        Centered,
        // With their reference points, rather than their origins, laid out around the point.
        AtPointer,
    };

    Place place = Place::Centered;
    // In the twips of the view; else the middle of the view.
    std::optional<CDoublePoint> point = {};
    // Else on top of everything.
    bool aboveCurrent = false;
    // Else the open container.
    CSymbolObj* owner = nullptr;
    // A metafile from another program asks how to convert it; without the dialog the remembered options hold.
    ImportDialogs dialogs = {};
};

// The selected objects, effects, handlers or scenes. Null when there is nothing to copy.
std::unique_ptr<QMimeData> CopySelection(const CDocObj& movie);
ClipboardContent GetPasteContent(const CDocObj& movie, const QMimeData& data);
// Every kind of content that the data holds and that could be pasted here, the one that a paste takes first.
std::vector<ClipboardContent> GetPasteContents(const CDocObj& movie, const QMimeData& data);
// One undo step; false when nothing was pasted. Damaged data is reported, and changes nothing.
bool Paste(CDocObj& movie, const QMimeData& data, const PasteOptions& options = {});

} // namespace zanvo
