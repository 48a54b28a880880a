#include "effects/EffectObj.h"

#include "model/symbol/SceneObj.h"
#include "platform/FileSpec.h"
#include "platform/StringTable.h"

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_UNKNOWN_EFFECT, 7446, "unknown");
ZANVO_TEXT(IDS_EFFECT_LABEL_TYPE, 7444, "; Type: ");
ZANVO_TEXT(IDS_EFFECT_LABEL_FRAME, 6073, "; Frame: %1!d!");
ZANVO_TEXT(IDS_EFFECT_LABEL_DURATION, 6040, "; Duration: %1!d! from %2!d! to %3!d!");
ZANVO_TEXT(IDS_VOLUME_UNCHANGED, 34133, "Unchanged");
ZANVO_TEXT(IDS_VOLUME_RESET, 34154, "Reset to 100%");
ZANVO_TEXT(IDS_VOLUME_MUTE, 34131, "Mute");
ZANVO_TEXT(IDS_VOLUME_FADE_IN, 34090, "Fade in");
ZANVO_TEXT(IDS_VOLUME_FADE_OUT, 34091, "Fade out");
ZANVO_TEXT(IDS_VOLUME_LEFT_ONLY, 34110, "Left channel only");
ZANVO_TEXT(IDS_VOLUME_RIGHT_ONLY, 34156, "Right channel only");
ZANVO_TEXT(IDS_VOLUME_PAN_TO_RIGHT, 34143, "Pan left to right");
ZANVO_TEXT(IDS_VOLUME_PAN_TO_LEFT, 34144, "Pan right to left");
ZANVO_TEXT(IDS_VOLUME_JUMP, 34106, "Jump to %1");
ZANVO_TEXT(IDS_VOLUME_RAMP, 34152, "Ramp to %1");
ZANVO_TEXT(IDS_VOLUME_FROM_TO, 34071, "From %1 to %2");

constexpr int kEffectIcon = 562;

// In a pattern, any negative value: whatever carries on from somewhere else.
constexpr double kAnyCarried = -1000;
constexpr double kIncoming = SoundEnvelope::kIncoming;

struct NamedEnvelope {
    SoundEnvelope pattern;
    ResString name;
};

constexpr NamedEnvelope kNamedEnvelopes[] = {
    {{{kAnyCarried, kAnyCarried}, {kAnyCarried, kAnyCarried}}, IDS_VOLUME_UNCHANGED},
    {{{1, 1}, {1, 1}}, IDS_VOLUME_RESET},
    {{{0, 0}, {0, 0}}, IDS_VOLUME_MUTE},
    {{{kAnyCarried, kAnyCarried}, {1, 1}}, IDS_VOLUME_FADE_IN},
    {{{kAnyCarried, kAnyCarried}, {0, 0}}, IDS_VOLUME_FADE_OUT},
    {{{kAnyCarried, 0}, {kAnyCarried, 0}}, IDS_VOLUME_LEFT_ONLY},
    {{{0, kAnyCarried}, {0, kAnyCarried}}, IDS_VOLUME_RIGHT_ONLY},
    {{{kAnyCarried, 0}, {0, kIncoming}}, IDS_VOLUME_PAN_TO_RIGHT},
    {{{0, kAnyCarried}, {kIncoming, 0}}, IDS_VOLUME_PAN_TO_LEFT},
};

bool Matches(const StereoVolume& pattern, const StereoVolume& volume)
{
    const auto matches = [](double wanted, double value) {
        return wanted == kAnyCarried ? value < 0 : IsAlmostEqual(wanted, value);
    };
    return matches(pattern.left, volume.left) && matches(pattern.right, volume.right);
}

QString FormatLevel(const StereoVolume& volume, bool mono)
{
    const auto percent = [](double level) -> QString { return QString::number(RoundToInt(level * 100)) + u'%'; };
    if (mono || IsAlmostEqual(volume.left, volume.right))
        return percent(volume.left);
    return percent(volume.left) + u':' + percent(volume.right);
}

// Empty for a steady level that has no name.
QString DescribeEnvelope(const SoundEnvelope& sound, bool mono)
{
    for (const NamedEnvelope& named : kNamedEnvelopes) {
        if (Matches(named.pattern.start, sound.start) && Matches(named.pattern.end, sound.end))
            return named.name;
    }
    if (sound.start == sound.end && IsAlmostEqual(sound.start.left, sound.start.right))
        return {};
    constexpr StereoVolume kUnchanged{SoundEnvelope::kUnchanged, SoundEnvelope::kUnchanged};
    if (sound.end == kUnchanged)
        return IDS_VOLUME_JUMP(FormatLevel(sound.start, mono));
    if (sound.start == kUnchanged)
        return IDS_VOLUME_RAMP(FormatLevel(sound.end, mono));
    return IDS_VOLUME_FROM_TO(FormatLevel(sound.start, mono), FormatLevel(sound.end, mono));
}

} // namespace

int CEffectObj::GetTypeNameId() const
{
    return IDS_UNKNOWN_EFFECT.id;
}

int CEffectObj::GetDisplayNameId() const
{
    return IDS_UNKNOWN_EFFECT.id;
}

QString CEffectObj::GetTypeName() const
{
    return LoadResString(GetTypeNameId());
}

bool CEffectObj::IsTargetSoundMono() const
{
    const CSceneObj* timeline = FindShowingTimeline();
    return timeline && timeline->GetChannels() == 1;
}

QString CEffectObj::GetDescriptiveName() const
{
    const CSymbolObj* target = GetTarget();
    const bool shapesSound = !RemovesTarget() && !PlacesTarget() && !RepeatsFrames() && target && target->HasSound();
    const QString description = shapesSound ? DescribeEnvelope(m_settings.sound, IsTargetSoundMono()) : QString();
    return description.isEmpty() ? LoadResString(GetDisplayNameId()) : description;
}

QString CEffectObj::GetName() const
{
    const QString stored = CZanvoObj::GetName();
    return stored.isEmpty() ? GetDescriptiveName() : stored;
}

// The name becomes that of the file when the effect is saved as a preset.
void CEffectObj::SetName(const QString& name)
{
    CZanvoObj::SetName(name == GetDescriptiveName() ? QString() : MakeFileNameSafe(name));
}

QString CEffectObj::GetDisplayName() const
{
    QString text = GetName();
    if (const QString kind = GetDescriptiveName(); kind != text)
        text += IDS_EFFECT_LABEL_TYPE() + kind;
    if (GetStartFrame() == GetLastFrame())
        return text + IDS_EFFECT_LABEL_FRAME(GetStartFrame() + 1);
    return text + IDS_EFFECT_LABEL_DURATION(GetDuration(), GetStartFrame() + 1, GetLastFrame() + 1);
}

int CEffectObj::GetTreeIconId() const
{
    return kEffectIcon;
}

} // namespace zanvo
