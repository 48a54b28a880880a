#pragma once

#include <QBasicTimer>
#include <QComboBox>
#include <QFont>

#include <map>
#include <memory>

namespace zanvo {

// A face of the list of a font combo.
struct CFontObj {
    enum Kind {
        // A name for a device font that the player chooses.
        kGenericFace = 0,
        kTrueTypeFace = 2,
        kOtherOutlineFace = 4,
    };

    bool inRecent = false;
    int kind = kGenericFace;
};

// Shows what a face looks like, beside the open list of a font combo, without taking the focus.
class CTipWnd : public QWidget {
public:
    CTipWnd();

    void Create(QWidget& owner);
    // At the right of the list, level with `top`, or at its left where the screen ends there.
    void ShowSample(int left, int right, int top, const QString& face);
    const QString& GetShownFace() const { return m_lastFace; }
    const QFont& GetSampleFont() const { return m_sampleFont; }
    // Hidden, the next sample is drawn afresh whatever it shows.
    void Dismiss();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_sampleFont;
    QString m_lastFace;
    QString m_sampleText;
};

// The faces that a text can use: those of the system with an icon for how they are stored, the generic faces of the
// player, and above them the faces chosen last. While the list is open a small window shows the face under the mouse.
class CFontCombo : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kMaxRecent = 6;
    // Item data of the faces chosen last.
    static constexpr int kRecentItem = 1;

    explicit CFontCombo(QWidget* parent = nullptr);
    ~CFontCombo() override;

    void Init();
    void FillFontList();
    void AddFontObj(const QString& name, int kind);
    // An empty name shows the mixed mark; a face that is not listed shows the default face.
    void SelectFontByName(const QString& name);
    // The listed spelling of the chosen face; empty while none is shown.
    QString GetSelectedFontName() const;
    void Validate();
    // Moves the face to the top of the faces chosen last.
    void PromoteToRecent(const QString& name);

    const QStringList& GetRecentFonts() const { return m_recentFonts; }
    // Puts another combo's faces chosen last on top of this one's list, in place of its own.
    void CopyRecentFontsFrom(const CFontCombo& other);
    // Null for a name that is not listed.
    const CFontObj* FindFontObj(const QString& name) const;
    int GetDroppedWidth() const { return m_droppedWidth; }
    const CTipWnd* GetSampleWnd() const { return m_sampleWnd.get(); }

    void showPopup() override;
    void hidePopup() override;

    // For a form that binds the combo to a face name.
    QString Value() const { return GetSelectedFontName(); }
    void SetValue(const QString& face) { SelectFontByName(face); }

signals:
    // The user chose a face from the list.
    void Committed();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void OnCloseUp();
    int ComputeDroppedWidth() const;

    QStringList m_recentFonts;
    QString m_currentName;
    std::unique_ptr<CTipWnd> m_sampleWnd;
    std::map<QString, CFontObj> m_fonts;
    int m_droppedWidth = 0;
    QBasicTimer m_sampleTimer;
};

} // namespace zanvo
