/*
 * Writes a movie, one of its timelines or a still stage picture into a CSwf. PrepareMovieExport
 * clears and prepares the output state of the symbols, and WriteSwfMovie then runs a MovieWriter
 * and puts the placements back to their base. The writer counts the frames before the header,
 * since the header holds that number, and then picks one of three ways to write the content. A
 * running depth passes through the backgrounds and scenes, so what is written earlier lies lower.
 * The start frame and final depth stored in each scene's output link the steps.
 */
#include "images/BitsCore.h"
#include "images/ImageObj.h"
#include "model/DocObj.h"
#include "model/output/OutputSupport.h"
#include "model/output/SupportClips.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/SymbolEditor.h"
#include "platform/Options.h"
#include "platform/Progress.h"
#include "platform/Prompts.h"
#include "swf/debug/TraceOutput.h"
#include "text/output/MovieFonts.h"

#include <QScopedValueRollback>

#include <set>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_SWF_VERSION_TOO_LOW, 6179,
           "Your movie %1\n\nThis is not supported by SWF%2!d!\n\nYou can change the 'SWF version to export'\nfrom "
           "File|Export Settings...\n\nDo you want to change this movie to export for SWF6 now?");
ZANVO_TEXT(IDS_TOO_MANY_FRAMES, 6181,
           "This movie has %1!d! frames, which is more than the Flash Player limit of %2!d!");
ZANVO_TEXT(IDS_TOO_MANY_DEPTHS, 0, "This movie has more objects than the %1!d! layers that an SWF file can hold");
ZANVO_TEXT(IDS_GENERATING_SWF, 7214, "Generating SWF");

constexpr int kFrameLimit = 16000;
constexpr int kPlayer6 = 6;

// Asks whether to raise the version when the movie needs that. Nobody is there to ask about a movie without a document.
bool SecureSwfVersion(CDocObj& movie)
{
    // IsSwfVersionSufficient fills in the reason, which becomes the first part of the question.
    QString reason;
    if (movie.IsSwfVersionSufficient(&reason))
        return true;
    const QString question = IDS_SWF_VERSION_TOO_LOW(reason, movie.GetMinimumPlayerVersion());
    if (!movie.GetDocument()) {
        ShowError(question);
        return false;
    }
    if (!AskYesNo(question, Answer::No))
        return false;
    // Raising the version changes the document's settings, so the movie is marked as modified.
    movie.SetSwfVersion(kPlayer6);
    movie.SetModified();
    return true;
}

// One run of a generator over the movie, or over one of its timelines.
class MovieWriter {
public:
    MovieWriter(CDocObj& movie, CSwf& swf, const MovieScope& scope);

    bool Write();

private:
    CSceneObj* FindSceneUnder() const;
    void LayOutScenes();
    const CSceneObj* FindPlayedTimeline() const;
    int CountFrames();
    CColor ChooseBackground() const;
    void WriteHeader();
    void ReserveBackgroundDepths();
    FrameRequest MakeRequest(const CSceneObj& scene, int frame);
    void CollectExportedAssets();
    void WriteExportedAssets(int upToFrame);
    bool WriteWholeMovie();
    bool WriteSceneFrame(CSceneObj& scene, int frame, bool forceStop = false);
    bool WriteOneTimeline();
    bool WriteStagePicture();

    // A scene's place in the movie's frames, from start up to but not including end.
    struct SceneRun {
        CSceneObj* scene;
        int start;
        int end;
    };

    CDocObj& m_movie;
    CSwf& m_swf;
    // Held by reference, so the scope has to outlive the writer.
    const MovieScope& m_scope;
    // Null when the whole movie is written; a stage picture without a timeline in its scope takes
    // the current scene.
    CSceneObj* m_timeline;
    // The background scene that shows beneath the timeline, or null.
    CSceneObj* m_under = nullptr;
    std::vector<SceneRun> m_runs;
    std::map<const CSceneObj*, int> m_backgroundDepths;
    // Keyed by the frame, counted from 0, before whose content the asset is written.
    std::multimap<int, CHasAssetAttributes*> m_assets;
    int m_frameCount = 1;
    // The next free depth. It only grows while scenes are laid over each other.
    int m_depth = 1;
};

