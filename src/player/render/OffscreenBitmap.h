#pragma once

#include <QImage>

class QPainter;

namespace zanvo {

// The picture that a player renders into: premultiplied 32-bit pixels.
class OffscreenBitmap {
public:
    // The new picture is transparent. Fails for an empty size and when memory runs out.
    bool Create(QSize size);
    void Destroy() { m_image = {}; }
    bool HasBits() const { return !m_image.isNull(); }

    QImage& Image() { return m_image; }
    const QImage& Image() const { return m_image; }

    // Copies an area to the same place in the target.
    void Blit(QPainter& target, const QRect& area) const;

private:
    QImage m_image;
};

// Outlines the movie's frame with dots in the inverse of the background colour.
void DrawFrameBorder(QPainter& target, const QRect& frame, QRgb background);
// What a host shows when there is no picture.
void FillWhite(QPainter& target, const QRect& area);

} // namespace zanvo
