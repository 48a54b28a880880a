#include "producer/image/ImageFiles.h"

#include "platform/Files.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace zanvo {

namespace {

constexpr int kInfoHeaderSize = 40;
constexpr int kFileHeaderSize = 14;

void Put16(QByteArray& bytes, uint32_t value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8 & 0xFF));
}

void Put32(QByteArray& bytes, uint32_t value)
{
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

uint32_t Le32(const QByteArray& bytes, int at)
{
    return uint8_t(bytes[at]) | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint32_t(uint8_t(bytes[at + 2])) << 16 |
           uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// Colour-table entries of a device-independent copy of that depth.
int TableEntries(int bits)
{
    return bits <= 8 ? 1 << bits : 0;
}

} // namespace

bool GetImageFileDimensions(const QString& path, int& width, int& height)
{
    if (path.isEmpty())
        return false;
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return false;
    width = size.width();
    height = size.height();
    return true;
}

bool SaveDcAsJpeg(const QString& path, const QImage& source, int width, int height, int quality)
{
    if (source.isNull() || width <= 0 || height <= 0)
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage area = source.copy(0, 0, width, height).convertToFormat(QImage::Format_RGB888);
    return area.save(&buffer, "JPEG", quality) && bool(WriteFileAtomically(path, bytes));
}

bool SaveDcAsBmp(const QString& path, const QImage& source, int width, int height)
{
    if (source.isNull() || width <= 0 || height <= 0)
        return false;
    const QByteArray dib = BitmapToDib(source.copy(0, 0, width, height));
    return !dib.isEmpty() && WriteDibAsBmp(path, dib);
}

QByteArray BitmapToDib(const QImage& bitmap)
{
    if (bitmap.isNull())
        return {};
    const bool indexed = bitmap.format() == QImage::Format_Indexed8 || bitmap.format() == QImage::Format_Mono;
    const QImage image = indexed ? bitmap : bitmap.convertToFormat(QImage::Format_BGR888);
    const int bits = bitmap.format() == QImage::Format_Indexed8 ? 8 : bitmap.format() == QImage::Format_Mono ? 1 : 24;
    const int stride = (bits * image.width() + 31) / 32 * 4;
    QByteArray dib;
    Put32(dib, kInfoHeaderSize);
    Put32(dib, uint32_t(image.width()));
    Put32(dib, uint32_t(image.height()));
    Put16(dib, 1);
    Put16(dib, uint32_t(bits));
    Put32(dib, 0); // uncompressed
    Put32(dib, uint32_t(stride * image.height()));
    Put32(dib, 0);
    Put32(dib, 0);
    Put32(dib, 0);
    Put32(dib, 0);
    const QList<QRgb> table = image.colorTable();
    for (int i = 0; i < TableEntries(bits); ++i) {
        const QRgb colour = i < table.size() ? table[i] : 0;
        dib.append(char(qBlue(colour))).append(char(qGreen(colour))).append(char(qRed(colour))).append('\0');
    }
    const qsizetype rowBytes = (qsizetype(bits) * image.width() + 7) / 8;
    for (int row = image.height() - 1; row >= 0; --row) {
        QByteArray line(stride, '\0');
        std::memcpy(line.data(), image.constScanLine(row), size_t(rowBytes));
        dib += line;
    }
    return dib;
}

bool WriteDibAsBmp(const QString& path, const QByteArray& dib)
{
    if (dib.size() < kInfoHeaderSize)
        return false;
    const int headerSize = int(Le32(dib, 0));
    const int bits = uint8_t(dib[14]) | uint8_t(dib[15]) << 8;
    QByteArray file("BM");
    Put32(file, uint32_t(dib.size() + kFileHeaderSize));
    Put32(file, 0);
    Put32(file, uint32_t(kFileHeaderSize + headerSize + 4 * TableEntries(bits)));
    return bool(WriteFileAtomically(path, file + dib));
}

} // namespace zanvo
