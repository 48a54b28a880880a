#pragma once

#include "framework/FrameworkHost.h"

#include <QString>

#include <concepts>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace zanvo {

using CommandId = int;
constexpr CommandId kNoCommand = 0;

// How a command appears in menus and on buttons at this moment.
struct CommandState {
    CommandId id = kNoCommand;
    bool enabled = true;
    std::optional<bool> checked;
    // Replaces the usual caption when not empty.
    QString text;
};

// A callable that takes `Args`, optionally preceded by the active document. One that asks for the document is
// not called while there is none.
template <class Result, class... Args>
class CommandFunction {
public:
    template <std::invocable<Args...> F>
    CommandFunction(F function)
        : m_function([function](Args... args) mutable { return static_cast<Result>(function(args...)); })
    {
    }

    template <class F>
    requires(!std::invocable<F, Args...> && std::invocable<F, CZanvoDoc&, Args...>) CommandFunction(F function)
        : m_function([function](Args... args) mutable {
              CZanvoDoc* document = Host().ActiveDocument();
              return document ? static_cast<Result>(function(*document, args...)) : Result();
          })
    {
    }

    Result operator()(Args... args) const { return m_function(args...); }

private:
    std::function<Result(Args...)> m_function;
};

// What one target does for a command, or for a range of them.
class CommandHandler {
public:
    CommandHandler(CommandId first, CommandId last, CommandFunction<void, int> run);

    // Several conditions must all hold.
    CommandHandler& EnabledIf(CommandFunction<bool> condition);
    CommandHandler& CheckedIf(CommandFunction<bool> condition);
    CommandHandler& Update(CommandFunction<void, CommandState&> update);

    bool Handles(CommandId id) const { return id >= m_first && id <= m_last; }
    CommandState State(CommandId id) const;
    void Run(CommandId id) const;

private:
    CommandId m_first;
    CommandId m_last;
    CommandFunction<void, int> m_run;
    std::vector<CommandFunction<void, CommandState&>> m_updates;
};

// The targets of a command, in the order in which they are asked.
enum class CommandScope {
    Widget,
    Frame,
    // Asked only while a document is open.
    Document,
    Application,
};

// A set of handlers that takes part in routing for as long as it lives: a member of a window, or a constant at
// file scope.
class CommandMap {
public:
    // Asked while the focus is in `widget` or one of its children.
    explicit CommandMap(QWidget* widget);
    explicit CommandMap(CommandScope scope, void (*fill)(CommandMap&) = nullptr);
    ~CommandMap();
    CommandMap(const CommandMap&) = delete;
    CommandMap& operator=(const CommandMap&) = delete;

    CommandHandler& Add(CommandId id, CommandFunction<void> run);
    // `run` receives the distance of the command from `first`.
    CommandHandler& AddRange(CommandId first, CommandId last, CommandFunction<void, int> run);

    const CommandHandler* Find(CommandId id) const;
    CommandScope Scope() const { return m_scope; }
    const QWidget* Widget() const { return m_widget; }

private:
    CommandScope m_scope;
    QWidget* m_widget = nullptr;
    std::deque<CommandHandler> m_handlers;
};

} // namespace zanvo
