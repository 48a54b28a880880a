/*
 * Resizes, crops, recolours and paints pictures held as plain arrays of RGB8 pixels, row after row
 * without padding. ResamplePixelArray and CropPixelArrayMargins check the array against width and
 * height, pass its bare pointer to ResamplePixels and CropMargins, and then fit the array to the
 * new size, so array length, width and height change together. The colour functions come in pairs,
 * one that computes a single pixel and one that runs it over a count of pixels. ApplyFilter and
 * ReducePalette need the whole picture first, so they read it all before they write the first
 * pixel. Nothing is kept between calls; the only shared data is the constant filter table.
 */
#include "codecs/PixelProcessing.h"

#include "codecs/Hextree.h"
#include "geometry/Color.h"
#include "geometry/DoubleRect.h"
#include "geometry/Matrix3.h"
#include "geometry/Numbers.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zanvo {

namespace {

// A divisor other than 0 means a weighted sum, divided and then shifted by offsetOrMode. A divisor
// of 0 means that one of the nine samples is picked, and offsetOrMode then holds an ExtremeMode.
struct FilterEntry {
    int kernel[9];
    int divisor;
    int offsetOrMode;
};

// Which of the nine sorted samples becomes the result. kMedian has no case of its own in
// ApplyFilter and is reached through the default branch.
enum ExtremeMode { kLargest, kSmallest, kFartherExtreme, kMedian };

// The order must follow PixelFilter, since ApplyFilter reads entry filter - 1. Soften and Sharpen
// have weights that add up to their divisor, so flat areas keep their value; the weights of
// Engrave, Emboss and Edges add up to 0, so flat areas become 128, 128 and 0. The entries with
// divisor 0 need weights of 1, because their products are used as the samples themselves.
constexpr FilterEntry kFilters[kPixelFilterCount] = {
    {{1, 2, 1, 2, 0, 2, 1, 2, 1}, 12, 0},              // Soften
    {{-1, -2, -1, -2, 14, -2, -1, -2, -1}, 2, 0},      // Sharpen
    {{2, 1, 0, 1, 0, -1, 0, -1, -2}, 1, 128},          // Engrave
    {{-2, -1, 0, -1, 0, 1, 0, 1, 2}, 1, 128},          // Emboss
    {{1, 2, 1, 2, -12, 2, 1, 2, 1}, 1, 0},             // Edges
    {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, kLargest},        // Max
    {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, kSmallest},       // Min
    {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, kFartherExtreme}, // Speckle
    {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, kMedian},         // Despeckle
};

std::uint8_t ClampChannel(int value)
{
    // The clamp must come before the cast, which alone would wrap 300 to 44.
    return std::uint8_t(std::clamp(value, 0, 255));
}

std::uint8_t RoundChannel(double value)
{
    return ClampChannel(RoundToInt(value));
}

} // namespace

