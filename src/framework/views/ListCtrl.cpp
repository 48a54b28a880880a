/*
 * One line edit or combo box at a time is laid over the viewport to edit a cell, and m_row and
 * m_column name that cell. BeginEdit opens it, CommitEdit stores its text, CancelEdit closes it,
 * and EndEdit does both in that order. HandleKey gets its keys from event while no editor is open,
 * and from the application-wide eventFilter while one is. Scrolling and removing rows close the
 * editor first, so that it isn't left over the wrong cell.
 */
#include "framework/views/ListCtrl.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace zanvo {

namespace {

constexpr int kRowPadding = 7;

} // namespace

CXListCtrl::CXListCtrl(const QStringList& headings, QWidget* parent)
    : QTableWidget(0, static_cast<int>(headings.size()), parent)
{
    setHorizontalHeaderLabels(headings);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(0);
    // The minimum is lowered first so that it can't override this: a font 16 pixels high gives
    // rows of 16 + 7 = 23.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &CXListCtrl::PlaceEditor);
    // Removing rows could leave m_row naming another row, so the edit is dropped beforehand and
    // its text not stored.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &CXListCtrl::CancelEdit);
}

CXListCtrl::~CXListCtrl()
{
    // The base destructor still tears down the model and header, whose signals must not reach this
    // half-destroyed object.
    model()->disconnect(this);
    horizontalHeader()->disconnect(this);
    qApp->removeEventFilter(this);
}

int CXListCtrl::AppendRow(const QStringList& texts)
{
    const int row = rowCount();
    insertRow(row);
    for (int column = 0; column < columnCount(); ++column)
        SetItemText(row, column, texts.value(column));
    return row;
}

QString CXListCtrl::GetItemText(int row, int column) const
{
    return model()->index(row, column).data().toString();
}

void CXListCtrl::SetItemText(int row, int column, const QString& text)
{
    model()->setData(model()->index(row, column), text);
}

void CXListCtrl::SelectRow(int row)
{
    // An edit in the same row stays open; one in another row is stored while m_row still names it.
    if (row != m_row)
        EndEdit();
    m_row = row;
    setCurrentCell(row, m_column);
}

void CXListCtrl::BeginEdit(int row, int column)
{
    if (m_editor && row == m_row && column == m_column)
        return;
    // The old edit is stored before m_row and m_column change. Its signals may alter the rows, so
    // the new cell is checked only afterwards.
    EndEdit();
    if (!model()->hasIndex(row, column))
        return;
    m_column = column;
    SelectRow(row);
    // Scrolling ends an edit through scrollContentsBy, so it has to happen before the editor
    // exists.
    scrollTo(model()->index(row, column));
    m_editor = CanEditCell(row, column) ? CreateEditor(row, column) : nullptr;
    if (!m_editor)
        return;
    PlaceEditor();
    m_editor->show();
    m_editor->setFocus();
    // Besides the editor's keys, this sees presses on controls that take no focus.
    qApp->installEventFilter(this);
}

QWidget* CXListCtrl::CreateEditor(int row, int column)
{
    const QString text = GetItemText(row, column);
    if (IsEditCell(row, column)) {
        const bool secret = IsSecretCell(row, column);
        auto* edit = new QLineEdit(secret ? QString() : text, viewport());
        if (secret)
            edit->setEchoMode(QLineEdit::Password);
        edit->selectAll();
        return edit;
    }
    if (!IsComboCell(row, column))
        return nullptr;
    auto* combo = new QComboBox(viewport());
    FillCombo(row, column, *combo);
    const int exact = combo->findText(text);
    // An exact match wins, then the first entry starting with the text, as "Ar" finds "Arial". An
    // empty text without an exact entry stays at -1, since it would be a prefix of every entry.
    combo->setCurrentIndex(exact >= 0 || text.isEmpty() ? exact : combo->findText(text, Qt::MatchStartsWith));
    connect(combo, &QComboBox::activated, this, &CXListCtrl::CommitEdit);
    return combo;
}

void CXListCtrl::PlaceEditor()
{
    if (m_editor)
        m_editor->setGeometry(visualRect(model()->index(m_row, m_column)));
}

QString CXListCtrl::EditorText() const
{
    // A combo box with no choice reports the cell's own text, so CommitEdit sees no change.
    if (const auto* combo = qobject_cast<const QComboBox*>(m_editor))
        return combo->currentIndex() >= 0 ? combo->currentText() : GetItemText(m_row, m_column);
    return static_cast<const QLineEdit*>(m_editor)->text();
}

