/*
 * Converts between RGB and HSV and keeps a colour in both forms, the channels as bytes in m_argb
 * and the rest in m_hsv. Setting channels recomputes the HSV side, while SetHSV stores its
 * arguments as given and rounds only the bytes.
 */
#include "geometry/Color.h"

#include "geometry/Numbers.h"

#include <algorithm>

namespace zanvo {

namespace {

int Channel(int value)
{
    return std::clamp(value, 0, 255);
}

double WrapHue(double hue)
{
    // fmod keeps the sign of its argument, so -30 stays -30 here and becomes 330 below.
    const double wrapped = std::fmod(hue, 360.0);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

} // namespace

Hsv RgbToHsv(double red, double green, double blue)
{
    const double largest = std::max({red, green, blue});
    const double range = largest - std::min({red, green, blue});
    // Grey has no hue and would divide by zero below; black, with largest 0, ends here too.
    if (range == 0)
        return {0, 0, largest / 255};
    double sector = 4 + (red - green) / range;
    if (red == largest)
        sector = (green - blue) / range;
    else if (green == largest)
        sector = 2 + (blue - red) / range;
    return {WrapHue(sector * 60), range / largest, largest / 255};
}

Rgb HsvToRgb(double hue, double saturation, double value)
{
    const double sector = WrapHue(hue) / 60;
    const auto channel = [&](double phase) {
        // At hue 0 with full saturation and value, phase 5 gives min(5, -1), clamped to 0, hence
        // 255; phases 3 and 1 give 1, hence 0: pure red.
        const double position = std::fmod(phase + sector, 6.0);
        return 255 * value * (1 - saturation * std::clamp(std::min(position, 4 - position), 0.0, 1.0));
    };
    return {channel(5), channel(3), channel(1)};
}

CColor::CColor(int red, int green, int blue, int alpha)
{
    SetRGBA(red, green, blue, alpha);
}

CColor::CColor(ColorRef color, int alpha)
{
    SetColorRef(color);
    SetAlpha(alpha);
}

CColor CColor::FromArgb(std::uint32_t argb)
{
    return {qRed(argb), qGreen(argb), qBlue(argb), qAlpha(argb)};
}

CColor CColor::Undefined()
{
    CColor color;
    color.m_hsv.value = -1;
    return color;
}

void CColor::SetRGB(int red, int green, int blue)
{
    const std::uint32_t argb = qRgba(Channel(red), Channel(green), Channel(blue), Alpha());
    // Equal bytes leave the HSV side alone, so a grey set through SetHSV keeps its hue. An
    // undefined colour must go on, or its value of -1 would remain.
    if (argb == m_argb && !IsUndefined())
        return;
    m_argb = argb;
    UpdateDerived();
}

void CColor::SetRGBA(int red, int green, int blue, int alpha)
{
    SetRGB(red, green, blue);
    SetAlpha(alpha);
}

void CColor::SetAlpha(int alpha)
{
    m_argb = qRgba(Red(), Green(), Blue(), Channel(alpha));
}

void CColor::SetColorRef(ColorRef color)
{
    SetRGB(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
}

void CColor::SetHSV(double hue, double saturation, double brightness)
{
    m_hsv = {hue, saturation, brightness};
    const Rgb rgb = HsvToRgb(hue, saturation, brightness);
    m_argb =
        qRgba(Channel(RoundToInt(rgb.red)), Channel(RoundToInt(rgb.green)), Channel(RoundToInt(rgb.blue)), Alpha());
}

void CColor::UpdateDerived()
{
    m_hsv = RgbToHsv(Red(), Green(), Blue());
}

} // namespace zanvo
