/*
 * Checks what a CExternalObj adds to an exported movie, how its record reads back in the current
 * and an older version, and how its URL, properties and size react to changes. The export tests
 * put objects into the fixture's scene, export the movie to bytes and walk its tags with the
 * helpers. One of them also plays the movie, so that a script is seen to reach the exported class.
 * The later tests question the object directly, without exporting.
 */
#include "media/ExternalObj.h"

#include "model/output/ExportFixture.h"
#include "platform/Options.h"
#include "script/objects/ZSValue.h"

namespace zanvo {
namespace {

class ExternalObjTest : public ExportFixture {
protected:
    // The scene owns the object and holds it at index 0, which is how a test can remove it again
    // with DeleteChildAt(0).
    CExternalObj& AddExternal(const QString& url = {})
    {
        auto object = std::make_unique<CExternalObj>(&Scene());
        object->SetUrl(url);
        return *Scene().InsertChildFirst(std::move(object));
    }
};

struct VideoStream {
    int width = 0;
    int height = 0;
    int flags = -1;
    int codec = -1;
};

std::vector<VideoStream> VideoStreams(const QByteArray& movie)
{
    std::vector<VideoStream> streams;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        if (tag.code != TagCode::DefineVideoStream)
            return;
        // The casts keep a byte such as 0xA0 from turning negative; the bytes A0 00 then give 160.
        const auto word = [&](int at) { return uint8_t(tag.body[at]) | uint8_t(tag.body[at + 1]) << 8; };
        streams.push_back({word(4), word(6), uint8_t(tag.body[8]), uint8_t(tag.body[9])});
    });
    return streams;
}

int CountDoActions(const QByteArray& movie)
{
    int count = 0;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        // Skips the four bytes of sprite id and frame count before the inner tags. DoAction tags
        // outside a sprite are not counted.
        if (tag.code == TagCode::DefineSprite)
            ForEachTag(tag.body.sliced(4), [&](const TagView& inner) { count += inner.code == TagCode::DoAction; });
    });
    return count;
}

int CountSpritesLabelled(const QByteArray& movie, const QByteArray& label)
{
    int count = 0;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        if (tag.code == TagCode::DefineSprite) {
            ForEachTag(tag.body.sliced(4), [&](const TagView& inner) {
                // A stored label ends with a zero byte, so the comparison has to include it.
                count += inner.code == TagCode::FrameLabel && inner.body == label + '\0';
            });
        }
    });
    return count;
}

TEST_F(ExternalObjTest, ExportsAnEmptyVideoInASpriteOfThePlayerClassThatOneMovieDefinesOnce)
{
    AddExternal("clip.flv");
    AddExternal("clip.flv");
    Scene().SetScriptText("onFrame (1) { trace(typeof(ExternalFLV.prototype.seekToPrevNavCuePoint)); }");
    const QByteArray movie = Export();
    ASSERT_FALSE(movie.isEmpty());
    EXPECT_TRUE(Recorded().warningLines.isEmpty()) << Recorded().warningLines.join('\n').toStdString();
    const std::vector<VideoStream> streams = VideoStreams(movie);
    // Both objects have the same URL and share a single stream definition, in the default size of
    // 160 by 120.
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].width, 160);
    EXPECT_EQ(streams[0].height, 120);
    EXPECT_EQ(streams[0].flags, 0x01);
    EXPECT_EQ(streams[0].codec, 0);
    EXPECT_EQ(CountSpritesLabelled(movie, "ExternalFLV"), 1);
    EXPECT_EQ(CountDoActions(movie), 1);
    Play();
    // The trace is "function" only if the class is already defined when frame 1 runs.
    EXPECT_EQ(TakeTraces(), "function");
}

