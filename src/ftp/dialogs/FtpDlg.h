#pragma once

#include "ftp/engine/SiteSettings.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace zanvo {

class CFlatButton;
class CFtpUploadEngine;
class CRemoteFolderList;

// The FTP window: the saved site, the remote folder that receives the upload, and the queued local files with the
// command that uploads them. Closing it stops the upload and empties the queue.
class CFtpDlg : public QDialog {
    Q_OBJECT

public:
    explicit CFtpDlg(CFtpUploadEngine& engine, QWidget* parent = nullptr);

    void SetAutoClose(bool autoClose) { m_autoClose = autoClose; }

    void AddFiles(const QStringList& paths);
    void RemoveSelectedFiles();
    void ToggleSelectedModes();
    void Upload();
    void Configure();
    void ChooseSite(int index);
    void RefreshRemoteView();
    void DeleteRemoteEntries();
    // Creates `name` in the remote path; an empty name asks for it.
    void NewRemoteFolder(const QString& name = {});

    QTreeWidget* UploadList() const { return m_list; }
    QComboBox* SiteList() const { return m_sites; }
    CRemoteFolderList* RemoteList() const { return m_remoteList; }
    QString RemotePath() const;

    void done(int result) override;

private:
    void RefreshUploadList(int firstSelected);
    void SetSiteControlsEnabled(bool enable);
    void UpdateCaption();
    void ApplySettings();
    void ChooseFilesToAdd();
    void CheckAutoClose();

    CFtpUploadEngine& m_engine;
    CFtpSiteSettings m_settings;
    bool m_autoClose = false;
    QComboBox* m_sites;
    QLineEdit* m_remotePath;
    QGroupBox* m_remoteGroup;
    CRemoteFolderList* m_remoteList;
    QPushButton* m_connect;
    CFlatButton* m_newFolder;
    CFlatButton* m_deleteRemote;
    CFlatButton* m_refresh;
    QTreeWidget* m_list;
    QPushButton* m_upload;
    CFlatButton* m_add;
    CFlatButton* m_remove;
    QTimer* m_autoCloseTimer;
};

// Asks for the name of a new remote folder; a name with a character that a folder name cannot hold is refused
// with a warning, and the dialog stays.
class CNewFolderDlg : public QDialog {
    Q_OBJECT

public:
    explicit CNewFolderDlg(QWidget* parent = nullptr);
    QString Name() const;
    void accept() override;

private:
    QLineEdit* m_name;
};

// The first slash, backslash, asterisk, carriage return, line feed or tab of a folder name; -1 when there is none.
qsizetype FindForbiddenFolderCharacter(const QString& name);

} // namespace zanvo
