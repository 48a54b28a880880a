#pragma once

#include <QComboBox>

class QLabel;

namespace zanvo {

// The faces that a text can use: the generic faces of the player, then those of the system, below the faces
// chosen last. While the list is open a small window shows the face under the mouse.
class CFontCombo : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kMaxRecent = 6;

    explicit CFontCombo(QWidget* parent = nullptr);
    ~CFontCombo() override;

    // The listed spelling of the chosen face; empty while none is shown.
    QString Value() const;
    // An empty name shows the mixed mark; a face that is not listed shows the default face.
    void SetValue(const QString& face);
    // Moves the face to the top of the faces chosen last, which are kept for the whole program.
    void PromoteToRecent(const QString& face);
    static QStringList GetRecentFonts();

signals:
    void Committed();

protected:
    void hidePopup() override;

private:
    void FillFontList();
    void ShowSample(int row);

    int m_recentCount = 0;
    QLabel* m_sample;
};

} // namespace zanvo
