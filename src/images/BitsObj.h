#pragma once

#include "codecs/Pixels.h"
#include "platform/Object.h"
#include "platform/SmartHandle.h"

#include <QString>

#include <memory>
#include <vector>

namespace zanvo {

// Where the pixels of a picture came from besides the file: the whole file, one frame of an animated GIF, or one
// character of an imported movie. The top two bits give the kind, the low 30 the frame or the id.
struct SourceMarker {
    static constexpr std::uint32_t kKindMask = 0xC0000000;
    static constexpr std::uint32_t kGifFrame = 0x80000000;
    static constexpr std::uint32_t kMovieCharacter = 0xC0000000;
    static constexpr std::uint32_t kNumberMask = 0x3FFFFFFF;

    static std::uint32_t Kind(std::uint32_t marker) { return marker & kKindMask; }
    static std::uint32_t Number(std::uint32_t marker) { return marker & kNumberMask; }
};

// The pixel data of one picture, which every bitmap character that shows it shares: the pixels with their source
// path, the source's JPEG bytes when they can go into a movie as they are, the premultiplied pixels as they came,
// downscaled copies for drawing and a change counter. Equal pixel data is merged through FindOrRegister.
class CBitsObj : public CObject, public CPixels {
public:
    CBitsObj() = default;
    CBitsObj(const CBitsObj& other);
    CBitsObj& operator=(const CBitsObj&) = delete;
    ~CBitsObj() override;

    // Drops the downscaled copies and counts a change.
    void ClearCache();
    // The pixels that the region hides become transparent, in every bitmap that shares this pixel data.
    void ClearOutsideRegion(const QRegion& region, const CMatrix3& toRegion);
    int GetChangeCount() const { return m_changeCount; }

    void Load(CArchive& ar) override;
    void Reset() override;
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    void SetTypeName(const QString& name) override;
    void SetData(const PixelArray& pixels, int width, int height) override;
    // Pixels equal to those held change nothing, and keep the JPEG bytes.
    bool SetPixels(std::span<const RGB8> pixels, int width, int height) override;
    bool LoadDib(const BitmapInfoHeader& header, std::span<const std::uint8_t> table,
                 std::span<const std::uint8_t> bits, const PixelArray* palette, const QRect* clip) override;
    bool LoadBitmap(const QImage& image, const std::optional<std::pair<std::uint32_t, std::uint32_t>>& monochrome,
                    bool topLeftTransparent) override;
    bool MakeHatch(int kind, std::uint32_t lineColour, std::uint32_t backgroundColour) override;
    bool LoadIndexedRgba(std::span<const std::uint8_t> indices, int width, int height,
                         std::span<const std::uint8_t> table, int count, bool premultiplied) override;
    bool LoadIndexedRgb(std::span<const std::uint8_t> indices, int width, int height,
                        std::span<const std::uint8_t> table, int count) override;
    bool LoadRgb15(std::span<const std::uint8_t> words, int width, int height) override;
    bool LoadRgb24(std::span<const std::uint8_t> triplets, int width, int height) override;
    bool LoadRgb32Opaque(std::span<const std::uint8_t> bytes, int width, int height) override;
    bool LoadRgb32(std::span<const std::uint8_t> bytes, int width, int height, bool premultiplied) override;
    bool LoadFile(const QString& path, PictureType type, bool* isJpeg, QByteArray* jpegBytes) override;
    bool LoadBmpFile(const QString& path) override;
    bool LoadPngFile(const QString& path) override;
    bool LoadJpegFile(const QString& path, QByteArray* jpegBytes) override;
    bool LoadGifFrame(const QString& path, int frame, int* frameCount) override;
    bool LoadGifImage(const GifFileType& gif, int frame, GifFrameInfo* info) override;

    // Loads a picture file, keeping its JPEG bytes when they can go into a movie, and remembers the path.
    bool LoadFileKeepingJpeg(const QString& path, PictureType type = PictureType::Choose);
    // Unless `keep` is set and the bytes can go into a movie as they are, they are not kept.
    bool LoadJpegData(const QByteArray& bytes, bool keep);
    bool LoadJpegDataWithAlpha(const QByteArray& bytes, bool keep, const QByteArray& alphaPlane);
    // The pixel forms of older project files: 0 JPEG, 3 a colour table and indices, 4 15-bit, 5 32-bit.
    bool LoadFromStoredData(const QByteArray& data, int width, int height, int format, int colourCount,
                            const QByteArray& alphaPlane);

    // The premultiplied pixels as decoded, or the store itself.
    const CPixels& GetOriginalPixels() const;
    bool IsEqual(const CBitsObj& other) const;
    void Assign(const CBitsObj& other);

    // Draws a downscaled copy, kept until the pixels change, when the rectangle is much smaller than the picture.
    void Draw(QPainter& painter, const QRect& rect, bool keepAspect, bool smooth, bool tilePreview);
    std::size_t GetCachedDrawingCount() const { return m_drawCache.size(); }

    const QString& GetSourcePath() const { return m_sourcePath; }
    void SetSourcePath(const QString& path) { m_sourcePath = path; }
    std::uint32_t GetSourceMarker() const { return m_sourceMarker; }
    void SetSourceMarker(std::uint32_t marker) { m_sourceMarker = marker; }
    bool IsJpegSource() const { return m_jpegSource; }
    void SetJpegSource(bool on) { m_jpegSource = on; }
    const QByteArray& GetJpegBytes() const { return m_jpegBytes; }

    // Says that a JPEG will be compressed again, because its file has features that a movie cannot hold.
    void WarnJpegRecompression() const;

    void Serialize(CArchive& ar) override;

    // The pixel data is the answer when it is registered already; otherwise an equal registered one, or it is
    // registered itself.
    static CSmartHandle<CBitsObj> FindOrRegister(const CSmartHandle<CBitsObj>& pixels);
    void Unregister();

private:
    struct SCached {
        std::unique_ptr<CPixels> pixels;
        bool keepAspect = false;
        bool smooth = false;
        int changeCount = 0;
    };

    void ForgetProcessedPixels() const;
    // A loader that decodes pixels ends here: on success they no longer come from JPEG data.
    bool Decoded(bool loaded);

    QString m_sourcePath;
    std::uint32_t m_sourceMarker = 0;
    bool m_jpegSource = false;
    QByteArray m_jpegBytes;
    CPixels m_premultipliedCopy;
    std::vector<SCached> m_drawCache;
    int m_changeCount = 0;
    std::weak_ptr<CBitsObj> m_self; // set while registered
};

} // namespace zanvo
