#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace zanvo {

// The place of one panel. It asks for its content when first shown, and scrolls content that does not fit.
class XDockingPanel : public QWidget {
public:
    XDockingPanel(int id, const QString& title, std::function<void()> build);

    int Id() const { return m_id; }
    // The content's window title becomes the panel's.
    void SetContent(QWidget* content);
    QWidget* Content() const;
    void Build();
    void FocusContent();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitFloatingWindow();

    int m_id;
    std::function<void()> m_build;
    QScrollArea* m_scroller;
};

// Shows a group of panels as tabs, docked or as a floating window, and reports what the user does with them.
class XTabControlBar : public QWidget {
    Q_OBJECT

public:
    explicit XTabControlBar(QWidget* parent);

    // Panels that are no longer listed must have been given another parent.
    void SetPanels(const QList<XDockingPanel*>& panels, int current);
    const QList<XDockingPanel*>& Panels() const { return m_panels; }
    XDockingPanel* CurrentPanel() const;
    void UpdateTitles();
    void AddStripButton(QWidget* button);
    void ShowMenuButton(bool show);
    QTabBar& TabBar() const { return *m_tabs; }
    int StripHeight() const { return m_strip->height(); }

signals:
    void PanelChosen(int panel);
    void MenuRequested(int panel, QPoint screenPoint);
    void TabDoubleClicked(int panel);
    // kNoPanel stands for the whole group.
    void DragMoved(int panel, QPoint screenPoint);
    void DragEnded(int panel, QPoint screenPoint, bool dropped);
    // Only while floating.
    void CloseRequested();
    void GeometryChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Press {
        int panel;
        QPoint screenPoint;
        bool dragging = false;
    };

    int PanelAt(QPoint screenPoint) const;
    bool FilterMouse(const QMouseEvent& event);
    void EndDrag(QPoint screenPoint, bool dropped);
    void OnTabChosen(int index);

    QWidget* m_strip;
    QBoxLayout* m_stripLayout;
    QTabBar* m_tabs;
    QToolButton* m_menuButton;
    QStackedWidget* m_pages;
    QList<XDockingPanel*> m_panels;
    std::optional<Press> m_press;
};

} // namespace zanvo
