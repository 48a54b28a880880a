#pragma once

#include "framework/docking/DockLayout.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

class QMenu;
class QRubberBand;
class QSplitter;

namespace zanvo {

class XDockingPanel;
class XSlider;
class XTabControlBar;

// The middle of the main window: centre tabs, four sides that fold away, and floating groups, shown as a DockLayout
// says. The left and right sides have the full height.
class DockArea : public QWidget {
    Q_OBJECT

public:
    explicit DockArea(QWidget* parent = nullptr);
    ~DockArea() override;

    // `build` is called when the panel is first shown and hands the content to SetContent. A panel of the layout that
    // was never added is left out.
    void AddPanel(int id, const QString& title, std::function<void()> build);
    void SetContent(int id, QWidget* content);
    // Lies over the centre tabs until it is taken away with null.
    void SetCentreCover(QWidget* cover);
    void SetCentreButton(QWidget* button);

    const DockLayout& Layout() const { return m_layout; }
    void SetLayout(DockLayout layout);

    bool IsPanelVisible(int id) const;
    // With `unfold`, a side that is folded away comes back for it.
    void ShowPanel(int id, bool unfold = false);
    void HidePanels(const QList<int>& ids);
    void FocusPanel(int id);
    void MovePanels(const QList<int>& ids, const DockTarget& target);

    void SetCollapsed(DockSide side, bool collapsed);
    bool ArePanelsHidden() const;
    // Folds all sides away and hides the floating panels, or brings them back.
    void ToggleHidePanels();

    // Null for a panel that is not shown.
    XTabControlBar* BarOf(int id) const;
    XSlider& SliderOf(DockSide side) const { return *m_sides.at(static_cast<size_t>(side)).slider; }
    void KeepFloatingGroupsOnScreen();

    QSize minimumSizeHint() const override;

signals:
    // The panel's menu is about to be shown.
    void PanelMenuOpening(int id, QMenu& menu);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct SideWidgets {
        QSplitter* groups = nullptr;
        XSlider* slider = nullptr;
        int sizeBeforeDrag = 0;
    };
    struct Drop {
        DockTarget target;
        // In screen coordinates.
        QRect outline;
    };

    void CreateSide(DockSide side);
    XTabControlBar* CreateBar(int key);
    QList<XDockingPanel*> ShownPanels(const DockGroup& group) const;
    bool HasDockedGroups(DockSide side) const;

    // Brings the widgets in line with the layout.
    void Changed();
    void ParkMovedPanels();
    void ShowGroup(const DockGroup& group);
    void FillSide(DockSide side);
    void ShowFloating(XTabControlBar& bar, const DockGroup& group);
    void ShowFloatingBars();
    QRect FirstFloatRect(XDockingPanel& panel) const;
    void PlaceSides();
    void NoteShares(DockSide side);
    void ResizeSide(DockSide side, int distance);

    void ShowPanelMenu(int id, QPoint screenPoint);
    void AddGroupItems(QMenu& menu, const DockGroup& group);
    void OnTabDoubleClicked(int id);
    QList<int> DraggedPanels(int key, int panel);
    Drop FindDrop(const QList<int>& panels, QPoint screenPoint) const;
    std::optional<Drop> FindDropAtEdge(QPoint screenPoint) const;
    void ShowDrop(const QList<int>& panels, QPoint screenPoint);

    DockLayout m_layout;
    std::map<int, XDockingPanel*> m_panels;
    std::map<int, XTabControlBar*> m_bars;
    std::array<SideWidgets, kOuterDockSides.size()> m_sides;
    XTabControlBar* m_centre = nullptr;
    // The hidden parent of the panels that are in no bar.
    QWidget* m_parking;
    QPointer<QWidget> m_cover;
    QPointer<QRubberBand> m_dropOutline;
    QList<int> m_hiddenByToggle;
    bool m_arranging = false;
    bool m_arrangeAgain = false;
};

} // namespace zanvo
