#include "platform/CodePage.h"
#include "player/text/DeviceFont.h"
#include "support/TestSupport.h"
#include "swf/Swf.h"
#include "swf/reader/SwfArchive.h"
#include "swf/records/DefineFont.h"
#include "swf/writer/TagView.h"
#include "text/fonts/SwfFont.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace zanvo {

namespace {

// The font as a reader finds it in its tag.
std::unique_ptr<CDefineFont2> WriteAndRead(CSwfFont& font, int version, int* flags = nullptr)
{
    CSwf swf;
    swf.SetVersion(version);
    font.WriteDefinition(swf);
    const TagView tag = TagView::At(swf.GetCurrentOutputBuffer()).value();
    EXPECT_EQ(tag.code, TagCode::DefineFont2);
    if (flags)
        *flags = quint8(tag.body[2]);
    CSwfArchive archive(tag.body.toByteArray());
    archive.SetVersion(version);
    auto read = std::make_unique<CDefineFont2>();
    EXPECT_TRUE(read->ReadSwf(archive));
    return read;
}

} // namespace

TEST(Fonts, MetricTwinsCountAsInstalled)
{
    for (const QString face : {"Arial", "Times New Roman", "Courier New", "DejaVu Sans"})
        EXPECT_TRUE(IsFontInstalled(face)) << qPrintable(face);
    EXPECT_FALSE(IsFontInstalled("arial"));
    EXPECT_FALSE(CFontInfo().IsInstalled());
}

TEST(Fonts, GlyphsComeInTheUnitsOfTheirKind)
{
    CGlyphCache& vector = CGlyphCache::Find({.face = "Arial", .size = 12});
    EXPECT_EQ(&vector, &CGlyphCache::Find({.face = "arial", .size = 40, .type = kFlashTypeFont}));
    EXPECT_EQ(vector.GetMetrics().ascent, 927);
    EXPECT_EQ(vector.GetMetrics().descent, 217);
    EXPECT_EQ(vector.GetGlyph(u' ').GetBounds(), CDoubleRect(0, 0, 285, 0));
    EXPECT_NEAR(vector.GetGlyph(u'H').GetBounds().Top(), -705, 1);
    EXPECT_NEAR(vector.GetGlyph(u'H').GetRecords().GetBounds().Top(), -705 * 20, 20);
    EXPECT_TRUE(vector.GetGlyph(u'O').GetRecords().AreAllContoursClosed());
    EXPECT_EQ(vector.GetGlyph(u'中').GetAdvance(), QPoint(1024, 0));

    const CGlyphCore& pixel = CGlyphCache::Find({.face = "Arial", .size = 16, .type = kSharpPixelFont}).GetGlyph(u'S');
    for (const auto& record : pixel.GetRecords())
        EXPECT_EQ(record->GetAnchor() / 64 * 64, record->GetAnchor());
    EXPECT_EQ(pixel.GetAdvance().x(), 11 * 64);

    CGlyphCache& deviceFont = CGlyphCache::Find({.face = "_sans", .size = 100, .device = true});
    const CGlyphCore& device = deviceFont.GetGlyph(u'H');
    EXPECT_EQ(device.GetAdvance().x(), 72);
    EXPECT_NEAR(device.GetBounds().Top(), -69 * 20, 20);
    const CGlyphCore& deviceSpace = deviceFont.GetGlyph(u' ');
    EXPECT_EQ(deviceSpace.GetBounds(), CDoubleRect(0, 0, deviceSpace.GetAdvance().x() * 20, 0));

    // Arial has 2048 units to the em, which are 10 records of the 1024 units built for.
    for (const char16_t character : std::u16string_view(u"OSg&"))
        for (const auto& record : vector.GetGlyph(character).GetRecords())
            EXPECT_EQ(record->GetAnchor() / 10 * 10, record->GetAnchor()) << char(character);
}

