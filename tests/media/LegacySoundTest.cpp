#include "media/LegacySound.h"
#include "codecs/Mp3Formats.h"

#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "media/MediaStreamObj.h"
#include "media/MediaTools.h"
#include "model/DocumentFixture.h"

namespace zanvo {
namespace {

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
    Sound blank;
    const QByteArray stored = Stored(blank);
    LoadInto(sound, stored.first(stored.size() - defaultTailSize) + tail);
}

constexpr qsizetype kSoundPartSize = 1 + 5 * 4;

TEST(LegacySoundTest, ReadsTheOldestPcmRecordWithSettingsFromItsFormat)
{
    // Version 3 of the sound part, then version 1 of the PCM part with two stereo frames.
    const QByteArray tail = QByteArray(1, 3) + Dwords({2, 2, 2, 22050, 4}) + StringBytes("drum.wav") +
                            QByteArray(1, 1) + Dwords({0x00010002, 0x00030004});
    CSoundPCM sound;
    LoadWithTail(sound, tail, kSoundPartSize + StringBytes({}).size() + 1 + 6 * 4);
    EXPECT_EQ(sound.GetRateIndex(), 2);
    EXPECT_FALSE(sound.IsEightBit());
    EXPECT_FALSE(sound.IsMono());
    EXPECT_EQ(sound.GetCompression(), 2);
    EXPECT_TRUE(sound.GetUseLame());
    EXPECT_EQ(sound.GetSamples(), (std::vector<int16_t>{2, 1, 4, 3}));
    EXPECT_EQ(sound.GetSourceFileName(), "drum.wav");
    EXPECT_EQ(sound.GetChannels(true), 2);

    // Samples promised beyond the record's end.
    const QByteArray cut = QByteArray(1, 3) + Dwords({2, 1000, 2, 22050, 4}) + StringBytes({}) + QByteArray(1, 1);
    CSoundPCM broken;
    EXPECT_THROW(LoadWithTail(broken, cut, kSoundPartSize + StringBytes({}).size() + 1 + 6 * 4), CArchiveException);
}

TEST(LegacySoundTest, FindsTheRateIndexOfEveryRate)
{
    for (const auto& [rate, index] : {std::pair(8000, 1), std::pair(11025, 1), std::pair(5512, 0), std::pair(22050, 2),
                                      std::pair(44100, 3), std::pair(96000, 3)})
        EXPECT_EQ(RateIndexOf(rate), index) << rate;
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

TEST_F(LegacyConversionTest, TurnsLibrarySoundsIntoMediaItemsAndSoundtracksIntoAudioObjects)
{
    const QString mp3 = MakeClip("beep.mp3", {"sine=frequency=440:sample_rate=22050:duration=1"}, {"-ac", "1"});
    const QByteArray bytes = FileBytes(mp3);
    auto sound = std::make_unique<CSoundMP3>();
    const QByteArray tail = QByteArray(1, 3) + Dwords({1, 22050, 2, 22050, 4}) + StringBytes("beep.mp3") +
                            QByteArray(1, 1) + Dwords({uint32_t(bytes.size())}) + bytes;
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
    LoadInto(*stored, old);
    ASSERT_EQ(stored->GetMediaAt(0), item);
    Scene().InsertChildFirst(std::move(stored));
    CDocObj loaded;
    CArchive ar(ProjectBytes(Movie()));
    loaded.Serialize(ar);
    const CZanvoObj* converted = loaded.GetCurrentScene()->GetChildAt(0);
    ASSERT_TRUE(dynamic_cast<const CAudioObj*>(converted)) << typeid(*converted).name();
    EXPECT_EQ(static_cast<const CAudioObj*>(converted)->GetMediaName(), "beep");
}

} // namespace
} // namespace zanvo
