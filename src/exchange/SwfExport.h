#pragma once

#include <QString>

#include <memory>

namespace zanvo {

class CDocObj;

// How a file is built beyond the movie's own settings.
struct SwfFileOptions {
    // Where relative names in the movie start; empty: the file's folder.
    QString baseFolder = {};
    bool projector = false;
    // A page or a test shows the movie as it is, whatever the movie-clip offset says.
    bool useMovieClipOffset = true;
};

// Writes the movie as its export settings say. Returns the size of the file, or -1 after a failure that has been
// reported or when the user keeps the symbol editor open; the old file is then untouched.
qint64 WriteSwfFile(CDocObj& movie, const QString& path, const SwfFileOptions& options = {});
bool ExportSwfFile(CDocObj& movie, const QString& path);

// Opens a project file and exports it, by default beside itself. Messages go to the prompts in force, and a question
// counts as declined.
bool ExportSwfUnattended(const QString& moviePath, const QString& outputPath = {});
// Opens a project file for an unattended export; null after a failure that has been reported.
std::unique_ptr<CDocObj> LoadMovieForExport(const QString& moviePath, const QString& outputPath);

} // namespace zanvo
