/*
 * Imports images, movies, metafiles, sounds and videos into a movie, and checks what arrives and
 * what stays untouched when an import fails or is cancelled. Many tests make a round trip: a scene
 * is exported, imported again through callbacks that stand in for the option dialogs, and then
 * compared by rendered frames or by the objects themselves. Others assemble SWF files tag by tag
 * to reach cases that the exporter need not produce. Messages, progress steps and prepared answers
 * go through a shared recorder, so the order in which answers are queued has to match the order of
 * the questions.
 */
#include "exchange/import/Import.h"
#include "exchange/import/SwfObjects.h"

#include "codecs/WaveBytes.h"
#include "exchange/SwfExport.h"
#include "media/ExternalObj.h"
#include "media/MediaCache.h"
#include "media/MediaCore.h"
#include "media/MediaTools.h"
#include "media/VideoObj.h"
#include "model/DocumentFixture.h"
#include "model/MovieBuilding.h"
#include "model/output/ExportFixture.h"
#include "model/storage/ProjectFile.h"
#include "model/structure/ImportedFrame.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/SymbolEditScope.h"
#include "platform/CommonTexts.h"
#include "platform/Settings.h"
#include "player/text/EditTextField.h"
#include "script/objects/ZSObjectBase.h"
#include "shapes/FillStyle.h"
#include "shapes/MetafileFixtures.h"
#include "shapes/ShapeFixtures.h"
#include "statements/events/EventKinds.h"
#include "swf/records/CharacterMap.h"
#include "swf/records/DefineButton.h"
#include "swf/records/DefineEditText.h"
#include "swf/records/DefineSprite.h"
#include "swf/records/Frame.h"
#include "swf/records/PlaceObject.h"
#include "swf/writer/TagView.h"
#include "text/TextObj.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>

#include <numeric>

namespace zanvo {
namespace {

// Adds a picture file maker and a frame player to the export fixture. Neither stops the test on a
// failure, because the fatal assertions of the framework only work in functions that return
// nothing; both record the failure and still return.
class Import : public ExportFixture {
protected:
    QString SaveImage(const QString& name, QSize size, QColor color = Qt::red)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = TestPath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // The movie's frames as the built-in player shows them.
    std::vector<QImage> PlayFrames(const QByteArray& movie, int count)
    {
        // The picture is taken before the clock moves, so the first entry shows the movie before
        // any step. The clock belongs to the fixture and is not set back, so a later call goes on
        // from the time that an earlier one reached.
        std::vector<QImage> frames;
        ControlPlayer shown(host);
        EXPECT_TRUE(shown.LoadFromMemory(movie));
        shown.OnSize({200, 100});
        for (int frame = 0; frame < count; ++frame) {
            frames.push_back(shown.Render().copy());
            host.now += 100;
            shown.StepFrame();
        }
        return frames;
    }
};

TEST_F(Import, AnImageArrivesAsAShapeOfItsSizeAroundTheOrigin)
{
    const ImportOutcome made = ImportFile(Movie(), ImportType::Image, false, SaveImage("logo.png", {101, 51}));
    ASSERT_TRUE(made.succeeded);
    auto* shape = dynamic_cast<CGraphicObj*>(made.object);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetName(), "logo.png");
    // 101 x 51 pixels at 20 twips each are 2020 x 1020 twips, which leaves 1010 and 510 on either
    // side of the origin.
    const CDoubleRect bounds = shape->GetShapeCore().GetBounds();
    EXPECT_EQ(bounds, CDoubleRect(-1010, -510, 1010, 510));

    EXPECT_FALSE(made.nullOk);

    // An item for the library is done with nothing of the load to report.
    const ImportOutcome item = ImportFile(Movie(), ImportType::Image, true, TestPath("logo.png"));
    EXPECT_TRUE(item.succeeded && item.nullOk && !item.object);
    EXPECT_TRUE(Movie().FindLibraryItem("logo"));
}

TEST_F(Import, AnImageArrivesInTheMiddleOfWhatTheViewShows)
{
    // Zoomed to 200 % and scrolled so that a view of 400 x 200 pixels shows the stage from (150, 75) to (350, 175).
    CMatrix3 view = CMatrix3::Scaling(2, 2);
    // The stage point (150, 75) is to stand at the corner of the view. Scaled by 2 it lies at
    // (300, 150), and the translation takes it back to zero.
    view.SetTranslation(CDoublePoint(-300, -150).Scaled(kTwipsPerPixel));
    Movie().SetEditViewMatrix(view);
    // Dividing by one twentieth multiplies by 20, which turns the pixels of the rectangle into
    // twips.
    Movie().SetVisibleRect(CDoubleRect(150, 75, 350, 175) / (1.0 / kTwipsPerPixel));
    const ImportOutcome made = ImportFile(Movie(), ImportType::Image, false, SaveImage("middle.png", {20, 10}));
    ASSERT_TRUE(made.object);
    const CDoublePoint centre = made.object->GetBoundsInParent().GetCenter();
    // The middle of 150 and 350 is 250, and that of 75 and 175 is 125. One twip of rounding is
    // allowed.
    EXPECT_NEAR(centre.x, 250 * kTwipsPerPixel, 1);
    EXPECT_NEAR(centre.y, 125 * kTwipsPerPixel, 1);
}

TEST_F(Import, AnUnattendedExportOfAnotherKindOfFileImportsItWithoutAsking)
{
    const QString picture = SaveImage("alone.png", {40, 30}, Qt::blue);
    const QString output = TestPath("alone.swf");
    ASSERT_TRUE(ExportSwfUnattended(picture, output));
    const std::vector<QImage> shown = PlayFrames(FileBytes(output), 1);
    ASSERT_EQ(shown.size(), 1u);
    // An empty white stage would consist of greys alone, so a colour in the frame shows that the
    // blue picture was exported.
    EXPECT_TRUE(shown.front().allGray() == false);

    // A picture that cannot be read must fail the export before an output file is made.
    EXPECT_FALSE(ExportSwfUnattended(MakeTestFile("broken.png", "not a picture"), TestPath("broken.swf")));
    EXPECT_FALSE(QFile::exists(TestPath("broken.swf")));
}

TEST_F(Import, AnUnsupportedExtensionOfATypedImportFails)
{
    // The content does not matter here: an import that is limited to images turns the file down
    // for its extension and gives the general message for files that cannot be read.
    const ImportOutcome outcome = ImportFile(Movie(), ImportType::Image, false, MakeTestFile("notes.doc", "x"));
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.message, GetUnreadableFileMessage());
}

TEST_F(Import, ExportedMovieComesBackShowingTheSameFrames)
{
    AddSquare(Scene(), {40, 50});
    AddSquare(Scene(), {150, 30}, kShownBlue);
    // A button's states keep where their objects stand and how they are tinted.
    auto* button = AddNamed<CButtonObj>(Scene(), {});
    button->CreateStates();
    CGraphicObj* face = AddSquare(*button->GetState(ButtonState::Up), {20, 10});
    // The tint and the offset of the square differ from the defaults, so losing either on the way
    // changes the pictures that are compared at the end.
    face->SetColorTransform(CColorTransform(256, 128, 256, 256, 0, 0, 0, 120));
    button->SetPosition(CDoublePoint(150, 75).Scaled(kTwipsPerPixel));
    const QByteArray first = Export();
    ASSERT_FALSE(first.isEmpty());
    const QString path = MakeTestFile("round.swf", first);

    CDocObj& movie = Movie();
    const int before = Scene().GetChildCount();
    // No dialogs are passed, so the choice of a scene is put into the stored settings. It is taken
    // back right after the import, or the later one in this test would arrive as a scene too
    // instead of as an object.
    WriteProfileInt(u"InsertSWF", u"ImportAsScene", 1);
    const ImportOutcome outcome = ImportFile(movie, ImportType::Animation, false, path);
    WriteProfileInt(u"InsertSWF", u"ImportAsScene", 0);
    ASSERT_TRUE(outcome.succeeded) << qPrintable(outcome.message);
    ASSERT_EQ(movie.GetChildCount(), 2);
    // Reading a long file says which frame it has got to.
    EXPECT_TRUE(Recorded().progressCaptions.contains("Import a SWF file"));
    EXPECT_TRUE(std::ranges::any_of(Recorded().progressSteps,
                                    [](const ProgressStatus& step) { return step.text == "Frame 1"; }));
    // The original scene goes; the imported one alone is exported again.
    movie.RemoveChildAt(0);
    // The imported scene has to hold as many objects as the scene that was exported, not one group
    // around them all.
    EXPECT_EQ(movie.GetSymbolAtPosition(0)->GetChildCount(), before);
    const QByteArray again = Export();
    // Nothing was resampled on the way, so the first frames have to agree in every pixel.
    EXPECT_EQ(PlayFrames(again, 1), PlayFrames(first, 1));

    // A projector brings its movie after the player program.
    const ImportOutcome projector =
        ImportFile(movie, ImportType::Animation, false, MakeTestFile("round.exe", "MZ" + QByteArray(62, '\0') + first));
    // The movie follows 64 bytes that begin with MZ as a program file does, so it has to be found
    // behind them.
    EXPECT_TRUE(projector.succeeded) << qPrintable(projector.message);
    EXPECT_TRUE(projector.object);
}

// Settling the clip after each of its objects made this take minutes.
TEST_F(Import, AClipOfManyObjectsComesBackAtOnce)
{
    constexpr int kObjects = 1500;
    auto& clip = *Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    {
        const CSymbolEditScope scope(&clip);
        // Fifty squares make a row, 4 apart across and 3 apart down. The last index, 1499, falls
        // into column 49 and row 29 and lands at (196, 87).
        for (int index = 0; index < kObjects; ++index)
            AddSquare(clip, {index % 50 * 4.0, index / 50 * 3.0}, index % 2 ? kShownRed : kShownBlue);
    }
    // The centre depends on the bounds of all 1500 objects, so working it out again after each
    // insertion would cost time that grows with the square of their number.
    clip.SetReshapeRefPointType(kRefCenter);
    const QByteArray first = Export();
    ASSERT_FALSE(first.isEmpty());
    QElapsedTimer timer;
    timer.start();
    const ImportOutcome outcome = ImportFile(Movie(), ImportType::Animation, false, MakeTestFile("many.swf", first));
    ASSERT_TRUE(outcome.succeeded) << qPrintable(outcome.message);
    // It took 45 s in the quickest build to compile, and takes 4 s now.
    EXPECT_LT(timer.elapsed(), 30'000 * kSanitizerSlowdown);
}

TEST_F(Import, TextComesBackWhereItWas)
{
    CTextObj& text = *Scene().InsertChildFirst(std::make_unique<CTextObj>("Hello", &Scene()));
    text.SelectAllText();
    text.SetSelectionFontName("DejaVu Sans");
    text.SetSelectionFontSize(24);
    text.SetSelectionColor(CColor(0, 0, 255));
    text.SetPosition({1500, 900});
    const QByteArray first = Export();
    const QString path = MakeTestFile("text.swf", first);
    // The same file is read once with its text kept as text and once as outlines, and either way
    // the letters have to cover nearly the same pixels.
    for (const bool asShapes : {false, true}) {
        const ImportDialogs asScene{[asShapes](const MovieImportChoice&, MovieImportOptions& options) {
            options.combine = CombineMode::Scene;
            options.textAsShape = asShapes;
            return true;
        }};
        ASSERT_TRUE(ImportFile(Movie(), ImportType::Animation, false, path, asScene).succeeded);
        // The older scene goes, so the export contains the imported one alone. In the second round
        // the older scene is the one that the first round left.
        Movie().RemoveChildAt(0);
        const QByteArray again = Export();
        const QImage before = PlayFrames(first, 1).front();
        const QImage after = PlayFrames(again, 1).front();
        ASSERT_EQ(before.size(), after.size());
        int inked = 0;
        int moved = 0;
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                // The text is blue on white. Blue minus red is 0 for a white pixel and 255 for a
                // fully blue one, so 128 separates pixels that are mostly covered from those that
                // are mostly not.
                const bool was = qBlue(before.pixel(x, y)) - qRed(before.pixel(x, y)) > 128;
                const bool is = qBlue(after.pixel(x, y)) - qRed(after.pixel(x, y)) > 128;
                inked += was;
                moved += was != is;
            }
        }
        // A blank picture must not pass, hence the minimum of ink. Less than a tenth of it may
        // change, which leaves room for smoothed edges but not for a text that is gone, since then
        // all of it would count as moved.
        EXPECT_GT(inked, 100);
        EXPECT_LT(moved, inked / 10) << (asShapes ? "as shapes" : "as text");
    }
}

