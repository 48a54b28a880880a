/*
 * Compares every frame that the stage paints in edit mode with the same frame of the exported
 * movie as the player renders it. The fixture's drawing helpers build a movie, and
 * ExpectStageMatchesExport then collects both lists of images, pairs them by frame number and
 * counts the pixels that have no close match. Both lists run from frame 0 to the scene's frame
 * count. The sample test feeds opened documents through the same comparison.
 */
#include "effects/EffectCommands.h"
#include "model/editing/ShapeStyleEdit.h"
#include "model/output/MovieBuilds.h"
#include "model/symbol/SpriteObj.h"
#include "player/Player.h"
#include "stage/ViewFixture.h"
#include "text/TextObj.h"

#include <QCoreApplication>
#include <QDir>

namespace zanvo {
namespace {

// How far a pixel may stray from the exported one, in any channel, once both frames are softened over three by three
// pixels; it may match any exported pixel next to it. Letters and turned shapes land up to a fraction of a pixel
// apart, which changes their anti-aliased edges by more than that, whereas a missing, recoloured or misplaced object
// does not pass.
constexpr int kChannelTolerance = 24;
// The share of a frame's pixels that may differ even so.
constexpr double kMostDifferentPixels = 0.001;
// The view frames the stage and marks its handles for resizing.
constexpr int kStageFrame = 4;

// The largest difference in one channel counts, and alpha is ignored: (10, 20, 30) against (12,
// 50, 30) gives 30, which is over the tolerance of 24.
int ChannelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

bool HasNear(const QImage& image, QPoint at, QRgb color)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint near = at + QPoint(dx, dy);
            // Neighbours outside the image are skipped, since a pixel on the edge has fewer than
            // nine candidates.
            if (image.rect().contains(near) && ChannelDistance(image.pixel(near), color) <= kChannelTolerance)
                return true;
        }
    }
    return false;
}

QImage Softened(const QImage& image)
{
    // The averages go into a second image, so that pixels already softened do not feed into their
    // neighbours.
    QImage soft(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            int red = 0, green = 0, blue = 0, count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!image.rect().contains(x + dx, y + dy))
                        continue;
                    const QRgb pixel = image.pixel(x + dx, y + dy);
                    red += qRed(pixel);
                    green += qGreen(pixel);
                    blue += qBlue(pixel);
                    ++count;
                }
            }
            // Dividing by the number of pixels found keeps the borders from darkening: a corner
            // averages 4 pixels, an edge 6. The count is at least 1, as the pixel itself is always
            // inside.
            soft.setPixel(x, y, qRgb(red / count, green / count, blue / count));
        }
    }
    return soft;
}

// The movies of the samples, each built as a user would build it, with the tools where there is one. None has
// scripts or clips that play by themselves.
class PreviewFrame : public ViewFixture {
protected:
    PreviewFrame()
    {
        Movie().SetMovieSize(320, 200);
        // StageFrames cuts out an area as many pixels wide and high as the movie, so the view has
        // to show the movie at its own size.
        ShowAt(1);
    }

    void Choose(ToolId tool) { workspace.SetCurrentTool(tool); }
    // What was drawn last.
    CSymbolObj& Top() { return Child(0); }
    void DeselectAll()
    {
        // Marks of a selection would be painted on the stage but are not in the export.
        Scene().DeselectAll();
        Movie().InvalidateStageView();
    }

    void DrawShapes()
    {
        // The first entry names the tuple type, and the braced ones after it are converted to that
        // type.
        for (const auto& [tool, from, to] : {std::tuple{ToolId::Rectangle, QPointF(20, 20), QPointF(140, 90)},
                                             {ToolId::Ellipse, {170, 30}, {300, 110}},
                                             {ToolId::AutoShape, {40, 110}, {140, 190}},
                                             {ToolId::Line, {160, 190}, {300, 130}},
                                             {ToolId::Pencil, {200, 150}, {260, 180}}}) {
            Choose(tool);
            Drag(from, to);
        }
        Choose(ToolId::Pen);
        // The last click returns to the first point, so the outline ends where it began.
        for (const QPointF point : {QPointF(250, 20), {300, 60}, {230, 80}, {250, 20}})
            Click(point);
        // New objects come in at index 0, so the last child, taken below, is the shape drawn
        // first: the rectangle. The cast depends on that order.
        Choose(ToolId::Select);
        // The rectangle gets a gradient that spans it.
        auto& rectangle = static_cast<CGraphicObj&>(Child(Scene().GetChildCount() - 1));
        ShapeStyle before, style;
        before.ReadFrom(rectangle);
        // Starting from a copy leaves the fill as the only difference between the old and new
        // styles that ApplyShapeStyle is given.
        style = before;
        style.fillKind = FillKind::Gradient;
        style.gradient.stops = {{CColor(255, 200, 0), 0}, {CColor(0, 80, 200), 255}};
        style.fillMatrix = FittedFillMatrix(rectangle).value_or(CMatrix3());
        CGraphicObj* const shapes[] = {&rectangle};
        ASSERT_TRUE(ApplyShapeStyle(shapes, style, before, {}));
    }

