/*
 * Exports movies made of timed effects, nested clips, library symbols, masks and several scenes,
 * and checks the timeline that results. The helpers at the top read the tags: they count frames,
 * find stops and masks, and check that definitions come before their use. StairsEffect and
 * TestVideo stand in for an effect that moves elements singly and for a video. Many tests compare
 * DescribeFrames, where a bar ends a frame, + is a placement, m a move, c another change and - a
 * removal. Others play the movie or a preview and compare pixels, a few of them with the editor's
 * own stage. Positions are in twips and pixels are 20 twips apart.
 */
#include "effects/EffectCommands.h"
#include "model/output/ExportFixture.h"
#include "model/symbol/ButtonObj.h"
#include "swf/actions/ActionCode.h"
#include "swf/writer/PlaceFlags.h"

#include <QtEndian>

namespace zanvo {
namespace {

using TimelineOutput = ExportFixture;

// Returns the frame count that the movie's header declares, after checking it against the frames
// really shown. The count is the last field of the header, so it lies in the two bytes before the
// first tag.
int FrameCountOf(const QByteArray& movie)
{
    const int declared = qFromLittleEndian<quint16>(TagsOf(movie).data() - 2);
    EXPECT_EQ(CountTags(movie, TagCode::ShowFrame), declared);
    return declared;
}

// Adds a scene whose length comes from its one square: an effect from frame 0 over the given
// number of frames makes the scene that long.
CSceneObj* AddScene(CDocObj& movie, int frames, const CDoublePoint& squareAt, QRgb color = kShownRed)
{
    auto* scene = AddNamed<CSceneObj>(movie, movie.MakeNewSceneName());
    AddEffectAt(*AddSquare(*scene, squareAt, color), 0, frames);
    return scene;
}

// Sends each element down by another 20 pixels, one step per frame.
class StairsEffect : public CEffectObj {
public:
    using CEffectObj::CEffectObj;
    bool IsComplex() const override { return true; }
    bool IsTextEffect() const override { return true; }
    // The elements are about to be placed one by one. If the target still stands on the stage as a
    // whole and waits to be removed, it goes now, or it would show beside its own elements.
    void BeginEffect(CSwf* swf, bool) override
    {
        if (GetTarget()->IsPlacedWithPendingRemove())
            GetTarget()->RemoveFromFrame(*swf);
    }
    // Writes each element with a placement of its own inside that of the whole. The bottom element
    // has step 0 and stays. With a duration of 2, the next one is 400 * 1 * 1 / 2 = 200 twips
    // lower in the first frame and 400 in the second, which is 10 and then 20 pixels.
    bool RenderFrame(CSwf& swf, int index, const Placement& whole) override
    {
        int step = 0;
        for (CSymbolObj* element : GetTarget()->Symbols().Reversed()) {
            // This is a copy, so the shift is worked out anew from the element's own position in
            // each frame and does not add up.
            Placement own = element->GetPlaceInfo().accumulated;
            own.matrix.Translate({0, 400.0 * step++ * (index + 1) / GetDuration()});
            GetTarget()->WriteElement(swf, *element, own, whole);
        }
        return true;
    }
};

// Five frames of a picture that changes on every other one.
class TestVideo : public CSymbolObj {
public:
    using CSymbolObj::CSymbolObj;
    bool IsVideoObj() const override { return true; }
    bool HasContent() const override { return true; }
    bool HasUsableMedia() const override { return true; }
    CSmartHandle<CMediaCore> GetMediaHandle() const override
    {
        return {m_token, reinterpret_cast<CMediaCore*>(m_token.get())};
    }
    // The length is given in seconds, so dividing by the frame rate makes it five frames whatever
    // the movie's rate is.
    double GetVideoDuration() const override { return 5 / GetDocObj()->GetFrameRate(); }

    // Counts the calls of Finish across the exporters of this video; a test expects one call for a
    // whole export.
    int finished = 0;

protected:
    class Exporter : public VideoStreamExporter {
    public:
        explicit Exporter(TestVideo& video) : m_video(video) {}
        // Never the same source, so no video shares the stream of another one.
        bool HasSameSource(const VideoSource&, const CharacterOwner*) const override { return false; }
        // Returns the number of the picture for a time. Integer division lets two frames share a
        // picture: frames 0 to 4 give 0, 0, 1, 1, 2. These numbers turn up as the ratios of the
        // placements.
        int WriteFrameAt(CSwf&, double seconds) override
        {
            return RoundToInt(seconds * m_video.GetDocObj()->GetFrameRate()) / 2;
        }
        void Finish(CSwf&) override { ++m_video.finished; }

    private:
        TestVideo& m_video;
    };

    class Source : public VideoSource {
        std::unique_ptr<VideoStreamExporter> CreateExporter(CSwf&, CharacterId, CharacterOwner* owner, StreamId,
                                                            int) override
        {
            // The owner is the video that WriteDefinition passes along with the source. The
            // exporter keeps a reference to that video and none to the source, which is gone when
            // WriteDefinition returns.
            return std::make_unique<Exporter>(*static_cast<TestVideo*>(owner));
        }
    };

