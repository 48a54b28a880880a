#pragma once

#include "effects/letters/EffectScaleLetter.h"

namespace zanvo {

enum SqueezeAlignment : int { kSqueezeCentre, kSqueezeLeft, kSqueezeRight };

struct SqueezeValues {
    static constexpr EffectPageId kPage = EffectPageId::Squeeze;

    int alignment = kSqueezeCentre;

    void ListParameters(ParameterTable& table) { table.Add(u"_alignment", alignment); }
    bool operator==(const SqueezeValues&) const = default;
};

// The transform effect, with the horizontal spacing measured from the origin, the first letter or the last.
class CEffectSqueeze : public CEffectScaleLetter {
public:
    explicit CEffectSqueeze(CZanvoObj* parent = nullptr);

    void Serialize(CArchive& ar) override;
    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    void ListParameters(ParameterTable& table) override;
    void AddPages(EffectPageList& pages) const override;

protected:
    void BeginLetterFrame(int frame) override;
    void ComputeLetterTransform(LetterCourse& course, const LetterState& state, const LetterFrame& letter) override;

private:
    void ReadOldSettings(CArchive& ar, int version);

    SqueezeValues m_values;
    // For the frame being rendered: the x of the letters furthest left and right, and the x spacing and the x offset
    // in twips at the start, the middle and the end.
    double m_leftmost = 0;
    double m_rightmost = 0;
    std::array<double, 3> m_xFactors{};
    std::array<double, 3> m_xOffsets{};
};

} // namespace zanvo
