/*
 * Edits the list of extra files a movie uploads by FTP, each with a transfer type, as a page of
 * the export settings. The table rows hold the current state: most changes start with Read(),
 * alter m_entries, rebuild the rows through Fill() and then emit Modified. The movie stays
 * untouched until ApplyToMovie() stores the rows in it. The XML functions at the top do without
 * the page, which reaches them through Import() and Export(), while the Choose methods only ask
 * for file names and pass them on.
 */
#include "panels/publishing/UploadListPage.h"

#include "exchange/UploadLibrary.h"
#include "framework/controls/FlatControls.h"
#include "model/DocObj.h"
#include "panels/PanelTexts.h"
#include "panels/import/FileDialogEx.h"
#include "panels/publishing/ExportSettingsDialog.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_UPLOAD_PAGE_TITLE, 0, "FTP Upload");
ZANVO_TEXT(IDS_UPLOAD_FILE_COLUMN, 7535, "File");
ZANVO_TEXT(IDS_UPLOAD_AUTO, 7597, "Auto-detect");
ZANVO_TEXT(IDS_UPLOAD_TEXT, 7595, "Text");
ZANVO_TEXT(IDS_UPLOAD_BINARY, 7596, "Binary");
ZANVO_TEXT(IDS_UPLOAD_ADD_FILTER, 7593, "All Files (*.*)|*.*||");
ZANVO_TEXT(IDS_UPLOAD_DUPLICATE, 7594, "This file is already in the list of FTP uploads");
ZANVO_TEXT(IDS_UPLOAD_EXPORT_FILTER, 7602,
           "XML files (*.xml)|*.xml|XML UTF-8 files (*.xml)|*.xml|All files (*.*)|*.*||");
ZANVO_TEXT(IDS_UPLOAD_IMPORT_FILTER, 7603, "XML files (*.xml)|*.xml|All files (*.*)|*.*||");
ZANVO_TEXT(IDS_UPLOAD_CLEAR, 0, "Clear all");
ZANVO_TEXT(IDS_UPLOAD_TIP_ADD, 0, "Add files to the upload list");
ZANVO_TEXT(IDS_UPLOAD_TIP_REMOVE, 0, "Remove the selected file");
ZANVO_TEXT(IDS_UPLOAD_TIP_UP, 0, "Move the selected file up");
ZANVO_TEXT(IDS_UPLOAD_TIP_DOWN, 0, "Move the selected file down");
ZANVO_TEXT(IDS_UPLOAD_TIP_IMPORT, 0, "Import a list of files from XML");
ZANVO_TEXT(IDS_UPLOAD_TIP_EXPORT, 0, "Export the list of files to XML");
ZANVO_TEXT(IDS_UPLOAD_NOT_READ, 0, "The list of FTP uploads could not be read from %1.");
ZANVO_TEXT(IDS_UPLOAD_NOT_WRITTEN, 0, "The list of FTP uploads could not be written to %1.");

// Import and export pass the same kind to the file dialog, adding files a different one.
constexpr int kFileKindUploadAdd = 41016;
constexpr int kFileKindUploadList = 41017;
constexpr QStringView kSection = u"ExFTPDlg";

// Types are 1 for text and 2 for binary; other numbers show as auto-detect. Read() turns the label
// back into a number, so a 7 from an imported file comes back from its row as 0.
QString TypeText(int type)
{
    return type == 1 ? IDS_UPLOAD_TEXT.Text() : type == 2 ? IDS_UPLOAD_BINARY.Text() : IDS_UPLOAD_AUTO.Text();
}

// The inverse of TypeText, by comparing the translated label, because a row keeps its type only as
// cell text. Unknown text gives 0, auto-detect.
int TypeOf(const QString& text)
{
    return text == IDS_UPLOAD_BINARY.Text() ? 2 : text == IDS_UPLOAD_TEXT.Text() ? 1 : 0;
}

} // namespace

