#include "panels/publishing/UploadListPage.h"

#include "exchange/UploadLibrary.h"
#include "model/DocObj.h"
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
#include <QHeaderView>
#include <QPushButton>
#include <QStringDecoder>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_UPLOAD_PAGE_TITLE, 0, "FTP Upload");
ZANVO_TEXT(IDS_UPLOAD_FILE_COLUMN, 7535, "File");
ZANVO_TEXT(IDS_UPLOAD_TYPE_COLUMN, 7104, "Type");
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

constexpr int kFileKindUploadAdd = 41016;
constexpr int kFileKindUploadList = 41017;
constexpr QStringView kSection = u"ExFTPDlg";

QString TypeText(int type)
{
    return type == 1 ? IDS_UPLOAD_TEXT.Text() : type == 2 ? IDS_UPLOAD_BINARY.Text() : IDS_UPLOAD_AUTO.Text();
}

int TypeOf(const QString& text)
{
    return text == IDS_UPLOAD_BINARY.Text() ? 2 : text == IDS_UPLOAD_TEXT.Text() ? 1 : 0;
}

class ExportFTPDialog : public ExportSettingsPage {
public:
    explicit ExportFTPDialog(const CDocObj& movie) : ExportSettingsPage(IDS_UPLOAD_PAGE_TITLE), m_movie(movie)
    {
        m_entries = movie.GetUploadList();
        m_list = new QTreeWidget(this);
        m_list->setRootIsDecorated(false);
        m_list->setHeaderLabels({IDS_UPLOAD_FILE_COLUMN, IDS_UPLOAD_TYPE_COLUMN});
        m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
        const auto button = [this](const char* icon, const QString& tip, void (ExportFTPDialog::*action)()) {
            auto* b = new QToolButton(this);
            b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
            b->setToolTip(tip);
            b->setAutoRaise(true);
            connect(b, &QToolButton::clicked, this, action);
            return b;
        };
        m_remove = button("list-remove", IDS_UPLOAD_TIP_REMOVE, &ExportFTPDialog::Remove);
        m_up = button("go-up", IDS_UPLOAD_TIP_UP, &ExportFTPDialog::Up);
        m_down = button("go-down", IDS_UPLOAD_TIP_DOWN, &ExportFTPDialog::Down);
        m_export = button("document-export", IDS_UPLOAD_TIP_EXPORT, &ExportFTPDialog::ChooseExport);
        m_clear = new QPushButton(IDS_UPLOAD_CLEAR, this);
        connect(m_clear, &QPushButton::clicked, this, [this] {
            m_entries.clear();
            Fill();
        });
        auto* tools = new QHBoxLayout;
        tools->addWidget(button("list-add", IDS_UPLOAD_TIP_ADD, &ExportFTPDialog::ChooseAdd));
        tools->addWidget(m_remove);
        tools->addWidget(m_up);
        tools->addWidget(m_down);
        tools->addWidget(button("document-import", IDS_UPLOAD_TIP_IMPORT, &ExportFTPDialog::ChooseImport));
        tools->addWidget(m_export);
        tools->addStretch();
        tools->addWidget(m_clear);
        auto* layout = new QVBoxLayout;
        layout->addLayout(tools);
        layout->addWidget(m_list, 1);
        auto* holder = new QWidget(this);
        holder->setLayout(layout);
        AddWidget(holder);
        connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { UpdateStates(); });
        Fill();
        if (m_list->topLevelItemCount() > 0)
            m_list->setCurrentItem(m_list->topLevelItem(0));
        const int width = 480;
        m_list->setColumnWidth(0, GetProfileInt(kSection, u"FileW", width * 3 / 4));
        m_list->setColumnWidth(1, GetProfileInt(kSection, u"ComboW", width / 4));
    }

    ~ExportFTPDialog() override
    {
        WriteProfileInt(kSection, u"FileW", m_list->columnWidth(0));
        WriteProfileInt(kSection, u"ComboW", m_list->columnWidth(1));
    }

    bool IsModifiedFromMovie() const override { return Read() != m_movie.GetUploadList(); }
    void ApplyToMovie(CDocObj& movie) const override { movie.SetUploadList(Read()); }

    void Add(const QStringList& paths)
    {
        m_entries = Read();
        const int first = static_cast<int>(m_entries.size());
        for (const QString& path : paths) {
            const QString full = QFileInfo(path).absoluteFilePath();
            const bool listed = std::ranges::any_of(
                m_entries, [&](const UploadEntry& e) { return e.path.compare(full, Qt::CaseInsensitive) == 0; });
            if (listed)
                ShowMessageBox({.text = IDS_UPLOAD_DUPLICATE, .icon = MessageIcon::Information});
            else
                m_entries.push_back({full, 0});
        }
        Fill();
        if (static_cast<int>(m_entries.size()) > first)
            m_list->setCurrentItem(m_list->topLevelItem(first));
    }

    bool Import(const QString& path)
    {
        m_entries = Read();
        QFile file(path);
        const auto imported = file.open(QIODevice::ReadOnly) ? ReadUploadList(file.readAll()) : std::nullopt;
        if (!imported) {
            ShowWarning(IDS_UPLOAD_NOT_READ(path));
            return false;
        }
        if (MergeUploadList(m_entries, *imported)) {
            Fill();
            emit Modified();
        }
        return true;
    }

    bool Export(const QString& path, bool utf8)
    {
        if (!WriteFileAtomically(path, WriteUploadList(Read(), utf8))) {
            ShowWarning(IDS_UPLOAD_NOT_WRITTEN(path));
            return false;
        }
        return true;
    }

