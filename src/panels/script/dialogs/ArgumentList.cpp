/*
 * Edits a list of texts in place, with buttons beside it that add, remove and move rows. The
 * editor widget keeps its own copy of the texts and the selected row; a button changes that copy,
 * refreshes the list from it and then emits Committed. Typing goes the other way: when a cell edit
 * ends, the copy is taken from the cells. Both directions have to leave copy and list equal, since
 * the buttons index the copy by the row selected in the list.
 */
#include "panels/script/dialogs/ArgumentList.h"

#include "framework/controls/FlatControls.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QScrollBar>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_ARGUMENTS_SEQUENCE, 0, "Seq");
ZANVO_TEXT(IDS_ARGUMENTS_ARGUMENT, 0, "Arg");
ZANVO_TEXT(IDS_TIP_ARGUMENT_ADD, 2920, "Add a parameter to the function");
ZANVO_TEXT(IDS_TIP_ARGUMENT_REMOVE, 2930, "Remove the selected parameter from the function");
ZANVO_TEXT(IDS_TIP_ARGUMENT_UP, 2935, "Move the selected parameter up in the list");
ZANVO_TEXT(IDS_TIP_ARGUMENT_DOWN, 2937, "Move the selected parameter down in the list");

constexpr int kSequenceWidth = 30;

} // namespace

CActionCallFunctionListCtrl::CActionCallFunctionListCtrl(QWidget* parent)
    : CXListCtrl({IDS_ARGUMENTS_SEQUENCE, IDS_ARGUMENTS_ARGUMENT}, parent)
{
    setSelectionBehavior(SelectRows);
    setColumnWidth(0, kSequenceWidth);
    setColumnWidth(1, 300);
    verticalHeader()->hide();
}

QStringList CActionCallFunctionListCtrl::Value() const
{
    // Only the text column counts. The sequence numbers are left out, so the comparison in
    // SetValue ignores them.
    QStringList arguments;
    for (int row = 0; row < rowCount(); ++row)
        arguments.push_back(GetItemText(row, 1));
    return arguments;
}

void CActionCallFunctionListCtrl::SetValue(const QStringList& arguments)
{
    if (arguments == Value())
        return;
    // The cell being edited is about to be removed with its row, so the edit is dropped before the
    // rows go.
    CancelEdit();
    setRowCount(0);
    // The row count is read before the row is added, so the first argument gets 0 + 1 = 1 and the
    // third 2 + 1 = 3.
    for (const QString& argument : arguments)
        AppendRow({QString::number(rowCount() + 1), argument});
}

QSize CActionCallFunctionListCtrl::sizeHint() const
{
    constexpr int kShownRows = 3;
    // The vertical header is hidden but still defines the row height. With a header of 24, rows of
    // 30 and a frame of 1, the height is 24 + 90 + 2 = 116.
    const int height = horizontalHeader()->sizeHint().height() + kShownRows * verticalHeader()->defaultSectionSize() +
                       2 * frameWidth();
    return {CXListCtrl::sizeHint().width(), height};
}

void CActionCallFunctionListCtrl::resizeEvent(QResizeEvent* event)
{
    CXListCtrl::resizeEvent(event);
    setColumnWidth(0, kSequenceWidth);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room for a vertical scroll bar is kept even while none shows. A viewport of 400 with a bar
    // of 16 gives 400 - 16 - 30 = 354; one of 60 would give 14 and is raised to 30.
    setColumnWidth(1, std::max(kSequenceWidth, viewport()->width() - scrollBar - kSequenceWidth));
}

