/*
 * Turns raw pixel data (device-independent bitmaps, QImages, colour-mapped, 15, 24 and 32-bit
 * buffers, archives) into one array of 32-bit pixels, rows from the top down, and writes that
 * array back to archives and images. A loader first checks sizes and byte counts, sizes the array
 * through SetSize, fills it, and then records type name, source bits and source size for the
 * description texts. The 24-bit and opaque loaders build a temporary buffer and pass it to a more
 * general loader, whose source fields they may then correct. Storing keeps the compressed stream
 * together with a shared reference to the array it came from, so that an untouched picture is not
 * compressed twice.
 */
#include "codecs/Pixels.h"

#include "codecs/JpegCodec.h"
#include "codecs/PixelProcessing.h"
#include "codecs/SwfBitmapEncoding.h"
#include "geometry/Numbers.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace zanvo {

ZANVO_TEXT(IDS_PIXELS_SIZE, 7268, "Size");

namespace {

// Written in front of every stored picture. Load branches on it: from 2 on the source size, source
// bits and type name are present, and from 3 on a compressed stream is preceded by its raw byte
// count. A change to what Store writes needs a new number and a branch in Load.
constexpr int kStoreVersion = 3;
// In bytes, not pixels: 32 × 32 pixels make 4096 bytes and are compressed, 31 × 32 make 3968 and
// are written raw.
constexpr qint64 kCompressFrom = 4000;
constexpr int kHatchSide = 8;

// Copied rather than read through a cast pointer, since the bytes may start at any address.
std::uint32_t ReadU32(const std::uint8_t* bytes)
{
    std::uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

// Takes red first, while RGB8 lays out blue first; going through here keeps callers from swapping
// the two.
RGB8 OpaqueRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return {blue, green, red, 255};
}

// A 5-bit channel widened so that 31 becomes 255 and 0 stays 0.
std::uint8_t Widen5(int value)
{
    // The low three bits are set for any value but 0: 1 gives 15, 16 gives 135, 31 gives 255.
    return std::uint8_t(value << 3 | (value != 0 ? 7 : 0));
}

// Red is in bits 10 to 14, green in 5 to 9, blue in 0 to 4; bit 15 is ignored. 0x7C00 becomes pure
// red, 255, 0, 0.
RGB8 FromRgb15(std::uint16_t word)
{
    return OpaqueRgb(Widen5(word >> 10 & 31), Widen5(word >> 5 & 31), Widen5(word & 31));
}

// Rounds up to a multiple of 4: 5 becomes 8 and 8 stays 8. The argument is 64-bit so that twice an
// int width does not overflow.
qint64 PaddedRow(qint64 bytes)
{
    return (bytes + 3) / 4 * 4;
}

} // namespace

// Takes the first 40 bytes and ignores the rest. The values are not judged here, not even biSize;
// LoadDib checks the width, height and bit count before it uses them.
std::optional<BitmapInfoHeader> BitmapInfoHeader::Read(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kSize)
        return std::nullopt;
    BitmapInfoHeader header;
    const std::uint8_t* p = bytes.data();
    std::memcpy(&header.biSize, p, 4);
    std::memcpy(&header.biWidth, p + 4, 4);
    std::memcpy(&header.biHeight, p + 8, 4);
    std::memcpy(&header.biPlanes, p + 12, 2);
    std::memcpy(&header.biBitCount, p + 14, 2);
    std::memcpy(&header.biCompression, p + 16, 4);
    std::memcpy(&header.biSizeImage, p + 20, 4);
    std::memcpy(&header.biXPelsPerMeter, p + 24, 4);
    std::memcpy(&header.biYPelsPerMeter, p + 28, 4);
    std::memcpy(&header.biClrUsed, p + 32, 4);
    std::memcpy(&header.biClrImportant, p + 36, 4);
    return header;
}

