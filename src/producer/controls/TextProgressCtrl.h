#pragma once

#include <QString>
#include <QWidget>

namespace zanvo {

// A flat progress bar with a line of text on it, which changes colour where the bar ends.
class CTextProgressCtrl : public QWidget {
    Q_OBJECT

public:
    explicit CTextProgressCtrl(QWidget* parent = nullptr);

    void SetPercent(float percent);
    void SetText(const QString& text);
    const QString& GetText() const { return m_text; }
    // The pixels that the bar covers, from the left.
    int BarWidth() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float m_percent = 0;
    QString m_text;
};

} // namespace zanvo
