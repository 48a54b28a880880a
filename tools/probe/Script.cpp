/*
 * Compiles a script file as the script of the only scene in a new movie, then plays the result
 * through PlayMovie, which prints its traces. A script with errors is reported and never played.
 */
#include "Commands.h"

#include "model/DocObj.h"
#include "model/output/MovieBuilds.h"
#include "model/symbol/SceneObj.h"
#include "platform/Files.h"
#include "platform/TextFile.h"
#include "script/ScriptErrors.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace zanvo::probe {

int Script(const QStringList& arguments)
{
    constexpr int kOldestVersion = 4;
    constexpr int kNewestVersion = 8;
    QCommandLineParser parser;
    parser.addOptions({{"swf", {}, "VERSION", "6"}, {"frames", {}, "N", "3"}, {"out", {}, "MOVIE"}});
    // The result is kept so that bad options, versions and frame counts share one usage message; a
    // version that is no number reads as 0 and fails the range test.
    const bool parsed = parser.parse(arguments) && parser.positionalArguments().size() == 1;
    const int version = parser.value("swf").toInt();
    const int frames = parser.value("frames").toInt();
    if (!parsed || frames < 1 || version < kOldestVersion || version > kNewestVersion)
        return Fail("usage: probe script FILE [--swf VERSION] [--frames N] [--out MOVIE.swf]");

    const QString path = parser.positionalArguments().first();
    QByteArray file;
    if (const FileStatus read = ReadWholeFile(path, file); !read)
        return Fail(read.error.simplified());

    CDocObj movie;
    SwfExportSettings settings = movie.GetSwfSettings();
    // These edits are made on a copy and count only once set back, which must come before
    // MakeExportOptions reads the movie.
    settings.version = version;
    settings.includeTracing = true;
    movie.SetSwfSettings(settings);
    movie.AddFirstScene()->SetScriptText(DecodeTextFile(file));

    const TemporaryFolder scratch;
    SwfExportOptions options = MakeExportOptions(movie);
    options.outputPath = parser.isSet("out") ? parser.value("out") : scratch.FilePath("script.swf");
    // Taken before CSwf builds the movie, so that only errors reported during this build make the
    // two counts differ.
    const int errorsBefore = CountReportedScriptErrors();
    CSwf swf(movie, options);
    if (!swf.IsMovieReady() || CountReportedScriptErrors() != errorsBefore)
        return Fail(path + " does not compile");
    return PlayMovie(swf.GetMovieBytes(), QFileInfo(path).absolutePath(), frames);
}

} // namespace zanvo::probe