MovieWriter::MovieWriter(CDocObj& movie, CSwf& swf, const MovieScope& scope)
    : m_movie(movie),
      m_swf(swf),
      m_scope(scope),
      m_timeline(scope.timeline ? scope.timeline->FindTimelineAncestor() : nullptr)
{
    if (!m_timeline && swf.IsPreviewMode())
        m_timeline = movie.GetCurrentScene();
    m_under = FindSceneUnder();
}

// Finds the last background scene that comes before the timeline among the movie's children. With
// background A, scene 1, background B and scene 2, scene 1 lies over A and scene 2 over B. Clips
// and background scenes have nothing under them, and an excluded background counts in the stage
// picture only.
CSceneObj* MovieWriter::FindSceneUnder() const
{
    if (!m_timeline || m_timeline->GetParent() != &m_movie || !m_timeline->IsSceneObj() ||
        m_timeline->GetOptions().background)
        return nullptr;
    CSceneObj* found = nullptr;
    for (CSceneObj* scene : m_movie.ChildrenOf<CSceneObj>()) {
        if (scene == m_timeline)
            return found;
        if (scene->GetOptions().background && (m_swf.IsPreviewMode() || !scene->IsExcluded()))
            found = scene;
    }
    return nullptr;
}

// Gives each scene its first frame in the movie. A scene of 30 frames with an overlap of 5 runs
// from 0 to 30, and the next one starts at 25. A background scene starts at the current offset but
// does not move it, so the scene after it runs alongside. An excluded scene has length 0: it gets
// a start frame but no run.
void MovieWriter::LayOutScenes()
{
    int offset = 0;
    for (CSceneObj* scene : m_movie.ChildrenOf<CSceneObj>()) {
        const int length = scene->IsExcluded() ? 0 : std::min(scene->GetFrameCount(), CEffectObj::kMaxFrame);
        scene->GetSceneOutput().swfFrame = offset;
        if (length > 0)
            m_runs.push_back({scene, offset, offset + length});
        if (!scene->GetOptions().background)
            offset =
                std::min(offset + length - std::clamp(scene->GetOptions().overlap, 0, length), CEffectObj::kMaxFrame);
    }
}

int MovieWriter::CountFrames()
{
    // Without a scene under it, a still picture does not depend on where the scenes start, so the
    // layout is skipped.
    if (m_swf.IsPreviewMode() && !m_under)
        return 1;
    LayOutScenes();
    if (m_swf.IsPreviewMode())
        return 1;
    int count = 1;
    if (!m_timeline) {
        // Overlapping and background scenes can outlast the last run, so the highest end counts.
        for (const SceneRun& run : m_runs)
            count = std::max(count, run.end);
        return count;
    }
    const CSceneObj* played = FindPlayedTimeline();
    // While a clip plays in place, the scene under it stands still as well.
    const bool underPlays = m_under && played == m_timeline;
    // A timeline written by itself begins at frame 0, and so does the scene under it, whatever
    // place the layout gave them.
    for (CSceneObj* scene : {m_timeline, m_under}) {
        if (scene)
            scene->GetSceneOutput().swfFrame = 0;
    }
    if (played->StandsStillFor(m_scope.focus))
        return 1;
    // The scene under the timeline lengthens the movie only when the timeline itself plays, not
    // when a clip inside it does.
    return std::max({count, played->GetFrameCount(), underPlays ? m_under->GetFrameCount() : 0});
}

// The innermost clip that plays in place around the focus, else the timeline itself.
const CSceneObj* MovieWriter::FindPlayedTimeline() const
{
    // Needs a timeline, so CountFrames calls this only after the whole movie has been dealt with.
    // Each turn goes one clip deeper, until no clip holds the focus.
    const CSceneObj* played = m_timeline;
    while (const CSpriteObj* inner = played->FindClipHolding(m_scope.focus))
        played = &inner->GetOptionSource();
    return played;
}

