#pragma once

#include "platform/StringTable.h"

#include <QString>

#include <cstdio>
#include <optional>

namespace zanvo {

// The caption of a message about an error that stops what the user asked for.
ZANVO_TEXT(IDS_ERROR_CAPTION, 7201, "Error");

enum class MessageIcon { None, Information, Question, Warning, Error };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

// What a message box shows.
struct Message {
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::Warning;
    std::optional<Answer> defaultAnswer = std::nullopt; // else the first button
    QString caption = {};                               // else the program's name
    int id = 0;                                         // help context; for a hideable message, its key
    bool canHide = false;                               // offers "do not show this again"
    bool hideTicked = false;

    Answer DefaultAnswer() const;
    // The answer that declines: what Escape gives.
    Answer EscapeAnswer() const;
};

struct Reply {
    Answer answer = Answer::Ok;
    bool hide = false;
};

// The state of a long operation, for whoever displays it.
struct ProgressStatus {
    static constexpr int kMaxPosition = 32767;

    bool visible = false; // the operation has proved long enough for a window
    QString text;
    int position = 0;
    QString elapsed;
    QString remaining;
};

// How code without windows reaches the user. Callers use the free functions below and those of Progress.h.
class Prompts {
public:
    virtual ~Prompts() = default;

    virtual Reply Show(const Message& message) = 0;
    // A line for the warning list; it never interrupts.
    virtual void AddWarningLine(const QString& line) = 0;

    virtual void OpenProgress(const QString& caption, bool canCancel) = 0;
    // False when the user has cancelled.
    virtual bool UpdateProgress(const ProgressStatus& status) = 0;
    virtual void CloseProgress() = 0;
};

// Prints instead of showing, and never waits: a question gets its default answer.
class UnattendedPrompts : public Prompts {
public:
    explicit UnattendedPrompts(std::FILE* output = stderr) : m_output(output) {}

    Reply Show(const Message& message) override;
    void AddWarningLine(const QString& line) override;
    void OpenProgress(const QString&, bool) override {}
    bool UpdateProgress(const ProgressStatus&) override { return true; }
    void CloseProgress() override {}

    int ErrorCount() const { return m_errorCount; }

private:
    void Print(const QString& line);

    std::FILE* m_output;
    int m_errorCount = 0;
};

// Unattended unless a PromptsScope says otherwise.
Prompts& GetPrompts();

// Puts prompts in force for its lifetime.
class PromptsScope {
public:
    explicit PromptsScope(Prompts& prompts);
    PromptsScope(const PromptsScope&) = delete;
    PromptsScope& operator=(const PromptsScope&) = delete;
    ~PromptsScope();

private:
    Prompts* m_previous;
};

Answer ShowMessageBox(const Message& message);
void ShowInformation(const QString& text);
void ShowWarning(const QString& text);
void ShowError(const QString& text);
bool AskYesNo(const QString& text, Answer defaultAnswer = Answer::Yes);
bool AskOkCancel(const QString& text, Answer defaultAnswer = Answer::Ok);

// Adds a line to the warning list, once until the list is cleared. `context` names the object concerned.
void ReportWarning(const QString& text, const QString& context = {});
void ClearReportedWarnings();

} // namespace zanvo