TEST_F(Import, AOneShapeMovieArrivesAsThatShapeNamedAfterTheFile)
{
    AddSquare(Scene(), {40, 50});
    const QString path = MakeTestFile("square.swf", Export());
    const ImportDialogs asClip{[](const MovieImportChoice&, MovieImportOptions& options) {
        options.combine = CombineMode::MovieClip;
        return true;
    }};
    const ImportOutcome outcome = ImportFile(Movie(), ImportType::Animation, false, path, asClip);
    ASSERT_TRUE(outcome.succeeded) << qPrintable(outcome.message);
    ASSERT_TRUE(outcome.object);
    // The options ask for a movie clip, yet a single shape is handed over as it is, without a clip
    // around it.
    EXPECT_TRUE(outcome.object->IsGraphicObj());
    EXPECT_EQ(outcome.object->GetName(), "square");
}

TEST_F(Import, DamagedFilesOfEveryKindFailAndChangeNothing)
{
    AddSquare(Scene(), {40, 50});
    const QByteArray good = [&] { return Export(); }();
    const QString image = SaveImage("whole.png", {12, 9});
    const QByteArray png = FileBytes(image);
    // The seed is fixed, so the noise is the same in each run and a failure can be repeated.
    QRandomGenerator random(7);
    QByteArray noise(300, Qt::Uninitialized);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    CDocObj project;
    AddSquare(*project.AddFirstScene(), {20, 20});
    ASSERT_TRUE(SaveProjectFile(project, TestPath("whole.zvo")));
    const QByteArray zvo = FileBytes(TestPath("whole.zvo"));
    const QByteArray emf = metafile_fixtures::EmfTriangles({0, 60});
    const QByteArray wmf = metafile_fixtures::WmfText("DejaVu Sans");
    // Several extensions are paired with the bytes of another format, such as PNG data for gif,
    // jpg and bmp or a SWF movie for mp3 and flv. Those readers meet content that is foreign to
    // them as well as cut short.
    const std::pair<const char*, QByteArray> kinds[] = {
        {"swf", good},       {"png", png},  {"gif", png},
        {"jpg", png},        {"bmp", png},  {"emf", emf},
        {"wmf", wmf},        {"zvo", zvo},  {"wav", MakeWave(8000, 0.5)},
        {"mp3", good},       {"flv", good}, {"avi", png},
        {"exe", "MZ" + good}};
    for (const auto& [extension, whole] : kinds) {
        // Each kind is tried as an empty file, as its first half and as 300 bytes of noise.
        for (const QByteArray& bytes : {QByteArray(), whole.left(whole.size() / 2), noise}) {
            SCOPED_TRACE(extension);
            const QString path = MakeTestFile(QString("broken.") + extension, bytes);
            const int children = Scene().GetChildCount();
            const int scenes = Movie().GetChildCount();
            const int items = Movie().GetLibrary().GetChildCount();
            const ImportOutcome outcome = ImportFile(Movie(), ImportType::Any, false, path);
            // Success is not ruled out, since half a file may still hold something readable. What
            // counts is that a failure gives a message and leaves the scene, the list of scenes
            // and the library with as many entries as before.
            if (!outcome.succeeded) {
                EXPECT_FALSE(outcome.message.isEmpty());
                EXPECT_EQ(Scene().GetChildCount(), children);
                EXPECT_EQ(Movie().GetChildCount(), scenes);
                EXPECT_EQ(Movie().GetLibrary().GetChildCount(), items);
            }
        }
    }
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

// Exports in memory only. An empty result means that the movie could not be made, and the callers
// have to check for it before they import or play the bytes.
QByteArray ExportMovieBytes(CDocObj& movie)
{
    SwfExportOptions options = MakeExportOptions(movie);
    options.outputPath = TestPath("sample.swf");
    options.writeFile = false;
    CSwf swf(movie, options);
    return swf.IsMovieReady() ? swf.GetMovieBytes() : QByteArray();
}

// A clock that moves only when the test moves it, so what a frame shows does not depend on the
// speed of the machine.
class StillHost : public PlayerHost {
public:
    int32_t Clock() override { return now; }
    int32_t now = 0;
};

std::vector<QImage> RenderFrames(const QByteArray& movie, int count)
{
    // Each call gets a host of its own whose clock starts at 0. Two movies are thus played at
    // exactly the same times and can be compared frame by frame.
    StillHost host;
    ControlPlayer shown(host);
    EXPECT_TRUE(shown.LoadFromMemory(movie));
    shown.OnSize({160, 120});
    std::vector<QImage> frames;
    for (int frame = 0; frame < count; ++frame) {
        frames.push_back(shown.Render().copy());
        host.now += 100;
        shown.StepFrame();
    }
    return frames;
}

// The share of pixels that differ by more than a little in any channel.
double DifferingShare(const QImage& a, const QImage& b)
{
    // Pictures of different size count as different altogether, and the loops below may then read
    // both at the same positions.
    if (a.size() != b.size())
        return 1;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int most =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            // The largest difference of the three channels decides. With (200, 100, 50) against
            // (210, 160, 50) the differences are 10, 60 and 0, and 60 exceeds 48, so the pixel
            // counts.
            differing += most > 48;
        }
    }
    // The product is taken in 64 bits, so a large picture cannot overflow it.
    return double(differing) / (qint64(a.width()) * a.height());
}

