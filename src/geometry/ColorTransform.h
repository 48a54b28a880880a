/*
 * Holds a multiplier and an addend for each colour channel, with kOne as the factor that leaves a
 * value unchanged. Terms are passed alpha first, whereas the CColor constructor takes alpha last.
 * The kColorChannels table of member pointers lets Concatenate loop over the channels instead of
 * spelling out all eight terms.
 */
#pragma once

#include "geometry/Color.h"

namespace zanvo {

class CArchive;

// Per channel: value * mul / 256 + add. A new one changes nothing.
class CColorTransform {
public:
    static constexpr int kOne = 256;

    int alphaMul = kOne;
    int redMul = kOne;
    int greenMul = kOne;
    int blueMul = kOne;
    int alphaAdd = 0;
    int redAdd = 0;
    int greenAdd = 0;
    int blueAdd = 0;

    constexpr CColorTransform() = default;
    constexpr CColorTransform(int aMul, int rMul, int gMul, int bMul, int aAdd, int rAdd, int gAdd, int bAdd)
        : alphaMul(aMul),
          redMul(rMul),
          greenMul(gMul),
          blueMul(bMul),
          alphaAdd(aAdd),
          redAdd(rAdd),
          greenAdd(gAdd),
          blueAdd(bAdd)
    {
    }

    void SetTerms(int aMul, int rMul, int gMul, int bMul, int aAdd, int rAdd, int gAdd, int bAdd)
    {
        *this = {aMul, rMul, gMul, bMul, aAdd, rAdd, gAdd, bAdd};
    }
    void SetIdentity() { *this = {}; }
    // Turns every colour into black with opacity 0, unlike SetIdentity.
    void SetZero() { SetTerms(0, 0, 0, 0, 0, 0, 0, 0); }
    // With all multipliers 0 the input drops out, so Apply returns this colour, opacity included,
    // whatever it is given.
    void SetSolidColor(const CColor& color)
    {
        SetTerms(0, 0, 0, 0, color.Alpha(), color.Red(), color.Green(), color.Blue());
    }

    constexpr bool operator==(const CColorTransform&) const = default;
    constexpr bool IsIdentity() const { return *this == CColorTransform(); }

    // Returns this transform followed by the other; neither changes.
    [[nodiscard]] CColorTransform Concatenate(const CColorTransform& other) const;
    CColor Apply(const CColor& color) const;

    void Serialize(CArchive& archive);
};

// The two terms of each channel, alpha first.
struct ColorChannelTerms {
    int CColorTransform::*mul;
    int CColorTransform::*add;
};

// Both pointers of an entry must belong to the same channel, since Concatenate combines them as a
// pair.
constexpr ColorChannelTerms kColorChannels[] = {
    {&CColorTransform::alphaMul, &CColorTransform::alphaAdd},
    {&CColorTransform::redMul, &CColorTransform::redAdd},
    {&CColorTransform::greenMul, &CColorTransform::greenAdd},
    {&CColorTransform::blueMul, &CColorTransform::blueAdd},
};

} // namespace zanvo