private:
    std::vector<UploadEntry> Read() const
    {
        std::vector<UploadEntry> entries;
        for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
            auto* item = m_list->topLevelItem(row);
            const auto* type = qobject_cast<QComboBox*>(m_list->itemWidget(item, 1));
            entries.push_back({item->text(0), type ? TypeOf(type->currentText()) : 0});
        }
        return entries;
    }

    void Fill()
    {
        const int current = m_list->currentIndex().row();
        m_list->clear();
        for (const UploadEntry& entry : m_entries) {
            auto* item = new QTreeWidgetItem(m_list, {entry.path});
            auto* type = new QComboBox(m_list);
            type->addItems({IDS_UPLOAD_AUTO, IDS_UPLOAD_BINARY, IDS_UPLOAD_TEXT});
            type->setCurrentText(TypeText(entry.kind));
            m_list->setItemWidget(item, 1, type);
        }
        if (current >= 0 && current < m_list->topLevelItemCount())
            m_list->setCurrentItem(m_list->topLevelItem(current));
        UpdateStates();
    }

    void UpdateStates()
    {
        const int rows = m_list->topLevelItemCount();
        const int current = m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
        m_clear->setEnabled(rows > 0);
        m_export->setEnabled(rows > 0);
        m_up->setEnabled(current >= 1 && rows >= 2);
        m_down->setEnabled(current >= 0 && current < rows - 1);
        m_remove->setEnabled(current >= 0);
    }

    int Current() const { return m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1; }

    void Remove()
    {
        m_entries = Read();
        const int row = Current();
        if (row < 0)
            return;
        m_entries.erase(m_entries.begin() + row);
        Fill();
        const int rows = m_list->topLevelItemCount();
        m_list->setCurrentItem(rows == 0 ? nullptr : m_list->topLevelItem(std::min(row, rows - 1)));
    }

    void Move(int by)
    {
        m_entries = Read();
        const int row = Current();
        const int to = row + by;
        if (row < 0 || to < 0 || to >= static_cast<int>(m_entries.size()))
            return;
        std::swap(m_entries[row], m_entries[to]);
        Fill();
        m_list->setCurrentItem(m_list->topLevelItem(to));
    }

    void Up() { Move(-1); }
    void Down() { Move(1); }

    void ChooseAdd()
    {
        CFileDialogEx dialog(true, IDS_UPLOAD_ADD_FILTER, this, 0);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.SetKind(kFileKindUploadAdd);
        if (dialog.DoModal() == QDialog::Accepted)
            Add(dialog.selectedFiles());
    }

    void ChooseImport()
    {
        CFileDialogEx dialog(true, IDS_UPLOAD_IMPORT_FILTER, this, 0);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(u"xml"_qs);
        dialog.SetKind(kFileKindUploadList);
        if (dialog.DoModal() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            Import(dialog.selectedFiles().front());
    }

    void ChooseExport()
    {
        CFileDialogEx dialog(false, IDS_UPLOAD_EXPORT_FILTER, this, 0);
        dialog.setDefaultSuffix(u"xml"_qs);
        dialog.SetKind(kFileKindUploadList);
        if (dialog.DoModal() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        const bool utf8 = dialog.nameFilters().indexOf(dialog.selectedNameFilter()) == 1;
        Export(dialog.selectedFiles().front(), utf8);
    }

    const CDocObj& m_movie;
    std::vector<UploadEntry> m_entries;
    QTreeWidget* m_list;
    QToolButton* m_remove;
    QToolButton* m_up;
    QToolButton* m_down;
    QToolButton* m_export;
    QPushButton* m_clear;
};

} // namespace

std::optional<std::vector<UploadEntry>> ReadUploadList(const QByteArray& bytes)
{
    QString text;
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
    while (xml.readNextStartElement()) {
        if (xml.name() != u"ftpfile") {
            xml.skipCurrentElement();
            continue;
        }
        QString path = xml.attributes().value(u"file"_qs).toString();
        QString type = xml.attributes().value(u"type"_qs).toString();
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            const QString value = xml.readElementText(QXmlStreamReader::SkipChildElements);
            if (!value.isEmpty() && name == u"file")
                path = value;
            else if (!value.isEmpty() && name == u"type")
                type = value;
        }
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
    return utf8 ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() : text.toLocal8Bit();
}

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

ExportSettingsPage* NewUploadListPage(const CDocObj& movie)
{
    return new ExportFTPDialog(movie);
}

} // namespace zanvo
