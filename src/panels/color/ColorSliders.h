#pragma once

#include "geometry/Color.h"

#include <QWidget>

namespace zanvo {

// The settings store these numbers.
enum class ColorComponent { Red, Green, Blue, Hue, Saturation, Brightness };

// In the units that the picker shows: 0 to 255, degrees, or per cent.
int MaximumOf(ColorComponent component);
double GetComponent(const CColor& color, ColorComponent component);
CColor WithComponent(CColor color, ColorComponent component, double value);

// What the bar and the field share: a colour, the component on the bar, and dragging.
class ColorSlider : public QWidget {
    Q_OBJECT

public:
    void SetMode(ColorComponent mode);
    void SetColour(const CColor& color);

signals:
    void Moved(const CColor& color);
    void DoubleClicked();

protected:
    // The point may lie outside.
    virtual CColor ColorAt(QPointF point) const = 0;
    // Where a colour stands along a component, from 0 to 1, and the other way round.
    static double FractionOf(const CColor& color, ColorComponent component);
    static CColor AtFraction(const CColor& color, ColorComponent component, double fraction);

    void mousePressEvent(QMouseEvent* event) override { mouseMoveEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent*) override { emit DoubleClicked(); }

    ColorComponent m_mode = ColorComponent::Red;
    CColor m_color;
    // The left button is down and the pointer inside the widget.
    bool m_trackingInside = false;
};

// An upright bar for the component of the mode.
class GradientSlider1D : public ColorSlider {
public:
    explicit GradientSlider1D(int length);

protected:
    CColor ColorAt(QPointF point) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect Bar() const;
};

// A field for the two other components of the same model.
class GradientSlider2D : public ColorSlider {
public:
    explicit GradientSlider2D(QSize size);

protected:
    CColor ColorAt(QPointF point) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect Field() const;
    const QImage& FieldImage();

    QImage m_image;
    // What the image was painted for.
    std::pair<ColorComponent, double> m_imageKey;
};

} // namespace zanvo
