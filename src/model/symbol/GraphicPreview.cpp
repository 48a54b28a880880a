/*
 * Draws a small sample of a shape's look instead of its outline. DrawPreview takes the first line
 * style and the first fill that can be shown, and leaves the work to the base class when there is
 * neither. A picture or gradient is drawn in the rectangle itself, framed in the line colour,
 * while plain colours and bare lines are shown on three sample figures.
 */
#include "model/library/StyleItems.h"
#include "model/symbol/GraphicObj.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace zanvo {
namespace {

// A picture that is there, a gradient or a plain colour; a pattern has no swatch of its own.
const CFillStyle* FindPaintableFill(const CShapeCore& shape)
{
    for (const CFillStyle* fill : shape.GetFillStyles()) {
        if (fill->IsGradient() || fill->GetType() == FillType::Solid)
            return fill;
        const auto image = fill->IsBitmap() ? static_cast<const CFillBitmap*>(fill)->GetBitsHandle() : nullptr;
        // A missing or zero-sized picture is passed over, so DrawPreview can follow the handle of
        // the fill it gets.
        if (image && !image->GetNominalSize().isEmpty())
            return fill;
    }
    return nullptr;
}

void DrawImage(QPainter& painter, const QRect& rect, const FillImage& image)
{
    // A 200×100 picture in a 32×32 rectangle becomes 32×16. One of 1000×10 would come out 0 high,
    // so each side is kept at 1 or more.
    QRect fitted(QPoint(), image.GetNominalSize().scaled(rect.size(), Qt::KeepAspectRatio).expandedTo({1, 1}));
    fitted.moveCenter(rect.center());
    painter.drawImage(fitted, image.GetStageImage());
}

// A rectangle, an ellipse and a polygon over both, with the painter's pen and brush.
void DrawSampleFigures(QPainter& painter, const QRectF& rect)
{
    const auto at = [&](double x, double y) { return rect.topLeft() + QPointF(rect.width() * x, rect.height() * y); };
    painter.drawRect(QRectF(at(0, 0), at(0.6, 0.5)));
    painter.drawEllipse(QRectF(at(0, 0.5), at(0.6, 1)));
    painter.drawPolygon(QPolygonF({at(0.7, 0.15), at(1, 0.5), at(0.7, 0.85), at(0.4, 0.5)}));
}

} // namespace

bool CGraphicObj::DrawPreview(QPainter& painter, const QRect& rect) const
{
    // The line of an auto-shape is left out, so one without a paintable fill goes to the base
    // class.
    const CLineStyle* line = m_shape.IsAutoShape() ? nullptr : m_shape.GetFirstLineStyle();
    const CFillStyle* fill = FindPaintableFill(m_shape);
    if (!line && !fill)
        return CSymbolObj::DrawPreview(painter, rect);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (fill && !fill->IsSolid()) {
        const QRect inner = line ? rect.adjusted(1, 1, -1, -1) : rect;
        if (line) {
            painter.setPen(line->GetColor().ToQColor());
            painter.setBrush(Qt::NoBrush);
            // Half a pixel inward puts the centre of the one-pixel pen on pixel centres and keeps
            // the frame inside the rectangle that the inner one leaves free.
            painter.drawRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
        }
        if (fill->IsBitmap())
            DrawImage(painter, inner, *static_cast<const CFillBitmap*>(fill)->GetBitsHandle());
        else
            DrawGradientPreview(painter, inner, *static_cast<const CFillGrad*>(fill)->GetGradientHandle());
    } else {
        // The fill is a plain colour or missing here, which the cast below relies on. The palette
        // stands in for whichever of line and fill is missing.
        const QPalette palette = QGuiApplication::palette();
        painter.setPen(line ? QPen(line->GetColor().ToQColor(), 2) : QPen(palette.text(), 1));
        painter.setBrush(fill ? static_cast<const CFillSolid*>(fill)->GetColor().ToQColor() : palette.base().color());
        DrawSampleFigures(painter, QRectF(rect).adjusted(1, 1, -1, -1));
    }
    painter.restore();
    return true;
}

} // namespace zanvo
