/*
 * Changes the rate, channel count and level of interleaved 16-bit samples in place. Rates differ
 * by powers of two, so conversion repeats a halving or doubling step before it merges or spreads
 * the channels. Envelopes are evaluated afresh for each frame in fixed-point arithmetic.
 */
#include "player/sound/SampleOperations.h"

#include <algorithm>

namespace zanvo {

namespace {

int16_t Mean(int a, int b)
{
    return int16_t((a + b) / 2);
}

// Stereo averages each pair of frames, while mono keeps the first of each pair. Writing in place
// works because the source is never before the target. The frame count must be even, or stereo
// would read past the end.
void HalveRate(std::vector<int16_t>& samples, size_t channels)
{
    for (size_t i = 0; i < samples.size() / 2; ++i) {
        const size_t source = i + i / channels * channels;
        samples[i] = channels == 2 ? Mean(samples[source], samples[source + 2]) : samples[source];
    }
    samples.resize(samples.size() / 2);
}

void DoubleRate(std::vector<int16_t>& samples, size_t channels, std::array<int16_t, 2> previousFrame)
{
    size_t i = samples.size();
    samples.resize(2 * i);
    // Runs backwards so that samples not yet read are not overwritten. Mono 10, 20 after a
    // previous 0 becomes 5, 10, 15, 20: each sample is preceded by its mean with the one before.
    while (i-- > 0) {
        const int16_t sample = samples[i];
        const int16_t before = i < channels ? previousFrame[i] : samples[i - channels];
        const size_t target = i + i / channels * channels;
        samples[target + channels] = sample;
        samples[target] = Mean(before, sample);
    }
}

void MixToMono(std::vector<int16_t>& samples)
{
    for (size_t i = 0; i < samples.size() / 2; ++i)
        samples[i] = Mean(samples[2 * i], samples[2 * i + 1]);
    samples.resize(samples.size() / 2);
}

void SpreadToStereo(std::vector<int16_t>& samples)
{
    samples.resize(2 * samples.size());
    for (size_t i = samples.size(); i-- > 0;)
        samples[i] = samples[i / 2];
}

// The levels at a position, with 15 extra fraction bits.
std::array<int64_t, 2> LevelsAt(std::span<const EnvelopePoint> envelope, int64_t position, int rateShift)
{
    const auto next =
        std::ranges::find_if(envelope, [&](const EnvelopePoint& point) { return point.position > position; });
    // Before the first point and after the last, both ends are the same point, so the level stays
    // constant. The envelope must not be empty, and its points must be in ascending order.
    const EnvelopePoint& from = next == envelope.begin() ? *next : next[-1];
    const EnvelopePoint& to = next == envelope.end() ? from : *next;
    // At least 1, because points that fall together at a low rate would otherwise cause a division
    // by zero.
    const int64_t length = std::max<int64_t>((int64_t(to.position) - from.position) >> rateShift, 1);
    const int64_t done = std::clamp<int64_t>((position >> rateShift) - (from.position >> rateShift), 0, length);
    const auto level = [&](int64_t start, int64_t end) {
        // From level 0 at position 0 to 32768 at 2048, position 1024 at full rate gives 1 << 29,
        // which is 16384 without the fraction bits: half level.
        return (start << 15) + done * (((end - start) << 15) / length);
    };
    return {level(from.left, to.left), level(from.right, to.right)};
}

int16_t Scaled(int16_t sample, int64_t level)
{
    return int16_t(std::clamp<int64_t>((sample * (level >> 15)) >> 15, -32768, 32767));
}

} // namespace

void ConvertSamples(std::vector<int16_t>& samples, SoundFormatByte from, SoundFormatByte to,
                    std::array<int16_t, 2> previousFrame)
{
    // A larger shift means a lower rate, so at most one of these loops runs. The rate has to
    // change before the channels, since the previous frame is laid out in the source's channels.
    // It serves repeated doublings too, because doubling keeps the last frame last.
    for (int shift = from.RateShift(); shift < to.RateShift(); ++shift)
        HalveRate(samples, size_t(from.Channels()));
    for (int shift = from.RateShift(); shift > to.RateShift(); --shift)
        DoubleRate(samples, size_t(from.Channels()), previousFrame);
    if (from.Channels() > to.Channels())
        MixToMono(samples);
    else if (from.Channels() < to.Channels())
        SpreadToStereo(samples);
}

void ApplyEnvelope(std::span<int16_t> samples, SoundFormatByte format, std::span<const EnvelopePoint> envelope,
                   int64_t position)
{
    if (envelope.empty())
        return;
    for (size_t i = 0; i < samples.size(); i += size_t(format.Channels()), position += 1 << format.RateShift()) {
        const auto [left, right] = LevelsAt(envelope, position, format.RateShift());
        if (format.Channels() == 1) {
            samples[i] = Scaled(samples[i], (left + right) / 2);
        } else {
            samples[i] = Scaled(samples[i], left);
            samples[i + 1] = Scaled(samples[i + 1], right);
        }
    }
}

} // namespace zanvo
