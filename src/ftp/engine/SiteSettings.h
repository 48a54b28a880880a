#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zanvo {

// One site's connection settings, copied by value between the engine, the dialogs and the workers.
struct CFtpSiteSettings {
    // What Compare reports.
    enum Difference : int {
        kHost = 1,
        kUser = 2,
        kPassword = 4,
        kPassive = 8,
        kAnonymous = 16,
        kPort = 32,
        kUploadFolder = 64,
    };

    QString host; // may carry a leading "ftp://"
    QString user;
    QString password;
    QString uploadFolder = QStringLiteral("\\");
    int32_t port = 21;
    uint8_t anonymous = 0;
    uint8_t passive = 1;
    int32_t maxConcurrent = 3;

    // Reads the stored site `name` (the sites section itself when empty); a value that is missing or too long
    // leaves its field as it is. False for a name that cannot be a site.
    bool Load(const QString& name);
    // Stores the site; without `savePassword` a stored password is forgotten. False for a bad name, or when the
    // settings could not be written.
    bool Save(const QString& name, bool savePassword) const;
    int Compare(const CFtpSiteSettings& other) const;
};

// A use of the settings by the library. They are those of the process that it is loaded into, wherever they are kept
// now, and what the use changed is written when it ends: the library stays loaded until the process exits, long after
// the program has closed its own settings.
class CSettingsUse {
public:
    CSettingsUse();
    ~CSettingsUse();
    CSettingsUse(const CSettingsUse&) = delete;
    CSettingsUse& operator=(const CSettingsUse&) = delete;
};

// A site name becomes a section of the settings, so it may hold no separator, line break or other control
// character, and must not be empty.
bool IsValidSiteName(const QString& name);

QString SettingsKey();
QString SitesKey();

// The stored site names.
QStringList ListSites();
void DeleteSite(const QString& name);
void WriteLastSite(const QString& name);
QString ReadLastSite();
// The extensions uploaded as ASCII as ";txt;htm;...;", in lower case; writes the default list back when none is
// stored.
QString LoadAsciiExtensions();
// The upload log's threshold; 0 writes nothing.
int LoadDebugLevel();
void WriteLastFolder(const QString& folder);

// Saved passwords never reach the settings file. They are kept for the site until the program exits.
void StoreSitePassword(const QString& name, const QString& password);
void ForgetSitePassword(const QString& name);
QString LoadSitePassword(const QString& name, bool* found = nullptr);

} // namespace zanvo
