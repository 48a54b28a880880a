#pragma once

#include <QStringList>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace zanvo::form_detail {

struct FormItem;

// Places the items of a form: labels in one column and controls in the next, unless told otherwise.
class FormLayout {
public:
    explicit FormLayout(QWidget& form);

    // Creates the item's label and unit and places all three.
    void Place(FormItem& item, const QString& label, bool spansLabelColumn);
    void Beside() { m_beside = true; }
    void Indent() { m_indent = true; }
    void NextColumn();
    void EndColumns();
    void BeginTable(const QStringList& headings);
    QLabel* NextTableRow(const QString& label);
    void SkipCell();
    void TableDivider();
    void EndTable() { m_table = nullptr; }
    bool IsAtTop() const { return m_row == 0; }

private:
    QHBoxLayout* NextLine(QLabel* label, bool spansLabelColumn);
    QHBoxLayout* NextCell();
    QLabel* NewLabel(const QString& text, QWidget* buddy);

    QWidget& m_form;
    QVBoxLayout* m_bands;
    QHBoxLayout* m_band = nullptr;
    QGridLayout* m_grid = nullptr;
    QGridLayout* m_table = nullptr;
    QHBoxLayout* m_line = nullptr;
    int m_row = 0;
    int m_tableRow = 0;
    int m_tableColumn = 0;
    // The columns that the table's cells have taken so far, with the labels.
    int m_tableColumns = 0;
    bool m_beside = false;
    bool m_indent = false;
};

} // namespace zanvo::form_detail
