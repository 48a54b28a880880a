/*
 * Keeps the list of playing channels and sums them into one buffer at a time. PlaySound adds a
 * channel and asks for the output to be opened; BuildBuffer lets each live channel produce its
 * part, applies its owner's gain and clips the total. Stopping only marks a channel, and Sweep
 * removes the marked ones, but not while a buffer is being mixed. A user without a device drives
 * all this through Pull.
 */
#include "player/sound/SoundMix.h"

#include <algorithm>

namespace zanvo {

namespace {

// Further channels keep their position but are not heard.
constexpr int kMaxHeardChannels = 8;
// A movie can start sounds faster than they end, and nobody may be pulling.
constexpr size_t kMaxChannels = 256;

void Amplify(std::vector<int16_t>& samples, std::array<double, 2> gain, int channels)
{
    if (gain == std::array{1.0, 1.0})
        return;
    // Mono has one value per frame, so both sides get the mean gain; otherwise the index below
    // would alternate between left and right along the time axis.
    if (channels == 1)
        gain.fill((gain[0] + gain[1]) / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(std::clamp(samples[i] * gain[i % 2], -32768.0, 32767.0));
}

} // namespace

CSoundMix::~CSoundMix()
{
    // Others may still hold channels, and this clears their pointers to the mixer.
    StopAll();
}

void CSoundMix::PlaySound(const std::shared_ptr<SoundChannel>& channel)
{
    const void* identity = channel->m_identity.get();
    if (channel->m_info.stop) {
        StopSound(identity);
        return;
    }
    // Stopped channels must go first, so that they do not count towards the limit.
    Sweep();
    if (channel->m_info.noMultiple && IsSoundPlaying(identity))
        return;
    if (m_channels.size() >= kMaxChannels || !channel->Start(*this))
        return;
    // Set only after a successful start, so a refused channel never reports that it is playing.
    channel->m_mixer = this;
    m_channels.push_back(channel);
    OpenWave();
}

void CSoundMix::StopIf(const std::function<bool(const SoundChannel&)>& matches)
{
    for (const auto& channel : m_channels)
        channel->m_removed |= matches(*channel);
    Sweep();
}

void CSoundMix::StopAll()
{
    StopIf([](const SoundChannel&) { return true; });
}

void CSoundMix::StopOwner(const void* owner)
{
    StopIf([&](const SoundChannel& channel) { return channel.m_owner == owner; });
}

void CSoundMix::StopSound(const void* identity)
{
    StopIf([&](const SoundChannel& channel) { return channel.m_identity.get() == identity; });
}

bool CSoundMix::IsSoundPlaying(const void* identity) const
{
    return std::ranges::any_of(
        m_channels, [&](const auto& channel) { return !channel->m_removed && channel->m_identity.get() == identity; });
}

void CSoundMix::Sweep()
{
    // BuildBuffer holds a reference into the list and walks it by index; erasing now could destroy
    // the channel being mixed or make the loop skip one.
    if (m_mixing)
        return;
    for (const auto& channel : m_channels) {
        if (channel->m_removed)
            channel->m_mixer = nullptr;
    }
    std::erase_if(m_channels, [](const auto& channel) { return channel->m_removed; });
}

bool CSoundMix::BuildBuffer(int bufferIndex, SoundFormatByte format, std::vector<int16_t>& samples)
{
    m_sum.assign(size_t((kMixBufferSamples >> format.RateShift()) * format.Channels()), 0);
    int playing = 0;
    // A stream's feed may start and stop event sounds, so the list can grow meanwhile.
    m_mixing = true;
    // An index survives a reallocation of the list, where an iterator would not. Sounds added by a
    // feed land at the end and are mixed into this same buffer.
    for (size_t i = 0; i < m_channels.size(); ++i) {
        SoundChannel& channel = *m_channels[i];
        if (channel.m_removed)
            continue;
        const bool heard = ++playing <= kMaxHeardChannels;
        channel.Produce(bufferIndex, format, heard ? &m_scratch : nullptr);
        if (heard && gainOf)
            Amplify(m_scratch, gainOf(channel.m_owner), format.Channels());
        if (heard)
            std::ranges::transform(m_sum, m_scratch, m_sum.begin(), std::plus<int32_t>());
    }
    m_mixing = false;
    Sweep();
    samples.resize(m_sum.size());
    // Clipping waits for the full sum, so 30000 + 10000 - 20000 comes out as 20000 undistorted.
    std::ranges::transform(m_sum, samples.begin(), [](int32_t sum) { return int16_t(std::clamp(sum, -32768, 32767)); });
    return playing > 0;
}

void CSoundMix::OnBufferPlayed(int bufferIndex)
{
    for (const auto& channel : m_channels)
        channel->OnBufferPlayed(bufferIndex, Now());
}

void CSoundMix::Pull(std::span<int16_t> samples)
{
    constexpr SoundFormatByte kFormat =
        SoundFormatByte::kRate44100 | SoundFormatByte::k16Bit | SoundFormatByte::kStereo;
    for (int16_t& sample : samples) {
        if (m_pullPosition == m_pulled.size()) {
            // The old buffer has been handed out completely, so slot 0 is settled before
            // BuildBuffer fills it again. On the first call there is nothing to settle. Samples
            // left over from one call are served by the next.
            OnBufferPlayed(0);
            BuildBuffer(0, kFormat, m_pulled);
            m_pullPosition = 0;
        }
        sample = m_pulled[m_pullPosition++];
    }
}

} // namespace zanvo
