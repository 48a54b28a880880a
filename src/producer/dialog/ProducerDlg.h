#pragma once

#include "producer/run/ProducerRun.h"

#include <QDialog>
#include <QTimer>

class QPushButton;

namespace zanvo {

class CImagePreview;
class CTextProgressCtrl;

// The window of a production run: the preview of what is being captured, the run's own progress and the overall
// progress, and the button that abandons the run or, once it finished, closes the window. It ticks the run as fast as
// the window stays alive.
class CProducerDlg : public QDialog {
    Q_OBJECT

public:
    CProducerDlg(QWidget* parent, CProducerProject& project, bool draft, const uint8_t* movie, int movieLength,
                 const QString& baseFolder);
    ~CProducerDlg() override;

    // Starts the run and shows the window until the run is over.
    int DoModal();
    int GetResult() const { return m_run.GetResult(); }
    QString GetResultText() const { return m_run.GetResultText(); }
    CProducerRun& Run() { return m_run; }
    // A movie larger than the screen is previewed smaller, so that the whole window and its button stay on it.
    void FitToScreen(const QRect& available);

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowProgress();
    void CloseLater(int delayMs, bool accepted);

    CProducerRun m_run;
    CImagePreview* m_preview;
    CTextProgressCtrl* m_localProgress;
    CTextProgressCtrl* m_totalProgress;
    QPushButton* m_exitButton;
    QTimer m_ticker;
    bool m_closing = false;
};

} // namespace zanvo
