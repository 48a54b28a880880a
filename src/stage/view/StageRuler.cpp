#include "stage/view/StageRuler.h"

#include "platform/StringTable.h"
#include "stage/view/ViewWnd.h"
#include "text/TextObj.h"

#include <QPainter>
#include <QStyle>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RULER_TIP, 2674, "Click or drag from ruler to generate guide");

constexpr QColor kMarkerColor(153, 0, 0);
constexpr int kLabelHeight = 11;
// The top ruler's label ticks are a pixel longer than the left ruler's.
constexpr int kTopLabelTick = 6;
constexpr int kLeftLabelTick = 5;
constexpr int kMediumTick = 5;
constexpr int kMinorTick = 2;
constexpr int kLabelBox = 200;
// From the outer edge of the left ruler to its labels, and from the inner edge of the top one to the middle of its.
constexpr int kLeftLabelOffset = 2;
constexpr int kTopLabelCentre = 11;
// The raised edge takes a pixel off each side across the ruler.
constexpr int kEdge = 1;

} // namespace

// Every tenfold of the stage that the ruler spans, both along and across, takes ticks ten times as far apart.
StageRuler::Ticks StageRuler::TicksFor(int along, int across)
{
    int step = 2;
    while (std::min(along, across) >= 3 * step)
        step *= 10;
    return {step / 2, std::max(step, kTwipsPerPixel), std::max(5 * step / kTwipsPerPixel, 1) * kTwipsPerPixel};
}

StageRuler::Ticks StageRuler::CurrentTicks() const
{
    const bool horizontal = m_orientation == Qt::Horizontal;
    const double zoom = m_view.GetViewMatrix().A();
    const int length = horizontal ? m_view.GetClientRect().width() : m_view.GetClientRect().height();
    const auto stageTwips = [zoom](int pixels) { return RoundToInt(pixels * kTwipsPerPixel / zoom); };
    return TicksFor(stageTwips(length), stageTwips(Thickness() - 2 * kEdge));
}

int StageRuler::Thickness() const
{
    constexpr int kBeyondScrollBar = 4;
    return m_view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &m_view) + kBeyondScrollBar;
}

int StageRuler::MinorStep() const
{
    return CurrentTicks().minor;
}

StageRuler::StageRuler(CViewWnd& view, Qt::Orientation orientation)
    : QWidget(&view),
      m_view(view),
      m_orientation(orientation),
      m_marker(new CRulerMarker(*this, orientation, kMarkerColor))
{
    setToolTip(IDS_RULER_TIP);
    QFont labels(font());
    labels.setFamilies({QStringLiteral("Arial"), GetDefaultFontName()});
    labels.setPixelSize(kLabelHeight);
    labels.setWeight(QFont::Normal);
    setFont(labels);
}

void StageRuler::paintEvent(QPaintEvent*)
{
    const bool horizontal = m_orientation == Qt::Horizontal;
    const auto along = horizontal ? &CDoublePoint::x : &CDoublePoint::y;
    const int thickness = Thickness();
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    const auto drawTick = [&](int position, int width, int length, const QColor& color) {
        const QRect tick(position, thickness - kEdge - length, width, length);
        painter.fillRect(horizontal ? tick : QRect(tick.y(), tick.x(), length, width), color);
    };
    // The raised edge: light outside, dark on the side of the stage.
    const int extent = std::max(width(), height());
    drawTick(0, extent, kEdge, palette().mid().color());
    const QRect outer = horizontal ? QRect(0, 0, extent, kEdge) : QRect(0, 0, kEdge, extent);
    painter.fillRect(outer, palette().light());

    const CMatrix3 view = m_view.GetViewMatrix();
    const Ticks ticks = CurrentTicks();
    const CDoubleRect seen = m_view.GetVisibleStageRect();
    const qint64 last = std::ceil(seen.GetBottomRight().*along / ticks.minor);
    painter.setPen(palette().buttonText().color());
    const int labelTick = horizontal ? kTopLabelTick : kLeftLabelTick;
    const int labelHeight = painter.fontMetrics().height();
    for (qint64 index = std::floor(seen.GetTopLeft().*along / ticks.minor); index <= last; ++index) {
        const qint64 twips = index * ticks.minor;
        const auto value = static_cast<double>(twips);
        const int position = RoundToInt(view.TransformPoint({value, value}).*along / kTwipsPerPixel);
        const bool labelled = twips % ticks.label == 0;
        drawTick(position, 1,
                 labelled                    ? labelTick
                 : twips % ticks.medium == 0 ? kMediumTick
                                             : kMinorTick,
                 painter.pen().color());
        if (!labelled)
            continue;
        const QString label = QString::number(RoundToInt(value / kTwipsPerPixel));
        if (horizontal) {
            const QRect box(position - kLabelBox / 2, thickness - kTopLabelCentre - labelHeight / 2, kLabelBox,
                            labelHeight);
            painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, label);
        } else {
            // Read from below, its top towards the outer edge.
            painter.translate(kLeftLabelOffset, position);
            painter.rotate(-90);
            painter.drawText(QRect(-kLabelBox / 2, 0, kLabelBox, labelHeight), Qt::AlignCenter | Qt::TextDontClip,
                             label);
            painter.resetTransform();
        }
    }
}

} // namespace zanvo
