/*
 * Shows a group of panels as a strip of tabs above a stack of pages, and reports clicks, drags and
 * menu requests as signals. SetPanels is the way in: it matches the tabs to the list and brings
 * one panel to the front, which on being shown builds its content. Mouse events on the strip and
 * the tabs pass through an event filter, where m_press follows a gesture from press to release.
 * Choosing a tab only announces the choice; the page changes when SetPanels is called again.
 */
#include "framework/docking/TabControlBar.h"

#include "framework/docking/DockLayout.h"
#include "framework/look/Drawing.h"
#include "framework/look/Icons.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PANEL_MENU, 7338, "Panel Menu");

constexpr int kStripHeight = 23;
constexpr int kTabPadding = 8;
constexpr QSize kSmallestGroup(80, 48);

class TabStrip : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        EraseTabArea(painter, rect(), palette(), false);
        painter.fillRect(0, height() - 1, width(), 1, palette().mid());
    }
};

// Flat tabs; the current one joins the panel below it.
class XTabWnd : public QTabBar {
protected:
    QSize tabSizeHint(int index) const override
    {
        // Measuring and drawing both take the title from the tooltip, so UpdateTitles has to keep
        // it set.
        return {fontMetrics().horizontalAdvance(tabToolTip(index)) + 2 * kTabPadding, kStripHeight};
    }

    // Lets crowded tabs shrink to 32 pixels, their titles then being cut short with an ellipsis.
    QSize minimumTabSizeHint(int) const override { return {4 * kTabPadding, kStripHeight}; }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int index = 0; index < count(); ++index) {
            const QRect tab = tabRect(index);
            const QColor text = palette().windowText().color();
            // Only the current tab is filled; the others show the shaded strip.
            if (index == currentIndex()) {
                painter.fillRect(tab, palette().mid());
                // The uncovered pixel on either side leaves a border in the colour filled before.
                // The first tab has none on its left.
                FillActiveTab(painter, tab.adjusted(index > 0 ? 1 : 0, 0, -1, 0), palette(), false);
            }
            painter.setPen(text);
            painter.drawText(
                tab, Qt::AlignCenter,
                fontMetrics().elidedText(tabToolTip(index), Qt::ElideRight, tab.width() - kTabPadding / 2));
        }
    }
};

} // namespace

XDockingPanel::XDockingPanel(int id, const QString& title, std::function<void()> build)
    : m_id(id), m_build(std::move(build)), m_scroller(new QScrollArea)
{
    setWindowTitle(title);
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setWidgetResizable(true);
    m_scroller->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_scroller);
}

