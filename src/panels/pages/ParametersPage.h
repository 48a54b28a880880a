#pragma once

#include "model/object/ComponentAuthoring.h"
#include "panels/TextPropPage.h"
#include "script/objects/ZSValue.h"

#include <QTreeWidget>

namespace zanvo {

// One row of the grid: a group heading or a parameter's value.
struct CProp {
    int index = 0;
    ComponentParameter parameter;
    IntRange range;
    QStringList options;
    CZSValue value;
    bool group = false;
    QTreeWidgetItem* item = nullptr;
};

// A component's parameters as name and value, grouped under their group headings.
class CPropListCtrl : public QTreeWidget {
    Q_OBJECT

public:
    CPropListCtrl();

    // Rebuilds the rows only when the parameters have changed shape; otherwise updates them in place.
    void ShowParameters(const CZanvoObj& object);
    void Clear();
    const std::vector<CProp>& Rows() const { return m_rows; }
    // As if the user had entered the value; null for an index without a row.
    void SetRowValue(int index, const CZSValue& value);
    QWidget* Editor(int index) const;
    // The value's text as the row shows it.
    QString ShownText(int index) const;
    // Tab and Shift+Tab: the next or previous value row, round the end.
    void MoveToValueRow(int direction);

    // Whether the rows say something else than the object.
    bool DiffersFrom(CZanvoObj& object) const;
    // The parameter indexes of the rows edited since the last call.
    std::vector<int> TakeEditedRows();
    // Sets the values and the group states that differ, of the rows given or of all; answers whether anything
    // changed.
    bool WriteValuesTo(CZanvoObj& object, const std::vector<int>* only = nullptr) const;

signals:
    void PropertyChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool HasSameShape(const std::vector<ComponentParameter>& parameters) const;
    void Rebuild(const CZanvoObj& object);
    QWidget* MakeEditor(CProp& row);
    void ShowValue(const CProp& row);
    void Commit(int index, const CZSValue& value);
    void NoteEdited(int index);
    CProp* RowOf(int index);

    std::vector<CProp> m_rows;
    std::vector<int> m_edited;
    bool m_showing = false;
    // The name column has taken its stored width.
    bool m_widthInitialised = false;
};

// The docking panel in which the values of the edited component are tuned; each change is one undo step.
class CPropListPage : public CTextPropPage {
public:
    CPropListPage();

    void UpdateFromSelection() override;
    void ApplyChange() override;
    CPropListCtrl& Grid() const { return *m_grid; }

    bool HasChanges() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CPropListCtrl* m_grid;
    bool m_applying = false;
    bool m_updating = false;
};

} // namespace zanvo
