/*
 * Edits a private copy of the known passwords in a two-column list and writes it back to the store
 * when Apply runs. The vector m_rows holds the data and the list widget is a view of it: adding,
 * deleting, moving, clearing and importing change m_rows first, then rebuild the widget through
 * ShowRows and emit Modified. Typing in a cell goes the other way, from the widget into m_rows.
 * Load fills the copy once, so edits survive later calls, and OnCancel stores column widths
 * without touching the passwords.
 */
#include "panels/library/PasswordManagerPage.h"

#include "framework/views/ListCtrl.h"
#include "framework/views/ListRowButtons.h"
#include "panels/import/FileDialogEx.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <QBoxLayout>
#include <QHeaderView>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PASSWORDS_PAGE, 0, "Passwords");
ZANVO_TEXT(IDS_PASSWORD_COLUMN, 7598, "Password");
ZANVO_TEXT(IDS_DESCRIPTION_COLUMN, 7599, "Description");
ZANVO_TEXT(IDS_PASSWORDS_IMPORT_FILTER, 7586, "Passwords XML files (*.xml)|*.xml|All files (*.*)|*.*||");
ZANVO_TEXT(IDS_PASSWORDS_EXPORT_FILTER, 7589,
           "Passwords XML files (*.xml)|*.xml|Passwords XML UTF-8 files (*.xml)|*.xml|All files (*.*)|*.*||");
ZANVO_TEXT(IDS_TIP_PASSWORD_ADD, 0, "Add a password");
ZANVO_TEXT(IDS_TIP_PASSWORD_DELETE, 0, "Delete the password");
ZANVO_TEXT(IDS_TIP_PASSWORD_UP, 0, "Move up");
ZANVO_TEXT(IDS_TIP_PASSWORD_DOWN, 0, "Move down");
ZANVO_TEXT(IDS_TIP_PASSWORD_IMPORT, 0, "Import passwords");
ZANVO_TEXT(IDS_TIP_PASSWORD_EXPORT, 0, "Export passwords");
ZANVO_TEXT(IDS_PASSWORDS_CLEAR_ALL, 0, "Clear All");

constexpr auto kWidthsSection = u"PwdMgr";
const QString kMask = u"********"_qs;
constexpr int kFileKindPasswords = 41020;

} // namespace

// The password column shows only whether a row holds one; what is typed there replaces it.
class CKnownPasswordsListCtrl : public CXListCtrl {
public:
    CKnownPasswordsListCtrl() : CXListCtrl({IDS_PASSWORD_COLUMN, IDS_DESCRIPTION_COLUMN}) {}

protected:
    bool IsSecretCell(int, int column) const override { return column == 0; }
};

CPasswordManagerPage::CPasswordManagerPage() : CXPropertyPage(IDS_PASSWORDS_PAGE), m_list(new CKnownPasswordsListCtrl)
{
    m_list->setObjectName("passwords");
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* buttons = new CListRowButtons(*this, {.add = {IDS_TIP_PASSWORD_ADD, [this] { AddRow(); }},
                                                .remove = {IDS_TIP_PASSWORD_DELETE, [this] { DeleteRow(); }},
                                                .up = {IDS_TIP_PASSWORD_UP, [this] { MoveRow(-1); }},
                                                .down = {IDS_TIP_PASSWORD_DOWN, [this] { MoveRow(1); }},
                                                .import = {IDS_TIP_PASSWORD_IMPORT, [this] { AskImport(); }},
                                                .exportTo = {IDS_TIP_PASSWORD_EXPORT, [this] { AskExport(); }},
                                                .clearAllText = IDS_PASSWORDS_CLEAR_ALL,
                                                .clearAll = [this] { ClearAll(); }});
    m_buttons = buttons;

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_list, 1);
    column->addLayout(buttons);

    connect(m_list, &CXListCtrl::CellEdited, this, [this](int row, int column) {
        if (row < 0 || row >= std::ssize(m_rows))
            return;
        if (column == 0) {
            // The typed text has to be taken out of the cell before the mask goes in; with the two
            // lines swapped, the mask itself would be stored as the password.
            m_rows[row].value = CPassword(m_list->GetItemText(row, 0));
            m_list->SetItemText(row, 0, kMask);
        } else {
            m_rows[row].description = m_list->GetItemText(row, 1);
        }
        emit Modified();
        UpdateButtons();
    });
    connect(m_list, &CXListCtrl::SelChange, this, [this] { UpdateButtons(); });
    connect(m_list, &CXListCtrl::AutoInsert, this, [this] {
        // Selecting the last row makes AddRow insert behind it: with 3 rows, row 2 is selected and
        // the new one lands at index 3. In an empty list the index is -1 and AddRow inserts at 0.
        m_list->SelectRow(static_cast<int>(m_rows.size()) - 1);
        AddRow();
    });
}

void CPasswordManagerPage::Load()
{
    // m_filled keeps a second Load from overwriting unsaved edits with the stored passwords.
    if (!m_filled) {
        m_filled = true;
        m_list->setColumnWidth(0, GetProfileInt(kWidthsSection, u"NameW", 75));
        // Without a saved width the description gets what 75 pixels for the password leave, but at
        // least 75: a list 400 wide gives 325, one 100 wide gives 75.
        m_list->setColumnWidth(1, GetProfileInt(kWidthsSection, u"DescW", std::max(75, m_list->width() - 75)));
        Fill();
    }
    UpdateButtons();
}

