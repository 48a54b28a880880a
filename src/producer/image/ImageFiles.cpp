#include "producer/image/ImageFiles.h"

#include "producer/support/FileHelpers.h"

#include "codecs/Pixels.h"
#include "platform/Files.h"

#include <QBuffer>
#include <QFile>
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

bool IsArgb(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32;
}

// The area at the top left of a rendering, which has no transparency, so its alpha is left unread. A rendering that
// is all area is read in place, without a copy, since the capture saves every frame whole.
QImage TopLeft(const QImage& source, int width, int height)
{
    if (width != source.width() || height != source.height()) {
        QImage area = source.copy(0, 0, width, height);
        if (IsArgb(area))
            area.reinterpretAsFormat(QImage::Format_RGB32);
        return area;
    }
    if (IsArgb(source))
        return QImage(source.constBits(), width, height, source.bytesPerLine(), QImage::Format_RGB32);
    return source;
}

// A frame of the run's own folder is read back by the run alone, so it is written without the sync of a user's file:
// a capture of many frames would otherwise wait for the disk at every one. What could not be written whole is removed.
bool WriteScratchFile(const QString& path, QByteArrayView first, QByteArrayView second = {})
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && WriteBytes(file, first.data(), first.size()) &&
        WriteBytes(file, second.data(), second.size()) && file.flush()) {
        file.close();
        return true;
    }
    file.close();
    QFile::remove(path);
    return false;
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
    return TopLeft(source, width, height).save(&buffer, "JPEG", quality) && WriteScratchFile(path, bytes);
}

bool SaveDcAsBmp(const QString& path, const QImage& source, int width, int height)
{
    if (source.isNull() || width <= 0 || height <= 0)
        return false;
    const QByteArray dib = BitmapToDib(TopLeft(source, width, height));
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
    const qsizetype start = dib.size();
    dib.resize(start + qsizetype(stride) * image.height(), '\0');
    for (int row = image.height() - 1, at = 0; row >= 0; --row, ++at)
        std::memcpy(dib.data() + start + qsizetype(at) * stride, image.constScanLine(row), size_t(rowBytes));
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
    return WriteScratchFile(path, file, dib);
}

} // namespace zanvo