// The records of a hand-made outline: "M" for a move, "L" for a line, "Q" with the control point for a curve.
QString DescribeContours(std::vector<FT_Vector> points, std::string tags, std::vector<short> ends, double scale,
                         double unitsPerPixel = 1)
{
    FT_Outline outline{};
    outline.n_points = short(points.size());
    outline.points = points.data();
    outline.tags = tags.data();
    outline.n_contours = short(ends.size());
    outline.contours = ends.data();
    CShapeRecords records;
    AddOutlineContours(records, outline, unitsPerPixel, scale);
    QStringList words;
    const auto point = [](const CDoublePoint& p) { return QString("%1,%2").arg(p.x).arg(p.y); };
    for (const auto& record : records) {
        const CEdge* edge = record->AsEdge();
        if (!edge)
            words << "M" + point(record->GetAnchor());
        else if (edge->IsQuadratic())
            words << "Q" + point(edge->GetCurve()[1]) + " " + point(record->GetAnchor());
        else
            words << "L" + point(record->GetAnchor());
    }
    return words.join(u' ');
}

TEST(Fonts, OutlinesBecomeRecordsWithSnappedImpliedPoints)
{
    // Points in 26.6 at one unit per pixel; tags 1 on the curve, 0 a control point.
    const auto at = [](int x, int y) { return FT_Vector{x * 64, y * 64}; };
    // A spline of one segment ends at its second point; the contour is closed by a line.
    EXPECT_EQ(DescribeContours({at(0, 0), at(10, 0), at(10, -10)}, {1, 0, 1}, {2}, 1), "M0,0 Q10,0 10,10 L0,0");
    // Each point of a run of lines is an edge, also where the outline stays on the spot.
    EXPECT_EQ(DescribeContours({at(0, 0), at(0, 0), at(10, 0)}, {1, 1, 1}, {2}, 1), "M0,0 L0,0 L10,0 L0,0");
    // Between two controls the curve passes (1.5, -0.5), which goes toward zero to (1, 0) before the scale.
    EXPECT_EQ(DescribeContours({at(0, 0), at(1, 0), at(2, -1), at(3, -3)}, {1, 0, 0, 1}, {3}, 10),
              "M0,0 Q10,0 10,0 Q20,10 30,30 L0,0");
    // A contour whose first point is a control starts at its last point; one that ends on a control closes with a
    // spline back to its start.
    EXPECT_EQ(DescribeContours({at(4, 0), at(4, -4), at(0, -4)}, {0, 1, 1}, {2}, 1), "M0,4 Q4,0 4,4 L0,4");
    EXPECT_EQ(DescribeContours({at(4, 0), at(4, -4), at(0, -4), at(0, 0)}, {1, 1, 1, 0}, {3}, 1),
              "M4,0 L4,4 L0,4 Q0,0 4,0");
    // A device glyph is read in twentieths of a pixel: the point between the controls at 20 and 20.94 of them lies
    // on 20, so on 400 records; the controls keep their fractions until the records round them.
    EXPECT_EQ(DescribeContours({at(0, 0), at(1, 0), {67, 64}, at(2, 2)}, {1, 0, 0, 1}, {3}, 20, 20),
              "M0,0 Q400,0 400,-200 Q419,-400 800,-800 L0,0");
}

// A glyph's bounds take its start, line and end points, and how far each curve of a spline but the last reaches out.
TEST(Fonts, TheBoundsOfAnOutlineLeaveOutTheBulgeOfEachSplinesLastCurve)
{
    const auto at = [](int x, int y) { return FT_Vector{x * 64, y * 64}; };
    const auto boundsOf = [](std::vector<FT_Vector> points, std::string tags) {
        std::vector<short> ends{short(points.size() - 1)};
        const FT_Outline outline{.n_contours = 1,
                                 .n_points = short(points.size()),
                                 .points = points.data(),
                                 .tags = tags.data(),
                                 .contours = ends.data()};
        CShapeRecords records;
        return AddOutlineContours(records, outline, 1, 1);
    };
    // One segment: the curve reaches 5 above its ends, which adds nothing.
    EXPECT_EQ(boundsOf({at(0, 0), at(5, 10), at(10, 0)}, {1, 0, 1}), CDoubleRect(0, 0, 10, 0));
    // The first curve reaches 5 to the left of everything; the last would reach 16 up, past its start at 15.
    EXPECT_EQ(boundsOf({at(0, 0), at(-10, 10), at(10, 10), at(10, 0)}, {1, 0, 0, 1}), CDoubleRect(-5, -10, 10, 0));
    EXPECT_EQ(boundsOf({at(0, 0), at(0, 10), at(10, 20), at(10, 0)}, {1, 0, 0, 1}), CDoubleRect(0, -15, 10, 0));
}

