/*
 * Encodes 24-bit bitmaps as Sorenson H.263 pictures for FLV and steers their size. FlvVideoEncoder
 * converts each bitmap to Y, Cb and Cr, settles key frame and quantiser, and drives H263FrameCoder
 * through three steps: PrepareFrame transforms the samples, EncodePicture quantises them and
 * writes the bits, and ReconstructPicture rebuilds the picture as a decoder would see it.
 * EncodePicture may run several times on one prepared frame with different quantisers, which is
 * how a byte budget is met. ReconstructPicture follows the final run once, because the next inter
 * picture is predicted from its result.
 */
#include "codecs/FlvVideoEncoder.h"

#include "codecs/AviWriter.h"
#include "codecs/H263Tables.h"
#include "codecs/VideoKernels.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zanvo {

using namespace h263;

namespace {

// Width and height each go into a 16-bit field of the picture header.
constexpr int kMaxSide = 65535;
// In bytes. A step is larger than any single write, so one resize makes enough room.
constexpr int kBitWriterStep = 2048;
// Search ranges count half pixels: 31 is 15.5 pixels, 8 is 4 pixels and 2 is one pixel.
constexpr int kMaxSearchRange = 31;
constexpr int kDeepSearchRange = 8;
constexpr int kShallowSearchRange = 2;
constexpr int kBlockCount = 6;
constexpr int kIntraMode = 3;
constexpr int kInterMode = 0;
constexpr int kMaxQuantiser = 31;

// Pictures are coded in whole macroblocks of 16 x 16, so 120 becomes 128 while 128 stays.
int RoundUp16(int value)
{
    return (value + 15) / 16 * 16;
}

// Variable-length codes by symbol: length 0 where the standard has no code.
struct EncoderTables {
    // |level| + 16 * run + 4096 * last.
    std::array<Code, 8192> coefficients{};
    EncoderTables()
    {
        // The table lists the events that do not end a block first, and from kFirstLastCoefficient
        // on those that do. Level 2 after one zero at the end of a block lands at 2 + 16 + 4096 =
        // 4114.
        for (int i = 0; i < int(std::size(kCoefficients)); ++i) {
            const Coefficient& c = kCoefficients[i];
            const int last = i >= kFirstLastCoefficient ? 1 : 0;
            coefficients[size_t(c.level + 16 * c.run + 4096 * last)] = c.code;
        }
    }
};

// Built at the first call; later calls share the one table.
const EncoderTables& Tables()
{
    static const EncoderTables tables;
    return tables;
}

// Exact integer quotients by 2 * quantiser for values below 8192, by multiplication.
struct Reciprocals {
    std::array<uint32_t, kMaxQuantiser + 1> table{};
    constexpr Reciprocals()
    {
        // Rounded up, so that exact multiples do not fall just short. For quantiser 5 the entry is
        // 524297 / 10 = 52429: 100 gives 10 and 99 gives 9, whereas 52428 would turn 100 into 9.
        // Entry 0 stays unused.
        for (int q = 1; q <= kMaxQuantiser; ++q)
            table[size_t(q)] = ((1u << 19) + uint32_t(2 * q) - 1) / uint32_t(2 * q);
    }
};
constexpr Reciprocals kReciprocals;

// value must not be negative. Below 8192, even the largest reciprocal, 262144 for quantiser 1,
// keeps the product under 2^31.
inline int DivideByTwiceQuantiser(int value, uint32_t reciprocal)
{
    return int((uint32_t(value) * reciprocal) >> 19);
}

} // namespace

// Writes most significant bit first into a buffer that grows by whole steps; a mark saves the position to return to.
class H263FrameCoder::BitWriter {
public:
    // Keeps the storage of the picture before, so repeated trials need not allocate again.
    void Reset()
    {
        if (m_bytes.size() < size_t(kBitWriterStep))
            m_bytes.resize(size_t(kBitWriterStep));
        m_count = 0;
        m_accumulator = 0;
        m_used = 0;
    }
    // Collects bits in the accumulator and moves 32 of them to the buffer once that many are
    // pending. Fewer than 32 remain between calls, so a count of up to 32 fits into the 64 bits.
    void Put(uint32_t value, int count)
    {
        // The mask drops everything above count bits, which lets a negative number be passed as
        // unsigned: -5 in 7 bits is written as 123.
        m_accumulator = m_accumulator << count | (value & ((uint64_t(1) << count) - 1));
        m_used += count;
        if (m_used >= 32) {
            if (m_count + 8 > m_bytes.size())
                m_bytes.resize(m_bytes.size() + size_t(kBitWriterStep));
            m_used -= 32;
            // Bits written earlier may still stand above the pending ones; the cast to 32 bits
            // cuts them off.
            const uint32_t word = uint32_t(m_accumulator >> m_used);
            m_bytes[m_count] = uint8_t(word >> 24);
            m_bytes[m_count + 1] = uint8_t(word >> 16);
            m_bytes[m_count + 2] = uint8_t(word >> 8);
            m_bytes[m_count + 3] = uint8_t(word);
            m_count += 4;
        }
    }
    void Put(Code code) { Put(code.bits, code.length); }
    // Fills the last byte with zeros, then moves the pending bytes out. Without this, Bytes()
    // would miss up to 31 bits at the end of a picture.
    void AlignToByte()
    {
        if (m_used % 8 != 0)
            Put(0, 8 - m_used % 8);
        while (m_used >= 8) {
            if (m_count + 1 > m_bytes.size())
                m_bytes.resize(m_bytes.size() + size_t(kBitWriterStep));
            m_used -= 8;
            m_bytes[m_count++] = uint8_t(m_accumulator >> m_used);
        }
    }
    // Includes the pending bits, so the difference of two counts is the exact cost of what was
    // written between them.
    int64_t BitCount() const { return int64_t(m_count) * 8 + m_used; }
    struct Mark {
        size_t count;
        uint64_t accumulator;
        int used;
    };
    // A mark holds a count and no pointer, so it stays good when the buffer grows. The pending
    // bits are saved with it, as later writes shift them.
    Mark Position() const { return {m_count, m_accumulator, m_used}; }
    void Rewind(const Mark& mark)
    {
        m_count = mark.count;
        m_accumulator = mark.accumulator;
        m_used = mark.used;
    }
    // A view of the coder's own buffer: the next Reset or Put may overwrite or move what it shows.
    std::span<const uint8_t> Bytes() const { return {m_bytes.data(), m_count}; }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_count = 0;
    uint64_t m_accumulator = 0;
    int m_used = 0;
};

