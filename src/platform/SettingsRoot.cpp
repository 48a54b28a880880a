/*
 * Takes the user's settings file through a session: at the start it moves a former file, carries
 * out a requested reset and opens the settings, and at the end it saves them. A reset spans two
 * runs. SettingsResetCommand stores a request among the settings and flushes it; at the next start
 * ApplyRegistryReset finds the request and clears the file.
 */
#include "platform/SettingsRoot.h"

#include "platform/HiddenMessages.h"
#include "platform/Product.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_RESET_SETTINGS_QUESTION, 6216,
           "This option will delete all your saved Zanvo Studio\nregistry settings, including any saved layouts and\n"
           "component passwords\n\nYou will be asked if you wish to save any unsaved\nmovies before exiting.\n\n"
           "Zanvo Studio will then exit.\n\nThe next time you run Zanvo Studio, all the settings\n"
           "will be reset to the initial installation defaults.\n\nAny component passwords you saved will be lost.\n"
           "Consider exporting any saved passwords before\nproceeding.\n\n"
           "All saved saved panel layouts will be removed and\nthe history of recently opened-files will be\n"
           "cleared.\n\n\nDo you wish to continue?");
ZANVO_TEXT(IDS_RESET_SETTINGS_RECONFIRM, 6172,
           "Please reconfirm:\n\nDelete all your custom Zanvo Studio registry settings,\n"
           "including saved layouts and component passwords,\nand then exit?");
ZANVO_TEXT(IDS_RESET_SETTINGS_EXITING, 6194,
           "Zanvo Studio will now exit.\n\nYour settings will reset to the initial installation\n"
           "defaults the next time you run Zanvo Studio.");
ZANVO_TEXT(IDS_RESET_SETTINGS_CANCELLED, 6212,
           "You chose to cancel the operation.\nZanvo Studio settings will not be reset.");

ZANVO_TEXT(IDS_SETTINGS_NOT_WRITTEN, 0,
           "The settings could not be written to %1, so what changed in them during this session will not be there "
           "at the next start.");

constexpr QLatin1String kFormerCompanyKey("Brenlow Holdings");
// Lives among the settings it asks to delete, so clearing them removes the request too and the
// reset happens once.
constexpr Option<QString> kResetRequest{u"Settings", u"CleanRegistry"};

// The former and the present file differ only in the company folder; the file name is the same.
QString SettingsFileOf(QLatin1String company)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + company + u'/' +
           kProfileName + QLatin1String(".conf");
}

// Overwrites keys that the target already has and leaves its other keys alone.
bool CopySettings(const QString& from, const QString& to)
{
    const QSettings source(from, QSettings::IniFormat);
    QSettings target(to, QSettings::IniFormat);
    for (const QString& key : source.allKeys())
        target.setValue(key, source.value(key));
    // Writing is otherwise delayed, and the status below would not yet show a failure. The caller
    // deletes the source on true, so an unreadable source, which copies nothing, has to give
    // false.
    target.sync();
    return QFileInfo(from).isReadable() && source.status() == QSettings::NoError &&
           target.status() == QSettings::NoError;
}

Answer Show(const ResString& text, MessageButtons buttons, MessageIcon icon)
{
    Message message{.text = text, .buttons = buttons, .icon = icon, .id = text.id};
    // Makes the declining answer the default. For a Yes/No question that is No, so an unattended
    // run stops at the first question and resets nothing.
    message.defaultAnswer = message.EscapeAnswer();
    return ShowMessageBox(message);
}

} // namespace

QString GetSettingsFilePath()
{
    return SettingsFileOf(kCompanyKey);
}

void OpenUserSettings()
{
    // The next steps work on the files themselves, so nothing may be open. Migration comes before
    // the reset, so that moved settings fall under it as well.
    CloseSettings();
    MigrateFormerCompanySettings();
    ApplyRegistryReset();
    OpenSettings(GetSettingsFilePath());
    SetDefaultMessageAnswers();
}

bool SaveUserSettings()
{
    if (FlushSettings())
        return true;
    ShowWarning(IDS_SETTINGS_NOT_WRITTEN(GetSettingsFilePath()));
    return false;
}

void MigrateFormerCompanySettings()
{
    const QString former = SettingsFileOf(kFormerCompanyKey);
    // After a failed copy the former file stays, and the next start tries again.
    if (!QFile::exists(former) || !CopySettings(former, GetSettingsFilePath()))
        return;
    QFile::remove(former);
    // Fails, as it should, while other products keep their settings there.
    QDir().rmdir(QFileInfo(former).path());
}

void ApplyRegistryReset()
{
    // The request's text is never used as a path: only this program's settings can go.
    OpenSettings(GetSettingsFilePath());
    // Any text that is not empty counts as a request.
    const bool isRequested = !kResetRequest.Get().isEmpty();
    // Closing empties the maps, so no old value outlasts the clearing.
    CloseSettings();
    if (isRequested)
        QSettings(GetSettingsFilePath(), QSettings::IniFormat).clear();
}

bool SettingsResetCommand::Run(const std::function<bool()>& closeAllMovies)
{
    for (const ResString& question : {IDS_RESET_SETTINGS_QUESTION, IDS_RESET_SETTINGS_RECONFIRM}) {
        if (Show(question, MessageButtons::YesNo, MessageIcon::Warning) != Answer::Yes)
            return false;
    }
    // Comes after both confirmations. If it refuses, no request is stored and the settings stay as
    // they are.
    const bool closed = closeAllMovies();
    if (closed)
        SetRegistryResetPending(true);
    Show(closed ? IDS_RESET_SETTINGS_EXITING : IDS_RESET_SETTINGS_CANCELLED, MessageButtons::Ok,
         MessageIcon::Information);
    return closed;
}

void SettingsResetCommand::SetRegistryResetPending(bool pending)
{
    m_bRegistryResetPending = pending;
    if (!pending)
        return;
    kResetRequest.Set(QStringLiteral("SOFTWARE\\%1\\%2\\").arg(kCompanyKey, kProfileName));
    // Puts the request in the file at once, since the next run has to find it there.
    FlushSettings();
}

} // namespace zanvo
