/*
 * Turns one Sorenson H.263 picture into planar samples. DecodePicture finds the start code, reads
 * the header, swaps the two frames and hands the bit reader to DecodeMacroblocks, which reads a
 * macroblock's type, vectors and coefficients and then writes its six blocks. Inter blocks are
 * predicted from the frame decoded before, so pictures have to arrive in stream order.
 * Variable-length codes go through lookup tables built on first use, and the vector grid feeds the
 * prediction of later vectors. A parsing error returns false and ends the picture there.
 */
#include "codecs/H263PictureDecoder.h"

#include "codecs/H263Tables.h"
#include "codecs/VideoKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace zanvo {

namespace {

using namespace h263;

constexpr int kLookupBits = 12;

// Every code word of up to kLookupBits bits, looked up by the next kLookupBits bits of the stream.
class CodeTable {
public:
    // An entry's place in the list becomes its decoded value, so the order of the lists carries
    // meaning: the decoding below indexes and compares by it.
    template <class Entries, class CodeOf>
    CodeTable(const Entries& entries, CodeOf codeOf)
    {
        int value = 0;
        for (const auto& entry : entries)
            Add(codeOf(entry), value++);
    }
    // Fills every index that starts with the code, whatever bits follow. A 3-bit code 010 is
    // shifted by 9 and takes entries 1024 to 1535. Codes longer than kLookupBits would make the
    // shift negative.
    void Add(Code code, int value)
    {
        const int shift = kLookupBits - code.length;
        for (int i = code.bits << shift; i < (code.bits + 1) << shift; ++i)
            m_entries[size_t(i)] = {int16_t(value), code.length};
    }
    struct Entry {
        // Entries that no code reaches keep length 0, which Decode takes as an error.
        int16_t value = -1;
        uint8_t length = 0;
    };
    const Entry& operator[](uint32_t next) const { return m_entries[next]; }

private:
    std::array<Entry, 1 << kLookupBits> m_entries{};
};

const CodeTable& IntraMcbpcTable()
{
    static const CodeTable table(kIntraMcbpc, [](Code c) { return c; });
    return table;
}
const CodeTable& InterMcbpcTable()
{
    static const CodeTable table(kInterMcbpc, [](Code c) { return c; });
    return table;
}
const CodeTable& CbpyTable()
{
    static const CodeTable table(kCbpy, [](Code c) { return c; });
    return table;
}
const CodeTable& VectorTable()
{
    static const CodeTable table(kVectorDifference, [](Code c) { return c; });
    return table;
}
const CodeTable& CoefficientTable()
{
    // The escape code joins the listed coefficients under a value of its own, which DecodeBlock
    // tests before it indexes kCoefficients.
    static const CodeTable table = [] {
        CodeTable t(kCoefficients, [](const Coefficient& c) { return c.code; });
        t.Add(kEscape, kEscapeValue);
        return t;
    }();
    return table;
}

constexpr int kMaxCoefficient = 2047;

// Brings a vector component into -32..31 half pixels by wrapping, not clamping: 30 + 5 = 35
// becomes -29, and -33 becomes 31.
int WrapVector(int value)
{
    return ((value + 32) & 63) - 32;
}

} // namespace

// Reads most significant bit first; past the end it reads zeros and remembers that it did.
class H263PictureDecoder::BitReader {
public:
    BitReader(const uint8_t* data, int length) : m_data(data), m_length(length), m_bits(int64_t(length) * 8) {}

