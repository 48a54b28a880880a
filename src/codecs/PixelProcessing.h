#pragma once

#include "codecs/Pixels.h"

#include <QString>

#include <cstdint>

class QPainter;
class QRegion;

namespace zanvo {

class CMatrix3;

// Pixel arrays here are width × height RGB8 pixels, top row first. The forms that take a PixelArray make it
// private before they change it.

// The 3 × 3 filters of a bitmap, numbered from 1; 0 is none.
enum class PixelFilter { None, Soften, Sharpen, Engrave, Emboss, Edges, Max, Min, Speckle, Despeckle };
constexpr int kPixelFilterCount = 9;

// The colour adjustments of a bitmap, as fractions (per cent / 100) and the hue shift in degrees.
struct ColourAdjustment {
    double brightness = 0;
    double contrast = 0;
    double midtones = 0;
    bool invert = false;
    double hueShift = 0;
    double saturation = 0;
    double lightness = 0;

    bool IsNeutral() const
    {
        return brightness == 0 && contrast == 0 && midtones == 0 && !invert && hueShift == 0 && saturation == 0 &&
               lightness == 0;
    }
};

// Sizes and resampling
void ResamplePixels(const RGB8* source, int sourceWidth, int sourceHeight, RGB8* target, int targetWidth,
                    int targetHeight, bool smooth);
void ResamplePixelArray(PixelArray& pixels, int& width, int& height, int newWidth, int newHeight, bool smooth);
void ScaleSize(int& width, int& height, double factor);
void ScalePixelArray(PixelArray& pixels, int& width, int& height, double factor, bool smooth);
void CropMargins(RGB8* pixels, int& width, int& height, int left, int top, int right, int bottom);
void CropPixelArrayMargins(PixelArray& pixels, int& width, int& height, int left, int top, int right, int bottom);
void CropRect(RGB8* pixels, int& width, int& height, int x, int y, int cropWidth, int cropHeight);

// Colours
double AdjustLevel(double value, double brightness, double contrast, double midtones, bool invert);
RGB8 AdjustPixel(RGB8 pixel, const ColourAdjustment& adjustment);
void AdjustColours(RGB8* pixels, qsizetype count, const ColourAdjustment& adjustment);
void ApplyFilter(RGB8* pixels, int width, int height, double strength, int filter);
// The key is 0xTTRRGGBB with TT = 255 − tolerance.
RGB8 ApplyChromaKey(RGB8 pixel, bool on, std::uint32_t key);
void ApplyChromaKeyAll(RGB8* pixels, qsizetype count, bool on, std::uint32_t key);
RGB8 ReduceChannelBits(RGB8 pixel, int bits);
void ReduceChannelBitsAll(RGB8* pixels, qsizetype count, int bits);
RGB8 PremultiplyPixel(RGB8 pixel);
// `anyAlpha` tells whether some alpha was below 255.
void PremultiplyAll(RGB8* pixels, qsizetype count, bool* anyAlpha);
RGB8 UnpremultiplyPixel(RGB8 pixel);
// `anyChanged` tells whether some pixel changed.
void UnpremultiplyAll(RGB8* pixels, qsizetype count, bool* anyChanged);
void ReducePalette(RGB8* pixels, qsizetype count, int colours);
// Makes every pixel transparent whose square has no part in the region. The matrix takes the pixels' own
// coordinates, in which the pixel of column x and row y covers (x, y) to (x + 1, y + 1), into the region's.
void ClearPixelsOutsideRegion(PixelArray& pixels, int width, int height, const QRegion& region,
                              const CMatrix3& toRegion);

// Draws over a checkerboard that shows transparency; false when nothing was drawn.
bool DrawPixels(const RGB8* pixels, int width, int height, QPainter& painter, const QRect& rect, bool keepAspect,
                bool halftone, bool tilePreview);
// Where DrawPixels puts the picture in the rectangle.
QRect FitPictureRect(int width, int height, const QRect& rect, bool keepAspect);

} // namespace zanvo
