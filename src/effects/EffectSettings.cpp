/*
 * Works out what stored effect settings make of an incoming state. Each transform quantity has
 * mode bits that say whether its value replaces, adds to or subtracts from what comes in, and all
 * of them end up in ModeAxisValueX. Settings are kept in pixels and per cent, and converted to
 * twips, factors and colour multipliers just before they are applied. Video pictures are combined
 * differently, with marker values standing for what is undefined.
 */
#include "effects/EffectSettings.h"

namespace zanvo {
namespace {

constexpr double kPercentPerUnit = 100.0 / CColorTransform::kOne;
// Each y bit lies three places above its x bit: 0x20, 0x40 and 0x80 become 0x04, 0x08 and 0x10.
constexpr int kShiftFromXToYBits = 3;

// 100 per cent gives 256. Fractions are cut towards zero, so 33.3 per cent is 85.248 and gives 85.
int MultiplierOf(double percent)
{
    return RoundToInt(std::trunc(percent * 2.56));
}

void ApplyToTerm(quint32 mode, int& term, int value)
{
    term = RoundToInt(ModeAxisValueX(mode, term, value));
}

} // namespace

// With 10 coming in and a value of 3, set gives 3, add 13, subtract 7, and no bit at all 10.
double ModeAxisValueX(quint32 mode, double incoming, double value)
{
    if (mode & kModeSetX)
        return value;
    if (mode & kModeAddX)
        return incoming + value;
    return mode & kModeSubtractX ? incoming - value : incoming;
}

double ModeAxisValueY(quint32 mode, double incoming, double value)
{
    return ModeAxisValueX(mode >> kShiftFromXToYBits, incoming, value);
}

CDoublePoint ApplyAxisModes(quint32 mode, const CDoublePoint& incoming, const CDoublePoint& value)
{
    return {ModeAxisValueX(mode, incoming.x, value.x), ModeAxisValueY(mode, incoming.y, value.y)};
}

// An axis that is written loses its add and subtract bits and becomes absolute. With `onlySetAxes`
// and a mode of add x and set y, only y changes. The work is done in twips, and both axes are
// rounded to whole twips before they go back to pixels.
void EffectTransformSet::SetPosition(const CDoublePoint& twips, bool onlySetAxes)
{
    CDoublePoint stored = position.Scaled(kTwipsPerPixel);
    if (!onlySetAxes || positionMode & kModeSetX) {
        positionMode = (positionMode & ~(kModeAddX | kModeSubtractX)) | kModeSetX;
        stored.x = twips.x;
    }
    if (!onlySetAxes || positionMode & kModeSetY) {
        positionMode = (positionMode & ~(kModeAddY | kModeSubtractY)) | kModeSetY;
        stored.y = twips.y;
    }
    position = stored.Round() / kTwipsPerPixel;
}

void EffectTransformSet::SetColorTransform(const CColorTransform& color)
{
    alphaMode = colorMode = kModeSetX;
    alphaPercent = color.alphaMul * kPercentPerUnit;
    redPercent = color.redMul * kPercentPerUnit;
    greenPercent = color.greenMul * kPercentPerUnit;
    bluePercent = color.blueMul * kPercentPerUnit;
    alphaOffset = color.alphaAdd;
    redOffset = color.redAdd;
    greenOffset = color.greenAdd;
    blueOffset = color.blueAdd;
    // Needs the percentages assigned above. The flag is only ever switched on here, so even
    // colours do not take it away.
    advancedColor = advancedColor || HasUnevenColor();
}

CDoublePoint EffectTransformSet::ApplyToPosition(const CDoublePoint& incoming) const
{
    return ApplyAxisModes(positionMode, incoming, position.Scaled(kTwipsPerPixel));
}

// Adding 50 per cent to a factor of 1 gives 1.5. Subtracting 100 gives 0, which kLeastScale
// replaces; negative factors pass unchanged.
CDoublePoint EffectTransformSet::ApplyToScale(const CDoublePoint& incoming) const
{
    const CDoublePoint result = ApplyAxisModes(scaleMode, incoming, scale / 100);
    return {result.x == 0 ? kLeastScale : result.x, result.y == 0 ? kLeastScale : result.y};
}

CDoublePoint EffectTransformSet::ApplyToAngles(const CDoublePoint& incoming) const
{
    return ApplyAxisModes(angleMode, incoming, angles);
}

// Multipliers are added like offsets, not multiplied: 50 per cent in add mode raises a multiplier
// of 256 to 384. Nothing is clamped here.
CColorTransform EffectTransformSet::ApplyColorModes(const CColorTransform& incoming) const
{
    CColorTransform color = incoming;
    ApplyToTerm(alphaMode, color.alphaMul, MultiplierOf(alphaPercent));
    ApplyToTerm(alphaMode, color.alphaAdd, alphaOffset);
    ApplyToTerm(colorMode, color.redMul, MultiplierOf(redPercent));
    ApplyToTerm(colorMode, color.redAdd, redOffset);
    ApplyToTerm(colorMode, color.greenMul, MultiplierOf(greenPercent));
    ApplyToTerm(colorMode, color.greenAdd, greenOffset);
    ApplyToTerm(colorMode, color.blueMul, MultiplierOf(bluePercent));
    ApplyToTerm(colorMode, color.blueAdd, blueOffset);
    return color;
}

VideoPicture VideoPicture::Over(const VideoPicture& below) const
{
    // Compares with the marker of the field in question, since 0 is a real value. The list below
    // has to follow the order in which VideoPicture declares its fields.
    const auto pick = [&](double VideoPicture::*value, double undefined) {
        return IsAlmostEqual(this->*value, undefined) ? below.*value : this->*value;
    };
    return {HasBackgroundColor() ? backgroundColor : below.backgroundColor,
            pick(&VideoPicture::contrast, kNoLevel),
            pick(&VideoPicture::brightness, kNoLevel),
            pick(&VideoPicture::saturation, kNoLevel),
            pick(&VideoPicture::hue, kNoHue),
            pick(&VideoPicture::resolution, kNoResolution)};
}

// True exactly when Over would take nothing from the picture below.
bool VideoPicture::IsAllDefined() const
{
    return HasBackgroundColor() && !IsAlmostEqual(contrast, kNoLevel) && !IsAlmostEqual(brightness, kNoLevel) &&
           !IsAlmostEqual(saturation, kNoLevel) && !IsAlmostEqual(hue, kNoHue) &&
           !IsAlmostEqual(resolution, kNoResolution);
}

// Tests ranges, which works because each marker lies just below its range: -2 under -1, -181 under
// -180 and -1 under 0.
bool VideoPicture::IsAnyDefined() const
{
    return HasBackgroundColor() || contrast >= -1 || brightness >= -1 || saturation >= -1 || hue >= -180 ||
           resolution >= 0;
}

} // namespace zanvo