TEST(Fonts, CornersAreMarkedForSmoothing)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"010"
         "100"
         "000",
         "310"
         "130"
         "000"},
        {"110"
         "100"
         "000",
         "110"
         "100"
         "000"},
        {"011"
         "100"
         "100",
         "211"
         "100"
         "100"},
    };
    for (const auto& [before, after] : cases) {
        std::vector<std::uint8_t> cells;
        for (const char digit : before)
            cells.push_back(digit - '0');
        MarkSmoothCorners(cells, 3);
        QByteArray marked;
        for (const std::uint8_t cell : cells)
            marked += char('0' + cell);
        EXPECT_EQ(marked, after);
    }
}

TEST(Fonts, FieldFontsAreSortedAndFollowTheirGlyphs)
{
    CSwfFont font({.face = "Arial", .bold = true}, true);
    font.AddText(u"c€a\rc");
    int flags = 0;
    EXPECT_THAT(WriteAndRead(font, 5, &flags)->GetFontInfo()->codes, testing::ElementsAre(u'a', u'c', 0x80));
    EXPECT_EQ(flags, 0x91);

    font.AddText(u"b");
    const auto read = WriteAndRead(font, 6, &flags);
    EXPECT_THAT(read->GetFontInfo()->codes, testing::ElementsAre(u'a', u'b', u'c', u'€'));
    EXPECT_EQ(flags, 0x85);
    EXPECT_EQ(font.GetGlyphIndex(u'b'), 1);
    EXPECT_EQ(read->GetLayout().advances[1], font.GetGlyph(1)->GetCore().GetAdvance().x());

    // A device font writes no glyphs and so no layout: its own glyphs keep their order.
    CSwfFont device({.face = "_sans", .size = 12, .device = true}, true);
    device.AddText(u"cab");
    EXPECT_EQ(WriteAndRead(device, 6, &flags)->GetGlyphCount(), 0);
    EXPECT_EQ(flags, 0x04);
    EXPECT_EQ(device.GetGlyphIndex(u'c'), 0);
}

TEST(Fonts, EachCharacterGetsOneGlyphInTextOrderAndControlsGetNone)
{
    CSwfFont font({.face = "Arial"}, false);
    font.AddText(u"ba\tab c\r");
    ASSERT_EQ(font.GetGlyphCount(), 4);
    for (const char16_t character : {u'b', u'a', u' ', u'c'})
        EXPECT_EQ(font.GetGlyph(font.GetGlyphIndex(character))->GetCore().GetCode(), character);
    EXPECT_EQ(font.GetGlyphIndex(u'b'), 0);
    EXPECT_EQ(font.GetGlyphIndex(u'c'), 3);
    EXPECT_EQ(font.GetGlyphIndex(u'\t'), -1);
    EXPECT_EQ(font.AddCharacter(u'\r'), nullptr);

    // Each character, a control one too, gets its letter in text order; only when glyphs may be added.
    std::vector<std::pair<int, CSwfGlyph*>> letters;
    const auto collect = [&](int position, CSwfGlyph* glyph) { letters.emplace_back(position, glyph); };
    font.AddText(u"d\na", false, false, collect);
    EXPECT_TRUE(letters.empty());
    font.AddText(u"d\nad", true, false, collect);
    EXPECT_EQ(font.GetGlyphCount(), 5);
    CSwfGlyph* d = font.GetGlyph(4);
    ASSERT_NE(d, nullptr);
    const std::vector<std::pair<int, CSwfGlyph*>> expected = {
        {0, d}, {1, nullptr}, {2, font.GetGlyph(font.GetGlyphIndex(u'a'))}, {3, d}};
    EXPECT_EQ(letters, expected);
}