TEST(Samples, ExportedImportedAndExportedAgainShowTheSameFrames)
{
    const QFileInfoList samples = QDir(QCoreApplication::applicationDirPath() + "/../samples").entryInfoList({"*.zvo"});
    ASSERT_FALSE(samples.isEmpty());
    for (const QFileInfo& sample : samples) {
        SCOPED_TRACE(qPrintable(sample.fileName()));
        CDocObj movie;
        ASSERT_TRUE(LoadProjectFile(movie, sample.filePath()));
        const QByteArray first = ExportMovieBytes(movie);
        ASSERT_FALSE(first.isEmpty());
        const int scenes = movie.GetChildCount();
        movie.SelectChildObject(movie.GetChildAt(0));
        QString report;
        const ImportDialogs dialogs{[&](const MovieImportChoice& choice, MovieImportOptions& options) {
            // The report is kept for later: it decides how many frames the comparison at the end
            // may cover.
            report = choice.report;
            options.combine = CombineMode::Scene;
            options.importActions = true;
            options.selected = [&] {
                // All frames are chosen, as a list of their indices: a movie of three frames gives
                // 0, 1, 2.
                std::vector<int> all(choice.frameCount);
                std::iota(all.begin(), all.end(), 0);
                return all;
            }();
            return true;
        }};
        const ImportOutcome outcome = ImportSwf(movie, MakeTestFile(sample.baseName() + ".swf", first), false, dialogs);
        ASSERT_TRUE(outcome.succeeded) << qPrintable(outcome.message);
        ASSERT_EQ(movie.GetChildCount(), scenes + 1);
        // The imported scene was added behind the old ones. Taking out the first child as often as
        // there were old scenes leaves it as the only one, so the second export shows nothing
        // else.
        for (int index = 0; index < scenes; ++index)
            movie.RemoveChildAt(0);
        const QByteArray again = ExportMovieBytes(movie);
        // Where the report names what could not come back, only the first frame, before it plays, must agree.
        const bool complete = !report.contains("unable to be imported");
        // Both movies are played for the same number of frames, which lets the loop below index
        // either list by the size of the first.
        const std::vector<QImage> before = RenderFrames(first, complete ? 10 : 1);
        const std::vector<QImage> after = RenderFrames(again, complete ? 10 : 1);
        // At 160 x 120 a picture has 19200 pixels, so fewer than 192 of them may differ
        // noticeably.
        for (size_t frame = 0; frame < before.size(); ++frame)
            EXPECT_LT(DifferingShare(before[frame], after[frame]), 0.01) << "frame " << frame;
    }
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

// Two frames of 4 x 4 pixels, red for a tenth of a second and then blue for three tenths.
const QByteArray kAnimatedGif =
    QByteArray::fromHex("47494638396104000400f00000ff0000ffffff21f904000a0000002c000000000400040000020484"
                        "8f090500"
                        "21f904001e0000002c0000000004000400800000ffffffff0204848f0905003b");

using metafile_fixtures::EmfTriangles;

TEST_F(Import, AnAnimatedGifKeepsItsTiming)
{
    // One movie frame then lasts 100 ms, the delay of the red picture, so both delays come out as
    // whole frames.
    Movie().SetFrameRate(10);
    const QString path = MakeTestFile("blink.gif", kAnimatedGif);
    const ImportOutcome clip = ImportFile(Movie(), ImportType::Animation, false, path);
    ASSERT_TRUE(clip.succeeded) << qPrintable(clip.message);
    auto* sprite = dynamic_cast<CSpriteObj*>(clip.object);
    ASSERT_TRUE(sprite);
    // A clip's name is an identifier.
    EXPECT_EQ(sprite->GetName(), "blink_gif");
    EXPECT_EQ(sprite->GetChildCount(), 2);
    // One frame of the movie for the red picture, three for the blue one.
    EXPECT_EQ(sprite->GetFrameCount(), 4);

    const ImportDialogs withBackground{[](const MovieImportChoice& choice, MovieImportOptions& options) {
        options.includeBackground = true;
        options.gifFrames = MovieImportOptions::GifFrames::FillFullSize;
        // Returning false would cancel the import, so the object checked below also shows that the
        // dialog was told of a GIF.
        return choice.kind == MovieImportChoice::Kind::Gif;
    }};
    const ImportOutcome filled = ImportFile(Movie(), ImportType::Animation, false, path, withBackground);
    ASSERT_TRUE(filled.succeeded);
    // The two pictures are joined by a background, which lies at the last index, behind both.
    ASSERT_EQ(filled.object->GetChildCount(), 3);
    EXPECT_EQ(filled.object->GetChildAt(2)->GetName(), "Background");

    const ImportDialogs lastOnly{[](const MovieImportChoice& choice, MovieImportOptions& options) {
        EXPECT_TRUE(choice.report.contains("Duration: 0.3 seconds"));
        options.combine = CombineMode::Group;
        // Index 1 is the blue picture alone. Although a group is asked for, one picture arrives as
        // a plain shape.
        options.selected = {1};
        return true;
    }};
    const ImportOutcome single = ImportFile(Movie(), ImportType::Image, false, path, lastOnly);
    ASSERT_TRUE(single.succeeded);
    EXPECT_TRUE(dynamic_cast<CGraphicObj*>(single.object));
}

TEST_F(Import, AMetafileBecomesEditableShapes)
{
    const QString two = MakeTestFile("two.emf", EmfTriangles({0, 60}));
    const ImportOutcome group = ImportFile(Movie(), ImportType::Vector, false, two);
    ASSERT_TRUE(group.succeeded) << qPrintable(group.message);
    ASSERT_TRUE(group.object);
    EXPECT_EQ(group.object->GetName(), "two");
    // Each of the two triangles becomes a child of its own, and the group around them takes the
    // file's name without the extension. A single triangle, further down, needs no group.
    ASSERT_EQ(group.object->GetChildCount(), 2);
    EXPECT_TRUE(group.object->GetSymbolAtPosition(0)->IsGraphicObj());
    // The drawing is fitted into the stage, not into as many twips as the stage has pixels.
    const CDoubleRect drawn = group.object->GetBoundsInParent();
    const CDoublePoint stage = Movie().GetMovieSize().Scaled(kTwipsPerPixel);
    // The larger ratio belongs to the side that limits the fit and can be 1 at most. A drawing
    // sized in pixels instead of twips would be twenty times too small and reach no more than
    // 0.05.
    const double filled = std::max(drawn.Width() / stage.x, drawn.Height() / stage.y);
    EXPECT_GT(filled, 0.5);
    EXPECT_LE(filled, 1.0);

    const ImportOutcome one =
        ImportFile(Movie(), ImportType::Vector, false, MakeTestFile("one.emf", EmfTriangles({0})));
    ASSERT_TRUE(one.succeeded);
    EXPECT_TRUE(one.object->IsGraphicObj());

    std::vector<CDoubleRect> placed;
    for (const bool asShape : {false, true}) {
        // The first callback is for movie files and stays empty; metafiles ask the second one.
        const ImportDialogs text{{}, [asShape](MetafileImportOptions& options, bool) {
                                     options.textAsShape = asShape;
                                     return true;
                                 }};
        const ImportOutcome written =
            ImportFile(Movie(), ImportType::Vector, false,
                       MakeTestFile("text.wmf", metafile_fixtures::WmfText("DejaVu Sans")), text);
        ASSERT_TRUE(written.succeeded);
        EXPECT_EQ(written.object->IsTextObj(), !asShape);
        EXPECT_EQ(written.object->IsGraphicObj(), asShape);
        // The text comes first in this list and the outlines second, in the order of the loop.
        placed.push_back(written.object->GetBoundsInParent());
    }
    // The text stands where its outlines would.
    EXPECT_NEAR(placed[0].GetCenter().x, placed[1].GetCenter().x, 0.25 * placed[1].Width());
    EXPECT_NEAR(placed[0].GetCenter().y, placed[1].GetCenter().y, 0.5 * placed[1].Height());

    const ImportDialogs merging{{}, [](MetafileImportOptions& options, bool) {
                                    options.mergeAsOneShape = true;
                                    return true;
                                }};
    // The same file that gave a group of two now has to give one shape, still under the file's
    // name.
    const ImportOutcome merged = ImportFile(Movie(), ImportType::Vector, false, two, merging);
    ASSERT_TRUE(merged.succeeded);
    EXPECT_TRUE(merged.object->IsGraphicObj());
    EXPECT_EQ(merged.object->GetName(), "two");
}

TEST_F(Import, AMetafileBitmapKeepsOnlyThePixelsThatItsClipShows)
{
    using metafile_fixtures::EmfRecord, metafile_fixtures::Pack;
    // Two by two pixels stretched over the picture of 100 by 50; the clip shows the left 40.
    const QByteArray bits =
        Pack<int>({40, 2, 2, 1 | 32 << 16, 0, 0, 0, 0, 0, 0}) + Pack<int>({0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00});
    const QByteArray file =
        EmfRecord(1, {0, 0, 100, 50, 0, 0, 2500, 1250, 0x464D4520, 0x10000, 0, 0, 0, 0, 0, 0, 400, 400, 100, 100}) +
        EmfRecord(30, {0, 0, 40, 50}) +
        EmfRecord(81, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0xCC0020, 100, 50}, bits) + EmfRecord(14);
    const ImportOutcome outcome = ImportFile(Movie(), ImportType::Vector, false, MakeTestFile("clipped.emf", file));
    ASSERT_TRUE(outcome.succeeded) << qPrintable(outcome.message);
    ASSERT_TRUE(outcome.object && outcome.object->IsGraphicObj());
    const auto* fill = dynamic_cast<const CFillBitmap*>(
        static_cast<const CGraphicObj*>(outcome.object)->GetShapeCore().GetFirstFillStyle());
    ASSERT_TRUE(fill && fill->GetBitsHandle());
    const QImage pixels = fill->GetBitsHandle()->GetStageImage();
    // The two columns of the bitmap are stretched to 50 each. A clip of 40 reaches only into the
    // left one, and the picture nevertheless keeps its size of two by two.
    ASSERT_EQ(pixels.size(), QSize(2, 2));
    // The rows of such a bitmap are stored from the bottom up. The first pair of colours, blue and
    // white, is the lower row, so red stands above blue in the left column.
    EXPECT_EQ(pixels.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(pixels.pixel(0, 1), qRgb(0, 0, 255));
    // Zero is a fully transparent pixel: the green and the white of the right column must not
    // survive behind the clip.
    EXPECT_EQ(pixels.pixel(1, 0), 0u);
    EXPECT_EQ(pixels.pixel(1, 1), 0u);
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

// Builds the situation in which two movies meet: another movie with a library symbol is saved to a
// file, and the open movie may hold a symbol of the same name. The colours tell them apart, as the
// tests give the other movie a red square while the open movie's own symbols are blue.
class MovieImport : public DocumentFixture {
protected:
    // A movie whose library holds a symbol of the name, and whose scene shows an instance of it.
    QString SaveMovieWithSymbol(const QString& file, const QString& symbol, QRgb color)
    {
        CDocObj other;
        CSceneObj* scene = other.AddFirstScene();
        auto item = std::make_unique<CSpriteObj>(&other);
        item->SetName(symbol);
        AddSquare(*item, {0, 0}, color);
        other.AddSymbolToLibrary(std::move(item));
        auto instance = std::make_unique<CSpriteObj>(scene, false);
        // The link name ties the instance to the library item, so it has to be the very name that
        // the item was given above.
        instance->SetLinkName(symbol);
        scene->InsertChildFirst(std::move(instance));
        const QString path = TestPath(file);
        EXPECT_TRUE(SaveProjectFile(other, path));
        return path;
    }
    void AddOwnSymbol(const QString& name)
    {
        auto item = std::make_unique<CSpriteObj>(&Movie());
        item->SetName(name);
        AddSquare(*item, {0, 0}, kShownBlue);
        Movie().AddSymbolToLibrary(std::move(item));
    }
    QString LinkOfImported() { return Movie().GetCurrentSymbol()->GetChildAt(0)->GetLinkName(); }
};

TEST_F(MovieImport, AClashingSymbolTakesAFreeNameAndItsInstancesFollow)
{
    AddOwnSymbol("Star");
    const ImportOutcome outcome =
        ImportFile(Movie(), ImportType::Animation, false, SaveMovieWithSymbol("other.zvo", "Star", kShownRed));
    ASSERT_TRUE(outcome.succeeded) << qPrintable(outcome.message);
    // A symbol's name is an identifier.
    ASSERT_TRUE(Movie().FindLibraryItem("Copy_of_Star"));
    ASSERT_TRUE(outcome.object);
    // Had the link kept the name Star, the instance would now show the blue Star of the open movie
    // instead of the one it came with.
    EXPECT_EQ(outcome.object->GetLinkName(), "Copy_of_Star");
}

TEST_F(MovieImport, TheOptionsShowTheMovieAndTheOutlineOfItsObjects)
{
    const QString path = SaveMovieWithSymbol("outlined.zvo", "Star", kShownRed);
    MovieImportChoice shown;
    const ImportDialogs dialogs{[&](const MovieImportChoice& choice, MovieImportOptions&) {
        shown = choice;
        // Refusing the options cancels the import. The choice was copied before that, and the
        // checks below read the copy.
        return false;
    }};
    EXPECT_TRUE(ImportFile(Movie(), ImportType::Animation, false, path, dialogs).cancelled);
    EXPECT_EQ(shown.kind, MovieImportChoice::Kind::Movie);
    // The only scene of the other movie is the only entry on offer.
    ASSERT_EQ(shown.names.size(), 1);
    EXPECT_TRUE(shown.report.startsWith("Filename: outlined\r\nFrame size: ")) << qPrintable(shown.report);
    // Below the three lines, the scene stands indented in the outline of the movie.
    const QString outline = shown.report.section("frames/sec\r\n", 1);
    EXPECT_TRUE(outline.contains("    " + shown.names.front() + "\n")) << qPrintable(shown.report);
}

TEST_F(MovieImport, OverwritingIsOneUndoStepAndRepeatedNamesAreRefused)
{
    AddOwnSymbol("Star");
    AddOwnSymbol("Moon");
    const QString path = SaveMovieWithSymbol("other.zvo", "Star", kShownRed);
    int asked = 0;
    const ImportDialogs overwrite{{}, {}, [&](const LibraryConflict& conflict, const ConflictAnswer&) {
                                      ++asked;
                                      EXPECT_TRUE(conflict.sameKind);
                                      return std::optional(ConflictAnswer{ConflictAnswer::Action::Overwrite});
                                  }};
    ASSERT_TRUE(ImportFile(Movie(), ImportType::Animation, false, path, overwrite).succeeded);
    // The other movie brings one symbol whose name is taken, so there is one question; Moon is not
    // touched and not asked about.
    EXPECT_EQ(asked, 1);
    // The imported Star takes the place of the old one instead of being added beside it.
    EXPECT_EQ(Library().GetChildCount(), 2);
    document.Undo();
    // One step back has to restore the old Star completely. An overwrite recorded as a removal and
    // an insertion would leave a different number of items after a single undo.
    EXPECT_EQ(Library().GetChildCount(), 2);
    ASSERT_TRUE(Movie().FindLibrarySymbol("Star"));
    EXPECT_EQ(Movie().FindLibrarySymbol("Star")->GetChildCount(), 1);

    // Moon is taken and an empty text is no name, so the question comes again after each of them
    // until Sun is accepted. An empty list at the end proves that all three were asked for.
    std::vector<QString> offered = {"Moon", "", "Sun"};
    const ImportDialogs rename{{}, {}, [&](const LibraryConflict&, const ConflictAnswer&) {
                                   QString name = offered.front();
                                   offered.erase(offered.begin());
                                   return std::optional(ConflictAnswer{ConflictAnswer::Action::RenameImported, name});
                               }};
    ASSERT_TRUE(ImportFile(Movie(), ImportType::Animation, false, path, rename).succeeded);
    EXPECT_TRUE(offered.empty());
    EXPECT_TRUE(Movie().FindLibrarySymbol("Sun"));
    EXPECT_TRUE(Movie().FindLibrarySymbol("Star"));
}

// The other movie's Star shows a Frame that it does not have; ours shows our Star. Overwriting our Star would close
// the cycle, which the import breaks and reports.
TEST_F(MovieImport, AnOverwrittenSymbolThatWouldShowItselfIsReported)
{
    CDocObj other;
    CSceneObj* scene = other.AddFirstScene();
    auto theirs = std::make_unique<CSpriteObj>(&other);
    theirs->SetName("Star");
    AddSquare(*theirs, {0, 0}, kShownRed);
    // The other movie has no symbol called Frame, so this link leads nowhere until the import puts
    // Star next to the Frame of the open movie.
    theirs->AppendChild(std::make_unique<CSpriteObj>(theirs.get(), false))->SetLinkName("Frame");
    other.AddSymbolToLibrary(std::move(theirs));
    scene->InsertChildFirst(std::make_unique<CSpriteObj>(scene, false))->SetLinkName("Star");
    const QString path = TestPath("other.zvo");
    ASSERT_TRUE(SaveProjectFile(other, path));

    AddOwnSymbol("Star");
    auto frame = std::make_unique<CSpriteObj>(&Movie());
    frame->SetName("Frame");
    // This is the other half of the circle: our Frame shows Star. With the imported Star in place,
    // Star would show Frame and Frame would show Star without end.
    frame->AppendChild(std::make_unique<CSpriteObj>(frame.get(), false))->SetLinkName("Star");
    Movie().AddSymbolToLibrary(std::move(frame));
    const ImportDialogs overwrite{{}, {}, [](const LibraryConflict&, const ConflictAnswer&) {
                                      return std::optional(ConflictAnswer{ConflictAnswer::Action::Overwrite});
                                  }};
    const ImportOutcome outcome = ImportFile(Movie(), ImportType::Animation, false, path, overwrite);
    ASSERT_TRUE(outcome.succeeded) << qPrintable(outcome.message);
    // No cycle is left to break, so the import itself has already done it.
    EXPECT_EQ(Movie().BreakSymbolCycles(), 0);
    EXPECT_EQ(Recorded().LastText(), "This movie has been modified so that it functions correctly.\n\nThese instances "
                                     "showed the symbol they are part of and were emptied:\n"
                                     "* 'Instance of Frame' in 'Star'\n");
    // The Star keeps its square and the emptied instance; the Frame still shows it.
    EXPECT_EQ(Movie().FindLibrarySymbol("Star")->GetChildCount(), 2);
    // Only the instance inside Star was emptied. The link in the other direction stays, as one cut
    // is enough to open the circle.
    EXPECT_EQ(Movie().FindLibrarySymbol("Frame")->GetFirstChild()->GetLinkName(), "Star");
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

// Writes a tag in the long form for bodies of any size: the code goes into the upper ten bits, and
// a length of 0x3F in the lower six says that a length of 32 bits follows. Code 39 gives 39 * 64 +
// 63 = 0x09FF, stored as FF 09.
QByteArray Tag(int code, const QByteArray& body)
{
    QByteArray tag(2, '\0');
    qToLittleEndian<quint16>(quint16(code << 6 | 0x3F), tag.data());
    QByteArray length(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), length.data());
    return tag + length + body;
}

// Strings 16-bit values together with the low byte first, as SWF stores them: {1, 0x0C00} becomes
// 01 00 00 0C.
QByteArray Words(std::initializer_list<quint16> words)
{
    QByteArray bytes;
    for (const quint16 word : words) {
        char two[2];
        qToLittleEndian(word, two);
        bytes.append(two, 2);
    }
    return bytes;
}

// A movie of one frame whose tags are given; its frame rectangle is empty.
QByteArray SwfOf(const QByteArray& tags)
{
    // A single zero byte is a rectangle whose sides take no bits. The frame rate follows in 8.8
    // fixed point, where 0x0C00 is 12 frames a second, then a count of one frame. The end tag is
    // added here, so callers pass their tags without one.
    const QByteArray body = QByteArray(1, '\0') + Words({0x0C00, 1}) + tags + Tag(0, {});
    QByteArray header("FWS\x06\0\0\0\0", 8);
    // The length field covers the whole file, including the eight bytes of the header itself.
    qToLittleEndian<quint32>(quint32(8 + body.size()), header.data() + 4);
    return header + body;
}

constexpr int kShowFrame = 1;
constexpr int kPlaceObject2 = 26;
constexpr int kDefineSprite = 39;

QByteArray PlaceCharacter(quint16 depth, quint16 id)
{
    // The flags announce a character id and nothing else, so the character stands at the origin
    // with no matrix, name or colour change.
    return Tag(kPlaceObject2, QByteArray(1, '\x02') + Words({depth, id}));
}

TEST_F(Import, ASpriteThatPlacesItselfEnds)
{
    // Sprite 1 consists of one frame, and the character placed in that frame is sprite 1 again.
    // The inner end tag closes the sprite's own list, not the movie.
    const QByteArray sprite = Words({1, 1}) + PlaceCharacter(1, 1) + Tag(kShowFrame, {}) + Tag(0, {});
    const QByteArray movie = SwfOf(Tag(kDefineSprite, sprite) + PlaceCharacter(1, 1) + Tag(kShowFrame, {}));
    const QString path = MakeTestFile("itself.swf", movie);
    // The outcome is not examined. Following the placement without a limit would recurse forever,
    // so it is enough that the import returns for each of the three ways of combining.
    for (const CombineMode mode : {CombineMode::Group, CombineMode::MovieClip, CombineMode::Scene}) {
        const ImportDialogs dialogs{[mode](const MovieImportChoice&, MovieImportOptions& options) {
            options.combine = mode;
            return true;
        }};
        ImportFile(Movie(), ImportType::Animation, false, path, dialogs);
    }
}

TEST_F(Import, ButtonAndClipScriptsComeBackAsHandlers)
{
    auto button = std::make_unique<CButtonObj>(&Scene());
    button->CreateStates();
    AddSquare(*button->GetState(ButtonState::Up), {0, 0});
    button->SetScriptText("on (release) {\n    stop();\n}\n");
    button->SetName("knob");
    button->SetTrackAsMenu(true);
    Scene().InsertChildFirst(std::move(button));
    auto clip = std::make_unique<CSpriteObj>(&Scene());
    AddSquare(*clip, {0, 0}, kShownBlue);
    clip->SetScriptText("onSelfEvent (load) {\n    play();\n}\n");
    clip->SetName("spinner");
    Scene().InsertChildFirst(std::move(clip));
    const QString path = MakeTestFile("scripted.swf", Export());
    // Imports the same file with or without its actions and hands back the new scene, which is
    // appended and therefore the last child of the movie.
    const auto import = [&](bool actions) {
        const ImportDialogs dialogs{[actions](const MovieImportChoice&, MovieImportOptions& options) {
            options.combine = CombineMode::Scene;
            options.importActions = actions;
            return true;
        }};
        EXPECT_TRUE(ImportFile(Movie(), ImportType::Animation, false, path, dialogs).succeeded);
        return Movie().GetSymbolAtPosition(Movie().GetChildCount() - 1);
    };
    const auto scriptsOf = [](CSymbolObj* scene) {
        QString scripts;
        // The scripts of all objects are joined into one text, so the checks do not depend on
        // which object a handler ended up on.
        scene->ForEachObject([&](const CZanvoObj& object) { scripts += object.GetScriptText(); });
        return scripts;
    };
    CSymbolObj* imported = import(true);
    const QString scripts = scriptsOf(imported);
    bool tracksAsMenu = false;
    imported->ForEachObject([&](const CZanvoObj& object) {
        // Only a button can carry this setting, and the scene holds one, so its value is what
        // remains after the walk.
        if (const auto* knob = dynamic_cast<const CButtonObj*>(&object))
            tracksAsMenu = knob->GetTrackAsMenu();
    });
    EXPECT_TRUE(tracksAsMenu);
    // The handlers' bodies were compiled into functions, which come back as the calls of them.
    EXPECT_TRUE(scripts.contains(QRegularExpression(R"(on \(release\)\s*\{\s*\S+\(.*\);\s*\})")))
        << qPrintable(scripts);
    EXPECT_TRUE(scripts.contains("stop();")) << qPrintable(scripts);
    // The second import adds another scene, and only that scene is searched. The handlers of the
    // first one, still in the movie, do not disturb the check.
    const QString without = scriptsOf(import(false));
    EXPECT_FALSE(without.contains("on (")) << qPrintable(without);
}

// A button's states and the glyphs of a text are put in under one hold on their points, rather than one per object;
// they end as if each object had gone in by itself.
TEST_F(Import, ButtonStatesAndGlyphsKeepThePointsOfObjectsPutInOneByOne)
{
    // Everything that settling a symbol decides is compared at once: the type and the position of
    // both reference points, and the bounds.
    const auto pointsOf = [](const CSymbolObj& object) {
        return std::tuple(object.GetRefPointType(), object.GetCustomRefPoint(), object.GetReshapeRefPointType(),
                          object.GetCustomReshapeRefPoint(), object.GetBounds());
    };
    // The same objects, each inserted by itself as it was read, the first of them at the back.
    const auto fillOneByOne = [](const CSymbolObj& read, CSymbolObj& filled) {
        // Each copy goes to the front, so the walk starts with the last position and ends with the
        // first, which then lies in front again. Walking the other way would turn the stacking
        // order around.
        for (int position = read.GetChildCount() - 1; position >= 0; --position)
            filled.InsertChildFirst(StaticCast<CSymbolObj>(read.GetSymbolAtPosition(position)->CloneObject()));
    };
    // Returns the scene that was just made. Each call adds a new one, so the button and the glyphs
    // further down come from two separate imports of the same file.
    const auto importAsScene = [&](const QString& path) {
        const ImportDialogs dialogs{[](const MovieImportChoice&, MovieImportOptions& options) {
            options.combine = CombineMode::Scene;
            options.textAsShape = true;
            return true;
        }};
        EXPECT_TRUE(ImportFile(Movie(), ImportType::Animation, false, path, dialogs).succeeded);
        return Movie().GetSymbolAtPosition(Movie().GetChildCount() - 1);
    };

    auto button = std::make_unique<CButtonObj>(&Scene());
    button->CreateStates();
    // With the automatic state switched off, the Over state holds squares of its own instead of
    // standing in for Up.
    button->SetAutoState(ButtonState::Over, false);
    // Broken positions, together with the rotation, bring rounding into the points. Whole numbers
    // could agree even if the points were worked out in a different way.
    const CDoublePoint places[] = {{3.35, 7.15}, {41.2, -9.05}, {-17.6, 23.45}, {60.05, 31.3}};
    for (const CDoublePoint& place : places)
        AddSquare(*button->GetState(ButtonState::Up), place)
            ->SetMatrix(CMatrix3::Rotation(17).Concatenated(CMatrix3::Translation(place.Scaled(kTwipsPerPixel))));
    AddSquare(*button->GetState(ButtonState::Over), {12.4, 5.65}, kShownBlue);
    AddSquare(*button->GetState(ButtonState::Over), {-30.15, 18.7}, kShownBlue);
    button->SetPosition(CDoublePoint(100, 50).Scaled(kTwipsPerPixel));
    Scene().InsertChildFirst(std::move(button));
    CTextObj& text = *Scene().InsertChildFirst(std::make_unique<CTextObj>("Wavy", &Scene()));
    text.SelectAllText();
    text.SetSelectionFontName("DejaVu Sans");
    text.SetSelectionFontSize(17);
    text.SetMatrix(CMatrix3::Rotation(11).Concatenated(CMatrix3::Translation({733, 1211})));
    // A font that is not installed leaves the glyphs as shapes.
    const QString path = MakeTestFile("states.swf", Export().replace("DejaVu Sans", "DejaVu Sanz"));

    const CButtonObj* imported = nullptr;
    importAsScene(path)->ForEachObject([&](const CZanvoObj& object) {
        if (const auto* found = dynamic_cast<const CButtonObj*>(&object))
            imported = found;
    });
    ASSERT_TRUE(imported);
    // Each state holds just its own objects, not also those of the state that it stood in for before it had any.
    ASSERT_EQ(imported->GetState(ButtonState::Up)->GetChildCount(), 4);
    ASSERT_EQ(imported->GetState(ButtonState::Over)->GetChildCount(), 2);
    auto reference = std::make_unique<CButtonObj>(&Scene());
    // The reference is prepared like the exported button, with the same state made independent,
    // before the copies go in one at a time.
    reference->CreateStates();
    reference->SetAutoState(ButtonState::Over, false);
    for (const ButtonState state : {ButtonState::Up, ButtonState::Over}) {
        const CSymbolObj& read = *imported->GetState(state);
        CSymbolObj& filled = *reference->GetState(state);
        fillOneByOne(read, filled);
        // The points are compared only after the copies are in, since each insertion may move
        // them.
        EXPECT_EQ(pointsOf(read), pointsOf(filled));
        EXPECT_EQ(read.GetMatrix(), filled.GetMatrix());
    }
    // The button's own points are compared last, when both of the states that hold objects have
    // been filled.
    EXPECT_EQ(imported->GetCustomRefPoint(), reference->GetCustomRefPoint());
    EXPECT_EQ(imported->GetCustomReshapeRefPoint(), reference->GetCustomReshapeRefPoint());

    const CSymbolObj* glyphs = nullptr;
    importAsScene(path)->ForEachObject([&](const CZanvoObj& object) {
        // The group of glyphs carries the text it was made from as its name.
        if (object.GetName() == "Wavy")
            glyphs = static_cast<const CSymbolObj*>(&object);
    });
    ASSERT_TRUE(glyphs);
    // Each of the four letters is a child of its own.
    ASSERT_EQ(glyphs->GetChildCount(), 4);
    CSymbolObj spelled(&Scene());
    fillOneByOne(*glyphs, spelled);
    EXPECT_EQ(pointsOf(*glyphs), pointsOf(spelled));
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

// Even where texts are asked for as shapes, a static text whose font is installed stays a text.
TEST_F(Import, AStaticTextKeepsItsFontOnlyWhereTheFontIsInstalled)
{
    CTextObj& text = *Scene().InsertChildFirst(std::make_unique<CTextObj>("Wavy", &Scene()));
    text.SelectAllText();
    text.SetSelectionFontName("DejaVu Sans");
    const QByteArray movie = Export();
    const ImportDialogs dialogs{[](const MovieImportChoice&, MovieImportOptions& options) {
        options.combine = CombineMode::Scene;
        options.textAsShape = true;
        return true;
    }};
    for (const auto& [face, staysText] : {std::pair{"DejaVu Sans", true}, {"DejaVu Sanz", false}}) {
        // The name is replaced in a copy, so the second round starts from the movie as it was
        // exported. Both names have the same length, which keeps the tag lengths in the file
        // right.
        QByteArray bytes = movie;
        const QString path = MakeTestFile("text.swf", bytes.replace("DejaVu Sans", face));
        ASSERT_TRUE(ImportFile(Movie(), ImportType::Animation, false, path, dialogs).succeeded);
        const CSymbolObj& scene = *Movie().GetSymbolAtPosition(Movie().GetChildCount() - 1);
        ASSERT_EQ(scene.GetChildCount(), 1) << face;
        const CSymbolObj* read = scene.GetSymbolAtPosition(0);
        // The option for shapes is on in both rounds, so the installed font alone decides whether
        // a text object arrives.
        EXPECT_EQ(dynamic_cast<const CTextObj*>(read) != nullptr, staysText) << face;
    }
}

TEST_F(Import, ASoundIsPlacedOrGoesIntoTheLibrary)
{
    const QString path = MakeTestFile("tone.wav", MakeWave(8000, 0.1));
    const ImportOutcome placed = ImportFile(Movie(), ImportType::Sound, false, path);
    ASSERT_TRUE(placed.succeeded) << qPrintable(placed.message);
    ASSERT_TRUE(placed.object);
    EXPECT_TRUE(placed.object->HasUsableMedia());
    EXPECT_TRUE(placed.object->IsAudioObj());
    // A placed sound leaves the library empty; only the import that is meant for the library adds
    // an item.
    EXPECT_EQ(Movie().GetLibrary().GetChildCount(), 0);

    EXPECT_TRUE(ImportFile(Movie(), ImportType::Sound, true, path).succeeded);
    EXPECT_EQ(Movie().GetLibrary().GetChildCount(), 1);

    // Opening a file for conversion reports the failure itself, through a message, and returns
    // nothing usable. The import further down hands its message back in the outcome instead.
    EXPECT_FALSE(OpenMediaForConversion(Movie(), MakeTestFile("broken.avi", "RIFF no")));
    EXPECT_TRUE(Recorded().LastText().contains("Error reading file")) << qPrintable(Recorded().LastText());

    const int children = Scene().GetChildCount();
    const ImportOutcome broken = ImportFile(Movie(), ImportType::Any, false, MakeTestFile("broken.mp3", "ID3 no"));
    EXPECT_FALSE(broken.succeeded);
    EXPECT_FALSE(broken.message.isEmpty());
    EXPECT_EQ(Scene().GetChildCount(), children);
}

// The first entry of a media filter shows every common kind that the readers take, and the last any file at all.
TEST(ImportFilters, MediaFiltersListWhatTheReadersTake)
{
    const std::pair<ImportType, QStringList> cases[] = {
        {ImportType::Video, {"a.mp4", "a.M4V", "a.mkv", "a.webm", "a.flv", "a.avi", "a.mov", "a.wmv"}},
        {ImportType::Sound, {"a.wav", "a.mp3", "a.ogg", "a.flac", "a.m4a", "a.aac"}},
    };
    for (const auto& [type, names] : cases) {
        // A filter is a row of labels and patterns with bars between them. The second part holds
        // the patterns of the first entry, divided by semicolons, and four parts are the least
        // that two entries take.
        const QStringList parts = GetImportFilter(type).split(u'|', Qt::SkipEmptyParts);
        ASSERT_GE(parts.size(), 4);
        EXPECT_EQ(parts.last(), "*.*");
        const QStringList patterns = parts[1].split(u';');
        for (const QString& name : names) {
            // The names are matched without regard to case, so a.M4V has to be found by a pattern
            // written in small letters.
            EXPECT_TRUE(std::ranges::any_of(patterns, [&](const QString& pattern) {
                return QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                          QRegularExpression::CaseInsensitiveOption)
                    .match(name)
                    .hasMatch();
            })) << qPrintable(name);
        }
    }
}

// A placed sound joins the movie's sound stream, which is encoded as it is imported, under a progress that can be
// cancelled, and is what the export then writes.
TEST_F(Import, APlacedSoundIsEncodedIntoTheMoviesStreamAsItIsImported)
{
    const QString path = MakeTestFile("stream.wav", MakeWave(8000, 2));
    const int children = Scene().GetChildCount();
    // The recorder cancels the progress at its second step, when the encoding has begun but is not
    // finished.
    Recorded().cancelAtStep = 2;
    EXPECT_TRUE(ImportFile(Movie(), ImportType::Sound, false, path).cancelled);
    EXPECT_TRUE(Recorded().progressCaptions.contains("Encoding Audio"));
    EXPECT_EQ(Scene().GetChildCount(), children);
    // A cancelled encoding must not leave a partial stream in the cache, where a later export
    // would take it for the real one.
    EXPECT_FALSE(Movie().GetMediaCache().FindAudioEntry(&Movie()));

    // A negative step turns the cancelling off again, so the second import runs to its end.
    Recorded().cancelAtStep = -1;
    const ImportOutcome placed = ImportFile(Movie(), ImportType::Sound, false, path);
    ASSERT_TRUE(placed.succeeded && placed.object) << qPrintable(placed.message);
    const MediaCacheObjAudio* stream = Movie().GetMediaCache().FindAudioEntry(&Movie());
    ASSERT_TRUE(stream);
    // Two seconds of sound fill at least twice the frame rate in frames. At 10 frames a second,
    // for example, that would be 20.
    ASSERT_GE(stream->GetFrameCount(), int(2 * Movie().GetFrameRate()));
    for (int frame = 0; frame < stream->GetFrameCount(); ++frame)
        EXPECT_FALSE(stream->GetFrame(frame).stale) << frame;
    const QByteArray exported = Export();
    // The first export used the stream from the import. With the cache emptied the sound has to be
    // encoded anew, and equal bytes show that the stored stream was what an export would have
    // made.
    Movie().GetMediaCache().RemoveAllAudio();
    EXPECT_EQ(exported, Export());
}

TEST_F(Import, AVideoWithoutSoundIsPlacedButGivesNoSound)
{
    // The clip is one second of a test picture, 64 x 48 at 10 frames a second, with no sound track
    // at all.
    const QString path = MakeClip("silent.avi", {"testsrc=s=64x48:r=10:d=1"}, {"-c:v", "mjpeg"});
    const ImportOutcome placed = ImportFile(Movie(), ImportType::Video, false, path);
    ASSERT_TRUE(placed.succeeded) << qPrintable(placed.message);
    ASSERT_TRUE(placed.object);
    EXPECT_TRUE(placed.object->IsVideoObj());
    EXPECT_TRUE(ImportFile(Movie(), ImportType::Video, true, path).succeeded);
    EXPECT_EQ(Movie().GetLibrary().GetChildCount(), 1);

    const int children = Scene().GetChildCount();
    // The file can be read, but it has no sound to offer, so an import as a sound fails and adds
    // nothing.
    EXPECT_FALSE(ImportFile(Movie(), ImportType::Sound, false, path).succeeded);
    EXPECT_EQ(Scene().GetChildCount(), children);
}

// The wizard's choice of an external FLV converts the video; an older file of that name is replaced only by a
// conversion that succeeds.
TEST_F(Import, AVideoChosenAsExternalFlvIsConvertedAndPlacedOnlyWhenTheConversionSucceeds)
{
    const QString path = MakeClip("external.avi", {"testsrc=s=64x48:r=10:d=1"}, {"-c:v", "mjpeg"});
    // The content "keep" stands for an older file of the chosen name and makes any early write to
    // it visible.
    const QString output = MakeTestFile("external.flv", "keep");
    ImportDialogs dialogs;
    int asked = 0;
    dialogs.videoOptions = [&](const CSmartHandle<CMediaCore>& core, bool toLibrary) {
        ++asked;
        EXPECT_FALSE(toLibrary);
        EXPECT_TRUE(core->HasVideoStreams());
        // The choice asks for an external file at the given path, so the video is converted before
        // anything is placed.
        return std::optional(VideoImportChoice{true, output, 10});
    };
    const int children = Scene().GetChildCount();
    const int steps = document.GetUndoList().GetUndoCount();
    // The first attempt is stopped in the middle of the conversion. The old file, the scene and
    // the undo list all have to be as they were before.
    Recorded().cancelAtStep = 2;
    EXPECT_TRUE(ImportFile(Movie(), ImportType::Video, false, path, dialogs).cancelled);
    EXPECT_EQ(FileBytes(output), "keep");
    EXPECT_EQ(Scene().GetChildCount(), children);
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), steps);

    Recorded().cancelAtStep = -1;
    const ImportOutcome placed = ImportFile(Movie(), ImportType::Video, false, path, dialogs);
    ASSERT_TRUE(placed.succeeded) << qPrintable(placed.message);
    ASSERT_TRUE(placed.object && placed.object->IsExternalObj());
    // The older content has now given way to a real FLV file.
    EXPECT_TRUE(FileBytes(output).startsWith("FLV"));
    // The wizard was shown once for each of the two imports, the cancelled one included.
    EXPECT_EQ(asked, 2);

    // An empty answer means that the wizard was closed. The count below stays at one more than at
    // the start, which is the video placed before.
    dialogs.videoOptions = [](const CSmartHandle<CMediaCore>&, bool) { return std::optional<VideoImportChoice>(); };
    EXPECT_TRUE(ImportFile(Movie(), ImportType::Video, false, path, dialogs).cancelled);
    EXPECT_EQ(Scene().GetChildCount(), children + 1);
}

