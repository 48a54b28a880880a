#pragma once

#include "framework/commands/CommandMap.h"
#include "platform/StringTable.h"

#include <QKeySequence>
#include <QList>
#include <QPointer>

#include <map>
#include <vector>

class QAction;
class QObject;

namespace zanvo {

// The icon and the factory keys of a command. Its texts are the string-table entry of the same number:
// status prompt, name and (when it differs from the name) menu caption, one per line.
struct CommandInfo {
    CommandId id = kNoCommand;
    const char* icon = "";
    // Several keys are separated by blanks: "Ctrl+P Shift+F12".
    const char* keys = "";
};

bool DeclareCommand(const CommandInfo& command);

QString CommandPrompt(CommandId id);
QString CommandName(CommandId id);
QString CommandCaption(CommandId id);

// Routes commands to their handlers and keeps one action per command for menus, toolbars and keys.
class CommandRegistry {
public:
    // Routing starts at `target`, or at the focused widget. A command without a handler is disabled.
    CommandState State(CommandId id, const QWidget* target = nullptr) const;
    bool HasHandler(CommandId id, const QWidget* target = nullptr) const;
    // False when the command is disabled.
    bool Run(CommandId id, const QWidget* target = nullptr);
    // Runs it once the current event has been handled.
    void Post(CommandId id, QWidget* target = nullptr);
    // As a window passes a command on to the main frame: no window's own handlers are asked.
    CommandState FrameState(CommandId id) const;
    bool RunInFrame(CommandId id);
    // Runs `work` after what was posted before it, as a posted command runs.
    void WhenIdle(QObject* context, std::function<void()> work);

    QAction* Action(CommandId id);
    // Makes the keys of all declared commands work in `window`.
    void AddActionsTo(QWidget& window);
    void UpdateAction(CommandId id);
    void UpdateActionsForKey(const QKeySequence& key);
    // Updates the commands shown on visible buttons now, or once the current event has been handled.
    void UpdateButtons();
    void RequestUpdate();

    CommandInfo Info(CommandId id) const;
    std::vector<CommandId> DeclaredCommands() const;
    QList<QKeySequence> DefaultKeys(CommandId id) const;

    // Menus take the focus while they are open; their commands go to the widget that had it before.
    const QWidget* FocusedWidget() const;

private:
    friend class CommandMap;
    friend bool DeclareCommand(const CommandInfo& command);

    void Attach(const CommandMap& map);
    void Detach(const CommandMap& map);
    const CommandHandler* FindHandler(CommandId id, const QWidget* target) const;
    const CommandHandler* FindFrameHandler(CommandId id) const;
    static CommandState StateOf(const CommandHandler* handler, CommandId id);
    bool RunHandler(const CommandHandler* handler, CommandId id);
    const CommandHandler* FindIn(CommandScope scope, const QWidget* widget, CommandId id) const;
    QObject* ActionOwner();
    QAction* CreateAction(CommandId id);

    std::vector<const CommandMap*> m_maps;
    std::map<CommandId, CommandInfo> m_declarations;
    std::map<CommandId, QPointer<QAction>> m_actions;
    QPointer<QObject> m_actionOwner;
    QPointer<QWidget> m_focusBeforeMenu;
    bool m_updateRequested = false;
};

CommandRegistry& Commands();

// The command that an action or a menu item stands for; kNoCommand for separators and submenus.
CommandId CommandOf(const QAction* action);
void ApplyCommandState(QAction& action, const CommandState& state, const QString& usualCaption);

} // namespace zanvo

// Declares a command at namespace scope, in a header of the folder that owns it. Icon and keys may be left out.
//     ZANVO_COMMAND(ID_EDIT_COPY, 57634, "Copy the selection\nCopy\n&Copy", "edit-copy", "Ctrl+C");
#define ZANVO_COMMAND(name, number, texts, ...)                                                                        \
    inline constexpr ::zanvo::CommandId name = number;                                                                 \
    ZANVO_TEXT(name##_TEXT, number, texts);                                                                            \
    [[maybe_unused]] inline const bool name##_DECLARED = ::zanvo::DeclareCommand({number __VA_OPT__(, __VA_ARGS__)})
