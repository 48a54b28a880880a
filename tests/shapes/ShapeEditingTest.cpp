/*
 * Edits a small vector shape and checks its geometry, its hit testing and what it hands to the
 * stage. The fixture builds one shape with a filled and stroked square, and each test changes it
 * through records, styles or matrices. Two tests run long lists of changes on the same shape,
 * comparing its remembered results with those of a new copy; there each change builds on the ones
 * before it. The tests at the end cover ellipses, gradients, dash patterns and the tracing of
 * pixels without the fixture.
 */
#include "shapes/ShapeFixtures.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace zanvo {
namespace {

using Points = std::vector<QPoint>;

class ShapeEditing : public testing::Test {
protected:
    // Spanning the box backwards makes the path start at 0, 0 and go on to 1000, 0, then 1000,
    // 1000 and 0, 1000. Records 0 to 4 are the move and four edges, of which the last returns to
    // the start; the tests rely on these indexes.
    ShapeEditing() { layer.AddRectangle({1000, 1000, 0, 0}, kFilledAndStroked); }

    using Change = std::pair<const char*, std::function<void()>>;

    // The changes of the shape as a whole that what it remembers must follow: a layer added, that layer taking the
    // styles of the one before it (with what else `alsoThen` changes), the first layer removed, another shape loaded
    // over it, an auto shape made of it.
    std::vector<Change> WholeShapeChanges(std::function<void()> alsoThen)
    {
        // The order matters: `second` is null until the first change has run, and after the
        // removal `layer` refers to a layer that is gone. Changes that use `layer` must therefore
        // run before these, and later ones go through `shape`.
        return {
            {"added layer",
             [this] {
                 second = &AddStyledLayer(shape, {0, 0, 255}, 60);
                 second->AddRectangle({3000, 0, 4000, 1000}, kFilledAndStroked);
             }},
            {"layer takes the styles before it",
             [this, alsoThen] {
                 // A layer with no styles of its own uses those of the layer before it, so its
                 // edges keep their style numbers and get another look.
                 second->Lines().RemoveAll();
                 second->Fills().RemoveAll();
                 alsoThen();
             }},
            {"removed layer", [this] { shape.RemoveShape(&layer); }},
            {"loaded",
             [this] {
                 CShapeCore other;
                 AddStyledLayer(other, {0, 255, 0}, 20).AddEllipse({-500, -500, 0, 0}, kFilledAndStroked);
                 LoadInto(shape, Stored(other));
             }},
            {"star",
             [this] {
                 shape.MakeAutoShape(AutoShapeKind::Star, {0, 0}, {2000, 2000});
             }},
        };
    }

