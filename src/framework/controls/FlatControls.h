#pragma once

#include "framework/controls/Choice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QRadioButton>
#include <QToolButton>

#include <optional>

namespace zanvo {

// A button with an icon, framed only under the pointer.
class CFlatButton : public QToolButton {
public:
    explicit CFlatButton(QWidget* parent = nullptr);
    CFlatButton(QAnyStringView icon, const QString& tip, QWidget* parent = nullptr);

    void SetIcon(QAnyStringView icon);
    void SetAlwaysFramed(bool framed) { setAutoRaise(!framed); }
    // The corner mark of a button that drops something down.
    void SetDropdownArrow(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_hasDropdownMark = false;
};

// A button that runs a command and shows its state.
CFlatButton* NewCommandButton(int commandId, QWidget* parent = nullptr);

// A check box that can show a mixed state which the user cannot return to; "+" ticks it and "-" clears it.
class CCheckboxButton : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;
};

// An icon button that stays down, for a switch that may differ across what it stands for: 0 off, 1 on, kMixedCheck
// mixed. Mixed shows as a half-toned face; a click or "+" turns it on, "-" off.
class CMixedCheck : public CFlatButton {
    Q_OBJECT

public:
    static constexpr int kMixedCheck = -1;

    CMixedCheck(QAnyStringView icon, const QString& tip, QWidget* parent = nullptr);

    int Value() const;
    void SetValue(int value);

signals:
    void Committed();

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_mixed = false;
};

// A radio button that a click can only turn on, whether or not it is in a group.
class CRadioboxButton : public QRadioButton {
public:
    explicit CRadioboxButton(const QString& text, QWidget* parent = nullptr);

protected:
    // A click never turns the button off. A group turns the one that was on off through this too.
    void nextCheckState() override
    {
        if (group() || !isChecked())
            QRadioButton::nextCheckState();
    }
    void keyPressEvent(QKeyEvent* event) override;
};

// A ring of radio buttons, or of icon buttons, of which at most one is on.
class RadioGroup : public QWidget {
    Q_OBJECT

public:
    enum class Style {
        Stacked,
        InRow,
        Icons,
        StackedIcons,
    };

    RadioGroup(const Choices& choices, Style style, QWidget* parent = nullptr);

    std::optional<int> Value() const;
    // A value that is not offered turns all buttons off.
    void SetValue(std::optional<int> value);
    void SetChoiceEnabled(int value, bool enabled) { Button(value)->setEnabled(enabled); }
    QAbstractButton* Button(int value) const;

signals:
    void Committed();

private:
    QButtonGroup m_buttons;
    std::vector<int> m_values;
};

// A thin line between groups of controls.
class Divider : public QFrame {
public:
    explicit Divider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
};

} // namespace zanvo