TEST_F(ExternalObjTest, WritesTheBareStreamWithoutScriptsAndNothingForOtherKinds)
{
    AddExternal("clip.flv").SetAutomaticScript(false);
    const QByteArray bare = Export();
    EXPECT_EQ(VideoStreams(bare).size(), 1u);
    EXPECT_EQ(CountTags(bare, TagCode::DoInitAction), 0);
    EXPECT_EQ(CountTags(bare, TagCode::DefineSprite), 0);

    // Without this, the first object's stream would still be counted in the next export.
    Scene().DeleteChildAt(0);
    CExternalObj& other = AddExternal("clip.flv");
    other.SetKind(4);
    EXPECT_FALSE(other.HasDisplayArea());
    EXPECT_EQ(other.GetBounds().Width(), 0);
    EXPECT_EQ(VideoStreams(Export()).size(), 0u);
}

TEST_F(ExternalObjTest, KeepsItsFieldsAndFillsThoseOfOlderRecords)
{
    CExternalObj& object = AddExternal("movie/clip.flv");
    object.SetSize(320, 240);
    object.SetAutoPlay(false);
    object.SetObjectOption(7);
    CExternalObj copy;
    LoadInto(copy, Stored(object));
    EXPECT_EQ(copy.GetUrl(), "movie/clip.flv");
    EXPECT_EQ(copy.GetWidth(), 320);
    EXPECT_FALSE(copy.GetAutoPlay());
    EXPECT_EQ(copy.GetObjectOption(), 7);

    // Version 1 ends after the height.
    const QByteArray full = Stored(object);
    CArchive url;
    url.WriteString(object.GetUrl());
    // After the version byte come a four-byte value, the URL, and width and height of four bytes
    // each. The archive above serves to measure the URL as stored.
    const qsizetype fields = 4 + url.Size() + 4 + 4;
    // The last 1 + 4 + 1 bytes are the fields that version 1 lacks.
    const qsizetype symbolPart = full.size() - (1 + fields + 1 + 4 + 1);
    const QByteArray old = full.first(symbolPart) + QByteArray(1, 1) + full.sliced(symbolPart + 1, fields);
    CExternalObj loaded;
    LoadInto(loaded, old);
    // The stored object had auto play off and option 7, so true and 0 can only be the defaults for
    // missing fields.
    EXPECT_TRUE(loaded.GetAutoPlay());
    EXPECT_TRUE(loaded.GetAutomaticScript());
    EXPECT_EQ(loaded.GetObjectOption(), 0);
    EXPECT_EQ(loaded.GetHeight(), 240);
}

TEST_F(ExternalObjTest, TakesUrlsRelativeToTheWorkingFolderAndPropertiesByName)
{
    SetFolderOption(FolderKind::Working, "/Work/Movies");
    CExternalObj& object = AddExternal();
    // Differs from the working folder in case, yet counts as inside it; a path outside stays
    // whole.
    object.SetUrlFromPath("/work/movies/sub/clip.flv");
    EXPECT_EQ(object.GetUrl(), "sub/clip.flv");
    object.SetUrlFromPath("/elsewhere/clip.flv");
    EXPECT_EQ(object.GetUrl(), "/elsewhere/clip.flv");

    EXPECT_TRUE(object.SetNamedProperty("automaticScript", false));
    EXPECT_FALSE(object.GetAutomaticScript());
    EXPECT_TRUE(object.GetAutoPlay());
    CZSValue width;
    EXPECT_TRUE(object.GetNamedProperty("width", width));
    EXPECT_EQ(width.ToInt(), 160);
}

TEST_F(ExternalObjTest, ScalingChangesTheBoxInsteadOfTheMatrix)
{
    CExternalObj& object = AddExternal();
    const CMatrix3 own = object.GetMatrix();
    // Doubling takes the box from 160 by 120 to 320 by 240, while the matrix keeps a scale of 1.
    object.ApplyMatrixToShape(own, CMatrix3(2, 0, 0, 2, 0, 0).Concatenated(own), true, false, true);
    EXPECT_EQ(object.GetWidth(), 320);
    EXPECT_EQ(object.GetHeight(), 240);
    EXPECT_EQ(object.GetMatrix().GetScale(), CDoublePoint(1, 1));
    object.SetSize(0, 120);
    object.ApplyMatrixToShape(own, CMatrix3(3, 0, 0, 1, 0, 0), true, false, true);
    EXPECT_EQ(object.GetWidth(), 0);
}

} // namespace
} // namespace zanvo