void XDockingPanel::SetContent(QWidget* content)
{
    // Content that is set directly makes the pending build needless.
    m_build = nullptr;
    // The scroll area takes ownership of the content and deletes what it held before.
    m_scroller->setWidget(content);
    content->installEventFilter(this);
    setWindowTitle(content->windowTitle());
    connect(content, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
}

QWidget* XDockingPanel::Content() const
{
    return m_scroller->widget();
}

void XDockingPanel::Build()
{
    // The callback is moved out before it runs. It therefore runs at most once, and SetContent can
    // clear m_build from within it without destroying the function being executed.
    if (const auto build = std::exchange(m_build, nullptr))
        build();
}

void XDockingPanel::FocusContent()
{
    // Prefers the child that last had the focus, unless the content names a proxy, which then
    // decides.
    if (QWidget* content = Content())
        (content->focusWidget() && !content->focusProxy() ? content->focusWidget() : content)->setFocus();
}

void XDockingPanel::showEvent(QShowEvent*)
{
    Build();
}

bool XDockingPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the request before the content has handled it, so measuring is queued until
    // the new layout is in place.
    if (watched == Content() && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, &XDockingPanel::FitFloatingWindow, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

// A floating window grows when controls that its panel shows no longer fit; docked panels scroll instead, as
// their side decides their size.
void XDockingPanel::FitFloatingWindow()
{
    // In a docked panel window() is the enclosing window, so the cast yields null and nothing is
    // resized.
    auto* bar = qobject_cast<XTabControlBar*>(window());
    const QWidget* content = Content();
    if (!bar || !content || !isVisible() || bar->CurrentPanel() != this)
        return;
    const QSize needed = content->minimumSizeHint().expandedTo(content->minimumSize());
    // This is the viewport's size without scroll bars, so bars now showing do not count as missing
    // space.
    const QSize viewport = m_scroller->maximumViewportSize();
    const QSize missing(std::max(0, needed.width() - viewport.width()),
                        std::max(0, needed.height() - viewport.height()));
    if (missing.width() == 0 && missing.height() == 0)
        return;
    const QSize screen = bar->screen() ? bar->screen()->availableSize() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The window grows by what is missing, up to the screen, and never shrinks: 500 high with 700
    // missing on a screen of 1040 becomes 1040. One already larger than the screen keeps its size.
    bar->resize((bar->size() + missing).boundedTo(screen).expandedTo(bar->size()));
}

XTabControlBar::XTabControlBar(QWidget* parent)
    : QWidget(parent),
      m_strip(new TabStrip),
      m_stripLayout(new QHBoxLayout(m_strip)),
      m_tabs(new XTabWnd),
      m_menuButton(new QToolButton),
      m_pages(new QStackedWidget)
{
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setFocusPolicy(Qt::NoFocus);
    // Something dragged from one panel reaches another of the group: held over its tab, that one comes forward.
    m_tabs->setChangeCurrentOnDrag(true);
    m_tabs->setAcceptDrops(true);
    m_menuButton->setIcon(Icon("panel-menu"));
    m_menuButton->setToolTip(IDS_PANEL_MENU);
    m_strip->setFixedHeight(kStripHeight);
    m_stripLayout->setContentsMargins({});
    m_stripLayout->setSpacing(0);
    m_stripLayout->addWidget(m_tabs);
    m_stripLayout->addStretch(1);
    AddStripButton(m_menuButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_strip);
    layout->addWidget(m_pages, 1);
    setMinimumSize(kSmallestGroup);
    // A floating group that appears does not take activation from the window in use.
    setAttribute(Qt::WA_ShowWithoutActivating);

    // Both need the filter: the tabs cover only part of the strip, and the empty rest serves to
    // drag the whole group.
    m_strip->installEventFilter(this);
    m_tabs->installEventFilter(this);
    connect(m_tabs, &QTabBar::currentChanged, this, &XTabControlBar::OnTabChosen);
    connect(m_menuButton, &QToolButton::clicked, this, [this] {
        if (CurrentPanel())
            emit MenuRequested(CurrentPanel()->Id(), m_menuButton->mapToGlobal(m_menuButton->rect().bottomLeft()));
    });
}

void XTabControlBar::AddStripButton(QWidget* button)
{
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(kStripHeight - 2, kStripHeight - 2);
    // Set by name because the parameter is a plain QWidget, which has no such setter.
    button->setProperty("autoRaise", true);
    m_stripLayout->addWidget(button);
}

void XTabControlBar::ShowMenuButton(bool show)
{
    m_menuButton->setVisible(show);
}

void XTabControlBar::SetPanels(const QList<XDockingPanel*>& panels, int current)
{
    // Changing tabs here would otherwise emit currentChanged and be reported as a choice by the
    // user.
    const QSignalBlocker quiet(m_tabs);
    // The guarded pointer becomes null if the focused widget is deleted during the update.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const bool hadFocus = focus && m_pages->isAncestorOf(focus);
    m_panels = panels;
    // Only the number of tabs is matched here; UpdateTitles below gives them their titles.
    while (m_tabs->count() > panels.size())
        m_tabs->removeTab(0);
    while (m_tabs->count() < panels.size())
        m_tabs->addTab({});
    const auto front = std::ranges::find(panels, current, &XDockingPanel::Id);
    // An unknown current panel falls back to the first. With an empty list there is no panel to
    // show, and the lookup below yields null.
    const int frontIndex = front == panels.end() ? 0 : static_cast<int>(front - panels.begin());
    m_tabs->setCurrentIndex(frontIndex);
    // The stack shows whichever page it is given first, and showing a panel builds it.
    if (XDockingPanel* panel = panels.value(frontIndex)) {
        if (m_pages->indexOf(panel) < 0)
            m_pages->addWidget(panel);
        m_pages->setCurrentWidget(panel);
        // Focus moves on only if it was inside this group and its widget is now gone or hidden, so
        // updates do not steal it from elsewhere.
        if (hadFocus && !(focus && focus->isVisible()))
            panel->FocusContent();
    }
    UpdateTitles();
}

XDockingPanel* XTabControlBar::CurrentPanel() const
{
    return m_panels.value(m_tabs->currentIndex());
}

void XTabControlBar::UpdateTitles()
{
    for (int index = 0; index < m_panels.size(); ++index) {
        // The tooltip goes first, because setting the text makes the tab bar measure its tabs
        // again, and tabSizeHint reads the tooltip.
        m_tabs->setTabToolTip(index, m_panels[index]->windowTitle());
        m_tabs->setTabText(index, m_panels[index]->windowTitle());
    }
    setWindowTitle(CurrentPanel() ? CurrentPanel()->windowTitle() : QString());
}

void XTabControlBar::OnTabChosen(int index)
{
    if (XDockingPanel* panel = m_panels.value(index)) {
        // The signal precedes the focus so that a directly connected listener can bring the panel
        // forward first.
        emit PanelChosen(panel->Id());
        panel->FocusContent();
    }
}

int XTabControlBar::PanelAt(QPoint screenPoint) const
{
    // Off the tabs the index is -1, for which the list yields null.
    const XDockingPanel* panel = m_panels.value(m_tabs->tabAt(m_tabs->mapFromGlobal(screenPoint)));
    return panel ? panel->Id() : kNoPanel;
}

bool XTabControlBar::event(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        painter.fillRect(rect(), palette().mid());
        painter.fillRect(rect().adjusted(1, 1, -1, -1), palette().window());
    } else if (event->type() == QEvent::Close && event->spontaneous()) {
        event->ignore();
        emit CloseRequested();
        return true;
    } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isWindow() && isVisible()) {
        emit GeometryChanged();
    } else if (event->type() == QEvent::KeyPress && m_press && m_press->dragging) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            EndDrag({}, false);
        return true;
    }
    return QWidget::event(event);
}

