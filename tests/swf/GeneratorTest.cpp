/*
 * Checks the SWF generator against exact bytes and tag sequences, along with its size report and
 * the streamer that hands out movie data in chunks. Most movie tests give a TestMovie a
 * writeFrames callback; constructing a CSwf from it runs the callback and completes the movie, so
 * a temporary is enough to read the result. Small raw definitions stand in for real shapes, and
 * DescribeTags turns the bytes into a short text to compare. Ids start at 1 and follow the order
 * of requests, so reordering calls inside a callback changes the expected text.
 */
#include "platform/Clock.h"
#include "platform/Compression.h"
#include "shapes/ShapeFixtures.h"
#include "support/RecordingPrompts.h"
#include "support/TestSupport.h"
#include "swf/SwfStreamer.h"
#include "swf/TestMovie.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <limits>

namespace zanvo {
namespace {

// A definition whose body after the id is given.
class RawCharacter : public CCharacter {
public:
    explicit RawCharacter(QByteArray body, TagCode code = TagCode::DefineShape) : CCharacter(code), m_body(body) {}

    // The id is whatever the generator has assigned by the time this runs. A body of "a" becomes
    // five bytes: a two-byte tag header, two bytes of id and the letter.
    void WriteSwf(CSwf& swf) override
    {
        swf.BeginTag(GetCode());
        swf.WriteUI16(GetCharacterId());
        swf.WriteBytes(m_body);
        swf.EndTag();
    }

private:
    QByteArray m_body;
};

// Writes one raw definition and returns the id to use for it. WriteCharacter may settle on the id
// of an equal earlier definition, so the id is read back from the character after the call.
CharacterId Define(CSwf& swf, const QByteArray& body, PlacementKind kind = PlacementKind::AtFirstUse,
                   TagCode code = TagCode::DefineShape)
{
    RawCharacter character(body, code);
    character.SetPlacementKind(kind);
    swf.WriteCharacter(&character);
    return character.GetCharacterId();
}

// Writes a sprite around the tags that content emits and returns its id, which is an earlier
// sprite's id when the finished bytes repeat that one.
CharacterId DefineSprite(CSwf& swf, const std::function<void()>& content)
{
    // Puts the caller's stream back on return, so a sprite defined in the middle of another one
    // does not redirect the outer sprite's remaining tags.
    const StreamScope stream(swf);
    swf.SelectStreamByPlacement(PlacementKind::AtFirstUse);
    swf.BeginNestedDefinition();
    // The id is taken before content runs, so an outer sprite gets a lower number than the
    // definitions made inside it.
    swf.BeginDefineSprite(swf.NextCharacterId(), 1);
    content();
    // Passing true adds a closing ShowFrame before the End tag: empty content gives [1 0], and
    // content that writes its own ShowFrame gives two.
    swf.EndDefineSprite(true);
    // The comparison needs the complete sprite, so it follows EndDefineSprite, and it has to
    // happen while the nested definition is still open.
    const CharacterId id = swf.FindDuplicateSprite();
    swf.EndNestedDefinition();
    return id;
}

// Describes the tags after the movie header. Each tag appears as its code, with ":id" where it
// defines or targets a character and brackets around a sprite's own tags, so "2:3 1 0" is shape 3,
// a ShowFrame and the End tag.
QString TagsOf(const std::function<void(CSwf&)>& writeFrames)
{
    TestMovie movie;
    movie.writeFrames = writeFrames;
    return DescribeTags(CSwf(movie, {}).GetMovieBytes().sliced(TestMovie::kHeaderSize));
}

TEST(Generator, HeaderAndCompression)
{
    TestMovie movie;
    const SwfExportOptions options{.outputPath = TestPath("a.swf"), .compress = true};
    // The first nine bytes are the frame rectangle, 0x78 giving 15 bits per value; then come the
    // rate (12.0), one frame, ShowFrame and End. These 17 bytes and the 8 before them make 25, the
    // 0x19 in the length field.
    const QByteArray body = Hex("78 00 05 5F 00 00 0F A0 00 00 0C 01 00  4000 0000");
    EXPECT_TRUE(CSwf(movie, options).IsMovieReady());
    EXPECT_EQ(FileBytes(options.outputPath), "FWS" + Hex("05 19000000") + body);

    // Compression needs version 6: the version 5 movie above stayed "FWS" although compress was
    // set. The length field keeps the uncompressed 25 in both cases, and only the bytes after the
    // first eight are deflated.
    movie.info.swfVersion = 6;
    const CSwf compressed(movie, options);
    const QByteArray file = FileBytes(options.outputPath);
    EXPECT_EQ(file.first(8), "CWS" + Hex("06 19000000"));
    EXPECT_EQ(ZlibInflate(file.sliced(8), 100), body);
    EXPECT_EQ(compressed.GetWrittenSize(), file.size());
    // The size has to be known even when no file is written.
    EXPECT_EQ(CSwf(movie, {.compress = true, .writeFile = false}).GetWrittenSize(), file.size());
}

TEST(Generator, DefinitionsGoWhereTheirPlacementSays)
{
    // Four definitions made in the fourth frame end up in four places. "c" (id 3) opens the movie,
    // "b" (2) opens the scene that FlushFrame began after one frame, "d" (4) precedes the third
    // ShowFrame, which was current when the preload frame was set, and "a" (1) stays where it was
    // used.
    EXPECT_EQ(TagsOf([](CSwf& swf) {
                  swf.WriteShowFrame();
                  swf.FlushFrame();
                  swf.WriteShowFrame();
                  swf.SetPreloadFrameToCurrent();
                  swf.WriteShowFrame();
                  Define(swf, "a");
                  Define(swf, "b", PlacementKind::BeforeScene);
                  Define(swf, "c", PlacementKind::BeforeMovie);
                  Define(swf, "d", PlacementKind::AtPreloadFrame);
                  swf.WriteShowFrame();
              }),
              "2:3 1 2:2 1 2:4 1 2:1 1 0");
}

TEST(Generator, AMeasuringGeneratorKeepsPreloadedDefinitionsInPlace)
{
    CSwf swf;
    swf.WriteShowFrame();
    Define(swf, "a", PlacementKind::AtPreloadFrame);
    EXPECT_EQ(swf.GetCurrentStream().kind, StreamKind::Movie);
    // The shape follows the ShowFrame written before it; a generator without a movie does not move
    // it to an earlier place.
    EXPECT_EQ(DescribeTags(Written(swf)), "1 2:1");
}

// Once the movie is joined only stream 0 holds anything, not even a frame's buffer that its duplicate left empty.
TEST(Generator, AJoinedMovieKeepsNoOtherStream)
{
    // The using declaration makes FrameBuffers reachable from the test.
    struct JoinedSwf : CSwf {
        using CSwf::FrameBuffers;
    } swf;
    swf.WriteSignature();
    Define(swf, "a", PlacementKind::BeforeMovie);
    // Repeats the shape above, so its bytes are taken back and the buffer opened for this frame is
    // left empty.
    Define(swf, "a", PlacementKind::AtFrame);
    swf.SelectStream(StreamKind::Frames);
    swf.RecordFrameStart();
    {
        const StreamScope frameOne(swf);
        // Frame indexes start at 0, so "b" belongs in front of the second ShowFrame although
        // neither ShowFrame has been written yet.
        swf.SelectStreamByPlacement(PlacementKind::AtFrame, 1);
        Define(swf, "b");
    }
    swf.WriteShowFrame();
    swf.WriteShowFrame();
    swf.FinishMovie();

    EXPECT_EQ(swf.GetCurrentStream().kind, StreamKind::Movie);
    // The first eight bytes are the signature, version and length that WriteSignature wrote.
    EXPECT_EQ(DescribeTags(Written(swf).sliced(8)), "2:1 1 2:2 1");
    EXPECT_TRUE(std::ranges::none_of(swf.FrameBuffers(), [](const auto& frame) { return frame.second.HasBlock(); }));
}

TEST(Generator, NestedDefinitionsPrecedeTheirUsers)
{
    EXPECT_EQ(TagsOf([](CSwf& swf) {
                  const auto inner = [&] {
                      // The 80-byte body makes the shape tag 82 bytes long with its id, past the
                      // 62 that fit a short tag header, so moving and comparing definitions is
                      // also tried with the long form. The 70-letter name below does the same for
                      // the placing tag.
                      return DefineSprite(swf, [&] { swf.WritePlaceObject2({Define(swf, QByteArray(80, 'a')), 1}); });
                  };
                  DefineSprite(swf, [&] {
                      swf.WriteRemoveObject2(1);
                      // The outer sprite already holds a RemoveObject2 when the inner one is
                      // defined. The inner sprite (id 2) and its shape (3) must still come out
                      // ahead of the outer sprite (1), without splitting its tags.
                      swf.WritePlaceObject2({inner(), 1, nullptr, nullptr, false, QString(70, u'n')});
                  });
                  // A second run finds both the shape and the sprite already written and returns
                  // the first sprite's id, adding nothing to the output.
                  EXPECT_EQ(inner(), 2);
                  // The ShowFrames inside the sprites do not advance the movie's own frame number.
                  EXPECT_EQ(swf.GetCurrentFrameNumber(), 0);
                  swf.WriteShowFrame();
              }),
              "2:3 39:2[26 1 0] 39:1[28 26 1 0] 1 0");
}

// A definition's dependency, such as a font, may wrap itself in a sprite while the outer sprite is being written.
TEST(Generator, ADependencyMayNestADefinitionOfItsOwn)
{
    EXPECT_EQ(TagsOf([](CSwf& swf) {
                  DefineSprite(swf, [&] {
                      const auto wrapped = [&] {
                          const StreamScope dependencies(swf);
                          swf.SelectStreamByPlacement(PlacementKind::AtFirstUse);
                          // Inside an open sprite, the first-use placement leads to a separate
                          // stream for dependencies, which keeps their bytes out of the sprite's
                          // body.
                          EXPECT_EQ(swf.GetCurrentStream().kind, StreamKind::NestedDependencies);
                          return DefineSprite(swf, [&] { swf.WritePlaceObject2({Define(swf, "a"), 1}); });
                      };
                      swf.WritePlaceObject2({wrapped(), 1});
                  });
                  swf.WriteShowFrame();
              }),
              "2:3 39:2[26 1 0] 39:1[26 1 0] 1 0");
}

TEST(Generator, ASpriteSetsTheOuterActionsAside)
{
    const auto actions = [](CSwf& swf, int (CSwf::*action)()) {
        swf.BeginActionBlock();
        (swf.*action)();
        swf.EndActionBlock();
    };
    TestMovie movie;
    movie.writeFrames = [&](CSwf& swf) {
        // Stop is still pending when the sprite begins. It must not slip into the sprite's frame,
        // and must come back for the movie's ShowFrame, which is why tag 12 appears once inside
        // the brackets and once after them.
        actions(swf, &CSwf::ActionStop);
        DefineSprite(swf, [&] { actions(swf, &CSwf::ActionPlay); });
        swf.WriteShowFrame();
    };
    const QByteArray bytes = CSwf(movie, {}).GetMovieBytes().sliced(TestMovie::kHeaderSize);
    EXPECT_EQ(DescribeTags(bytes), "39:1[12 1 0] 12 1 0");
    // Play (06) in the sprite, Stop (07) in the frame.
    EXPECT_TRUE(bytes.contains(Hex("02 03 06 00 40 00 00 00")));
    // 02 03 is the little-endian 0x0302: tag code 12 shifted left by six bits plus a length of 2,
    // for the action and the zero that ends the list. 40 00 is ShowFrame and 00 00 is End.
    EXPECT_TRUE(bytes.endsWith(Hex("02 03 07 00 40 00 00 00")));
}

TEST(Generator, StagePictureStaysInOneStream)
{
    TestMovie movie;
    movie.writeFrames = [](CSwf& swf) {
        EXPECT_FALSE(swf.IsPlainOutput());
        Define(swf, "a", PlacementKind::BeforeScene);
        swf.BeginNestedDefinition();
        swf.BeginDefineSprite(swf.NextCharacterId(), 1);
        swf.BeginNestedDefinition();
        // The same body as the shape before it, yet it gets id 3 instead of sharing id 1: this
        // mode does not merge equal definitions. It is still written ahead of the sprite that
        // encloses it.
        Define(swf, "a");
        swf.EndNestedDefinition();
        swf.EndDefineSprite(true);
        swf.EndNestedDefinition();
    };
    EXPECT_EQ(DescribeTags(CSwf(movie, {}, false).GetMovieBytes().sliced(TestMovie::kHeaderSize)),
              "2:1 2:3 39:2[1 0] 0");
}

TEST(Generator, DuplicatesShareAnIdAndGiveTheirsBack)
{
    CSwf swf;
    EXPECT_EQ(Define(swf, "a"), 1);
    EXPECT_EQ(Define(swf, "a"), 1);
    EXPECT_EQ(Define(swf, "b"), 2);

    // The bytes after the id are a flag byte, a language byte, the name's length, the name and a
    // 16-bit glyph count. With glyphs present the name is ignored, so "A" and "BB" share id 3.
    // With a count of 0 the name is what tells fonts apart, giving 5 and 6.
    const auto font = [&](const char* rest) { return Define(swf, Hex(rest), {}, TagCode::DefineFont2); };
    EXPECT_EQ(font("0000 01 41 0100 AA"), 3);
    EXPECT_EQ(font("0000 02 4242 0100 AA"), 3);
    EXPECT_EQ(font("0100 01 41 0100 AA"), 4);
    EXPECT_EQ(font("0000 01 41 0000"), 5);
    EXPECT_EQ(font("0000 01 42 0000"), 6);

    // A button and the sound tag that follows it are compared as one unit. All bodies here are
    // "x", so the sound alone decides whether two buttons are equal.
    const auto button = [&](const QByteArray& sound) {
        const CharacterId id = swf.NextCharacterId();
        RawCharacter body("x", TagCode::DefineButton2), sounds(sound, TagCode::DefineButtonSound);
        swf.WriteCharacter(&body, id);
        const int start = swf.GetTagStart();
        if (!sound.isEmpty())
            swf.WriteCharacter(&sounds, id);
        // Writing the sound tag moves the tag start, so it is set back to the button for the
        // comparison to cover both tags.
        swf.SetTagStart(start);
        return swf.FindDuplicateButton();
    };
    // A braced list is evaluated from left to right, which fixes the order of the ids. The first
    // button getting 7 also shows that the duplicates above returned the ids they had taken.
    EXPECT_EQ((std::vector{button("s"), button("t"), button({}), button("t"), button({})}),
              (std::vector<CharacterId>{7, 8, 9, 8, 9}));

    // A base character emits no tag, so it must not keep an id that nothing in the movie defines.
    CCharacter writesNothing;
    swf.WriteCharacter(&writesNothing);
    EXPECT_EQ(writesNothing.GetCharacterId(), kAutomaticId);
}

// An init action block that repeats one already written is dropped, and its sprite keeps its id.
TEST(Generator, RepeatedInitActionsAreWrittenOnce)
{
    CSwf swf;
    swf.SetVersion(6);
    const CharacterId sprite = swf.NextCharacterId();
    for (const char* text : {"a", "a", "b"}) {
        swf.BeginInitActionBlock(sprite);
        swf.PushString(text);
        swf.ActionPop();
        swf.EndInitActionBlock(sprite);
        swf.WriteDoInitAction(sprite);
    }
    // Three blocks went in, and the second "a" left no tag behind.
    EXPECT_EQ(DescribeTags(Written(swf)), "59:1 59:1");
    EXPECT_EQ(swf.NextCharacterId(), sprite + 1);
}

TEST(Generator, BitmapShapesAreSharedOnlyAtTheSameSize)
{
    CSwf swf;
    const auto image = std::make_shared<TestImage>();
    const CharacterId natural = swf.WriteBitmapShape(image);
    // This rectangle matches the picture's natural size, so the shape is shared; the 500 by 500
    // one needs a shape of its own.
    EXPECT_EQ(swf.WriteBitmapShape(image, IntRect{-40, -20, 40, 20}), natural);
    EXPECT_NE(swf.WriteBitmapShape(image, IntRect{0, 0, 500, 500}), natural);
    // Tags are separated by spaces, so one space means two tags for the three calls.
    EXPECT_EQ(DescribeTags(Written(swf)).count(u' '), 1);

    // The picture fills the rectangle as a repeating fill, not a clipped one.
    const QByteArray written = Written(swf);
    const auto shape = TagView::At(written);
    ASSERT_TRUE(shape && shape->code == TagCode::DefineShape);
    // The bounds follow the two-byte id and begin with a five-bit field width, followed by four
    // values of that width. The total is rounded up to whole bytes: a width of 11 gives (5 + 44 +
    // 7) / 8 = 7 bytes, and the fill count comes right after.
    const int rectBits = static_cast<std::uint8_t>(shape->body[2]) >> 3;
    const QByteArrayView fills = shape->BodyFrom(2 + (5 + 4 * rectBits + 7) / 8);
    ASSERT_GE(fills.size(), 2);
    EXPECT_EQ(fills[0], 1);
    // Bit 0x02 only selects smoothing, so it is masked out; bit 0x01, which would mean a clipped
    // fill, stays in the comparison.
    EXPECT_EQ(static_cast<std::uint8_t>(fills[1]) & ~0x02, static_cast<int>(FillType::TiledBitmap));
}

TEST(Generator, LinkageIsWrittenOnce)
{
    CSwf swf;
    swf.SetVersion(8);
    swf.ExportButtonWrapper(0x1A);
    // Asking for the same wrapper again is silent, while exporting another character under its
    // name, as below, warns.
    swf.ExportButtonWrapper(0x1A);
    EXPECT_TRUE(Recorded().warningLines.isEmpty());
    swf.WriteExportAssets(2, "_1a", {});
    EXPECT_EQ(Recorded().warningLines, QStringList("WARNING: Multiple named assets with the same name: _1a"));
    EXPECT_EQ(swf.WriteImportAssets(3, "u", "n"), 3);
    EXPECT_EQ(swf.WriteImportAssets(4, "u", "n"), 3);
    // 0x1A is character 26 and gives the export name "_1a". The clashing export and the repeated
    // import leave no tags, and version 8 uses import tag 71.
    EXPECT_EQ(DescribeTags(Written(swf)), "56 59:26 71");
    // The length is given because the text contains zero bytes: 14 + 4 + 7 + 13 = 38. Without it
    // the array would end after BUTTONWRAPPER.
    EXPECT_TRUE(Written(swf).contains(QByteArray("BUTTONWRAPPER\0_1a\0Object\0registerClass", 38)));
    EXPECT_TRUE(Written(swf).endsWith(Hex("7500 0100 0100 0300 6E00")));

    CSwf older;
    older.WriteImportAssets(3, "u", "n");
    // Version 5 uses import tag 57 instead: 57 * 64 + 8 = 0x0E48, stored as 48 0E. Its body lacks
    // the two extra bytes that tag 71 has after the URL.
    EXPECT_EQ(Written(older), Hex("480E 7500 0100 0300 6E00"));
}

TEST(Generator, AFailedExportKeepsTheOldFile)
{
    const QString path = MakeTestFile("a.swf", "old");
    // Each case starts with no recorded messages and aims at the same existing file, whose old
    // content must survive the failure.
    const auto expectFailure = [&](TestMovie movie, SwfExportOptions options, const char* message) {
        Recorded().messages.clear();
        options.outputPath = path;
        EXPECT_FALSE(CSwf(movie, options).IsMovieReady()) << message;
        EXPECT_TRUE(Recorded().LastText().contains(message)) << message;
        EXPECT_EQ(FileBytes(path), "old");
    };
    TestMovie manyCharacters, longScript;
    manyCharacters.writeFrames = [](CSwf& swf) {
        // One id more than the 65534 that the message names.
        for (int i = 0; i < 65535; ++i)
            swf.NextCharacterId();
    };
    // An action's length is a 16-bit field, so a label of 70000 letters cannot be stored.
    longScript.writeFrames = [](CSwf& swf) { swf.ActionGoToLabel(QString(70000, u'a')); };

    expectFailure(manyCharacters, {}, "65534");
    expectFailure(longScript, {}, "");
    expectFailure({}, {.projector = true, .stubFolder = TestPath()}, "Error writing file");
    expectFailure({}, {.testMovieFolder = TestPath("none")}, "Test/Load Movie Folder");
    // This stays in force for the file, so the case comes after those that expect a different
    // message.
    QFile::setPermissions(path, QFile::ReadOwner);
    expectFailure({}, {}, "'a.swf' is write-protected");

    TestMovie movie;
    // The output's parent is a file, not a folder, so nothing can be created beneath it.
    EXPECT_FALSE(CSwf(movie, {.outputPath = path + "/b.swf", .testMovieFolder = TestPath()}).IsMovieReady());
    EXPECT_TRUE(Recorded().LastText().startsWith("Error writing file"));
}

TEST(Generator, TheBaseFolderIsPassedNotEntered)
{
    const QString before = QDir::currentPath();
    TestMovie movie;
    movie.writeFrames = [&](CSwf& swf) {
        EXPECT_EQ(QDir(swf.GetBaseFolder()), QDir(TestPath()));
        EXPECT_EQ(QDir::currentPath(), before);
    };
    EXPECT_TRUE(CSwf(movie, {.outputPath = TestPath("a.swf")}).IsMovieReady());
}

TEST(Generator, ProjectorsDoNotStackMovies)
{
    MakeTestFile("Zanvopla", "general");
    // The stub whose name carries the movie's version is preferred over the general one, so the
    // projector must begin with "program".
    MakeTestFile("Zanvopla_5", "program");
    TestMovie movie;
    // Makes the movie longer than 4096 bytes, so in the second round its signature lies outside
    // the part of the stub that is searched for one.
    movie.writeFrames = [](CSwf& swf) { Define(swf, QByteArray(5000, 'a')); };
    // Output and stub are the same file, so the second round reads the projector that the first
    // one wrote.
    SwfExportOptions options{.outputPath = TestPath("Zanvopla_5"), .projector = true, .stubFolder = TestPath()};

    options.writeFile = false;
    const qint64 estimate = CSwf(movie, options).GetWrittenSize();
    options.writeFile = true;
    for (int round = 0; round < 2; ++round) {
        const QByteArray bytes = CSwf(movie, options).GetMovieBytes();
        const QByteArray file = FileBytes(options.outputPath);
        // The stub is followed by the movie, a four-byte marker and the movie's length, copied
        // from bytes 4 to 7 of its header. Round two must give the same file, not one with two
        // movies.
        EXPECT_EQ(file, "program" + bytes + Hex("56 34 12 FA") + bytes.sliced(4, 4));
        EXPECT_EQ(file.size(), estimate);
        CSwfArchive archive(file);
        EXPECT_NE(archive.FindSignature(), 0u);
        // Seven bytes of "program" plus the four of signature and version.
        EXPECT_EQ(archive.GetPosition(), 11);
    }
    // The stub is now itself a projector.
    options.writeFile = false;
    EXPECT_EQ(CSwf(movie, options).GetWrittenSize(), estimate);
    EXPECT_TRUE(QFileInfo(options.outputPath).isExecutable());
}

// A stub is cut before the first signature with a version that begins within its last 4096 bytes.
TEST(Generator, AProjectorStubLosesTheMovieItEndsWith)
{
    const QByteArray program = "program";
    const QByteArray filler(5000, 'x');
    // kept is how many bytes of the stub must survive. The second case is cut at the earlier of
    // two signatures, the third has version 0 and so is no signature, and in the fourth the
    // signature begins 5004 bytes before the end, too far back to count.
    const struct {
        QByteArray stub;
        qsizetype kept;
    } cases[] = {
        {program + "FWS\x05" + filler.first(10), program.size()},
        {program + "CWS\x06" + "FWS\x05", program.size()},
        {program + QByteArray("FWS\0tail", 7), program.size() + 7},
        {program + "FWS\x05" + filler, program.size() + 4 + filler.size()},
        {filler + "FWS\x05", filler.size()},
    };
    TestMovie movie;
    for (int index = 0; const auto& test : cases) {
        SCOPED_TRACE(index);
        // Every case has its own folder, so no stub or output carries over to the next one.
        const QString folder = QStringLiteral("stubs/%1").arg(index++);
        MakeTestFile(folder + "/Zanvopla", test.stub);
        const SwfExportOptions options{
            .outputPath = TestPath(folder + "/out"), .projector = true, .stubFolder = TestPath(folder)};
        const QByteArray bytes = CSwf(movie, options).GetMovieBytes();
        EXPECT_EQ(FileBytes(options.outputPath),
                  test.stub.first(test.kept) + bytes + Hex("56 34 12 FA") + bytes.sliced(4, 4));
    }
}

// A reset generator writes its next movie as a new one would: no id, shape, font or state of the last one leaks in.
TEST(Generator, AResetStartsTheNextMovieAfresh)
{
    CSwf swf;
    const auto image = std::make_shared<TestImage>();
    const auto writeMovie = [&] {
        const CharacterId first = Define(swf, "a");
        const CharacterId shape = swf.WriteBitmapShape(image);
        return std::pair(first, shape);
    };
    // Kept for comparison: after a reset the same calls must give the same ids.
    const auto firstMovie = writeMovie();
    EXPECT_EQ(firstMovie.first, 1);
    swf.SetVersion(8);
    swf.SetOutputEnabled(false);
    swf.SetCancelled(true);
    swf.SetOutputError(true);
    swf.SetCurrentMatrix(CMatrix3::Translation({20, 40}));
    swf.GetActionOptions().propertyEmulation = true;

    // The second round resets a generator that is already fresh, which must change nothing.
    for (int round = 0; round < 2; ++round) {
        swf.Reset(nullptr, PreviewMode::Off);
        EXPECT_TRUE(Written(swf).isEmpty());
        EXPECT_EQ(swf.GetVersion(), 5);
        EXPECT_TRUE(swf.IsOutputEnabled());
        EXPECT_FALSE(swf.IsCancelled() || swf.HasOutputError() || swf.GetActionOptions().propertyEmulation);
        EXPECT_EQ(swf.GetCurrentMatrix(), CMatrix3());
        EXPECT_EQ(swf.GetFrameBufferCount(), 0);
    }
    // The bitmap shape is defined again in this movie.
    EXPECT_EQ(writeMovie(), firstMovie);
    // Two tags again: the shape is written anew, although the same image object was used before
    // the reset.
    EXPECT_EQ(DescribeTags(Written(swf)).count(u' '), 1);

    TestMovie movie;
    movie.frameCount = 3;
    swf.Reset(&movie, PreviewMode::Stage);
    EXPECT_TRUE(swf.IsPreviewMode());
    EXPECT_EQ(swf.GetFrameBufferCount(), movie.GetTotalFrameCount());
}

// Values that scripts draw while a movie is compiled follow from the moment it was started.
TEST(Generator, EveryMovieSeedsTheRandomSequenceFromTheClock)
{
    CSwf swf;
    const int first = NextRandom();
    // Moves the sequence on, so getting the first value again below can only come from reseeding.
    // The clock stands still until AdvanceClock, which gives both starts the same seed.
    for (int i = 0; i < 5; ++i)
        NextRandom();
    swf.Reset(nullptr, PreviewMode::Off);
    EXPECT_EQ(NextRandom(), first);
    AdvanceClock(1);
    swf.Reset(nullptr, PreviewMode::Off);
    EXPECT_NE(NextRandom(), first);
}

TEST(Generator, SoundPreviewIsOneEmptyFrame)
{
    CSwf swf([](CSwf& frame) { frame.WriteStopSound(1, true); });
    // The length 0x16 is 22: 8 bytes of signature, version and length, 1 for an empty rectangle, 4
    // for rate and frame count, 5 for the sound tag, 2 for ShowFrame and 2 for End. C3 03 is tag
    // 15 with 3 bytes, and flag 20 stops sound 1.
    EXPECT_EQ(swf.GetMovieBytes(), "FWS" + Hex("05 16000000 00 000C 0100  C303 0100 20  4000 0000"));
}

// The report that the generated movie of `movie` shows.
QString SizeReportOf(TestMovie& movie)
{
    QString shown;
    CSwf(movie, {.outputPath = "a.swf", .writeFile = false}).ShowSizeReport([&](const QString& report) {
        shown = report;
    });
    return shown;
}

TEST(SizeReport, ListsSectionsClipsAndFrames)
{
    TestMovie movie;
    movie.sceneNames = QStringList{"A scene with a very long-winded name", ""};
    movie.writeFrames = [](CSwf& swf) {
        Define(swf, "aaaaaa", PlacementKind::BeforeMovie);
        swf.WriteShowFrame();
        swf.SetCharacterName(DefineSprite(swf, [] {}), "/clip");
        swf.WriteShowFrame();
        swf.FlushFrame();
        Define(swf, "bb", PlacementKind::BeforeScene);
        // The ShowFrame here and the one that DefineSprite adds make two, so this clip takes 12
        // bytes where the first takes 10.
        DefineSprite(swf, [&swf] { swf.WriteShowFrame(); });
        swf.WriteShowFrame();
    };
    QString report = SizeReportOf(movie);
    EXPECT_EQ(report.count("\r\n"), report.count("\n"));
    // Carriage returns are removed because the raw string has bare line feeds. Clip contents are
    // listed but not added to the totals: scene 1 is 10 + 4 = 14 bytes. Frame lengths leave out
    // the 21-byte header, so the percentages are of 46: the first frame's 10-byte shape and
    // ShowFrame make 12, or 26%.
    EXPECT_EQ(report.remove(u'\r').toStdString(), R"(Filename: a.swf
Version: SWF5
File length: 67 bytes
Frame size: 550 x 400 pixels
Frame rate: 12.00 frames/sec
Total number of frames: 3 frames

- Entire Movie ----Tags---------------
+       Header:               21 bytes
+       Shapes:      2        16 bytes
+  Movie Clips:      2        22 bytes
+   ShowFrames:      3         6 bytes
+       EndTag:      1         2 bytes
--------------------------------------
         Total:      8        67 bytes


- Preload Before Movie ---------------
+       Shapes:      1        10 bytes
--------------------------------------
         Total:      1        10 bytes

- Scene #1 - A scene with a very long-
+  Movie Clips:      1        10 bytes
----- Movie Clip #1 - /clip ----------
+   ShowFrames:      1         2 bytes
+       EndTag:      1         2 bytes
--------------------------------------
+   ShowFrames:      2         4 bytes
--------------------------------------
         Total:      3        14 bytes


- Preload Before Scene #2 ------------
+       Shapes:      1         6 bytes
--------------------------------------
         Total:      1         6 bytes

- Scene #2 ---------------------------
+  Movie Clips:      1        12 bytes
----- Movie Clip #1 ------------------
+   ShowFrames:      2         4 bytes
+       EndTag:      1         2 bytes
--------------------------------------
+   ShowFrames:      1         2 bytes
--------------------------------------
         Total:      2        14 bytes

- End --------------------------------
+       EndTag:      1         2 bytes
--------------------------------------
         Total:      1         2 bytes


- Frame Lengths ----------------------

- Scene #1 - A scene with a very long-
     -Frame-   -Bytes-   -Total-   -%-
           0        12        12   26%
           1        12        24   52%

- Scene #2 ---------------------------
     -Frame-   -Bytes-   -Total-   -%-
           0        20        44   96%
- End --------------------------------
                     2        46  100%
--------------------------------------
)");
}

// Frames are cut after each ShowFrame, tags sorted by the kind the report lists them under, and a walk stops at the
// End tag.
TEST(SizeReport, CountsFramesAndTagsByKind)
{
    // In order: a shape (5 bytes), ShowFrame (2), tag 8 with a long header (7), a sprite with id 2
    // (10), tag 90 (2), End (2) and a ShowFrame past the end that must be ignored.
    const QByteArray bytes = Hex("8300 010000  4000  3F02 01000000 AA  C809 0200 0100 4000 0000  8016  0000  4000");
    // The first frame is 5 + 2 = 7 bytes. What follows up to and including End, 7 + 10 + 2 + 2 =
    // 21, forms the last entry although no ShowFrame closes it.
    EXPECT_EQ(CSwf::CountFramesAndSizes(bytes), (std::vector<qint64>{7, 21}));

    CategoryTallies tallies;
    std::vector<SpriteTallies> sprites;
    CSwf::ClassifyTags(bytes, tallies, &sprites);
    const auto tally = [&](const CategoryTallies& of, std::size_t category) {
        return std::pair(of[category].count, of[category].bytes);
    };
    // Positions in CategoryTallies; they have to follow its order. Tag 8 adds its 7 bytes to the
    // images without counting as one, and tag 90 falls under the others.
    constexpr std::size_t kShapes = 0, kImages = 1, kClips = 5, kShowFrames = 13, kEnd = 22, kOthers = 23;
    const std::pair<std::size_t, std::pair<qint64, qint64>> expected[] = {
        {kShapes, {1, 5}},     {kImages, {0, 7}}, {kClips, {1, 10}},
        {kShowFrames, {1, 2}}, {kEnd, {1, 2}},    {kOthers, {1, 2}},
    };
    qint64 counted = 0;
    for (const auto& [category, value] : expected) {
        EXPECT_EQ(tally(tallies, category), value) << category;
        counted += value.second;
    }
    // Each byte is counted once, except the two of the ShowFrame after End.
    EXPECT_EQ(counted, bytes.size() - 2);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].id, 2);
    EXPECT_EQ(tally(sprites[0].tallies, kShowFrames), std::pair(qint64{1}, qint64{2}));
    EXPECT_EQ(tally(sprites[0].tallies, kEnd), std::pair(qint64{1}, qint64{2}));
    EXPECT_EQ(tally(sprites[0].tallies, kClips), std::pair(qint64{0}, qint64{0}));
}

