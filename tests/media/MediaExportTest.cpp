/*
 * Exports whole movies with sounds and videos on their timelines and checks the result as tags, as
 * decoded samples and pictures, or as played. The usual path is to generate a clip, import it into
 * the library, place an object that uses it by name, export, and walk the tags or pass the file to
 * ffmpeg. The clips carry known levels, times or colours, so that the expected place and value of
 * the output can be calculated. Most expectations rest on the fixture's setting of 12 frames a
 * second and uncompressed 22050 Hz mono sound.
 */
#include "codecs/SoundDecomp.h"
#include "effects/EffectObj.h"
#include "effects/simple/SimpleEffects.h"
#include "media/MediaCache.h"
#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "media/MediaTools.h"
#include "media/VideoObj.h"
#include "model/output/ExportFixture.h"
#include "model/output/OutputSupport.h"
#include "swf/reader/SwfArchive.h"
#include "swf/records/PlaceObject.h"

#include <QFile>

#include <cmath>

namespace zanvo {
namespace {

// One movie frame lasts 22050 / 12 = 1837.5 samples, so stream blocks vary between 1837 and 1838
// samples.
constexpr int kRate = 22050;
constexpr double kFrameRate = 12;

// Exports movies whose scene plays one imported clip.
class MediaExportTest : public ExportFixture {
protected:
    // Uncompressed mono is the starting point because a stream block is then nothing but 16-bit
    // samples. Tests of MP3 streams change the compression before they export.
    MediaExportTest()
    {
        Movie().SetFrameRate(kFrameRate);
        SoundExportSettings sound = Movie().GetSoundSettings();
        sound.compression = SoundExportSettings::kUncompressed;
        sound.sampleRateIndex = 3; // 22050 Hz
        sound.channelsIndex = 1;   // mono
        Movie().SetSoundSettings(sound);
    }

    // The library owns the item from here on. A failed load is reported but does not stop the
    // test.
    CMediaContentObj& Import(const QString& path)
    {
        auto item = std::make_unique<CMediaContentObj>();
        EXPECT_EQ(item->LoadMediaFile(path, 0), 0);
        return static_cast<CMediaContentObj&>(*Movie().AddToLibrary(std::move(item)));
    }

    // The name ties the object to its library item and is set before the scene takes the object
    // over. The returned reference belongs to the scene.
    CVideoObj& Place(const CMediaContentObj& item)
    {
        auto video = std::make_unique<CVideoObj>(&Scene(), item);
        video->SetMediaName(item.GetName());
        return *Scene().InsertChildFirst(std::move(video));
    }

    QString Write(const QByteArray& movie, const QString& name)
    {
        const QString path = TestPath(name);
        // The file is closed when it goes out of scope, so all bytes are on disk before a tool
        // opens the returned path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(movie);
        return path;
    }
};

// The sample counts of the stream's raw blocks, in order.
std::vector<int> RawBlockSamples(const QByteArray& movie)
{
    // Holds for uncompressed 16-bit mono only, where a block has no header and two bytes make a
    // sample. An MP3 block would give a meaningless count.
    std::vector<int> counts;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        if (tag.code == TagCode::SoundStreamBlock)
            counts.push_back(static_cast<int>(tag.body.size() / 2));
    });
    return counts;
}

std::vector<int16_t> Samples(const QByteArray& bytes)
{
    // An odd last byte is dropped. The bytes are copied because a byte array need not be aligned
    // for 16-bit reads.
    std::vector<int16_t> samples(size_t(bytes.size() / 2));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

// The first time after `from` at which the sound is louder than half of full scale, or -1.
double SoundOnset(const std::vector<int16_t>& samples, double from)
{
    // The search begins at the sample for the given time, which must not be negative. A start past
    // the end finds nothing and gives -1.
    for (size_t i = size_t(from * kRate); i < samples.size(); ++i) {
        if (std::abs(samples[i]) > 16000)
            return double(i) / kRate;
    }
    return -1;
}

int Word(QByteArrayView bytes, int at)
{
    // The casts to unsigned keep a byte above 127 from spreading its sign over the result. The
    // value is unsigned, so callers cast it to 16 bits where a field is signed.
    return uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8;
}

// The stream's MP3 blocks of 22050 Hz mono decoded one after the other, as a player hears them.
std::vector<int16_t> DecodedMp3Stream(const QByteArray& movie)
{
    QByteArray frames;
    int samples = 0;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        // An MP3 block starts with two words, the sample count and the seek count. A block of just
        // these four bytes has no frames and is passed over.
        if (tag.code == TagCode::SoundStreamBlock && tag.body.size() > 4) {
            samples += Word(tag.body, 0);
            frames += tag.body.sliced(4).toByteArray();
        }
    });
    CMp3Decomp decoder;
    // Mono is said by leaving out the stereo flag.
    const SoundFormatByte format(int(SoundCompression::Mp3) | SoundFormatByte::kRate22050 | SoundFormatByte::k16Bit);
    decoder.Setup(
        {format, samples, std::span(reinterpret_cast<const uint8_t*>(frames.constData()), size_t(frames.size()))},
        true);
    // The decoder was given a view of the joined frames, so they must stay in place until the
    // decoding is done.
    std::vector<int16_t> decoded(static_cast<size_t>(samples));
    decoder.Decompress(decoded.data(), samples);
    return decoded;
}

