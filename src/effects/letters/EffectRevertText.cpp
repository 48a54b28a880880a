/*
 * Blends the matrix and colour that a letter arrives with into those of its home position, so that
 * at the end of its span it is back where it belongs. RenderLetter uses the incoming placement as
 * the start of the blend and overwrites it with the result. The only stored settings of its own
 * are those of the cascade.
 */
#include "effects/letters/EffectRevertText.h"

#include "effects/EffectKinds.h"
#include "effects/Interpolation.h"
#include "effects/letters/OldTransformReader.h"
#include "model/storage/ObjectStorage.h"
#include "model/symbol/SymbolObj.h"

namespace zanvo {

constexpr int kRevertVersion = 5;
ZANVO_SERIAL_CLASS(CEffectRevertText, kRevertVersion);

namespace {

ZANVO_TEXT(IDS_EFFECT_TYPE_REVERT, 8020, "Revert");
ZANVO_TEXT(IDS_EFFECT_REVERT, 7180, "Revert");

[[maybe_unused]] const bool kRegistered = RegisterEffectKind<CEffectRevertText>(IDS_EFFECT_TYPE_REVERT, kAddRevert);

} // namespace

CEffectRevertText::CEffectRevertText(CZanvoObj* parent) : CTextEffectWithCascadeObj(parent)
{
    SetDurationRaw(kTextEffectDuration);
    m_cascade.cascading = false;
}

void CEffectRevertText::Serialize(CArchive& ar)
{
    CTextEffectObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    const int version = ar.Version(kRevertVersion);
    // Saving takes this branch too, as the version is then the current one.
    if (version >= 4) {
        SerializeCascadeSettings(ar, version == 4 ? 1 : 0);
    } else if (version == 3) {
        // Letters stay visible both before and after their turn.
        m_cascade.SetShownEdges(true, true);
        SerializeFields(ar, m_cascade.cascading, m_cascade.include, m_cascade.direction);
        m_cascade.SetOverlapFrames(ar.ReadInt(), GetDuration());
    } else {
        SetNoCascade(m_cascade, GetDuration());
    }
}

int CEffectRevertText::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_REVERT.id;
}

int CEffectRevertText::GetDisplayNameId() const
{
    return IDS_EFFECT_REVERT.id;
}

void CEffectRevertText::RenderLetter(Placement& placement, const LetterFrame& letter)
{
    const double time = letter.Folded().progress;
    CMatrix3 home = GetLetterHomeMatrix(letter.element);
    // The translation becomes the spot where the home matrix puts the letter's origin. With a
    // scale of 2, a shift of 100 and an origin at 10, that is 120.
    home.SetTranslation(home.TransformPoint(GetLetterOrigin(letter.element)));
    CMatrix3::Elements elements;
    // Each matrix element is blended by itself, not as an angle or a scale. A letter half a turn
    // away therefore shrinks through zero instead of spinning back.
    std::ranges::transform(placement.matrix.GetElements(), home.GetElements(), elements.begin(),
                           [&](double from, double to) {
                               return InterpolateStartEnd(from, to, {time, letter.span});
                           });
    placement.matrix.SetElements(elements);

    // The target's own colour is applied afterwards.
    const CColorTransform color =
        &letter.element == GetTarget() ? CColorTransform() : letter.element.GetColorTransform();
    placement.color = InterpolateColorTransform(placement.color, color, time, letter.span, false, false, {}, {});
}

} // namespace zanvo
