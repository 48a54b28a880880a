#include "support/RecordingPrompts.h"

namespace zanvo {

Reply RecordingPrompts::Show(const Message& message)
{
    messages.push_back(message);
    // A plain OK box leaves a queued answer for the question that it is meant for.
    if (replies.empty() || (message.buttons == MessageButtons::Ok && replies.front().answer != Answer::Ok))
        return {message.buttons == MessageButtons::RetryCancel ? Answer::Cancel : message.DefaultAnswer()};
    const Reply reply = replies.front();
    replies.pop_front();
    return reply;
}

void RecordingPrompts::OpenProgress(const QString& caption, bool)
{
    progressCaptions.append(caption);
    progressOpen = true;
}

bool RecordingPrompts::UpdateProgress(const ProgressStatus& status)
{
    progressSteps.push_back(status);
    return cancelAtStep < 0 || int(progressSteps.size()) <= cancelAtStep;
}

} // namespace zanvo
