#pragma once

#include "framework/dialogs/ControlHost.h"

#include <QDialog>
#include <QDialogButtonBox>

#include <functional>

class QPushButton;

namespace zanvo {

// The base of every dialog: a body, a row of buttons, and OK that applies the forms in the body.
class CXDialog : public TXAutoToolTips<QDialog> {
    Q_OBJECT

public:
    using Buttons = QDialogButtonBox::StandardButtons;
    static constexpr Buttons kOkCancel = QDialogButtonBox::Ok | QDialogButtonBox::Cancel;

    // Without a parent the dialog belongs to the active window.
    explicit CXDialog(const QString& title, QWidget* parent = nullptr, Buttons buttons = kOkCancel);

    // True when it was closed with OK.
    bool DoModal() { return exec() == Accepted; }

    QWidget& Body() override { return *m_body; }
    void AddWidget(QWidget* widget);
    QPushButton* Button(QDialogButtonBox::StandardButton which) const { return m_buttons->button(which); }
    QPushButton* AddButton(QDialogButtonBox::StandardButton which);
    // A further button in the row, which leaves the dialog open.
    QPushButton* AddButton(const QString& text, std::function<void()> run);

    // A dialog has the size of its contents unless it may grow; 100 stops a direction, 0 leaves it unlimited.
    void SetResizable(int maxWidthPercent = 0, int maxHeightPercent = 0);
    // Opens under the parent given to the constructor, as a drop-down does.
    void SetPlaceBelowAnchor(bool below) { m_placeBelowAnchor = below; }

    void accept() override;
    void setVisible(bool visible) override;

protected:
    // Called once, after the forms are loaded and before the dialog is shown.
    virtual void OnInitDialog() {}
    // OK commits the forms, asks Validate, applies the forms and calls OnOK. False keeps the dialog open.
    virtual bool Validate() { return true; }
    virtual bool OnOK() { return true; }
    // The first two steps, and the third.
    virtual bool CommitContents();
    virtual bool ApplyContents();

    QWidget* Anchor() const { return m_anchor; }

private:
    void Initialise();
    void UpdateOkButton();

    QWidget* m_anchor;
    QWidget* m_body;
    QDialogButtonBox* m_buttons;
    QSize m_maxSizePercent{0, 0};
    bool m_placeBelowAnchor = false;
    bool m_initialised = false;
};

// The parent for a window that was given none.
QWidget* DefaultDialogParent();
// Adds the usual tip to OK, Cancel and the other standard buttons.
void SetStandardButtonTips(const QDialogButtonBox& buttons);

} // namespace zanvo