// Each target pixel takes either one source pixel or, when smooth, the average of the source area
// it covers, weighted by overlap. Alpha is averaged like the colours and does not weight them.
void ResamplePixels(const RGB8* source, int sourceWidth, int sourceHeight, RGB8* target, int targetWidth,
                    int targetHeight, bool smooth)
{
    if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0)
        return;
    if (sourceWidth == targetWidth && sourceHeight == targetHeight) {
        if (source != target)
            std::copy_n(source, qsizetype(sourceWidth) * sourceHeight, target);
        return;
    }
    // In place only while the picture does not grow: each target row then lies at or before the rows it reads.
    if (source == target && (targetWidth > sourceWidth || targetHeight > sourceHeight))
        return;
    // Source pixels per target pixel: 1.5 when 6 columns become 4, 0.25 when 2 become 8.
    const double sx = double(sourceWidth) / targetWidth;
    const double sy = double(sourceHeight) / targetHeight;
    // The span of the last row or column ends at the picture's edge, and rounding in the doubles
    // can carry it slightly past, so indexes are held to the last row and column.
    const auto at = [&](int row, int column) {
        return source[qsizetype(std::min(row, sourceHeight - 1)) * sourceWidth + std::min(column, sourceWidth - 1)];
    };
    if (!smooth) {
        for (int i = 0; i < targetHeight; ++i) {
            // Rounding can reach one past the end when enlarging: from 2 rows to 8, row 7 gives
            // 1.75, which rounds to 2 and is held to 1.
            const int row = std::min(RoundToInt(i * sy), sourceHeight - 1);
            for (int j = 0; j < targetWidth; ++j)
                target[qsizetype(i) * targetWidth + j] = at(row, std::min(RoundToInt(j * sx), sourceWidth - 1));
        }
        return;
    }
    // How much of source cell k the span from v0 to v1 covers, where k0 and k1 are the cells
    // holding its ends. Going from 6 to 4, target 1 spans 1.5 to 3: cell 1 gets 0.5, cell 2 gets 1
    // and cell 3 gets 0.
    const auto weight = [](int k, int k0, int k1, double v0, double v1) {
        if (k > k0 && k < k1)
            return 1.0;
        double w = 0;
        if (k == k0)
            w += 1 - (v0 - k0);
        if (k == k1)
            w += v1 - k1;
        // If the span lies inside one cell, both ends add up to 1 plus its length, such as 1.25
        // for 0.25 to 0.5. That cell is then the only one on its axis, so the factor cancels in
        // the division by total.
        return w;
    };
    for (int i = 0; i < targetHeight; ++i) {
        const double y0 = sy * i;
        const double y1 = y0 + sy;
        const int ky0 = int(y0);
        const int ky1 = int(y1);
        for (int j = 0; j < targetWidth; ++j) {
            const double x0 = sx * j;
            const double x1 = x0 + sx;
            const int kx0 = int(x0);
            const int kx1 = int(x1);
            double sums[4] = {};
            double total = 0;
            for (int k = ky0; k <= ky1; ++k) {
                const double wy = weight(k, ky0, ky1, y0, y1);
                for (int l = kx0; l <= kx1; ++l) {
                    // An end cell that the span only touches has weight 0 and is skipped; it may
                    // already lie outside the picture.
                    const double w = wy * weight(l, kx0, kx1, x0, x1);
                    if (w <= 0)
                        continue;
                    const RGB8 pixel = at(k, l);
                    sums[0] += w * pixel.blue;
                    sums[1] += w * pixel.green;
                    sums[2] += w * pixel.red;
                    sums[3] += w * pixel.alpha;
                    total += w;
                }
            }
            RGB8 result;
            if (total > 0)
                result = {RoundChannel(sums[0] / total), RoundChannel(sums[1] / total), RoundChannel(sums[2] / total),
                          RoundChannel(sums[3] / total)};
            target[qsizetype(i) * targetWidth + j] = result;
        }
    }
}

// Brings the array to the new size and updates width and height with it. Input that cannot be
// resampled still leaves a consistent state: either an array of the requested size without the old
// picture, or an empty one with both sizes 0.
void ResamplePixelArray(PixelArray& pixels, int& width, int& height, int newWidth, int newHeight, bool smooth)
{
    if (newWidth == width && newHeight == height)
        return;
    // The product is formed in 64 bits because two int sizes can overflow an int. The array length
    // is checked too, since ResamplePixels gets only a pointer and relies on the sizes.
    if (newWidth <= 0 || newHeight <= 0 || qint64(newWidth) * newHeight > CPixels::kMaxPixels ||
        pixels.size() < qsizetype(width) * height || width <= 0 || height <= 0) {
        pixels = PixelArray();
        width = std::max(0, newWidth);
        height = std::max(0, newHeight);
        // Tested again because a bad target size and a bad source both lead here, and only a bad
        // source leaves a target size worth allocating.
        if (width > 0 && height > 0 && qint64(width) * height <= CPixels::kMaxPixels)
            pixels.resize(qsizetype(width) * height);
        else
            width = height = 0;
        return;
    }
    // Both sides must shrink or stay for work in place; a picture that gets narrower but taller
    // goes through a second array.
    if (newWidth <= width && newHeight <= height) {
        // Both arguments come from data(), so they are the same pointer even if the first call had
        // to detach the array. The array is cut only afterwards, as the old pixels are still being
        // read here.
        ResamplePixels(pixels.data(), width, height, pixels.data(), newWidth, newHeight, smooth);
        pixels.resize(qsizetype(newWidth) * newHeight);
    } else {
        PixelArray resized(qsizetype(newWidth) * newHeight);
        ResamplePixels(pixels.constData(), width, height, resized.data(), newWidth, newHeight, smooth);
        pixels = std::move(resized);
    }
    width = newWidth;
    height = newHeight;
}