TEST(Fonts, ATextAsksForTheGlyphsItLacksOrAddsThem)
{
    const auto codesOf = [](const CSwfFont& font) {
        QString codes;
        for (int index = 0; index < font.GetGlyphCount(); ++index)
            codes += QChar(font.GetGlyph(index)->GetCore().GetCode());
        return codes;
    };
    CSwfFont font({.face = "Arial"}, false);
    font.AddText(u"ab");
    EXPECT_TRUE(font.AddText(u"abcad", false));
    EXPECT_EQ(codesOf(font), "ab") << "asking adds nothing";
    EXPECT_FALSE(font.AddText(u"b\ta", false));
    EXPECT_TRUE(font.AddText(u"abdcd"));
    EXPECT_EQ(codesOf(font), "abdc");
    EXPECT_FALSE(font.AddText(u"cc"));

    // With `exact`, whether the font holds more than the text uses; controls use nothing.
    const std::pair<QStringView, bool> exactCases[] = {
        {u"dcba", false}, {u"d\rcbaa", false}, {u"abc", true}, {u"abce", true}, {u"", false}};
    for (const auto& [text, answer] : exactCases)
        EXPECT_EQ(font.AddText(text, false, true), answer) << qPrintable(text.toString());
}

TEST(Fonts, AFontAsksForTheGlyphsOfAnotherOrTakesThem)
{
    const auto fontWith = [](QStringView text) {
        auto font = std::make_unique<CSwfFont>(FontDescription{.face = "Arial"}, false);
        font->AddText(text);
        return font;
    };
    const auto shared = fontWith(u"abc");
    EXPECT_FALSE(shared->AddGlyphsFrom(*fontWith(u"ca"), false));
    EXPECT_TRUE(shared->AddGlyphsFrom(*fontWith(u"ca"), false, true)) << "the shared font holds more";
    EXPECT_FALSE(shared->AddGlyphsFrom(*fontWith(u"bca"), false, true));
    EXPECT_TRUE(shared->AddGlyphsFrom(*fontWith(u"dae"), false));
    EXPECT_EQ(shared->GetGlyphCount(), 3);
    EXPECT_TRUE(shared->AddGlyphsFrom(*fontWith(u"dae")));
    EXPECT_EQ(shared->GetGlyphIndex(u'd'), 3);
    EXPECT_EQ(shared->GetGlyphIndex(u'e'), 4);
}

TEST(Fonts, OnlyPixelAndDeviceFontsKeepACacheForEachSize)
{
    const auto cacheOf = [](FontType type, int size, bool vertical = false) {
        return &CSwfFont({.face = "Arial", .size = size, .vertical = vertical, .type = type}, false).GetCache();
    };
    EXPECT_NE(cacheOf(kSmoothPixelFont, 12), cacheOf(kSmoothPixelFont, 14));
    EXPECT_EQ(CSwfFont({.face = "Arial", .size = 12, .type = kSmoothPixelFont}, false).GetSwfName(), "Arial12S");
    EXPECT_EQ(cacheOf(kVectorFont, 12), cacheOf(kVectorFont, 14));
    EXPECT_EQ(cacheOf(kVectorFont, 12), cacheOf(kAlignedVectorFont, 30));

    // No face of the desktop runs from top to bottom by itself: a vertical font keeps its name.
    CGlyphCache* vertical = cacheOf(kVectorFont, 12, true);
    EXPECT_NE(vertical, cacheOf(kVectorFont, 12));
    EXPECT_TRUE(vertical->IsVertical());
    EXPECT_EQ(vertical->GetLogFont().face, "Arial");
}

// The screen font is as large as the letters, though every size of a vector font shares one cache.
TEST(Fonts, TheScreenFontOfAFontHasItsFaceStyleAndSize)
{
    const std::tuple<FontDescription, QString> cases[] = {
        {{.face = "Arial", .size = 14, .bold = true}, "Arial"},
        {{.face = "Arial", .size = 9, .italic = true, .type = kSmoothPixelFont}, "Arial"},
        {{.face = "_sans", .size = 30, .device = true}, MapDeviceFontName("_sans")},
    };
    for (const auto& [description, face] : cases) {
        const QFont font = CSwfFont(description, false).CreateGdiFont();
        EXPECT_EQ(font.family(), face);
        EXPECT_EQ(font.pixelSize(), description.size) << qPrintable(face);
        EXPECT_EQ(font.bold(), description.bold);
        EXPECT_EQ(font.italic(), description.italic);
    }
}

