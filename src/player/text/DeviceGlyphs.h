#pragma once

#include "player/render/EdgeBuilder.h"
#include "player/text/DeviceFont.h"

#include <map>

namespace zanvo {

class PlayerHost;
struct ResolvedFont;

// Measures and draws text in a device font for one drawing of one object; each glyph is rendered once.
// Codes are those of the movie: UTF-16 from version 6, else bytes or byte pairs of the ANSI code page.
class DeviceGlyphs {
public:
    // The matrix leads to output units and must be a plain scale. The colour is final, and drawn opaque.
    DeviceGlyphs(PlayerHost& host, const ResolvedFont& font, const FixedMatrix& matrix, RenderQuality quality,
                 ColorQuad16 color, int movieVersion);

    // In pixels.
    int Ascent() const { return m_font ? m_font->Ascent() : 0; }
    int Height() const { return m_font ? m_font->Height() : 0; }
    int AverageCharWidth() { return m_font ? m_font->AverageCharWidth() : 0; }
    // In twentieths of a pixel.
    int Advance(char16_t code);

    // Adds the glyph above the builder's other fills, white if selected. The pen and the clip are in output units.
    void RenderDeviceGlyph(char16_t code, bool selected, TwipPoint pen, const TwipRect& clip, EdgeBuilder& edges);

private:
    struct CachedGlyph {
        std::shared_ptr<const SBitmapCore> bitmap;
        QPoint origin;
    };

    bool HasGlyph(char16_t code) const { return m_font && code >= u' '; }
    char16_t ToWide(char16_t code) const;
    const CachedGlyph& GlyphFor(char16_t code, bool selected);

    std::unique_ptr<DeviceFont> m_font;
    ColorQuad16 m_color;
    bool m_unicode;
    std::map<char16_t, int> m_advances;
    std::map<std::pair<char16_t, bool>, CachedGlyph> m_glyphs;
};

} // namespace zanvo