// The time of the first bright frame after `from`, or -1.
double FlashOnset(const QByteArray& frames, int frameBytes, double from)
{
    // The first picture looked at is the one for the given time, 60 for 5 seconds. The condition
    // stops before a last picture that is not complete.
    for (qsizetype frame = qsizetype(from * kFrameRate); (frame + 1) * frameBytes <= frames.size(); ++frame) {
        int64_t sum = 0;
        for (int i = 0; i < frameBytes; ++i)
            sum += uint8_t(frames[frame * frameBytes + i]);
        // The mean of the grey levels decides, so a few bright pixels on a black picture do not
        // count as a flash.
        if (sum / frameBytes > 128)
            return frame / kFrameRate;
    }
    return -1;
}

TEST_F(MediaExportTest, ExportsTheSoundtrackAndVideoOfAClipInStepForFiveMinutes)
{
    // Black pictures and a quiet tone, with a white flash and a loud beep together at 10, 150 and 290 s.
    const QString flashes = "between(t,10,10.2)+between(t,150,150.2)+between(t,290,290.2)";
    // The sound is stored without loss because it is compared sample by sample below. The pictures
    // are JPEG and are compared with a tolerance.
    const QString source =
        MakeClip("clip.avi",
                 {"color=c=black:s=64x48:r=12:d=300,drawbox=c=white:t=fill:enable='" + flashes + "'",
                  "aevalsrc='0.1*sin(2*PI*300*t)+0.8*sin(2*PI*1000*t)*(" + flashes + ")':s=22050:d=300"},
                 {"-c:v", "mjpeg", "-q:v", "2", "-c:a", "pcm_s16le"});
    Place(Import(source));

    const QByteArray movie = Export();
    ASSERT_FALSE(movie.isEmpty());
    const std::vector<int> blocks = RawBlockSamples(movie);
    // 300 seconds at 12 frames a second are 3600 frames.
    ASSERT_GE(blocks.size(), 3600u);
    EXPECT_EQ(std::vector<int>(blocks.begin(), blocks.begin() + 3), (std::vector<int>{1837, 1837, 1838}));
    int64_t total = 0;
    for (size_t f = 0; f < blocks.size(); ++f) {
        total += blocks[f];
        // The running total is checked, so that an error of half a sample per frame cannot build
        // up unseen. After frame 2 it must be 1837 + floor(3675) = 5512, which makes the third
        // block 1838 long.
        ASSERT_EQ(total, 1837 + int64_t(std::floor(22050.0 * double(f) / 12))) << "after frame " << f;
    }

    const QString path = Write(movie, "movie.swf");
    const std::vector<int16_t> exported = Samples(
        RunTool("ffmpeg", {"-v", "error", "-nostdin", "-i", path, "-map", "0:a", "-f", "s16le", "-ac", "1", "-"}));
    const std::vector<int16_t> original = Samples(
        RunTool("ffmpeg", {"-v", "error", "-nostdin", "-i", source, "-map", "0:a", "-f", "s16le", "-ac", "1", "-"}));
    // The stream ends with the block of the last frame, which may leave out the source's last few samples.
    ASSERT_LE(original.size() - exported.size(), 1837u);
    // The size check above also fails if the export is the longer one, because the unsigned
    // difference then wraps to a huge number. This comparison therefore stays inside the original.
    EXPECT_TRUE(std::equal(exported.begin(), exported.end(), original.begin()));

    const QByteArray pictures = RunTool(
        "ffmpeg", {"-v", "error", "-nostdin", "-i", path, "-map", "0:v", "-f", "rawvideo", "-pix_fmt", "gray", "-"});
    const QByteArray sourcePictures = RunTool(
        "ffmpeg", {"-v", "error", "-nostdin", "-i", source, "-map", "0:v", "-f", "rawvideo", "-pix_fmt", "gray", "-"});
    constexpr int kFrameBytes = 64 * 48;
    ASSERT_EQ(pictures.size(), sourcePictures.size());
    int64_t difference = 0;
    for (qsizetype i = 0; i < pictures.size(); ++i)
        difference += std::abs(int(uint8_t(pictures[i])) - int(uint8_t(sourcePictures[i])));
    // The video is coded again on export, so the pictures may differ a little: fewer than four
    // grey levels of 255 on average.
    EXPECT_LT(double(difference) / double(pictures.size()), 4.0);
    // Each search starts five seconds ahead of its event, well after the event before it, so it
    // cannot find the wrong flash or beep.
    for (const double at : {10.0, 150.0, 290.0}) {
        const double sound = SoundOnset(exported, at - 5);
        const double picture = FlashOnset(pictures, kFrameBytes, at - 5);
        EXPECT_NEAR(sound, at, 0.01);
        // With so small a tolerance the flash has to fall on the very same picture as in the
        // source.
        EXPECT_NEAR(picture, FlashOnset(sourcePictures, kFrameBytes, at - 5), 1e-9);
        // Sound and picture may be apart by less than one movie frame, a twelfth of a second.
        EXPECT_LT(std::abs(sound - picture), 1 / kFrameRate) << "at " << at;
    }
}