// One macroblock's transforms, the levels of the last quantisation, and the mode chosen.
struct H263FrameCoder::Macroblock {
    int mode = kIntraMode;
    // Six blocks each, in zigzag order: Y0-Y3, Cb, Cr.
    int16_t inter[kBlockCount][64];
    int16_t intra[kBlockCount][64];
    // The largest magnitude of each block, of the AC coefficients for intra: what decides that a block is empty.
    int16_t interPeak[kBlockCount];
    int16_t intraPeak[kBlockCount];
    bool intraReady = false; // an inter picture transforms the samples only when the intra form is weighed
    int16_t interLevels[kBlockCount][64];
    int16_t intraLevels[kBlockCount][64];
    // Bit 5 - b is set when block b has levels to write: 32 is Y0, 2 is Cb and 1 is Cr. For intra
    // the DC does not count.
    int interPattern = 0;
    int intraPattern = 0;
};

void YuvFrameBuffer::Allocate(int width, int height)
{
    m_width = width;
    m_height = height;
    m_paddedWidth = RoundUp16(width);
    m_paddedHeight = RoundUp16(height);
    // A macroblock takes 384 samples, 256 of luma and 64 for each chroma plane: 320 x 240 needs 20
    // * 15 * 384 = 115200 bytes.
    m_samples.assign(size_t(m_paddedWidth / 16) * size_t(m_paddedHeight / 16) * 384, 0);
}

// Spreads packed Y, Cb, Cr triples over three planes, halves the chroma in both directions, and
// repeats the last column and row into the padding so that the macroblocks at the edges are
// complete.
void YuvFrameBuffer::FillFromInterleaved(const uint8_t* samples)
{
    const size_t rowBytes = size_t(m_width) * 3;
    for (int y = 0; y < m_paddedHeight; ++y) {
        const uint8_t* source = samples + size_t(std::min(y, m_height - 1)) * rowBytes;
        uint8_t* luma = Y() + size_t(y) * size_t(LumaStride());
        for (int x = 0; x < m_width; ++x)
            luma[x] = source[size_t(x) * 3];
        std::fill(luma + m_width, luma + m_paddedWidth, source[rowBytes - 3]);
    }
    // An odd last column or row pairs with itself.
    const int chromaWidth = (m_width + 1) / 2;
    const int chromaHeight = (m_height + 1) / 2;
    for (int plane = 1; plane <= 2; ++plane) {
        uint8_t* target = plane == 1 ? Cb() : Cr();
        for (int cy = 0; cy < m_paddedHeight / 2; ++cy) {
            uint8_t* row = target + size_t(cy) * size_t(ChromaStride());
            // Rows below the picture copy the row above them, which is already filled, padding
            // included. There always is one, as chromaHeight is at least 1.
            if (cy >= chromaHeight) {
                std::memcpy(row, row - ChromaStride(), size_t(ChromaStride()));
                continue;
            }
            const uint8_t* top = samples + size_t(2 * cy) * rowBytes + size_t(plane);
            const uint8_t* bottom = samples + size_t(std::min(2 * cy + 1, m_height - 1)) * rowBytes + size_t(plane);
            for (int cx = 0; cx < chromaWidth; ++cx) {
                const size_t left = size_t(2 * cx) * 3;
                const size_t right = size_t(std::min(2 * cx + 1, m_width - 1)) * 3;
                // The mean of 2 x 2 samples with halves rounded up: 10, 10, 11 and 11 give 44 / 4
                // = 11.
                row[cx] = uint8_t((top[left] + top[right] + bottom[left] + bottom[right] + 2) / 4);
            }
            std::fill(row + chromaWidth, row + ChromaStride(), row[chromaWidth - 1]);
        }
    }
}

// Exchanges the sizes and the storage without copying any samples.
void YuvFrameBuffer::Swap(YuvFrameBuffer& other) noexcept
{
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_paddedWidth, other.m_paddedWidth);
    std::swap(m_paddedHeight, other.m_paddedHeight);
    m_samples.swap(other.m_samples);
}

H263FrameCoder::H263FrameCoder(int width, int height)
    : m_width(width),
      m_height(height),
      m_mbRows(RoundUp16(height) / 16),
      m_mbColumns(RoundUp16(width) / 16),
      m_bits(std::make_unique<BitWriter>()),
      m_kernels(&SelectVideoKernels(CpuFeatureMask()))
{
    // The picture to code, the one predicted from, and the one being rebuilt. All have the same
    // size, which the swap after an inter picture and the shared row stride in the motion search
    // rely on.
    m_current.Allocate(width, height);
    m_reference.Allocate(width, height);
    m_reconstruction.Allocate(width, height);
}

// Defined here because the members' destructors need BitWriter and Macroblock as complete types.
H263FrameCoder::~H263FrameCoder() = default;

// Inter pictures go no lower than 2: a request for 1 codes key frames at 1 and the others at 2.
void H263FrameCoder::SetQuantiser(int quantiser)
{
    quantiser = std::clamp(quantiser, 1, kMaxQuantiser);
    m_intraQuantiser = quantiser;
    m_interQuantiser = std::max(quantiser, 2);
}

// Builds four planes from the reference luma: whole positions, half a pixel right, half a pixel
// down, and both. Half-pixel position (x, y) is then sample (x >> 1, y >> 1) of plane (x & 1) + 2
// * (y & 1), so search and prediction need no interpolation of luma.
void H263FrameCoder::Upsample()
{
    const int width = m_reference.PaddedWidth();
    const int height = m_reference.PaddedHeight();
    const size_t planeSize = size_t(width) * size_t(height);
    m_upsampled.resize(planeSize * 4);
    uint8_t* phases[4] = {m_upsampled.data(), m_upsampled.data() + planeSize, m_upsampled.data() + 2 * planeSize,
                          m_upsampled.data() + 3 * planeSize};
    const uint8_t* luma = m_reference.Y();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = luma + size_t(y) * size_t(width);
        // The last row has no row below and pairs with itself.
        const uint8_t* below = y + 1 < height ? row + width : row;
        const size_t at = size_t(y) * size_t(width);
        uint8_t* p0 = phases[0] + at;
        uint8_t* p1 = phases[1] + at;
        uint8_t* p2 = phases[2] + at;
        uint8_t* p3 = phases[3] + at;
        std::memcpy(p0, row, size_t(width));
        // The last column has no right neighbour and pairs with itself.
        for (int x = 0; x < width - 1; ++x) {
            p1[x] = uint8_t((row[x] + row[x + 1] + 1) >> 1);
            p2[x] = uint8_t((row[x] + below[x] + 1) >> 1);
            p3[x] = uint8_t((row[x] + row[x + 1] + below[x] + below[x + 1] + 2) >> 2);
        }
        const int x = width - 1;
        p1[x] = row[x];
        p2[x] = uint8_t((row[x] + below[x] + 1) >> 1);
        p3[x] = uint8_t((row[x] + row[x] + below[x] + below[x] + 2) >> 2);
    }
}