QByteArray BitmapInfoHeader::ToBytes() const
{
    // The offsets below must mirror those in Read, or a header written here would not read back
    // the same.
    QByteArray bytes(kSize, '\0');
    char* out = bytes.data();
    qToLittleEndian<uint32_t>(biSize, out);
    qToLittleEndian<int32_t>(biWidth, out + 4);
    qToLittleEndian<int32_t>(biHeight, out + 8);
    qToLittleEndian<uint16_t>(biPlanes, out + 12);
    qToLittleEndian<uint16_t>(biBitCount, out + 14);
    qToLittleEndian<uint32_t>(biCompression, out + 16);
    qToLittleEndian<uint32_t>(biSizeImage, out + 20);
    qToLittleEndian<int32_t>(biXPelsPerMeter, out + 24);
    qToLittleEndian<int32_t>(biYPelsPerMeter, out + 28);
    qToLittleEndian<uint32_t>(biClrUsed, out + 32);
    qToLittleEndian<uint32_t>(biClrImportant, out + 36);
    return bytes;
}

QByteArray BmpFileHeader(std::uint32_t fileSize, std::uint32_t pixelsOffset)
{
    // Bytes 6 to 9 are reserved in the format and keep the zeros of this fill.
    QByteArray bytes(kBmpFileHeaderSize, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    qToLittleEndian<std::uint32_t>(fileSize, bytes.data() + 2);
    qToLittleEndian<std::uint32_t>(pixelsOffset, bytes.data() + 10);
    return bytes;
}

int BitmapInfoHeader::PaletteSize() const
{
    // A count given by the header wins over the one implied by the depth, but is capped at 256
    // entries, as much as an 8-bit index can reach. Without one, 4 bits give 16 entries and depths
    // above 8 give 0.
    if (biClrUsed != 0)
        return int(std::min<std::uint32_t>(biClrUsed, 256));
    return biBitCount <= 8 ? 1 << biBitCount : 0;
}

// A count that does not match an accepted size leaves width × height transparent black pixels
// instead of the given ones; a refused size leaves the store 0 × 0.
CPixels::CPixels(PixelArray pixels, int width, int height)
{
    if (SetSize(width, height) && pixels.size() == qsizetype(width) * height)
        m_pixels = std::move(pixels);
}

// The array is resized as one run, not row by row, so a changed width shifts what is already
// there: widening 2 × 2 to 3 × 2 moves the first pixel of the second row to the end of the first.
// The product is taken in 64 bits because two int sizes can overflow an int. A zero side still
// records the other one, so SetWidth(5) followed by SetHeight(4) on an empty store gives 5 × 4.
bool CPixels::SetSize(int width, int height)
{
    if (width < 0 || height < 0 || qint64(width) * height > kMaxPixels)
        return false;
    m_width = width;
    m_height = height;
    if (width == 0 || height == 0)
        m_pixels = PixelArray();
    else
        m_pixels.resize(qsizetype(width) * height);
    return true;
}

void CPixels::SetWidth(int width)
{
    SetSize(width, m_height);
}

void CPixels::SetHeight(int height)
{
    SetSize(m_width, height);
}

// Compares what is seen, alpha included; type name and source fields do not count.
bool CPixels::IsSame(const CPixels& other) const
{
    return m_width == other.m_width && m_height == other.m_height && m_pixels == other.m_pixels;
}

RGB8* CPixels::GetWritablePixels()
{
    // Writes through the pointer come later and must not reach the array kept with the stored bytes.
    m_stored.Forget();
    // data() detaches the array from other stores that share it. The pointer must not be written
    // through after this store has been copied or stored, as the array is then shared again and
    // the write would show in the copy or in the kept pixels, whose stream would no longer match.
    return m_pixels.isEmpty() ? nullptr : m_pixels.data();
}

void CPixels::SetPixel(int row, int column, RGB8 value)
{
    // The kept pixels share this array, so writing while they hold it would make Qt copy the whole
    // picture. Dropping them first avoids that copy. It happens even when the position turns out
    // to be outside and nothing is written.
    m_stored.Forget();
    if (row >= 0 && row < m_height && column >= 0 && column < m_width)
        m_pixels[qsizetype(row) * m_width + column] = value;
}

// The kept stream is left alone: CompressedPixels compares array addresses, and the kept reference
// prevents its address from being given to a new array.
void CPixels::Reset()
{
    m_width = m_height = 0;
    m_sourceSize = m_sourceBits = 0;
    m_typeName.clear();
    m_pixels = PixelArray();
}

void CPixels::GetData(PixelArray& pixels, int& width, int& height) const
{
    pixels = m_pixels;
    width = m_width;
    height = m_height;
}

void CPixels::SetData(const PixelArray& pixels, int width, int height)
{
    SetPixels(pixels, width, height);
}

bool CPixels::SetPixels(std::span<const RGB8> pixels, int width, int height)
{
    // More pixels than needed are accepted and the surplus is ignored. SetSize comes last, so the
    // array is resized only once the count is known to suffice. Unlike the loaders, this keeps the
    // type name and source fields.
    if (width < 0 || height < 0 || qint64(pixels.size()) < qint64(width) * height || !SetSize(width, height)) {
        SetSize(0, 0);
        return false;
    }
    if (!m_pixels.isEmpty())
        std::copy_n(pixels.data(), m_pixels.size(), m_pixels.data());
    return true;
}

bool CPixels::LoadDib(const BitmapInfoHeader& header, std::span<const std::uint8_t> table,
                      std::span<const std::uint8_t> bits, const PixelArray* palette, const QRect* clip)
{
    Reset();
    const int bitCount = header.biBitCount;
    // Depths below 16 need colours from the table or the palette. The smallest 32-bit height is
    // refused because its absolute value does not fit an int.
    if ((table.empty() && !palette && bitCount < 16) || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biHeight == std::numeric_limits<std::int32_t>::min())
        return FailLoad();
    const int fullHeight = std::abs(header.biHeight);
    QRect area(0, 0, header.biWidth, fullHeight);
    // Intersecting with the bitmap's own area keeps every row and column read below within the
    // header's size, even for a clip that reaches outside. The pixel limit then applies to the
    // clipped size, so a part of a very large bitmap can be loaded.
    if (clip)
        area &= *clip;
    if (area.isEmpty() || !SetSize(area.width(), area.height()))
        return FailLoad();

    PixelArray colours;
    if (bitCount <= 8) {
        if (palette) {
            colours = *palette;
        } else {
            // The table may be shorter than the header claims; whole entries of 4 bytes are taken,
            // in the order blue, green, red, with the fourth ignored.
            const int count = std::min<qsizetype>(header.PaletteSize(), table.size() / 4);
            for (int i = 0; i < count; ++i)
                colours.append(OpaqueRgb(table[4 * i + 2], table[4 * i + 1], table[4 * i]));
        }
    }
    m_typeName = QStringLiteral("BMP");
    m_sourceBits = bitCount;
    // Added in 64 bits and capped, as both fields are 32-bit values from the source and the result
    // is an int.
    m_sourceSize = int(std::min<qint64>(qint64(header.biSizeImage) + header.biSize, INT_MAX));

    // Rows are padded to 4 bytes: 5 pixels of 24 bits take 15 bytes and are stored as 16.
    const qint64 rowBytes = header.RowBytes();
    // Divided rather than multiplied: a clip lets the header claim a size whose product overflows.
    if (rowBytes <= 0 || qint64(bits.size()) / rowBytes < fullHeight)
        return FailLoad();
    // The first mask is red. If it includes bit 15, red takes the top five bits and green has six,
    // which the pixel loop reduces to the 15-bit layout.
    const bool bitFields565 = bitCount == 16 && header.biCompression == BitmapInfoHeader::kBitFields &&
                              table.size() >= 4 && (ReadU32(table.data()) & 0x8000) != 0;
    // An index past the last colour gives transparent black instead of reading outside the list.
    const auto colourAt = [&colours](int index) { return index < colours.size() ? colours[index] : RGB8{}; };

    RGB8* out = m_pixels.data();
    for (int i = 0; i < m_height; ++i) {
        // A positive height means the last row is stored first. With 10 rows and a clip starting
        // at row 2, the first output row comes from stored row 7; for a negative height it comes
        // from stored row 2.
        const int sourceRow = header.biHeight > 0 ? fullHeight - area.top() - i - 1 : area.top() + i;
        const std::uint8_t* row = bits.data() + rowBytes * sourceRow;
        for (int j = 0; j < m_width; ++j) {
            const int x = area.left() + j;
            RGB8& pixel = *out++;
            switch (bitCount) {
            // The leftmost pixel is in the highest bit: x = 10 reads bit 5 of the second byte.
            case 1: pixel = colourAt(row[x / 8] >> (7 - x % 8) & 1); break;
            // Even columns are in the high half of the byte, odd ones in the low half.
            case 4: pixel = colourAt(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15); break;
            case 8: pixel = colourAt(row[x]); break;
            case 16: {
                std::uint16_t word = std::uint16_t(row[2 * x] | row[2 * x + 1] << 8);
                // Red and green move down one bit, which drops the lowest bit of green, and blue
                // stays in place: 0xFFFF becomes 0x7FFF.
                if (bitFields565)
                    word = std::uint16_t((word >> 1 & 0x7FE0) | (word & 0x1F));
                pixel = FromRgb15(word);
                break;
            }
            case 24: pixel = OpaqueRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
            // The fourth byte is not taken as alpha; the pixel becomes opaque.
            case 32: pixel = OpaqueRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]); break;
            // An unsupported depth shows up at the first pixel, after size and source fields are
            // set, so the store is reset again.
            default: return FailLoad();
            }
        }
    }
    return true;
}

