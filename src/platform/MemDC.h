#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

namespace zanvo {

// A painter on an off-screen picture that covers a rectangle of a target, in the target's coordinates.
class CMemDC : public QPainter {
public:
    // With `copyBack` the picture goes to the target, which must then outlive this, in one step at the end.
    CMemDC(QPainter& target, const QRect& rect, bool copyBack = true);
    ~CMemDC();

    void CopyRectTo(QPainter& painter) const;
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
    QRect m_rect;
    QPainter* m_target;
};

} // namespace zanvo
