#include "text/fonts/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace zanvo {

namespace {

constexpr int kSubpixels = 64;
constexpr EdgeStyles kInk{.fill0 = 1};

// Turns the contours of a FreeType outline into shape records.
class ContourWriter {
public:
    // With `snaps`, the points that are only implied between two controls fall on whole units of the font.
    ContourWriter(CShapeRecords& records, double scale, bool snaps) : m_records(records), m_scale(scale), m_snaps(snaps)
    {
    }

    void Write(FT_Outline& outline)
    {
        using Point = const FT_Vector*;
        FT_Outline_Funcs steps{};
        steps.move_to = [](Point to, void* self) { return Of(self).Move(*to); };
        steps.line_to = [](Point to, void* self) { return Of(self).Draw({}, *to); };
        steps.conic_to = [](Point control, Point to, void* self) { return Of(self).Draw({*control}, *to); };
        steps.cubic_to = [](Point a, Point b, Point to, void* self) { return Of(self).Draw({*a, *b}, *to); };
        FT_Outline_Decompose(&outline, &steps, this);
    }

private:
    static ContourWriter& Of(void* self) { return *static_cast<ContourWriter*>(self); }

    CDoublePoint ToRecord(const FT_Vector& point) const
    {
        const CDoublePoint units(double(point.x) / kSubpixels, double(-point.y) / kSubpixels);
        return (m_snaps ? CDoublePoint(std::trunc(units.x), std::trunc(units.y)) : units).Scaled(m_scale).Round();
    }

    int Move(const FT_Vector& to)
    {
        m_pen = ToRecord(to);
        m_startsContour = true;
        return 0;
    }

    int Draw(std::initializer_list<FT_Vector> controls, const FT_Vector& to)
    {
        CDoublePointArray curve{m_pen};
        for (const FT_Vector& control : controls)
            curve.push_back(ToRecord(control));
        curve.push_back(m_pen = ToRecord(to));
        if (curve.size() == 2 && curve[0] == curve[1])
            return 0;
        if (std::exchange(m_startsContour, false))
            m_records.AddMoveTo(curve[0].ToPoint());
        if (curve.size() == 2)
            m_records.AddEdge(m_pen.ToPoint(), kInk);
        else if (curve.size() == 3)
            m_records.AddQuadTo(m_pen.ToPoint(), curve[1].ToPoint(), kInk);
        else
            AddCubic(curve);
        return 0;
    }

    // The error of a quadratic falls with the cube of the number of parts.
    void AddCubic(const CDoublePointArray& cubic)
    {
        constexpr double kTolerance = 10;
        const double error = (cubic[3] - cubic[0] + (cubic[1] - cubic[2]).Scaled(3)).Length() * std::sqrt(3) / 36;
        const int count = std::max(CeilToInt(std::cbrt(error / kTolerance)), 1);
        CDoublePointArray part;
        for (int index = 0; index < count; ++index) {
            if (!cubic.SplitBezier(part, double(index) / count, double(index + 1) / count))
                continue;
            const CDoublePoint control = ((part[1] + part[2]).Scaled(3) - part[0] - part[3]) / 4;
            m_records.AddQuadTo(part[3].ToPoint(), control.ToPoint(), kInk);
        }
    }

    CShapeRecords& m_records;
    double m_scale;
    bool m_snaps;
    CDoublePoint m_pen;
    bool m_startsContour = false;
};

std::vector<std::uint8_t> UnpackBits(const FT_Bitmap& bitmap)
{
    std::vector<std::uint8_t> cells;
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        for (unsigned x = 0; x < bitmap.width; ++x)
            cells.push_back(row[x / 8] >> (7 - x % 8) & 1);
    }
    return cells;
}

int AdvanceInPixels(const FT_GlyphSlotRec& glyph)
{
    return RoundToInt(double(glyph.advance.x) / kSubpixels);
}

} // namespace

