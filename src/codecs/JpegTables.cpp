/*
 * Holds the quantisation and Huffman tables of a JPEG image, and reads them from or writes them to
 * a stream of markers. ReadTables walks the stream through a bounds-checked reader and passes
 * table segments to two helpers, while SetStandardTables fills the set from the constants here,
 * scaled by quality. WriteStream turns a set back into a stream that has tables and no image.
 * Huffman counts are kept with an unused byte in front, which reading adds and writing removes.
 */
#include "codecs/JpegTables.h"

#include <algorithm>

namespace zanvo {

// Gives the natural, row by row index of each place in zig-zag order: place 2 is index 8, the
// first entry of the second row.
const std::array<std::uint8_t, 64> kJpegZigZag = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                                  12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                                  35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                                  58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

namespace {

// The second byte of a marker; the first is 0xFF.
enum Marker : std::uint8_t { SOI = 0xD8, EOI = 0xD9, SOS = 0xDA, DQT = 0xDB, DHT = 0xC4, APP0 = 0xE0, APP15 = 0xEF };

// The tables of the JPEG standard's Annex K, in zig-zag order.
constexpr std::uint16_t kLuminance[64] = {16, 11, 12,  14,  12,  10, 16, 14,  13,  14,  18,  17,  16, 19,  24,  40,
                                          26, 24, 22,  22,  24,  49, 35, 37,  29,  40,  58,  51,  61, 60,  57,  51,
                                          56, 55, 64,  72,  92,  78, 64, 68,  87,  69,  55,  56,  80, 109, 81,  87,
                                          95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99};
constexpr std::uint16_t kChrominance[64] = {17, 18, 18, 24, 21, 24, 47, 26, 26, 47, 99, 66, 56, 66, 99, 99,
                                            99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                            99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                            99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Entry n is the number of codes that are n bits long, and entry 0 is unused. The counts add up to
// the number of values: here 1 + 5 + 6 = 12.
constexpr std::uint8_t kDcLuminanceBits[17] = {0, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t kDcChrominanceBits[17] = {0, 0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr std::uint8_t kDcValues[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// These counts add up to 162, of which the last, 0x7d, stands for 125 codes of 16 bits.
constexpr std::uint8_t kAcLuminanceBits[17] = {0, 0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr std::uint8_t kAcLuminanceValues[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
    0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
    0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
constexpr std::uint8_t kAcChrominanceBits[17] = {0, 0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
constexpr std::uint8_t kAcChrominanceValues[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
    0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
    0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
    0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
    0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
    0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// The length comes from the array's type. Without it the copy would stop at the first zero, and
// the count tables begin with one.
template <std::size_t N>
QByteArray Bytes(const std::uint8_t (&values)[N])
{
    return QByteArray(reinterpret_cast<const char*>(values), N);
}

// Steps through a stream without copying it. A failed read leaves the position and the output as
// they were, and the pointers it gives are good only as long as the stream's data.
class StreamReader {
public:
    explicit StreamReader(QByteArrayView stream) : m_stream(stream) {}

    bool Read(int count, const std::uint8_t*& bytes)
    {
        // Comparing with what remains, instead of adding to the position, avoids overflow.
        if (count < 0 || count > m_stream.size() - m_position)
            return false;
        bytes = reinterpret_cast<const std::uint8_t*>(m_stream.data()) + m_position;
        m_position += count;
        return true;
    }
    bool Byte(int& value)
    {
        const std::uint8_t* bytes = nullptr;
        if (!Read(1, bytes))
            return false;
        value = bytes[0];
        return true;
    }
    bool Word(int& value)
    {
        const std::uint8_t* bytes = nullptr;
        if (!Read(2, bytes))
            return false;
        // The high byte comes first: 0x00 and 0x43 make 67.
        value = bytes[0] << 8 | bytes[1];
        return true;
    }
    qsizetype Position() const { return m_position; }

private:
    QByteArrayView m_stream;
    qsizetype m_position = 0;
};

void AppendWord(QByteArray& out, int value)
{
    out.append(char(value >> 8));
    out.append(char(value));
}

void AppendHuffman(QByteArray& out, int classAndNumber, const QByteArray& bits, const QByteArray& values)
{
    out.append(char(0xFF));
    out.append(char(DHT));
    // The length counts its own 2 bytes, the class-and-number byte, the 16 counts and the values,
    // but not the marker. With 12 values it is 31.
    AppendWord(out, int(19 + values.size()));
    out.append(char(classAndNumber));
    // Leaves out the unused first byte and pads short data, since a reader expects exactly 16
    // counts.
    out.append(bits.mid(1, 16).leftJustified(16, '\0'));
    out.append(values);
}

// A DHT segment holds one or more tables, each a class-and-number byte, 16 counts and their values.
bool ReadHuffmanSegment(StreamReader& reader, int length, JpegTableSet& tables)
{
    // The segment's length includes the two bytes that held it, which have been read already.
    int left = length - 2;
    while (left > 0) {
        int classAndNumber = 0;
        const std::uint8_t* counts = nullptr;
        if (left < 17 || !reader.Byte(classAndNumber) || !reader.Read(16, counts))
            return false;
        int total = 0;
        for (int i = 0; i < 16; ++i)
            total += counts[i];
        const std::uint8_t* values = nullptr;
        // The values must fit in this segment, or the reader would run into the next one, and one
        // table holds at most 256.
        if (total > left - 17 || total > 256 || !reader.Read(total, values))
            return false;
        // Taken off before the number is tested, so a table that is passed over still counts
        // towards the length.
        left -= 17 + total;
        const int number = classAndNumber & 0x0F;
        // Only four tables of each class exist; others are read past.
        if (number >= JpegTableSet::kTableCount || (classAndNumber & 0xE0) != 0)
            continue;
        // The fifth bit is the class: 0x11 is AC table 1, and 0x01 is DC table 1.
        const bool isAc = (classAndNumber & 0x10) != 0;
        QByteArray& bits = isAc ? tables.acBits[number] : tables.dcBits[number];
        QByteArray& symbols = isAc ? tables.acValues[number] : tables.dcValues[number];
        // The added zero puts the count for codes of n bits at index n, the layout libjpeg uses.
        bits = QByteArray(1, '\0') + QByteArray(reinterpret_cast<const char*>(counts), 16);
        symbols = QByteArray(reinterpret_cast<const char*>(values), total);
    }
    return left == 0;
}

// A DQT segment holds one or more tables, each a precision-and-number byte and 64 entries.
bool ReadQuantSegment(StreamReader& reader, int length, JpegTableSet& tables)
{
    int left = length - 2;
    while (left > 0) {
        int precisionAndNumber = 0;
        if (!reader.Byte(precisionAndNumber))
            return false;
        // A precision other than 0 means two bytes an entry, so a table takes 129 bytes instead of
        // 65.
        const bool wide = (precisionAndNumber & 0xF0) != 0;
        const int entrySize = wide ? 2 : 1;
        if (left < 1 + 64 * entrySize)
            return false;
        const std::uint8_t* entries = nullptr;
        if (!reader.Read(64 * entrySize, entries))
            return false;
        left -= 1 + 64 * entrySize;
        const int number = precisionAndNumber & 0x0F;
        if (number >= JpegTableSet::kTableCount)
            continue;
        QList<std::uint16_t>& table = tables.quant[number];
        // A later table with the same number replaces an earlier one.
        table = QList<std::uint16_t>(JpegTableSet::kQuantEntries, 0);
        // The stream is in zig-zag order and the table in natural order, so the entry at place 2
        // goes to index 8.
        for (int k = 0; k < 64; ++k)
            table[kJpegZigZag[k]] = wide ? std::uint16_t(entries[2 * k] << 8 | entries[2 * k + 1]) : entries[k];
    }
    return left == 0;
}

} // namespace

void JpegTableSet::Clear()
{
    *this = JpegTableSet();
}

// True as soon as one of the five kinds has no table at all, so a set with quantisation tables
// alone counts as empty. TablesFor and WriteStream both rely on this.
bool JpegTableSet::IsEmpty() const
{
    const auto none = [](const auto& group) {
        return std::ranges::all_of(group, [](const auto& t) { return t.isEmpty(); });
    };
    return none(quant) || none(dcBits) || none(dcValues) || none(acBits) || none(acValues);
}

void JpegTableSet::SetStandardTables(int quality, bool baseline)
{
    Clear();
    quality = std::clamp(quality, 1, 100);
    // Quality 50 gives 100 percent, 25 gives 200 and 75 gives 50. A base of 16 becomes 32 at
    // quality 25 and 8 at quality 75.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    const auto scaled = [&](std::uint16_t base) {
        // Quality 100 makes the scale 0, and the lower bound then turns each entry into 1, as a
        // divisor of 0 has no meaning. Baseline entries must fit in one byte, hence the limit of
        // 255.
        const long value = std::clamp((long(base) * scale + 50) / 100, 1L, 32767L);
        return std::uint16_t(baseline ? std::min(value, 255L) : value);
    };
    // The zig-zag sequences are kept at natural positions as they stand, as the stored tables of older movies do.
    quant[0].resize(kQuantEntries);
    quant[1].resize(kQuantEntries);
    for (int k = 0; k < kQuantEntries; ++k) {
        quant[0][k] = scaled(kLuminance[k]);
        quant[1][k] = scaled(kChrominance[k]);
    }
    // Number 0 is for luminance and 1 for chrominance, as libjpeg assigns them by default. Both
    // share one list of DC values.
    dcBits[0] = Bytes(kDcLuminanceBits);
    dcValues[0] = Bytes(kDcValues);
    dcBits[1] = Bytes(kDcChrominanceBits);
    dcValues[1] = Bytes(kDcValues);
    acBits[0] = Bytes(kAcLuminanceBits);
    acValues[0] = Bytes(kAcLuminanceValues);
    acBits[1] = Bytes(kAcChrominanceBits);
    acValues[1] = Bytes(kAcChrominanceValues);
}

// Unlike a plain scan two bytes at a time, every segment is skipped by its length, and a segment may hold several
// tables; tables numbered above 3 are read past.
qsizetype JpegTableSet::ReadTables(QByteArrayView stream)
{
    // Old tables go first, whatever the outcome. If the stream turns out to be malformed, those
    // read up to that point stay in the set although the result is 0.
    Clear();
    StreamReader reader(stream);
    bool started = false;
    while (true) {
        const std::uint8_t* marker = nullptr;
        if (!reader.Read(2, marker))
            return 0;
        if (!started) {
            // An end marker before the start marker is passed over, and the pair after it must
            // then be the start.
            if (marker[0] == 0xFF && marker[1] == EOI && !reader.Read(2, marker))
                return 0;
            if (marker[0] != 0xFF || marker[1] != SOI)
                return 0;
            started = true;
            continue;
        }
        // Bytes between segments that do not begin a marker are passed over two at a time.
        if (marker[0] != 0xFF)
            continue;
        const int code = marker[1];
        // Returns the position just after the marker. For tables followed by an image, that is the
        // end of the tables stream; for an ordinary image, it is the start of its scan header.
        if (code == EOI || code == SOS)
            return reader.Position();
        // These codes have no length field, so reading one would take the following bytes for a
        // length.
        if (code == SOI || code == 0xFF || code == 0x01 || (code >= 0xD0 && code <= 0xD7))
            continue;
        int length = 0;
        // A length below 2 could not even cover its own field.
        if (!reader.Word(length) || length < 2)
            return 0;
        if (code == DHT) {
            if (!ReadHuffmanSegment(reader, length, *this))
                return 0;
        } else if (code == DQT) {
            if (!ReadQuantSegment(reader, length, *this))
                return 0;
        } else {
            const std::uint8_t* skipped = nullptr;
            if (!reader.Read(length - 2, skipped))
                return 0;
        }
    }
}

QByteArray JpegTableSet::WriteStream() const
{
    if (IsEmpty())
        return {};
    QByteArray out;
    out.append(char(0xFF));
    out.append(char(SOI));
    for (int n = 0; n < kTableCount; ++n) {
        const QList<std::uint16_t>& table = quant[n];
        if (table.isEmpty())
            continue;
        // One entry above 255 makes the whole table two bytes an entry, as precision applies to a
        // table and not to an entry.
        const bool wide = std::ranges::any_of(table, [](std::uint16_t entry) { return entry >= 256; });
        const int count = kQuantEntries;
        out.append(char(0xFF));
        out.append(char(DQT));
        // With 64 entries this is 67 or 131: two bytes for the length, one for precision and
        // number, then the entries.
        AppendWord(out, wide ? 3 + 2 * count : 3 + count);
        out.append(char((wide ? 16 : 0) + n));
        for (int k = 0; k < count; ++k) {
            // Goes back from natural to zig-zag order; a table that is too short is filled up with
            // 1.
            const std::uint16_t entry = kJpegZigZag[k] < table.size() ? table[kJpegZigZag[k]] : 1;
            if (wide)
                AppendWord(out, entry);
            else
                out.append(char(entry));
        }
    }
    for (int n = 0; n < kTableCount; ++n) {
        if (!dcBits[n].isEmpty())
            AppendHuffman(out, n, dcBits[n], dcValues[n]);
        // Adding 16 sets the class bit that ReadHuffmanSegment tests for AC tables.
        if (!acBits[n].isEmpty())
            AppendHuffman(out, 16 + n, acBits[n], acValues[n]);
    }
    // Closing the stream here makes it complete in itself, so an image stream can follow it.
    out.append(char(0xFF));
    out.append(char(EOI));
    return out;
}

} // namespace zanvo
