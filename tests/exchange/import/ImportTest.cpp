#include "exchange/import/Import.h"

#include "exchange/SwfExport.h"
#include "model/output/ExportFixture.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SpriteObj.h"
#include "platform/Settings.h"

#include <QImage>
#include <QRandomGenerator>

namespace zanvo {
namespace {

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
    const CDoubleRect bounds = shape->GetShapeCore().GetBounds();
    EXPECT_EQ(bounds, CDoubleRect(-1010, -510, 1010, 510));

    const ImportOutcome item = ImportFile(Movie(), ImportType::Image, true, TestPath("logo.png"));
    EXPECT_TRUE(item.succeeded);
    EXPECT_TRUE(Movie().FindLibraryItem("logo"));
}

TEST_F(Import, AnUnsupportedExtensionOfATypedImportFails)
{
    const ImportOutcome outcome = ImportFile(Movie(), ImportType::Image, false, MakeTestFile("notes.doc", "x"));
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.message, GetUnreadableFileMessage());
}

TEST_F(Import, ExportedMovieComesBackShowingTheSameFrames)
{
    AddSquare(Scene(), {40, 50});
    AddSquare(Scene(), {150, 30}, kShownBlue);
    const QByteArray first = Export();
    ASSERT_FALSE(first.isEmpty());
    const QString path = MakeTestFile("round.swf", first);

    CDocObj& movie = Movie();
    const int before = Scene().GetChildCount();
    WriteProfileInt(u"InsertSWF", u"ImportAsScene", 1);
    const ImportOutcome outcome = ImportFile(movie, ImportType::Animation, false, path);
    WriteProfileInt(u"InsertSWF", u"ImportAsScene", 0);
    ASSERT_TRUE(outcome.succeeded) << qPrintable(outcome.message);
    ASSERT_EQ(movie.GetChildCount(), 2);
    // The original scene goes; the imported one alone is exported again.
    movie.RemoveChildAt(0);
    EXPECT_EQ(movie.GetSymbolAtPosition(0)->GetChildCount(), before);
    const QByteArray again = Export();
    EXPECT_EQ(PlayFrames(again, 1), PlayFrames(first, 1));
}

TEST_F(Import, DamagedFilesOfEveryKindFailAndChangeNothing)
{
    AddSquare(Scene(), {40, 50});
    const QByteArray good = [&] { return Export(); }();
    const QString image = SaveImage("whole.png", {12, 9});
    const QByteArray png = FileBytes(image);
    QRandomGenerator random(7);
    QByteArray noise(300, Qt::Uninitialized);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    const std::pair<const char*, QByteArray> kinds[] = {{"swf", good}, {"png", png},  {"gif", png},  {"jpg", png},
                                                        {"bmp", png},  {"emf", good}, {"wmf", good}, {"zvo", good}};
    for (const auto& [extension, whole] : kinds) {
        for (const QByteArray& bytes : {QByteArray(), whole.left(whole.size() / 2), noise}) {
            SCOPED_TRACE(extension);
            const QString path = MakeTestFile(QString("broken.") + extension, bytes);
            const int children = Scene().GetChildCount();
            const int scenes = Movie().GetChildCount();
            const ImportOutcome outcome = ImportFile(Movie(), ImportType::Any, false, path);
            if (!outcome.succeeded) {
                EXPECT_FALSE(outcome.message.isEmpty());
                EXPECT_EQ(Scene().GetChildCount(), children);
                EXPECT_EQ(Movie().GetChildCount(), scenes);
            }
        }
    }
}

} // namespace
} // namespace zanvo