bool CPixels::LoadBitmap(const QImage& image, const std::optional<std::pair<std::uint32_t, std::uint32_t>>& monochrome,
                         bool topLeftTransparent)
{
    Reset();
    if (image.isNull() || !SetSize(image.width(), image.height()))
        return FailLoad();
    // The two colours apply only to a picture of 1 bit per pixel; the index is read from the
    // original image, since the converted one holds colours instead of indices.
    const bool isMonochrome = image.depth() == 1 && monochrome;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < m_height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < m_width; ++x) {
            // The source's own alpha is overridden, so transparency can come only from the
            // monochrome colours or from the first pixel's colour below.
            RGB8 pixel = RGB8::FromArgb(line[x] | 0xFF000000u);
            if (isMonochrome)
                pixel = RGB8::FromArgb(image.pixelIndex(x, y) == 0 ? monochrome->first : monochrome->second);
            m_pixels[qsizetype(y) * m_width + x] = pixel;
        }
    }
    m_typeName = QStringLiteral("BMP");
    m_sourceBits = image.depth();
    m_sourceSize = int(std::min<qint64>(image.sizeInBytes(), INT_MAX));
    if (topLeftTransparent && !m_pixels.isEmpty()) {
        const RGB8 first = m_pixels.front();
        for (RGB8& pixel : m_pixels) {
            // Alpha is left out of the comparison, and matching pixels anywhere in the picture are
            // cleared, not just those connected to the corner. They keep their colour.
            if (pixel.blue == first.blue && pixel.green == first.green && pixel.red == first.red)
                pixel.alpha = 0;
        }
    }
    return true;
}

