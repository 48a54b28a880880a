#pragma once

#include "panels/TextPropPage.h"
#include "stage/workspace/Observers.h"
#include "swf/debug/TraceOutput.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;

namespace zanvo {

class CMenuButton;
class NumberEdit;

// The Debug panel: what scripts trace while the movie plays in the preview, the messages of the preview, and the
// pace at which the preview imitates a download.
class CDebugPage : public CTextPropPage, public TraceDisplay, private DocumentActivityObserver {
public:
    static constexpr qsizetype kMaxLogLength = 32000;
    static constexpr double kMinCustomSpeed = 0.1;
    static constexpr double kMaxCustomSpeed = 100000;

    CDebugPage();
    ~CDebugPage() override;

    // Line ends made "\r\n", a last line closed, and the oldest lines dropped past kMaxLogLength.
    void AppendTrace(const QString& text);
    const QString& GetLogText() const { return m_log; }
    void SetCapturing(bool capturing);
    static double ClampCustomSpeed(double speed);
    void SetCustomSpeed(double speed);

    void Append(const TraceEntry& entry) override { AppendTrace(entry.text); }
    void Clear() override;
    void BringToFront() override;
    bool EchoesScripts() const override { return m_echoesScripts; }
    bool TracesActions() const override { return false; }

    void UpdateFromSelection() override;
    bool CanEditSelection() const override;

private:
    void BuildControls();
    void UpdateControls();
    void OnDocumentActivated(CZanvoDoc&) override { Clear(); }
    void OnDocumentListChanged() override { UpdateControls(); }

    QString m_log;
    bool m_captureStopped = false;
    bool m_echoesScripts = false;

    CMenuButton* m_speedMenu = nullptr;
    NumberEdit* m_customSpeed = nullptr;
    QLabel* m_speedLabel = nullptr;
    QLabel* m_unitLabel = nullptr;
    QProgressBar* m_progress = nullptr;
    QToolButton* m_respondCheck = nullptr;
    QToolButton* m_autoShow = nullptr;
    QToolButton* m_clear = nullptr;
    QToolButton* m_play = nullptr;
    QToolButton* m_pause = nullptr;
    QToolButton* m_stop = nullptr;
    QToolButton* m_start = nullptr;
    QPlainTextEdit* m_edit = nullptr;
};

} // namespace zanvo
