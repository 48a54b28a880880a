/*
 * Checks a shape's geometry, fills, copies and previews by building small boxes or bare shapes and
 * comparing exact numbers. AddBox gives a shape with one layer whose fill has index 1; index 0 on
 * an edge means no fill. Tests add layers with AddShape or replace fill 1, then question the
 * shape, the scene or the movie. Points pass through the pending or preview matrix in the shape's
 * core, while the object's own matrix places it in its parent, and the tests keep the two apart.
 */
#include "images/BitsCore.h"
#include "model/library/StyleItems.h"
#include "model/symbol/StageFixture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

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
    // Two placements are noted, one without a frame and one at frame 4, the last of the five-frame
    // effect. Centring moves the points by (-200, -150), so matrix and effect must make up for it:
    // by the box's own matrix the left edge is 2 * 100 + 1000 = 1200 before and 2 * -100 + 1400 =
    // 1200 after.
    const std::array before{boundsAt(kNoFrame), boundsAt(4)};
    box->CenterOrigin();
    EXPECT_EQ(box->GetBounds(), CDoubleRect(-100, -50, 100, 50));
    EXPECT_EQ((std::array{boundsAt(kNoFrame), boundsAt(4)}), before);
}

TEST_F(GraphicObjTest, CenteringTheOriginMarksWhatWasMeasuredStaleAndAnswersTheStamp)
{
    CGraphicObj* box = AddBox(Scene(), {100, 100, 300, 200});
    const CBoundsCacheLock scope;
    // This first measurement is taken while the lock stands, so the one after centring could still
    // answer {100, 100, 300, 200} if centring had not marked it stale.
    EXPECT_EQ(box->GetBounds(), CDoubleRect(100, 100, 300, 200));
    EXPECT_EQ(box->CenterOrigin(), GetBoundsGeneration() - 1);
    EXPECT_EQ(box->GetBounds(), CDoubleRect(-100, -50, 100, 50));
    // Centred already: only the stamp is stored again.
    const CMatrix3 matrix = box->GetMatrix();
    EXPECT_EQ(box->CenterOrigin(), GetBoundsGeneration() - 1);
    EXPECT_TRUE(box->GetMatrix().IsEqual(matrix));
    EXPECT_EQ(box->GetBounds(), CDoubleRect(-100, -50, 100, 50));
}

TEST_F(GraphicObjTest, EachAssetQueryFindsTheFillsOfItsOwnKindInAnyLayer)
{
    const auto image = std::make_shared<CBitsJPEG>();
    const auto gradient = std::make_shared<CGradient>();
    const auto color = std::make_shared<CSolidColor>(CColor(0, 0, 255));
    // Equal in colour to the one above but a separate object, which shows that the queries compare
    // identity, not value.
    const auto unused = std::make_shared<CSolidColor>(CColor(0, 0, 255));
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
    CFillStyleArray& fills = box->GetShapeCore().AddShape().Fills();
    fills.Add(std::make_unique<CFillBitmap>(image), Duplicates::Allow);
    fills.Add(std::make_unique<CFillGrad>(gradient), Duplicates::Allow);
    fills.Add(std::make_unique<CFillSolid>(color), Duplicates::Allow);
    // The shape answers from its fills, the scene from what it holds.
    for (const CZanvoObj* asked : {static_cast<const CZanvoObj*>(box), static_cast<const CZanvoObj*>(&Scene())}) {
        EXPECT_TRUE(asked->UsesBitsJPEG(image.get()));
        EXPECT_TRUE(asked->UsesGradient(gradient.get()));
        EXPECT_TRUE(asked->UsesSolidColor(color.get()));
        EXPECT_FALSE(asked->UsesSolidColor(unused.get()));
        EXPECT_FALSE(asked->UsesBitsJPEG(nullptr));
    }
    EXPECT_TRUE(Movie().UsesAsset(AssetRef(gradient.get())));
    EXPECT_FALSE(Movie().UsesAsset(AssetRef(unused.get())));
}

