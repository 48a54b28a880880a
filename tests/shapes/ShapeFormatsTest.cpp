/*
 * Writes shapes as SWF tags and into the program's own archive, reads them back and compares the
 * result with what went in. The SWF cases build a CShapeCore, get its bytes through Written or
 * BytesOf, and give them to ReadBack, which keeps the parsed tag together with the characters it
 * may refer to. The edge writer cases work below the tags, on bare glyph records. Truncated or
 * altered bytes must be refused: the SWF reader answers false, the archive throws.
 */
#include "shapes/ShapeFixtures.h"
#include "swf/reader/SwfArchive.h"

#include <gtest/gtest.h>

namespace zanvo {

ZANVO_SERIAL_CLASS(TestImage, 1);

namespace {

using Points = std::vector<QPoint>;

// Flushes first, so that the bits of an unfinished last byte are among the bytes returned.
QByteArray BytesOf(CSwf& swf)
{
    swf.FlushBits();
    return swf.GetCurrentOutputBuffer().toByteArray();
}

// Reads back a shape tag, in a movie that holds the test image.
struct ReadBack {
    explicit ReadBack(const QByteArray& bytes)
    {
        // A bitmap fill in the tag names its picture by id alone, so the map must hold one under
        // kId before the tag is read.
        auto image = std::make_unique<TestImage>();
        image->SetCharacterId(TestImage::kId);
        map.Add(std::move(image), true, false);
        CSwfArchive archive(bytes);
        tag = CTag::ReadTag(archive, &map);
        shape = dynamic_cast<CShapeCore*>(tag.get());
    }