TEST(Fonts, EachAlignmentTurnsOnlyItsOwnKindOfFont)
{
    const std::tuple<FontType, bool, FontType> cases[] = {
        {kVectorFont, true, kAlignedVectorFont},        {kVectorFont, false, kVectorFont},
        {kFlashTypeFont, false, kAlignedFlashTypeFont}, {kFlashTypeFont, true, kFlashTypeFont},
        {kSharpPixelFont, true, kSharpPixelFont},
    };
    for (const auto& [type, vector, aligned] : cases) {
        CSwfFont font({.face = "Arial", .size = 12, .type = type}, false);
        EXPECT_EQ(vector ? font.AlignVectorToPixels() : font.AlignFlashTypeToPixels(), type);
        EXPECT_EQ(font.GetFontType(), aligned) << type << vector;
    }
}

// Codes that no page holds together end the run that decides; a code that no page holds at all ends it too.
TEST(Fonts, TheLanguageIsThatOfTheFirstCodePageHoldingTheLeadingCodes)
{
    const std::pair<QString, int> cases[] = {
        {u"ab"_qs, 1}, {u"中文"_qs, 2}, {u"あ中"_qs, 2}, {u"한"_qs, 3},  {u"ab한"_qs, 3},
        {u"aب"_qs, 0}, {u"ab☃"_qs, 1},  {u"éกあ"_qs, 1}, {u"あ😀"_qs, 2}, {u"☃"_qs, 0},
    };
    for (const auto& [text, language] : cases) {
        CSwfFont font({.face = "Arial"}, true);
        font.AddText(text);
        CSwf swf;
        swf.SetVersion(6);
        font.WriteDefinition(swf);
        const TagView tag = TagView::At(swf.GetCurrentOutputBuffer()).value();
        EXPECT_EQ(quint8(tag.body[3]), language) << qPrintable(text);
    }
}

TEST(Fonts, AGlyphFontIsWrittenAgainAsBeforeUntilItGainsGlyphs)
{
    CSwfFont font({.face = "Arial"}, false);
    font.AddText(u"a");
    const auto written = [&](int version) {
        CSwf swf;
        swf.SetVersion(version);
        font.WriteDefinition(swf);
        return swf.GetCurrentOutputBuffer().toByteArray();
    };
    const QByteArray first = written(6);
    ASSERT_EQ(TagView::At(first)->code, TagCode::DefineFont);
    EXPECT_EQ(written(6), first);
    EXPECT_EQ(written(5), first);
    font.AddText(u"b");
    const QByteArray more = written(6);
    EXPECT_EQ(TagView::At(more)->body.sliced(2, 2), QByteArray("\4\0", 2)) << "two offsets";
    EXPECT_EQ(written(6), more);
}

TEST(Fonts, AFontDefinitionTakesBackTheGlyphsWrittenAsShapes)
{
    CSwfFont font({.face = "Arial"}, false);
    font.AddText(u"a");
    CSwf swf;
    swf.SetVersion(6);
    font.WriteDefinition(swf, true, 100);
    EXPECT_NE(font.GetGlyph(0)->GetDefinitionId(), kNotDefined);
    font.WriteDefinition(swf);
    EXPECT_EQ(font.GetGlyph(0)->GetDefinitionId(), kNotDefined);
}

TEST(Fonts, AnOldMovieNamesTheJapaneseCodePageOfTheSystem)
{
    CSwfFont font({.face = "Arial"}, true);
    font.AddText(u"ab");
    int flags = 0;
    WriteAndRead(font, 5, &flags);
    EXPECT_EQ(flags & 0x50, 0x10);
    kAnsiCodePage.Set(932);
    WriteAndRead(font, 5, &flags);
    kAnsiCodePage.Reset();
    EXPECT_EQ(flags & 0x50, 0x40);
}