void ScaleSize(int& width, int& height, double factor)
{
    // A factor of 1 leaves even sizes below 1 as they are; with another factor each side becomes
    // at least 1, so 5 × 3 at 0.1 gives 1 × 1.
    if (factor == 1)
        return;
    width = std::max(1, RoundToInt(width * factor));
    height = std::max(1, RoundToInt(height * factor));
}

void ScalePixelArray(PixelArray& pixels, int& width, int& height, double factor, bool smooth)
{
    // Negative factors are ignored, while 0 goes on and shrinks the picture to a single pixel.
    if (factor == 1 || factor < 0)
        return;
    // An empty picture counts as 1 × 1 here, so 0 × 0 at factor 4 asks for 4 × 4.
    // ResamplePixelArray still sees the old size of 0 and makes an array of that size without
    // reading a source.
    int newWidth = std::max(1, width);
    int newHeight = std::max(1, height);
    ScaleSize(newWidth, newHeight, factor);
    ResamplePixelArray(pixels, width, height, newWidth, newHeight, smooth);
}

// Margins that leave nothing keep one column or row, taken where the left or top margin ends but never past the
// picture.
void CropMargins(RGB8* pixels, int& width, int& height, int left, int top, int right, int bottom)
{
    // Negative margins count as 0; they do not widen the picture.
    left = std::max(0, left);
    top = std::max(0, top);
    right = std::max(0, right);
    bottom = std::max(0, bottom);
    if ((left == 0 && top == 0 && right == 0 && bottom == 0) || width <= 0 || height <= 0)
        return;
    // At least one column and row stay to the right of and below these margins. With width 10,
    // left 4 and right 8, the right margin is cut to 6, nothing remains, and column 4 is kept.
    left = std::min(left, width - 1);
    top = std::min(top, height - 1);
    const int newWidth = std::max(1, width - left - std::min(right, width - left));
    const int newHeight = std::max(1, height - top - std::min(bottom, height - top));
    // Rows are packed from the top down. Each one moves to the same or an earlier place, so the
    // forward copy never overwrites pixels that are still to be read.
    for (int i = 0; i < newHeight; ++i)
        std::copy_n(pixels + qsizetype(top + i) * width + left, newWidth, pixels + qsizetype(i) * newWidth);
    width = newWidth;
    height = newHeight;
}

void CropPixelArrayMargins(PixelArray& pixels, int& width, int& height, int left, int top, int right, int bottom)
{
    // Returns before data() is called, so a shared array is not copied when there is nothing to
    // cut.
    if (std::max(0, left) == 0 && std::max(0, top) == 0 && std::max(0, right) == 0 && std::max(0, bottom) == 0)
        return;
    if (pixels.size() < qsizetype(width) * height || width <= 0 || height <= 0)
        return;
    CropMargins(pixels.data(), width, height, left, top, right, bottom);
    // CropMargins has already changed width and height through its references, so this is the new,
    // smaller size.
    pixels.resize(qsizetype(width) * height);
}

void ClearPixelsOutsideRegion(PixelArray& pixels, int width, int height, const QRegion& region,
                              const CMatrix3& toRegion)
{
    pixels.detach();
    if (pixels.isEmpty())
        return;
    // The array may be shorter than width × height; index runs along with x and y and ends both
    // loops at the shorter of the two.
    const qsizetype count = std::min(pixels.size(), qsizetype(std::uint32_t(width)) * std::uint32_t(height));
    qsizetype index = 0;
    for (std::uint32_t y = 0; y < std::uint32_t(height) && index < count; ++y) {
        for (std::uint32_t x = 0; x < std::uint32_t(width) && index < count; ++x, ++index) {
            // The whole units that the square touches: a square smaller than a unit still meets the one it lies in.
            const CDoubleRect square = toRegion.TransformRect(CDoubleRect(x, y, x + 1.0, y + 1.0));
            // Rounding outwards gives the smallest box of whole units around the square, with
            // bottomRight just past its end.
            const QPoint topLeft(int(std::floor(square.Left())), int(std::floor(square.Top())));
            const QPoint bottomRight(int(std::ceil(square.Right())), int(std::ceil(square.Bottom())));
            // QRect takes its second corner as inclusive, hence the step back by one. A square
            // from 1.2 to 2.4 becomes 1 to 3 and covers units 1 and 2.
            if (!region.intersects(QRect(topLeft, bottomRight - QPoint(1, 1))))
                pixels[index] = {};
        }
    }
}

