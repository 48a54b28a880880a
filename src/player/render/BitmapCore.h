#pragma once

#include "player/fixed/PlayerCxform.h"

#include <QImage>

#include <span>
#include <vector>

namespace zanvo {

// The numbers are those of the lossless bitmap tags.
enum class BitmapFormat : uint8_t { Indexed1, Indexed2, Indexed4, Indexed8, Rgb555, Argb32 };

// 0 for an unknown format.
int RowBytes(BitmapFormat format, int width);
// Turns the big-endian pixels of a movie into the bitmap's little-endian ones, or back.
void FixByteOrder(std::span<uint8_t> pixels, BitmapFormat format);

// The pixels behind a bitmap fill. Colours are premultiplied 0xAARRGGBB.
class SBitmapCore {
public:
    SBitmapCore() = default;
    // Shares the image's pixels when they already have the right layout.
    explicit SBitmapCore(const QImage& image);

    // Fails for an unknown format and for a size that is zero or beyond reason.
    bool CreateBitmap(BitmapFormat format, int width, int height, std::span<const uint32_t> colorTable = {});
    void FreeBitmap() { *this = {}; }

    bool HasPixels() const { return !m_rows.isNull(); }
    int Width() const { return m_width; }
    int Height() const { return m_rows.height(); }
    BitmapFormat Format() const { return m_format; }
    std::span<uint8_t> Pixels() { return {m_rows.bits(), size_t(m_rows.sizeInBytes())}; }
    bool HasAlpha() const { return m_hasAlpha; }
    void SetHasAlpha(bool hasAlpha) { m_hasAlpha = hasAlpha; }

    // Coordinates are clamped into the bitmap.
    ColorQuad16 GetPixel(int x, int y) const;
    // Coordinates must lie inside the bitmap.
    uint32_t PixelAt(int x, int y) const
    {
        const uint8_t* row = m_bits + ptrdiff_t(y) * m_rowBytes;
        return m_format == BitmapFormat::Argb32 ? reinterpret_cast<const uint32_t*>(row)[x] : PackedPixelAt(row, x);
    }
    // Positions have 16 fraction bits; a whole position gives that pixel alone. The first form clamps at the edges,
    // the second repeats the bitmap.
    uint32_t SampleBilinear(int64_t x, int64_t y) const;
    uint32_t SampleBilinearTiled(int64_t x, int64_t y) const;

    SBitmapCore(SBitmapCore&&) = default;
    SBitmapCore& operator=(SBitmapCore&&) = default;

private:
    uint32_t PackedPixelAt(const uint8_t* row, int x) const;
    uint32_t Interpolate(int left, int right, int top, int bottom, int64_t x, int64_t y) const;

    QImage m_rows; // Only storage, unless the format is Argb32.
    const uint8_t* m_bits = nullptr;
    std::vector<uint32_t> m_colorTable;
    BitmapFormat m_format = BitmapFormat::Argb32;
    int m_width = 0;
    int m_rowBytes = 0;
    bool m_hasAlpha = false;
};

// The index of a tile that holds the coordinate, for any sign.
inline int WrapIntoTile(int64_t coordinate, int size)
{
    if (uint64_t(coordinate) < uint64_t(size))
        return int(coordinate);
    const int rest = int(coordinate % size);
    return rest < 0 ? rest + size : rest;
}

} // namespace zanvo
