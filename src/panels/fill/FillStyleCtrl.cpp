/*
 * Draws a gradient as a colour band with a marker below it for each stop, and lets the user add,
 * move, recolour and delete stops. Each user edit works on a copy of the stops and hands it to
 * Commit, which stores it and emits Committed; SetValue brings in stops from outside without a
 * signal. A press on a marker is remembered in m_press until release, which decides between a drag
 * and a click. Stops are kept in ascending ratio, as Insert relies on that.
 */
#include "panels/fill/FillStyleCtrl.h"

#include "framework/commands/Menus.h"
#include "framework/look/Drawing.h"
#include "geometry/Numbers.h"
#include "panels/color/ColorButton.h"
#include "panels/fill/GradientDialogs.h"
#include "platform/StringTable.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

namespace zanvo {

namespace {

using Stop = GradientValue::Stop;
using Stops = GradientValue::Stops;

ZANVO_TEXT(IDS_TIP_GRADIENT_STOP, 7233, "Click to change color, drag to move");
ZANVO_TEXT(IDS_TIP_GRADIENT_BAND, 7234, "Click to add new color");
ZANVO_TEXT(IDS_UNDO_STOP_MOVED, 0, "Gradient point %d moved");
ZANVO_TEXT(IDS_UNDO_STOP_ADDED, 0, "Gradient point %d added");
ZANVO_TEXT(IDS_UNDO_STOP_RECOLOURED, 0, "Gradient point %d colour changed");
ZANVO_TEXT(IDS_UNDO_STOP_DELETED, 0, "Gradient point %d deleted");
ZANVO_TEXT(IDS_UNDO_STOP_CHANGED, 0, "Gradient point %d changed");
ZANVO_TEXT(IDS_UNDO_GRADIENT_RESET, 0, "Gradient reset");
ZANVO_TEXT(IDS_GRADIENT_INSERT_POINT, 0, "Insert point");
ZANVO_TEXT(IDS_GRADIENT_DELETE_POINT, 0, "Delete point");
ZANVO_TEXT(IDS_GRADIENT_ADJUST_COLOR, 0, "Adjust color");
ZANVO_TEXT(IDS_GRADIENT_POINT_DETAILS, 0, "Point Details");
ZANVO_TEXT(IDS_GRADIENT_RESET, 0, "Reset");
ZANVO_TEXT(IDS_PROMPT_GRADIENT_RESET, 33536, "Reset to the default gradient");
ZANVO_TEXT(IDS_PROMPT_GRADIENT_INSERT_POINT, 33575, "Insert a point into the gradient");
ZANVO_TEXT(IDS_PROMPT_GRADIENT_DELETE_POINT, 33576, "Delete this point from the gradient");
ZANVO_TEXT(IDS_PROMPT_GRADIENT_ADJUST_COLOR, 33577, "Adjust the color of the selected point");
ZANVO_TEXT(IDS_PROMPT_GRADIENT_POINT_DETAILS, 33579, "Adjust the position and color of the selected point");

// The values equal the ids of the prompt texts above. Delete and adjust follow on from 33575 as
// 33576 and 33577, but point details skips a number and so needs its own value.
enum GradientMenuItem { kReset = 33536, kInsertPoint = 33575, kDeletePoint, kAdjustColor, kPointDetails = 33579 };

constexpr int kMaxRatio = 255;
constexpr int kTickStep = 8;
constexpr int kMarkerHalfWidth = 5;
constexpr int kMarkerHeight = 14;
constexpr int kDragThreshold = 2;
constexpr int kRemovalMargin = 10;
constexpr QSize kPreferredSize(160, 36);

// The new stop follows those that have its ratio.
int Insert(Stops& stops, const Stop& stop)
{
    // The binary search needs stops that are already sorted. Adding ratio 128 to 0, 128, 255 puts
    // the new stop at index 2, which is returned.
    const auto place = stops.insert(std::ranges::upper_bound(stops, stop.ratio, {}, &Stop::ratio), stop);
    return static_cast<int>(place - stops.begin());
}

// Takes the stops by value, so the caller's list stays intact. The index must be a valid one.
Stops Without(Stops stops, int index)
{
    stops.erase(stops.begin() + index);
    return stops;
}

// A stop that is dragged to an end stays short of those that are there already.
int KeepOffEnds(const Stops& others, int ratio)
{
    // With others at 0 and 1, a stop dragged to 0 ends up at 2. Ratios between the ends are left
    // alone, so two stops may share one there.
    const int step = ratio == 0 ? 1 : ratio == kMaxRatio ? -1 : 0;
    while (step != 0 && std::ranges::find(others, ratio, &Stop::ratio) != others.end())
        ratio += step;
    return ratio;
}

} // namespace

CFillStyleCtrl::CFillStyleCtrl(QWidget* parent) : QWidget(parent)
{
    // Without tracking, move events come only while a button is held, and the cursor shape could
    // not change on hover.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CFillStyleCtrl::sizeHint() const
{
    return kPreferredSize;
}

void CFillStyleCtrl::SetValue(const Stops& stops)
{
    // Setting the same stops again must not end a drag, for instance when a listener to Committed
    // writes back the value it has just received.
    if (m_stops == stops)
        return;
    // The gradient was changed from outside, so what a press remembers of it is void.
    m_press.reset();
    m_stops = stops;
    update();
}

QRect CFillStyleCtrl::Band() const
{
    // The side margins leave room for half a marker at ratios 0 and 255, and the bottom margin
    // holds the ticks and markers.
    return rect().adjusted(kMarkerHalfWidth, 1, -kMarkerHalfWidth, -kMarkerHeight);
}

QPoint CFillStyleCtrl::MarkerPoint(int ratio) const
{
    // The last pixel, not the one after it, stands for 255. A control 160 wide has a band from 5
    // to 154, so ratio 0 is at 5 and 255 at 154.
    return {Band().left() + RoundToInt(ratio * (Band().width() - 1.0) / kMaxRatio), height() - kMarkerHalfWidth};
}

int CFillStyleCtrl::RatioAt(int x, Qt::KeyboardModifiers keys) const
{
    // Inverse of MarkerPoint; positions beyond the band are clamped to its ends. With Shift the
    // ratio is rounded to a multiple of 8: 99 gives 96 and 100 gives 104, while 253 would give 256
    // and is held at 255.
    const int ratio = std::clamp(RoundToInt(kMaxRatio * (x - Band().left()) / (Band().width() - 1.0)), 0, kMaxRatio);
    return keys.testFlag(Qt::ShiftModifier) ? std::min((ratio + kTickStep / 2) / kTickStep * kTickStep, kMaxRatio)
                                            : ratio;
}

QPolygon CFillStyleCtrl::Marker(int ratio) const
{
    constexpr int half = kMarkerHalfWidth;
    constexpr int bottom = kMarkerHeight - 1;
    return QPolygon({{0, 0}, {half, half}, {half, bottom}, {-half, bottom}, {-half, half}})
        .translated(MarkerPoint(ratio).x(), height() - kMarkerHeight);
}

int CFillStyleCtrl::HitTest(QPoint point) const
{
    // Searches from the last stop down because later markers are painted over earlier ones, so the
    // one on top is hit. Gives -1 when there is none.
    int index = static_cast<int>(m_stops.size()) - 1;
    while (index >= 0 && !Marker(m_stops[index].ratio).boundingRect().contains(point))
        --index;
    return index;
}

bool CFillStyleCtrl::IsFull() const
{
    return std::ssize(m_stops) >= CGradient::kMaxStops;
}

// The stops are replaced before the signal, so listeners see the new value. The text and the
// continues flag describe the change only while Committed is being emitted and are cleared right
// after. Stops equal to the current ones emit nothing.
void CFillStyleCtrl::Commit(Stops stops, const QString& text, bool continues)
{
    if (stops == m_stops)
        return;
    m_stops = std::move(stops);
    m_changeText = text;
    m_continuesChange = continues;
    update();
    emit Committed();
    m_changeText.clear();
    m_continuesChange = false;
}

void CFillStyleCtrl::AddStop(int ratio)
{
    const QString text = IDS_UNDO_STOP_ADDED(static_cast<int>(m_stops.size()));
    // The new stop starts with the colour the gradient already has at that place.
    const CColor color = GradientValue{m_stops}.MakeGradient()->GetColorAt(ratio);
    Stops stops = m_stops;
    const int index = Insert(stops, {CColor::FromArgb(color.GetArgb()), ratio});
    Commit(stops, text);
    // The stop is committed before the picker opens, so it remains if the user cancels. A picked
    // colour is used only if the stops are still those committed above, and is then marked as
    // continuing the same change.
    if (const auto picked = PickColor(*this, color, ColorUse::WithAlpha); picked && m_stops == stops) {
        stops[index].color = *picked;
        Commit(stops, text, true);
    }
}

void CFillStyleCtrl::EditStopColor(int index)
{
    Stops stops = m_stops;
    const auto picked = PickColor(*this, stops[index].color, ColorUse::WithAlpha);
    if (!picked || picked->GetArgb() == stops[index].color.GetArgb())
        return;
    stops[index].color = *picked;
    Commit(stops, IDS_UNDO_STOP_RECOLOURED(index));
}

void CFillStyleCtrl::EditStopDetails(int index)
{
    const Stop before = m_stops[index];
    Stops stops = Without(m_stops, index);
    GradientPointDlg dialog(before, this);
    if (!dialog.DoModal() || dialog.GetStop() == before)
        return;
    // With an unchanged ratio the stop goes back to its old index; Insert would move it behind
    // others of the same ratio.
    if (dialog.GetStop().ratio == before.ratio)
        stops.insert(stops.begin() + index, dialog.GetStop());
    else
        Insert(stops, dialog.GetStop());
    Commit(stops, IDS_UNDO_STOP_CHANGED(index));
}

void CFillStyleCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // The press keeps the list without the grabbed stop, and each drag step builds on that list
    // afresh.
    if (const int index = HitTest(point); index >= 0)
        m_press = {point, m_stops[index], index, Without(m_stops, index)};
    else if (!IsFull())
        AddStop(RatioAt(point.x(), event->modifiers()));
}

void CFillStyleCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    setCursor(m_press || HitTest(point) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!m_press)
        return;
    const QPoint moved = point - m_press->point;
    // Once set, this stays set, so returning to the starting point does not turn a drag into a
    // click. It takes a move of 3 pixels in either direction.
    m_press->dragging |= std::max(std::abs(moved.x()), std::abs(moved.y())) > kDragThreshold;
    if (m_press->dragging)
        DragTo(point.x(), event->modifiers());
}

