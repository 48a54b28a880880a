#pragma once

#include "framework/controls/FlatControls.h"

#include <QFrame>
#include <QPointer>

#include <memory>
#include <optional>

class QEventLoop;

namespace zanvo {

// The base of the buttons that open a menu or a popup when pressed. With a caption it has an arrow at its right,
// without one a mark in its corner.
class DropdownButton : public CFlatButton {
    Q_OBJECT

public:
    explicit DropdownButton(QWidget* parent = nullptr);

    void SetCaption(const QString& text);
    QSize sizeHint() const override;

signals:
    // The user made a choice, even if it is the one that was current.
    void Committed();

protected:
    // Returns when what it opened has closed. The button is shown pressed meanwhile.
    virtual void DropDown() = 0;
    // Has Committed emitted once DropDown has returned, because a receiver may destroy the button.
    void AnnounceChoice() { m_choiceMade = true; }

    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Open();

    bool m_choiceMade = false;
};

// A borderless popup under a button. A press outside closes it and still reaches what it hit.
class DropdownButtonDlg : public QFrame {
public:
    explicit DropdownButtonDlg(QWidget& anchor);

    // True when it was ended by Accept.
    bool DoModal();
    void Accept();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // A button can be picked with the press that opened the popup: drag onto it and let go.
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Not the parent: a page may be rebuilt while the popup, which lives on the stack, is open.
    QPointer<QWidget> m_anchor;
    QEventLoop* m_loop = nullptr;
    bool m_accepted = false;
};

class RadioGroup;

// The column of choices that drops under a type button, opened at the button's value.
class TypeButtonDlg : public DropdownButtonDlg {
public:
    TypeButtonDlg(QWidget& anchor, const Choices& offered, int value);

    // Nothing when the column was closed without a choice.
    std::optional<int> Choose();

private:
    RadioGroup* m_group;
};

// Shows the icon of the current choice, and drops a column of all of them.
class TypeButton : public DropdownButton {
public:
    explicit TypeButton(Choices choices, QWidget* parent = nullptr);

    int Value() const { return m_value; }
    virtual void SetValue(int value);
    // The values that the button can show; the value stays.
    void SetChoices(Choices choices);

protected:
    void DropDown() override;
    const Choices& GetChoices() const { return m_choices; }
    // The column that drops: all the choices, unless a button offers fewer.
    virtual std::unique_ptr<TypeButtonDlg> CreatePanel()
    {
        return std::make_unique<TypeButtonDlg>(*this, m_choices, PresetValue());
    }
    // The choice that the popup opens with.
    virtual int PresetValue() const { return m_value; }
    // Off for a button whose tool tip says what it chooses rather than what it shows.
    void SetTipNamesChoice(bool names) { m_tipNamesChoice = names; }

private:
    Choices m_choices;
    int m_value = 0;
    bool m_tipNamesChoice = true;
};

} // namespace zanvo