TEST_F(GraphicObjTest, ReshapingTransformsPointsAndFillsOnceAndKeepsTheReferencePoint)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
    box->GetShapeCore().GetLayer(0)->Fills().Set(1, std::make_unique<CFillGrad>());
    // Scaling runs about the reference point (100, 50): x goes from 100 - 2 * 100 = -100 to 300
    // and y from 50 - 3 * 50 = -100 to 200. A fill scale of (2, 3) rather than (4, 9) proves a
    // single application, and the object's own matrix stays out of it.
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
    // Both answers are divided by 20: (100, 50) gives (5, 2.5), and the previewed (400, 100) gives
    // (20, 5).
    EXPECT_EQ(box->GetRefPointTransformed(false), CDoublePoint(5, 2.5));
    EXPECT_EQ(box->GetRefPointTransformed(true), CDoublePoint(20, 5));
    EXPECT_EQ(box->GetSelectionStageBounds(false), CDoubleRect(0, 0, 800, 200));
}

// A resize commits its change into the fills as well as into the pending matrix, so the fill handles shown while it
// is previewed are those that the commit leaves; a perspective drag leaves the fills alone.
TEST_F(GraphicObjTest, TheFillHandlesOfAResizeBeingPreviewedStandWhereTheCommitLeavesThem)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
    CShapeCore& core = box->GetShapeCore();
    core.GetLayer(0)->Fills().Set(1, std::make_unique<CFillGrad>());
    Scene().SelectChildObject(box);
    Movie().GetEditState().fillTransform = true;
    const auto handles = [&] { return box->GetHandles(kHandleCount, false); };
    const auto stretched = [](CDoublePointArray points, double x) {
        for (CDoublePoint& point : points)
            point.x *= x;
        return points;
    };
    ASSERT_NE(handles(), box->GetHandles(kHandleCount, true));

    for (const double total : {2.0, 6.0}) {
        const CDoublePointArray before = handles();
        // The preview holds the whole size, while the fills take just the increase since the last
        // commit: 2 / 1 = 2 in the first round, then 6 / 2 = 3. Feeding them the totals would
        // stretch them twelvefold instead of sixfold.
        const double growth = total / core.GetMatrix().GetScale().x;
        core.SetPreviewMatrix(CMatrix3::Scaling(total, 1));
        EXPECT_EQ(handles(), stretched(before, growth)) << total;
        core.SetPendingMatrix(core.GetPreviewMatrix());
        core.ApplyMatrixToFills(CMatrix3::Scaling(growth, 1));
        core.ClearPreviewMatrix();
        EXPECT_EQ(handles(), stretched(before, growth)) << total;
    }
    const CDoublePointArray before = handles();
    core.SetPreviewMatrix({1, 0.2, 0, 1, 0, 0}, true);
    EXPECT_EQ(handles(), before);
}

TEST_F(GraphicObjTest, ATriangleIsOneClosedPathOfThreeEdges)
{
    // Each layer is one path from (0, 0) through the given corners, so it is closed when the last
    // corner is (0, 0) again. The matrix doubles the points and shifts them by 10: (90, 0) reads
    // back as (190, 0) and (0, 60) as (10, 120).
    const auto cornersOf = [](std::initializer_list<QPoint> corners, bool curved = false, int layers = 1) {
        CGraphicObj graphic;
        for (int index = 0; index < layers; ++index) {
            CShapeWithStyle& layer = graphic.GetShapeCore().AddShape();
            layer.AddMoveTo({0, 0});
            for (const QPoint& corner : corners)
                layer.AddEdge(corner, {}, curved ? CEdge::Controls{corner + QPoint(0, 5)} : CEdge::Controls{});
        }
        graphic.GetShapeCore().SetMatrix({2, 0, 0, 2, 10, 0});
        return graphic.GetTriangle();
    };
    const auto triangle = cornersOf({{90, 0}, {0, 60}, {0, 0}});
    ASSERT_TRUE(triangle.has_value());
    // The corners stand where the pending transform of the points puts them.
    EXPECT_EQ(*triangle, (std::array<CDoublePoint, 3>{CDoublePoint(10, 0), {190, 0}, {10, 120}}));
    // Control points do not disqualify a triangle, but a second layer, an end at (0, 10) that
    // misses the start, or a fourth edge does.
    EXPECT_TRUE(cornersOf({{90, 0}, {0, 60}, {0, 0}}, true).has_value());
    EXPECT_FALSE(cornersOf({{90, 0}, {0, 60}, {0, 0}}, false, 2).has_value());
    EXPECT_FALSE(cornersOf({{90, 0}, {0, 60}, {0, 10}}).has_value());
    EXPECT_FALSE(cornersOf({{90, 0}, {120, 60}, {30, 60}, {0, 0}}).has_value());
}

