/*
 * Provides the arithmetic on single colour components and the two sliders built on it: a bar for
 * the component named by the mode and a field for the other two. A drag maps the pointer to a
 * colour through ColorAt, stores it and emits Moved; painting uses the same mapping, so what is
 * drawn at a point is what a drag there selects, apart from the hue bar's brighter strip.
 * Fractions run from 0 to 1 over a component's range and are clamped there, so a point outside
 * gives the colour at the edge.
 */
#include "panels/color/ColorSliders.h"

#include "framework/look/Drawing.h"
#include "geometry/Numbers.h"

#include <QMouseEvent>
#include <QPainter>

namespace zanvo {

namespace {

using enum ColorComponent;

constexpr QSize kPointerSize(7, 11);
constexpr int kBarWidth = 18;
constexpr int kEndMargin = kPointerSize.height() / 2;
constexpr double kMarkerRadius = 5;

struct Axes {
    ColorComponent x;
    ColorComponent y;
};

// The table is indexed by the mode in enum order, and neither axis is ever the mode's own
// component. Brightness, for example, puts hue across and saturation upwards.
Axes AxesOf(ColorComponent mode)
{
    constexpr Axes kAxes[] = {{Green, Blue},     {Red, Blue},      {Red, Green}, {Saturation, Brightness},
                              {Hue, Brightness}, {Hue, Saturation}};
    return kAxes[static_cast<int>(mode)];
}

} // namespace

int MaximumOf(ColorComponent component)
{
    // Hue stops at 359, as 360 degrees would be the same red as 0.
    return component < Hue ? 255 : component == Hue ? 359 : 100;
}

double GetComponent(const CColor& color, ColorComponent component)
{
    switch (component) {
    case Red: return color.Red();
    case Green: return color.Green();
    case Blue: return color.Blue();
    case Hue: return color.Hue();
    case Saturation: return color.Saturation() * 100;
    case Brightness: break;
    }
    return color.Brightness() * 100;
}

// Replaces one component and reads the others from the colour in the same model. Red, green and
// blue are rounded to whole numbers, while hue, saturation and brightness are passed on as
// fractions. The value is clamped first, so a red of 300 becomes 255 and a negative one 0.
CColor WithComponent(CColor color, ColorComponent component, double value)
{
    value = std::clamp<double>(value, 0, MaximumOf(component));
    const auto next = [&](ColorComponent each) { return each == component ? value : GetComponent(color, each); };
    if (component < Hue)
        color.SetRGB(RoundToInt(next(Red)), RoundToInt(next(Green)), RoundToInt(next(Blue)));
    else
        color.SetHSV(next(Hue), next(Saturation) / 100, next(Brightness) / 100);
    return color;
}

void ColorSlider::SetMode(ColorComponent mode)
{
    m_mode = mode;
    update();
}

void ColorSlider::SetColour(const CColor& color)
{
    // An unchanged colour causes no repaint. This also absorbs the echo when an owner answers
    // Moved by setting the same colour again.
    if (std::exchange(m_color, color) != color)
        update();
}

double ColorSlider::FractionOf(const CColor& color, ColorComponent component)
{
    // A fractional hue can exceed the maximum, as 359.5 does 359, and is capped so that the marker
    // stays on the slider.
    return std::min(GetComponent(color, component) / MaximumOf(component), 1.0);
}

CColor ColorSlider::AtFraction(const CColor& color, ColorComponent component, double fraction)
{
    return WithComponent(color, component, fraction * MaximumOf(component));
}

void ColorSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!event->buttons().testFlag(Qt::LeftButton))
        return;
    // Qt keeps sending moves to the widget when a drag leaves it. Crossing the edge needs a
    // repaint even if the colour stays the same, because the field hides its marker while the
    // pointer is inside.
    if (const bool inside = rect().contains(event->position().toPoint());
        std::exchange(m_trackingInside, inside) != inside)
        update();
    const CColor color = ColorAt(event->position());
    SetColour(color);
    emit Moved(color);
}

void ColorSlider::mouseReleaseEvent(QMouseEvent*)
{
    if (std::exchange(m_trackingInside, false))
        update();
}

GradientSlider1D::GradientSlider1D(int length)
{
    setFixedSize(kBarWidth + 2 * kPointerSize.width(), length);
}