    // count is at most 32.
    uint32_t Peek(int count) const
    {
        // Without this, a count of 0 would shift 64 bits by 64, which is undefined.
        if (count == 0)
            return 0;
        const int64_t byte = m_position >> 3;
        uint64_t window = 0;
        // Eight bytes are loaded at once only where all of them lie in the data; nearer the end
        // they are gathered singly, with zeros for the missing ones.
        if (byte + 8 <= m_length) {
            std::memcpy(&window, m_data + byte, 8);
            window = __builtin_bswap64(window);
        } else {
            for (int64_t i = 0; i < 8; ++i)
                window = window << 8 | (byte + i >= 0 && byte + i < m_length ? m_data[byte + i] : 0);
        }
        // Drops the bits of the first byte already read, at most 7, so at least 57 remain for a
        // count of up to 32.
        window <<= (m_position & 7);
        return uint32_t(window >> (64 - count));
    }
    uint32_t Read(int count)
    {
        const uint32_t value = Peek(count);
        Skip(count);
        return value;
    }
    // Two's complement of count bits: with 7 bits, 127 has its top bit set and becomes 127 - 128 =
    // -1. The count must be at least 1.
    int ReadSigned(int count)
    {
        const uint32_t value = Read(count);
        return int(value) - (value >> (count - 1) ? 1 << count : 0);
    }
    // Not bounded by the length; callers ask Overrun afterwards, so one check can cover several
    // reads.
    void Skip(int count) { m_position += count; }
    // -1 for bits that are no code word.
    int Decode(const CodeTable& table)
    {
        const CodeTable::Entry& entry = table[Peek(kLookupBits)];
        if (entry.length == 0)
            return -1;
        Skip(entry.length);
        return entry.value;
    }
    // Standing exactly at the end is no overrun: the last bit may be used.
    bool Overrun() const { return m_position > m_bits; }
    int64_t BitsLeft() const { return m_bits - m_position; }

private:
    const uint8_t* m_data;
    int64_t m_length;
    int64_t m_bits;
    int64_t m_position = 0;
};

H263PictureDecoder::H263PictureDecoder()
{
    SelectKernels(CpuFeatureMask());
}

void H263PictureDecoder::SelectKernels(uint32_t featureMask)
{
    m_kernels = &SelectVideoKernels(featureMask);
}

// Rounds both sides up to whole macroblocks: 160 x 120 gets planes for 160 x 128, or 30720 bytes
// with chroma. Both frames start as zeros, so an inter picture right after a size change predicts
// from zero samples.
bool H263PictureDecoder::Allocate(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    m_lumaStride = (newWidth + 15) / 16 * 16;
    m_lumaRows = (newHeight + 15) / 16 * 16;
    m_blockColumns = m_lumaStride / 8;
    const size_t frameBytes = size_t(m_lumaStride) * size_t(m_lumaRows) * 3 / 2;
    m_current.assign(frameBytes, 0);
    m_previous.assign(frameBytes, 0);
    m_vectors.assign(size_t(m_blockColumns) * size_t(m_lumaRows / 8), {});
    return true;
}

// The start code is 16 zero bits and a one, accepted at any bit offset. Header fields are stored
// as they are read, so a false return may leave some of them changed.
bool H263PictureDecoder::DecodePicture(const uint8_t* data, int length, bool headerOnly)
{
    if (!data || length <= 0)
        return false;
    BitReader bits(data, length);
    // The picture start code, searched for within the data only.
    while (bits.BitsLeft() >= 17 && bits.Peek(17) != 1)
        bits.Skip(1);
    if (bits.BitsLeft() < 17)
        return false;
    bits.Skip(17);
    version = int(bits.Read(5));
    temporalReference = int(bits.Read(8));
    int newWidth = 0;
    int newHeight = 0;
    switch (bits.Read(3)) {
    case 0:
        newWidth = int(bits.Read(8));
        newHeight = int(bits.Read(8));
        break;
    case 1:
        newWidth = int(bits.Read(16));
        newHeight = int(bits.Read(16));
        break;
    case 2: newWidth = 352, newHeight = 288; break;
    case 3: newWidth = 176, newHeight = 144; break;
    case 4: newWidth = 128, newHeight = 96; break;
    case 5: newWidth = 320, newHeight = 240; break;
    case 6: newWidth = 160, newHeight = 120; break;
    default: return false;
    }
    if (newWidth <= 0 || newHeight <= 0 || newWidth > kMaxSide || newHeight > kMaxSide)
        return false;
    pictureType = int(bits.Read(2));
    deblockingFlag = bits.Read(1) != 0;
    // A stored 0 is raised to 1, since the formula in DecodeBlock would turn it into a magnitude
    // of -1.
    quantiser = std::max(1, int(bits.Read(5)));
    // Each set flag announces eight bits of extra information, which are skipped. Past the end the
    // flag reads as 0, so the loop ends.
    while (bits.Read(1) != 0 && !bits.Overrun())
        bits.Skip(8);
    if (bits.Overrun() || pictureType > 2)
        return false;
    // A probe leaves the frames alone: the strides and planes still belong to the picture decoded
    // before.
    if (headerOnly) {
        width = newWidth;
        height = newHeight;
        return true;
    }
    // The size fields are shared with screen video and header probes, so the frames are checked by their own size.
    if (newWidth != width || newHeight != height || m_current.empty() || (newWidth + 15) / 16 * 16 != m_lumaStride ||
        (newHeight + 15) / 16 * 16 != m_lumaRows)
        Allocate(newWidth, newHeight);
    // The last picture becomes the reference and the older one is overwritten. It needs no
    // clearing, because a complete decode writes every macroblock. The swap stands even if
    // decoding then fails, so the next picture predicts from the partial frame.
    std::swap(m_current, m_previous);
    return DecodeMacroblocks(bits);
}

