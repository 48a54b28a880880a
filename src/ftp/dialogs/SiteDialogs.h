#pragma once

#include "ftp/engine/SiteSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zanvo {

class CFtpUploadEngine;

// Puts the name of every saved site into `combo`, sorted, with none selected; answers how many there are.
int FillSiteList(QComboBox& combo);

// Asks for the name under which a site is saved and whether its password is kept.
class CSaveSettingsDlg : public QDialog {
    Q_OBJECT

public:
    CSaveSettingsDlg(const QString& name, const CFtpSiteSettings& settings, QWidget* parent);

    QString Name() const { return m_name; }
    void accept() override;

private:
    CFtpSiteSettings m_settings;
    QString m_name;
    QComboBox* m_sites;
    QCheckBox* m_savePassword;
};

// Edits the connection settings, tests them and manages the saved sites. The site list is the owner's, handed in
// and read back.
class CSiteConfigDlg : public QDialog {
    Q_OBJECT

public:
    CSiteConfigDlg(CFtpUploadEngine& engine, const QString& uploadFolder, const QStringList& sites, int selected,
                   QWidget* parent);

    // The settings as the dialog leaves them.
    CFtpSiteSettings Settings() const;
    QStringList Sites() const;
    int SelectedSite() const;

    void Test();
    void Save();
    void SaveAs();
    void Delete();

signals:
    // A saved site was chosen; the FTP window shows the same one.
    void SiteChosen(int index);

private:
    void ChooseSite(int index);
    void SaveSite(const QString& name);
    void UpdateEnabled();

    CFtpUploadEngine& m_engine;
    QComboBox* m_sites;
    QPushButton* m_test;
    QPushButton* m_delete;
    QLineEdit* m_host;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QSpinBox* m_port;
    QCheckBox* m_anonymous;
    QCheckBox* m_passive;
    QLineEdit* m_uploadFolder;
    int m_maxConcurrent = 3;
};

} // namespace zanvo
