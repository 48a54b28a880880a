/*
 * Builds the texts under which an effect is shown to the user. A stored name wins; without one the
 * name is derived, from the sound envelope where the effect shapes its target's sound, else from
 * the display name resource of its kind. SetName stores an empty string for a name equal to the
 * derived one, so such an effect goes on following its settings.
 */
#include "effects/EffectObj.h"

#include "effects/AudioEnvelope.h"
#include "model/symbol/SceneObj.h"
#include "platform/CommonTexts.h"
#include "platform/FileSpec.h"
#include "platform/StringTable.h"

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_EFFECT_LABEL_TYPE, 7444, "; Type: ");
ZANVO_TEXT(IDS_EFFECT_LABEL_FRAME, 6073, "; Frame: %1!d!");
ZANVO_TEXT(IDS_EFFECT_LABEL_DURATION, 6040, "; Duration: %1!d! from %2!d! to %3!d!");

constexpr int kEffectIcon = 562;

// Empty for a steady level that has no name.
QString DescribeEnvelope(const SoundEnvelope& sound, bool mono)
{
    const AudioEnvelopePattern pattern = FindEnvelopePattern(sound);
    // With equal ends and equal channels the envelope has nothing to tell, so the caller falls
    // back to the kind's name.
    if (pattern == kEnvelopeFromTo && sound.start == sound.end && IsAlmostEqual(sound.start.left, sound.start.right))
        return {};
    return GetEnvelopeLabel(pattern, sound, mono);
}

} // namespace

int CEffectObj::GetTypeNameId() const
{
    return IDS_UNKNOWN.id;
}

int CEffectObj::GetDisplayNameId() const
{
    return IDS_UNKNOWN.id;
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
    // Effects that remove or place the target or repeat frames keep their kind's name even when
    // the target has sound.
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
    // An effect without a stored name already reads as its kind, which is then not repeated.
    if (const QString kind = GetDescriptiveName(); kind != text)
        text += IDS_EFFECT_LABEL_TYPE() + kind;
    // Frames are stored from 0 and shown from 1: start 0 with 10 frames gives "10 from 1 to 10".
    if (GetStartFrame() == GetLastFrame())
        return text + IDS_EFFECT_LABEL_FRAME(GetStartFrame() + 1);
    return text + IDS_EFFECT_LABEL_DURATION(GetDuration(), GetStartFrame() + 1, GetLastFrame() + 1);
}

int CEffectObj::GetTreeIconId() const
{
    return kEffectIcon;
}

} // namespace zanvo
