/*
 * Maps site settings to sections of the settings store, and passwords to a keyring with an
 * in-memory vault in front of it. Each function that reads or writes the store first makes a
 * CSettingsUse, which picks the settings file and flushes it on the way out. Load and Save build
 * on the same section naming and hand the password to the vault functions. The vault is shared by
 * the whole process, and its mutex is released before a keyring job runs.
 */
#include "ftp/engine/SiteSettings.h"

#include "platform/Settings.h"
#include "platform/SettingsRoot.h"

#include <QEventLoop>
#include <QHash>
#include <QMutex>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace zanvo {
namespace {

constexpr QStringView kLastSite = u"LastSite";
constexpr QStringView kAsciiExt = u"AsciiExt";
constexpr QStringView kDebug = u"Debug";
constexpr QStringView kLastFolder = u"LastFolder";
constexpr QStringView kDefaultAsciiExtensions = u"txt;xml;htm;html;xmls";

// Read limits of the stored strings, in characters.
constexpr int kSiteStringLimit = 255;
constexpr int kAsciiExtLimit = 499;
constexpr int kLastSiteLimit = 511;

// The name "Work" gives the sites key followed by "\Work". An empty name gives the sites key
// itself, so the unnamed site's values sit beside the subsections of the named ones.
QString SiteSection(const QString& name)
{
    return name.isEmpty() ? SitesKey() : SitesKey() + u'\\' + name;
}

// Touches `field` only when it returns true, so the caller's default survives a missing or refused
// entry.
bool ReadString(const QString& section, QStringView entry, int limit, QString& field)
{
    if (!HasProfileEntry(section, entry))
        return false;
    QString value = GetProfileString(section, entry);
    const auto zero = value.indexOf(QChar(0));
    if (zero >= 0)
        value.truncate(zero);
    // An overlong value is refused whole, not cut: a host of 256 characters against the limit of
    // 255 leaves the field alone.
    if (value.size() > limit)
        return false;
    field = value;
    return true;
}

template <class T>
void ReadNumber(const QString& section, QStringView entry, T& field)
{
    if (HasProfileEntry(section, entry))
        field = static_cast<T>(GetProfileInt(section, entry));
}

struct PasswordVault {
    QMutex mutex;
    QHash<QString, QString> passwords; // by site name in lower case, as the settings compare them
};

// A local static is built on first use, and the language makes that initialization thread-safe.
PasswordVault& Vault()
{
    static PasswordVault vault;
    return vault;
}

constexpr QStringView kKeyringService = u"Zanvo FTP";
// A keyring that does not answer in this time is taken to be missing.
constexpr int kKeyringWaitMs = 3000;

// Runs a keyring job to its end; false when it failed or there is no keyring.
bool RunKeyringJob(QKeychain::Job& job)
{
    // Waits in a nested event loop, so other events of this thread are handled meanwhile and
    // callers must hold no lock. If the timer ends the loop first, `ok` is still false.
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        ok = done->error() == QKeychain::NoError;
        loop.quit();
    });
    QTimer::singleShot(kKeyringWaitMs, &loop, &QEventLoop::quit);
    // The callers keep their jobs on the stack and read results from them afterwards, so a job
    // must not delete itself.
    job.setAutoDelete(false);
    job.start();
    loop.exec();
    return ok;
}

QString KeyringKey(const QString& name)
{
    return name.toLower();
}

} // namespace

CSettingsUse::CSettingsUse()
{
    FollowSettingsFile(GetSettingsFilePath());
}

CSettingsUse::~CSettingsUse()
{
    FlushSettings();
}

