/*
 * Numbers the shared assets of a snapshot in the order they are first stored, so that loading can
 * turn each number back into the same object.
 */
#include "model/undo/UndoAssets.h"

#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"

namespace zanvo {

int UndoAssets::Keep(const std::shared_ptr<void>& asset)
{
    // An asset met twice gets its first index again.
    const auto [entry, isNew] = m_indexes.try_emplace(asset.get(), static_cast<int>(m_assets.size()));
    if (isNew)
        m_assets.push_back(asset);
    return entry->second;
}

std::shared_ptr<void> UndoAssets::Find(int index) const
{
    if (index < 0 || index >= std::ssize(m_assets))
        CArchive::Fail(CArchiveException::Cause::BadIndex);
    return m_assets[index];
}

UndoAssets* FindUndoAssets(const CArchive& ar)
{
    const CDocObj* movie = GetArchiveDocObj(ar);
    return movie ? movie->GetUndoAssets() : nullptr;
}

} // namespace zanvo