    // Writes a stream tag with a new character number and a blank remainder, as the tests look at
    // placements and not at pictures. Registering the source is what leads to CreateExporter, and
    // the number that comes back is the one to place.
    bool WriteDefinition(CSwf& swf, bool, int) override
    {
        swf.BeginTag(TagCode::DefineVideoStream);
        swf.WriteUI16(swf.NextCharacterId());
        swf.WriteBytes(QByteArray(8, 0));
        swf.EndTag();
        Source source;
        m_placeInfo.placementId = swf.FindDuplicateMedia(&source, this);
        return true;
    }

private:
    std::shared_ptr<int> m_token = std::make_shared<int>();
};

// Every character that a tag refers to must have been defined by an earlier tag of the main timeline.
void ExpectDefinitionsFirst(QByteArrayView tags, QSet<int>& defined, bool inSprite = false)
{
    // A sprite's inner tags are checked with the same set before the sprite itself is added to it,
    // so a sprite that placed itself would fail. Definitions are not allowed inside a sprite at
    // all.
    ForEachTag(tags, [&](const TagView& tag) {
        const auto wordAt = [&](int offset) { return qFromLittleEndian<quint16>(tag.body.data() + offset); };
        // Behind one byte of flags and two of depth comes the character number, but only if the
        // flag says so; a mere move has none.
        if (tag.code == TagCode::PlaceObject2 && tag.body[0] & kPlaceHasCharacter)
            EXPECT_TRUE(defined.contains(wordAt(3))) << "placement of " << wordAt(3);
        // Character number, flags, action offset and the states of the first record take six
        // bytes, so this is the character of the first record.
        if (tag.code == TagCode::DefineButton2)
            EXPECT_TRUE(defined.contains(wordAt(6))) << "button record of " << wordAt(6);
        if (tag.code == TagCode::DefineSprite)
            ExpectDefinitionsFirst(tag.BodyFrom(4), defined, true);
        using enum TagCode;
        for (const TagCode code : {DefineShape, DefineShape2, DefineShape3, DefineSprite, DefineButton2}) {
            if (tag.code == code) {
                EXPECT_FALSE(inSprite);
                defined.insert(tag.GetCharacterId());
            }
        }
    });
}

// The frames of every sprite of a movie, each with whether an action of its frame stops the sprite.
std::vector<std::vector<bool>> SpriteStops(const QByteArray& movie)
{
    std::vector<std::vector<bool>> sprites;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        if (tag.code != TagCode::DefineSprite)
            return;
        // Starts with one open frame. Actions come before the ShowFrame that ends their frame, so
        // they are noted on the last entry.
        std::vector<bool>& frames = sprites.emplace_back(1, false);
        ForEachTag(tag.BodyFrom(4), [&](const TagView& inner) {
            if (inner.code == TagCode::ShowFrame)
                frames.push_back(false);
            // An action code below 0x80 is a single byte. Higher ones carry a two-byte length and
            // that many bytes of data, which have to be skipped, or a data byte could be taken for
            // a stop.
            for (qsizetype at = 0; inner.code == TagCode::DoAction && at < inner.body.size();) {
                const auto code = static_cast<quint8>(inner.body[at]);
                frames.back() = frames.back() || code == quint8(ActionCode::Stop);
                at += code < 0x80 ? 1 : 3 + qFromLittleEndian<quint16>(inner.body.data() + at + 1);
            }
        });
        // The last ShowFrame opened a frame that never comes. A sprite without frames loses its
        // starting entry here and ends up with an empty list.
        frames.pop_back();
    });
    return sprites;
}

// Tells whether a placement with a clip depth occurs, in the main timeline or at any depth of
// sprites.
bool PlacesAMask(QByteArrayView tags)
{
    bool found = false;
    ForEachTag(tags, [&](const TagView& tag) {
        found = found || (tag.code == TagCode::PlaceObject2 && (tag.body[0] & kPlaceHasClipDepth)) ||
                (tag.code == TagCode::DefineSprite && PlacesAMask(tag.BodyFrom(4)));
    });
    return found;
}

} // namespace

