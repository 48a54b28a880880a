#include "producer/support/FileHelpers.h"

#include "platform/Archive.h"
#include "platform/FileSpec.h"
#include "platform/Files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace zanvo {

namespace {

constexpr QStringView kSafeFileNameCharacters = u"$%'-_@~`!(){}";
constexpr QStringView kWorkspaceFolderName = u"ReelsmithWorkspace";
constexpr QStringView kTraceFileName = u"ReelsmithTrace.txt";
constexpr int kShortestDeletableFolder = 4;

// The library's own folders and switch, which live as long as it is loaded.
struct LibraryFolders {
    bool traceEnabled = false;
    QString workspaceFolder;
};

LibraryFolders& Folders()
{
    static LibraryFolders folders;
    return folders;
}

qsizetype LastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

// The last dot, unless it is the first character.
qsizetype ExtensionDot(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > 0 ? dot : -1;
}

QString JoinPath(const QString& folder, QStringView name)
{
    return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder + name.toString() : folder + u'/' + name.toString();
}

bool MakeFolder(const QString& path, QFileDevice::Permissions permissions = {})
{
    if (FolderExists(path))
        return true;
    if (!QDir().mkdir(path))
        return false;
    if (permissions)
        QFile::setPermissions(path, permissions);
    return true;
}

} // namespace

QString ZeroPadNumber(int value, int width)
{
    QString text = QString::number(value);
    if (text.size() < width)
        text.prepend(QString(width - text.size(), u'0'));
    return text;
}

void AppendLittleEndian(QByteArray& bytes, uint32_t value, int size)
{
    for (int index = 0; index < size; ++index)
        bytes.append(char(value >> (8 * index) & 0xFF));
}

uint32_t ReadLittleEndian(const char* bytes, int size)
{
    uint32_t value = 0;
    for (int index = size - 1; index >= 0; --index)
        value = value << 8 | uint8_t(bytes[index]);
    return value;
}

uint32_t SwapRedBlue(uint32_t colour)
{
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

QString GetFileNamePart(const QString& path)
{
    return path.mid(LastSeparator(path) + 1);
}

QString GetFolderPart(const QString& path)
{
    const qsizetype separator = LastSeparator(path);
    return separator >= 0 ? path.left(separator) : path;
}

QString RemoveExtension(const QString& path)
{
    const qsizetype dot = ExtensionDot(path);
    return dot >= 0 ? path.left(dot) : path;
}

QString GetExtension(const QString& path)
{
    const qsizetype dot = ExtensionDot(path);
    return dot >= 0 ? path.mid(dot + 1) : QString();
}

QString MakeUniqueFileName(const QString& path)
{
    const QString stem = RemoveExtension(path);
    const QString extension = GetExtension(path);
    for (int number = 0;; ++number) {
        const QString candidate = stem + QString::number(number) + u'.' + extension;
        if (!FileExists(candidate))
            return candidate;
    }
}

QString MakeSafeFileName(const QString& text)
{
    QString safe = text.trimmed();
    for (QChar& character : safe) {
        if (!character.isLetterOrNumber() && !kSafeFileNameCharacters.contains(character))
            character = u'_';
    }
    return safe.toLower();
}

bool FileExists(const QString& path)
{
    if (path.isEmpty() || path.contains(u'?') || path.contains(u'*'))
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool FolderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool CopyFileChecked(const QString& source, const QString& target)
{
    // In blocks, so that copying the sound of a long movie takes no more memory than that of a short one.
    constexpr qint64 kBlockSize = 64 * 1024;
    QFile input(source);
    AtomicFile output;
    if (QFileInfo(source).isFile() && input.open(QIODevice::ReadOnly | QIODevice::Unbuffered) && output.Open(target)) {
        QByteArray block(kBlockSize, Qt::Uninitialized);
        qint64 count = 0;
        while ((count = input.read(block.data(), kBlockSize)) > 0 && WriteBytes(output.Device(), block.data(), count)) {
        }
        if (count == 0)
            static_cast<void>(output.Commit());
    }
    return FileExists(target);
}

bool ExtractResourceToFile(int resourceId, QStringView resourceType, const QString& targetPath)
{
    // A resource's file is named by its number, with the extension of its format.
    QDirIterator entries(u":/reelsmith/"_qs + resourceType.toString().toLower(),
                         {QString::number(resourceId) + u".*"_qs});
    if (!entries.hasNext())
        return false;
    QFile resource(entries.next());
    return resource.open(QIODevice::ReadOnly) && WriteFileAtomically(targetPath, resource.readAll());
}

bool ListFolderEntries(const QString& folder, bool recurse, QStringList& list, QStringView filter, bool listFolders)
{
    if (!FolderExists(folder))
        return false;
    const bool everyFile = filter.isEmpty() || filter == u"*.*" || filter == u"*";
    const QStringView filterEnd = filter.right(3);
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        const QString path = entry.filePath();
        if (path.isEmpty())
            continue;
        if (entry.isDir()) {
            if (listFolders)
                list.append(path);
            else if (recurse && !entry.isSymLink())
                ListFolderEntries(path, recurse, list, filter, false);
        } else if (entry.exists()) {
            if (everyFile || GetExtension(path).compare(filterEnd, Qt::CaseInsensitive) == 0)
                list.append(path);
        }
    }
    return true;
}

qint64 GetFolderSize(const QString& folder)
{
    QStringList entries;
    ListFolderEntries(folder, true, entries, u"*.*", true);
    qint64 size = 0;
    for (const QString& entry : entries) {
        if (FileExists(entry))
            size += GetFileSizeOfPath(entry);
    }
    return size;
}

bool DeleteFolderTree(const QString& folder)
{
    if (folder.size() < kShortestDeletableFolder || QDir(folder).isRoot() || !FolderExists(folder))
        return false;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        if (entry.isDir() && !entry.isSymLink()) {
            DeleteFolderTree(entry.filePath());
            QDir().rmdir(entry.filePath());
        } else {
            QFile::remove(entry.filePath());
        }
    }
    return true;
}

