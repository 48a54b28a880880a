/*
 * Rebuilds the x part of each letter's course so that the spacing spreads the letters from a
 * chosen anchor: the origin, the leftmost letter or the rightmost one. BeginLetterFrame prepares
 * the anchors, factors and offsets for the frame. ComputeLetterTransform then applies them on top
 * of the course that the base class has built, so it needs that call first. In the newest layout
 * the record holds the alignment, followed by a complete nested record of the base class.
 */
#include "effects/letters/EffectSqueeze.h"

#include "effects/EffectKinds.h"
#include "effects/letters/OldTransformReader.h"
#include "model/storage/ObjectStorage.h"

namespace zanvo {

constexpr int kSqueezeVersion = 12;
ZANVO_SERIAL_CLASS(CEffectSqueeze, kSqueezeVersion);

namespace {

ZANVO_TEXT(IDS_EFFECT_TYPE_SQUEEZE, 8025, "Squeeze");
ZANVO_TEXT(IDS_EFFECT_SQUEEZE, 7185, "Squeeze");

[[maybe_unused]] const bool kRegistered = RegisterEffectKind<CEffectSqueeze>(IDS_EFFECT_TYPE_SQUEEZE, kAddSqueeze);

} // namespace

CEffectSqueeze::CEffectSqueeze(CZanvoObj* parent) : CEffectScaleLetter(parent)
{
    m_cascade.cascading = false;
    m_transform.rows[kLetterXSpacing].start = 200;
    // Takes back the 200 that the base constructor has set, so the letters close up from twice
    // their spacing without changing size.
    m_transform.rows[kLetterXScale].start = m_transform.rows[kLetterYScale].start = 100;
}

void CEffectSqueeze::Serialize(CArchive& ar)
{
    CTextEffectObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    if (const int version = ar.Version(kSqueezeVersion); version < kSqueezeVersion)
        return ReadOldSettings(ar, version);
    ar.Int(m_values.alignment);
    SerializeTransform(ar);
}

void CEffectSqueeze::ReadOldSettings(CArchive& ar, int version)
{
    OldTransformReader reader(ar, m_transform);
    AnimatedValue& spacing = m_transform.rows[kLetterXSpacing];
    // Up to version 8 the x spacing stands at the front of the record. From 9 on
    // ReadSpacingAndTint delivers it, which is why that call is left out for older records.
    if (version >= 1 && version <= 8)
        SerializeInts(ar, spacing.start, spacing.end);
    if (version >= 1)
        ar.Int(m_values.alignment);
    if (version >= 3)
        reader.ReadStarts({kLetterXScale, kLetterXAngle, kLetterAlpha});
    else
        m_transform.rows[kLetterAlpha].start = version == 2 ? ar.ReadInt() : 0;
    if (version <= 3) {
        SetNoCascade(m_cascade, GetDuration());
    } else if (version <= 7) {
        SerializeFields(ar, m_cascade.cascading, m_cascade.include, m_cascade.direction);
        m_cascade.SetOverlapFrames(ar.ReadInt(), GetDuration());
    }
    if (version >= 5) {
        reader.ReadStarts({kLetterXOffset, kLetterYOffset});
        reader.ReadBasicEnds();
    } else {
        // Records this old hold no ends. A spacing that grows, such as 100 to 200, passes true
        // here, and one that shrinks passes false.
        reader.DeriveBasicEnds(spacing.end > spacing.start);
    }
    bool hiddenBefore = false;
    bool hiddenAfter = false;
    if (version == 6 || version == 7)
        SerializeFields(ar, hiddenBefore, hiddenAfter);
    m_cascade.SetShownEdges(!hiddenBefore, !hiddenAfter);
    reader.ReadYScaleAndAngle(version >= 7);
    if (version >= 9)
        reader.ReadSpacingAndTint(true);
    reader.ReadMiddles(version >= 11);
    if (version >= 8)
        ReadCascadeSettings(ar, version <= 9 ? 1 : 0);
}

int CEffectSqueeze::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_SQUEEZE.id;
}

int CEffectSqueeze::GetDisplayNameId() const
{
    return IDS_EFFECT_SQUEEZE.id;
}

void CEffectSqueeze::ListParameters(ParameterTable& table)
{
    CEffectScaleLetter::ListParameters(table);
    m_values.ListParameters(table);
}

void CEffectSqueeze::AddPages(EffectPageList& pages) const
{
    pages.push_back(EffectPageId::Squeeze);
    CEffectScaleLetter::AddPages(pages);
}

void CEffectSqueeze::BeginLetterFrame(int)
{
    const LetterExtent extent = GetLetterExtent();
    m_leftmost = extent.left;
    m_rightmost = extent.right;
    // The means are filled in on a copy, so that a middle that is not set stays unset in
    // m_transform.
    LetterTransform transform = m_transform;
    transform.CompleteMiddles();
    const AnimatedValue& spacing = transform.rows[kLetterXSpacing];
    const AnimatedValue& offset = transform.rows[kLetterXOffset];
    m_xFactors = {spacing.start * 0.01, spacing.middle * 0.01, spacing.end * 0.01};
    m_xOffsets = {offset.start * kTwipsPerPixel, offset.middle * kTwipsPerPixel, offset.end * kTwipsPerPixel};
}

void CEffectSqueeze::ComputeLetterTransform(LetterCourse& course, const LetterState& state, const LetterFrame& letter)
{
    CEffectScaleLetter::ComputeLetterTransform(course, state, letter);
    const double x = state.position.x;
    // The order must match that of m_xFactors and m_xOffsets, as one index runs through all three.
    CDoublePoint* positions[] = {&course.position.start, &course.position.middle, &course.position.end};
    for (size_t k = 0; k < std::size(positions); ++k) {
        const double f = m_xFactors[k];
        // With f = 2, the leftmost letter at -1000 and x = 500, left alignment gives -1000 + 1500
        // * 2 = 2000, and the leftmost letter itself stays in place. Centre alignment gives 1000.
        // An alignment outside the three named values puts the letter at 0 plus the offset.
        const double squeezed = m_values.alignment == kSqueezeCentre  ? x * f
                                : m_values.alignment == kSqueezeLeft  ? m_leftmost + (x - m_leftmost) * f
                                : m_values.alignment == kSqueezeRight ? m_rightmost + (x - m_rightmost) * f
                                                                      : 0;
        positions[k]->x = squeezed + m_xOffsets[k];
    }
}

} // namespace zanvo
