/*
 * Generates movies in memory for the editor and turns the movie's export settings into writer
 * options. The stage picture is made while a keeping scope is open, which lets unchanged shapes be
 * written from their kept bytes. Once that scope has closed, an optional check generates the same
 * picture afresh and hands the first difference to a callback. The preview movie takes the export
 * settings and overrides the ones that make no sense for playing in the program.
 */
#include "model/output/MovieBuilds.h"

#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "shapes/LiveShape.h"

#include <algorithm>

namespace zanvo {

using namespace Qt::StringLiterals;

// The offset moves the content by half the movie size, up and left, in twips: with 20 twips to the
// pixel, 550 by 400 pixels give (-5500, -4000).
SwfExportOptions MakeExportOptions(const CDocObj& movie)
{
    const SwfExportSettings& settings = movie.GetSwfSettings();
    return {.offset = settings.offsetForMovieClip ? movie.GetMovieSize().Scaled(-kTwipsPerPixel / 2.0) : CDoublePoint(),
            .removeOffStage = settings.removeOffStage,
            .clipToStage = settings.maskOffStage,
            .textAsText = settings.exportTextAsText,
            .compress = settings.compress};
}

namespace {

// No value means that the environment has not been asked yet; an empty function means that the
// check is off.
std::optional<std::function<void(const QString&)>> g_pictureCheck;

// The tests run with the check on: a difference ends the run that found it.
const std::function<void(const QString&)>& PictureCheck()
{
    if (!g_pictureCheck) {
        g_pictureCheck.emplace();
        if (qEnvironmentVariableIsSet("ZANVO_CHECK_STAGE_PICTURE"))
            *g_pictureCheck = [](const QString& difference) { qFatal("%s", qPrintable(difference)); };
    }
    return *g_pictureCheck;
}

// Two makes of one shape share nothing when it is drawn anew for each picture, so the edges are compared too.
bool IsSameDrawnLayer(const LiveLayer& kept, const LiveLayer& fresh)
{
    const auto sameEdge = [](const OutlineEdge& a, const OutlineEdge& b) {
        return a.points == b.points && a.styles == b.styles && a.startsPath == b.startsPath;
    };
    // Layers that share one edge list pass by the pointer test without a walk over the edges.
    return std::ranges::equal(kept.fills, fresh.fills, IsSameFill) &&
           std::ranges::equal(kept.lines, fresh.lines, IsSameLine) &&
           (kept.edges == fresh.edges || std::ranges::equal(*kept.edges, *fresh.edges, sameEdge));
}

// Entries other than shapes are compared by their kind: no kept output holds one.
bool IsSameEntry(const LiveObjects& kept, const LiveObjects& fresh, std::uint32_t index)
{
    if (!kept.IsSameKindAt(index, fresh))
        return false;
    const std::shared_ptr<const LiveShape> keptShape = kept.FindShared<LiveShape>(index);
    const std::shared_ptr<const LiveShape> freshShape = fresh.FindShared<LiveShape>(index);
    // The kinds already match, so a missing shape means that neither entry is one.
    if (!keptShape || !freshShape || keptShape == freshShape)
        return true;
    return keptShape->bounds == freshShape->bounds &&
           std::ranges::equal(keptShape->layers, freshShape->layers, IsSameDrawnLayer);
}

// What differs between the picture written with kept shapes and one written afresh; empty when nothing does.
QString CompareWithFresh(CDocObj& movie, const MovieScope& scope, CSwf& kept)
{
    // Spares the kept shapes while the fresh picture is generated; without it PrepareMovieExport
    // would forget them.
    const KeptStill::Sparing sparing;
    CSwf fresh(movie, scope, false);
    if (fresh.IsMovieReady() != kept.IsMovieReady())
        return u"the movie is ready in one picture only"_s;
    if (fresh.GetMovieBytes() != kept.GetMovieBytes())
        return u"the bytes differ"_s;
    const LiveObjects& keptLive = kept.GetLiveObjects();
    const LiveObjects& freshLive = fresh.GetLiveObjects();
    // Equal counts make every index of the loop below valid in both lists.
    if (keptLive.GetCount() != freshLive.GetCount())
        return u"the number of live objects differs"_s;
    for (std::uint32_t index = 0; index < keptLive.GetCount(); ++index) {
        if (!IsSameEntry(keptLive, freshLive, index))
            return u"live object %1 differs"_s.arg(index);
    }
    return {};
}

} // namespace

std::unique_ptr<CSwf> GenerateStagePicture(CDocObj& movie)
{
    const MovieScope scope{.timeline = movie.GetEditingTimelineWithFrames(), .focus = movie.GetEditingTimeline()};
    if (movie.IsEditingInsideSymbol())
        return std::make_unique<CSwf>(movie, scope, true);
    std::unique_ptr<CSwf> picture;
    {
        // The block ends the keeping scope before the comparison, so that the second picture
        // writes its shapes anew.
        const KeptStill::Picture keeping(movie);
        picture = std::make_unique<CSwf>(movie, scope, false);
    }
    if (const auto& check = PictureCheck()) {
        if (const QString difference = CompareWithFresh(movie, scope, *picture); !difference.isEmpty())
            check(u"The stage picture written with kept shapes differs from a fresh one: "_s + difference);
    }
    return picture;
}

std::function<void(const QString& difference)> SetStagePictureCheck(std::function<void(const QString&)> report)
{
    // Asking through PictureCheck reads the environment first, so the check that it sets can be
    // handed back and restored. The copy is needed because the next line overwrites the function.
    std::function<void(const QString&)> before = PictureCheck();
    g_pictureCheck = std::move(report);
    return before;
}

std::unique_ptr<CSwf> BuildPreviewMovie(CDocObj& movie, const MovieScope& scope, bool scriptTracing)
{
    // These are the options of a real export, so text handling and clipping to the stage stay as
    // the user chose them.
    SwfExportOptions options = MakeExportOptions(movie);
    options.offset = {};
    options.compress = false;
    // A movie clip that plays alone has no stage to leave.
    options.removeOffStage = options.removeOffStage && !scope.timeline;
    options.scope = scope;
    options.scriptTracing = scriptTracing;
    return std::make_unique<CSwf>(movie, options);
}

} // namespace zanvo
