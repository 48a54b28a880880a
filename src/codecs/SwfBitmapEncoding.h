#pragma once

#include "codecs/Pixels.h"

#include <QByteArray>

#include <array>
#include <cstdint>

namespace zanvo {

// The forms in which a bitmap goes into a movie.
enum class SwfBitmapFormat : int {
    Jpeg = 0,       // re-encoded at the bitmap's quality
    SourceJpeg = 1, // the JPEG bytes of the source, unchanged
    Indexed = 3,    // a colour table and 8-bit indices
    Rgb15 = 4,
    Rgb32 = 5,
    None = 255,
};
constexpr int kAutomaticEncoding = 255;

// A colour table of at most 256 entries of 0xAARRGGBB; `count` is 0 for every form but the indexed one.
struct SwfColourTable {
    int count = 0;
    std::array<std::uint32_t, 256> entries{};
    bool operator==(const SwfColourTable&) const = default;
};

struct SwfEncodingRequest {
    bool hasAlpha = false;
    bool allowPalette = false;
    bool allowRgb15 = false;
    bool jpegSource = false;
    int requested = kAutomaticEncoding; // 0 JPEG, 3, 4 or 5 lossless, or automatic
    int quality = 100;
    const PixelArray* sourcePixels = nullptr; // the pixels as decoded, beside the source's JPEG bytes
    int sourceWidth = 0;
    int sourceHeight = 0;
    QByteArray sourceJpeg;
};

struct SwfEncoding {
    SwfBitmapFormat format = SwfBitmapFormat::None;
    QByteArray preview; // what the movie shows: pixel bytes, index rows or 15-bit words
    SwfColourTable colourTable;
    QByteArray encoded; // the payload of the tag
    QByteArray alpha;   // the compressed alpha plane of a JPEG
};

// Encodes premultiplied pixels in every form that the request allows and keeps the smallest; format None when
// nothing was encoded.
SwfEncoding ChooseSwfEncoding(const PixelArray& pixels, int width, int height, const SwfEncodingRequest& request);
int ResolveLosslessFormat(int requested, bool hasAlpha);
bool HasAtMost256Colours(const RGB8* pixels, qsizetype count);
bool IsExactRgb15(const RGB8* pixels, qsizetype count);
bool MatchesIgnoringTransparent(const PixelArray& pixels, int width, int height, const PixelArray& other,
                                int otherWidth, int otherHeight);

QByteArray ExtractAlphaPlane(const RGB8* pixels, qsizetype count);
void ApplyAlphaPlane(RGB8* pixels, qsizetype count, QByteArrayView alpha);
// Also keeps each colour channel at most its alpha, so that the pixel is a valid premultiplied colour.
void ApplyAlphaPlaneClamped(RGB8* pixels, qsizetype count, QByteArrayView alpha);
QByteArray PixelsToBytes(const PixelArray& pixels, QByteArrayView alpha);

// zlib at level 9; empty on failure.
QByteArray CompressBytes(QByteArrayView data);
// Empty unless the stream inflates whole to at most `limit` bytes.
QByteArray InflateBytesAtMost(QByteArrayView stream, qsizetype limit);
bool InflateBytesExact(QByteArrayView stream, QByteArray& out, qsizetype size);
// Exactly `count` pixels of 4 bytes each, or the array released and false.
bool InflatePixels(QByteArrayView stream, PixelArray& pixels, qsizetype count);

// 16-bit little-endian words written high byte first, the count rounded down to even.
QByteArray SwapWordBytes(QByteArrayView bytes);
// Pixels as alpha, red, green, blue groups, and back.
QByteArray PixelsToArgbBytes(const PixelArray& pixels);
PixelArray ArgbBytesToPixels(QByteArrayView bytes);

// Index rows padded to 4 bytes, transparent pixels taken as transparent black.
QByteArray BuildIndexedImage(const RGB8* pixels, int width, int height, SwfColourTable& table);

// What a preview shows, as premultiplied ARGB32; null for a format without pixels.
QImage PreviewImage(SwfBitmapFormat format, const QByteArray& preview, const SwfColourTable& table, int width,
                    int height);

} // namespace zanvo
