#pragma once

#include "platform/FileSpec.h"

#include <QString>

#include <vector>

namespace zanvo {

// A folder's files of one kind and its subfolders, each sorted by name ignoring case.
struct ScannedFolder {
    CFileSpec folder;
    QString name;
    std::vector<ScannedFolder> subfolders;
    std::vector<CFileSpec> files;

    bool IsEmpty() const { return subfolders.empty() && files.empty(); }
};

// `extension` has its dot and ignores case. A missing or unreadable folder is empty.
ScannedFolder ScanFolder(const QString& folder, QStringView extension);

} // namespace zanvo
