/*
 * Builds tags and whole movies from hex bytes or record objects, sends them through the SWF
 * reader, and compares the resulting records, display lists, character ids and report text with
 * expected values. Tag frames one body, Movie puts tags behind a file header, ReadTag reads a
 * single tag, and ReadInto runs a complete file through a CImportReport. Many record tests also go
 * the other way: WrittenBy writes a record at a chosen movie version and the bytes are compared.
 * Project storage takes a separate path through CArchive, with version bytes patched or written by
 * hand to imitate older and newer schemas.
 */
#include "platform/Compression.h"
#include "shapes/ShapeCore.h"
#include "support/RecordingPrompts.h"
#include "support/TestSupport.h"
#include "swf/TestMovie.h"
#include "swf/reader/ImportReport.h"
#include "swf/records/DefineButton.h"
#include "swf/records/DefineEditText.h"
#include "swf/records/DefineFont.h"
#include "swf/records/DefineSprite.h"
#include "swf/records/DefineText.h"
#include "swf/records/FrameTags.h"
#include "swf/records/ImportAssetTag.h"
#include "swf/records/JpegTablesTag.h"
#include "swf/records/PlaceObject.h"
#include "swf/writer/TagView.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <stdexcept>

namespace zanvo {
namespace {

using enum TagCode;

// The body goes in as raw bytes between BeginTag and EndTag, so a test can pass one that is cut
// short or malformed inside while the tag header still states the body's true length.
QByteArray Tag(TagCode code, const QByteArray& body = {})
{
    return WrittenBy(5, [&](CSwf& swf) {
        swf.BeginTag(code);
        swf.WriteBytes(body);
        swf.EndTag();
    });
}

// A string literal picks this overload, because turning an array into a pointer ranks above the
// conversion to QByteArray. A literal body is therefore parsed as hex, while a QByteArray is taken
// byte for byte.
QByteArray Tag(TagCode code, const char* hex)
{
    return Tag(code, Hex(hex));
}

// The frame count goes into the header without regard to the ShowFrame tags in the list, which
// lets a test state three frames and show two. The version is also the one that the records inside
// are later read with.
QByteArray Movie(const QByteArray& tags, int frameCount = 1, int version = 5)
{
    TestMovie movie;
    movie.info.swfVersion = version;
    movie.frameCount = frameCount;
    movie.writeFrames = [&](CSwf& swf) { swf.WriteBytes(tags); };
    return CSwf(movie, {}).GetMovieBytes();
}

// Gives back the verdict of ReadSwfTags. The tests expect false not only for a broken file but
// also when fewer frames are read than the header states.
bool ReadInto(CImportReport& report, const QByteArray& file, int wantedId = CTag::kEveryCharacter)
{
    CSwfArchive archive(file, nullptr, "a.swf");
    return report.ReadSwfTags(archive, wantedId);
}

// Gives null when the tag cannot be read. The version is set before reading because some layouts
// depend on it: clip events, for instance, take 16 bits at version 5 and 32 bits at version 6.
std::unique_ptr<CTag> ReadTag(const QByteArray& bytes, CChild* parent = nullptr, int version = 5)
{
    CSwfArchive archive(bytes);
    archive.SetVersion(version);
    return CTag::ReadTag(archive, parent);
}

// "id@depth" for each placement.
QString DisplayList(const CFrame& frame)
{
    QStringList entries;
    // Keeps the order in which the frame holds its placements, so a comparison with the joined
    // text also checks their sorting by depth.
    for (const auto& placement : frame.GetPlacements())
        entries.append(QString("%1@%2").arg(placement->GetCharacterId()).arg(placement->GetDepth()));
    return entries.join(u' ');
}

// Font 1 with two square glyphs of half an em.
QByteArray SquareFont()
{
    CDefineFont font;
    font.SetCharacterId(1);
    for (int i = 0; i < 2; ++i) {
        auto glyph = std::make_unique<CShapeRecords>();
        // The outline lies above the baseline, as y grows downwards. With 1024 units to the em, a
        // run of height 200 shows it 512 * 200 / 1024 = 100 twips wide, the width that the text
        // tests count on.
        glyph->AddRectangle({0, -512, 512, 0}, {.fill0 = 1});
        font.AddGlyph(std::move(glyph));
    }
    return WrittenBy(5, [&](CSwf& swf) { font.WriteSwf(swf); });
}

// Glyph indexes alternate 0, 1, 0 and so on, since the size is taken before the entry is appended.
// The positions are absolute x values, not advances: Line(0, {0, 100}) holds glyph 0 at 0 and
// glyph 1 at 100.
GlyphRun Line(int y, std::initializer_list<int> positions)
{
    GlyphRun run{.fontId = 1, .color = {}, .y = y, .height = 200, .glyphs = {}};
    for (int x : positions)
        run.glyphs.append({static_cast<std::uint32_t>(run.glyphs.size() % 2), x});
    return run;
}

struct TagSample {
    TagCode code;
    const char* body;
    // False leaves out just the comparison of rewritten bytes; the size, clone and storage checks
    // still run for the sample.
    bool isWrittenBack = true;
    // Used for reading the sample and for writing it back; the tag header itself is framed at
    // version 5 by Tag.
    int version = 5;
};

// Flags 82 announce clip actions and a character, here character 5 at depth 1. The event word
// 01000200 is 0x00020001, load and key press together. The record is 4 bytes long: key code 0D,
// which is 13, then 07 00 06. The zero between the two actions does not end this list, so both
// Stop and Play are expected from it.
constexpr char kPlaceWithKeyPress[] = "82 0100 0500 0000 01000200 01000200 04000000 0D 07 00 06 00000000";
// Button 2 with one record, flags 0F, showing character 5 at depth 1 under an empty matrix. The
// next 00 ends the records, and 07 00 is the action list, a Stop and its end.
constexpr char kOldButton[] = "0200 0F 0500 0100 00 00 07 00";
// The bits after the id read 1 0 0100 0000 0101 0000: add terms are present, multipliers are not,
// and each term takes 4 bits. That gives red 0, green 5 and blue 0 for button 2.
constexpr char kGreenerButton[] = "0200 90 14 00";

// A new entry must differ from an empty tag of its own class, or the CreateEmpty comparison in the
// round-trip test fails.
const TagSample kSamples[] = {
    {PlaceObject, "0500 0100 00"},
    {PlaceObject, "0500 0100 00 68 80 40 10 00"},
    {PlaceObject2, "7E 0100 0500 10 FE FE 90 00 14 0300 6E00 0400"},
    {PlaceObject2, kPlaceWithKeyPress, false, 6},
    {PlaceObject2, "05 0100 00"},
    {RemoveObject, "0500 0100"},
    {RemoveObject2, "0100"},
    {FreeCharacter, "0500"},
    {DoAction, "07 96 0300 004100 00", false},
    {DoInitAction, "0700 06 00", false},
    {FrameLabel, "6100 01", false},
    {DefineButton, kOldButton, false},
    {DefineButton2, "0200 01 0A00 01 0500 0100 00 00 00 0600 0800 07 00 0000 0100 06 00", false},
    {DefineButtonCxform, kGreenerButton},
    {DefineFontInfo, "0100 01 41 0A 61 62"},
    {DefineFontInfo2, "0100 01 41 05 02 6100 2D4E", true, 6},
    {DefineFont2, "0100 99 00 01 41 0100 08000000 0A000000 1100 61 0100 0200 0300 0400 00 0000"},
    {DefineSprite, "0300 0100 8506 02 0100 0500 4000 0000", false},
    {DefineText2, "0400 00 00 01 08 8F 0100 01020304 0A00 1400 F000 02 B2 00 00 00"},
    {DefineEditText, "0400 00 87 A4 0100 F000 01020304 0900 03 0100 0200 0300 FFFF 7600 7400"},
    {SetBackgroundColor, "010203"},
};

TEST(SwfArchive, WordsAreLittleEndianAndAShortReadFails)
{
    CSwfArchive archive(Hex("0102 0304 05060708 09"));
    std::uint16_t words[2] = {};
    std::uint32_t dword = 0;
    // The two words take bytes 0 to 3 and the double word bytes 4 to 7. The && fixes that order.
    ASSERT_TRUE(archive.ReadWords(words, 2) && archive.ReadDWords(&dword));
    EXPECT_EQ(words[0], 0x0201);
    EXPECT_EQ(words[1], 0x0403);
    EXPECT_EQ(dword, 0x08070605u);
    // Eight of the nine bytes are used, so one is left and a word needs two. A negative count is
    // refused as well.
    EXPECT_FALSE(archive.ReadWords(words));
    EXPECT_FALSE(archive.ReadWords(words, -1));
}

// One sample passes through every way a tag is copied: cloned, written back as SWF, and stored in
// and loaded from a CArchive. A field that a class forgets in one of these shows up here as an
// inequality.
TEST(SwfRecords, TagsAreReadCopiedStoredAndWrittenBack)
{
    for (const TagSample& sample : kSamples) {
        SCOPED_TRACE(sample.body);
        const QByteArray bytes = Tag(sample.code, sample.body);
        const auto tag = ReadTag(bytes, nullptr, sample.version);
        ASSERT_TRUE(tag);
        // GetFileSize counts the header along with the body, so it equals the length of the
        // complete framed tag.
        EXPECT_EQ(tag->GetFileSize(), bytes.size());
        EXPECT_TRUE(tag->Clone(nullptr)->IsEqual(*tag));
        // Guards the equality check itself: an IsEqual that ignored the fields would let the clone
        // comparison pass for nothing.
        EXPECT_TRUE(tag->CreateEmpty(nullptr)->IsDifferent(*tag));
        if (sample.isWrittenBack)
            EXPECT_EQ(WrittenBy(sample.version, [&](CSwf& swf) { tag->WriteSwf(swf); }), bytes);
        // WriteObject stores an object together with its class, so a tag without a runtime class
        // ends its checks here.
        if (!tag->GetRuntimeClass())
            continue;

        CArchive out;
        out.WriteObject(tag.get());
        CArchive in(out.Data());
        EXPECT_TRUE(in.ReadObject<CTag>()->IsEqual(*tag));
        ExpectEveryCutFails(out.Data(), [](CArchive& ar) { ar.ReadObject<CTag>(); });
    }
}

TEST(SwfRecords, AFieldsScrollFollowsItsFieldsAndLeavesTheFlags)
{
    // The flags are set to kHasText alone, so a flag added while writing the scroll would show in
    // the bytes. The scroll pair {3, 2} comes out as two words, 0300 0200, behind the variable
    // name "v" and the text "t", and the flag bytes stay 80 00.
    EditTextFields fields;
    fields.flags = EditTextFields::kHasText;
    fields.variableName = "v";
    fields.initialText = "t";
    EXPECT_EQ(WrittenBy(6,
                        [&](CSwf& swf) {
                            fields.WriteTag(swf, 4, {3, 2});
                        }),
              Tag(DefineEditText, "0400 00 80 00 7600 7400 0300 0200"));
    EXPECT_EQ(WrittenBy(6, [&](CSwf& swf) { fields.WriteTag(swf, 4); }),
              Tag(DefineEditText, "0400 00 80 00 7600 7400"));

    const auto tag = ReadTag(Tag(DefineEditText, "0400 00 80 00 7600 7400"));
    ASSERT_TRUE(tag);
    // Equality depends on which side is asked. The core compares equal to the tag it was copied
    // from, but the tag does not accept the plain core as its equal, so the two calls must not be
    // swapped.
    CEditTextCore core;
    core.CopyFrom(*tag);
    EXPECT_TRUE(core.IsEqual(*tag));
    EXPECT_FALSE(tag->IsEqual(core));
}

TEST(SwfRecords, ATagNeverReadsBeyondItsBody)
{
    // A hundred zero bytes lie behind the tag, so a reader that ran past the body would find data
    // and could succeed. Null therefore shows that the body's own length is the limit. In the
    // first case the action states 16 bytes of data while one is left; in the last, the long
    // header itself states a length of FFFFFFFF.
    const QByteArray following(100, 0);
    for (const QByteArray& tag :
         {Tag(DoAction, "96 1000 00"), Tag(PlaceObject2, "22 0100 0500 6E"),
          Tag(PlaceObject2, "80 0100 0000 0100 0100 03000000 96 0200 0000 0000"), Tag(DefineFontInfo, "0100 00 01 61"),
          Tag(DefineFont, "0100 FEFF"), Tag(DefineText, "0100 00 00 FF 00 80 01 0000000000"), Hex("BF 03 FFFFFFFF")})
        EXPECT_FALSE(ReadTag(tag + following)) << tag.toHex().constData();
}

TEST(SwfRecords, AnActionListKeepsItsRecordsAsReadAndWhatCameBeforeACut)
{
    using enum ActionCode;
    // The body 07 06 00 FF ends at the zero, and the FF behind it is not looked at. The last three
    // bodies break off in the data, in the length and before the end mark; reading then fails, but
    // the Stop that was complete remains in the list.
    const struct {
        const char* body;
        bool isComplete;
        CActionRecords records;
    } cases[] = {
        {"00", true, {}},
        {"07 00", true, {{Stop, {}}}},
        {"96 0300 004100 00", true, {{Push, Hex("004100")}}},
        {"07 06 00 FF", true, {{Stop, {}}, {Play, {}}}},
        {"07 96 0300 0041", false, {{Stop, {}}}},
        {"07 96 03", false, {{Stop, {}}}},
        {"07", false, {{Stop, {}}}},
    };
    for (const auto& test : cases) {
        CDoAction tag;
        // Fills the tag with a Play first. Had ReadActions appended to the list or left it alone,
        // the Play would turn up in the expected records, above all in the case with an empty
        // list.
        CSwfArchive stale(Hex("06 00"));
        ASSERT_TRUE(tag.ReadActions(stale));
        CSwfArchive archive(Hex(test.body));
        EXPECT_EQ(tag.ReadActions(archive), test.isComplete) << test.body;
        EXPECT_EQ(tag.GetActions(), test.records) << test.body;
    }

    // The two lists differ in one byte of the Push data, 41 against 42, so equality has to look at
    // an action's data and not just at its code.
    CDoAction first, second;
    CSwfArchive one(Hex("96 0300 004100 00")), other(Hex("96 0300 004200 00"));
    ASSERT_TRUE(first.ReadActions(one) && second.ReadActions(other));
    EXPECT_FALSE(first.IsEqual(second));
    second.CopyFrom(first);
    EXPECT_TRUE(second.IsEqual(first));

    // The stored form names its version after the character part; a newer one stops the load.
    CArchive out;
    first.Serialize(out);
    // Storing a bare character with the same tag code measures the part that comes before the
    // version byte. Its length is the index of that byte, so the test holds even if the character
    // part grows.
    CArchive characterOnly;
    CCharacter(TagCode::DoAction).Serialize(characterOnly);
    QByteArray newer = out.Data();
    ASSERT_EQ(newer.at(characterOnly.Data().size()), 1);
    newer[characterOnly.Data().size()] = 2;
    CDoAction loaded;
    // The patched bytes are a copy. The unpatched ones are loaded into the same object afterwards,
    // which shows that it is still usable after the exception.
    EXPECT_THROW(LoadInto(loaded, newer), CArchiveException);
    LoadInto(loaded, out.Data());
    EXPECT_TRUE(loaded.IsEqual(first));
}

TEST(SwfRecords, ButtonsAndClipActionsKeepTheirEvents)
{
    // The colour transform comes in a tag of its own after the button and finds it by id 2, so the
    // button must already be in the character map when that tag is read.
    CImportReport report;
    QByteArray tags = Tag(DefineButton, kOldButton) + Tag(DefineButtonCxform, kGreenerButton) +
                      Tag(PlaceObject2, kPlaceWithKeyPress) + Tag(ShowFrame);
    ASSERT_TRUE(ReadInto(report, Movie(tags, 1, 6)));
    const auto* button = report.GetCharacterMap().Lookup<CDefineButton>(2);
    // This older button tag stores no condition for its actions, and the reader gives the list the
    // condition 0x0008.
    EXPECT_EQ(button->GetConditions(), QList<SCondition>{{0x0008}});
    EXPECT_EQ(button->GetColorTransforms().value(0).add, (CXform::Terms{0, 5, 0, 0}));
    const ClipActionRecord expected{
        kClipEventLoad | kClipEventKeyPress, 13, {{ActionCode::Stop, {}}, {ActionCode::Play, {}}}};
    // A clip event record keeps its events as one mask with one key code, so load and key press
    // share a single entry.
    EXPECT_EQ(report.GetTimeline().GetFrames()[0]->GetPlacements()[0]->GetClipActions(), QList{expected});
}

TEST(SwfRecords, ButtonsReadTheirConditionsOneAfterTheOther)
{
    using enum ActionCode;
    // State flags 01, character 5, depth 1 and an empty matrix. For DefineButton2 the following 00
    // is the record's colour transform and the next 00 ends the records, hence the pair of zeros
    // after it in the cases.
    constexpr char kRecord[] = "01 0500 0100 00 ";
    const struct {
        TagCode code;
        QByteArray body;
        bool isComplete;
        int records;
        QList<SCondition> conditions;
        QList<CActionRecords> actions;
    } cases[] = {
        {DefineButton, Hex("0200 0F 0500 0100 00 00 00"), true, 1, {}, {}},
        {DefineButton, Hex("0200 0F 0500 0100 00 00 07 06 00"), true, 1, {{0x0008}}, {{{Stop, {}}, {Play, {}}}}},
        {DefineButton, Hex("0200 0F 0500 0100 00 00 07"), false, 1, {}, {}},
        {DefineButton, Hex("0200 0F 0500"), false, 0, {}, {}},
        {DefineButton2, Hex("0200 01 0000") + Hex(kRecord) + Hex("00 00 0600 0800 07 00"), true, 1, {}, {}},
        {DefineButton2,
         Hex("0200 00 0800") + Hex(kRecord) + Hex("00 00 0600 0800 07 00 0000 0100 06 00 0500 0200 07 00"),
         true,
         1,
         {{0x0008}, {0x0001}},
         {{{Stop, {}}}, {{Play, {}}}}},
        {DefineButton2,
         Hex("0200 00 0800") + Hex(kRecord) + Hex("00 00 0600 0800 07"),
         false,
         1,
         {{0x0008}},
         {{{Stop, {}}}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.body.toHex().constData());
        // Both kinds are held as CDefineButton, so the ReadSwf call goes to whichever class was
        // made.
        std::unique_ptr<CDefineButton> button =
            test.code == DefineButton2 ? std::make_unique<CDefineButton2>() : std::make_unique<CDefineButton>();
        CSwfArchive archive(test.body);
        EXPECT_EQ(button->ReadSwf(archive), test.isComplete);
        EXPECT_EQ(button->GetRecords().size(), test.records);
        // A colour transform belongs to each record of a DefineButton2. A DefineButton has none,
        // since in its layout they arrive in a separate tag.
        EXPECT_EQ(button->GetColorTransforms().size(), test.code == DefineButton2 ? test.records : 0);
        EXPECT_EQ(button->GetConditions(), test.conditions);
        EXPECT_EQ(button->GetActionLists(), test.actions);
    }

    CDefineButton2 first;
    CSwfArchive archive(Hex("0200 01 0000") + Hex(kRecord) + Hex("00 00"));
    ASSERT_TRUE(first.ReadSwf(archive));
    EXPECT_TRUE(first.IsTrackedAsMenu());
    CDefineButton2 copy;
    copy.CopyFrom(first);
    EXPECT_TRUE(copy.IsEqual(first));
    CXform greener;
    greener.add = {0, 5, 0, 0};
    // The change must stay in the copy: afterwards the source still has the identity transform, so
    // CopyFrom does not leave the two sharing it.
    copy.SetFirstColorTransform(greener);
    EXPECT_FALSE(copy.IsEqual(first));
    EXPECT_EQ(first.GetColorTransforms().value(0), CXform());
    // An older button can take over the fields of a newer one, but the result does not count as
    // equal to it.
    CDefineButton older;
    older.CopyFrom(first);
    EXPECT_FALSE(older.IsEqual(first));
}

TEST(SwfRecords, OldProjectRecordsLoad)
{
    CCharacter bitmap;
    // Three nested parts, each opening with its schema number 1: the CChild part, the CTag part
    // with code 0x15, and the character part with id 7. The code, not a stored field, leads to the
    // placement kind checked below.
    LoadInto(bitmap, Hex("01 0000  01 1500  01 0700 AABBCCDD"));
    EXPECT_EQ(bitmap.GetCharacterId(), 7);
    EXPECT_EQ(bitmap.GetStoredPlacementKind(), PlacementKind::FromOwner);
    CRGBA color;
    // The CChild part at schema 2, the colour's own schema 1, then its four components in the
    // order red, green, blue, alpha.
    LoadInto(color, Hex("02 01 01020304"));
    EXPECT_EQ(color.GetColor(), CColor(1, 2, 3, 4));
}

TEST(SwfRecords, EachStoredCharacterSchemaReadsTheFieldsItHas)
{
    // The CChild and CTag parts, then the character's schema, id 7 and what that schema stores.
    struct StoredCharacter {
        const char* bytes;
        PlacementKind placement;
        Linkage linkage;
    };
    const Linkage none;
    // Schema 4 has no class string, so that field must come out empty, while schema 5 stores 0163,
    // the length 1 and "c", between the number 3 and the next flag.
    const Linkage withoutClass{true, "a", 3, "", true, "u", "n"};
    const Linkage whole{true, "a", 3, "c", true, "u", "n"};
    // The first two rows share schema 2 and differ in the tag code, 0x15 against 2, and so in the
    // placement kind: a record that stores no kind gets it from its code. From schema 3 on, a
    // 32-bit value follows the id.
    const StoredCharacter cases[] = {
        {"02 01 1500 02 0700", PlacementKind::FromOwner, none},
        {"02 01 0200 02 0700", PlacementKind::AtFirstUse, none},
        {"02 01 0200 03 0700 05000000", PlacementKind::AtFrame, none},
        {"02 01 0200 04 0700 01000000 01 0161 03000000 01 0175 016E", PlacementKind::BeforeScene, withoutClass},
        {"02 01 0200 05 0700 01000000 01 0161 03000000 0163 01 0175 016E", PlacementKind::BeforeScene, whole},
    };
    for (const StoredCharacter& stored : cases) {
        SCOPED_TRACE(stored.bytes);
        CCharacter character;
        // Starts from a linkage with every field filled, so a field missing from an older schema
        // has to be reset by the load and cannot keep its "old" value.
        character.SetLinkage({true, "old", 9, "old", true, "old", "old"});
        LoadInto(character, Hex(stored.bytes));
        EXPECT_EQ(character.GetCharacterId(), 7);
        EXPECT_EQ(character.GetStoredPlacementKind(), stored.placement);
        EXPECT_EQ(character.GetLinkage(), stored.linkage);
    }
    CCharacter newer;
    // Schema 6 is one above the newest known and is refused before its fields can be misread.
    EXPECT_THROW(LoadInto(newer, Hex("02 01 0200 06 0700 00000000")), CArchiveException);
}

TEST(SwfRecords, AnImportTagKeepsItsLastAsset)
{
    CImportAssetTag tag;
    // URL "u", then two assets: id 1 named "a" and id 2 named "b". One tag object holds a single
    // asset, so the later one replaces the earlier, and the rewritten tag states a count of 1.
    CSwfArchive archive(Hex("7500 0200 0100 6100 0200 6200"));
    ASSERT_TRUE(tag.ReadSwf(archive));
    EXPECT_EQ(WrittenBy(7, [&](CSwf& swf) { tag.WriteSwf(swf); }), Tag(ImportAssets, "7500 0100 0200 6200"));

    CImportAssetTag second;
    // The code selects the layout and must be set before reading. With ImportAssets2 two more
    // bytes, 01 00, stand between the URL and the count.
    second.SetCode(ImportAssets2);
    CSwfArchive three(Hex("7500 0100 0300 0100 6100 0200 6200 0900 6300"));
    ASSERT_TRUE(second.ReadSwf(three));
    EXPECT_EQ(second.GetCharacterId(), 9);
    EXPECT_EQ(second.GetLinkageImportName(), "c");
    EXPECT_EQ(WrittenBy(8, [&](CSwf& swf) { second.WriteSwf(swf); }), Tag(ImportAssets2, "7500 01 00 0100 0900 6300"));
    // The count promises two assets but the second id has one byte, so the read fails although the
    // first asset was complete.
    CSwfArchive cut(Hex("7500 0200 0100 6100 02"));
    EXPECT_FALSE(CImportAssetTag().ReadSwf(cut));
}

// The second frame starts from the display list of the first. RemoveObject2 takes away the earlier
// of the two placements at depth 1, flags 03 put character 7 in place of 5 at depth 2, and flags
// 05 move what is left at depth 1. The header states three frames, so with two shown the read
// fails while the frames stay available.
TEST(SwfTimeline, FramesHoldWholeDisplayLists)
{
    const QByteArray tags = Tag(PlaceObject2, "02 0200 0500") + Tag(PlaceObject2, "02 0100 0500") +
                            Tag(PlaceObject2, "02 0100 0600") + Tag(FrameLabel, "6100") +
                            Tag(DoInitAction, "0700 06 00") + Tag(ShowFrame) + Tag(RemoveObject2, "0100") +
                            Tag(PlaceObject2, "03 0200 0700") + Tag(PlaceObject2, "05 0100 10 14 00") + Tag(ShowFrame);
    CImportReport report;
    EXPECT_FALSE(ReadInto(report, Movie(tags, 3)));
    EXPECT_TRUE(report.GetReport().contains("actually read: 2 frames"));

    const auto& frames = report.GetTimeline().GetFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(DisplayList(*frames[0]), "5@1 6@1 5@2");
    // A label is kept among the frame's actions as a record of its own, its name followed by
    // further zero bytes, whereas the init actions are filed under the sprite id 7.
    EXPECT_EQ(frames[0]->GetActions(), (CActionRecords{{ActionCode::FrameLabel, Hex("6100 0000 00")}}));
    EXPECT_TRUE(frames[0]->GetInitActions().contains(7));
    EXPECT_EQ(DisplayList(*frames[1]), "6@1 7@2");
    // The matrix bytes 10 14 00 hold neither scale nor rotation, then a width of 8 bits, x = 10
    // and y = 0.
    EXPECT_EQ(frames[1]->GetPlacements()[0]->GetMatrix(), CMatrix3::Translation({10, 0}));
    // Placements carry over to the next frame, but labels and scripts belong to the frame they
    // were read in.
    EXPECT_TRUE(frames[1]->GetActions().isEmpty() && frames[1]->GetInitActions().empty());
}

// The second placement lacks its character word. Nothing after it is read, so the second ShowFrame
// goes uncounted, and the single end tag in the statistics stands for the failure, not for the End
// tag at the close of the list.
TEST(SwfTimeline, ATagThatCannotBeReadEndsTheTimelineAsAFailedEnd)
{
    const QByteArray tags =
        Tag(PlaceObject2, "02 0100 0500") + Tag(ShowFrame) + Tag(PlaceObject2, "02 0200") + Tag(ShowFrame) + Tag(End);
    CImportReport report;
    EXPECT_FALSE(ReadInto(report, Movie(tags, 2)));
    const CDefineSprite& timeline = report.GetTimeline();
    ASSERT_EQ(timeline.GetFrameCount(), 1);
    EXPECT_EQ(DisplayList(*timeline.GetFrames()[0]), "5@1");
    EXPECT_EQ(timeline.GetStatistics()[ImportCounter::EndTags].count, 1);
    EXPECT_EQ(timeline.GetStatistics()[ImportCounter::ShowFrames].count, 1);
}

// Freeing id 1 does not delete its sprite, since the first frame still shows it. When the id is
// defined again, the older sprite moves to 65535 and its placements follow, in the frame already
// finished as well as in the one being built.
TEST(SwfTimeline, AFreedIdCanBeDefinedAgain)
{
    const QByteArray sprite = Tag(DefineSprite, "0100 0000");
    const QByteArray tags = sprite + Tag(PlaceObject2, "02 0100 0100") + Tag(ShowFrame) + Tag(FreeCharacter, "0100") +
                            sprite + Tag(PlaceObject2, "02 0200 0100") + Tag(ShowFrame);
    CImportReport report;
    ASSERT_TRUE(ReadInto(report, Movie(tags, 2)));
    EXPECT_EQ(DisplayList(*report.GetTimeline().GetFrames()[0]), "65535@1");
    EXPECT_EQ(DisplayList(*report.GetTimeline().GetFrames()[1]), "65535@1 1@2");
    // Without an id to keep, the map gives the lowest free one. Id 1 is held by the new sprite, so
    // 2 is next; the moved sprite at 65535 does not push this search upwards.
    EXPECT_EQ(report.GetCharacterMap().Add(std::make_unique<CDefineSymbol>(), false, false), 2);
}

template <class T>
bool IsExactly(const CTag& tag)
{
    // The reference is polymorphic, so typeid gives the object's real class, and a derived class
    // does not pass for its base. A dynamic_cast would accept a CDefineButton2 as a CDefineButton.
    return typeid(tag) == typeid(T);
}

TEST(SwfRecords, EachCodeMakesItsOwnClassAndAnUnknownCodeIsSkipped)
{
    const std::pair<TagCode, bool (*)(const CTag&)> classes[] = {
        {End, &IsExactly<CTag>},
        {ShowFrame, &IsExactly<CTag>},
        {DefineShape, &IsExactly<CShapeCore>},
        {DefineShape2, &IsExactly<CShapeCore>},
        {DefineShape3, &IsExactly<CShapeCore>},
        {DefineShape4Draft, &IsExactly<CShapeCore>},
        {DefineShape4, &IsExactly<CShapeCore>},
        {FreeCharacter, &IsExactly<CFreeCharacter>},
        {PlaceObject, &IsExactly<CPlaceObject>},
        {RemoveObject, &IsExactly<CRemoveObject>},
        {DefineButton, &IsExactly<CDefineButton>},
        {JPEGTables, &IsExactly<CJPEGTables>},
        {SetBackgroundColor, &IsExactly<CSetBackgroundColor>},
        {DefineFont, &IsExactly<CDefineFont>},
        {DefineText, &IsExactly<CDefineText>},
        {DoAction, &IsExactly<CDoAction>},
        {DefineFontInfo, &IsExactly<CDefineFontInfo>},
        {DefineButtonCxform, &IsExactly<CDefineButtonCxform>},
        {PlaceObject2, &IsExactly<CPlaceObject2>},
        {RemoveObject2, &IsExactly<CRemoveObject2>},
        {DefineText2, &IsExactly<CDefineText2>},
        {DefineButton2, &IsExactly<CDefineButton2>},
        {DefineEditText, &IsExactly<CDefineEditText>},
        {DefineSprite, &IsExactly<CDefineSprite>},
        {FrameLabel, &IsExactly<CFrameLabel>},
        {DefineFont2, &IsExactly<CDefineFont2>},
        {DoInitAction, &IsExactly<CDoInitAction>},
        {DefineFontInfo2, &IsExactly<CDefineFontInfo2>},
        {TagCode(14), &IsExactly<CTag>},
    };
    for (const auto& [code, isItsClass] : classes) {
        // Asked for another character, the factory returns every tag unread, and only the class tells them apart.
        CSwfArchive archive(Tag(code, "0700 0000 00") + Tag(ShowFrame));
        // The body starts with id 7 and character 8 is asked for. The archive must still end up
        // behind the tag: 2 header bytes and 5 body bytes make 7, where the ShowFrame begins.
        const std::unique_ptr<CTag> tag = CTag::ReadTag(archive, nullptr, 8);
        ASSERT_TRUE(tag) << int(code);
        EXPECT_TRUE(isItsClass(*tag)) << int(code);
        EXPECT_EQ(tag->GetCode(), code);
        EXPECT_EQ(tag->GetBodyLength(), 5);
        EXPECT_EQ(tag->GetFileSize(), 7);
        EXPECT_EQ(archive.GetPosition(), 7);
    }

    // A tag that the program does not know is never read, even when every tag is wanted; a long header counts too.
    CSwfArchive sound(Hex("BF 03 05000000 0700 0000 00"));
    // The header word 0x03BF holds code 14 in its upper bits and 63 in the low six, which
    // announces a 32-bit length. The size is thus 2 + 4 + 5 = 11, and reading stops exactly there.
    const std::unique_ptr<CTag> unknown = CTag::ReadTag(sound, nullptr);
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(IsExactly<CTag>(*unknown));
    EXPECT_EQ(unknown->GetFileSize(), 11);
    EXPECT_EQ(sound.GetPosition(), 11);
}

// A character that records how the map renumbers the ones it refers to.
class Referrer : public CDefineSymbol {
public:
    bool RemapCharacterId(CharacterId oldId, CharacterId newId) override
    {
        remapped.emplace_back(oldId, newId);
        return true;
    }
    // Holds the calls in the order they came, repeats included, so the test can see who was told
    // and how often.
    std::vector<std::pair<int, int>> remapped;
};

class RecordingFill : public PendingFill {
public:
    // Gives a fixed 4 by 2 size without looking at the character, so the expected centre, (2, 1),
    // is known in advance.
    std::optional<QSize> ResolveBitmap(CCharacter&) override { return QSize(4, 2); }
    void PrependMatrix(const CMatrix3& matrix) override { prepended = matrix; }
    // Stays empty until the map hands over a matrix, and so doubles as the sign that the fill was
    // resolved.
    std::optional<CMatrix3> prepended;
};

// Ids are handed out from two ends: Add without a kept id takes the lowest free one, Renumber the
// highest free one. The steps build on one another, so a change to an early call shifts the ids
// expected later.
TEST(SwfCharacterMap, HandsOutFreeIdsAndRenumbersFromTheTop)
{
    CCharacterMap map;
    for (int id : {1, 2, 4}) {
        auto character = std::make_unique<CDefineSymbol>();
        character->SetCharacterId(id);
        EXPECT_EQ(map.Add(std::move(character), true, false), id);
    }
    // Ids 1, 2 and 4 are taken, so the gap at 3 is filled before anything above 4.
    EXPECT_EQ(map.Add(std::make_unique<CDefineSymbol>(), false, false), 3);
    // A kept id that is taken is answered with that id, and the first holder stays.
    CCharacter* first = map.Lookup(2);
    auto late = std::make_unique<CDefineSymbol>();
    late->SetCharacterId(2);
    EXPECT_EQ(map.Add(std::move(late), true, false), 2);
    EXPECT_EQ(map.Lookup(2), first);

    // Ids handed out go down from the top, and everyone who refers to the old id hears of it.
    auto owned = std::make_unique<Referrer>();
    Referrer& referrer = *owned;
    map.Add(std::move(owned), false, false);
    // The referrer is told twice, once as a member of the map and once as the argument, hence the
    // doubled pair in the list checked below. The argument serves a referrer that is not in the
    // map yet.
    EXPECT_EQ(map.Renumber(1, &referrer), 65535);
    EXPECT_EQ(map.Renumber(2, nullptr), 65534);
    EXPECT_EQ(map.Lookup(65534), first);
    EXPECT_EQ(first->GetCharacterId(), 65534);
    EXPECT_FALSE(map.Lookup(1));
    // An id that nobody holds comes back unchanged. The call also uses up no id from the top, and
    // it tells nobody.
    EXPECT_EQ(map.Renumber(9, nullptr), 9);
    EXPECT_EQ(referrer.remapped, (std::vector<std::pair<int, int>>{{1, 65535}, {1, 65535}, {2, 65534}}));

    // The file defining an id that was handed out moves its holder on, past an id a fill waits for.
    RecordingFill waiting;
    // No character has this id yet. The waiting fill alone reserves it, and the map has to keep
    // from handing it out.
    map.AddPendingFill(65533, waiting);
    CCharacter* moved = map.Lookup(65535);
    auto font = std::make_unique<CDefineSymbol>();
    CCharacter* fontPointer = font.get();
    map.SetFont(65535, std::move(font));
    EXPECT_EQ(map.Lookup(65535), fontPointer);
    // With 65535 taken by the font, 65534 by the former id 2 and 65533 awaited by the fill, the
    // old holder of 65535 lands on 65532. The next renumbering then gives 65531.
    EXPECT_EQ(map.Lookup(65532), moved);
    EXPECT_EQ(map.Renumber(3, nullptr), 65531);

    // The fill waits until its bitmap comes, and then maps the bitmap's pixels about its centre.
    map.ResolveBitmapFills();
    EXPECT_FALSE(waiting.prepended);
    auto bitmap = std::make_unique<CDefineSymbol>();
    bitmap->SetCharacterId(65533);
    // Adding the awaited bitmap resolves the fill at once, with no further call to
    // ResolveBitmapFills.
    map.Add(std::move(bitmap), true, true);
    ASSERT_TRUE(waiting.prepended);
    // Twenty twips make a pixel, so the scale is 1 / 20, and the offset (2, 1) is half of the 4 by
    // 2 size.
    EXPECT_EQ(*waiting.prepended, CMatrix3(1 / 20.0, 0, 0, 1 / 20.0, 2, 1));
}

TEST(SwfCharacterMap, AFontDescriptionReplacesItsFontUnderItsId)
{
    CCharacterMap map;
    auto outlines = std::make_unique<CDefineFont>();
    outlines->SetCharacterId(10);
    map.Add(std::move(outlines), true, false);
    auto text = std::make_unique<Referrer>();
    text->SetCharacterId(11);
    Referrer& user = *text;
    map.Add(std::move(text), true, false);

    // The font was moved to an id of the top range, and the file describes the font that it finds there.
    ASSERT_EQ(map.Renumber(10, nullptr), 65535);
    // Forgets the move from 10 to 65535, so that the later check sees just what ApplyFontInfo
    // causes.
    user.remapped.clear();
    const auto info = ReadTag(Tag(DefineFontInfo, "FFFF 01 41 0A 61 62"));
    // The outline font gives way to a CDefineFont2 under the same id. Those who refer to it need
    // no renumbering, the map still has two characters, and no id is used up, as the next Renumber
    // shows with 65534.
    ASSERT_TRUE(map.ApplyFontInfo(static_cast<const CDefineFontInfo&>(*info)));
    EXPECT_TRUE(IsExactly<CDefineFont2>(*map.Lookup(65535)));
    EXPECT_EQ(map.GetCharacters().size(), 2u);
    EXPECT_TRUE(user.remapped.empty());
    EXPECT_EQ(map.Renumber(11, nullptr), 65534);

    EXPECT_FALSE(
        map.ApplyFontInfo(static_cast<const CDefineFontInfo&>(*ReadTag(Tag(DefineFontInfo, "0900 01 41 0A 61")))));
}

TEST(SwfTimeline, OnlyTheWantedCharacterIsRead)
{
    CImportReport report;
    // The sprite's body holds one frame and the ShowFrame tag 4000 without an end tag. The font in
    // front of it is passed over because just character 2 is wanted.
    ReadInto(report, Movie(SquareFont() + Tag(DefineSprite, "0200 0100 4000") + Tag(ShowFrame)), 2);
    EXPECT_FALSE(report.GetCharacterMap().Lookup(1));
    EXPECT_EQ(report.GetCharacterMap().Lookup<CDefineSprite>(2)->GetFrameCount(), 1);
}

TEST(SwfTimeline, DeepNestingIsRefused)
{
    QByteArray sprite;
    for (int depth = 1; depth <= 2000; ++depth) {
        // Each turn wraps the previous result in another sprite, working from the inside out. Ten
        // levels must still be read; two thousand must give null, because reading them one within
        // the other would use up stack with every level.
        sprite = Tag(DefineSprite, Hex("0100 0000") + sprite);
        if (depth == 10)
            EXPECT_TRUE(ReadTag(sprite));
    }
    EXPECT_FALSE(ReadTag(sprite));
}

TEST(SwfText, IsRebuiltFromGlyphs)
{
    CImportReport report;
    ReadInto(report, Movie(SquareFont() + Tag(DefineFontInfo, "0100 01 41 01 6100 2D4E")));
    const auto textOf = [&](std::initializer_list<GlyphRun> runs) {
        auto text = std::make_unique<CDefineText>();
        // Glyphs carry a font id and no font. The map holding font 1 becomes the parent so that
        // the text can find the font's codes and outlines.
        text->SetParent(&report.GetCharacterMap());
        for (const GlyphRun& run : runs)
            text->AddRecord(run);
        return text;
    };
    using enum CTextCore::Alignment;
    // The cases differ in which edge lines up. Starts at 0 with varying ends are Left, last glyphs
    // all at 900 with varying starts are Right, and lines that shrink from both sides are Center.
    // A single line gives no edge to compare and counts as Justified.
    EXPECT_EQ(textOf({Line(0, {0, 100})})->GetAlignment(), Justified);
    EXPECT_EQ(textOf({Line(0, {0, 900}), Line(1, {0, 500}), Line(2, {0, 100}), Line(3, {0})})->GetAlignment(), Left);
    EXPECT_EQ(textOf({Line(0, {0, 900}), Line(1, {200, 700}), Line(2, {400})})->GetAlignment(), Center);
    EXPECT_EQ(textOf({Line(0, {0, 900}), Line(1, {400, 900}), Line(2, {900})})->GetAlignment(), Right);
    // The second glyph stands to the left of the first, and falling positions are what marks the
    // flow.
    EXPECT_EQ(textOf({Line(0, {100, 0})})->GetTextFlow(), CTextCore::Flow::RightToLeft);

    GlyphRun unknownGlyph = Line(300, {5000});
    // The font has two glyphs, so index 99 has neither a code nor an outline. The far position
    // 5000 would show in the text's bounds if this glyph were counted.
    unknownGlyph.glyphs[0].index = 99;
    const auto text = textOf({Line(0, {40, 140}), Line(0, {240}), Line(300, {40}), unknownGlyph});
    // Runs at the same y join without a break, giving "a", the second glyph's character and "a"
    // again. The run at y 300 starts a new line, and the unknown glyph adds nothing.
    EXPECT_EQ(text->GetText(), QStringLiteral("a中a\r\na"));
    const CTextRecord& first = *text->GetRecords()[0];
    EXPECT_EQ(first.GetGlyphBounds(0), CDoubleRect(40, -99, 140, 0));
    EXPECT_TRUE(text->GetRecords()[3]->GetGlyphBounds(0).IsNull());
    // The first run has two glyphs, so index 2 is one past its end and gets an empty rectangle.
    EXPECT_TRUE(first.GetGlyphBounds(2).IsNull());
    // A half is added and the sum cut towards zero: above the baseline -100 becomes -99 at 200 twips, and
    // at 201 twips -100.5 becomes -100 and 100.5 becomes 101.
    GlyphRun taller = Line(0, {0});
    taller.height = 201;
    EXPECT_EQ(textOf({taller})->GetRecords()[0]->GetGlyphBounds(0), CDoubleRect(0, -100, 101, 0));
    // The right edge is the glyph at 240 plus its width of 100, and the bottom is the baseline at
    // 300. The unknown glyph at 5000 does not stretch the box.
    EXPECT_EQ(text->GetBounds(), CDoubleRect(40, -99, 340, 300));
    EXPECT_TRUE(ReadTag(WrittenBy(5, [&](CSwf& swf) { text->WriteSwf(swf); }))->IsEqual(*text));
}

TEST(SwfText, RunsCarryTheirStyleAndPenOnAndACountOfNoGlyphsEndsTheText)
{
    // Font 1, x 10, height 20; glyphs 0 and 1 advancing 30 and 5; then a run without a style of its own.
    const QByteArray head = Hex("0100 00 00 01 08 89 0100 0A00 1400 02 0F 41 40");
    const struct {
        QByteArray body;
        std::vector<QList<GlyphEntry>> runs;
    } cases[] = {
        {head + Hex("80 01 0000 00"), {{{0, 10}, {1, 40}}, {{0, 45}}}},
        {head + Hex("88 0200 1400 00 FFFF"), {{{0, 10}, {1, 40}}}},
    };
    for (const auto& test : cases) {
        CDefineText text;
        CSwfArchive archive(test.body);
        ASSERT_TRUE(text.ReadSwf(archive)) << test.body.toHex().constData();
        ASSERT_EQ(text.GetRecords().size(), test.runs.size());
        for (size_t i = 0; i < test.runs.size(); ++i) {
            EXPECT_EQ(text.GetRecords()[i]->glyphs, test.runs[i]);
            EXPECT_EQ(text.GetRecords()[i]->fontId, 1);
            EXPECT_EQ(text.GetRecords()[i]->height, 20);
        }
    }
}

// The written form holds at most 127 glyphs per run, so 200 come back as 127 and 73. The positions
// must survive the split: the second run starts at x 1270, as it did within the single run.
TEST(SwfText, LongRunsAreSplit)
{
    GlyphRun run = Line(0, {});
    for (int i = 0; i < 200; ++i)
        run.glyphs.append({1, i * 10});
    CDefineText text;
    text.AddRecord(run);
    const auto tag = ReadTag(WrittenBy(5, [&](CSwf& swf) { text.WriteSwf(swf); }));
    const auto& records = dynamic_cast<CTextCore&>(*tag).GetRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->glyphs.size(), 127);
    EXPECT_EQ(records[0]->glyphs + records[1]->glyphs, run.glyphs);
}

TEST(ImportReport, TellsWhatCannotBeImported)
{
    // The clip depth of 2 makes this placement a mask. Its one clip event holds Stop, which is
    // counted as read, and action 26, which is counted as unable to be imported. The body is 22
    // bytes, so the sprite body measures 4 + 2 + 22 + 2 = 30, as the report states.
    const QByteArray inner =
        Tag(PlaceObject2, "C2 0100 0500 0200 0000 0100 0100 03000000 07 26 00 0000") + Tag(ShowFrame);
    const QByteArray plain = Movie(Tag(DefineSprite, Hex("0100 0100") + inner) + Tag(DefineSound, "0000") +
                                   Tag(DoAction, "07 06 00") + Tag(ShowFrame));
    // Compression starts after the first eight bytes. They stay plain apart from the first letter,
    // and their length field goes on stating the uncompressed size.
    const QByteArray compressed = 'C' + plain.sliced(1, 7) + ZlibCompress(plain.sliced(8));
    for (const QByteArray& file : {plain, compressed}) {
        CImportReport report;
        EXPECT_TRUE(ReadInto(report, file));
        // The first three lines are skipped because they include the file size, which differs
        // between the plain and the compressed file. Carriage returns are removed to match the
        // line ends of the raw literal.
        EXPECT_EQ(report.GetReport().section("\r\n", 3).remove(u'\r').toStdString(), R"(Frame size: 550 x 400 pixels
Frame rate: 12.00 frames/sec
Total number of frames: 1 frames

- Entire Movie ----Tags---------------

The following were read:
+       Header:               21 bytes
+  Movie Clips:      1        30 bytes
+    PlaceTags:      1        22 bytes
+   ShowFrames:      2         0 bytes
+   FrameEvent:      1         0 bytes
+  FrameAction:      2         0 bytes
+    ClipEvent:      1         0 bytes
+   ClipAction:      1         0 bytes

The following were unable to be imported:
+       Sounds:      1         2 bytes
+   ClipAction:      1         0 bytes
+        Masks:      1         0 bytes
)");
        // The mask leads to a warning for the user, yet the read above still counts as a success.
        EXPECT_TRUE(Recorded().LastText().startsWith("Warning: Some masks"));
    }
}

TEST(ImportReport, ASizeLineSetsItsNameInTwelveColumns)
{
    // The twelve columns come after the plus sign and a space. A shorter name is padded on the
    // left; "ButtonScripts" has thirteen letters and loses its last.
    EXPECT_EQ(FormatImportSizeLine("Shapes", 3, 120), "+       Shapes:      3       120 bytes\r\n");
    EXPECT_EQ(FormatImportSizeLine("ButtonScripts", 1, 0), "+ ButtonScript:      1         0 bytes\r\n");
}

TEST(ImportReport, NamesWhereTheHeaderEnds)
{
    // The header is 21 bytes long: 8 for signature, version and length, 9 for the frame size, and
    // 2 each for rate and count. The cuts at 6, 12, 18 and 20 bytes each fall inside one of these
    // fields, and the report must end at the name of that field.
    const QByteArray file = Movie(Tag(ShowFrame));
    const std::pair<QByteArray, const char*> cases[] = {
        {"GIF89a", "It is not a SWF file\r\n"},  {file.first(6), "the file length\r\n"},
        {file.first(12), "the frame size\r\n"},  {file.first(18), "the frame rate\r\n"},
        {file.first(20), "the frame count\r\n"}, {"CWS" + Hex("06 FFFFFFFF"), "(8 bytes filesize)\r\n"},
    };
    for (const auto& [bytes, ending] : cases) {
        CImportReport report;
        EXPECT_FALSE(ReadInto(report, bytes));
        EXPECT_TRUE(report.GetReport().endsWith(ending)) << ending;
    }
    // A header that cannot be read is told of in the report alone, without a message to the user.
    EXPECT_TRUE(Recorded().messages.empty());
}

// A timeline that ends before the header's frame count is told of and fails. A compressed file reports the length
// that its header states, though its rest inflates to less. Shapes alone leave nothing that cannot be imported.
TEST(ImportReport, TellsOfFramesThatAreMissing)
{
    const QByteArray plain = Movie(Tag(DefineShape, "0100 00 00 00 00 00") + Tag(ShowFrame), 2);
    QByteArray compressed = 'C' + plain.sliced(1, 7) + ZlibCompress(plain.sliced(8));
    // The stated length is 100 bytes more than the data inflates to, so the report can only get
    // its figure from the header.
    const quint32 stated = quint32(plain.size()) + 100;
    // The length field takes bytes 4 to 7 and is written little-endian whatever the machine.
    // Asking for data() on a non-const array first gives it a buffer of its own.
    qToLittleEndian<quint32>(stated, compressed.data() + 4);
    for (const QByteArray& file : {plain, compressed}) {
        CImportReport report;
        EXPECT_FALSE(ReadInto(report, file));
        const QString text = report.GetReport();
        EXPECT_TRUE(
            text.contains("Total number of frames: 2 frames\r\n\r\nNumber of frames actually read: 1 frames\r\n"))
            << qPrintable(text);
        EXPECT_TRUE(text.contains("+       Shapes:      1"));
        EXPECT_FALSE(text.contains("unable"));
    }
    CImportReport report;
    ReadInto(report, compressed);
    EXPECT_TRUE(report.GetReport().contains(
        QString("File length: %1 bytes (%2 bytes filesize)\r\n").arg(stated).arg(compressed.size())));
    EXPECT_TRUE(Recorded().messages.empty());
}

TEST(ImportReport, ReadsAFileMadeByFfmpeg)
{
    // Runs the ffmpeg program, so the test fails on a machine where it cannot be started. The
    // movie has five frames of 64 by 48 pixels at ten frames a second, and its video tags number
    // one more than its frames.
    const QString path = TestPath("video.swf");
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-nostdin", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=10",
                                           "-frames:v", "5", "-f", "swf", path}),
              0);
    CImportReport report;
    EXPECT_TRUE(report.ReadSwfFile(path));
    for (const char* line : {"Frame size: 64 x 48 pixels", "Frame rate: 10.00", "ShowFrames:      5", "Videos:      6"})
        EXPECT_TRUE(report.GetReport().contains(line)) << report.GetReport().toStdString();
}

