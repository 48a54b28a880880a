#pragma once

#include "framework/FrameworkHost.h"
#include "framework/look/ToolTips.h"

#include <QContextMenuEvent>
#include <QStatusTipEvent>

#include <utility>

namespace zanvo {

// What dialogs, pages and panels share: tips and context help for their controls, prompts in the status bar, one
// enabled state and the active document.
template <class Widget>
class TXAutoToolTips : public Widget, public CXGetDocument {
public:
    using Widget::Widget;

    int GetHelpId() const { return m_helpId; }
    void SetHelpId(int helpId) { m_helpId = helpId; }

    // Whether what is shown may be changed.
    virtual bool IsEditable() const { return true; }
    void RefreshEnableState() { EnableDialog(IsEditable()); }
    // Controls keep their own enabled state underneath this one.
    void EnableDialog(bool enable) { Body().setEnabled(enable); }

    // The widget that holds the controls.
    virtual QWidget& Body() { return *this; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        event->setAccepted(OnContextHelp(*this, m_helpId, *event));
    }

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::StatusTip)
            return Widget::event(event);
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        Host().ShowStatus(tip);
        m_showsStatus = !tip.isEmpty();
        return true;
    }

    // A control that closes under the pointer never says that the pointer has left it: its prompt goes with it.
    void hideEvent(QHideEvent* event) override
    {
        if (std::exchange(m_showsStatus, false))
            Host().ShowStatus({});
        Widget::hideEvent(event);
    }

private:
    int m_helpId = 0;
    bool m_showsStatus = false;
};

} // namespace zanvo
