/*
 * Holds a picture as tightly packed rows, top row first, and does the loading, drawing, masking,
 * scaling and saving on those bytes. Pictures have 24 bits per pixel until To32BitWithAlpha widens
 * them, and much of the code steps by three bytes and relies on that. The order of red and blue is
 * not recorded: loading puts red first, while the save methods take the first byte as blue, so a
 * loaded picture needs SwapRedBlue before it is saved with its own colours. Masks are ordinary
 * pictures with the opacity repeated in all three bytes.
 */
#include "producer/image/ImageBuffer.h"

#include "platform/Files.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zanvo {

namespace {

// A colour's lowest byte belongs to a pixel's first byte, so 0x0000FF is red in a red-first
// picture and blue in a blue-first one. Callers that swap a picture have to swap its colours too.
uint8_t Byte0(ColorRef colour)
{
    return uint8_t(colour & 0xFF);
}
uint8_t Byte1(ColorRef colour)
{
    return uint8_t(colour >> 8 & 0xFF);
}
uint8_t Byte2(ColorRef colour)
{
    return uint8_t(colour >> 16 & 0xFF);
}

// The colour whose red, green and blue are bytes 0, 1 and 2, for painting on a picture whose bytes are red, green,
// blue.
QColor ByteOrderColour(ColorRef colour)
{
    return QColor(Byte0(colour), Byte1(colour), Byte2(colour));
}

// Shrinks to fit both limits with the proportions kept and does not enlarge, as neither factor
// falls below 1. A negative limit means none, and 0 counts as 1. An 800 by 600 picture with limits
// of 400 and 400 has factors 2 and 1.5; the larger one wins and gives 400 by 300. The answer is a
// null image when the file cannot be read.
QImage LoadScaled(const QString& path, int maxWidth, int maxHeight, bool useThumbnail, QImage::Format format)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    const double fx = std::max(1.0, double(image.width()) / (maxWidth < 0 ? image.width() : std::max(1, maxWidth)));
    const double fy = std::max(1.0, double(image.height()) / (maxHeight < 0 ? image.height() : std::max(1, maxHeight)));
    const double scale = fy < fx ? 1 / fx : 1 / fy;
    const int width = std::max(1, int(image.width() * scale + 0.5));
    const int height = std::max(1, int(image.height() * scale + 0.5));
    // Converted before the size test, so that a picture that needs no scaling also has the
    // requested format.
    image = image.convertToFormat(format);
    if (width == image.width() && height == image.height())
        return image;
    return image.scaled(width, height, Qt::IgnoreAspectRatio,
                        useThumbnail ? Qt::FastTransformation : Qt::SmoothTransformation);
}

} // namespace

// Gives a black 24-bit picture; negative sizes become 0 and leave it empty. The cast makes the
// whole product size_t, so large pictures do not overflow int.
void CImageBuffer::Create(int width, int height)
{
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_bitsPerPixel = 24;
    m_data.assign(size_t(m_width) * m_height * 3, 0);
}

void CImageBuffer::Clear()
{
    m_data.clear();
    m_data.shrink_to_fit();
    m_width = 0;
    m_height = 0;
    m_bitsPerPixel = 24;
}

// Sets the first three bytes of each pixel; in a 32-bit picture the fourth keeps its value.
void CImageBuffer::Fill(ColorRef colour)
{
    const int step = GetBytesPerPixel();
    for (size_t i = 0; i + 2 < m_data.size(); i += step) {
        m_data[i] = Byte0(colour);
        m_data[i + 1] = Byte1(colour);
        m_data[i + 2] = Byte2(colour);
    }
}

void CImageBuffer::CopyFrom(const CImageBuffer& other)
{
    if (&other == this)
        return;
    m_data = other.m_data;
    m_width = other.m_width;
    m_height = other.m_height;
    m_bitsPerPixel = other.m_bitsPerPixel;
}

// Exchanges the outer two bytes of each pixel, so a second call restores the picture. Fewer than
// three bytes must be turned away first, since the end pointer below would fall before the data.
void CImageBuffer::SwapRedBlue()
{
    const size_t step = size_t(GetBytesPerPixel());
    if (m_data.size() < 3)
        return;
    // Every frame of an output passes here, so the loop works on the bytes directly.
    uint8_t* const last = m_data.data() + m_data.size() - 2;
    if (step == 3) {
        for (uint8_t* pixel = m_data.data(); pixel < last; pixel += 3)
            std::swap(pixel[0], pixel[2]);
        return;
    }
    for (uint8_t* pixel = m_data.data(); pixel < last; pixel += step)
        std::swap(pixel[0], pixel[2]);
}

