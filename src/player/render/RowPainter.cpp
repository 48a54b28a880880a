/*
 * Collects the visible spans of one pixel row and then blends them into the picture. BeginRow must
 * come first. After it, AddSpan and AddSolidSpan fill the scan lines from left to right, and one
 * of the two Paint methods reads them back. Horizontal positions are pixels for PaintPlain and
 * quarter pixels for PaintAntiAliased. Spans without a shader are reduced to one colour when they
 * are added, so only shaded ones are composed pixel by pixel.
 */
#include "player/render/RowPainter.h"

#include <algorithm>
#include <ranges>

namespace zanvo {

namespace {

void BlendPixels(uint32_t* below, std::span<const uint32_t> above)
{
    for (size_t i = 0; i < above.size(); ++i)
        below[i] = BlendPixel(below[i], above[i]);
}

} // namespace

void RowPainter::BeginRow(uint32_t* row, int y, int left, int right)
{
    m_row = row;
    m_y = y;
    m_left = left;
    m_right = right;
    m_fills.clear();
    for (std::vector<Span>& spans : m_subRows)
        spans.clear();
}

void RowPainter::AddSpan(int subRow, int x, std::span<const FillRecord* const> fills)
{
    if (std::ranges::any_of(fills, [](const FillRecord* fill) { return fill->shader != nullptr; })) {
        // Stores an index into m_fills rather than a pointer, because the vector may move its
        // contents as later spans are added.
        m_subRows[size_t(subRow)].push_back({x, 0, uint32_t(m_fills.size()), uint32_t(fills.size())});
        m_fills.insert(m_fills.end(), fills.begin(), fills.end());
        return;
    }
    uint32_t color = 0;
    // The list is topmost first, so walking it backwards blends from the bottom fill upwards,
    // starting with a fully clear colour.
    for (auto fill = fills.rbegin(); fill != fills.rend(); ++fill)
        color = BlendPixel(color, (*fill)->color);
    AddSolidSpan(subRow, x, color);
}

std::span<const FillRecord* const> RowPainter::FillsOf(const Span& span) const
{
    return std::span(m_fills).subspan(span.firstFill, span.fillCount);
}

bool RowPainter::SameColors(const Span& a, const Span& b) const
{
    // Fills are compared by identity, not by what they would paint.
    return a.color == b.color && std::ranges::equal(FillsOf(a), FillsOf(b));
}

void RowPainter::Compose(const Span& span, int x, std::span<uint32_t> pixels) const
{
    // The bottom fill is written straight into the pixels, and the ones above are then blended
    // over it one by one. The caller must pass at most kChunk pixels, since each upper layer goes
    // through a buffer of that size.
    const auto fills = FillsOf(span);
    if (!fills.empty() && fills.back()->shader)
        fills.back()->shader->Shade(x, m_y, pixels);
    else
        std::ranges::fill(pixels, fills.empty() ? span.color : fills.back()->color);

    for (ptrdiff_t i = std::ssize(fills) - 2; i >= 0; --i) {
        const FillRecord& fill = *fills[size_t(i)];
        uint32_t buffer[kChunk];
        const std::span layer(buffer, pixels.size());
        if (fill.shader)
            fill.shader->Shade(x, m_y, layer);
        else
            std::ranges::fill(layer, fill.color);
        BlendPixels(pixels.data(), layer);
    }
}

void RowPainter::PaintColor(uint32_t color, int from, int to)
{
    if (IsOpaquePixel(color)) {
        std::fill(m_row + from, m_row + to, color);
    } else if (color != 0) {
        for (uint32_t& pixel : std::span(m_row + from, m_row + to))
            pixel = BlendPixel(pixel, color);
    }
}

void RowPainter::PaintSpan(const Span& span, int from, int to)
{
    if (span.fillCount == 0) {
        PaintColor(span.color, from, to);
        return;
    }
    // When the bottom fill is opaque nothing of the row shows through, so the span is composed in
    // place. Otherwise it is composed apart and then blended over the row.
    const bool opaque = !FillsOf(span).back()->transparent;
    for (int x = from; x < to; x += kChunk) {
        uint32_t buffer[kChunk];
        const std::span pixels(opaque ? m_row + x : buffer, size_t(std::min(kChunk, to - x)));
        Compose(span, x, pixels);
        if (!opaque)
            BlendPixels(m_row + x, pixels);
    }
}

void RowPainter::PaintPlain()
{
    int x = m_left;
    for (const Span& span : m_subRows[0]) {
        PaintSpan(span, x, span.end);
        x = span.end;
    }
}

void RowPainter::PaintAntiAliased()
{
    Run run;
    for (size_t i = 0; i < run.size(); ++i)
        run[i] = m_subRows[i].data();
    for (int x = m_left; x < m_right;) {
        // The stretch lasts until the nearest span end among the four scan lines. Those that end
        // there step to their next span, so each line needs spans that reach the right limit.
        const int end = std::min(std::min(run[0]->end, run[1]->end), std::min(run[2]->end, run[3]->end));
        PaintRun(run, x, end);
        for (const Span*& span : run)
            span += span->end == end;
        x = end;
    }
}

void RowPainter::PaintRun(const Run& run, int from, int to)
{
    // Splits a stretch into a partial pixel, whole pixels and another partial pixel. From 5 to 18
    // gives 5 to 8, then pixels 2 and 3, then 16 to 18. From 5 to 7 both limits become 7, and only
    // the first part is painted.
    const int firstWhole = std::min((from + 3) & ~3, to);
    const int lastWhole = std::max(to & ~3, firstWhole);
    if (from < firstWhole)
        AddToPartialPixel(run, from, firstWhole);
    if (firstWhole < lastWhole)
        PaintWholePixels(run, firstWhole / 4, lastWhole / 4);
    if (lastWhole < to)
        AddToPartialPixel(run, lastWhole, to);
}

void RowPainter::AddToPartialPixel(const Run& run, int from, int to)
{
    const int x = from / 4;
    for (const Span* span : run) {
        uint32_t color = span->color;
        if (span->fillCount != 0)
            Compose(*span, x, {&color, 1});
        // Each scan line weighs as much as the quarters it covers, so a full pixel adds up to 16
        // samples, which the shift by 4 averages. The sum is carried from stretch to stretch until
        // one ends on a pixel border.
        m_partial.Add(color, uint32_t(to - from));
    }
    if (to % 4 == 0) {
        m_row[x] = BlendPixel(m_row[x], m_partial.Shifted(4));
        m_partial = {};
    }
}

void RowPainter::PaintWholePixels(const Run& run, int from, int to)
{
    if ((run[0]->fillCount | run[1]->fillCount | run[2]->fillCount | run[3]->fillCount) == 0) {
        PixelSum sum;
        for (const Span* span : run)
            sum.Add(span->color);
        PaintColor(sum.Shifted(2), from, to);
        return;
    }
    // Shaders are asked for whole pixels of the row, not for scan lines, so equal fills give equal
    // colours and composing once replaces averaging four times.
    if (std::ranges::all_of(run, [&](const Span* span) { return SameColors(*span, *run[0]); })) {
        PaintSpan(*run[0], from, to);
        return;
    }
    for (int x = from; x < to; x += kChunk) {
        PixelSum sums[kChunk];
        uint32_t buffer[kChunk];
        const std::span pixels(buffer, size_t(std::min(kChunk, to - x)));
        for (const Span* span : run) {
            Compose(*span, x, pixels);
            for (size_t i = 0; i < pixels.size(); ++i)
                sums[i].Add(pixels[i]);
        }
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = sums[i].Shifted(2);
        BlendPixels(m_row + x, pixels);
    }
}

} // namespace zanvo
