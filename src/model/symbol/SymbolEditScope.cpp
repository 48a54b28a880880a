/*
 * Climbs from the given object through its parents, recording both reference point types of each
 * one and switching those that have children to kRefOrigin until the scope ends. The climb stops
 * at a scene object or at one already marked m_inEditScope, so a nested scope leaves that object
 * to the outer one. The destructor restores the types and rebuilds custom points.
 */
#include "model/symbol/SymbolEditScope.h"

#include "model/symbol/SymbolObj.h"

#include <ranges>

namespace zanvo {

CSymbolEditScope::CSymbolEditScope(CSymbolObj* object)
{
    if (!object || object->IsBeingDeleted() || !(object->IsSpriteObj() || object->IsGroupObj()))
        return;
    for (; object && !object->m_inEditScope && !object->IsSceneObj(); object = object->GetParentSymbol()) {
        object->m_inEditScope = true;
        m_saved.push_back({object, object->m_refPointType, object->m_reshapeRefPointType});
        if (object->HasChildren()) {
            object->SetRefPointType(kRefOrigin, true);
            object->SetReshapeRefPointType(kRefOrigin);
        }
    }
}

CSymbolEditScope::~CSymbolEditScope()
{
    // The outermost object first, down to the one the scope was opened on.
    for (const Saved& saved : m_saved | std::views::reverse) {
        CSymbolObj* object = saved.object;
        if (!object)
            continue;
        object->m_inEditScope = false;
        if (saved.refPointType == kRefCustom || saved.reshapeRefPointType == kRefCustom) {
            // Measured after the edit, so a custom point follows the new bounds: a center of (30,
            // 10) is stored as (-30, -10).
            const CDoublePoint center = object->GetBounds().GetCenter();
            if (saved.refPointType == kRefCustom)
                object->SetCustomRefPointRaw(center.Negated());
            if (saved.reshapeRefPointType == kRefCustom)
                object->StoreCustomReshapeRefPoint(object->GetReshapeRefPoint() - center);
        }
        object->SetRefPointType(saved.refPointType, true);
        object->SetReshapeRefPointType(saved.reshapeRefPointType);
    }
}

} // namespace zanvo
