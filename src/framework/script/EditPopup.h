#pragma once

#include "framework/script/ScriptEdit.h"

namespace zanvo {

// A script field that opens over another control to edit one expression, and deletes itself afterwards.
class CXEditPopup : public CXEditForScript {
public:
    using Finished = std::function<void(const QString& text)>;

    // `finished` is not called after Escape. Opening a popup ends the one before.
    static CXEditPopup* Open(QWidget& over, const QString& text, Finished finished);

    void Finish(bool cancelled = false);

protected:
    MenuItems InsertMenuItems() const override;
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CXEditPopup(QWidget& over, Finished finished);
    void FitText();

    QRect m_coveredRect;
    Finished m_finished;
};

} // namespace zanvo
