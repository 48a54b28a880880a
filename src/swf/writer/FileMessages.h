#pragma once

#include "platform/StringTable.h"

namespace zanvo {

// Also said of the files that are written beside a movie, such as its page.
ZANVO_TEXT(IDS_SWF_WRITE_ERROR, 6068, "Error writing file:\n%1\nReason: %2");
ZANVO_TEXT(IDS_TEST_MOVIE_FOLDER_MISSING, 6178,
           "The Test/Load Movie Folder you have specified\n%1\ndoes not exist or is not on a local/network folder."
           "\n\nGo to Edit > Preferences > Player to change the Test/Load Movie Folder");
ZANVO_TEXT(IDS_SWF_WRITE_PROTECTED, 6185,
           "The file '%1' is write-protected.\nYou will not be able to save changes to this file.");

} // namespace zanvo
