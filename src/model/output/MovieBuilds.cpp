#include "model/output/MovieBuilds.h"

#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"

namespace zanvo {

SwfExportOptions MakeExportOptions(const CDocObj& movie)
{
    const SwfExportSettings& settings = movie.GetSwfSettings();
    return {.offset = settings.offsetForMovieClip ? movie.GetMovieSize().Scaled(-kTwipsPerPixel / 2.0) : CDoublePoint(),
            .removeOffStage = settings.removeOffStage,
            .clipToStage = settings.maskOffStage,
            .textAsText = settings.exportTextAsText,
            .compress = settings.compress};
}

std::unique_ptr<CSwf> GenerateStagePicture(CDocObj& movie)
{
    const MovieScope scope{.timeline = movie.GetEditingTimelineWithFrames(), .focus = movie.GetEditingTimeline()};
    return std::make_unique<CSwf>(movie, scope, movie.IsEditingInsideSymbol());
}

std::unique_ptr<CSwf> BuildPreviewMovie(CDocObj& movie, const MovieScope& scope, bool scriptTracing)
{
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
