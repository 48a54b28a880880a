/*
 * Holds a player's picture in a QImage, copies areas of it to a painter, and draws the frame's
 * border or a white substitute.
 */
#include "player/render/OffscreenBitmap.h"

#include <QPainter>

namespace zanvo {

bool OffscreenBitmap::Create(QSize size)
{
    m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_image.fill(0u);
    return HasBits();
}

void OffscreenBitmap::Blit(QPainter& target, const QRect& area) const
{
    if (HasBits())
        target.drawImage(area.topLeft(), m_image, area);
}

void DrawFrameBorder(QPainter& target, const QRect& frame, QRgb background)
{
    target.save();
    target.setPen(QPen(QColor::fromRgb(~background), 0, Qt::DotLine));
    target.setBrush(Qt::NoBrush);
    // The outline runs one pixel beyond a rectangle's width and height, so both are reduced to
    // stay inside the frame.
    target.drawRect(frame.adjusted(0, 0, -1, -1));
    target.restore();
}

void FillWhite(QPainter& target, const QRect& area)
{
    target.fillRect(area, Qt::white);
}

} // namespace zanvo
