#pragma once

#include "player/movie/SwfReader.h"

#include <QByteArray>

#include <vector>

namespace zanvo {

// A font of a movie. Outlines and metrics are in units of the em square.
struct FontData {
    static FontData ReadDefineFont(SwfReader body);
    static FontData ReadDefineFont2(SwfReader body);
    // Gives a font of the first kind its name, style and codes, once.
    void ReadFontInfo(SwfReader body);

    // A font without outlines stands for one of the system's.
    bool IsDeviceFont() const { return glyphs.empty(); }
    // The index of a character's glyph, or -1.
    int FindGlyphIndex(int code) const;
    // 0 for a font without layout data.
    int Advance(int glyphIndex) const;

    QByteArray name;
    // The name is UTF-8 in movies that use it.
    bool isFont2 = false;
    bool hasInfo = false;
    bool bold = false;
    bool italic = false;
    bool shiftJis = false;
    bool smallText = false;
    bool hasLayout = false;
    int emSquare = 1024;
    int ascent = 0;
    int descent = 0;
    int leading = 0;
    std::vector<SwfReader> glyphs;
    std::vector<uint16_t> codes;
    std::vector<int16_t> advances;
};

} // namespace zanvo
