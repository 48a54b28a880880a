/*
 * Lets the user rearrange panels by menu, double click and drag, each ending in a change to the
 * layout that DockArea then shows. For a drag, DraggedPanels tells what moves and FindDrop turns
 * the screen point into a target and an outline, which ShowDrop draws. On release the bar's
 * DragEnded handler asks FindDrop again with the final point and passes the target to MovePanels.
 * Fixed panels are kept out of all three ways.
 */
#include "framework/commands/CommandRegistry.h"
#include "framework/commands/Menus.h"
#include "framework/docking/DockArea.h"
#include "framework/docking/TabControlBar.h"
#include "platform/HiddenMessages.h"

#include <QMenu>
#include <QRubberBand>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_FLOAT_GROUP, 0, "Float Entire Group", "浮动整个组");
ZANVO_TEXT(IDS_DOCK_GROUP, 0, "Dock Entire Group", "停放整个组");
ZANVO_TEXT(IDS_HIDE_GROUP, 0, "Hide Entire Group", "隐藏整个组");
ZANVO_TEXT(IDS_FLOAT_PANEL, 0, "Float %name% Panel", "浮动 %name% 面板");
ZANVO_TEXT(IDS_DOCK_PANEL, 0, "Dock %name% Panel", "停放 %name% 面板");
ZANVO_TEXT(IDS_DOCK_PANEL_IN_CENTRE, 0, "Dock %name% Panel with Layout", "停放 %name% 版面和面板");
ZANVO_TEXT(IDS_HIDE_PANEL, 0, "Hide %name% Panel", "隐藏 %name% 面板");

using Kind = DockTarget::Kind;

constexpr int kDockingDistance = 30;
constexpr QSize kLargestTornOff(480, 400);
constexpr QPoint kGrabOffset(40, 10);

QRect ScreenRect(const QWidget& widget)
{
    return {widget.mapToGlobal(QPoint()), widget.size()};
}

// The strip of this thickness along one edge.
QRect Edge(const QRect& rect, DockSide side, int thickness)
{
    switch (side) {
    case DockSide::Left: return {rect.topLeft(), QSize(thickness, rect.height())};
    case DockSide::Top: return {rect.topLeft(), QSize(rect.width(), thickness)};
    case DockSide::Right: return rect.adjusted(rect.width() - thickness, 0, 0, 0);
    default: return rect.adjusted(0, rect.height() - thickness, 0, 0);
    }
}

} // namespace

void DockArea::AddGroupItems(QMenu& menu, const DockGroup& group)
{
    const QList<int> panels = group.panels;
    if (group.floating) {
        menu.addAction(IDS_DOCK_GROUP.Text(), this, [this, key = group.key] {
            // Only the flag changes; the group keeps its side and share. Changed then replaces the
            // floating bar with a docked one.
            m_layout.FindGroup(key)->floating = false;
            Changed();
        });
    } else {
        // A docked group that comes here has an entry in m_bars, since ShowPanelMenu leaves out
        // the centre, whose bar is kept apart. The group floats just where it was.
        const QRect place = ScreenRect(*m_bars.at(group.key));
        menu.addAction(IDS_FLOAT_GROUP.Text(), this,
                       [this, panels, place] { MovePanels(panels, {.floatRect = place}); });
    }
    menu.addAction(IDS_HIDE_GROUP.Text(), this, [this, panels] { HidePanels(panels); });
    menu.addSeparator();
}

void DockArea::ShowPanelMenu(int id, QPoint screenPoint)
{
    if (m_layout.IsFixed(id))
        return;
    const DockGroup& group = *m_layout.GroupOf(id);
    const bool inCentre = group.side == DockSide::Centre;
    const bool hasMates = ShownPanels(group).size() > 1;
    // Doubled, an ampersand in the title is shown as one and does not become a shortcut mark.
    const QString name = m_panels.at(id)->windowTitle().replace(u'&', u"&&"_qs);

    QMenu menu(this);
    if (hasMates && !inCentre)
        AddGroupItems(menu, group);
    // The text has to match what OnTabDoubleClicked will do. A panel floating alone is docked; one
    // that is docked, or that shares a floating group, is given a window of its own.
    menu.addAction((hasMates || !group.floating ? IDS_FLOAT_PANEL : IDS_DOCK_PANEL).Text(), this,
                   [this, id] { OnTabDoubleClicked(id); });
    if (!inCentre) {
        menu.addAction(IDS_DOCK_PANEL_IN_CENTRE.Text(), this,
                       [this, id] { MovePanels({id}, {.kind = Kind::Join, .groupKey = m_layout.Centre().key}); });
    }
    menu.addAction(IDS_HIDE_PANEL.Text(), this, [this, id] { HidePanels({id}); });
    // Before the panel adds its own items, whose texts are its own business.
    ReplaceInMenuTexts(menu, u"%name%"_qs, name);
    emit PanelMenuOpening(id, menu);
    // The panel's items are greyed and checked as the panel itself would handle them.
    QWidget* panel = m_panels.at(id)->Content();
    if (const CommandId command = TrackPopupCommand(menu, screenPoint, panel); command != kNoCommand)
        Commands().Post(command, panel);
}

