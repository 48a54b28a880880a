#pragma once

#include "exchange/import/Import.h"
#include "platform/StringTable.h"

class QWidget;

namespace zanvo {

// The confirming button of the import option dialogs and of the video import wizard.
ZANVO_TEXT(IDS_IMPORT_BUTTON, 1854, "Import");

// The options dialogs that the importers ask.
ImportDialogs MakeImportDialogs();
// Asks for one or several files of the type, imports each and says which could not be read.
void ImportFilesWithDialog(CDocObj& movie, ImportType type, bool toLibrary);
// Asks for a video file and for the FLV file to write, and converts it.
void ConvertVideoToFlv(CDocObj& movie);
// Imports each file by its extension from the same place, and selects what they became.
bool ImportFilesByType(CDocObj& movie, const QStringList& paths);

} // namespace zanvo