// Takes the median of the left, above and above-right vectors, each component by itself: 4, -2 and
// 6 give 4. Neighbours beyond the sides count as zero, and the top block row uses the left one
// alone.
H263PictureDecoder::Vector H263PictureDecoder::Predict(int bx, int by, int aboveRightOffset)
{
    const Vector left = bx > 0 ? BlockVector(bx - 1, by) : Vector{};
    if (by == 0)
        return left;
    const Vector above = BlockVector(bx, by - 1);
    const int right = bx + aboveRightOffset;
    const Vector aboveRight = right >= 0 && right < m_blockColumns ? BlockVector(right, by - 1) : Vector{};
    const auto median = [](int a, int b, int c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); };
    return {median(left.x, above.x, aboveRight.x), median(left.y, above.y, aboveRight.y)};
}

void H263PictureDecoder::Predict8x8(uint8_t* target, int stride, const uint8_t* reference, int planeWidth,
                                    int planeHeight, int x, int y, Vector halfPel)
{
    // The shift rounds down, so the half-pixel bit always points forward: -3 half pixels are -2
    // whole ones plus one half.
    const int x0 = x + (halfPel.x >> 1);
    const int y0 = y + (halfPel.y >> 1);
    const int fx = halfPel.x & 1;
    const int fy = halfPel.y & 1;
    // Interpolation reads one more column or row, so fx and fy widen the area that must lie inside
    // the plane before a kernel may run.
    if (x0 >= 0 && y0 >= 0 && x0 + 8 + fx <= planeWidth && y0 + 8 + fy <= planeHeight) {
        const uint8_t* source = reference + size_t(y0) * size_t(stride) + size_t(x0);
        if (fx && fy)
            m_kernels->averageDiagonal(source, stride, target, stride);
        else if (fx)
            m_kernels->averageHorizontal(source, stride, target, stride);
        else if (fy)
            m_kernels->averageVertical(source, stride, target, stride);
        else
            m_kernels->copyBlock(source, stride, target, stride);
        return;
    }
    // Pixels beyond the picture repeat its edge, however far the vector points.
    const auto at = [&](int px, int py) {
        return int(reference[size_t(std::clamp(py, 0, planeHeight - 1)) * size_t(stride) +
                             size_t(std::clamp(px, 0, planeWidth - 1))]);
    };
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            const int a = at(x0 + i, y0 + j);
            int value = a;
            // Means round halves up, so 3 and 4 give 4. The rounding must agree with the kernels,
            // or blocks at the edge would differ from those inside.
            if (fx && fy)
                value = (a + at(x0 + i + 1, y0 + j) + at(x0 + i, y0 + j + 1) + at(x0 + i + 1, y0 + j + 1) + 2) >> 2;
            else if (fx)
                value = (a + at(x0 + i + 1, y0 + j) + 1) >> 1;
            else if (fy)
                value = (a + at(x0 + i, y0 + j + 1) + 1) >> 1;
            target[j * stride + i] = uint8_t(value);
        }
}

