#include "effects/EffectObj.h"

#include "model/symbol/SymbolObj.h"

namespace zanvo {
namespace {

TransformParts Apply(const EffectTransformSet& set, const TransformParts& incoming)
{
    return {set.ApplyToPosition(incoming.position), set.ApplyToScale(incoming.scale),
            set.ApplyToAngles(incoming.angles)};
}

StereoVolume Lerp(const StereoVolume& from, const StereoVolume& to, double t)
{
    return {std::lerp(from.left, to.left, t), std::lerp(from.right, to.right, t)};
}

} // namespace

TransformParts TransformParts::Of(const CMatrix3& matrix)
{
    return {matrix.GetTranslation(), matrix.GetScale(), matrix.GetAxisAngles()};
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
    parts.start = Apply(m_settings.start, TransformParts::Of(incoming));
    parts.end = Apply(m_settings.end, parts.start);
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
    return Apply(m_settings.start,
                 target ? TransformParts::Of(target->GetPlaceInfo().accumulated.matrix) : TransformParts());
}

TransformParts CEffectObj::GetEndParts() const
{
    return Apply(m_settings.end, GetStartParts());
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

bool CEffectObj::ApplyLastingMatrix(const CMatrix3& matrix, const CEffectObj*)
{
    SetEndFromMatrix(matrix, false);
    return IsInstant();
}

bool CEffectObj::ApplyLastingColorTransform(const CColorTransform& color, const CEffectObj*)
{
    SetEndColorTransform(color);
    return false;
}

CMatrix3 CEffectObj::GetMatrixAtFrame(int index, const EffectParts& parts) const
{
    // TODO(export): the reference point runs along the smoothed motion path, and the target may turn with it.
    const auto between = [&](CDoublePoint TransformParts::*part, EasedQuantity quantity) {
        const double progress = EasedProgress(index, GetDuration(), false, m_settings.easing[quantity]);
        return zanvo::Lerp(parts.start.*part, parts.end.*part, progress);
    };
    return TransformParts{between(&TransformParts::position, kEasePosition),
                          between(&TransformParts::scale, kEaseScale), between(&TransformParts::angles, kEaseAngle)}
        .ToMatrix();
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

} // namespace zanvo