    // Declared before `layer`, whose initialiser adds a layer to it.
    CShapeCore shape;
    CShapeWithStyle& layer = AddStyledLayer(shape, {255, 0, 0}, 100);
    CShapeWithStyle* second = nullptr;
};

TEST_F(ShapeEditing, BoundsFollowThePendingMatrixButLineWidthsDoNot)
{
    // The matrix doubles the width to 2000, but the line of 100 still adds 50 on each side, not
    // 100 at the left and right. The scale of 4 doesn't show in these bounds.
    shape.SetMatrix(CMatrix3::Scaling(2, 1));
    shape.SetScale(4);
    EXPECT_EQ(shape.GetBounds(), CDoubleRect(-50, -50, 2050, 1050));
    EXPECT_EQ(shape.GetBoundsWithoutMatrix(), CDoubleRect(0, 0, 1000, 1000));
    shape.MoveOrigin({1000, 500});
    // Baking writes the matrix and the moved origin into the points: x from 0 to 2000 less 1000,
    // and y from 0 to 1000 less 500.
    shape.BakeTransform();
    EXPECT_EQ(layer.GetBounds(), CDoubleRect(-1000, -500, 1000, 500));
}

// A shape remembers what it measured; every kind of change must show in the next answer, which is compared with
// that of a copy that has never been measured.
TEST_F(ShapeEditing, RememberedBoundsFollowEveryChange)
{
    const CMatrix3 stage = CMatrix3::Rotation(30).Concatenate(CMatrix3::Scaling(2, 3));
    // Asks with and without line widths, and with and without the stage matrix, since each answer
    // could be remembered apart from the others. The rotation makes the bounds depend on the
    // outline and not just on its box.
    const auto measure = [&](const CShapeCore& measured) {
        return std::vector<CDoubleRect>{measured.GetBounds(), measured.GetBounds(LineWidths::Excluded, stage),
                                        measured.GetBounds(LineWidths::Included, stage),
                                        measured.GetBoundsWithoutMatrix(LineWidths::Included)};
    };
    // Gives the edge the control point that a later change moves; it has to be there before the
    // first measuring.
    layer.GetAt(1)->AsEdge()->MakeQuadratic();
    std::vector<Change> changes = {
        {"anchor",
         [&] {
             layer.GetAt(2)->SetPoint(0, {1500, 1200});
         }},
        {"control point moved",
         [&] {
             // Writes through the list of points rather than a setter that takes the new value, so
             // the shape has to notice the change in another way.
             layer.GetAt(1)->AsEdge()->ControlPoints()[0] = {500, -900};
         }},
        {"line width", [&] { layer.Lines().Get(1)->SetWidth(400); }},
        {"edge styles", [&] { layer.SetEdgeStyles({.line = StyleChange{.to = 0}}); }},
        {"added edge",
         [&] {
             layer.AddEdge({-700, 300});
         }},
        {"removed anchor", [&] { layer.RemoveAnchor(layer.GetAt(layer.GetCount() - 1)); }},
        {"pending matrix", [&] { shape.SetMatrix(CMatrix3::Scaling(1.5, 1)); }},
        {"baked", [&] { shape.ApplyMatrix(CMatrix3::Rotation(10), true); }},
    };
    for (Change& change : WholeShapeChanges([&] {
             // Without lines on its own edges, `layer` shows the new width only through the second
             // layer, which now borrows its styles. The bounds thus move just if the borrowed
             // width is followed.
             layer.Lines().Get(1)->SetWidth(800);
             layer.SetEdgeStyles({.line = StyleChange{.to = 0}});
         }))
        changes.push_back(std::move(change));
    changes.insert(changes.end(), {
                                      {"star points",
                                       [&] {
                                           // Works on the star made by the last of the whole-shape
                                           // changes, so it has to come after them.
                                           for (const auto& record : *shape.GetLayer(0)) {
                                               if (record->GetVertexType() == 5)
                                                   record->StoreVertexType(3);
                                           }
                                       }},
                                  });
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const std::vector<CDoubleRect> before = measure(shape);
        // The second measuring can be answered from memory, and must agree with the first.
        ASSERT_EQ(measure(shape), before);
        change();
        CShapeCore fresh;
        fresh.CopyFrom(shape);
        const std::vector<CDoubleRect> after = measure(fresh);
        // A change that left the bounds alone would let an outdated answer pass, so each one has
        // to make a difference.
        ASSERT_NE(after, before) << "the change should move the bounds";
        EXPECT_EQ(measure(shape), after);
    }
}