void CFillStyleCtrl::DragTo(int x, Qt::KeyboardModifiers keys)
{
    // At the edge of the screen the pointer can get no further, so that counts as outside.
    const QRect desktop = screen()->virtualGeometry().translated(-mapToGlobal(QPoint()));
    // Normally a stop is outside when it is more than 10 pixels beyond the band. If the screen
    // ends sooner, its outermost pixel column is enough. The outer min and max ensure that a point
    // within the band never counts as outside.
    const bool outside = x < std::min(std::max(Band().left() - kRemovalMargin, desktop.left() + 1), Band().left()) ||
                         x > std::max(std::min(Band().right() + kRemovalMargin, desktop.right() - 1), Band().right());
    Stops stops = m_press->others;
    // Outside, the stop is simply not put back, which deletes it, and returning to the band in the
    // same drag restores it. The last remaining stop cannot be dragged away.
    if (!outside || stops.empty()) {
        // A marker grabbed 3 pixels right of its centre stays 3 pixels behind the pointer and does
        // not jump.
        const int grabOffset = m_press->point.x() - MarkerPoint(m_press->stop.ratio).x();
        Insert(stops, {m_press->stop.color, KeepOffEnds(stops, RatioAt(x - grabOffset, keys))});
    }
    // The first change of a drag is reported as new and later ones as continuing it, since
    // exchange returns the old flag.
    if (stops != m_stops)
        Commit(stops, IDS_UNDO_STOP_MOVED(m_press->index), std::exchange(m_press->changed, true));
}

void CFillStyleCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The press is cleared before the colour picker opens, so mouse moves in the meantime cannot
    // drag the stop.
    if (const auto press = std::exchange(m_press, std::nullopt); press && !press->dragging)
        EditStopColor(press->index);
}

void CFillStyleCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // Determined once, before the menu opens; the enabled states and the chosen command both refer
    // to this stop.
    const int index = HitTest(event->pos());
    QMenu menu(this);
    const auto addItem = [&menu](GradientMenuItem id, const QString& caption, const QString& prompt, bool enabled) {
        QAction* action = AddMenuItem(menu, id, caption);
        action->setStatusTip(prompt);
        action->setEnabled(enabled);
    };
    addItem(kInsertPoint, IDS_GRADIENT_INSERT_POINT, IDS_PROMPT_GRADIENT_INSERT_POINT, index < 0 && !IsFull());
    addItem(kDeletePoint, IDS_GRADIENT_DELETE_POINT, IDS_PROMPT_GRADIENT_DELETE_POINT,
            index >= 0 && m_stops.size() > 1);
    addItem(kAdjustColor, IDS_GRADIENT_ADJUST_COLOR, IDS_PROMPT_GRADIENT_ADJUST_COLOR, index >= 0);
    addItem(kPointDetails, IDS_GRADIENT_POINT_DETAILS, IDS_PROMPT_GRADIENT_POINT_DETAILS, index >= 0);
    menu.addSeparator();
    addItem(kReset, IDS_GRADIENT_RESET, IDS_PROMPT_GRADIENT_RESET, m_stops != GradientValue().stops);
    switch (TrackPopupCommandNoUpdate(menu, event->globalPos())) {
    case kInsertPoint: AddStop(RatioAt(event->pos().x())); break;
    case kDeletePoint: Commit(Without(m_stops, index), IDS_UNDO_STOP_DELETED(index)); break;
    case kAdjustColor: EditStopColor(index); break;
    case kPointDetails: EditStopDetails(index); break;
    case kReset: Commit(GradientValue().stops, IDS_UNDO_GRADIENT_RESET); break;
    }
}