QString GetDocumentsFolder()
{
    QString folder = CFileSpec(CFileSpec::Location::DocumentsFolder).GetFolder();
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

QString GetWorkspaceFolder()
{
    LibraryFolders& folders = Folders();
    if (!folders.workspaceFolder.isEmpty() && FolderExists(folders.workspaceFolder))
        return folders.workspaceFolder;
    // A new one goes into the documents folder as it is now.
    const QString base = GetDocumentsFolder();
    if (base.isEmpty() || !MakeFolder(base))
        return {};
    const QString workspace = JoinPath(base, kWorkspaceFolderName);
    if (!MakeFolder(workspace))
        return {};
    // Only this user may look at what a run leaves there.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = JoinPath(workspace, u"Temp-%1"_qs.arg(QRandomGenerator::global()->bounded(1 << 30)));
        if (!QFileInfo::exists(candidate) &&
            MakeFolder(candidate, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return folders.workspaceFolder = candidate;
    }
    return {};
}

void SerializeEmbeddedFile(CArchive& ar, QString& path, const QString& folder)
{
    if (ar.IsStoring()) {
        QByteArray bytes;
        if (FileExists(path) && !ReadWholeFile(path, bytes))
            bytes.clear();
        ar.WriteByteArray(bytes);
        return;
    }
    QString target = JoinPath(folder, GetFileNamePart(path));
    if (FileExists(target))
        target = MakeUniqueFileName(target);
    const QByteArray bytes = ar.ReadByteArray();
    if (!bytes.isEmpty() && WriteFileAtomically(target, bytes))
        path = target;
}

void SetTraceEnabled(bool enabled)
{
    Folders().traceEnabled = enabled;
}

bool IsTraceEnabled()
{
    return Folders().traceEnabled;
}

QString GetTraceFilePath()
{
    return JoinPath(GetDocumentsFolder(), kTraceFileName);
}

void TraceLog(const QString& text)
{
    if (!IsTraceEnabled())
        return;
    QFile file(GetTraceFilePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(text.toLocal8Bit() + "\r\n");
}

void DeleteTraceFile()
{
    QFile::remove(GetTraceFilePath());
}

} // namespace zanvo
