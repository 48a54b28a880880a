#include "producer/output/ColorQuantizer.h"

#include <algorithm>

namespace zanvo {

CColorQuantizer::CColorQuantizer(int maxColours) : m_maxColours(std::clamp(maxColours, 1, 256)) {}

void CColorQuantizer::BuildFromColorSet(const CColorSet& colours)
{
    m_colours.clear();
    m_boxes.clear();
    const std::vector<uint8_t>& bits = colours.GetBits();
    m_colours.reserve(size_t(colours.GetCount()));
    for (size_t i = 0; i < bits.size(); ++i) {
        if (bits[i] == 0)
            continue;
        for (int j = 0; j < 8; ++j)
            if (bits[i] & (1u << j))
                m_colours.push_back(
                    {{uint8_t(i >> 13 & 0xFF), uint8_t(i >> 5 & 0xFF), uint8_t((i & 31) * 8 + j)}, 0, 0.0f});
    }
    if (m_colours.empty())
        return;
    const auto cell = [](const Colour& c) { return CColorSet::Cell(c.c[2], c.c[1], c.c[0]); };
    std::vector<uint32_t> cellColours(size_t(1) << 15, 0);
    for (const Colour& c : m_colours)
        ++cellColours[cell(c)];
    for (Colour& c : m_colours)
        c.pixels = float(double(colours.GetCellPixels(cell(c))) / cellColours[cell(c)]);
    if (int(m_colours.size()) <= m_maxColours) {
        for (int i = 0; i < int(m_colours.size()); ++i)
            m_boxes.push_back({i, i + 1, {m_colours[i].c[0], m_colours[i].c[1], m_colours[i].c[2]}});
    } else {
        m_boxes.push_back({0, int(m_colours.size()), {}});
        Cut();
    }
    for (size_t b = 0; b < m_boxes.size(); ++b) {
        Box& box = m_boxes[b];
        uint64_t sums[3] = {};
        for (int i = box.first; i < box.last; ++i) {
            for (int k = 0; k < 3; ++k)
                sums[k] += m_colours[i].c[k];
            m_colours[i].box = uint8_t(b);
        }
        const uint64_t count = uint64_t(box.last - box.first);
        for (int k = 0; k < 3; ++k)
            box.average[k] = uint8_t(sums[k] / count);
    }
}

void CColorQuantizer::Measure(Box& box) const
{
    int low[3] = {255, 255, 255};
    int high[3] = {0, 0, 0};
    for (int i = box.first; i < box.last; ++i)
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min<int>(low[k], m_colours[i].c[k]);
            high[k] = std::max<int>(high[k], m_colours[i].c[k]);
        }
    const int range[3] = {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
    if (range[0] > range[2] && range[0] > range[1])
        box.component = 0;
    else if (range[0] > range[2])
        box.component = 1;
    else
        box.component = range[1] < range[2] ? 2 : 1;
    box.range = box.last - box.first > 1 ? range[box.component] : 0;
    box.pixels = 0;
    for (int i = box.first; i < box.last; ++i)
        box.pixels += m_colours[i].pixels;
}

// The box whose pixels stray most from its average, by its range squared times its pixels, is cut first. Cutting
// every box in turn, the colours counting alike, leaves a large area of one colour, such as the floor of a scene, in
// a box with dozens of others, whose average is far from all of them, and spends the palette on the many colours of
// small shaded objects while a large pale gradient gets a few bands.
void CColorQuantizer::Cut()
{
    Measure(m_boxes.front());
    while (int(m_boxes.size()) < m_maxColours) {
        const auto spread = [](const Box& box) { return double(box.range) * box.range * box.pixels; };
        const auto loosest = std::max_element(m_boxes.begin(), m_boxes.end(),
                                              [&](const Box& x, const Box& y) { return spread(x) < spread(y); });
        if (loosest->range == 0)
            break;
        const Box box = *loosest;
        const int component = box.component;
        std::sort(m_colours.begin() + box.first, m_colours.begin() + box.last,
                  [component](const Colour& a, const Colour& b) { return a.c[component] < b.c[component]; });
        uint64_t total = 0;
        for (int i = box.first; i < box.last; ++i)
            total += m_colours[i].c[component];
        uint64_t running = 0;
        int split = box.first;
        for (; split < box.last; ++split) {
            running += m_colours[split].c[component];
            if (running >= total / 2)
                break;
        }
        // Both halves keep a colour, so that every cut makes progress.
        split = std::clamp(split, box.first + 1, box.last - 1);
        Box low{box.first, split};
        Box high{split, box.last};
        Measure(low);
        Measure(high);
        *loosest = low;
        m_boxes.insert(loosest + 1, high);
    }
}

void CColorQuantizer::GetColorTable(std::array<uint8_t, 256 * 4>& table) const
{
    for (size_t b = 0; b < m_boxes.size() && b < 256; ++b) {
        table[b * 4] = m_boxes[b].average[2];
        table[b * 4 + 1] = m_boxes[b].average[1];
        table[b * 4 + 2] = m_boxes[b].average[0];
        table[b * 4 + 3] = 0;
    }
}

} // namespace zanvo