// Swaps rows from the outside in. With 5 rows, 0 and 4 change places, then 1 and 3, and row 2
// stays.
void CImageBuffer::FlipVertical()
{
    const size_t stride = size_t(m_width) * GetBytesPerPixel();
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(m_data.begin() + top * stride, m_data.begin() + (top + 1) * stride,
                         m_data.begin() + bottom * stride);
}

// The offsets name the source pixel that lands in the new top left corner, so negative ones shift
// the picture right and down. Cropping a picture 100 wide to 120 with dx = -10 gives x0 = 10 and
// x1 = 110: all 100 pixels are copied, with 10 columns of fill on either side. Expects 24 bits per
// pixel.
void CImageBuffer::Crop(int width, int height, int dx, int dy, ColorRef fill)
{
    CImageBuffer cropped;
    cropped.Create(width, height);
    cropped.Fill(fill);
    for (int y = 0; y < cropped.m_height; ++y) {
        const int sy = y + dy;
        if (sy < 0 || sy >= m_height)
            continue;
        const int x0 = std::max(0, -dx);
        const int x1 = std::min(cropped.m_width, m_width - dx);
        // Without this test a picture lying wholly outside would give a negative count, which
        // turns into a huge size_t.
        if (x1 > x0)
            std::memcpy(cropped.Pixel(x0, y), Pixel(x0 + dx, sy), size_t(x1 - x0) * 3);
    }
    *this = std::move(cropped);
}

// An odd difference is rounded towards zero: a picture 100 wide in 121 gets the offset -10, so 10
// columns of fill on the left and 11 on the right.
void CImageBuffer::CropCentered(int width, int height, ColorRef fill)
{
    width = std::max(1, width);
    height = std::max(1, height);
    Crop(width, height, (m_width - width) / 2, (m_height - height) / 2, fill);
}

// The right and bottom edges are part of the rectangle. Each pixel is checked by itself, so a
// rectangle that reaches over the border is drawn as far as it is visible.
void CImageBuffer::DrawRectOutline(int left, int top, int right, int bottom, ColorRef colour)
{
    const auto set = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        uint8_t* p = Pixel(x, y);
        p[0] = Byte0(colour);
        p[1] = Byte1(colour);
        p[2] = Byte2(colour);
    };
    for (int x = left; x <= right; ++x) {
        set(x, top);
        set(x, bottom);
    }
    for (int y = top; y <= bottom; ++y) {
        set(left, y);
        set(right, y);
    }
}

// Each pass moves one pixel inwards, so the outer edge stays where the caller put it: thickness 3
// on 0 to 99 draws 0 to 99, 1 to 98 and 2 to 97.
void CImageBuffer::DrawRectFrame(int left, int top, int right, int bottom, ColorRef colour, int thickness)
{
    for (int i = 0; i < thickness; ++i)
        DrawRectOutline(left + i, top + i, right - i, bottom - i, colour);
}

// Transfers only the source pixels that equal the key exactly and leaves the target alone
// elsewhere. With newFirst = -1 they keep their colour, and the other two new values are ignored;
// otherwise the new colour takes their place.
void CImageBuffer::PasteMatching(const CImageBuffer& source, int x, int y, uint8_t key0, uint8_t key1, uint8_t key2,
                                 int newFirst, int newSecond, int newThird)
{
    for (int row = 0; row < source.m_height; ++row)
        for (int column = 0; column < source.m_width; ++column) {
            const uint8_t* s = source.Pixel(column, row);
            const int tx = x + column;
            const int ty = y + row;
            if (s[0] != key0 || s[1] != key1 || s[2] != key2 || tx < 0 || ty < 0 || tx >= m_width || ty >= m_height)
                continue;
            uint8_t* d = Pixel(tx, ty);
            if (newFirst == -1) {
                std::memcpy(d, s, 3);
            } else {
                d[0] = uint8_t(newFirst);
                d[1] = uint8_t(newSecond);
                d[2] = uint8_t(newThird);
            }
        }
}

