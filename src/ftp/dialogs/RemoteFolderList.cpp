/*
 * Shows one folder of an FTP server as a flat table whose rows are kept in a vector inside the
 * model. Browse drives it: it borrows the engine's connection, lists the folder, turns the result
 * or the failure into rows, sorts them and hands them to the model in one piece. Double-click,
 * Enter and Backspace come back to Browse with a path built by ChildPath from m_currentFolder.
 * Since the connection is given up after each listing, the rows are a snapshot that changes only
 * with the next Browse.
 */
#include "ftp/dialogs/RemoteFolderList.h"

#include "ftp/engine/FtpConnection.h"
#include "ftp/engine/UploadEngine.h"
#include "ftp/engine/UploadTexts.h"

#include <QApplication>
#include <QCollator>
#include <QDateTime>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeDatabase>

#include <algorithm>

namespace zanvo {
namespace {

// The values are the column numbers that Qt passes to data and headerData, and also the indexes of
// the width table in the CRemoteFolderList constructor. A new column needs an entry in all three,
// and kColumnCount must stay last because it is the count.
enum Column { kNameColumn, kSizeColumn, kTypeColumn, kDateColumn, kTimeColumn, kColumnCount };

// Marks the rows that stand for no listed item, so that data leaves their size, type, date and
// time blank. The parent row is special and a folder at once: IsFolder still answers true for it,
// which is what lets Open follow it.
bool IsSpecial(const RemoteEntry& entry)
{
    return entry.name == u".."_qs || entry.attributes == RemoteEntry::kMessage;
}

bool IsFolder(const RemoteEntry& entry)
{
    return (entry.attributes & RemoteEntry::kFolder) != 0 && entry.attributes != RemoteEntry::kMessage;
}

RemoteEntry MessageRow(const QString& text)
{
    RemoteEntry entry;
    entry.attributes = RemoteEntry::kMessage;
    entry.name = u'<' + text + u'>';
    return entry;
}

RemoteEntry ParentRow()
{
    RemoteEntry entry;
    entry.attributes = RemoteEntry::kFolder;
    entry.name = u".."_qs;
    return entry;
}

QIcon EntryIcon(const RemoteEntry& entry)
{
    if (entry.attributes == RemoteEntry::kMessage)
        return {};
    // Kept for the life of the process, since the view asks for icons again at each repaint.
    static QFileIconProvider provider;
    if (IsFolder(entry)) {
        static const QIcon folder = provider.icon(QFileIconProvider::Folder);
        return folder;
    }
    // By name only: the remote file is never read.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(entry.name, QMimeDatabase::MatchExtension);
    const QIcon icon = QIcon::fromTheme(type.iconName());
    // An icon theme may lack the type's icon, or there may be no theme at all; the plain file icon
    // then takes its place.
    return icon.isNull() ? provider.icon(QFileIconProvider::File) : icon;
}

} // namespace

// Inserts from the right, so the positions still to come are not shifted by the commas already
// placed. For 1234567 the commas go in at 4 and then at 1, giving "1,234,567"; for 999 the first
// position is 0 and the loop does not run.
QString FormatThousands(uint64_t n)
{
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return digits;
}

// The default type only means that nothing matched, so it is passed over in favour of the
// extension. An unknown "data.xyzq" becomes "XYZQ File", and a name without a dot is just "File".
QString RemoteTypeName(const QString& name)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (type.isValid() && !type.isDefault() && !type.comment().isEmpty())
        return type.comment();
    const QString leaf = name.mid(name.lastIndexOf(u'\\') + 1);
    const qsizetype dot = leaf.lastIndexOf(u'.');
    if (dot >= 0)
        return leaf.mid(dot + 1).toUpper() + u" File"_qs;
    return u"File"_qs;
}

int CRemoteFolderModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of this table, and rows have no children. The tree view asks for
    // them all the same, and without the 0 it would find the whole list again below each row.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

int CRemoteFolderModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CRemoteFolderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const RemoteEntry& entry = m_entries[static_cast<size_t>(index.row())];
    if (role == Qt::DecorationRole && index.column() == kNameColumn)
        return EntryIcon(entry);
    if (role == Qt::TextAlignmentRole && index.column() == kSizeColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const bool special = IsSpecial(entry);
    // Read and formatted in UTC, so the columns show the server's MLSD time without a shift to the
    // desktop's time zone.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(entry.lastWriteMs, Qt::UTC);
    switch (index.column()) {
    case kNameColumn: return entry.name;
    case kSizeColumn: return special || IsFolder(entry) ? QString() : FormatThousands(entry.size);
    case kTypeColumn: return special ? QString() : IsFolder(entry) ? u"Folder"_qs : RemoteTypeName(entry.name);
    case kDateColumn: return special ? QString() : when.toString(u"yyyy/MM/dd"_qs);
    case kTimeColumn: return special ? QString() : when.toString(u"HH:mm"_qs);
    default: return {};
    }
}

QVariant CRemoteFolderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case kNameColumn: return QString(IDS_FTP_COLUMN_NAME);
    case kSizeColumn: return QString(IDS_FTP_COLUMN_SIZE);
    case kTypeColumn: return QString(IDS_FTP_COLUMN_TYPE);
    case kDateColumn: return QString(IDS_FTP_COLUMN_CREATED);
    case kTimeColumn: return QString(IDS_FTP_COLUMN_TIME);
    default: return {};
    }
}