TEST_F(TimelineOutput, AMovePlacesAtEvenStepsAndThenRests)
{
    CGraphicObj* square = AddSquare(Scene(), {0, 50});
    AddEffectAt<PlacingEffect>(*square, 0, 1);
    AddMoveTo(*square, 1, 10, {2000, 1000});
    AddEffectAt(*square, 11, 2);
    AddEffectAt(*square, 13, 1)->SetEndColorTransform({128, 256, 256, 256, 0, 0, 0, 0});
    AddEffectAt<RemovingEffect>(*square, 15, 1);
    const QByteArray movie = Export();
    // Frame 0 places the square, and frames 1 to 10 move it. The next effect changes nothing for
    // two frames, frame 13 changes the colour, frame 14 is idle and frame 15 removes the square.
    EXPECT_EQ(DescribeFrames(movie), "+|m|m|m|m|m|m|m|m|m|m|||c||-|");

    std::vector<int> positions;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        if (tag.code != TagCode::PlaceObject2 || tag.body[0] != (kPlaceMove | kPlaceHasMatrix))
            return;
        // Behind the flags and the depth: no scale, no rotation, five bits of width, then x.
        const quint32 bits = qFromBigEndian<quint32>(tag.body.data() + 3);
        // Shifting left by 7 drops the two flag bits and the five bits of width; shifting right by
        // 32 minus the width leaves x. With a width of 12, that is a shift by 20. The shift is
        // unsigned, so this reads positions that are not negative.
        positions.push_back(static_cast<int>(bits << 7 >> (32 - (bits >> 25 & 31))));
    });
    EXPECT_THAT(positions, testing::ElementsAre(200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800, 2000));
    // A second export must give the same bytes, so the first may leave nothing behind in the
    // objects that changes the result.
    EXPECT_EQ(Export(), movie);
}

TEST_F(TimelineOutput, WhatLeavesTheStageIsRemovedUntilItComesBack)
{
    CGraphicObj* square = AddSquare(Scene(), {50, 50});
    int frame = 0;
    // The square reaches 200 twips from its middle, so at -1000 and -2000 it is wholly off the
    // stage. The first of these removes it, the second has nothing left to do, and the return
    // needs a full placement.
    for (const double x : {1000, -1000, -2000, 1000})
        AddMoveTo(*square, frame++, 1, {x, 1000});
    EXPECT_EQ(DescribeFrames(Export()), "+|-||+|");
    Configure([](SwfExportSettings& settings) { settings.removeOffStage = false; });
    EXPECT_EQ(DescribeFrames(Export()), "+|m|m|m|");
}

TEST_F(TimelineOutput, EqualThingsShareOneDefinition)
{
    AddSquare(Scene(), {20, 20});
    AddSquare(Scene(), {60, 20});
    for (int copy = 0; copy < 2; ++copy)
        AddSquare(*AddNamed<CSpriteObj>(Scene(), {}), {0, 0});
    AddSquare(*AddNamed<CSpriteObj>(Library(), "blue"), {0, 0}, kShownBlue);
    AddInstance(Scene(), "blue")->SetPosition({2000, 1000});
    AddInstance(Scene(), "blue")->SetPosition({3000, 1000});
    AddSquare(Scene(), {150, 20}, qRgb(0, 255, 0))->SetExcluded(true);
    const QByteArray movie = Export();
    // Four red squares share one shape and the blue one is the second. The two unnamed clips are
    // equal and share a sprite, and both instances use that of "blue". The green square is
    // excluded and adds no definition.
    EXPECT_EQ(CountTags(movie, TagCode::DefineShape), 2);
    EXPECT_EQ(CountTags(movie, TagCode::DefineSprite), 2);
    Play();
    EXPECT_EQ(Pixel(150, 50), kShownBlue);
    EXPECT_EQ(Pixel(150, 20), kShownWhite);
}

TEST_F(TimelineOutput, ScenesOverlapOrRunAlongside)
{
    CSceneObj& first = Scene();
    AddEffectAt(*AddSquare(first, {20, 20}), 0, 10);
    AddScene(Movie(), 10, {60, 20})->SetBackgroundColor({0, 0, 255});
    first.SetOverlap(3);
    // Two scenes of 10 frames that overlap by 3 take 10 + 10 - 3 = 17 frames. The second begins in
    // frame 7, so frame 9 shows both squares, and from frame 10 on the first scene's square is
    // gone.
    EXPECT_EQ(FrameCountOf(Export()), 17);
    Play();
    Step(9);
    EXPECT_EQ(Pixel(20, 20), kShownRed);
    EXPECT_EQ(Pixel(60, 20), kShownRed);
    Step();
    EXPECT_EQ(Pixel(20, 20), kShownBlue);

    // As a background the first scene no longer adds to the length, so the 10 frames are those of
    // the second. It stays visible beneath both later scenes, even in the last frame of the 12,
    // where the movie stops.
    first.SetBackground(true);
    EXPECT_EQ(FrameCountOf(Export()), 10);
    AddScene(Movie(), 2, {100, 20});
    Movie().SetStopAtEnd(true);
    Play();
    Step(20);
    EXPECT_EQ(Pixel(20, 20), kShownRed);
    EXPECT_EQ(Pixel(60, 20), kShownWhite);
    EXPECT_EQ(Pixel(100, 20), kShownRed);
}

TEST_F(TimelineOutput, TheFrameLimitIsKept)
{
    CEffectObj* effect = AddEffectAt(*AddSquare(Scene(), {20, 20}), 0, 15999);
    EXPECT_EQ(FrameCountOf(Export()), 15999);
    effect->SetDurationRaw(16000);
    EXPECT_TRUE(Export().isEmpty());
    EXPECT_THAT(Recorded().LastText().toStdString(), testing::StartsWith("This movie has 16000 frames"));
}

