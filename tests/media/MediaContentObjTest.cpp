/*
 * Checks how library media items load, compare, save and serve the sounds placed from them. Most
 * tests run on a fixture document: a clip is generated, loaded into an item and moved into the
 * movie's library, and the item is then watched through its media core, which placed sounds share.
 * Two tests build stored bytes by hand instead, where the order of the writes is the layout that
 * the loader has to follow. The last one checks how a poster rectangle is fitted.
 */
#include "media/MediaContentObj.h"

#include "codecs/media/MediaObj.h"
#include "media/MediaCore.h"
#include "media/MediaStreamObj.h"
#include "media/MediaTools.h"
#include "model/DocumentFixture.h"
#include "platform/Settings.h"

namespace zanvo {
namespace {

class MediaContentObjTest : public DocumentFixture {
protected:
    // The movie takes ownership of the item, so the reference is good only while the library keeps
    // it. The attribute word is 7 for each item made here, which the tests rely on.
    CMediaContentObj& AddItem(const QString& path)
    {
        auto item = std::make_unique<CMediaContentObj>();
        EXPECT_EQ(item->LoadMediaFile(path, 7), 0);
        return static_cast<CMediaContentObj&>(*Movie().AddToLibrary(std::move(item)));
    }
};

TEST_F(MediaContentObjTest, NamesItselfAfterItsFileAndShowsWhatItHolds)
{
    const QString path = MakeClip("tone.wav", {"sine=frequency=440:sample_rate=22050:duration=1"});
    CMediaContentObj& item = AddItem(path);
    EXPECT_EQ(item.GetName(), "tone.wav");
    EXPECT_EQ(item.GetAttributeWord(), 7u);
    EXPECT_EQ(item.GetTreeIconId(), CMediaContentObj::kSoundIcon);
    // With its name cleared, an item outside the library is shown by its full path, not by the
    // bare file name.
    CMediaContentObj loose;
    ASSERT_EQ(loose.LoadMediaFile(path, 0), 0);
    loose.SetName({});
    EXPECT_EQ(loose.GetDisplayName(), path);
    // The media stays loaded here, so the icon follows the flags and not the mere presence of
    // media.
    item.GetMedia()->SetMediaFlags(0);
    EXPECT_EQ(item.GetTreeIconId(), 0);

    const QString clip = MakeClip("clip.avi", {"testsrc=s=64x48:r=12:d=1"}, {"-c:v", "mjpeg"});
    EXPECT_EQ(AddItem(clip).GetTreeIconId(), CMediaContentObj::kVideoIcon);

    CMediaContentObj failed;
    // A text file named as a sound must be refused, and the 3 passed in must not stick: the
    // attribute word stays 0.
    EXPECT_NE(failed.LoadMediaFile(MakeTestFile("no.wav", "nothing"), 3), 0);
    EXPECT_EQ(failed.GetAttributeWord(), 0u);
}

TEST_F(MediaContentObjTest, ComparesByMediaAndSettingsAndSharesItsLinkageWithItsUsers)
{
    const QString path = MakeClip("tone.wav", {"sine=frequency=440:sample_rate=22050:duration=1"});
    CMediaContentObj& first = AddItem(path);
    CMediaContentObj second;
    ASSERT_EQ(second.LoadMediaFile(path, 7), 0);
    // Loading one file twice gives two cores around a single media object. That is why the
    // settings can differ between items while the samples are held once.
    EXPECT_NE(first.GetMedia(), second.GetMedia());
    EXPECT_EQ(first.GetMedia()->GetMedia(), second.GetMedia()->GetMedia());
    EXPECT_TRUE(first.IsEqual(second));
    second.GetMedia()->SetAdpcmBits(3);
    EXPECT_FALSE(first.IsEqual(second));

    auto user = std::make_unique<CAudioObj>(&Scene(), first);
    user->SetMediaName(first.GetName());
    CAudioObj& audio = *Scene().AppendChild(std::move(user));
    // The identifier is set after the sound was placed and still shows through it, because the
    // sound holds the item's core and not a copy.
    first.SetLinkageIdentifier("beep");
    EXPECT_EQ(audio.GetMediaHandle()->GetLinkageIdentifier(), "beep");

    // A renamed item is followed whatever the case of the old name.
    Movie().RenameReferences(LibraryKind::Media, "TONE.WAV", "beep.wav");
    EXPECT_EQ(audio.GetMediaName(), "beep.wav");
}

TEST_F(MediaContentObjTest, SurvivesTheProjectFileWithItsMedia)
{
    const QString path = MakeClip("tone.wav", {"sine=frequency=440:sample_rate=22050:duration=1"});
    CMediaContentObj& item = AddItem(path);
    item.GetMedia()->SetSoundCompression(kSoundAdpcm);
    item.SetAttributeWord(3);
    item.SetName("Beep");
    const QString project = TestPath("movie.zvo");
    ASSERT_TRUE(document.OnSaveDocument(project));
    // With the source deleted, the duration checked below can only come from media stored in the
    // project.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(document.OnOpenDocument(project));
    // The item is looked up again because opening a document loads new objects; the earlier
    // reference is not used past this point.
    const auto* loaded = dynamic_cast<CMediaContentObj*>(Library().GetChildAt(0));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "Beep");
    EXPECT_EQ(loaded->GetAttributeWord(), 3u);
    EXPECT_EQ(loaded->GetMedia()->GetSettings().soundCompression, kSoundAdpcm);
    EXPECT_NEAR(loaded->GetMedia()->GetSoundDuration(), 1.0, 0.01);
    EXPECT_EQ(loaded->GetMedia()->GetOwnerDocument(), &Movie());
}

TEST_F(MediaContentObjTest, APlacedSoundFindsItsItemByNameOrKeepsACopyOfItsOwn)
{
    const QString path = MakeClip("tone.wav", {"sine=frequency=440:sample_rate=22050:duration=1"});
    CMediaContentObj& item = AddItem(path);
    CAudioObj& audio = *Scene().AppendChild(std::make_unique<CAudioObj>(&Scene()));
    // A name that matches no item is refused, and the sound's media name stays empty.
    EXPECT_FALSE(audio.SetMediaName("missing"));
    EXPECT_TRUE(audio.GetMediaName().isEmpty());
    ASSERT_TRUE(audio.SetMediaName(item.GetName()));
    EXPECT_EQ(audio.GetMediaHandle(), item.GetMedia());

    // An item that goes while its users stay leaves each its settings and media in a core of its own.
    item.GetMedia()->SetAdpcmBits(2);
    Movie().RemoveAssetUses(AssetRef(item.GetMedia().get()), false);
    EXPECT_TRUE(audio.GetMediaName().isEmpty());
    ASSERT_TRUE(audio.GetMediaHandle());
    EXPECT_NE(audio.GetMediaHandle(), item.GetMedia());
    EXPECT_EQ(audio.GetMediaHandle()->GetSettings().adpcmBits, 2);
    EXPECT_TRUE(audio.HasUsableMedia());

    // Linked again, the sound now loses its item by deletion. Unlike the removal of uses above,
    // this leaves it without a core.
    ASSERT_TRUE(audio.SetMediaName(item.GetName()));
    Library().DeleteChildAt(0);
    EXPECT_FALSE(audio.GetMediaHandle());
}

TEST(MediaStreamObjTest, MovesTheSettingsOfOlderObjectsIntoACoreOfItsOwn)
{
    CSymbolObj symbol;
    CMediaContentObj item;
    CArchive ar;
    ar.Write(Stored(symbol));
    ar.WriteByte(4);
    ar.WriteDword(0);
    ar.WriteObject(&item);
    // The checks below tie 40 to the video quality and 32 to the width of a screen block; the word
    // after the bytes, 60 frames at 30 per second, becomes 2.0 seconds.
    for (const int value : {2, 3, 0, 0, 40, 0, 1, 1, 32, 16})
        ar.WriteByte(uint8_t(value));
    ar.WriteWord(60); // frames at 30 per second
    CMediaStreamObj loaded;
    LoadInto(loaded, ar.Data());
    ASSERT_TRUE(loaded.GetOwnMedia());
    EXPECT_TRUE(loaded.GetMediaName().isEmpty());
    const MediaCoreSettings& s = loaded.GetOwnMedia()->GetSettings();
    EXPECT_EQ(s.mediaFlags, kMediaUsesVideo);
    EXPECT_EQ(s.videoCodec, kMediaCodecScreen);
    EXPECT_EQ(s.videoQuality, 40);
    EXPECT_TRUE(s.deepMotion);
    EXPECT_EQ(s.screenBlockWidth, 32);
    EXPECT_EQ(s.keyFrameSeconds, 2.0);
    // What an old record holds is not the user's last choice.
    EXPECT_EQ(GetProfileInt(u"Video", u"Quality", -1), -1);
}

TEST(MediaContentObjTest_, ReadsTheFirstLayoutWithTheSettingsInTheItemItself)
{
    CContentObj base;
    // At 22050 Hz, 2205 samples last the 0.1 seconds passed below. The largest value is 2204 × 7 =
    // 15428, which fits 16 bits.
    std::vector<int16_t> samples(2205);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(i * 7);
    CMediaObj media;
    ASSERT_TRUE(media.CreateFromPcmData(QByteArray(reinterpret_cast<const char*>(samples.data()), 2205 * 2), 22050,
                                        false, 1, 0.1, "beep", false));
    CArchive ar;
    ar.Write(Stored(base));
    ar.WriteByte(1);
    ar.WriteInt(0);
    for (const int value : {2, int(kSoundAdpcm), 3, 1}) // placement, compression, ADPCM bits, 11025 Hz
        ar.WriteInt(value);
    for (const int value : {1, 1, 0}) // 8-bit, mono, no LAME
        ar.WriteByte(uint8_t(value));
    ar.Write(Stored(media));

    CMediaContentObj loaded;
    LoadInto(loaded, ar.Data());
    const MediaCoreSettings& s = loaded.GetMedia()->GetSettings();
    EXPECT_EQ(s.soundCompression, kSoundAdpcm);
    EXPECT_EQ(s.adpcmBits, 3);
    EXPECT_EQ(s.sampleRateIndex, 1);
    EXPECT_TRUE(s.sound8Bit);
    EXPECT_TRUE(s.mono);
    EXPECT_FALSE(s.useLame);
    EXPECT_EQ(int(loaded.GetMedia()->GetStoredPlacementKind()), 2);
    // The loader builds its own media object, so the media is compared by content and not by
    // pointer.
    EXPECT_TRUE(loaded.GetMedia()->GetMedia()->IsEqual(media));
    EXPECT_TRUE(loaded.HasSound());
    EXPECT_EQ(GetProfileInt(u"Sound", u"Compression", -1), -1);
    EXPECT_EQ(GetProfileInt(u"Sound", u"BitsADPCM", -1), -1);
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

TEST(FitPosterInto, FillsOneSideAndCentresTheOther)
{
    // 640 × 480 scales to 100 × 75, and half of the 25 left over, 12.5, rounds up to 13. A tall
    // picture is treated the same way sideways, and a small one is enlarged: 20 × 20 becomes 30 ×
    // 30 in a box 30 high.
    EXPECT_EQ(FitPosterInto(QRect(0, 0, 100, 100), {640, 480}), QRect(0, 13, 100, 75));
    EXPECT_EQ(FitPosterInto(QRect(10, 20, 100, 100), {48, 64}), QRect(23, 20, 75, 100));
    EXPECT_EQ(FitPosterInto(QRect(0, 0, 50, 30), {20, 20}), QRect(10, 0, 30, 30));
    // The scaled side is rounded: 100 × 200 / 300 is 66.7.
    EXPECT_EQ(FitPosterInto(QRect(0, 0, 100, 100), {300, 200}), QRect(0, 17, 100, 67));
    EXPECT_EQ(FitPosterInto(QRect(0, 0, 100, 100), {200, 300}), QRect(17, 0, 67, 100));
}

} // namespace
} // namespace zanvo
