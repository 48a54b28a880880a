#pragma once

#include "player/sound/SoundChannel.h"

namespace zanvo {

// Sums the playing sounds of one player. Everything, the feeds of streams included, runs on the player's thread.
// On its own it plays nothing: its user pulls the mix.
class CSoundMix {
public:
    using Clock = std::function<int32_t()>;

    explicit CSoundMix(Clock clock) : m_clock(std::move(clock)) {}
    virtual ~CSoundMix();

    void PlaySound(const std::shared_ptr<SoundChannel>& channel);
    void StopAll();
    void StopOwner(const void* owner);
    void StopSound(const void* identity);
    bool IsSoundPlaying(const void* identity) const;

    // Fills the buffer with the next samples: 44100 Hz, 16 bits, left and right in turn. Not for a mixer with a device.
    void Pull(std::span<int16_t> samples);

    // The factors for the left and the right side of an owner's sounds; without it all are 1.
    std::function<std::array<double, 2>(const void* owner)> gainOf;

    int32_t Now() const { return m_clock(); }
    // Lets go of the channels that have stopped.
    void Sweep();

protected:
    // Makes sure that the mix will be consumed.
    virtual void OpenWave() {}

    // Mixes the next buffer in the format's rate and channel count. Returns whether anything is playing.
    bool BuildBuffer(int bufferIndex, SoundFormatByte format, std::vector<int16_t>& samples);
    void OnBufferPlayed(int bufferIndex);

private:
    void StopIf(const std::function<bool(const SoundChannel&)>& matches);

    Clock m_clock;
    std::vector<std::shared_ptr<SoundChannel>> m_channels;
    bool m_mixing = false;
    std::vector<int16_t> m_scratch;
    std::vector<int32_t> m_sum;
    std::vector<int16_t> m_pulled;
    size_t m_pullPosition = 0;
};

} // namespace zanvo