bool XTabControlBar::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: return FilterMouse(*static_cast<QMouseEvent*>(event));
    case QEvent::ContextMenu: {
        const QPoint point = static_cast<QContextMenuEvent*>(event)->globalPos();
        // A click beside the tabs asks for the menu of the current panel.
        if (const int panel = PanelAt(point); panel != kNoPanel || CurrentPanel())
            emit MenuRequested(panel != kNoPanel ? panel : CurrentPanel()->Id(), point);
        return true;
    }
    default: return false;
    }
}

bool XTabControlBar::FilterMouse(const QMouseEvent& event)
{
    const QPoint point = event.globalPosition().toPoint();
    if (event.type() == QEvent::MouseMove) {
        if (m_press && !m_press->dragging &&
            (point - m_press->screenPoint).manhattanLength() >= 2 * QApplication::startDragDistance()) {
            m_press->dragging = true;
            grabKeyboard();
        }
        if (m_press && m_press->dragging)
            emit DragMoved(m_press->panel, point);
        // Moves during a press are kept from the tab bar; others pass through to it.
        return m_press.has_value();
    }
    if (event.button() != Qt::LeftButton)
        return false;
    const int panel = PanelAt(point);
    if (event.type() == QEvent::MouseButtonRelease) {
        // Also ends a plain click, for which EndDrag just clears the press.
        EndDrag(point, true);
    } else if (event.type() == QEvent::MouseButtonPress) {
        m_press = Press{panel, point};
        // A changed index leads to OnTabChosen. The focus call below also covers presses on the
        // current tab or the empty strip, where the index does not change.
        if (panel != kNoPanel)
            m_tabs->setCurrentIndex(m_tabs->tabAt(m_tabs->mapFromGlobal(point)));
        if (CurrentPanel())
            CurrentPanel()->FocusContent();
    } else if (panel != kNoPanel) {
        emit TabDoubleClicked(panel);
    }
    return true;
}

void XTabControlBar::EndDrag(QPoint screenPoint, bool dropped)
{
    // Clearing the press first means that the release following an Escape finds none, so each drag
    // ends once.
    const std::optional<Press> press = std::exchange(m_press, std::nullopt);
    if (!press || !press->dragging)
        return;
    releaseKeyboard();
    emit DragEnded(press->panel, screenPoint, dropped);
}

} // namespace zanvo
