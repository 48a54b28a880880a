/*
 * Runs the dialog in which a component's parameters and scripts are edited, all on one working
 * copy that the dialog reads from the object when it is built. The pages hold references into that
 * copy: the parameter page updates its rows as cells are edited, while a script page hands over
 * its text in Validate. When the sheet is accepted, ApplyContents writes the copy to the object;
 * otherwise the copy is dropped with the dialog. Column widths and the window's place are kept in
 * the settings, whichever way the dialog ends.
 */
#include "panels/library/AuthorComponentDialog.h"

#include "framework/controls/FlatControls.h"
#include "framework/look/Icons.h"
#include "framework/look/ToolTips.h"
#include "framework/script/ScriptEdit.h"
#include "framework/views/ListCtrl.h"
#include "framework/views/ListRowButtons.h"
#include "framework/window/Placement.h"
#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "model/symbol/SymbolObj.h"
#include "panels/PanelTexts.h"
#include "panels/import/FileDialogEx.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_AUTHOR_COMPONENT_TITLE, 7036, "Author Component");
ZANVO_TEXT(IDS_PARAMETERS_PAGE, 0, "Parameters");
ZANVO_TEXT(IDS_UPDATE_PAGE, 0, "Update Script");
ZANVO_TEXT(IDS_UPDATE_LABEL, 0, "Update Script:");
ZANVO_TEXT(IDS_APPLY_BEFORE_PAGE, 0, "Apply (before)");
ZANVO_TEXT(IDS_APPLY_BEFORE_LABEL, 0, "Apply Script (before any child objects):");
ZANVO_TEXT(IDS_APPLY_AFTER_PAGE, 0, "Apply (after)");
ZANVO_TEXT(IDS_APPLY_AFTER_LABEL, 0, "Apply Script (after any child objects):");
ZANVO_TEXT(IDS_COLUMN_NAME, 7100, "Name");
ZANVO_TEXT(IDS_COLUMN_PROMPT, 7103, "Prompt");
ZANVO_TEXT(IDS_COLUMN_CONTROL, 7099, "Control");
ZANVO_TEXT(IDS_COLUMN_CONTROL_PARAMS, 7102, "Control Parameters");
ZANVO_TEXT(IDS_COLUMN_ASSOC_PROPERTY, 7101, "Assoc Property");
ZANVO_TEXT(IDS_TIP_PARAMETER_ADD, 1888, "Insert a new component parameter");
ZANVO_TEXT(IDS_TIP_PARAMETER_DELETE, 1414, "Delete the current component parameter");
ZANVO_TEXT(IDS_TIP_PARAMETER_UP, 2022, "Move the current component parameter up the list toward the top");
ZANVO_TEXT(IDS_TIP_PARAMETER_DOWN, 2021, "Move the current component parameter down the list toward the bottom");
ZANVO_TEXT(IDS_TIP_PARAMETER_IMPORT, 3084, "Import component parameters from a file");
ZANVO_TEXT(IDS_TIP_PARAMETER_EXPORT, 3085, "Export the component parameters to a file");
ZANVO_TEXT(IDS_PARAMETERS_CLEAR_ALL, 0, "Clear All");
ZANVO_TEXT(IDS_PARAMETERS_CLEAR_VALUES, 0, "Clear All Object Parameter Values");
ZANVO_TEXT(IDS_TIP_PARAMETERS_CLEAR_ALL, 3083, "Remove every parameter of the component\nClear all parameters");
ZANVO_TEXT(IDS_TIP_PARAMETERS_CLEAR_VALUES, 3170,
           "Forget the values that placed objects have given to the parameters, so that they take the defaults "
           "again\nClear the objects' parameter values");
ZANVO_TEXT(IDS_PARAMETERS_IMPORT_FILTER, 7587, "Parameters XML files (*.xml)|*.xml|All files (*.*)|*.*||");
ZANVO_TEXT(IDS_PARAMETERS_EXPORT_FILTER, 7588,
           "Parameters XML files (*.xml)|*.xml|Parameters XML UTF-8 files (*.xml)|*.xml|All files (*.*)|*.*||");

// The order is shared by the titles given to the list control, by kColumnWidths and by Cells, all
// of which are indexed by column. A new column has to go into the same position in each of them.
enum Column { kName, kPrompt, kType, kControl, kControlParams, kAssocProperty, kColumnCount };