// Floats the panel, or docks one that already floats alone.
void DockArea::OnTabDoubleClicked(int id)
{
    if (m_layout.IsFixed(id)) {
        ShowHideableMessage(IDS_HIDEABLE_LAYOUT_UNDOCK, IDS_HIDEABLE_LAYOUT_UNDOCK);
        return;
    }
    const DockGroup& group = *m_layout.GroupOf(id);
    // Hidden mates do not count, so a panel that is the only one shown in its window is docked.
    if (group.floating && ShownPanels(group).size() == 1) {
        m_layout.DockBack(id);
        Changed();
    } else {
        QRect place = FirstFloatRect(*m_panels.at(id));
        // A panel hidden while its menu was open has no bar to take the size of.
        if (const XTabControlBar* bar = BarOf(id))
            place.setSize(place.size().expandedTo(bar->size().boundedTo(kLargestTornOff)));
        MovePanels({id}, {.floatRect = place});
    }
}

QList<int> DockArea::DraggedPanels(int key, int panel)
{
    // kNoPanel means the whole group, hidden members included. An empty list, for a fixed panel or
    // a group that is gone, tells the callers to do nothing.
    if (panel != kNoPanel)
        return m_layout.IsFixed(panel) ? QList<int>() : QList{panel};
    const DockGroup* group = m_layout.FindGroup(key);
    return group ? group->panels : QList<int>();
}

std::optional<DockArea::Drop> DockArea::FindDropAtEdge(QPoint screenPoint) const
{
    const QRect centre(mapToGlobal(m_centre->pos()), m_centre->size());
    // Without the tab strip, so that pointing at the tabs means joining them and not docking at
    // the top.
    const QRect pages = centre.adjusted(0, m_centre->StripHeight(), 0, 0);
    for (const DockSide side : kOuterDockSides) {
        if (Edge(pages, side, kDockingDistance).contains(screenPoint)) {
            // The outline takes the side's stored size but at most half the centre: for a size of
            // 400 and a centre 600 wide it is 300.
            const int half = (IsColumn(side) ? centre.width() : centre.height()) / 2;
            return Drop{{.kind = Kind::Side, .side = side},
                        Edge(centre, side, std::min(half, m_layout.SideState(side).size))};
        }
    }
    if (centre.contains(screenPoint) && !pages.contains(screenPoint) && !m_cover)
        return Drop{{.kind = Kind::Join, .groupKey = m_layout.Groups().front().key}, centre};
    return std::nullopt;
}

DockArea::Drop DockArea::FindDrop(const QList<int>& panels, QPoint screenPoint) const
{
    // Needs at least one panel, and the first must be in the layout. Both callers test for an
    // empty list.
    const DockGroup& source = *m_layout.GroupOf(panels.front());
    // Floating groups lie over the docked ones.
    for (const bool floating : {true, false}) {
        for (const DockGroup& group : m_layout.Groups()) {
            // The centre bar is not in m_bars, so the centre is left to FindDropAtEdge.
            const auto bar = m_bars.find(group.key);
            if (group.floating != floating || bar == m_bars.end() || !bar->second->isVisible())
                continue;
            const QRect area = ScreenRect(*bar->second);
            // A floating group under the pointer may be the dragged one itself, which cannot be
            // its own target. The search goes on to what lies below.
            if (!area.contains(screenPoint) || (floating && group.key == source.key))
                continue;
            const bool onStrip = screenPoint.y() < area.top() + bar->second->StripHeight();
            const bool column = IsColumn(group.side);
            const int length = column ? area.height() : area.width();
            for (const auto& [kind, edge] : {std::pair(Kind::Before, column ? DockSide::Top : DockSide::Left),
                                             std::pair(Kind::After, column ? DockSide::Bottom : DockSide::Right)}) {
                // In a docked column group 300 high, the top 100 pixels mean before and the bottom
                // 100 after, each outlined with 150. The middle and the tab strip mean joining, as
                // does the whole of a floating group.
                if (!floating && !onStrip && Edge(area, edge, length / 3).contains(screenPoint))
                    return {{.kind = kind, .groupKey = group.key}, Edge(area, edge, length / 2)};
            }
            return {{.kind = Kind::Join, .groupKey = group.key}, area};
        }
    }
    if (const std::optional<Drop> drop = FindDropAtEdge(screenPoint))
        return *drop;
    const QSize size = (source.side == DockSide::Centre ? m_centre : m_bars.at(source.key))->size();
    // The offset puts the pointer inside the new window: a drop at (500, 300) places its corner at
    // (460, 290). A docked source is capped, so that a tall side does not become a huge window,
    // while a floating one keeps its size.
    const QRect place(screenPoint - kGrabOffset, source.floating ? size : size.boundedTo(kLargestTornOff));
    return {{.floatRect = place}, place};
}

void DockArea::ShowDrop(const QList<int>& panels, QPoint screenPoint)
{
    if (panels.isEmpty())
        return;
    if (!m_dropOutline)
        m_dropOutline = new QRubberBand(QRubberBand::Rectangle, this);
    const QRect outline = FindDrop(panels, screenPoint).outline;
    // The outline is a child of this widget, so the screen position is mapped back, and what lies
    // outside the area is cut off.
    m_dropOutline->setGeometry({mapFromGlobal(outline.topLeft()), outline.size()});
    m_dropOutline->show();
    m_dropOutline->raise();
}

} // namespace zanvo
