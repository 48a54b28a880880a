#include "stage/view/StageRuler.h"

#include "platform/StringTable.h"
#include "stage/view/ViewWnd.h"

#include <QPainter>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RULER_TIP, 2674, "Click or drag from ruler to generate guide");

constexpr QColor kMarkerColor(153, 0, 0);
constexpr int kLabelHeight = 10;
constexpr int kLabelTick = 6;
constexpr int kMediumTick = 5;
constexpr int kMinorTick = 2;
constexpr int kLabelBox = 200;

} // namespace

// Every tenfold of the stage that the ruler is thick takes ticks ten times as far apart.
StageRuler::Ticks StageRuler::TicksFor(double zoom)
{
    const int across = RoundToInt(kThickness * kTwipsPerPixel / zoom);
    int step = 2;
    while (across >= 3 * step)
        step *= 10;
    return {step / 2, std::max(step, kTwipsPerPixel), std::max(5 * step / kTwipsPerPixel, 1) * kTwipsPerPixel};
}

StageRuler::StageRuler(CViewWnd& view, Qt::Orientation orientation)
    : QWidget(&view),
      m_view(view),
      m_orientation(orientation),
      m_marker(new CRulerMarker(*this, orientation, kMarkerColor))
{
    setToolTip(IDS_RULER_TIP);
    QFont small = font();
    small.setPixelSize(kLabelHeight);
    setFont(small);
}

void StageRuler::paintEvent(QPaintEvent*)
{
    const bool horizontal = m_orientation == Qt::Horizontal;
    const auto along = horizontal ? &CDoublePoint::x : &CDoublePoint::y;
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const auto drawTick = [&](int position, int width, int length, const QColor& color) {
        const QRect tick(position, kThickness - length, width, length);
        painter.fillRect(horizontal ? tick : QRect(tick.y(), tick.x(), length, width), color);
    };
    drawTick(0, std::max(width(), height()), 1, palette().mid().color());

    const CMatrix3 view = m_view.GetViewMatrix();
    const Ticks ticks = TicksFor(view.A());
    // Labels reach into the ruler from ticks beyond its ends.
    CDoubleRect seen = m_view.GetVisibleStageRect();
    seen.Inflate(ticks.label);
    const qint64 last = RoundToInt(seen.GetBottomRight().*along / ticks.minor);
    painter.setPen(palette().windowText().color());
    for (qint64 index = RoundToInt(seen.GetTopLeft().*along / ticks.minor); index <= last; ++index) {
        const qint64 twips = index * ticks.minor;
        const auto value = static_cast<double>(twips);
        const int position = RoundToInt(view.TransformPoint({value, value}).*along / kTwipsPerPixel);
        const bool labelled = twips % ticks.label == 0;
        drawTick(position, 1,
                 labelled                    ? kLabelTick
                 : twips % ticks.medium == 0 ? kMediumTick
                                             : kMinorTick,
                 painter.pen().color());
        if (!labelled)
            continue;
        painter.translate(horizontal ? QPoint(position, 0) : QPoint(0, position));
        painter.rotate(horizontal ? 0 : -90);
        painter.drawText(QRect(-kLabelBox / 2, 0, kLabelBox, kThickness - kLabelTick), Qt::AlignCenter,
                         QString::number(twips / kTwipsPerPixel));
        painter.resetTransform();
    }
}

} // namespace zanvo
