#pragma once

#include "player/render/FillRecord.h"
#include "player/render/Pixel.h"

#include <array>
#include <span>
#include <vector>

namespace zanvo {

// Turns the spans of the scan lines that cross one row of pixels into colours in that row.
class RowPainter {
public:
    static constexpr int kSubRows = 4;

    // Spans of a scan line follow each other without gaps from the left to the right limit, in output units.
    void BeginRow(uint32_t* row, int y, int left, int right);
    // Ends a span of the given scan line at x. The fills are the visible ones, topmost first.
    void AddSpan(int subRow, int x, std::span<const FillRecord* const> fills);
    void AddSolidSpan(int subRow, int x, uint32_t color)
    {
        std::vector<Span>& spans = m_subRows[size_t(subRow)];
        if (!spans.empty() && spans.back().fillCount == 0 && spans.back().color == color)
            spans.back().end = x;
        else
            spans.push_back({x, color});
    }

    // Paints the one scan line of a row without anti-aliasing.
    void PaintPlain();
    // Paints the average of four scan lines of quarter pixels.
    void PaintAntiAliased();

private:
    static constexpr int kChunk = 256;

    // Either one colour, or fills that must be composed pixel by pixel.
    struct Span {
        int end = 0;
        uint32_t color = 0;
        uint32_t firstFill = 0;
        uint32_t fillCount = 0;
    };
    // The spans of the four scan lines over a stretch in which none of them changes.
    using Run = std::array<const Span*, kSubRows>;

    std::span<const FillRecord* const> FillsOf(const Span& span) const;
    bool SameColors(const Span& a, const Span& b) const;
    void Compose(const Span& span, int x, std::span<uint32_t> pixels) const;
    void PaintColor(uint32_t color, int from, int to);
    void PaintSpan(const Span& span, int from, int to);
    void PaintRun(const Run& run, int from, int to);
    void PaintWholePixels(const Run& run, int from, int to);
    void AddToPartialPixel(const Run& run, int from, int to);

    std::array<std::vector<Span>, kSubRows> m_subRows;
    std::vector<const FillRecord*> m_fills;
    PixelSum m_partial;
    uint32_t* m_row = nullptr;
    int m_y = 0;
    int m_left = 0;
    int m_right = 0;
};

} // namespace zanvo