bool CPixels::MakeHatch(int kind, std::uint32_t lineColour, std::uint32_t backgroundColour)
{
    // The reset comes before the check, so a refused kind also leaves the store empty.
    Reset();
    if (kind < 0 || kind > 5)
        return false;
    SetSize(kHatchSide, kHatchSide);
    std::ranges::fill(m_pixels, RGB8::FromArgb(backgroundColour));
    const RGB8 line = RGB8::FromArgb(lineColour);
    // Kinds 4 and 5 combine two lines each. The straight lines of kind 4 meet at row 3, column 3
    // and colour 15 pixels; the diagonals of kind 5 never share a pixel on an even side and colour
    // 16.
    for (int i = 0; i < kHatchSide; ++i) {
        if (kind == 0 || kind == 4)
            SetPixel(3, i, line);
        if (kind == 1 || kind == 4)
            SetPixel(i, 3, line);
        if (kind == 2 || kind == 5)
            SetPixel(i, i, line);
        if (kind == 3 || kind == 5)
            SetPixel(i, kHatchSide - 1 - i, line);
    }
    m_typeName = QStringLiteral("BMP");
    m_sourceBits = 1;
    m_sourceSize = 16;
    return true;
}

// The table holds red, green, blue, alpha for each entry. An index at or beyond the count gives
// transparent black, and the padding at the end of a row is skipped.
bool CPixels::LoadIndexedRgba(std::span<const std::uint8_t> indices, int width, int height,
                              std::span<const std::uint8_t> table, int count, bool premultiplied)
{
    Reset();
    const qint64 rowBytes = PaddedRow(width);
    if (width <= 0 || height <= 0 || count < 0 || qint64(table.size()) < 4 * qint64(count) ||
        qint64(indices.size()) < rowBytes * height || !SetSize(width, height))
        return FailLoad();
    RGB8* out = m_pixels.data();
    bool partialAlpha = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int index = indices[rowBytes * y + x];
            RGB8 pixel;
            if (index < count) {
                const std::uint8_t* entry = table.data() + 4 * index;
                pixel = {entry[2], entry[1], entry[0], entry[3]};
            }
            partialAlpha |= pixel.alpha != 0 && pixel.alpha != 255;
            *out++ = pixel;
        }
    }
    // Dividing by alpha matters only between the extremes, since a colour multiplied by an alpha
    // of 255 is unchanged; one partly transparent pixel is enough to run it over the array.
    if (premultiplied && partialAlpha)
        UnpremultiplyAll(m_pixels.data(), m_pixels.size(), nullptr);
    m_typeName = QStringLiteral("GIF");
    m_sourceBits = 8;
    m_sourceSize = int(std::min<qint64>(rowBytes * height + 4 * qint64(count), INT_MAX));
    return true;
}

