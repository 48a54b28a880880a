/*
 * Keeps a lasting menu and the id of the item last committed, and shows a temporary copy of the
 * menu on each opening. The ways of selecting each look up an action and end in Select, which
 * stores its id and may update the caption. Selecting from code announces nothing; DropDown does
 * that after a choice. AboutToDropDown is emitted before the copy is made, so a handler can still
 * refill the menu.
 */
#include "framework/controls/MenuButton.h"

#include "framework/commands/CommandRegistry.h"
#include "framework/window/Placement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

namespace zanvo {

namespace {

// Finds the item whose text begins with what has been typed. Typing that begins no item is refused, and Enter then
// chooses nothing.
class TypeAheadFilter : public QObject {
public:
    // The menu owns the filter as its child, so the filter goes away with the popup and needs no
    // delete.
    explicit TypeAheadFilter(QMenu& menu) : QObject(&menu), m_menu(menu)
    {
        menu.installEventFilter(this);
        // An item reached by the mouse or the arrow keys is chosen by Enter whatever was typed before.
        connect(&menu, &QMenu::hovered, this, [this] { m_matches = true; });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
            if (m_matches)
                return false;
            QApplication::beep();
            return true;
        }
        const QString text = key.text();
        // Arrows, Escape and shortcuts with Ctrl or Alt end the word being typed and go on to the
        // menu.
        if (text.size() != 1 || !text[0].isPrint() || key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
            m_typed.clear();
            return false;
        }
        // Keys typed in quick succession build one word, and a longer pause starts a new one.
        if (!m_sinceLastKey.isValid() || m_sinceLastKey.hasExpired(QApplication::keyboardInputInterval()))
            m_typed.clear();
        m_sinceLastKey.start();
        m_typed += text;
        QAction* found = FindItem();
        m_matches = found != nullptr;
        // A null item clears the highlight. The refused key stays in m_typed, so further quick
        // keys are refused too.
        m_menu.setActiveAction(found);
        if (!found)
            QApplication::beep();
        return true;
    }

private:
    QAction* FindItem() const
    {
        for (QAction* item : m_menu.actions()) {
            // The mnemonic mark is dropped, so typing "s" finds "&Save".
            const QString shown = QString(item->text()).remove(u'&');
            if (item->isEnabled() && !item->isSeparator() && !item->menu() &&
                shown.startsWith(m_typed, Qt::CaseInsensitive))
                return item;
        }
        return nullptr;
    }

    QMenu& m_menu;
    QString m_typed;
    QElapsedTimer m_sinceLastKey;
    bool m_matches = true;
};

} // namespace

CMenuButton::CMenuButton(QWidget* parent) : DropdownButton(parent), m_menu(this) {}

void CMenuButton::SetItems(const MenuItems& items)
{
    m_menu.clear();
    // clear() removes the actions but not submenus that are child widgets, which would pile up
    // with each call.
    qDeleteAll(m_menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    AddMenuItems(m_menu, items);
    SelectByCommand(m_committedId);
}

void CMenuButton::AddItem(const QString& text, CommandId id)
{
    // With two entries already in the menu, the next one without an id gets 10002. Separators
    // count too.
    AddMenuItem(m_menu, id == kNoCommand ? kFirstItemId + GetItemCount() : id, text);
}

QString CMenuButton::GetItemText(int position) const
{
    const QAction* item = m_menu.actions().value(position);
    return item ? item->text() : QString();
}

bool CMenuButton::Select(const QAction* item)
{
    // This also runs when nothing was found, so a failed selection overwrites the committed id
    // while the caption stays.
    m_committedId = CommandOf(item);
    if (item && m_showSelection)
        SetCaption(item->text());
    return item != nullptr;
}

bool CMenuButton::SelectByCommand(CommandId id)
{
    return Select(FindMenuCommand(m_menu, id));
}

bool CMenuButton::SelectByPosition(int position)
{
    return Select(m_menu.actions().value(position));
}

bool CMenuButton::SelectItemByText(const QString& text)
{
    return Select(FindMenuItemByText(m_menu, text, Qt::CaseInsensitive));
}

int CMenuButton::GetCommittedPosition() const
{
    QAction* item = FindMenuCommand(m_menu, m_committedId);
    // An item in a submenu is counted within that submenu, not within the top menu.
    const auto* holder = item ? qobject_cast<const QMenu*>(item->associatedObjects().value(0)) : nullptr;
    return holder ? static_cast<int>(holder->actions().indexOf(item)) : -1;
}

void CMenuButton::DropDown()
{
    emit AboutToDropDown();
    // Preparing removes items, so a copy is shown.
    QMenu popup(window());
    connect(this, &QObject::destroyed, &popup, &QMenu::close);
    CopyMenuItems(popup, m_menu);
    PrepareMenuForPopup(popup, this, {.updateCommands = m_extraStyleFlag});
    if (m_showSelection)
        CheckAndEnableMenuCommand(popup, m_committedId, true);
    if (m_typeAhead)
        new TypeAheadFilter(popup);
    const QRect anchor(mapToGlobal(QPoint()), size());
    const QPoint corner = DropdownRect(popup.sizeHint(), anchor, GetDesktopRect(anchor.center())).topLeft();
    // Otherwise the click that closes the popup would be replayed to the widget below, and a click
    // on this button would open the menu again.
    popup.setAttribute(Qt::WA_NoMouseReplay);
    const CommandId chosen = TrackPopupCommandNoUpdate(popup, corner);
    if (chosen == kNoCommand)
        return;
    // The choice is committed first, so whoever hears the announcement reads the new value.
    SelectByCommand(chosen);
    if (m_extraStyleFlag)
        Commands().Post(chosen, this);
    AnnounceChoice();
}

} // namespace zanvo
