#pragma once

#include "framework/commands/Menus.h"

#include <QByteArray>

#include <map>

class QMainWindow;
class QToolBar;

namespace zanvo {

// The program's toolbars and the user's own. Each is known by the command that shows and hides it, and changes to
// its buttons are stored at once.
class Toolbars {
public:
    explicit Toolbars(QMainWindow& window);

    std::vector<CommandId> Ids() const;
    QToolBar& Bar(CommandId id) const { return *m_bars.at(id); }
    // For the View menu and the context menu of the bars.
    MenuItems Items() const;
    void ResetArrangement();

    // kSeparator stands for a separator.
    std::vector<CommandId> Buttons(CommandId id) const;
    void SetButtons(CommandId id, const std::vector<CommandId>& buttons);
    void ResetButtons(CommandId id);

    // The buttons a built-in toolbar has until the user changes them.
    static const std::vector<CommandId>& DefaultButtons(CommandId id);
    static bool IsUserToolbar(CommandId id);
    // kNoCommand when there is no room for another.
    CommandId AddUserToolbar(const QString& name);
    void RenameUserToolbar(CommandId id, const QString& name);
    void RemoveUserToolbar(CommandId id);

private:
    void CreateBar(CommandId id, const QString& name);
    void Fill(CommandId id);

    QMainWindow& m_window;
    std::map<CommandId, QToolBar*> m_bars;
    CommandMap m_commands{CommandScope::Frame};
};

} // namespace zanvo
