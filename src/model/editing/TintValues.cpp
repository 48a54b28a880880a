/*
 * Translates between the raw terms of a colour transform and the simple modes, percentages and
 * tint colour in which they are edited. FitModes picks modes that suit the terms, while the two
 * Apply methods go the other way and force the terms into the chosen mode. The comparisons are
 * made in whole percent, so small differences in the terms do not push a value into Advanced.
 */
#include "model/editing/TintValues.h"

#include "geometry/Numbers.h"

#include <algorithm>

namespace zanvo {

namespace {

using AlphaMode = TintValues::AlphaMode;
using ColorMode = TintValues::ColorMode;

constexpr int kFull = 100;
constexpr int kMaxChannel = 255;

AlphaMode SimplestAlphaMode(const CColorTransform& terms)
{
    const int percent = TintValues::PercentOf(terms.alphaMul);
    // The added alpha is judged in rounded percent: 1 of 255 rounds to 0 and is ignored, while 2
    // rounds to 1 and needs Advanced.
    if (RoundToInt(terms.alphaAdd * 100.0 / kMaxChannel) != 0 || percent < 0 || percent > kFull)
        return AlphaMode::Advanced;
    return percent == kFull ? AlphaMode::Unchanged : percent == 0 ? AlphaMode::Transparent : AlphaMode::Custom;
}

ColorMode SimplestColorMode(const CColorTransform& terms)
{
    const int percent = TintValues::PercentOf(terms.redMul);
    const auto [leastAdd, mostAdd] = std::minmax({terms.redAdd, terms.greenAdd, terms.blueAdd});
    const bool alike =
        percent == TintValues::PercentOf(terms.greenMul) && percent == TintValues::PercentOf(terms.blueMul);
    if (!alike || percent < 0 || percent > kFull || leastAdd < 0 || mostAdd > kMaxChannel)
        return ColorMode::Advanced;
    // No add is negative at this point, so a largest add of 0 means that all three are 0. Likewise
    // a least add of 255 below means that all are full.
    if (mostAdd == 0 && (percent == kFull || percent == 0))
        return percent == 0 ? ColorMode::Black : ColorMode::Unchanged;
    return percent == 0 && leastAdd == kMaxChannel ? ColorMode::White : ColorMode::Custom;
}

void SetColorTerms(CColorTransform& terms, int percent, int red, int green, int blue)
{
    terms.redMul = terms.greenMul = terms.blueMul = TintValues::TermOf(percent);
    std::tie(terms.redAdd, terms.greenAdd, terms.blueAdd) = std::tie(red, green, blue);
}

} // namespace

int TintValues::PercentOf(int multiplyTerm)
{
    return RoundToInt(multiplyTerm * 100.0 / CColorTransform::kOne);
}

int TintValues::TermOf(int percent)
{
    return RoundToInt(percent / 100.0 * CColorTransform::kOne);
}

void TintValues::FitModes()
{
    // This relies on the order of the enumerators, from simple to Advanced. A current mode below
    // Custom sets no lower limit, but Custom stays Custom even when the terms are back at 100
    // percent.
    alphaMode = std::max(SimplestAlphaMode(terms), alphaMode < AlphaMode::Custom ? AlphaMode::Unchanged : alphaMode);
    colorMode = std::max(SimplestColorMode(terms), colorMode < ColorMode::Custom ? ColorMode::Unchanged : colorMode);
}

void TintValues::ApplyAlphaMode()
{
    if (alphaMode == AlphaMode::Advanced)
        return;
    terms.alphaAdd = 0;
    if (alphaMode == AlphaMode::Custom)
        terms.alphaMul = std::clamp(terms.alphaMul, 0, CColorTransform::kOne);
    else
        terms.alphaMul = alphaMode == AlphaMode::Unchanged ? CColorTransform::kOne : 0;
}

void TintValues::ApplyColorMode()
{
    // Taken before the switch, since SetColorTerms overwrites the multipliers. The division drops
    // the remainder: 50, 50 and 51 give 50.
    const int average = (PercentOf(terms.redMul) + PercentOf(terms.greenMul) + PercentOf(terms.blueMul)) / 3;
    switch (colorMode) {
    case ColorMode::Unchanged: SetColorTerms(terms, kFull, 0, 0, 0); break;
    case ColorMode::Black: SetColorTerms(terms, 0, 0, 0, 0); break;
    case ColorMode::White: SetColorTerms(terms, 0, kMaxChannel, kMaxChannel, kMaxChannel); break;
    case ColorMode::Custom: SetColorTerms(terms, average, terms.redAdd, terms.greenAdd, terms.blueAdd); break;
    case ColorMode::Advanced: break;
    }
}

CColor TintValues::GetTintColor() const
{
    const int strength = kFull - std::clamp(PercentOf(terms.redMul), 0, kFull);
    // Without any tint there is no colour to recover, and the division below would be by zero.
    if (strength == 0)
        return {kMaxChannel, kMaxChannel, kMaxChannel, 0};
    // Undoes the scaling in SetTintColor: a multiplier of 60 percent means a strength of 40, so an
    // add of 102 becomes 255 and the alpha 102. Only red's multiplier is read, which assumes that
    // the three are alike.
    return {terms.redAdd * kFull / strength, terms.greenAdd * kFull / strength, terms.blueAdd * kFull / strength,
            RoundToInt(strength * kMaxChannel / 100.0)};
}

void TintValues::SetTintColor(const CColor& color)
{
    const int strength = RoundToInt(color.Alpha() * 100.0 / kMaxChannel);
    const auto share = [strength](int channel) { return RoundToInt(strength * channel / 100.0); };
    SetColorTerms(terms, kFull - strength, share(color.Red()), share(color.Green()), share(color.Blue()));
}

} // namespace zanvo
