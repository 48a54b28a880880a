/*
 * Feeds generated tones through CSoundStreamWriter and checks the head and block tags that come
 * out. ToneCore wraps PCM samples in a core, the tests choose compression, rate and channels on
 * it, and WriteStream writes the head, then the frames in order, and sorts the tags back into head
 * and blocks. The checks read bit fields of the head and the 16-bit words at the start of MP3
 * blocks. A cache handed to WriteStream carries blocks from one pass to the next.
 */
#include "media/SoundStreamWriter.h"

#include "codecs/Mp3Formats.h"
#include "codecs/media/MediaObj.h"
#include "media/MediaCache.h"
#include "media/MediaCore.h"
#include "media/MediaTools.h"
#include "swf/Swf.h"
#include "swf/writer/TagView.h"

#include <cmath>

namespace zanvo {
namespace {

// Samples are interleaved, so i / channels is the sample frame and both channels of a stereo tone
// get the same value. An amplitude above 32767 would not fit in int16_t.
std::shared_ptr<CMediaCore> ToneCore(int rate, int channels, double seconds, int amplitude = 8000)
{
    // Truncates: 11025 Hz for 0.5 seconds gives 5512 sample frames, not 5512.5.
    const int frames = int(rate * seconds);
    std::vector<int16_t> samples(size_t(frames) * channels);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(amplitude * std::sin(double(i / channels) * 0.05));
    auto media = std::make_shared<CMediaObj>();
    // The size is in bytes, two for each sample. This constructor copies, so the bytes do not
    // depend on the vector.
    const QByteArray bytes(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size()) * 2);
    EXPECT_TRUE(media->CreateFromPcmData(bytes, rate, false, channels, seconds, "tone", false));
    auto core = std::make_shared<CMediaCore>();
    core->SetMedia(media);
    core->SetMediaFlags(kMediaUsesSound);
    return core;
}

// Without a head tag, head stays empty, so the tests check its size before they index into it.
struct Stream {
    QByteArray head;
    std::vector<QByteArray> blocks;
};

// Every frame of the core's stream at the frame rate, as tags. With a cache, its fresh frames are replayed and the
// others encoded into it.
Stream WriteStream(CMediaCore& core, double frameRate, std::vector<MediaCacheObjAudioFrame>* cache = nullptr)
{
    CSoundStreamWriter writer(core, frameRate);
    CSwf swf;
    EXPECT_TRUE(writer.WriteStreamHead(&swf));
    // Both ends are included, hence the added one.
    const int frames = writer.GetLastFrame() - writer.GetFirstFrame() + 1;
    // Sized on the first pass only. A later pass with the same vector finds the entries and stale
    // marks the caller left there.
    if (cache && cache->empty())
        cache->resize(size_t(frames));
    for (int frame = 0; frame < frames; ++frame) {
        MediaCacheObjAudioFrame* entry = cache ? &cache->at(size_t(frame)) : nullptr;
        EXPECT_TRUE(writer.WriteFrameBlock(&swf, frame, entry, entry && !entry->stale, nullptr));
    }
    // Bits still pending have to reach the buffer before it is parsed as tags.
    swf.FlushBits();
    Stream stream;
    ForEachTag(swf.GetCurrentOutputBuffer(), [&](const TagView& tag) {
        if (tag.code == TagCode::SoundStreamHead2)
            stream.head = tag.body.toByteArray();
        else if (tag.code == TagCode::SoundStreamBlock)
            stream.blocks.push_back(tag.body.toByteArray());
    });
    return stream;
}

// Reads a little-endian 16-bit value; bytes 2D 07 give 0x072D, which is 1837. The casts keep a
// byte of 0x80 or more from being sign-extended, and at + 1 must lie inside the array.
int Word(const QByteArray& bytes, int at)
{
    return uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8;
}

TEST(SoundStreamWriterTest, DeclaresWhatItWritesInEveryCompression)
{
    // samplesPerFrame is the declared rate divided by 12 and cut to a whole number: 22050 gives
    // 1837, 11025 gives 918 and 44100 gives 3675.
    struct Case {
        int compression;
        int rateIndex;
        int formatNibble;
        int rateCode;
        int samplesPerFrame;
    };
    // A 5512 Hz stream becomes 11025 Hz in MP3, which has no lower rate; uncompressed sound is declared as 3.
    for (const Case& c : {Case{kSoundRaw, 2, 3, 2, 1837}, Case{kSoundAdpcm, 1, 1, 1, 918},
                          Case{kSoundMp3, 0, 2, 1, 918}, Case{kSoundMp3, 3, 2, 3, 3675}}) {
        const std::shared_ptr<CMediaCore> core = ToneCore(22050, 1, 1);
        core->SetSoundCompression(c.compression);
        core->SetSampleRateIndex(c.rateIndex);
        core->SetMono(true);
        const Stream stream = WriteStream(*core, 12);
        ASSERT_GE(stream.head.size(), 4) << c.compression;
        // The format sits in the top four bits of the second byte and the rate in the two bits
        // below them. The first byte repeats the rate at the same place.
        EXPECT_EQ(uint8_t(stream.head[1]) >> 4, c.formatNibble);
        EXPECT_EQ(uint8_t(stream.head[1]) >> 2 & 3, c.rateCode);
        EXPECT_EQ(uint8_t(stream.head[0]) >> 2 & 3, c.rateCode);
        EXPECT_EQ(Word(stream.head, 2), c.samplesPerFrame);
        // One second at 12 frames a second gives a block for every frame. MP3 goes out in whole
        // encoder frames, so its number of blocks is not fixed here.
        if (c.compression != kSoundMp3)
            EXPECT_EQ(stream.blocks.size(), 12u);
        else
            EXPECT_FALSE(stream.blocks.empty());
    }
}

TEST(SoundStreamWriterTest, CarriesWholeMp3FramesAheadOfTheirFrames)
{
    const std::shared_ptr<CMediaCore> core = ToneCore(22050, 2, 2);
    core->SetSoundCompression(kSoundMp3);
    core->SetSampleRateIndex(2);
    const Stream stream = WriteStream(*core, 12);
    ASSERT_FALSE(stream.blocks.empty());
    // 576 samples a frame below 32 kHz, and at least two of them in the first block.
    EXPECT_GE(Word(stream.blocks[0], 0), 2 * 576);
    int64_t total = 0;
    for (const QByteArray& block : stream.blocks) {
        // The first word of an MP3 block is its sample count. As the counts are multiples of 576,
        // covering 44100 samples takes at least 77 encoder frames, or 44352 samples.
        EXPECT_EQ(Word(block, 0) % 576, 0);
        total += Word(block, 0);
    }
    // All of the sound, with what the encoder's last call flushed.
    EXPECT_GE(total, 2 * 22050);
}

TEST(SoundStreamWriterTest, StreamsAsAdpcmAndSaysSoWithoutAnMp3Encoder)
{
    // The empty list takes the MP3 encoders away for the whole program, not just for this core.
    RebuildMp3FormatList({});
    const std::shared_ptr<CMediaCore> core = ToneCore(22050, 1, 1);
    core->SetSoundCompression(kSoundMp3);
    core->SetSampleRateIndex(2);
    core->SetMono(true);
    const Stream stream = WriteStream(*core, 12);
    // Comes before the ASSERT lines, since a failing one leaves the test at once and later tests
    // would then find no encoder.
    RebuildMp3FormatList();
    ASSERT_GE(stream.head.size(), 4);
    EXPECT_EQ(uint8_t(stream.head[1]) >> 4, kSoundAdpcm);
    EXPECT_EQ(uint8_t(stream.head[1]) >> 2 & 3, 2);
    ASSERT_EQ(stream.blocks.size(), 12u);
    // 1837 or 1838 mono sample frames of 5-bit codes each.
    for (const QByteArray& block : stream.blocks)
        EXPECT_GE(block.size(), 1837 * 5 / 8);
    // The change of format is reported once for the stream, not once for each of its 12 frames.
    EXPECT_EQ(Recorded().warningLines.size(), 1);
}

TEST(SoundStreamWriterTest, GoesOnFromBlocksReplayedFromTheCacheAtItsPlaceInTheSound)
{
    struct Case {
        int compression;
        int rateIndex;
        bool mono;
    };
    for (const Case& c :
         {Case{kSoundRaw, 2, true}, Case{kSoundAdpcm, 2, false}, Case{kSoundMp3, 2, true}, Case{kSoundMp3, 3, false}}) {
        const std::shared_ptr<CMediaCore> core = ToneCore(22050, 2, 2);
        core->SetSoundCompression(c.compression);
        core->SetSampleRateIndex(c.rateIndex);
        core->SetMono(c.mono);
        std::vector<MediaCacheObjAudioFrame> cache;
        // This pass fills the cache with 24 entries, two seconds at 12 frames a second. Entries 0
        // to 7 stay fresh for the second pass.
        const Stream whole = WriteStream(*core, 12, &cache);
        // The first third comes from the cache, the rest is mixed again.
        for (size_t frame = 8; frame < cache.size(); ++frame)
            cache[frame].stale = true;
        const Stream resumed = WriteStream(*core, 12, &cache);
        ASSERT_EQ(resumed.blocks.size(), whole.blocks.size()) << c.compression;
        // Equal bytes mean that the writer also moved past the sound of the replayed frames. Had
        // it started mixing at the beginning, block 8 would repeat the samples of block 0.
        if (c.compression != kSoundMp3) {
            EXPECT_TRUE(resumed.blocks == whole.blocks) << c.compression;
            continue;
        }
        // The encoder starts again, so the bytes differ, but the samples of each block and its seek do not.
        for (size_t block = 0; block + 1 < whole.blocks.size(); ++block) {
            ASSERT_GE(resumed.blocks[block].size(), 4);
            EXPECT_EQ(Word(resumed.blocks[block], 0), Word(whole.blocks[block], 0)) << block;
            EXPECT_EQ(Word(resumed.blocks[block], 2), Word(whole.blocks[block], 2)) << block;
        }
        // The loop leaves out the last block, whose sample count may differ between the passes. It
        // only has to hold more than its two leading words.
        EXPECT_GT(resumed.blocks.back().size(), 4);
    }
}

// At 10 frames a second a frame spans 1102.5 samples, so block sizes cannot all be equal. A border
// rounded differently on its two sides would repeat or drop a sample and change the sum from 5512.
TEST(SoundStreamWriterTest, WritesEachSampleOfItsSoundOnce)
{
    const std::shared_ptr<CMediaCore> core = ToneCore(11025, 1, 0.5, 32767);
    core->SetSoundCompression(kSoundRaw);
    core->SetSampleRateIndex(1);
    core->SetMono(true);
    const Stream stream = WriteStream(*core, 10);
    int64_t samples = 0;
    for (const QByteArray& block : stream.blocks)
        samples += block.size() / 2;
    EXPECT_EQ(samples, 11025 / 2);
}

} // namespace
} // namespace zanvo
