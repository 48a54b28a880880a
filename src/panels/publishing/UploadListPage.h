#pragma once

#include "framework/views/ListCtrl.h"
#include "model/movie/MovieSettings.h"
#include "panels/publishing/ExportSettingsDialog.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class QPushButton;

namespace zanvo {

class CFlatButton;

// The movie's extra upload files as an XML list: <ftpfiles><ftpfile file="..." type="0"/></ftpfiles>.
// Reading takes UTF-16 and UTF-8 with their marks and 8-bit text in the system's code page otherwise; nothing for
// bytes that are no such list.
std::optional<std::vector<UploadEntry>> ReadUploadList(const QByteArray& bytes);
// Entries with an empty path are left out; `utf8` writes UTF-8 after its mark, else the system's code page.
QByteArray WriteUploadList(const std::vector<UploadEntry>& entries, bool utf8);
// An entry whose path is listed changes that row's type; others are appended. True when anything changed.
bool MergeUploadList(std::vector<UploadEntry>& list, const std::vector<UploadEntry>& imported);

// The files and their transfer types. Only the type of a listed file is edited, with a drop-down in its cell.
class ExportFTPListCtrl : public CXListCtrl {
public:
    enum Column { kFileColumn, kTypeColumn };

    ExportFTPListCtrl();

protected:
    bool CanEditCell(int row, int column) const override;
    int GetLastColumn() const override { return kTypeColumn; }
    bool IsEditCell(int, int) const override { return false; }
    bool IsComboCell(int row, int column) const override { return CanEditCell(row, column); }
    void FillCombo(int row, int column, QComboBox& combo) override;
};

// The export settings page of the files that go up by FTP with every exported movie.
class ExportFTPDialog : public ExportSettingsPage {
public:
    explicit ExportFTPDialog(const CDocObj& movie);
    ~ExportFTPDialog() override;

    bool IsModifiedFromMovie() const override;
    void ApplyToMovie(CDocObj& movie) const override;
    bool Validate() override;

    // Appends the files that are not listed yet, ignoring case, and opens the type of the first new one.
    void Add(const QStringList& paths);
    bool Import(const QString& path);
    bool Export(const QString& path, bool utf8);
    void Remove();
    void Move(int by);
    void ClearAll();

    ExportFTPListCtrl* List() const { return m_list; }
    // The list as its rows show it.
    std::vector<UploadEntry> Read() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill(int current);
    void UpdateStates();
    int Current() const { return m_list->SelectedRow(); }
    void ChooseAdd();
    void ChooseImport();
    void ChooseExport();

    const CDocObj& m_movie;
    std::vector<UploadEntry> m_entries;
    ExportFTPListCtrl* m_list;
    CFlatButton* m_remove;
    CFlatButton* m_up;
    CFlatButton* m_down;
    CFlatButton* m_export;
    QPushButton* m_clear;
    bool m_widthsSet = false;
};

} // namespace zanvo
