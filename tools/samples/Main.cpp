/*
 * Builds each sample movie in turn and saves it as a project file in the folder named on the
 * command line. The first failure to save ends the run with status 1; samples saved before it
 * stay.
 */
#include "SampleKit.h"

#include "model/storage/ProjectFile.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace zanvo;
    using namespace zanvo::samples;
    constexpr struct {
        const char* file;
        void (*build)(CDocObj&);
    } kSamples[] = {
        {"Bouncing Balls.zvo", BuildBouncingBalls},
        {"Evening Sail.zvo", BuildEveningSail},
        {"Orbits.zvo", BuildOrbits},
    };

    // New objects take defaults from the settings, and the builder's own must neither count nor change.
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", settings.path().toLocal8Bit());
    // Qt chooses its platform plugin while QGuiApplication is constructed, so this must be set
    // first. The offscreen one needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    const QString folder = QCoreApplication::arguments().value(1);
    // A leading dash is refused so that an option such as --help doesn't become a folder.
    if (folder.isEmpty() || folder.startsWith(u'-') || !QDir().mkpath(folder)) {
        std::fputs("usage: make_samples FOLDER\n", stderr);
        return 1;
    }
    for (const auto& sample : kSamples) {
        // A new document for each sample keeps library symbols and settings from carrying over.
        CDocObj movie;
        sample.build(movie);
        for (CZanvoObj* list :
             {static_cast<CZanvoObj*>(movie.GetCurrentScene()), static_cast<CZanvoObj*>(&movie.GetLibrary())}) {
            for (CZanvoObj* object : list->ChildrenOf())
                object->SetExpandedRecursive(false, true);
        }
        SelectObject(movie, nullptr);
        if (const ProjectFileResult saved = SaveProjectFile(movie, QDir(folder).filePath(sample.file)); !saved) {
            std::fprintf(stderr, "make_samples: %s\n", qUtf8Printable(saved.error));
            return 1;
        }
    }
    return 0;
}
