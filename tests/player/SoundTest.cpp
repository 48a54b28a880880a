/*
 * Plays small generated movies and compares the samples the mixer delivers with values worked out
 * by hand. Event sounds go through Heard, which loads one frame and pulls a fixed stretch.
 * StreamMovie gives each frame's block its own value, so a single sample tells which frame is
 * being heard. The device test instead advances the clock and pumps the mixer, then lets a timer
 * tick move the picture.
 */
#include "platform/Clock.h"
#include "player/PlayerFixtures.h"
#include "player/SampleMovie.h"
#include "player/sound/NativeSoundMix.h"
#include "player/sound/SampleOperations.h"

namespace zanvo::testswf {

namespace {

using testing::ElementsAre;
constexpr int k44k = SoundFormatByte::kRate44100;
constexpr int kNoMultiple = 0x10;
constexpr int kStop = 0x20;

QByteArray Start(int id, int flags = 0, const QByteArray& fields = {})
{
    return Tag(TagCode::StartSound, U16(id) + U8(flags) + fields);
}

std::vector<int16_t> LeftChannel(SPlayer& player, size_t frames)
{
    // The mixer writes left and right in turn, so frame i has its left sample at 2 * i. Each pull
    // goes on where the last one ended.
    std::vector<int16_t> stereo(2 * frames);
    player.Mixer().Pull(stereo);
    std::vector<int16_t> left;
    for (size_t i = 0; i < frames; ++i)
        left.push_back(stereo[2 * i]);
    return left;
}

std::vector<int16_t> Heard(const QByteArray& tags)
{
    // The stretch pulled must exceed 6000 frames, because the envelope test reads index 6000.
    SPlayer player;
    player.LoadFromMemory(Movie(tags + ShowFrame()));
    return LeftChannel(player, 3 * kMixBufferSamples);
}

// Ten frames a second; the sound of frame n has the value 100 n.
QByteArray StreamMovie(int frames, const QByteArray& inThirdFrame = {}, int samplesPerBlock = 4410)
{
    // samplesPerBlock changes only the head; the blocks hold 4410 samples regardless. At 44100 Hz
    // and ten frames a second, 4410 samples last exactly one frame.
    QByteArray tags = Tag(TagCode::SoundStreamHead, U8(0) + U8(0x32 | k44k) + U16(samplesPerBlock));
    for (int frame = 1; frame <= frames; ++frame)
        tags += (frame == 3 ? inThirdFrame : "") + Tag(TagCode::SoundStreamBlock, U16(100 * frame).repeated(4410)) +
                ShowFrame();
    return Movie(tags, {.frames = frames, .rate = 10});
}

} // namespace

TEST(SoundMix, SumsClipsAndHearsEightChannels)
{
    // Sums are clamped to 16 bits: two clips of 32767 stay at 32767 instead of wrapping round to
    // -2.
    EXPECT_EQ(Heard(ConstantSound(1, k44k, 99, 32767) + Start(1) + Start(1))[50], 32767);
    EXPECT_EQ(Heard(ConstantSound(1, k44k, 99, -32768) + Start(1) + Start(1))[50], -32768);
    // Nine starts of value 10 give 80, not 90, since the ninth finds no free channel.
    EXPECT_EQ(Heard(ConstantSound(1, k44k, 99, 10) + Start(1).repeated(9))[50], 80);
    // Eight-bit samples are unsigned around 0x80, so 0xC0 becomes 0x40 above silence, or 0x4000 in
    // 16 bits.
    EXPECT_EQ(Heard(Tag(TagCode::DefineSound, U16(1) + U8(k44k) + U32(2) + Hex("80c0")) + Start(1))[1], 0x4000);
}

TEST(SoundMix, SoundInfoDecidesWhatIsPlayed)
{
    const struct {
        const char* name;
        QByteArray starts;
        // The number of samples heard at value 7, found from the sum. Three loops from in point
        // 400 give 3 * (1000 - 400) = 1800, while a loop count of 0 still plays once.
        int samples;
    } cases[] = {
        {"plain", Start(1), 1000},
        {"no loops", Start(1, 4, U16(0)), 1000},
        {"three loops from the in point", Start(1, 5, U32(400) + U16(3)), 1800},
        {"out point", Start(1, 2, U32(200)), 200},
        {"in point past the end", Start(1, 1, U32(0xFFFFFFFF)), 0},
        {"not twice", Start(1) + Start(1, kNoMultiple), 1000},
        {"stopped", Start(1) + Start(1) + Start(1, kStop), 0},
        {"unknown", Start(2), 0},
    };
    for (const auto& [name, starts, samples] : cases) {
        const std::vector<int16_t> heard = Heard(ConstantSound(1, k44k, 1000, 7) + starts);
        EXPECT_EQ(std::accumulate(heard.begin(), heard.end(), 0), 7 * samples) << name;
    }
    // From 5512 to 44100 Hz each sample becomes eight, so 600 samples fill 4800.
    const std::vector<int16_t> slow = Heard(ConstantSound(1, SoundFormatByte::kRate5512, 600, 800) + Start(1));
    EXPECT_EQ(std::ranges::count(slow, 800), 4800);
}

TEST(SoundMix, EnvelopeRampsAcrossBuffers)
{
    // The last two points coincide.
    const QByteArray points =
        U8(3) + U32(1000) + U32(0) + U32(5000) + U16(32768) + U16(0) + U32(5000) + U16(8192) + U16(0);
    // Levels are fractions of 32768. Sample 4000 is three quarters of the way from 1000 to 5000,
    // hence 15000. Past 5000 the second of the coinciding points holds: 8192 / 32768 of 20000 is
    // 5000.
    const std::vector<int16_t> heard = Heard(ConstantSound(1, k44k, 9000, 20000) + Start(1, 8, points));
    EXPECT_EQ(heard[500], 0);
    EXPECT_NEAR(heard[4000], 15000, 2);
    EXPECT_EQ(heard[6000], 5000);
}

TEST(SoundMix, RatesAndChannelsConvert)
{
    using Byte = SoundFormatByte;
    const auto converted = [](std::vector<int16_t> samples, int from, int to) {
        // The last argument is the sample pair that came before this buffer. Doubling the rate
        // needs it: the first output is halfway from (100, -100) to (0, 0), which is (50, -50).
        ConvertSamples(samples, from, to, {100, -100});
        return samples;
    };
    EXPECT_THAT(converted({0, 0, 20, 40}, Byte::kRate22050 | Byte::kStereo, k44k | Byte::kStereo),
                ElementsAre(50, -50, 0, 0, 10, 20, 20, 40));
    // Two stereo pairs merge into one sample, with the fraction dropped: (2 + 10 + 4 + 30) / 4 =
    // 11.5 gives 11.
    EXPECT_THAT(converted({2, 10, 4, 30, 6, 50, 8, 70}, k44k | Byte::kStereo, Byte::kRate22050), ElementsAre(11, 33));
    EXPECT_THAT(converted({1, 2, 3, 4}, k44k, Byte::kRate22050 | Byte::kStereo), ElementsAre(1, 1, 3, 3));
}

TEST(SoundStream, PlaysEachBlockOnceAndStartsEventSounds)
{
    SPlayer player;
    player.LoadFromMemory(StreamMovie(4, ConstantSound(1, k44k, 50, 7) + Start(1)));
    int withEvent = 0;
    for (int frame = 1; frame <= 4; ++frame, player.StepFrame()) {
        const std::vector<int16_t> heard = LeftChannel(player, 4410);
        EXPECT_EQ(heard[3000], 100 * frame);
        // Event and stream samples add up to 307 in the third frame. The test for more than 100
        // leaves out an event sound heard without the stream.
        withEvent += int(std::ranges::count_if(heard, [](int sample) { return sample > 100 && sample % 100 == 7; }));
    }
    EXPECT_EQ(withEvent, 50);

    // GotoFrame stops the timeline and its stream with it. After Play, the next step reaches the
    // third frame and its block of 300.
    player.Root().GotoFrame(1);
    EXPECT_EQ(LeftChannel(player, 4410).back(), 0);
    player.Root().Play();
    player.StepFrame();
    EXPECT_EQ(LeftChannel(player, 4410).back(), 300);
}

TEST(SoundStream, DrivesTheTimelineAtTheDevicesPace)
{
    SPlayer player(PlayerHost::Default(), SoundRoute::Device);
    auto& mixer = dynamic_cast<NativeSoundMix&>(player.Mixer());
    player.LoadFromMemory(StreamMovie(20));
    const auto pass = [&](int milliseconds) {
        for (int i = 0; i < milliseconds; i += 10) {
            AdvanceClock(10);
            mixer.Pump();
        }
    };
    // The picture has fallen behind by a second, and catches up in one tick.
    pass(1100);
    // Stream time, not the number of ticks, sets the frame: a second tick without clock movement
    // changes nothing.
    player.OnTimer(PlayerTimer::Frame);
    EXPECT_EQ(player.Root().currentFrame, 10);
    player.OnTimer(PlayerTimer::Frame);
    EXPECT_EQ(player.Root().currentFrame, 10);

    player.StopRoot();
    EXPECT_TRUE(mixer.IsOpen());
    // The device stays open right after the stop and closes during an idle second.
    pass(1000);
    EXPECT_FALSE(mixer.IsOpen());
}

TEST(SoundStream, AHeadOfNoSamplesStartsNoStream)
{
    SPlayer player(PlayerHost::Default(), SoundRoute::Device);
    player.LoadFromMemory(StreamMovie(4, {}, 0));
    for (int frame = 0; frame < 3; ++frame) {
        // Without a stream channel the clock alone paces the movie, one frame for each 100
        // milliseconds.
        AdvanceClock(100);
        player.OnTimer(PlayerTimer::Frame);
    }
    EXPECT_EQ(player.Root().currentFrame, 3);
    EXPECT_EQ(player.Root().stream.Channel(), nullptr);
}

TEST(SoundStream, MissingDataDoesNotCountAsPlayed)
{
    const QByteArray movie = StreamMovie(4);
    SPlayer player;
    const auto stream = player.BeginLoad();
    // A block takes 8820 bytes, so 12000 bytes end inside the second one. Almost seven frames'
    // worth of samples are pulled, yet the stream stays at frame 1 and later plays the 200s.
    player.StreamWrite(*stream, movie.first(12000));
    EXPECT_EQ(LeftChannel(player, 30000).back(), 0);
    EXPECT_EQ(player.Root().stream.Channel()->GetStreamFrame(), 1);
    player.StreamWrite(*stream, movie.sliced(12000));
    EXPECT_THAT(LeftChannel(player, 9000), testing::Contains(200));
}

} // namespace zanvo::testswf