TEST_F(GraphicObjTest, OnlyAFilledLayerOfClosedPathsIsAClosedOutline)
{
    // The outline holds two paths, a triangle and a rectangle. openFirst leaves out the edge back
    // to (0, 0); closeLast set to false adds an edge after the closed rectangle, leading out to
    // (400, 400). One open path is enough to make the answer true, and so is a shape with no paths
    // at all.
    const auto openOrUnfilled = [](bool openFirst, bool closeLast, bool filled) {
        CGraphicObj graphic;
        CShapeWithStyle& layer = graphic.GetShapeCore().AddShape();
        if (filled)
            layer.Fills().AddSolidFill(CColor(200, 0, 0));
        layer.AddMoveTo({0, 0});
        layer.AddEdge({100, 0}, {.fill0 = filled ? 1 : 0});
        layer.AddEdge({100, 100}, {.fill0 = filled ? 1 : 0});
        if (!openFirst)
            layer.AddEdge({0, 0}, {.fill0 = filled ? 1 : 0});
        layer.AddRectangle({200, 0, 300, 100}, {.fill0 = filled ? 1 : 0});
        if (!closeLast)
            layer.AddEdge({400, 400}, {.fill0 = filled ? 1 : 0});
        return graphic.IsOpenOrUnfilled();
    };
    EXPECT_FALSE(openOrUnfilled(false, true, true));
    EXPECT_TRUE(openOrUnfilled(true, true, true));
    EXPECT_TRUE(openOrUnfilled(false, false, true));
    EXPECT_TRUE(openOrUnfilled(false, true, false));
    EXPECT_TRUE(CGraphicObj().IsOpenOrUnfilled());
}

TEST_F(GraphicObjTest, OnlyTheWholeCopyTakesTheArtwork)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
    box->SetShapeQuality(40);
    CGraphicObj copy;
    copy.CopyFrom(*box, true);
    EXPECT_EQ(copy.GetShapeQuality(), 40);
    // CopyFrom brings the settings, such as the quality of 40, but no points; CopyShapeFrom has to
    // follow before the copy counts as equal.
    EXPECT_FALSE(copy.HasContent() || copy.IsSameContentAs(*box));
    copy.CopyShapeFrom(*box, true);
    EXPECT_TRUE(copy.IsEqual(*box) && !copy.IsOpenOrUnfilled());
}

