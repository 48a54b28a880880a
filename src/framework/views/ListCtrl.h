#pragma once

#include "framework/window/MouseAnchor.h"

#include <QTableWidget>

class QComboBox;

namespace zanvo {

// A table of texts that are edited in place, with a text field or a drop-down list.
class CXListCtrl : public QTableWidget {
    Q_OBJECT

public:
    explicit CXListCtrl(const QStringList& headings, QWidget* parent = nullptr);
    ~CXListCtrl() override;

    int AppendRow(const QStringList& texts);
    QString GetItemText(int row, int column) const;
    void SetItemText(int row, int column, const QString& text);

    void SelectRow(int row);
    // -1 while no row is selected.
    int SelectedRow() const { return currentRow(); }
    void BeginEdit(int row, int column);
    // Takes the text and leaves the editor open.
    void CommitEdit();
    void EndEdit();
    void CancelEdit();
    bool IsEditing() const { return m_editor != nullptr; }

signals:
    // A press in the list; the pressed row is already selected.
    void SelChange();
    // The user changed the text of a cell.
    void CellEdited(int row, int column);
    void EditEnded();
    // The editor of `row` has closed, its text taken or not.
    void EditorClosed(int row);
    // A new row is wanted: a press below the last row, or Enter on it.
    void AutoInsert();

protected:
    virtual bool CanEditCell(int /*row*/, int /*column*/) const { return true; }
    // The last column that Tab visits.
    virtual int GetLastColumn() const { return columnCount() - 1; }
    virtual bool IsEditCell(int row, int column) const { return !IsComboCell(row, column); }
    virtual bool IsComboCell(int /*row*/, int /*column*/) const { return false; }
    // Its editor starts empty and masks what is typed; leaving it empty keeps the cell as it was.
    virtual bool IsSecretCell(int /*row*/, int /*column*/) const { return false; }
    virtual void FillCombo(int /*row*/, int /*column*/, QComboBox&) {}

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* CreateEditor(int row, int column);
    void PlaceEditor();
    QString EditorText() const;
    bool HasEditor(int row, int column) const { return IsEditCell(row, column) || IsComboCell(row, column); }
    bool HandleKey(const QKeyEvent& event);
    void MoveToNeighbourCell(int direction);
    void MoveToNeighbourRow(int direction);

    CMouseAnchorHolder m_autoScroll{*this};
    QWidget* m_editor = nullptr;
    int m_row = 0;
    int m_column = 0;
};

} // namespace zanvo
