/*
 * Paints small interface parts: colour swatches, arrows, button frames and tab backgrounds. The
 * functions keep no state and draw with the painter they are given. The colour helpers return new
 * colours, which the tab functions pass to FillVerticalGradient.
 */
#include "framework/look/Drawing.h"

#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace zanvo {

namespace {

constexpr int kHatchGrey = 192;
constexpr int kWhite = 255;
constexpr double kSwatchMarginShare = 0.1;
constexpr int kCornerMarkSize = 4;
constexpr double kLeastTabAreaLightness = 0.4;
constexpr int kTabAreaShade = 80;
constexpr int kActiveTabShade = 120;

// Gives the opaque colour seen when a translucent one lies on a grey. Black with alpha 128 over
// 255 gives 127.
QColor OverGrey(const QColor& colour, int grey)
{
    const double alpha = colour.alpha() / 255.0;
    const auto blend = [&](int channel) { return std::min(kWhite, qRound(channel * alpha + grey * (1 - alpha))); };
    return {blend(colour.red()), blend(colour.green()), blend(colour.blue())};
}

void FillPolygon(QPainter& painter, const QPolygonF& polygon, const QColor& colour)
{
    // Saving and restoring keeps the pen, brush and antialiasing of the caller unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(polygon);
    painter.restore();
}

} // namespace

// The colour is first filled without its alpha, which leaves a solid rim. A translucent colour
// then gets an inner area showing it over white, with hatching that shows it over grey. Without
// fillFirst, the rim keeps what is already painted there.
void DrawColourSwatch(QPainter& painter, const QRect& rect, const QColor& colour, bool fillFirst)
{
    if (fillFirst)
        painter.fillRect(rect, QColor(colour.rgb()));
    if (colour.alpha() == 255)
        return;
    // A swatch of 20 by 16 gets a rim of 2 pixels; the lower limit keeps a rim on tiny ones.
    const int margin = std::max(1, qRound(std::min(rect.width(), rect.height()) * kSwatchMarginShare));
    const QRect inner = rect.adjusted(margin, margin, -margin, -margin);
    painter.fillRect(inner, OverGrey(colour, kWhite));
    painter.fillRect(inner, QBrush(OverGrey(colour, kHatchGrey), Qt::DiagCrossPattern));
}

void DrawDropdownCorner(QPainter& painter, const QRect& rect, const QColor& colour)
{
    // QRectF gives the true outer corner, whereas QRect::bottomRight lies one pixel inside. For a
    // 20 by 20 rectangle at the origin, the triangle is (20,20), (16,20), (20,16).
    const QPointF corner = QRectF(rect).bottomRight();
    FillPolygon(painter, {{corner, corner - QPointF(kCornerMarkSize, 0), corner - QPointF(0, kCornerMarkSize)}},
                colour);
}

void DrawArrow(QPainter& painter, const QRect& rect, Qt::ArrowType direction, const QColor& colour)
{
    const bool vertical = direction == Qt::UpArrow || direction == Qt::DownArrow;
    // length is the distance from base to tip, and the base is twice as long, so both must fit. A
    // down arrow in 10 by 10 has length 5, its tip at (5,7.5) and its base from (0,2.5) to
    // (10,2.5). A direction other than up, down or right is drawn as left.
    const double length = vertical ? std::min(rect.width() / 2.0, 1.0 * rect.height())
                                   : std::min(rect.height() / 2.0, 1.0 * rect.width());
    const double sign = direction == Qt::DownArrow || direction == Qt::RightArrow ? 1 : -1;
    const QPointF along = vertical ? QPointF(0, sign * length / 2) : QPointF(sign * length / 2, 0);
    const QPointF across = vertical ? QPointF(length, 0) : QPointF(0, length);
    const QPointF centre = QRectF(rect).center();
    FillPolygon(painter, {{centre + along, centre - along + across, centre - along - across}}, colour);
}

void DrawButtonFrame(QPainter& painter, const QWidget& owner, const QRect& rect, bool pressed)
{
    QStyleOption option;
    // initFrom also sets the rectangle and state from the widget, so both are adjusted after it.
    option.initFrom(&owner);
    option.rect = rect;
    option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    owner.style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, &owner);
}

QColor Shaded(const QColor& colour, int percent)
{
    // Channels are capped one by one: at 120 percent, 240 would be 288 and becomes 255. Black
    // stays black at any percentage, and alpha is kept.
    const auto shade = [percent](int channel) { return std::min(kWhite, channel * percent / 100); };
    return {shade(colour.red()), shade(colour.green()), shade(colour.blue()), colour.alpha()};
}

QColor WithLightnessAtLeast(const QColor& colour, double lightness)
{
    if (colour.lightnessF() >= lightness)
        return colour;
    // Hue, saturation and alpha are kept while the lightness is raised. Black with a limit of 0.4
    // becomes the grey 102.
    return QColor::fromHslF(colour.hslHueF(), colour.hslSaturationF(), lightness, colour.alphaF()).toRgb();
}

void FillVerticalGradient(QPainter& painter, const QRect& rect, const QColor& first, const QColor& second)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, first);
    gradient.setColorAt(1, second);
    painter.fillRect(rect, gradient);
}

void EraseTabArea(QPainter& painter, const QRect& rect, const QPalette& palette, bool tabsAtBottom)
{
    // The limit keeps this end of the gradient from being too dark when the palette's shadow is
    // near black. For tabs at the bottom, the two ends change places.
    const QColor top = WithLightnessAtLeast(palette.shadow().color(), kLeastTabAreaLightness);
    const QColor bottom = Shaded(palette.button().color(), kTabAreaShade);
    FillVerticalGradient(painter, rect, tabsAtBottom ? bottom : top, tabsAtBottom ? top : bottom);
}

void FillActiveTab(QPainter& painter, const QRect& rect, const QPalette& palette, bool tabsAtBottom)
{
    const QColor face = palette.button().color();
    // The lighter end is at the lower edge for tabs at the top and at the upper edge for tabs at
    // the bottom. Since Shaded caps at 255, a white face gives no visible gradient.
    const QColor lighter = Shaded(face, kActiveTabShade);
    FillVerticalGradient(painter, rect, tabsAtBottom ? lighter : face, tabsAtBottom ? face : lighter);
}

} // namespace zanvo
