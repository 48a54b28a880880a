#pragma once

#include <QColor>

#include <cstdint>

namespace zanvo {

class CArchive;

// 0x00BBGGRR, the form that settings and several stored records use.
using ColorRef = std::uint32_t;

// Hue in degrees; saturation and value from 0 to 1.
struct Hsv {
    double hue = 0;
    double saturation = 0;
    double value = 0;

    bool operator==(const Hsv&) const = default;
};

// Channels from 0 to 255.
struct Rgb {
    double red = 0;
    double green = 0;
    double blue = 0;
};

Hsv RgbToHsv(double red, double green, double blue);
Rgb HsvToRgb(double hue, double saturation, double value);

// A colour with opacity. It keeps its hue and saturation too, so that a picker can pass through grey or black.
class CColor {
public:
    CColor() = default;
    CColor(int red, int green, int blue, int alpha = 255);
    CColor(ColorRef color, int alpha);
    explicit CColor(const QColor& color) : CColor(color.red(), color.green(), color.blue(), color.alpha()) {}

    static CColor FromArgb(std::uint32_t argb);
    // What a selection of several colours reports.
    static CColor Undefined();

    std::uint8_t Red() const { return static_cast<std::uint8_t>(m_argb >> 16); }
    std::uint8_t Green() const { return static_cast<std::uint8_t>(m_argb >> 8); }
    std::uint8_t Blue() const { return static_cast<std::uint8_t>(m_argb); }
    std::uint8_t Alpha() const { return static_cast<std::uint8_t>(m_argb >> 24); }
    std::uint32_t GetArgb() const { return m_argb; }
    ColorRef GetColorRef() const { return static_cast<ColorRef>(Blue() << 16 | Green() << 8 | Red()); }
    QColor ToQColor() const { return QColor::fromRgba(m_argb); }
    double Hue() const { return m_hsv.hue; }
    double Saturation() const { return m_hsv.saturation; }
    double Brightness() const { return m_hsv.value; }
    bool IsUndefined() const { return m_hsv.value < 0; }

    // Channels are limited to 0..255. Only SetRGBA and SetAlpha touch the opacity.
    void SetRGB(int red, int green, int blue);
    void SetRGBA(int red, int green, int blue, int alpha);
    void SetAlpha(int alpha);
    void SetColorRef(ColorRef color);
    void SetHSV(double hue, double saturation, double brightness);
    void UpdateDerived();

    bool operator==(const CColor&) const = default;

    void Serialize(CArchive& archive);

private:
    std::uint32_t m_argb = 0xFF000000;
    Hsv m_hsv;
};

} // namespace zanvo
