/*
 * Watches the whole application for modal windows being hidden and then activates the window that
 * each was opened over. The filter belongs to the application and lives as long as it does.
 */
#include "framework/window/ModalFocus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace zanvo {

namespace {

constexpr auto kFilterName = "ModalFocusReturn";

class ModalFocusReturn : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        const auto* closing = static_cast<QWidget*>(watched);
        if (!closing->isWindow() || !closing->isModal() || !closing->parentWidget())
            return false;
        // Once the modal window is gone, unless another one has taken its place.
        QTimer::singleShot(0, this, [owner = QPointer<QWidget>(closing->parentWidget()->window())] {
            const QWidget* modal = QApplication::activeModalWidget();
            if (owner && owner->isVisible() && (!modal || modal == owner))
                owner->activateWindow();
        });
        return false;
    }
};

} // namespace

void ReturnKeyboardAfterModalWindows(QApplication& application)
{
    // The object name marks an installed filter, so repeated calls add no second one.
    if (application.findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new ModalFocusReturn(&application);
    filter->setObjectName(kFilterName);
    application.installEventFilter(filter);
}

} // namespace zanvo
