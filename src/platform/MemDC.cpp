#include "platform/MemDC.h"

namespace zanvo {

CMemDC::CMemDC(QPainter& target, const QRect& rect, bool copyBack)
    : m_target(copyBack ? &target : nullptr), m_rect(rect), m_copyBack(copyBack)
{
    const qreal ratio = target.device() ? target.device()->devicePixelRatio() : 1;
    m_image = QImage(rect.size().expandedTo({1, 1}) * ratio, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(Qt::transparent);
    if (begin(&m_image))
        translate(-rect.topLeft());
}

CMemDC::~CMemDC()
{
    // The picture cannot be read while it is being painted on.
    if (isActive())
        end();
    if (m_copyBack && m_target)
        CopyRectTo(*m_target);
}

void CMemDC::CopyRectTo(QPainter& painter) const
{
    if (m_rect.isEmpty())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(m_rect.topLeft(), m_image);
    painter.restore();
}

void MakeRect(QRect& rect, int x, int y, int width, int height)
{
    rect = QRect(x, y, width, height); // its right() is x + width - 1: QRect counts the last pixel in
}

} // namespace zanvo