TEST(SwfArchive, FindsTheMovieBehindAWindowsProgram)
{
    // A minimal program file. Offset 60 holds 0x40, the place of the PE header, which names one
    // section. The section entry at 312 gives a raw size of 0x80 and a raw position of 0x180, so
    // the program ends at 128 + 384 = 512.
    QByteArray program(512, 0);
    program.replace(0, 2, "MZ");
    program.replace(60, 12, Hex("40000000 50450000 4C01 0100"));
    program.replace(88, 2, Hex("0B01"));
    program.replace(328, 8, Hex("80000000 80010000"));
    // A false signature inside the section. It states version 9 and the real movie version 5, so
    // the version check tells which of the two was found.
    program.replace(400, 4, "FWS\x09");
    CSwfArchive archive(program + Movie({}));
    EXPECT_NE(archive.FindSignature(), 0u);
    EXPECT_EQ(archive.GetVersion(), 5);
    // One more byte puts the movie at 513 instead of 512. The signature is expected exactly where
    // the last section ends and is not searched for beyond that; zero means not found.
    EXPECT_EQ(CSwfArchive(program + 'x' + Movie({})).FindSignature(), 0u);
}

// Null when the tag cannot be read: releasing an empty pointer gives null, and the cast passes it
// on.
std::unique_ptr<CFontCore> ReadFont(TagCode code, const QByteArray& body, int version = 5)
{
    auto tag = ReadTag(Tag(code, body), nullptr, version);
    return std::unique_ptr<CFontCore>(dynamic_cast<CFontCore*>(tag.release()));
}

