/*
 * Decodes the bitmap tags of a movie into pixels when they are first asked for. DecodeBitmap keeps
 * the result in the entry, and Decode picks the decoder by tag code. The decoders take their
 * reader by value, so reading does not move the entry's own position.
 */
#include "codecs/JpegDecoder.h"
#include "platform/Compression.h"
#include "player/movie/Movie.h"
#include "player/render/BitmapCore.h"
#include "player/render/Pixel.h"

#include <algorithm>

namespace zanvo {

namespace {

// Gives what could be inflated, up to maxSize, so a damaged stream can still yield the start of a
// picture.
QByteArray Inflate(std::span<const uint8_t> stream, qsizetype maxSize)
{
    return ZlibInflatePartial(QByteArrayView(stream.data(), std::ssize(stream)), maxSize).data;
}

std::span<uint32_t> WholePixels(SBitmapCore& bitmap)
{
    const std::span<uint8_t> bytes = bitmap.Pixels();
    return {reinterpret_cast<uint32_t*>(bytes.data()), bytes.size() / 4};
}

SBitmapCore DecodeLossless(SwfReader reader, bool withAlpha)
{
    constexpr qsizetype kMaxBytes = qsizetype(1) << 28;
    const auto format = BitmapFormat(reader.ReadU8());
    const int width = reader.ReadU16();
    const int height = reader.ReadU16();
    // The byte holds the number of colours less one, so 255 means 256. Formats above Indexed8 have
    // no such byte and no table.
    std::vector<uint32_t> colors(format <= BitmapFormat::Indexed8 ? reader.ReadU8() + 1u : 0u);
    // The table precedes the pixels in the same stream: 256 colours take 1024 bytes with alpha and
    // 768 without.
    const qsizetype size = std::ssize(colors) * (withAlpha ? 4 : 3) + qsizetype(RowBytes(format, width)) * height;
    const QByteArray inflated = size <= kMaxBytes ? Inflate(reader.Rest(), size) : QByteArray();

    SwfReader content(reinterpret_cast<const uint8_t*>(inflated.data()), 0, size_t(inflated.size()));
    for (uint32_t& color : colors) {
        const ColorQuad16 quad = content.ReadColor(withAlpha);
        color = LimitToAlpha(quad.ToPixel(), quad.alpha);
    }
    SBitmapCore bitmap;
    // With nothing left after the colour table there are no pixels to show, and the bitmap stays
    // empty.
    if (content.AtEnd() || !bitmap.CreateBitmap(format, width, height, colors))
        return bitmap;
    std::ranges::copy(content.ReadBytes(bitmap.Pixels().size()), bitmap.Pixels().begin());
    FixByteOrder(bitmap.Pixels(), format);
    if (format == BitmapFormat::Argb32) {
        // Without alpha the top byte of each pixel is overwritten as opaque, whatever the stream
        // held there.
        for (uint32_t& pixel : WholePixels(bitmap))
            pixel = withAlpha ? LimitToAlpha(pixel, pixel >> 24) : pixel | kOpaqueAlpha;
    }
    bitmap.SetHasAlpha(withAlpha);
    return bitmap;
}

SBitmapCore DecodeJpegWithAlpha(SwfReader reader)
{
    QImage image = DecodeMovieJpeg(reader.ReadBytes(reader.ReadU32()));
    if (image.isNull())
        return {};
    // Only relabels the pixels, without converting them, so that alpha can be written in place.
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    auto* pixel = reinterpret_cast<uint32_t*>(image.bits());
    // Inflating at most one byte per pixel keeps the pointer inside the image. Rows of 32-bit
    // pixels have no padding, so it can run across them. If fewer bytes come, the remaining pixels
    // stay as the JPEG gave them.
    for (const char alpha : Inflate(reader.Rest(), qsizetype(image.width()) * image.height())) {
        *pixel = LimitToAlpha(*pixel, uint8_t(alpha));
        ++pixel;
    }
    return SBitmapCore(image);
}

SBitmapCore Decode(const CharacterEntry& entry)
{
    switch (entry.tagCode) {
    case TagCode::DefineBits:
        // This tag relies on the JPEG tables that its movie holds separately; without them the
        // result is empty.
        return entry.movie->jpegTables ? SBitmapCore(DecodeMovieJpeg(entry.data.Rest(), *entry.movie->jpegTables))
                                       : SBitmapCore();
    case TagCode::DefineBitsJPEG2: return SBitmapCore(DecodeMovieJpeg(entry.data.Rest()));
    case TagCode::DefineBitsJPEG3: return DecodeJpegWithAlpha(entry.data);
    case TagCode::DefineBitsLossless: return DecodeLossless(entry.data, false);
    case TagCode::DefineBitsLossless2: return DecodeLossless(entry.data, true);
    default: return {};
    }
}

} // namespace

std::shared_ptr<const SBitmapCore> DecodeBitmap(CharacterEntry& entry)
{
    BitmapData* bitmap = entry.Get<BitmapData>();
    if (!bitmap)
        return nullptr;
    // A failed decoding is stored as well, as an empty bitmap, so it is not tried again.
    if (!bitmap->decoded)
        bitmap->decoded = std::make_shared<SBitmapCore>(Decode(entry));
    return bitmap->decoded;
}

} // namespace zanvo
