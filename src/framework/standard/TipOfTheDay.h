#pragma once

#include "framework/dialogs/Dialog.h"

class QCheckBox;
class QLabel;

namespace zanvo {

// Shows the lines of the tip file one after another, going on where the last run stopped.
class CXTipOfTheDayDialog : public CXDialog {
public:
    explicit CXTipOfTheDayDialog(QWidget* parent = nullptr, const QString& tipFile = DefaultTipFile());
    ~CXTipOfTheDayDialog() override;

    static QString DefaultTipFile();
    static bool ShowsAtStartUp();
    QString Tip() const;

protected:
    bool OnOK() override;

private:
    bool OpenTips(const QString& path);
    void ShowNextTip();

    QLabel* m_tip;
    QCheckBox* m_showAtStartUp;
    QByteArray m_tips;
    qsizetype m_position = 0;
};

} // namespace zanvo
