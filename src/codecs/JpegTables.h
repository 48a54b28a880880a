#pragma once

#include <QByteArray>
#include <QList>

#include <array>
#include <cstdint>

namespace zanvo {

// One set of JPEG tables: up to four quantisation tables and four DC and four AC Huffman tables. It reads the
// tables out of a JPEG stream and writes them back as a stream of tables only (SOI, DQT, DHT, EOI), the form of
// the SWF JPEGTables tag.
struct JpegTableSet {
    static constexpr int kTableCount = 4;
    static constexpr int kQuantEntries = 64;
    static constexpr int kBitsSize = 17; // entry 0 unused, then the number of codes of each length 1 to 16

    // Natural order, 64 entries when present.
    std::array<QList<std::uint16_t>, kTableCount> quant;
    std::array<QByteArray, kTableCount> dcBits;
    std::array<QByteArray, kTableCount> dcValues;
    std::array<QByteArray, kTableCount> acBits;
    std::array<QByteArray, kTableCount> acValues;

    void Clear();
    // True when one of the five groups has no table at all.
    bool IsEmpty() const;
    // The standard tables of libjpeg for a quality; with `baseline` no quantisation entry exceeds 255.
    void SetStandardTables(int quality, bool baseline);
    // Reads the DQT and DHT segments in front of the first scan; answers the bytes read, 0 for a stream that is
    // cut short or does not begin with SOI. What was read up to a failure stays.
    qsizetype ReadTables(QByteArrayView stream);
    // Empty when IsEmpty.
    QByteArray WriteStream() const;

    bool operator==(const JpegTableSet&) const = default;
};

// The natural position of each zig-zag index.
extern const std::array<std::uint8_t, 64> kJpegZigZag;

} // namespace zanvo