ArgumentEditor::ArgumentEditor(QWidget* parent) : QWidget(parent), m_list(new CActionCallFunctionListCtrl)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->addWidget(m_list, 1);
    auto* buttons = new QVBoxLayout;
    row->addLayout(buttons);
    const auto addButton = [this, buttons](const char* icon, const QString& tip, auto run) {
        auto* button = new CFlatButton(icon, tip);
        buttons->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, run);
        return button;
    };
    m_add = addButton("list-add", IDS_TIP_ARGUMENT_ADD, [this] { Add(); });
    m_remove = addButton("list-remove", IDS_TIP_ARGUMENT_REMOVE, [this] { Remove(); });
    m_up = addButton("go-up", IDS_TIP_ARGUMENT_UP, [this] { Move(-1); });
    m_down = addButton("go-down", IDS_TIP_ARGUMENT_DOWN, [this] { Move(1); });
    buttons->addStretch();
    connect(m_list, &CXListCtrl::SelChange, this, [this] {
        m_selected = m_list->SelectedRow();
        UpdateButtons();
    });
    connect(m_list, &CXListCtrl::EditEnded, this, &ArgumentEditor::OnEditEnded);
    connect(m_list, &CXListCtrl::AutoInsert, this, [this] {
        // Selecting the last argument first makes Add append. In an empty list there is nothing to
        // select, and Add inserts at 0.
        if (!m_arguments.isEmpty())
            m_selected = static_cast<int>(m_arguments.size()) - 1;
        Add();
    });
    UpdateButtons();
}

void ArgumentEditor::SetValue(const QStringList& arguments)
{
    m_arguments = arguments;
    Show();
}

void ArgumentEditor::Show()
{
    m_list->SetValue(m_arguments);
    // A selection past the end moves to the last argument: row 3 of two arguments becomes row 1.
    // An empty list gives -1, which stands for no selection.
    if (m_selected >= m_arguments.size())
        m_selected = static_cast<int>(m_arguments.size()) - 1;
    if (m_selected >= 0)
        m_list->SelectRow(m_selected);
    else
        m_list->clearSelection();
    UpdateButtons();
}

void ArgumentEditor::Select(int row)
{
    m_selected = row;
    Show();
    if (row >= 0)
        m_list->scrollToItem(m_list->item(row, 1));
}

void ArgumentEditor::UpdateButtons()
{
    const int last = static_cast<int>(m_arguments.size()) - 1;
    // Of three arguments, row 0 can only move down, row 2 only up, and row 1 both ways. With
    // nothing selected, just Add stays enabled.
    m_remove->setEnabled(m_selected >= 0 && last >= 0);
    m_up->setEnabled(m_selected > 0);
    m_down->setEnabled(m_selected >= 0 && m_selected < last);
}

void ArgumentEditor::Add()
{
    const int last = static_cast<int>(m_arguments.size()) - 1;
    // The new argument goes below the selected one, or to the end when none is selected. With
    // three arguments, row 0 gives 1, while row 2 or no selection gives 3.
    const int row = m_selected < 0 || m_selected == last ? last + 1 : m_selected + 1;
    m_arguments.insert(row, QString());
    Select(row);
    // Committing comes before the cell is opened: a listener may reload the list with other texts,
    // and the rebuild would cancel an edit already begun.
    emit Committed();
    m_list->setFocus();
    m_list->BeginEdit(row, 1);
}

void ArgumentEditor::Remove()
{
    if (m_selected < 0 || m_selected >= m_arguments.size())
        return;
    m_arguments.removeAt(m_selected);
    m_list->scrollToTop();
    // The row after the removed one takes its place in the selection. Removing row 2 of three
    // selects row 1, and removing the only argument gives -1.
    Select(std::min(m_selected, static_cast<int>(m_arguments.size()) - 1));
    emit Committed();
}

void ArgumentEditor::Move(int direction)
{
    const int to = m_selected + direction;
    // The test for no selection is needed by itself: from -1 a move down would give row 0, which
    // passes both range tests.
    if (m_selected < 0 || to < 0 || to >= m_arguments.size())
        return;
    m_arguments.swapItemsAt(m_selected, to);
    Select(to);
    emit Committed();
}

void ArgumentEditor::OnEditEnded()
{
    // A press on Add or Remove ends the edit too; the button's own change follows.
    const QWidget* focus = QApplication::focusWidget();
    // The typed text is taken over even when the commit is left to the button. Otherwise the
    // button would change the older texts and the refreshed list would lose what was typed.
    m_arguments = m_list->Value();
    if (focus != m_add && focus != m_remove)
        emit Committed();
}

} // namespace zanvo