// The order of the tests matters: an export to a path takes the movie's colour even when it writes
// a single clip, while a clip written without a path shows its own. The option colour is left for
// the stage picture of a scene.
CColor MovieWriter::ChooseBackground() const
{
    if (IsExport(&m_swf) && m_swf.HasOutputPath())
        return m_movie.GetBackgroundColor();
    if (m_timeline && m_timeline->IsSpriteObj())
        return m_timeline->GetBackgroundColor(true);
    return IsExport(&m_swf) ? m_movie.GetBackgroundColor() : CColor(kOptionBackgroundColor.Get(), 255);
}

void MovieWriter::WriteHeader()
{
    const CDoublePoint size = m_movie.GetMovieSize().Scaled(kTwipsPerPixel);
    // The size goes out in twips and the rate in 256ths of a frame per second: 12 frames per
    // second become 3072. The clamp keeps the rate above zero and within its 16 bits.
    m_swf.WriteMovieHeader({0, 0, RoundToInt(size.x), RoundToInt(size.y)},
                           std::clamp(RoundToInt(m_movie.GetFrameRate() * 256), 1, 0xFFFF), m_frameCount);
    if (m_swf.HasOutputPath() && m_swf.GetOptions().textAsText) {
        m_swf.BeginTag(TagCode::PathsArePostScript);
        m_swf.EndTag();
    }
    m_swf.WriteSetBackgroundColor(ChooseBackground());
}

// The colours of all scenes lie under the objects of all, or a scene would cover the one that runs alongside it.
void MovieWriter::ReserveBackgroundDepths()
{
    // Has to run before any scene is written, since scenes take their depths from m_depth upwards.
    // A fully transparent colour takes no depth.
    for (const CSceneObj* scene : m_movie.ChildrenOf<CSceneObj>()) {
        if (scene->GetBackgroundColor(false).Alpha() != 0)
            m_backgroundDepths[scene] = m_depth++;
    }
}

FrameRequest MovieWriter::MakeRequest(const CSceneObj& scene, int frame)
{
    // A scene without a reserved colour gets background depth 0, because the map lookup adds a
    // zero entry for it.
    FrameRequest request{.frame = frame, .firstDepth = m_depth, .backgroundDepth = m_backgroundDepths[&scene]};
    // The focus and the loop range belong to the edited timeline; the scene under it keeps the
    // defaults of the request.
    if (&scene == m_timeline) {
        request.focus = m_scope.focus;
        request.loopStart = m_scope.firstFrame;
        request.loopEnd = m_scope.lastFrame;
    }
    return request;
}

// What scripts attach by name has to be in the file even where nothing places it.
void MovieWriter::CollectExportedAssets()
{
    // A picture is written once, whether a library image or fills give it its linkage.
    std::set<const CBitsCore*> pictures;
    // The linkage frame counts from 1 and is held within the movie, then turned into a key from 0:
    // frame 5 in a movie of 3 frames gives key 2. Inserting into the set comes last in the test,
    // so that only pictures with linkage enter it.
    const auto addPicture = [&](CBitsCore* picture) {
        if (picture && picture->IsExportedAsset() && pictures.insert(picture).second)
            m_assets.emplace(std::clamp(picture->GetLinkageExportFrame(), 1, m_frameCount) - 1, picture);
    };
    // An excluded object hides everything below it as well. When one timeline is written, an
    // object has to be in the content list to be collected, and the fills of shapes are not
    // searched.
    const std::function<void(CZanvoObj&)> collect = [&](CZanvoObj& object) {
        if (object.IsExcluded())
            return;
        if (auto* image = dynamic_cast<CImageObj*>(&object)) {
            if (!m_timeline || object.IsInContentList())
                addPicture(image->GetBitmap().get());
        } else if (object.IsExportedAsset() && !object.IsSceneObj() && (!m_timeline || object.IsInContentList())) {
            m_assets.emplace(std::clamp(object.GetLinkageExportFrame(), 1, m_frameCount) - 1, &object);
        }
        if (auto* shape = dynamic_cast<CGraphicObj*>(&object); shape && !m_timeline) {
            for (const CFillStyle* fill : shape->GetShapeCore().GetFillStyles()) {
                if (const auto* bitmap = dynamic_cast<const CFillBitmap*>(fill))
                    addPicture(dynamic_cast<CBitsCore*>(bitmap->GetBitsHandle().get()));
            }
        }
        for (CZanvoObj* child : object.ChildrenOf())
            collect(*child);
    };
    // The library goes first: entries with equal keys keep the order of insertion, so its assets
    // precede those of the movie in the same frame.
    collect(m_movie.GetLibrary());
    collect(m_movie);
}

