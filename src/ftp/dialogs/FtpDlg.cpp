/*
 * Builds the FTP window and connects its controls to the upload engine, which owns the queue and
 * the connection. The dialog keeps its own copy of the site settings; ApplySettings copies it into
 * the engine, so a change of site has to pass through there before the engine is used. The remote
 * path box is the source for browsing, deleting, creating folders and uploading. The file list is
 * a sorted view of the engine's queue, rebuilt by RefreshUploadList, and each row carries its
 * queue index for later edits. However the dialog ends, done stops the timer and clears the queue.
 */
#include "ftp/dialogs/FtpDlg.h"

#include "ftp/dialogs/RemoteFolderList.h"
#include "ftp/dialogs/SiteDialogs.h"
#include "ftp/engine/FtpConnection.h"
#include "ftp/engine/SiteSettings.h"
#include "ftp/engine/UploadEngine.h"
#include "ftp/engine/UploadTexts.h"
#include "ftp/progress/UploadProgressDlg.h"

#include "framework/controls/FlatControls.h"
#include "framework/controls/Links.h"
#include "framework/dialogs/FileIcons.h"

#include "platform/Prompts.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <numeric>

namespace zanvo {
namespace {

// Passed to RefreshUploadList as the first index to select. Queue indexes below 1000 all fall
// short of it, so for a queue of up to 1000 entries no row is selected.
constexpr int kSelectNone = 1000;
// Holds the queue index of a row, stored on its path column, because the sorted row number differs
// from the queue position.
constexpr int kQueueIndexRole = Qt::UserRole;
constexpr Option<QString> kMakerAddress{u"WebAddresses", u"ZanvoFtp", u""};

QString MakerAddress()
{
    const CSettingsUse use;
    return kMakerAddress.Get();
}

enum Column { kPathColumn, kNameColumn, kSizeColumn, kModeColumn, kSourceColumn };

// Turns pairs of label and patterns, separated by bars, into Qt name filters. For example
// "Text|*.txt;*.log|" splits into three parts and gives "Text (*.txt *.log)"; the empty part after
// the last bar has no partner and is ignored, as is a pair with an empty label.
QStringList QtFilters(const QString& filter)
{
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (!parts[i].isEmpty())
            filters.append(parts[i] + u" ("_qs + QString(parts[i + 1]).replace(u';', u' ') + u')');
    }
    return filters;
}

} // namespace