// Another file opened in the video wizard is what goes into the movie, under its own name; a sound is never made an
// FLV file.
TEST_F(Import, AFileOpenedInTheVideoWizardIsImportedInPlaceOfTheFirst)
{
    const QString path = MakeClip("first.avi", {"testsrc=s=64x48:r=10:d=1"}, {"-c:v", "mjpeg"});
    const QString tone = MakeTestFile("second.wav", MakeWave(8000, 0.1));
    const QString output = TestPath("second.flv");
    ImportDialogs dialogs;
    dialogs.videoOptions = [&](const CSmartHandle<CMediaCore>& core, bool) {
        // The wizard loads another file into the same media core, so what the import finds there
        // afterwards is the sound and no longer the video. A result of 0 means that the file was
        // read.
        EXPECT_EQ(core->LoadFromFile(tone), 0);
        return std::optional(VideoImportChoice{true, output, 10});
    };
    const ImportOutcome placed = ImportFile(Movie(), ImportType::Video, false, path, dialogs);
    ASSERT_TRUE(placed.succeeded && placed.object) << qPrintable(placed.message);
    EXPECT_TRUE(placed.object->IsAudioObj());
    EXPECT_EQ(placed.object->GetName(), "second.wav");
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Insert second.wav");
    // The choice names an external file, but a sound is embedded, so nothing may be written there.
    EXPECT_FALSE(QFile::exists(output));
}

