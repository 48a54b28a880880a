#pragma once

#include "player/sound/SoundChannel.h"

namespace zanvo {

// Brings interleaved samples to another rate and channel count. The previous frame is the one before the first.
void ConvertSamples(std::vector<int16_t>& samples, SoundFormatByte from, SoundFormatByte to,
                    std::array<int16_t, 2> previousFrame);

// Scales samples whose first lies at `position`, counted at 44100 Hz. Mono takes the mean of the two levels.
void ApplyEnvelope(std::span<int16_t> samples, SoundFormatByte format, std::span<const EnvelopePoint> envelope,
                   int64_t position);

} // namespace zanvo
