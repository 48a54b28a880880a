/*
 * Holds the pixels of a bitmap in their stored format and reads them as 32-bit colours, singly or
 * blended from four neighbours. CreateBitmap lays out zeroed rows for the caller to fill through
 * Pixels, while the QImage constructor takes over finished ones. Both sampling forms pick their
 * four pixels, clamped or wrapped, and leave the weighting to Interpolate. PixelAt does no range
 * check, so the callers here bring coordinates into range first.
 */
#include "player/render/BitmapCore.h"

#include "player/render/Pixel.h"

#include <algorithm>
#include <array>

namespace zanvo {

namespace {

// As much as 8192 by 8192 pixels.
constexpr int64_t kMaxPixels = 1 << 26;
constexpr size_t kColorTableSize = 256;

using Weights = std::array<uint8_t, 4>;

// For eight positions on each axis, the shares of the top-left, top-right, bottom-left and bottom-right pixel in
// eighths.
constexpr auto kBilinearWeights = [] {
    std::array<std::array<Weights, 8>, 8> table{};
    for (int j = 0; j < 8; ++j) {
        for (int i = 0; i < 8; ++i) {
            const auto share = [](int product) { return uint8_t((product + 4) / 8); };
            Weights weights{share((8 - i) * (8 - j)), share(i * (8 - j)), share((8 - i) * j), share(i * j)};
            const int sum = weights[0] + weights[1] + weights[2] + weights[3];
            // Rounding can leave the sum off 8, so the largest share takes up the difference. At i
            // = 4, j = 1 the shares round to 4, 4, 1, 1, which is 10, and the first becomes 2.
            // Without this a plain area would change brightness.
            uint8_t& largest = *std::max_element(weights.begin(), weights.end());
            largest = uint8_t(largest + 8 - sum);
            table[size_t(j)][size_t(i)] = weights;
        }
    }
    return table;
}();

int BitsPerPixel(BitmapFormat format)
{
    // The format numbers double as powers of two: Indexed1 gives 1 bit, Indexed8 gives 8, Rgb555
    // gives 16 and Argb32 gives 32.
    return format <= BitmapFormat::Argb32 ? 1 << int(format) : 0;
}

uint32_t ExpandFiveBits(uint32_t value)
{
    value &= 31;
    // Sets the low bits so that 31 becomes 255; 16 becomes 135, and 0 stays black.
    return value == 0 ? 0 : value * 8 + 7;
}

} // namespace

int RowBytes(BitmapFormat format, int width)
{
    // Rows are padded to whole 32-bit words: 10 pixels of 8 bits take 12 bytes, 33 pixels of 1 bit
    // take 8.
    return (BitsPerPixel(format) * width + 31) / 32 * 4;
}

void FixByteOrder(std::span<uint8_t> pixels, BitmapFormat format)
{
    const size_t size = size_t(BitsPerPixel(format) / 8);
    if (size < 2)
        return;
    for (size_t at = 0; at + size <= pixels.size(); at += size)
        std::ranges::reverse(pixels.subspan(at, size));
}

SBitmapCore::SBitmapCore(const QImage& image)
    : m_rows(image.format() == QImage::Format_RGB32 ? image
                                                    : image.convertToFormat(QImage::Format_ARGB32_Premultiplied)),
      m_bits(m_rows.constBits()),
      m_width(m_rows.width()),
      m_rowBytes(int(m_rows.bytesPerLine())),
      m_hasAlpha(image.hasAlphaChannel())
{
}

bool SBitmapCore::CreateBitmap(BitmapFormat format, int width, int height, std::span<const uint32_t> colorTable)
{
    // Freed first, so a failed call leaves an empty bitmap rather than the old one.
    FreeBitmap();
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxPixels || BitsPerPixel(format) == 0)
        return false;
    m_rowBytes = RowBytes(format, width);
    // The image's width counts 32-bit words, not pixels, so that its rows match m_rowBytes. An
    // Indexed8 bitmap 10 pixels wide is stored in an image 3 wide; m_width keeps the real width.
    m_rows = QImage(m_rowBytes / 4, height, QImage::Format_ARGB32_Premultiplied);
    if (m_rows.isNull())
        return false;
    m_rows.fill(0u);
    m_bits = m_rows.constBits();
    m_format = format;
    m_width = width;
    // Without a colour table this comes out false, and a caller whose pixels have alpha must say
    // so with SetHasAlpha.
    m_hasAlpha = !std::ranges::all_of(colorTable, IsOpaquePixel);
    if (format <= BitmapFormat::Indexed8) {
        m_colorTable.assign(colorTable.begin(), colorTable.end());
        // Indices past the movie's entries read the zeroed rest of the table.
        m_colorTable.resize(kColorTableSize, 0);
    }
    return true;
}

ColorQuad16 SBitmapCore::GetPixel(int x, int y) const
{
    if (!HasPixels())
        return {};
    return ColorQuad16::FromPixel(PixelAt(std::clamp(x, 0, Width() - 1), std::clamp(y, 0, Height() - 1)));
}

uint32_t SBitmapCore::PackedPixelAt(const uint8_t* row, int x) const
{
    if (m_format == BitmapFormat::Rgb555) {
        const uint32_t value = row[2 * x] | uint32_t(row[2 * x + 1]) << 8;
        return kOpaqueAlpha | ExpandFiveBits(value >> 10) << 16 | ExpandFiveBits(value >> 5) << 8 |
               ExpandFiveBits(value);
    }
    const int bits = BitsPerPixel(m_format);
    const int position = x * bits;
    // The leftmost pixel sits in the highest bits. With 2 bits and x = 5 the position is 10: byte
    // 1, shifted right by 4. The table has 256 entries, so no index can pass its end.
    return m_colorTable[size_t(row[position / 8] >> (8 - bits - position % 8)) & ((1u << bits) - 1)];
}

uint32_t SBitmapCore::Interpolate(int left, int right, int top, int bottom, int64_t x, int64_t y) const
{
    // The top three fraction bits choose the weights, so half a pixel, 0x8000, gives 4.
    const Weights& weights = kBilinearWeights[size_t(y >> 13) & 7][size_t(x >> 13) & 7];
    PixelSum sum;
    sum.Add(PixelAt(left, top), weights[0]);
    sum.Add(PixelAt(right, top), weights[1]);
    sum.Add(PixelAt(left, bottom), weights[2]);
    sum.Add(PixelAt(right, bottom), weights[3]);
    // The weights add up to 8, which the shift by 3 divides out again.
    return sum.Shifted(3);
}

uint32_t SBitmapCore::SampleBilinear(int64_t x, int64_t y) const
{
    const auto column = [last = Width() - 1](int64_t at) { return int(std::clamp<int64_t>(at, 0, last)); };
    const auto row = [last = Height() - 1](int64_t at) { return int(std::clamp<int64_t>(at, 0, last)); };
    // Both neighbours are clamped separately, so outside the bitmap they fall on the same edge
    // pixel. The shift rounds down: x = -0x8000 gives columns -1 and 0, both clamped to 0.
    return Interpolate(column(x >> 16), column((x >> 16) + 1), row(y >> 16), row((y >> 16) + 1), x, y);
}

uint32_t SBitmapCore::SampleBilinearTiled(int64_t x, int64_t y) const
{
    const int height = Height();
    const int left = WrapIntoTile(x >> 16, m_width);
    const int top = WrapIntoTile(y >> 16, height);
    // The last column and row blend with the first, so that tiles join without a seam.
    return Interpolate(left, left + 1 == m_width ? 0 : left + 1, top, top + 1 == height ? 0 : top + 1, x, y);
}

} // namespace zanvo