// All that the stage is handed of a shape, to tell two pictures apart.
QString Describe(const LiveShape& live)
{
    // Includes the alpha value, so a change of transparency shows too.
    const auto color = [](const CColor& c) { return QString::number(c.GetArgb(), 16); };
    QString text = u"bounds %1 %2 %3 %4"_qs.arg(live.bounds.Left())
                       .arg(live.bounds.Top())
                       .arg(live.bounds.Right())
                       .arg(live.bounds.Bottom());
    for (const LiveLayer& layer : live.layers) {
        text += u"\nlayer:"_qs;
        for (const LiveFill& fill : layer.fills) {
            text += u" fill %1 %2"_qs.arg(int(fill.kind)).arg(color(fill.color));
            for (const LiveGradientStop& stop : fill.stops)
                text += u" %1:%2"_qs.arg(stop.ratio).arg(color(stop.color));
        }
        // Of the dashes only their number is written, so two patterns of equal length look the
        // same here.
        for (const LiveLine& line : layer.lines)
            text += u" line %1 %2 %3"_qs.arg(line.width).arg(color(line.color)).arg(line.dashes.size());
        for (const OutlineEdge& edge : *layer.edges) {
            text += u"\n  edge %1 %2 %3 %4:"_qs.arg(edge.styles.line)
                        .arg(edge.styles.fill0)
                        .arg(edge.styles.fill1)
                        .arg(edge.startsPath);
            for (const CDoublePoint& point : edge.points)
                text += u" %1,%2"_qs.arg(point.x).arg(point.y);
        }
    }
    return text;
}

// The stage keeps what it drew of a shape at rest; after every kind of change the picture must be that of a copy
// that has never been drawn.
TEST_F(ShapeEditing, TheStageShowsAShapeAsItIsNowAfterEveryChange)
{
    const auto fresh = [&] {
        CShapeCore copy;
        copy.CopyFrom(shape);
        // The look is handed over as well, so that the copy is drawn with the same moved points
        // and outline.
        copy.SetStageLook(shape.GetStageLook());
        return Describe(*copy.MakeLiveShape());
    };
    // Storing the shape, as every undo step does, leaves nothing to be drawn again: the next picture takes the same
    // live shape, which the player sees as unchanged.
    const std::shared_ptr<const LiveShape> live = shape.MakeLiveShape();
    Stored(shape);
    // Compares the pointers, not the contents: the very same object has to come back.
    EXPECT_TRUE(shape.MakeLiveShape() == live);

    std::vector<Change> changes = {
        {"anchor",
         [&] {
             layer.GetAt(2)->SetPoint(0, {1500, 1200});
         }},
        {"curve", [&] { layer.GetAt(1)->AsEdge()->MakeQuadratic(); }},
        {"control point",
         [&] {
             layer.GetAt(1)->AsEdge()->ControlPoints()[0] = {500, -900};
         }},
        {"fill colour",
         [&] {
             static_cast<CFillSolid*>(layer.Fills().Get(1))->GetColorHandle()->SetColor({0, 9, 9});
         }},
        {"line colour",
         [&] {
             layer.Lines().Get(1)->SetColor({90, 0, 0});
         }},
        {"line width", [&] { layer.Lines().Get(1)->SetWidth(400); }},
        {"another fill",
         [&] {
             layer.Fills().AddSolidFill({0, 0, 255});
         }},
        {"edge styles", [&] { layer.SetEdgeStyles({.fill0 = StyleChange{.to = 2}}); }},
        {"fewer fills", [&] { layer.Fills().RemoveAll(); }},
        {"pending matrix", [&] { shape.SetMatrix(CMatrix3::Scaling(1.5, 1)); }},
    };
    for (Change& change : WholeShapeChanges([] {}))
        changes.push_back(std::move(change));
    changes.insert(changes.end(),
                   {
                       {"moved points",
                        [&] {
                            shape.SetStageLook({.movedPoints = CMatrix3::Translation({500, 0}), .outlineColor = {}});
                        }},
                       {"at rest again", [&] { shape.SetStageLook({}); }},
                   });
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const std::shared_ptr<const LiveShape> drawn = shape.MakeLiveShape();
        const QString before = Describe(*drawn);
        // The stage asks this of a shape that it kept, before it writes what it kept of it again.
        const bool atRest = !shape.GetStageLook().movedPoints;
        // While points are being moved, a shape doesn't count as still drawn even if nothing has
        // changed since.
        EXPECT_EQ(shape.IsStillDrawnAs(*drawn), atRest);
        change();
        EXPECT_FALSE(shape.IsStillDrawnAs(*drawn)) << "the stage would write the shape as it was";
        const QString after = fresh();
        // Makes sure that the change can be seen in the text, as otherwise an outdated picture
        // would pass the comparison below.
        ASSERT_NE(after, before) << "the change should show";
        EXPECT_EQ(Describe(*shape.MakeLiveShape()), after);
    }
}