TEST_F(GraphicObjTest, AGlyphIsPlacedThroughItsMatrixOnlyWhenAskedFor)
{
    CShapeRecords outline;
    outline.AddRectangle({0, -1024, 512, 0}, {.fill0 = 1});
    for (const auto mode : {GlyphPlacement::None, GlyphPlacement::Matrix, GlyphPlacement::MatrixAndColor}) {
        CGraphicObj letter;
        // A font unit is 400 / 1024 of the target here, so the 512 by 1024 outline becomes 200 by
        // 400 and stands on the point (1000, 2000): top 2000 - 400 = 1600, right 1000 + 200 =
        // 1200.
        ASSERT_TRUE(letter.BuildFromTextGlyph({&outline, 400, {1000, 2000}, {10, 20, 30}}, mode));
        // Without a placement the glyph stays in the units of its font, at the origin.
        EXPECT_EQ(letter.GetBoundsInParent(),
                  mode == GlyphPlacement::None ? CDoubleRect(0, -1024, 512, 0) : CDoubleRect(1000, 1600, 1200, 2000));
        EXPECT_EQ(letter.GetMatrix().GetScale(),
                  mode == GlyphPlacement::None ? CDoublePoint(1, 1) : CDoublePoint(400.0 / 1024, 400.0 / 1024));
        const auto* fill = static_cast<const CFillSolid*>(letter.GetShapeCore().GetFirstFillStyle());
        // The colour may sit in the fill or in the object's colour transform, so the test applies
        // one to the other and expects the same result for each mode.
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
    // The item is renamed after the link is made, and the scene must still count as a user of the
    // colour now called sea.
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

TEST_F(GraphicObjTest, APatternFillLendsTheSwatchNoColour)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
    CShapeWithStyle& layer = *box->GetShapeCore().GetLayer(0);
    // A stipple fill holds a blue that must not be shown as if it were solid. With no line either,
    // there is nothing to draw and the call answers false.
    layer.Fills().Set(1, std::make_unique<CFillSolid>(CColor(0, 0, 255), FillType::Stipple));
    QImage swatch(32, 32, QImage::Format_ARGB32);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    EXPECT_FALSE(box->DrawPreview(painter, swatch.rect()));

    layer.Lines().AddNew(CColor(0, 255, 0), 20);
    ASSERT_TRUE(box->DrawPreview(painter, swatch.rect()));
    // The green line is enough to get a swatch drawn, but its inside at (6, 6) shows the palette's
    // base colour, not the fill's blue.
    EXPECT_EQ(swatch.pixelColor(6, 6), QGuiApplication::palette().base().color());
}

// A gradient looks the same in a shape's swatch as its library item shows it, translucent stops over grey.
TEST_F(GraphicObjTest, AGradientFillShowsTheGradientsOwnPreview)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
    auto gradient = std::make_shared<CGradient>(CColor(255, 0, 0, 64), CColor(0, 0, 255), true);
    box->GetShapeCore().GetLayer(0)->Fills().Set(1, std::make_unique<CFillGrad>(gradient));
    const auto draw = [](const auto& object) {
        QImage swatch(32, 32, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is cleared first: the two swatches are
        // compared whole, and pixels left undrawn must be alike.
        swatch.fill(Qt::transparent);
        QPainter painter(&swatch);
        EXPECT_TRUE(object.DrawPreview(painter, swatch.rect()));
        return swatch;
    };
    CGradientObj item;
    item.SetGradient(gradient);
    EXPECT_EQ(draw(*box), draw(item));
}

TEST_F(GraphicObjTest, TheProportionLockIsTheShapesOwnLowByte)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
    // The slot holds more than the flag: of 0x302 the low byte, 2, is the answer. The qualified
    // call shows that the base class does not see it; copying carries it along and Init puts it
    // back to 0.
    box->SetTransformLockFlagSlot(0x302);
    EXPECT_EQ(box->GetTransformLockFlag(), 2);
    EXPECT_EQ(box->CSymbolObj::GetTransformLockFlag(), 0);
    CGraphicObj copy;
    copy.CopyFrom(*box, true);
    EXPECT_EQ(copy.GetTransformLockFlag(), 2);
    copy.Init(true);
    EXPECT_EQ(copy.GetTransformLockFlag(), 0);
}

TEST_F(GraphicObjTest, AShapeWithoutArtworkIsNeverWrittenEvenWhenScriptsCanReachIt)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100}, "box");
    auto* empty = Scene().AppendChild(std::make_unique<CGraphicObj>(&Scene()));
    empty->SetName("empty");
    for (CGraphicObj* shape : {box, empty})
        shape->SetTargetable(true);
    EXPECT_TRUE(box->NeedsOutput(false));
    EXPECT_FALSE(empty->NeedsOutput(false));
}

TEST_F(GraphicObjTest, EachFillKindIsAskedForOnItsOwn)
{
    const auto image = std::make_shared<CBitsJPEG>();
    const struct {
        // A factory rather than a fill, because Add takes ownership of what it is given and a
        // unique_ptr cannot be copied out of the const table.
        std::function<std::unique_ptr<CFillStyle>()> make;
        std::array<bool, 4> clippedTiledLinearRadial;
    } cases[] = {
        {[&] { return std::make_unique<CFillBitmap>(image, BitmapRepeat::Clipped); }, {true, false, false, false}},
        {[&] { return std::make_unique<CFillBitmap>(image, BitmapRepeat::Tiled); }, {false, true, false, false}},
        {[] { return std::make_unique<CFillGrad>(CColor(), CColor(), CMatrix3(), false); },
         {false, false, true, false}},
        {[] { return std::make_unique<CFillGrad>(CColor(), CColor(), CMatrix3(), true); }, {false, false, false, true}},
        {[] { return std::make_unique<CFillSolid>(); }, {false, false, false, false}},
    };
    for (const auto& [make, expected] : cases) {
        CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
        // The kind sits in a second layer, behind a solid one.
        CShapeWithStyle& layer = box->GetShapeCore().AddShape();
        layer.AddRectangle({0, 0, 10, 10}, {.fill0 = layer.Fills().Add(make(), Duplicates::Allow)});
        EXPECT_EQ((std::array{box->HasClippedBitmapFill(), box->HasTiledBitmapFill(), box->HasLinearGradientFill(),
                              box->HasRadialGradientFill()}),
                  expected);
        // The general queries must agree with the specific ones: a bitmap fill is clipped or
        // tiled, a gradient linear or radial, and the solid case denies all six.
        EXPECT_EQ(box->HasBitmapFill(), expected[0] || expected[1]);
        EXPECT_EQ(box->HasGradientFill(), expected[2] || expected[3]);
    }
}

