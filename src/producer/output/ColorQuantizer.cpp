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
                m_colours.push_back({{uint8_t(i >> 13 & 0xFF), uint8_t(i >> 5 & 0xFF), uint8_t((i & 31) * 8 + j)}, 0});
    }
    if (m_colours.empty())
        return;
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

void CColorQuantizer::Cut()
{
    for (;;) {
        const size_t before = m_boxes.size();
        std::vector<Box> next;
        for (size_t b = 0; b < m_boxes.size(); ++b) {
            const Box box = m_boxes[b];
            const int count = box.last - box.first;
            const size_t still = m_boxes.size() - b - 1;
            if (count <= 1 || next.size() + 2 + still > size_t(m_maxColours)) {
                next.push_back(box);
                continue;
            }
            int low[3] = {255, 255, 255};
            int high[3] = {0, 0, 0};
            for (int i = box.first; i < box.last; ++i)
                for (int k = 0; k < 3; ++k) {
                    low[k] = std::min<int>(low[k], m_colours[i].c[k]);
                    high[k] = std::max<int>(high[k], m_colours[i].c[k]);
                }
            const int range[3] = {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
            int component;
            if (range[0] > range[2] && range[0] > range[1])
                component = 0;
            else if (range[0] > range[2])
                component = 1;
            else
                component = range[1] < range[2] ? 2 : 1;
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
            // Both halves keep a colour, so that every round makes progress.
            split = std::clamp(split, box.first + 1, box.last - 1);
            next.push_back({box.first, split, {}});
            next.push_back({split, box.last, {}});
        }
        m_boxes = std::move(next);
        if (m_boxes.size() == before || int(m_boxes.size()) >= m_maxColours)
            break;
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