QRect GradientSlider1D::Bar() const
{
    // One pixel beside each pointer is left for the frame, so of the 32 pixels of width the bar
    // itself has 16.
    return rect().adjusted(kPointerSize.width() + 1, kEndMargin, -kPointerSize.width() - 1, -kEndMargin);
}

CColor GradientSlider1D::ColorAt(QPointF point) const
{
    // The top row is the maximum and the bottom row 0. At a length of 216 the bar spans rows 5 to
    // 210, and the division by 205 makes both ends reachable.
    return AtFraction(m_color, m_mode, 1 - (point.y() - Bar().top()) / (Bar().height() - 1));
}

void GradientSlider1D::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect bar = Bar();
    painter.fillRect(bar.adjusted(-1, -1, 1, 1), palette().dark());
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        CColor color = ColorAt({0.0, static_cast<double>(y)});
        // The hue strip is drawn at full saturation and brightness; with the current ones it would
        // be all grey or black for such a colour.
        if (m_mode == Hue)
            color.SetHSV(color.Hue(), 1, 1);
        painter.fillRect(bar.left(), y, bar.width(), 1, QColor::fromRgb(color.GetArgb()));
    }
    // This is the top of the arrow, not its tip. The arrow is 11 pixels tall with its middle 5
    // below the top, which equals the end margin, so the tip meets the right row without adding
    // bar.top().
    const int top = RoundToInt((1 - FractionOf(m_color, m_mode)) * (bar.height() - 1));
    const QColor ink = palette().windowText().color();
    DrawArrow(painter, {QPoint(0, top), kPointerSize}, Qt::RightArrow, ink);
    DrawArrow(painter, {QPoint(width() - kPointerSize.width(), top), kPointerSize}, Qt::LeftArrow, ink);
}

GradientSlider2D::GradientSlider2D(QSize size)
{
    setFixedSize(size);
    setCursor(Qt::CrossCursor);
}

QRect GradientSlider2D::Field() const
{
    return rect().adjusted(1, kEndMargin, -1, -kEndMargin);
}

CColor GradientSlider2D::ColorAt(QPointF point) const
{
    const QRect field = Field();
    const CColor across = AtFraction(m_color, AxesOf(m_mode).x, (point.x() - field.left()) / (field.width() - 1));
    return AtFraction(across, AxesOf(m_mode).y, 1 - (point.y() - field.top()) / (field.height() - 1));
}

// The picture depends on the mode and on the value of the mode's own component, as the other two
// are the axes. Moving the marker therefore reuses the image, and it is rebuilt when the mode or
// the bar's value changes. The widget's size is fixed, so it isn't part of the key.
const QImage& GradientSlider2D::FieldImage()
{
    const std::pair key(m_mode, GetComponent(m_color, m_mode));
    if (std::exchange(m_imageKey, key) == key && !m_image.isNull())
        return m_image;
    m_image = QImage(Field().size(), QImage::Format_RGB32);
    const QPoint origin = Field().topLeft();
    for (int y = 0; y < m_image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        for (int x = 0; x < m_image.width(); ++x)
            row[x] = ColorAt(origin + QPoint(x, y)).GetArgb() | 0xFF000000;
    }
    return m_image;
}

void GradientSlider2D::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect field = Field();
    painter.fillRect(field.adjusted(-1, -1, 1, 1), palette().dark());
    painter.drawImage(field, FieldImage());
    // The pointer shows the colour it is choosing while it drags inside.
    if (m_trackingInside)
        return;
    // The half pixel puts the marker on the centre of its pixel, and the vertical axis is turned
    // round as in ColorAt.
    const QPointF marker(field.left() + 0.5 + FractionOf(m_color, AxesOf(m_mode).x) * (field.width() - 1),
                         field.top() + 0.5 + (1 - FractionOf(m_color, AxesOf(m_mode).y)) * (field.height() - 1));
    // Near an edge the circle would otherwise run over the frame.
    painter.setClipRect(field);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_color.Brightness() < 0.5 ? Qt::white : Qt::black);
    painter.drawEllipse(marker, kMarkerRadius, kMarkerRadius);
}

} // namespace zanvo