TEST_F(ShapeEditing, HitsRespectHolesAndPreferAnchors)
{
    // The ellipse uses the same fill as the square around it, so it becomes a hole. The point 230,
    // 230 is in the ellipse's box but about 382 from its centre, beyond the radius of 300, and
    // still counts as filled.
    layer.AddEllipse({200, 200, 800, 800}, {.fill0 = 1});
    const CMatrix3 stage = CMatrix3::Translation({5000, 0});
    EXPECT_TRUE(shape.ContainsPoint({5230, 230}, stage));
    EXPECT_FALSE(shape.ContainsPoint({5500, 500}, stage));
    // At 40 outside the square the point is on the line, which reaches out 50; at 60 it misses.
    EXPECT_TRUE(shape.ContainsPoint({4960, 500}, stage));
    EXPECT_FALSE(shape.ContainsPoint({4940, 500}, stage));

    // Part 0 is the anchor, which wins over the edges that meet there. The point is 20 and 10 away
    // from the corner at 1000, 0.
    EXPECT_EQ(shape.PickEdge({5980, 10}, stage).part, 0);
    const ShapeHit onEdge = shape.PickEdge({5250, -30}, stage);
    EXPECT_EQ(onEdge.record, layer.GetAt(1));
    // A quarter of the way along the edge, at 250 of 1000.
    EXPECT_NEAR(onEdge.parameter, 0.25, 1e-4);
    // The first control point of the ellipse's first quarter is at 800, 666, close to the curve.
    // With control points left out, the same place gives the edge.
    EXPECT_EQ(shape.PickEdge({5800, 666}, stage).part, 1);
    EXPECT_EQ(shape.PickEdge({5800, 666}, stage, {.controlPoints = false}).part, ShapeHit::kEdge);
    EXPECT_FALSE(shape.PickEdge({5500, 500}, stage));
}

TEST_F(ShapeEditing, TheSeamOfAClosedPathIsOneVertex)
{
    shape.SetMatrix(CMatrix3::Scaling(2, 2));
    // The point is given as seen through the pending matrix, so -200 is stored as -100. The
    // closing record has to follow, or the path would come open.
    layer.GetAt(0)->SetPoint(0, {-200, -200});
    EXPECT_EQ(layer.GetAt(4)->GetAnchor(), QPoint(-100, -100));

    layer.GetAt(4)->SetMarked(true);
    // Marking the closing record is enough to move the start too. The shift of 100 acts on the
    // stored points, unlike the position given above.
    shape.ApplyMatrixToMarked(CMatrix3::Translation({100, 100}));
    EXPECT_EQ(AnchorsOf(layer), (Points{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}));

    layer.GetAt(4)->SetVertexType(kVertexSymmetrical);
    // Point 1 is the handle that leaves the seam, and point 2 of the closing record is the one
    // that arrives there. The symmetrical vertex mirrors one into the other through the anchor at
    // 0, 0.
    layer.GetAt(1)->SetPoint(1, {600, -80});
    EXPECT_EQ(layer.GetAt(4)->GetPoint(2), CDoublePoint(-600, 80));
}

TEST_F(ShapeEditing, SmoothVertexKeepsTheLengthOfItsOtherHandle)
{
    layer.GetAt(1)->SetVertexType(kVertexSmooth);
    // The arriving handle is now 900 to the left of the anchor at 1000, 0. The leaving one turns
    // to the opposite side but keeps its length, a third of the edge of 1000, which puts it at
    // 1333, 0.
    layer.GetAt(1)->SetPoint(2, {100, 0});
    EXPECT_NEAR(layer.GetAt(2)->GetPoint(1).DistanceTo({1333, 0}), 0, 1.5);
}