TEST_F(TimelineOutput, OnlyAPreviewHasTheStageBorderAndTheTraceSupport)
{
    AddSquare(Scene(), {20, 20});
    const QByteArray file = Export();
    for (const char* name : {"_stageBorderBlack", "_stageBorderWhite", "SWFDEBUGGINGOBJECT", "SWFNETSTREAMFIX"})
        EXPECT_FALSE(file.contains(name)) << name;
    EXPECT_EQ(CountTags(file, TagCode::PathsArePostScript), 1);

    // Builds a new preview at each call, so the background colour set further down takes effect in
    // the last one. The border has to stand out from it: black on white, white on dark.
    const auto preview = [&] { return BuildPreviewMovie(Movie())->GetMovieBytes(); };
    const QByteArray onWhite = preview();
    EXPECT_EQ(CountTags(onWhite, TagCode::PathsArePostScript), 0);
    EXPECT_EQ(onWhite.count("SWFDEBUGGINGOBJECT"), 1);
    EXPECT_EQ(onWhite.count("SWFNETSTREAMFIX"), 1);
    EXPECT_EQ(CountTags(onWhite, TagCode::DoInitAction), 2);
    EXPECT_TRUE(onWhite.contains("_stageBorderBlack"));
    EXPECT_FALSE(onWhite.contains("_stageBorderWhite"));
    Movie().SetBackgroundColor(CColor(40, 40, 40));
    EXPECT_TRUE(preview().contains("_stageBorderWhite"));
}

TEST_F(TimelineOutput, AVersionThatIsTooLowIsRaisedOnlyWithConsent)
{
    Movie().SetSwfVersion(5);
    Scene().SetLabelScene(true);
    Scene().SetAnchor(true);
    // Without a yes the export fails and leaves a message. With it the version byte, the fourth of
    // the file, becomes 6.
    EXPECT_TRUE(Export().isEmpty());
    EXPECT_TRUE(Recorded().LastText().contains("not supported by SWF5"));
    Recorded().WillAnswer(Answer::Yes);
    EXPECT_EQ(Export().at(3), 6);
    EXPECT_EQ(Movie().GetExportedNames().anchors, QStringList{Scene().GetIdentifierName()});
}

TEST_F(TimelineOutput, ACancelledExportFailsOnce)
{
    // The request is used up by the export that it stops; left standing, it would stop the next
    // one too.
    Movie().GetActivity().cancelRequested = true;
    EXPECT_TRUE(Export().isEmpty());
    EXPECT_FALSE(Export().isEmpty());
}

TEST_F(TimelineOutput, NestedClipsRunTheirOwnTimelines)
{
    auto* outer = AddNamed<CSpriteObj>(Scene(), "outer");
    auto* inner = AddNamed<CSpriteObj>(*outer, "inner");
    AddMoveTo(*inner, 0, 3, {0, 1800});
    AddMoveTo(*AddSquare(*inner, {0, 0}), 0, 2, {2000, 0});
    outer->SetStopAtEnd(true);
    Play();
    // The inner clip goes down by 30 pixels a frame and then rests at 90, as the outer one stops.
    // The square inside it keeps looping between 50 and 100. The mirrored position 150 - x is the
    // column where it must not be.
    for (const QPoint place : {QPoint(50, 30), {100, 60}, {50, 90}, {100, 90}}) {
        EXPECT_EQ(Pixel(place.x(), place.y()), kShownRed);
        EXPECT_EQ(Pixel(150 - place.x(), place.y()), kShownWhite);
        Step();
    }
}

TEST_F(TimelineOutput, TheBottomObjectMasks)
{
    auto* clip = AddNamed<CSpriteObj>(Scene(), "window");
    CGraphicObj* mask = AddSquare(*clip, {50, 50}, kShownBlue);
    AddSquare(*clip, {60, 50});
    clip->SetMasked(true);
    Play();
    // The mask covers 40 to 60 and the red square 50 to 70, so red shows from 50 to 60 alone. The
    // mask's own blue never shows.
    EXPECT_EQ(Pixel(45, 50), kShownWhite);
    EXPECT_EQ(Pixel(55, 50), kShownRed);
    EXPECT_EQ(Pixel(65, 50), kShownWhite);
    // Serving as a mask belongs to the export; the square itself must not keep it afterwards.
    EXPECT_FALSE(mask->IsMask());

    // A player before 6 cannot mask with a sprite; the placement keeps its clip depth all the same.
    mask->SetTargetable(true);
    Movie().SetSwfVersion(5);
    EXPECT_TRUE(PlacesAMask(TagsOf(Export())));
    EXPECT_EQ(Recorded().warningLines.filter("as a mask is only allowed").size(), 1);
}

