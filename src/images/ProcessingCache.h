#pragma once

#include "codecs/SwfBitmapEncoding.h"

#include <QString>

#include <optional>

namespace zanvo {

class CBitsObj;

// The settings of one use of a picture, as a bitmap character stores them.
struct BitmapSettings {
    bool transparentOn = false;
    std::uint32_t transparentColour = 0xFF000000; // 0xTTRRGGBB, TT = 255 − tolerance
    int contrast = 0;
    int brightness = 0;
    int midtones = 0;
    bool invert = false;
    int hue = 0;
    int lightness = 0;
    int saturation = 0;
    int filter = 0;
    int filterMix = 100;
    int paletteColours = 0;
    int channelBits = 8;
    int cropLeft = 0;
    int cropTop = 0;
    int cropRight = 0;
    int cropBottom = 0;
    int resolution = 100;
    bool allowPalette = false;
    bool allowRgb15 = false;
    int compression = 255;
    bool smoothing = false;

    bool operator==(const BitmapSettings&) const = default;
};

// What distinguishes the processed pixels of a picture. The as-exported preview is kept apart from the pixels
// that go into a movie, so that the one is never taken for the other.
struct ProcessingKey {
    enum class Use { Processed, ExportedPreview };

    const CBitsObj* pixelData = nullptr;
    int changeCount = 0;
    BitmapSettings settings;
    int quality = 100;
    int width = 0;
    int height = 0;
    Use use = Use::Processed;

    bool operator==(const ProcessingKey&) const = default;
};

struct ProcessedPixels {
    PixelArray pixels;
    std::optional<SwfEncoding> encoding;
    bool hasAlpha = false;
};

// The processed pixels and their encoding, per pixel data, settings, quality and size, so that equal uses of a
// picture are processed and encoded once. It holds a bounded number of entries, the least recently used going
// first.
namespace ProcessingCache {

ProcessedPixels* Find(const ProcessingKey& key);
ProcessedPixels& Store(const ProcessingKey& key, PixelArray pixels);
void RemoveEntriesOf(const CBitsObj* pixelData);
int EntryCount();

} // namespace ProcessingCache

} // namespace zanvo