// Unlike CropMargins this can leave nothing: a start outside the picture or a size that is not
// positive sets both sizes to 0 and leaves the pixels untouched.
void CropRect(RGB8* pixels, int& width, int& height, int x, int y, int cropWidth, int cropHeight)
{
    if (x == 0 && y == 0 && cropWidth == width && cropHeight == height)
        return;
    if (x < 0 || y < 0 || x >= width || y >= height) {
        width = height = 0;
        return;
    }
    // The part past the right or bottom edge is dropped: 5 columns from column 7 of 10 become 3.
    cropWidth = std::min(cropWidth, width - x);
    cropHeight = std::min(cropHeight, height - y);
    if (cropWidth <= 0 || cropHeight <= 0) {
        width = height = 0;
        return;
    }
    for (int i = 0; i < cropHeight; ++i)
        std::copy_n(pixels + qsizetype(y + i) * width + x, cropWidth, pixels + qsizetype(i) * cropWidth);
    width = cropWidth;
    height = cropHeight;
}

// Takes a channel as a fraction from 0 to 1. Each step works on the result of the one before, so
// their order matters. Only the end is clamped: 1 with contrast 0.5 becomes 1.5, and brightness
// -0.5 then brings it to 0.75, not 0.5.
double AdjustLevel(double x, double brightness, double contrast, double midtones, bool invert)
{
    if (invert)
        x = 1 - x;
    if (midtones != 0) {
        // Two straight lines that keep 0 and 1 and move 0.5 to l. With midtones 0.5, l is 0.75, so
        // 0.25 becomes 0.375 and 0.75 becomes 0.875.
        const double l = 0.5 * (midtones + 1);
        x = x <= 0.5 ? 2 * x * l : l + (x - 0.5) * 2 * (1 - l);
    }
    if (contrast != 0) {
        // Slope around the middle grey: 0 at contrast -1, where everything turns to 0.5, and 2 at
        // 0.5. The lower bound on the divisor stops it at 256 and avoids a division by zero at
        // contrast 1.
        const double k = contrast < 0 ? 1 + contrast : 1 / std::max(1 - contrast, 1.0 / 256);
        x = 0.5 + (x - 0.5) * k;
    }
    if (brightness != 0)
        x = brightness > 0 ? x + brightness * (1 - x) : x * (1 + brightness);
    return std::clamp(x, 0.0, 1.0);
}

// Hue, saturation and lightness come first, then the levels on each channel. The channels stay
// doubles in between, so rounding happens once, at the end. Alpha is passed through.
RGB8 AdjustPixel(RGB8 pixel, const ColourAdjustment& a)
{
    double red = pixel.red;
    double green = pixel.green;
    double blue = pixel.blue;
    if (a.hueShift != 0 || a.saturation != 0 || a.lightness != 0) {
        Hsv hsv = RgbToHsv(red, green, blue);
        hsv.hue += a.hueShift;
        double s = hsv.saturation;
        const double g = a.saturation;
        // Greys have no usable hue, so they stay grey however far saturation is raised; otherwise
        // a trace of colour would be blown up.
        if (s < 1.0 / 256)
            s = 0;
        else if (g > 255.0 / 256)
            s = 1;
        else if (g > 0)
            s = s / (1 - g);
        else
            s = s * (1 + g);
        double v = hsv.value;
        v = a.lightness > 0 ? v + a.lightness * (1 - v) : (1 + a.lightness) * v;
        // Adding 360 before fmod turns negative sums down to -360 into proper angles: hue 20
        // shifted by -50 gives 330.
        const Rgb rgb = HsvToRgb(std::fmod(hsv.hue + 360, 360), std::clamp(s, 0.0, 1.0), std::clamp(v, 0.0, 1.0));
        red = rgb.red;
        green = rgb.green;
        blue = rgb.blue;
    }
    if (a.brightness != 0 || a.contrast != 0 || a.midtones != 0 || a.invert) {
        const auto level = [&a](double channel) {
            return AdjustLevel(channel / 255, a.brightness, a.contrast, a.midtones, a.invert) * 255;
        };
        red = level(red);
        green = level(green);
        blue = level(blue);
    }
    return {RoundChannel(blue), RoundChannel(green), RoundChannel(red), pixel.alpha};
}