bool CPixels::LoadIndexedRgb(std::span<const std::uint8_t> indices, int width, int height,
                             std::span<const std::uint8_t> table, int count)
{
    if (count < 0 || qint64(table.size()) < 3 * qint64(count)) {
        Reset();
        return false;
    }
    // Each 3-byte entry gets an alpha of 255, so that the loader for 4-byte entries can do the
    // rest.
    std::vector<std::uint8_t> opaque(std::size_t(count) * 4);
    for (int i = 0; i < count; ++i) {
        std::copy_n(table.data() + 3 * i, 3, opaque.data() + 4 * i);
        opaque[4 * i + 3] = 255;
    }
    if (!LoadIndexedRgba(indices, width, height, opaque, count, false))
        return false;
    // Replaces the size set by LoadIndexedRgba, which counted 4 bytes per colour. For 5 × 2 pixels
    // and 4 colours it is 12 + 16 = 28 instead of 32.
    m_sourceSize = int(std::min<qint64>(3 * qint64(count) + PaddedRow(width) * height, INT_MAX));
    return true;
}

bool CPixels::LoadRgb15(std::span<const std::uint8_t> words, int width, int height)
{
    Reset();
    const qint64 rowBytes = PaddedRow(2 * qint64(width));
    if (width <= 0 || height <= 0 || qint64(words.size()) < rowBytes * height || !SetSize(width, height))
        return FailLoad();
    RGB8* out = m_pixels.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = words.data() + rowBytes * y;
        // The high byte comes first here, unlike in the 16-bit rows of LoadDib.
        for (int x = 0; x < width; ++x)
            *out++ = FromRgb15(std::uint16_t(row[2 * x] << 8 | row[2 * x + 1]));
    }
    m_typeName = QStringLiteral("PNG");
    m_sourceBits = 16;
    m_sourceSize = int(std::min<qint64>(rowBytes * height, INT_MAX));
    return true;
}

// Rows are not padded here. The bytes keep their order and are copied straight into RGB8, so the
// first of each three ends up as blue.
bool CPixels::LoadRgb24(std::span<const std::uint8_t> triplets, int width, int height)
{
    // The pixel limit is checked here as well because the temporary buffer is allocated before
    // LoadRgb32 could refuse the size.
    if (width <= 0 || height <= 0 || qint64(triplets.size()) < 3 * qint64(width) * height ||
        qint64(width) * height > kMaxPixels) {
        Reset();
        return false;
    }
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
        std::copy_n(triplets.data() + 3 * i, 3, bytes.data() + 4 * i);
        bytes[4 * i + 3] = 255;
    }
    if (!LoadRgb32(bytes, width, height, false))
        return false;
    // LoadRgb32 has recorded 32 bits and 4 bytes per pixel for the widened copy; these describe
    // the source instead.
    m_sourceBits = 24;
    m_sourceSize = int(std::min<qint64>(qint64(width) * height * 3, INT_MAX));
    return true;
}

