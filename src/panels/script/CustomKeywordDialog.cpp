/*
 * Lets the user edit a list of words in place and hands it back when the dialog is accepted. The
 * table is the only store: Fill writes sorted rows and Rows reads them back without the empty
 * ones. When a cell editor closes, its row is remembered in m_closedRow and judged by EndEdit,
 * either from the event queue or sooner when Add or accept needs a settled list. Moves and resizes
 * save the dialog's placement, which the next dialog reads in its constructor.
 */
#include "framework/dialogs/Dialog.h"
#include "framework/views/ListCtrl.h"
#include "framework/window/Placement.h"
#include "panels/script/ScriptPrefsPages.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPushButton>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_KEYWORDS_TITLE, 0, "Custom Keywords");
ZANVO_TEXT(IDS_KEYWORDS_ADD, 2989, "&Add");
ZANVO_TEXT(IDS_KEYWORDS_DELETE, 2990, "&Delete");
ZANVO_TEXT(IDS_KEYWORDS_DELETE_ALL, 3011, "Delete A&ll");
ZANVO_TEXT(IDS_KEYWORDS_SORT, 3042, "&Sort");
ZANVO_TEXT(IDS_KEYWORDS_DUPLICATE, 6226, "Duplicate entries are not allowed");
ZANVO_TEXT(IDS_KEYWORDS_COLUMN, 0, "Keyword");

constexpr QStringView kPlacementSection = u"CSKD";

// Words that differ only in case compare equal, so the stable sort in Fill keeps them in the order
// they had.
bool CaseInsensitiveLess(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// One column of keywords, each edited in place.
class CustomScriptKeywordListCtrl : public CXListCtrl {
public:
    CustomScriptKeywordListCtrl() : CXListCtrl({IDS_KEYWORDS_COLUMN.Text()})
    {
        // Rows as high as a line of the menu bar.
        QMenuBar bar;
        // The one entry gives the bar a line to measure; the bar itself is a local that is not
        // shown.
        bar.addMenu(IDS_KEYWORDS_COLUMN.Text());
        verticalHeader()->setDefaultSectionSize(bar.sizeHint().height());
    }
};

// The words that the editor colours as keywords besides the language's own.
class CustomScriptKeywordDialog : public CXDialog {
public:
    explicit CustomScriptKeywordDialog(const QStringList& keywords, QWidget* parent)
        : CXDialog(IDS_KEYWORDS_TITLE, parent)
    {
        SetResizable();
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins({});
        row->addWidget(m_list, 1);
        auto* buttons = new QVBoxLayout;
        NewButton(buttons, IDS_KEYWORDS_ADD, [this] { Add(); });
        m_delete = NewButton(buttons, IDS_KEYWORDS_DELETE, [this] { Delete(); });
        m_deleteAll = NewButton(buttons, IDS_KEYWORDS_DELETE_ALL, [this] {
            // An open editor is dropped first, as its row is about to go.
            m_list->CancelEdit();
            m_list->setRowCount(0);
            UpdateButtons();
        });
        // Sorting reads the rows back and fills the table anew, so empty rows drop out on the way.
        NewButton(buttons, IDS_KEYWORDS_SORT, [this] { Fill(Rows()); });
        buttons->addStretch();
        row->addLayout(buttons);
        AddWidget(body);

        connect(m_list, &QTableWidget::currentCellChanged, this, &CustomScriptKeywordDialog::UpdateButtons);
        // The row is looked at once the list has finished with its editor.
        connect(m_list, &CXListCtrl::EditorClosed, this, [this](int edited) {
            // A persistent index follows its row when rows above it come or go, and turns invalid
            // when the row itself is removed. A plain row number could point to another word by
            // the time EndEdit runs.
            m_closedRow = m_list->model()->index(edited, 0);
            QMetaObject::invokeMethod(this, &CustomScriptKeywordDialog::EndEdit, Qt::QueuedConnection);
        });
        connect(m_list, &CXListCtrl::AutoInsert, this, [this] {
            EndEdit();
            // Add inserts below the current row, so selecting the last row makes the new one go to
            // the end.
            m_list->SelectRow(m_list->rowCount() - 1);
            Add();
        });
        Fill(keywords);
        RestorePlacement();
    }

    // The non-empty rows as they are shown.
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < m_list->rowCount(); ++row) {
            if (const QString text = m_list->GetItemText(row, 0); !text.isEmpty())
                rows.append(text);
        }
        return rows;
    }

    void Add()
    {
        m_list->EndEdit();
        // Judges the closed row now. The call still in the queue then finds m_closedRow empty and
        // returns.
        EndEdit();
        // With three rows and row 1 current the new row becomes row 2. Without a current row,
        // currentRow is -1 and the new row becomes row 0.
        const int at = m_list->rowCount() == 0 ? 0 : m_list->currentRow() + 1;
        m_list->insertRow(at);
        m_list->BeginEdit(at, 0);
        UpdateButtons();
    }

    void Delete()
    {
        const int row = m_list->currentRow();
        if (row < 0)
            return;
        // If this row was waiting to be judged, its index turns invalid here and the queued
        // EndEdit does nothing.
        m_list->removeRow(row);
        SelectAfterRemoving(row);
    }

    // An edit that leaves a row empty removes it, and so does one that repeats another row exactly. A new row is not
    // added before the one just edited has been looked at: removing a row closes any editor.
    void EndEdit()
    {
        // Taking the index out means that one edit is judged once, however many calls arrive.
        const QPersistentModelIndex index = std::exchange(m_closedRow, {});
        // A row that is being edited again is left until its editor closes the next time.
        if (!index.isValid() || (m_list->IsEditing() && m_list->currentRow() == index.row()))
            return;
        const int edited = index.row();
        const QString text = m_list->GetItemText(edited, 0);
        bool duplicate = false;
        // The comparison is exact, so "play" and "Play" may both stand in the list although they
        // sort as equal.
        for (int row = 0; row < m_list->rowCount(); ++row)
            duplicate = duplicate || (row != edited && m_list->GetItemText(row, 0) == text);
        if (text.isEmpty() || duplicate) {
            m_list->removeRow(edited);
            SelectAfterRemoving(edited);
        }
        // The warning comes after the removal, so the list is already settled while the message is
        // open. A second empty row goes without a warning.
        if (duplicate && !text.isEmpty())
            ShowWarning(IDS_KEYWORDS_DUPLICATE);
    }