struct ColumnWidth {
    QStringView entry;
    int width;
};
// The settings entry of each column and the width it gets when nothing is stored.
constexpr std::array<ColumnWidth, kColumnCount> kColumnWidths = {{
    {u"NameW", 50},
    {u"PromptW", 150},
    {u"TypW", 75},
    {u"CtlW", 75},
    {u"CtlPW", 180},
    {u"AssPW", 90},
}};
constexpr QStringView kWidthsSection = u"AuthComProp";
constexpr QStringView kRectSection = u"Settings";
// Left, top, right and bottom, the order in which the dialog reads and writes its sides.
constexpr std::array<QStringView, 4> kRectEntries = {u"ACL", u"ACT", u"ACR", u"ACB"};
constexpr int kFileKindParameters = 41000;
constexpr QSize kMinimumSize{480, 200};
constexpr QSize kDefaultSize{760, 400};
constexpr int kScriptLines = 12;

// Gives the fields of a row in Column order, so that a cell can be reached by its column number.
// The pointers lead into the row passed in and are good only until it moves or goes, as it may
// when the vector of rows grows.
std::array<QString*, kColumnCount> Cells(ParameterRow& row)
{
    return {&row.name, &row.prompt, &row.type, &row.control, &row.controlParams, &row.assocProperty};
}

} // namespace

// Type and control are chosen from lists; a row without a name has only its name to edit.
class CSetupPropertiesListCtrl : public CXListCtrl {
public:
    CSetupPropertiesListCtrl()
        : CXListCtrl({IDS_COLUMN_NAME, IDS_COLUMN_PROMPT, IDS_COLUMN_TYPE, IDS_COLUMN_CONTROL,
                      IDS_COLUMN_CONTROL_PARAMS, IDS_COLUMN_ASSOC_PROPERTY})
    {
    }

protected:
    // The last test covers both control parameters and associated property, which follow kControl
    // in the enum. Type and control are left out here because IsComboCell claims them.
    bool IsEditCell(int row, int column) const override
    {
        return column == kName || (HasName(row) && (column == kPrompt || column >= kControlParams));
    }
    bool IsComboCell(int row, int column) const override
    {
        return HasName(row) && (column == kType || column == kControl);
    }
    // The choice of controls depends on the type in the same row. The table holds just text, so
    // the type is found again by comparing its displayed name with the offered ones; a type that
    // is not among them leaves the list empty.
    void FillCombo(int row, int column, QComboBox& combo) override
    {
        if (column == kType) {
            for (const ePropertyType type : OfferedPropertyTypes())
                combo.addItem(PropertyTypeName(type));
            return;
        }
        const QString typeText = GetItemText(row, kType);
        for (const ePropertyType type : OfferedPropertyTypes()) {
            if (PropertyTypeName(type) != typeText)
                continue;
            for (const ePropertyControlType control : OfferedControls(type))
                combo.addItem(PropertyControlName(control));
        }
    }

private:
    bool HasName(int row) const { return !GetItemText(row, kName).isEmpty(); }
};

// Builds the table and its buttons but shows no rows yet; that waits for Load. The page keeps a
// reference to authoring, which therefore has to outlive its use here.
CAuthorComponentProperties::CAuthorComponentProperties(ComponentAuthoring& authoring)
    : CXPropertyPage(IDS_PARAMETERS_PAGE), m_authoring(authoring), m_table(new CSetupPropertiesListCtrl)
{
    m_table->setObjectName("parameters");
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* buttons = new CListRowButtons(*this, {.add = {IDS_TIP_PARAMETER_ADD, [this] { AddRow(); }},
                                                .remove = {IDS_TIP_PARAMETER_DELETE, [this] { DeleteRow(); }},
                                                .up = {IDS_TIP_PARAMETER_UP, [this] { MoveRow(-1); }},
                                                .down = {IDS_TIP_PARAMETER_DOWN, [this] { MoveRow(1); }},
                                                .import = {IDS_TIP_PARAMETER_IMPORT, [this] { AskImport(); }},
                                                .exportTo = {IDS_TIP_PARAMETER_EXPORT, [this] { AskExport(); }},
                                                .clearAllText = IDS_PARAMETERS_CLEAR_ALL,
                                                .clearAll = [this] { ClearAll(); },
                                                .clearAllTip = IDS_TIP_PARAMETERS_CLEAR_ALL});
    // Set before the signals are connected, since UpdateButtons uses the pointer without a check.
    m_buttons = buttons;
    auto* clearValues = new QPushButton(IDS_PARAMETERS_CLEAR_VALUES);
    clearValues->setObjectName("clearValues");
    SetTip(clearValues, IDS_TIP_PARAMETERS_CLEAR_VALUES);
    connect(clearValues, &QPushButton::clicked, this, [this] { ClearValues(); });
    buttons->addWidget(clearValues);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_table, 1);
    column->addLayout(buttons);

    connect(m_table, &CXListCtrl::CellEdited, this, &CAuthorComponentProperties::ReadRow);
    connect(m_table, &CXListCtrl::SelChange, this, [this] { UpdateButtons(); });
    // Selecting the last row makes AddRow insert behind it. With three rows, row 2 is selected and
    // the new one becomes row 3.
    connect(m_table, &CXListCtrl::AutoInsert, this, [this] {
        m_table->SelectRow(m_table->rowCount() - 1);
        AddRow();
    });
}

