#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace zanvo {

class CZanvoDoc;

// An open update batch: views, trees and panels are refreshed once, when it is destroyed.
class UpdateScope {
public:
    virtual ~UpdateScope() = default;

    // Shows the state reached so far.
    virtual void Flush() {}
    virtual void SkipFinalRefresh() {}
};

// What the widget kit needs of the application. The defaults serve while there is no main window.
class FrameworkHost {
public:
    virtual ~FrameworkHost();

    virtual QWidget* MainWindow() const { return nullptr; }
    virtual CZanvoDoc* ActiveDocument() const { return nullptr; }
    // Never null. With `changesDocument` the batch is one on the active document.
    virtual std::unique_ptr<UpdateScope> BeginUpdate(bool changesDocument);
    // Tells the open library pickers to read their content again.
    virtual void InvalidateAllPickers() {}
    virtual void ShowStatus(const QString& /*text*/) {}
    // Help on a control of a dialog, page or panel; `contextHelpId` names it together with its window.
    virtual void ShowContextHelp(QWidget& /*control*/, int /*controlId*/, int /*contextHelpId*/) {}

    // Makes this the answer of Host() until it is destroyed.
    void Install();
};

FrameworkHost& Host();

// Mix-in that gives a dialog, page or panel the active document.
class CXGetDocument {
public:
    CZanvoDoc* GetDocument() const { return Host().ActiveDocument(); }
};

} // namespace zanvo