TEST_F(TimelineOutput, AReservedWordAsTheNameOfAnObjectWithAScriptIsReportedByTheExportOnly)
{
    CGraphicObj* square = AddSquare(Scene(), {50, 50});
    square->SetName("this");
    square->SetScriptText("onSelfEvent (load) { trace(1); }");
    // Drawing the stage comes first and has to stay silent, so the one warning counted below stems
    // from the export, which succeeds nevertheless.
    StagePicture();
    EXPECT_EQ(Recorded().warningLines, QStringList());
    EXPECT_FALSE(Export().isEmpty());
    EXPECT_EQ(Recorded().warningLines.filter("Object name 'this' is a reserved keyword").size(), 1);
}

TEST_F(TimelineOutput, ADeviceFontTextAtTheBottomOfAMaskedClipIsReportedAndMasksNothing)
{
    class DeviceFontShape : public CGraphicObj {
    public:
        using CGraphicObj::CGraphicObj;
        bool IsDrawnWithDeviceFont() const override { return true; }
    };
    auto* clip = AddNamed<CSpriteObj>(Scene(), "window");
    AddSquare(*clip, {60, 50});
    // AddNamed puts the new object beneath those already there, so the text, though added second,
    // is at the bottom and would be the mask.
    auto* text = AddNamed<DeviceFontShape>(*clip, "label");
    CShapeWithStyle& layer = text->GetShapeCore().AddShape();
    layer.AddRectangle({-200, -200, 200, 200}, {.fill1 = layer.Fills().AddSolidFill(CColor::FromArgb(kShownBlue))});
    text->SetPosition({1000, 1000});
    clip->SetMasked(true);
    const QByteArray movie = Export();
    EXPECT_FALSE(PlacesAMask(TagsOf(movie)));
    EXPECT_EQ(
        Recorded().warningLines.filter("Scene_1/window' is a device font text. It cannot be used as a mask.").size(),
        1);
    Play();
    // A working mask would hide its own blue and cut off the red at 60. Here both show in full.
    EXPECT_EQ(Pixel(45, 50), kShownBlue);
    EXPECT_EQ(Pixel(65, 50), kShownRed);
    // Making the clip a mask told of it once the event was done.
    QCoreApplication::processEvents();
    EXPECT_EQ(Recorded().messages.size(), 1u);
}

TEST_F(TimelineOutput, AClipThatStopsAtItsEndStopsInItsLastFrameOnlyWhenItHasMore)
{
    for (const int frames : {12, 1}) {
        auto* clip = AddNamed<CSpriteObj>(Scene(), {});
        AddEffectAt(*AddSquare(*clip, {20.0 * frames, 50}), 0, frames);
        clip->SetStopAtEnd(true);
    }
    std::vector<bool> twelve(12, false);
    twelve.back() = true;
    // Written from the bottom of the stage up.
    EXPECT_EQ(SpriteStops(Export()), (std::vector{std::vector<bool>{false}, twelve}));
}

// The size report lists a movie clip by the path of clips it lies in; two clips that share one sprite, by the one
// written last.
TEST_F(TimelineOutput, TheSizeReportNamesAClipByItsPath)
{
    AddSquare(*AddNamed<CSpriteObj>(*AddNamed<CSpriteObj>(Scene(), "Outer"), "Inner"), {50, 50});
    // "bottom" is added later and so lies lower and is written first. "top" comes last, and its
    // name is the one in the report. Outer, Inner and the shared sprite make the three
    // definitions.
    for (const QString name : {"top", "bottom"})
        AddSquare(*AddNamed<CSpriteObj>(Scene(), name), {20, 20}, kShownBlue);
    SwfExportOptions options = MakeExportOptions(Movie());
    options.outputPath = MoviePath();
    CSwf swf(Movie(), options);
    ASSERT_TRUE(swf.IsMovieReady());
    EXPECT_EQ(CountTags(swf.GetMovieBytes(), TagCode::DefineSprite), 3);
    QString report;
    swf.ShowSizeReport([&](const QString& text) { report = text; });
    EXPECT_TRUE(report.contains(" - Outer/Inner ")) << report.toStdString();
    EXPECT_TRUE(report.contains(" - Outer ")) << report.toStdString();
    EXPECT_TRUE(report.contains(" - top ")) << report.toStdString();
    EXPECT_FALSE(report.contains(" - bottom ")) << report.toStdString();
}

// The instance inside meets the symbol again only while the symbol is written for it, one level down, and there
// shows the movie's placeholder picture.
TEST_F(TimelineOutput, ASymbolThatHoldsItselfEndsInAPlaceholder)
{
    auto* symbol = AddNamed<CSpriteObj>(Library(), "loop");
    AddSquare(*symbol, {100, 50});
    AddInstance(*symbol, "loop");
    AddInstance(Scene(), "loop");
    const QByteArray movie = Export();
    // The symbol is written for the scene's instance and once more for the instance inside it. The
    // third level is the picture, which ends the recursion.
    EXPECT_EQ(CountTags(movie, TagCode::DefineSprite), 2);
    const int pictures = CountTags(movie, TagCode::DefineBits) + CountTags(movie, TagCode::DefineBitsJPEG2) +
                         CountTags(movie, TagCode::DefineBitsJPEG3);
    EXPECT_EQ(pictures, 1);
    Play();
    EXPECT_EQ(Pixel(100, 50), kShownRed);
    EXPECT_EQ(StagePicture().pixel(100, 50), kShownRed);
}