CXListCtrl& CAuthorComponentProperties::Table() const
{
    return *m_table;
}

void CAuthorComponentProperties::Load()
{
    // The stored widths are applied on the first Load only, so loading again does not undo columns
    // the user has resized meanwhile.
    if (!m_widthsSet) {
        m_widthsSet = true;
        for (int column = 0; column < kColumnCount; ++column)
            m_table->setColumnWidth(
                column, GetProfileInt(kWidthsSection, kColumnWidths[column].entry, kColumnWidths[column].width));
    }
    ShowRows(m_authoring.rows.empty() ? -1 : 0);
}

// Rebuilds the whole table from the rows and selects current; -1 or a number past the end selects
// nothing. An edit still open is cancelled, so callers that want its text must end it before they
// come here.
void CAuthorComponentProperties::ShowRows(int current)
{
    m_table->CancelEdit();
    m_table->setRowCount(0);
    // Taken by value because Cells needs a row it may hand out changeable pointers to; the rows
    // themselves stay untouched.
    for (ParameterRow row : m_authoring.rows) {
        QStringList texts;
        for (const QString* cell : Cells(row))
            texts.append(*cell);
        m_table->AppendRow(texts);
    }
    if (current >= 0 && current < m_table->rowCount())
        m_table->SelectRow(current);
    UpdateButtons();
}

// A new type brings a control that suits it.
void CAuthorComponentProperties::ReadRow(int row, int column)
{
    // Carries one edited cell from the table to the working copy. The index is checked first
    // because the vector access below is not.
    if (row < 0 || row >= std::ssize(m_authoring.rows))
        return;
    ParameterRow& read = m_authoring.rows[row];
    *Cells(read)[column] = m_table->GetItemText(row, column);
    // The control is worked out from the new type and the present control, then put into both the
    // row and its cell, so that the table and the copy agree without a rebuild.
    if (column == kType) {
        read.control = ControlTextForNewType(read.type, read.control);
        m_table->SetItemText(row, kControl, read.control);
    }
    UpdateButtons();
}

void CAuthorComponentProperties::UpdateButtons()
{
    const int rows = m_table->rowCount();
    // An empty table has no current row, whatever selection it might still report.
    const int current = rows ? m_table->SelectedRow() : -1;
    m_buttons->Update(rows, current);
}

void CAuthorComponentProperties::AddRow()
{
    // The open edit is ended while row numbers still match the table; ShowRows would cancel it,
    // and after the insertion its number could point to another parameter.
    m_table->EndEdit();
    const int current = m_table->SelectedRow();
    // The new row goes below the current one: with row 1 selected it becomes row 2. With no rows
    // or no selection it goes to the top.
    const int at = m_authoring.rows.empty() || current < 0 ? 0 : current + 1;
    m_authoring.rows.insert(m_authoring.rows.begin() + at, ParameterRow{});
    ShowRows(at);
    // Has to follow ShowRows, which empties the table and would take the editor with it. Editing
    // starts at the name because a row without one has no other cell to edit.
    m_table->BeginEdit(at, kName);
}

void CAuthorComponentProperties::DeleteRow()
{
    m_table->EndEdit();
    const int current = m_table->SelectedRow();
    if (current < 0 || current >= std::ssize(m_authoring.rows))
        return;
    m_authoring.rows.erase(m_authoring.rows.begin() + current);
    // Selects the row that moved up into the gap, or the new last one. Deleting row 2 of three
    // selects row 1; deleting the only row gives -1, no selection.
    ShowRows(std::min(current, static_cast<int>(m_authoring.rows.size()) - 1));
}