TEST_F(MediaExportTest, ExportsTheSameAfterTheSourceFilesAreGone)
{
    const QString source =
        MakeClip("clip.avi", {"testsrc=s=64x48:r=12:d=2", "sine=frequency=440:sample_rate=22050:duration=2"},
                 {"-c:v", "mjpeg", "-c:a", "pcm_s16le"});
    Place(Import(source));
    const QByteArray before = Export();
    // Two seconds are about 24 frames. The check makes sure that the comparisons below are not
    // between movies without media.
    ASSERT_GT(CountTags(before, TagCode::VideoFrame), 20);
    ASSERT_GT(CountTags(before, TagCode::SoundStreamBlock), 20);

    // The second export replays what the first encoded.
    const MediaCache& cache = Movie().GetMediaCache();
    // The audio may be kept under the movie or under the scene; either will do.
    ASSERT_TRUE(cache.FindAudioEntry(&Movie()) || cache.FindAudioEntry(&Scene()));
    EXPECT_EQ(Export(), before);

    const QString project = TestPath("movie.zvo");
    ASSERT_TRUE(document.OnSaveDocument(project));
    // The source goes only after the project is saved. The last export has to match byte for byte
    // from what the project itself holds.
    ASSERT_TRUE(QFile::remove(source));
    ASSERT_TRUE(document.OnOpenDocument(project));
    EXPECT_EQ(Export(), before);
}

// The tags that the sprites of the movie hold, by code.
std::map<TagCode, int> SpriteTags(const QByteArray& movie)
{
    std::map<TagCode, int> counts;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        // A sprite's body starts with its id and its frame count, two words, before its own tags.
        // Counts from all sprites go into one map.
        if (tag.code == TagCode::DefineSprite)
            ForEachTag(tag.body.sliced(4), [&](const TagView& inner) { ++counts[inner.code]; });
    });
    return counts;
}

TEST_F(MediaExportTest, PlaysASoundOrVideoThatScriptsReachInASpriteOfItsOwn)
{
    const QString source =
        MakeClip("clip.avi", {"testsrc=s=64x48:r=12:d=1", "sine=frequency=440:sample_rate=22050:duration=1"},
                 {"-c:v", "mjpeg", "-c:a", "pcm_s16le"});
    CVideoObj& video = Place(Import(source));
    video.SetTargetable(true);
    const QByteArray movie = Export();
    // The map is not const because looking up a code that is absent inserts a zero.
    std::map<TagCode, int> inside = SpriteTags(movie);
    EXPECT_EQ(inside[TagCode::SoundStreamHead2], 1);
    EXPECT_EQ(inside[TagCode::SoundStreamBlock], 12);
    EXPECT_EQ(inside[TagCode::VideoFrame], 12);
    // The tags must have moved into the sprite and not been written twice, so the main timeline
    // has to be free of them.
    EXPECT_EQ(CountTags(movie, TagCode::SoundStreamHead2), 0);
    EXPECT_EQ(CountTags(movie, TagCode::VideoFrame), 0);
}

// How many VideoFrame tags come before each ShowFrame of the movie.
std::vector<int> PicturesPerFrame(const QByteArray& movie)
{
    // The list opens with an entry for the first frame, and each ShowFrame closes one entry and
    // opens the next.
    std::vector<int> counts{0};
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        if (tag.code == TagCode::VideoFrame)
            ++counts.back();
        else if (tag.code == TagCode::ShowFrame)
            counts.push_back(0);
    });
    // The entry opened by the last ShowFrame belongs to no frame.
    counts.pop_back();
    return counts;
}

TEST_F(MediaExportTest, StreamsTheVideoFrameByFrameOrSendsItAllBeforeTheFirstFrame)
{
    const QString source = MakeClip("clip.avi", {"testsrc=s=64x48:r=12:d=1"}, {"-c:v", "mjpeg"});
    CVideoObj& video = Place(Import(source));
    // Streaming is what a newly placed video starts with; the other mode has to be chosen.
    ASSERT_TRUE(video.IsStreaming());
    const std::vector<int> streamed = PicturesPerFrame(Export());
    ASSERT_EQ(streamed.size(), 12u);
    EXPECT_EQ(streamed, std::vector<int>(12, 1));

    video.SetStreaming(false);
    const std::vector<int> whole = PicturesPerFrame(Export());
    ASSERT_EQ(whole.size(), 12u);
    EXPECT_EQ(whole.front(), 12);
    // All 12 pictures come before the first ShowFrame, so the other 11 frames hold none.
    EXPECT_EQ(std::count(whole.begin(), whole.end(), 0), 11);
}

