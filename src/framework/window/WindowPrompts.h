#pragma once

#include "platform/Prompts.h"

#include <functional>
#include <memory>

namespace zanvo {

class CProgressDlg;

// Prompts as boxes and a progress window.
class WindowPrompts : public Prompts {
public:
    // `addWarningLine` receives the lines for the warning list.
    explicit WindowPrompts(std::function<void(const QString&)> addWarningLine);
    ~WindowPrompts() override;

    Reply Show(const Message& message) override;
    void AddWarningLine(const QString& line) override { m_addWarningLine(line); }
    void OpenProgress(const QString& caption, bool canCancel) override;
    bool UpdateProgress(const ProgressStatus& status) override;
    void CloseProgress() override;

private:
    std::function<void(const QString&)> m_addWarningLine;
    std::unique_ptr<CProgressDlg> m_progress;
    QString m_progressCaption;
    bool m_canCancelProgress = false;
};

} // namespace zanvo