// Weighs each byte by the mask byte at the same place; pixels that fall outside the target are
// skipped. A mask smaller than the source means that nothing is drawn. Both quotients are rounded
// down, so the sum stays within 255: source 200 over 100 with mask 128 gives 100 + 49 = 149, while
// masks 255 and 0 give exactly the source and the target.
void CImageBuffer::BlendWithAlpha(const CImageBuffer& source, const CImageBuffer& mask, int x, int y)
{
    if (mask.m_width < source.m_width || mask.m_height < source.m_height)
        return;
    for (int row = 0; row < source.m_height; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= m_height)
            continue;
        for (int column = 0; column < source.m_width; ++column) {
            const int tx = x + column;
            if (tx < 0 || tx >= m_width)
                continue;
            const uint8_t* s = source.Pixel(column, row);
            const uint8_t* a = mask.Pixel(column, row);
            uint8_t* d = Pixel(tx, ty);
            for (int k = 0; k < 3; ++k)
                d[k] = uint8_t(s[k] * a[k] / 255 + d[k] * (255 - a[k]) / 255);
        }
    }
}

// Recovers colour and opacity from one drawing made over white, this picture, and one made over
// black. The more transparent a pixel is, the further the two differ, and the first byte alone
// decides: white 205 and black 78 give alpha 78 - 205 + 255 = 128, and the colour byte becomes 78
// * 255 / 128 = 155. The outputs are cleared first, so they must not be either input. If the sizes
// differ, both stay black.
void CImageBuffer::ExtractAlpha(const CImageBuffer& overBlack, CImageBuffer& colour, CImageBuffer& mask) const
{
    colour.Create(m_width, m_height);
    mask.Create(m_width, m_height);
    if (overBlack.m_width != m_width || overBlack.m_height != m_height)
        return;
    for (size_t i = 0; i + 2 < m_data.size(); i += 3) {
        const int white = m_data[i];
        const int black = overBlack.m_data[i];
        int alpha = 255;
        // A pixel darker over white than over black fits no opacity, so it counts as opaque and
        // keeps its colour from the black drawing. With alpha 0 there is no colour to recover and
        // it stays black.
        if (white >= black)
            alpha = black - white + 255;
        for (int k = 0; k < 3; ++k) {
            if (white < black)
                colour.m_data[i + k] = overBlack.m_data[i + k];
            else if (alpha != 0)
                colour.m_data[i + k] = uint8_t(std::min(255, overBlack.m_data[i + k] * 255 / alpha));
            mask.m_data[i + k] = uint8_t(alpha);
        }
    }
}

// Stops at the third different colour. An empty picture and one of a single colour also answer
// true.
bool CImageBuffer::HasAtMostTwoColours() const
{
    uint32_t colours[2];
    int count = 0;
    for (size_t i = 0; i + 2 < m_data.size(); i += 3) {
        const uint32_t c = m_data[i] | m_data[i + 1] << 8 | m_data[i + 2] << 16;
        if (std::find(colours, colours + count, c) != colours + count)
            continue;
        if (count == 2)
            return false;
        colours[count++] = c;
    }
    return true;
}

// Anything short of pure white turns black, even 254 in a single byte.
void CImageBuffer::KeepWhiteOnly()
{
    for (size_t i = 0; i + 2 < m_data.size(); i += 3)
        if (m_data[i] != 255 || m_data[i + 1] != 255 || m_data[i + 2] != 255)
            m_data[i] = m_data[i + 1] = m_data[i + 2] = 0;
}

// A pixel becomes transparent, 0, when each of its three bytes lies within the tolerance of the
// key; one byte further off makes it opaque. 10 percent allows a difference of 2550 / 100 = 25,
// and 0 asks for an exact match. The key must be in the picture's own byte order.
void CImageBuffer::MakeColourKeyMask(CImageBuffer& mask, ColorRef key, int tolerancePercent) const
{
    mask.Create(m_width, m_height);
    const int tolerance = tolerancePercent * 255 / 100;
    const uint8_t k[3] = {Byte0(key), Byte1(key), Byte2(key)};
    for (size_t i = 0; i + 2 < m_data.size(); i += 3) {
        bool differs = false;
        for (int b = 0; b < 3; ++b)
            differs = differs || std::abs(int(m_data[i + b]) - int(k[b])) > tolerance;
        mask.m_data[i] = mask.m_data[i + 1] = mask.m_data[i + 2] = differs ? 255 : 0;
    }
}

