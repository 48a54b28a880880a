/*
 * Checks that sounds and soundtracks stored by older versions still load, and that
 * ConvertLegacySounds turns them into media items and audio objects. Old records are made by
 * storing a blank object, cutting off its last parts by their known size and appending bytes in
 * the older layout, so the sizes used here must follow the current storing code. The middle tests
 * cover the samples: changing rate and channels, encoding with a sound's own settings, and the
 * rate indices. The soundtrack tests use a document, since an old soundtrack knows its sound by
 * name and needs a library to find it.
 */
#include "media/LegacySound.h"
#include "codecs/Mp3Formats.h"

#include "effects/simple/SimpleEffects.h"
#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "media/MediaStreamObj.h"
#include "media/MediaTools.h"
#include "platform/Options.h"

#include "model/DocumentFixture.h"
#include <QScopedValueRollback>

namespace zanvo {
namespace {

// Gives the text as the archive stores it, so the tests need not know that layout. The size for an
// empty text is what a blank object's file name takes up.
QByteArray StringBytes(const QString& text)
{
    CArchive ar;
    ar.WriteString(text);
    return ar.Data();
}

QByteArray Dwords(std::initializer_list<uint32_t> values)
{
    CArchive ar;
    for (const uint32_t value : values)
        ar.WriteDword(value);
    return ar.Data();
}

// A record of the class whose own parts, after those of the library item, are the given bytes.
template <class Sound>
void LoadWithTail(Sound& sound, const QByteArray& tail, qsizetype defaultTailSize)
{
    // defaultTailSize has to be exactly what a blank Sound writes after the library item's part.
    // With one byte more or less, the tail would be read from the wrong place.
    Sound blank;
    const QByteArray stored = Stored(blank);
    LoadInto(sound, stored.first(stored.size() - defaultTailSize) + tail);
}

// A version byte and five dwords, 21 bytes. The file name that follows varies in length and is
// added by the callers.
constexpr qsizetype kSoundPartSize = 1 + 5 * 4;

TEST(LegacySoundTest, ReadsTheOldestPcmRecordWithSettingsFromItsFormat)
{
    // Version 3 of the sound part, then version 1 of the PCM part with two stereo frames.
    const QByteArray tail = QByteArray(1, 3) + Dwords({2, 2, 2, 22050, 4}) + StringBytes("drum.wav") +
                            QByteArray(1, 1) + Dwords({0x00010002, 0x00030004});
    CSoundPCM sound;
    // The PCM part of a blank sound is a version byte and six dwords of settings, without samples.
    LoadWithTail(sound, tail, kSoundPartSize + StringBytes({}).size() + 1 + 6 * 4);
    EXPECT_EQ(sound.GetRateIndex(), 2);
    EXPECT_FALSE(sound.IsEightBit());
    EXPECT_FALSE(sound.IsMono());
    // A version 1 record ends with the samples, so these two come from defaults, while the rate
    // index and channels above follow from the stored format.
    EXPECT_EQ(sound.GetCompression(), 2);
    EXPECT_TRUE(sound.GetUseLame());
    // The archive writes the low byte first: 0x00010002 becomes the bytes 02 00 01 00, which are
    // the samples 2 and 1.
    EXPECT_EQ(sound.GetSamples(), (std::vector<int16_t>{2, 1, 4, 3}));
    EXPECT_EQ(sound.GetSourceFileName(), "drum.wav");
    EXPECT_EQ(sound.GetChannels(true), 2);

    // Samples promised beyond the record's end.
    const QByteArray cut = QByteArray(1, 3) + Dwords({2, 1000, 2, 22050, 4}) + StringBytes({}) + QByteArray(1, 1);
    // 1000 stereo frames would take 4000 bytes, but the record ends right after the PCM version
    // byte.
    CSoundPCM broken;
    EXPECT_THROW(LoadWithTail(broken, cut, kSoundPartSize + StringBytes({}).size() + 1 + 6 * 4), CArchiveException);
}

TEST(LegacySoundTest, ASecondVersionSoundTakesItsFileNameFromTheLibraryItem)
{
    CSoundObj blank;
    const QByteArray stored = Stored(blank);
    // The content part, a version byte and four more bytes, is cut off together with the sound
    // part and its empty name, since version 2 is laid out differently from there on.
    const qsizetype contentAndSound = 1 + 4 + kSoundPartSize + StringBytes({}).size();
    // The library item's record of version 2 still held the path of the sound's file.
    const QByteArray old = stored.first(stored.size() - contentAndSound) + QByteArray(1, 2) +
                           StringBytes("c:/sounds/drum.wav") + QByteArray(1, 2) + Dwords({1, 100, 2, 11025, 3});
    // The sound part of version 2 has its five dwords but no file name. The first, second, fourth
    // and fifth are the channels, the sample count, the rate and the media setting.
    CSoundObj sound;
    LoadInto(sound, old);
    EXPECT_EQ(sound.GetSourceFileName(), "c:/sounds/drum.wav");
    EXPECT_EQ(sound.GetMediaSetting(), 3);
    EXPECT_EQ(sound.GetSampleCount(), 100);
    EXPECT_EQ(sound.GetSampleRate(false), 11025);

    // A count of channels beyond stereo still reads as many samples as it says; negative counts do not read.
    const auto pcmTail = [](uint32_t channels, uint32_t frames) {
        // The payload is sized from the low bytes of the counts: 3 and 2 give 12 bytes. For -2 and
        // -1 that is 254 * 255 * 2 = 129540 bytes, so the record does not run out of data. The
        // product of those two counts is a positive 2, so they must be refused for their signs.
        return QByteArray(1, 3) + Dwords({channels, frames, 2, 11025, 4}) + StringBytes({}) + QByteArray(1, 1) +
               QByteArray(qsizetype(uint8_t(channels)) * uint8_t(frames) * 2, 0);
    };
    const qsizetype pcmPart = kSoundPartSize + StringBytes({}).size() + 1 + 6 * 4;
    CSoundPCM surround;
    LoadWithTail(surround, pcmTail(3, 2), pcmPart);
    EXPECT_EQ(surround.GetSamples().size(), 6u);
    CSoundPCM negative;
    EXPECT_THROW(LoadWithTail(negative, pcmTail(uint32_t(-2), uint32_t(-1)), pcmPart), CArchiveException);
}

TEST(LegacySoundTest, ChangesChannelsAndRatesOfSamples)
{
    using Samples = std::vector<int16_t>;
    // Samples are interleaved by channel: {0, 10, 1000, 20} in stereo is 0, 1000 on the left and
    // 10, 20 on the right, and each side is interpolated by itself.
    struct Case {
        Samples in;
        int sourceRate, sourceChannels, targetRate, targetChannels;
        Samples out;
    };
    // At 13230 Hz the second output lies at 1.667 input samples, between 100 and 200, which gives
    // 166.7 and rounds to 167. In the last case 100 and 300 first mix to 200, and the doubled rate
    // then adds the point halfway to silence, 100.
    const Case cases[] = {
        // Mixing rounds toward zero.
        {{-3, 0, 7, 8}, 22050, 2, 22050, 1, {-1, 7}},
        {{5, -6}, 11025, 1, 11025, 2, {5, 5, -6, -6}},
        // Twice the rate: every other sample lies halfway, and past the end the input is silent.
        {{0, 1000}, 11025, 1, 22050, 1, {0, 500, 1000, 500}},
        {{0, 10, 1000, 20}, 11025, 2, 22050, 2, {0, 10, 500, 15, 1000, 20, 500, 10}},
        // 0.6 of the rate: steps of 54613 / 32768 samples.
        {{0, 100, 200, 300, 400}, 22050, 1, 13230, 1, {0, 167, 333}},
        {{100, 300}, 11025, 2, 22050, 1, {200, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertSoundFormat(c.in, c.sourceRate, c.sourceChannels, c.targetRate, c.targetChannels), c.out)
            << c.in.size() << " at " << c.sourceRate;

    // A sound longer than one block runs on smoothly across the blocks.
    const Samples steady(5000, 1000);
    const Samples doubled = ConvertSoundFormat(steady, 11025, 1, 22050, 1);
    ASSERT_EQ(doubled.size(), 10000u);
    // The last sample is left out because it lies halfway to the silence after the end. A gap
    // where two blocks meet would show as a value other than 1000.
    EXPECT_EQ(std::count(doubled.begin(), doubled.end() - 1, 1000), 9999);
    EXPECT_EQ(doubled.back(), 500);
    EXPECT_EQ(ConvertSoundFormat(steady, 44100, 1, 11025, 1).size(), 1250u);
}

// A PCM sound of version 4 with the given export settings.
void LoadPcm(CSoundPCM& sound, const std::vector<int16_t>& samples, int channels, int rate, uint32_t useLame,
             uint32_t rateIndex, uint32_t mono)
{
    // The number of samples must be a multiple of the channels: the frame count is rounded down,
    // and left-over samples would be read as the settings behind them.
    CArchive ar;
    ar.Write(samples.data(), qsizetype(samples.size()) * 2);
    // In version 4, six settings follow the samples; the caller chooses the second, fourth and
    // sixth.
    const QByteArray tail =
        QByteArray(1, 3) +
        Dwords({uint32_t(channels), uint32_t(samples.size() / size_t(channels)), 2, uint32_t(rate), 4}) +
        StringBytes("tone.wav") + QByteArray(1, 4) + ar.Data() + Dwords({2, useLame, 5, rateIndex, 0, mono});
    LoadWithTail(sound, tail, kSoundPartSize + StringBytes({}).size() + 1 + 6 * 4);
}

TEST(LegacySoundTest, EncodesItsSamplesAsItsSettingsExportThem)
{
    kOptionUseLameEncoder.Set(false);
    std::vector<int16_t> tone(2 * 22050);
    // Dividing i by 2 gives both channels of a frame the same value. The tone lasts one second at
    // about 210 Hz, from 0.06 radians a frame at 22050 frames a second.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = int16_t(8000 * std::sin(double(i / 2) * 0.06));

    // Starting from -1 shows that the call itself writes the zero length.
    int length = -1, delay = -1, rate = -1, channels = -1;
    // The sound's own LAME switch leaves the encoding to the movie's export.
    CSoundPCM lame;
    LoadPcm(lame, tone, 2, 22050, 1, 2, 1);
    EXPECT_EQ(lame.GetSoundData(length, delay, rate, channels), nullptr);
    EXPECT_EQ(length, 0);

    CSoundPCM sound;
    // Asks for rate index 0 and mono while the samples are stereo at 22050 Hz, so both the rate
    // and the channels have to change.
    LoadPcm(sound, tone, 2, 22050, 0, 0, 1);
    const QByteArray* data = sound.GetSoundData(length, delay, rate, channels);
    ASSERT_TRUE(data);
    // MP3 has no 5512 Hz: the lowest rate index becomes 11025 Hz.
    EXPECT_EQ(rate, 11025);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(length, data->size());
    EXPECT_GT(delay, 0);
    ASSERT_GT(data->size(), 4);
    // Eleven set bits begin an MP3 frame, so the data must start with a frame and not with a
    // header of another kind.
    EXPECT_EQ(uint8_t(data->at(0)), 0xFF);
    EXPECT_EQ(uint8_t(data->at(1)) & 0xE0, 0xE0);
    // The option outlives this test, so it is put back for those that follow.
    kOptionUseLameEncoder.Reset();

    CSoundObj plain;
    EXPECT_EQ(plain.GetSoundData(length, delay, rate, channels), nullptr);
    // The outputs still held the previous sound's values, so a zero sum shows that they are
    // cleared when there is no data.
    EXPECT_EQ(rate + channels + length + delay, 0);
}

TEST(LegacySoundTest, FindsTheRateIndexOfEveryRate)
{
    // 8000 Hz gets index 1 although 5512 is nearer to it than 11025, and 96000 stops at the
    // highest index.
    for (const auto& [rate, index] : {std::pair(8000, 1), std::pair(11025, 1), std::pair(5512, 0), std::pair(22050, 2),
                                      std::pair(44100, 3), std::pair(96000, 3)})
        EXPECT_EQ(RateIndexOf(rate), index) << rate;
    // An index below 0 or above 3 is brought to the nearest end.
    EXPECT_EQ(RateOfIndex(-4), 5512);
    EXPECT_EQ(RateOfIndex(9), 44100);
}

class LegacyConversionTest : public DocumentFixture {};

TEST_F(LegacyConversionTest, ASoundtrackHoldsNothingAndTakesNoEvents)
{
    const CSoundtrackObj* soundtrack = Scene().AppendChild(std::make_unique<CSoundtrackObj>(&Scene()));
    EXPECT_FALSE(soundtrack->IsContainer() || soundtrack->IsVisual() || soundtrack->IsLibraryInstanceValid());
    EXPECT_FALSE(soundtrack->SupportsEvents() || soundtrack->SupportsScriptStatements());
    EXPECT_FALSE(soundtrack->CreatesButtonEventByDefault() || soundtrack->CreatesSelfEventByDefault());
}

// The record of a soundtrack of version 0, which named its library sound.
QByteArray OldSoundtrackRecord(const QString& mediaName)
{
    // The soundtrack's own part is a version byte, four bytes and an object, which is null in a
    // blank one. It gives way to version 0 and a name. The null object is written separately just
    // to learn its length.
    CSoundtrackObj blank;
    const QByteArray record = Stored(blank);
    CArchive null;
    null.WriteObject(nullptr);
    return record.first(record.size() - (1 + 4 + null.Size())) + QByteArray(1, 0) + StringBytes(mediaName);
}

TEST_F(LegacyConversionTest, ASoundtrackWhoseSoundIsMissingStaysAsItIs)
{
    auto soundtrack = std::make_unique<CSoundtrackObj>(&Scene());
    LoadInto(*soundtrack, OldSoundtrackRecord("gone"));
    CSoundtrackObj* kept = Scene().AppendChild(std::move(soundtrack));
    EXPECT_EQ(kept->GetName(), "gone");
    EXPECT_EQ(kept->GetMediaAt(0), nullptr);
    // With no sound found there is nothing to convert to, so the very same object must still be at
    // index 0.
    ConvertLegacySounds(Movie(), 1);
    EXPECT_EQ(Scene().GetChildAt(0), kept);
}

TEST_F(LegacyConversionTest, AnOldSoundtrackFindsItsMediaAsItLoads)
{
    auto* hum = Library().AppendChild(std::make_unique<CMediaContentObj>());
    hum->SetName("hum");
    CSoundtrackObj soundtrack;
    CArchive ar(OldSoundtrackRecord("hum"));
    // Has to come before Serialize, which looks the name up in this document's library while it
    // reads.
    ar.SetDocument(&Movie());
    soundtrack.Serialize(ar);
    // Not yet in the movie's tree, it cannot look the name up by itself.
    EXPECT_EQ(soundtrack.GetMediaAt(0), hum);
}

TEST_F(LegacyConversionTest, ASoundCopiedInJoinsTheLibraryOnce)
{
    // A soundtrack of the current version with a sound of its own.
    CSoundtrackObj blank;
    const QByteArray record = Stored(blank);
    CArchive null;
    null.WriteObject(nullptr);
    CMediaContentObj hum;
    hum.SetName("hum");
    CArchive tail;
    // The same three values as in the part cut off below, but with a real object in place of null,
    // so the sound travels inside the soundtrack's record.
    tail.WriteByte(2);
    tail.WriteDword(0);
    tail.WriteObject(&hum);
    const QByteArray bytes = record.first(record.size() - (1 + 4 + null.Size())) + tail.Data();

    const auto load = [&](bool transferring) {
        // Sets the flag for this one load and restores it on return, so the calls do not influence
        // each other.
        const QScopedValueRollback copying(Movie().GetActivity().transferring, transferring);
        auto soundtrack = std::make_unique<CSoundtrackObj>(&Scene());
        CArchive ar(bytes);
        ar.SetDocument(&Movie());
        soundtrack->Serialize(ar);
        // The scene takes the soundtrack over, so it outlives this call and the media can be
        // compared afterwards.
        return Scene().AppendChild(std::move(soundtrack))->GetMediaAt(0);
    };
    const int before = Library().GetChildCount();
    EXPECT_NE(load(false)->GetParent(), &Library());
    EXPECT_EQ(Library().GetChildCount(), before);
    CMediaContentObj* first = load(true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetParent(), &Library());
    EXPECT_EQ(Library().GetChildCount(), before + 1);
    // The second copy meets its equal and is dropped.
    EXPECT_EQ(load(true), first);
    EXPECT_EQ(Library().GetChildCount(), before + 1);
}

TEST_F(LegacyConversionTest, ThePlayEffectOfASoundLastsAsLongAsItsAudio)
{
    auto* audio = Scene().AppendChild(std::make_unique<CAudioObj>(&Scene()));
    auto* play = audio->GetEffectList().AppendChild(std::make_unique<CEffectSoundPlay>());
    EXPECT_EQ(play->FindAudioAncestor(), audio);
    EXPECT_EQ(play->GetDuration(), audio->GetMediaLengthInFrames());
    // A plain symbol puts no audio object above the effect, so there is no length to take and the
    // duration is 0.
    auto* group = Scene().AppendChild(std::make_unique<CSymbolObj>(&Scene()));
    auto* other = group->GetEffectList().AppendChild(std::make_unique<CEffectSoundPlay>());
    EXPECT_EQ(other->FindAudioAncestor(), nullptr);
    EXPECT_EQ(other->GetDuration(), 0);
}

TEST_F(LegacyConversionTest, TurnsLibrarySoundsIntoMediaItemsAndSoundtracksIntoAudioObjects)
{
    const QString mp3 = MakeClip("beep.mp3", {"sine=frequency=440:sample_rate=22050:duration=1"}, {"-ac", "1"});
    const QByteArray bytes = FileBytes(mp3);
    auto sound = std::make_unique<CSoundMP3>();
    const QByteArray tail = QByteArray(1, 3) + Dwords({1, 22050, 2, 22050, 4}) + StringBytes("beep.mp3") +
                            QByteArray(1, 1) + Dwords({uint32_t(bytes.size())}) + bytes;
    // The MP3 part of a blank sound is a version byte and a data length of 0 in four bytes.
    LoadWithTail(*sound, tail, kSoundPartSize + StringBytes({}).size() + 1 + 4);
    sound->SetName("beep");
    Library().AppendChild(std::move(sound));

    // An old soundtrack names its library sound.
    auto soundtrack = std::make_unique<CSoundtrackObj>(&Scene());
    const QByteArray record = Stored(*soundtrack);
    CArchive null;
    null.WriteObject(nullptr);
    const QByteArray old = record.first(record.size() - (1 + 4 + null.Size())) + QByteArray(1, 0) + StringBytes("beep");
    LoadInto(*soundtrack, old);
    Scene().AppendChild(std::move(soundtrack));

    // Both objects are replaced where they stand: the results are looked up at index 0 of the
    // library and of the scene.
    ConvertLegacySounds(Movie(), 1);
    const auto* item = dynamic_cast<CMediaContentObj*>(Library().GetChildAt(0));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetName(), "beep");
    EXPECT_TRUE(item->HasSound());
    EXPECT_EQ(item->GetMedia()->GetSettings().soundCompression, kSoundMp3);
    EXPECT_TRUE(item->GetMedia()->GetSettings().mono);
    // The encoder chooses the MP3 format when the sound is written.
    EXPECT_EQ(item->GetMedia()->GetSettings().mp3FormatIndex, kNoMp3Format);
    EXPECT_NEAR(item->GetMedia()->GetSoundDuration(), 1.0, 0.01);

    const auto* audio = dynamic_cast<CAudioObj*>(Scene().GetChildAt(0));
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->GetMediaName(), "beep");
    EXPECT_EQ(audio->GetMediaHandle(), item->GetMedia());

    // A movie file that still holds a soundtrack converts it as it loads.
    auto stored = std::make_unique<CSoundtrackObj>(&Scene());
    // The library now holds a media item of that name, so the same old record finds it while
    // loading.
    LoadInto(*stored, old);
    ASSERT_EQ(stored->GetMediaAt(0), item);
    auto move = std::make_unique<CEffectTransform>();
    move->SetStartFrame(3);
    stored->AppendEffect(std::move(move));
    // Placed first, so that its replacement is at index 0 of the loaded movie. The effect with
    // start frame 3 must move along to the new object.
    Scene().InsertChildFirst(std::move(stored));
    CDocObj loaded;
    CArchive ar(ProjectBytes(Movie()));
    loaded.Serialize(ar);
    const CZanvoObj* converted = loaded.GetCurrentScene()->GetChildAt(0);
    ASSERT_TRUE(dynamic_cast<const CAudioObj*>(converted)) << typeid(*converted).name();
    EXPECT_EQ(static_cast<const CAudioObj*>(converted)->GetMediaName(), "beep");
    ASSERT_TRUE(static_cast<const CSymbolObj*>(converted)->GetFirstEffect());
    EXPECT_EQ(static_cast<const CSymbolObj*>(converted)->GetFirstEffect()->GetStartFrame(), 3);
}

} // namespace
} // namespace zanvo
