#pragma once

#include "exchange/HtmlExport.h"
#include "platform/Files.h"

#include <QStringList>

namespace zanvo {

class CDocObj;

// What a movie is exported as when nobody names the file: its own name without extension, or "Untitled".
QString MovieFileBaseName(const CDocObj& movie);
// Where the tests write their files, as the player preferences say; ends in "/".
QString GetTestFolder();

// The movie's SWF in the test folder; the size is -1 after a failure that has been reported.
struct TestMovie {
    QString path;
    qint64 size = -1;
};
TestMovie WriteTestMovie(CDocObj& movie);
// The test page and its SWF in the test folder.
HtmlExportResult WriteTestPage(CDocObj& movie);

// The player programs beside this one whose names begin "Zanvopl", which the player preferences offer.
QStringList ListPlayerPrograms(const QString& programFolder = {});
// The players to try, in order: the user's own, the one of the movie's version, the general one.
QStringList FindTestPlayers(int swfVersion, const QString& programFolder = {});
// Starts the first player that starts; else says why the last one did not.
FileStatus StartTestPlayer(const QString& swfPath, int swfVersion, const QString& programFolder = {});

} // namespace zanvo
