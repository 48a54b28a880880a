/*
 * Checks which scale a shape is exported at and how that shows in the tags of the movie. A scale
 * above 1 shrinks the coordinates and needs a sprite around the shape to enlarge it again, so the
 * tests compare ChooseExportScale with the sprites, placements and export tags actually written.
 * They cover the stage picture as well as the exported file, as the two can choose differently.
 */
#include "model/output/ExportFixture.h"
#include "swf/writer/PlaceFlags.h"

namespace zanvo {
namespace {

class GraphicOutput : public ExportFixture {
protected:
    // A zigzag of many edges, whose coordinates a coarser scale shortens by far more than a sprite costs.
    CGraphicObj* AddZigzag()
    {
        auto zigzag = std::make_unique<CGraphicObj>(&Scene());
        CShapeWithStyle& layer = zigzag->GetShapeCore().AddShape();
        const EdgeStyles fill{.fill0 = layer.Fills().AddSolidFill({0, 0, 255})};
        layer.AddMoveTo({0, 0});
        // Each edge runs 40 across and about 1996 up or down, so none can use the shorter form for
        // horizontal or vertical lines.
        for (int i = 1; i <= 100; ++i)
            layer.AddEdge({i * 40 + 3, i % 2 ? 2003 : 7}, fill);
        layer.AddEdge({4000, 0}, fill);
        layer.AddEdge({0, 0}, fill);
        return Scene().AppendChild(std::move(zigzag));
    }
};

TEST_F(GraphicOutput, TheScaleKeepsCoordinatesWithinTheirRangeOnTheStageToo)
{
    struct Case {
        int width;
        int scale;
    };
    // The scale is the smallest whole divisor that brings the width into range. For 140000,
    // halving gives 70000, which the case before shows to be too wide, while a third is about
    // 46667 and fits.
    for (const Case c : {Case{4000, 1}, {70000, 2}, {140000, 3}}) {
        CGraphicObj* box = AddBox(Scene(), {0, 0, c.width, 400});
        const std::unique_ptr<CSwf> stage = GenerateStagePicture(Movie());
        EXPECT_EQ(box->ChooseExportScale(stage.get()), c.scale) << c.width;
        CSwf movie;
        EXPECT_EQ(box->ChooseExportScale(&movie), c.scale) << c.width;
        EXPECT_EQ(box->GetShapeCore().GetScale(), c.scale) << c.width;
        // Removes the box so that the next stage picture holds only its own.
        Scene().DeleteChildAt(Scene().GetChildPosition(box));
    }
}

TEST_F(GraphicOutput, ACoarserScaleIsKeptOnlyWhenItSavesMoreThanTheWrapperCosts)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 4000, 400});
    CGraphicObj* zigzag = AddZigzag();
    // Both get the same quality, so the differing results come from the number of edges: a
    // rectangle has too few coordinates to pay for the sprite.
    for (CGraphicObj* shape : {box, zigzag})
        shape->SetShapeQuality(50);
    EXPECT_EQ(box->ChooseExportScale(nullptr), 1);
    EXPECT_GT(zigzag->ChooseExportScale(nullptr), 1);
    // The stage picture takes the full precision of shapes that fit.
    const std::unique_ptr<CSwf> stage = GenerateStagePicture(Movie());
    EXPECT_EQ(zigzag->ChooseExportScale(stage.get()), 1);
}

TEST_F(GraphicOutput, TheChoiceIsKeptUntilTheQualityChanges)
{
    CGraphicObj* zigzag = AddZigzag();
    EXPECT_EQ(zigzag->ChooseExportScale(nullptr), 1);
    // An offset on the scene does not discard the choice already made. Only the change of the
    // shape's own quality below makes the next call weigh the scales again.
    Scene().SetShapeQualityOffset(50);
    EXPECT_EQ(zigzag->ChooseExportScale(nullptr), 1);
    zigzag->SetShapeQuality(99);
    EXPECT_GT(zigzag->ChooseExportScale(nullptr), 1);
}