// Each font of a name that the movie keeps takes the next number, even one with the same glyphs as an earlier font;
// a font dropped as the duplicate of an earlier one leaves its number to the next.
TEST(Fonts, FontsOfOneNameAreNumberedAsTheMovieKeepsThem)
{
    CSwf swf;
    swf.SetVersion(8);
    const auto write = [&](FontType type, QStringView text) -> std::optional<QString> {
        CSwfFont font({.face = "Arial", .type = type}, true);
        font.AddText(text);
        const qsizetype start = swf.GetCurrentOutputBuffer().size();
        font.WriteDefinition(swf);
        const auto tag = TagView::At(swf.GetCurrentOutputBuffer().sliced(start));
        if (!tag)
            return std::nullopt;
        EXPECT_EQ(tag->code, TagCode::DefineFont2);
        return QString::fromLatin1(tag->body.sliced(5, quint8(tag->body[4])));
    };
    EXPECT_EQ(write(kVectorFont, u"a"), u"Arial"_qs);
    EXPECT_EQ(write(kAlignedVectorFont, u"a"), u"Arial:1"_qs) << "the same glyphs with other flags";
    EXPECT_EQ(write(kVectorFont, u"a"), std::nullopt) << "the first font again";
    EXPECT_EQ(write(kVectorFont, u"b"), u"Arial:2"_qs);
}

TEST(Fonts, LargeFontsGetWideOffsets)
{
    CSwfFont font({.face = "Arial"}, false);
    for (char16_t ideograph = 0x9000; ideograph < 0x9200; ++ideograph)
        font.AddCharacter(ideograph);
    int flags = 0;
    const auto read = WriteAndRead(font, 6, &flags);
    EXPECT_EQ(flags, 0x0C);
    ASSERT_EQ(read->GetGlyphCount(), 0x200);
    EXPECT_EQ(read->GetFontInfo()->codes.back(), 0x91FF);
    EXPECT_NEAR(read->GetGlyph(0x1FF)->GetBounds().Width(), font.GetGlyph(0x1FF)->GetCore().GetBounds().Width(), 2);
}

// A font of glyphs alone counts only where each glyph starts: it becomes a full font with wide offsets when the last
// glyph starts beyond 16 bits, not when the table and all the glyphs merely end there.
TEST(Fonts, AGlyphFontGoesWideOnlyWhenAGlyphStartsBeyondSixteenBits)
{
    CSwfFont font({.face = "Arial"}, false);
    for (char16_t ideograph = 0x9000; ideograph < 0x9100; ++ideograph)
        font.AddCharacter(ideograph);
    bool sawGlyphFontEndingPastTheLimit = false;
    for (char16_t ideograph = 0x9100; ideograph < 0x9200; ++ideograph) {
        font.AddCharacter(ideograph);
        CSwf swf;
        swf.SetVersion(6);
        font.WriteDefinition(swf);
        const TagView tag = TagView::At(swf.GetCurrentOutputBuffer()).value();
        const int count = font.GetGlyphCount();
        if (tag.code == TagCode::DefineFont) {
            sawGlyphFontEndingPastTheLimit |= tag.body.size() - 2 > 0xFFFF;
            continue;
        }
        ASSERT_EQ(tag.code, TagCode::DefineFont2);
        ASSERT_EQ(quint8(tag.body[2]) & 0x08, 0x08);
        // Where the last glyph would start in a table of 16-bit offsets, from the 32-bit one of the wide tag.
        const qsizetype nameLength = quint8(tag.body[4]);
        const qsizetype table = 2 + 1 + 1 + 1 + nameLength + 2;
        const quint32 wide = qFromLittleEndian<quint32>(tag.body.data() + table + 4 * (count - 1));
        EXPECT_GT(wide - 4 * (count + 1) + 2 * count, 0xFFFFu);
        EXPECT_TRUE(sawGlyphFontEndingPastTheLimit);
        return;
    }
    FAIL() << "the glyphs never passed 16 bits";
}

