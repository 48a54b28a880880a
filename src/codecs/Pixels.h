#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

class QImage;
class QPainter;
class QRegion;
struct GifFileType;

namespace zanvo {

class CArchive;
class CMatrix3;

// One pixel: blue, green, red and alpha in memory, so that read as a 32-bit value it is 0xAARRGGBB. Colours are
// straight, not multiplied by alpha.
struct RGB8 {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t alpha = 0;

    static constexpr RGB8 FromArgb(std::uint32_t argb)
    {
        return {std::uint8_t(argb), std::uint8_t(argb >> 8), std::uint8_t(argb >> 16), std::uint8_t(argb >> 24)};
    }
    constexpr std::uint32_t Argb() const
    {
        return std::uint32_t(alpha) << 24 | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue;
    }
    bool operator==(const RGB8&) const = default;
};
static_assert(sizeof(RGB8) == 4);

// The shared, copy-on-write arrays of pixels, samples and tag bodies; an empty one reads as empty.
template <class T>
using CCowArray = QList<T>;
using PixelArray = CCowArray<RGB8>;

// The header of a device-independent bitmap, as files and clipboards hold it.
struct BitmapInfoHeader {
    static constexpr int kSize = 40;
    static constexpr std::uint32_t kBitFields = 3;

    std::uint32_t biSize = kSize;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0; // positive for rows from the bottom up
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;

    // Null when fewer than 40 bytes are given.
    static std::optional<BitmapInfoHeader> Read(std::span<const std::uint8_t> bytes);
    int PaletteSize() const;
    qint64 RowBytes() const { return ((qint64(biBitCount) * biWidth + 31) / 32) * 4; }
    // The same for the frames of a video, whose sizes are bounded.
    int Stride() const { return int(RowBytes()); }
    // The 40 little-endian bytes as files and video formats hold them.
    QByteArray ToBytes() const;
};

inline constexpr int kBmpFileHeaderSize = 14;
// What a BMP file holds in front of the bitmap header: its mark, the file's size and where the pixels begin.
QByteArray BmpFileHeader(std::uint32_t fileSize, std::uint32_t pixelsOffset);

// The kinds of picture file, as LoadFile numbers them.
enum class PictureType { Choose = -1, Bmp = 0, Png = 1, Jpeg = 2, Gif = 3 };

// What a GIF frame says besides its pixels.
struct GifFrameInfo {
    std::uint32_t graphicControl = 0; // the four bytes of the graphic control block, little-endian
    int loopCount = -1;               // -1 without a looping block
    QRect placement;                  // of the frame within the logical screen
    QSize screen;
    std::optional<std::uint32_t> background; // 0xAARRGGBB of the global colour map's background entry
    // What a report of the file's structure tells.
    int colorResolution = 0;
    int backgroundIndex = 0;
    bool hasGlobalMap = false;
    bool hasLocalMap = false;
    bool interlaced = false;
    std::vector<int> extensionFunctions;
};

// One raster image as 32-bit pixels with alpha, whatever it was read from, and what it came as: a type name, the
// source's bits per pixel and its size in bytes, for the information texts. Copies share the pixels.
//
// Every loader resets the store first and leaves it empty when it fails. The loaders and setters are virtual, and
// call one another through the store, so that a derived store sees each of them.
class CPixels {
public:
    // Pictures larger than this are refused, whatever their source says.
    static constexpr qint64 kMaxPixels = qint64(1) << 26;

    CPixels() = default;
    CPixels(PixelArray pixels, int width, int height);
    CPixels(const CPixels& other) = default;
    CPixels& operator=(const CPixels& other) = default;
    virtual ~CPixels() = default;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }
    // Resizes the pixels, new ones transparent black; either 0 releases them.
    virtual void SetWidth(int width);
    virtual void SetHeight(int height);
    int GetSourceSize() const { return m_sourceSize; }
    void SetSourceSize(int size) { m_sourceSize = size; }
    int GetSourceBits() const { return m_sourceBits; }
    void SetSourceBits(int bits) { m_sourceBits = bits; }
    const QString& GetTypeName() const { return m_typeName; }
    virtual void SetTypeName(const QString& name) { m_typeName = name; }
    const PixelArray& GetPixels() const { return m_pixels; }
    qint64 GetByteSize() const { return qint64(m_pixels.size()) * 4; }
    bool IsSame(const CPixels& other) const;
    RGB8* GetWritablePixels();
    void SetPixel(int row, int column, RGB8 value);

    // Stored states
    virtual void Load(CArchive& ar);
    void Store(CArchive& ar, bool noCompression) const;
    virtual void Reset();

    virtual void GetData(PixelArray& pixels, int& width, int& height) const;
    virtual void SetData(const PixelArray& pixels, int width, int height);
    // Copies width × height pixels; false, and an empty store, when fewer are given.
    virtual bool SetPixels(std::span<const RGB8> pixels, int width, int height);