// An embedded video is encoded as it is imported, under a progress: a cancel leaves the movie as it was, and a
// finished import leaves every frame in the media cache for the exports and previews.
TEST_F(Import, AnEmbeddedVideoIsEncodedUnderAProgressThatCanBeCancelled)
{
    const QString path = MakeClip("embedded.avi", {"testsrc=s=64x48:r=10:d=2"}, {"-c:v", "mjpeg"});
    const int children = Scene().GetChildCount();
    const int steps = document.GetUndoList().GetUndoCount();
    // The cancel comes while frames are being encoded, before the video has been placed. Neither
    // the scene nor the library may have grown, and there must be nothing to undo.
    Recorded().cancelAtStep = 2;
    EXPECT_TRUE(ImportFile(Movie(), ImportType::Video, false, path).cancelled);
    EXPECT_TRUE(Recorded().progressCaptions.contains("Encoding Video"));
    EXPECT_EQ(Scene().GetChildCount(), children);
    EXPECT_EQ(Library().GetChildCount(), 0);
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), steps);

    Recorded().cancelAtStep = -1;
    const ImportOutcome placed = ImportFile(Movie(), ImportType::Video, false, path);
    ASSERT_TRUE(placed.succeeded && placed.object) << qPrintable(placed.message);
    const auto* video = dynamic_cast<CVideoObj*>(placed.object);
    ASSERT_TRUE(video);
    const MediaCacheObjVideo* frames =
        Movie().GetMediaCache().FindVideoEntry(placed.object, video->GetOwnMedia().get());
    ASSERT_TRUE(frames);
    // Two seconds are turned into movie frames and rounded up, so a last frame that is only partly
    // filled still has its entry.
    ASSERT_EQ(frames->GetFrameCount(), int(std::ceil(2 * Movie().GetFrameRate())));
    for (int frame = 0; frame < frames->GetFrameCount(); ++frame)
        EXPECT_FALSE(frames->GetFrame(frame).stale) << frame;
    // Encoding and placing make a single step to undo.
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), steps + 1);
}

// A sound needs no video settings, and an FLV that cannot be encoded again can only be played from its file.
TEST_F(Import, ASoundOrAnFlvThatCannotBeEncodedAgainSkipsTheVideoWizard)
{
    ImportDialogs dialogs;
    int asked = 0;
    // This callback must not be reached at all; the counter is checked after all the imports at
    // the end.
    dialogs.videoOptions = [&](const CSmartHandle<CMediaCore>&, bool) {
        ++asked;
        return std::optional(VideoImportChoice{});
    };
    const QString tone = MakeTestFile("wizard-tone.wav", MakeWave(8000, 0.1));
    const ImportOutcome sound = ImportFile(Movie(), ImportType::Video, false, tone, dialogs);
    ASSERT_TRUE(sound.succeeded && sound.object) << qPrintable(sound.message);
    EXPECT_TRUE(sound.object->IsAudioObj());

    const QString avc = MakeClip("avc.flv", {"testsrc=s=64x48:r=10:d=1"}, {"-c:v", "libx264", "-pix_fmt", "yuv420p"});
    const int children = Scene().GetChildCount();
    // The question is whether to play the file from outside. With a no, nothing is left to do, as
    // the video cannot be embedded either, and the import counts as cancelled.
    Recorded().WillAnswer(Answer::No);
    EXPECT_TRUE(ImportFile(Movie(), ImportType::Video, false, avc, dialogs).cancelled);
    EXPECT_TRUE(Recorded().LastText().startsWith("This type of FLV video")) << qPrintable(Recorded().LastText());
    EXPECT_EQ(Scene().GetChildCount(), children);
    // Yes to playing it from its file, No to changing the movie's SWF version.
    Recorded().WillAnswer(Answer::Yes);
    Recorded().WillAnswer(Answer::No);
    const ImportOutcome external = ImportFile(Movie(), ImportType::Video, false, avc, dialogs);
    ASSERT_TRUE(external.succeeded && external.object) << qPrintable(external.message);
    ASSERT_TRUE(external.object->IsExternalObj());
    // The size that the file's metadata states, though no picture of it was read.
    const auto& placed = static_cast<const CExternalObj&>(*external.object);
    EXPECT_EQ(QSize(placed.GetWidth(), placed.GetHeight()), QSize(64, 48));
    // An item for the library cannot be played from a file outside, so this way is closed for such
    // a video.
    EXPECT_FALSE(ImportFile(Movie(), ImportType::Video, true, avc, dialogs).succeeded);
    EXPECT_EQ(asked, 0);
}

