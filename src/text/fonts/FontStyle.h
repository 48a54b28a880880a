#pragma once

#include <QString>

#include <cstdint>

namespace zanvo {

class CArchive;

// How the letters of a run are rendered. The numbers are stored.
enum FontType : std::uint8_t {
    kVectorFont,
    kAlignedVectorFont,
    kSharpPixelFont,
    kSmoothPixelFont,
    kFlashTypeFont,
    kAlignedFlashTypeFont,
    // What a range of several types reports.
    kMixedFontType = 255,
};

constexpr bool IsPixelFontType(FontType type)
{
    return type == kSharpPixelFont || type == kSmoothPixelFont;
}

constexpr bool IsPixelSnappedFontType(FontType type)
{
    return type != kVectorFont && type != kFlashTypeFont;
}

constexpr bool IsFlashFontType(FontType type)
{
    return type == kFlashTypeFont || type == kAlignedFlashTypeFont;
}

// A face with its size and emphasis: the style of a font run, or of a font in the library.
class CFontStyleCore {
public:
    static constexpr int kMaxFaceLength = 31;
    static constexpr int kMaxPixelFontSize = 1024;

    QString face;
    FontType type = kVectorFont;
    // In points, which are pixels on the stage.
    int size = 0;
    bool bold = false;
    bool italic = false;

    // The letter case of the face does not count.
    bool operator==(const CFontStyleCore& other) const;
    void Serialize(CArchive& ar);
    // The stored form up to the type, which older texts keep elsewhere.
    void SerializeWithoutType(CArchive& ar);
};

} // namespace zanvo
