#pragma once

#include "framework/commands/CommandRegistry.h"
#include "framework/dialogs/Dialog.h"

class QCheckBox;
class QLabel;

namespace zanvo {

ZANVO_COMMAND(ID_TIP_OF_THE_DAY, 7919, "Displays a Tip of the Day\nTip of the Day");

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
