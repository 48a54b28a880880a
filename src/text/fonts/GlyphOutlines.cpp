#include "text/fonts/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace zanvo {

namespace {

constexpr int kSubpixels = 64;
constexpr EdgeStyles kInk{.fill0 = 1};

// The point of the curve from `from` over `control` to `to` that lies farthest out, one coordinate at a time.
double CurveExtreme(double from, double control, double to)
{
    const double bend = from - 2 * control + to;
    // Where the coordinate does not bend, the control's value stands for the parameter; the point then lies on the
    // straight way between the ends, or is the start.
    double t = std::abs(bend) > 1e-10 ? (from - control) / bend : control;
    if (t < 0 || t > 1)
        t = 0;
    return from - 2 * t * (from - control) + t * t * bend;
}

// Turns the contours of a FreeType outline into shape records. Points are read in whole units of the loaded outline
// and rounded to whole records as they are added.
class ContourWriter {
public:
    ContourWriter(CShapeRecords& records, double unitsPerPixel, double scale)
        : m_records(records), m_unitsPerPixel(unitsPerPixel), m_scale(scale)
    {
    }

    // Answers the bounds in records, before rounding: the start, line and end points, and how far out each curve of a
    // spline but its last reaches.
    CDoubleRect Write(const FT_Outline& outline)
    {
        const bool hasCubics = std::ranges::any_of(std::span(outline.tags, outline.n_points),
                                                   [](char tag) { return FT_CURVE_TAG(tag) == FT_CURVE_TAG_CUBIC; });
        if (hasCubics) {
            WriteCubicOutline(outline);
            return m_records.GetBounds();
        }
        for (int contour = 0, first = 0; contour < outline.n_contours; first = outline.contours[contour++] + 1)
            WriteContour(outline, first, outline.contours[contour]);
        return m_bounds;
    }

private:
    CDoublePoint ToUnits(const FT_Vector& point) const
    {
        return CDoublePoint(double(point.x), double(-point.y)).Scaled(m_unitsPerPixel / kSubpixels);
    }

    // A contour is a start point, then runs of straight edges and of quadratic splines; each spline is the list of
    // its control points ending with the point on the curve where it ends.
    void WriteContour(const FT_Outline& outline, int first, int last)
    {
        if (last < first)
            return;
        const auto isOn = [&](int index) { return FT_CURVE_TAG(outline.tags[index]) == FT_CURVE_TAG_ON; };
        const auto at = [&](int index) { return ToUnits(outline.points[index]); };
        CDoublePoint start;
        int from = first;
        int to = last;
        if (isOn(first))
            start = at(from++);
        else if (isOn(last))
            start = at(to--);
        else
            start = (at(first) + at(last)) / 2;

        Move(start);
        CDoublePointArray spline;
        for (int index = from; index <= to; ++index) {
            spline.push_back(at(index));
            if (isOn(index)) {
                spline.size() == 1 ? Line(spline.front()) : Spline(spline);
                spline.clear();
            }
        }
        if (!spline.empty()) {
            spline.push_back(start);
            Spline(spline);
        } else if ((m_pen - start).Length() > 1e-10) {
            Line(start);
        }
    }

    // The point between two control points lies on whole units, toward zero.
    void Spline(const CDoublePointArray& points)
    {
        const size_t last = points.size() - 1;
        for (size_t index = 0; index < last; ++index) {
            const CDoublePoint implied = (points[index] + points[index + 1]) / 2;
            const CDoublePoint end =
                index + 1 < last ? CDoublePoint(std::trunc(implied.x), std::trunc(implied.y)) : points[last];
            if (index + 1 < last)
                AddExtremeToBounds(m_pen, points[index], end);
            Draw({points[index]}, end);
            m_bounds |= ToUnrounded(end);
        }
    }

    void AddExtremeToBounds(const CDoublePoint& from, const CDoublePoint& control, const CDoublePoint& to)
    {
        const CDoublePoint a = ToUnrounded(from);
        const CDoublePoint b = ToUnrounded(control);
        const CDoublePoint c = ToUnrounded(to);
        m_bounds |= CDoublePoint(CurveExtreme(a.x, b.x, c.x), CurveExtreme(a.y, b.y, c.y));
    }

    void Line(const CDoublePoint& to)
    {
        Draw({}, to);
        m_bounds |= ToUnrounded(to);
    }

    void Move(const CDoublePoint& to)
    {
        m_pen = to;
        m_startsContour = true;
        m_bounds |= ToUnrounded(to);
    }

    CDoublePoint ToUnrounded(const CDoublePoint& units) const { return units.Scaled(m_scale); }

    CDoublePoint ToRecord(const CDoublePoint& units) const { return ToUnrounded(units).Round(); }

    void Draw(std::initializer_list<CDoublePoint> controls, const CDoublePoint& to)
    {
        CDoublePointArray curve{ToRecord(m_pen)};
        for (const CDoublePoint& control : controls)
            curve.push_back(ToRecord(control));
        m_pen = to;
        curve.push_back(ToRecord(to));
        if (std::exchange(m_startsContour, false))
            m_records.AddMoveTo(curve[0].ToPoint());
        if (curve.size() == 2)
            m_records.AddEdge(curve[1].ToPoint(), kInk);
        else if (curve.size() == 3)
            m_records.AddQuadTo(curve[2].ToPoint(), curve[1].ToPoint(), kInk);
        else
            AddCubic(curve);
    }

