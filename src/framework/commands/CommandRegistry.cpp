/*
 * Finds the handler for a command id and keeps one shared QAction per command in step with it. A
 * search climbs from the given or focused widget through its parents and then tries the frame,
 * document and application maps; State and Run both use it. A triggered action runs its command
 * and refreshes itself, while the other actions on visible buttons wait for one refresh that
 * RequestUpdate schedules. Deferred work goes through WhenIdle, which holds it back while a
 * progress is active.
 */
#include "framework/commands/CommandRegistry.h"

#include "framework/look/Icons.h"
#include "platform/Progress.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <ranges>

namespace zanvo {

namespace {

constexpr int kBusyRetryMs = 100;

enum TextLine {
    kPromptLine,
    kNameLine,
    kCaptionLine,
};

// A missing line is stood in for by the one before it.
QString CommandTextLine(CommandId id, TextLine line)
{
    // Splitting gives at least one line even for an empty text, so the index below is never
    // negative. With two lines, the caption asks for index 2 and gets index 1, the name.
    const QStringList lines = LoadResString(id).split(u'\n');
    return lines[std::min<qsizetype>(line, lines.size() - 1)].trimmed();
}

bool IsMenu(const QWidget* widget)
{
    return qobject_cast<const QMenu*>(widget) || qobject_cast<const QMenuBar*>(widget);
}

bool IsOnVisibleButton(const QAction& action)
{
    return std::ranges::any_of(action.associatedObjects(), [](const QObject* object) {
        const auto* button = qobject_cast<const QToolButton*>(object);
        return button && button->isVisible();
    });
}

QString ToolTipOf(const QAction& action)
{
    const QString name = CommandName(CommandOf(&action));
    const QString key = action.shortcut().toString(QKeySequence::NativeText);
    return key.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, key);
}

} // namespace

bool DeclareCommand(const CommandInfo& command)
{
    // `emplace` keeps an existing entry: the first declaration of an id stands, and a later one
    // returns false.
    return Commands().m_declarations.emplace(command.id, command).second;
}

QString CommandPrompt(CommandId id)
{
    return CommandTextLine(id, kPromptLine);
}

QString CommandName(CommandId id)
{
    return CommandTextLine(id, kNameLine);
}

QString CommandCaption(CommandId id)
{
    return CommandTextLine(id, kCaptionLine);
}

CommandRegistry& Commands()
{
    // Built on first use, so maps and declarations at file scope can reach it whatever order the
    // files are initialized in.
    static CommandRegistry registry;
    return registry;
}

CommandId CommandOf(const QAction* action)
{
    // An action without data converts to 0, which is kNoCommand.
    return action ? action->data().toInt() : kNoCommand;
}

void ApplyCommandState(QAction& action, const CommandState& state, const QString& usualCaption)
{
    action.setEnabled(state.enabled);
    // An unset `checked` means a command without a check mark, while false means one that is
    // currently unmarked.
    action.setCheckable(state.checked.has_value());
    // A choice of a radio group is marked by its own handler, even beside another marked one: the group only
    // keeps a click to one choice.
    QActionGroup* group = action.actionGroup();
    const QActionGroup::ExclusionPolicy policy = group ? group->exclusionPolicy() : QActionGroup::ExclusionPolicy::None;
    if (group)
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    action.setChecked(state.checked.value_or(false));
    if (group)
        group->setExclusionPolicy(policy);
    action.setText(state.text.isEmpty() ? usualCaption : state.text);
}

void CommandRegistry::Attach(const CommandMap& map)
{
    m_maps.push_back(&map);
}

void CommandRegistry::Detach(const CommandMap& map)
{
    std::erase(m_maps, &map);
}

const QWidget* CommandRegistry::FocusedWidget() const
{
    const QWidget* focus = QApplication::focusWidget();
    // An open menu can hold the focus itself; commands then go to the widget that had it before.
    return IsMenu(focus) ? m_focusBeforeMenu.data() : focus;
}