// A clip with nothing in it and no script has no frames, and is written so.
TEST_F(TimelineOutput, AnEmptyClipIsASpriteOfNoFrames)
{
    AddNamed<CSpriteObj>(Scene(), "holder");
    AddSquare(Scene(), {50, 50});
    std::vector<int> frameCounts;
    ForEachTag(TagsOf(Export()), [&](const TagView& tag) {
        if (tag.code == TagCode::DefineSprite)
            frameCounts.push_back(qFromLittleEndian<quint16>(tag.body.data() + 2));
    });
    EXPECT_EQ(frameCounts, std::vector{0});
    Play();
    EXPECT_EQ(Pixel(50, 50), kShownRed);
}

TEST_F(TimelineOutput, ElementsMoveAloneAndThenAsOneSprite)
{
    CSymbolObj* group = AddNamed(Scene(), "letters");
    AddSquare(*group, {20, 20});
    AddSquare(*group, {50, 20}, kShownBlue);
    AddEffectAt<StairsEffect>(*group, 0, 2);
    AddMoveTo(*group, 2, 1, {2000, 0});
    AddMoveTo(*group, 3, 1, {1000, 0})->SetResetAtStart(true);
    // Frame 0 places both elements. Frame 1 swaps them for one sprite that keeps the heights
    // reached, so frame 2 needs a single move. The reset in frame 3 puts the elements back at
    // their first heights, so the sprite goes and both are placed again.
    EXPECT_EQ(DescribeFrames(Export()), "++|--+|m|-++|");
    Play();
    for (const QPoint blue : {QPoint(50, 30), {50, 40}, {150, 40}, {100, 20}}) {
        EXPECT_EQ(Pixel(blue.x(), blue.y() + 8), kShownBlue);
        EXPECT_EQ(Pixel(blue.x(), blue.y() - 8), kShownBlue);
        EXPECT_EQ(Pixel(blue.x() - 30, 20), kShownRed);
        Step();
    }
}

TEST_F(TimelineOutput, TheStageShowsEachFrameAsTheExportDoes)
{
    CSceneObj& scene = Scene();
    CSymbolObj* group = AddNamed(scene, {});
    AddSquare(*group, {20, 20});
    AddSquare(*group, {50, 20}, kShownBlue);
    AddEffectAt<StairsEffect>(*group, 1, 2);
    AddMoveTo(*group, 4, 2, {2000, 0});
    auto* clip = AddNamed<CSpriteObj>(scene, "clip");
    AddSquare(*clip, {10, 10}, kShownBlue);
    clip->Collapse();
    clip->SetRefPointType(kRefCenter, false);
    // The effects are spread so that the frames meet different cases: growth, rest, removal, a
    // placement after it and a colour change on the clip, while the group has its elements moved
    // singly and later moves as a whole.
    EffectTransformSet& grown = AddEffectAt(*clip, 0, 2)->EditSettings().end;
    grown.scaleMode = kModeSetBoth;
    grown.scale = {300, 300};
    AddEffectAt<RemovingEffect>(*clip, 3, 1);
    AddEffectAt<PlacingEffect>(*clip, 5, 1);
    AddEffectAt(*clip, 6, 2)->SetEndColorTransform({0, 256, 256, 256, 0, 0, 0, 0});
    AddSquare(scene, {180, 80})->SetTargetable(true);

    Play();
    Movie().SetEditMode(true);
    SelectObject(Movie(), nullptr);
    // The editor's frame and the player's go forward together, one step for each frame, and the
    // two pictures must agree in every pixel.
    for (int frame = 0; frame < scene.GetFrameCount(); ++frame, Step()) {
        scene.SetCurrentFrame(frame, false);
        EXPECT_TRUE(StagePicture() == player.Render()) << "frame " << frame;
    }

    Movie().SetEditMode(false);
    // Position 0 is the top of the stage, the red square that was added last. Hidden in the
    // editor, it is missing from the layout picture.
    scene.GetSymbolAtPosition(0)->SetHideInEditor(true);
    const QImage layout = StagePicture();
    EXPECT_EQ(layout.pixel(50, 20), kShownBlue);
    EXPECT_EQ(layout.pixel(180, 80), kShownWhite);
}