    // Faces of cubic curves have no points between controls.
    void WriteCubicOutline(const FT_Outline& outline)
    {
        using Point = const FT_Vector*;
        FT_Outline_Funcs steps{};
        steps.move_to = [](Point to, void* self) {
            Of(self).Move(Of(self).ToUnits(*to));
            return 0;
        };
        steps.line_to = [](Point to, void* self) {
            Of(self).Line(Of(self).ToUnits(*to));
            return 0;
        };
        steps.conic_to = [](Point control, Point to, void* self) {
            ContourWriter& writer = Of(self);
            writer.Draw({writer.ToUnits(*control)}, writer.ToUnits(*to));
            return 0;
        };
        steps.cubic_to = [](Point a, Point b, Point to, void* self) {
            ContourWriter& writer = Of(self);
            writer.Draw({writer.ToUnits(*a), writer.ToUnits(*b)}, writer.ToUnits(*to));
            return 0;
        };
        FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &steps, this);
    }

    static ContourWriter& Of(void* self) { return *static_cast<ContourWriter*>(self); }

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
    double m_unitsPerPixel;
    double m_scale;
    CDoublePoint m_pen;
    bool m_startsContour = false;
    CDoubleRect m_bounds;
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

CDoubleRect AddOutlineContours(CShapeRecords& records, const FT_Outline& outline, double unitsPerPixel, double scale)
{
    return ContourWriter(records, unitsPerPixel, scale).Write(outline);
}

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
    // A glyph that the face refuses stays empty, with an empty glyph's bounds.
    BuildOutline(face, index);
    if (cache.IsVertical())
        TurnVertical(upright);

    if (m_records.IsEmpty())
        m_bounds = {{0, 0}, m_advance * (cache.GetLogFont().device ? kTwipsPerPixel : 1)};
    else
        m_bounds.Scale(GetRecordScale());
    m_outline = std::make_shared<const Outline>(m_records.GetOutline());
}

double CGlyphCore::GetRecordScale() const
{
    return m_cache.IsPixelFont() ? 1 : 1.0 / kTwipsPerPixel;
}

bool CGlyphCore::BuildOutline(FT_Face face, unsigned index)
{
    if (m_cache.IsPixelFont())
        return BuildPixelGlyph(face, index, m_cache.GetLogFont().type == kSmoothPixelFont);
    const bool device = m_cache.GetLogFont().device;
    const FT_GlyphSlot glyph = m_cache.GetFaces().LoadGlyph(face, index, device ? FT_LOAD_DEFAULT : FT_LOAD_NO_HINTING);
    if (!glyph || glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    m_records.Clear();
    // A vector glyph is loaded at the size of its design units; a device glyph at its real size, in twentieths of a
    // pixel as the snapping of points between controls wants them.
    const double toEm = double(kEmSquare) / face->units_per_EM;
    m_advance = {RoundToInt(AdvanceInPixels(*glyph) * (device ? 1 : toEm)), 0};
    const double unitsPerPixel = device ? kTwipsPerPixel : 1;
    m_bounds = AddOutlineContours(m_records, glyph->outline, unitsPerPixel, kTwipsPerPixel * (device ? 1 : toEm));
    return true;
}

bool CGlyphCore::BuildPixelGlyph(FT_Face face, unsigned index, bool smooth)
{
    const FT_GlyphSlot glyph = m_cache.GetFaces().LoadGlyph(face, index, FT_LOAD_TARGET_MONO);
    if (!glyph || FT_Render_Glyph(glyph, FT_RENDER_MODE_MONO) != 0)
        return false;
    m_records.Clear();
    const double scale = double(kEmSquare) / m_cache.GetLogFont().size;
    m_advance = {RoundToInt(AdvanceInPixels(*glyph) * scale), 0};
    std::vector<std::uint8_t> cells = UnpackBits(glyph->bitmap);
    const int width = int(glyph->bitmap.width);
    if (smooth)
        MarkSmoothCorners(cells, width);
    m_bounds = m_records.AddPixelContours(
        {cells, width, int(glyph->bitmap.rows), {glyph->bitmap_left, glyph->bitmap_top}}, scale, smooth);
    return true;
}

// The baseline of a column has the ascent on its right.
void CGlyphCore::TurnVertical(bool upright)
{
    const auto turn = [this](const CMatrix3& matrix) {
        m_records.Transform(matrix);
        m_bounds = matrix.TransformRect(m_bounds);
    };
    if (!upright) {
        turn({0, 1, -1, 0, 0, 0});
        m_advance = m_advance.transposed();
        return;
    }
    constexpr double kIdeographAscent = 0.88 * kEmSquare;
    const FontMetrics& metrics = m_cache.GetMetrics();
    const double step = double(kEmSquare) / m_cache.GetLogFont().size;
    const CDoublePoint shift((metrics.ascent - metrics.descent - m_advance.x()) / 2.0, kIdeographAscent);
    turn(CMatrix3::Translation((shift / step).Round().Scaled(step) / GetRecordScale()));
    m_advance = {0, kEmSquare};
}

} // namespace zanvo
