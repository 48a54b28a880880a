#pragma once

#include "platform/Prompts.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace zanvo {

// Keeps everything that would have been shown. Questions take `replies` in turn, then their default answer.
class RecordingPrompts : public Prompts {
public:
    std::vector<Message> messages;
    QStringList warningLines;
    std::deque<Reply> replies;

    QStringList progressCaptions;
    std::vector<ProgressStatus> progressSteps;
    bool progressOpen = false;
    int cancelAtStep = -1; // index into progressSteps from which the user cancels

    void WillAnswer(Answer answer, bool hide = false) { replies.push_back({answer, hide}); }
    QString LastText() const { return messages.empty() ? QString() : messages.back().text; }

    Reply Show(const Message& message) override;
    void AddWarningLine(const QString& line) override { warningLines.append(line); }
    void OpenProgress(const QString& caption, bool canCancel) override;
    bool UpdateProgress(const ProgressStatus& status) override;
    void CloseProgress() override { progressOpen = false; }
};

} // namespace zanvo
