#pragma once

#include "app/documents/DocManager.h"
#include "app/documents/DocumentCommands.h"
#include "app/frame/StoredLayouts.h"
#include "app/frame/Toolbars.h"
#include "app/help/Help.h"
#include "platform/SettingsRoot.h"
#include "stage/workspace/Workspace.h"

#include <QMainWindow>

class QTimer;
class QToolButton;

namespace zanvo {

class CXStatusBar;
class DockArea;
class MainMenus;
class StartPage;

// The one main window: menus, toolbars, docked panels and status bar around the workspace.
class CZanvoFrame : public QMainWindow, public Workspace, private DocumentActivityObserver {
public:
    CZanvoFrame();
    ~CZanvoFrame() override;

    CXDocManager& Documents() { return m_documents; }
    DockArea& Docks() { return *m_docks; }
    Toolbars& Bars() { return m_toolbars; }
    StoredLayouts& Layouts() { return m_layouts; }

    // As the last run left it, or maximised with the built-in layout.
    void RestoreWindow();
    void BringToFront();
    // Puts the frame and every other window in a look and records it; an id that names no look changes nothing.
    void SetApplicationLook(int id);
    int GetApplicationLook() const { return m_applicationLook; }

    QWidget* MainWindow() const override { return const_cast<CZanvoFrame*>(this); }
    void ShowStatus(const QString& text) override;
    void ShowContextHelp(QWidget& control, int controlId, int contextHelpId) override;
    void ShowPanel(PanelId id) override;
    void HidePanel(PanelId id) override;
    void TogglePanel(PanelId id) override;
    bool IsPanelVisible(PanelId id) const override;
    QMenu* createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreatePanels();
    void AddCommands();
    void ResetSettings();
    void UpdateForDocuments();
    bool TabMovesFocusFrom(const QWidget& widget) const;
    void OnMinutePassed();

    void OnPanelCreated(PanelId id, CTextPropPage& panel) override;
    void OnStatusValuesChanged() override;
    void RepaintStatusValues() override;
    void OnViewsUpdated() override;
    void OnDocumentListChanged() override { UpdateForDocuments(); }
    void OnDocumentActivated(CZanvoDoc&) override { UpdateForDocuments(); }
    void OnDocumentTitleChanged(CZanvoDoc&) override { UpdateForDocuments(); }

    CXDocManager m_documents{*this};
    DocumentCommands m_documentCommands{m_documents, *this};
    DockArea* m_docks;
    CXStatusBar* m_statusBar;
    QToolButton* m_closeButton;
    QPointer<StartPage> m_startPage;
    Toolbars m_toolbars{*this};
    StoredLayouts m_layouts;
    std::unique_ptr<MainMenus> m_menus;
    Help m_help{*this};
    KeyRouter m_keyRouter{*this, *this};
    CommandMap m_commands{CommandScope::Frame};
    SettingsResetCommand m_settingsReset;
    QTimer* m_minutes;
    int m_minutesSinceAutoSave = 0;
    // The user has already been asked about unsaved movies.
    bool m_mayClose = false;
    int m_applicationLook = 0;
};

} // namespace zanvo