void CXListCtrl::CommitEdit()
{
    if (!m_editor || EditorText() == GetItemText(m_row, m_column))
        return;
    if (IsSecretCell(m_row, m_column) && EditorText().isEmpty())
        return;
    SetItemText(m_row, m_column, EditorText());
    emit CellEdited(m_row, m_column);
}

void CXListCtrl::CancelEdit()
{
    // m_editor is cleared first, because moving the focus and hiding can send events that lead
    // back here; they then find no editor.
    QWidget* editor = std::exchange(m_editor, nullptr);
    if (!editor)
        return;
    qApp->removeEventFilter(this);
    if (editor->hasFocus())
        setFocus();
    editor->hide();
    // The call may come from the editor's own key press, so it can't be deleted on the spot.
    editor->deleteLater();
    emit EditorClosed(m_row);
}

void CXListCtrl::EndEdit()
{
    if (!m_editor)
        return;
    CommitEdit();
    CancelEdit();
    emit EditEnded();
}

void CXListCtrl::MoveToNeighbourCell(int direction)
{
    EndEdit();
    const int columns = GetLastColumn() + 1;
    const int cells = rowCount() * columns;
    for (int distance = 1; distance < cells; ++distance) {
        // Cells are numbered row by row and wrap at both ends. With 3 rows of 2 columns, one step
        // on from row 2, column 1 gives (5 + 1 + 6) % 6 = 0, the first cell. Adding cells keeps
        // backward steps from going negative.
        const int cell = (m_row * columns + m_column + direction * distance + cells) % cells;
        if (HasEditor(cell / columns, cell % columns)) {
            BeginEdit(cell / columns, cell % columns);
            return;
        }
    }
}

void CXListCtrl::MoveToNeighbourRow(int direction)
{
    EndEdit();
    if (rowCount() < 2)
        return;
    const int row = (m_row + direction + rowCount()) % rowCount();
    if (HasEditor(row, m_column))
        BeginEdit(row, m_column);
    else
        SelectRow(row);
}

bool CXListCtrl::HandleKey(const QKeyEvent& event)
{
    // A line edit keeps Left and Right for its caret, a combo box Up and Down for its choice.
    const bool inEdit = qobject_cast<QLineEdit*>(m_editor);
    const bool inCombo = m_editor && !inEdit;
    const int key = event.key();
    const bool isEnter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Without an editor Tab leaves the list, or the keyboard could never get out of it.
    if (m_editor && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
        MoveToNeighbourCell(key == Qt::Key_Backtab || event.modifiers().testFlag(Qt::ShiftModifier) ? -1 : 1);
    } else if (!inEdit && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        MoveToNeighbourCell(key == Qt::Key_Left ? -1 : 1);
    } else if (key == Qt::Key_PageUp || (key == Qt::Key_Up && !inCombo)) {
        MoveToNeighbourRow(-1);
    } else if (isEnter && m_row >= rowCount() - 1) {
        // Tested before the move down, so Enter on the last row asks for a new one where Down
        // wraps to the first.
        EndEdit();
        emit AutoInsert();
    } else if (isEnter || key == Qt::Key_PageDown || (key == Qt::Key_Down && !inCombo)) {
        MoveToNeighbourRow(1);
    } else if (m_editor && key == Qt::Key_Escape) {
        CancelEdit();
    } else {
        return false;
    }
    return true;
}

bool CXListCtrl::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress && !m_editor && HandleKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QTableWidget::event(event);
}

bool CXListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (m_editor && watched == m_editor) {
        if (event->type() == QEvent::KeyPress)
            return HandleKey(*static_cast<QKeyEvent*>(event));
        // An open popup, such as the combo box's list, or focus moving to this list doesn't end
        // the edit.
        if (event->type() == QEvent::FocusOut && !QApplication::activePopupWidget() && !hasFocus())
            EndEdit();
    } else if (m_editor && event->type() == QEvent::MouseButtonPress && !QApplication::activePopupWidget()) {
        // Presses inside the list are left to mousePressEvent. The filter returns false, so a
        // press outside still reaches its target.
        if (!rect().contains(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint())))
            EndEdit();
    }
    return false;
}

void CXListCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point.y());
    const int column = columnAt(point.x());
    if (row >= 0 && column >= 0) {
        BeginEdit(row, column);
        emit SelChange();
        return;
    }
    EndEdit();
    emit SelChange();
    if (column >= 0 || rowCount() == 0)
        emit AutoInsert();
}

void CXListCtrl::scrollContentsBy(int dx, int dy)
{
    EndEdit();
    QTableWidget::scrollContentsBy(dx, dy);
}

void CXListCtrl::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    PlaceEditor();
}

} // namespace zanvo