// The result is all or nothing: an XML error near the end discards entries already read. A
// well-formed list without files gives an empty vector, which callers must tell apart from
// nullopt.
std::optional<std::vector<UploadEntry>> ReadUploadList(const QByteArray& bytes)
{
    QString text;
    // The mark decides the encoding and is cut off before decoding, two bytes for UTF-16 and three
    // for UTF-8, so that it does not stand in front of the XML.
    if (bytes.startsWith("\xFF\xFE"))
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    else if (bytes.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(bytes.mid(3));
    else
        text = QString::fromLocal8Bit(bytes);
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement() || xml.name() != u"ftpfiles")
        return std::nullopt;
    std::vector<UploadEntry> entries;
    // readNextStartElement() returns false both at the end of the list and on an error, which is
    // why hasError() is asked after the loop. Unknown elements are skipped whole, so their
    // children are not taken for entries.
    while (xml.readNextStartElement()) {
        if (xml.name() != u"ftpfile") {
            xml.skipCurrentElement();
            continue;
        }
        // Attributes belong to the current start element and have to be read before the inner loop
        // moves on. Child elements named file and type are accepted too, and a non-empty child
        // wins over the attribute.
        QString path = xml.attributes().value(u"file"_qs).toString();
        QString type = xml.attributes().value(u"type"_qs).toString();
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            // Reads up to the child's end tag, which leaves the reader ready for the next sibling
            // even when the child has elements of its own.
            const QString value = xml.readElementText(QXmlStreamReader::SkipChildElements);
            if (!value.isEmpty() && name == u"file")
                path = value;
            else if (!value.isEmpty() && name == u"type")
                type = value;
        }
        // An entry without a path is dropped. A type that is absent or no number becomes 0 through
        // toInt(), so it means auto-detect.
        if (!path.isEmpty())
            entries.push_back({path, type.trimmed().toInt()});
    }
    if (xml.hasError())
        return std::nullopt;
    return entries;
}

QByteArray WriteUploadList(const std::vector<UploadEntry>& entries, bool utf8)
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(u"ftpfiles"_qs);
    for (const UploadEntry& entry : entries) {
        if (entry.path.isEmpty())
            continue;
        xml.writeEmptyElement(u"ftpfile"_qs);
        xml.writeAttribute(u"file"_qs, entry.path);
        xml.writeAttribute(u"type"_qs, QString::number(entry.kind));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // The mark is what lets ReadUploadList recognise the UTF-8 form; without it the bytes would be
    // decoded as local 8-bit text.
    return utf8 ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() : text.toLocal8Bit();
}

// Paths are compared exactly, including case. With a.swf of type 0 listed, importing a.swf of type
// 2 and b.swf of type 0 changes the first row and appends the second. The search covers entries
// just appended, so a path repeated in the import ends up once, with its last type.
bool MergeUploadList(std::vector<UploadEntry>& list, const std::vector<UploadEntry>& imported)
{
    bool changed = false;
    for (const UploadEntry& entry : imported) {
        const auto found = std::ranges::find(list, entry.path, &UploadEntry::path);
        if (found == list.end()) {
            list.push_back(entry);
            changed = true;
        } else if (found->kind != entry.kind) {
            found->kind = entry.kind;
            changed = true;
        }
    }
    return changed;
}

ExportFTPListCtrl::ExportFTPListCtrl() : CXListCtrl({IDS_UPLOAD_FILE_COLUMN, IDS_COLUMN_TYPE})
{
    setObjectName(u"uploadFiles"_qs);
}

bool ExportFTPListCtrl::CanEditCell(int row, int column) const
{
    return column == kTypeColumn && !GetItemText(row, kFileColumn).isEmpty();
}

void ExportFTPListCtrl::FillCombo(int, int column, QComboBox& combo)
{
    // These must be the texts that TypeOf() compares with. Their order is free, since the type is
    // found by label and not by index.
    if (column == kTypeColumn)
        combo.addItems({IDS_UPLOAD_AUTO, IDS_UPLOAD_BINARY, IDS_UPLOAD_TEXT});
}

ExportFTPDialog::ExportFTPDialog(const CDocObj& movie)
    : ExportSettingsPage(IDS_UPLOAD_PAGE_TITLE), m_movie(movie), m_list(new ExportFTPListCtrl)
{
    m_entries = movie.GetUploadList();
    auto* tools = new QHBoxLayout;
    tools->setSpacing(0);
    // Each button is named after its icon and handed back, so that those whose state depends on
    // the selection can be kept in members. Add and import are not kept, as they stay enabled.
    const auto button = [this, tools](QAnyStringView icon, const QString& tip, auto action) {
        auto* b = new CFlatButton(icon, tip);
        b->setObjectName(icon.toString());
        connect(b, &QToolButton::clicked, this, action);
        tools->addWidget(b);
        return b;
    };
    button("list-add", IDS_UPLOAD_TIP_ADD, [this] { ChooseAdd(); });
    m_remove = button("list-remove", IDS_UPLOAD_TIP_REMOVE, [this] { Remove(); });
    m_up = button("go-up", IDS_UPLOAD_TIP_UP, [this] { Move(-1); });
    m_down = button("go-down", IDS_UPLOAD_TIP_DOWN, [this] { Move(1); });
    button("document-import", IDS_UPLOAD_TIP_IMPORT, [this] { ChooseImport(); });
    m_export = button("document-export", IDS_UPLOAD_TIP_EXPORT, [this] { ChooseExport(); });
    tools->addStretch();
    m_clear = new QPushButton(IDS_UPLOAD_CLEAR);
    m_clear->setObjectName(u"clearAll"_qs);
    connect(m_clear, &QPushButton::clicked, this, [this] { ClearAll(); });
    tools->addWidget(m_clear);
    auto* layout = new QVBoxLayout;
    layout->addLayout(tools);
    layout->addWidget(m_list, 1);
    auto* holder = new QWidget(this);
    holder->setLayout(layout);
    AddWidget(holder);

    connect(m_list, &CXListCtrl::SelChange, this, [this] { UpdateStates(); });
    connect(m_list, &QTableWidget::currentCellChanged, this, [this] { UpdateStates(); });
    // The edit has already changed the row, so only m_entries has to follow; a Fill() here would
    // rebuild the rows for nothing.
    connect(m_list, &CXListCtrl::CellEdited, this, [this] {
        m_entries = Read();
        emit Modified();
    });
    // Comes last because Fill() ends in UpdateStates(), which uses the buttons created above.
    Fill(m_entries.empty() ? -1 : 0);
}

