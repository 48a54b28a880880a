#pragma once

#include "framework/dialogs/Dialog.h"
#include "shapes/LineStyle.h"

#include <QComboBox>

class QLineEdit;

namespace zanvo {

// The kinds of line, each drawn as a sample.
class CLineStyleComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CLineStyleComboBox(QWidget* parent = nullptr);

    DashKind Value() const { return m_value; }
    void SetValue(DashKind kind);

signals:
    void Committed();
    // In place of Committed, also when it was the current kind. The value stays until the owner sets it.
    void CustomChosen();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DashKind m_value = DashKind::NoStroke;
};

// Edits a dash pattern as a row of minus signs and spaces.
class CCustomLineDlg : public CXDialog {
public:
    explicit CCustomLineDlg(const DashPattern& dashes, QWidget* parent = nullptr);

    DashPattern GetDashArray() const;

private:
    void OnPatternEdited();

    QLineEdit* m_edit;
    QWidget* m_preview;
};

} // namespace zanvo