const CommandHandler* CommandRegistry::FindIn(CommandScope scope, const QWidget* widget, CommandId id) const
{
    // The newest map wins, so that a derived class can override the handlers of its base.
    for (const CommandMap* map : m_maps | std::views::reverse) {
        if (map->Scope() != scope || map->Widget() != widget)
            continue;
        if (const CommandHandler* handler = map->Find(id))
            return handler;
    }
    return nullptr;
}

const CommandHandler* CommandRegistry::FindHandler(CommandId id, const QWidget* target) const
{
    // The climb does not stop at a window: a dialog's parent widget is searched too, so commands
    // the dialog does not handle can reach the window it belongs to.
    for (const QWidget* widget = target ? target : FocusedWidget(); widget; widget = widget->parentWidget()) {
        if (const CommandHandler* handler = FindIn(CommandScope::Widget, widget, id))
            return handler;
    }
    return FindFrameHandler(id);
}

const CommandHandler* CommandRegistry::FindFrameHandler(CommandId id) const
{
    for (const CommandScope scope : {CommandScope::Frame, CommandScope::Document, CommandScope::Application}) {
        if (scope == CommandScope::Document && !Host().ActiveDocument())
            continue;
        if (const CommandHandler* handler = FindIn(scope, nullptr, id))
            return handler;
    }
    return nullptr;
}

// A command that nobody handles is shown disabled.
CommandState CommandRegistry::StateOf(const CommandHandler* handler, CommandId id)
{
    if (handler)
        return handler->State(id);
    CommandState unhandled;
    unhandled.id = id;
    unhandled.enabled = false;
    return unhandled;
}

CommandState CommandRegistry::State(CommandId id, const QWidget* target) const
{
    return StateOf(FindHandler(id, target), id);
}

CommandState CommandRegistry::FrameState(CommandId id) const
{
    return StateOf(FindFrameHandler(id), id);
}

bool CommandRegistry::HasHandler(CommandId id, const QWidget* target) const
{
    return FindHandler(id, target) != nullptr;
}

bool CommandRegistry::RunHandler(const CommandHandler* handler, CommandId id)
{
    // The state is worked out again at this moment, since an action may still look enabled from
    // its last refresh. The handler is not touched after it has run, because the command may have
    // destroyed it.
    const bool enabled = handler && handler->State(id).enabled;
    if (enabled)
        handler->Run(id);
    RequestUpdate();
    return enabled;
}

bool CommandRegistry::Run(CommandId id, const QWidget* target)
{
    return RunHandler(FindHandler(id, target), id);
}

bool CommandRegistry::RunInFrame(CommandId id)
{
    return RunHandler(FindFrameHandler(id), id);
}

void CommandRegistry::Post(CommandId id, QWidget* target)
{
    // The target is also the timer's context, so the call is dropped if the target is destroyed
    // first. The handler is looked up when the call runs, not when it is posted.
    WhenIdle(target ? target : ActionOwner(), [this, id, target] { Run(id, target); });
}

// A long operation handles events to keep its progress window alive; handlers must not see its half-done work.
void CommandRegistry::WhenIdle(QObject* context, std::function<void()> work)
{
    // With no progress active, the work runs on the next turn of the event loop, never inside this
    // call. The check is repeated when the timer fires, as an operation may have begun in between;
    // it then tries again every 100 ms.
    QTimer::singleShot(IsProgressActive() ? kBusyRetryMs : 0, context, [this, context, work] {
        if (IsProgressActive())
            WhenIdle(context, work);
        else
            work();
    });
}

QObject* CommandRegistry::ActionOwner()
{
    if (!m_actionOwner) {
        // As a child of the application, it is deleted together with it, and so are the actions it
        // owns.
        m_actionOwner = new QObject(qApp);
        QObject::connect(qApp, &QApplication::focusChanged, m_actionOwner, [this](QWidget*, QWidget* focus) {
            // Menus and a lost focus are not recorded, so the last ordinary widget stays known for
            // FocusedWidget.
            if (focus && !IsMenu(focus))
                m_focusBeforeMenu = focus;
            RequestUpdate();
        });
    }
    return m_actionOwner;
}