// Swaps the current row with its neighbour, above for -1 and below for 1, and keeps the moved row
// selected. At either end of the list nothing happens.
void CAuthorComponentProperties::MoveRow(int direction)
{
    m_table->EndEdit();
    const int current = m_table->SelectedRow();
    const int other = current + direction;
    // The test of current is needed as well as that of other: with no selection, -1 + 1 gives 0,
    // which would pass as a valid neighbour.
    if (current < 0 || other < 0 || other >= std::ssize(m_authoring.rows))
        return;
    std::swap(m_authoring.rows[current], m_authoring.rows[other]);
    ShowRows(other);
}

void CAuthorComponentProperties::ClearAll()
{
    m_authoring.rows.clear();
    // Nothing on this page takes the flag back, so the request stands even if parameters are added
    // or imported afterwards. Cancelling the dialog discards it.
    m_authoring.clearValues = true;
    ShowRows(-1);
}

void CAuthorComponentProperties::ClearValues()
{
    m_authoring.clearValues = true;
}

bool CAuthorComponentProperties::ImportParameters(const QString& path)
{
    m_table->EndEdit();
    // The file is read into a copy that starts with the present rows, including the edit just
    // ended. If reading fails, the copy is dropped and both the rows and the table stay as they
    // were.
    std::vector<ParameterRow> rows = m_authoring.rows;
    if (!ReadParametersFile(path, rows).Report())
        return false;
    m_authoring.rows = std::move(rows);
    ShowRows(m_authoring.rows.empty() ? -1 : 0);
    return true;
}

// Writes the rows as they stand on the page, including changes that have not been applied to the
// object.
bool CAuthorComponentProperties::ExportParameters(const QString& path, bool utf8)
{
    m_table->EndEdit();
    return WriteParametersFile(path, m_authoring.rows, utf8).Report();
}

void CAuthorComponentProperties::AskImport()
{
    // An empty path means that no file was chosen. The result of the import is not needed here, as
    // ImportParameters has already reported a failure.
    if (const QString path = AskListImportFile(this, IDS_PARAMETERS_IMPORT_FILTER, kFileKindParameters);
        !path.isEmpty())
        ImportParameters(path);
}

void CAuthorComponentProperties::AskExport()
{
    if (const auto [path, utf8] = AskListExportFile(this, IDS_PARAMETERS_EXPORT_FILTER, kFileKindParameters);
        !path.isEmpty())
        ExportParameters(path, utf8);
}

// Ends the open edit so that its text belongs to the rows before they are applied. The page itself
// never refuses.
bool CAuthorComponentProperties::Validate()
{
    m_table->EndEdit();
    SaveColumnWidths();
    return true;
}

void CAuthorComponentProperties::OnCancel()
{
    // Drops the text in the open cell, whereas Validate keeps it; the column widths are saved in
    // both cases.
    m_table->CancelEdit();
    SaveColumnWidths();
}

void CAuthorComponentProperties::SaveColumnWidths()
{
    for (int column = 0; column < kColumnCount; ++column)
        WriteProfileInt(kWidthsSection, kColumnWidths[column].entry, m_table->columnWidth(column));
}

// The script belongs to the caller and is held by reference. Load reads it and Validate writes it,
// so typing alone does not change it.
CAuthorComponentScriptPage::CAuthorComponentScriptPage(const QString& title, const QString& label, QString& script)
    : CXPropertyPage(title), m_script(script), m_edit(new CXNoColourEditForScript(kScriptLines))
{
    m_edit->setObjectName("script");
    m_edit->SetScriptFont(true);
    m_edit->SetAcceptStatements();
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(label));
    column->addWidget(m_edit, 1);
}

void CAuthorComponentScriptPage::Load()
{
    m_edit->SetValue(m_script);
}

bool CAuthorComponentScriptPage::Validate()
{
    m_script = m_edit->Value();
    return true;
}