    // Declared before the tag and so destroyed after it: the tag was read with a pointer to this
    // map.
    CCharacterMap map;
    std::unique_ptr<CTag> tag;
    // Points into the tag, and is null when nothing was read or the tag is no shape.
    CShapeCore* shape = nullptr;
};

QByteArray Written(CShapeCore& shape)
{
    CSwf swf;
    shape.WriteSwf(swf);
    return BytesOf(swf);
}

// Gives the new layer five fills: the solid one, two gradients and two pictures, all but the solid
// one under the same skewed matrix. The alpha goes into the solid fill and one gradient colour,
// which lets callers choose between opaque and translucent content.
void AddEveryFill(CShapeCore& shape, int alpha)
{
    CShapeWithStyle& layer = AddStyledLayer(shape, {10, 20, 30, alpha}, 40);
    const CMatrix3 matrix(0.25, 0.125, -0.5, 2, 300, -400);
    layer.Fills().Add(std::make_unique<CFillGrad>(CColor(1, 2, 3), CColor(4, 5, 6, alpha), matrix));
    layer.Fills().Add(std::make_unique<CFillGrad>(CColor(7, 8, 9), CColor(), matrix, true));
    for (const BitmapRepeat repeat : {BitmapRepeat::Clipped, BitmapRepeat::Tiled})
        layer.Fills().Add(std::make_unique<CFillBitmap>(std::make_shared<TestImage>(), repeat, matrix));
    for (int fill = 1; fill <= 5; ++fill)
        layer.AddRectangle({fill * 100, -50, fill * 100 + 80, 50}, {.line = fill % 2, .fill1 = fill});
    layer.AddMoveTo({0, 0});
    layer.AddQuadTo({900, 10}, {400, 700}, {.line = 1});
}

TEST(ShapeSwf, EveryFillAndLineSurvivesInEveryForm)
{
    for (const int number : {2, 22, 32, 67, 83}) {
        const auto code = static_cast<TagCode>(number);
        CShapeCore shape;
        for (int layers = number == 2 ? 1 : 2; layers > 0; --layers)
            AddEveryFill(shape, number == 32 || number == 83 ? 128 : 255);
        CSwf swf;
        shape.WriteSwfAs(swf, code);
        const ReadBack read(BytesOf(swf));
        ASSERT_TRUE(read.shape) << number;
        EXPECT_TRUE(read.shape->IsEqual(shape)) << number;
        // For the lower codes the content alone must lead WriteSwf to the same tag: one opaque
        // layer gives 2, two opaque layers 22, and translucency 32.
        if (number < 67)
            EXPECT_EQ(ReadBack(Written(shape)).tag->GetCode(), code);
    }
}

TEST(ShapeSwf, ManyStylesNeedTheLongCount)
{
    // In SWF a count byte of 255 announces a longer count after it, so 255 fills are the smallest
    // number that needs the long form.
    CShapeCore shape;
    CShapeWithStyle& layer = shape.AddShape();
    for (int i = 0; i < 255; ++i)
        layer.AddRectangle({i, 0, i + 1, 1}, {.fill0 = layer.Fills().AddSolidFill({i, 0, 0})});
    const ReadBack read(Written(shape));
    ASSERT_TRUE(read.shape);
    EXPECT_TRUE(read.shape->IsEqual(shape));
}

TEST(ShapeSwf, DashesRunRoundCornersAndLeaveTheFillWhole)
{
    CShapeCore shape;
    CShapeWithStyle& layer = AddStyledLayer(shape);
    layer.Lines().GetFirst()->SetDashes({6, 2});
    layer.AddRectangle({0, 0, 200, 40}, kFilledAndStroked);
    const ReadBack read(Written(shape));
    // Five anchors of the filled outline come first. A dash of 6 is 120 long and a gap of 2 is 40:
    // the first dash ends at (120, 0), the second runs from (160, 0) round the right side to (160,
    // 40), and the third from (120, 40) to (0, 40).
    const Points fillThenDashes{{0, 0},   {200, 0}, {200, 40}, {0, 40},   {0, 0},    {0, 0}, {120, 0},
                                {160, 0}, {200, 0}, {200, 40}, {160, 40}, {120, 40}, {0, 40}};
    EXPECT_EQ(AnchorsOf(*read.shape->GetLayer(0)), fillThenDashes);
    EXPECT_EQ(read.shape->GetLayer(0)->GetAt(1)->AsEdge()->Styles(), (EdgeStyles{.fill0 = 1}));
}

TEST(ShapeSwf, DamagedShapesAreRefused)
{
    CShapeCore shape;
    AddEveryFill(shape, 255);
    const QByteArray tag = Written(shape);
    // Leaves out the long tag header, two bytes of code and four of length, since ReadSwf starts
    // at the body.
    const QByteArray body = tag.mid(6);
    for (qsizetype size = 0; size <= body.size(); ++size) {
        CSwfArchive archive(body.left(size));
        EXPECT_EQ(CShapeCore().ReadSwf(archive), size == body.size()) << size;
    }
    // No styles, one bit for fills, a change to fill 1 and a line.
    CSwfArchive wrongIndex(QByteArray::fromHex("0100 00 0000 10 0b8080 00"));
    EXPECT_FALSE(CShapeCore().ReadSwf(wrongIndex));
    // Here the change selects fill 0, which means no fill and so needs no style.
    CSwfArchive noIndex(QByteArray::fromHex("0100 00 0000 10 098080 00"));
    EXPECT_TRUE(CShapeCore().ReadSwf(noIndex));
}

TEST(ShapeSwf, ExportScaleShrinksTheNumbersWithinTheTolerance)
{
    CShapeCore shape;
    AddStyledLayer(shape).AddRectangle({0, 0, 70003, 1001}, kFilledAndStroked);
    EXPECT_EQ(shape.ComputeBestExportScale(), 2);
    shape.SetTolerance(ToleranceFromQuality(90));
    const int scale = shape.ComputeBestExportScale();
    EXPECT_GT(scale, 4);
    shape.SetScale(scale);
    const CDoublePoint corner = ReadBack(Written(shape)).shape->GetBounds().GetBottomRight();
    // The corner read back is in the shrunken units and is multiplied by the scale before it is
    // compared.
    EXPECT_LE(corner.Scaled(scale).DistanceTo({70003, 1001}), 7.0003);
}

TEST(ShapeSwf, OverlapsAreWrittenAsAGlyphAndAText)
{
    CShapeCore shape;
    AddStyledLayer(shape, {1, 2, 3, 4}).AddRectangle({0, 0, 100, 100}, kFilledAndStroked);
    AddStyledLayer(shape).AddRectangle({50, 50, 150, 150}, kFilledAndStroked);
    CSwf swf;
    EXPECT_EQ(shape.WriteAsGlyphText(swf), 2);
    CSwfArchive archive(BytesOf(swf));
    EXPECT_EQ(archive.ReadTagHeader()->code, TagCode::DefineFont);
    archive.Seek(4, true);
    CShapeRecords glyph;
    ASSERT_TRUE(glyph.ReadSwf(archive));
    // Both rectangles are in the one glyph, each with a move and four edges.
    EXPECT_EQ(glyph.GetCount(), 10);
    EXPECT_EQ(archive.ReadTagHeader()->code, TagCode::DefineText2);
    EXPECT_TRUE(BytesOf(swf).endsWith(QByteArray::fromHex("0101 8c 0100 01020304 0004 01 00 00")));
}

// Replaces the records by what their written glyph reads back as, and returns the same object.
CShapeRecords& ThroughGlyph(CShapeRecords& records)
{
    CSwf swf;
    records.WriteGlyph(swf, true);
    CSwfArchive archive(BytesOf(swf));
    EXPECT_TRUE(records.ReadSwf(archive));
    return records;
}

TEST(EdgeWriter, SplitsWhatDoesNotFitAndStraightensWhatIsFlat)
{
    // An SWF edge spans -65536 to 65535 on each axis. Longer ones are cut: (131070, 10) into two
    // halves, the quadratic at its middle (100000, 20000). The last case runs out along x and
    // back, and turns at 1200 * 0.5 * 0.5 = 300.
    const std::tuple<QPoint, CEdge::Controls, Points> cases[] = {
        {{0, 70000}, {}, {{0, 0}, {0, 65535}, {0, 70000}}},
        {{131070, 10}, {}, {{0, 0}, {65535, 5}, {131070, 10}}},
        {{-65536, 65536}, {}, {{0, 0}, {-65536, 65535}, {-65536, 65536}}},
        {{200000, 0}, {{100000, 40000}}, {{0, 0}, {100000, 20000}, {200000, 0}}},
        {{900, 0}, {{300, 1}, {600, -1}}, {{0, 0}, {900, 0}}},
        {{0, 0}, {{400, 0}, {400, 0}}, {{0, 0}, {300, 0}, {0, 0}}},
    };
    for (const auto& [end, controls, anchors] : cases) {
        CShapeRecords records;
        records.AddEdge(end, {}, controls);
        EXPECT_EQ(AnchorsOf(ThroughGlyph(records)), anchors);
    }
    CShapeRecords flat;
    flat.AddQuadTo({1000, 0}, {500, 3});
    EXPECT_TRUE(ThroughGlyph(flat).GetAt(1)->IsStraight());
}

TEST(EdgeWriter, QuadraticsFollowACubic)
{
    CShapeRecords records;
    // The curve is kept before ThroughGlyph replaces the cubic with quadratics.
    const CDoublePointArray cubic = records.AddCubicTo({3000, 0}, {1000, 2000}, {2000, -2000})->GetCurve();
    ThroughGlyph(records);
    EXPECT_LE(records.GetCount(), 9);
    EXPECT_EQ(AnchorsOf(records).back(), QPoint(3000, 0));
    for (double t = 0; t <= 1; t += 0.02)
        EXPECT_TRUE(records.IsNearPoint(cubic.PointAt(t), {}, 6)) << t;
}

TEST(ShapeArchive, EverythingComesBackAndDamageIsRefused)
{
    CShapeCore shape;
    AddEveryFill(shape, 99);
    CShapeWithStyle& layer = *shape.GetLayer(0);
    layer.Lines().GetFirst()->SetDashes({9, 3});
    layer.Fills().GetFirst()->SetLinkName("Brand");
    layer.AddEllipse({0, 0, 500, 300}, kFilledAndStroked);
    layer.GetAt(2)->SetVertexType(kVertexSmooth);
    shape.SetMatrix(CMatrix3::Rotation(20));
    shape.SetFillOverlaps(true);
    // Added last with three different style numbers, so that their bytes can be found below. There
    // fill 3 becomes 9, and the layer has five fills.
    layer.AddEdge({0x1234, 0x5678}, {.line = 1, .fill0 = 2, .fill1 = 3});

    const auto load = [](const QByteArray& bytes) { return CArchive(bytes).ReadObject<CShapeCore>(); };
    CArchive out;
    out.WriteObject(&shape);
    EXPECT_TRUE(load(out.Data())->IsEqual(shape));
    EXPECT_THROW(load(out.Data().chopped(1)), CArchiveException);
    QByteArray wrongIndex = out.Data();
    wrongIndex.replace(QByteArray::fromHex("010002000300"), QByteArray::fromHex("010002000900"));
    EXPECT_THROW(load(wrongIndex), CArchiveException);
}

} // namespace
} // namespace zanvo
