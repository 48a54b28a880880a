#include "exchange/SwfExport.h"

#include "model/DocObj.h"
#include "model/output/MovieBuilds.h"
#include "model/storage/ProjectFile.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QFileInfo>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_EXPORT_OVER_MOVIE, 0, "'%1' is the movie itself. Choose another name for the exported file.");

} // namespace

bool ExportSwfFile(CDocObj& movie, const QString& path)
{
    SwfExportOptions options = MakeExportOptions(movie);
    options.outputPath = QFileInfo(path).absoluteFilePath();
    if (!CSwf(movie, options).IsMovieReady())
        return false;
    movie.SetExported();
    return true;
}

bool ExportSwfUnattended(const QString& moviePath, const QString& outputPath)
{
    const QFileInfo source(moviePath);
    const QString path = outputPath.isEmpty() ? source.dir().filePath(source.completeBaseName() + ".swf") : outputPath;
    if (source.exists() && QFileInfo(path) == source) {
        ShowError(IDS_EXPORT_OVER_MOVIE(path));
        return false;
    }

    CDocObj movie;
    movie.GetActivity().showProgress = false;
    if (const ProjectFileResult loaded = LoadProjectFile(movie, moviePath); !loaded) {
        ShowError(loaded.error);
        return false;
    }
    return ExportSwfFile(movie, path);
}

} // namespace zanvo
