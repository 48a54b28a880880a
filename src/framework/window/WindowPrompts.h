#pragma once

#include "platform/Prompts.h"

#include <functional>
#include <memory>
#include <optional>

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

// The prompts of a library loaded into a host program: boxes, its warning lines boxes too, while the host has
// windows; in a host without them the library keeps the host's prompts.
class LoadedLibraryPrompts {
public:
    LoadedLibraryPrompts();

private:
    std::unique_ptr<WindowPrompts> m_prompts;
    // Declared after the prompts, so that it hands the host's back before they go.
    std::optional<PromptsScope> m_scope;
};

} // namespace zanvo
