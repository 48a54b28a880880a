/*
 * Appends a widget to a host's layout, making a vertical one with page margins if there is none.
 * For a CXDialog the body is used, which already has its own layout without margins.
 */
#include "framework/dialogs/HostLayout.h"

#include "framework/dialogs/Dialog.h"
#include "framework/look/Look.h"

#include <QBoxLayout>

namespace zanvo {

void AddToHost(QWidget& host, QWidget* child)
{
    auto* dialog = qobject_cast<CXDialog*>(&host);
    QWidget& holder = dialog ? dialog->Body() : host;
    if (!holder.layout()) {
        auto* layout = new QVBoxLayout(&holder);
        layout->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    }
    holder.layout()->addWidget(child);
}

} // namespace zanvo