TEST_F(TimelineOutput, TheStageFollowsTheExportThroughRunsOfEffects)
{
    CSceneObj& scene = Scene();
    CGraphicObj* square = AddSquare(scene, {100, 50});
    int start = 0;
    for (const int command :
         {kAddSlideInFirst, kAddBlur, kAddZoomOut, kAddFadeIn, kAddRepeatFrames, kAddRemove, kAddBlur}) {
        std::unique_ptr<CEffectObj> effect = CreateEffect(command, square->GetEffectList());
        effect->SetStartFrame(start);
        effect->SetDuration(4);
        // The list owns the effect once it is appended, so its end is read through the list. After
        // a blur the next effect starts one frame later than it would after another command.
        start = square->GetEffectAt(square->AppendEffect(std::move(effect)))->GetEndFrame() + (command == kAddBlur);
    }
    Play();
    Movie().SetEditMode(true);
    SelectObject(Movie(), nullptr);
    for (int frame = 0; frame < scene.GetFrameCount(); ++frame, Step()) {
        scene.SetCurrentFrame(frame, false);
        EXPECT_TRUE(StagePicture() == player.Render()) << "frame " << frame;
    }
}

TEST_F(TimelineOutput, AVideoIsPlacedAgainOnlyForANewPicture)
{
    auto* video = AddNamed<TestVideo>(Scene(), {});
    AddEffectAt<PlacingEffect>(*video, 1, 1);
    AddEffectAt(*video, 7, 3)->EditSettings().videoEncoding.restart = true;
    const QByteArray movie = Export();
    // The video starts in frame 1 and gets a new picture in frames 3 and 5. The restart in frame 7
    // goes back to picture 0, followed by 1 and 2 in frames 9 and 11. In between nothing is
    // written.
    EXPECT_EQ(DescribeFrames(movie), "|+||c||c||c||c||c|");
    std::vector<int> ratios;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        if (tag.code == TagCode::PlaceObject2 && tag.body[0] & kPlaceHasRatio)
            ratios.push_back(tag.body[3]);
    });
    // The first placement shows picture 0 and carries no ratio. After the restart the 0 has to be
    // written, since the ratio would otherwise stay at 2.
    EXPECT_THAT(ratios, testing::ElementsAre(1, 2, 0, 1, 2));
    EXPECT_EQ(video->finished, 1);
}

TEST_F(TimelineOutput, APreviewLoopsWithinItsBoundsOverTheBackgroundScene)
{
    AddSquare(Scene(), {180, 80}, kShownBlue);
    Scene().SetBackground(true);
    auto* scene = AddNamed<CSceneObj>(Movie(), "Action");
    AddMoveTo(*AddSquare(*scene, {0, 50}), 0, 6, {3600, 1000});
    // The preview is limited to frames 2 and 3. The move covers 3600 twips in 6 frames, 30 pixels
    // each, so these frames show the square at 90 and 120, over and over.
    player.LoadFromMemory(BuildPreviewMovie(Movie(), {scene, nullptr, 2, 3})->GetMovieBytes());
    for (const int x : {90, 120, 90, 120}) {
        EXPECT_EQ(Pixel(x, 50), kShownRed);
        EXPECT_EQ(Pixel(180, 80), kShownBlue);
        Step();
    }
}

TEST_F(TimelineOutput, AClipInFocusPlaysInPlace)
{
    auto* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    AddMoveTo(*AddSquare(*clip, {0, 0}), 0, 2, {2000, 0});
    clip->SetPosition({400, 1000});
    AddSquare(Scene(), {125, 50}, kShownBlue);
    const QByteArray movie = BuildPreviewMovie(Movie(), {&Scene(), clip})->GetMovieBytes();
    // The main timeline takes the clip's two frames, not the scene's one. The clip stands at 20
    // and its square moves by 50 a frame, which gives 70 and then 120.
    EXPECT_EQ(FrameCountOf(movie), 2);
    player.LoadFromMemory(movie);
    EXPECT_EQ(Pixel(70, 50), kShownRed);
    Step();
    EXPECT_EQ(Pixel(112, 50), kShownRed);
    // At 120 both squares overlap. Blue wins, so the clip in focus keeps its place below the
    // square in front of it.
    EXPECT_EQ(Pixel(120, 50), kShownBlue);
}

// Inside a group nothing plays in place: the timeline shows the frame being edited, and stays there.
TEST_F(TimelineOutput, AFocusInsideAGroupStandsTheTimelineStill)
{
    AddMoveTo(*AddSquare(Scene(), {0, 50}), 0, 4, {3000, 1000});
    auto* clip = AddNamed<CSpriteObj>(*AddNamed(Scene(), {}), "inner");
    AddSquare(*clip, {125, 80}, kShownBlue);
    Play();
    Step(2);
    const QImage exported = player.Render();

    Scene().SetCurrentFrame(2, false);
    const QByteArray movie = BuildPreviewMovie(Movie(), {&Scene(), clip})->GetMovieBytes();
    EXPECT_EQ(FrameCountOf(movie), 1);
    player.LoadFromMemory(movie);
    for (int step = 0; step < 2; ++step, Step()) {
        // Columns of pixels are compared with frame 2 of the full export, on both steps, which
        // shows that the moving square is where the edited frame has it and does not go on.
        for (int x = 0; x < 200; x += 5)
            ASSERT_EQ(Pixel(x, 55) == kShownRed, exported.pixel(x, 55) == kShownRed) << x << " step " << step;
        EXPECT_EQ(Pixel(130, 85), kShownBlue);
    }
}