// A video without media is told of once, by the timeline that holds it or, for an instance, by its library item;
// the movie is written all the same.
TEST_F(MediaExportTest, AVideoWithoutMediaIsNamedOnceByWhatHoldsIt)
{
    AddNamed<CVideoObj>(Scene(), "loose");
    AddNamed<CVideoObj>(Movie().GetLibrary(), "stock");
    AddInstance(Scene(), "stock");
    // Whatever the setup reported is cleared, so that only messages of the export are counted.
    Recorded().messages.clear();
    const QByteArray movie = Export();
    ASSERT_FALSE(movie.isEmpty());
    QStringList told;
    for (const Message& message : Recorded().messages)
        told << message.text;
    // The exact list also fixes the order, the library item before the scene, and rules out a
    // second message for the instance.
    const QString library = Movie().FindLibrarySymbol("stock")->GetPathName();
    EXPECT_EQ(told, QStringList({"Media stream in " + library + " has no media associated with it",
                                 "Media stream in " + Scene().GetPathName() + " has no media associated with it"}));
}

// The picture of the video stream that each frame of the main timeline shows.
std::vector<int> ShownPictures(const QByteArray& movie)
{
    // The -1 stands until a first placement is met. Each ShowFrame repeats the last value, since
    // what is placed stays until it is changed.
    std::vector<int> shown{-1};
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        if (tag.code == TagCode::ShowFrame) {
            shown.push_back(shown.back());
        } else if (tag.code == TagCode::PlaceObject2 && tag.body[0] & kPlaceHasRatio) {
            // The ratio of a placement says which picture of the stream to show. This branch comes
            // before the next because a placement can carry a character and a ratio at once, and
            // the ratio then decides.
            CPlaceObject2 placement;
            CSwfArchive archive(tag.body.toByteArray());
            if (placement.ReadSwf(archive))
                shown.back() = placement.GetRatio();
        } else if (tag.code == TagCode::PlaceObject2 && tag.body[0] & kPlaceHasCharacter) {
            // A character placed without a ratio shows the stream's picture 0.
            shown.back() = 0;
        }
    });
    shown.pop_back();
    return shown;
}

// An effect that restarts the video shows it again from its first picture, out of the pictures that the stream holds.
TEST_F(MediaExportTest, AnEffectThatRestartsTheVideoShowsItFromTheStart)
{
    const QString source = MakeClip("count.avi", {"testsrc=s=64x48:r=12:d=1"}, {"-c:v", "mjpeg"});
    CVideoObj& video = Place(Import(source));
    // The effects cover frames 0 to 5 and 6 to 11, and only the second one restarts the video.
    for (const int start : {0, 6}) {
        auto effect = std::make_unique<CEffectObj>(&video.GetEffectList());
        effect->SetStartFrame(start);
        effect->SetDurationRaw(6);
        effect->EditSettings().videoEncoding.restart = start > 0;
        video.AppendEffect(std::move(effect));
    }
    const QByteArray movie = Export();
    // Played from the restart on, the rest of the video follows the effects.
    EXPECT_THAT(ShownPictures(movie), testing::ElementsAre(0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
    // Pictures 0 to 5 are sent once. While they are shown again the frames carry no picture data,
    // just placements, and pictures 6 to 11 follow one per frame. That makes 18 frames for 12
    // pictures.
    const std::vector<int> once(6, 1);
    std::vector<int> written = once;
    written.insert(written.end(), 6, 0);
    written.insert(written.end(), once.begin(), once.end());
    EXPECT_EQ(PicturesPerFrame(movie), written);
}

// The bytes of the video pictures that the frames from `from` on hold.
qsizetype PictureBytesFrom(const QByteArray& movie, int from)
{
    qsizetype bytes = 0;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        // A VideoFrame body starts with the stream's id, and its picture number is the word at
        // offset 2. The sizes summed include these header bytes.
        if (tag.code == TagCode::VideoFrame && Word(tag.body, 2) >= from)
            bytes += tag.body.size();
    });
    return bytes;
}

