#pragma once

#include "framework/dialogs/Dialog.h"

class QLineEdit;
class QPlainTextEdit;

namespace zanvo {

class CLinkLabel;

// Tells that the producer library stopped the program, where the report went, and what it says.
class CErrorReportDlg : public CXDialog {
    Q_OBJECT

public:
    explicit CErrorReportDlg(QWidget* parent = nullptr);

    void SetLogPath(const QString& path);
    void SetReportText(const QString& report);
    QString GetLogPath() const;
    QString GetReportText() const;
    // Hidden while no support address is set.
    const CLinkLabel& SupportLink() const { return *m_support; }

private:
    QLineEdit* m_logPath;
    QPlainTextEdit* m_report;
    CLinkLabel* m_support;
};

} // namespace zanvo
