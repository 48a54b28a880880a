#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace zanvo {

enum class SoundCompression : uint8_t { None = 0x00, Adpcm = 0x10, Mp3 = 0x20, LittleEndian = 0x30 };

// The format byte of a sound in a movie: stereo, 16 bits, two bits of rate, four of compression.
struct SoundFormatByte {
    static constexpr uint8_t kStereo = 0x01;
    static constexpr uint8_t k16Bit = 0x02;
    static constexpr uint8_t kRate5512 = 0x00;
    static constexpr uint8_t kRate11025 = 0x04;
    static constexpr uint8_t kRate22050 = 0x08;
    static constexpr uint8_t kRate44100 = 0x0C;

    constexpr SoundFormatByte(int value = 0) : bits(uint8_t(value)) {}

    constexpr SoundCompression Compression() const { return SoundCompression(bits & 0xF0); }
    constexpr bool IsDecodable() const { return Compression() <= SoundCompression::LittleEndian; }
    constexpr int Channels() const { return bits & kStereo ? 2 : 1; }
    // The rate is 44100 Hz shifted right by this.
    constexpr int RateShift() const { return 3 - ((bits >> 2) & 3); }
    constexpr int Rate() const { return 44100 >> RateShift(); }
    // Of the decoded sound: compressed sounds always have 16 bits.
    constexpr bool Is16Bit() const
    {
        return (bits & k16Bit) || Compression() == SoundCompression::Adpcm || Compression() == SoundCompression::Mp3;
    }
    constexpr int BytesPerFrame() const { return Channels() * (Is16Bit() ? 2 : 1); }

    uint8_t bits;
};

// A whole sound, or one block of a stream. The data must outlive its use by a decompressor.
struct SoundDescriptor {
    SoundFormatByte format;
    // For a stream, the samples of one frame.
    int32_t sampleCount = 0;
    std::span<const uint8_t> data;
    // Samples to drop at the start of MP3 data.
    int32_t mp3Delay = 0;
};

// Turns stored sound into interleaved samples, a run at a time. Past the end of the data it gives silence.
class CSoundDecomp {
public:
    virtual ~CSoundDecomp() = default;

    // Starts at the first sample. Without `reset` the data continues the data before it.
    virtual void Setup(const SoundDescriptor& sound, bool reset) = 0;
    // Writes frames * BytesPerFrame bytes or, without a destination, skips them.
    virtual void Decompress(void* destination, int frames) = 0;
};

class CPCMDecomp final : public CSoundDecomp {
public:
    void Setup(const SoundDescriptor& sound, bool reset) override;
    void Decompress(void* destination, int frames) override;

private:
    SoundFormatByte m_format;
    std::span<const uint8_t> m_rest;
};

class CAdpcmDecomp final : public CSoundDecomp {
public:
    void Setup(const SoundDescriptor& sound, bool reset) override;
    void Decompress(void* destination, int frames) override;

private:
    struct Channel {
        int sample = 0;
        int stepIndex = 0;
    };

    int ReadBits(int count);
    int SkipPackets(int frames);
    int16_t NextSample(Channel& channel, bool packetStart);

    std::span<const uint8_t> m_data;
    uint64_t m_bitPosition = 0;
    int m_channelCount = 1;
    int m_codeBits = 2;
    int m_frameInPacket = 0;
    Channel m_channels[2];
};

class CMp3Decomp final : public CSoundDecomp {
public:
    CMp3Decomp();
    ~CMp3Decomp() override;

    void Setup(const SoundDescriptor& sound, bool reset) override;
    void Decompress(void* destination, int frames) override;

private:
    struct Decoder;

    int PassOverFrames(int frames);
    bool DecodeMore();

    std::unique_ptr<Decoder> m_decoder;
    SoundFormatByte m_format;
    std::span<const uint8_t> m_input;
    std::span<const uint8_t> m_output;
};

// Null for a compression that cannot be decoded.
std::unique_ptr<CSoundDecomp> CreateSoundDecomp(SoundCompression compression);

} // namespace zanvo