bool CPixels::LoadRgb32Opaque(std::span<const std::uint8_t> bytes, int width, int height)
{
    if (width <= 0 || height <= 0 || qint64(bytes.size()) < 4 * qint64(width) * height ||
        qint64(width) * height > kMaxPixels) {
        Reset();
        return false;
    }
    // The input is read-only, so its alpha bytes are overwritten in a copy, which also leaves out
    // any bytes past the last pixel.
    std::vector<std::uint8_t> opaque(bytes.begin(), bytes.begin() + 4 * qint64(width) * height);
    for (std::size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    return LoadRgb32(opaque, width, height, false);
}

bool CPixels::LoadRgb32(std::span<const std::uint8_t> bytes, int width, int height, bool premultiplied)
{
    Reset();
    if (width <= 0 || height <= 0 || qint64(bytes.size()) < 4 * qint64(width) * height || !SetSize(width, height))
        return FailLoad();
    // Works as one block because RGB8 is exactly 4 bytes and the input has the same order: blue,
    // green, red, alpha.
    std::memcpy(m_pixels.data(), bytes.data(), std::size_t(m_pixels.size()) * 4);
    if (premultiplied && std::ranges::any_of(m_pixels, [](RGB8 p) { return p.alpha != 0 && p.alpha != 255; }))
        UnpremultiplyAll(m_pixels.data(), m_pixels.size(), nullptr);
    m_typeName = QStringLiteral("PNG");
    m_sourceBits = 32;
    m_sourceSize = int(std::min<qint64>(4 * qint64(width) * height, INT_MAX));
    return true;
}

// The order of the fields must match Load. After the flag byte, a compressed picture has its raw
// byte count and then the stream, while a raw one has a count of pixels, not bytes.
void CPixels::Store(CArchive& ar, bool noCompression) const
{
    ar.WriteByte(kStoreVersion);
    ar.WriteDword(m_width);
    ar.WriteDword(m_height);
    ar.WriteDword(m_sourceSize);
    ar.WriteDword(m_sourceBits);
    ar.WriteString(m_typeName);
    const QByteArrayView raw(reinterpret_cast<const char*>(m_pixels.constData()), GetByteSize());
    if (!noCompression && GetByteSize() >= kCompressFrom) {
        const QByteArray compressed = CompressedPixels();
        // An empty result falls through to the raw form, so the picture is still written.
        if (!compressed.isEmpty()) {
            ar.WriteByte(1);
            ar.WriteDword(std::uint32_t(raw.size()));
            ar.WriteByteArray(compressed);
            return;
        }
    }
    ar.WriteByte(0);
    ar.WriteCount(m_pixels.size());
    ar.Write(raw);
}

QByteArray CPixels::CompressedPixels() const
{
    {
        const std::lock_guard lock(m_stored.mutex);
        // The addresses are compared instead of the contents. That is enough because the kept
        // reference makes any write through m_pixels detach to a new array; constData is used
        // since data() would itself detach.
        if (!m_stored.compressed.isEmpty() && m_stored.pixels.constData() == m_pixels.constData() &&
            m_stored.pixels.size() == m_pixels.size())
            return m_stored.compressed;
    }
    // Compression runs without the lock, so a second thread storing the same picture does not
    // wait, though both may then compress it. The mutex guards the kept pair, not m_pixels.
    const QByteArray compressed =
        CompressBytes(QByteArrayView(reinterpret_cast<const char*>(m_pixels.constData()), GetByteSize()));
    const std::lock_guard lock(m_stored.mutex);
    m_stored.pixels = m_pixels;
    m_stored.compressed = compressed;
    return compressed;
}

void CPixels::Load(CArchive& ar)
{
    Reset();
    const int version = ar.ReadByte();
    CheckArchiveVersion(ar, version, kStoreVersion);
    const std::uint32_t width = ar.ReadDword();
    const std::uint32_t height = ar.ReadDword();
    // Checked before the conversion to int, which could otherwise turn a large value negative.
    // SetSize also allocates the array that the branches below fill.
    if (width > INT_MAX || height > INT_MAX || !SetSize(int(width), int(height)))
        throw CArchiveException(CArchiveException::Cause::BadData);
    if (version >= 2) {
        m_sourceSize = int(ar.ReadDword());
        m_sourceBits = int(ar.ReadDword());
        m_typeName = ar.ReadString();
    }
    const bool compressed = ar.ReadByte() != 0;
    if (compressed) {
        // The pixels follow the size read above; a stream that does not fill them leaves the store without pixels.
        if (version < 3) {
            InflatePixels(ar.ReadByteArray(), m_pixels, m_pixels.size());
            return;
        }
        const qsizetype expected = qsizetype(ar.ReadDword());
        const QByteArray stream = ar.ReadByteArray();
        QByteArray raw;
        // The raw count must equal the size implied by width and height, so the copy below fills
        // the array exactly.
        if (expected == GetByteSize() && InflateBytesExact(stream, raw, expected) && !raw.isEmpty()) {
            std::memcpy(m_pixels.data(), raw.constData(), std::size_t(raw.size()));
            // Stored unchanged, the pixels are written as the stream they came in, so that a movie opened and saved
            // again does not compress every picture anew; a stream of this program is what compressing them gives.
            const std::lock_guard lock(m_stored.mutex);
            m_stored.pixels = m_pixels;
            m_stored.compressed = stream;
        } else {
            // Width and height stay as read, so the store can have a size but no pixels; code that
            // walks rows must check the array's length as ToImage does.
            m_pixels = PixelArray();
        }
        return;
    }
    const int count = ar.ReadCount(4);
    // Read before the count is compared, so the archive moves past the pixels even if they are
    // then dropped.
    const QByteArray raw = ar.Read(qsizetype(count) * 4);
    if (count == m_pixels.size() && count > 0)
        std::memcpy(m_pixels.data(), raw.constData(), std::size_t(raw.size()));
    else if (count != m_pixels.size())
        m_pixels = PixelArray();
}

QString CPixels::Describe() const
{
    return QStringLiteral("%1x%2 %3 %4 bpp").arg(m_width).arg(m_height).arg(m_typeName).arg(m_sourceBits);
}

// The larger unit is used only once it reaches 10, so that rounding does not lose too much:
// 5120000 bytes read as 5000 KB and 9000 bytes as 9000 B.
QString CPixels::DescribeByteSize(qint64 size, bool exact)
{
    QString text = IDS_PIXELS_SIZE.Text() + QStringLiteral(": ");
    if (exact)
        return text + QStringLiteral("%1 bytes").arg(size);
    const int kilobytes = RoundToInt(size / 1024.0);
    const int megabytes = RoundToInt(size / 1048576.0);
    if (megabytes >= 10)
        return text + QStringLiteral("%1 MB").arg(megabytes);
    if (kilobytes >= 10)
        return text + QStringLiteral("%1 KB").arg(kilobytes);
    return text + QStringLiteral("%1 B").arg(size);
}

void CPixels::Draw(QPainter& painter, const QRect& rect, bool keepAspect, bool halftone, bool tilePreview) const
{
    DrawPixels(m_pixels.constData(), m_width, m_height, painter, rect, keepAspect, halftone, tilePreview);
}

// Decodes into locals, so the size is judged before the pixels are taken over. Type name and
// source fields are left to the caller; a failure empties the picture but does not clear them.
bool CPixels::DecodeJpegBytes(const QByteArray& bytes, bool* usableAsIs, int* bits)
{
    PixelArray pixels;
    int width = 0;
    int height = 0;
    const bool decoded = DecodeJpeg(pixels, width, height, bytes, usableAsIs, bits);
    if (!decoded || !SetSize(width, height)) {
        SetSize(0, 0);
        return false;
    }
    m_pixels = std::move(pixels);
    return true;
}

void CPixels::Resample(int width, int height, bool smooth)
{
    ResamplePixelArray(m_pixels, m_width, m_height, width, height, smooth);
}

void CPixels::ClearOutsideRegion(const QRegion& region, const CMatrix3& toRegion)
{
    // Released before the pixels are changed in place, for the same reason as in SetPixel.
    m_stored.Forget();
    ClearPixelsOutsideRegion(m_pixels, m_width, m_height, region, toRegion);
}

QImage CPixels::ToImage() const
{
    // A failed Load can leave a size without pixels, and copying rows would then read past the end
    // of the array.
    if (IsEmpty() || m_pixels.size() != qsizetype(m_width) * m_height)
        return {};
    QImage image(m_width, m_height, QImage::Format_ARGB32);
    // Copied row by row through scanLine, so nothing is assumed about how QImage spaces its rows.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(image.scanLine(y), m_pixels.constData() + qsizetype(y) * m_width, std::size_t(m_width) * 4);
    return image;
}

} // namespace zanvo
