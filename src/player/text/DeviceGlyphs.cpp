/*
 * Turns the characters of a device font into bitmap fills for an edge builder. The constructor
 * opens the font at the pixel height that the matrix gives. RenderDeviceGlyph then takes each
 * glyph from a cache that has the colour baked in and lays it, cut to the clip, on whole pixels.
 * Without a font, or for codes below the space, the caches hold a zero advance and an empty glyph,
 * so nothing is drawn.
 */
#include "player/text/DeviceGlyphs.h"

#include "platform/CodePage.h"
#include "player/PlayerHost.h"
#include "player/movie/ByteText.h"
#include "player/render/BitmapCore.h"
#include "player/text/FieldFont.h"

namespace zanvo {

namespace {

constexpr int kUnitsPerPixel = 20;
constexpr int kMaxPixelHeight = 2048;
constexpr int kCoverageLevels = 64;

std::shared_ptr<SBitmapCore> Colorize(const QImage& coverage, ColorQuad16 color)
{
    // Colours are premultiplied by 65 steps of opacity. Coverage 128 becomes level 32 with alpha
    // 127, where a red of 200 is stored as 99; coverage 255 becomes level 64, fully opaque.
    std::array<uint32_t, kCoverageLevels + 1> palette;
    for (size_t level = 0; level < palette.size(); ++level) {
        const int alpha = 255 * int(level) / kCoverageLevels;
        palette[level] = qRgba(alpha * color.red / 255, alpha * color.green / 255, alpha * color.blue / 255, alpha);
    }
    auto bitmap = std::make_shared<SBitmapCore>();
    if (!bitmap->CreateBitmap(BitmapFormat::Indexed8, coverage.width(), coverage.height(), palette))
        return nullptr;
    const int rowBytes = RowBytes(BitmapFormat::Indexed8, coverage.width());
    for (int y = 0; y < coverage.height(); ++y) {
        std::transform(coverage.scanLine(y), coverage.scanLine(y) + coverage.width(),
                       bitmap->Pixels().data() + y * rowBytes,
                       [](int value) { return uint8_t((value * kCoverageLevels + 127) / 255); });
    }
    return bitmap;
}

} // namespace

DeviceGlyphs::DeviceGlyphs(PlayerHost& host, const ResolvedFont& font, const FixedMatrix& matrix, RenderQuality quality,
                           ColorQuad16 color, int movieVersion)
    : m_color(color), m_unicode(movieVersion >= kFirstUtf8Version)
{
    // A height of 240 twips at 4 units per pixel and a matrix.d of 0.25 gives 240 * 5 * 0.25 / 20
    // = 15 pixels.
    const int64_t height =
        FixedMultiplyWide(font.height * (kUnitsPerPixel / quality.UnitsPerPixel()), matrix.d) / kUnitsPerPixel;
    m_font =
        host.OpenDeviceFont({font.face, font.bold, font.italic, int(std::clamp<int64_t>(height, 1, kMaxPixelHeight))});
}

char16_t DeviceGlyphs::ToWide(char16_t code) const
{
    return m_unicode ? code : AnsiCharToWide(code);
}

int DeviceGlyphs::Advance(char16_t code)
{
    const auto [entry, isNew] = m_advances.try_emplace(code, 0);
    if (isNew && HasGlyph(code))
        entry->second = m_font->Advance(ToWide(code)) * kUnitsPerPixel;
    return entry->second;
}

const DeviceGlyphs::CachedGlyph& DeviceGlyphs::GlyphFor(char16_t code, bool selected)
{
    // The selection is part of the key because the palette fixes the colour. A bitmap that could
    // not be made stays cached as null, and the map keeps returned references valid while it
    // grows.
    const auto [entry, isNew] = m_glyphs.try_emplace({code, selected});
    if (isNew && HasGlyph(code)) {
        const DeviceFont::Glyph glyph = m_font->Render(ToWide(code));
        entry->second = {Colorize(glyph.coverage, selected ? ColorQuad16{255, 255, 255, 255} : m_color), glyph.origin};
    }
    return entry->second;
}

void DeviceGlyphs::RenderDeviceGlyph(char16_t code, bool selected, TwipPoint pen, const TwipRect& clip,
                                     EdgeBuilder& edges)
{
    if (pen.x > clip.xmax + kMaxPixelHeight || edges.IsMask())
        return;
    const auto& [bitmap, origin] = GlyphFor(code, selected);
    if (!bitmap)
        return;
    // Glyphs sit on whole pixels.
    const int units = edges.Quality().UnitsPerPixel();
    // The mask rounds down, below zero too, and needs a power of two: with 4 units, 13 becomes 12
    // and -3 becomes -4.
    const int left = (pen.x & -units) + origin.x() * units;
    const int top = (pen.y & -units) - origin.y() * units;
    const TwipRect area =
        RectIntersect({left, left + bitmap->Width() * units, top, top + bitmap->Height() * units}, clip);
    if (area.IsEmpty())
        return;
    const FixedMatrix toOutput{ToFixed(units), 0, 0, ToFixed(units), left, top};
    edges.AddRectangle(area, edges.AddFill(FillRecord::Bitmap(bitmap, {.clipped = true, .allowSmoothing = false},
                                                              toOutput, {}, edges.Quality())));
}

} // namespace zanvo
