#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zanvo {

// One bit for every 24-bit colour: the bit of a pixel (b0, b1, b2) is bit b0 & 7 of byte b2 << 13 | b1 << 5 | b0 >> 3.
// Beside it, how many pixels fell into each cell of 32 levels a component, which tells the palette where the
// picture's area lies.
class CColorSet {
public:
    CColorSet() : m_bits(size_t(1) << 21, 0), m_cellPixels(size_t(1) << 15, 0) {}

    // True when the colour was new.
    bool Add(uint8_t b0, uint8_t b1, uint8_t b2)
    {
        uint8_t& byte = m_bits[size_t(b2) << 13 | size_t(b1) << 5 | b0 >> 3];
        const uint8_t bit = uint8_t(1u << (b0 & 7));
        const bool added = (byte & bit) == 0;
        byte |= bit;
        m_count += added;
        ++m_cellPixels[Cell(b0, b1, b2)];
        return added;
    }
    static size_t Cell(uint8_t b0, uint8_t b1, uint8_t b2)
    {
        return size_t(b2 >> 3) << 10 | size_t(b1 >> 3) << 5 | size_t(b0 >> 3);
    }
    uint64_t GetCellPixels(size_t cell) const { return m_cellPixels[cell]; }
    int GetCount() const { return m_count; }
    const std::vector<uint8_t>& GetBits() const { return m_bits; }

private:
    std::vector<uint8_t> m_bits;
    std::vector<uint64_t> m_cellPixels;
    int m_count = 0;
};

// A palette of at most the given number of colours for a set of colours, by median cut. A colour weighs the pixels
// that it stands for: its cell's, shared evenly among the cell's colours.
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
        float pixels;
    };
    struct Box {
        int first;
        int last; // exclusive
        uint8_t average[3] = {};
        // The component of the largest range, and that range; 0 for a box of one colour.
        int component = 0;
        int range = 0;
        double pixels = 0;
    };

    void Measure(Box& box) const;
    void Cut();

    int m_maxColours;
    std::vector<Colour> m_colours;
    std::vector<Box> m_boxes;
};

} // namespace zanvo