void ExportFTPDialog::showEvent(QShowEvent* event)
{
    ExportSettingsPage::showEvent(event);
    if (m_widthsSet)
        return;
    // Without stored widths the file takes three quarters of the list and the type the rest.
    m_widthsSet = true;
    // Widths are set on the first show only, so later shows keep what the user dragged. By default
    // a viewport of 401 gives 300 to the file and 101 to the type: the remainder of the division
    // goes to the second column.
    const int width = m_list->viewport()->width();
    m_list->setColumnWidth(ExportFTPListCtrl::kFileColumn, GetProfileInt(kSection, u"FileW", width * 3 / 4));
    m_list->setColumnWidth(ExportFTPListCtrl::kTypeColumn, GetProfileInt(kSection, u"ComboW", width - width * 3 / 4));
}

ExportFTPDialog::~ExportFTPDialog()
{
    // A page that was never shown has no widths of its own.
    if (!m_widthsSet)
        return;
    // The list is a child widget, deleted by the base class after this body, so its columns can
    // still be asked here.
    WriteProfileInt(kSection, u"FileW", m_list->columnWidth(ExportFTPListCtrl::kFileColumn));
    WriteProfileInt(kSection, u"ComboW", m_list->columnWidth(ExportFTPListCtrl::kTypeColumn));
}

// Compares contents instead of keeping a flag, so a change that is undone by hand no longer
// counts. The order of the files is part of the comparison.
bool ExportFTPDialog::IsModifiedFromMovie() const
{
    return Read() != m_movie.GetUploadList();
}

void ExportFTPDialog::ApplyToMovie(CDocObj& movie) const
{
    movie.SetUploadList(Read());
}

bool ExportFTPDialog::Validate()
{
    // A type chosen in a drop-down that is still open counts.
    m_list->EndEdit();
    return ExportSettingsPage::Validate();
}

std::vector<UploadEntry> ExportFTPDialog::Read() const
{
    std::vector<UploadEntry> entries;
    for (int row = 0; row < m_list->rowCount(); ++row)
        entries.push_back({m_list->GetItemText(row, ExportFTPListCtrl::kFileColumn),
                           TypeOf(m_list->GetItemText(row, ExportFTPListCtrl::kTypeColumn))});
    return entries;
}

// Rebuilds the rows from m_entries and selects the given row; an index outside the list, such as
// -1, clears the selection. An open cell editor is closed first, since its row is about to go.
void ExportFTPDialog::Fill(int current)
{
    m_list->CancelEdit();
    m_list->setRowCount(0);
    for (const UploadEntry& entry : m_entries)
        m_list->AppendRow({entry.path, TypeText(entry.kind)});
    if (current >= 0 && current < m_list->rowCount())
        m_list->SelectRow(current);
    else
        m_list->setCurrentCell(-1, -1);
    UpdateStates();
}

void ExportFTPDialog::UpdateStates()
{
    const int rows = m_list->rowCount();
    // With three rows, the first can only move down, the last only up and the middle one both
    // ways.
    const int current = rows > 0 ? Current() : -1;
    m_clear->setEnabled(rows > 0);
    m_export->setEnabled(rows > 0);
    m_up->setEnabled(current >= 1 && rows >= 2);
    m_down->setEnabled(current >= 0 && current < rows - 1);
    m_remove->setEnabled(current >= 0);
}

