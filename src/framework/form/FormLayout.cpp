/*
 * Arranges a form as nested layouts: bands from top to bottom, columns side by side in a band, and
 * in each column a grid with labels in column 0 and controls in column 1. Place puts an item on a
 * new line, in the next table cell or on the line of the previous item. Beside and Indent set
 * flags that are used up by a later placement. The bands, columns and lines end in a stretch, so
 * new parts are inserted before it or the stretch is added last.
 */
#include "framework/form/FormLayout.h"

#include "framework/controls/FlatControls.h"
#include "framework/form/FormItem.h"
#include "framework/look/Look.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>

namespace zanvo::form_detail {

namespace {

constexpr int kIndent = 18;
constexpr int kUnitSpacing = 3;
constexpr int kFirstLineOffset = 3;
// A column beyond the last real one takes up the spare room of a table.
constexpr int kFillerColumn = 32;

QGridLayout* NewGrid()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(kLabelSpacing);
    grid->setVerticalSpacing(kRowSpacing);
    return grid;
}

// Its controls stay at the left unless one of them wants the room.
QHBoxLayout* NewLine()
{
    auto* line = new QHBoxLayout;
    line->setSpacing(kUnitSpacing);
    line->addStretch(0);
    return line;
}

// The last entry of a line is its stretch. In a new line the count is 1 and the widget goes in at
// 0; the next one goes in at 1.
void Append(QHBoxLayout& line, QWidget* widget, int stretch = 0)
{
    line.insertWidget(line.count() - 1, widget, stretch);
}

bool Expands(const QWidget& widget, Qt::Orientation direction)
{
    return widget.sizePolicy().expandingDirections().testFlag(direction);
}

} // namespace

FormLayout::FormLayout(QWidget& form) : m_form(form), m_bands(new QVBoxLayout(&form))
{
    m_bands->setContentsMargins({});
    m_bands->setSpacing(kRowSpacing);
    m_bands->addStretch(0);
    // Opens the first band and column, so that m_grid exists before anything is placed.
    EndColumns();
}

void FormLayout::EndColumns()
{
    m_band = new QHBoxLayout;
    m_band->setSpacing(kGroupSpacing);
    m_bands->insertLayout(m_bands->count() - 1, m_band);
    NextColumn();
}

void FormLayout::NextColumn()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    // Equal stretch factors share the width of the band among its columns.
    m_band->addLayout(column, 1);
    m_grid = NewGrid();
    m_grid->setColumnStretch(1, 1);
    column->addLayout(m_grid);
    column->addStretch(0);
    // With the line cleared, an item marked Beside cannot join a line in the previous column. Row
    // 0 also makes IsAtTop true again.
    m_table = nullptr;
    m_line = nullptr;
    m_row = 0;
}

QLabel* FormLayout::NewLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, &m_form);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    return label;
}

void FormLayout::Place(FormItem& item, const QString& label, bool spansLabelColumn)
{
    item.control->setParent(&m_form);
    if (!label.isEmpty())
        item.label = NewLabel(label, item.control);
    item.unit = NewLabel({}, nullptr);
    item.unit->hide();

    // The flag is cleared even when there is no line to join; the item then starts a line as
    // usual.
    const bool beside = std::exchange(m_beside, false) && m_line;
    if (!beside)
        m_line = m_table ? NextCell() : NextLine(item.label, spansLabelColumn);
    // Here the label goes into the line itself, just before its control. Otherwise NextLine has
    // already put it in the label column.
    if (item.label && (beside || m_table)) {
        item.label->setContentsMargins(beside ? kLabelSpacing : 0, 0, 0, 0);
        Append(*m_line, item.label);
    } else if (beside) {
        // Only a unit sits close to its field; two buttons side by side need the room of a label.
        m_line->insertSpacing(m_line->count() - 1, kLabelSpacing - kUnitSpacing);
    }
    Append(*m_line, item.control, Expands(*item.control, Qt::Horizontal) ? 1 : 0);
    Append(*m_line, item.unit);

    // Spare height has to be passed down through each level: the band in the form, the grid in its
    // column and the row in the grid. m_row - 1 is the row handed out last, which for a table cell
    // is the row holding the whole table. The cast relies on addLayout having made the column the
    // grid's parent.
    if (Expands(*item.control, Qt::Vertical)) {
        m_grid->setRowStretch(m_row - 1, 1);
        static_cast<QVBoxLayout*>(m_grid->parent())->setStretch(0, 1);
        m_bands->setStretchFactor(m_band, 1);
    }
    // Beside a tall control the label belongs to its first line.
    const bool isTall = item.control->sizeHint().height() > 2 * m_form.fontMetrics().height() + kRowSpacing;
    if (item.label && isTall) {
        item.label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The offset is added to the present margins, so an indent on the left is kept.
        item.label->setContentsMargins(item.label->contentsMargins() + QMargins(0, kFirstLineOffset, 0, 0));
    }
}