void CImageBuffer::ReplaceColour(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t n0, uint8_t n1, uint8_t n2)
{
    for (size_t i = 0; i + 2 < m_data.size(); i += 3)
        if (m_data[i] == b0 && m_data[i + 1] == b1 && m_data[i + 2] == b2) {
            m_data[i] = n0;
            m_data[i + 1] = n1;
            m_data[i + 2] = n2;
        }
}

// Also exchanges the outer bytes, so a red-first picture becomes blue, green, red and alpha. A
// mask of another size or depth is ignored and the result is opaque. A picture that is already
// 32-bit is left as it is, and afterwards SaveAs, SavePng and ToImage refuse it.
void CImageBuffer::To32BitWithAlpha(const CImageBuffer& mask)
{
    if (m_bitsPerPixel != 24)
        return;
    const bool hasMask = mask.m_width == m_width && mask.m_height == m_height && mask.m_bitsPerPixel == 24;
    std::vector<uint8_t> wide(size_t(m_width) * m_height * 4);
    for (size_t p = 0, n = size_t(m_width) * m_height; p < n; ++p) {
        wide[p * 4] = m_data[p * 3 + 2];
        wide[p * 4 + 1] = m_data[p * 3 + 1];
        wide[p * 4 + 2] = m_data[p * 3];
        wide[p * 4 + 3] = hasMask ? mask.m_data[p * 3] : 255;
    }
    m_data = std::move(wide);
    m_bitsPerPixel = 32;
}

// Squeezes 0 to 255 into 16 to 240: 0 becomes 16, 128 becomes 112 + 16 = 128, and 255 becomes 240.
// A second call would narrow the range again, so it belongs once on each picture.
void CImageBuffer::ToVideoLevels()
{
    for (uint8_t& b : m_data)
        b = uint8_t(b * 224 / 255 + 16);
}

// With keepAspect the given size is a box: 400 by 300 into 200 by 200 has the ratios 0.5 and 0.67,
// so the height drops to 150. If enlarging is not allowed, a larger result is refused and the
// picture stays unchanged; without keepAspect each side is limited by itself instead.
bool CImageBuffer::Resize(int width, int height, bool allowEnlarging, ColorRef fill, bool keepAspect)
{
    if (IsEmpty() || width <= 0 || height <= 0)
        return false;
    if (keepAspect) {
        if (double(width) / m_width < double(height) / m_height)
            height = int(double(m_height) * width / m_width + 0.5);
        else
            width = int(double(m_width) * height / m_height + 0.5);
        if (!allowEnlarging && (width > m_width || height > m_height))
            return false;
    } else if (!allowEnlarging) {
        width = std::min(width, m_width);
        height = std::min(height, m_height);
    }
    width = std::max(1, width);
    height = std::max(1, height);
    // Wraps the bytes without copying them. The row length is given because these rows have no
    // padding, while QImage otherwise expects rows aligned to four bytes.
    const QImage source(m_data.data(), m_width, m_height, m_width * 3, QImage::Format_RGB888);
    QImage target(width, height, QImage::Format_RGB888);
    target.fill(ByteOrderColour(fill));
    {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, width, height), source);
    }
    // The painter has ended with its block, so the drawing is complete. This replaces the bytes
    // that `source` points to, so `source` must not be used afterwards.
    FromImage(target);
    return true;
}

// A failed load empties the picture, so no earlier content is left to be taken for the file's.
bool CImageBuffer::LoadFromFile(const QString& path, int maxWidth, int maxHeight, bool useThumbnail)
{
    // Decoders give 32-bit pixels, which FromImage takes without a converted copy.
    const QImage image = LoadScaled(path, maxWidth, maxHeight, useThumbnail, QImage::Format_RGB32);
    if (image.isNull()) {
        Clear();
        return false;
    }
    FromImage(image);
    return true;
}

