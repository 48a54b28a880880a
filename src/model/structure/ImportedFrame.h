#pragma once

#include "model/symbol/PlaceInfo.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace zanvo {

class CSymbolObj;

// One entry of the display list of an imported frame.
struct ImportedPlacement {
    int depth = 0;
    int characterId = 0;
    Placement placement;
    // Makes the object, not yet placed and not yet in the parent's list; null for a character that makes none.
    std::function<std::unique_ptr<CSymbolObj>(CSymbolObj& parent)> build;
    // The object comes ready and where it belongs, so a group filled from the frame leaves it as it is.
    bool comesPlaced = false;
};

// What an importer tells a container of one frame of another movie.
struct ImportedFrame {
    // All that shows in the frame, by rising depth.
    std::vector<ImportedPlacement> placements;
    // The statements that run in it; empty when scripts are not imported.
    QString script = {};
};

} // namespace zanvo