// The movie's own length comes first; the file's differs only when it was compressed.
TEST(SizeReport, NamesTheFileSizeOfACompressedMovie)
{
    TestMovie movie;
    movie.info.swfVersion = 6;
    for (const bool compress : {false, true}) {
        CSwf swf(movie, {.outputPath = "a.swf", .compress = compress, .writeFile = false});
        QString report;
        swf.ShowSizeReport([&](const QString& text) { report = text; });
        const QString expected =
            compress ? QString("File length: 25 bytes (%1 bytes filesize)\r\n").arg(swf.GetWrittenSize())
                     : QString("File length: 25 bytes\r\n");
        // Makes sure the two sizes differ, so the report cannot pass by printing the same number
        // twice.
        if (compress)
            EXPECT_NE(swf.GetWrittenSize(), 25);
        EXPECT_TRUE(report.contains(expected)) << report.toStdString();
    }
}

TEST(SizeReport, EveryLineEndsTheSameWay)
{
    TestMovie movie;
    // The bare line feed comes from the scene name, not from the report's own text, and must be
    // turned into a full line ending too.
    movie.sceneNames = QStringList{"two\nlines"};
    movie.writeFrames = [](CSwf& swf) { swf.WriteShowFrame(); };
    const QString report = SizeReportOf(movie);
    EXPECT_TRUE(report.contains("two\r\nlines")) << report.toStdString();
    EXPECT_EQ(report.count("\r\n"), report.count("\n"));
}

