#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

namespace zanvo {

// A painter on an off-screen picture that covers a rectangle of a target, in the target's coordinates.
class CMemDC : public QPainter {
public:
    // With `copyBack` the picture replaces that rectangle of the target, which must then outlive this, in one step
    // at the end.
    CMemDC(QPainter& target, const QRect& rect, bool copyBack = true);
    ~CMemDC();

    // Puts the picture in place of the rectangle on `painter`, as it stands, transparency included.
    void CopyRectTo(QPainter& painter) const;
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
    QPainter* m_target;
    QRect m_rect;
    bool m_copyBack;
};

// The rectangle of `width` by `height` whose top-left corner is (x, y).
void MakeRect(QRect& rect, int x, int y, int width, int height);

} // namespace zanvo
