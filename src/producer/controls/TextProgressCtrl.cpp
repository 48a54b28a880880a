/*
 * Paints a bar and draws the same text over it twice, clipped first to the bar and then to the
 * rest, so that the colour can change in the middle of a letter. The setters store their value and
 * ask for a repaint, in which BarWidth turns the percentage into pixels.
 */
#include "producer/controls/TextProgressCtrl.h"

#include "platform/MemDC.h"

#include <QPainter>

#include <algorithm>

namespace zanvo {

namespace {

constexpr int kTextPixelSize = 12;
constexpr QPoint kTextOrigin(2, 2);

} // namespace

CTextProgressCtrl::CTextProgressCtrl(QWidget* parent) : QWidget(parent)
{
    QFont small = font();
    small.setPixelSize(kTextPixelSize);
    setFont(small);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CTextProgressCtrl::SetPercent(float percent)
{
    m_percent = percent;
    update();
}

void CTextProgressCtrl::SetText(const QString& text)
{
    m_text = text;
    update();
}

int CTextProgressCtrl::BarWidth() const
{
    // The limits apply here, as SetPercent stores any value. At a width of 200, 37.5 percent gives
    // 7500 / 100 = 75 pixels, rounded down.
    return int(std::clamp(m_percent, 0.0f, 100.0f) * float(width())) / 100;
}

QSize CTextProgressCtrl::sizeHint() const
{
    return {200, fontMetrics().height() + 2 * kTextOrigin.y()};
}

void CTextProgressCtrl::paintEvent(QPaintEvent*)
{
    QPainter target(this);
    CMemDC painter(target, rect());
    painter.setFont(font());
    painter.fillRect(rect(), palette().color(QPalette::Button));
    QRect bar = rect();
    bar.setWidth(BarWidth());
    painter.fillRect(bar, palette().color(QPalette::Highlight));
    QRect rest;
    // QRect::right() is the last column inside the bar, hence the + 1.
    MakeRect(rest, bar.right() + 1, 0, width() - bar.width(), height());
    // drawText takes the baseline at a point, so the ascent is added to put the top of the text at
    // the origin.
    const QPoint baseline = kTextOrigin + QPoint(0, painter.fontMetrics().ascent());
    for (const auto& [area, colour] : {std::pair{bar, QPalette::HighlightedText}, {rest, QPalette::Shadow}}) {
        painter.setClipRect(area);
        painter.setPen(palette().color(colour));
        painter.drawText(baseline, m_text);
    }
}

} // namespace zanvo
