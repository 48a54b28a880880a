/*
 * Resolves links from objects to library symbols by name and finds, renames or removes the uses of
 * an asset in a tree. UsesAsset picks the query for the type of the asset, and the base queries
 * pass the question down through UsesAssetBelow, which asks UsesAsset of each owned list and
 * child. RemoveAssetUses relies on these answers to decide what to delete or unlink.
 */
#include "model/ZanvoObj.h"

#include "model/DocObj.h"
#include "model/symbol/SymbolObj.h"

#include <algorithm>

namespace zanvo {

CZanvoObj* CZanvoObj::SetLinkName(const QString& name)
{
    if (name == m_linkName)
        return this;
    // The target is looked up by name, so the old one must be fetched before the name is
    // overwritten.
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
    // The limit ends circular links: A to B to A runs through 512 steps and answers null, as does
    // a chain with an unresolved name. For A to B to C, the answer is C.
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
    // The name is changed in place without Relink, since the reference still means the same item.
    if (kind == LibraryKind::Symbol && HasLinkName() && m_linkName == oldName) {
        m_linkName = newName;
        UpdateInTrees();
    }
    for (CZanvoObj* list : GetOwnedLists())
        list->RenameReferences(kind, oldName, newName);
    for (CZanvoObj* child : ChildrenOf())
        child->RenameReferences(kind, oldName, newName);
}

bool CZanvoObj::UsesAssetBelow(const AssetRef& asset) const
{
    // Only the contents are asked; the object's own use has to be tested by the caller, as
    // UsesLinkTarget does.
    const auto uses = [&](const auto& object) { return object->UsesAsset(asset); };
    return std::ranges::any_of(GetOwnedLists(), uses) || std::ranges::any_of(m_children, uses);
}

bool CZanvoObj::UsesBitsJPEG(const CBitsJPEG* image) const
{
    return UsesAssetBelow(image);
}

bool CZanvoObj::UsesGradient(const CGradient* gradient) const
{
    return UsesAssetBelow(gradient);
}

bool CZanvoObj::UsesSolidColor(const CSolidColor* color) const
{
    return UsesAssetBelow(color);
}

bool CZanvoObj::UsesMediaCore(const CMediaCore* core) const
{
    return UsesAssetBelow(core);
}

bool CZanvoObj::UsesFontStyle(const CFontStyleCore* style) const
{
    return UsesAssetBelow(style);
}

bool CZanvoObj::UsesLinkTarget(const CSymbolObj* symbol) const
{
    // The null check keeps an object without a target from matching a null symbol.
    return (symbol && GetLinkTarget() == symbol) || UsesAssetBelow(symbol);
}

bool CZanvoObj::UsesAsset(const AssetRef& asset) const
{
    return std::visit(
        [this](const auto* handle) {
            using Handle = std::remove_cvref_t<decltype(*handle)>;
            if constexpr (std::is_same_v<Handle, CBitsJPEG>)
                return UsesBitsJPEG(handle);
            else if constexpr (std::is_same_v<Handle, CGradient>)
                return UsesGradient(handle);
            else if constexpr (std::is_same_v<Handle, CSolidColor>)
                return UsesSolidColor(handle);
            else if constexpr (std::is_same_v<Handle, CMediaCore>)
                return UsesMediaCore(handle);
            else if constexpr (std::is_same_v<Handle, CFontStyleCore>)
                return UsesFontStyle(handle);
            else
                return UsesLinkTarget(handle);
        },
        asset);
}

void CZanvoObj::UnlinkAsset(const AssetRef& asset)
{
    // The current link is not compared with the asset, so the caller must first know that the
    // object uses it.
    if (std::holds_alternative<const CSymbolObj*>(asset))
        SetLinkName({});
}

void CZanvoObj::RemoveAssetUses(const AssetRef& asset, bool deleteUsers)
{
    for (CZanvoObj* list : GetOwnedLists())
        list->RemoveAssetUses(asset, deleteUsers);
    // Runs from the end because DeleteChildAt shifts only later children: after 2 is deleted, the
    // former 3 stands at 2 but has already been visited. The object on which this is called keeps
    // its own use.
    for (int position = GetChildCount() - 1; position >= 0; --position) {
        CZanvoObj* child = GetChildAt(position);
        if (!child->UsesAsset(asset))
            continue;
        // What is left after the uses below are gone is the child's own.
        child->RemoveAssetUses(asset, deleteUsers);
        if (!child->UsesAsset(asset))
            continue;
        if (deleteUsers)
            DeleteChildAt(position);
        else
            child->UnlinkAsset(asset);
    }
}

} // namespace zanvo
