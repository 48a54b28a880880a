/*
 * An application-wide event filter looks at key events before their receivers do. The shortcut
 * override comes first and settles whether the focused widget keeps the key or a command may have
 * it; the key press that follows may then select a tool. While the stage is being dragged, nearly
 * all keys are swallowed instead. Mouse releases, window activation, shown widgets and clipboard
 * changes only request an update of the command buttons.
 */
#include "framework/commands/KeyRouter.h"

#include "framework/commands/CommandRegistry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>

namespace zanvo {

namespace {

constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier;

// Escape and Return count only when pressed alone, the deleting and moving keys with any
// modifiers. The letters need Ctrl but tolerate others, so Ctrl+Shift+A counts as well as Ctrl+A.
bool IsEditingKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: return !(event.modifiers() & (kCommandModifiers | Qt::ShiftModifier));
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right: return true;
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
    case Qt::Key_Z:
    case Qt::Key_Y: return event.modifiers().testFlag(Qt::ControlModifier);
    default: return false;
    }
}

bool ModifiesDrag(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Shift || event.key() == Qt::Key_Control || event.key() == Qt::Key_Alt ||
           event.key() == Qt::Key_Space;
}

// Shift is allowed, as it only changes the letter. Keys such as Tab carry a control character,
// which is not printable.
bool IsTypedCharacter(const QKeyEvent& event)
{
    return !(event.modifiers() & kCommandModifiers) && !event.text().isEmpty() && event.text().front().isPrint();
}

// A combo box counts here even when it is not editable. For tool bars only the direct parent is
// tested.
bool TakesLetters(const QWidget& widget)
{
    return IsEditClassWindow(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QMenuBar*>(&widget) || qobject_cast<const QToolBar*>(widget.parentWidget());
}

} // namespace

bool IsEditClassWindow(const QWidget* widget)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    // The class name is tested as text, which needs no header of that library. Null answers false.
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           (widget && widget->inherits("QsciScintillaBase"));
}

KeyRouter::KeyRouter(QWidget& mainWindow, KeyContext& context) : m_mainWindow(mainWindow), m_context(context)
{
    qApp->installEventFilter(this);
    // What another program copies changes what Paste does, and coming back to the window is no input of its own.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [] { Commands().RequestUpdate(); });
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::WindowActivate:
    case QEvent::Show: Commands().RequestUpdate(); return false;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Key events also pass through here for window objects that are not widgets, so the type
        // test must come before the cast.
        return watched->isWidgetType() && FilterKey(*static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event));
    default: return false;
    }
}

bool KeyRouter::FilterKey(QWidget& receiver, QKeyEvent& key)
{
    // A key that its receiver ignores passes through here again for each parent.
    const QWidget* focus = QApplication::focusWidget();
    if ((focus && focus != &receiver) || QApplication::activePopupWidget() || !BelongsToMainWindow(receiver))
        return false;

    // Accepting the override keeps shortcuts from firing in mid-drag. The key press that follows
    // is swallowed too, unless it is a modifier, Space or an Escape that can still call off the
    // press.
    if (m_context.IsStageDragging() && !m_context.IsPreviewActive()) {
        const bool endsDragDetection = key.key() == Qt::Key_Escape && m_context.IsStagePressUndecided();
        if (key.type() != QEvent::ShortcutOverride && (ModifiesDrag(key) || endsDragDetection))
            return false;
        key.accept();
        return true;
    }
    if (key.type() == QEvent::ShortcutOverride) {
        // An accepted override makes Qt deliver the key to the widget as an ordinary press instead
        // of matching it with a shortcut.
        if ((IsEditingKey(key) || IsTypedCharacter(key)) && KeepsEditingKey(receiver)) {
            key.accept();
            return true;
        }
        // Qt matches shortcuts after this event, so the actions of this key are updated first.
        Commands().UpdateActionsForKey(QKeySequence(key.keyCombination()));
        return false;
    }
    Commands().RequestUpdate();
    // True stops the event, so a key that selected a tool does not reach the receiver as well.
    return key.type() == QEvent::KeyPress && AllowsToolShortcut(receiver, key) &&
           m_context.HandleToolShortcut(key.key());
}

bool KeyRouter::BelongsToMainWindow(const QWidget& widget) const
{
    for (const QWidget* ancestor = &widget; ancestor; ancestor = ancestor->parentWidget()) {
        if (ancestor == &m_mainWindow)
            return true;
        // The climb goes on across window borders, so a floating panel belongs to its main window.
        // A dialog ends it, even one whose parent is the main window.
        if (qobject_cast<const QDialog*>(ancestor))
            return false;
    }
    return false;
}

bool KeyRouter::KeepsEditingKey(const QWidget& receiver) const
{
    if (m_context.IsPreviewActive())
        return true;
    return m_context.IsStage(&receiver) ? m_context.IsTextBeingEdited() : IsEditClassWindow(&receiver);
}

// Shift is not among the command modifiers, so a shifted key can still select a tool.
bool KeyRouter::AllowsToolShortcut(const QWidget& receiver, const QKeyEvent& key) const
{
    return !(key.modifiers() & kCommandModifiers) && !m_context.IsTextBeingEdited() && !m_context.IsPreviewActive() &&
           !TakesLetters(receiver);
}

} // namespace zanvo