// A coarser glyph shape is enlarged again by a sprite that takes its id first and follows the shape it places.
TEST(Fonts, AWrappedGlyphShapeFollowsItsShapeInsideASpriteOfTheEarlierId)
{
    CSwfFont font({.face = "Arial", .size = 12}, false);
    font.AddText(u"OQ@&%8BgSW");
    CSwf swf;
    swf.SetVersion(8);
    font.WriteDefinition(swf, true, 0);
    std::map<int, std::pair<TagCode, int>> tags; // id -> code, position
    int position = 0;
    ForEachTag(swf.GetCurrentOutputBuffer(), [&](const TagView& tag) {
        tags[tag.GetCharacterId()] = {tag.code, position++};
    });
    int wrapped = 0;
    for (int index = 0; index < font.GetGlyphCount(); ++index) {
        const int id = font.GetGlyph(index)->GetDefinitionId();
        ASSERT_TRUE(tags.contains(id)) << index;
        if (tags[id].first != TagCode::DefineSprite)
            continue;
        ++wrapped;
        ASSERT_TRUE(tags.contains(id + 1));
        EXPECT_TRUE(tags[id + 1].first == TagCode::DefineShape || tags[id + 1].first == TagCode::DefineShape3);
        EXPECT_LT(tags[id + 1].second, tags[id].second);
    }
    EXPECT_GT(wrapped, 0) << "no glyph was coarse enough to be wrapped";
}

// The reader of a glyph font stops at the end of its tag, whatever the offset table claims.
TEST(Fonts, GlyphFontsStayInsideTheirTag)
{
    CDefineFont empty;
    empty.SetCharacterId(1);
    CSwf swf;
    empty.WriteSwf(swf);
    const QByteArray body = TagView::At(swf.GetCurrentOutputBuffer()).value().body.toByteArray();
    EXPECT_EQ(body, Hex("0100"));

    for (const char* bytes : {"0100", "0100 0000", "0100 0100"}) {
        CSwfArchive archive(Hex(bytes));
        CDefineFont read;
        EXPECT_TRUE(read.ReadSwf(archive)) << bytes;
        EXPECT_EQ(read.GetGlyphCount(), 0) << bytes;
    }
    // Two glyphs announced, and no room for them.
    CSwfArchive truncated(Hex("0100 0400 0000"));
    EXPECT_FALSE(CDefineFont().ReadSwf(truncated));
}

// A face of cubic curves gets quadratic ones that keep to them: the letters fill nearly the same pixels.
TEST(Fonts, CubicOutlinesBecomeQuadratic)
{
    const QString file = "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf";
    ASSERT_TRUE(QFile::exists(file)) << "the package fonts-cantarell brings a face of cubic curves";
    const QRawFont reference(file, kEmSquare, QFont::PreferNoHinting);
    CGlyphCache& cache = CGlyphCache::Find({.face = "Cantarell", .size = 12});
    for (const char16_t character : std::u16string_view(u"OSg&")) {
        SCOPED_TRACE(char(character));
        const CGlyphCore& glyph = cache.GetGlyph(character);
        EXPECT_TRUE(glyph.GetRecords().AreAllContoursClosed());
        QPainterPath converted;
        converted.setFillRule(Qt::OddEvenFill);
        AddToPainterPath(converted, *glyph.GetOutline());
        const QPainterPath original = reference.pathForGlyph(reference.glyphIndexesForString(QChar(character))[0]);

        // Both at a tenth of the em square in pixels.
        const auto fill = [](const QPainterPath& path, double scale) {
            QImage picture(120, 140, QImage::Format_Grayscale8);
            picture.fill(0);
            QPainter painter(&picture);
            painter.translate(10, 110);
            painter.scale(scale, scale);
            painter.fillPath(path, Qt::white);
            return picture;
        };
        const QImage a = fill(converted, 0.1 / kTwipsPerPixel);
        const QImage b = fill(original, 0.1);
        int inked = 0;
        int different = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                inked += qGray(b.pixel(x, y)) > 128;
                different += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 128;
            }
        }
        EXPECT_GT(inked, 300);
        EXPECT_LT(different * 50, inked) << different << " of " << inked << " differ";
    }
}

} // namespace zanvo