TEST_F(ShapeEditing, SplittingKeepsTheCurve)
{
    CEdge* edge = layer.AddCubicTo({0, -3000}, {2000, -500}, {-2000, -2000}, {.line = 1});
    const CDoublePointArray before = edge->GetCurve();
    // The new edge is the first part and goes in front of the old one, which keeps the rest.
    // Halfway along the head is 0.2 of the whole curve, and halfway along the rest is 0.4 + 0.6 /
    // 2 = 0.7. The tolerance of 1 leaves room for rounded points.
    CEdge* head = edge->SplitAt(0.4);
    EXPECT_EQ(head->GetNextRecord(), edge);
    EXPECT_LT(head->PointAt(0.5).DistanceTo(before.PointAt(0.2)), 1);
    EXPECT_LT(edge->PointAt(0.5).DistanceTo(before.PointAt(0.7)), 1);
}

TEST_F(ShapeEditing, RemovingAnchorsKeepsThePathClosedUntilItIsGone)
{
    // Removing the start makes the next anchor the new start, and the closing edge has to end
    // there as well.
    layer.RemoveAnchor(layer.GetAt(0));
    EXPECT_EQ(AnchorsOf(layer), (Points{{1000, 0}, {1000, 1000}, {0, 1000}, {1000, 0}}));
    layer.RemoveAnchor(layer.GetAt(1));
    EXPECT_EQ(AnchorsOf(layer), (Points{{1000, 0}, {0, 1000}, {1000, 0}}));
    // Two anchors and the closing record are left. Removing both anchors leaves no stray record
    // behind.
    for (int i = 0; i < 2; ++i)
        layer.RemoveAnchor(layer.GetAt(0));
    EXPECT_TRUE(shape.IsEmpty());

    layer.AddMoveTo({1, 1});
    layer.AddEdge({2, 2});
    layer.AddEdge({3, 1});
    // An open path also starts at its second point after this, but gets no closing edge until
    // Close is called.
    layer.RemoveAnchor(layer.GetAt(0));
    EXPECT_EQ(AnchorsOf(layer), (Points{{2, 2}, {3, 1}}));
    layer.Close();
    EXPECT_TRUE(layer.IsClosed());
}

TEST_F(ShapeEditing, SlicingFollowsThePathAcrossItsSeam)
{
    // Cuts what lies on the way from the first record to the second. From 0, 1000 to 1000, 0 that
    // way leads over the seam, so the corner at 0, 0 goes and the path starts at 1000, 0.
    ASSERT_TRUE(layer.SliceBetween(layer.GetAt(3), layer.GetAt(1)));
    EXPECT_EQ(AnchorsOf(layer), (Points{{1000, 0}, {1000, 1000}, {0, 1000}, {1000, 0}}));
    // Records 0 and 3 are now the two ends of the seam, the same vertex, so there is nothing to
    // slice.
    EXPECT_FALSE(layer.SliceBetween(layer.GetAt(0), layer.GetAt(3)));
    ASSERT_TRUE(layer.SliceBetween(layer.GetAt(1), layer.GetAt(0)));
    EXPECT_EQ(AnchorsOf(layer), (Points{{1000, 0}, {1000, 1000}, {1000, 0}}));
}

TEST_F(ShapeEditing, UnusedStylesGoAndBorrowedOnesAreCopied)
{
    const int blue = layer.Fills().AddSolidFill({0, 0, 255});
    layer.Fills().AddSolidFill({0, 255, 0});
    // This layer has no styles of its own, so the number of the blue fill refers to the list of
    // `layer`. Layers that share their styles are handed to the stage as one.
    CShapeWithStyle& second = shape.AddShape();
    second.AddRectangle({2000, 0, 3000, 1000}, {.fill1 = blue});
    EXPECT_EQ(shape.MakeLiveShape()->layers.size(), 1u);

    // Blue is used only by the second layer and green by none, so both leave the first list. The
    // second layer gets its own copy of blue, and its edges are renumbered from 2 to 1.
    shape.DropUnusedStyles();
    EXPECT_EQ(layer.Fills().GetCount(), 1);
    ASSERT_EQ(second.Fills().GetCount(), 1);
    EXPECT_EQ(static_cast<CFillSolid*>(second.Fills().GetFirst())->GetColor(), CColor(0, 0, 255));
    EXPECT_EQ(second.GetAt(1)->AsEdge()->Styles(), (EdgeStyles{.fill1 = 1}));
}

