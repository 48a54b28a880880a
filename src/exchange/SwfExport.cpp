/*
 * Writes a movie to an SWF file and loads the movies for unattended exports. WriteSwfFile does the
 * build for normal exports and tests alike, and ExportSwfFile reduces its size result to success
 * or failure. LoadMovieForExport opens a project, or imports another kind of file into a new
 * movie, and gives the caller ownership; null means that the failure has been shown.
 */
#include "exchange/SwfExport.h"

#include "exchange/import/Import.h"
#include "model/DocObj.h"
#include "model/document/Templates.h"
#include "model/output/MovieBuilds.h"
#include "model/storage/ProjectFile.h"
#include "platform/Prompts.h"
#include "swf/writer/FileMessages.h"

#include <QDir>
#include <QFileInfo>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_EXPORT_OVER_MOVIE, 0, "'%1' is the movie itself. Choose another name for the exported file.");
ZANVO_TEXT(IDS_EXPORT_FOLDER_MISSING, 0, "The folder '%1' does not exist.");

// Clears the exporting flag however the build ends.
class ExportingScope {
public:
    explicit ExportingScope(CDocObj& movie) : m_movie(movie), m_entered(movie.SetExporting(true)) {}
    // Clears the flag only if this scope set it; when SetExporting refused, the state is left as
    // it was found.
    ~ExportingScope()
    {
        if (m_entered)
            m_movie.SetExporting(false);
    }
    Q_DISABLE_COPY_MOVE(ExportingScope)

    bool IsEntered() const { return m_entered; }

private:
    CDocObj& m_movie;
    bool m_entered;
};

} // namespace

qint64 WriteSwfFile(CDocObj& movie, const QString& path, const SwfFileOptions& fileOptions)
{
    // The test folder has a message of its own; a file that is exported goes where its name says.
    if (const QString folder = QFileInfo(path).absolutePath();
        fileOptions.baseFolder.isEmpty() && !QFileInfo(folder).isDir()) {
        ShowError(IDS_SWF_WRITE_ERROR(path, IDS_EXPORT_FOLDER_MISSING(QDir::toNativeSeparators(folder))));
        return -1;
    }
    // Declared before the CSwf, so the flag is still set while the CSwf is destroyed.
    const ExportingScope exporting(movie);
    if (!exporting.IsEntered())
        return -1;
    SwfExportOptions options = MakeExportOptions(movie);
    options.outputPath = QFileInfo(path).absoluteFilePath();
    options.testMovieFolder = fileOptions.baseFolder;
    options.projector = fileOptions.projector;
    if (!fileOptions.useMovieClipOffset)
        options.offset = {};
    CSwf swf(movie, options);
    if (!swf.IsMovieReady())
        return -1;
    // Reached only after a finished build, so a failed one does not mark the movie as exported.
    movie.SetExported();
    return swf.GetWrittenSize();
}

bool ExportSwfFile(CDocObj& movie, const QString& path)
{
    return WriteSwfFile(movie, path) >= 0;
}

std::unique_ptr<CDocObj> LoadMovieForExport(const QString& moviePath, const QString& outputPath)
{
    const QFileInfo source(moviePath);
    // Checked before anything is loaded. QFileInfo compares files rather than spellings, so a
    // relative and an absolute path to the same movie match.
    if (source.exists() && QFileInfo(outputPath) == source) {
        ShowError(IDS_EXPORT_OVER_MOVIE(outputPath));
        return nullptr;
    }
    auto movie = std::make_unique<CDocObj>();
    movie->GetActivity().showProgress = false;
    // A name without a suffix is treated as a project file, not as an import.
    if (!source.suffix().isEmpty() && !source.fileName().endsWith(kMovieExtension, Qt::CaseInsensitive) &&
        !source.fileName().endsWith(kBackupExtension, Qt::CaseInsensitive)) {
        // Another kind of file becomes a new movie of its own, imported as its remembered options say.
        movie->AddFirstScene();
        if (const ImportOutcome imported = ImportFile(*movie, ImportType::Any, false, moviePath);
            !imported.succeeded || imported.cancelled) {
            ShowError(imported.message + u'\n' + moviePath);
            return nullptr;
        }
        return movie;
    }
    if (const ProjectFileResult loaded = LoadProjectFile(*movie, moviePath); !loaded) {
        ShowError(loaded.error);
        return nullptr;
    }
    return movie;
}

bool ExportSwfUnattended(const QString& moviePath, const QString& outputPath)
{
    const QFileInfo source(moviePath);
    // Without an output path the SWF goes beside the source: "/m/intro.png" gives "/m/intro.swf".
    // If the source is itself "/m/intro.swf", the two paths are equal and LoadMovieForExport
    // refuses.
    const QString path = outputPath.isEmpty() ? source.dir().filePath(source.completeBaseName() + ".swf") : outputPath;
    const std::unique_ptr<CDocObj> movie = LoadMovieForExport(moviePath, path);
    return movie && ExportSwfFile(*movie, path);
}

} // namespace zanvo
