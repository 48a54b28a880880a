#pragma once

#include "framework/commands/CommandRegistry.h"
#include "framework/commands/Menus.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace zanvo {

// Shows a window and gives it the keyboard.
inline void ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The control that has this object name, this label or, for a button, this text.
template <class Control = QWidget>
Control* ControlOf(const QWidget& root, const QString& name)
{
    const auto named = [&name](QString text) { return text.remove(u'&') == name; };
    QWidget* found = root.findChild<QWidget*>(name);
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (!found && named(label->text()))
            found = label->buddy();
    }
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        if (!found && named(button->text()))
            found = button;
    }
    auto* control = dynamic_cast<Control*>(found);
    if (!control)
        throw std::runtime_error("no such control: " + name.toStdString());
    return control;
}

// Replaces the text of a field, and leaves it uncommitted.
inline void TypeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

inline void EnterInto(QWidget* field, const QString& text)
{
    TypeInto(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Runs `act` on the dialog, menu or popup that the next call opens. One that `act` leaves open is closed.
template <class Window = QWidget>
void WhenOpened(std::type_identity_t<std::function<void(Window&)>> act)
{
    QTimer::singleShot(0, qApp, [act] {
        QWidget* popup = QApplication::activePopupWidget();
        const QPointer<QWidget> opened = popup ? popup : QApplication::activeModalWidget();
        if (auto* window = dynamic_cast<Window*>(opened.data()))
            act(*window);
        else
            ADD_FAILURE() << "the expected window did not open";
        if (opened && opened->isVisible())
            opened->close();
    });
}

// Goes down the submenus to the command by the keys, as a person would, so that the menu answers with it.
inline void ChooseByKeys(QMenu& menu, CommandId id)
{
    for (QAction* action : menu.actions()) {
        QMenu* submenu = action->menu();
        if (submenu ? FindMenuCommand(*submenu, id) == nullptr : CommandOf(action) != id)
            continue;
        menu.setActiveAction(action);
        QTest::keyClick(&menu, submenu ? Qt::Key_Right : Qt::Key_Return);
        if (submenu)
            ChooseByKeys(*submenu, id);
        return;
    }
    ADD_FAILURE() << "no item runs command " << id;
}

} // namespace zanvo
