#include "effects/EffectObj.h"

#include "effects/Interpolation.h"
#include "model/symbol/SymbolObj.h"

namespace zanvo {
namespace {

StereoVolume Lerp(const StereoVolume& from, const StereoVolume& to, double t)
{
    return {std::lerp(from.left, to.left, t), std::lerp(from.right, to.right, t)};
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
    const CDoublePoint pivot = parts.start.position + incoming.TransformVector(refPoint);
    for (TransformParts* end : {&parts.start, &parts.end})
        end->position = pivot - end->ToMatrix().TransformVector(refPoint);
    return parts;
}

EffectColors CEffectObj::ComputeColorParts(const CColorTransform& incoming) const
{
    const CColorTransform start = m_settings.start.ApplyToColor(incoming);
    return {start, m_settings.end.ApplyToColor(start)};
}

TransformParts CEffectObj::GetStartParts() const
{
    const CSymbolObj* target = GetTarget();
    return (target ? TransformParts::Of(target->GetPlaceInfo().accumulated.matrix) : TransformParts())
        .With(m_settings.start);
}

TransformParts CEffectObj::GetEndParts() const
{
    return GetStartParts().With(m_settings.end);
}

CColorTransform CEffectObj::GetStartColorTransform() const
{
    const CSymbolObj* target = GetTarget();
    return m_settings.start.ApplyToColor(target ? target->GetPlaceInfo().accumulated.color : CColorTransform());
}

CColorTransform CEffectObj::GetEndColorTransform() const
{
    return m_settings.end.ApplyToColor(GetStartColorTransform());
}

StereoVolume CEffectObj::GetIncomingVolume() const
{
    const CEffectObj* effect = this;
    while (const CEffectObj* previous = effect->GetPreviousEffect())
        effect = previous;
    // A fade in that comes first has to start from silence.
    StereoVolume level = effect->m_settings.sound == SoundEnvelope::FadeIn() ? StereoVolume{0, 0} : StereoVolume();
    for (; effect != this; effect = effect->GetNextEffect())
        level = effect->GetEndVolume(level);
    return level;
}

StereoVolume CEffectObj::GetStartVolume(const StereoVolume& incoming) const
{
    const StereoVolume& start = m_settings.sound.start;
    return {start.left >= 0 ? start.left : incoming.left, start.right >= 0 ? start.right : incoming.right};
}

StereoVolume CEffectObj::GetEndVolume(const StereoVolume& incoming) const
{
    const StereoVolume start = GetStartVolume(incoming);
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
    return InterpolateColorTransform(colors.start, colors.end, index, GetDuration(), false, false,
                                     m_settings.easing[kEaseColor], m_settings.easing[kEaseAlpha]);
}

VolumeRamp CEffectObj::GetVolumeAtFrame(const StereoVolume& incoming, int index) const
{
    const auto at = [&](int frame) {
        const double progress = EasedProgress(frame, GetDuration() + 1, true, m_settings.easing[kEaseAudio]);
        return Lerp(GetStartVolume(incoming), GetEndVolume(incoming), progress);
    };
    return {at(index), at(index + 1)};
}

VideoPicture CEffectObj::GetIncomingVideo(const VideoPicture& media) const
{
    VideoPicture picture;
    for (const CEffectObj* effect = GetPreviousEffect(); effect; effect = effect->GetPreviousEffect())
        picture = picture.Over(effect->GetEndVideo({}));
    return picture.Over(media);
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
    return target && !IsVisibleAtEnd() &&
           (AlwaysRemoveAtEnd() ||
            (!target->HasScriptScope(&swf) && !target->HasEvents() && !target->IsStickyForExport()));
}

bool CEffectObj::RenderFrame(CSwf& swf, int index, const Placement& placement)
{
    CSymbolObj* target = GetTarget();
    if (!target)
        return true;
    if (index >= GetDuration() - 1 && LeavesNothingBehind(swf))
        RemoveTarget(swf);
    else
        target->WriteFrameState(swf, placement, target->NeedsOwnSprite(&swf));
    return true;
}

void CEffectObj::RemoveTarget(CSwf& swf)
{
    if (CSymbolObj* target = GetTarget())
        target->RemoveFromFrame(swf);
}

void CEffectObj::EndEffect(CSwf& swf)
{
    if (LeavesNothingBehind(swf))
        RemoveTarget(swf);
}

} // namespace zanvo
