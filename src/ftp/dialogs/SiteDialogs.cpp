/*
 * Two dialogs let the user edit, test, save and delete FTP sites. CSiteConfigDlg keeps its state
 * in its widgets: Settings() gathers the fields into a value, and Sites() and SelectedSite()
 * report the list to the owner afterwards. Saving goes through CSaveSettingsDlg, which receives a
 * copy of those settings, settles the name and writes the site before it closes. Choosing a site
 * or testing writes straight into the engine's settings, so closing the window does not take that
 * back.
 */
#include "ftp/dialogs/SiteDialogs.h"

#include "ftp/engine/UploadEngine.h"
#include "ftp/engine/UploadTexts.h"

#include "platform/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zanvo {
namespace {

int FindPrefix(const QComboBox& combo, const QString& name)
{
    for (int i = 0; i < combo.count(); ++i) {
        if (combo.itemText(i).startsWith(name, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace

// Appends to what the box already holds, so a box that is filled again must be cleared first, as
// SaveSite does.
int FillSiteList(QComboBox& combo)
{
    QStringList sites = ListSites();
    sites.sort(Qt::CaseInsensitive);
    combo.addItems(sites);
    // Adding items to an empty box makes the first one current, so the selection has to be taken
    // away again.
    combo.setCurrentIndex(-1);
    return static_cast<int>(sites.size());
}

CSaveSettingsDlg::CSaveSettingsDlg(const QString& name, const CFtpSiteSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_name(name)
{
    setWindowTitle(IDS_FTP_SAVE_TITLE);
    auto* prompt = new QLabel(IDS_FTP_SAVE_PROMPT, this);
    prompt->setWordWrap(true);
    m_sites = new QComboBox(this);
    m_sites->setEditable(true);
    FillSiteList(*m_sites);
    m_sites->setCurrentIndex(-1);
    // An empty name is a prefix of every item, so without this test "save as" would pick the first
    // site and lock the box on it. A name that is not in the list leaves the box empty and open
    // for typing.
    if (!name.isEmpty()) {
        if (const int index = FindPrefix(*m_sites, name); index >= 0) {
            m_sites->setCurrentIndex(index);
            // The site is saved under its own name.
            m_sites->setEnabled(false);
        }
    }
    m_savePassword = new QCheckBox(IDS_FTP_SAVE_PASSWORD, this);
    m_savePassword->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(IDS_FTP_OK);
    buttons->button(QDialogButtonBox::Cancel)->setText(IDS_FTP_CANCEL);
    // accept is virtual, so OK reaches the override below, which can refuse and keep the dialog
    // open.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_sites);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_savePassword);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
}

// Each refusal returns before QDialog::accept, so the dialog stays open with its input for another
// try. m_name changes only once the site has been written, so after an accepted dialog Name() is
// the name, trimmed, that was really used.
void CSaveSettingsDlg::accept()
{
    const QString name = m_sites->currentText().trimmed();
    if (name.isEmpty()) {
        ShowMessageBox({.text = IDS_FTP_NAME_NEEDED, .icon = MessageIcon::None});
        return;
    }
    if (!IsValidSiteName(name)) {
        ShowWarning(IDS_FTP_BAD_SITE_NAME);
        return;
    }
    m_settings.maxConcurrent = 3;
    if (!m_settings.Save(name, m_savePassword->isChecked())) {
        ShowWarning(IDS_FTP_SITE_NOT_SAVED(name));
        return;
    }
    m_name = name;
    QDialog::accept();
}

// The engine is held by reference and must outlive the dialog. `selected` is an index into
// `sites`, or -1 when no site is chosen.
CSiteConfigDlg::CSiteConfigDlg(CFtpUploadEngine& engine, const QString& uploadFolder, const QStringList& sites,
                               int selected, QWidget* parent)
    : QDialog(parent), m_engine(engine)
{
    setWindowTitle(IDS_FTP_SITE_TITLE);
    const CFtpSiteSettings& current = engine.Settings();
    // No field shows this value; it is carried beside the widgets so that Settings() can give it
    // back unchanged.
    m_maxConcurrent = current.maxConcurrent;

    m_sites = new QComboBox(this);
    m_sites->addItems(sites);
    m_sites->setCurrentIndex(selected);
    m_test = new QPushButton(IDS_FTP_TEST, this);
    auto* save = new QPushButton(IDS_FTP_SAVE, this);
    auto* saveAs = new QPushButton(IDS_FTP_SAVE_AS, this);
    m_delete = new QPushButton(IDS_FTP_DELETE, this);
    m_host = new QLineEdit(current.host, this);
    m_user = new QLineEdit(current.user, this);
    m_password = new QLineEdit(current.password, this);
    m_password->setEchoMode(QLineEdit::Password);
    m_port = new QSpinBox(this);
    // The connection narrows the port to 16 bits, where 65557 would turn into 21, so the box
    // admits nothing above 65535.
    m_port->setRange(0, 65535);
    m_port->setValue(current.port);
    m_anonymous = new QCheckBox(IDS_FTP_ANONYMOUS, this);
    m_anonymous->setChecked(current.anonymous);
    m_passive = new QCheckBox(IDS_FTP_PASV, this);
    m_passive->setChecked(current.passive);
    m_uploadFolder = new QLineEdit(uploadFolder, this);
    // Not for typing, but still part of the settings: ChooseSite fills it and Settings() reads it
    // back.
    m_uploadFolder->setReadOnly(true);

    auto* siteGroup = new QGroupBox(IDS_FTP_SITE_GROUP, this);
    auto* siteLayout = new QGridLayout(siteGroup);
    siteLayout->addWidget(m_sites, 0, 0, 1, 4);
    siteLayout->addWidget(m_test, 1, 0);
    siteLayout->addWidget(save, 1, 1);
    siteLayout->addWidget(saveAs, 1, 2);
    siteLayout->addWidget(m_delete, 1, 3);

    auto* details = new QGroupBox(IDS_FTP_DETAILS_GROUP, this);
    auto* form = new QFormLayout;
    form->addRow(IDS_FTP_HOST, m_host);
    form->addRow(IDS_FTP_USER, m_user);
    form->addRow(IDS_FTP_PASSWORD, m_password);
    form->addRow(IDS_FTP_UPLOAD_TO, m_uploadFolder);
    auto* side = new QFormLayout;
    side->addRow(IDS_FTP_PORT, m_port);
    side->addRow(m_anonymous);
    side->addRow(m_passive);
    auto* detailsLayout = new QHBoxLayout(details);
    detailsLayout->addLayout(form, 2);
    detailsLayout->addLayout(side, 1);

    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    ok->button(QDialogButtonBox::Ok)->setText(IDS_FTP_OK);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(siteGroup);
    layout->addWidget(details);
    layout->addWidget(ok);

    // `activated` fires only when the user picks an item. The selection changes that SaveSite and
    // Delete make in code therefore do not reload the fields or emit SiteChosen.
    connect(m_sites, &QComboBox::activated, this, &CSiteConfigDlg::ChooseSite);
    connect(m_test, &QPushButton::clicked, this, &CSiteConfigDlg::Test);
    connect(save, &QPushButton::clicked, this, &CSiteConfigDlg::Save);
    connect(saveAs, &QPushButton::clicked, this, &CSiteConfigDlg::SaveAs);
    connect(m_delete, &QPushButton::clicked, this, &CSiteConfigDlg::Delete);
    // Last, since it reads the list and its selection and touches buttons that must exist by then.
    UpdateEnabled();
}

CFtpSiteSettings CSiteConfigDlg::Settings() const
{
    CFtpSiteSettings settings;
    // Blanks around a host name are only typing slips, but in a user name or password they may be
    // meant, so those two are taken as typed.
    settings.host = m_host->text().trimmed();
    settings.user = m_user->text();
    settings.password = m_password->text();
    settings.uploadFolder = m_uploadFolder->text();
    settings.port = m_port->value();
    settings.anonymous = m_anonymous->isChecked();
    settings.passive = m_passive->isChecked();
    settings.maxConcurrent = m_maxConcurrent;
    return settings;
}

// Read from the box rather than from the list handed in, because saving and deleting change it.
// SelectedSite() is an index into this order, so an owner should take both together.
QStringList CSiteConfigDlg::Sites() const
{
    QStringList sites;
    for (int i = 0; i < m_sites->count(); ++i)
        sites.append(m_sites->itemText(i));
    return sites;
}

int CSiteConfigDlg::SelectedSite() const
{
    return m_sites->currentIndex();
}

// Must be called after each change that code makes to the list or its selection, as no signal does
// it. Without a selection Delete is off, which is the state right after a site was deleted.
void CSiteConfigDlg::UpdateEnabled()
{
    const bool any = m_sites->count() > 0;
    m_sites->setEnabled(any);
    m_delete->setEnabled(any && m_sites->currentIndex() >= 0);
    m_test->setEnabled(any);
}

void CSiteConfigDlg::ChooseSite(int index)
{
    if (index < 0)
        return;
    CFtpSiteSettings site;
    site.Load(m_sites->itemText(index));
    m_host->setText(site.host);
    m_user->setText(site.user);
    m_password->setText(site.password);
    m_uploadFolder->setText(site.uploadFolder);
    m_port->setValue(site.port);
    m_anonymous->setChecked(site.anonymous);
    m_passive->setChecked(site.passive);
    m_maxConcurrent = site.maxConcurrent;
    // The engine gets the site before SiteChosen is emitted, so a receiver that looks at the
    // engine already finds the new settings there.
    m_engine.Settings() = site;
    UpdateEnabled();
    emit SiteChosen(index);
}

void CSiteConfigDlg::Test()
{
    // TestConnection is given no settings, so the engine's own are first replaced by what the
    // fields show. They stay in force after the test, whatever its result.
    m_engine.Settings() = Settings();
    m_engine.TestConnection(false, true);
}

void CSiteConfigDlg::Save()
{
    // With a selected site the save dialog is given its name; without one it gets an empty name
    // and asks, just as SaveAs does.
    SaveSite(m_sites->currentIndex() >= 0 ? m_sites->currentText() : QString());
}

void CSiteConfigDlg::SaveAs()
{
    SaveSite({});
}

void CSiteConfigDlg::SaveSite(const QString& name)
{
    CSaveSettingsDlg dialog(name, Settings(), this);
    if (dialog.exec() == QDialog::Accepted) {
        // The list is read anew rather than extended, so that a new name lands in its sorted place
        // and an overwritten one is not doubled. A cancelled dialog leaves list and selection as
        // they were.
        m_sites->clear();
        FillSiteList(*m_sites);
        m_sites->setCurrentIndex(FindPrefix(*m_sites, dialog.Name()));
    }
    UpdateEnabled();
}

void CSiteConfigDlg::Delete()
{
    const int index = m_sites->currentIndex();
    if (index < 0)
        return;
    // The name is taken while the item still exists; the question, the deletion and the removal
    // from the box all rest on this one index. Any answer but Yes changes nothing, and after a
    // deletion the fields keep their values, so they can still be saved under a new name.
    const QString name = m_sites->itemText(index);
    if (ShowMessageBox(
            {.text = IDS_FTP_DELETE_SITE(name), .buttons = MessageButtons::YesNo, .icon = MessageIcon::Question}) !=
        Answer::Yes)
        return;
    DeleteSite(name);
    m_sites->removeItem(index);
    // The list would move on to a neighbouring site, which the fields do not show.
    m_sites->setCurrentIndex(-1);
    UpdateEnabled();
}

} // namespace zanvo