QHBoxLayout* FormLayout::NextLine(QLabel* label, bool spansLabelColumn)
{
    QHBoxLayout* line = NewLine();
    // The indent is used up here, so one requested before a table cell or an item placed beside
    // another waits for the next new line.
    const int indent = std::exchange(m_indent, false) ? kIndent : 0;
    if (label) {
        label->setContentsMargins(indent, 0, 0, 0);
        m_grid->addWidget(label, m_row, 0);
    }
    // An item without a label may use both columns; with a label, column 0 is taken and the
    // control stays in column 1.
    if (!label && spansLabelColumn) {
        line->setContentsMargins(indent, 0, 0, 0);
        m_grid->addLayout(line, m_row, 0, 1, 2);
    } else {
        m_grid->addLayout(line, m_row, 1);
    }
    ++m_row;
    return line;
}

void FormLayout::BeginTable(const QStringList& headings)
{
    m_table = NewGrid();
    m_grid->addLayout(m_table, m_row++, 0, 1, 2);
    m_table->setColumnStretch(kFillerColumn, 1);
    // Column 0 belongs to the row labels, so headings start at 1. Two headings give m_tableColumns
    // = 3.
    for (int column = 0; column < headings.size(); ++column)
        m_table->addWidget(NewLabel(headings[column], nullptr), 0, column + 1);
    // Row 0 is kept for the headings, even when there are none, because NextTableRow counts up
    // before it places anything.
    m_tableRow = 0;
    m_tableColumns = static_cast<int>(headings.size()) + 1;
}

QLabel* FormLayout::NextTableRow(const QString& label)
{
    Q_ASSERT(m_table);
    ++m_tableRow;
    m_tableColumn = 1;
    QLabel* widget = NewLabel(label, nullptr);
    // The caller still needs a widget for an empty label. It stays outside the grid, and its zero
    // size keeps it from showing on the form.
    if (label.isEmpty())
        widget->setFixedSize(0, 0);
    else
        m_table->addWidget(widget, m_tableRow, 0);
    return widget;
}

void FormLayout::TableDivider()
{
    Q_ASSERT(m_table);
    ++m_tableRow;
    m_tableColumn = 1;
    // The line spans the columns known so far; a wider row added later does not lengthen it.
    m_table->addWidget(new Divider(Qt::Horizontal, &m_form), m_tableRow, 0, 1, m_tableColumns);
}

void FormLayout::SkipCell()
{
    ++m_tableColumn;
}

QHBoxLayout* FormLayout::NextCell()
{
    QHBoxLayout* cell = NewLine();
    // After the increment, m_tableColumn equals the number of columns used, labels included. A
    // cell in column 1, a skipped one and a cell in column 3 give 4.
    m_table->addLayout(cell, m_tableRow, m_tableColumn++);
    m_tableColumns = std::max(m_tableColumns, m_tableColumn);
    return cell;
}

} // namespace zanvo::form_detail