// The engine is held by reference and must outlive the dialog. All widgets are created before the
// signals are connected and the settings are applied, since the slots and helpers use the member
// pointers without testing them.
CFtpDlg::CFtpDlg(CFtpUploadEngine& engine, QWidget* parent) : QDialog(parent), m_engine(engine)
{
    setWindowTitle(IDS_FTP_WINDOW_TITLE);

    m_sites = new QComboBox(this);
    auto* configure = new QPushButton(IDS_FTP_CONFIGURE, this);
    configure->setToolTip(IDS_FTP_TIP_CONFIGURE);
    auto* sitesGroup = new QGroupBox(IDS_FTP_SITES_GROUP, this);
    auto* sitesLayout = new QHBoxLayout(sitesGroup);
    sitesLayout->addWidget(m_sites, 1);
    sitesLayout->addWidget(configure);

    m_remotePath = new QLineEdit(this);
    m_newFolder = new CFlatButton("folder-new", IDS_FTP_TIP_NEW_FOLDER, this);
    m_deleteRemote = new CFlatButton("edit-delete", IDS_FTP_TIP_DELETE_REMOTE, this);
    m_refresh = new CFlatButton("view-refresh", IDS_FTP_TIP_REFRESH, this);
    m_remoteList = new CRemoteFolderList(this);
    m_remoteList->SetEngine(&m_engine);
    m_remoteList->SetPathEdit(m_remotePath);
    m_remoteList->hide();
    m_connect = new QPushButton(IDS_FTP_CONNECT, this);
    m_remoteGroup = new QGroupBox(IDS_FTP_REMOTE_NO_CONNECTION, this);
    auto* remoteLayout = new QGridLayout(m_remoteGroup);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_remotePath, 1);
    pathRow->addWidget(m_newFolder);
    pathRow->addWidget(m_deleteRemote);
    pathRow->addWidget(m_refresh);
    remoteLayout->addLayout(pathRow, 0, 0);
    remoteLayout->addWidget(m_remoteList, 1, 0);
    // Shares its grid cell with the remote list, so the two should not be shown together;
    // SetSiteControlsEnabled shows the button only while the list is hidden.
    remoteLayout->addWidget(m_connect, 1, 0, Qt::AlignCenter);
    remoteLayout->setRowStretch(1, 1);
    remoteLayout->setRowMinimumHeight(1, 120);

    m_add = new CFlatButton("list-add", IDS_FTP_TIP_ADD, this);
    m_remove = new CFlatButton("list-remove", IDS_FTP_TIP_REMOVE, this);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHeaderLabels(
        {IDS_FTP_COLUMN_PATH, IDS_FTP_COLUMN_NAME, IDS_FTP_COLUMN_SIZE, IDS_FTP_COLUMN_MODE, IDS_FTP_COLUMN_SOURCE});
    m_list->header()->setSectionsMovable(true);
    for (const auto& [column, width] :
         {std::pair{kPathColumn, 49}, {kNameColumn, 240}, {kSizeColumn, 65}, {kModeColumn, 45}, {kSourceColumn, 215}})
        m_list->setColumnWidth(column, width);
    auto* localGroup = new QGroupBox(IDS_FTP_LOCAL_GROUP, this);
    auto* localLayout = new QGridLayout(localGroup);
    auto* localButtons = new QHBoxLayout;
    localButtons->addStretch();
    localButtons->addWidget(m_add);
    localButtons->addWidget(m_remove);
    localLayout->addLayout(localButtons, 0, 0);
    localLayout->addWidget(m_list, 1, 0);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(IDS_FTP_WINDOW_TITLE, this));
    // The maker's page, shown only where the settings give its address.
    if (const QString address = MakerAddress(); !address.isEmpty()) {
        auto* link = new CLinkLabel({}, address, this);
        link->SetColours(QColor(0, 0, 255), QColor(255, 0, 255), QColor(255, 0, 0));
        bottom->addSpacing(link->fontMetrics().averageCharWidth() * 8);
        bottom->addWidget(link);
    }
    m_upload = new QPushButton(IDS_FTP_UPLOAD, this);
    m_upload->setToolTip(IDS_FTP_TIP_UPLOAD);
    auto* close = new QPushButton(IDS_FTP_CLOSE, this);
    bottom->addStretch();
    bottom->addWidget(m_upload);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sitesGroup);
    layout->addWidget(m_remoteGroup, 1);
    layout->addWidget(localGroup, 1);
    layout->addLayout(bottom);
    resize(720, 520);

    // Started only by Upload, and only with auto-close on; it then polls the queue twice a second.
    m_autoCloseTimer = new QTimer(this);
    m_autoCloseTimer->setInterval(500);
    connect(m_autoCloseTimer, &QTimer::timeout, this, &CFtpDlg::CheckAutoClose);
    // The activated signal comes only from a choice by the user. Calls of setCurrentIndex in this
    // class therefore select an entry without loading the site again or browsing it.
    connect(m_sites, &QComboBox::activated, this, &CFtpDlg::ChooseSite);
    connect(configure, &QPushButton::clicked, this, &CFtpDlg::Configure);
    connect(m_add, &QToolButton::clicked, this, &CFtpDlg::ChooseFilesToAdd);
    connect(m_remove, &QToolButton::clicked, this, &CFtpDlg::RemoveSelectedFiles);
    connect(m_upload, &QPushButton::clicked, this, &CFtpDlg::Upload);
    connect(m_connect, &QPushButton::clicked, this, &CFtpDlg::RefreshRemoteView);
    connect(m_refresh, &QToolButton::clicked, this, &CFtpDlg::RefreshRemoteView);
    // This signal also comes when the box merely loses focus, so the folder is listed again only
    // if the text differs from the one on display. Before the list is shown, typing a path starts
    // no connection.
    connect(m_remotePath, &QLineEdit::editingFinished, this, [this] {
        if (m_remoteList->isVisible() && m_remotePath->text() != m_remoteList->CurrentFolder())
            RefreshRemoteView();
    });
    connect(m_deleteRemote, &QToolButton::clicked, this, &CFtpDlg::DeleteRemoteEntries);
    // The lambda drops the signal's checked flag, so the default empty name applies and the user
    // is asked for one.
    connect(m_newFolder, &QToolButton::clicked, this, [this] { NewRemoteFolder(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { ToggleSelectedModes(); });
    // While an upload runs the rows stay as they are, which spares a rebuild at each change of the
    // queue.
    connect(&m_engine, &CFtpUploadEngine::QueueChanged, this, [this] {
        if (!m_engine.IsUploading())
            RefreshUploadList(kSelectNone);
    });

    // What the site list and the last site give.
    FillSiteList(*m_sites);
    // A host set by the caller is enough to enable the controls, even when no site is saved.
    SetSiteControlsEnabled(m_sites->count() > 0 || !m_engine.Settings().host.isEmpty());
    const QString last = ReadLastSite();
    if (!last.isEmpty() && IsValidSiteName(last)) {
        m_settings.Load(last);
        ApplySettings();
        for (int i = 0; i < m_sites->count(); ++i) {
            if (m_sites->itemText(i).startsWith(last, Qt::CaseInsensitive)) {
                m_sites->setCurrentIndex(i);
                break;
            }
        }
    } else {
        // The site that the caller set up stays in force.
        m_settings = m_engine.Settings();
        // With no host there is no site to give a folder, so the path box starts at a single
        // backslash.
        if (m_settings.host.isEmpty())
            m_settings.uploadFolder = u"\\"_qs;
        UpdateCaption();
    }
    m_remotePath->setText(m_settings.uploadFolder);
    RefreshUploadList(kSelectNone);
}

QString CFtpDlg::RemotePath() const
{
    return m_remotePath->text();
}

void CFtpDlg::UpdateCaption()
{
    setWindowTitle(IDS_FTP_CAPTION.Text() + m_settings.host);
}

// Overwrites the engine's settings as a whole; whatever was set only in the engine is lost unless
// it was first copied into m_settings.
void CFtpDlg::ApplySettings()
{
    m_engine.Settings() = m_settings;
    UpdateCaption();
}

void CFtpDlg::SetSiteControlsEnabled(bool enable)
{
    m_sites->setEnabled(enable);
    // Repeats the condition of RefreshUploadList and adds the site: uploading needs a site, a
    // filled queue and no upload in progress.
    m_upload->setEnabled(enable && !m_engine.Queue().empty() && !m_engine.IsUploading());
    m_remotePath->setEnabled(enable);
    m_newFolder->setEnabled(enable);
    m_deleteRemote->setEnabled(enable);
    m_refresh->setEnabled(enable);
    // isHidden reads the list's own flag, so the result is the same whether or not the dialog is
    // already on the screen, as during the constructor.
    m_connect->setVisible(enable && m_remoteList->isHidden());
}

void CFtpDlg::RefreshRemoteView()
{
    // Both occupants of the shared cell are hidden before the browse begins.
    m_remoteList->hide();
    m_connect->hide();
    m_remoteGroup->setTitle(IDS_FTP_REMOTE_CAPTION);
    m_remoteList->Browse(m_remotePath->text());
}

namespace {

// Makes `folder` the connection's current folder, trying once more when the first attempt fails.
bool EnterFolder(CFtpConnection& connection, const QString& folder)
{
    return connection.SetCurrentFolder(folder) || connection.SetCurrentFolder(folder);
}

} // namespace

void CFtpDlg::DeleteRemoteEntries()
{
    // Taken as a copy before the connection work begins, so the loop does not depend on the list's
    // later state.
    const std::vector<RemoteEntry> selected = m_remoteList->SelectedEntries();
    if (selected.empty()) {
        ShowMessageBox(
            Message{.text = IDS_FTP_SELECT_TO_DELETE, .icon = MessageIcon::Warning, .caption = IDS_FTP_STATE_ERROR});
        return;
    }
    const QString folder = m_remotePath->text();
    m_remoteList->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each failure is logged and falls through to the common end, where the connection is closed,
    // the cursor restored and the list refreshed.
    if (!m_engine.TestConnection(true, false) || !m_engine.Connection()) {
        m_engine.Log().Write(2, IDS_FTP_LOG_NO_CONNECTION(m_engine.Settings().host));
    } else if (!EnterFolder(*m_engine.Connection(), folder)) {
        m_engine.Log().Write(2, IDS_FTP_LOG_NO_CWD(folder, m_engine.Connection()->ErrorText()));
    } else {
        CFtpConnection& connection = *m_engine.Connection();
        for (const RemoteEntry& entry : selected) {
            // The parent entry and message rows are not real remote items. The message value is
            // compared as a whole, whereas the folder flag below is tested as a bit.
            if (entry.name == u".."_qs || entry.attributes == RemoteEntry::kMessage)
                continue;
            const bool isFolder = (entry.attributes & RemoteEntry::kFolder) != 0;
            QString path = m_remoteList->ChildPath(entry.name);
            if (connection.Remove(path, isFolder)) {
                m_engine.Log().Write(10, IDS_FTP_LOG_DELETED(entry.name));
            } else if (isFolder) {
                // The wait cursor is taken off while the box waits for the user and put back
                // afterwards, which keeps the override stack balanced for the final restore.
                QApplication::restoreOverrideCursor();
                ShowMessageBox(Message{.text = IDS_FTP_FOLDER_NOT_EMPTY(entry.name),
                                       .icon = MessageIcon::Warning,
                                       .caption = IDS_FTP_STATE_ERROR});
                QApplication::setOverrideCursor(Qt::WaitCursor);
            } else {
                m_engine.Log().Write(2, IDS_FTP_LOG_NOT_DELETED(entry.name, connection.ErrorText()));
            }
        }
    }
    // Runs after success and failure alike, so that the refresh does not start with this
    // operation's connection still open.
    m_engine.Disconnect();
    QApplication::restoreOverrideCursor();
    RefreshRemoteView();
}

// A name given by the caller skips the dialog and with it the check in CNewFolderDlg::accept,
// which is why the characters are tested again before the folder is made.
void CFtpDlg::NewRemoteFolder(const QString& name)
{
    QString folderName = name;
    if (folderName.isEmpty()) {
        CNewFolderDlg dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        folderName = dialog.Name();
    }
    const QString folder = m_remotePath->text();
    if (!m_engine.TestConnection(true, false) || !m_engine.Connection()) {
        m_engine.Log().Write(2, IDS_FTP_LOG_NO_CONNECTION(m_engine.Settings().host));
    } else if (CFtpConnection& connection = *m_engine.Connection(); !EnterFolder(connection, folder)) {
        m_engine.Log().Write(2, IDS_FTP_LOG_NO_CWD(folder, connection.ErrorText()));
    } else if (FindForbiddenFolderCharacter(folderName) >= 0 ||
               !connection.MakeFolder(m_remoteList->ChildPath(folderName))) {
        // A forbidden character short-circuits the condition, so MakeFolder is not called for such
        // a name. The reference declared in the previous branch is still in scope here.
        m_engine.Log().Write(2, IDS_FTP_LOG_NO_NEW_FOLDER(folderName, connection.ErrorText()));
    }
    m_engine.Disconnect();
    RefreshRemoteView();
}

CNewFolderDlg::CNewFolderDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(IDS_FTP_NEW_FOLDER_TITLE);
    m_name = new QLineEdit(this);
    m_name->setMinimumWidth(m_name->fontMetrics().averageCharWidth() * 32);
    auto* label = new QLabel(IDS_FTP_NEW_FOLDER_NAME, this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(m_name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(IDS_FTP_OK);
    buttons->button(QDialogButtonBox::Cancel)->setText(IDS_FTP_CANCEL);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_name, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString CNewFolderDlg::Name() const
{
    return m_name->text();
}

// Overrides the virtual slot that the OK button is connected to, so the dialog cannot be accepted
// through it with a forbidden character in the name.
void CNewFolderDlg::accept()
{
    const QString name = m_name->text();
    if (const qsizetype at = FindForbiddenFolderCharacter(name); at >= 0) {
        ShowMessageBox({.text = IDS_FTP_BAD_FOLDER_CHARACTER(name[at].unicode()),
                        .icon = MessageIcon::Warning,
                        .caption = IDS_FTP_STATE_ERROR});
        return;
    }
    QDialog::accept();
}

qsizetype FindForbiddenFolderCharacter(const QString& name)
{
    // A separator or a wildcard would name another folder, a line break or tab would end the command.
    static constexpr QStringView kForbidden = u"/\\*\r\n\t";
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (kForbidden.contains(name[i]))
            return i;
    }
    return -1;
}

// Rebuilds all rows, which invalidates item pointers held by a caller. Rows whose queue index is
// at least `firstSelected` end up selected: with b.txt at index 0 and A.txt at 1, A.txt is listed
// first, and a value of 1 selects only that row.
void CFtpDlg::RefreshUploadList(int firstSelected)
{
    m_list->clear();
    const auto& queue = m_engine.Queue();
    // The rows go by file name, ignoring case; each knows its queue entry.
    std::vector<int> order(queue.size());
    std::iota(order.begin(), order.end(), 0);
    // Indexes are sorted instead of entries, so the queue keeps its own order. The stable sort
    // leaves equal names from different folders in queue order.
    std::stable_sort(order.begin(), order.end(), [&queue](int a, int b) {
        return queue[a].fileName.compare(queue[b].fileName, Qt::CaseInsensitive) < 0;
    });
    for (const int i : order) {
        const UploadItem& entry = queue[i];
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(kPathColumn, entry.subFolder);
        item->setData(kPathColumn, kQueueIndexRole, i);
        item->setText(kNameColumn, entry.fileName);
        item->setText(kSizeColumn, FormatSize(entry.size));
        item->setTextAlignment(kSizeColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(kModeColumn, entry.mode == 2 ? IDS_FTP_MODE_BINARY : IDS_FTP_MODE_ASCII);
        item->setTextAlignment(kModeColumn, Qt::AlignCenter);
        item->setText(kSourceColumn, entry.localFolder);
        item->setSelected(i >= firstSelected);
    }
    m_upload->setEnabled(!queue.empty() && !m_engine.IsUploading());
}

void CFtpDlg::ChooseFilesToAdd()
{
    QString folder;
    m_engine.LastLocalFolder(folder);
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ListFilesByName(dialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(QtFilters(IDS_FTP_ADD_FILTER));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (dialog.exec() == QDialog::Accepted)
        AddFiles(dialog.selectedFiles());
}

void CFtpDlg::AddFiles(const QStringList& paths)
{
    m_list->clearSelection();
    // The old queue size is the index of the first new entry, provided that the engine appends.
    // With 3 files queued and 2 added, the rows with indexes 3 and 4 become selected.
    const int before = static_cast<int>(m_engine.Queue().size());
    QString lastFolder;
    for (const QString& chosen : paths) {
        const QFileInfo file(chosen.trimmed());
        const QString folder = file.absolutePath();
        const QString name = file.fileName();
        lastFolder = folder;
        // A duplicate is reported and skipped; the remaining paths are still added.
        if (m_engine.IsQueued(folder, name))
            ShowMessageBox({.text = IDS_FTP_ALREADY_LISTED, .icon = MessageIcon::None});
        else
            m_engine.AddFiles(folder, {}, name, 0, false);
    }
    // The folder of the last path is remembered even if that file was already queued.
    if (!lastFolder.isEmpty())
        WriteLastFolder(lastFolder);
    // When nothing was added, the list is left alone here, with the selection cleared above.
    if (static_cast<int>(m_engine.Queue().size()) > before) {
        RefreshUploadList(before);
        m_list->setFocus();
    }
}

// The indexes are collected before the first removal, because a QueueChanged signal rebuilds the
// list and deletes its items.
void CFtpDlg::RemoveSelectedFiles()
{
    std::vector<int> indexes;
    for (const QTreeWidgetItem* item : m_list->selectedItems())
        indexes.push_back(item->data(kPathColumn, kQueueIndexRole).toInt());
    // Removal goes from the highest index down, so that the lower ones stay valid. For 1 and 3,
    // taking out 1 first would move the entry at 3 to 2.
    std::sort(indexes.rbegin(), indexes.rend());
    for (const int index : indexes)
        m_engine.RemoveItem(index);
    RefreshUploadList(kSelectNone);
    if (m_list->topLevelItemCount() > 0) {
        // This is the last row in name order, not necessarily the last entry of the queue.
        m_list->topLevelItem(m_list->topLevelItemCount() - 1)->setSelected(true);
        m_list->setFocus();
    }
}

void CFtpDlg::ToggleSelectedModes()
{
    for (QTreeWidgetItem* item : m_list->selectedItems()) {
        const int index = item->data(kPathColumn, kQueueIndexRole).toInt();
        // The current mode is read from the row's text, so it has to match what RefreshUploadList
        // writes there. Each selected row flips by itself, so a mixed selection stays mixed.
        const bool ascii = item->text(kModeColumn) == IDS_FTP_MODE_ASCII.Text();
        m_engine.SetItemMode(index, ascii ? 2 : 1);
        item->setText(kModeColumn, ascii ? IDS_FTP_MODE_BINARY : IDS_FTP_MODE_ASCII);
    }
}

void CFtpDlg::Upload()
{
    // The path as typed becomes the upload folder and must reach the engine before StartUpload.
    m_settings.uploadFolder = m_remotePath->text();
    ApplySettings();
    const bool started = m_engine.StartUpload();
    RefreshUploadList(kSelectNone);
    if (started) {
        // Comes after the refresh, which sets the state of this button itself.
        m_upload->setEnabled(false);
        if (m_autoClose)
            m_autoCloseTimer->start();
    }
}

// Entries left in the queue keep the window open, and the timer goes on until done stops it.
void CFtpDlg::CheckAutoClose()
{
    if (m_engine.Queue().empty())
        accept();
}

void CFtpDlg::ChooseSite(int index)
{
    if (index < 0)
        return;
    // Starting from fresh settings keeps values of the previous site from surviving in fields that
    // Load might not set.
    m_settings = CFtpSiteSettings();
    m_settings.Load(m_sites->itemText(index));
    ApplySettings();
    m_remotePath->setText(m_settings.uploadFolder);
    RefreshRemoteView();
}

void CFtpDlg::Configure()
{
    QStringList sites;
    for (int i = 0; i < m_sites->count(); ++i)
        sites.append(m_sites->itemText(i));
    // Only the engine's copy receives the typed path. m_settings keeps its old value until the
    // dialog has closed, so it can serve for the comparison below.
    m_engine.Settings().uploadFolder = m_remotePath->text();
    CSiteConfigDlg dialog(m_engine, m_remotePath->text(), sites, m_sites->currentIndex(), this);
    // The site box follows the choice while the configuration dialog is still open; ChooseSite
    // does not run, as this sends no activated signal.
    connect(&dialog, &CSiteConfigDlg::SiteChosen, m_sites, &QComboBox::setCurrentIndex);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The settings are taken over even when the dialog was cancelled; only the list of sites
    // depends on acceptance.
    const CFtpSiteSettings before = m_settings;
    m_settings = dialog.Settings();
    ApplySettings();
    bool changed = false;
    // Browsing connects to the server, so it is done only if the folder or some compared setting
    // has changed.
    if (m_remotePath->text() != m_settings.uploadFolder || before.Compare(m_settings) != 0) {
        m_remotePath->setText(m_settings.uploadFolder);
        RefreshRemoteView();
        changed = true;
    }
    if (accepted) {
        m_sites->clear();
        m_sites->addItems(dialog.Sites());
        m_sites->setCurrentIndex(dialog.SelectedSite());
    }
    SetSiteControlsEnabled(m_sites->count() > 0 || changed || !m_settings.host.isEmpty());
}

// Accepting, rejecting and closing the visible dialog all arrive here. Stopping the timer first
// keeps CheckAutoClose from accepting a dialog that is already finished. With no site selected,
// the stored last site stays as it was.
void CFtpDlg::done(int result)
{
    m_autoCloseTimer->stop();
    m_engine.ClearQueue();
    if (m_sites->currentIndex() >= 0)
        WriteLastSite(m_sites->currentText());
    QDialog::done(result);
}

} // namespace zanvo
