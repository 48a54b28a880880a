#pragma once

#include <QString>

namespace zanvo {

// A path taken apart into drive, folder, name and extension. Backslashes, which stored paths may hold, become "/".
class CFileSpec {
public:
    enum class Location {
        ProgramFile,
        ProgramFolder,
        UserDataFolder, // the user's own templates, effects and components
        DocumentsFolder,
        DesktopFolder,
        TemporaryFolder,
        TemporaryFile // a new empty file with a unique name
    };

    CFileSpec() = default;
    explicit CFileSpec(const QString& path) { SetPath(path); }
    CFileSpec(const QString& folder, const QString& name, const QString& extension = {});
    explicit CFileSpec(Location location, const QString& prefix = {}) { SetLocation(location, prefix); }

    void SetPath(const QString& path);
    void SetLocation(Location location, const QString& prefix = {});
    void SetFileName(const QString& fileName);
    void SetName(const QString& name) { m_name = name; }
    void SetExtension(const QString& extension); // with or without its dot
    void Clear() { *this = {}; }

    QString GetPath() const { return GetFolder() + GetFileName(); }
    QString GetFolder() const { return m_drive + m_folder; } // ends in "/" unless empty
    QString GetFileName() const { return m_name + m_extension; }
    const QString& GetDrive() const { return m_drive; }
    const QString& GetName() const { return m_name; }
    const QString& GetExtension() const { return m_extension; } // with its dot
    bool HasExtension(QStringView extension) const { return extension.compare(m_extension, Qt::CaseInsensitive) == 0; }
    bool IsEmpty() const { return GetPath().isEmpty(); }

    // For sorting; ignores case.
    int Compare(const CFileSpec& other) const;
    bool IsSame(const CFileSpec& other) const { return *this == other; }
    bool operator==(const CFileSpec&) const = default;

    bool Exists() const;

private:
    QString m_drive;
    QString m_folder;
    QString m_name;
    QString m_extension;
};

QString ToLocalPath(const QString& storedPath);
// Empty stays empty.
QString WithTrailingSeparator(const QString& folder);
// The full path of a stored one, which may be relative to `baseFolder` and may spell existing names in another case.
QString ResolveStoredPath(const QString& storedPath, const QString& baseFolder);
// A name that is valid as one path element wherever the file is later copied.
QString MakeFileNameSafe(const QString& name);
// A path that comes in double quotes, as some launchers hand it over, names the file between them; a file whose name
// does begin with a quote keeps it.
QString UnquotedPath(const QString& path);
// 0 when the file cannot be read.
qint64 GetFileSizeOfPath(const QString& path);
// A folder that ships with the programs, ending in "/": beside them once installed, beside the folder of the
// programs in the build tree.
QString ShippedFolder(QStringView name);

} // namespace zanvo