// From an effect's first frame on, the video is coded at the quality that the effect sets.
TEST_F(MediaExportTest, CodesTheVideoAtTheQualityThatItsEffectsSet)
{
    const QString source = MakeClip("busy.avi", {"testsrc=s=64x48:r=12:d=1"}, {"-c:v", "mjpeg"});
    CVideoObj& video = Place(Import(source));
    const CSmartHandle<CMediaCore> core = video.GetMediaHandle();
    ASSERT_TRUE(core);
    // A copy of the settings is changed and then applied in one go.
    MediaCoreSettings settings = core->GetSettings();
    settings.videoCodec = kMediaCodecH263;
    settings.videoQualityMode = 0; // a fixed quantiser, from the quality
    settings.videoQuality = 10;
    core->ApplySettings(settings);
    CEffectObj* effects[2] = {};
    for (const int start : {0, 6}) {
        auto effect = std::make_unique<CEffectObj>(&video.GetEffectList());
        effect->SetStartFrame(start);
        effect->SetDurationRaw(6);
        // The pointer is taken before the effect moves into the video's list, which owns it from
        // then on. Dividing the start by 6 gives the index 0 or 1.
        effects[start / 6] = effect.get();
        video.AppendEffect(std::move(effect));
    }
    const QByteArray plain = Export();
    effects[1]->EditSettings().videoEncoding.keyframeQuality = 100;
    // The settings change after an export has already been made, so the effect is marked as
    // changed before the next one.
    effects[1]->MarkTargetChanged();
    const QByteArray finer = Export();
    ASSERT_GT(PictureBytesFrom(plain, 0), 0);
    // The total less the part from frame 6 on is the size of pictures 0 to 5. It must not move at
    // all, or the second effect's quality would have leaked into the first one's frames.
    EXPECT_EQ(PictureBytesFrom(finer, 0) - PictureBytesFrom(finer, 6),
              PictureBytesFrom(plain, 0) - PictureBytesFrom(plain, 6));
    EXPECT_GT(PictureBytesFrom(finer, 6), 2 * PictureBytesFrom(plain, 6));
}

TEST_F(MediaExportTest, ShowsTheVideoInTheColoursThatItsEffectsGiveIt)
{
    const QString source = MakeClip("black.avi", {"color=c=black:s=64x48:r=12:d=1"}, {"-c:v", "mjpeg"});
    CVideoObj& video = Place(Import(source));
    auto effect = std::make_unique<CEffectObj>(&video.GetEffectList());
    effect->SetDurationRaw(12);
    // Start and end are equal, so the brightness holds still over the whole effect and any picture
    // would do for the check.
    effect->EditSettings().video.start.brightness = 0.6;
    effect->EditSettings().video.end.brightness = 0.6;
    video.AppendEffect(std::move(effect));
    const QString path = Write(Export(), "bright.swf");
    const QByteArray pictures = RunTool(
        "ffmpeg", {"-v", "error", "-nostdin", "-i", path, "-map", "0:v", "-f", "rawvideo", "-pix_fmt", "gray", "-"});
    ASSERT_GE(pictures.size(), 64 * 48);
    // Only the first picture is summed up. The source is black, so a bright mean shows that the
    // effect reached the exported picture.
    int64_t sum = 0;
    for (int i = 0; i < 64 * 48; ++i)
        sum += uint8_t(pictures[i]);
    EXPECT_GT(sum / (64 * 48), 80);
}

TEST_F(MediaExportTest, ShowsTheFirstPictureCentredOnTheObjectOnTheStage)
{
    const QString source = MakeClip("red.avi", {"color=c=red:s=64x48:r=12:d=1"}, {"-c:v", "mjpeg"});
    CMediaContentObj& item = Import(source);
    CVideoObj& video = Place(item);
    // Positions are held in twips, so the pixel values are scaled.
    video.SetPosition(CDoublePoint(100, 50).Scaled(kTwipsPerPixel));
    QImage stage = StagePicture();
    // The picture is captured by reference, so the same check looks at the new one after it is
    // assigned again below.
    const auto isRed = [&](int x, int y) {
        const QColor c = stage.pixelColor(x, y);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    // Centred on (100, 50), 64 × 48 pixels reach from 68 to 132 across and from 26 to 74 down. The
    // three red points lie inside this and the two others just outside.
    EXPECT_TRUE(isRed(100, 50));
    EXPECT_TRUE(isRed(70, 27));
    EXPECT_TRUE(isRed(129, 72));
    EXPECT_FALSE(isRed(136, 50));
    EXPECT_FALSE(isRed(100, 78));

    // The picture is made again at a new display size, from the same top left corner.
    item.GetMedia()->SetDisplaySize(false, false, 50, 50);
    stage = StagePicture();
    // At half size the picture is 32 × 24 and still starts at (68, 26), so it ends at (100, 50).
    // Had it shrunk about its centre, the point (70, 27) would no longer be red.
    EXPECT_TRUE(isRed(70, 27));
    EXPECT_TRUE(isRed(98, 48));
    EXPECT_FALSE(isRed(110, 60));
    EXPECT_FALSE(isRed(129, 72));
}

TEST_F(MediaExportTest, PlaysTheVideoInThePlayer)
{
    const QString source = MakeClip("red.avi", {"color=c=red:s=64x48:r=12:d=1"}, {"-c:v", "mjpeg"});
    CVideoObj& video = Place(Import(source));
    video.SetPosition(CDoublePoint(100, 50).Scaled(kTwipsPerPixel));
    Play();
    Step(3);
    const QColor shown = QColor::fromRgba(Pixel(100, 50));
    // The limits are loose because the video is coded with loss.
    EXPECT_GT(shown.red(), 200);
    EXPECT_LT(shown.green(), 80);
}

TEST_F(MediaExportTest, MixesOverlappingSoundsAndClampsTheirSum)
{
    // A constant level of about 30000 in each.
    const QString loud = MakeClip("loud.wav", {"aevalsrc='0.92':s=22050:d=1"}, {"-c:a", "pcm_s16le"});
    CMediaContentObj& item = Import(loud);
    for (int copy = 0; copy < 2; ++copy) {
        auto audio = std::make_unique<CAudioObj>(&Scene(), item);
        audio->SetMediaName(item.GetName());
        Scene().InsertChildFirst(std::move(audio));
    }
    const QByteArray movie = Export();
    // Each sound is at about 0.92 × 32767 = 30145, so the sum is about 60290. Clamped it is 32767;
    // wrapped to 16 bits it would turn negative.
    int most = 0;
    int blocks = 0;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        if (tag.code != TagCode::SoundStreamBlock)
            return;
        ++blocks;
        for (qsizetype i = 0; i + 1 < tag.body.size(); i += 2)
            most = std::max<int>(most, int16_t(uint8_t(tag.body[i]) | uint8_t(tag.body[i + 1]) << 8));
    });
    EXPECT_EQ(blocks, 12);
    EXPECT_EQ(most, 32767);
}

