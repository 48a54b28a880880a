#include "model/DocObj.h"
#include "model/output/OutputSupport.h"
#include "model/symbol/SpriteObj.h"

namespace zanvo {
namespace {

// Draws a movie clip's frames into the timeline around it.
class InPlaceScope {
public:
    InPlaceScope(CSwf& swf, const Placement& placement)
        : m_swf(swf), m_outer{swf.GetCurrentMatrix(), swf.GetCurrentColorTransform()}
    {
        swf.ConcatMatrix(placement.matrix);
        swf.ConcatColorTransform(placement.color);
    }
    InPlaceScope(const InPlaceScope&) = delete;
    InPlaceScope& operator=(const InPlaceScope&) = delete;
    ~InPlaceScope()
    {
        m_swf.SetCurrentMatrix(m_outer.matrix);
        m_swf.SetCurrentColorTransform(m_outer.color);
    }

private:
    CSwf& m_swf;
    Placement m_outer;
};

// The child of the timeline that is or holds the object; none when the object lies outside the timeline.
const CZanvoObj* FindChildHolding(const CSceneObj& timeline, const CZanvoObj* object)
{
    const CZanvoObj* child = object;
    while (child && child->GetParent() != &timeline)
        child = child->GetParent();
    return child;
}

} // namespace

CDoubleRect CSceneObj::GetHitRectangle() const
{
    const CDocObj* movie = GetDocObj();
    if (!IsSceneObj() || !movie)
        return CSymbolObj::GetHitRectangle();
    const CDoublePoint size = movie->GetMovieSize().Scaled(kTwipsPerPixel);
    return {0, 0, std::trunc(size.x), std::trunc(size.y)};
}

CSpriteObj* CSceneObj::FindClipHolding(const CSymbolObj* object) const
{
    const CZanvoObj* child = FindChildHolding(*this, object);
    CSpriteObj* clip = child && child->IsSpriteObj() ? child->FindSpriteAncestor() : nullptr;
    // An instance whose library symbol is missing, or is no movie clip, has no frames to play.
    return clip && clip->GetOptionSource().HasLinkName() ? nullptr : clip;
}

bool CSceneObj::StandsStillFor(const CSymbolObj* object) const
{
    return FindChildHolding(*this, object) != nullptr;
}

bool CSceneObj::WriteFrames(CSwf& swf, const FrameRequest& request)
{
    if (IsOutputCancelled(swf, *this))
        return false;
    const bool isSingle = request.frame != kNoFrame;
    const int first = isSingle ? request.frame - std::max(GetSwfFrame(), 0) : 0;
    if (first < 0)
        return true;

    const CBoundsCacheLock lock;
    const MaskScope mask(*this, swf);
    const int rectangleId = first == 0 ? WriteSceneRectangles(swf, request) : 0;
    if (request.prepareScripts && !swf.IsExportPrepared())
        PrepareExport(&swf);
    if (first == 0)
        PlaceSceneRectangles(swf, rectangleId);

    bool written = false;
    CSpriteObj* focusClip = swf.GetPreviewMode() == PreviewMode::Stage ? nullptr : FindClipHolding(request.focus);
    if (swf.IsPreviewMode() || StandsStillFor(request.focus)) {
        written = WriteStillFrame(swf, request, focusClip);
    } else {
        if (first == 0) {
            m_sceneOutput.frameCount = std::max(GetFrameCount(), 1);
            m_sceneOutput.firstChildDepth = WriteOwnLayers(swf, m_sceneOutput.firstChildDepth);
            m_sceneOutput.finalDepth = WriteChildrenPlacements(swf, m_sceneOutput.firstChildDepth);
        }
        written = WriteFrameRange(swf, request, first, isSingle ? first : m_sceneOutput.frameCount - 1);
    }
    // Told once, by the timeline it happened in; what is written around it then fails without telling again.
    return !ReportOutputError(swf, *this) && written;
}

// The placed flags stay from the scene's first frame on, so that the end of the scene can take the rectangles away.
int CSceneObj::WriteSceneRectangles(CSwf& swf, const FrameRequest& request)
{
    SceneOutput& output = m_sceneOutput;
    const bool isOnStage = IsSceneObj() && GetDocObj();
    const CColor color = GetBackgroundColor(false);
    output.backgroundPlaced = isOnStage && color.Alpha() != 0;
    output.clipPlaced = isOnStage && swf.GetOptions().clipToStage;
    output.firstDepth = request.firstDepth;
    output.backgroundDepth = request.backgroundDepth;
    output.finalDepth = output.firstChildDepth = request.firstDepth + output.clipPlaced;
    if (!output.backgroundPlaced && !output.clipPlaced)
        return 0;
    return WriteFilledRectangle(swf, GetHitRectangle(), output.backgroundPlaced ? color : CColor(0, 0, 0));
}

// The rectangles go where the generator's matrix puts the stage, as everything else of the scene does.
void CSceneObj::PlaceSceneRectangles(CSwf& swf, int id)
{
    const SceneOutput& output = m_sceneOutput;
    const CMatrix3 identity;
    if (output.backgroundPlaced)
        PlaceCharacter(swf, id, output.backgroundDepth, {}, &identity);
    if (output.clipPlaced)
        swf.WritePlaceObject2({.characterId = static_cast<CharacterId>(id),
                               .depth = output.firstDepth,
                               .matrix = &identity,
                               .clipDepth = kMaxDepth});
}

int CSceneObj::WriteOwnLayers(CSwf& swf, int depth)
{
    if (GetEventsSpriteId() == 0 && GetCharacterId() == 0)
        WriteScriptDefinitions(swf, 0, {});
    WriteScriptChildren(swf, depth, {});
    return depth;
}

// The clip in focus gets room for its own layers and its children; every other child for itself.
int CSceneObj::AssignStillDepths(const CSwf& swf, int depth, const CSymbolObj* focus, std::vector<CSymbolObj*>* written)
{
    constexpr int kMostOwnLayers = 2;
    CSpriteObj* focusClip = FindClipHolding(focus);
    for (CSymbolObj* child : Symbols().Reversed()) {
        if (child == focusClip) {
            child->GetPlaceInfo().assignedDepth = depth;
            depth = static_cast<CSceneObj&>(focusClip->GetOptionSource())
                        .AssignStillDepths(swf, depth + kMostOwnLayers, focus);
        } else if (!IsLeftOut(*child, swf)) {
            depth = WriteChildPlacement(swf, *child, depth);
            if (written)
                written->push_back(child);
        }
    }
    return depth;
}

bool CSceneObj::WriteStillFrame(CSwf& swf, const FrameRequest& request, CSpriteObj* focusClip)
{
    const int frame = swf.GetPreviewMode() == PreviewMode::Stage ? kNoFrame : GetCurrentFrame();
    // Whether a child is left out is asked once: on a large stage, every question goes out to memory.
    std::vector<CSymbolObj*> children;
    children.reserve(GetChildren().size());
    m_sceneOutput.finalDepth =
        AssignStillDepths(swf, m_sceneOutput.firstChildDepth, focusClip ? request.focus : nullptr, &children);
    const bool keeping = KeptStill::CurrentPicture() != 0 && swf.GetPreviewMode() == PreviewMode::Stage && !focusClip &&
                         swf.IsOutputEnabled();
    for (CSymbolObj* child : children) {
        bool written = !IsOutputCancelled(swf, *this);
        if (written && keeping)
            written = WriteKeepingChild(swf, *child);
        else if (written && !swf.IsPreviewMode())
            child->WriteStill(swf, frame);
        else if (written)
            written = child->ExportFrame(swf, frame);
        if (!written) {
            if (keeping)
                m_keptStill.Forget();
            return false;
        }
    }
    if (keeping)
        m_keptStill.EndPicture(swf);
    if (!focusClip)
        return true;

    const InPlaceScope inPlace(swf, {focusClip->GetMatrixAtFrame(frame), focusClip->GetColorTransformAtFrame(frame)});
    FrameRequest inner = request;
    inner.frame = kNoFrame;
    inner.firstDepth = inner.backgroundDepth = focusClip->GetPlaceInfo().assignedDepth;
    inner.prepareScripts = false;
    // An instance plays the frames of its library symbol.
    return focusClip->GetOptionSource().WriteFrames(swf, inner);
}

// A kept child is written as it was where the writer stands as it stood then. Otherwise it is written anew, and kept
// when it is of the kind that can be.
bool CSceneObj::WriteKeepingChild(CSwf& swf, CSymbolObj& child)
{
    CPlaceInfo& info = child.GetPlaceInfo();
    const KeptStill::Context context{.writer = {.stream = swf.GetCurrentStream(),
                                                .version = swf.GetVersion(),
                                                .matrix = swf.GetCurrentMatrix(),
                                                .color = swf.GetCurrentColorTransform(),
                                                .originOffset = swf.GetOriginOffset()},
                                     .position = {.nextId = swf.PeekNextCharacterId(),
                                                  .liveCount = swf.GetLiveObjects().GetCount(),
                                                  .assignedDepth = info.assignedDepth,
                                                  .childDepthCounter = info.childDepthCounter}};
    if (m_keptStill.WriteAgain(swf, child, context))
        return true;
    if (child.IsKeptInPicture()) {
        // Passed by when the movie was prepared; the depths are those just counted.
        child.GetKeptMark().keptIn = 0;
        child.ResetExportState();
        child.PrepareChildren();
        child.PrepareExport(&swf);
        info.assignedDepth = context.position.assignedDepth;
        info.childDepthCounter = context.position.childDepthCounter;
    }
    const int start = swf.GetWritePosition();
    if (!child.ExportFrame(swf, kNoFrame))
        return false;
    m_keptStill.Record(swf, child, context, start);
    return true;
}

bool CSceneObj::WriteFrameRange(CSwf& swf, const FrameRequest& request, int first, int last)
{
    const bool isSingle = request.frame != kNoFrame;
    const bool stops = request.forceStop || (!m_options.background && GetStopAtEnd());
    const int frameCount = m_sceneOutput.frameCount;
    // Nothing overlaps the movie's last scene. A scene that the next one overlaps whole has no frame to stop in.
    const int stopFrame = stops ? frameCount - 1 - (request.forceStop ? 0 : m_options.overlap) : kNoFrame;
    const bool soundStream = WritesOwnSoundStream(swf);
    if (!isSingle && !StepOutputProgress(swf, *this, 0, frameCount))
        return false;

    for (int frame = first; frame <= last; ++frame) {
        if (IsOutputCancelled(swf, *this))
            return false;
        if (frame == 0)
            WriteSceneLabel(swf);
        if (soundStream)
            WriteSoundStreamFrame(swf, *this, frame);
        if (frame < request.loopStart || (request.loopEnd >= 0 && frame > request.loopEnd)) {
            WriteGotoAndPlay(swf, std::max(GetSwfFrame(), 0) + std::max(request.loopStart, 0));
            swf.WriteFrameActions();
            if (!WriteChildFrames(swf, frame))
                return false;
        } else if (!WriteFrameContent(swf, frame, frame == stopFrame)) {
            return false;
        }
        if (!isSingle && !(request.omitLastShowFrame && frame == frameCount - 1))
            swf.WriteShowFrame();
        if (!StepOutputProgress(swf, *this, frame, frameCount))
            return false;
    }
    return true;
}

// A movie carries the stream of its soundtrack, and a timeline built by itself its own. The background scene under
// such a timeline stays silent: one timeline holds one stream.
bool CSceneObj::WritesOwnSoundStream(const CSwf& swf) const
{
    const CSymbolObj* played = swf.GetOptions().scope.timeline;
    return played && (!IsSceneObj() || played->FindTimelineAncestor() == this);
}

void CSceneObj::WriteSceneLabel(CSwf& swf)
{
    const QString label = m_options.labelScene ? GetIdentifierName() : QString();
    if (label.isEmpty())
        return;
    WriteFrameLabel(swf, label, m_options.anchor);
    if (CDocObj* movie = m_options.anchor ? GetDocObj() : nullptr)
        movie->AddNamedAnchor(label);
}

bool CSceneObj::WriteFrameContent(CSwf& swf, int frame, bool stop)
{
    if (stop) {
        const ActionBlock block(swf);
        swf.ActionStop();
    }
    if (!WriteFrameEvents(swf, frame, false))
        return false;
    swf.WriteFrameActions();
    if (!WriteChildFrames(swf, frame) || !WriteFrameEvents(swf, frame, true))
        return false;
    swf.WriteFrameActions();
    return true;
}

bool CSceneObj::WriteChildFrames(CSwf& swf, int frame)
{
    // Players redraw what lies under a changed mask only when that is placed again.
    bool maskChanged = false;
    for (CSymbolObj* child : Symbols().Reversed()) {
        if (IsOutputCancelled(swf, *this))
            return false;
        const bool maskWasThere = child->IsMask() && child->NeedsRemove();
        if (maskChanged)
            swf.GetReplaceList().push_front(child);
        const bool written = child->ExportFrame(swf, frame);
        if (maskChanged)
            swf.GetReplaceList().pop_front();
        if (!written)
            return false;
        if (child->IsMask()) {
            const bool isThere = child->NeedsRemove();
            maskChanged = isThere != maskWasThere || (isThere && child->IsSpriteObj() && child->GetFrameCount() > 1);
        }
    }
    return true;
}

void CSceneObj::RemoveSceneObjects(CSwf& swf)
{
    if (std::exchange(m_sceneOutput.backgroundPlaced, false))
        swf.WriteRemoveObject2(m_sceneOutput.backgroundDepth);
    for (int depth = m_sceneOutput.firstDepth; depth < m_sceneOutput.firstChildDepth; ++depth)
        swf.WriteRemoveObject2(depth);
    m_sceneOutput.firstChildDepth = m_sceneOutput.firstDepth;
    for (CSymbolObj* child : Symbols().Reversed())
        child->RemoveFromFrame(swf);
}

} // namespace zanvo