protected:
    // A row still being edited is judged as any edit is before the list is taken.
    void accept() override
    {
        m_list->EndEdit();
        // A repeated word is removed with its warning, and the dialog then closes all the same.
        EndEdit();
        CXDialog::accept();
    }

    void moveEvent(QMoveEvent* event) override
    {
        CXDialog::moveEvent(event);
        StorePlacement();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        CXDialog::resizeEvent(event);
        StorePlacement();
    }

    // A rectangle that was not used is replaced by the dialog's own placement at once.
    void showEvent(QShowEvent* event) override
    {
        CXDialog::showEvent(event);
        // The flag is set here, so later showings of the same dialog do not store again.
        if (!std::exchange(m_restored, true))
            StorePlacement();
    }

private:
    QPushButton* NewButton(QVBoxLayout* column, const QString& text, std::function<void()> run)
    {
        auto* button = new QPushButton(text);
        // In a dialog Qt makes push buttons auto-default, and Enter, which also ends an edit,
        // could then press one of them.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, std::move(run));
        column->addWidget(button);
        return button;
    }

    void SelectAfterRemoving(int row)
    {
        // The row that moved up is selected, or the new last one: removing row 4 of five leaves
        // four rows and selects row 3, while removing row 1 selects the new row 1.
        if (m_list->rowCount() > 0)
            m_list->SelectRow(std::min(row, m_list->rowCount() - 1));
        else
            m_list->setCurrentCell(-1, -1);
        UpdateButtons();
    }

    void Fill(QStringList keywords)
    {
        // The list was passed by value, so sorting leaves the caller's words untouched until the
        // dialog is accepted.
        std::ranges::stable_sort(keywords, CaseInsensitiveLess);
        m_list->CancelEdit();
        m_list->setRowCount(0);
        for (const QString& keyword : keywords)
            m_list->AppendRow({keyword});
        if (m_list->rowCount() > 0) {
            // With the last row current, the next Add appends at the end.
            m_list->SelectRow(m_list->rowCount() - 1);
            m_list->scrollToBottom();
        }
        UpdateButtons();
    }

    void UpdateButtons()
    {
        m_delete->setEnabled(m_list->currentRow() >= 0);
        m_deleteAll->setEnabled(m_list->rowCount() > 0);
    }

    void RestorePlacement()
    {
        const QRect stored(QPoint(GetProfileInt(kPlacementSection, u"L"), GetProfileInt(kPlacementSection, u"T")),
                           QPoint(GetProfileInt(kPlacementSection, u"R"), GetProfileInt(kPlacementSection, u"B")));
        // QRect counts both corners as inside, so four equal numbers give a width of 1 and are
        // refused as no placement. The rectangle must also lie wholly in the desktop area around
        // its centre, which refuses one left on a screen that is gone.
        m_restored = stored.width() > 1 && stored.height() > 1 && GetDesktopRect(stored.center()).contains(stored);
        if (m_restored)
            setGeometry(stored);
        m_placed = true;
    }

    void StorePlacement()
    {
        // Geometry events that come before the stored values were read, or while the dialog is
        // hidden, must not overwrite them.
        if (!m_placed || !isVisible())
            return;
        const QRect frame = geometry();
        WriteProfileInt(kPlacementSection, u"L", frame.left());
        WriteProfileInt(kPlacementSection, u"T", frame.top());
        // The inclusive edge is stored, as RestorePlacement expects: left 100 and width 300 give
        // right 399, which reads back as width 300.
        WriteProfileInt(kPlacementSection, u"R", frame.right());
        WriteProfileInt(kPlacementSection, u"B", frame.bottom());
    }

    CustomScriptKeywordListCtrl* m_list = new CustomScriptKeywordListCtrl;
    QPushButton* m_delete = nullptr;
    QPushButton* m_deleteAll = nullptr;
    bool m_placed = false;
    // True once the stored rectangle was used or the dialog has been shown.
    bool m_restored = false;
    QPersistentModelIndex m_closedRow;
};

} // namespace

bool EditCustomKeywords(QStringList& keywords, QWidget* parent)
{
    CustomScriptKeywordDialog dialog(keywords, parent);
    // After a cancel the caller's list is unchanged. True means accepted, not that a word has
    // changed.
    if (!dialog.DoModal())
        return false;
    keywords = dialog.Rows();
    return true;
}

} // namespace zanvo
