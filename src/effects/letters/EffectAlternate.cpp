/*
 * Gives the letters of a text a shared transform whose strength varies along the text as a cosine
 * wave. For a letter, ComputeLetterTransform copies the stored transform, takes the wave at the
 * letter's index from GetWave, lets GetFactor turn it into a factor for each quantity, and hands
 * the weighted copy to MakeCourse. The stored transform stays as it is, so one letter's weighting
 * can't leak into the next. Serialize handles the current layout itself and passes older files to
 * ReadOldSettings, which fills the same fields.
 */
#include "effects/letters/EffectAlternate.h"

#include "effects/EffectKinds.h"
#include "effects/letters/OldTransformReader.h"
#include "model/storage/ObjectStorage.h"

namespace zanvo {

// Stored in saved files. A change to what Serialize writes needs a higher number here and a branch
// for the previous layout in ReadOldSettings, or files saved earlier are misread.
constexpr int kAlternateVersion = 11;
ZANVO_SERIAL_CLASS(CEffectAlternate, kAlternateVersion);

namespace {

ZANVO_TEXT(IDS_EFFECT_TYPE_ALTERNATE, 8013, "Alternate");
ZANVO_TEXT(IDS_EFFECT_ALTERNATE, 7172, "Alternate");

[[maybe_unused]] const bool kRegistered =
    RegisterEffectKind<CEffectAlternate>(IDS_EFFECT_TYPE_ALTERNATE, kAddAlternate);

ColorRef Dimmed(ColorRef color, double factor)
{
    ColorRef dimmed = 0;
    for (const int shift : {0, 8, 16})
        dimmed |= static_cast<ColorRef>((color >> shift & 0xFF) * factor) << shift;
    return dimmed;
}

} // namespace

double AlternateValues::GetWave(int letterIndex) const
{
    // Without a period every letter stands at the start of the pattern.
    const double turns = (letterIndex - phase) / period;
    // With a period of 4 and a phase of 0, letters 0 to 3 get -1, 0, 1 and 0.
    const double wave = -std::cos((std::isfinite(turns) ? turns : 0) * 360 * kRadiansPerDegree);
    // A cosine that should be 0 comes out as a tiny number of either sign. Left as it is, it could
    // count as negative and make a letter's alpha and tint run backwards.
    return IsAlmostZero(wave) ? 0 : wave;
}

double AlternateValues::GetFactor(int quantity, double wave) const
{
    switch (modes[quantity]) {
    case kAlternateOpposite: return wave;
    case kAlternateSame: return std::abs(wave);
    // Also catches a mode number from a file that matches no enumerator; the quantity then keeps
    // its full strength.
    default: return 1;
    }
}

void AlternateValues::ListParameters(ParameterTable& table)
{
    table.Add(u"_period", period);
    table.Add(u"_phase", phase);
    for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity)
        table.Add(GetQuantityKey(quantity, u"alt"), modes[quantity]);
}

// By default every other letter comes in from above and those between from below.
CEffectAlternate::CEffectAlternate(CZanvoObj* parent) : CEffectScaleLetter(parent)
{
    m_cascade.cascading = false;
    m_transform.rows[kLetterYOffset].start = 50;
    m_transform.rows[kLetterXScale].start = m_transform.rows[kLetterYScale].start = 100;
}

void CEffectAlternate::Serialize(CArchive& ar)
{
    CTextEffectObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    if (const int version = ar.Version(kAlternateVersion); version < kAlternateVersion)
        return ReadOldSettings(ar, version);
    // From here on the same lines read and write, so their order is the file format.
    SerializeFields(ar, m_values.period, m_values.phase);
    for (int& mode : m_values.modes)
        ar.Int(mode);
    SerializeTransform(ar);
}

