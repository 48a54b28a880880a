#pragma once

#include "framework/dialogs/PropertyPage.h"
#include "panels/PanelContext.h"

class QMenu;

namespace zanvo {

// The base of every docking panel. The workspace builds a panel when it is first shown and calls these hooks.
class CTextPropPage : public XPanelBase, public PanelContext {
public:
    using XPanelBase::XPanelBase;

    // Reads the movie into the controls, after every edit and when the panel comes to the front.
    virtual void UpdateFromSelection();
    // Writes back what has been typed but not yet entered.
    virtual void ApplyChange();
    // Lays the controls out again before reading the movie into them.
    bool RelayoutAndRefresh();
    // The document has asked for this panel in particular: a tree reads all its items again.
    virtual void Reload() { UpdateFromSelection(); }
    // True for a panel that is refreshed during a drag too.
    virtual bool ShowsSelection() const { return false; }
    // Another tool has become current, or the current one has been chosen again.
    virtual void UpdateToolOptions() {}
    // May add to the menu of the panel's caption or tab. Items that carry a command id are routed from the panel.
    virtual void OnPanelMenu(QMenu&) {}

    // Whether there is anything for the panel to change. Forms take it as their EditableIf.
    virtual bool CanEditSelection() const;

protected:
    void OnActivatePage() override { UpdateFromSelection(); }
};

} // namespace zanvo