// Leaves dequantised coefficients in block, moved from zigzag to raster order. It clears the block
// first, because the caller reuses its buffers without clearing them.
bool H263PictureDecoder::DecodeBlock(BitReader& bits, int16_t* block, bool intra, bool coded)
{
    std::fill(block, block + 64, int16_t(0));
    int i = 0;
    // Intra blocks carry their first coefficient even when coded is false. The byte 128 is refused
    // and 255 stands for 128, so 255 gives 1024 and 100 gives 800.
    if (intra) {
        int dc = int(bits.Read(8));
        if (dc == 128)
            return false;
        if (dc == 255)
            dc = 128;
        block[0] = int16_t(dc * 8);
        i = 1;
    }
    if (!coded)
        return true;
    for (;;) {
        const int code = bits.Decode(CoefficientTable());
        if (code < 0)
            return false;
        int run = 0;
        int level = 0;
        bool last = false;
        if (code == kEscapeValue) {
            // The version decides the layout after an escape: version 0 has an 8-bit level, the
            // others a leading bit that picks 11 or 7 bits. Reading the wrong form would misalign
            // the rest of the picture.
            if (version == 0) {
                last = bits.Read(1) != 0;
                run = int(bits.Read(6));
                level = bits.ReadSigned(8);
            } else {
                const bool wide = bits.Read(1) != 0;
                last = bits.Read(1) != 0;
                run = int(bits.Read(6));
                level = bits.ReadSigned(wide ? 11 : 7);
            }
        } else {
            const Coefficient& c = kCoefficients[code];
            run = c.run;
            level = bits.Read(1) ? -c.level : c.level;
            // The list keeps the coefficients that end a block behind the others, so the index
            // alone tells them apart.
            last = code >= kFirstLastCoefficient;
        }
        i += run;
        // Checked before the write, since a run of up to 63 can carry i beyond the 64
        // coefficients.
        if (i > 63 || bits.Overrun())
            return false;
        // Quantiser 8 and level 3 give 8 * 7 - 1 = 55; quantiser 5 and level -2 give -25. A zero
        // level writes nothing but still uses up its position.
        if (level != 0) {
            // Beyond the range of H.263 coefficients a level means nothing that 16 bits could hold.
            const int magnitude =
                std::min(quantiser * (2 * std::abs(level) + 1) - (quantiser % 2 == 0 ? 1 : 0), kMaxCoefficient);
            block[kZigzag[i]] = int16_t(level < 0 ? -magnitude : magnitude);
        }
        ++i;
        if (last)
            return true;
    }
}