QAction* CommandRegistry::Action(CommandId id)
{
    QPointer<QAction>& action = m_actions[id];
    if (!action)
        action = CreateAction(id);
    return action;
}

QAction* CommandRegistry::CreateAction(CommandId id)
{
    auto* action = new QAction(Icon(Info(id).icon), CommandCaption(id), ActionOwner());
    action->setData(id);
    action->setStatusTip(CommandPrompt(id));
    action->setShortcuts(DefaultKeys(id));
    // Must follow the data and the shortcuts, since the tip is put together from the id and the
    // key stored in the action.
    action->setToolTip(ToolTipOf(*action));
    QObject::connect(action, &QAction::triggered, action, [this, id] {
        Run(id);
        // A click has already toggled a checkable action by itself; this sets the mark to what the
        // handler reports.
        UpdateAction(id);
    });
    RequestUpdate();
    return action;
}

void CommandRegistry::AddActionsTo(QWidget& window)
{
    // Adding an action to a window is what makes its shortcut work there, even if no menu or
    // button shows it.
    for (const CommandId id : DeclaredCommands())
        window.addAction(Action(id));
}

void CommandRegistry::UpdateAction(CommandId id)
{
    QAction* action = Action(id);
    ApplyCommandState(*action, State(id), CommandCaption(id));
    action->setToolTip(ToolTipOf(*action));
}

// A disabled action does not answer its shortcut, so its state must be brought up to date before
// the key is matched. Modifiers are ignored in the comparison: Ctrl+S also refreshes Ctrl+Shift+S.
// With Shift down, disabled actions with other keys are refreshed as well; enabled ones can wait,
// as RunHandler checks them again.
void CommandRegistry::UpdateActionsForKey(const QKeySequence& key)
{
    // With Shift down the event carries the shifted character, which says nothing about the key it is on.
    const bool shifted = key[0].keyboardModifiers().testFlag(Qt::ShiftModifier);
    for (const auto& [id, action] : m_actions) {
        if (!action)
            continue;
        const bool sameKey = std::ranges::any_of(
            action->shortcuts(), [&key](const QKeySequence& shortcut) { return shortcut[0].key() == key[0].key(); });
        if (sameKey || (shifted && !action->shortcut().isEmpty() && !action->isEnabled()))
            UpdateAction(id);
    }
}

void CommandRegistry::UpdateButtons()
{
    // Cleared first, so that a request made during the refresh schedules another one.
    m_updateRequested = false;
    for (const auto& [id, action] : m_actions) {
        if (action && IsOnVisibleButton(*action))
            UpdateAction(id);
    }
}

void CommandRegistry::RequestUpdate()
{
    // Without an owner no action exists yet to refresh. The flag is set only after that test, and
    // it folds all requests made before the refresh into one.
    if (!m_actionOwner || std::exchange(m_updateRequested, true))
        return;
    WhenIdle(m_actionOwner, [this] { UpdateButtons(); });
}

CommandInfo CommandRegistry::Info(CommandId id) const
{
    const auto found = m_declarations.find(id);
    // An undeclared id gets an info that holds nothing but the id.
    return found != m_declarations.end() ? found->second : CommandInfo{id};
}

std::vector<CommandId> CommandRegistry::DeclaredCommands() const
{
    std::vector<CommandId> ids;
    for (const auto& declaration : m_declarations)
        ids.push_back(declaration.first);
    return ids;
}

QList<QKeySequence> CommandRegistry::DefaultKeys(CommandId id) const
{
    QList<QKeySequence> keys;
    // Keys are separated by blanks: "Ctrl+Enter F2" gives Ctrl+Enter, Ctrl+Return and F2. The
    // first one is what the tool tip shows.
    for (const QString& key : QString::fromLatin1(Info(id).keys).split(u' ', Qt::SkipEmptyParts)) {
        keys.append(QKeySequence(key, QKeySequence::PortableText));
        // The two Enter keys have different codes, and both should work.
        if (key.endsWith(u"Enter"))
            keys.append(QKeySequence(QString(key).replace(u"Enter"_qs, u"Return"_qs), QKeySequence::PortableText));
    }
    return keys;
}

} // namespace zanvo
