#pragma once

#include "framework/dialogs/ControlHost.h"

#include <QWidget>

namespace zanvo {

// The base of every page of a sheet or a panel. The defaults pass each operation on to the page's forms.
class CXPropertyPage : public TXAutoToolTips<QWidget> {
    Q_OBJECT

public:
    explicit CXPropertyPage(const QString& title = {}, QWidget* parent = nullptr);

    QString GetPageTitle() const { return windowTitle(); }
    void SetPageTitle(const QString& title) { setWindowTitle(title); }
    void AddWidget(QWidget* widget);

    // Shows the current values.
    virtual void Load();
    // Takes what has been typed. False, after telling the user why, keeps the page in front.
    virtual bool Validate();
    // Writes the changes that wait for OK or Apply.
    virtual bool Apply();
    // The page has come to the front.
    virtual void OnSetActive() {}
    // The sheet was closed without OK.
    virtual void OnCancel() {}

signals:
    // For changes made outside a form: enables the sheet's Apply button.
    void Modified();
};

// Stands in while a sheet has no page.
class CXPropertyPagePlacebo : public CXPropertyPage {
public:
    CXPropertyPagePlacebo();
};

// The base of what a docking panel shows. Its window title is the panel's.
class XPanelBase : public TXAutoToolTips<QWidget> {
    Q_OBJECT

public:
    explicit XPanelBase(const QString& title = {}, QWidget* parent = nullptr);

    QString GetPanelTitle() const { return windowTitle(); }
    void SetPanelTitle(const QString& title) { setWindowTitle(title); }
    void AddWidget(QWidget* widget);

    // Calls nest: painting resumes when every `false` has had its `true`.
    void SetPanelRedraw(bool enable);
    // Calls OnActivatePage once the current event has been handled. Showing the panel does so too.
    void PostActivatePage();

protected:
    virtual void OnActivatePage() {}
    void showEvent(QShowEvent* event) override;

private:
    int m_redrawSuspensions = 0;
};

} // namespace zanvo