TEST_F(GraphicObjTest, ReleasingAnAssetUnlinksItsFillsAndTakesOffTheEdgesOfThoseThatStillHoldIt)
{
    const auto blue = std::make_shared<CSolidColor>(CColor(0, 0, 255));
    Movie().MakeColorItem(blue, "sky");
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
    CShapeWithStyle& layer = *box->GetShapeCore().GetLayer(0);
    const auto fill = [&] { return static_cast<CFillSolid*>(layer.Fills().Get(1)); };
    const auto edgeFill = [&] { return layer.GetAt(1)->AsEdge()->Styles().fill0; };
    fill()->SetLinkName("sky");

    EXPECT_FALSE(box->ReleaseGradientAsset(std::make_shared<CGradient>()));
    // Releasing the library's colour reaches a fill that is merely linked to it: the link is
    // dropped, the fill reads red instead of blue, and its edges keep it.
    EXPECT_TRUE(box->ReleaseSolidColorAsset(Movie().FindLibraryColor("sky")));
    EXPECT_EQ(fill()->GetLinkName(), QString());
    EXPECT_EQ(fill()->GetColor(), CColor(255, 0, 0));
    EXPECT_EQ(edgeFill(), 1);

    // Now the fill itself holds the released colour, so its edges let go of it and drop from 1 to
    // 0. The entry stays in the table, which keeps the indexes of other fills valid.
    EXPECT_TRUE(box->ReleaseSolidColorAsset(fill()->GetColorHandle()));
    EXPECT_EQ(edgeFill(), 0);
    EXPECT_EQ(layer.Fills().GetCount(), 1);
}

TEST_F(GraphicObjTest, AnUnnamedShapeIsListedUnderItsPictureWithTheFrameOrCharacterNumber)
{
    const auto picture = std::make_shared<CBitsJPEG>();
    picture->GetBitsObjForChange().SetSourcePath("/pictures/walk.gif");
    const auto unnamed = std::make_shared<CBitsJPEG>();
    CGraphicObj* box = AddBox(Scene(), {0, 0, 200, 100});
    CFillStyleArray& fills = box->GetShapeCore().GetLayer(0)->Fills();
    // This picture has no path, so the shape's name has to come from the second fill.
    fills.Set(1, std::make_unique<CFillBitmap>(unnamed, BitmapRepeat::Tiled));
    fills.Add(std::make_unique<CFillBitmap>(picture, BitmapRepeat::Tiled), Duplicates::Allow);

    const struct {
        // The top bits choose the form and the rest is the number: 0x80000004 is frame 4 counted
        // from 0 and shown as (0005), while 0xC0000007 is a character number shown as it stands,
        // [0007].
        std::uint32_t marker;
        const char* name;
    } cases[] = {{0, "walk.gif"}, {0x80000004, "walk.gif(0005)"}, {0xC0000007, "walk.gif[0007]"}};
    for (const auto& [marker, name] : cases) {
        picture->GetBitsObjForChange().SetSourceMarker(marker);
        EXPECT_EQ(box->GetDisplayName(), name);
    }
    box->SetName("hero");
    EXPECT_EQ(box->GetDisplayName(), "hero");
    // The marker is still 0xC0000007 here, yet the label joins the name and the file name without
    // a number.
    EXPECT_EQ(box->GetLabelName(), "hero  walk.gif");
}

} // namespace
} // namespace zanvo
