/*
 * Gives text effects their common start. BeginEffect takes up what the previous text effect left:
 * a target that is not complex counts as one element and takes over its own outcome, while each
 * element of a complex target is placed within that of the target.
 */
#include "effects/text/TextEffectObj.h"

#include "model/symbol/SymbolObj.h"

namespace zanvo {

constexpr int kTextEffectVersion = 1;
ZANVO_SERIAL_CLASS(CTextEffectObj, kTextEffectVersion);

namespace {
constexpr QRgb kIdleBarColor = 0xBBBBBB;
constexpr QRgb kIdleBarTextColor = 0x808080;
} // namespace

void CTextEffectObj::Serialize(CArchive& ar)
{
    CEffectObj::Serialize(ar);
    int version = kTextEffectVersion;
    ar.Byte(version);
}

bool CTextEffectObj::IsComplex() const
{
    const CSymbolObj* target = GetTarget();
    return target && target->HasNoScriptScope();
}

QColor CTextEffectObj::GetBarColor() const
{
    return IsIdle() ? QColor(kIdleBarColor) : QColor();
}

QColor CTextEffectObj::GetBarTextColor() const
{
    return IsIdle() ? QColor(kIdleBarTextColor) : QColor();
}

void CTextEffectObj::BeginEffect(CSwf* swf, bool continuing)
{
    CEffectObj::BeginEffect(swf, continuing);
    CSymbolObj* target = GetTarget();
    if (!target)
        return;
    CPlaceInfo& whole = target->GetPlaceInfo();
    if (!IsComplex()) {
        // PoseLetter starts a target that is its own single element from flattenedOwn.
        whole.flattenedOwn = whole.flattenedParent;
        return;
    }
    // Without a movie the removal is skipped, but the placements below are still worked out.
    if (swf && target->IsPlacedWithPendingRemove())
        target->RemoveFromFrame(*swf);
    for (const CSymbolObj* element : target->Symbols()) {
        CPlaceInfo& info = element->GetPlaceInfo();
        info.accumulated = info.flattenedOwn.Within(whole.flattenedParent);
    }
    target->ResetEffectState();
}

} // namespace zanvo