bool H263PictureDecoder::DecodeMacroblocks(BitReader& bits)
{
    const int mbColumns = m_lumaStride / 16;
    const int mbRows = m_lumaRows / 16;
    const int chromaStride = ChromaStride();
    const int chromaRows = ChromaRows();
    uint8_t* planes[3] = {m_current.data(), m_current.data() + size_t(m_lumaStride) * size_t(m_lumaRows), nullptr};
    planes[2] = planes[1] + size_t(chromaStride) * size_t(chromaRows);
    const uint8_t* references[3] = {m_previous.data(), m_previous.data() + (planes[1] - planes[0]),
                                    m_previous.data() + (planes[2] - planes[0])};
    const bool inter = pictureType != 0;
    // Steps to the above-right neighbour for each luma block. Blocks 0 and 1 look into the
    // macroblock above and to the right, block 2 at block 1, and block 3 at block 0, as the block
    // to its right is not decoded yet.
    static constexpr int kAboveRight[4] = {2, 1, 1, -1};
    int16_t blocks[6][64];

    for (int my = 0; my < mbRows; ++my)
        for (int mx = 0; mx < mbColumns; ++mx) {
            int type = 0;
            bool notCoded = false;
            // Repeats while stuffing codes come up; in inter pictures the not-coded bit is read
            // again before each new type.
            for (;;) {
                if (inter && bits.Read(1)) {
                    notCoded = true;
                    break;
                }
                type = bits.Decode(inter ? InterMcbpcTable() : IntraMcbpcTable());
                if (type < 0 || bits.Overrun())
                    return false;
                if (type != (inter ? kMcbpcStuffing : 8))
                    break;
            }
            const int bx = mx * 2;
            const int by = my * 2;
            Vector vectors[4];
            int cbp = 0;
            bool intra = false;
            bool fourVectors = false;
            if (!notCoded) {
                // Inter pictures index their table as the intra, quantiser change and four vector bits.
                const int flags = inter ? type : (type < 4 ? 4 : 12) | (type & 3);
                // In an intra picture type 6 becomes 12 | 2 = 14: intra, with a quantiser change
                // and U coded but V not. The low two bits are U and V.
                intra = flags & 4;
                fourVectors = flags & 16;
                const int cbpy = bits.Decode(CbpyTable());
                if (cbpy < 0)
                    return false;
                // Six bits, from luma block 0 at the top to V at the bottom. Inter macroblocks
                // store the luma part inverted: 0101 becomes 1010, so blocks 0 and 2 have
                // coefficients.
                cbp = (intra ? cbpy : cbpy ^ 0xF) << 2 | (flags & 3);
                if (flags & 8) {
                    static constexpr int kChange[4] = {-1, -2, 1, 2};
                    // The change stays in force for the macroblocks that follow, so the member
                    // ends up with the last value used, not that of the header.
                    quantiser = std::clamp(quantiser + kChange[bits.Read(2)], 1, 31);
                }
                if (!intra) {
                    const auto difference = [&](int predicted, int& value) {
                        int code = bits.Decode(VectorTable());
                        if (code < 0)
                            return false;
                        // A zero difference has no sign bit, so reading one would shift everything
                        // after it.
                        if (code != 0 && bits.Read(1))
                            code = -code;
                        value = WrapVector(predicted + code);
                        return true;
                    };
                    for (int k = 0; k < (fourVectors ? 4 : 1); ++k) {
                        const int kx = bx + k % 2;
                        const int ky = by + k / 2;
                        const Vector predicted = Predict(kx, ky, kAboveRight[k]);
                        if (!difference(predicted.x, vectors[k].x) || !difference(predicted.y, vectors[k].y))
                            return false;
                        // Stored at once, because the prediction of the next block in this
                        // macroblock reads it.
                        BlockVector(kx, ky) = vectors[k];
                    }
                    if (!fourVectors)
                        vectors[1] = vectors[2] = vectors[3] = vectors[0];
                }
            }
            // Intra and not-coded macroblocks store zeros here, so later predictions do not meet
            // vectors left from an earlier picture.
            for (int k = 0; k < 4; ++k)
                BlockVector(bx + k % 2, by + k / 2) = vectors[k];

            // All six blocks are parsed before a sample is written, so an error leaves this
            // macroblock's area of the frame as it was.
            for (int b = 0; b < 6; ++b)
                if (!notCoded && !DecodeBlock(bits, blocks[b], intra, cbp >> (5 - b) & 1))
                    return false;
            if (bits.Overrun())
                return false;

            // Luma blocks 0-3 in raster order, then U and V.
            for (int b = 0; b < 6; ++b) {
                const int plane = b < 4 ? 0 : b - 3;
                const int stride = plane == 0 ? m_lumaStride : chromaStride;
                const int x = plane == 0 ? mx * 16 + (b % 2) * 8 : mx * 8;
                const int y = plane == 0 ? my * 16 + (b / 2) * 8 : my * 8;
                uint8_t* target = planes[plane] + size_t(y) * size_t(stride) + size_t(x);
                if (intra) {
                    m_kernels->inverseDct(blocks[b]);
                    m_kernels->putBlock(blocks[b], target, stride);
                    continue;
                }
                Vector vector = vectors[plane == 0 ? b : 0];
                if (plane != 0) {
                    if (fourVectors) {
                        // The shift and mask give whole chroma pixels, counted in halves, and the
                        // table rounds the rest. A sum of 20 gives 2 with remainder 4; -20 gives
                        // -4 with remainder 12, as both round down.
                        const int sumX = vectors[0].x + vectors[1].x + vectors[2].x + vectors[3].x;
                        const int sumY = vectors[0].y + vectors[1].y + vectors[2].y + vectors[3].y;
                        // The sum in sixteenths of a chroma pixel, rounded to a half.
                        vector = {kChromaRounding[sumX & 15] + ((sumX >> 3) & ~1),
                                  kChromaRounding[sumY & 15] + ((sumY >> 3) & ~1)};
                    } else {
                        // Halves the vector for chroma and moves quarter positions to the half
                        // pixel: 5 becomes 3, 6 becomes 3 and -3 becomes -1.
                        vector = {(vector.x >> 1) | (vector.x & 1), (vector.y >> 1) | (vector.y & 1)};
                    }
                }
                Predict8x8(target, stride, references[plane], plane == 0 ? m_lumaStride : chromaStride,
                           plane == 0 ? m_lumaRows : chromaRows, x, y, vector);
                // Without coefficients the prediction is already the final block.
                if (notCoded || !(cbp >> (5 - b) & 1))
                    continue;
                m_kernels->inverseDct(blocks[b]);
                m_kernels->addBlock(blocks[b], target, stride);
            }
        }
    return true;
}

} // namespace zanvo
