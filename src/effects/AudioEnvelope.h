#pragma once

#include "effects/EffectSettings.h"

namespace zanvo {

// The entries of the volume list.
enum AudioEnvelopePattern : int {
    kEnvelopeUnchanged,
    kEnvelopeReset,
    kEnvelopeMute,
    kEnvelopeFadeIn,
    kEnvelopeFadeOut,
    kEnvelopeLeftOnly,
    kEnvelopeRightOnly,
    kEnvelopePanToRight,
    kEnvelopePanToLeft,
    kEnvelopeJumpTo,
    kEnvelopeRampTo,
    kEnvelopeFromTo,
};

AudioEnvelopePattern FindEnvelopePattern(const SoundEnvelope& sound);
// Only the last three patterns use the levels. An unknown pattern counts as the last.
SoundEnvelope MakeEnvelope(int pattern, const StereoVolume& start, const StereoVolume& end);
QString GetEnvelopeLabel(AudioEnvelopePattern pattern, const SoundEnvelope& levels, bool mono);

} // namespace zanvo