TEST_F(MediaExportTest, FadesTheStreamedSoundAsItsEffectsVolumeSays)
{
    // A constant level of about 16000, faded out over the second, left and right alike.
    const QString level = MakeClip("level.wav", {"aevalsrc='0.5':s=22050:d=1"}, {"-c:a", "pcm_s16le"});
    CMediaContentObj& item = Import(level);
    auto placed = std::make_unique<CAudioObj>(&Scene(), item);
    placed->SetMediaName(item.GetName());
    CAudioObj& audio = *Scene().InsertChildFirst(std::move(placed));
    auto effect = std::make_unique<CEffectTransform>(&audio.GetEffectList());
    effect->SetDurationRaw(12);
    // The first pair is the left and right volume at the start of the effect, the second pair the
    // volume at its end.
    effect->EditSettings().sound = {{1, 1}, {0, 0}};
    audio.AppendEffect(std::move(effect));

    std::vector<int16_t> samples;
    ForEachTag(TagsOf(Export()), [&](const TagView& tag) {
        if (tag.code == TagCode::SoundStreamBlock) {
            const std::vector<int16_t> block = Samples(tag.body.toByteArray());
            samples.insert(samples.end(), block.begin(), block.end());
        }
    });
    // The block of the last frame may be short or absent, so up to one frame of samples may be
    // lacking.
    ASSERT_GE(samples.size(), size_t(kRate - 1837));
    // The volume falls by a twelfth each frame and within each frame from its start to the next frame's.
    for (const int frame : {0, 3, 6, 9, 11}) {
        // The probe lies 900 samples into the frame, near its middle, so that a volume which
        // changed only from frame to frame would miss the expected value.
        const size_t at = size_t(frame * kRate / 12 + 900);
        // For frame 6 this gives 16384 × (1 - 6.49 / 12), or about 7523, with 164 allowed either
        // way.
        const double expected = 16384 * (1 - (frame + 900.0 / 1837) / 12);
        EXPECT_NEAR(samples[at], expected, 16384 * 0.01) << "frame " << frame;
    }
    // The last frame starts at a twelfth of the level, about 1365, and falls from there, so its
    // end must be below 1489.
    EXPECT_LT(std::abs(samples.back()), 16384 / 11);
}

TEST_F(MediaExportTest, CopiesTheFramesOfAnMp3InTheStreamsFormatUnchanged)
{
    SoundExportSettings sound = Movie().GetSoundSettings();
    sound.compression = SoundExportSettings::kMp3;
    Movie().SetSoundSettings(sound);
    const QString mp3 =
        MakeClip("tone.mp3", {"sine=frequency=440:sample_rate=22050:duration=2"},
                 {"-ac", "1", "-c:a", "libmp3lame", "-b:a", "32k", "-write_xing", "0", "-id3v2_version", "0"});
    CMediaContentObj& item = Import(mp3);
    auto audio = std::make_unique<CAudioObj>(&Scene(), item);
    audio->SetMediaName(item.GetName());
    Scene().InsertChildFirst(std::move(audio));

    QByteArray copied;
    ForEachTag(TagsOf(Export()), [&](const TagView& tag) {
        // The two leading words of each block are cut off, which joins the frames as they stand in
        // the file.
        if (tag.code == TagCode::SoundStreamBlock && tag.body.size() > 4)
            copied += tag.body.sliced(4);
    });
    ASSERT_GT(copied.size(), 1000);
    const QByteArray file = FileBytes(mp3);
    // Only the first half has to appear in the file as one run, so the end of the stream is not
    // held to the source here.
    EXPECT_TRUE(file.contains(copied.first(copied.size() / 2)));
}

