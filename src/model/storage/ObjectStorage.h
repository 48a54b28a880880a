#pragma once

#include "platform/Archive.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace zanvo {

class CDocObj;

// Kept in CArchive::State.
struct MovieArchiveState {
    bool isWholeMovie = false;
    // The soundtracks of older files read so far; without any, loading need not look for them through every object.
    int soundtracks = 0;
    // While a file is written: the objects that report their progress, all of them and those stored so far.
    int objectsToStore = 0;
    int objectsStored = 0;
    // When the progress last named the object it had got to.
    std::optional<int64_t> namedAt;
};

// The movie that an archive reads or writes, or null (the clipboard). It is set with CArchive::SetDocument.
CDocObj* GetArchiveDocObj(const CArchive& ar);
bool IsUndoSnapshot(const CArchive& ar);

} // namespace zanvo
