/*
 * Takes paths apart, finds the standard folders and turns paths stored in documents into ones that
 * open on this system. Paths are first brought to "/" by ToLocalPath, and the splitting and the
 * drive test rely on that. Folders carry their trailing "/", so that joining is plain
 * concatenation. ResolveStoredPath also searches the disk for names spelled in another case.
 */
#include "platform/FileSpec.h"

#include "platform/Product.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace zanvo {
namespace {

// Expects "/" as separator: "C:/a" has a drive, while "C:" and "C:a" do not.
bool HasDrive(const QString& path)
{
    return path.size() >= 3 && path[0].unicode() < 0x80 && path[0].isLetter() && path[1] == u':' && path[2] == u'/';
}

QString StandardFolder(QStandardPaths::StandardLocation location)
{
    return WithTrailingSeparator(QStandardPaths::writableLocation(location));
}

// Opening the file creates it and reserves its name. With automatic removal off it outlives this
// function, so deleting it is left to the caller. The result is empty when it cannot be created.
QString CreateTemporaryFile(const QString& prefix)
{
    const QString start = prefix.isEmpty() ? QStringLiteral("~") : MakeFileNameSafe(prefix);
    QTemporaryFile file(QDir::temp().filePath(start + QLatin1String("XXXXXX.tmp")));
    file.setAutoRemove(false);
    return file.open() ? file.fileName() : QString();
}

QString PathOf(CFileSpec::Location location, const QString& prefix)
{
    using enum CFileSpec::Location;
    switch (location) {
    case ProgramFile: return QCoreApplication::applicationFilePath();
    case ProgramFolder: return WithTrailingSeparator(QCoreApplication::applicationDirPath());
    case UserDataFolder:
        return StandardFolder(QStandardPaths::GenericDataLocation) + kCompanyKey + u'/' + kProfileName + u'/';
    case DocumentsFolder: return StandardFolder(QStandardPaths::DocumentsLocation);
    case DesktopFolder: return StandardFolder(QStandardPaths::DesktopLocation);
    case TemporaryFolder: return WithTrailingSeparator(QDir::tempPath());
    case TemporaryFile: return CreateTemporaryFile(prefix);
    }
    return {};
}

// An exact match wins over one that differs in case. Without a match the name comes back as given,
// so that the caller can still build a path from it.
QString FindIgnoringCase(const QDir& folder, const QString& name)
{
    if (folder.exists(name))
        return name;
    for (const QString& entry : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

} // namespace

CFileSpec::CFileSpec(const QString& folder, const QString& name, const QString& extension)
{
    SetPath(WithTrailingSeparator(folder) + name + extension);
}

// "C:\docs\a.b.zvo" becomes drive "C:", folder "/docs/", name "a.b" and extension ".zvo". The
// drive is cut from the folder part, which is long enough because HasDrive requires the "/" behind
// the colon.
void CFileSpec::SetPath(const QString& path)
{
    const QString local = ToLocalPath(path);
    m_drive = local.first(HasDrive(local) ? 2 : 0);
    m_folder = local.first(local.lastIndexOf(u'/') + 1).sliced(m_drive.size());
    SetFileName(local);
}

void CFileSpec::SetLocation(Location location, const QString& prefix)
{
    SetPath(PathOf(location, prefix));
}

// Keeps drive and folder and ignores any folder in the argument. The last dot starts the
// extension, so ".profile" has an empty name and is all extension.
void CFileSpec::SetFileName(const QString& fileName)
{
    const QString name = ToLocalPath(fileName).section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    m_name = dot < 0 ? name : name.first(dot);
    m_extension = name.sliced(m_name.size());
}

void CFileSpec::SetExtension(const QString& extension)
{
    m_extension = extension.isEmpty() || extension.startsWith(u'.') ? extension : u'.' + extension;
}

// May give 0 for two paths that operator== holds different, such as "A.zvo" and "a.zvo", because
// that one compares case exactly.
int CFileSpec::Compare(const CFileSpec& other) const
{
    for (const auto part : {&CFileSpec::m_drive, &CFileSpec::m_folder, &CFileSpec::m_name, &CFileSpec::m_extension}) {
        if (const int order = (this->*part).compare(other.*part, Qt::CaseInsensitive))
            return order;
    }
    return 0;
}

bool CFileSpec::Exists() const
{
    return QFileInfo::exists(GetPath());
}

QString ToLocalPath(const QString& storedPath)
{
    return QString(storedPath).replace(u'\\', u'/');
}

QString WithTrailingSeparator(const QString& folder)
{
    const QString local = ToLocalPath(folder);
    // An empty folder must not gain a "/", or a relative name joined to it would land in the root
    // folder.
    return local.isEmpty() || local.endsWith(u'/') ? local : local + u'/';
}

QString ResolveStoredPath(const QString& storedPath, const QString& baseFolder)
{
    const QString local = ToLocalPath(storedPath);
    if (local.isEmpty() || HasDrive(local))
        return local;
    const QString full = QDir::cleanPath(QDir(baseFolder).absoluteFilePath(local));
    if (QFileInfo::exists(full) || !full.startsWith(u'/'))
        return full;
    // Walks down from the root and matches one element at a time against the folder found so far.
    // With "/data/pics/A.png" on disk, "/data/Pics/a.png" resolves to it; elements that match
    // nothing keep their spelling.
    QString found;
    for (const QString& name : full.split(u'/', Qt::SkipEmptyParts))
        found += u'/' + FindIgnoringCase(QDir(found + u'/'), name);
    return found;
}

QString MakeFileNameSafe(const QString& name)
{
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|LOCK|NUL|COM[1-9]|LPT[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString safe = name.trimmed();
    if (safe.contains(device))
        safe.prepend(u'_');
    // Only dots at the start are replaced, which also rules out "." and "..": "..a:b" becomes
    // "__a_b", while "a.b" stays.
    bool isLeading = true;
    for (QChar& character : safe) {
        isLeading = isLeading && character == u'.';
        if (isLeading || character < u' ' || QStringView(u"<>:/|\\\"").contains(character))
            character = u'_';
    }
    return safe;
}

QString UnquotedPath(const QString& path)
{
    if (!path.startsWith(u'"') || QFileInfo::exists(path))
        return path;
    const QString inside = path.mid(1);
    // Cuts at the last quote and drops what follows it. Without a closing quote the index is -1,
    // for which left() returns the whole rest.
    return inside.left(inside.lastIndexOf(u'"'));
}

qint64 GetFileSizeOfPath(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable() ? info.size() : 0;
}

QString ShippedFolder(QStringView name)
{
    const QString programs = QCoreApplication::applicationDirPath();
    const QString beside = programs + u'/' + name.toString() + u'/';
    const QString above = QFileInfo(programs).absolutePath() + u'/' + name.toString() + u'/';
    // For programs in "/app/bin", the folder in "/app/bin/" is preferred to the one in "/app/".
    // When neither exists the first is still the answer, so the result does not prove that the
    // folder is there.
    return QFileInfo::exists(beside) || !QFileInfo::exists(above) ? beside : above;
}

} // namespace zanvo
