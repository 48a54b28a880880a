#include "Targets.h"
#include "exchange/Clipboard.h"
#include "model/editing/SelectionCommands.h"
#include "panels/outline/SceneTree.h"
#include "platform/Compression.h"
#include "platform/FileSpec.h"
#include "stage/workspace/Workspace.h"

#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <zlib.h>

namespace zanvo {
namespace {

constexpr int kDoublings = 9;

// The Orbits sample with everything on its stage copied and pasted, nine times over: 512 times its objects.
bool OpenLargeMovie(CZanvoDoc& document, const QTemporaryDir& folder)
{
    const QString sample = QDir(ShippedFolder(u"samples")).filePath(u"Orbits.zvo"_qs);
    const QString path = folder.filePath(u"Orbits.zvo"_qs);
    if (!QFile::copy(sample, path) || !document.OnOpenDocument(path))
        return false;
    CDocObj& movie = *document.GetDocObj();
    for (int round = 0; round < kDoublings; ++round) {
        SelectAll(movie);
        Paste(movie, *CopySelection(movie));
    }
    return true;
}

// Ctrl+S on a large movie, the outline listing it again as after every save, takes at most twice what zlib alone
// takes to compress the bytes of the file at its usual level.
void SaveLargeMovieAgainstZlib(benchmark::State& state)
{
    state.SetLabel("Orbits pasted into itself nine times (45 MB): save against zlib on its bytes");
    const QTemporaryDir folder;
    Workspace workspace;
    CZanvoDoc document;
    workspace.MakeCurrent();
    workspace.SetActiveDocument(&document);
    if (!OpenLargeMovie(document, folder)) {
        state.SkipWithError("the Orbits sample is missing");
        return;
    }
    CSceneTree outline;
    outline.resize(400, 600);
    outline.show();
    const QString path = document.GetPathName();
    QFile saved(path);
    document.OnSaveDocument(path);
    saved.open(QIODevice::ReadOnly);
    const QByteArray bytes = saved.readAll();
    saved.close();
    CompareInTurns(
        state, [&] { return SecondsOf([&] { benchmark::DoNotOptimize(ZlibCompress(bytes, Z_DEFAULT_COMPRESSION)); }); },
        [&] {
            return SecondsOf([&] {
                document.OnSaveDocument(path);
                outline.RefreshNow();
            });
        },
        kLargeSaveAgainstZlib);
    workspace.SetActiveDocument(nullptr);
}
BENCHMARK(SaveLargeMovieAgainstZlib)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zanvo