void MovieWriter::WriteExportedAssets(int upToFrame)
{
    // Written entries are erased, so no asset goes out twice. WriteWholeMovie asks frame by frame,
    // while WriteOneTimeline passes the frame count, which lies above the highest key, and gets
    // all of them at once.
    for (; !m_assets.empty() && m_assets.begin()->first <= upToFrame; m_assets.erase(m_assets.begin()))
        m_assets.begin()->second->WriteSwfAsset(m_swf);
}

bool MovieWriter::WriteSceneFrame(CSceneObj& scene, int frame, bool forceStop)
{
    // True at the scene's first frame, where its fonts are written and its depths are settled.
    const bool begins = frame <= scene.GetSwfFrame();
    if (begins && IsExport(&m_swf))
        WriteSharedFonts(m_swf, scene);
    FrameRequest request = MakeRequest(scene, frame);
    request.forceStop = forceStop;
    if (!scene.WriteFrames(m_swf, request))
        return false;
    // Moves the running depth past this scene once, so that the next scene to begin is stacked
    // above it. If this scene started at 3 and ended with a final depth of 10, the next request
    // starts at 10.
    if (begins)
        m_depth = scene.GetSceneOutput().finalDepth;
    return true;
}

bool MovieWriter::WriteWholeMovie()
{
    // The background scene now showing, of which there is one at a time.
    CSceneObj* alongside = nullptr;
    for (int frame = 0; frame < m_frameCount; ++frame) {
        WriteExportedAssets(frame);
        WriteSoundStreamFrame(m_swf, m_movie, frame);
        bool sceneEnds = false;
        for (const SceneRun& run : m_runs) {
            CSceneObj& scene = *run.scene;
            if (!scene.GetOptions().background) {
                // The end is the first frame after the run, so the objects go just before that
                // frame is shown. A run that ends with the movie never gets here.
                if (frame == run.end)
                    scene.RemoveSceneObjects(m_swf);
            } else if (frame == run.start) {
                // A background scene is not cleared at its own end but stays until another one
                // starts. If A runs from 0 to 40 and B starts at 25, A's objects are removed at
                // frame 25, and the test below passes A over on the later frames.
                if (CSceneObj* replaced = std::exchange(alongside, &scene))
                    replaced->RemoveSceneObjects(m_swf);
            }
            if (frame < run.start || frame >= run.end || (scene.GetOptions().background && &scene != alongside))
                continue;
            // Any scene that reaches the last frame is asked to stop there, when the movie is set
            // to stop at its end.
            const bool endsMovie = run.end == m_frameCount;
            if (!WriteSceneFrame(scene, frame, endsMovie && m_movie.GetStopAtEnd()))
                return false;
            sceneEnds = sceneEnds || frame == run.end - 1;
        }
        // One ShowFrame closes the frame for all scenes that run in it, so it has to follow the
        // inner loop.
        m_swf.WriteShowFrame();
        if (sceneEnds)
            m_swf.FlushFrame();
    }
    return true;
}

