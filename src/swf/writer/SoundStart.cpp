/*
 * Writes the records that start or stop a defined sound, with or without a tag around them.
 * WriteStartSound turns volume, loops, fades and effect into a level, a loop count and, where
 * needed, an envelope from BuildEnvelope, and then writes the fields in the order that the flags
 * byte announces. A sound without audible volume is handed to WriteStopSound instead.
 */
#include "swf/writer/SoundStart.h"

#include "geometry/Numbers.h"
#include "swf/Swf.h"

#include <cmath>

namespace zanvo {

namespace {

enum SoundInfoFlag { kHasLoops = 0x04, kHasEnvelope = 0x08, kSyncNoMultiple = 0x10, kSyncStop = 0x20 };

constexpr int kFullLevel = 32768;
constexpr int kFastestRateCode = 3;
constexpr int kMaxLoops = 0xFFFF;
// Positions are written as 32-bit numbers, so longer times are held at this value.
constexpr double kLastPosition = 0xFFFFFFFF;

struct EnvelopePoint {
    std::uint32_t position = 0; // in samples at 44 kHz
    int left = 0;
    int right = 0;

    bool operator==(const EnvelopePoint&) const = default;
};

// Which channels sound at the start and at the end.
struct Sweep {
    bool startLeft, startRight, endLeft, endRight;
};

// BuildEnvelope draws a straight line between the two ends, so the effect spans all loops
// together. None and Custom keep both channels on.
Sweep SweepOf(SoundEffect effect)
{
    switch (effect) {
    case SoundEffect::FadeIn: return {false, false, true, true};
    case SoundEffect::FadeOut: return {true, true, false, false};
    case SoundEffect::LeftToRight: return {true, false, false, true};
    case SoundEffect::RightToLeft: return {false, true, true, false};
    case SoundEffect::LeftOnly: return {true, false, true, false};
    case SoundEffect::RightOnly: return {false, true, false, true};
    default: return {true, true, true, true};
    }
}

std::vector<EnvelopePoint> BuildEnvelope(const SoundStart& start, int level, int loops)
{
    // Each step below the fastest rate doubles the length in 44 kHz samples: 1000 samples at rate
    // code 1 become 4000.
    const int rateShift = kFastestRateCode - std::clamp(start.rateCode, 0, kFastestRateCode);
    const double onePlay = std::min(std::ldexp(start.sampleCount, rateShift), kLastPosition);
    const double total = std::min(onePlay * loops, kLastPosition);
    // A repeated sound fades over one whole play. A single play leaves at most half to each fade,
    // so that the two do not overlap.
    const double fadeLength = loops > 1 ? onePlay : std::floor(onePlay / 2);
    // The effect itself already fades in over the whole length, so a second ramp would be
    // multiplied onto it.
    const bool fadeIn = start.fadeIn && start.effect != SoundEffect::FadeIn;
    const bool fadeOut = start.fadeOut && start.effect != SoundEffect::FadeOut;
    const double fadeInEnd = fadeIn ? fadeLength : 0;
    const double fadeOutStart = fadeOut ? total - fadeLength : total;
    const Sweep sweep = SweepOf(start.effect);

    std::vector<EnvelopePoint> points;
    // A halfway point lies on a whole sample, but its levels are those of the exact middle.
    const auto add = [&](double position, double gain) {
        const double progress = total > 0 ? position / total : 0;
        const auto levelOf = [&](bool from, bool to) {
            return RoundToInt(RoundToInt(level * (from + (to - from) * progress)) * gain);
        };
        const EnvelopePoint point{static_cast<std::uint32_t>(std::round(position)),
                                  levelOf(sweep.startLeft, sweep.endLeft), levelOf(sweep.startRight, sweep.endRight)};
        // Neighbouring points that are equal are written once. Two loops of 1000 samples with both
        // fades at full level give 0, 500, 1000, 1500 and 2000 with levels 0, 16384, 32768, 16384
        // and 0; the point at 1000 is added twice.
        if (points.empty() || points.back() != point)
            points.push_back(point);
    };

    if (fadeIn) {
        add(0, 0);
        add(fadeInEnd / 2, 0.5);
    }
    add(fadeInEnd, 1);
    // When the total was held at the last position, the fade out would begin before the fade in
    // has ended; the maximum keeps the positions in ascending order.
    add(std::max(fadeOutStart, fadeInEnd), 1);
    if (fadeOut) {
        add((std::max(fadeOutStart, fadeInEnd) + total) / 2, 0.5);
        add(total, 0);
    }
    return points;
}

} // namespace

void CSwf::WriteStartSound(const SoundStart& start)
{
    // Written as a negation so that a volume that is not a number also ends here.
    if (!(start.volume > 0)) {
        WriteStopSound(start.soundId, start.withTag);
        return;
    }
    const int level = std::min(RoundToInt(start.volume * kFullLevel / 100), kFullLevel);
    const int loops = std::clamp(start.loops, 1, kMaxLoops);
    // Fades alone shape only a repeated sound. Without an effect, a single play keeps one level
    // throughout.
    const bool isShaped = start.effect > SoundEffect::None || (loops > 1 && (start.fadeIn || start.fadeOut));
    const bool hasLoops = loops > 1 || isShaped;

    std::vector<EnvelopePoint> envelope;
    if (isShaped)
        envelope = BuildEnvelope(start, level, loops);
    else if (level < kFullLevel)
        envelope = {{0, level, level}};

    if (start.withTag)
        BeginTag(TagCode::StartSound);
    WriteUI16(start.soundId);
    WriteUI8((start.noRestart ? kSyncNoMultiple : 0) | (envelope.empty() ? 0 : kHasEnvelope) |
             (hasLoops ? kHasLoops : 0));
    if (hasLoops)
        WriteUI16(loops);
    if (!envelope.empty())
        WriteUI8(static_cast<int>(envelope.size()));
    for (const EnvelopePoint& point : envelope) {
        WriteUI32(point.position);
        WriteUI16(point.left);
        WriteUI16(point.right);
    }
    if (start.withTag)
        EndTag();
}

void CSwf::WriteStopSound(CharacterId soundId, bool withTag)
{
    if (withTag)
        BeginTag(TagCode::StartSound);
    WriteUI16(soundId);
    WriteUI8(kSyncStop);
    if (withTag)
        EndTag();
}

} // namespace zanvo
