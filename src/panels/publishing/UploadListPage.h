#pragma once

#include "model/movie/MovieSettings.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace zanvo {

// The movie's extra upload files as an XML list: <ftpfiles><ftpfile file="..." type="0"/></ftpfiles>.
// Reading takes UTF-16 and UTF-8 with their marks and 8-bit text in the system's code page otherwise; nothing for
// bytes that are no such list.
std::optional<std::vector<UploadEntry>> ReadUploadList(const QByteArray& bytes);
// Entries with an empty path are left out; `utf8` writes UTF-8 after its mark, else the system's code page.
QByteArray WriteUploadList(const std::vector<UploadEntry>& entries, bool utf8);
// An entry whose path is listed changes that row's type; others are appended. True when anything changed.
bool MergeUploadList(std::vector<UploadEntry>& list, const std::vector<UploadEntry>& imported);

} // namespace zanvo