bool MovieWriter::WriteOneTimeline()
{
    WriteExportedAssets(m_frameCount);
    // An excluded timeline still shows as many empty frames as the header announced.
    if (m_timeline->IsExcluded()) {
        for (int frame = 0; frame < m_frameCount; ++frame)
            m_swf.WriteShowFrame();
        return true;
    }
    // Where nothing plays around the focus, the timelines are one still picture.
    if (FindPlayedTimeline()->StandsStillFor(m_scope.focus)) {
        // The scene under goes first, to take the lower depths. One ShowFrame is enough, since
        // CountFrames gave 1 for the same condition.
        if ((m_under && !WriteSceneFrame(*m_under, 0)) || !WriteSceneFrame(*m_timeline, kNoFrame))
            return false;
        m_swf.WriteShowFrame();
        return true;
    }
    // With no scene under it, or with a clip playing in place, the timeline is written in a single
    // call, and this path adds no ShowFrame of its own.
    if (!m_under || m_timeline->FindClipHolding(m_scope.focus))
        return (!m_under || WriteSceneFrame(*m_under, 0)) && WriteSceneFrame(*m_timeline, kNoFrame);

    // Both timelines play here, so they advance together and share each ShowFrame. The frame count
    // is the longer of the two.
    for (int frame = 0; frame < m_frameCount; ++frame) {
        if (!WriteSceneFrame(*m_under, frame) || !WriteSceneFrame(*m_timeline, frame))
            return false;
        m_swf.WriteShowFrame();
    }
    return true;
}

bool MovieWriter::WriteStagePicture()
{
    if (m_under) {
        // Finds the frame of the lower scene that runs at the same moment as the timeline's
        // current one. If the timeline starts at 25 and stands at its frame 10, a background of 30
        // frames that starts at 0 would be at 35, which is clamped to 29.
        const int frame = m_timeline->GetSwfFrame() + m_timeline->GetCurrentFrame() - m_under->GetSwfFrame();
        // The override has to stay alive until the scene is written. The inner maximum keeps the
        // clamp's range valid for a scene without frames.
        const CSceneObj::FrameOverride shown(m_under, std::clamp(frame, 0, std::max(m_under->GetFrameCount() - 1, 0)));
        WriteSceneFrame(*m_under, kNoFrame);
    }
    // Having no timeline counts as success and gives an empty picture; otherwise the timeline's
    // own result decides.
    const bool written = !m_timeline || WriteSceneFrame(*m_timeline, kNoFrame);
    m_swf.WriteShowFrame();
    return written;
}

bool MovieWriter::Write()
{
    // Also lays out the scenes where that is needed, so it has to come before any content.
    m_frameCount = CountFrames();
    if (m_frameCount >= kFrameLimit) {
        ShowError(IDS_TOO_MANY_FRAMES(m_frameCount, kFrameLimit));
        return false;
    }
    WriteHeader();
    const CBoundsCacheLock lock;
    bool written = false;
    if (m_swf.IsPreviewMode()) {
        // The stage picture goes without support clips, border, linked assets and progress.
        ReserveBackgroundDepths();
        written = WriteStagePicture();
    } else {
        if (m_swf.IsPlainOutput())
            WritePreviewSupport(m_swf);
        WriteSupportClips(m_swf, m_movie, m_depth);
        ReserveBackgroundDepths();
        // The border belongs to the stage, so a clip that is written alone gets none.
        if (m_swf.IsPlainOutput() && !(m_timeline && m_timeline->IsSpriteObj()))
            WriteStageBorder(m_swf, m_movie, m_depth);

        // Stays empty when no progress is wanted; otherwise it lasts until the content is written.
        std::optional<ProgressScope> progress;
        if (m_movie.GetActivity().showProgress)
            progress.emplace(IDS_GENERATING_SWF, true);
        m_swf.SelectStream(StreamKind::Frames);
        m_swf.RecordFrameStart();
        CollectExportedAssets();
        written = m_timeline ? WriteOneTimeline() : WriteWholeMovie();
    }
    // Closes the movie even when writing the content failed; the result is judged afterwards.
    m_swf.WriteEndTag();
    // m_depth is one past the highest depth used, so a movie that fills exactly kMaxDepth layers
    // still passes.
    if (written && m_depth > kMaxDepth + 1 && IsExport(&m_swf)) {
        ShowError(IDS_TOO_MANY_DEPTHS(kMaxDepth));
        return false;
    }
    // Errors are reported first, so that they are shown even when writing has already failed.
    return !ReportOutputError(m_swf, m_movie) && written && CanContinueOutput(m_swf, m_movie);
}

} // namespace

