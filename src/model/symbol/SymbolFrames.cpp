#include "media/MediaCache.h"
#include "media/MediaCore.h"
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <optional>

namespace zanvo {
namespace {

bool StartsMedia(const CEffectObj& effect)
{
    return effect.RestartsMedia() || effect.PlacesTarget();
}

} // namespace

CMatrix3 CSymbolObj::GetMatrixAtFrame(int frame) const
{
    if (frame < 0)
        return GetMatrix();
    if (HasEffects() && frame == m_frameMatrixFrame)
        return m_frameMatrix;
    const CMatrix3 matrix = HasEffects() ? MatrixThroughEffects(frame, 0, GetMatrix()) : GetMatrix();
    // Working a frame out leaves the transforms of a flattened container at the identity.
    m_placeInfo.flattenedOwn = m_placeInfo.flattenedParent = {};
    if (HasEffects()) {
        m_frameMatrix = matrix;
        m_frameMatrixFrame = frame;
    }
    return matrix;
}

CMatrix3 CSymbolObj::MatrixThroughEffects(int frame, int from, const CMatrix3& incoming) const
{
    const CBoundsCacheLock lock;
    const QScopedValueRollback rollback(m_placeInfo);
    SyncPlaceInfoMatrices();
    m_placeInfo.flattenedOwn = m_placeInfo.flattenedParent = {};
    CMatrix3 matrix = incoming;
    if (from > 0)
        m_placeInfo.accumulated.matrix = matrix;
    for (int position = from, count = m_effects.GetChildCount(); position < count; ++position) {
        const CEffectObj* effect = GetEffectAt(position);
        if (effect->GetStartFrame() > frame)
            break;
        // While a drag rearranges the effects they may overlap: the first that covers the frame gives it.
        const bool covers = effect->GetLastFrame() >= frame;
        const int index = (covers ? frame : effect->GetLastFrame()) - effect->GetStartFrame();
        matrix = effect->GetMatrixAtFrame(index, effect->ComputeParts(matrix));
        m_placeInfo.accumulated.matrix = matrix;
        if (covers)
            break;
    }
    return matrix;
}

CColorTransform CSymbolObj::GetColorTransformAtFrame(int frame) const
{
    if (frame < 0)
        return GetColorTransform();
    return ColorThroughEffects(frame, 0, GetColorTransform());
}

CColorTransform CSymbolObj::ColorThroughEffects(int frame, int from, const CColorTransform& incoming) const
{
    const QScopedValueRollback rollback(m_placeInfo);
    m_placeInfo.atFrame.color = GetColorTransform();
    CColorTransform color = m_placeInfo.accumulated.color = incoming;
    for (int position = from, count = m_effects.GetChildCount(); position < count; ++position) {
        const CEffectObj* effect = GetEffectAt(position);
        if (effect->GetStartFrame() > frame)
            break;
        const EffectColors colors = effect->ComputeColorParts(color);
        if (effect->CoversFrame(frame))
            return effect->GetColorTransformAtFrame(frame - effect->GetStartFrame(), colors);
        color = m_placeInfo.accumulated.color = colors.end;
    }
    return color;
}

VolumeRamp CSymbolObj::GetVolumeAtFrame(int frame) const
{
    StereoVolume level = HasEffects() ? GetFirstEffect()->GetIncomingVolume() : StereoVolume();
    for (const CEffectObj* effect : Effects()) {
        if (effect->GetStartFrame() > frame)
            break;
        if (effect->CoversFrame(frame))
            return effect->GetVolumeAtFrame(level, frame - effect->GetStartFrame());
        level = effect->GetEndVolume(level);
    }
    return {level, level};
}

int CSymbolObj::GetFirstEffectStart() const
{
    return HasEffects() ? GetFirstEffect()->GetStartFrame() : 0;
}

int CSymbolObj::GetLastFrameOnStage() const
{
    if (const CEffectObj* last = GetLastEffect(); last && !last->IsVisibleAtEnd())
        return last->RemovesTarget() ? last->GetStartFrame() - 1 : last->GetLastFrame();
    const CSceneObj* timeline = GetParent() ? GetParent()->FindTimelineAncestor() : nullptr;
    return timeline ? timeline->GetFrameCount() : 0;
}

bool CSymbolObj::IsOffStageAtEditingFrame() const
{
    const CSceneObj* timeline = HasEffects() && IsStageShowingFrames() ? GetDocObj()->GetEditingTimeline() : nullptr;
    if (!timeline || timeline == this || timeline->GetCurrentFrame() < 0)
        return false;
    const int frame = timeline->GetCurrentFrame();
    for (const CEffectObj* effect : Effects().Reversed()) {
        if (effect->GetStartFrame() <= frame)
            return effect->GetLastFrame() < frame && !effect->IsVisibleAtEnd();
    }
    return true;
}

// Where the media begins for the last time.
int CSymbolObj::GetMediaStartFrame() const
{
    for (const CEffectObj* effect : Effects().Reversed()) {
        if (StartsMedia(*effect))
            return effect->GetStartFrame();
    }
    return GetFirstEffectStart();
}

FrameSpan CSymbolObj::GetFrameSpan(bool videoOnly) const
{
    FrameSpan span{GetMediaStartFrame(), 0};
    for (const CEffectObj* effect : Effects())
        span.end = std::max(span.end, effect->GetEndFrame());
    if (HasEffects() && GetLastEffect()->RemovesTarget())
        return span;
    // What a script can address plays in a timeline of its own and needs just one frame here.
    const CSymbolObj* master = GetMasterSymbol();
    const int mediaLength = videoOnly ? GetMediaFrameCount() : GetMediaLengthInFrames();
    span.end = std::max(span.end, span.first + ((master ? master : this)->IsTargetable() ? 1 : mediaLength));
    return span;
}

int CSymbolObj::GetLastOutputFrame() const
{
    int end = 0;
    // Where the run of removals that closes the list begins; any other effect ends such a run.
    std::optional<int> finalRemoval;
    for (const CEffectObj* effect : Effects()) {
        if (effect->GetDuration() > 0)
            end = std::max(end, effect->GetEndFrame());
        if (!effect->RemovesTarget())
            finalRemoval.reset();
        else if (!finalRemoval)
            finalRemoval = effect->GetStartFrame();
    }
    if (finalRemoval)
        return *finalRemoval - 1;
    return std::max(end, GetMediaStartFrame() + GetMediaFrameCount());
}

const CSymbolObj& CSymbolObj::GetMediaSource() const
{
    return IsMediaClip() ? *GetMasterSymbol() : *this;
}

bool CSymbolObj::IsMediaClip() const
{
    const CSymbolObj* master = GetMasterSymbol();
    return master && master->IsMediaStreamObj();
}

bool CSymbolObj::IsVideoClip() const
{
    return IsMediaClip() && GetMasterSymbol()->IsVideoObj();
}

bool CSymbolObj::IsMediaClipWithEffects() const
{
    return IsMediaClip() && (HasEffects() || GetMasterSymbol()->HasEffects());
}

bool CSymbolObj::IsVideoClipWithEffects() const
{
    return IsVideoClip() && IsMediaClipWithEffects();
}

int CSymbolObj::DurationInFrames(double seconds) const
{
    const CDocObj* movie = seconds > 0 ? GetDocObj() : nullptr;
    return movie ? std::min(CeilToInt(seconds * movie->GetFrameRate()), CEffectObj::kMaxFrame) : 0;
}

int CSymbolObj::GetMediaLengthInFrames() const
{
    const CSymbolObj& source = GetMediaSource();
    return DurationInFrames(std::max(source.GetVideoDuration(), source.GetSoundDuration()));
}

int CSymbolObj::GetMediaFrameCount() const
{
    return DurationInFrames(GetMediaSource().GetVideoDuration());
}

bool CSymbolObj::IsMediaPlayingAt(int frame) const
{
    const int length = DurationInFrames(GetMediaSource().GetSoundDuration());
    // Without effects the object stands in its timeline from the first frame on.
    if (!HasEffects())
        return frame >= 0 && frame < length;
    // The first effect that does not remove the object puts it in its timeline, which starts its sound; later a
    // place effect starts it again when it has stopped, and a restart always.
    bool playing = false;
    bool started = false;
    for (const CEffectObj* effect : Effects()) {
        if (effect->GetStartFrame() > frame)
            break;
        if (effect->RemovesTarget()) {
            playing = false;
        } else if (effect->RestartsMedia() || (!playing && (effect->PlacesTarget() || !started))) {
            playing = effect->GetStartFrame() + length >= frame;
            started = true;
        }
    }
    return playing;
}

bool CSymbolObj::RestartsMediaAt(int frame) const
{
    for (const CEffectObj* effect : Effects()) {
        if (effect->GetStartFrame() >= frame)
            return effect->GetStartFrame() == frame && StartsMedia(*effect);
    }
    return false;
}

// An object with frames of its own plays inside the timeline that shows it, whose encoded sound is out of date too.
void CSymbolObj::InvalidatePlayingTimeline(CDocObj& movie)
{
    if (CSceneObj* timeline = FindOpenTimelineAncestorWithFrames(); timeline && timeline->IsSpriteObj())
        timeline->NotifyContentChanged();
    else
        movie.NotifyContentChanged();
}

void CSymbolObj::OnMediaChanged()
{
    CDocObj* movie = GetDocObj();
    if (!movie)
        return;
    // The first notice drops the encodings of the object's media. The second goes on to the timeline that holds the
    // object, so the object's own encoded stream, which it has when it plays in a sprite of its own, goes here.
    NotifyChanged();
    NotifyContentChanged();
    movie->GetMediaCache().RemoveObjectEntries(MediaCacheKind::Audio, this);
    if (!IsTimelineObj() && GetFrameCount() > 0)
        InvalidatePlayingTimeline(*movie);
}

void CSymbolObj::OnMediaReplaced(CSmartHandle<CMediaCore> media)
{
    CDocObj* movie = GetDocObj();
    if (!movie)
        return;
    // The first notice drops the encodings of all the object's media, those of the given one among them.
    NotifyChanged();
    NotifyContentChanged();
    movie->GetMediaCache().RemoveEntry(MediaCacheKind::Audio, this, media.get());
    if (!IsTimelineObj() && (GetFrameCount() > 0 || (media && media->HasUsableMedia())))
        InvalidatePlayingTimeline(*movie);
}

} // namespace zanvo
