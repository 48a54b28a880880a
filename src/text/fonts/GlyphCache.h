#pragma once

#include "platform/InstalledFonts.h"
#include "shapes/ShapeRecords.h"
#include "text/fonts/FontStyle.h"
#include "text/fonts/Shaping.h"

#include <unordered_map>

struct FT_Outline_;

namespace zanvo {

class CGlyphCache;

constexpr int kEmSquare = 1024;

// Twips to one unit of the em square.
constexpr double GlyphScale(int fontSize)
{
    return double(fontSize) * kTwipsPerPixel / kEmSquare;
}

// The character in the low half; in the high half the index of the glyph that shaping chose, else 0.
using GlyphKey = std::uint32_t;

// What tells one glyph cache from another.
struct FontDescription {
    QString face;
    int size = 0;
    bool bold = false;
    bool italic = false;
    // Glyphs run from top to bottom: ideographs stay upright, everything else lies on its side.
    bool vertical = false;
    bool device = false;
    FontType type = kVectorFont;
};

// In units of the em square; for a device font, in pixels.
struct FontMetrics {
    int Height() const { return ascent + descent; }

    int ascent = 0;
    int descent = 0;
    int leading = 0;
};

// One glyph, with y pointing down from the baseline. The advance and the bounds are in units of the em square and the
// records in twentieths of those; a pixel font has its records in whole units too. A device font is built at its real
// size: the advance is in pixels, the bounds in twips and the records in twentieths of a twip.
class CGlyphCore {
public:
    // Without a face, the glyph is that of the key's character. A glyph that the system refuses stays empty.
    CGlyphCore(CGlyphCache& cache, GlyphKey key, FT_FaceRec_* face);

    const CGlyphCache& GetCache() const { return m_cache; }
    GlyphKey GetKey() const { return m_key; }
    char16_t GetCode() const { return static_cast<char16_t>(m_key); }
    const QPoint& GetAdvance() const { return m_advance; }
    const CDoubleRect& GetBounds() const { return m_bounds; }
    const CShapeRecords& GetRecords() const { return m_records; }
    const std::shared_ptr<const Outline>& GetOutline() const { return m_outline; }
    // Takes the records to the units of the bounds.
    double GetRecordScale() const;

private:
    // False when the face has no such glyph; the records then stay as they are.
    bool BuildOutline(FT_FaceRec_* face, unsigned index);
    bool BuildPixelGlyph(FT_FaceRec_* face, unsigned index, bool smooth);
    void TurnVertical(bool upright);

    CGlyphCache& m_cache;
    GlyphKey m_key;
    QPoint m_advance;
    CDoubleRect m_bounds;
    CShapeRecords m_records;
    std::shared_ptr<const Outline> m_outline;
};

// The glyphs, metrics and kerning of one font. Caches and glyphs are built on first use and last as long as the
// program; they belong to the documents' thread.
class CGlyphCache {
public:
    // All sizes and types of a vector font share one cache.
    static CGlyphCache& Find(FontDescription description);
    explicit CGlyphCache(const FontDescription& description);

    const FontDescription& GetLogFont() const { return m_description; }
    bool IsVertical() const { return m_description.vertical; }
    bool IsPixelFont() const { return IsPixelFontType(m_description.type); }
    const FontMetrics& GetMetrics() const { return m_metrics; }
    int GetKerning(char16_t first, char16_t second);
    const CGlyphCore& GetGlyph(GlyphKey key, FT_FaceRec_* face = nullptr);
    FontFaces& GetFaces() { return m_faces; }
    TextShaper& GetShaper() { return m_shaper; }

private:
    FontMetrics MeasureFace() const;
    int FromDesignUnits(double length) const;

    FontDescription m_description;
    FontFaces m_faces;
    TextShaper m_shaper{m_faces};
    FontMetrics m_metrics;
    std::unordered_map<std::uint32_t, int> m_kerning;
    std::unordered_map<GlyphKey, CGlyphCore> m_glyphs;
};

// Adds the contours of an outline that was loaded at the size of `unitsPerPixel` whole units to the pixel. The
// points that only lie between two control points fall on whole units; `scale` takes units to records. Answers the
// glyph's bounds in records.
CDoubleRect AddOutlineContours(CShapeRecords& records, const FT_Outline_& outline, double unitsPerPixel, double scale);

// Marks the empty cells of a pixel glyph that lie in a corner between two inked ones; see PixelGrid.
void MarkSmoothCorners(std::span<std::uint8_t> cells, int width);

} // namespace zanvo
