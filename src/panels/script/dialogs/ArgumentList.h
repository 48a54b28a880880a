#pragma once

#include "framework/views/ListCtrl.h"

#include <QWidget>

class QAbstractButton;

namespace zanvo {

// The arguments of a call or the parameters of a function, numbered, each edited in place.
class CActionCallFunctionListCtrl : public CXListCtrl {
    Q_OBJECT

public:
    explicit CActionCallFunctionListCtrl(QWidget* parent = nullptr);

    QStringList Value() const;
    // Rebuilds the rows only when a text differs, so that an edit in progress survives a reload.
    void SetValue(const QStringList& arguments);

    // Room for a few rows: the assist pane above the editor is short.
    QSize sizeHint() const override;

protected:
    bool CanEditCell(int, int column) const override { return column == 1; }
    int GetLastColumn() const override { return 1; }
    void resizeEvent(QResizeEvent* event) override;
};

// The list with its buttons to add, remove and move arguments. A change is committed at once.
class ArgumentEditor : public QWidget {
    Q_OBJECT

public:
    explicit ArgumentEditor(QWidget* parent = nullptr);

    QStringList Value() const { return m_arguments; }
    void SetValue(const QStringList& arguments);
    CActionCallFunctionListCtrl& List() const { return *m_list; }
    int SelectedRow() const { return m_selected; }

    void Add();
    void Remove();
    void Move(int direction);

signals:
    void Committed();

private:
    void Show();
    void Select(int row);
    void UpdateButtons();
    void OnEditEnded();

    CActionCallFunctionListCtrl* m_list;
    QAbstractButton* m_add;
    QAbstractButton* m_remove;
    QAbstractButton* m_up;
    QAbstractButton* m_down;
    QStringList m_arguments;
    int m_selected = -1;
};

} // namespace zanvo
