/*
 * Checks the sound decompressors sample by sample, on hand-packed data, random data and an MP3
 * made with LAME. A decompressor is created for a compression, set up with a descriptor of format,
 * frame count and data, and then asked for frames. It keeps its place between calls, and a null
 * destination skips frames. Many tests decode a sound whole and require that skipping leads to the
 * same samples.
 */
#include "codecs/SoundDecomp.h"

#include <gmock/gmock.h>
#include <lame/lame.h>

#include <cmath>
#include <random>

namespace zanvo {

namespace {

using testing::ElementsAre;
using Samples = std::vector<int16_t>;

Samples Decode(const SoundDescriptor& sound, int frames, const std::vector<int>& skips = {})
{
    // Samples start as 999, so a place the decompressor leaves unwritten shows up in the
    // comparison. Skips run in the order given and add up. The buffer is 16-bit, so 8-bit sound
    // does not go through here.
    const auto decompressor = CreateSoundDecomp(sound.format.Compression());
    decompressor->Setup(sound, true);
    for (const int skip : skips)
        decompressor->Decompress(nullptr, skip);
    Samples samples(size_t(frames * sound.format.Channels()), 999);
    decompressor->Decompress(samples.data(), frames);
    return samples;
}

// Two seconds of a rising tone, mono at 44100 Hz and 96 kilobits.
std::vector<uint8_t> Mp3Sweep()
{
    Samples samples(88200);
    // The pitch rises all the time, so a decoder that lands at the wrong offset gives clearly
    // different samples.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(10000 * std::sin(double(i) * (0.05 + double(i) * 1e-6)));
    lame_t lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_out_samplerate(lame, 44100);
    lame_set_brate(lame, 96);
    // Without the tag frame the data begins with a frame of sound, which the stream test relies on
    // when it reads the first header.
    lame_set_bWriteVbrTag(lame, 0);
    lame_init_params(lame);
    std::vector<uint8_t> data(100'000);
    // The encoder is not flushed, so the last samples of the tone stay inside it and are not in
    // the data.
    data.resize(
        size_t(lame_encode_buffer(lame, samples.data(), nullptr, int(samples.size()), data.data(), int(data.size()))));
    lame_close(lame);
    return data;
}

// Packs values most significant bit first, as ADPCM data is read.
struct BitWriter {
    void Put(int value, int bits)
    {
        for (int bit = bits - 1; bit >= 0; --bit, ++count) {
            // A new byte begins when the count is a multiple of eight. Bits above the given width
            // are dropped, so a negative sample goes in as its two's complement.
            if (count % 8 == 0)
                bytes.push_back(0);
            bytes.back() |= uint8_t((value >> bit & 1) << (7 - count % 8));
        }
    }
    std::vector<uint8_t> bytes;
    int count = 0;
};

} // namespace

TEST(SoundDecomp, PcmEndsInSilence)
{
    const uint8_t data[] = {1, 0, 2, 0, 3};
    // The fifth byte is half a sample and is not decoded: the third frame is silence, although the
    // descriptor promises 100.
    EXPECT_THAT(Decode({0x32, 100, data}, 3), ElementsAre(1, 2, 0));
    EXPECT_THAT(Decode({0x32, 100, data}, 1, {50}), ElementsAre(0));
    EXPECT_EQ(CreateSoundDecomp(SoundCompression(0x60)), nullptr);
}

TEST(SoundDecomp, AdpcmFollowsItsCodes)
{
    // Codes of two bits, the sample 1000 with step 16, then the codes 3, 1, 0 and 2.
    const uint8_t data[] = {0x00, 0xFA, 0x08, 0xD2};
    // Code 3 is negative and takes 16 + 8 from 1000, which gives 976. The step then grows to 19,
    // and code 1 adds 19 + 9 for 1004; at step 23 code 0 adds half, 11, and at step 21 code 2
    // takes away 10. The 32 bits are then used up and zeros follow.
    EXPECT_THAT(Decode({0x12, 100, data}, 7), ElementsAre(1000, 976, 1004, 1015, 1005, 0, 0));
}

TEST(SoundDecomp, EightBitPcmPassesThrough)
{
    const uint8_t data[] = {128, 0, 255, 7};
    const auto decompressor = CreateSoundDecomp(SoundCompression::None);
    decompressor->Setup({0x00, 4, data}, true);
    uint8_t samples[6] = {};
    decompressor->Decompress(samples, 6);
    // Unsigned 8-bit sound is silent at 128, not at 0, so the two frames past the data are 128.
    EXPECT_THAT(samples, ElementsAre(128, 0, 255, 7, 128, 128));
}

// Every 4096th frame starts a packet with a sample and a step index of its own, also when packets are skipped.
TEST(SoundDecomp, AdpcmPacketsStartAfresh)
{
    BitWriter bits;
    // The first two bits are the code size less two, so 2 announces codes of four bits. They stand
    // once before the first packet and are not repeated at the second.
    bits.Put(2, 2);
    bits.Put(1000, 16);
    bits.Put(20, 6);
    for (int frame = 1; frame < 4096; ++frame)
        bits.Put(0, 4);
    bits.Put(-1234, 16);
    bits.Put(0, 6);
    bits.Put(0b0111, 4);
    ASSERT_EQ(bits.count, 2 + 22 + 4095 * 4 + 22 + 4);
    const SoundDescriptor sound{0x12, 4098, bits.bytes};

    const Samples all = Decode(sound, 4098);
    EXPECT_EQ(all[0], 1000);
    // Code 0 still adds an eighth of the step, so the first packet drifts away from 1000. The
    // second packet can then match only by its own start values.
    EXPECT_NE(all[4095], 1000);
    // The step index 0 gives a step of 7, and the code 7 adds 7 + 3 + 1 and what is left of the step, 0.
    EXPECT_THAT(Samples(all.begin() + 4096, all.end()), ElementsAre(-1234, -1234 + 7 + 3 + 1 + 0));
    // The skip ends exactly at the packet boundary, so the next frame read is the packet's stored
    // sample.
    EXPECT_THAT(Decode(sound, 2, {4096}), ElementsAre(-1234, -1234 + 11));
    // 10 + 4087 = 4097 crosses the boundary and stops one frame into the second packet.
    EXPECT_THAT(Decode(sound, 1, {10, 4087}), ElementsAre(all[4097]));
}

TEST(SoundDecomp, AdpcmSkipsToWhereDecodingWouldLead)
{
    std::mt19937 random(5);
    std::vector<uint8_t> data(20'000);
    for (const int format : {0x12, 0x13}) {
        for (int sizeCode = 0; sizeCode < 4; ++sizeCode) {
            std::ranges::generate(data, [&] { return uint8_t(random()); });
            // The top two bits choose codes of two to five bits. The largest case, stereo with
            // five bits, needs about 16300 of the 20000 bytes, so the data does not run out.
            data[0] = uint8_t(sizeCode << 6);
            const SoundDescriptor sound{format, 13'000, data};
            const Samples all = Decode(sound, 13'000);
            const Samples tail(all.end() - 100 * sound.format.Channels(), all.end());
            EXPECT_EQ(Decode(sound, 100, {12'900}), tail);
            // These skips also add up to 12900. The first two end at 96 + 4000 = 4096, right at a
            // packet start, and the last passes over two more.
            EXPECT_EQ(Decode(sound, 100, {96, 4000, 10, 8794}), tail);
        }
    }
}

TEST(SoundDecomp, Mp3DecodesSkipsAndContinuesAcrossBlocks)
{
    const std::vector<uint8_t> data = Mp3Sweep();
    const SoundDescriptor sound{0x2E, 88200, data};
    const Samples all = Decode(sound, 100'000);
    // Encoder and decoder together delay the sound by 1105 samples, so source sample 5000 is
    // looked for at 6105. The margin of 700 allows for the lossy coding.
    EXPECT_NEAR(all[1105 + 5000], 10000 * std::sin(5000 * (0.05 + 5000e-6)), 700);
    EXPECT_EQ(all.back(), 0);
    const auto near = [&](int from, int count) {
        return testing::Pointwise(
            testing::Truly([](auto pair) { return std::abs(std::get<0>(pair) - std::get<1>(pair)) <= 1; }),
            Samples(all.begin() + from, all.begin() + from + count));
    };
    // The descriptor's fourth value is the number of frames to leave out at the start.
    EXPECT_THAT(Decode({0x2E, 88200, data, 1105}, 200), near(1105, 200));
    EXPECT_THAT(Decode(sound, 200, {60'000}), near(60'000, 200));

    // A stream hands over whole frames and takes all their samples at once.
    CMp3Decomp stream;
    std::span<const uint8_t> rest(data);
    for (int frame = 0; frame < 5; ++frame) {
        // At 96 kilobits and 44100 Hz a frame takes 144 * 96000 / 44100 = 313 bytes, plus one when
        // the padding bit in the third header byte is set.
        const size_t size = 313 + (rest[2] >> 1 & 1);
        // Only the first call starts afresh. Later frames need the decoder state left by the ones
        // before them.
        stream.Setup({0x2E, 0, rest.first(size)}, frame == 0);
        rest = rest.subspan(size);
        Samples samples(1152);
        stream.Decompress(samples.data(), 1152);
        EXPECT_THAT(samples, near(frame * 1152, 1152)) << frame;
    }

    const std::vector<uint8_t> noise(5000, 0x55);
    // The bytes hold no frame header, so the decoder fills both stereo frames with silence.
    EXPECT_THAT(Decode({0x2F, 100, noise}, 2), ElementsAre(0, 0, 0, 0));
}

} // namespace zanvo