void AdjustColours(RGB8* pixels, qsizetype count, const ColourAdjustment& adjustment)
{
    // Skips the loop altogether, so neutral settings leave the pixels exactly as they were.
    if (adjustment.IsNeutral())
        return;
    for (qsizetype i = 0; i < count; ++i)
        pixels[i] = AdjustPixel(pixels[i], adjustment);
}

// Applies a 3 × 3 filter to red, green and blue and mixes the result with the old value by
// strength; alpha stays. The source is first copied to a grid with a border of one cell, so that
// pixels can be overwritten while their neighbours still need the old values.
void ApplyFilter(RGB8* pixels, int width, int height, double strength, int filter)
{
    if (filter == 0 || strength == 0 || width <= 0 || height <= 0)
        return;
    // Numbers outside the table fall back to its ends: negative ones to the first filter, too
    // large ones to the last.
    const FilterEntry& entry = kFilters[std::clamp(filter, 1, kPixelFilterCount) - 1];
    const int gridWidth = width + 2;
    std::vector<int> grid(std::size_t(gridWidth) * (height + 2) * 3);
    const auto cell = [&](int x, int y, int channel) -> int& {
        return grid[(std::size_t(y) * gridWidth + x) * 3 + channel];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const RGB8 pixel = pixels[qsizetype(y) * width + x];
            cell(x + 1, y + 1, 0) = pixel.red;
            cell(x + 1, y + 1, 1) = pixel.green;
            cell(x + 1, y + 1, 2) = pixel.blue;
        }
    }
    // The border repeats the edge pixels, so the kernel needs no special case there. The side
    // columns must be filled first, because the rows below run over the full grid width and take
    // their corners from them.
    for (int y = 1; y <= height; ++y) {
        for (int c = 0; c < 3; ++c) {
            cell(0, y, c) = cell(1, y, c);
            cell(width + 1, y, c) = cell(width, y, c);
        }
    }
    for (int x = 0; x < gridWidth; ++x) {
        for (int c = 0; c < 3; ++c) {
            cell(x, 0, c) = cell(x, 1, c);
            cell(x, height + 1, c) = cell(x, height, c);
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            RGB8& pixel = pixels[qsizetype(y) * width + x];
            std::uint8_t* channels[3] = {&pixel.red, &pixel.green, &pixel.blue};
            for (int c = 0; c < 3; ++c) {
                int products[9];
                int sum = 0;
                for (int k = 0; k < 9; ++k) {
                    const int weight = entry.kernel[k];
                    // The grid is shifted by one, so k = 0 is the upper left neighbour and k = 4
                    // the pixel itself.
                    products[k] = weight == 0 ? 0 : weight * cell(x + k % 3, y + k / 3, c);
                    sum += products[k];
                }
                int result = 0;
                if (entry.divisor != 0) {
                    // Half the divisor is added to round a positive sum: for Soften, 1002 gives
                    // 1008 / 12 = 84. Offsets can take the result outside 0 to 255, which is left
                    // until after the mix.
                    result = (sum + entry.divisor / 2) / entry.divisor + entry.offsetOrMode;
                } else {
                    std::sort(std::begin(products), std::end(products));
                    const int smallest = products[0];
                    const int largest = products[8];
                    switch (entry.offsetOrMode) {
                    case kLargest: result = largest; break;
                    case kSmallest: result = smallest; break;
                    // Takes the extreme that lies farther from the rounded mean, and the smallest
                    // on a tie. Eight samples of 10 and one of 100 have mean 20, so 100 wins by 80
                    // to 10.
                    case kFartherExtreme: {
                        const int mean = (sum + 4) / 9;
                        result = largest - mean > mean - smallest ? largest : smallest;
                        break;
                    }
                    default: result = products[4]; break;
                    }
                }
                // The filter result is mixed before it is clamped: 300 over 200 at strength 0.5
                // gives 250, where clamping first would give about 228.
                const double before = *channels[c];
                *channels[c] = RoundChannel(before * (1 - strength) + result * strength);
            }
        }
    }
}