// Picks for each macroblock the vector, in half pixels, with the smallest sum of absolute
// differences by trying every position in range. It reads the planes that Upsample made, and takes
// the neighbours' results as a starting point.
void H263FrameCoder::SearchMotion()
{
    const int width = m_reference.PaddedWidth();
    const int height = m_reference.PaddedHeight();
    const size_t planeSize = size_t(width) * size_t(height);
    const int range = std::min(m_searchRange, kMaxSearchRange);
    const VideoKernels& kernels = *m_kernels;
    std::vector<Vector> found(m_macroblocks.size());
    // The SAD of the block at half-pixel position (x, y) of the upsampled reference.
    const auto cost = [&](const uint8_t* block, int x, int y) {
        const uint8_t* plane = m_upsampled.data() + planeSize * size_t((x & 1) + 2 * (y & 1));
        return kernels.sad16x16(block, width, plane + size_t(y >> 1) * size_t(width) + size_t(x >> 1), width);
    };
    for (int my = 0; my < m_mbRows; ++my)
        for (int mx = 0; mx < m_mbColumns; ++mx) {
            const int x0 = mx * 16;
            const int y0 = my * 16;
            const uint8_t* block = m_current.Y() + size_t(y0) * size_t(width) + size_t(x0);
            const Vector left = mx > 0 ? found[size_t(my * m_mbColumns + mx - 1)] : Vector{};
            const Vector above = my > 0 ? found[size_t((my - 1) * m_mbColumns + mx)] : Vector{};
            const Vector aboveRight =
                my > 0 && mx + 1 < m_mbColumns ? found[size_t((my - 1) * m_mbColumns + mx + 1)] : Vector{};
            // The mean of three neighbours, with missing ones as zero: x values of 6, 3 and 0
            // start the search at 3.
            Vector start{(left.x + above.x + aboveRight.x) / 3, (left.y + above.y + aboveRight.y) / 3};
            // Exclusive ends that keep the block and its half-pixel neighbours inside the plane.
            // At a width of 320 the end is at most 606, so the last position is 605 and the block
            // covers columns 302 to 317, with 318 for the half pixel.
            const int endX = 2 * x0 + range >= 2 * width - 32 ? 2 * width - 34 : 2 * x0 + range;
            const int endY = 2 * y0 + range >= 2 * height - 32 ? 2 * height - 34 : 2 * y0 + range;
            const int startX = 2 * x0 + start.x;
            const int startY = 2 * y0 + start.y;
            // A start outside the range becomes no motion. In the last column, position zero
            // itself lies past the end, 608 against 606 at a width of 320, so the scan below never
            // reaches it. With a single column the end is -2 and nothing is scanned at all.
            if (startX < 0 || startX >= endX || startY < 0 || startY >= endY)
                start = {};
            const int startCost = cost(block, 2 * x0 + start.x, 2 * y0 + start.y);
            // The start gets a bonus of 1 %: a cost of 1000 counts as 990, and another vector has
            // to be below that to replace it. Staying near the neighbours' vectors keeps the coded
            // differences short.
            int best = startCost - startCost / 100;
            Vector chosen = start;
            for (int x = std::max(0, 2 * x0 - range); x < endX; ++x)
                for (int y = std::max(0, 2 * y0 - range); y < endY; ++y) {
                    const int c = cost(block, x, y);
                    if (c < best) {
                        best = c;
                        chosen = {x - 2 * x0, y - 2 * y0};
                    }
                }
            found[size_t(my * m_mbColumns + mx)] = chosen;
        }
    m_vectors = std::move(found);
}

// Builds the 16 x 16 luma and the two 8 x 8 chroma blocks that a vector points to. TransformInter
// and ReconstructPicture both use it, so the residual is taken from the same prediction that it is
// later added to.
void H263FrameCoder::PredictMacroblock(int mx, int my, Vector vector, uint8_t* luma, uint8_t* cb, uint8_t* cr) const
{
    const int width = m_reference.PaddedWidth();
    const int height = m_reference.PaddedHeight();
    const size_t planeSize = size_t(width) * size_t(height);
    const int x = 2 * mx * 16 + vector.x;
    const int y = 2 * my * 16 + vector.y;
    const uint8_t* phase = m_upsampled.data() + planeSize * size_t((x & 1) + 2 * (y & 1));
    const uint8_t* source = phase + size_t(y >> 1) * size_t(width) + size_t(x >> 1);
    for (int r = 0; r < 16; ++r)
        std::memcpy(luma + r * 16, source + size_t(r) * size_t(width), 16);

    // Converts a luma vector to chroma half pixels, with quarter positions moved to the half pixel
    // beside them: 4 becomes 2, 5 becomes 3 and -3 becomes -1.
    const auto chroma = [](int v) { return ((v & 3) != 0 ? v | 2 : v) >> 1; };
    const int cvx = chroma(vector.x);
    const int cvy = chroma(vector.y);
    const int chromaWidth = m_reference.ChromaStride();
    const int chromaHeight = m_reference.PaddedHeight() / 2;
    // The shift rounds down and the low bit holds the half, for negative vectors too: -1 gives
    // column -1 and a half, which is -0.5.
    const int cx = mx * 8 + (cvx >> 1);
    const int cy = my * 8 + (cvy >> 1);
    const int hx = cvx & 1;
    const int hy = cvy & 1;
    // Blocks that lie inside the plane with their half-pixel neighbours take the direct loop; the
    // others clamp each coordinate to the edge. The rounding is the same in both.
    const bool inside = cx >= 0 && cy >= 0 && cx + 8 + hx <= chromaWidth && cy + 8 + hy <= chromaHeight;
    for (int plane = 0; plane < 2; ++plane) {
        const uint8_t* reference = plane == 0 ? m_reference.Cb() : m_reference.Cr();
        uint8_t* target = plane == 0 ? cb : cr;
        if (inside) {
            const uint8_t* a = reference + size_t(cy) * size_t(chromaWidth) + size_t(cx);
            // Where hx or hy is 0, pointers coincide and the four-point formula becomes a mean of
            // two, (2a + 2b + 2) >> 2, or the sample itself.
            const uint8_t* b = a + hx;
            const uint8_t* c = a + size_t(hy) * size_t(chromaWidth);
            const uint8_t* d = c + hx;
            for (int r = 0; r < 8; ++r) {
                const size_t offset = size_t(r) * size_t(chromaWidth);
                for (int k = 0; k < 8; ++k)
                    target[r * 8 + k] = uint8_t((a[offset + size_t(k)] + b[offset + size_t(k)] + c[offset + size_t(k)] +
                                                 d[offset + size_t(k)] + 2) >>
                                                2);
            }
            continue;
        }
        const auto at = [&](int px, int py) {
            return int(reference[size_t(std::clamp(py, 0, chromaHeight - 1)) * size_t(chromaWidth) +
                                 size_t(std::clamp(px, 0, chromaWidth - 1))]);
        };
        for (int r = 0; r < 8; ++r)
            for (int k = 0; k < 8; ++k)
                target[r * 8 + k] = uint8_t((at(cx + k, cy + r) + at(cx + k + hx, cy + r) + at(cx + k, cy + r + hy) +
                                             at(cx + k + hx, cy + r + hy) + 2) /
                                            4);
    }
}