    // Device-independent bitmaps. The table is the colour table, or the three masks for bit fields; the palette,
    // when given, replaces it. Every entry point ends in LoadDib.
    virtual bool LoadDib(const BitmapInfoHeader& header, std::span<const std::uint8_t> table,
                         std::span<const std::uint8_t> bits, const PixelArray* palette, const QRect* clip);
    // A picture that the program draws itself, in place of a bitmap handle. A monochrome picture, when `monochrome`
    // holds its two colours (0xAARRGGBB), takes them for black and white; with `topLeftTransparent`, pixels of the
    // first pixel's colour become transparent.
    virtual bool LoadBitmap(const QImage& image,
                            const std::optional<std::pair<std::uint32_t, std::uint32_t>>& monochrome,
                            bool topLeftTransparent);
    // An 8 × 8 pattern of kind 0 to 5: horizontal, vertical, diagonal, back diagonal, cross, diagonal cross.
    virtual bool MakeHatch(int kind, std::uint32_t lineColour, std::uint32_t backgroundColour);

    // The pixel payloads of SWF bitmap tags. Rows of 8 and 15 bits are padded to 4 bytes.
    virtual bool LoadIndexedRgba(std::span<const std::uint8_t> indices, int width, int height,
                                 std::span<const std::uint8_t> table, int count, bool premultiplied);
    virtual bool LoadIndexedRgb(std::span<const std::uint8_t> indices, int width, int height,
                                std::span<const std::uint8_t> table, int count);
    virtual bool LoadRgb15(std::span<const std::uint8_t> words, int width, int height);
    virtual bool LoadRgb24(std::span<const std::uint8_t> triplets, int width, int height);
    virtual bool LoadRgb32Opaque(std::span<const std::uint8_t> bytes, int width, int height);
    virtual bool LoadRgb32(std::span<const std::uint8_t> bytes, int width, int height, bool premultiplied);

    // Picture files. The type chooses the first reader, the others are tried after it; `jpegBytes` receives the
    // file's bytes when a JPEG can go into a movie as it is, and `isJpeg` says whether the JPEG reader succeeded.
    virtual bool LoadFile(const QString& path, PictureType type, bool* isJpeg, QByteArray* jpegBytes);
    bool LoadFile(const QString& path) { return LoadFile(path, PictureType::Choose, nullptr, nullptr); }
    virtual bool LoadBmpFile(const QString& path);
    virtual bool LoadPngFile(const QString& path);
    virtual bool LoadJpegFile(const QString& path, QByteArray* jpegBytes);
    virtual bool LoadGifFile(const QString& path) { return LoadGifFrame(path, 0, nullptr); }
    virtual bool LoadGifFrame(const QString& path, int frame, int* frameCount);
    // The same readers on bytes in memory; the source size is the byte count.
    bool ReadBmpBytes(const QByteArray& bytes);
    bool ReadPngBytes(const QByteArray& bytes);
    bool ReadJpegBytes(const QByteArray& bytes, QByteArray* jpegBytes);
    bool ReadGifBytes(const QByteArray& bytes, int frame, int* frameCount, GifFrameInfo* info = nullptr);
    // One frame of a decoded GIF, at the frame's own size.
    virtual bool LoadGifImage(const GifFileType& gif, int frame, GifFrameInfo* info);
    static PictureType TypeOfPath(const QString& path);

    // Texts of the image dialogs
    QString Describe() const;
    QString DescribeSize(bool exact) const { return DescribeByteSize(m_sourceSize, exact); }
    QString DescribeFull() const { return Describe() + u' ' + DescribeSize(true); }
    static QString DescribeByteSize(qint64 size, bool exact);

    void Draw(QPainter& painter, const QRect& rect, bool keepAspect, bool halftone, bool tilePreview) const;
    bool DecodeJpegBytes(const QByteArray& bytes, bool* usableAsIs, int* bits);
    void Resample(int width, int height, bool smooth);
    // Pixels of which no part lies in the region become transparent; the matrix takes pixels into the region.
    void ClearOutsideRegion(const QRegion& region, const CMatrix3& toRegion);
    // Straight ARGB32.
    QImage ToImage() const;

protected:
    // Sets the size without a reset; false, and nothing changed, for a size that is negative or too large.
    bool SetSize(int width, int height);
    bool FailLoad()
    {
        Reset();
        return false;
    }

private:
    int m_width = 0;
    int m_height = 0;
    int m_sourceSize = 0;
    int m_sourceBits = 0;
    QString m_typeName;
    PixelArray m_pixels;

    // The pixels as last stored or read compressed, sharing their array, and their stream: compressing at the best
    // level takes far longer than the rest of a store, and a movie is stored whole at every save. Any write
    // to the pixels detaches them from the kept array, so an unchanged array is the same one; the two writers that
    // hand out the array drop it first.
    struct StoredPixels {
        StoredPixels() = default;
        StoredPixels(const StoredPixels& other) { *this = other; }
        StoredPixels& operator=(const StoredPixels& other)
        {
            if (this == &other)
                return *this;
            const std::scoped_lock lock(mutex, other.mutex);
            pixels = other.pixels;
            compressed = other.compressed;
            return *this;
        }
        void Forget()
        {
            const std::lock_guard lock(mutex);
            pixels = {};
            compressed = {};
        }

        mutable std::mutex mutex;
        PixelArray pixels;
        QByteArray compressed;
    };
    QByteArray CompressedPixels() const;

    mutable StoredPixels m_stored;
};

} // namespace zanvo
