/*
 * Turns premultiplied pixels into the payload of a bitmap tag and into the bytes that a preview is
 * drawn from. ChooseSwfEncoding builds a candidate in the forms the request allows and keeps the
 * smallest. The indexed and 15-bit forms pad their rows to four bytes, and PreviewImage reads them
 * back through the same RowBytes, so encoding and drawing have to change together. The rest
 * converts between pixel arrays, byte orders and zlib streams, and tells of failure by an empty
 * result or false.
 */
#include "codecs/SwfBitmapEncoding.h"

#include "codecs/Hextree.h"
#include "codecs/JpegCodec.h"
#include "platform/Compression.h"

#include <QImage>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace zanvo {

namespace {

QByteArray PixelBytes(const PixelArray& pixels)
{
    return QByteArray(reinterpret_cast<const char*>(pixels.constData()), pixels.size() * 4);
}

int RowBytes(int width, int bytesPerPixel)
{
    // Rounds up to a multiple of four: 5 one-byte pixels take 8 bytes, and 3 two-byte pixels also
    // take 8.
    return (width * bytesPerPixel + 3) / 4 * 4;
}

RGB8 IndexedColour(RGB8 pixel)
{
    // Transparent pixels may still differ in their colour bytes; folding them into one value keeps
    // them from using up several palette entries.
    return pixel.alpha == 0 ? RGB8{} : pixel;
}

SwfEncoding EncodeJpegCandidate(const PixelArray& pixels, int width, int height, const SwfEncodingRequest& request)
{
    SwfEncoding result;
    result.format = SwfBitmapFormat::Jpeg;
    const QByteArray alpha = ExtractAlphaPlane(pixels.constData(), pixels.size());
    result.encoded = EncodeJpeg(pixels, width, height, request.quality);
    if (result.encoded.isEmpty())
        return result;
    if (request.hasAlpha)
        result.alpha = CompressBytes(alpha);
    // The preview is decoded from the new JPEG so that it shows the loss. A failed decode or
    // another size leaves it empty, but the candidate still counts, since its payload is there.
    PixelArray decoded;
    int decodedWidth = 0;
    int decodedHeight = 0;
    if (DecodeJpeg(decoded, decodedWidth, decodedHeight, result.encoded, nullptr, nullptr) && decodedWidth == width &&
        decodedHeight == height)
        result.preview = PixelsToBytes(decoded, alpha);
    return result;
}

SwfEncoding EncodeSourceJpeg(const PixelArray& pixels, const SwfEncodingRequest& request)
{
    SwfEncoding result;
    result.format = SwfBitmapFormat::SourceJpeg;
    result.encoded = request.sourceJpeg;
    if (request.hasAlpha)
        result.alpha = CompressBytes(ExtractAlphaPlane(pixels.constData(), pixels.size()));
    result.preview = PixelBytes(pixels);
    return result;
}

SwfEncoding EncodeIndexed(const PixelArray& pixels, int width, int height, bool hasAlpha)
{
    SwfEncoding result;
    result.format = SwfBitmapFormat::Indexed;
    const QByteArray indices = BuildIndexedImage(pixels.constData(), width, height, result.colourTable);
    QByteArray data;
    // The table goes in front of the indices and is compressed with them as one stream. An opaque
    // 2 x 2 image of two colours gives 6 table bytes and two rows of 4, 14 in total.
    for (int i = 0; i < result.colourTable.count; ++i) {
        const RGB8 entry = RGB8::FromArgb(result.colourTable.entries[std::size_t(i)]);
        data.append(char(entry.red));
        data.append(char(entry.green));
        data.append(char(entry.blue));
        if (hasAlpha)
            data.append(char(entry.alpha));
    }
    data.append(indices);
    result.encoded = CompressBytes(data);
    result.preview = indices;
    return result;
}

SwfEncoding EncodeRgb15(const PixelArray& pixels, int width, int height)
{
    SwfEncoding result;
    result.format = SwfBitmapFormat::Rgb15;
    const int rowBytes = RowBytes(width, 2);
    QByteArray words(qsizetype(rowBytes) * height, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const RGB8 pixel = pixels[qsizetype(y) * width + x];
            // Five bits a channel with red on top; the lower three bits are lost. Pure red 255
            // becomes 31 << 10, or 0x7C00.
            const std::uint16_t word =
                std::uint16_t((pixel.red >> 3) << 10 | (pixel.green >> 3) << 5 | pixel.blue >> 3);
            std::memcpy(words.data() + qsizetype(y) * rowBytes + 2 * x, &word, 2);
        }
    }
    // The payload needs the high byte first, while the preview keeps the words in the order in
    // which PreviewImage loads them.
    result.encoded = CompressBytes(SwapWordBytes(words));
    result.preview = words;
    return result;
}

