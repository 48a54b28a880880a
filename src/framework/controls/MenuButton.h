#pragma once

#include "framework/commands/Menus.h"
#include "framework/controls/DropdownButton.h"

#include <QMenu>

namespace zanvo {

// A button that drops a menu and remembers the item last chosen.
class CMenuButton : public DropdownButton {
    Q_OBJECT

public:
    // Items without an id are numbered from here.
    static constexpr CommandId kFirstItemId = 10000;

    explicit CMenuButton(QWidget* parent = nullptr);

    // Fill it directly, or anew for each opening from AboutToDropDown.
    QMenu& Menu() { return m_menu; }
    void SetItems(const MenuItems& items);
    void AddItem(const QString& text, CommandId id = kNoCommand);
    int GetItemCount() const { return static_cast<int>(m_menu.actions().size()); }
    QString GetItemText(int position) const;

    // The items are commands: they take their state from their handlers, and the chosen one runs.
    void SetExtraStyleFlag(bool on) { m_extraStyleFlag = on; }
    // The caption is that of the committed item.
    void SetShowSelection(bool show) { m_showSelection = show; }
    // Keys typed into the open menu spell the beginning of an item, which Enter then chooses.
    void SetTypeAhead(bool typeAhead) { m_typeAhead = typeAhead; }

    // Each answers whether there is such an item. Captions match without regard to case.
    bool SelectByCommand(CommandId id);
    bool SelectByPosition(int position);
    bool SelectItemByText(const QString& text);
    CommandId GetCommittedCommand() const { return m_committedId; }
    // Within the menu or submenu that holds it; -1 when nothing is committed.
    int GetCommittedPosition() const;
    QString GetText() const { return GetMenuCommandText(m_menu, m_committedId); }

    CommandId Value() const { return m_committedId; }
    void SetValue(CommandId id) { SelectByCommand(id); }

signals:
    void AboutToDropDown();

protected:
    void DropDown() override;

private:
    bool Select(const QAction* item);

    QMenu m_menu;
    CommandId m_committedId = kNoCommand;
    bool m_extraStyleFlag = false;
    bool m_showSelection = false;
    bool m_typeAhead = false;
};

} // namespace zanvo
