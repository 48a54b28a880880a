/*
 * Reads the common pieces of old letter transform records into one LetterTransform, and fills in
 * values that a record lacks. The methods know no versions: the caller picks them, and must call
 * them in the order in which the record stores its fields.
 */
#include "effects/letters/OldTransformReader.h"

namespace zanvo {
namespace {

// ReadBasicEnds takes the values from the archive in this order.
constexpr int kBasicQuantities[] = {kLetterXOffset, kLetterYOffset, kLetterXScale, kLetterXAngle, kLetterAlpha};

} // namespace

void OldTransformReader::ReadStarts(Quantities quantities)
{
    for (const int quantity : quantities)
        m_ar.Double(m_transform.rows[quantity].start);
}

void OldTransformReader::ReadEnds(Quantities quantities)
{
    for (const int quantity : quantities)
        m_ar.Double(m_transform.rows[quantity].end);
}

void OldTransformReader::ReadBasicEnds()
{
    for (const int quantity : kBasicQuantities)
        ReadEnds({quantity});
}

void OldTransformReader::DeriveBasicEnds(bool backwards)
{
    // Has to come before the swap. A stored 30 becomes a start of 70 with an end of 100, or the
    // reverse when played backwards.
    m_transform.rows[kLetterAlpha].start = 100 - m_transform.rows[kLetterAlpha].start;
    for (const int quantity : kBasicQuantities) {
        AnimatedValue& row = m_transform.rows[quantity];
        row.end = kNeutralQuantities[quantity];
        if (backwards)
            std::swap(row.start, row.end);
    }
}

void OldTransformReader::ReadStartAndEnd(int quantity)
{
    ReadStarts({quantity});
    ReadEnds({quantity});
}

void OldTransformReader::ReadYScaleAndAngle(bool stored)
{
    // Each x quantity directly precedes its y in LetterQuantity, hence y - 1. The x rows must be
    // filled before they are copied.
    for (const int y : {kLetterYScale, kLetterYAngle})
        stored ? ReadStartAndEnd(y) : CopyStartAndEnd(y - 1, y);
}

void OldTransformReader::ReadSpacingAndTint(bool stored)
{
    const Quantities quantities = {kLetterXSpacing, kLetterYSpacing, kLetterTint};
    if (stored) {
        ReadStarts(quantities);
        m_ar.Int(m_transform.tintStart);
        ReadEnds(quantities);
        m_ar.Int(m_transform.tintEnd);
        return;
    }
    for (const int quantity : quantities)
        m_transform.rows[quantity] = AnimatedValue::Steady(kNeutralQuantities[quantity]);
    m_transform.tintStart = m_transform.tintEnd = 0;
}

void OldTransformReader::ReadMiddles(bool stored)
{
    for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity)
        m_transform.rows[quantity].middle = stored ? m_ar.ReadDouble() : kNeutralQuantities[quantity];
    m_transform.tintMiddle = stored ? m_ar.ReadDword() : 0;
    // The flags follow all the middles and the tint in the record, so they need a loop of their
    // own.
    for (AnimatedValue& row : m_transform.rows)
        row.hasMiddle = stored && m_ar.ReadInt() != 0;
}

void OldTransformReader::CopyStartAndEnd(int from, int to)
{
    m_transform.rows[to].start = m_transform.rows[from].start;
    m_transform.rows[to].end = m_transform.rows[from].end;
}

void SetNoCascade(CascadeSettings& cascade, int effectLength)
{
    constexpr int kOverlapFrames = 2;
    // Resets the fields not named here too, so the overlap has to be set afterwards.
    cascade = {.cascading = false, .include = kCascadeAllCharacters};
    cascade.SetOverlapFrames(kOverlapFrames, effectLength);
}

} // namespace zanvo
