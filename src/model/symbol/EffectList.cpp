/*
 * Passes changes in a list of effects on to the symbol that owns it: an insertion sorts the
 * effects, a removal reports a change of the target's video, and a change of the children
 * invalidates the frame matrix.
 */
#include "model/symbol/EffectList.h"

#include "effects/simple/SimpleEffects.h"
#include "model/symbol/SymbolObj.h"

namespace zanvo {

constexpr int kEffectListVersion = 1;
ZANVO_SERIAL_CLASS(CEffectList, kEffectListVersion);

void CEffectList::Serialize(CArchive& ar)
{
    CZanvoObj::Serialize(ar);
    ar.Version(kEffectListVersion);
}

void CEffectList::UpgradeFromMovieVersion(int version)
{
    constexpr int kFirstVersionWithoutPlayEffects = 51;
    // Version 50 is still converted, 51 no longer.
    if (CSymbolObj* owner = GetParentSymbol(); owner && version < kFirstVersionWithoutPlayEffects)
        ConvertPlayEffectsToMove(*owner);
}

void CEffectList::OnChildInserted(CZanvoObj&)
{
    // An insertion made while the owner rearranges its effects must not start another sort.
    if (CSymbolObj* owner = GetParentSymbol(); owner && !owner->IsRearrangingEffects())
        owner->SortEffects();
}

void CEffectList::OnChildRemoved(CZanvoObj& effect)
{
    static_cast<const CEffectObj&>(effect).MarkTargetVideoChanged();
}

void CEffectList::OnChildrenChanged()
{
    if (const CSymbolObj* owner = GetParentSymbol())
        owner->InvalidateFrameMatrix();
}

} // namespace zanvo
