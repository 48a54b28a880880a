#pragma once

#include <QString>

namespace zanvo {

class CDocObj;

// Writes the movie as its export settings say. After a failure, which has been reported, the old file is untouched.
bool ExportSwfFile(CDocObj& movie, const QString& path);

// Opens a project file and exports it, by default beside itself. Messages go to the prompts in force, and a question
// counts as declined.
bool ExportSwfUnattended(const QString& moviePath, const QString& outputPath = {});

} // namespace zanvo
