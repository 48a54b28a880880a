#pragma once

#include "geometry/Color.h"

#include <QString>

#include <cstdint>
#include <vector>

class QImage;

namespace zanvo {

// A picture between capture and output: rows from top to bottom without padding, three bytes a pixel (four only
// after To32BitWithAlpha). The buffer keeps no byte order of its own: loading gives red, green, blue; captured frames
// and the savers use blue, green, red. An alpha mask is a buffer of the same size whose three bytes all hold the
// alpha (0 transparent, 255 opaque); operations that take a mask read its first byte. A colour given as a ColorRef
// puts its low byte into byte 0 of a pixel.
class CImageBuffer {
public:
    CImageBuffer() = default;

    // Zeroed pixels; the depth stays.
    void Create(int width, int height);
    void Fill(ColorRef colour);
    void CopyFrom(const CImageBuffer& other);
    void Clear();

    uint8_t* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
    const uint8_t* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    int GetBytesPerPixel() const { return m_bitsPerPixel / 8; }
    size_t GetByteCount() const { return m_data.size(); }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }

    void SwapRedBlue();
    void FlipVertical();
    // Pixel (x, y) of the new size takes the old pixel (x + dx, y + dy), or the fill colour outside the old size.
    void Crop(int width, int height, int dx, int dy, ColorRef fill);
    // The new size is at least 1 x 1; the picture stays centred.
    void CropCentered(int width, int height, ColorRef fill);
    // Edges included; pixels outside the buffer are skipped.
    void DrawRectOutline(int left, int top, int right, int bottom, ColorRef colour);
    void DrawRectFrame(int left, int top, int right, int bottom, ColorRef colour, int thickness);
    // Source pixels equal to the key are written at (x, y), as they are or, with newFirst >= 0, as the new bytes.
    void PasteMatching(const CImageBuffer& source, int x, int y, uint8_t key0, uint8_t key1, uint8_t key2,
                       int newFirst = -1, int newSecond = -1, int newThird = -1);
    // Each byte becomes s * a / 255 + d * (255 - a) / 255, both rounded down.
    void BlendWithAlpha(const CImageBuffer& source, const CImageBuffer& mask, int x, int y);
    // This buffer is a frame drawn over white, `overBlack` the same frame over black.
    void ExtractAlpha(const CImageBuffer& overBlack, CImageBuffer& colour, CImageBuffer& mask) const;
    bool HasAtMostTwoColours() const;
    void KeepWhiteOnly();
    // 255 where any byte differs from the key's by more than tolerance percent of 255, else 0.
    void MakeColourKeyMask(CImageBuffer& mask, ColorRef key, int tolerancePercent) const;
    void ReplaceColour(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t n0, uint8_t n1, uint8_t n2);
    // Four bytes a pixel: old bytes 2, 1, 0 and the mask's alpha.
    void To32BitWithAlpha(const CImageBuffer& mask);
    // Every byte into 16..240.
    void ToVideoLevels();
    // False, changing nothing, when the size would grow and enlarging is not allowed.
    bool Resize(int width, int height, bool allowEnlarging, ColorRef fill, bool keepAspect);

    // Any picture format that the program reads, reduced to fit the maximum (-1: the picture's own) with its aspect
    // kept; red, green, blue. False for a file that does not load or has no pixels; the old picture is gone then.
    bool LoadFromFile(const QString& path, int maxWidth = -1, int maxHeight = -1, bool useThumbnail = false);
    // The same through an alpha channel, which goes into the mask when one is given.
    bool LoadFromFileWithAlpha(const QString& path, int maxWidth, int maxHeight, CImageBuffer* mask);
    // The savers take the bytes as blue, green, red and write the file whole or not at all. When the file could not
    // be written, `reason` receives why, for the user.
    bool SaveBmp(const QString& path, QString* reason = nullptr) const;
    bool SaveJpeg(const QString& path, int quality, QString* reason = nullptr) const;
    // 32-bit with the mask's alpha, opaque without a mask.
    bool SavePng(const QString& path, const CImageBuffer* mask = nullptr, QString* reason = nullptr) const;

    // A view of a 24-bit buffer whose bytes are red, green, blue, as a picture for the screen; not a copy.
    QImage ToImage() const;
    // Takes a picture's pixels as red, green, blue.
    void FromImage(const QImage& image);

private:
    uint8_t* Pixel(int x, int y) { return m_data.data() + (size_t(y) * m_width + x) * GetBytesPerPixel(); }
    const uint8_t* Pixel(int x, int y) const { return m_data.data() + (size_t(y) * m_width + x) * GetBytesPerPixel(); }
    bool SaveAs(const QString& path, const char* format, int quality, QString* reason) const;

    std::vector<uint8_t> m_data;
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 24;
};

} // namespace zanvo