void CPasswordManagerPage::Fill()
{
    m_rows = GetKnownPasswords();
    ShowRows(m_rows.empty() ? -1 : 0);
}

// Rebuilds the widget from m_rows and selects the given row; an index outside the rows, such as
// -1, selects nothing. An open edit is cancelled first because its row is about to go. An empty
// password shows as a blank cell, not as the mask.
void CPasswordManagerPage::ShowRows(int current)
{
    m_list->CancelEdit();
    m_list->setRowCount(0);
    for (const KnownPassword& row : m_rows)
        m_list->AppendRow({row.value.IsEmpty() ? QString() : kMask, row.description});
    if (current >= 0 && current < std::ssize(m_rows))
        m_list->SelectRow(current);
    UpdateButtons();
}

void CPasswordManagerPage::UpdateButtons()
{
    const int rows = static_cast<int>(m_rows.size());
    const int current = rows ? m_list->SelectedRow() : -1;
    m_buttons->Update(rows, current);
}

void CPasswordManagerPage::AddRow()
{
    const int current = m_list->SelectedRow();
    // The new row goes below the current one, or to the top when the list is empty or nothing is
    // selected: with row 2 current it lands at 3.
    const int at = m_rows.empty() || current < 0 ? 0 : current + 1;
    m_rows.insert(m_rows.begin() + at, KnownPassword{});
    ShowRows(at);
    // The edit starts after ShowRows, which creates the row in the widget and would cancel an edit
    // begun earlier.
    m_list->BeginEdit(at, 0);
    emit Modified();
}

void CPasswordManagerPage::DeleteRow()
{
    const int current = m_list->SelectedRow();
    if (current < 0 || current >= std::ssize(m_rows))
        return;
    m_rows.erase(m_rows.begin() + current);
    // The row that slides into the gap becomes current. Deleting the last of 3 rows gives min(2,
    // 1), so row 1; deleting the sole row gives -1.
    ShowRows(std::min(current, static_cast<int>(m_rows.size()) - 1));
    emit Modified();
}

void CPasswordManagerPage::MoveRow(int direction)
{
    const int current = m_list->SelectedRow();
    const int other = current + direction;
    if (current < 0 || other < 0 || other >= std::ssize(m_rows))
        return;
    std::swap(m_rows[current], m_rows[other]);
    ShowRows(other);
    emit Modified();
}

// Only the page's rows go; the known passwords change with OK, and stay as they were on Cancel.
void CPasswordManagerPage::ClearAll()
{
    m_rows.clear();
    ShowRows(-1);
    emit Modified();
}

int CPasswordManagerPage::ImportFile(const QString& path)
{
    // Reading into a separate list leaves m_rows as it was when the file fails.
    KnownPasswordList read;
    if (!ReadKnownPasswordsFile(path, read).Report())
        return 0;
    int appended = 0;
    for (KnownPassword& entry : read) {
        // The search runs over m_rows as it grows, so an entry that occurs twice in the file is
        // still appended once.
        if (std::ranges::find(m_rows, entry) != m_rows.end())
            continue;
        m_rows.push_back(std::move(entry));
        ++appended;
    }
    if (appended) {
        ShowRows(m_list->SelectedRow() >= 0 ? m_list->SelectedRow() : 0);
        emit Modified();
    }
    return appended;
}

bool CPasswordManagerPage::ExportFile(const QString& path, bool utf8)
{
    // Rows without a password are left out. If none remains, no file is written and the answer is
    // true, so true means that nothing failed, not that a file exists.
    KnownPasswordList written;
    std::ranges::copy_if(m_rows, std::back_inserter(written),
                         [](const KnownPassword& row) { return !row.value.IsEmpty(); });
    return written.empty() || WriteKnownPasswordsFile(path, written, utf8).Report();
}

void CPasswordManagerPage::AskImport()
{
    if (const QString path = AskListImportFile(this, IDS_PASSWORDS_IMPORT_FILTER, kFileKindPasswords); !path.isEmpty())
        ImportFile(path);
}

void CPasswordManagerPage::AskExport()
{
    if (const auto [path, utf8] = AskListExportFile(this, IDS_PASSWORDS_EXPORT_FILTER, kFileKindPasswords);
        !path.isEmpty())
        ExportFile(path, utf8);
}

bool CPasswordManagerPage::Apply()
{
    // An open cell edit is ended before m_rows is read; ended later, its text would miss the
    // store.
    m_list->EndEdit();
    // The store is emptied and refilled in row order, which carries over deletions and moves as
    // well as new values, and is saved once after the loop.
    ClearKnownPasswords(false);
    for (const KnownPassword& row : m_rows)
        AddKnownPasswordValue(row.value, row.description, false);
    SaveKnownPasswords();
    SaveColumnWidths();
    return true;
}

void CPasswordManagerPage::OnCancel()
{
    SaveColumnWidths();
}

void CPasswordManagerPage::SaveColumnWidths()
{
    WriteProfileInt(kWidthsSection, u"NameW", m_list->columnWidth(0));
    WriteProfileInt(kWidthsSection, u"DescW", m_list->columnWidth(1));
}

} // namespace zanvo
