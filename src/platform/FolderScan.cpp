/*
 * Walks a folder tree depth first and returns it as nested values, keeping at each level the files
 * that have the extension.
 */
#include "platform/FolderScan.h"

#include <QDir>
#include <QStringList>

namespace zanvo {
namespace {

// `ancestors` holds real paths, so that a link back up the tree ends the descent.
ScannedFolder Scan(const QDir& folder, QStringView extension, QStringList ancestors)
{
    ScannedFolder scanned{CFileSpec(WithTrailingSeparator(folder.path())), folder.dirName(), {}, {}};
    // Each call has its own copy of this list, so a folder reached through two separate branches
    // is scanned in both.
    ancestors.append(folder.canonicalPath());
    const QDir::Filters entries = QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot;
    for (const QFileInfo& entry : folder.entryInfoList(entries, QDir::Name | QDir::IgnoreCase)) {
        if (!entry.isDir()) {
            if (CFileSpec file(entry.filePath()); file.HasExtension(extension))
                scanned.files.push_back(std::move(file));
        } else if (!ancestors.contains(entry.canonicalFilePath())) {
            scanned.subfolders.push_back(Scan(QDir(entry.filePath()), extension, ancestors));
        }
    }
    return scanned;
}

} // namespace

ScannedFolder ScanFolder(const QString& folder, QStringView extension)
{
    // QDir takes an empty path for the current directory, which would be scanned instead.
    if (folder.isEmpty())
        return {};
    return Scan(QDir(QDir::cleanPath(ToLocalPath(folder))), extension, {});
}

} // namespace zanvo