namespace {

// Starting at 1 leaves out the DC coefficient.
int16_t Peak(const int16_t* coefficients, int from)
{
    int largest = 0;
    for (int i = from; i < 64; ++i)
        largest = std::max(largest, std::abs(int(coefficients[i])));
    return int16_t(largest);
}

// The six 8 x 8 blocks of a macroblock: where each starts in its plane, and that plane's stride.
struct BlockPlace {
    int plane; // 0 luma, 1 Cb, 2 Cr
    int x;
    int y;
};
constexpr BlockPlace kBlockPlaces[kBlockCount] = {{0, 0, 0}, {0, 8, 0}, {0, 0, 8}, {0, 8, 8}, {1, 0, 0}, {2, 0, 0}};

const uint8_t* BlockIn(const YuvFrameBuffer& frame, int mx, int my, int b, int& stride)
{
    const BlockPlace& place = kBlockPlaces[b];
    if (place.plane == 0) {
        stride = frame.LumaStride();
        return frame.Y() + size_t(my * 16 + place.y) * size_t(stride) + size_t(mx * 16 + place.x);
    }
    stride = frame.ChromaStride();
    return (place.plane == 1 ? frame.Cb() : frame.Cr()) + size_t(my * 8) * size_t(stride) + size_t(mx * 8);
}

uint8_t* BlockIn(YuvFrameBuffer& frame, int mx, int my, int b, int& stride)
{
    // Only gives back the write access that the caller's frame had anyway.
    return const_cast<uint8_t*>(BlockIn(std::as_const(frame), mx, my, b, stride));
}

// Where a block lies in a predicted macroblock of 16 x 16 luma, then 8 x 8 Cb and Cr.
const uint8_t* BlockInPrediction(const uint8_t* predicted, int b, int& stride)
{
    stride = b < 4 ? 16 : 8;
    // The luma takes 256 bytes, so Cb starts at 256 and Cr at 320.
    return b < 4 ? predicted + kBlockPlaces[b].y * 16 + kBlockPlaces[b].x : predicted + 256 + (b - 4) * 64;
}

} // namespace

// Transforms the samples themselves. The result does not depend on the quantiser, so once made it
// serves each trial at coding the frame, which intraReady records.
void H263FrameCoder::TransformIntra(int mx, int my, Macroblock& macroblock)
{
    int16_t samples[64];
    for (int b = 0; b < kBlockCount; ++b) {
        int stride = 0;
        const uint8_t* source = BlockIn(m_current, mx, my, b, stride);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                samples[r * 8 + c] = source[r * stride + c];
        m_kernels->forwardDct(samples, macroblock.intra[b]);
        macroblock.intraPeak[b] = Peak(macroblock.intra[b], 1);
    }
    macroblock.intraReady = true;
}

// Transforms the difference between the samples and the prediction at the vector that SearchMotion
// found.
void H263FrameCoder::TransformInter(int mx, int my, Macroblock& macroblock)
{
    uint8_t predicted[256 + 64 + 64];
    PredictMacroblock(mx, my, m_vectors[size_t(my * m_mbColumns + mx)], predicted, predicted + 256, predicted + 320);
    int16_t samples[64];
    for (int b = 0; b < kBlockCount; ++b) {
        int stride = 0;
        int predictionStride = 0;
        const uint8_t* source = BlockIn(m_current, mx, my, b, stride);
        const uint8_t* prediction = BlockInPrediction(predicted, b, predictionStride);
        int differs = 0;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                const int residual = source[r * stride + c] - prediction[r * predictionStride + c];
                samples[r * 8 + c] = int16_t(residual);
                // The OR stays 0 only when all 64 differences are 0, and then the transform can be
                // skipped.
                differs |= residual;
            }
        if (differs == 0) {
            std::fill_n(macroblock.inter[b], 64, int16_t(0));
            macroblock.interPeak[b] = 0;
            continue;
        }
        m_kernels->forwardDct(samples, macroblock.inter[b]);
        macroblock.interPeak[b] = Peak(macroblock.inter[b], 0);
    }
}

// Does the work that no quantiser affects, so that EncodePicture can be repeated cheaply. An inter
// picture relies on the reference that the last ReconstructPicture left.
void H263FrameCoder::PrepareFrame(const uint8_t* frame, bool keyFrame)
{
    m_current.FillFromInterleaved(frame);
    m_pictureType = keyFrame ? kIntraPicture : kInterPicture;
    m_macroblocks.resize(size_t(m_mbRows) * size_t(m_mbColumns));
    if (m_pictureType == kInterPicture) {
        Upsample();
        SearchMotion();
    }
    for (int my = 0; my < m_mbRows; ++my)
        for (int mx = 0; mx < m_mbColumns; ++mx) {
            Macroblock& macroblock = m_macroblocks[size_t(my * m_mbColumns + mx)];
            // The macroblocks are reused from frame to frame, so the intra coefficients in them
            // belong to an earlier picture until they are made anew.
            macroblock.intraReady = false;
            if (m_pictureType == kInterPicture)
                TransformInter(mx, my, macroblock);
            else
                TransformIntra(mx, my, macroblock);
        }
}