TEST(SwfStreamer, HandsOutChunksOnlyWhileActive)
{
    SWFStreamer streamer;
    streamer.SetData(QByteArray(20000, 'a'));
    const SWFStreamer::Chunk idle = streamer.NextChunk();
    // Empty but not finished: an inactive streamer has nothing to give yet, which a caller must
    // not take for the end of the data.
    EXPECT_TRUE(idle.bytes.isEmpty() && !idle.finished);

    streamer.Start();
    streamer.SetLimited(true);
    // The default chunk is 16384 bytes, the size that a rate of 128 gives.
    EXPECT_EQ(streamer.NextChunk().bytes.size(), 16384);
    EXPECT_EQ(streamer.NextChunk(16).bytes.size(), 16);
    streamer.SetLimited(false);
    // Without the limit the requested 16 is ignored and the rest comes at once: 20000 - 16384 - 16
    // = 3600.
    EXPECT_EQ(streamer.NextChunk(16).bytes.size(), 3600);
    EXPECT_TRUE(streamer.NextChunk().finished);
}

TEST(SwfStreamer, TheChunkSizeIsTheRateIn128ByteUnitsTruncated)
{
    // Truncation goes toward zero: 0.004 * 128 = 0.512 gives 0, and -1.5 gives -192. 16777215 *
    // 128 still fits an int, but one step more reaches 2^31 and is held at a fixed upper value.
    // C++ leaves converting an out-of-range or NaN float to int undefined, so those rows pin down
    // explicit results.
    const struct {
        float rate;
        int chunkSize;
    } cases[] = {
        {128, 16384},
        {1.5F, 192},
        {0.004F, 0},
        {-1.5F, -192},
        {16777215, 2147483520},
        {16777216, 2147483631},
        {1e30F, 2147483631},
        {-1e30F, std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& [rate, chunkSize] : cases) {
        SWFStreamer streamer;
        streamer.SetRate(rate);
        EXPECT_EQ(streamer.GetChunkSize(), chunkSize) << rate;
    }
}

} // namespace
} // namespace zanvo
