#include "producer/image/ImageFiles.h"

#include "producer/support/FileHelpers.h"

#include "codecs/Pixels.h"
#include "platform/Files.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace zanvo {

namespace {

constexpr int kInfoHeaderSize = 40;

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
    BitmapInfoHeader header;
    header.biWidth = image.width();
    header.biHeight = image.height();
    header.biBitCount = uint16_t(bits);
    const int stride = header.Stride();
    header.biSizeImage = uint32_t(stride * image.height());
    QByteArray dib = header.ToBytes();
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
    const int headerSize = int(ReadLittleEndian(dib.constData(), 4));
    const int bits = int(ReadLittleEndian(dib.constData() + 14, 2));
    const QByteArray file = BmpFileHeader(uint32_t(dib.size() + kBmpFileHeaderSize),
                                          uint32_t(kBmpFileHeaderSize + headerSize + 4 * TableEntries(bits)));
    return bool(WriteFileAtomically(path, file + dib));
}

} // namespace zanvo
