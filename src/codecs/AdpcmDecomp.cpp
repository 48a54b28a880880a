/*
 * Decodes ADPCM sound to 16-bit samples, with the channels interleaved. Setup reads the code size
 * from the first two bits, and from then on one bit position runs through the whole stream without
 * byte alignment. Decompress takes one value per channel for each frame through NextSample and
 * ReadBits. Without a destination it only moves on, and SkipPackets spares it the whole packets.
 */
#include "codecs/AdpcmTables.h"
#include "codecs/SoundDecomp.h"

#include <algorithm>
#include <cstring>

namespace zanvo {

using namespace adpcm;

void CAdpcmDecomp::Setup(const SoundDescriptor& sound, bool)
{
    m_data = sound.data;
    m_bitPosition = 0;
    m_channelCount = sound.format.Channels();
    m_frameInPacket = 0;
    m_codeBits = 2 + ReadBits(2);
}

int CAdpcmDecomp::ReadBits(int count)
{
    uint32_t window = 0;
    // Three bytes hold the widest read, 16 bits, from any start bit, as 7 + 16 is 23. Bytes past
    // the end count as zero.
    for (uint64_t at = m_bitPosition / 8; at < m_bitPosition / 8 + 3; ++at)
        window = window << 8 | (at < m_data.size() ? m_data[at] : 0);
    const int shift = 24 - int(m_bitPosition % 8) - count;
    m_bitPosition += uint64_t(count);
    return int(window >> shift) & ((1 << count) - 1);
}

int16_t CAdpcmDecomp::NextSample(Channel& channel, bool packetStart)
{
    if (packetStart) {
        channel.sample = int16_t(ReadBits(kSampleBits));
        channel.stepIndex = ReadBits(kStepIndexBits);
    } else {
        const int code = ReadBits(m_codeBits);
        const int signBit = 1 << (m_codeBits - 1);
        int step = kSteps[channel.stepIndex];
        int delta = 0;
        // With 4-bit codes, step 7 and code 5, this adds 7 and 1, the last step adds 0, and the
        // sample rises by 8.
        for (int bit = signBit >> 1; bit != 0; bit >>= 1, step >>= 1)
            delta += code & bit ? step : 0;
        delta += step;
        channel.sample = std::clamp(channel.sample + (code & signBit ? -delta : delta), -32768, 32767);
        channel.stepIndex =
            std::clamp(channel.stepIndex + kIndexChanges[m_codeBits - 2][code & ~signBit], 0, kMaxStepIndex);
    }
    return m_bitPosition <= m_data.size() * 8 ? int16_t(channel.sample) : int16_t(0);
}

// Packets do not depend on each other, so only the last one of a skip has to be decoded. Returns the frames left.
int CAdpcmDecomp::SkipPackets(int frames)
{
    // Frame 0's header has been read by now, so the rest of a begun packet is codes alone.
    if (const int rest = kPacketFrames - m_frameInPacket; m_frameInPacket != 0 && frames > rest) {
        m_bitPosition += uint64_t(rest * m_codeBits * m_channelCount);
        m_frameInPacket = 0;
        frames -= rest;
    }
    // One channel of 4-bit codes makes 22 + 4095 * 4 = 16402 bits.
    const int packetBits = (kSampleBits + kStepIndexBits + (kPacketFrames - 1) * m_codeBits) * m_channelCount;
    m_bitPosition += uint64_t(frames / kPacketFrames) * uint64_t(packetBits);
    return frames % kPacketFrames;
}

void CAdpcmDecomp::Decompress(void* destination, int frames)
{
    auto* out = static_cast<uint8_t*>(destination);
    if (!out && frames > 0)
        frames = SkipPackets(frames);
    for (; frames > 0; --frames) {
        for (Channel& channel : std::span(m_channels, size_t(m_channelCount))) {
            const int16_t sample = NextSample(channel, m_frameInPacket == 0);
            if (out) {
                std::memcpy(out, &sample, sizeof sample);
                out += sizeof sample;
            }
        }
        m_frameInPacket = (m_frameInPacket + 1) % kPacketFrames;
    }
}

} // namespace zanvo