MovieInfo CDocObj::GetMovieInfo() const
{
    // An unchosen version follows what the movie holds now.
    m_derivedSwfVersion.reset();
    return {.swfVersion = GetMinimumPlayerVersion(),
            .width = GetMovieSize().x,
            .height = GetMovieSize().y,
            .frameRate = GetFrameRate(),
            .includeTracing = m_swf.includeTracing,
            .swf4PropertyEmulation = m_swf.swf4PropertyEmulation,
            .swf4MouseSupport = m_swf.mouseSupport,
            .swf4MathSupport = m_swf.sharedMathLibrary};
}

QString CDocObj::GetSceneName(int index) const
{
    const CZanvoObj* scene = GetChildAt(index);
    return scene ? scene->GetName() : QString();
}

void CDocObj::PrepareMovieExport(CSwf& swf)
{
    // Any other generation leaves the objects' output state as its own.
    if (KeptStill::CurrentPicture() == 0 && !KeptStill::IsSparing()) {
        for (CSceneObj* scene : ChildrenOf<CSceneObj>())
            scene->GetKeptStill().Forget();
    }
    if (IsExport(&swf)) {
        ClearTraceOutput();
        ClearReportedWarnings();
        m_exportedNames = {};
        // The signature, which holds the version, is written next.
        swf.SetCancelled(IsExcluded() || !SecureSwfVersion(*this));
        // Comes after SecureSwfVersion, which may just have raised the version.
        swf.SetVersion(GetMinimumPlayerVersion());
    }
    m_library.OnDocumentLoaded();
    std::vector<CZanvoObj*> roots = ChildrenOf().ToVector();
    roots.push_back(m_symbolEditor.get());
    // The library's own symbols are prepared for an export only; the stage picture does without
    // them.
    if (IsExport(&swf))
        std::ranges::copy(m_library.ChildrenOf(), std::back_inserter(roots));
    std::vector<CSymbolObj*> symbols;
    // The symbol editor may be null, and roots that are not symbols are left out.
    for (const CZanvoObj* root : roots) {
        if (CSymbolObj* symbol = root ? root->AsSymbol() : nullptr)
            symbols.push_back(symbol);
    }
    // A linked clip marks its library symbol, which may come after it, once every counter is cleared.
    for (CSymbolObj* symbol : symbols)
        symbol->ResetExportState();
    // Each pass finishes over all symbols before the next begins, so PrepareExport finds the
    // children of every symbol prepared.
    for (CSymbolObj* symbol : symbols)
        symbol->PrepareChildren();
    for (CSymbolObj* symbol : symbols)
        symbol->PrepareExport(&swf);
}

bool CDocObj::WriteSwfMovie(CSwf& swf, const MovieScope& scope)
{
    // The flag gets its former value back on every return below.
    const QScopedValueRollback generating(m_activity.generating, true);
    // When output cannot continue, nothing is written, but the placements below are still reset.
    const bool written = CanContinueOutput(swf, *this) && MovieWriter(*this, swf, scope).Write();
    // The editor evaluates effects from the base placement. A kept shape was left so by the picture that wrote it.
    const auto reset = [](CZanvoObj& object) {
        if (const CSymbolObj* symbol = object.AsSymbol())
            symbol->GetPlaceInfo().accumulated = {symbol->GetMatrix(), symbol->GetColorTransform()};
    };
    // The scenes are reset one by one rather than with everything below them, so that the children
    // kept in the picture can be passed over.
    for (CZanvoObj* scene : ChildrenOf()) {
        reset(*scene);
        for (CZanvoObj* list : scene->GetOwnedLists())
            list->ForEachObject(reset);
        for (CZanvoObj* child : scene->ChildrenOf()) {
            if (const CSymbolObj* symbol = child->AsSymbol(); !symbol || !symbol->IsKeptInPicture())
                child->ForEachObject(reset);
        }
    }
    if (swf.IsPreviewMode())
        return written;
    // A request to cancel ends with the run it was meant for, so the next one starts without it.
    m_activity.cancelRequested = false;
    // Checks the version again after writing. The result is false whatever the answer, since these
    // bytes were written for the old version; a raised one takes effect in the next generation.
    if (written && swf.GetVersion() < kPlayer6 && !IsSwfVersionSufficient()) {
        SecureSwfVersion(*this);
        return false;
    }
    return written;
}

} // namespace zanvo