// Knows a single colour by name; other names and the other kinds of fill give an empty handle.
struct OneColorLibrary : CharacterOwner, FillLibrary {
    CSmartHandle<CSolidColor> FindLibraryColor(const QString& name) const override
    {
        return name == u"Brand" ? color : nullptr;
    }
    CSmartHandle<CGradient> FindLibraryGradient(const QString&) const override { return {}; }
    CSmartHandle<FillImage> FindLibraryImage(const QString&) const override { return {}; }

    CSmartHandle<CSolidColor> color = std::make_shared<CSolidColor>(CColor(1, 2, 3));
};

TEST_F(ShapeEditing, LinkedFillsFollowTheLibraryAndCopiesStandAlone)
{
    OneColorLibrary library;
    shape.SetOwner(&library);
    auto* fill = static_cast<CFillSolid*>(shape.GetFirstFillStyle());
    CShapeCore copy;
    copy.CopyFrom(shape);
    // Changes the colour through its shared handle. If the copy had taken over the handle instead
    // of the colour, both shapes would still be equal.
    fill->GetColorHandle()->SetColor({9, 9, 9});
    EXPECT_FALSE(copy.IsEqual(shape));

    fill->SetLinkName("Brand");
    // The linked colour takes the place of the 9, 9, 9 set before.
    EXPECT_EQ(fill->GetColor(), CColor(1, 2, 3));
}

TEST_F(ShapeEditing, TheLiveShapeShowsMovedPointsAndClosesOpenFills)
{
    layer.GetAt(2)->SetMarked(true);
    layer.AddMoveTo({0, 2000});
    layer.AddQuadTo({1000, 2000}, {500, 3000}, kFilledAndStroked);
    shape.SetStageLook({.movedPoints = CMatrix3::Translation({500, 0}), .outlineColor = {}});
    const LiveShape live = *shape.MakeLiveShape();
    // The marked corner moves from x 1000 to 1500. The curve's lowest point is halfway between
    // 2000 and its control point at 3000, so 2500. The line of 100 adds 50 on each side.
    EXPECT_EQ(live.bounds, CDoubleRect(-50, -50, 1550, 2550));
    // Four edges of the square, the curve, and one that closes the open path. The last has a fill
    // but no line, so the fill is bounded and no stroke appears.
    ASSERT_EQ(live.layers[0].edges->size(), 6u);
    EXPECT_EQ(live.layers[0].edges->back().styles, (EdgeStyles{.fill0 = 1}));
}

// The box is taken as spanned: its right edge is where the path starts and its bottom where the first quarter ends.
// Opposite points share the centre line, also where the centre falls on half a twip.
TEST(Ellipse, KeepsTheWayOfItsBoxAndRoundsOppositePointsAlike)
{
    // The odd sizes put the centres on halves, such as 50.5 and 25.5, for positive and negative
    // coordinates. The boxes are spanned forwards, backwards in both directions, and backwards in
    // x alone.
    for (const CDoubleRect& box : {CDoubleRect(0, 0, 101, 51), CDoubleRect(-101, -51, 0, 0),
                                   CDoubleRect(101, 0, 0, -51), CDoubleRect(-3, 7, -104, 58)}) {
        SCOPED_TRACE(testing::Message() << box.Left() << " " << box.Top() << " " << box.Right() << " " << box.Bottom());
        CShapeRecords records;
        records.AddEllipse(box, {});
        ASSERT_EQ(records.GetCount(), 5);
        const auto at = [&](int index) { return records.GetAt(index)->GetAnchor(); };
        EXPECT_EQ(at(0).x(), box.Right());
        EXPECT_EQ(at(1).y(), box.Bottom());
        EXPECT_EQ(at(2).x(), box.Left());
        EXPECT_EQ(at(3).y(), box.Top());
        EXPECT_EQ(at(0).y(), at(2).y());
        EXPECT_EQ(at(1).x(), at(3).x());
        EXPECT_EQ(at(4), at(0));
    }
}

