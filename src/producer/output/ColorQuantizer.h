#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zanvo {

// One bit for every 24-bit colour: the bit of a pixel (b0, b1, b2) is bit b0 & 7 of byte b2 << 13 | b1 << 5 | b0 >> 3.
class CColorSet {
public:
    CColorSet() : m_bits(size_t(1) << 21, 0) {}

    // True when the colour was new.
    bool Add(uint8_t b0, uint8_t b1, uint8_t b2)
    {
        uint8_t& byte = m_bits[size_t(b2) << 13 | size_t(b1) << 5 | b0 >> 3];
        const uint8_t bit = uint8_t(1u << (b0 & 7));
        const bool added = (byte & bit) == 0;
        byte |= bit;
        m_count += added;
        return added;
    }
    int GetCount() const { return m_count; }
    const std::vector<uint8_t>& GetBits() const { return m_bits; }

private:
    std::vector<uint8_t> m_bits;
    int m_count = 0;
};

// A palette of at most the given number of colours for a set of colours, by median cut. The colours count alike,
// however many pixels show them.
class CColorQuantizer {
public:
    explicit CColorQuantizer(int maxColours);

    void BuildFromColorSet(const CColorSet& colours);
    int GetColorCount() const { return int(m_boxes.size()); }
    // Each box's average as blue, green, red, 0.
    void GetColorTable(std::array<uint8_t, 256 * 4>& table) const;

private:
    // Component 0 is a pixel's byte 2, component 2 its byte 0.
    struct Colour {
        uint8_t c[3];
        uint8_t box;
    };
    struct Box {
        int first;
        int last; // exclusive
        uint8_t average[3] = {};
        // The component of the largest range, and that range; 0 for a box of one colour.
        int component = 0;
        int range = 0;
    };

    void Measure(Box& box) const;
    void Cut();

    int m_maxColours;
    std::vector<Colour> m_colours;
    std::vector<Box> m_boxes;
};

} // namespace zanvo