TEST(SwfRecords, AGlyphFontCountsItsOffsetsFromTheirTableAndReadsItsGlyphsInTurn)
{
    CDefineFont font;
    font.SetCharacterId(1);
    // A font without glyphs is written as its id alone, with no offset table.
    EXPECT_EQ(WrittenBy(5, [&](CSwf& swf) { font.WriteSwf(swf); }), Tag(DefineFont, "0100"));
    // The number of glyphs is half the first offset, since an entry takes two bytes. Offsets 0 and
    // 1 both come to zero glyphs, and so does a body without a table.
    for (const char* body : {"0100", "0100 0000", "0100 0100"}) {
        const auto read = ReadFont(DefineFont, Hex(body));
        ASSERT_TRUE(read) << body;
        EXPECT_EQ(read->GetGlyphCount(), 0) << body;
    }

    QList<int> lengths;
    // One, two and three squares give the glyphs different lengths, so offsets that were mixed up
    // would not match by chance.
    for (int squares = 1; squares <= 3; ++squares) {
        auto glyph = std::make_unique<CShapeRecords>();
        for (int i = 0; i < squares; ++i)
            glyph->AddRectangle({i * 300, -200, i * 300 + 200, 0}, {.fill0 = 1});
        // The length has to be measured here, because the glyph is handed to the font on the next
        // line.
        lengths << WrittenBy(5, [&](CSwf& swf) { glyph->WriteGlyph(swf, true); }).size();
        font.AddGlyph(std::move(glyph));
    }
    const QByteArray written = WrittenBy(5, [&](CSwf& swf) { font.WriteSwf(swf); });
    QByteArray body = TagView::At(written)->body.toByteArray();
    // The table starts behind the two-byte id, and its entries are little-endian words. For three
    // glyphs it takes 6 bytes, which is why the first offset is 6.
    const auto offset = [&](int glyph) { return quint8(body[2 + 2 * glyph]) | quint8(body[3 + 2 * glyph]) << 8; };
    EXPECT_EQ(QList<int>({offset(0), offset(1), offset(2)}),
              QList<int>({6, 6 + lengths[0], 6 + lengths[0] + lengths[1]}));
    EXPECT_EQ(body.size(), 2 + 6 + lengths[0] + lengths[1] + lengths[2]);

    // Only the first offset counts: it gives the size of the table.
    body.replace(4, 4, Hex("FFFF 0000"));
    const auto read = ReadFont(DefineFont, body);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsEqual(font));
    EXPECT_FALSE(ReadFont(DefineFont, body.left(body.size() - 1)));
}