void CEffectAlternate::ReadOldSettings(CArchive& ar, int version)
{
    OldTransformReader reader(ar, m_transform);
    auto& modes = m_values.modes;
    // Puts the phase and the modes back to their defaults as well, for versions that don't store
    // them. The reference taken above stays valid, because the assignment fills the same object.
    m_values = {.period = 4};
    if (version >= 1)
        reader.ReadStarts({kLetterXOffset, kLetterYOffset, kLetterXAngle, kLetterXScale, kLetterAlpha});
    // The number is in the file only for versions 1 to 5, and the short circuit keeps other
    // versions from consuming it. Versions 3 to 5 read it just to get past it, as their ends are
    // stored.
    const bool backwards = version >= 1 && version <= 5 && ar.ReadInt() != 0;
    if (version >= 2)
        ar.Double(m_values.period);
    else
        SetNoCascade(m_cascade, GetDuration());
    if (version >= 2 && version <= 5) {
        ar.Int(m_cascade.cascading);
        m_cascade.SetOverlapFrames(ar.ReadInt(), GetDuration());
        SerializeFields(ar, m_cascade.direction, m_cascade.include);
    }
    if (version <= 5) {
        const bool enters = version < 3 || ar.ReadInt() != 0;
        m_cascade.SetShownEdges(!enters, enters);
    }
    if (version >= 3) {
        reader.ReadBasicEnds();
        SerializeFields(ar, modes[kLetterXOffset], modes[kLetterYOffset], modes[kLetterXAngle], modes[kLetterXScale],
                        modes[kLetterAlpha]);
    } else {
        reader.DeriveBasicEnds(backwards);
    }
    if (version >= 4)
        ar.Double(m_values.phase);
    // Before version 5 a file had one scale and one angle for both axes, so y takes over the
    // values and the mode of x. This relies on each y quantity coming directly after its x
    // quantity in the enumeration.
    for (const int y : {kLetterYScale, kLetterYAngle}) {
        version >= 5 ? reader.ReadStartAndEnd(y) : reader.CopyStartAndEnd(y - 1, y);
        modes[y] = version >= 5 ? ar.ReadInt() : modes[y - 1];
    }
    if (version >= 7)
        SerializeFields(ar, modes[kLetterXSpacing], modes[kLetterYSpacing], modes[kLetterTint]);
    reader.ReadSpacingAndTint(version >= 8);
    reader.ReadMiddles(version >= 10);
    if (version >= 6)
        ReadCascadeSettings(ar, version <= 8 ? 1 : 0);
}

int CEffectAlternate::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_ALTERNATE.id;
}

int CEffectAlternate::GetDisplayNameId() const
{
    return IDS_EFFECT_ALTERNATE.id;
}

void CEffectAlternate::ListParameters(ParameterTable& table)
{
    CEffectScaleLetter::ListParameters(table);
    m_values.ListParameters(table);
}

void CEffectAlternate::AddPages(EffectPageList& pages) const
{
    pages.push_back(EffectPageId::Alternate);
    CEffectScaleLetter::AddPages(pages);
}

void CEffectAlternate::ComputeLetterTransform(LetterCourse& course, const LetterState& state, const LetterFrame& letter)
{
    LetterTransform own = m_transform;
    const double wave = m_values.GetWave(letter.index);
    for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity) {
        AnimatedValue& row = own.rows[quantity];
        double factor = m_values.GetFactor(quantity, wave);
        // Alpha and tint have no opposite, so they run backwards instead.
        const bool backwards = quantity >= kLetterAlpha && factor < 0;
        // An alpha from 0 to 100 at a factor of -1 becomes one from 100 to 0 at a factor of 1.
        // This also keeps the factor passed to Dimmed from being negative.
        if (backwards) {
            factor = -factor;
            std::swap(row.start, row.end);
        }
        // A factor of 1 keeps the value, 0 gives the neutral one, and -1 mirrors the value about
        // the neutral one: were that 100, 150 would become 50.
        for (double* value : {&row.start, &row.middle, &row.end})
            *value = std::lerp(kNeutralQuantities[quantity], *value, factor);
        if (quantity != kLetterTint)
            continue;
        if (backwards)
            std::swap(own.tintStart, own.tintEnd);
        for (ColorRef* color : {&own.tintStart, &own.tintMiddle, &own.tintEnd})
            *color = Dimmed(*color, factor);
    }
    course = MakeCourse(own, state);
}

} // namespace zanvo
