/*
 * Stores the editor flags of an object as bits and answers what they restrict or exclude.
 * SetAttribute is the path that also refreshes views and trees, while the queries combine an
 * object's own flag with those of its parents or its link target. Nothing inherited is cached, so
 * a changed flag counts at the next query.
 */
#include "model/ZanvoObj.h"

#include <algorithm>

namespace zanvo {

void CZanvoObj::StoreAttributeFlag(ObjAttribute attribute, bool on)
{
    // The enumerator is a bit index, so its value has to stay within 0 to 15.
    const auto bit = static_cast<quint16>(1U << static_cast<int>(attribute));
    m_attributes = on ? m_attributes | bit : m_attributes & ~bit;
}

void CZanvoObj::SetAttribute(ObjAttribute attribute, bool on)
{
    if (GetAttributeFlag(attribute) == on)
        return;
    StoreAttributeFlag(attribute, on);
    switch (attribute) {
    case ObjAttribute::Lock: break;
    case ObjAttribute::OutlineOnly: UpdateAllViews(); break;
    // Offering a child shows more of the tree, the restrictions below show less.
    case ObjAttribute::ExposeAsChild: on ? RebuildTreesShowing() : RefreshTreesForConcealed(); break;
    case ObjAttribute::HideInEditor:
    case ObjAttribute::Excluded:
        NotifyContentChanged();
        Invalidate();
        break;
    case ObjAttribute::ConcealScript:
    case ObjAttribute::ConcealChildren:
    case ObjAttribute::ReadOnlyScript:
    // These change both what the trees list and how the object is drawn, hence the fall into
    // Invalidate.
    case ObjAttribute::ReadOnlyChildren: on ? RefreshTreesForConcealed() : RebuildTreesShowing(); [[fallthrough]];
    case ObjAttribute::ReadOnlyProperties:
    case ObjAttribute::ReadOnlyParameters: Invalidate(); break;
    }
    UpdateInTrees();
    OnAttributeChanged(attribute);
}

void CZanvoObj::ResetEditorAttributes()
{
    // Written directly, so neither the refreshes of SetAttribute nor OnAttributeChanged run.
    m_attributes = 0;
    m_linkage = {};
}

bool CZanvoObj::HasExposedDescendant() const
{
    // An exposed child counts even if its own children are concealed; concealment only stops the
    // search below it.
    return std::ranges::any_of(m_children, [](const auto& child) {
        return child->IsExposedAsChild() || (!child->AreChildrenConcealed() && child->HasExposedDescendant());
    });
}

// Events, statements and effects are restricted along with the placed object that carries them.
bool CZanvoObj::IsScriptConcealed() const
{
    return GetConcealScriptOwn() || (!IsSymbolObj() && m_parent && m_parent->IsScriptConcealed());
}

bool CZanvoObj::IsScriptReadOnly() const
{
    return GetReadOnlyScriptOwn() || IsScriptConcealed() || HasLinkName() ||
           (!IsSymbolObj() && m_parent && m_parent->IsScriptReadOnly());
}

bool CZanvoObj::ArePropertiesLockedHere() const
{
    if (ArePropertiesReadOnly())
        return true;
    // Climbs to the nearest symbol, which is locked by its parent's read-only children unless it
    // is exposed.
    if (!IsSymbolObj())
        return m_parent && m_parent->ArePropertiesLockedHere();
    return AreParentChildrenReadOnly() && !IsExposedAsChild();
}

bool CZanvoObj::IsExcluded() const
{
    if (GetExcludedOwn())
        return true;
    // A chain that does not resolve may be circular.
    return ResolveLinkChain() && GetLinkTarget()->IsExcluded();
}

bool CZanvoObj::IsExcludedIndirectly(const CZanvoObj* stop) const
{
    if (this == stop)
        return false;
    if (!GetExcludedOwn() && IsExcluded())
        return true;
    // The object's own flag alone does not count, and `stop` itself is not tested; a null `stop`
    // lets the walk reach the root.
    for (const CZanvoObj* above = m_parent; above && above != stop; above = above->m_parent) {
        if (above->IsExcluded())
            return true;
    }
    return false;
}

} // namespace zanvo
