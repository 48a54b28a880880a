#pragma once

#include "effects/EffectSettings.h"
#include "platform/StringTable.h"

namespace zanvo {

// The names of the volume patterns that the sound dialogs offer as well.
ZANVO_TEXT(IDS_VOLUME_UNCHANGED, 34133, "Unchanged");
ZANVO_TEXT(IDS_VOLUME_FADE_IN, 34090, "Fade in");
ZANVO_TEXT(IDS_VOLUME_FADE_OUT, 34091, "Fade out");
ZANVO_TEXT(IDS_VOLUME_LEFT_ONLY, 34110, "Left channel only");
ZANVO_TEXT(IDS_VOLUME_RIGHT_ONLY, 34156, "Right channel only");
ZANVO_TEXT(IDS_VOLUME_PAN_TO_RIGHT, 34143, "Pan left to right");
ZANVO_TEXT(IDS_VOLUME_PAN_TO_LEFT, 34144, "Pan right to left");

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