RGB8 ApplyChromaKey(RGB8 pixel, bool on, std::uint32_t key)
{
    if (!on)
        return pixel;
    const int tolerance = 255 - int(key >> 24);
    const int db = pixel.blue - int(key & 0xFF);
    const int dg = pixel.green - int(key >> 8 & 0xFF);
    const int dr = pixel.red - int(key >> 16 & 0xFF);
    // Compares squared distances, with the limit reached when all three channels differ by the
    // tolerance. At 10 the limit is 300: a difference of 17 in one channel (289) is keyed, 18
    // (324) is not. Tolerance 0 keys only the exact colour. The colour itself is kept.
    if (3 * tolerance * tolerance >= db * db + dr * dr + dg * dg)
        pixel.alpha = 0;
    return pixel;
}

void ApplyChromaKeyAll(RGB8* pixels, qsizetype count, bool on, std::uint32_t key)
{
    if (!on)
        return;
    for (qsizetype i = 0; i < count; ++i)
        pixels[i] = ApplyChromaKey(pixels[i], on, key);
}

RGB8 ReduceChannelBits(RGB8 pixel, int bits)
{
    if (bits < 1 || bits > 7)
        return pixel;
    const auto reduce = [bits](std::uint8_t v) {
        // Rounds to the nearest step of the kept bits, then shifts back. With 5 bits, 100 becomes
        // 13 and returns as 104; 255 rounds up to 32, which returns as 256 and needs the clamp.
        int reduced = (v + (1 << (7 - bits))) >> (8 - bits);
        if (reduced != 0)
            reduced = (reduced << (8 - bits)) | (15 >> bits);
        return ClampChannel(reduced);
    };
    return {reduce(pixel.blue), reduce(pixel.green), reduce(pixel.red), pixel.alpha};
}

void ReduceChannelBitsAll(RGB8* pixels, qsizetype count, int bits)
{
    if (bits < 1 || bits > 7)
        return;
    for (qsizetype i = 0; i < count; ++i)
        pixels[i] = ReduceChannelBits(pixels[i], bits);
}

RGB8 PremultiplyPixel(RGB8 pixel)
{
    if (pixel.alpha == 255)
        return pixel;
    if (pixel.alpha == 0)
        return {0, 0, 0, 0};
    // With alpha + 1 the division by 255 becomes a shift by 8: alpha 127 turns 200 into 100. No
    // channel ends up above alpha.
    const int factor = pixel.alpha + 1;
    return {std::uint8_t(factor * pixel.blue >> 8), std::uint8_t(factor * pixel.green >> 8),
            std::uint8_t(factor * pixel.red >> 8), pixel.alpha};
}

void PremultiplyAll(RGB8* pixels, qsizetype count, bool* anyAlpha)
{
    bool found = false;
    for (qsizetype i = 0; i < count; ++i) {
        found |= pixels[i].alpha != 255;
        pixels[i] = PremultiplyPixel(pixels[i]);
    }
    if (anyAlpha)
        *anyAlpha = found;
}

RGB8 UnpremultiplyPixel(RGB8 pixel)
{
    // At alpha 0 the colour cannot be recovered, and at 255 it was never scaled.
    if (pixel.alpha == 0 || pixel.alpha == 255)
        return pixel;
    const auto undo = [alpha = pixel.alpha](std::uint8_t c) {
        // Divides rounding up, so that PremultiplyPixel gives the same value back. At alpha 99, 30
        // becomes 77, and 100 × 77 >> 8 is 30 again; rounding down to 76 would return 29. The
        // limit of 255 catches channels larger than alpha allows.
        return std::uint8_t(std::min(255, (c * 256 + alpha) / (alpha + 1)));
    };
    return {undo(pixel.blue), undo(pixel.green), undo(pixel.red), pixel.alpha};
}

void UnpremultiplyAll(RGB8* pixels, qsizetype count, bool* anyChanged)
{
    bool changed = false;
    for (qsizetype i = 0; i < count; ++i) {
        const RGB8 before = pixels[i];
        pixels[i] = UnpremultiplyPixel(before);
        // Compares the pixels rather than their alpha, so half transparent black does not count as
        // changed.
        changed |= pixels[i] != before;
    }
    if (anyChanged)
        *anyChanged = changed;
}

