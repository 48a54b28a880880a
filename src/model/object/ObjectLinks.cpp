#include "model/ZanvoObj.h"

#include "model/DocObj.h"
#include "model/symbol/SymbolObj.h"

#include <algorithm>

namespace zanvo {

CZanvoObj* CZanvoObj::SetLinkName(const QString& name)
{
    if (name == m_linkName)
        return this;
    CZanvoObj* oldTarget = GetLinkTarget();
    m_linkName = name;
    return Relink(oldTarget, GetLinkTarget());
}

CZanvoObj* CZanvoObj::Relink(CZanvoObj*, CZanvoObj* newTarget)
{
    // A name that resolves to nothing yet is kept: the library may still be loading.
    if (newTarget)
        m_linkName = newTarget->GetName();
    else if (GetLinkTarget())
        m_linkName.clear();
    NotifyContentChanged();
    UpdateInTrees();
    RebuildTreesShowing();
    return this;
}

CZanvoObj* CZanvoObj::GetLinkTarget() const
{
    const CDocObj* movie = HasLinkName() ? GetDocObj() : nullptr;
    return movie ? movie->FindLibraryItem(m_linkName, LibraryKind::Symbol) : nullptr;
}

CZanvoObj* CZanvoObj::ResolveLinkChain() const
{
    constexpr int kMaxChainLength = 512;
    CZanvoObj* target = GetLinkTarget();
    for (int length = 0; target && length < kMaxChainLength; ++length) {
        if (!target->HasLinkName())
            return target;
        target = target->GetLinkTarget();
    }
    return nullptr;
}

void CZanvoObj::RenameReferences(LibraryKind kind, const QString& oldName, const QString& newName)
{
    if (kind == LibraryKind::Symbol && HasLinkName() && m_linkName == oldName) {
        m_linkName = newName;
        UpdateInTrees();
    }
    for (CZanvoObj* list : GetOwnedLists())
        list->RenameReferences(kind, oldName, newName);
    for (CZanvoObj* child : ChildrenOf())
        child->RenameReferences(kind, oldName, newName);
}

bool CZanvoObj::UsesAssetItself(const AssetRef& asset) const
{
    const auto* symbol = std::get_if<const CSymbolObj*>(&asset);
    return symbol && *symbol && GetLinkTarget() == *symbol;
}

void CZanvoObj::UnlinkAsset(const AssetRef& asset)
{
    if (std::holds_alternative<const CSymbolObj*>(asset))
        SetLinkName({});
}

bool CZanvoObj::UsesAsset(const AssetRef& asset) const
{
    const auto uses = [&](const auto& object) { return object->UsesAsset(asset); };
    return UsesAssetItself(asset) || std::ranges::any_of(GetOwnedLists(), uses) ||
           std::ranges::any_of(m_children, uses);
}

void CZanvoObj::RemoveAssetUses(const AssetRef& asset, bool deleteUsers)
{
    for (CZanvoObj* list : GetOwnedLists())
        list->RemoveAssetUses(asset, deleteUsers);
    for (int position = GetChildCount() - 1; position >= 0; --position) {
        CZanvoObj* child = GetChildAt(position);
        if (!child->UsesAssetItself(asset))
            child->RemoveAssetUses(asset, deleteUsers);
        else if (deleteUsers)
            DeleteChildAt(position);
        else
            child->UnlinkAsset(asset);
    }
}

} // namespace zanvo
