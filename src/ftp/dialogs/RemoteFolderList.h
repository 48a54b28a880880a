#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QTreeView>

#include <cstdint>
#include <memory>
#include <vector>

class QLineEdit;

namespace zanvo {

class CFtpUploadEngine;

// One row of the remote folder list.
struct RemoteEntry {
    static constexpr uint32_t kFolder = 0x10;
    static constexpr uint32_t kMessage = 0x2000000;

    uint32_t attributes = 0;
    int64_t lastWriteMs = 0; // milliseconds since 1970, UTC
    uint32_t size = 0;
    QString name; // "<" + text + ">" for a message row
};

// The rows of the list; the view asks only for the rows on screen.
class CRemoteFolderModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetEntries(std::vector<RemoteEntry> entries);
    const std::vector<RemoteEntry>& Entries() const { return m_entries; }

private:
    std::vector<RemoteEntry> m_entries;
};

// One folder of the FTP server, browsed through the engine's connection: folders first, then files.
class CRemoteFolderList : public QTreeView {
    Q_OBJECT

public:
    explicit CRemoteFolderList(QWidget* parent = nullptr);

    void SetEngine(CFtpUploadEngine* engine) { m_engine = engine; }
    void SetPathEdit(QLineEdit* edit) { m_pathEdit = edit; }

    // Shows `folder`, or the current folder when it is empty; false for an empty path.
    bool Browse(const QString& folder = {});
    QString ChildPath(const QString& name) const;
    const QString& CurrentFolder() const { return m_currentFolder; }
    const std::vector<RemoteEntry>& Entries() const { return m_model->Entries(); }
    // The entries of the selected rows, in display order.
    std::vector<RemoteEntry> SelectedEntries() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Open(const QModelIndex& index);

    CRemoteFolderModel* m_model;
    QPointer<CFtpUploadEngine> m_engine;
    QPointer<QLineEdit> m_pathEdit;
    QString m_currentFolder;
};

// "1,234,567"; no separator below 1000.
QString FormatThousands(uint64_t n);
// The desktop's type name for a file name, or the upper-case extension and "File".
QString RemoteTypeName(const QString& name);

} // namespace zanvo