void ReducePalette(RGB8* pixels, qsizetype count, int colours)
{
    if (colours <= 0 || count <= 0)
        return;
    // The tree is asked for at least 6 colours, even when fewer are wanted.
    CHextree tree(std::max(colours, 6), CHextree::kMaxDepth);
    for (qsizetype i = 0; i < count; ++i)
        tree.AddColour(pixels[i].red, pixels[i].green, pixels[i].blue, pixels[i].alpha);
    // Taken only after all pixels are in the tree; the second pass then maps each pixel to its
    // palette entry.
    const std::vector<std::uint32_t> palette = tree.GetPalette();
    for (qsizetype i = 0; i < count; ++i) {
        const int index = tree.FindIndex(pixels[i].red, pixels[i].green, pixels[i].blue, pixels[i].alpha);
        // A pixel without a valid entry keeps its colour. Otherwise the entry replaces alpha as
        // well.
        if (index >= 0 && std::size_t(index) < palette.size())
            pixels[i] = RGB8::FromArgb(palette[std::size_t(index)]);
    }
}

QRect FitPictureRect(int width, int height, const QRect& rect, bool keepAspect)
{
    if (!keepAspect || width <= 0 || height <= 0)
        return rect;
    int drawnWidth = rect.width();
    // Tries the full width first and falls back to the full height if that is too tall. In a 100 ×
    // 100 rectangle, 400 × 200 becomes 100 × 50 and 200 × 400 becomes 50 × 100.
    int drawnHeight = RoundToInt(double(rect.width()) * height / width);
    if (drawnHeight > rect.height()) {
        drawnHeight = rect.height();
        drawnWidth = RoundToInt(double(rect.height()) * width / height);
    }
    // QRect::center() works from the inclusive right edge and would give 49 instead of 50 for a
    // width of 100 from 0.
    const QPoint centre(rect.left() + rect.width() / 2, rect.top() + rect.height() / 2);
    return {centre.x() - drawnWidth / 2, centre.y() - drawnHeight / 2, drawnWidth, drawnHeight};
}

bool DrawPixels(const RGB8* pixels, int width, int height, QPainter& painter, const QRect& rect, bool keepAspect,
                bool halftone, bool tilePreview)
{
    if (!pixels || width <= 0 || height <= 0 || rect.isEmpty())
        return false;
    const QRect drawn = FitPictureRect(width, height, rect, keepAspect);
    // This format has no alpha, so transparency is mixed with the checkerboard here and not by the
    // painter.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int fromBottom = height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const RGB8 pixel = pixels[qsizetype(y) * width + x];
            if (pixel.alpha == 255) {
                line[x] = pixel.Argb();
                continue;
            }
            // Squares of 4 × 4 picture pixels, counted from the bottom left and shifted by 2, so
            // the first square in each direction shows only 2 pixels. The board belongs to the
            // picture and is scaled with it.
            const int background = (((x - 2) >> 2) & 1) != (((fromBottom - 2) >> 2) & 1) ? 192 : 255;
            const double a = pixel.alpha / 255.0;
            const auto blend = [&](int channel) {
                return int(std::min(255.0, 0.5 + (1 - a) * background + a * channel));
            };
            line[x] = qRgb(blend(pixel.red), blend(pixel.green), blend(pixel.blue));
        }
    }
    // Paired with restore() below, so the hint and the clip do not stay on the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, halftone);
    // Intersecting keeps a clip the caller has set. The tiles below reach past the rectangle and
    // rely on this clip.
    painter.setClipRect(rect, Qt::IntersectClip);
    if (!tilePreview) {
        painter.drawImage(drawn, image);
    } else {
        // Nine adjoining tiles at three quarters of the size, with the middle one centred. For a
        // width of 120 from 0, tiles are 90 wide and start at -75, 15 and 105, which leaves 15 of
        // a neighbour visible on each side.
        const int tileWidth = drawn.width() * 3 / 4;
        const int tileHeight = drawn.height() * 3 / 4;
        const int left = drawn.left() + tileWidth / 6 - tileWidth;
        const int top = drawn.top() + tileHeight / 6 - tileHeight;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                painter.drawImage(QRect(left + column * tileWidth, top + row * tileHeight, tileWidth, tileHeight),
                                  image);
        }
    }
    painter.restore();
    return true;
}

} // namespace zanvo