bool CFillStyleCtrl::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const bool onStop = HitTest(help->pos()) >= 0;
    // A full gradient takes no more stops, so its band offers no tip about adding one.
    if (onStop || !IsFull())
        QToolTip::showText(help->globalPos(), onStop ? IDS_TIP_GRADIENT_STOP : IDS_TIP_GRADIENT_BAND, this);
    return true;
}

void CFillStyleCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect band = Band();
    painter.fillRect(band.adjusted(-1, -1, 1, 1), palette().dark());
    painter.fillRect(band, Qt::white);
    // The hatching shows through wherever the gradient is partly transparent.
    painter.fillRect(band, QBrush(Qt::lightGray, Qt::DiagCrossPattern));
    const CSmartHandle<CGradient> gradient = GradientValue{m_stops}.MakeGradient();
    for (int x = band.left(); x <= band.right() && !m_stops.empty(); ++x)
        painter.fillRect(x, band.top(), 1, band.height(), gradient->GetColorAt(RatioAt(x)).ToQColor());

    // Ticks stand at every 8, longer at every 16 and longest at every 64. The last one, 256, is
    // drawn at 255 so that the scale closes at the band's end.
    for (int tick = 0; tick <= kMaxRatio + 1; tick += kTickStep) {
        const int length = tick % (8 * kTickStep) == 0 ? 9 : tick % (2 * kTickStep) == 0 ? 6 : 3;
        painter.fillRect(MarkerPoint(std::min(tick, kMaxRatio)).x(), band.bottom() + 1, 1, length, palette().dark());
    }
    if (!isEnabled())
        return;
    painter.setPen(palette().buttonText().color());
    for (const Stop& stop : m_stops) {
        // QColor::fromRgb ignores alpha, so the marker itself is opaque even for a transparent
        // stop.
        painter.setBrush(QColor::fromRgb(stop.color.GetArgb()));
        painter.drawPolygon(Marker(stop.ratio));
        // Starts below the marker's pointed top and leaves a pixel for the outline at the sides
        // and bottom.
        const QRect body = Marker(stop.ratio).boundingRect().adjusted(1, kMarkerHalfWidth, -1, -1);
        DrawColourSwatch(painter, body, stop.color.ToQColor());
    }
}

} // namespace zanvo
