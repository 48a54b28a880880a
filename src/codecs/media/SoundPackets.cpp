/*
 * Counts the sample frames in compressed sound from its size and headers, without decoding the
 * samples.
 */
#include "codecs/media/SoundPackets.h"

#include "codecs/media/Mp3Frames.h"

#include <QtEndian>

namespace zanvo {

namespace {

constexpr int kAdpcmPacketFrames = 4096;
constexpr int kAdpcmPacketHeaderBits = 22; // the first sample and step index of a channel

} // namespace

int64_t AdpcmPacketFrames(std::span<const uint8_t> data, int channels)
{
    if (data.empty() || channels < 1)
        return 0;
    const int bits = (data[0] >> 6) + 2;
    const int64_t total = int64_t(data.size()) * 8 - 2;
    const int64_t packetBits = int64_t(channels) * (kAdpcmPacketHeaderBits + int64_t(kAdpcmPacketFrames - 1) * bits);
    // Mono with 4-bit codes has packets of 22 + 4095 * 4 = 16402 bits. From 2051 bytes, 16406 bits
    // remain after the code size: one packet, and 4 bits too few for another header, so the result
    // is 4096.
    const int64_t rest = total % packetBits - kAdpcmPacketHeaderBits * channels;
    return total / packetBits * kAdpcmPacketFrames + (rest >= 0 ? rest / (int64_t(bits) * channels) + 1 : 0);
}

int64_t Mp3PacketFrames(std::span<const uint8_t> data, bool wholeOnly)
{
    int64_t frames = 0;
    for (size_t at = 0; at + 4 <= data.size();) {
        Mp3FrameInfo info;
        const int samples = DecodeMp3FrameHeader(qFromBigEndian<uint32_t>(data.data() + at), info);
        if (samples <= 0 || (wholeOnly && size_t(info.frameLength) > data.size() - at))
            break;
        frames += samples;
        // A frame cut short moves the position past the end, which ends the loop.
        at += size_t(info.frameLength);
    }
    return frames;
}

} // namespace zanvo
