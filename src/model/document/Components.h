#pragma once

#include "platform/FolderScan.h"

#include <memory>

namespace zanvo {

class CDocObj;

// Component movies live in a folder of the user's, the default one or one named in the preferences.
QString GetDefaultComponentsFolder();
// Always ends in a separator.
QString GetComponentsFolder();
// 0 uses the default folder, 1 the named one.
int GetComponentsMode();
void SetComponentsMode(int mode);
QString GetComponentsFolderSetting();
void SetComponentsFolderSetting(const QString& folder);
// The subfolders that hold the video playback control sets and the video players.
QString GetPlaybackControlSetsSubfolder();
QString GetPlayersSubfolder();

// Scans the components folder again and answers what it holds.
const ScannedFolder& ReloadComponentsFileTree();

// The movie of a component file, named after the file; null for a file that is not a movie or cannot be read.
std::unique_ptr<CDocObj> LoadComponentMovie(const QString& path);

} // namespace zanvo