void MarkSmoothCorners(std::span<std::uint8_t> cells, int width)
{
    enum Cell : std::uint8_t { kEmpty, kInked, kHalfCut, kQuarterCut };
    constexpr QPoint kCorners[] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const int height = width > 0 ? int(cells.size()) / width : 0;
    const auto isInk = [&](int x, int y) {
        return x >= 0 && x < width && y >= 0 && y < height && cells[y * width + x] == kInked;
    };
    for (int index = 0; index < width * height; ++index) {
        const int x = index % width;
        const int y = index / width;
        for (const QPoint corner : kCorners) {
            const int dx = corner.x();
            const int dy = corner.y();
            if (cells[index] != kEmpty || !isInk(x, y + dy) || !isInk(x + dx, y) || isInk(x + dx, y + dy) ||
                (isInk(x - dx, y + dy) && isInk(x + dx, y - dy)))
                continue;
            std::uint8_t& opposite = cells[index + dy * width + dx];
            if (opposite == kEmpty)
                cells[index] = kHalfCut;
            else
                cells[index] = opposite = kQuarterCut;
        }
    }
}

CGlyphCore::CGlyphCore(CGlyphCache& cache, GlyphKey key, FT_Face face) : m_cache(cache), m_key(key)
{
    const bool upright = cache.IsVertical() && StaysUpright(GetCode());
    unsigned index = key >> 16;
    if (!face) {
        face = cache.GetFaces().FaceWith(GetCode());
        index =
            face && upright ? cache.GetShaper().FindVerticalForm(face, GetCode()) : FT_Get_Char_Index(face, GetCode());
    }
    if (cache.IsPixelFont())
        BuildPixelGlyph(face, index);
    else
        BuildOutline(face, index);
    if (cache.IsVertical())
        TurnVertical(upright);

    if (m_records.IsEmpty()) {
        m_bounds = {{0, 0}, m_advance * (cache.GetDescription().device ? kTwipsPerPixel : 1)};
    } else {
        m_bounds = m_records.GetBounds();
        m_bounds.Scale(GetRecordScale());
    }
    m_outline = std::make_shared<const Outline>(m_records.GetOutline());
}

double CGlyphCore::GetRecordScale() const
{
    return m_cache.IsPixelFont() ? 1 : 1.0 / kTwipsPerPixel;
}

void CGlyphCore::BuildOutline(FT_Face face, unsigned index)
{
    const bool device = m_cache.GetDescription().device;
    const FT_GlyphSlot glyph = m_cache.GetFaces().LoadGlyph(face, index, device ? FT_LOAD_DEFAULT : FT_LOAD_NO_HINTING);
    if (!glyph || glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return;
    const double toEm = double(kEmSquare) / face->units_per_EM;
    m_advance = {RoundToInt(AdvanceInPixels(*glyph) * (device ? 1 : toEm)), 0};
    ContourWriter(m_records, (device ? kTwipsPerPixel : toEm) * kTwipsPerPixel, !device).Write(glyph->outline);
}

void CGlyphCore::BuildPixelGlyph(FT_Face face, unsigned index)
{
    const FT_GlyphSlot glyph = m_cache.GetFaces().LoadGlyph(face, index, FT_LOAD_TARGET_MONO);
    if (!glyph)
        return;
    const double scale = double(kEmSquare) / m_cache.GetDescription().size;
    m_advance = {RoundToInt(AdvanceInPixels(*glyph) * scale), 0};
    if (FT_Render_Glyph(glyph, FT_RENDER_MODE_MONO) != 0)
        return;
    std::vector<std::uint8_t> cells = UnpackBits(glyph->bitmap);
    const int width = int(glyph->bitmap.width);
    const bool smooth = m_cache.GetDescription().type == kSmoothPixelFont;
    if (smooth)
        MarkSmoothCorners(cells, width);
    m_records.AddPixelContours({cells, width, int(glyph->bitmap.rows), {glyph->bitmap_left, glyph->bitmap_top}}, scale,
                               smooth);
}

// The baseline of a column has the ascent on its right.
void CGlyphCore::TurnVertical(bool upright)
{
    if (!upright) {
        m_records.Transform({0, 1, -1, 0, 0, 0});
        m_advance = m_advance.transposed();
        return;
    }
    constexpr double kIdeographAscent = 0.88 * kEmSquare;
    const FontMetrics& metrics = m_cache.GetMetrics();
    const double step = double(kEmSquare) / m_cache.GetDescription().size;
    const CDoublePoint shift((metrics.ascent - metrics.descent - m_advance.x()) / 2.0, kIdeographAscent);
    m_records.Transform(CMatrix3::Translation((shift / step).Round().Scaled(step) / GetRecordScale()));
    m_advance = {0, kEmSquare};
}

} // namespace zanvo
