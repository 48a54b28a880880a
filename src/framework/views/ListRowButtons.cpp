/*
 * Builds a row of flat buttons and a Clear All button, each running a callback that the caller
 * passes in. Nothing here watches the list, so the enabled states follow only from calls to
 * Update.
 */
#include "framework/views/ListRowButtons.h"

#include "framework/controls/FlatControls.h"
#include "framework/look/ToolTips.h"

#include <QPushButton>

namespace zanvo {

CListRowButtons::CListRowButtons(QWidget& owner, Buttons buttons)
{
    setSpacing(0);
    const auto add = [this, &owner](QAnyStringView icon, Button& button) {
        auto* made = new CFlatButton(icon, {});
        SetTip(made, button.tip);
        made->setObjectName(button.tip.Text());
        // The owner is the connection's context, so the callback can't run once the owner is gone.
        QObject::connect(made, &QToolButton::clicked, &owner, std::move(button.run));
        addWidget(made);
        return made;
    };
    add("list-add", buttons.add);
    m_remove = add("list-remove", buttons.remove);
    m_up = add("go-up", buttons.up);
    m_down = add("go-down", buttons.down);
    add("document-import", buttons.import);
    m_export = add("document-export", buttons.exportTo);
    addStretch();
    m_clearAll = new QPushButton(buttons.clearAllText);
    m_clearAll->setObjectName("clearAll");
    SetTip(m_clearAll, buttons.clearAllTip);
    QObject::connect(m_clearAll, &QPushButton::clicked, &owner, std::move(buttons.clearAll));
    addWidget(m_clearAll);
}

void CListRowButtons::Update(int rows, int current)
{
    m_clearAll->setEnabled(rows > 0);
    m_up->setEnabled(current > 0 && rows >= 2);
    // With 3 rows and row 2 current, 2 < 2 fails: the last row can't move down.
    m_down->setEnabled(current >= 0 && current < rows - 1);
    m_remove->setEnabled(current >= 0);
    m_export->setEnabled(rows > 0);
}

} // namespace zanvo