TEST_F(MediaExportTest, MixesASoundAtItsTimeAfterAnMp3CopiedAsItIs)
{
    SoundExportSettings sound = Movie().GetSoundSettings();
    sound.compression = SoundExportSettings::kMp3;
    Movie().SetSoundSettings(sound);
    // A quiet tone for the first second goes in as it is; a loud sound from 1.5 s is mixed and encoded.
    const QString mp3 =
        MakeClip("tone.mp3", {"sine=frequency=440:sample_rate=22050:duration=1"},
                 {"-ac", "1", "-c:a", "libmp3lame", "-b:a", "32k", "-write_xing", "0", "-id3v2_version", "0"});
    const QString loud = MakeClip("loud.wav", {"aevalsrc='0.92*sin(2*PI*300*t)':s=22050:d=1"}, {"-c:a", "pcm_s16le"});
    CMediaContentObj& copied = Import(mp3);
    auto first = std::make_unique<CAudioObj>(&Scene(), copied);
    first->SetMediaName(copied.GetName());
    Scene().InsertChildFirst(std::move(first));
    CMediaContentObj& mixed = Import(loud);
    auto later = std::make_unique<CAudioObj>(&Scene(), mixed);
    later->SetMediaName(mixed.GetName());
    CAudioObj& audio = *Scene().InsertChildFirst(std::move(later));
    auto effect = std::make_unique<CEffectTransform>(&audio.GetEffectList());
    // Frame 18 at 12 frames a second is 1.5 seconds, half a second after the copied MP3 has ended.
    effect->SetStartFrame(18);
    effect->SetDurationRaw(12);
    audio.AppendEffect(std::move(effect));

    const QByteArray movie = Export();
    ASSERT_FALSE(movie.isEmpty());
    const std::vector<int16_t> heard = DecodedMp3Stream(movie);
    // Late by no more than what the encoder holds back.
    const double onset = SoundOnset(heard, 0);
    // The quiet tone stays below the threshold of the search, so it can run from 0 and still find
    // the loud sound. An onset before 1.5 would mean that the copied part was counted too short.
    EXPECT_GE(onset, 1.5);
    EXPECT_LT(onset, 1.6);
}

// A writer that begins at a frame of its own choosing, past the start of the sound, still gets its stream's head.
TEST_F(MediaExportTest, AStreamWrittenFromPastItsStartHasItsHeadWhereTheWritingBegins)
{
    const QString tone =
        MakeClip("tone.wav", {"sine=frequency=440:sample_rate=22050:duration=2"}, {"-c:a", "pcm_s16le"});
    CMediaContentObj& item = Import(tone);
    auto placed = std::make_unique<CAudioObj>(&Scene(), item);
    placed->SetMediaName(item.GetName());
    CAudioObj& audio = *Scene().InsertChildFirst(std::move(placed));
    AddEffectAt<CEffectTransform>(audio, 0, 24);
    // The frames are written straight to a bare writer, without an export, so nothing before frame
    // 5 could have written the stream's head.
    CSwf swf;
    for (const int frame : {5, 6, 7})
        WriteSoundStreamFrame(swf, Scene(), frame);
    std::map<TagCode, int> counts;
    ForEachTag(swf.GetMovieBytes(), [&](const TagView& tag) { ++counts[tag.code]; });
    // The head has to come with the first of the three calls and must not be repeated by the other
    // two, while each call adds its block.
    EXPECT_EQ(counts[TagCode::SoundStreamHead2], 1);
    EXPECT_EQ(counts[TagCode::SoundStreamBlock], 3);
}

TEST_F(MediaExportTest, StreamsASoundThatStartsBeforeTheFirstFrameFromWhereItIsThen)
{
    // Rising by a quarter of full scale each second, so that a sample tells its time.
    const QString ramp = MakeClip("ramp.wav", {"aevalsrc='t/4':s=22050:d=2"}, {"-c:a", "pcm_s16le"});
    CMediaContentObj& item = Import(ramp);
    auto placed = std::make_unique<CAudioObj>(&Scene(), item);
    placed->SetMediaName(item.GetName());
    CAudioObj& audio = *Scene().InsertChildFirst(std::move(placed));
    // Three frames of it have played by the first frame.
    auto effect = std::make_unique<CEffectTransform>(&audio.GetEffectList());
    // Three frames at 12 a second are 0.25 seconds, so the first sample of the export should be a
    // quarter of a second into the ramp.
    effect->SetStartFrame(-3);
    effect->SetDurationRaw(24);
    audio.AppendEffect(std::move(effect));
    // Both compressions run over the same movie, with only the sound settings changed between the
    // exports.
    for (const int compression : {SoundExportSettings::kMp3, SoundExportSettings::kUncompressed}) {
        SoundExportSettings sound = Movie().GetSoundSettings();
        sound.compression = compression;
        Movie().SetSoundSettings(sound);
        const QByteArray movie = Export();
        EXPECT_EQ(CountTags(movie, TagCode::SoundStreamHead2), 1) << compression;
        std::vector<QByteArray> blocks;
        ForEachTag(TagsOf(movie), [&](const TagView& tag) {
            if (tag.code == TagCode::SoundStreamBlock)
                blocks.push_back(tag.body.toByteArray());
        });
        // Of the 24 frames of the effect, 21 lie at or after the start of the movie.
        ASSERT_GE(blocks.size(), 20u) << compression;
        if (compression == SoundExportSettings::kUncompressed) {
            EXPECT_EQ(blocks.front().size(), 2 * 1837);
            // At 0.25 seconds the ramp stands at 32768 × 0.25 / 4 = 2048. Starting the sound from
            // its beginning would give about 0 instead.
            EXPECT_NEAR(int16_t(Word(blocks.front(), 0)), 32768 * 0.25 / 4, 100);
            // The checks below read the two header words of an MP3 block, which an uncompressed
            // block does not have.
            continue;
        }
        // Whole MP3 frames of 576 samples, the first block seeking less than one of them into its sound.
        for (const QByteArray& block : blocks)
            EXPECT_EQ(Word(block, 0) % 576, 0);
        EXPECT_GE(Word(blocks.front(), 0), 2 * 576);
        // The second word of the block is a signed seek count, hence the cast; read as unsigned, a
        // negative count would look like a large one.
        EXPECT_LT(int16_t(Word(blocks.front(), 2)), 576);
        EXPECT_GE(int16_t(Word(blocks.front(), 2)), 0);
    }
}