// The reset makes the view drop its selection, its current row and the indexes it holds, which
// would otherwise point into the old vector. Indexes kept by a caller are invalid after this too.
void CRemoteFolderModel::SetEntries(std::vector<RemoteEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

CRemoteFolderList::CRemoteFolderList(QWidget* parent) : QTreeView(parent), m_model(new CRemoteFolderModel(this))
{
    // The model comes first: the header has no sections to resize until it knows the model's
    // columns.
    setModel(m_model);
    setRootIsDecorated(false);
    // All rows are one line high, so the view can measure a single row instead of each one in a
    // long listing.
    setUniformRowHeights(true);
    // Browse delivers the rows already sorted, and the model has no sort of its own.
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int widths[kColumnCount] = {240, 100, 160, 90, 50};
    for (int column = 0; column < kColumnCount; ++column)
        header()->resizeSection(column, widths[column]);
    connect(this, &QAbstractItemView::doubleClicked, this, &CRemoteFolderList::Open);
}

// Only an empty path answers false. A failed connection or listing still answers true and is shown
// as a message row or as a list with nothing but the parent row.
bool CRemoteFolderList::Browse(const QString& folder)
{
    QString path = folder.isEmpty() ? m_currentFolder : folder;
    path.replace(u'\\', u'/');
    if (path.isEmpty())
        return false;
    // Override cursors are stacked, so this call needs the matching restore at the end. The early
    // return for an empty path must stay above it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<RemoteEntry> entries;
    if (m_engine && m_engine->TestConnection(true, false) && m_engine->Connection()) {
        CFtpConnection& connection = *m_engine->Connection();
        std::vector<RemoteListing> found;
        bool listed = connection.ListFolder(path, found);
        // One failed listing is tried again before it counts as an error. ListFolder empties
        // `found` first, so nothing is left over from the first try.
        if (!listed)
            listed = connection.ListFolder(path, found);
        if (listed) {
            m_engine->Log().Write(10, IDS_FTP_LOG_SET_CURRENT(path, 1));
            entries.push_back(ParentRow());
            for (const RemoteListing& item : found) {
                m_engine->Log().Write(10, IDS_FTP_LOG_FOUND(item.name));
                RemoteEntry entry;
                entry.attributes = item.folder ? RemoteEntry::kFolder : 0x80;
                entry.size = static_cast<uint32_t>(item.size);
                entry.lastWriteMs = item.lastWriteMs;
                entry.name = item.name;
                entries.push_back(std::move(entry));
            }
        } else if (const QString listingError = connection.ErrorText(); connection.SetCurrentFolder(path)) {
            // The folder is there, but the server would not list it.
            m_engine->Log().Write(2, IDS_FTP_LOG_LISTING_ERROR(listingError.left(1024)));
            entries.push_back(ParentRow());
        } else {
            m_engine->Log().Write(2, IDS_FTP_LOG_NO_CWD(path, connection.ErrorText()));
            entries.push_back(ParentRow());
            entries.push_back(MessageRow(IDS_FTP_NO_FOLDER));
        }
        // The connection serves one listing only; the next Browse goes through TestConnection
        // again. The `connection` reference above must not be used past this point.
        m_engine->Disconnect();
    } else {
        entries.push_back(MessageRow(IDS_FTP_CONNECTION_FAILED));
        if (m_engine)
            m_engine->Log().Write(2, IDS_FTP_LOG_NO_CONNECTION(m_engine->Settings().host));
    }
    QCollator collator;
    // Folders come before everything else, and names are compared by the user's locale within each
    // group. A message row is not a folder, so it lands below the parent row.
    std::stable_sort(entries.begin(), entries.end(), [&collator](const RemoteEntry& a, const RemoteEntry& b) {
        if (IsFolder(a) != IsFolder(b))
            return IsFolder(a);
        return collator.compare(a.name, b.name) < 0;
    });
    m_model->SetEntries(std::move(entries));
    // Taken over even after a failure, so that Backspace climbs from the path that was tried and a
    // Browse without an argument tries it again.
    m_currentFolder = path;
    if (m_pathEdit)
        m_pathEdit->setText(path);
    show();
    QApplication::restoreOverrideCursor();
    return true;
}

// Joins the name to the current folder, turns backslashes round and squeezes repeated slashes, so
// it does not matter whether m_currentFolder ends in "/".
QString CRemoteFolderList::ChildPath(const QString& name) const
{
    QString path = m_currentFolder + u'/' + name;
    path.replace(u'\\', u'/');
    while (path.contains(u"//"_qs))
        path.replace(u"//"_qs, u"/"_qs);
    if (name == u".."_qs) {
        // The first cut removes the ".." itself, the second the last folder: "/a/b/.." becomes
        // "/a/b" and then "/a". From "/a" the remaining slash is at 0, and from "/" there is none,
        // so both end at "/".
        path.truncate(std::max<qsizetype>(0, path.lastIndexOf(u'/')));
        const qsizetype slash = path.lastIndexOf(u'/');
        path = slash <= 0 ? u"/"_qs : path.left(slash);
    }
    return path;
}

std::vector<RemoteEntry> CRemoteFolderList::SelectedEntries() const
{
    std::vector<RemoteEntry> selected;
    QModelIndexList rows = selectionModel()->selectedRows();
    // selectedRows follows the order in which ranges were selected, not the order on screen. The
    // parent row and message rows are not filtered out, so callers must expect them.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows)
        selected.push_back(Entries()[static_cast<size_t>(row.row())]);
    return selected;
}

void CRemoteFolderList::Open(const QModelIndex& index)
{
    if (!index.isValid() || index.row() >= static_cast<int>(Entries().size()))
        return;
    // A copy, because Browse replaces the vector that the entry lives in. Files and message rows
    // are ignored here.
    const RemoteEntry entry = Entries()[static_cast<size_t>(index.row())];
    if (IsFolder(entry))
        Browse(ChildPath(entry.name));
}

void CRemoteFolderList::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    // Returning without the base class keeps the event accepted, so Enter does not travel on to a
    // surrounding dialog and press its default button.
    case Qt::Key_Enter: Open(currentIndex()); return;
    case Qt::Key_Backspace: Browse(ChildPath(u".."_qs)); return;
    default: QTreeView::keyPressEvent(event);
    }
}

bool CRemoteFolderList::focusNextPrevChild(bool next)
{
    // Tab leaves the list for the window's next or previous control instead of moving between rows.
    return QWidget::focusNextPrevChild(next);
}

} // namespace zanvo