// An FLV of any kind may be played from its file: one of sound alone has no size; one whose metadata lacks its size
// gets a default one. One that cannot be read at all is reported once, by its reader.
TEST_F(Import, AnFlvPlayedAsItIsTakesItsSizeFromItsMetadata)
{
    ImportDialogs dialogs;
    dialogs.videoOptions = [&](const CSmartHandle<CMediaCore>&, bool) { return std::optional(VideoImportChoice{}); };
    const QString tone = MakeClip("tone.flv", {"sine=f=440:d=1"}, {"-c:a", "adpcm_swf", "-ar", "22050"});
    // Yes to playing it from its file, No to changing the movie's SWF version.
    Recorded().WillAnswer(Answer::Yes);
    Recorded().WillAnswer(Answer::No);
    const ImportOutcome sound = ImportFile(Movie(), ImportType::Video, false, tone, dialogs);
    ASSERT_TRUE(sound.succeeded && sound.object) << qPrintable(sound.message);
    ASSERT_TRUE(sound.object->IsExternalObj());
    EXPECT_TRUE(Recorded().messages.front().text.startsWith("Do you want to insert the FLV file as it is"));
    const auto& silent = static_cast<const CExternalObj&>(*sound.object);
    EXPECT_EQ(QSize(silent.GetWidth(), silent.GetHeight()), QSize(0, 0));

    // The file is made with its metadata and then spoiled: changing the first letter turns width
    // into Width, a key that is not looked for. The length stays the same, so the rest of the file
    // remains readable.
    QByteArray bare = FileBytes(MakeClip("bare.flv", {"testsrc=s=64x48:r=10:d=1"}, {"-c:v", "flv1"}));
    for (const QByteArray key : {"width", "height"}) {
        const qsizetype at = bare.indexOf(key);
        ASSERT_GT(at, 0);
        bare[at] = 'W';
    }
    Recorded().WillAnswer(Answer::Yes);
    Recorded().WillAnswer(Answer::No);
    const ImportOutcome video = ImportFile(Movie(), ImportType::Video, false, MakeTestFile("bare.flv", bare), dialogs);
    ASSERT_TRUE(video.succeeded && video.object) << qPrintable(video.message);
    // Played from its file, it has nothing of the load to report.
    EXPECT_TRUE(video.nullOk);
    const auto& external = static_cast<const CExternalObj&>(*video.object);
    // No size is found in the metadata, so the default of 320 x 240 is taken instead of the 64 x
    // 48 of the clip.
    EXPECT_EQ(QSize(external.GetWidth(), external.GetHeight()), QSize(320, 240));

    // The number of messages so far is kept, so the check below can tell that exactly one was
    // added.
    const size_t asked = Recorded().messages.size();
    const ImportOutcome missing = ImportFile(Movie(), ImportType::Video, false, TestPath("missing.flv"), dialogs);
    // The reader has already shown its message. The outcome therefore counts as succeeded and
    // cancelled at once, which leaves the caller no error to show a second time.
    EXPECT_TRUE(missing.succeeded && missing.cancelled);
    ASSERT_EQ(Recorded().messages.size(), asked + 1);
    EXPECT_TRUE(Recorded().LastText().startsWith("Error reading file")) << qPrintable(Recorded().LastText());
}

