/*
 * Looks up the movie behind an archive; an archive without one counts as no undo snapshot.
 */
#include "model/storage/ObjectStorage.h"

#include "model/DocObj.h"

namespace zanvo {

CDocObj* GetArchiveDocObj(const CArchive& ar)
{
    return dynamic_cast<CDocObj*>(ar.GetDocument());
}

bool IsUndoSnapshot(const CArchive& ar)
{
    const CDocObj* movie = GetArchiveDocObj(ar);
    return movie && movie->IsUndoSnapshot();
}

} // namespace zanvo
