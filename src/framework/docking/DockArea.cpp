/*
 * Turns a DockLayout into widgets. The layout records where each panel belongs, and tab bars,
 * splitters and sliders are brought in line with it. Changes to groups or hidden panels go through
 * Changed, which parks panels that lose their bar, fills the bars, loads the splitters and then
 * places the sides; folding or resizing a side needs only PlaceSides. In return, moved splitters,
 * sliders and bars write their sizes back into the layout. Panels outside a bar wait under the
 * hidden m_parking.
 */
#include "framework/docking/DockArea.h"

#include "framework/docking/Slider.h"
#include "framework/docking/TabControlBar.h"
#include "framework/window/Placement.h"

#include <QApplication>
#include <QRubberBand>
#include <QScopedValueRollback>
#include <QSplitter>

namespace zanvo {

namespace {

constexpr QSize kSmallestCentre(200, 100);
constexpr int kSmallestSide = 80;
constexpr int kGroupGap = 4;
constexpr QSize kSmallestFirstFloat(260, 200);
constexpr QSize kFloatingFrame(4, 28);
// Stands for the centre group, whose bar outlives every layout.
constexpr int kCentreKey = 0;

// Cuts a strip off one edge of `rest`.
QRect CutOff(QRect& rest, DockSide side, int size)
{
    QRect strip = rest;
    switch (side) {
    case DockSide::Left:
        strip.setWidth(size);
        rest.setLeft(rest.left() + size);
        break;
    case DockSide::Top:
        strip.setHeight(size);
        rest.setTop(rest.top() + size);
        break;
    case DockSide::Right:
        // right() is the last pixel inside the rectangle, hence the + 1 below. With columns 0 to
        // 99 and a size of 20, the rest ends at 79 and the strip runs from 80 to 99, without gap
        // or overlap.
        rest.setRight(rest.right() - size);
        strip.setLeft(rest.right() + 1);
        break;
    default: rest.setBottom(rest.bottom() - size); strip.setTop(rest.bottom() + 1);
    }
    return strip;
}

int Thickness(QSize size, DockSide side)
{
    return IsColumn(side) ? size.width() : size.height();
}

} // namespace

DockArea::DockArea(QWidget* parent) : QWidget(parent), m_parking(new QWidget(this))
{
    m_parking->hide();
    m_centre = CreateBar(kCentreKey);
    for (const DockSide side : kOuterDockSides)
        CreateSide(side);
}

// The base class deletes the children only after this class's members are gone. A signal arriving
// then would run a lambda on a destroyed m_layout or m_bars.
DockArea::~DockArea()
{
    // Dying panels and bars still send signals.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void DockArea::CreateSide(DockSide side)
{
    SideWidgets& widgets = m_sides.at(static_cast<size_t>(side));
    widgets.groups = new QSplitter(IsColumn(side) ? Qt::Vertical : Qt::Horizontal, this);
    widgets.groups->setChildrenCollapsible(false);
    widgets.groups->setHandleWidth(kGroupGap);
    widgets.slider = new XSlider(side, this);
    connect(widgets.groups, &QSplitter::splitterMoved, this, [this, side] { NoteShares(side); });
    connect(widgets.slider, &XSlider::ButtonClicked, this,
            [this, side] { SetCollapsed(side, !m_layout.SideState(side).collapsed); });
    // `widgets` may be captured by reference because it is an element of the m_sides array, which
    // stays in place as long as this object. A folded side counts as 0, so a drag pulls it out
    // from the edge.
    connect(widgets.slider, &XSlider::DragBegun, this, [&widgets, side] {
        widgets.sizeBeforeDrag = widgets.groups->isHidden() ? 0 : Thickness(widgets.groups->size(), side);
    });
    connect(widgets.slider, &XSlider::Dragged, this, [this, side](int distance) { ResizeSide(side, distance); });
}

XTabControlBar* DockArea::CreateBar(int key)
{
    // The lambdas below keep the group's key rather than a pointer, and look the group up when a
    // signal comes, since it may have gone from the layout by then.
    auto* bar = new XTabControlBar(this);
    connect(bar, &XTabControlBar::PanelChosen, this, [this](int id) { ShowPanel(id); });
    connect(bar, &XTabControlBar::MenuRequested, this, &DockArea::ShowPanelMenu);
    connect(bar, &XTabControlBar::TabDoubleClicked, this, &DockArea::OnTabDoubleClicked);
    connect(bar, &XTabControlBar::DragMoved, this,
            [this, key](int panel, QPoint point) { ShowDrop(DraggedPanels(key, panel), point); });
    connect(bar, &XTabControlBar::DragEnded, this, [this, key](int panel, QPoint point, bool dropped) {
        // Goes for a cancelled drag too. The QPointer turns null, so ShowDrop makes a new outline
        // for the next drag.
        delete m_dropOutline;
        if (const QList<int> panels = DraggedPanels(key, panel); dropped && !panels.isEmpty())
            MovePanels(panels, FindDrop(panels, point).target);
    });
    connect(bar, &XTabControlBar::CloseRequested, this, [this, key] { HidePanels(DraggedPanels(key, kNoPanel)); });
    connect(bar, &XTabControlBar::GeometryChanged, this, [this, key, bar] {
        // While Changed runs, a bar is moved by the code and not by the user, so that geometry
        // must not replace the remembered one.
        if (DockGroup* group = m_layout.FindGroup(key); group && !m_arranging)
            group->floatRect = bar->geometry();
    });
    return bar;
}

void DockArea::AddPanel(int id, const QString& title, std::function<void()> build)
{
    auto* panel = new XDockingPanel(id, title, std::move(build));
    // Adding a panel does not arrange anything. It stays parked until the next Changed finds it in
    // the layout.
    panel->setParent(m_parking);
    m_panels[id] = panel;
    connect(panel, &QWidget::windowTitleChanged, this, [this, id] {
        if (XTabControlBar* bar = BarOf(id))
            bar->UpdateTitles();
    });
}

void DockArea::SetContent(int id, QWidget* content)
{
    m_panels.at(id)->SetContent(content);
}

void DockArea::SetCentreCover(QWidget* cover)
{
    // The former cover is only hidden, not deleted, and remains a child of this widget.
    if (m_cover && m_cover != cover)
        m_cover->hide();
    m_cover = cover;
    if (cover) {
        cover->setParent(this);
        cover->show();
    }
    PlaceSides();
}

void DockArea::SetCentreButton(QWidget* button)
{
    m_centre->AddStripButton(button);
}

void DockArea::SetLayout(DockLayout layout)
{
    m_layout = std::move(layout);
    // The list belongs to the old layout. Kept, it would let the next toggle show panels that the
    // new layout hides.
    m_hiddenByToggle.clear();
    Changed();
}

QList<XDockingPanel*> DockArea::ShownPanels(const DockGroup& group) const
{
    QList<XDockingPanel*> panels;
    for (const int id : group.panels) {
        if (IsPanelVisible(id))
            panels.append(m_panels.at(id));
    }
    return panels;
}

bool DockArea::HasDockedGroups(DockSide side) const
{
    // A folded side still counts as long as a docked group has a shown panel, which is what keeps
    // its slider in place.
    return std::ranges::any_of(m_layout.Groups(), [this, side](const DockGroup& group) {
        return group.side == side && !group.floating && !ShownPanels(group).isEmpty();
    });
}

bool DockArea::IsPanelVisible(int id) const
{
    // This is about the layout's hidden flag, not the screen: a panel on a folded side or behind
    // another tab counts as visible.
    return m_panels.contains(id) && !m_layout.IsHidden(id);
}

XTabControlBar* DockArea::BarOf(int id) const
{
    const DockGroup* group = m_layout.GroupOf(id);
    if (!group || !IsPanelVisible(id))
        return nullptr;
    if (group->side == DockSide::Centre)
        return m_centre;
    const auto bar = m_bars.find(group->key);
    return bar == m_bars.end() ? nullptr : bar->second;
}

void DockArea::ShowPanel(int id, bool unfold)
{
    DockGroup* group = m_layout.GroupOf(id);
    if (!group || !m_panels.contains(id))
        return;
    // The exchange stands last, so a side is unfolded only when all other conditions hold. It
    // yields the old state, so `unfolds` is true only if the side really was folded.
    const bool unfolds = unfold && !group->floating && group->side != DockSide::Centre &&
                         std::exchange(m_layout.SideState(group->side).collapsed, false);
    group->current = id;
    // Unfolding or unhiding needs a full pass. Otherwise the bar exists already, and refilling it
    // is enough to switch tabs.
    if (unfolds || m_layout.IsHidden(id)) {
        m_layout.SetHidden(id, false);
        Changed();
    } else if (XTabControlBar* bar = BarOf(id)) {
        ShowGroup(*group);
        if (bar->isWindow())
            bar->raise();
    }
}

void DockArea::HidePanels(const QList<int>& ids)
{
    for (const int id : ids) {
        m_layout.SetHidden(id, true);
        // The panel is now hidden in its own right, so ToggleHidePanels must not bring it back.
        m_hiddenByToggle.removeAll(id);
    }
    Changed();
}

void DockArea::FocusPanel(int id)
{
    if (XTabControlBar* bar = BarOf(id)) {
        bar->activateWindow();
        m_panels.at(id)->FocusContent();
    }
}

void DockArea::MovePanels(const QList<int>& ids, const DockTarget& target)
{
    // Moving a panel to another parent can take the focus from the widget inside it. The QPointer
    // covers a widget that is deleted on the way.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    m_layout.Move(ids, target);
    Changed();
    if (focus && focus->isVisible())
        focus->setFocus();
}

void DockArea::SetCollapsed(DockSide side, bool collapsed)
{
    m_layout.SideState(side).collapsed = collapsed;
    PlaceSides();
}

bool DockArea::ArePanelsHidden() const
{
    // True only if no side in use is open and there is something to bring back. With no side in
    // use and nothing hidden by the toggle the answer is false, so the toggle then hides.
    bool anyFolded = !m_hiddenByToggle.isEmpty();
    for (const DockSide side : kOuterDockSides) {
        if (HasDockedGroups(side) && !m_layout.SideState(side).collapsed)
            return false;
        anyFolded |= HasDockedGroups(side);
    }
    return anyFolded;
}

void DockArea::ToggleHidePanels()
{
    const bool hide = !ArePanelsHidden();
    for (const DockSide side : kOuterDockSides)
        m_layout.SideState(side).collapsed = hide && HasDockedGroups(side);
    for (const auto& [id, panel] : m_panels) {
        const DockGroup* group = m_layout.GroupOf(id);
        // Panels that are hidden already are not noted, and so stay hidden when the others return.
        if (hide && group && group->floating && IsPanelVisible(id))
            m_hiddenByToggle.append(id);
    }
    for (const int id : std::as_const(m_hiddenByToggle))
        m_layout.SetHidden(id, hide);
    if (!hide)
        m_hiddenByToggle.clear();
    Changed();
}

void DockArea::Changed()
{
    // A panel that is built on the way may ask for another one.
    m_arrangeAgain = true;
    // A nested call just leaves m_arrangeAgain set. The outer loop clears the flag before each
    // pass, so a request made during a pass leads to another one.
    if (m_arranging)
        return;
    const QScopedValueRollback guard(m_arranging, true);
    while (std::exchange(m_arrangeAgain, false)) {
        ParkMovedPanels();
        // Works on a copy, because a panel built by ShowGroup may change the layout while the loop
        // runs.
        for (const DockGroup& group : std::vector(m_layout.Groups()))
            ShowGroup(group);
        for (const DockSide side : kOuterDockSides)
            FillSide(side);
        PlaceSides();
    }
}

void DockArea::ParkMovedPanels()
{
    // A bar that has been a window would stay a native one when docked, so each bar is one or the other for life.
    std::erase_if(m_bars, [this](const auto& entry) {
        const auto& [key, bar] = entry;
        const DockGroup* group = m_layout.FindGroup(key);
        // A bar stays only if its group still exists, is of the same kind, floating or docked, and
        // has a panel to show.
        if (group && group->floating == bar->isWindow() && !ShownPanels(*group).isEmpty())
            return false;
        bar->hide();
        // Its panels leave it before it is given up: the next event loop deletes it, and a box that a field shows on
        // losing the focus, as another bar goes, runs one.
        for (const auto& [id, panel] : m_panels) {
            if (bar->isAncestorOf(panel))
                panel->setParent(m_parking);
        }
        // Until it is deleted, a docked bar left in its splitter would upset the positions and
        // sizes that FillSide hands out.
        if (!bar->isWindow())
            bar->setParent(m_parking);
        bar->deleteLater();
        return true;
    });
    // Bars that stay may still hold panels that now belong elsewhere. These are parked here, so
    // that ShowGroup can put them into their new bar.
    for (const auto& [id, panel] : m_panels) {
        const XTabControlBar* bar = BarOf(id);
        if (panel->parentWidget() != m_parking && !(bar && bar->isAncestorOf(panel)))
            panel->setParent(m_parking);
    }
}

void DockArea::ShowGroup(const DockGroup& group)
{
    const QList<XDockingPanel*> panels = ShownPanels(group);
    if (group.side == DockSide::Centre) {
        m_centre->SetPanels(panels, group.current);
        m_centre->ShowMenuButton(m_centre->CurrentPanel() && !m_layout.IsFixed(m_centre->CurrentPanel()->Id()));
        return;
    }
    if (panels.isEmpty())
        return;
    // The reference enters a new bar into the map before SetPanels runs, so BarOf finds it if a
    // panel asks while being built.
    XTabControlBar*& bar = m_bars[group.key];
    if (!bar)
        bar = CreateBar(group.key);
    bar->SetPanels(panels, group.current);
    if (group.floating && !bar->isWindow())
        ShowFloating(*bar, group);
}

QRect DockArea::FirstFloatRect(XDockingPanel& panel) const
{
    // The content must exist before its size can be asked. A hint of 300 x 150 grows by the frame
    // to 304 x 178 and then to the minimum height, 304 x 200; without content the result is 260 x
    // 200.
    panel.Build();
    const QSize wanted = panel.Content() ? panel.Content()->sizeHint() + kFloatingFrame : QSize();
    QRect rect(QPoint(), wanted.expandedTo(kSmallestFirstFloat));
    rect.moveCenter(window()->geometry().center());
    return rect;
}

void DockArea::ShowFloating(XTabControlBar& bar, const DockGroup& group)
{
    QRect rect = group.floatRect.isValid() ? group.floatRect : FirstFloatRect(*bar.CurrentPanel());
    const QRect desktop = GetDesktopRect(rect.center());
    rect.setSize(rect.size().boundedTo(desktop.size()));
    // Changing the parent and flags makes the bar a window but also hides it, so it has to be
    // shown explicitly afterwards.
    bar.setParent(this, Qt::Tool);
    bar.setGeometry(KeepInside(rect, desktop));
    // Before the main window is up a window manager would not know whose tool window this is.
    if (isVisible())
        bar.show();
    else
        QMetaObject::invokeMethod(this, &DockArea::ShowFloatingBars, Qt::QueuedConnection);
}

void DockArea::ShowFloatingBars()
{
    // Runs from the event loop and reads m_bars afresh, so a bar dropped in the meantime is not
    // shown.
    for (const auto& [key, bar] : m_bars) {
        if (bar->isWindow())
            bar->show();
    }
}

void DockArea::KeepFloatingGroupsOnScreen()
{
    for (const auto& [key, bar] : m_bars) {
        // move() places the frame's corner, so the rectangle with the frame is the one to keep
        // inside.
        if (bar->isWindow())
            bar->move(KeepInside(bar->frameGeometry(), GetDesktopRect(bar->geometry().center())).topLeft());
    }
}

void DockArea::FillSide(DockSide side)
{
    QSplitter& splitter = *m_sides.at(static_cast<size_t>(side)).groups;
    QList<int> shares;
    for (const DockGroup& group : std::vector(m_layout.Groups())) {
        const auto found = m_bars.find(group.key);
        if (group.side != side || group.floating || found == m_bars.end())
            continue;
        XTabControlBar* bar = found->second;
        // The number of shares so far is the next position. A bar that is already in the splitter
        // is moved there, which gives the order of the layout.
        splitter.insertWidget(static_cast<int>(shares.size()), bar);
        bar->show();
        shares.append(group.share);
    }
    // The sizes act as weights: shares of 100 and 300 give one quarter and three quarters of the
    // room, whatever its height. NoteShares can therefore store plain pixels.
    splitter.setSizes(shares);
}

void DockArea::NoteShares(DockSide side)
{
    const QSplitter& splitter = *m_sides.at(static_cast<size_t>(side)).groups;
    for (const auto& [key, bar] : m_bars) {
        if (splitter.indexOf(bar) >= 0)
            m_layout.FindGroup(key)->share = IsColumn(side) ? bar->height() : bar->width();
    }
}

void DockArea::ResizeSide(DockSide side, int distance)
{
    const SideWidgets& widgets = m_sides.at(static_cast<size_t>(side));
    if (m_layout.SideState(side).collapsed && distance <= 0)
        return;
    // The distance counts from the start of the drag: 200 before and -150 now gives 50, raised to
    // 80. The inner max keeps the upper bound from falling below the lower one in a tiny window,
    // which std::clamp does not allow.
    m_layout.SideState(side).size =
        std::clamp(widgets.sizeBeforeDrag + distance, kSmallestSide, std::max(kSmallestSide, Thickness(size(), side)));
    SetCollapsed(side, false);
}

void DockArea::PlaceSides()
{
    QRect rest = rect();
    // Sides cut first get the whole length of their edge, so right and left come before top and
    // bottom.
    for (const DockSide side : {DockSide::Right, DockSide::Left, DockSide::Top, DockSide::Bottom}) {
        const SideWidgets& widgets = m_sides.at(static_cast<size_t>(side));
        const DockLayout::Side state = m_layout.SideState(side);
        const bool used = HasDockedGroups(side);
        if (used && !state.collapsed) {
            // Leaves room for the smallest centre and two sliders: a rest 800 wide gives a side at
            // most 600 less both sliders. The stored size is untouched, so the side grows back
            // with the window.
            const int room = Thickness(rest.size() - kSmallestCentre, side) - 2 * XSlider::kThickness;
            widgets.groups->setGeometry(CutOff(rest, side, std::clamp(room, 0, state.size)));
        }
        if (used)
            widgets.slider->setGeometry(CutOff(rest, side, XSlider::kThickness));
        widgets.slider->SetCollapsed(state.collapsed);
        widgets.slider->setVisible(used);
        widgets.groups->setVisible(used && !state.collapsed);
    }
    // The centre is placed even under a cover, because FindDropAtEdge measures by it.
    m_centre->setGeometry(rest);
    m_centre->setVisible(!m_cover);
    if (m_cover)
        m_cover->setGeometry(rest);
}

void DockArea::resizeEvent(QResizeEvent*)
{
    PlaceSides();
}

QSize DockArea::minimumSizeHint() const
{
    return kSmallestCentre * 2;
}

} // namespace zanvo