// A player component comes with the converted video: a control set in a clip beside the video it steers by name,
// or a player that is told the file and the size.
TEST_F(Import, AConvertedVideoComesWithThePlayerComponentThatWasChosen)
{
    const QString path = MakeClip("played.avi", {"testsrc=s=64x48:r=10:d=1"}, {"-c:v", "mjpeg"});
    // The player component is a movie file of its own, made here with one blue shape and saved
    // where the choice below points to.
    CZanvoDoc componentSource;
    componentSource.OnNewDocument();
    CShapeWithStyle& knob =
        AddNamed<CGraphicObj>(*componentSource.GetDocObj()->GetCurrentScene(), "knob")->GetShapeCore().AddShape();
    knob.AddRectangle({0, 0, 400, 200}, {.fill0 = knob.Fills().AddSolidFill({0, 0, 255})});
    const QString component = TestPath("Player.zvo");
    ASSERT_TRUE(componentSource.OnSaveDocument(component));
    const QString output = TestPath("played.flv");
    // Reads a component's parameter by name and records a failure where it is not set, so a
    // missing one is not taken for an empty value.
    const auto property = [](CZanvoObj& object, const QString& name) {
        CZSValue value;
        EXPECT_TRUE(object.GetParameterValues()->GetProperty(name, value)) << qPrintable(name);
        return value;
    };
    for (const FlvPlayerKind kind : {FlvPlayerKind::PlaybackControls, FlvPlayerKind::VideoPlayer}) {
        SCOPED_TRACE(int(kind));
        ImportDialogs dialogs;
        dialogs.videoOptions = [&](const CSmartHandle<CMediaCore>&, bool) {
            return std::optional(VideoImportChoice{true, output, 10, kind, component});
        };
        // Either player plays the video from its file, which only SWF7 does fully.
        Movie().SetSwfVersion(6);
        // Messages of the round before would otherwise still be first in the list that is checked
        // below.
        Recorded().messages.clear();
        const ImportOutcome placed = ImportFile(Movie(), ImportType::Video, false, path, dialogs);
        ASSERT_TRUE(placed.succeeded && placed.object) << qPrintable(placed.message);
        // What the player brought with it is reported like any other import.
        EXPECT_FALSE(placed.nullOk);
        ASSERT_FALSE(Recorded().messages.empty());
        EXPECT_TRUE(Recorded().messages.front().text.contains("full support for external video"));
        if (kind == FlvPlayerKind::VideoPlayer) {
            // A player of this kind holds no separate video. It is told the address of the
            // converted file and the size of the clip, 64 x 48.
            EXPECT_EQ(property(*placed.object, "url").ToString(), ExternalUrlFromPath(output));
            EXPECT_EQ(property(*placed.object, "width").ToNumber(), 64);
            EXPECT_EQ(property(*placed.object, "height").ToNumber(), 48);
            continue;
        }
        // The controls come with the video in one clip, which arrives closed.
        ASSERT_TRUE(placed.object->IsSpriteObj());
        EXPECT_FALSE(placed.object->IsExpanded());
        ASSERT_EQ(placed.object->GetChildCount(), 2);
        CZanvoObj* video = placed.object->GetChildAt(0);
        CZanvoObj* controls = placed.object->GetChildAt(1);
        // Either of the two may be in front, so they are told apart by their kind and swapped if
        // need be.
        if (!video->IsExternalObj())
            std::swap(video, controls);
        ASSERT_TRUE(video->IsExternalObj());
        EXPECT_EQ(video->GetName(), "VideoPlayer");
        // The controls find the video by its instance name, so the parameter has to repeat the
        // name that the video was given.
        EXPECT_EQ(property(*controls, "VideoPlayer").ToString(), "VideoPlayer");
    }
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

constexpr int kDefineEditText = 37;

// A read-only field of `align` and leading -40 twips, named by a variable when one is given, at depth 1.
QByteArray EditTextMovie(std::uint8_t align, const QByteArray& variable)
{
    // The field begins with its character id and an empty rectangle, followed by two bytes of
    // flags. The layout comes next, with the alignment first and the leading last, then the
    // variable name and the text "hi", each ended by a zero byte.
    QByteArray field = Words({1}) + QByteArray(1, '\0') + QByteArray("\x88\x20", 2);
    field += QByteArray(1, char(align)) + Words({0, 0, 0, quint16(qint16(-40))});
    field += variable + QByteArray(1, '\0') + QByteArray("hi", 2) + QByteArray(1, '\0');
    return SwfOf(Tag(kDefineEditText, field) + PlaceCharacter(1, 1) + Tag(kShowFrame, {}));
}

TEST_F(Import, TextFieldsKeepTheirAlignmentSpacingAndKind)
{
    struct Case {
        std::uint8_t align;
        QByteArray variable;
        TextAlignment alignment;
        TextKind kind;
    };
    // A field that names a variable comes back as dynamic text, one without a variable as static
    // text.
    const Case cases[] = {
        {1, "", kAlignRight, TextKind::Static},
        {2, "score", kAlignCenter, TextKind::Dynamic},
        {3, "", kAlignFull, TextKind::Static},
    };
    const ImportDialogs asGroup{[](const MovieImportChoice&, MovieImportOptions& options) {
        options.combine = CombineMode::Group;
        return true;
    }};
    for (const Case& c : cases) {
        const QString path = MakeTestFile("field.swf", EditTextMovie(c.align, c.variable));
        const ImportOutcome outcome = ImportFile(Movie(), ImportType::Animation, false, path, asGroup);
        ASSERT_TRUE(outcome.succeeded) << qPrintable(outcome.message);
        CTextObj* text = nullptr;
        outcome.object->ForEachObject([&](CZanvoObj& object) {
            // Only the first text found is kept.
            if (!text && object.IsTextObj())
                text = static_cast<CTextObj*>(&object);
        });
        ASSERT_TRUE(text);
        EXPECT_EQ(text->GetText(), "hi");
        EXPECT_EQ(text->GetAlignmentInRange({0, 2}), c.alignment);
        // A leading of -40 twips is -2 pixels, so the sign has to survive the reading of an
        // unsigned word.
        EXPECT_EQ(text->GetLineSpacingInRange({0, 2}), -2);
        EXPECT_EQ(text->GetKind(), c.kind);
    }
}

// A field with initial text "hi" bound to "score" whose flags are `flags`, with what each of them brings.
QByteArray FieldMovieOfFlags(quint16 flags)
{
    // The text flag is added to each combination, so "hi" is present whichever flag is being
    // tried.
    flags |= EditTextFields::kHasText;
    // The flags go in with the high byte first, unlike the other words of the tag.
    QByteArray field = Words({1}) + QByteArray(1, '\0') + QByteArray(1, char(flags >> 8)) + QByteArray(1, char(flags));
    // Each flag announces data of its own, and the reader goes through them in this fixed order.
    // Leaving one out while its flag is set would shift everything after it, down to the variable
    // and the text. Font 2 is given a height of 240 twips, which is 12 points.
    if (flags & EditTextFields::kHasFont)
        field += Words({2, 240});
    if (flags & EditTextFields::kHasTextColor)
        field += QByteArray("\x10\x20\x30\xFF", 4);
    if (flags & EditTextFields::kHasMaxLength)
        field += Words({12});
    if (flags & EditTextFields::kHasLayout)
        field += QByteArray(1, '\0') + Words({0, 0, 0, 0});
    // The lengths 6 and 3 take in the zero byte at the end of each literal.
    field += QByteArray("score", 6) + QByteArray("hi", 3);
    return SwfOf(Tag(kDefineEditText, field) + PlaceCharacter(1, 1) + Tag(kShowFrame, {}));
}

// The text of the first field in the stage's picture of the movie; nothing without a field.
std::optional<QString> StagedFieldText(CDocObj& movie)
{
    const auto picture = GenerateStagePicture(movie);
    SPlayer stage;
    stage.LoadFromMemory(picture->GetMovieBytes(), picture->ShareLiveObjects());
    stage.Render();
    // A named function object is needed, as the search calls itself for each child. It goes down
    // before it goes on to the next sibling and stops at the first field found.
    const std::function<std::optional<QString>(const PlacedObject&)> find =
        [&](const PlacedObject& object) -> std::optional<QString> {
        if (object.field)
            return QString::fromLatin1(object.field->GetShownText());
        for (const auto& child : object.children) {
            if (auto text = find(*child))
                return text;
        }
        return std::nullopt;
    };
    return find(*stage.Root().rootObject);
}

TEST_F(Import, EveryFlagOfAFieldKeepsItsVariableAndText)
{
    const ImportDialogs asGroup{[](const MovieImportChoice&, MovieImportOptions& options) {
        options.combine = CombineMode::Group;
        return true;
    }};
    // Each of the sixteen flags is tried by itself, next to the text flag that is always added.
    for (int bit = 0; bit < 16; ++bit) {
        // The scene is emptied in each round, so the field found in the stage picture is the one
        // just imported and not an earlier one.
        Scene().DetachAllChildren();
        const QString path = MakeTestFile("flags.swf", FieldMovieOfFlags(quint16(1 << bit)));
        const ImportOutcome outcome = ImportFile(Movie(), ImportType::Animation, false, path, asGroup);
        ASSERT_TRUE(outcome.succeeded) << bit << qPrintable(outcome.message);
        CTextObj* text = nullptr;
        outcome.object->ForEachObject([&](CZanvoObj& object) {
            if (!text && object.IsTextObj())
                text = static_cast<CTextObj*>(&object);
        });
        ASSERT_TRUE(text) << bit;
        EXPECT_EQ(text->GetText(), "hi") << bit;
        EXPECT_EQ(text->GetVariableName(), "score") << bit;
        // Only the field with a font gives its height; the others are as high as a player shows them.
        EXPECT_EQ(text->GetFontSizeInRange({0, 2}), 1 << bit == EditTextFields::kHasFont ? 12 : 18) << bit;
        // The text must also show on the stage, not only be stored in the object.
        EXPECT_EQ(StagedFieldText(Movie()), "hi") << bit;
    }
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

TEST_F(MovieImport, AComponentAsksForItsSettingsAndIsUndoneWithThem)
{
    // Each call makes a new movie of the same name and version, as if one component were inserted
    // twice.
    const auto component = [] {
        auto made = std::make_unique<CDocObj>();
        CSceneObj* scene = made->AddFirstScene();
        AddSquare(*scene, {0, 0});
        made->SetSwfVersion(8);
        made->SetName("Player");
        return made;
    };
    Movie().SetSwfVersion(6);
    // One answer is enough. The first insertion raises the movie to version 8, which already
    // satisfies the second component.
    Recorded().WillAnswer(Answer::Yes);
    auto first = component();
    CSymbolObj* inserted = InsertComponentMovie(Movie(), *first, CDoublePoint(100, 50));
    ASSERT_TRUE(inserted);
    EXPECT_TRUE(Recorded().LastText().contains("SWF8")) << qPrintable(Recorded().LastText());
    EXPECT_EQ(Movie().GetMinimumPlayerVersion(), 8);
    const QString firstName = inserted->GetName();

    auto second = component();
    CSymbolObj* again = InsertComponentMovie(Movie(), *second);
    ASSERT_TRUE(again);
    // The second instance must not take the name of the first, though both come from components
    // with the same name.
    EXPECT_NE(again->GetName(), firstName);

    // Each insertion is one step. Undoing the first one also takes back the version that came with
    // it, so the movie ends at 6 again and the scene is empty.
    document.Undo();
    document.Undo();
    EXPECT_EQ(Movie().GetMinimumPlayerVersion(), 6);
    EXPECT_EQ(Scene().GetChildCount(), 0);
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

// Imports raw SWF bytes as a new scene and picks objects out of it by their type, for tests that
// care about the objects and not about the rendered picture.
class ImportedObjects : public Import {
protected:
    // The objects of the scene that importing `bytes` with `options` made.
    CSymbolObj& ImportScene(const QByteArray& bytes, std::function<void(MovieImportOptions&)> options = {})
    {
        const ImportDialogs dialogs{[options](const MovieImportChoice&, MovieImportOptions& chosen) {
            // The scene is set before the test's own options are applied, so a test can still
            // choose another way of combining, as the one with a clip in a group does.
            chosen.combine = CombineMode::Scene;
            if (options)
                options(chosen);
            return true;
        }};
        EXPECT_TRUE(
            ImportFile(Movie(), ImportType::Animation, false, MakeTestFile("objects.swf", bytes), dialogs).succeeded);
        return *Movie().GetSymbolAtPosition(Movie().GetChildCount() - 1);
    }

    template <class T>
    static T* Find(CSymbolObj& root)
    {
        T* found = nullptr;
        root.ForEachObject([&](CZanvoObj& object) {
            if (!found)
                found = dynamic_cast<T*>(&object);
        });
        return found;
    }
};

// A field whose font says "small text" is pixel-aligned unless it is drawn with device fonts or as HTML; that it
// is an input field does not count.
TEST_F(ImportedObjects, ASmallTextFontIsPixelAlignedUnlessTheFieldUsesDeviceFonts)
{
    constexpr int kDefineFont2 = 48;
    // Font 2 has a name of four letters and no glyphs. Its flags byte 0x20 is the mark for small
    // text.
    const QByteArray font = Tag(kDefineFont2, Words({2}) + QByteArray("\x20\x00\x04Mono", 7) + Words({0}));
    const std::pair<quint16, FontType> cases[] = {
        {EditTextFields::kUseOutlines, kAlignedVectorFont},
        {EditTextFields::kUseOutlines | EditTextFields::kHtml, kVectorFont},
        {0, kVectorFont},
    };
    for (const auto& [flags, type] : cases) {
        // The font and the text are present in all cases, so only the flags from the table make a
        // difference.
        const quint16 all = flags | EditTextFields::kHasFont | EditTextFields::kHasText;
        // The optional parts follow the flags in the same order as in the fields above: the font
        // with its height, then the variable and the text.
        const QByteArray field = Words({1}) + QByteArray(1, '\0') + QByteArray(1, char(all >> 8)) +
                                 QByteArray(1, char(all)) + Words({2, 240}) + QByteArray("score", 6) +
                                 QByteArray("hi", 3);
        const QByteArray movie = SwfOf(font + Tag(kDefineEditText, field) + PlaceCharacter(1, 1) + Tag(kShowFrame, {}));
        const CTextObj* read = Find<CTextObj>(ImportScene(movie));
        ASSERT_TRUE(read) << flags;
        EXPECT_EQ(read->GetKind(), TextKind::Input) << flags;
        EXPECT_EQ(read->GetFontTypeInRange({0, 2}), type) << flags;
    }
}

TEST_F(ImportedObjects, AMovieClipInAButtonStateStaysAMovieClip)
{
    auto button = std::make_unique<CButtonObj>(&Scene());
    button->CreateStates();
    auto clip = std::make_unique<CSpriteObj>(button->GetState(ButtonState::Up));
    AddSquare(*clip, {0, 0}, kShownBlue);
    AddSquare(*clip, {30, 0});
    button->GetState(ButtonState::Up)->InsertChildFirst(std::move(clip));
    Scene().InsertChildFirst(std::move(button));
    CButtonObj* read = Find<CButtonObj>(ImportScene(Export()));
    ASSERT_TRUE(read);
    // The clip holds two squares. Had it been dissolved, the state would have two children instead
    // of one.
    ASSERT_EQ(read->GetState(ButtonState::Up)->GetChildCount(), 1);
    EXPECT_TRUE(dynamic_cast<const CSpriteObj*>(read->GetState(ButtonState::Up)->GetSymbolAtPosition(0)));
}

// The shape keeps the glyph's outline in its own units and is scaled to the text's height.
TEST_F(ImportedObjects, AGlyphOfAnUninstalledFontIsOneShapeScaledToTheTextHeight)
{
    CTextObj& text = *Scene().InsertChildFirst(std::make_unique<CTextObj>("W", &Scene()));
    text.SelectAllText();
    text.SetSelectionFontName("DejaVu Sans");
    text.SetSelectionFontSize(32);
    const QByteArray movie = Export().replace("DejaVu Sans", "DejaVu Sanz");
    CSymbolObj& scene = ImportScene(movie, [](MovieImportOptions& options) { options.textAsShape = true; });
    ASSERT_EQ(scene.GetChildCount(), 1);
    const auto* glyph = dynamic_cast<const CGraphicObj*>(scene.GetSymbolAtPosition(0));
    ASSERT_TRUE(glyph);
    // A glyph is named after its font and the character it stands for.
    EXPECT_EQ(glyph->GetName(), "DejaVu Sanz_W");
    // 32 points are 640 twips and the outline is drawn on a grid of 1024 units, so the scale is
    // 640 / 1024 = 0.625.
    EXPECT_NEAR(glyph->GetMatrix().GetScale().x, 32 * kTwipsPerPixel / 1024.0, 1e-6);
}

// Every glyph of a text kept as shapes is a shape of its own, a space too, and the movie is written again as before.
TEST_F(ImportedObjects, EveryGlyphOfATextKeptAsShapesIsAShapeASpaceToo)
{
    CTextObj& text = *Scene().InsertChildFirst(std::make_unique<CTextObj>("A B", &Scene()));
    text.SelectAllText();
    text.SetSelectionFontName("DejaVu Sans");
    text.SetSelectionFontSize(32);
    const QByteArray first = Export().replace("DejaVu Sans", "DejaVu Sanz");
    CSymbolObj& scene = ImportScene(first, [](MovieImportOptions& options) { options.textAsShape = true; });
    ASSERT_EQ(scene.GetChildCount(), 1);
    const CSymbolObj& group = *scene.GetSymbolAtPosition(0);
    ASSERT_EQ(group.GetChildCount(), 3);
    QStringList names;
    // The last glyph lies in front and is met first, so each name is put before the others to get
    // the reading order.
    for (const CSymbolObj* glyph : group.Symbols())
        names.prepend(glyph->GetName());
    EXPECT_EQ(names, QStringList({"DejaVu Sanz_A", "DejaVu Sanz_ ", "DejaVu Sanz_B"}));
    // The original scene is removed, which leaves the shapes to be exported alone, the empty one
    // of the space included.
    Movie().RemoveChildAt(0);
    EXPECT_FALSE(Export().isEmpty());
}

// A static text whose font tells neither names nor codes, as a font of glyphs alone, keeps its glyphs as shapes
// even where texts are kept: a group named after the kind and the character id, of glyphs of no known character.
TEST_F(ImportedObjects, AStaticTextOfAFontWithoutCodesBecomesAGroupNamedByItsId)
{
    CTextObj& text = *Scene().InsertChildFirst(std::make_unique<CTextObj>("WM", &Scene()));
    text.SelectAllText();
    text.SetSelectionFontName("DejaVu Sans");
    Movie().SetSwfVersion(5);
    const QByteArray exported = Export();
    // The font, the text and its placement as written; the font then loses its name and codes.
    QByteArray tags;
    // The frame rectangle starts behind the eight bytes of the header, and its first five bits
    // tell how many bits each side takes.
    const int rectBits = quint8(exported[8]) >> 3;
    // Five bits and four sides are rounded up to whole bytes, and four more bytes hold the frame
    // rate and count. With 15 bits a side that is 65 bits or 9 bytes, so the tags would begin at 8
    // + 9 + 4 = 21.
    ForEachTag(exported.sliced(8 + (5 + 4 * rectBits + 7) / 8 + 4), [&](const TagView& tag) {
        const auto word = [&](qsizetype at) { return qFromLittleEndian<quint16>(tag.body.data() + at); };
        if (tag.code == TagCode::DefineFont2) {
            // The offsets are read as 16-bit words below, which only fits a font that does not use
            // wide offsets.
            ASSERT_EQ(quint8(tag.body[2]) & 0x08, 0);
            // Five bytes come before the name: the id, the flags, the language and the length of
            // the name. The glyph count follows it. A name of 11 bytes therefore puts the offset
            // table at 5 + 11 + 2 = 18, with the count just before it.
            const qsizetype table = 5 + quint8(tag.body[4]) + 2;
            const int count = word(table - 2);
            QByteArray glyphs = tag.body.first(2).toByteArray();
            // Offsets count from the start of their table. The table read here has one more entry,
            // for the codes, which the older font tag does not have, so each offset shrinks by the
            // two bytes of that entry.
            for (int index = 0; index < count; ++index)
                glyphs += Words({quint16(word(table + 2 * index) - 2)});
            // The outlines run from the first glyph's offset to the offset of the code table, the
            // extra last entry. Codes and everything after them are left behind.
            glyphs += tag.body.sliced(table + word(table), word(table + 2 * count) - word(table)).toByteArray();
            tags += Tag(int(TagCode::DefineFont), glyphs);
        } else if (tag.code == TagCode::DefineText || tag.code == TagCode::PlaceObject2) {
            tags += Tag(int(tag.code), tag.body.toByteArray());
        }
    });
    // The tags are wrapped into a new movie, so the header and its length are right again after
    // the font has become shorter.
    CSymbolObj& scene = ImportScene(SwfOf(tags + Tag(kShowFrame, {})));
    ASSERT_EQ(scene.GetChildCount(), 1);
    const CSymbolObj& group = *scene.GetSymbolAtPosition(0);
    EXPECT_TRUE(group.IsGroupObj());
    EXPECT_TRUE(QRegularExpression("^Text:\\d+$").match(group.GetName()).hasMatch()) << qPrintable(group.GetName());
    ASSERT_EQ(group.GetChildCount(), 2);
    for (const CSymbolObj* glyph : group.Symbols())
        EXPECT_EQ(glyph->GetName(), "unknown");
}

// One clip action record of load, enterFrame and mouseUp gives three handlers, each with the record's actions.
TEST_F(ImportedObjects, EachClipEventOfARecordBecomesAHandlerOfItsOwn)
{
    constexpr quint32 kEvents = 0x01 | 0x02 | 0x20;
    // A 32-bit value is written as two words, the lower one first.
    const auto dword = [](quint32 value) { return Words({quint16(value), quint16(value >> 16)}); };
    // The stop action followed by the zero that ends a list of actions.
    const QByteArray stop = QByteArray("\x07\x00", 2);
    // The placement has a reserved word after its depth and id, then all the events that occur in
    // it. One record follows, with its events, the length of its actions and the actions, and an
    // empty event word ends the list.
    const QByteArray place = QByteArray(1, '\x82') + Words({1, 1, 0}) + dword(kEvents) + dword(kEvents) +
                             dword(stop.size()) + stop + dword(0);
    const QByteArray sprite = Words({1, 1}) + Tag(kShowFrame, {}) + Tag(0, {});
    const QByteArray movie = SwfOf(Tag(kDefineSprite, sprite) + Tag(kPlaceObject2, place) + Tag(kShowFrame, {}));
    for (const bool actions : {true, false}) {
        CSpriteObj* clip = Find<CSpriteObj>(
            ImportScene(movie, [actions](MovieImportOptions& options) { options.importActions = actions; }));
        ASSERT_TRUE(clip);
        const CEventList& events = clip->GetEventList();
        // With actions left out, the clip itself still arrives, but without any handler.
        if (!actions) {
            EXPECT_EQ(events.GetChildCount(), 0);
            continue;
        }
        ASSERT_EQ(events.GetChildCount(), 3) << qPrintable(clip->GetScriptText());
        int loads = 0, enterFrames = 0, mouseUps = 0;
        for (int position = 0; position < events.GetChildCount(); ++position) {
            const CEventObj& event = *events.GetItemAt(position);
            loads += dynamic_cast<const CEventLoad*>(&event) != nullptr;
            enterFrames += dynamic_cast<const CEventEnterFrame*>(&event) != nullptr;
            // The mouse event of the file has no handler of its own name here. It comes back as
            // release and releaseOutside together, which are the two flags checked.
            mouseUps += event.IsSelfEvent() && event.GetFlags() == 0x48;
            EXPECT_TRUE(event.GetBodyText().contains("stop();")) << qPrintable(clip->GetScriptText());
        }
        // Each kind has to occur once; three handlers of one kind would also have given the right
        // count above.
        EXPECT_EQ(std::tuple(loads, enterFrames, mouseUps), std::tuple(1, 1, 1)) << qPrintable(clip->GetScriptText());
        // Each is put in as an event of its own, so the script reads as the program writes handlers, in the order of
        // the event bits.
        EXPECT_EQ(clip->GetScriptText(), "onSelfEvent (load) {\n    stop();\n}\n"
                                         "onSelfEvent (enterFrame) {\n    stop();\n}\n"
                                         "onSelfEvent (release,releaseOutside) {\n    stop();\n}\n");
    }
}

// A named clip in a movie imported as a group becomes a group of that name in each frame, showing the frame of the
// clip that has played by then: the frame it was placed in shows the clip's first frame.
TEST_F(ImportedObjects, AClipInAGroupShowsTheFrameThatHasPlayedSincePlaced)
{
    constexpr int kDefineShape = 2;
    // Places a character under an instance name. The length includes the zero byte that ends the
    // name.
    const auto named = [](quint16 depth, quint16 id, const char* name) {
        return Tag(kPlaceObject2,
                   QByteArray(1, '\x22') + Words({depth, id}) + QByteArray(name, int(qstrlen(name)) + 1));
    };
    // The clip's frames hold one, two and three objects.
    const QByteArray sprite = Words({2, 3}) + named(1, 1, "a") + Tag(kShowFrame, {}) + named(2, 1, "b") +
                              Tag(kShowFrame, {}) + named(3, 1, "c") + Tag(kShowFrame, {}) + Tag(0, {});
    // The main timeline places it in its second frame and shows it for three more.
    const QByteArray movie =
        SwfOf(Tag(kDefineShape, Words({1}) + QByteArray(5, '\0')) + Tag(kDefineSprite, sprite) + Tag(kShowFrame, {}) +
              named(1, 2, "spinner") + Tag(kShowFrame, {}) + Tag(kShowFrame, {}) + Tag(kShowFrame, {}));
    // The group chosen here replaces the scene that the helper has set beforehand.
    CSymbolObj& scene = ImportScene(movie, [](MovieImportOptions& options) { options.combine = CombineMode::Group; });
    // The number of objects in the clip is noted under the name of the frame that holds it, so one
    // comparison covers both in which frames it appears and how far it has played.
    std::map<QString, int> shown;
    scene.ForEachObject([&](CZanvoObj& object) {
        if (object.GetName() == "spinner" && object.GetParent())
            shown[object.GetParent()->GetName()] = object.GetChildCount();
    });
    // Placed in the second frame, the clip is one frame further in each frame after that, so frame
    // 4 of the movie shows frame 3 of the clip. Frame 1 must not appear in the map.
    const std::map<QString, int> expected = {
        {IDS_FRAME_NUMBER(2), 1}, {IDS_FRAME_NUMBER(3), 2}, {IDS_FRAME_NUMBER(4), 3}};
    EXPECT_EQ(shown, expected);
}

// An object made before the movie was read, such as a text of a metafile, is handed on as it stands: a group filled
// from its frame does not place it a second time.
TEST_F(ImportedObjects, AReadyObjectKeepsItsOwnPlaceInAGroup)
{
    CTextObj text("ready", &Scene());
    // The text has its own place at (40, 60), well away from the placement that follows, so
    // applying both would be noticed.
    text.SetMatrix(CMatrix3::Translation({40, 60}));
    CCharacterMap characters;
    auto ready = std::make_unique<CDefineSymbol>(&text);
    ready->SetCharacterId(1);
    const CharacterId id = characters.Add(std::move(ready), true, false);
    auto shape = std::make_unique<CShapeCore>();
    AddStyledLayer(*shape).AddRectangle({0, 0, 200, 200}, kFilledAndStroked);
    shape->SetCharacterId(2);
    const CharacterId shapeId = characters.Add(std::move(shape), true, false);
    CDefineSprite timeline;
    auto frame = std::make_unique<CFrame>();
    // The ready text and the shape get the same placement at (1000, 0), so what happens to them
    // differs only by their kind. The id also serves as depth, which keeps the two from replacing
    // each other.
    for (const CharacterId placed : {id, shapeId}) {
        CPlaceObject placement;
        placement.SetCharacterId(placed);
        placement.SetDepth(placed);
        placement.SetMatrix(CMatrix3::Translation({1000, 0}));
        frame->PlaceObject(placement);
    }
    timeline.AddFrame(std::move(frame));

    // The builder works on the characters and the timeline directly, without a file in between, as
    // a ready object cannot be written into SWF bytes.
    SwfObjectBuilder builder(characters, 6, {});
    const std::vector<ImportedFrame> frames = builder.MakeFrames(timeline, true);
    CSymbolObj group(&Scene());
    group.SetRefPointType(kRefOrigin, false);
    ASSERT_TRUE(group.AddChildrenFromList(frames.front()));
    ASSERT_EQ(group.GetChildCount(), 2);
    const CSymbolObj* copy = Find<CTextObj>(group);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetMatrix(), text.GetMatrix());
    // A shape read from the movie is put where the placement says.
    const CSymbolObj* square = Find<CGraphicObj>(group);
    ASSERT_TRUE(square);
    // The square reaches from 0 to 200, and its origin settles at its centre, 100. Moved by 1000
    // it stands at 1100.
    EXPECT_NEAR(square->GetMatrix().GetTranslation().x, 1100, 1e-6);
}

// Placed from a group's frame, an object takes the placement before it settles its origin, and a sprite shows one of
// its frames; built for a timeline or a button state, whatever its parent, it keeps the identity and a sprite stays a
// movie clip.
TEST_F(ImportedObjects, OnlyAnObjectBuiltWithItsPlacementIsPlacedAndASpriteIsAGroupThen)
{
    CCharacterMap characters;
    auto shape = std::make_unique<CShapeCore>();
    AddStyledLayer(*shape).AddRectangle({0, 0, 201, 201}, kFilledAndStroked);
    shape->SetCharacterId(1);
    characters.Add(std::move(shape), true, false);
    auto sprite = std::make_unique<CDefineSprite>();
    sprite->SetCharacterId(2);
    CPlaceObject inner;
    inner.SetCharacterId(1);
    inner.SetDepth(1);
    // The sprite has a single frame that places the square, so there is something to show when
    // that frame is picked.
    sprite->AddFrame(std::make_unique<CFrame>()).PlaceObject(inner);
    characters.Add(std::move(sprite), true, false);

    // Scaling by 1.5 makes the centre fall between two twips, which tells rounding after the
    // placement apart from rounding before it.
    const CMatrix3 placedAt = CMatrix3::Scaling(1.5, 1.5).Concatenated(CMatrix3::Translation({1000, 500}));
    SwfObjectBuilder builder(characters, 6, {});
    CSymbolObj group(&Scene());
    // The same group is the parent in both rounds, so only the last argument can make the
    // difference.
    for (const bool apply : {true, false}) {
        CPlaceObject placement;
        placement.SetCharacterId(1);
        placement.SetMatrix(placedAt);
        const std::unique_ptr<CSymbolObj> square = builder.BuildDocumentObject(placement, group, apply);
        ASSERT_TRUE(square) << apply;
        // The centre of the square with its line, (101, 101) once rounded, lands on whole twips through the placement.
        const CDoublePoint position = square->GetMatrix().GetTranslation();
        // Through the placement 101 becomes 101 * 1.5 + 1000 = 1151.5 across and 651.5 down,
        // rounded to (1152, 652). Without it the centre (101, 101) is the position and the scale
        // stays 1.
        EXPECT_EQ(position, apply ? CDoublePoint(1152, 652) : CDoublePoint(101, 101)) << apply;
        EXPECT_EQ(square->GetMatrix().GetScale().x, apply ? 1.5 : 1) << apply;

        placement.SetCharacterId(2);
        const std::unique_ptr<CSymbolObj> shown = builder.BuildDocumentObject(placement, group, apply);
        ASSERT_TRUE(shown) << apply;
        // With the placement applied the sprite comes back as something other than a movie clip;
        // without it the clip is kept.
        EXPECT_EQ(dynamic_cast<const CSpriteObj*>(shown.get()) == nullptr, apply) << apply;
        EXPECT_EQ(shown->GetMatrix(), apply ? placedAt : CMatrix3()) << apply;
    }
}

// A button's states hold what the file puts in them, the deepest record on top whatever the order of the records; a
// state without records is empty rather than a copy of the up state, and a movie clip in the hit state gives the hit
// area its shapes.
TEST_F(ImportedObjects, AButtonStateStacksItsRecordsByDepthAndHoldsOnlyWhatTheFileGivesIt)
{
    constexpr int kDefineShape = 2;
    constexpr int kDefineButton2 = 34;
    // Matrices that move by 200 and by 400 twips, and none.
    const QByteArray by200("\x14\x64\x00\x00", 4);
    const QByteArray by400("\x14\xC8\x00\x00", 4);
    const QByteArray still(1, '\0');
    // A record lists the states it belongs to, the character, the depth, the matrix and a colour
    // change, which is empty here.
    const auto record = [](quint8 states, quint16 id, quint16 depth, const QByteArray& matrix) {
        return QByteArray(1, char(states)) + Words({id, depth}) + matrix + QByteArray(1, '\0');
    };
    // The record at depth 3 is written before the one at depth 1, so an import that kept the order
    // of the file would stack the two the wrong way round.
    const QByteArray records = record(SButtonRecord::kUp, 1, 3, by400) + record(SButtonRecord::kUp, 1, 1, by200) +
                               record(SButtonRecord::kHitTest, 2, 1, still);
    // The button has id 3, no actions and a zero byte that ends its records.
    const QByteArray button = Words({3}) + QByteArray(1, '\0') + Words({0}) + records + QByteArray(1, '\0');
    const QByteArray sprite = Words({2, 1}) + PlaceCharacter(1, 1) + Tag(kShowFrame, {}) + Tag(0, {});
    const QByteArray movie = SwfOf(Tag(kDefineShape, Words({1}) + QByteArray(5, '\0')) + Tag(kDefineSprite, sprite) +
                                   Tag(kDefineButton2, button) + PlaceCharacter(1, 3) + Tag(kShowFrame, {}));
    const CButtonObj* read = Find<CButtonObj>(ImportScene(movie));
    ASSERT_TRUE(read);
    const CSymbolObj& up = *read->GetState(ButtonState::Up);
    ASSERT_EQ(up.GetChildCount(), 2);
    // The front object is the one moved by 400 and the one behind it was moved by 200. Reversed
    // stacking would give -200.
    EXPECT_EQ(up.GetSymbolAtPosition(0)->GetMatrix().GetTranslation().x -
                  up.GetSymbolAtPosition(1)->GetMatrix().GetTranslation().x,
              200);
    // No record names these two states, so they must be empty and independent rather than filled
    // in from the up state.
    for (const ButtonState state : {ButtonState::Over, ButtonState::Down}) {
        EXPECT_FALSE(read->IsAutoState(state));
        EXPECT_EQ(read->GetState(state)->GetChildCount(), 0);
    }
    EXPECT_FALSE(read->IsAutoState(ButtonState::Hit));
    const CSymbolObj& hit = *read->GetState(ButtonState::Hit);
    // The hit state was given the sprite, and what it holds in the end is the one shape of that
    // sprite.
    ASSERT_EQ(hit.GetChildCount(), 1);
    EXPECT_TRUE(hit.GetSymbolAtPosition(0)->IsGraphicObj());
}
} // namespace
} // namespace zanvo
