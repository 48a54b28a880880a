#pragma once

#include "platform/Archive.h"
#include "platform/SmartHandle.h"

#include <unordered_map>
#include <vector>

namespace zanvo {

// The large assets of one undo snapshot. They are shared with the movie rather than copied, so whoever changes such an
// asset must first make a copy of it when it has other holders.
class UndoAssets {
public:
    // Stores an index in place of the asset, and finds the asset by it again.
    template <class T>
    void Serialize(CArchive& ar, CSmartHandle<T>& asset)
    {
        if (ar.IsStoring())
            ar.WriteInt(Keep(asset));
        else
            asset = std::static_pointer_cast<T>(Find(ar.ReadInt()));
    }

    bool operator==(const UndoAssets& other) const { return m_assets == other.m_assets; }

private:
    int Keep(const std::shared_ptr<void>& asset);
    std::shared_ptr<void> Find(int index) const;

    std::vector<std::shared_ptr<void>> m_assets;
    std::unordered_map<const void*, int> m_indexes;
};

// Null unless the archive is an undo snapshot.
UndoAssets* FindUndoAssets(const CArchive& ar);

// By handle in an undo snapshot, and as a whole object, once per archive, everywhere else.
template <class T>
void SerializeSharedAsset(CArchive& ar, CSmartHandle<T>& asset)
{
    if (UndoAssets* assets = FindUndoAssets(ar))
        assets->Serialize(ar, asset);
    else
        ar.Object(asset);
}

} // namespace zanvo
