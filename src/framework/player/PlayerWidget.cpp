/*
 * Shows a movie player in a Qt widget: it passes input on to the control and lets the player paint
 * through a QPainter. Qt works in logical pixels and the player in device pixels, so sizes, mouse
 * positions and repaint areas are converted at this border, in both directions. The control asks
 * for repaints, cursor shapes and full screen through callbacks that the constructor hands over.
 * The context menu is built anew from the player's state for each request.
 */
#include "framework/player/PlayerWidget.h"

#include "geometry/Numbers.h"
#include "platform/StringTable.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_PLAYER_MENU_PLAY, 0, "&Play");
ZANVO_TEXT(IDS_PLAYER_MENU_LOOP, 0, "&Loop");
ZANVO_TEXT(IDS_PLAYER_MENU_REWIND, 0, "&Rewind");
ZANVO_TEXT(IDS_PLAYER_MENU_FORWARD, 0, "&Forward");
ZANVO_TEXT(IDS_PLAYER_MENU_BACK, 0, "&Back");
ZANVO_TEXT(IDS_PLAYER_MENU_HIGH_QUALITY, 0, "High &Quality");

constexpr int kWheelUnitsPerLine = 40;

void FillMenu(QMenu& menu, SPlayer& player)
{
    const auto addSwitch = [&](const QString& text, bool checked, auto toggle) {
        // The action runs `toggle` when it is triggered. setChecked does not trigger it, so
        // showing the present state here changes nothing in the player.
        QAction* action = menu.addAction(text, toggle);
        action->setCheckable(true);
        action->setChecked(checked);
    };
    const auto addJump = [&](const QString& text, bool enabled, std::function<int(int)> target) {
        menu.addAction(text,
                       [&player, target] {
                           // The current frame is read when the entry is chosen, not when the menu
                           // is built, as a playing movie may have moved on by then.
                           player.Root().GotoFrame(target(player.Root().currentFrame));
                           player.RunActions();
                           player.UpdateScreen();
                       })
            ->setEnabled(enabled);
    };
    const SMovie& movie = player.Root();
    if (movie.frameCount > 1) {
        addSwitch(IDS_PLAYER_MENU_PLAY, movie.playing, [&player] { player.PlayOrStop(); });
        addSwitch(IDS_PLAYER_MENU_LOOP, movie.loop, [&player] { player.SetLoop(!player.Root().loop); });
        menu.addSeparator();
        addJump(IDS_PLAYER_MENU_REWIND, movie.currentFrame > 0, [](int) { return 0; });
        // Frames count from 0: of 10 frames the last is 9, so this entry is enabled up to frame 8.
        addJump(IDS_PLAYER_MENU_FORWARD, movie.currentFrame < movie.frameCount - 1, [](int at) { return at + 1; });
        addJump(IDS_PLAYER_MENU_BACK, movie.currentFrame > 0, [](int at) { return at - 1; });
        menu.addSeparator();
    }
    addSwitch(IDS_PLAYER_MENU_HIGH_QUALITY, player.highQuality,
              [&player] { player.SetQuality(player.highQuality ? PlayerQuality::Low : PlayerQuality::High); });
}

} // namespace

PlayerWidget::PlayerWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so the player has to cover the whole
    // exposed area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    const auto repaint = [this](const QRect& pixels) {
        const qreal ratio = devicePixelRatioF();
        // Rounds outwards, so that no partly covered pixel is missed: at a ratio of 1.5, ten
        // device pixels from 10 become the logical range 6.67 to 13.33, widened to 6 to 14.
        update(QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio).toAlignedRect());
    };
    m_control.AttachWindow({.update = repaint,
                            .setCursor = [this](Qt::CursorShape shape) { setCursor(shape); },
                            .setFullScreen = [this](bool fullScreen) { fullScreen ? showMaximized() : showNormal(); }},
                           PictureSize());
    m_control.SetBackdrop(palette().window().color().rgb());
}

QSize PlayerWidget::sizeHint() const
{
    const TwipRect frame = m_control.GetFrameRect();
    // An empty frame gives an invalid size, by which Qt understands that the widget has no
    // preference.
    return frame.IsEmpty() ? QSize() : QSize(frame.Width(), frame.Height()) / kTwipsPerPixel;
}

QSize PlayerWidget::PictureSize() const
{
    // A widget of 400 by 300 at a ratio of 1.5 has a picture of 600 by 450.
    return size() * devicePixelRatioF();
}

QPoint PlayerWidget::ToPicture(QPointF position) const
{
    return (position * devicePixelRatioF()).toPoint();
}

bool PlayerWidget::event(QEvent* event)
{
    // The keys that edit a field are the movie's while one has the focus, and plain keys always are.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press instead of
        // running a shortcut. Shift still counts as plain. Escape is left to the shortcuts in
        // every case, and Enter is left to them when Ctrl or Alt is held.
        const auto& key = static_cast<QKeyEvent&>(*event);
        const bool isPlain = !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const int code = ToPlayerKey(key);
        if (code != 0 && code != kKeyEscape && (isPlain || (m_control.Player().focusedText && code != kKeyEnter))) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void PlayerWidget::paintEvent(QPaintEvent* event)
{
    NativePlayerWnd& player = m_control.Player();
    // The pixel ratio can change without a resize event, as when the window moves to another
    // screen, so the size is compared again before painting.
    if (player.GetScreenRect().size() != PictureSize())
        player.OnSize(PictureSize());
    const qreal ratio = devicePixelRatioF();
    QPainter painter(this);
    // Cancels Qt's own scaling, so that one painter unit is one device pixel; the exposed area is
    // scaled up to match.
    painter.scale(1 / ratio, 1 / ratio);
    player.Repaint(painter, QTransform::fromScale(ratio, ratio).mapRect(QRectF(event->rect())).toAlignedRect());
}

void PlayerWidget::resizeEvent(QResizeEvent*)
{
    m_control.Player().OnSize(PictureSize());
}

void PlayerWidget::mouseMoveEvent(QMouseEvent* event)
{
    m_control.MouseMove(ToPicture(event->position()));
}

void PlayerWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_control.MouseDown(ToPicture(event->position()));
}

void PlayerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_control.MouseUp(ToPicture(event->position()));
}

void PlayerWidget::leaveEvent(QEvent*)
{
    m_control.Player().MouseLeave();
}

void PlayerWidget::wheelEvent(QWheelEvent* event)
{
    // One notch of an ordinary wheel is 120 units, which makes 3 lines.
    m_control.MouseWheel(event->angleDelta().y() / kWheelUnitsPerLine);
}

void PlayerWidget::keyPressEvent(QKeyEvent* event)
{
    // A key that the control does not use stays unaccepted, and Qt offers it to the parent widget.
    event->setAccepted(m_control.KeyPress(*event));
}

void PlayerWidget::keyReleaseEvent(QKeyEvent* event)
{
    m_control.KeyRelease(*event);
}

void PlayerWidget::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed text arrives without key presses, so each character committed is passed on as a
    // press with key code 0. Text still being composed is not forwarded.
    for (const QChar character : event->commitString())
        m_control.Player().KeyPress(QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, character));
}

void PlayerWidget::focusOutEvent(QFocusEvent*)
{
    // Once the focus is gone, key releases go to another widget, and keys held at that moment
    // would stay down for the movie.
    m_control.ReleaseAllKeys();
}

void PlayerWidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_control.GetMenu() || !m_control.Player().IsStarted())
        return;
    // popup returns at once, so the menu must outlive this call; it deletes itself when it closes.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    FillMenu(*menu, m_control.Player());
    menu->popup(event->globalPos());
}

} // namespace zanvo
