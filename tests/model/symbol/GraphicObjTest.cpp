#include "model/symbol/StageFixture.h"

#include <QPainter>

namespace zanvo {
namespace {

using GraphicObjTest = DocumentFixture;

TEST_F(GraphicObjTest, CenteringTheOriginKeepsThePictureInPlaceThroughItsEffects)
{
    CGraphicObj* box = AddBox(Scene(), {100, 100, 300, 200});
    box->SetMatrix({2, 0, 0, 2, 1000, 0});
    AddEffectAt(*box, 0, 5)->SetEndFromMatrix({3, 0, 0, 3, 0, 500}, false);
    const auto boundsAt = [&](int frame) {
        return box->GetMatrixAtFrame(frame).TransformRect(box->GetBounds()).ToRect();
    };
    const std::array before{boundsAt(kNoFrame), boundsAt(4)};
    box->CenterOrigin();
    EXPECT_EQ(box->GetBounds(), CDoubleRect(-100, -50, 100, 50));
    EXPECT_EQ((std::array{boundsAt(kNoFrame), boundsAt(4)}), before);
}

TEST_F(GraphicObjTest, ReshapingTransformsPointsAndFillsOnceAndKeepsTheReferencePoint)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
    box->GetShapeCore().GetLayer(0)->Fills().Set(1, std::make_unique<CFillGrad>());
    box->ApplyMatrixToShape({}, CMatrix3::Scaling(2, 3), false, true, true);
    EXPECT_EQ(box->GetBounds(), CDoubleRect(-100, -100, 300, 200));
    EXPECT_EQ(box->GetRefPoint(), CDoublePoint(100, 50));
    EXPECT_EQ(box->GetShapeCore().GetFirstFillMatrix()->GetScale(), CDoublePoint(2, 3));
    EXPECT_TRUE(box->GetMatrix().IsIdentity());
}

TEST_F(GraphicObjTest, APreviewedSizeCarriesTheReferencePointAlong)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
    Scene().SelectChildObject(box);
    Movie().SetSelectToolMode(SelectToolMode::Selection);
    box->GetShapeCore().SetPreviewMatrix(CMatrix3::Scaling(4, 2));
    EXPECT_EQ(box->GetRefPointTransformed(false), CDoublePoint(5, 2.5));
    EXPECT_EQ(box->GetRefPointTransformed(true), CDoublePoint(20, 5));
    EXPECT_EQ(box->GetSelectionStageBounds(false), CDoubleRect(0, 0, 800, 200));
}

TEST_F(GraphicObjTest, ATriangleIsOneClosedPathOfThreeEdges)
{
    const auto isTriangle = [](std::initializer_list<QPoint> corners) {
        CGraphicObj graphic;
        CShapeWithStyle& layer = graphic.GetShapeCore().AddShape();
        layer.AddMoveTo({0, 0});
        for (const QPoint& corner : corners)
            layer.AddEdge(corner);
        return graphic.GetTriangle().has_value();
    };
    EXPECT_TRUE(isTriangle({{90, 0}, {0, 90}, {0, 0}}));
    EXPECT_FALSE(isTriangle({{90, 0}, {0, 90}, {0, 10}}));
    EXPECT_FALSE(isTriangle({{90, 0}, {90, 90}, {0, 90}, {0, 0}}));
}

TEST_F(GraphicObjTest, OnlyTheWholeCopyTakesTheArtwork)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
    box->SetShapeQuality(40);
    CGraphicObj copy;
    copy.CopyFrom(*box, true);
    EXPECT_EQ(copy.GetShapeQuality(), 40);
    EXPECT_FALSE(copy.HasContent() || copy.IsSameContentAs(*box));
    copy.CopyShapeFrom(*box, true);
    EXPECT_TRUE(copy.IsEqual(*box) && !copy.IsOpenOrUnfilled());
}

TEST_F(GraphicObjTest, AGlyphLandsInTheSamePlaceInEveryMode)
{
    CShapeRecords outline;
    outline.AddRectangle({0, -1024, 512, 0}, {.fill0 = 1});
    for (const auto mode : {GlyphPlacement::None, GlyphPlacement::Matrix, GlyphPlacement::MatrixAndColor}) {
        CGraphicObj letter;
        ASSERT_TRUE(letter.BuildFromTextGlyph({&outline, 400, {1000, 2000}, {10, 20, 30}}, mode));
        EXPECT_EQ(letter.GetBoundsInParent(), CDoubleRect(1000, 1600, 1200, 2000));
        const auto* fill = static_cast<const CFillSolid*>(letter.GetShapeCore().GetFirstFillStyle());
        EXPECT_EQ(letter.GetColorTransform().Apply(fill->GetColor()), CColor(10, 20, 30));
    }
    EXPECT_FALSE(CGraphicObj().BuildFromTextGlyph({}, GlyphPlacement::None));
}

TEST_F(GraphicObjTest, ALinkedFillFollowsItsLibraryColourUntilItIsUnlinked)
{
    const auto blue = std::make_shared<CSolidColor>(CColor(0, 0, 255));
    CZanvoObj* item = Movie().MakeColorItem(blue, "sky");
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
    const auto fill = [&] { return static_cast<CFillSolid*>(box->GetShapeCore().GetFirstFillStyle()); };
    fill()->SetLinkName("sky");
    item->SetName("sea");
    const AssetRef asset = Movie().FindLibraryColor("sea").get();
    EXPECT_TRUE(Scene().UsesAsset(asset));

    QImage swatch(32, 32, QImage::Format_ARGB32);
    QPainter painter(&swatch);
    ASSERT_TRUE(box->DrawPreview(painter, swatch.rect()));
    EXPECT_EQ(swatch.pixelColor(6, 6), QColor(Qt::blue));

    Scene().RemoveAssetUses(asset, false);
    EXPECT_FALSE(Scene().UsesAsset(asset));
    EXPECT_EQ(fill()->GetColor(), CColor(0, 0, 255));
}

} // namespace
} // namespace zanvo