// The alpha is written to all three mask bytes, since BlendWithAlpha reads one for each colour
// byte. On failure this picture is empty but the mask keeps its old content.
bool CImageBuffer::LoadFromFileWithAlpha(const QString& path, int maxWidth, int maxHeight, CImageBuffer* mask)
{
    Clear();
    const QImage image = LoadScaled(path, maxWidth, maxHeight, false, QImage::Format_RGBA8888);
    if (image.isNull())
        return false;
    Create(image.width(), image.height());
    if (mask)
        mask->Create(image.width(), image.height());
    for (int y = 0; y < m_height; ++y) {
        const uint8_t* s = image.constScanLine(y);
        for (int x = 0; x < m_width; ++x, s += 4) {
            std::memcpy(Pixel(x, y), s, 3);
            if (mask) {
                uint8_t* a = mask->Pixel(x, y);
                a[0] = a[1] = a[2] = s[3];
            }
        }
    }
    return true;
}

namespace {

bool WriteImageFile(const QString& path, const QByteArray& bytes, QString* reason)
{
    const FileStatus written = WriteFileAtomically(path, bytes);
    // The first line of the error only repeats the file's name.
    if (!written && reason)
        *reason = written.error.section(u'\n', -1);
    return bool(written);
}

} // namespace

// Encodes in memory first, so a failed encoding does not touch the file. `reason` is set only when
// the writing fails; after the other failures it keeps what the caller put in.
bool CImageBuffer::SaveAs(const QString& path, const char* format, int quality, QString* reason) const
{
    if (IsEmpty() || m_bitsPerPixel != 24 || path.isEmpty())
        return false;
    const QImage image(m_data.data(), m_width, m_height, m_width * 3, QImage::Format_BGR888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        return false;
    return WriteImageFile(path, bytes, reason);
}

bool CImageBuffer::SaveBmp(const QString& path, QString* reason) const
{
    return SaveAs(path, "BMP", -1, reason);
}

bool CImageBuffer::SaveJpeg(const QString& path, int quality, QString* reason) const
{
    return SaveAs(path, "JPEG", std::clamp(quality, 0, 100), reason);
}

// Builds the pixels one by one to join the mask's first byte as alpha. A mask of another size is
// ignored and the picture is saved opaque.
bool CImageBuffer::SavePng(const QString& path, const CImageBuffer* mask, QString* reason) const
{
    if (IsEmpty() || m_bitsPerPixel != 24 || path.isEmpty())
        return false;
    const bool hasMask = mask && mask->m_width == m_width && mask->m_height == m_height;
    QImage image(m_width, m_height, QImage::Format_ARGB32);
    for (int y = 0; y < m_height; ++y) {
        auto* d = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < m_width; ++x) {
            const uint8_t* s = Pixel(x, y);
            d[x] = qRgba(s[2], s[1], s[0], hasMask ? mask->Pixel(x, y)[0] : 255);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return false;
    return WriteImageFile(path, bytes, reason);
}

// The image shares this picture's bytes instead of copying them, so it is valid only while the
// picture lives and is not changed; a caller that keeps it longer needs copy(). Red is taken as
// the first byte.
QImage CImageBuffer::ToImage() const
{
    if (IsEmpty() || m_bitsPerPixel != 24)
        return {};
    return QImage(m_data.data(), m_width, m_height, m_width * 3, QImage::Format_RGB888);
}

// Leaves a 24-bit, red-first picture and drops any alpha. The 32-bit case is read straight from
// the source pixels, and its buffer needs no clearing because each byte is overwritten.
void CImageBuffer::FromImage(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32) {
        m_width = image.width();
        m_height = image.height();
        m_bitsPerPixel = 24;
        m_data.resize(size_t(m_width) * m_height * 3);
        for (int y = 0; y < m_height; ++y) {
            const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            uint8_t* target = Pixel(0, y);
            for (int x = 0; x < m_width; ++x, target += 3) {
                target[0] = uint8_t(qRed(source[x]));
                target[1] = uint8_t(qGreen(source[x]));
                target[2] = uint8_t(qBlue(source[x]));
            }
        }
        return;
    }
    const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    Create(rgb.width(), rgb.height());
    // Copied row by row because QImage pads its lines to four bytes: 5 pixels take 15 bytes here
    // but 16 there.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(Pixel(0, y), rgb.constScanLine(y), size_t(m_width) * 3);
}

} // namespace zanvo