    void GroupTurnedAndFaded()
    {
        Choose(ToolId::Rectangle);
        Drag({60, 60}, {140, 100});
        Choose(ToolId::Ellipse);
        Drag({120, 80}, {200, 150});
        Choose(ToolId::Select);
        Scene().SelectAllChildren();
        CSymbolObj* group = Scene().GroupSelectionInto(std::make_unique<CSymbolObj>(&Scene()));
        ASSERT_TRUE(group);
        CMatrix3 turned = group->GetMatrix();
        // The two axis angles stay 90 degrees apart, so the group is turned and stretched unevenly
        // but not skewed.
        turned.SetScaleAndAngles({1.3, 0.8}, {20, 110});
        group->SetMatrix(turned);
        group->SetColorTransform({160, 256, 256, 256, 0, 0, 0, 0});
    }

    void MotionAndFade()
    {
        Choose(ToolId::Rectangle);
        Drag({20, 20}, {80, 60});
        // The reference has to be taken before the ellipse is drawn, because Top() then returns
        // the disc.
        CSymbolObj& box = Top();
        Choose(ToolId::Ellipse);
        Drag({200, 120}, {260, 180});
        CSymbolObj& disc = Top();
        // The offset is in twips, 20 to a pixel: 180 by 100 pixels, which takes the box to about
        // (200, 120) and keeps it on the stage.
        AddMoveTo(box, 0, 8, box.GetPosition() + CDoublePoint(3600, 2000));
        AddEffect(disc, kAddFadeOut, 2, 6);
        // This starts where the move ends and runs to frame 8 + 4 = 12, which gives the movie the
        // twelve frames its test asks for.
        AddEffect(box, kAddFadeIn, 8, 4);
    }

    void ClipOfText()
    {
        CTextObj& text = *Scene().InsertChildFirst(std::make_unique<CTextObj>(u"Zanvo"_qs, &Scene()));
        text.SetSelectionFontSize(40);
        text.SetSelectionFontName(u"DejaVu Sans"_qs);
        text.MoveRefPointTo({30, 40});
        Choose(ToolId::Ellipse);
        Drag({180, 60}, {290, 170});
        // The ellipse was drawn after the text, so it alone goes into the clip and the text stays
        // directly in the scene.
        CSymbolObj* clip = Top().WrapInMovieClip(false, false, false);
        ASSERT_TRUE(clip);
        CMatrix3 matrix = clip->GetMatrix();
        matrix.SetScaleKeepAngles(0.7, 1.1);
        clip->SetMatrix(matrix);
    }

    void LettersInMotion()
    {
        CTextObj& title = *Scene().InsertChildFirst(std::make_unique<CTextObj>(u"Wave"_qs, &Scene()));
        title.SetSelectionFontSize(48);
        title.SetSelectionFontName(u"DejaVu Sans"_qs);
        title.MoveRefPointTo({40, 60});
        // The wave fills frames 0 to 9 and the typewriter frames 10 to 17, so the two run one
        // after the other.
        AddEffect(title, kAddWave, 0, 10);
        AddEffect(title, kAddTypewriter, 10, 8);
    }

    void AddEffect(CSymbolObj& target, int command, int start, int duration)
    {
        std::unique_ptr<CEffectObj> effect = CreateEffect(command, target.GetEffectList());
        ASSERT_TRUE(effect);
        effect->SetStartFrame(start);
        effect->SetDuration(duration);
        // The target takes ownership here, after the start and duration are set.
        target.AppendEffect(std::move(effect));
    }

    // Each frame of the exported movie, as the player shows it.
    std::vector<QImage> PlayedFrames()
    {
        SwfExportOptions options = MakeExportOptions(Movie());
        options.outputPath = TestPath(u"sample.swf"_qs);
        // The movie is built in memory only, and the player loads it from those bytes.
        options.writeFile = false;
        CSwf swf(Movie(), options);
        EXPECT_TRUE(swf.IsMovieReady());
        SPlayer player;
        EXPECT_TRUE(player.LoadFromMemory(swf.GetMovieBytes()));
        std::vector<QImage> frames;
        // The player steps after each picture is taken, so the first one shows frame 0 as it
        // stands after loading.
        for (int frame = 0; frame < Scene().GetFrameCount(); ++frame, player.StepFrame())
            frames.push_back(player.Render().convertToFormat(QImage::Format_RGB32));
        return frames;
    }

    // Each frame as the stage shows it in Preview Frame mode.
    std::vector<QImage> StageFrames()
    {
        DeselectAll();
        GridSettings grid = Movie().GetGridSettings();
        // The grid is painted on the stage only and would count as differences.
        grid.showGrid = false;
        Movie().SetGridSettings(grid);
        Movie().SetEditMode(true);
        EXPECT_TRUE(Movie().IsEditingInsideSymbol());
        std::vector<QImage> frames;
        const QPoint size = Movie().GetMovieSize().ToPoint();
        const QRect stage(InView({0, 0}), QSize(size.x(), size.y()));
        for (int frame = 0; frame < Scene().GetFrameCount(); ++frame) {
            Scene().SetCurrentFrame(frame, false);
            // The view has to be marked for repainting, so that Paint shows the frame just set.
            Movie().InvalidateStageView();
            frames.push_back(Paint().copy(stage).convertToFormat(QImage::Format_RGB32));
        }
        // The sample test goes on to open further documents in this fixture, so edit mode is left
        // again.
        Movie().SetEditMode(false);
        return frames;
    }

