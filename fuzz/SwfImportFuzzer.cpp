/*
 * Takes the input through a whole import: the report reads the tags from the archive, the builder
 * turns the timeline it gathered into frames, and a new scene receives them.
 */
#include "exchange/import/SwfObjects.h"
#include "model/DocObj.h"
#include "model/structure/ImportedFrame.h"
#include "model/symbol/SceneObj.h"
#include "swf/reader/ImportReport.h"
#include "swf/reader/SwfArchive.h"

#include <QGuiApplication>

// Reads a movie for import and builds every object of its timeline, with scripts turned back into text.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt picks its platform while the application is constructed, so this must be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication fontsNeedOne(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    zanvo::CDocObj movie;
    zanvo::CImportReport report(&movie);
    zanvo::CSwfArchive archive(file, &movie, QStringLiteral("fuzz.swf"));
    report.ReadSwfTags(archive);
    // The builder is made from the report's characters and version, so it has to come after the
    // tags are read.
    zanvo::SwfObjectBuilder builder(report.GetCharacterMap(), report.GetVersion(), {true, false});
    zanvo::CSceneObj* scene = movie.AddFirstScene();
    scene->AddFramesFromImport(builder.MakeFrames(report.GetTimeline(), false), false);
    return 0;
}
