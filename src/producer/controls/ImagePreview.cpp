/*
 * Reduces a picture onto a canvas of the widget's size once, in SetImage, so that each paint just
 * copies the finished canvas.
 */
#include "producer/controls/ImagePreview.h"

#include <QPainter>

#include <algorithm>

namespace zanvo {

namespace {

QImage Canvas(const QSize& size, const QColor& background)
{
    // At least one pixel each way, since a QImage of an empty size is null and cannot be painted
    // on.
    QImage canvas(size.expandedTo({1, 1}), QImage::Format_RGB32);
    canvas.fill(background);
    return canvas;
}

} // namespace

CImagePreview::CImagePreview(QWidget* parent) : QWidget(parent) {}

void CImagePreview::SetImage(const QImage& image)
{
    m_shown = Canvas(size(), palette().color(QPalette::Button));
    if (image.isNull())
        return;
    // Never enlarged, so that the preview shows the frame as it is whenever it fits.
    const double scale = std::min({1.0, double(width()) / image.width(), double(height()) / image.height()});
    // A 400 x 400 picture in a 200 x 100 widget gets the scale 0.25, so it is 100 x 100 and starts
    // 50 pixels from the left.
    const QSize fitted(int(image.width() * scale), int(image.height() * scale));
    QPainter painter(&m_shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), image);
}

void CImagePreview::paintEvent(QPaintEvent*)
{
    if (!m_shown.isNull())
        QPainter(this).drawImage(QPoint(0, 0), m_shown);
}

} // namespace zanvo