TEST(Gradient, StopsStaySortedAndLimited)
{
    CGradient gradient({0, 0, 0, 0}, {255, 100, 0, 255});
    // Halfway between the two stops, 255 gives 127.5, rounded to 128, and 100 gives 50.
    EXPECT_EQ(gradient.GetColorAt(127.5), CColor(128, 50, 0, 128));
    for (int ratio = 60; ratio > 0; ratio -= 10)
        EXPECT_EQ(gradient.AddColor({}, ratio), 1);
    // There are now eight stops and ratio 20 is taken, so a plain addition fails with -1.
    // Replacing works and returns index 2, after 0 and 10.
    EXPECT_EQ(gradient.AddColor({}, 20), -1);
    EXPECT_EQ(gradient.AddColor({7, 7, 7}, 20, EqualRatio::Replace), 2);
    // At an equal ratio the moved stop goes behind the one already there, so it becomes the last
    // and gives the colour for ratios beyond the end.
    EXPECT_EQ(gradient.MoveRecord(2, 255), 7);
    EXPECT_EQ(gradient.GetColorAt(300), CColor(7, 7, 7));
}

TEST(LineStyle, DashPatternsHaveNamesAndATextForm)
{
    EXPECT_EQ(DashKindName(DashKindOf({18, 6})), "dash");
    EXPECT_EQ(DashKindOf({18, 7}), DashKind::Custom);
    // The name is matched without regard to case.
    EXPECT_EQ(DashPatternOf(DashKindFromName(u"DASHDOT")), (DashPattern{9, 6, 3, 6}));
    // Lengths alternate between dash and gap, beginning with a dash. A dash of length 0 is written
    // as one character, and when read back a leading gap means that the first dash has length 0.
    EXPECT_EQ(DashPatternToText({3, 2, 0}), "---  -");
    EXPECT_EQ(ParseDashPattern(u" --"), (DashPattern{0, 1, 2}));
}

TEST(PixelTracer, OutlinesHolesAndCutsMarkedCorners)
{
    const std::uint8_t ring[] = {1, 1, 1, 1, 0, 1, 1, 1, 1};
    CShapeRecords glyph;
    // The offset of 1 and 3 pixels puts the left edge at 100 and the top at -300, so the ring
    // stands on y 0.
    EXPECT_EQ(glyph.AddPixelContours({ring, 3, 3, {1, 3}}, 100, false), CDoubleRect(100, -300, 400, 0));
    // Five records, a move and four edges, for each of the two squares: the outer one and the
    // hole.
    EXPECT_EQ(glyph.GetCount(), 10);
    EXPECT_TRUE(glyph.ContainsPoint({150, -150}, {}));
    EXPECT_FALSE(glyph.ContainsPoint({250, -150}, {}));

    // The pixel of value 2 touches both set pixels at the corner 100, 100 and is filled only near
    // it. A point 20 away in x and y is inside, while one 30 away in both is outside.
    const std::uint8_t diagonal[] = {1, 2, 0, 1};
    glyph.Clear();
    glyph.AddPixelContours({diagonal, 2, 2}, 100, true);
    EXPECT_TRUE(glyph.AreAllContoursClosed());
    EXPECT_TRUE(glyph.ContainsPoint({120, 80}, {}));
    EXPECT_FALSE(glyph.ContainsPoint({130, 70}, {}));
    EXPECT_FALSE(glyph.ContainsPoint({90, 110}, {}));
}

} // namespace
} // namespace zanvo