// Divides the AC coefficients by twice the quantiser, towards zero: at quantiser 5, -37 becomes
// -3.
void H263FrameCoder::QuantiseIntra(Macroblock& macroblock, int quantiser)
{
    const uint32_t reciprocal = kReciprocals.table[size_t(quantiser)];
    macroblock.intraPattern = 0;
    for (int b = 0; b < kBlockCount; ++b) {
        int16_t* levels = macroblock.intraLevels[b];
        const int16_t* coefficients = macroblock.intra[b];
        // The DC has a fixed divisor of 8. Its 8-bit code has no 0, and 255 is taken for level
        // 128, so levels run from 1 to 254.
        levels[0] = int16_t(std::clamp(coefficients[0] / 8, 1, 254));
        // When the largest AC magnitude gives level 0, so do all the others, and the pattern bit
        // stays clear.
        if (macroblock.intraPeak[b] < 2 * quantiser) {
            std::fill_n(levels + 1, 63, int16_t(0));
            continue;
        }
        int any = 0;
        for (int i = 1; i < 64; ++i) {
            const int f = coefficients[i];
            const int level = DivideByTwiceQuantiser(std::abs(f), reciprocal);
            levels[i] = int16_t(f < 0 ? -level : level);
            any |= level;
        }
        if (any)
            macroblock.intraPattern |= 1 << (5 - b);
    }
}

// Takes half the quantiser off each magnitude before dividing, so small residuals vanish. At
// quantiser 10 the dead zone is 5: 24 gives 19 / 20 = 0, and -45 gives -(40 / 20) = -2.
void H263FrameCoder::QuantiseInter(Macroblock& macroblock, int quantiser)
{
    const uint32_t reciprocal = kReciprocals.table[size_t(quantiser)];
    const int deadZone = quantiser / 2;
    macroblock.interPattern = 0;
    for (int b = 0; b < kBlockCount; ++b) {
        int16_t* levels = macroblock.interLevels[b];
        const int16_t* coefficients = macroblock.inter[b];
        // The same sum as in the loop below for the largest magnitude; if that gives 0, the whole
        // block does.
        if (macroblock.interPeak[b] - deadZone < 2 * quantiser) {
            std::fill_n(levels, 64, int16_t(0));
            continue;
        }
        int any = 0;
        for (int i = 0; i < 64; ++i) {
            const int f = coefficients[i];
            const int magnitude = std::max(std::abs(f) - deadZone, 0);
            const int level = DivideByTwiceQuantiser(magnitude, reciprocal);
            levels[i] = int16_t(f < 0 ? -level : level);
            any |= level;
        }
        if (any)
            macroblock.interPattern |= 1 << (5 - b);
    }
}

