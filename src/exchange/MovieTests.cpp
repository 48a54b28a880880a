/*
 * Names and writes the SWF or HTML page used to test a movie, then looks for a player program to
 * open the SWF. WriteTestMovie and WriteTestPage put their output in the folder from GetTestFolder
 * under the name from MovieFileBaseName, so a later test of a movie with the same name uses the
 * same path. StartTestPlayer works from a path and a version alone, and walks the candidates of
 * FindTestPlayers until one starts.
 */
#include "exchange/MovieTests.h"

#include "exchange/SwfExport.h"
#include "model/DocObj.h"
#include "model/document/Templates.h"
#include "model/document/ZanvoDoc.h"
#include "platform/FileSpec.h"
#include "platform/Options.h"
#include "platform/Programs.h"
#include "platform/StringTable.h"

#include <QDir>
#include <QFileInfo>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PLAYER_NOT_STARTED, 0, "Unable to open\n\n%1\n\n%2");
ZANVO_TEXT(IDS_NO_PLAYER_PROGRAM, 0, "There is no player program beside Zanvo Studio.");

constexpr QLatin1String kPlayerPrefix("Zanvopl");
constexpr QLatin1String kPlayerName("Zanvopla");

QString ProgramFolder(const QString& programFolder)
{
    return WithTrailingSeparator(programFolder.isEmpty() ? CFileSpec(CFileSpec::Location::ProgramFolder).GetPath()
                                                         : programFolder);
}

} // namespace

QString MovieFileBaseName(const CDocObj& movie)
{
    QString name = movie.HasName() ? movie.GetName() : IDS_UNTITLED_MOVIE();
    // The extension goes before the name is made file-safe, and the emptiness test comes last, so
    // a name that consists of the extension alone still becomes the untitled name.
    if (name.endsWith(kMovieExtension, Qt::CaseInsensitive))
        name.chop(kMovieExtension.size());
    name = MakeFileNameSafe(name);
    return name.isEmpty() ? IDS_UNTITLED_MOVIE() : name;
}

QString GetTestFolder()
{
    return GetFolderOption(FolderKind::Working);
}

TestMovie WriteTestMovie(CDocObj& movie)
{
    const QString folder = GetTestFolder();
    TestMovie test{folder + MovieFileBaseName(movie) + u".swf"_qs};
    // A non-empty base folder also makes WriteSwfFile skip its own check that the target folder
    // exists.
    test.size = WriteSwfFile(movie, test.path, {.baseFolder = folder, .useMovieClipOffset = false});
    return test;
}

HtmlExportResult WriteTestPage(CDocObj& movie)
{
    const QString folder = GetTestFolder();
    return ExportHtml(
        movie, {.pagePath = folder + MovieFileBaseName(movie) + u".html"_qs, .baseFolder = folder, .isTest = true});
}

QStringList ListPlayerPrograms(const QString& programFolder)
{
    const QDir folder(ProgramFolder(programFolder));
    QStringList names;
    for (const QFileInfo& file : folder.entryInfoList({kPlayerPrefix + u'*'}, QDir::Files | QDir::Executable)) {
        if (!file.fileName().isEmpty())
            names.append(file.fileName());
    }
    return names;
}

QStringList FindTestPlayers(int swfVersion, const QString& programFolder)
{
    const QString folder = ProgramFolder(programFolder);
    QStringList players;
    // Only the file name of the custom player is used, so a stored "/other/Zanvopl_x" is looked
    // for in the program folder.
    if (const QString custom = GetOptionCustomPlayer(); !custom.isEmpty())
        players.append(folder + QFileInfo(custom).fileName());
    // For version 8 this gives "Zanvopla_8", then plain "Zanvopla" as the fallback; the list is
    // therefore never empty.
    players.append(folder + kPlayerName + u'_' + QString::number(swfVersion));
    players.append(folder + kPlayerName);
    return players;
}

FileStatus StartTestPlayer(const QString& swfPath, int swfVersion, const QString& programFolder)
{
    const QString workingFolder = QFileInfo(swfPath).absolutePath();
    // This reason stands when none of the candidate files exists.
    QString reason = IDS_NO_PLAYER_PROGRAM;
    QString last;
    for (const QString& player : FindTestPlayers(swfVersion, programFolder)) {
        last = player;
        QString error;
        if (QFileInfo(player).isExecutable() && StartDetachedProgram({player, {swfPath}, workingFolder}, error))
            return {};
        if (QFileInfo::exists(player))
            reason = error;
    }
    return {IDS_PLAYER_NOT_STARTED(last, reason)};
}

} // namespace zanvo