bool IsValidSiteName(const QString& name)
{
    // A name of blanks alone is refused too.
    if (name.trimmed().isEmpty())
        return false;
    // A backslash would nest sections: "a\b" would become section "b" inside site "a".
    for (const QChar c : name) {
        if (c == u'\\' || c == u'/' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString SettingsKey()
{
    return QStringLiteral("Software\\Zanvoworks\\Zanvo FTP\\Settings");
}

QString SitesKey()
{
    return SettingsKey() + QStringLiteral("\\Sites");
}

// Overwrites only what is stored, so a fresh object ends up with defaults, while a reused one
// keeps its earlier values wherever an entry is missing.
bool CFtpSiteSettings::Load(const QString& name)
{
    const CSettingsUse use;
    if (!name.isEmpty() && !IsValidSiteName(name))
        return false;
    const QString section = SiteSection(name);
    ReadString(section, u"HostAddress", kSiteStringLimit, host);
    ReadNumber(section, u"Port", port);
    ReadString(section, u"Username", kSiteStringLimit, user);
    bool found = false;
    const QString saved = LoadSitePassword(name, &found);
    if (found)
        password = saved;
    // The flags pass through an int because a direct cast to uint8_t would turn a stored 256 into
    // 0; compared with zero first, it counts as set.
    int flag = 0;
    if (HasProfileEntry(section, u"Anonymous")) {
        ReadNumber(section, u"Anonymous", flag);
        anonymous = flag != 0;
    }
    if (HasProfileEntry(section, u"PASV")) {
        ReadNumber(section, u"PASV", flag);
        passive = flag != 0;
    }
    ReadString(section, u"UploadPath", kSiteStringLimit, uploadFolder);
    ReadNumber(section, u"MaxConcurrent", maxConcurrent);
    return true;
}

bool CFtpSiteSettings::Save(const QString& name, bool savePassword) const
{
    const CSettingsUse use;
    if (!name.isEmpty() && !IsValidSiteName(name))
        return false;
    const QString section = SiteSection(name);
    WriteProfileString(section, u"HostAddress", host);
    WriteProfileInt(section, u"Port", port);
    WriteProfileString(section, u"Username", user);
    // An older store may still hold a password in the settings; it goes whichever way the box is ticked.
    DeleteProfileEntry(section, u"Password");
    // An empty password is forgotten even when saving was asked for.
    if (savePassword && !password.isEmpty())
        StoreSitePassword(name, password);
    else
        ForgetSitePassword(name);
    WriteProfileInt(section, u"Anonymous", anonymous);
    WriteProfileInt(section, u"PASV", passive);
    WriteProfileString(section, u"UploadPath", uploadFolder);
    WriteProfileInt(section, u"MaxConcurrent", maxConcurrent);
    // Flushed here although the destructor of `use` does it again, because only this call can
    // report the result.
    return FlushSettings();
}

// Returns a bit mask, 0 when nothing compared differs: another host and another port give 1 + 32 =
// 33. maxConcurrent has no bit, so a change to it alone gives 0.
int CFtpSiteSettings::Compare(const CFtpSiteSettings& other) const
{
    int differences = 0;
    if (host != other.host)
        differences |= kHost;
    if (user != other.user)
        differences |= kUser;
    if (password != other.password)
        differences |= kPassword;
    if (passive != other.passive)
        differences |= kPassive;
    if (anonymous != other.anonymous)
        differences |= kAnonymous;
    if (port != other.port)
        differences |= kPort;
    if (uploadFolder != other.uploadFolder)
        differences |= kUploadFolder;
    return differences;
}

QStringList ListSites()
{
    const CSettingsUse use;
    return ListProfileSubsections(SitesKey());
}

void DeleteSite(const QString& name)
{
    const CSettingsUse use;
    // Unlike Load and Save, an empty name is refused here: it would name the sites section itself,
    // the parent of the stored sites.
    if (!IsValidSiteName(name))
        return;
    DeleteProfileSection(SiteSection(name));
    ForgetSitePassword(name);
}

void WriteLastSite(const QString& name)
{
    const CSettingsUse use;
    WriteProfileString(SettingsKey(), kLastSite, name);
}

QString ReadLastSite()
{
    const CSettingsUse use;
    QString name;
    ReadString(SettingsKey(), kLastSite, kLastSiteLimit, name);
    return name;
}

QString LoadAsciiExtensions()
{
    const CSettingsUse use;
    QString value;
    // An overlong or empty stored value is replaced by the default list as well.
    if (!ReadString(SettingsKey(), kAsciiExt, kAsciiExtLimit, value) || value.isEmpty()) {
        value = kDefaultAsciiExtensions.toString();
        WriteProfileString(SettingsKey(), kAsciiExt, value);
    }
    // The outer semicolons let a search for ";htm;" match a whole extension, so "htm" is not found
    // inside "html".
    return (u';' + value + u';').toLower();
}

int LoadDebugLevel()
{
    const CSettingsUse use;
    return GetProfileInt(SettingsKey(), kDebug, 0);
}

void WriteLastFolder(const QString& folder)
{
    const CSettingsUse use;
    WriteProfileString(SettingsKey(), kLastFolder, folder);
}

// The keyring keeps a saved password across sessions; without one it lasts in memory until the program exits.
void StoreSitePassword(const QString& name, const QString& password)
{
    {
        // The vault is filled first, so the password is usable in this process whatever the
        // keyring answers. The lock ends with the block: the job's event loop could re-enter these
        // functions, and the mutex is not recursive.
        auto& vault = Vault();
        const QMutexLocker lock(&vault.mutex);
        vault.passwords.insert(KeyringKey(name), password);
    }
    QKeychain::WritePasswordJob job(kKeyringService.toString());
    job.setKey(KeyringKey(name));
    job.setTextData(password);
    RunKeyringJob(job);
}

void ForgetSitePassword(const QString& name)
{
    {
        auto& vault = Vault();
        const QMutexLocker lock(&vault.mutex);
        vault.passwords.remove(KeyringKey(name));
    }
    QKeychain::DeletePasswordJob job(kKeyringService.toString());
    job.setKey(KeyringKey(name));
    RunKeyringJob(job);
}

// A keyring hit is copied into the vault, so later loads skip the keyring. A miss is not
// remembered, and the next call asks again. `found` tells a missing password from an empty one.
QString LoadSitePassword(const QString& name, bool* found)
{
    auto& vault = Vault();
    {
        const QMutexLocker lock(&vault.mutex);
        const auto it = vault.passwords.constFind(KeyringKey(name));
        if (it != vault.passwords.cend()) {
            if (found)
                *found = true;
            return *it;
        }
    }
    QKeychain::ReadPasswordJob job(kKeyringService.toString());
    job.setKey(KeyringKey(name));
    const bool read = RunKeyringJob(job);
    if (found)
        *found = read;
    if (!read)
        return {};
    const QMutexLocker lock(&vault.mutex);
    vault.passwords.insert(KeyringKey(name), job.textData());
    return job.textData();
}

} // namespace zanvo
