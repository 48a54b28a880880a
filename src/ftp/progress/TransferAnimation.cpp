/*
 * Draws a page that slides from a folder icon to a server icon, driven by a timer that is started
 * in showEvent and stopped in hideEvent. Each tick advances the frame counter, wraps it at the
 * trip length and asks for a repaint; paintEvent then works out position and opacity from that
 * counter alone.
 */
#include "ftp/progress/TransferAnimation.h"

#include "framework/look/Icons.h"

#include <QPainter>
#include <QTimerEvent>

namespace zanvo {
namespace {

constexpr int kEndIconSize = 32;
constexpr int kPageIconSize = 22;

} // namespace

CTransferAnimation::CTransferAnimation(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CTransferAnimation::sizeHint() const
{
    return {360, kEndIconSize + 12};
}

void CTransferAnimation::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer.start(kFrameMs, this);
}

void CTransferAnimation::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void CTransferAnimation::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    m_frame = (m_frame + 1) % kFramesPerTrip;
    update();
}

void CTransferAnimation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int top = (height() - kEndIconSize) / 2;
    const int span = std::min(width(), sizeHint().width());
    const int left = (width() - span) / 2;
    const QRect from(left, top, kEndIconSize, kEndIconSize);
    const QRect to(left + span - kEndIconSize, top, kEndIconSize, kEndIconSize);
    Icon("folder").paint(&painter, from);
    Icon("network-server").paint(&painter, to);

    const int startX = from.right() + 4;
    const int endX = to.left() - 4 - kPageIconSize;
    // Dividing by one less than the frame count puts frame 0 exactly on startX and frame 29
    // exactly on endX. The page has opacity 0 in both, so its jump back to the folder is not seen.
    const int x = startX + (endX - startX) * m_frame / (kFramesPerTrip - 1);
    const int pageTop = (height() - kPageIconSize) / 2;
    // The page fades in as it leaves and out as it arrives.
    const double along = double(m_frame) / (kFramesPerTrip - 1);
    painter.setOpacity(std::min({1.0, along * 4, (1 - along) * 4}));
    Icon("text-x-generic").paint(&painter, QRect(x, pageTop, kPageIconSize, kPageIconSize));
}

} // namespace zanvo