void ExportFTPDialog::Add(const QStringList& paths)
{
    m_entries = Read();
    // Index of the first new row, if one is added. With three files listed and two chosen, one of
    // them a duplicate, it is 3 and the size ends at 4; an unchanged size means there is nothing
    // to show or report.
    const int first = static_cast<int>(m_entries.size());
    for (const QString& path : paths) {
        const QString full = QFileInfo(path).absoluteFilePath();
        // Checked against m_entries as it grows, so a file chosen twice in one call is also
        // caught.
        const bool listed = std::ranges::any_of(
            m_entries, [&](const UploadEntry& e) { return e.path.compare(full, Qt::CaseInsensitive) == 0; });
        if (listed)
            ShowMessageBox({.text = IDS_UPLOAD_DUPLICATE, .icon = MessageIcon::Information});
        else
            m_entries.push_back({full, 0});
    }
    if (static_cast<int>(m_entries.size()) == first)
        return;
    Fill(first);
    emit Modified();
    // The editor opens after Fill(), which would otherwise cancel it and replace its row.
    m_list->BeginEdit(first, ExportFTPListCtrl::kTypeColumn);
}

// A file that cannot be opened and one that holds no upload list give the same warning and leave
// the rows as they are. True means the list was read, even if it changed nothing; Modified is
// emitted only for a real change.
bool ExportFTPDialog::Import(const QString& path)
{
    m_entries = Read();
    QFile file(path);
    const auto imported = file.open(QIODevice::ReadOnly) ? ReadUploadList(file.readAll()) : std::nullopt;
    if (!imported) {
        ShowWarning(IDS_UPLOAD_NOT_READ(path));
        return false;
    }
    if (MergeUploadList(m_entries, *imported)) {
        // Current() is evaluated before Fill() empties the table, so the selected row stays
        // selected.
        Fill(Current());
        emit Modified();
    }
    return true;
}

bool ExportFTPDialog::Export(const QString& path, bool utf8)
{
    if (!WriteFileAtomically(path, WriteUploadList(Read(), utf8))) {
        ShowWarning(IDS_UPLOAD_NOT_WRITTEN(path));
        return false;
    }
    return true;
}

void ExportFTPDialog::Remove()
{
    m_entries = Read();
    const int row = Current();
    if (row < 0 || row >= static_cast<int>(m_entries.size()))
        return;
    m_entries.erase(m_entries.begin() + row);
    // Selects the row that moved up into the gap, or the new last one: removing row 2 of three
    // selects row 1. Removing the only row gives -1, no selection.
    Fill(std::min(row, static_cast<int>(m_entries.size()) - 1));
    emit Modified();
}

// Swaps the selected file with the one at the given distance, -1 or 1 from the buttons, and keeps
// it selected. A target beyond either end does nothing.
void ExportFTPDialog::Move(int by)
{
    m_entries = Read();
    const int row = Current();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= static_cast<int>(m_entries.size()))
        return;
    std::swap(m_entries[row], m_entries[to]);
    Fill(to);
    emit Modified();
}

void ExportFTPDialog::ClearAll()
{
    m_entries.clear();
    Fill(-1);
    emit Modified();
}

void ExportFTPDialog::ChooseAdd()
{
    CFileDialogEx dialog(true, IDS_UPLOAD_ADD_FILTER, this, 0);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.SetKind(kFileKindUploadAdd);
    if (dialog.DoModal() == QDialog::Accepted)
        Add(dialog.selectedFiles());
}

void ExportFTPDialog::ChooseImport()
{
    CFileDialogEx dialog(true, IDS_UPLOAD_IMPORT_FILTER, this, 0);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(u"xml"_qs);
    dialog.SetKind(kFileKindUploadList);
    if (dialog.DoModal() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        Import(dialog.selectedFiles().front());
}

void ExportFTPDialog::ChooseExport()
{
    CFileDialogEx dialog(false, IDS_UPLOAD_EXPORT_FILTER, this, 0);
    dialog.setDefaultSuffix(u"xml"_qs);
    dialog.SetKind(kFileKindUploadList);
    if (dialog.DoModal() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Both XML filters share the pattern *.xml, so only the position of the chosen filter tells
    // them apart: 0 is the system's code page, 1 is UTF-8. The filter for all files, at 2, also
    // writes the code page.
    const bool utf8 = dialog.nameFilters().indexOf(dialog.selectedNameFilter()) == 1;
    Export(dialog.selectedFiles().front(), utf8);
}

// The page keeps a reference to the movie, which therefore has to outlive it.
ExportSettingsPage* NewUploadListPage(const CDocObj& movie)
{
    return new ExportFTPDialog(movie);
}

} // namespace zanvo