SwfEncoding EncodeRgb32(const PixelArray& pixels)
{
    SwfEncoding result;
    result.format = SwfBitmapFormat::Rgb32;
    result.encoded = CompressBytes(PixelsToArgbBytes(pixels));
    result.preview = PixelBytes(pixels);
    return result;
}

qsizetype TotalSize(const SwfEncoding& encoding)
{
    // A JPEG's alpha plane is stored beside its payload, so it has to count in the comparison; the
    // other forms leave it empty.
    return encoding.encoded.size() + encoding.alpha.size();
}

} // namespace

SwfEncoding ChooseSwfEncoding(const PixelArray& pixels, int width, int height, const SwfEncodingRequest& request)
{
    SwfEncoding choice;
    if (width <= 0 || height <= 0 || pixels.size() < qsizetype(width) * height)
        return choice;
    const int requested = ResolveLosslessFormat(request.requested, request.hasAlpha);
    const bool automatic = requested == kAutomaticEncoding;
    const qsizetype count = qsizetype(width) * height;
    const bool hasSourceJpeg = request.sourcePixels && !request.sourceJpeg.isEmpty();

    const auto consider = [&choice](SwfEncoding candidate) {
        if (candidate.encoded.isEmpty())
            return;
        // The first usable candidate is taken whatever its size. After that the strict comparison
        // lets the earlier one win a tie, so the order of the calls below matters.
        if (choice.format == SwfBitmapFormat::None || TotalSize(candidate) < TotalSize(choice))
            choice = std::move(candidate);
    };
    // In automatic mode a JPEG is tried when the quality is below 100, or when the bitmap came
    // from a JPEG whose bytes aren't at hand.
    if (requested == 0 || (automatic && request.quality < 100) ||
        (automatic && request.jpegSource && request.sourceJpeg.isEmpty()))
        consider(EncodeJpegCandidate(pixels, width, height, request));
    // The source bytes can be reused only while the pixels still match what was decoded from them;
    // otherwise they would show another picture. hasSourceJpeg is tested first because it guards
    // the pointer.
    if ((automatic || requested == 0) && hasSourceJpeg &&
        MatchesIgnoringTransparent(pixels, width, height, *request.sourcePixels, request.sourceWidth,
                                   request.sourceHeight))
        consider(EncodeSourceJpeg(pixels, request));
    // allowPalette admits this form even beyond 256 colours, where the palette can be an
    // approximation; without it, automatic mode needs an image that fits.
    if (requested == 3 || (automatic && (request.allowPalette || HasAtMost256Colours(pixels.constData(), count))))
        consider(EncodeIndexed(pixels, width, height, request.hasAlpha));
    if (!request.hasAlpha &&
        (requested == 4 || (automatic && (request.allowRgb15 || IsExactRgb15(pixels.constData(), count)))))
        consider(EncodeRgb15(pixels, width, height));
    // Automatic mode includes this lossless form unconditionally, so a lossy candidate is kept
    // only if it is no larger.
    if (requested == 5 || automatic || (request.hasAlpha && requested == 4))
        consider(EncodeRgb32(pixels));
    return choice;
}

int ResolveLosslessFormat(int requested, bool hasAlpha)
{
    // A 15-bit word has no place for alpha, so form 4 gives way to the 32-bit form 5. Other values
    // pass through, the automatic one included.
    return requested == 4 && hasAlpha ? 5 : requested;
}

bool HasAtMost256Colours(const RGB8* pixels, qsizetype count)
{
    std::unordered_set<std::uint32_t> colours;
    for (qsizetype i = 0; i < count; ++i) {
        colours.insert(pixels[i].Argb());
        if (colours.size() > 256)
            return false;
    }
    return true;
}

