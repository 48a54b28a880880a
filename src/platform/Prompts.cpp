/*
 * Routes messages, questions, progress and warnings to the Prompts object in force on the calling
 * thread. The free functions build a Message and hand it to GetPrompts(), which falls back to a
 * printing object when no PromptsScope is active.
 */
#include "platform/Prompts.h"

#include <QSet>

#include <utility>

namespace zanvo {
namespace {

// Each thread has its own, so that a worker never shows a box in the name of the window.
thread_local Prompts* g_prompts = nullptr;

QSet<QString>& ReportedWarnings()
{
    static QSet<QString> lines;
    return lines;
}

ZANVO_TEXT(IDS_UNATTENDED_ERROR, 0, "Error: %1");
ZANVO_TEXT(IDS_UNATTENDED_WARNING, 0, "Warning: %1");

} // namespace

Answer Message::DefaultAnswer() const
{
    if (defaultAnswer)
        return *defaultAnswer;
    if (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel)
        return Answer::Yes;
    return buttons == MessageButtons::RetryCancel ? Answer::Retry : Answer::Ok;
}

// With Ok as the only button there is nothing to decline, so Ok it is; YesNoCancel gives Cancel,
// not No.
Answer Message::EscapeAnswer() const
{
    if (buttons == MessageButtons::Ok)
        return Answer::Ok;
    return buttons == MessageButtons::YesNo ? Answer::No : Answer::Cancel;
}

Reply UnattendedPrompts::Show(const Message& message)
{
    // Only errors are counted and prefixed; other messages print as they stand.
    const bool isError = message.icon == MessageIcon::Error;
    m_errorCount += isError;
    Print(isError ? IDS_UNATTENDED_ERROR(message.text) : message.text);
    // Nobody is there to mend what failed, so a retry would go on for ever.
    return {message.buttons == MessageButtons::RetryCancel ? Answer::Cancel : message.DefaultAnswer()};
}

void UnattendedPrompts::AddWarningLine(const QString& line)
{
    Print(IDS_UNATTENDED_WARNING(line));
}

void UnattendedPrompts::Print(const QString& line)
{
    std::fprintf(m_output, "%s\n", line.toLocal8Bit().constData());
}

Prompts& GetPrompts()
{
    // Made on a thread's first call, so its error count covers that thread alone.
    thread_local UnattendedPrompts unattended;
    return g_prompts ? *g_prompts : unattended;
}

// Remembers the prompts it replaces, so scopes can nest. They must end in reverse order, on the
// thread that began them, and the prompts must outlive the scope because only a pointer is kept.
PromptsScope::PromptsScope(Prompts& prompts) : m_previous(std::exchange(g_prompts, &prompts)) {}

PromptsScope::~PromptsScope()
{
    g_prompts = m_previous;
}

Answer ShowMessageBox(const Message& message)
{
    return GetPrompts().Show(message).answer;
}

void ShowInformation(const QString& text)
{
    ShowMessageBox({.text = text, .icon = MessageIcon::Information});
}

void ShowWarning(const QString& text)
{
    ShowMessageBox({.text = text, .icon = MessageIcon::Warning});
}

void ShowError(const QString& text)
{
    ShowMessageBox({.text = text, .icon = MessageIcon::Error});
}

bool AskYesNo(const QString& text, Answer defaultAnswer)
{
    return ShowMessageBox({text, MessageButtons::YesNo, MessageIcon::Question, defaultAnswer}) == Answer::Yes;
}

bool AskOkCancel(const QString& text, Answer defaultAnswer)
{
    return ShowMessageBox({text, MessageButtons::OkCancel, MessageIcon::Warning, defaultAnswer}) == Answer::Ok;
}

void ReportWarning(const QString& text, const QString& context)
{
    // The context is part of what is compared: the same text about two objects gives two lines,
    // about one object only one.
    const QString line = context.isEmpty() ? text : context + QLatin1String(": ") + text;
    if (ReportedWarnings().contains(line))
        return;
    ReportedWarnings().insert(line);
    GetPrompts().AddWarningLine(line);
}

void ClearReportedWarnings()
{
    ReportedWarnings().clear();
}

} // namespace zanvo