TEST_F(MediaExportTest, DefinesTheSoundThatAScriptPlays)
{
    const QString wav = MakeClip("tone.wav", {"sine=frequency=440:sample_rate=22050:duration=1"}, {"-ac", "1"});
    Import(wav);
    // No sound object is placed. The script names the library item, and that alone has to bring
    // the sound into the movie.
    Scene().SetScriptText("onFrame (1) { playSound(\"tone.wav\"); }");
    const QByteArray movie = Export();
    EXPECT_TRUE(Recorded().warningLines.isEmpty()) << Recorded().warningLines.join('\n').toStdString();
    EXPECT_EQ(CountTags(movie, TagCode::DefineSound), 1);
    // The sound is an event, defined once and started once, and not part of the timeline's stream.
    EXPECT_EQ(CountTags(movie, TagCode::StartSound), 1);
}

TEST_F(MediaExportTest, StartsTheSoundOfALaterSceneWithThatScene)
{
    const QString clip = MakeClip("clip.avi", {"testsrc=s=64x48:r=12:d=1"}, {"-c:v", "mjpeg"});
    Place(Import(clip));
    // The movie owns the new scene, which plays after the first one. The first scene holds a video
    // of one second and no sound.
    CSceneObj& second = *Movie().AppendChild(std::make_unique<CSceneObj>(&Movie()));
    second.SetName("Scene 2");
    const QString tone = MakeClip("tone.wav", {"sine=frequency=440:sample_rate=22050:duration=1"}, {"-ac", "1"});
    CMediaContentObj& item = Import(tone);
    auto audio = std::make_unique<CAudioObj>(&second, item);
    audio->SetMediaName(item.GetName());
    second.InsertChildFirst(std::move(audio));

    int frames = 0;
    int firstSounding = -1;
    int blocks = 0;
    ForEachTag(TagsOf(Export()), [&](const TagView& tag) {
        if (tag.code == TagCode::ShowFrame)
            ++frames;
        // The count of blocks goes up for each sound block, as the tag's code is tested first. The
        // frame is noted for the first block only, as the number of ShowFrame tags passed by then.
        if (tag.code == TagCode::SoundStreamBlock && blocks++ == 0)
            firstSounding = frames;
    });
    EXPECT_EQ(frames, 24);
    // The first scene's 12 frames must pass before any sound block, or the sound would start with
    // the wrong scene.
    EXPECT_EQ(firstSounding, 12);
    EXPECT_EQ(blocks, 12);
}

TEST_F(MediaExportTest, GivesAMovieClipTheStreamOfTheSoundsInside)
{
    const QString tone = MakeClip("tone.wav", {"sine=frequency=440:sample_rate=22050:duration=1"}, {"-ac", "1"});
    CMediaContentObj& item = Import(tone);
    CSpriteObj& clip = *AddNamed<CSpriteObj>(Scene(), "clip");
    // The sound's parent is the clip and not the scene, which is what decides whose stream it
    // joins.
    auto audio = std::make_unique<CAudioObj>(&clip, item);
    audio->SetMediaName(item.GetName());
    clip.InsertChildFirst(std::move(audio));
    const QByteArray movie = Export();
    std::map<TagCode, int> inside = SpriteTags(movie);
    EXPECT_EQ(inside[TagCode::SoundStreamHead2], 1);
    // One second makes 12 frames, but the block of the last may be absent, so 11 are enough. The
    // main timeline must not carry the sound as well.
    EXPECT_GE(inside[TagCode::SoundStreamBlock], 11);
    EXPECT_EQ(CountTags(movie, TagCode::SoundStreamBlock), 0);
}

} // namespace
} // namespace zanvo