bool IsExactRgb15(const RGB8* pixels, qsizetype count)
{
    // A channel survives if dropping its low three bits and widening it as PreviewImage does gives
    // it back: 15 becomes 1 and then 15 again. 7 passes this test but would come back as 0, so it
    // is excluded below.
    const auto fits = [](std::uint8_t channel) { return channel == 0 || (channel & 7) == 7; };
    return std::all_of(pixels, pixels + count, [&fits](RGB8 pixel) {
        return pixel.alpha == 255 && fits(pixel.red) && fits(pixel.green) && fits(pixel.blue) && pixel.red != 7 &&
               pixel.green != 7 && pixel.blue != 7;
    });
}

bool MatchesIgnoringTransparent(const PixelArray& pixels, int width, int height, const PixelArray& other,
                                int otherWidth, int otherHeight)
{
    if (width != otherWidth || height != otherHeight || pixels.size() != other.size())
        return false;
    for (qsizetype i = 0; i < pixels.size(); ++i) {
        const RGB8 a = pixels[i];
        const RGB8 b = other[i];
        // A pixel that is transparent on either side is skipped. Alpha values themselves aren't
        // compared: the same colour at 128 and at 255 still matches.
        if (a.alpha != 0 && b.alpha != 0 && (a.red != b.red || a.green != b.green || a.blue != b.blue))
            return false;
    }
    return true;
}

QByteArray ExtractAlphaPlane(const RGB8* pixels, qsizetype count)
{
    QByteArray plane(count, '\0');
    for (qsizetype i = 0; i < count; ++i)
        plane[i] = char(pixels[i].alpha);
    return plane;
}

void ApplyAlphaPlane(RGB8* pixels, qsizetype count, QByteArrayView alpha)
{
    // A plane that is too short leaves the remaining pixels as they were; extra bytes are ignored.
    const qsizetype covered = std::min(count, alpha.size());
    for (qsizetype i = 0; i < covered; ++i)
        pixels[i].alpha = std::uint8_t(alpha[i]);
}

void ApplyAlphaPlaneClamped(RGB8* pixels, qsizetype count, QByteArrayView alpha)
{
    const qsizetype covered = std::min(count, alpha.size());
    for (qsizetype i = 0; i < covered; ++i) {
        const std::uint8_t a = std::uint8_t(alpha[i]);
        RGB8& pixel = pixels[i];
        pixel = {std::min(pixel.blue, a), std::min(pixel.green, a), std::min(pixel.red, a), a};
    }
}

QByteArray PixelsToBytes(const PixelArray& pixels, QByteArrayView alpha)
{
    if (alpha.isEmpty())
        return PixelBytes(pixels);
    PixelArray copy = pixels;
    ApplyAlphaPlaneClamped(copy.data(), copy.size(), alpha);
    return PixelBytes(copy);
}

QByteArray CompressBytes(QByteArrayView data)
{
    // Room for twice the data is more than zlib can need, so a failure means zlib itself could not run.
    uLongf size = uLongf(2 * data.size() + 12);
    QByteArray stream(qsizetype(size), Qt::Uninitialized);
    // size goes in as the room available and comes back as the length written, which the resize
    // below relies on.
    if (compress2(reinterpret_cast<Bytef*>(stream.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  uLong(data.size()), kBestCompression) != Z_OK)
        return {};
    stream.resize(qsizetype(size));
    return stream;
}

QByteArray InflateBytesAtMost(QByteArrayView stream, qsizetype limit)
{
    return ZlibInflate(stream, limit).value_or(QByteArray());
}

bool InflateBytesExact(QByteArrayView stream, QByteArray& out, qsizetype size)
{
    std::optional<QByteArray> inflated = ZlibInflate(stream, size);
    // The limit stops longer data, and the size check also rejects shorter data. out is emptied so
    // that earlier contents can't pass for a result.
    if (!inflated || inflated->size() != size) {
        out.clear();
        return false;
    }
    out = std::move(*inflated);
    return true;
}

bool InflatePixels(QByteArrayView stream, PixelArray& pixels, qsizetype count)
{
    QByteArray bytes;
    if (count <= 0 || !InflateBytesExact(stream, bytes, count * 4)) {
        pixels = PixelArray();
        return false;
    }
    pixels.resize(count);
    std::memcpy(pixels.data(), bytes.constData(), std::size_t(bytes.size()));
    return true;
}

QByteArray SwapWordBytes(QByteArrayView bytes)
{
    QByteArray swapped(bytes.size() / 2 * 2, '\0');
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        swapped[i] = bytes[i + 1];
        swapped[i + 1] = bytes[i];
    }
    return swapped;
}