namespace {

// Writes, or only counts, the TCOEF events of one block from position `from`.
template <class Sink>
void CodeCoefficients(Sink& sink, const int16_t* levels, int from)
{
    const EncoderTables& tables = Tables();
    // Zeros at the end are not written, as the flag on the last event ends the block. A block
    // without any level would write nothing at all, so its pattern bit has to be clear.
    int lastPosition = 63;
    while (lastPosition >= from && levels[lastPosition] == 0)
        --lastPosition;
    int run = 0;
    for (int i = from; i <= lastPosition; ++i) {
        const int level = levels[i];
        if (level == 0) {
            ++run;
            continue;
        }
        const int last = i == lastPosition ? 1 : 0;
        const int magnitude = std::abs(level);
        // The table is asked for magnitudes up to 12 only, and not every run has a code there; the
        // rest goes on to the escape form.
        if (magnitude <= 12) {
            const Code code = tables.coefficients[size_t(magnitude + 16 * run + 4096 * last)];
            if (code.length != 0) {
                // The sign follows the code as one more bit, 1 for negative.
                sink.Put(uint32_t(code.bits) << 1 | (level < 0 ? 1u : 0u), code.length + 1);
                run = 0;
                continue;
            }
        }
        // Escape: the 11-bit form for levels beyond seven bits.
        const bool wide = level >= 64 || level < -63;
        // The short form holds -63 to 63; both 64 and -64 go to the wide one, where larger
        // magnitudes are cut to 1023.
        const int clamped = wide ? std::clamp(level, -1023, 1023) : std::clamp(level, -63, 63);
        sink.Put(kEscape);
        // The form in one bit, the last flag in one and the run in six: a wide final level after 5
        // zeros gives 128 + 64 + 5 = 197.
        sink.Put(uint32_t(wide) << 7 | uint32_t(last) << 6 | uint32_t(run), 8);
        sink.Put(uint32_t(clamped), wide ? 11 : 7);
        run = 0;
    }
}

// Takes the same calls as BitWriter but only adds up lengths, so a form can be priced without
// touching the output.
struct BitCounter {
    int64_t bits = 0;
    void Put(uint32_t, int count) { bits += count; }
    void Put(Code code) { bits += code.length; }
};

template <class Sink>
void CodeVectorDifference(Sink& sink, int difference)
{
    // Differences count modulo 64, so -3 and 61 share a code: both give index 61, entry 64 - 61 =
    // 3 with sign bit 1. A difference of 3 takes the same entry with sign bit 0.
    const int index = difference < 0 ? difference + 64 : difference;
    if (index == 0)
        sink.Put(kVectorDifference[0]);
    else if (index <= 31)
        sink.Put(uint32_t(kVectorDifference[index].bits) << 1, kVectorDifference[index].length + 1);
    else
        sink.Put(uint32_t(kVectorDifference[64 - index].bits) << 1 | 1, kVectorDifference[64 - index].length + 1);
}

// The shortest that the intra form of a macroblock of an inter picture can be: COD, MCBPC, CBPY and six DCs.
int64_t MinimumInterPictureIntraBits()
{
    // 49 bits for COD and the DCs, plus the shortest entry of each table. An inter form below this
    // sum cannot lose to the intra form, which spares EncodePicture the intra transform.
    static const int64_t bits = [] {
        int mcbpc = 99;
        for (int c = 0; c < 4; ++c)
            mcbpc = std::min(mcbpc, int(kInterMcbpc[4 + c].length));
        int cbpy = 99;
        for (const Code& code : kCbpy)
            cbpy = std::min(cbpy, int(code.length));
        return int64_t(1 + mcbpc + cbpy + kBlockCount * 8);
    }();
    return bits;
}

// For 7, 2 and 5 this is max(2, min(7, 5)) = 5.
int Median(int a, int b, int c)
{
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// The intra form of a macroblock; inter pictures start it with COD and use their own MCBPC table.
template <class Sink>
void CodeIntra(Sink& sink, const int16_t (*levels)[64], int pattern, bool interPicture)
{
    // The two chroma bits of the pattern choose the MCBPC code and the four luma bits the CBPY
    // code. Entries from 4 on in the inter table mark a macroblock as intra.
    if (interPicture) {
        sink.Put(0, 1);
        sink.Put(kInterMcbpc[4 + (pattern & 3)]);
    } else {
        sink.Put(kIntraMcbpc[pattern & 3]);
    }
    sink.Put(kCbpy[pattern >> 2]);
    for (int b = 0; b < kBlockCount; ++b) {
        const int dc = levels[b][0];
        // The code 128 is not allowed for a DC in H.263, which sends that level as 255.
        sink.Put(uint32_t(dc == 128 ? 255 : dc), 8);
        if (pattern >> (5 - b) & 1)
            CodeCoefficients(sink, levels[b], 1);
    }
}

template <class Sink>
void CodeInter(Sink& sink, const int16_t (*levels)[64], int pattern, int dx, int dy)
{
    // A COD of 0 tells the decoder that data follow for this macroblock.
    sink.Put(0, 1);
    sink.Put(kInterMcbpc[pattern & 3]);
    // H.263 inverts the CBPY bits for inter macroblocks, so no coded luma block looks up entry 15.
    sink.Put(kCbpy[(pattern >> 2) ^ 15]);
    CodeVectorDifference(sink, dx);
    CodeVectorDifference(sink, dy);
    for (int b = 0; b < kBlockCount; ++b)
        if (pattern >> (5 - b) & 1)
            CodeCoefficients(sink, levels[b], 0);
}

} // namespace

// Takes the median, for x and y apart, of the vectors to the left, above and above right, with
// intra neighbours as zero. It reads modes and vectors set earlier in the same pass, so
// macroblocks have to be coded row by row from the top left.
H263FrameCoder::Vector H263FrameCoder::PredictVector(int mx, int my) const
{
    const auto vectorAt = [&](int x, int y) {
        const Macroblock& macroblock = m_macroblocks[size_t(y * m_mbColumns + x)];
        return macroblock.mode == kIntraMode ? Vector{} : m_chosen[size_t(y * m_mbColumns + x)];
    };
    const Vector left = mx > 0 ? vectorAt(mx - 1, my) : Vector{};
    // The top row has no row above it, so the left vector alone is the prediction.
    if (my == 0)
        return left;
    const Vector above = vectorAt(mx, my - 1);
    const Vector aboveRight = mx + 1 < m_mbColumns ? vectorAt(mx + 1, my - 1) : Vector{};
    return {Median(left.x, above.x, aboveRight.x), Median(left.y, above.y, aboveRight.y)};
}

// Quantises and writes the prepared frame and answers its size in bytes, or limit + 1 as soon as
// the bits pass the limit. A pass cut short leaves m_whole false and the modes partly renewed, so
// a complete pass has to follow before ReconstructPicture.
int H263FrameCoder::EncodePicture(int64_t limit)
{
    // Guards the multiplication by 8; a limit too large to count in bits is no limit.
    const int64_t limitBits = limit < INT64_MAX / 8 ? limit * 8 : INT64_MAX;
    m_whole = false;
    BitWriter& bits = *m_bits;
    bits.Reset();
    const bool inter = m_pictureType == kInterPicture;
    const int quantiser = inter ? m_interQuantiser : m_intraQuantiser;
    // The start code: sixteen zeros and a one.
    bits.Put(1, 17);
    bits.Put(1, 5); // format version: escapes of 7 or 11 bits
    bits.Put(uint32_t(m_temporalReference & 0xFF), 8);
    bits.Put(1, 3); // size in two 16-bit fields
    bits.Put(uint32_t(m_width), 16);
    bits.Put(uint32_t(m_height), 16);
    bits.Put(uint32_t(m_pictureType), 2);
    bits.Put(m_deblocking ? 1 : 0, 1);
    bits.Put(uint32_t(quantiser), 5);
    bits.Put(0, 1);
    // Intra macroblocks do not write their entry, so the vectors of an earlier trial have to be
    // cleared.
    m_chosen.assign(m_macroblocks.size(), Vector{});
    for (int my = 0; my < m_mbRows; ++my)
        for (int mx = 0; mx < m_mbColumns; ++mx) {
            // The bytes of the whole picture are its bits rounded up: once past the limit, nothing brings it back.
            if (bits.BitCount() > limitBits)
                return int(std::min<int64_t>(limit + 1, INT32_MAX));
            Macroblock& macroblock = m_macroblocks[size_t(my * m_mbColumns + mx)];
            if (!inter) {
                QuantiseIntra(macroblock, quantiser);
                macroblock.mode = kIntraMode;
                CodeIntra(bits, macroblock.intraLevels, macroblock.intraPattern, false);
                continue;
            }
            QuantiseInter(macroblock, quantiser);
            const Vector vector = m_vectors[size_t(my * m_mbColumns + mx)];
            const Vector predicted = PredictVector(mx, my);
            const auto wrap = [](int p, int d) { return p < -31 && d < -63 ? d + 64 : p > 32 && d >= 64 ? d - 64 : d; };
            const int dx = wrap(predicted.x, vector.x - predicted.x);
            const int dy = wrap(predicted.y, vector.y - predicted.y);
            // The inter form is written, and kept unless the intra form is no longer.
            const BitWriter::Mark mark = bits.Position();
            // Without levels or motion a single COD bit of 1 does: the decoder copies the
            // macroblock from its previous picture.
            if (macroblock.interPattern == 0 && vector.x == 0 && vector.y == 0)
                bits.Put(1, 1);
            else
                CodeInter(bits, macroblock.interLevels, macroblock.interPattern, dx, dy);
            const int64_t interBits = bits.BitCount() - (int64_t(mark.count) * 8 + mark.used);
            bool intra = false;
            if (interBits >= MinimumInterPictureIntraBits()) {
                // Transformed at most once per frame, as later trials find the coefficients ready.
                if (!macroblock.intraReady)
                    TransformIntra(mx, my, macroblock);
                QuantiseIntra(macroblock, quantiser);
                BitCounter intraBits;
                CodeIntra(intraBits, macroblock.intraLevels, macroblock.intraPattern, true);
                intra = intraBits.bits <= interBits;
            }
            if (intra) {
                // Takes the inter form back out of the output, pending bits included, so that the
                // intra form starts at the same bit.
                bits.Rewind(mark);
                macroblock.mode = kIntraMode;
                CodeIntra(bits, macroblock.intraLevels, macroblock.intraPattern, true);
            } else {
                macroblock.mode = kInterMode;
                m_chosen[size_t(my * m_mbColumns + mx)] = vector;
            }
        }
    bits.AlignToByte();
    // Kept for ReconstructPicture, as SetQuantiser may change the setting before that runs.
    m_codedQuantiser = quantiser;
    m_whole = true;
    return int(bits.Bytes().size());
}

// Rebuilds the picture from its levels as a decoder does and makes it the reference for the next
// one. Predicting from the original samples instead would let encoder and decoder drift apart.
void H263FrameCoder::ReconstructPicture()
{
    const bool inter = m_pictureType == kInterPicture;
    // An intra picture reads nothing from the reference and is rebuilt in place. An inter picture
    // predicts from it up to the last macroblock, so it goes into a second buffer that is swapped
    // in at the end.
    YuvFrameBuffer& target = inter ? m_reconstruction : m_reference;
    const int quantiser = m_codedQuantiser;
    const VideoKernels& kernels = *m_kernels;
    uint8_t predicted[256 + 64 + 64];
    int16_t block[64];
    for (int my = 0; my < m_mbRows; ++my)
        for (int mx = 0; mx < m_mbColumns; ++mx) {
            const Macroblock& macroblock = m_macroblocks[size_t(my * m_mbColumns + mx)];
            const bool intra = macroblock.mode == kIntraMode;
            const int pattern = intra ? macroblock.intraPattern : macroblock.interPattern;
            if (!intra)
                PredictMacroblock(mx, my, m_chosen[size_t(my * m_mbColumns + mx)], predicted, predicted + 256,
                                  predicted + 320);
            for (int b = 0; b < kBlockCount; ++b) {
                int stride = 0;
                int predictionStride = 0;
                uint8_t* out = BlockIn(target, mx, my, b, stride);
                const uint8_t* prediction = BlockInPrediction(predicted, b, predictionStride);
                const bool coded = pattern >> (5 - b) & 1;
                // An inter block without levels is its prediction, so no inverse transform is
                // needed.
                if (!intra && !coded) {
                    for (int r = 0; r < 8; ++r)
                        std::memcpy(out + r * stride, prediction + r * predictionStride, 8);
                    continue;
                }
                const int16_t* levels = intra ? macroblock.intraLevels[b] : macroblock.interLevels[b];
                std::fill_n(block, 64, int16_t(0));
                int from = 0;
                if (intra) {
                    block[0] = int16_t(levels[0] * 8);
                    from = 1;
                }
                if (coded)
                    for (int i = from; i < 64; ++i)
                        if (const int level = levels[i]) {
                            // The H.263 rule for restoring a coefficient: level 2 at quantiser 10
                            // gives 10 * 5 - 1 = 49, and level -3 at quantiser 5 gives -(5 * 7) =
                            // -35.
                            const int magnitude = quantiser * (2 * std::abs(level) + 1) - (quantiser % 2 == 0 ? 1 : 0);
                            // The levels are in scan order; kZigzag gives the place of each in the
                            // 8 x 8 block.
                            block[kZigzag[i]] = int16_t(level < 0 ? -magnitude : magnitude);
                        }
                kernels.inverseDct(block);
                if (intra) {
                    kernels.putBlock(block, out, stride);
                } else {
                    kernels.copyBlock(prediction, predictionStride, out, stride);
                    kernels.addBlock(block, out, stride);
                }
            }
        }
    if (inter)
        m_reference.Swap(m_reconstruction);
    ++m_temporalReference;
}

// Makes one pass without a limit at the quantiser set beforehand.
int H263FrameCoder::EncodeFixed(const uint8_t* frame, bool keyFrame)
{
    PrepareFrame(frame, keyFrame);
    const int size = EncodePicture();
    ReconstructPicture();
    ++m_temporalReference;
    return size;
}

std::span<const uint8_t> H263FrameCoder::GetOutput() const
{
    return m_bits->Bytes();
}

FlvVideoEncoder::FlvVideoEncoder() = default;
FlvVideoEncoder::~FlvVideoEncoder() = default;

// Drops any earlier coder first, so after a refusal or a lack of memory there is none and
// EncodeFrame answers an empty span. Only uncompressed 24-bit bitmaps with a positive height,
// which means bottom-up rows, are taken.
void FlvVideoEncoder::Create(const BitmapInfoHeader& header, int keyFrameInterval, int frameCount, int bytesPerFrame,
                             int quality, bool deepMotion)
{
    Release();
    // Stands until the header has passed, so the early return needs no state of its own.
    m_state = State::Unsupported;
    if (header.biCompression != 0 || header.biBitCount != 24 || header.biPlanes != 1 || header.biWidth < 1 ||
        header.biWidth > kMaxSide || header.biHeight < 1 || header.biHeight > kMaxSide)
        return;
    m_width = header.biWidth;
    m_height = header.biHeight;
    // The largest size allowed would need about 12.9 GB for the work buffer alone, so running out
    // of memory is an expected outcome and becomes a state.
    try {
        m_work.resize(size_t(m_width) * size_t(m_height) * 3);
        m_coder = std::make_unique<H263FrameCoder>(m_width, m_height);
    } catch (const std::bad_alloc&) {
        Release();
        m_state = State::OutOfMemory;
        return;
    }
    m_state = State::Ready;
    m_keyFrameInterval = keyFrameInterval;
    m_frameCount = frameCount;
    // 0 means no budget: EncodeFrame then codes at the quality's quantiser.
    m_bytesPerFrame = std::max(bytesPerFrame, 0);
    m_coder->SetDeblockingFlag(true);
    SetQuality(quality, deepMotion);
    m_frameNumber = 0;
    m_surplus = 0;
    // The count starts at 1 so that the mean never divides by zero. Under a budget, a key frame at
    // the very start is therefore coded at quantiser 1, unless every frame is a key frame.
    m_quantiserSum = 1;
    m_quantiserCount = 1;
}

// A budget picks the quantiser of each frame itself; the quality's quantiser serves coding without one.
void FlvVideoEncoder::SetQuality(int quality, bool deepMotion)
{
    if (!m_coder)
        return;
    m_quality = std::clamp(quality, 0, 100);
    m_coder->SetSearchRange(deepMotion ? kDeepSearchRange : kShallowSearchRange);
    // Quality 0 gives quantiser 31, 50 gives 16 and 100 gives 1.
    m_coder->SetQuantiser(31 - m_quality * 30 / 100);
}

// clear alone would keep the capacity; shrink_to_fit asks for the memory to be given back.
void FlvVideoEncoder::Release()
{
    m_coder.reset();
    m_work.clear();
    m_work.shrink_to_fit();
}

// A positive key frame interval decides keyFrame and tells the caller through it; a negative one
// leaves the caller's choice, and 0 is refused. The span answered points into the coder's buffer,
// so it has to be used before the next frame or Release.
std::span<const uint8_t> FlvVideoEncoder::EncodeFrame(const uint8_t* dibPixels, bool& keyFrame, int overhead)
{
    if (!m_coder || !dibPixels)
        return {};
    if (m_keyFrameInterval == 0) {
        m_state = State::Unsupported;
        return {};
    }
    if (m_keyFrameInterval > 0)
        keyFrame = m_frameNumber % m_keyFrameInterval == 0;
    // Bottom-up rows become the top-down Y, Cb, Cr of the work buffer.
    const size_t stride = (size_t(m_width) * 3 + 3) / 4 * 4;
    const VideoKernels& kernels = m_coder->Kernels();
    // Each bitmap row is padded to a multiple of 4 bytes: a width of 5 takes 15 bytes of pixels
    // and a stride of 16.
    for (int y = 0; y < m_height; ++y)
        kernels.bgrToYcc(dibPixels + size_t(m_height - 1 - y) * stride, m_width,
                         m_work.data() + size_t(y) * size_t(m_width) * 3);
    int size = 0;
    if (m_bytesPerFrame == 0) {
        size = m_coder->EncodeFixed(m_work.data(), keyFrame);
        m_lastQuantiser = keyFrame ? m_coder->IntraQuantiser() : m_coder->InterQuantiser();
    } else {
        size = RateControlledFrame(keyFrame, overhead);
    }
    ++m_frameNumber;
    m_state = State::Ready;
    return m_coder->GetOutput().first(size_t(size));
}

// Codes a frame near the average budget. m_surplus carries what earlier frames saved or overspent,
// and each frame gets a share of it that depends on how many are left before the next key frame or
// the end.
int FlvVideoEncoder::RateControlledFrame(bool keyFrame, int overhead)
{
    const int groupLength = std::abs(m_keyFrameInterval);
    const int framesLeft = m_frameCount - m_frameNumber;
    // With an interval of 10, frame 13 has 7 frames to go, so a surplus of 700 bytes adds 100 to
    // its target. A key frame gets 0 here, and so a divisor of 1.
    const int toNextKey = keyFrame ? 0 : groupLength - m_frameNumber % groupLength;
    const int spread = std::min(framesLeft, toNextKey);
    const int divisor = spread >= 1 ? spread : 1;
    m_surplus -= overhead;
    m_coder->PrepareFrame(m_work.data(), keyFrame);
    const int64_t target = m_bytesPerFrame + m_surplus / divisor;
    int quantiser = kMaxQuantiser;
    int coded = 0; // the quantiser of the picture in the coder's output, 0 for none
    // With nothing left to spend, the coarsest quantiser is used without a trial.
    if (target <= 0) {
        quantiser = kMaxQuantiser;
    } else if (groupLength != 1 && keyFrame) {
        // A key frame takes the mean quantiser of the group before it instead of aiming at the
        // target. The bytes that it costs beyond the budget go into the surplus as a debt for the
        // frames after it.
        quantiser = m_quantiserSum / m_quantiserCount;
    } else {
        int low = 1;
        int high = kMaxQuantiser;
        int middle = 1;
        // Bisects for the smallest quantiser whose picture fits the target, counting on sizes that
        // shrink as the quantiser grows. The 31 values take at most five trials.
        while (low <= high) {
            middle = (low + high) / 2;
            m_coder->SetQuantiser(middle);
            // With the target as the limit, a picture that is too large is given up early; its
            // size then reads target + 1, which is all the comparison needs.
            const int size = m_coder->EncodePicture(target);
            coded = middle;
            if (size > target) {
                low = middle + 1;
                middle = low;
            } else {
                high = middle - 1;
            }
        }
        // When even 31 is too large, the search ends at 32, which is brought back to 31.
        quantiser = std::min(middle, kMaxQuantiser);
    }
    // A key frame starts a new mean, so the next one averages over this frame and the inter frames
    // that follow it.
    if (keyFrame) {
        m_quantiserSum = quantiser;
        m_quantiserCount = 1;
    } else {
        m_quantiserSum += quantiser;
        ++m_quantiserCount;
    }
    m_coder->SetQuantiser(quantiser);
    // The same picture at the same quantiser comes out the same, so the last trial may stand.
    const int size =
        coded == quantiser && m_coder->HasWholePicture() ? int(m_coder->GetOutput().size()) : m_coder->EncodePicture();
    // Once only, after the final pass: it replaces the reference that the coefficients of all
    // trials were predicted from.
    m_coder->ReconstructPicture();
    m_lastQuantiser = quantiser;
    // A picture of 1400 bytes against a budget of 1000 takes 400 from the surplus, to be made up
    // by later frames.
    m_surplus += m_bytesPerFrame - size;
    return size;
}

// Leaves the budget of the missing frame to later ones and counts it towards the key frame
// interval. The coder's reference stays as it is, so the next inter picture still predicts from
// the last one coded.
void FlvVideoEncoder::SkipFrame()
{
    m_surplus += m_bytesPerFrame;
    ++m_frameNumber;
}

} // namespace zanvo