    void ExpectStageMatchesExport(const QString& name)
    {
        // The export is made first, before StageFrames changes the selection, the grid and the
        // edit mode.
        const std::vector<QImage> played = PlayedFrames();
        const std::vector<QImage> shown = StageFrames();
        ASSERT_EQ(played.size(), shown.size());
        // Without frames the loop below would compare nothing and the test would pass.
        ASSERT_GT(played.size(), 0U);
        const QString folder = qEnvironmentVariable("ZANVO_CONTACT_SHEETS");
        for (size_t frame = 0; frame < played.size(); ++frame) {
            ASSERT_EQ(shown[frame].size(), played[frame].size());
            // The border is cut off before softening, as the averages would otherwise carry the
            // stage's frame and handles inwards.
            const QRect inside = played[frame].rect().adjusted(kStageFrame, kStageFrame, -kStageFrame, -kStageFrame);
            const QImage softShown = Softened(shown[frame].copy(inside));
            const QImage softPlayed = Softened(played[frame].copy(inside));
            int different = 0;
            for (int y = 0; y < softShown.height(); ++y) {
                for (int x = 0; x < softShown.width(); ++x)
                    different += !HasNear(softPlayed, {x, y}, softShown.pixel(x, y));
            }
            // For a movie of 320 by 200 this leaves 312 * 192 = 59904 pixels, so 59 may differ and
            // 60 fail the frame.
            const int pixels = inside.width() * inside.height();
            EXPECT_LE(different, pixels * kMostDifferentPixels) << name.toStdString() << ", frame " << frame;
            // With the variable set, both pictures of a frame are saved whole and unsoftened,
            // whether or not they matched.
            if (!folder.isEmpty() && QDir().mkpath(folder)) {
                shown[frame].save(u"%1/%2-%3-stage.png"_qs.arg(folder, name).arg(frame));
                played[frame].save(u"%1/%2-%3-played.png"_qs.arg(folder, name).arg(frame));
            }
        }
    }
};

// The sample movies that the build makes beside the program, leaving out those with scripts or clips that play.
TEST_F(PreviewFrame, EveryFrameOfEachSampleMatchesTheExport)
{
    const QFileInfoList samples =
        QDir(QCoreApplication::applicationDirPath() + u"/../samples"_qs).entryInfoList({u"*.zvo"_qs});
    ASSERT_FALSE(samples.isEmpty());
    int compared = 0;
    for (const QFileInfo& sample : samples) {
        SCOPED_TRACE(sample.fileName().toStdString());
        ASSERT_TRUE(document.OnOpenDocument(sample.filePath()));
        workspace.SetActiveDocument(&document);
        bool plays = false;
        Movie().ForEachObject([&](CZanvoObj& object) {
            // The cast gives null for anything but a clip, so those objects are judged by their
            // script alone. A script of blanks counts as none, and one hit excludes the whole
            // sample.
            const auto* clip = dynamic_cast<const CSpriteObj*>(&object);
            plays = plays || !object.GetScriptText().trimmed().isEmpty() || (clip && clip->GetFrameCount() > 1);
        });
        if (plays)
            continue;
        ShowAt(1);
        ExpectStageMatchesExport(sample.baseName());
        ++compared;
    }
    // Skipped samples do not fail the test, so the output tells how many were really compared.
    std::fprintf(stderr, "%d of %d samples compared\n", compared, static_cast<int>(samples.size()));
}

TEST_F(PreviewFrame, DrawnShapesMatchTheExport)
{
    DrawShapes();
    ExpectStageMatchesExport(u"shapes"_qs);
}

TEST_F(PreviewFrame, ATurnedAndFadedGroupMatchesTheExport)
{
    GroupTurnedAndFaded();
    ExpectStageMatchesExport(u"group"_qs);
}

TEST_F(PreviewFrame, EveryFrameOfAMotionAndFadesMatchesTheExport)
{
    MotionAndFade();
    // If the effects had not been added, a shorter movie could still match its export, so the
    // length is checked first.
    ASSERT_GE(Scene().GetFrameCount(), 12);
    ExpectStageMatchesExport(u"motion"_qs);
}

TEST_F(PreviewFrame, TextAndAClipMatchTheExport)
{
    ClipOfText();
    ExpectStageMatchesExport(u"clip"_qs);
}

TEST_F(PreviewFrame, EveryFrameOfLetterEffectsMatchesTheExport)
{
    LettersInMotion();
    ExpectStageMatchesExport(u"letters"_qs);
}

} // namespace
} // namespace zanvo
