/*
 * Works out the state in which an effect starts and ends, and what its target shows on a given
 * frame, for transform, colour, volume and video. A start is the incoming state with the start
 * settings applied, and an end is that start with the end settings applied, so the order of the
 * two stages matters. Incoming volume and video come from the previous effect and may be traced
 * back through the list, while the placement getters begin from the target's accumulated place
 * info. RenderFrame and EndEffect share the test for removing the target.
 */
#include "effects/EffectObj.h"

#include "effects/Interpolation.h"
#include "model/symbol/SymbolObj.h"

namespace zanvo {
namespace {

StereoVolume Lerp(const StereoVolume& from, const StereoVolume& to, double t)
{
    return {std::lerp(from.left, to.left, t), std::lerp(from.right, to.right, t)};
}

// A position that is infinite or not a number is replaced by the origin as a whole, even if only
// one coordinate is affected. Scale and angles pass through unchecked.
CMatrix3 DefinedMatrixOf(TransformParts parts)
{
    if (!std::isfinite(parts.position.x) || !std::isfinite(parts.position.y))
        parts.position = {};
    return parts.ToMatrix();
}

} // namespace

TransformParts TransformParts::Of(const CMatrix3& matrix)
{
    return {matrix.GetTranslation(), matrix.GetScale(), matrix.GetAxisAngles()};
}

TransformParts TransformParts::With(const EffectTransformSet& set) const
{
    return {set.ApplyToPosition(position), set.ApplyToScale(scale), set.ApplyToAngles(angles)};
}

CMatrix3 TransformParts::ToMatrix() const
{
    CMatrix3 matrix;
    matrix.SetFromParts(position, scale, angles);
    return matrix;
}

// Takes the incoming matrix from the caller, unlike the placement getters below, and also corrects
// the positions for the reference point, which those getters do not.
EffectParts CEffectObj::ComputeParts(const CMatrix3& incoming) const
{
    EffectParts parts;
    parts.start = TransformParts::Of(incoming).With(m_settings.start);
    parts.end = parts.start.With(m_settings.end);
    const CSymbolObj* target = GetTarget();
    if (!target || m_settings.end.positionMode != kModeKeep)
        return parts;
    // An effect that does not move its target scales and turns it about the reference point.
    const CDoublePoint refPoint = target->GetRefPoint();
    // The pivot is where the reference point lies with the start position but the incoming scale
    // and angles. Both ends are then moved so that their own reference point lands there. With a
    // start at x 100, a reference point at x 50 and no incoming scaling or turning, the pivot is x
    // 150; an end of double size is placed at x 50, since 150 - 2 * 50 = 50.
    const CDoublePoint pivot = parts.start.position + incoming.TransformVector(refPoint);
    for (TransformParts* end : {&parts.start, &parts.end})
        end->position = pivot - end->ToMatrix().TransformVector(refPoint);
    return parts;
}

EffectColors CEffectObj::ComputeColorParts(const CColorTransform& incoming) const
{
    const CColorTransform start = m_settings.start.ApplyColorModes(incoming);
    return {start, ApplyEndColorSet(start)};
}

// Without a target the getters built on this still work, from a zero position, zero angles and the
// scale kLeastScale.
TransformParts CEffectObj::GetPlacementParts() const
{
    if (const CSymbolObj* target = GetTarget())
        return TransformParts::Of(target->GetPlaceInfo().accumulated.matrix);
    return {{}, {kLeastScale, kLeastScale}, {}};
}

CDoublePoint CEffectObj::GetStartPosition() const
{
    return m_settings.start.ApplyToPosition(GetPlacementParts().position);
}

CDoublePoint CEffectObj::GetStartScale() const
{
    return m_settings.start.ApplyToScale(GetPlacementParts().scale);
}

CDoublePoint CEffectObj::GetStartAngles() const
{
    return m_settings.start.ApplyToAngles(GetPlacementParts().angles);
}

CDoublePoint CEffectObj::GetEndPosition() const
{
    return m_settings.end.ApplyToPosition(GetStartPosition());
}

CDoublePoint CEffectObj::GetEndScale() const
{
    return GetEndScaleFrom(GetStartScale());
}

CDoublePoint CEffectObj::GetEndAngles() const
{
    return GetEndAnglesFrom(GetStartAngles());
}

CDoublePoint CEffectObj::GetEndScaleFrom(const CDoublePoint& startScale) const
{
    return m_settings.end.ApplyToScale(startScale);
}

CDoublePoint CEffectObj::GetEndAnglesFrom(const CDoublePoint& startAngles) const
{
    return m_settings.end.ApplyToAngles(startAngles);
}

// Start and end are put together from the single getters, so the end passes through both the start
// and the end settings.
TransformParts CEffectObj::GetStartParts() const
{
    return {GetStartPosition(), GetStartScale(), GetStartAngles()};
}

TransformParts CEffectObj::GetEndParts() const
{
    return {GetEndPosition(), GetEndScale(), GetEndAngles()};
}

CMatrix3 CEffectObj::GetStartMatrix() const
{
    return DefinedMatrixOf(GetStartParts());
}

CMatrix3 CEffectObj::GetEndMatrix() const
{
    return DefinedMatrixOf(GetEndParts());
}

CColorTransform CEffectObj::GetStartColorTransform() const
{
    const CSymbolObj* target = GetTarget();
    return m_settings.start.ApplyColorModes(target ? target->GetPlaceInfo().accumulated.color : CColorTransform());
}

CColorTransform CEffectObj::ApplyEndColorSet(const CColorTransform& base) const
{
    return m_settings.end.ApplyColorModes(base);
}

CColorTransform CEffectObj::GetEndColorTransform() const
{
    return ApplyEndColorSet(GetStartColorTransform());
}

// Asks the previous effect for its end, which may in turn ask the one before it. The chain stops
// at an effect whose own levels suffice.
StereoVolume CEffectObj::GetIncomingVolume() const
{
    if (const CEffectObj* previous = GetPreviousEffect())
        return previous->GetEffectiveEndVolume();
    // A fade in that comes first has to start from silence.
    return m_settings.sound == SoundEnvelope::FadeIn() ? StereoVolume{0, 0} : StereoVolume();
}

StereoVolume CEffectObj::GetEffectiveStartVolume() const
{
    const StereoVolume& start = m_settings.sound.start;
    // The incoming volume is looked up only if a channel lacks a level of its own, which spares
    // the walk back through the earlier effects.
    return start.left >= 0 && start.right >= 0 ? start : GetStartVolume(GetIncomingVolume());
}

StereoVolume CEffectObj::GetEffectiveEndVolume() const
{
    const StereoVolume& end = m_settings.sound.end;
    if (end.left >= 0 && end.right >= 0)
        return end;
    // A value below kUnchanged refers to the incoming volume, so the start volume alone cannot
    // resolve it.
    if (end.left < SoundEnvelope::kUnchanged || end.right < SoundEnvelope::kUnchanged)
        return GetEndVolume(GetIncomingVolume());
    // The channels still negative here carry on from the start: an end of {kUnchanged, 0} after a
    // start of {0.5, 0.5} gives {0.5, 0}.
    const StereoVolume start = GetEffectiveStartVolume();
    return {end.left >= 0 ? end.left : start.left, end.right >= 0 ? end.right : start.right};
}

StereoVolume CEffectObj::GetStartVolume(const StereoVolume& incoming) const
{
    const StereoVolume& start = m_settings.sound.start;
    return {start.left >= 0 ? start.left : incoming.left, start.right >= 0 ? start.right : incoming.right};
}

StereoVolume CEffectObj::GetEndVolume(const StereoVolume& incoming) const
{
    const StereoVolume start = GetStartVolume(incoming);
    // kIncoming has to be tested before the general negative case, because it skips the start
    // level. For a pan to the right with incoming {0.8, 0.6}, the start is {0.8, 0} and the end
    // {0, 0.6}; taking the right channel from the start would leave it silent.
    const auto resolve = [&](double StereoVolume::*channel) {
        const double end = m_settings.sound.end.*channel;
        if (end == SoundEnvelope::kIncoming)
            return incoming.*channel;
        return end < 0 ? start.*channel : end;
    };
    return {resolve(&StereoVolume::left), resolve(&StereoVolume::right)};
}

bool CEffectObj::ApplyLastingMatrix(const CMatrix3& matrix, CEffectObj*)
{
    SetEndFromMatrix(matrix, false);
    return IsInstant();
}

bool CEffectObj::ApplyLastingColorTransform(const CColorTransform& color, const CEffectObj*)
{
    SetEndColorTransform(color);
    return false;
}

CColorTransform CEffectObj::GetColorTransformAtFrame(int index, const EffectColors& colors) const
{
    // Colour and alpha run from the same start to the same end, but each follows its own easing.
    return InterpolateColorTransform(colors.start, colors.end, index, GetDuration(), false, false,
                                     m_settings.easing[kEaseColor], m_settings.easing[kEaseAlpha]);
}

// Gives the levels at both edges of the frame, so the sound ramps within it, and the closing level
// of one frame is the opening level of the next.
VolumeRamp CEffectObj::GetVolumeAtFrame(const StereoVolume& incoming, int index) const
{
    const auto at = [&](int frame) {
        // The extra frame makes room for the last closing level: with a duration of 10, index 9
        // asks for frames 9 and 10 of a span of 11.
        const double progress = EasedProgress(frame, GetDuration() + 1, true, m_settings.easing[kEaseAudio]);
        return Lerp(GetStartVolume(incoming), GetEndVolume(incoming), progress);
    };
    return {at(index), at(index + 1)};
}

VideoPicture CEffectObj::GetIncomingVideo() const
{
    if (const CEffectObj* previous = GetPreviousEffect())
        return previous->GetEffectiveEndVideo();
    const CSymbolObj* media = GetTargetMedia();
    // With neither an earlier effect nor media, the background is white.
    return VideoPicture::Neutral(media ? media->GetVideoSettings().backgroundColor : 0xFFFFFF);
}

VideoPicture CEffectObj::GetEffectiveEndVideo() const
{
    const VideoAdjustments& video = m_settings.video;
    if (video.end.IsAllDefined())
        return video.end;
    // A start that is fully defined hides whatever comes in, so it can stand in for the incoming
    // picture and the earlier effects need not be asked.
    return GetEndVideo(video.start.IsAllDefined() ? video.start : GetIncomingVideo());
}

VideoPicture CEffectObj::GetStartVideo(const VideoPicture& incoming) const
{
    return m_settings.video.start.Over(incoming);
}

VideoPicture CEffectObj::GetEndVideo(const VideoPicture& incoming) const
{
    return m_settings.video.end.Over(GetStartVideo(incoming));
}

VideoPicture CEffectObj::GetVideoAtFrame(const VideoPicture& incoming, int index) const
{
    const VideoPicture start = GetStartVideo(incoming);
    const VideoPicture end = GetEndVideo(incoming);
    const SpanPosition at{.frame = 1.0 * index, .length = 1.0 * GetDuration(), .easing = m_settings.easing[kEaseVideo]};
    VideoPicture picture;
    // The background is blended as a colour. Blending the packed number like the other values
    // would let one channel spill into the next.
    picture.backgroundColor =
        static_cast<int>(InterpolateColorStartEnd(start.backgroundColor, end.backgroundColor, at));
    for (const auto value : {&VideoPicture::contrast, &VideoPicture::brightness, &VideoPicture::saturation,
                             &VideoPicture::hue, &VideoPicture::resolution})
        picture.*value = InterpolateStartEnd(start.*value, end.*value, at);
    return picture;
}

// An object with code of its own stays, however invisible, so that the code goes on running.
bool CEffectObj::LeavesNothingBehind(const CSwf& swf) const
{
    const CSymbolObj* target = GetTarget();
    // AlwaysRemoveAtEnd overrides the exceptions for scripts, events and sticky targets, but not
    // visibility. Without a target the answer is false.
    return target && !IsVisibleAtEnd() &&
           (AlwaysRemoveAtEnd() ||
            (!target->HasScriptScope(&swf) && !target->HasEvents() && !target->IsStickyForExport()));
}

bool CEffectObj::RenderFrame(CSwf& swf, int index, const Placement& placement)
{
    CSymbolObj* target = GetTarget();
    if (!target)
        return true;
    // The removal happens on the last frame itself: with a duration of 5, index 4 takes the target
    // away instead of drawing it. This test comes first so that none of the writing branches puts
    // it back.
    if (index >= GetDuration() - 1 && LeavesNothingBehind(swf)) {
        RemoveTarget(swf);
    } else if (target->NeedsStateSprite(&swf)) {
        target->WriteFrameState(swf, placement);
    } else if (target->NeedsOwnSprite(&swf)) {
        // As a sprite of its own the target takes the place of its children on the timeline.
        target->RemoveChildrenFromFrame(swf);
        target->WriteFrame(swf, placement);
    } else {
        target->WritePlacement(swf, placement);
    }
    return true;
}

void CEffectObj::RemoveTarget(CSwf& swf)
{
    if (CSymbolObj* target = GetTarget())
        target->RemoveFromFrame(swf);
}

// Applies the same test as the last frame of RenderFrame, so a target that is to stay for its code
// or events also survives here.
void CEffectObj::EndEffect(CSwf& swf)
{
    if (LeavesNothingBehind(swf))
        RemoveTarget(swf);
}

} // namespace zanvo
