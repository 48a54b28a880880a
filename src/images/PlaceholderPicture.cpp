#include "codecs/JpegCodec.h"
#include "images/BitsCore.h"
#include "model/DocObj.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace zanvo {

namespace {

constexpr int kSide = 48;
constexpr int kQuality = 90;

// A framed landscape, the usual sign for a picture that is still to come.
PixelArray DrawPlaceholder()
{
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(QColor(236, 239, 244));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 136, 148), 2));
    // The inset of 1 centres the two-pixel pen so that its outer edge meets the image border.
    painter.drawRect(QRectF(1, 1, kSide - 2, kSide - 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 190, 70));
    painter.drawEllipse(QPointF(kSide * 0.7, kSide * 0.3), kSide * 0.1, kSide * 0.1);
    QPainterPath hills;
    hills.moveTo(3, kSide - 3);
    hills.lineTo(kSide * 0.35, kSide * 0.45);
    hills.lineTo(kSide * 0.55, kSide * 0.68);
    hills.lineTo(kSide * 0.72, kSide * 0.55);
    hills.lineTo(kSide - 3, kSide - 3);
    hills.closeSubpath();
    painter.setBrush(QColor(96, 140, 110));
    painter.drawPath(hills);
    // Painting must end before the pixels are read.
    painter.end();
    PixelArray pixels(kSide * kSide);
    // A row takes 48 * 4 = 192 bytes, which QImage leaves unpadded, so one copy covers all 9216
    // bytes.
    std::memcpy(pixels.data(), image.constBits(), std::size_t(pixels.size()) * 4);
    return pixels;
}

} // namespace

const CSmartHandle<CBitsJPEG>& CDocObj::GetPlaceholderBitmap()
{
    if (!m_placeholderBitmap) {
        auto bitmap = std::make_shared<CBitsJPEG>(this);
        bitmap->GetBitsObjForChange().LoadJpegData(EncodeJpeg(DrawPlaceholder(), kSide, kSide, kQuality), true);
        bitmap->MergePixelData();
        m_placeholderBitmap = std::move(bitmap);
    }
    return m_placeholderBitmap;
}

} // namespace zanvo
