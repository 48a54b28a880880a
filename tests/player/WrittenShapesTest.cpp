/*
 * Draws shapes of the shape model through the player and checks single pixels of the picture. A
 * shape reaches the player either written out as a SWF define tag or, without a code, as a live
 * object whose number a LiveShape tag carries. Both routes define character 1 for the same small
 * movie, so one set of expectations fits every form. Shapes are measured in twips, 20 to a pixel.
 */
#include "player/PlayerFixtures.h"
#include "shapes/ShapeFixtures.h"

#include <gtest/gtest.h>

namespace zanvo::testswf {
namespace {

// What the player makes of the shape model's own output, in a movie or, without a code, in the stage picture.
QImage PictureOf(const CShapeCore& shape, std::optional<TagCode> code)
{
    CSwf swf;
    QByteArray definition;
    if (code) {
        shape.WriteSwfAs(swf, *code);
        definition = swf.GetCurrentOutputBuffer().toByteArray();
    } else {
        definition = Tag(TagCode::LiveShape, U16(1) + Rect((shape.GetBounds() / kTwipsPerPixel).ToRectF()) +
                                                 U32(swf.GetLiveObjects().Add(shape.MakeLiveShape())));
    }
    SPlayer player;
    player.LoadFromMemory(Movie(definition + Place(1, 1) + ShowFrame()), swf.ShareLiveObjects());
    return player.Render();
}

QRect InkOf(const QImage& image)
{
    // Uniting a null QRect with another gives the other, so the first inked pixel starts the box
    // and an all-white picture returns a null one.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kWhite)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

TEST(WrittenShapes, AreDrawnWhereTheirBoundsSayInEveryForm)
{
    for (const std::optional<TagCode> code : std::initializer_list<std::optional<TagCode>>{
             TagCode::DefineShape, TagCode::DefineShape2, TagCode::DefineShape3, std::nullopt}) {
        SCOPED_TRACE(static_cast<int>(code.value_or(TagCode::LiveShape)));
        CShapeCore shape;
        shape.SetCharacterId(1);
        shape.SetMatrix(CMatrix3::Scaling(2, 1));
        CShapeWithStyle& layer = AddStyledLayer(shape, {0, 255, 0}, 80);
        layer.AddEllipse({100, 200, 900, 1000}, kFilledAndStroked);

        // A plain DefineShape cannot start new style lists part way, so there everything shares
        // one layer.
        CShapeWithStyle& second = code == TagCode::DefineShape ? layer : shape.AddShape();
        const int ramp = second.Fills().Add(std::make_unique<CFillGrad>(CColor(255, 0, 0), CColor(0, 0, 255)));
        // The ramp is fitted in coordinates after the shape's matrix: x from 100 to 900 is doubled
        // to 200 to 1800, which is pixels 10 to 90.
        second.Fills().Get(ramp)->FitMatrixToRect({200, 1200, 1800, 1600});
        second.AddRectangle({100, 1200, 900, 1600}, {.fill1 = ramp});
        const int dashed = second.Lines().Add(std::make_unique<CLineStyle>(CColor(), 80, DashPattern{20, 20}));
        second.AddMoveTo({100, 1800});
        second.AddEdge({900, 1800}, {.line = dashed});

        const QImage picture = PictureOf(shape, code);
        EXPECT_EQ(InkOf(picture), (shape.GetBounds() / kTwipsPerPixel).ToRect().ToQRect());
        EXPECT_EQ(picture.pixel(50, 30), kGreen);
        EXPECT_THAT(picture.pixel(10, 70), IsNearColor(kRed, 8));
        EXPECT_THAT(picture.pixel(89, 70), IsNearColor(kBlue, 8));
        // The matrix does not stretch the dashes: from x = 10 they are drawn to 30, open to 50 and
        // drawn to 70.
        EXPECT_EQ(picture.pixel(60, 90), kBlack);
        EXPECT_EQ(picture.pixel(40, 90), kWhite);
    }
}

TEST(WrittenShapes, ALiveImageFillsItsNominalSize)
{
    CShapeCore shape;
    shape.AddShape().SetBitmapRectangle(std::make_shared<TestImage>());
    shape.ApplyMatrix({10, 0, 0, 10, 1000, 1000}, true);
    const QImage picture = PictureOf(shape, std::nullopt);
    // The offset of 1000 twips centres the picture on pixel 50, 50; without the factor 10 it would
    // measure 4 by 2 pixels.
    EXPECT_EQ(InkOf(picture), QRect(30, 40, 40, 20));
    EXPECT_EQ(picture.pixel(68, 58), kGreen);
}

} // namespace
} // namespace zanvo::testswf