// An instance of a library clip plays the frames of its symbol in place, while the timeline around it stands still.
TEST_F(TimelineOutput, ALinkedClipInFocusPlaysItsSymbolInPlace)
{
    AddMoveTo(*AddSquare(*AddNamed<CSpriteObj>(Library(), "spin"), {0, 0}), 0, 2, {2000, 0});
    CSpriteObj* linked = AddInstance(Scene(), "spin");
    linked->SetPosition({400, 1000});
    AddInstance(Scene(), "spin")->SetPosition({400, 200});
    AddMoveTo(*AddSquare(Scene(), {0, 80}, kShownBlue), 0, 4, {3000, 1600});
    const QByteArray movie = BuildPreviewMovie(Movie(), {&Scene(), linked})->GetMovieBytes();
    EXPECT_EQ(FrameCountOf(movie), 2);
    player.LoadFromMemory(movie);
    for (const int x : {70, 112}) {
        EXPECT_EQ(Pixel(x, 50), kShownRed) << x;
        // The other instance plays its symbol as a sprite of its own.
        EXPECT_EQ(Pixel(x, 10), kShownRed) << x;
        // In frame 0 the blue square is a quarter of the way along its 150 pixels, at 37.5. Had
        // the scene's timeline run on, the second step would show it at 75.
        EXPECT_EQ(Pixel(37, 80), kShownBlue) << x;
        EXPECT_NE(Pixel(75, 80), kShownBlue) << x;
        Step();
    }
}

TEST_F(TimelineOutput, AHugeShapeIsWrittenSmallerAndScaledBack)
{
    AddBox(Scene(), {-68000, 0, 2000, 400});
    // The shape is 70000 twips wide. The one sprite comes from writing it smaller, as the scene
    // has no clip. The right edge still has to fall at 2000 twips, which is pixel 100.
    EXPECT_EQ(CountTags(Export(), TagCode::DefineSprite), 1);
    Play();
    EXPECT_EQ(Pixel(98, 18), kShownRed);
    EXPECT_EQ(Pixel(102, 18), kShownWhite);
}

TEST_F(TimelineOutput, DefinitionsComeFirstWhereverTheyArePreloaded)
{
    CSceneObj* later = AddScene(Movie(), 3, {20, 20}, kShownBlue);
    auto* clip = AddNamed<CSpriteObj>(*later, "clip");
    CSymbolObj* group = AddNamed(*clip, {});
    AddSquare(*group, {0, 0});
    AddEffectAt<StairsEffect>(*group, 1, 2);
    group->SetScriptText("on (press) { stop(); }");
    auto* button = AddNamed<CButtonObj>(*clip, {});
    button->CreateStates();
    AddSquare(*AddNamed<CSpriteObj>(*button->GetState(ButtonState::Up), {}), {0, 0}, qRgb(1, 2, 3));
    for (const int mode : {kPreloadDisabled, kPreloadBeforeScene, kPreloadBeforeMovie, kPreloadAtFrame}) {
        SCOPED_TRACE(mode);
        Configure([&](SwfExportSettings& settings) { settings.preloadMode = mode; });
        const QByteArray movie = Export();
        QSet<int> defined;
        // A new set for each mode, so that definitions of the previous export cannot hide a
        // missing one.
        ExpectDefinitionsFirst(TagsOf(movie), defined);

        int definedInFirstFrame = 0;
        int frame = 0;
        ForEachTag(TagsOf(movie), [&](const TagView& tag) {
            frame += tag.code == TagCode::ShowFrame;
            definedInFirstFrame += frame == 0 && tag.code == TagCode::DefineShape;
        });
        // The first scene is empty, so shapes get into the first frame only by being preloaded
        // there. The comparison relies on the order of the mode constants: kPreloadBeforeMovie and
        // those after it preload into the first frame.
        EXPECT_EQ(definedInFirstFrame > 0, mode >= kPreloadBeforeMovie);
    }
}

TEST_F(TimelineOutput, LinkageExportsWhatNothingPlacesAndImportsInsteadOfDefining)
{
    auto* symbol = AddNamed<CSpriteObj>(Library(), "spare");
    AddSquare(*symbol, {0, 0});
    symbol->SetLinkageExport(true);
    symbol->SetLinkageIdentifier("spare");
    CGraphicObj* foreign = AddSquare(Scene(), {20, 20}, kShownBlue);
    foreign->SetLinkageImport(true);
    foreign->SetLinkageUrl("other.swf");
    foreign->SetLinkageImportName("logo");
    const QByteArray movie = Export();
    EXPECT_EQ(CountTags(movie, TagCode::ExportAssets), 1);
    EXPECT_EQ(CountTags(movie, TagCode::ImportAssets), 1);
    // The one shape is that of the spare symbol, which is exported although no scene places it.
    // The imported square brings no shape of its own.
    EXPECT_EQ(CountTags(movie, TagCode::DefineShape), 1);
}

} // namespace zanvo