TEST_F(GraphicOutput, AWideShapeIsWrittenInsideASpriteThatScalesItBackAndExportedByItsIdentifier)
{
    AddBox(Scene(), {0, 0, 4000, 400})->SetLinkageIdentifier("logo");
    QByteArray movie = Export();
    EXPECT_EQ(CountTags(movie, TagCode::DefineSprite), 0);
    EXPECT_EQ(CountTags(movie, TagCode::ExportAssets), 1);
    Scene().DeleteChildAt(0);
    // Too wide for scale 1, so it needs the sprite. There is still a single export tag, as the
    // identifier is exported once and not for both sprite and shape.
    CGraphicObj* wide = AddBox(Scene(), {0, 0, 70000, 400});
    wide->SetLinkageIdentifier("logo");
    movie = Export();
    EXPECT_EQ(CountTags(movie, TagCode::DefineSprite), 1);
    EXPECT_EQ(CountTags(movie, TagCode::ExportAssets), 1);
    EXPECT_EQ(wide->GetPlaceInfo().exportScale, 2);
}

// The placements of the shape inside the sprites that wrap it, each with whether it carries a matrix.
std::vector<bool> WrappedPlacementMatrices(const QByteArray& movie, int shapeId)
{
    std::vector<bool> matrices;
    ForEachTag(TagsOf(movie), [&](const TagView& sprite) {
        if (sprite.code != TagCode::DefineSprite)
            return;
        // The body of a sprite starts with its id and frame count, two bytes each; its own tags
        // follow.
        ForEachTag(sprite.BodyFrom(4), [&](const TagView& tag) {
            if (tag.code != TagCode::PlaceObject2)
                return;
            const auto flags = static_cast<quint8>(tag.body[0]);
            // The flags take byte 0 and the depth bytes 1 and 2, so the character id starts at 3.
            // It is present only when its flag is set, which has to be tested first.
            if (flags & kPlaceHasCharacter && qFromLittleEndian<quint16>(tag.body.data() + 3) == shapeId)
                matrices.push_back(flags & kPlaceHasMatrix);
        });
    });
    return matrices;
}

TEST_F(GraphicOutput, AWrappedShapeCarriesAMatrixOnlyWhenItIsMovedOrScaled)
{
    CGraphicObj* square = AddSquare(Scene(), {50, 50});
    // The handler forces a sprite around a shape that needs no scaling. The position then belongs
    // to the sprite, and the shape inside needs no matrix.
    square->SetScriptText("onSelfEvent (load) { x = 1; }");
    EXPECT_EQ(WrappedPlacementMatrices(Export(), square->GetPlaceInfo().innerId), std::vector{false});
    Scene().DeleteChildAt(0);
    // This box is 70000 wide and is written at half size, so its placement inside the sprite must
    // carry the matrix that doubles it.
    CGraphicObj* wide = AddBox(Scene(), {-35000, -200, 35000, 200});
    EXPECT_EQ(WrappedPlacementMatrices(Export(), wide->GetPlaceInfo().innerId), std::vector{true});
}

TEST_F(GraphicOutput, TheStagePictureExportsAShapeByItsIdentifierToo)
{
    AddSquare(Scene(), {50, 50})->SetLinkageIdentifier("logo");
    const std::unique_ptr<CSwf> stage = GenerateStagePicture(Movie());
    EXPECT_EQ(CountTags(stage->GetMovieBytes(), TagCode::ExportAssets), 1);
}

TEST_F(GraphicOutput, AnEmptyShapeDefinesNothingInAMovie)
{
    auto empty = std::make_unique<CGraphicObj>(&Scene());
    CGraphicObj* shape = Scene().AppendChild(std::move(empty));
    // A leftover number from an earlier placement, which the export must reset to 0 because the
    // empty shape is never placed.
    shape->GetPlaceInfo().placementId = 7;
    const QByteArray movie = Export();
    int shapes = 0;
    for (const TagCode code : {TagCode::DefineShape, TagCode::DefineShape2, TagCode::DefineShape3})
        shapes += CountTags(movie, code);
    EXPECT_EQ(shapes, 0);
    EXPECT_EQ(shape->GetPlaceInfo().placementId, 0);
}

} // namespace
} // namespace zanvo