// The working copy is read before the pages are made, and they take references into it rather than
// copies of their own. That is how ApplyContents finds their changes without asking them.
CAuthorComponentDialog::CAuthorComponentDialog(CZanvoObj& object, QWidget* parent)
    : CPropertySheetWithTree(IDS_AUTHOR_COMPONENT_TITLE, parent, Look::Tabs),
      m_object(object),
      m_authoring(ReadComponentAuthoring(object)),
      m_parameters(new CAuthorComponentProperties(m_authoring))
{
    if (!object.GetName().isEmpty())
        setWindowTitle(IDS_AUTHOR_COMPONENT_TITLE.Text() + u" - "_qs + object.GetName());
    AddPage(m_parameters);
    m_scripts = {
        AddPage(new CAuthorComponentScriptPage(IDS_UPDATE_PAGE, IDS_UPDATE_LABEL, m_authoring.updateScript)),
        AddPage(new CAuthorComponentScriptPage(IDS_APPLY_BEFORE_PAGE, IDS_APPLY_BEFORE_LABEL,
                                               m_authoring.applyBeforeScript)),
        AddPage(
            new CAuthorComponentScriptPage(IDS_APPLY_AFTER_PAGE, IDS_APPLY_AFTER_LABEL, m_authoring.applyAfterScript)),
    };
    std::array<int, 4> sides{};
    for (int side = 0; side < 4; ++side)
        sides[side] = GetProfileInt(kRectSection, kRectEntries[side]);
    // Sides that enclose no area are ignored and m_savedRect stays empty, which later selects the
    // default size. Sides of 100, 50, 860 and 450 give a window of 760 by 400 at 100, 50.
    if (sides[2] > sides[0] && sides[3] > sides[1])
        m_savedRect = QRect(sides[0], sides[1], sides[2] - sides[0], sides[3] - sides[1]);
    Sheet().SetActivePage(0);
    SetResizable();
    setMinimumSize(kMinimumSize);
    resize(kDefaultSize);
}

// Saves the last place recorded by SaveRect, or the one read from the settings if none was
// recorded. An empty rectangle is written as equal sides, which the constructor ignores next time.
CAuthorComponentDialog::~CAuthorComponentDialog()
{
    // Right and bottom lie just outside, as they are read back.
    const std::array<int, 4> sides = {m_savedRect.left(), m_savedRect.top(), m_savedRect.x() + m_savedRect.width(),
                                      m_savedRect.y() + m_savedRect.height()};
    for (int side = 0; side < 4; ++side)
        WriteProfileInt(kRectSection, kRectEntries[side], sides[side]);
}

// A saved place with neither corner on a desktop is forgotten.
void CAuthorComponentDialog::OnInitDialog()
{
    if (!m_savedRect.isEmpty()) {
        const auto onDesktop = [](QPoint corner) { return GetDesktopRect(corner).contains(corner); };
        // One of these two corners on a desktop is enough. With neither, the window keeps the
        // default size set in the constructor.
        if (onDesktop(m_savedRect.topLeft()) || onDesktop(m_savedRect.bottomRight()))
            setGeometry(m_savedRect);
    } else {
        resize(kDefaultSize);
    }
    // Raised after the window has been placed, so that the moves and resizes caused by opening it
    // do not overwrite the saved place before it is used.
    m_initialised = true;
    SaveRect();
}

bool CAuthorComponentDialog::ApplyContents()
{
    // The sheet's own step comes first; if it refuses, the object is left untouched.
    if (!CPropertySheetWithTree::ApplyContents())
        return false;
    const WaitCursor wait;
    ApplyComponentAuthoring(m_object, m_authoring);
    return true;
}

void CAuthorComponentDialog::moveEvent(QMoveEvent* event)
{
    CPropertySheetWithTree::moveEvent(event);
    SaveRect();
}

void CAuthorComponentDialog::resizeEvent(QResizeEvent* event)
{
    CPropertySheetWithTree::resizeEvent(event);
    SaveRect();
}

void CAuthorComponentDialog::SaveRect()
{
    // The geometry is that of the window without its frame, which is also what setGeometry
    // expects, so the window does not creep by the frame's size from one opening to the next.
    if (m_initialised && isVisible())
        m_savedRect = geometry();
}

CZanvoObj* GetAuthorComponentTarget(CDocObj& movie)
{
    return movie.GetCurrentSymbol();
}

// False without a current symbol or when anything about it is read-only. AuthorComponent relies on
// this to use its target without a null check.
bool CanAuthorComponent(const CDocObj& movie)
{
    const CZanvoObj* target = movie.GetCurrentSymbol();
    return target && !target->IsAnythingReadOnly();
}

bool AuthorComponent(CDocObj& movie)
{
    if (!CanAuthorComponent(movie))
        return false;
    CZanvoObj* target = GetAuthorComponentTarget(movie);
    // Declared before the dialog and so destroyed after it: what OK changes and the dialog's own
    // clean-up both fall inside the batch.
    const CDocUpdateBatch batch(target);
    CAuthorComponentDialog dialog(*target);
    return dialog.DoModal();
}

} // namespace zanvo
