#pragma once

#include "effects/letters/EffectScaleLetter.h"

namespace zanvo {

// The pieces that the old records of the transform effect and its relatives have in common.
class OldTransformReader {
public:
    using Quantities = std::initializer_list<int>;

    OldTransformReader(CArchive& ar, LetterTransform& transform) : m_ar(ar), m_transform(transform) {}

    void ReadStarts(Quantities quantities);
    void ReadEnds(Quantities quantities);
    // The offsets, the x scale, the x angle and the alpha.
    void ReadBasicEnds();
    // The first records had no end state. Their alpha counted down from 100, and they could play backwards.
    void DeriveBasicEnds(bool backwards);
    void ReadStartAndEnd(int quantity);
    // Where a record lacks the values, they are copied from x or made neutral.
    void ReadYScaleAndAngle(bool stored);
    void ReadSpacingAndTint(bool stored);
    void ReadMiddles(bool stored);
    void CopyStartAndEnd(int from, int to);

private:
    CArchive& m_ar;
    LetterTransform& m_transform;
};

// What the records from before there was a cascade stand for.
void SetNoCascade(CascadeSettings& cascade, int effectLength);

} // namespace zanvo
