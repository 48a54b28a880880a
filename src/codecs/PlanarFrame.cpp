#include "codecs/PlanarFrame.h"

#include <algorithm>
#include <array>

namespace zanvo {
namespace {

constexpr int kMacroblockSize = 16;
constexpr int kYv12RowAlignment = 32;
constexpr int kMaxSide = 1 << 16;
constexpr int kNeutralChroma = 128;
constexpr size_t kPixelSize = 4;

constexpr int RoundUp(int value, int step)
{
    return (value + step - 1) / step * step;
}

bool IsValidSize(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

uint8_t ToByte(int value)
{
    return uint8_t(std::clamp(value, 0, 255));
}

// A black frame in the codecs' layout, being filled.
class FrameWriter {
public:
    FrameWriter(int width, int height, std::vector<uint8_t>& frame)
        : m_layout(PlanarLayout::ForPicture(width, height)), m_frame(frame)
    {
        frame.assign(m_layout.CbOffset(), 0);
        frame.resize(m_layout.Size(), kNeutralChroma);
    }

    uint8_t* Luma(size_t row) { return &m_frame[row * size_t(m_layout.lumaStride)]; }
    uint8_t* Cb(size_t row) { return &m_frame[m_layout.CbOffset() + row * size_t(m_layout.chromaStride)]; }
    uint8_t* Cr(size_t row) { return &m_frame[m_layout.CrOffset() + row * size_t(m_layout.chromaStride)]; }

private:
    PlanarLayout m_layout;
    std::vector<uint8_t>& m_frame;
};

constexpr std::array<int16_t, 256> ChromaProducts(double coefficient)
{
    std::array<int16_t, 256> products{};
    for (size_t chroma = 0; chroma < products.size(); ++chroma) {
        const double product = coefficient * (int(chroma) - kNeutralChroma);
        products[chroma] = int16_t(product < 0 ? product - 0.5 : product + 0.5);
    }
    return products;
}

// Video keeps luma in 16..235 and chroma in 16..240 (ITU-R BT.601): both are stretched to the full range of a pixel.
constexpr double kLumaScale = 255.0 / 219;
constexpr double kChromaScale = 255.0 / 224;
constexpr auto kBlueFromCb = ChromaProducts(1.772 * kChromaScale);
constexpr auto kGreenFromCb = ChromaProducts(0.344136 * kChromaScale);
constexpr auto kGreenFromCr = ChromaProducts(0.714136 * kChromaScale);
constexpr auto kRedFromCr = ChromaProducts(1.402 * kChromaScale);
constexpr auto kLuma = [] {
    std::array<int16_t, 256> luma{};
    for (size_t y = 0; y < luma.size(); ++y) {
        const double value = kLumaScale * (int(y) - 16);
        luma[y] = int16_t(value < 0 ? value - 0.5 : value + 0.5);
    }
    return luma;
}();

} // namespace

PlanarLayout PlanarLayout::ForPicture(int width, int height)
{
    const int stride = RoundUp(width, kMacroblockSize);
    const int rows = RoundUp(height, kMacroblockSize);
    return {stride, rows, stride / 2, rows / 2};
}

bool Yv12ToPlanar(int width, int height, std::span<const uint8_t> source, std::vector<uint8_t>& frame)
{
    if (!IsValidSize(width, height))
        return false;
    const size_t stride = size_t(RoundUp(width, kYv12RowAlignment));
    const size_t lumaSize = stride * size_t(height);
    const size_t chromaSize = lumaSize / 4;
    if (source.size() < lumaSize + 2 * chromaSize)
        return false;

    FrameWriter out(width, height, frame);
    for (size_t y = 0; y < size_t(height); ++y)
        std::copy_n(&source[y * stride], width, out.Luma(y));
    // The source has no whole chroma row for an odd last line, which borrows the one above.
    const size_t sourceRows = size_t(height) / 2;
    for (size_t y = 0; sourceRows > 0 && y < size_t(height + 1) / 2; ++y) {
        const size_t start = lumaSize + std::min(y, sourceRows - 1) * (stride / 2);
        std::copy_n(&source[start], (width + 1) / 2, out.Cr(y));
        std::copy_n(&source[start + chromaSize], (width + 1) / 2, out.Cb(y));
    }
    return true;
}

bool UyvyToPlanar(int width, int height, std::span<const uint8_t> source, std::vector<uint8_t>& frame)
{
    if (!IsValidSize(width, height))
        return false;
    const size_t pairs = size_t(width + 1) / 2;
    const size_t stride = 4 * pairs;
    if (source.size() < stride * size_t(height))
        return false;

    FrameWriter out(width, height, frame);
    for (size_t y = 0; y < size_t(height); ++y) {
        const uint8_t* row = &source[y * stride];
        for (size_t x = 0; x < size_t(width); ++x)
            out.Luma(y)[x] = row[2 * x + 1];
        if (y % 2 != 0)
            continue;
        const uint8_t* below = y + 1 < size_t(height) ? row + stride : row;
        for (size_t x = 0; x < pairs; ++x) {
            out.Cb(y / 2)[x] = uint8_t((row[4 * x] + below[4 * x] + 1) / 2);
            out.Cr(y / 2)[x] = uint8_t((row[4 * x + 2] + below[4 * x + 2] + 1) / 2);
        }
    }
    return true;
}

bool RgbToPlanar(int width, int height, std::span<const uint8_t> pixels, std::vector<uint8_t>& frame)
{
    const auto columns = size_t(width);
    const auto rows = size_t(height);
    if (!IsValidSize(width, height) || pixels.size() < columns * rows * kPixelSize)
        return false;

    FrameWriter out(width, height, frame);
    const auto convertBlock = [&](size_t left, size_t top) {
        double cb = 0;
        double cr = 0;
        int count = 0;
        for (size_t y = top; y < std::min(top + 2, rows); ++y) {
            for (size_t x = left; x < std::min(left + 2, columns); ++x, ++count) {
                const uint8_t* pixel = &pixels[(y * columns + x) * kPixelSize];
                const double blue = pixel[0], green = pixel[1], red = pixel[2];
                out.Luma(y)[x] = ToByte(int(0.299 * red + 0.587 * green + 0.114 * blue + 0.5));
                cb += kNeutralChroma + 0.5 * blue - 0.33126 * green - 0.16874 * red;
                cr += kNeutralChroma + 0.5 * red - 0.41869 * green - 0.08131 * blue;
            }
        }
        out.Cb(top / 2)[left / 2] = ToByte(int(cb / count + 0.5));
        out.Cr(top / 2)[left / 2] = ToByte(int(cr / count + 0.5));
    };
    for (size_t top = 0; top < rows; top += 2) {
        for (size_t left = 0; left < columns; left += 2)
            convertBlock(left, top);
    }
    return true;
}

bool PlanarToRgb(int width, int height, std::span<const uint8_t> frame, std::span<uint8_t> pixels, int pixelStride,
                 const PlanarLayout& layout)
{
    if (!IsValidSize(width, height) || layout.lumaStride < width || layout.lumaRows < height ||
        layout.chromaStride < (width + 1) / 2 || layout.chromaRows < (height + 1) / 2 || frame.size() < layout.Size())
        return false;
    const size_t rowSize = size_t(width) * kPixelSize;
    if (pixelStride < int(rowSize) || pixels.size() < size_t(pixelStride) * size_t(height - 1) + rowSize)
        return false;

    for (size_t y = 0; y < size_t(height); ++y) {
        const uint8_t* luma = &frame[y * size_t(layout.lumaStride)];
        const uint8_t* cb = &frame[layout.CbOffset() + y / 2 * size_t(layout.chromaStride)];
        const uint8_t* cr = cb + layout.ChromaSize();
        uint8_t* pixel = &pixels[y * size_t(pixelStride)];
        for (size_t x = 0; x < size_t(width); ++x, pixel += kPixelSize) {
            const int y0 = kLuma[luma[x]];
            pixel[0] = ToByte(y0 + kBlueFromCb[cb[x / 2]]);
            pixel[1] = ToByte(y0 - kGreenFromCb[cb[x / 2]] - kGreenFromCr[cr[x / 2]]);
            pixel[2] = ToByte(y0 + kRedFromCr[cr[x / 2]]);
            pixel[3] = 255;
        }
    }
    return true;
}

} // namespace zanvo
