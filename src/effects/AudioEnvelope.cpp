/*
 * Translates between stored sound envelopes and the entries of the volume list, in both
 * directions, and words the labels. One table of named envelopes serves all three functions,
 * indexed by pattern number. Envelopes outside the table fall into the three patterns that carry
 * explicit levels.
 */
#include "effects/AudioEnvelope.h"

#include "platform/StringTable.h"

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_VOLUME_RESET, 34154, "Reset to 100%");
ZANVO_TEXT(IDS_VOLUME_MUTE, 34131, "Mute");
ZANVO_TEXT(IDS_VOLUME_JUMP, 34106, "Jump to %1");
ZANVO_TEXT(IDS_VOLUME_RAMP, 34152, "Ramp to %1");
ZANVO_TEXT(IDS_VOLUME_FROM_TO, 34071, "From %1 to %2");

constexpr double kSame = SoundEnvelope::kUnchanged;
constexpr double kIncoming = SoundEnvelope::kIncoming;
constexpr StereoVolume kUnchanged{kSame, kSame};

struct NamedEnvelope {
    SoundEnvelope envelope;
    ResString name;
};

// In the order of AudioEnvelopePattern.
constexpr NamedEnvelope kNamedEnvelopes[kEnvelopeJumpTo] = {
    {{kUnchanged, kUnchanged}, IDS_VOLUME_UNCHANGED},
    {{{1, 1}, {1, 1}}, IDS_VOLUME_RESET},
    {{{0, 0}, {0, 0}}, IDS_VOLUME_MUTE},
    {{kUnchanged, {1, 1}}, IDS_VOLUME_FADE_IN},
    {{kUnchanged, {0, 0}}, IDS_VOLUME_FADE_OUT},
    {{{kSame, 0}, {kSame, 0}}, IDS_VOLUME_LEFT_ONLY},
    {{{0, kSame}, {0, kSame}}, IDS_VOLUME_RIGHT_ONLY},
    {{{kSame, 0}, {0, kIncoming}}, IDS_VOLUME_PAN_TO_RIGHT},
    {{{0, kSame}, {kIncoming, 0}}, IDS_VOLUME_PAN_TO_LEFT},
};

// Where the pattern carries on from somewhere else, any negative value does.
bool Matches(const StereoVolume& pattern, const StereoVolume& volume)
{
    // Only kSame is loose. A wanted kIncoming still has to be met by nearly that value, which
    // keeps the pan patterns apart from envelopes that merely stay unchanged.
    const auto matches = [](double wanted, double value) {
        return wanted == kSame ? value < 0 : IsAlmostEqual(wanted, value);
    };
    return matches(pattern.left, volume.left) && matches(pattern.right, volume.right);
}

QString FormatLevel(const StereoVolume& volume, bool mono)
{
    const auto percent = [](double level) -> QString { return QString::number(RoundToInt(level * 100)) + u'%'; };
    // Mono looks at the left channel alone. In stereo, 0.5 and 0.5 give "50%", while 0.5 and 0.75
    // give "50%:75%".
    if (mono || IsAlmostEqual(volume.left, volume.right))
        return percent(volume.left);
    return percent(volume.left) + u':' + percent(volume.right);
}

} // namespace

// The named rows are tried first and the first match wins, so explicit levels can still come back
// as a named pattern: 0 throughout is reported as mute, not as a jump to 0%.
AudioEnvelopePattern FindEnvelopePattern(const SoundEnvelope& sound)
{
    for (int pattern = 0; pattern < kEnvelopeJumpTo; ++pattern) {
        const SoundEnvelope& named = kNamedEnvelopes[pattern].envelope;
        if (Matches(named.start, sound.start) && Matches(named.end, sound.end))
            return static_cast<AudioEnvelopePattern>(pattern);
    }
    // An envelope unchanged at both ends has already matched the first row, so here an unchanged
    // end means that the start sets a level. A start of 0.5 with an unchanged end is a jump; the
    // reverse is a ramp.
    if (sound.end == kUnchanged)
        return kEnvelopeJumpTo;
    return sound.start == kUnchanged ? kEnvelopeRampTo : kEnvelopeFromTo;
}

SoundEnvelope MakeEnvelope(int pattern, const StereoVolume& start, const StereoVolume& end)
{
    if (pattern >= 0 && pattern < kEnvelopeJumpTo)
        return kNamedEnvelopes[pattern].envelope;
    // The end that the pattern does not use is overwritten with kUnchanged, so leftover levels
    // from the caller do not get into the envelope.
    return {pattern == kEnvelopeRampTo ? kUnchanged : start, pattern == kEnvelopeJumpTo ? kUnchanged : end};
}

QString GetEnvelopeLabel(AudioEnvelopePattern pattern, const SoundEnvelope& levels, bool mono)
{
    switch (pattern) {
    case kEnvelopeJumpTo: return IDS_VOLUME_JUMP(FormatLevel(levels.start, mono));
    case kEnvelopeRampTo: return IDS_VOLUME_RAMP(FormatLevel(levels.end, mono));
    case kEnvelopeFromTo: return IDS_VOLUME_FROM_TO(FormatLevel(levels.start, mono), FormatLevel(levels.end, mono));
    // This indexes the table directly, so the pattern has to be a valid enumerator, such as the
    // result of FindEnvelopePattern.
    default: return kNamedEnvelopes[pattern].name;
    }
}

} // namespace zanvo
