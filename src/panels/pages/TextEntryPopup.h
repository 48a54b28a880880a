#pragma once

#include "framework/dialogs/Dialog.h"

#include <QTimer>

class QCheckBox;
class QPlainTextEdit;

namespace zanvo {

// A window of its own in which long or many-lined text is typed for the text page, which takes it back on Apply,
// on Close, when the focus leaves the window or, with auto update, shortly after each change.
class TextEntryPopupDialog : public CXDialog {
    Q_OBJECT

public:
    // Takes the edited text, with paragraphs ended by carriage returns.
    using Receiver = std::function<void(const QString&)>;

    explicit TextEntryPopupDialog(QWidget* owner);
    ~TextEntryPopupDialog() override;

    // Without a receiver the controls are disabled. The same text changes nothing, so that typing goes on.
    void Attach(Receiver receiver, const QString& text);
    void ApplyText();
    // Hides the window without taking its text, and tells the page.
    void Close();
    QString GetText() const;

signals:
    void Closed();

protected:
    void done(int result) override;
    void OnInitDialog() override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillEdit(const QString& text);
    void OnTextChanged();
    void OnFocusChanged(QWidget* old, QWidget* now);
    void UpdateControls();
    void StorePlace();

    QPlainTextEdit* m_edit;
    QCheckBox* m_autoUpdate;
    QPushButton* m_apply;
    QTimer m_timer;
    Receiver m_receiver;
    bool m_filling = false;
};

} // namespace zanvo
