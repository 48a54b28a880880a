/*
 * Works out where component movies are kept, lists the movie files there and loads one of them.
 * The main folder and its two subfolders have a mode setting and a name setting, and these are
 * asked for whenever a path is built, so no folder is remembered here. The scan result lives in
 * one static tree that a reload overwrites.
 */
#include "model/document/Components.h"

#include "model/DocObj.h"
#include "model/document/Templates.h"
#include "model/storage/ProjectFile.h"
#include "platform/FileSpec.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <QFileInfo>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_COMPONENTS_FOLDER_NAME, 8006, "components");
ZANVO_TEXT(IDS_PLAYBACK_CONTROL_SETS, 7105, "Video Playback Control Sets");
ZANVO_TEXT(IDS_VIDEO_PLAYERS, 7106, "Video Players");

constexpr Option<int> kComponentsMode{u"Options", u"ComponentsMode", 0};
constexpr Option<QString> kComponentsFolder{u"Options", u"ComponentsFolder"};
constexpr Option<int> kPlaybackSetsMode{u"Options", u"PBComponentsMode", 0};
constexpr Option<QString> kPlaybackSetsFolder{u"Options", u"ComponentsPBSF"};
constexpr Option<int> kPlayersMode{u"Options", u"PCComponentsMode", 0};
constexpr Option<QString> kPlayersFolder{u"Options", u"ComponentsPCSF"};

enum FolderMode { kDefaultFolder, kNamedFolder };

// An empty name falls back to the standard one, but a mode other than 0 or 1 gives an empty
// string, so callers have to expect one.
QString Subfolder(const Option<int>& mode, const Option<QString>& named, const ResString& standard)
{
    switch (mode.Get()) {
    case kDefaultFolder: return standard.Text();
    case kNamedFolder: return named.Get().isEmpty() ? standard.Text() : named.Get();
    default: return {};
    }
}

ScannedFolder& FileTree()
{
    static ScannedFolder tree;
    return tree;
}

} // namespace

QString GetDefaultComponentsFolder()
{
    return CFileSpec(CFileSpec::Location::UserDataFolder).GetFolder() + IDS_COMPONENTS_FOLDER_NAME.Text() + u'/';
}

QString GetComponentsFolder()
{
    const int mode = GetComponentsMode();
    const QString folder = mode == kNamedFolder ? GetComponentsFolderSetting() : QString();
    if (mode != kNamedFolder || folder.isEmpty())
        return GetDefaultComponentsFolder();
    return WithTrailingSeparator(ToLocalPath(folder));
}

int GetComponentsMode()
{
    return kComponentsMode.Get();
}

void SetComponentsMode(int mode)
{
    kComponentsMode.Set(mode);
}

QString GetComponentsFolderSetting()
{
    const QString folder = kComponentsFolder.Get();
    return folder.isEmpty() ? GetDefaultComponentsFolder() : folder;
}

void SetComponentsFolderSetting(const QString& folder)
{
    kComponentsFolder.Set(folder);
}

QString GetPlaybackControlSetsSubfolder()
{
    return Subfolder(kPlaybackSetsMode, kPlaybackSetsFolder, IDS_PLAYBACK_CONTROL_SETS);
}

QString GetPlayersSubfolder()
{
    return Subfolder(kPlayersMode, kPlayersFolder, IDS_VIDEO_PLAYERS);
}

const ScannedFolder& ReloadComponentsFileTree()
{
    // The reference is to the shared tree, so a later reload also changes what an earlier caller
    // still holds.
    return FileTree() = ScanFolder(GetComponentsFolder(), kMovieExtension);
}

std::unique_ptr<CDocObj> LoadComponentMovie(const QString& path)
{
    const QFileInfo file(path);
    // QFileInfo::suffix has no dot, so mid(1) cuts it from ".zvo"; "Intro.ZVO" passes because case
    // is ignored.
    if (path.isEmpty() || file.suffix().compare(kMovieExtension.mid(1), Qt::CaseInsensitive) != 0)
        return nullptr;
    auto movie = std::make_unique<CDocObj>();
    if (LoadProjectFile(*movie, path).status != ProjectFileResult::Status::Done)
        return nullptr;
    // Only the last suffix is cut: "a.b.zvo" gives the name "a.b".
    movie->SetName(file.completeBaseName());
    return movie;
}

} // namespace zanvo
