/*
 * Lays a one-line script field over another control, lets the user edit one expression in it and
 * hands the text to a callback. Open ends the popup that g_openPopup still points to, builds the
 * new one and gives it the focus. Tab, Return, Escape and a lost focus lead to Finish, which acts
 * on the first call and deletes the popup later. FitText widens the field as the text grows.
 */
#include "framework/script/EditPopup.h"

#include "framework/look/ToolTips.h"
#include "framework/window/Placement.h"
#include "platform/StringTable.h"

#include <QKeyEvent>
#include <QPointer>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_INSERT_ARITHMETIC, 0, "&Arithmetic");
ZANVO_TEXT(IDS_INSERT_COMPARISON, 0, "C&omparison");
ZANVO_TEXT(IDS_INSERT_EQUALITY, 0, "E&quality");
ZANVO_TEXT(IDS_INSERT_LOGICAL, 0, "&Logical");
ZANVO_TEXT(IDS_INSERT_FUNCTIONS, 0, "&Functions");
ZANVO_TEXT(IDS_INSERT_MATH, 0, "&Math");

constexpr int kTextMargin = 16;

// Turns null by itself once the popup is deleted, so Open can test it without being told of the
// deletion.
QPointer<CXEditPopup> g_openPopup;

// Tab counts with any modifier, the other keys only without one, so Ctrl and Return still reach
// the field. The keypad flag is ignored for the sake of the keypad's Enter.
bool EndsPopup(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab)
        return true;
    const bool plain = !(event.modifiers() & ~Qt::KeypadModifier);
    return plain && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter || event.key() == Qt::Key_Escape);
}

} // namespace

CXEditPopup* CXEditPopup::Open(QWidget& over, const QString& text, Finished finished)
{
    if (g_openPopup)
        g_openPopup->Finish();
    auto* popup = new CXEditPopup(over, std::move(finished));
    g_openPopup = popup;
    popup->SetValue(text);
    popup->FitText();
    popup->selectAll();
    popup->show();
    popup->setFocus();
    return popup;
}

CXEditPopup::CXEditPopup(QWidget& over, Finished finished)
    : CXEditForScript(1, over.parentWidget()), m_coveredRect(over.geometry()), m_finished(std::move(finished))
{
    // It stands in for the control it covers, so it writes in that control's font and has its tip and help.
    setFont(parentWidget()->font());
    if (const int id = ControlId(over))
        SetControlId(*this, id);
    else
        SetTip(this, ControlHelpText(over));
    connect(this, &QPlainTextEdit::textChanged, this, &CXEditPopup::FitText);
}

void CXEditPopup::FitText()
{
    // A text 100 pixels wide wants 116. Over a control 80 wide in a parent 300 wide, and with a
    // smaller minimum, the field becomes 116 wide; a longer text stops at 300.
    const int wanted = std::max(fontMetrics().horizontalAdvance(Value()) + kTextMargin, minimumSizeHint().width());
    const QSize size(std::min(std::max(m_coveredRect.width(), wanted), parentWidget()->width()), sizeHint().height());
    setGeometry(KeepInside({m_coveredRect.topLeft(), size}, parentWidget()->rect()));
}

void CXEditPopup::Finish(bool cancelled)
{
    // The callback is taken out first, because moving the focus leads back here through
    // focusOutEvent. An empty callback marks the popup as finished.
    const Finished finished = std::exchange(m_finished, {});
    if (!finished)
        return;
    const QString text = Value();
    if (hasFocus())
        parentWidget()->setFocus();
    hide();
    deleteLater();
    if (!cancelled)
        finished(text);
}

MenuItems CXEditPopup::InsertMenuItems() const
{
    CommandId nextId = 1;
    const auto submenu = [&nextId](const QString& title, std::initializer_list<const char*> captions) {
        MenuItems items;
        for (const char* caption : captions)
            items.emplace_back(nextId++, QString::fromLatin1(caption));
        return Submenu(title, std::move(items));
    };
    return {
        submenu(IDS_INSERT_ARITHMETIC, {"+", "-", "*", "/", "% { mod }", "({expression})"}),
        submenu(IDS_INSERT_COMPARISON, {"<", "<=", ">", ">="}),
        submenu(IDS_INSERT_EQUALITY, {"==", "!="}),
        submenu(IDS_INSERT_LOGICAL, {"&&&& { and }", "|| { or }", "! { not }", "{cond} ? {then} : {else}"}),
        submenu(IDS_INSERT_FUNCTIONS,
                {"eval({string})", "Number({string})", "String({number})", "int({number})", "random({number})"}),
        submenu(IDS_INSERT_MATH, {"Math.abs({number})", "Math.round({number})", "Math.sqrt({number})",
                                  "Math.sin({radians})", "Math.cos({radians})", "Math.min({a}, {b})",
                                  "Math.max({a}, {b})", "Math.pow({base}, {power})", "Math.PI"}),
    };
}

bool CXEditPopup::event(QEvent* event)
{
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!isKey || !EndsPopup(*static_cast<QKeyEvent*>(event)))
        return CXEditForScript::event(event);
    // Accepting the ShortcutOverride makes the key arrive as a KeyPress instead of setting off a
    // shortcut; Finish waits for that second event.
    event->accept();
    if (event->type() == QEvent::KeyPress)
        Finish(static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape);
    return true;
}

void CXEditPopup::focusOutEvent(QFocusEvent* event)
{
    CXEditForScript::focusOutEvent(event);
    // A menu that pops up over the field takes the focus for a while and must not end the editing.
    if (event->reason() != Qt::PopupFocusReason)
        Finish();
}

} // namespace zanvo
