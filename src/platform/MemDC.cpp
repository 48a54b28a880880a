#include "platform/MemDC.h"

namespace zanvo {

CMemDC::CMemDC(QPainter& target, const QRect& rect, bool copyBack)
    : m_rect(rect), m_target(copyBack ? &target : nullptr)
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
    if (isActive())
        end();
    if (m_target)
        CopyRectTo(*m_target);
}

void CMemDC::CopyRectTo(QPainter& painter) const
{
    if (!m_rect.isEmpty())
        painter.drawImage(m_rect.topLeft(), m_image);
}

} // namespace zanvo