TEST(SwfRecords, FontsStoredBeforeSmallTextLoadWithoutIt)
{
    // Name "A", small text, the code "a"; the first version stored no small-text byte at the end.
    const auto info = ReadTag(Tag(DefineFontInfo, "0100 01 41 20 61"));
    ASSERT_TRUE(info);
    CDefineFont2 font;
    font.SetFontInfo(static_cast<const CDefineFontInfo&>(*info).GetFontInfo());
    CTag plainTag;
    CFontCore plainFont;
    // Turns bytes of the second version into the first by lowering the version number and taking
    // off the trailing small-text byte. The number stands right after the base class part, so its
    // index is the stored size of a bare base object.
    const auto asFirstVersion = [](QByteArray bytes, qsizetype versionAt) {
        EXPECT_EQ(bytes[versionAt], 2);
        bytes[versionAt] = 1;
        bytes.chop(1);
        return bytes;
    };

    CDefineFontInfo readInfo;
    LoadInto(readInfo, asFirstVersion(Stored(*info), Stored(plainTag).size()));
    CDefineFont2 readFont;
    LoadInto(readFont, asFirstVersion(Stored(font), Stored(plainFont).size()));
    for (const CFontInfo* read : {&readInfo.GetFontInfo(), readFont.GetFontInfo()}) {
        // The source description has small text switched on by flag 20. False here shows that the
        // value was missing from the stored form and was not simply carried along.
        EXPECT_FALSE(read->smallText);
        EXPECT_EQ(read->name, "A");
        EXPECT_EQ(read->codes, QList<char16_t>{u'a'});
    }
}

