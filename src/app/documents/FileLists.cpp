/*
 * Keeps the list of recent files in the profile, finds the sample movies shipped with the program,
 * and turns both into menu items. An item's id is the first id of its range plus the position of
 * its file, so a command finds its file again by reading the same list in the same order.
 */
#include "app/documents/FileLists.h"

#include "model/document/Templates.h"
#include "platform/FileSpec.h"
#include "platform/FolderScan.h"
#include "platform/Options.h"
#include "stage/commands/FileCommandIds.h"

#include <QFileInfo>

namespace zanvo {

namespace {

constexpr QStringView kRecentSection = u"Recent File List";
constexpr int kRecentCount = ID_FILE_LAST_RECENT - ID_FILE_FIRST_RECENT + 1;
constexpr int kLongestRecentName = 70;

QString RecentEntry(int index)
{
    return u"File%1"_qs.arg(index + 1);
}

void WriteRecentFiles(const QStringList& paths)
{
    // Without this a shorter list would leave old entries behind: after four files shrink to
    // three, File4 would be read again.
    DeleteProfileSection(kRecentSection);
    for (int index = 0; index < std::min<qsizetype>(paths.size(), kRecentCount); ++index)
        WriteProfileString(kRecentSection, RecentEntry(index), paths[index]);
}

QString RecentDisplayName(const QString& path)
{
    const QFileInfo file(path);
    if (file.absolutePath() + u'/' == GetFolderOption(FolderKind::Movie))
        return file.fileName();
    // The file name itself is never cut: a path of 100 characters with a short name becomes an
    // ellipsis and its last 70.
    const qsizetype kept = std::max<qsizetype>(kLongestRecentName, file.fileName().size());
    return path.size() > kept ? u'…' + path.right(kept) : path;
}

MenuItems ListSamples(const ScannedFolder& folder, QStringList& paths)
{
    MenuItems items;
    for (const ScannedFolder& subfolder : folder.subfolders) {
        if (MenuItems inner = ListSamples(subfolder, paths); !inner.empty())
            items.push_back(FileTreeSubmenu(MenuText(subfolder.name), std::move(inner)));
    }
    for (const CFileSpec& file : folder.files) {
        // The whole recursion shares paths, so ids run on across folders: if the subfolders held
        // three samples in all, the next file gets ID_FIRST_SAMPLE + 3.
        const CommandId id = ID_FIRST_SAMPLE + static_cast<int>(paths.size());
        if (id > ID_LAST_SAMPLE)
            break;
        items.emplace_back(id, MenuText(QFileInfo(file.GetPath()).completeBaseName()));
        paths.append(file.GetPath());
    }
    return items;
}

} // namespace

QString MenuText(QString name)
{
    return name.replace(u'&', u"&&"_qs);
}

QStringList GetRecentFiles()
{
    QStringList paths;
    for (int index = 0; index < kRecentCount; ++index)
        paths.append(GetProfileString(kRecentSection, RecentEntry(index)));
    paths.removeAll(QString());
    return paths;
}

void AddRecentFile(const QString& path)
{
    QStringList paths = GetRecentFiles();
    // A path already listed moves to the front instead of appearing twice; in a full list a new
    // one pushes out the last.
    paths.removeAll(path);
    paths.prepend(path);
    WriteRecentFiles(paths);
}

void RemoveRecentFile(const QString& path)
{
    if (QStringList paths = GetRecentFiles(); paths.removeAll(path) > 0)
        WriteRecentFiles(paths);
}

MenuItems RecentFileItems()
{
    MenuItems items;
    for (const QString& path : GetRecentFiles()) {
        const int index = static_cast<int>(items.size());
        items.emplace_back(ID_FILE_FIRST_RECENT + index, u"&%1 "_qs.arg(index + 1) + MenuText(RecentDisplayName(path)));
    }
    return items;
}

QString GetSamplesFolder()
{
    return ShippedFolder(u"samples");
}

QStringList GetSampleFiles()
{
    QStringList paths;
    ListSamples(ScanFolder(GetSamplesFolder(), kMovieExtension), paths);
    return paths;
}

MenuItems SampleItems()
{
    // The paths are not returned, but their growing number is what gives the items their ids.
    QStringList paths;
    return ListSamples(ScanFolder(GetSamplesFolder(), kMovieExtension), paths);
}

} // namespace zanvo