QByteArray PixelsToArgbBytes(const PixelArray& pixels)
{
    QByteArray bytes(pixels.size() * 4, '\0');
    char* out = bytes.data();
    for (const RGB8 pixel : pixels) {
        *out++ = char(pixel.alpha);
        *out++ = char(pixel.red);
        *out++ = char(pixel.green);
        *out++ = char(pixel.blue);
    }
    return bytes;
}

PixelArray ArgbBytesToPixels(QByteArrayView bytes)
{
    PixelArray pixels(bytes.size() / 4);
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (RGB8& pixel : pixels) {
        pixel = {in[3], in[2], in[1], in[0]};
        in += 4;
    }
    return pixels;
}

QByteArray BuildIndexedImage(const RGB8* pixels, int width, int height, SwfColourTable& table)
{
    table = SwfColourTable();
    const qsizetype count = qsizetype(width) * height;
    CHextree tree(256, CHextree::kMaxDepth);
    // This pass feeds the colours to the tree, and the later one looks them up. Both must go
    // through IndexedColour, or a transparent pixel could be looked up under a colour that was not
    // added.
    for (qsizetype i = 0; i < count; ++i) {
        const RGB8 pixel = IndexedColour(pixels[i]);
        tree.AddColour(pixel.red, pixel.green, pixel.blue, pixel.alpha);
    }
    const std::vector<std::uint32_t> palette = tree.GetPalette();
    table.count = int(std::min<std::size_t>(palette.size(), table.entries.size()));
    std::copy_n(palette.begin(), table.count, table.entries.begin());
    const int rowBytes = RowBytes(width, 1);
    QByteArray rows(qsizetype(rowBytes) * height, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const RGB8 pixel = IndexedColour(pixels[qsizetype(y) * width + x]);
            rows[qsizetype(y) * rowBytes + x] = char(tree.FindIndex(pixel.red, pixel.green, pixel.blue, pixel.alpha));
        }
    }
    return rows;
}

QImage PreviewImage(SwfBitmapFormat format, const QByteArray& preview, const SwfColourTable& table, int width,
                    int height)
{
    if (width <= 0 || height <= 0 || preview.isEmpty())
        return {};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(preview.constData());
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb = 0;
            if (format == SwfBitmapFormat::Indexed) {
                // A preview that is too short reads as index 0, and an index outside the table
                // becomes transparent.
                const qsizetype at = qsizetype(y) * RowBytes(width, 1) + x;
                const int index = at < preview.size() ? bytes[at] : 0;
                argb = index < table.count ? table.entries[std::size_t(index)] : 0;
            } else if (format == SwfBitmapFormat::Rgb15) {
                const qsizetype at = qsizetype(y) * RowBytes(width, 2) + 2 * x;
                std::uint16_t word = 0;
                if (at + 1 < preview.size())
                    std::memcpy(&word, bytes + at, 2);
                // Spreads five bits to eight so that both ends are kept: 0 stays 0, 1 becomes 15
                // and 31 becomes 255.
                const auto widen = [](int v) { return std::uint32_t(v << 3 | (v != 0 ? 7 : 0)); };
                argb = 0xFF000000u | widen(word >> 10 & 31) << 16 | widen(word >> 5 & 31) << 8 | widen(word & 31);
            } else {
                // The remaining forms hold whole pixels without row padding; a pixel whose bytes
                // are missing stays transparent.
                const qsizetype at = (qsizetype(y) * width + x) * 4;
                if (at + 3 < preview.size())
                    std::memcpy(&argb, bytes + at, 4);
            }
            line[x] = argb;
        }
    }
    return image;
}

} // namespace zanvo