TEST(SwfRecords, AStoredFontOfANewerProgramStopsTheLoadAndIsNamed)
{
    CDefineFont font;
    font.SetCharacterId(3);
    font.AddGlyph(std::make_unique<CShapeRecords>());
    QByteArray bytes = Stored(font);
    CFontCore plain;
    // In a font without glyphs the version byte and the count are the last three bytes. The index
    // also holds for the font with one glyph, as glyphs are stored after the count.
    const qsizetype versionAt = Stored(plain).size() - 3; // then the 16-bit count of glyphs
    ASSERT_EQ(bytes[versionAt], 1);
    bytes[versionAt] = 2;

    // Clears whatever path an earlier failed load left behind, so that the name checked at the end
    // comes from this load.
    CLoadFailObjs::TakeFailedPath();
    CDefineFont read;
    CArchive ar(bytes);
    EXPECT_THROW(read.Serialize(ar), CArchiveException);
    EXPECT_EQ(CLoadFailObjs::TakeFailedPath(), "CDefineFont");
}

TEST(SwfRecords, FontDescriptionsWriteWideCodesAndEncodingsByVersion)
{
    // Name "A", bold and Shift-JIS, codes "ab".
    const auto info = ReadTag(Tag(DefineFontInfo, "0100 01 41 12 61 62"));
    ASSERT_TRUE(info);
    EXPECT_EQ(WrittenBy(5, [&](CSwf& swf) { info->WriteSwf(swf); }), Tag(DefineFontInfo, "0100 01 41 12 61 62"));
    // From version 6 on the codes are written as words: flags 12 become 03, bold plus wide codes,
    // and the Shift-JIS bit is gone from the tag although the record still holds the encoding.
    EXPECT_EQ(WrittenBy(6, [&](CSwf& swf) { info->WriteSwf(swf); }), Tag(DefineFontInfo, "0100 01 41 03 6100 6200"));
    EXPECT_EQ(static_cast<const CDefineFontInfo&>(*info).GetFontInfo().encoding, CFontInfo::Encoding::ShiftJis);

    CDefineFont2 font;
    font.SetCharacterId(1);
    CFontInfo description = static_cast<const CDefineFontInfo&>(*info).GetFontInfo();
    // The font has no glyphs, so the description goes in without codes too.
    description.codes.clear();
    font.SetFontInfo(description);
    const auto flagsIn = [&](int version) {
        const QByteArray written = WrittenBy(version, [&](CSwf& swf) { font.WriteSwf(swf); });
        // Byte 2 holds the flags, behind the two-byte id.
        return quint8(TagView::At(written)->body[2]);
    };
    // Bold, wide offsets, and Shift-JIS below 6 or wide codes from 6 on.
    EXPECT_EQ(flagsIn(5), 0x01 | 0x08 | 0x40);
    EXPECT_EQ(flagsIn(6), 0x01 | 0x08 | 0x04);

    // Every field counts, and the name with its letter case.
    EXPECT_TRUE(CFontInfo(description).IsEqual(description));
    // One change for each field, applied to a fresh copy. A field newly added to CFontInfo needs
    // its own entry here; the index printed on failure tells which comparison is missing.
    const std::function<void(CFontInfo&)> changes[] = {
        [](CFontInfo& other) { other.name = "a"; },
        [](CFontInfo& other) { other.bold = false; },
        [](CFontInfo& other) { other.italic = true; },
        [](CFontInfo& other) { other.smallText = true; },
        [](CFontInfo& other) { other.encoding = CFontInfo::Encoding::Ansi; },
        [](CFontInfo& other) { other.language = 1; },
        [](CFontInfo& other) { other.codes = {u'a'}; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        CFontInfo changed = description;
        changes[i](changed);
        EXPECT_FALSE(changed.IsEqual(description)) << i;
    }
}

TEST(SwfRecords, AReadFontKeepsItsAdvancesButNeitherItsBoundsNorItsKerning)
{
    // One empty glyph with the code "a"; flags bold, wide offsets and ANSI, with or without layout.
    const auto body = [](const char* flags, const char* rest = "") {
        // Offsets count from the start of their table. One glyph offset and the code offset take 4
        // bytes each, so the glyph begins at 8, and as it is 2 bytes long the codes begin at 10.
        // Flags 99 and 19 differ in the layout bit, 80.
        return Hex(("0100 " + QByteArray(flags) + " 00 01 41 0100 08000000 0A000000 1100 61" + rest).constData());
    };
    const auto withLayout = ReadFont(DefineFont2, body("99", "0100 0200 0300 0400 00 0100 616205 00"));
    ASSERT_TRUE(withLayout);
    const FontLayout& layout = static_cast<const CDefineFont2&>(*withLayout).GetLayout();
    EXPECT_EQ(layout.ascent, 1);
    EXPECT_EQ(layout.leading, 3);
    EXPECT_EQ(layout.advances, QList<std::int16_t>{4});
    // The tag does hold a box for the glyph and one kerning pair, "a" and "b" with 5. Both are
    // read past, and the record stays without them.
    EXPECT_TRUE(layout.bounds.isEmpty() && layout.kerning.isEmpty());

    const auto plain = ReadFont(DefineFont2, body("19"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(static_cast<const CDefineFont2&>(*plain).GetLayout(), FontLayout());
    EXPECT_EQ(plain->GetFontInfo()->codes, QList<char16_t>{u'a'});
    // The layout breaks off after ascent, descent and leading, before the advance of its one
    // glyph.
    EXPECT_FALSE(ReadFont(DefineFont2, body("99", "0100 0200 0300")));

    // Eight-bit codes below version 6 while every code fits, sixteen-bit ones from 6 on.
    const auto codesOf = [&](int version) {
        const QByteArray written = WrittenBy(version, [&](CSwf& swf) { plain->WriteSwf(swf); });
        // The codes start at 18: id 2, flags 1, language 1, name length 1, name 1, glyph count 2,
        // two offsets 8 and the glyph 2.
        return TagView::At(written)->body.toByteArray().mid(18).toHex();
    };
    EXPECT_EQ(codesOf(5), "61");
    EXPECT_EQ(codesOf(6), "6100");
}

TEST(SwfRecords, AFontDescriptionWithoutANameReadsItsCodesStraightAfterTheFlags)
{
    const auto info = ReadTag(Tag(DefineFontInfo, "0100 00 00 61 62"));
    ASSERT_TRUE(info);
    EXPECT_EQ(static_cast<const CDefineFontInfo&>(*info).GetFontInfo().name, "");
    EXPECT_EQ(static_cast<const CDefineFontInfo&>(*info).GetFontInfo().codes, (QList<char16_t>{u'a', u'b'}));
    // Wide codes fill whole words.
    EXPECT_FALSE(ReadTag(Tag(DefineFontInfo, "0100 00 01 6100 62")));
}

TEST(SwfRecords, FreedCharactersDifferByTheirCode)
{
    const auto freed = ReadTag(Tag(FreeCharacter, "0500"));
    ASSERT_TRUE(freed);
    EXPECT_EQ(static_cast<const CFreeCharacter&>(*freed).GetCharacterId(), 5);
    const auto other = freed->Clone(nullptr);
    // Both records keep id 5, so the changed code is all that sets them apart.
    static_cast<CTag&>(*other).SetCode(DefineFont);
    EXPECT_FALSE(other->IsEqual(*freed));
    EXPECT_FALSE(ReadTag(Tag(FreeCharacter, "05")));
}

// The bits, most significant first, as bytes whose last one is padded with zeros; spaces are for reading.
QByteArray Bits(std::string_view bits)
{
    QByteArray bytes;
    int count = 0;
    for (const char bit : bits) {
        if (bit == ' ')
            continue;
        // Counts just the bits, since spaces are skipped before the counter moves. A new zero byte
        // is opened at every eighth bit, which also pads the last one.
        if (count % 8 == 0)
            bytes.append('\0');
        // The shift binds tighter than the or, so bit 0 of a byte becomes 0x80 and bit 7 becomes
        // 0x01. "101" gives 0xA0.
        if (bit == '1')
            bytes.back() = char(bytes.back() | 0x80 >> count % 8);
        ++count;
    }
    return bytes;
}

TEST(SwfRecords, AColourHasAnAlphaOnlyInTheTagsThatStoreOne)
{
    const std::pair<TagCode, bool> cases[] = {
        {DefineShape, false}, {DefineShape2, false},  {DefineShape3, true}, {DefineText, false},
        {DefineText2, true},  {DefineEditText, true}, {DefineShape4, true}, {PlaceObject2, false},
    };
    for (const auto& [code, hasAlpha] : cases) {
        SCOPED_TRACE(int(code));
        CTag tag(code);
        // The colour looks to its parent tag's code to decide between three bytes and four, both
        // when reading and when writing.
        CRGBA color({}, &tag);
        CSwfArchive archive(Hex("01020304"));
        ASSERT_TRUE(color.ReadSwf(archive));
        // A colour read without an alpha is fully opaque, 255.
        EXPECT_EQ(color.GetColor(), CColor(1, 2, 3, hasAlpha ? 4 : 255));
        EXPECT_EQ(archive.GetPosition(), hasAlpha ? 4 : 3);
        EXPECT_EQ(WrittenBy(5, [&](CSwf& swf) { color.WriteSwf(swf); }), Hex("01020304").first(hasAlpha ? 4 : 3));
        CSwfArchive cut(Hex("01020304").first(hasAlpha ? 3 : 2));
        EXPECT_FALSE(color.ReadSwf(cut));
    }

    // Outside a tag there is no telling which form is meant.
    CRGBA loose;
    CSwfArchive archive(Hex("01020304"));
    EXPECT_FALSE(loose.ReadSwf(archive));
    // The refusal comes before a byte is taken, so the archive does not move.
    EXPECT_EQ(archive.GetPosition(), 0);
    EXPECT_TRUE(WrittenBy(5, [&](CSwf& swf) { loose.WriteSwf(swf); }).isEmpty());
}

TEST(SwfRecords, AColourTransformWritesTheTermsItHasInTheFewestBits)
{
    CTag placeObject(PlaceObject);
    CPlaceObject2 placeObject2;
    CDefineButton2 button2;
    CDefineButton button;
    const CXform identity;
    const CXform halfAlpha{{256, 256, 256, 128}, {}};
    const struct {
        CChild* parent;
        CXform terms;
        const char* bits;
    } cases[] = {
        {&placeObject, identity, "0 0 0000"},
        {&placeObject2, identity, "0 0 0000"},
        // The alpha multiplier alone still asks for the others, though it is not written itself.
        {&placeObject, halfAlpha, "0 1 1010 0100000000 0100000000 0100000000"},
        {&placeObject2, halfAlpha, "0 1 1010 0100000000 0100000000 0100000000 0010000000"},
        {&button2, {{256, 256, 256, 256}, {0, 0, 0, 5}}, "1 0 0100 0000 0000 0000 0101"},
        {&button, {{256, 256, 256, 256}, {0, 0, 0, 5}}, "1 0 0000"},
        // The widest term that fits is 15 bits, and a value is clamped to it.
        {&placeObject,
         {{32767, 256, 256, 256}, {-1, 0, 0, 0}},
         "1 1 1111 011111111111111 000000100000000 000000100000000 111111111111111 000000000000000 000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        CCXform transform(c.parent);
        transform.AssignTerms(c.terms);
        EXPECT_EQ(WrittenBy(5, [&](CSwf& swf) { transform.WriteSwf(swf); }), Bits(c.bits));
    }

    CCXform placed(&placeObject2), pressed(&button);
    placed.AssignTerms(halfAlpha);
    pressed.AssignTerms(halfAlpha);
    // Compares the terms and not the tags they belong to, although the two parents would write
    // them differently.
    EXPECT_TRUE(placed.IsEqual(pressed));
    pressed.AssignTerms(identity);
    EXPECT_FALSE(placed.IsEqual(pressed));
}

// The placement read from the tag; it must be one.
std::unique_ptr<CPlaceObject> PlacementOf(const QByteArray& tag, int version = 5)
{
    std::unique_ptr<CTag> read = ReadTag(tag, nullptr, version);
    // The type is checked while the pointer still owns the tag, so the exception frees it.
    // Ownership moves to the new pointer once the cast is known to hold.
    if (!dynamic_cast<CPlaceObject*>(read.get()))
        throw std::runtime_error("not a placement: " + tag.toHex().toStdString());
    return std::unique_ptr<CPlaceObject>(static_cast<CPlaceObject*>(read.release()));
}

TEST(SwfRecords, APlacementReadsTheEventsAndTransformItHas)
{
    // The colour transform is an optional tail of PlaceObject: a body that ends after the matrix
    // gives the identity.
    EXPECT_TRUE(PlacementOf(Tag(PlaceObject, "0500 0100 00"))->GetColorTransform().IsIdentity());
    EXPECT_EQ(PlacementOf(Tag(PlaceObject, "0500 0100 00 90 14 00"))->GetColorTransform().add,
              (CXform::Terms{0, 5, 0, 0}));

    // Both bodies hold one record with a Stop. The event masks and the closing zero take 16 bits
    // at version 5 and 32 bits at version 6, while the record length takes 32 bits in both.
    const std::tuple<const char*, int, ClipActionRecord> clips[] = {
        {"80 0100 0000 0100 0100 01000000 07 0000", 5, {kClipEventLoad, 0, {{ActionCode::Stop, {}}}}},
        {"80 0100 0000 40000000 40000000 01000000 07 00000000", 6, {kClipEventKeyDown, 0, {{ActionCode::Stop, {}}}}},
    };
    for (const auto& [body, version, expected] : clips)
        EXPECT_EQ(PlacementOf(Tag(PlaceObject2, body), version)->GetClipActions(), QList{expected}) << body;
}

TEST(SwfRecords, APlacementWritesTheFieldsItHasAndIsComparedWithoutItsFrame)
{
    CPlaceObject2 move;
    move.SetMove(true);
    move.SetDepth(3);
    EXPECT_EQ(WrittenBy(6, [&](CSwf& swf) { move.WriteSwf(swf); }), Tag(PlaceObject2, "01 0300"));
    move.SetHasColorTransform(true);
    move.SetRatio(2);
    move.SetName("ab");
    move.SetClipDepth(9);
    // Flags 79 combine move 01, colour transform 08, ratio 10, name 20 and clip depth 40. The
    // fields follow in that order after the depth, and the identity transform takes the single
    // byte 00.
    EXPECT_EQ(WrittenBy(6, [&](CSwf& swf) { move.WriteSwf(swf); }), Tag(PlaceObject2, "79 0300 00 0200 616200 0900"));

    const auto copy = CloneRecord(move, nullptr);
    // The placement frame belongs to the timeline and not to the tag's content, so it does not
    // count in the comparison; the move flag does.
    copy->SetPlacementFrame(4);
    EXPECT_TRUE(copy->IsEqual(move));
    copy->SetMove(false);
    EXPECT_FALSE(copy->IsEqual(move));
}

// A PlaceObject2 record as a project file of the given schemas holds it, field by field: the earliest holds its
// matrix as a CMatrix, clip actions moved from the derived part (schema 3) into the base (schema 3).
QByteArray StoredPlacement(int baseVersion, int version, const ClipActionRecord& clip)
{
    CArchive out;
    const auto byte = [&out](int value) { out.Byte(value); };
    const auto word = [&out](int value) { out.Word(value); };
    // Events, key codes and action lists are stored as three lists side by side, each with its own
    // count, and not as one list of records.
    const auto clipLists = [&] {
        out.WriteCount(1);
        std::uint32_t events = clip.events;
        out.Dword(events);
        out.WriteCount(1);
        byte(clip.keyCode);
        out.WriteCount(1);
        CActionRecords actions = clip.actions;
        actions.Serialize(out);
    };
    byte(2); // the CChild part
    byte(1);
    word(static_cast<int>(TagCode::PlaceObject2));
    byte(baseVersion);
    if (baseVersion == 1) {
        byte(2);
        byte(1);
        // The older matrix stores the two diagonal terms first and the other two after them.
        // CMatrix3 takes the same values as 2, 0.5, 0.25, 3, so the loader has to reorder them.
        for (double term : {2.0, 3.0, 0.5, 0.25})
            out.Double(term);
        for (int translation : {7, 8})
            out.Int(translation);
    } else {
        CMatrix3 matrix(2, 0.5, 0.25, 3, 7, 8);
        matrix.Serialize(out);
    }
    CCXform transform;
    transform.add = {0, 5, 0, 0};
    transform.Serialize(out);
    word(6); // character
    word(3); // depth
    word(2); // placement frame
    // The clip lists are written in one of two places, here for base schema 3 or below for derived
    // schema 3. The table in the test pairs the two numbers so that a record never holds both.
    if (baseVersion >= 3)
        clipLists();
    byte(version);
    byte(1); // has a matrix
    byte(1); // has a colour transform
    word(4); // ratio
    word(0); // clip depth
    QString name = "n";
    out.String(name);
    if (version >= 2)
        byte(1); // has a character
    if (version == 3)
        clipLists();
    if (version >= 5)
        byte(1); // move
    return out.Data();
}

TEST(SwfRecords, APlacementLoadsEverySchemaItWasStoredIn)
{
    const ClipActionRecord clip{kClipEventKeyPress, 13, {{ActionCode::Stop, {}}}};
    const struct {
        int baseVersion, version;
        bool hasCharacter, isMove, hasClip;
    } cases[] = {
        {1, 1, false, false, false}, {2, 2, true, false, false}, {2, 3, true, false, true},
        {3, 4, true, false, true},   {3, 5, true, true, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.baseVersion << "/" << test.version);
        CPlaceObject2 loaded;
        LoadInto(loaded, StoredPlacement(test.baseVersion, test.version, clip));
        EXPECT_EQ(loaded.GetMatrix(), CMatrix3(2, 0.5, 0.25, 3, 7, 8));
        EXPECT_EQ(loaded.GetColorTransform().add, (CXform::Terms{0, 5, 0, 0}));
        EXPECT_EQ(loaded.GetCharacterId(), 6);
        EXPECT_EQ(loaded.GetDepth(), 3);
        EXPECT_EQ(loaded.GetPlacementFrame(), 2);
        EXPECT_EQ(loaded.GetRatio(), 4);
        EXPECT_EQ(loaded.GetName(), "n");
        EXPECT_TRUE(loaded.HasMatrix() && loaded.HasColorTransform());
        EXPECT_EQ(loaded.HasCharacter(), test.hasCharacter);
        EXPECT_EQ(loaded.IsMove(), test.isMove);
        EXPECT_EQ(loaded.GetClipActions(), test.hasClip ? QList{clip} : QList<ClipActionRecord>{});
    }
}

TEST(SwfRecords, AFieldHasAFontRecordOnlyWhenItNamesAFont)
{
    // Flag 01 announces the font, so id 2 and height F0, which is 240, stand between the flags and
    // the variable name "v". Without the flag those four bytes are absent.
    const auto withFont = ReadTag(Tag(DefineEditText, "0400 00 01 00 0200 F000 7600"));
    ASSERT_TRUE(withFont);
    const CTextRecord* font = static_cast<const CEditTextCore&>(*withFont).GetFontRecord();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->fontId, 2);
    EXPECT_EQ(font->height, 240);
    // The font record has the tag itself as its parent.
    EXPECT_EQ(font->GetParent(), withFont.get());

    const auto withoutFont = ReadTag(Tag(DefineEditText, "0400 00 00 00 7600"));
    ASSERT_TRUE(withoutFont);
    EXPECT_FALSE(static_cast<const CEditTextCore&>(*withoutFont).GetFontRecord());
}

TEST(SwfTimeline, ASpriteHasTheFramesItShowsWhateverItsHeaderSays)
{
    // The sprite header states three frames and two are shown. Unlike a whole movie, a sprite with
    // too few frames is still read, and its count comes from the ShowFrame tags.
    const auto sprite = ReadTag(Tag(DefineSprite, Hex("0100 0300") + Tag(ShowFrame) + Tag(ShowFrame) + Tag(End)));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(static_cast<const CDefineSprite&>(*sprite).GetFrameCount(), 2);
}

} // namespace
} // namespace zanvo
