#pragma once

#include "effects/letters/EffectScaleLetter.h"

namespace zanvo {

// How much of a quantity a letter gets: all of it, the value of a wave along the letters, or that value's magnitude.
enum AlternateMode : int { kAlternateAll, kAlternateOpposite, kAlternateSame };

struct AlternateValues {
    static constexpr EffectPageId kPage = EffectPageId::Alternate;

    // Both in letters.
    double period = 2;
    double phase = 0;
    PerQuantity<int> modes = {kAlternateOpposite, kAlternateOpposite, kAlternateSame, kAlternateSame, kAlternateSame,
                              kAlternateSame,     kAlternateSame,     kAlternateSame, kAlternateSame, kAlternateSame};

    // From -1 to 1 along the letters, -1 at the phase.
    double GetWave(int letterIndex) const;
    double GetFactor(int quantity, double wave) const;
    void ListParameters(ParameterTable& table);
    bool operator==(const AlternateValues&) const = default;
};

// The transform effect, with a strength and a sign that alternate from letter to letter.
class CEffectAlternate : public CEffectScaleLetter {
public:
    explicit CEffectAlternate(CZanvoObj* parent = nullptr);

    void Serialize(CArchive& ar) override;
    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    void ListParameters(ParameterTable& table) override;
    void AddPages(EffectPageList& pages) const override;

protected:
    void ComputeLetterTransform(LetterCourse& course, const LetterState& state, const LetterFrame& letter) override;

private:
    void ReadOldSettings(CArchive& ar, int version);

    AlternateValues m_values;
};

} // namespace zanvo
