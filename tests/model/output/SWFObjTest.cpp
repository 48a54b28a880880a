#include "model/output/SWFObj.h"

#include "model/MovieBuilding.h"
#include "model/output/ExportFixture.h"
#include "model/storage/ProjectFile.h"
#include "platform/Compression.h"
#include "platform/Options.h"
#include "player/control/ShockwaveFlash.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <QtEndian>

namespace zanvo {
namespace {

// A library item that, while its movie is read, asks the preview that reads it to stop.
class CancellingItem : public CContentObj {
public:
    static inline CSWFObj* preview = nullptr;

    static void AddTo(CDocObj& movie)
    {
        [[maybe_unused]] static const bool registered = RegisterSerialClass<CancellingItem>("CancellingItem", 1);
        AddNamed<CancellingItem>(movie.GetLibrary(), "stop");
    }

    using CContentObj::CContentObj;
    LibraryKind GetLibraryKind() const override { return LibraryKind::Image; }
    void Serialize(CArchive& ar) override
    {
        CContentObj::Serialize(ar);
        if (ar.IsLoading() && preview)
            preview->CancelLoad();
    }
};

class SwfPreview : public ExportFixture {
protected:
    // The movie of the fixture, 200 x 100 pixels, uncompressed.
    QByteArray Movie200x100()
    {
        QByteArray movie = Export();
        EXPECT_TRUE(movie.startsWith("FWS"));
        return movie;
    }
    // An uncompressed movie loads as the size of its header: the signature, the rectangle, the rate and the count.
    static constexpr qint64 kHeaderSize = 8 + 8 + 4;
    static QByteArray Compressed(const QByteArray& movie)
    {
        return "CWS" + movie.mid(3, 5) + ZlibCompress(movie.mid(8));
    }
    // A Windows executable with one section that ends at `end`, and data after it.
    static QByteArray Executable(qsizetype end, const QByteArray& appended)
    {
        QByteArray bytes(end, '\0');
        bytes[0] = 'M';
        bytes[1] = 'Z';
        const qsizetype pe = 64;
        qToLittleEndian<quint32>(pe, bytes.data() + 60);
        qToLittleEndian<quint32>(0x00004550, bytes.data() + pe);
        qToLittleEndian<quint16>(1, bytes.data() + pe + 6);
        qToLittleEndian<quint16>(0x10B, bytes.data() + pe + 24);
        const qsizetype section = pe + 24 + 224;
        qToLittleEndian<quint32>(quint32(end - 512), bytes.data() + section + 16);
        qToLittleEndian<quint32>(512, bytes.data() + section + 20);
        return bytes + appended;
    }
};

TEST_F(SwfPreview, HoldsAMovieUncompressedWithItsFrame)
{
    const QByteArray movie = Movie200x100();
    CSWFObj plain;
    EXPECT_EQ(plain.LoadMovieBytes(movie), kHeaderSize);
    EXPECT_EQ(plain.GetFrameRect(), IntRect(0, 0, 4000, 2000));

    CSWFObj packed;
    EXPECT_EQ(packed.LoadMovieBytes(Compressed(movie)), movie.size());
    EXPECT_EQ(packed.GetMovieBytes(), movie);

    // A stated length beyond the data pads it with zeros.
    QByteArray longer = movie;
    qToLittleEndian<quint32>(quint32(movie.size() + 10), longer.data() + 4);
    CSWFObj padded;
    padded.LoadMovieBytes(longer);
    EXPECT_EQ(padded.GetMovieBytes().size(), movie.size() + 10);
    EXPECT_TRUE(padded.GetMovieBytes().endsWith(QByteArray(10, '\0')));

    // The header ends with the frame rate and count; a movie cut just after them is padded.
    CSWFObj cut;
    EXPECT_EQ(cut.LoadMovieBytes(movie.left(20)), kHeaderSize);
    EXPECT_EQ(cut.GetMovieBytes().size(), movie.size());
    // A compressed movie whose body does not inflate whole is refused.
    for (const QByteArray& bad : {QByteArray(), QByteArray("FWS"), QByteArray("GIF89a....."), movie.left(9),
                                  movie.left(19), Compressed(movie).chopped(4)}) {
        CSWFObj refused;
        EXPECT_EQ(refused.LoadMovieBytes(bad), 0);
        EXPECT_FALSE(refused.IsMovieLoaded());
    }
}

TEST_F(SwfPreview, FindsTheMovieOfAProjector)
{
    const QByteArray movie = Movie200x100();
    CSWFObj projector;
    EXPECT_EQ(projector.LoadExecutable(MakeTestFile("player.exe", Executable(1024, movie))), kHeaderSize);
    EXPECT_EQ(projector.GetKind(), CSWFObj::Kind::Projector);
    EXPECT_EQ(projector.GetMovieBytes(), movie);

    // Without a sound header the whole file is scanned, at multiples of four only.
    QByteArray damaged = Executable(1024, movie);
    damaged[64] = 'X';
    CSWFObj aligned;
    EXPECT_EQ(aligned.LoadExecutable(MakeTestFile("aligned.exe", damaged)), kHeaderSize);
    CSWFObj unaligned;
    EXPECT_EQ(unaligned.LoadExecutable(MakeTestFile("unaligned.exe", damaged.insert(1024, 'x'))), 0);

    CSWFObj renamed;
    EXPECT_EQ(renamed.LoadExecutable(MakeTestFile("movie.exe", movie)), kHeaderSize);

    // Data that may hold a movie counts as a projector even when its header is bad; a file too short to hold one,
    // or an executable without one, leaves the holder as it was.
    for (const auto& [name, bytes, kind] : {std::tuple{"short.exe", QByteArray("MZ"), CSWFObj::Kind::None},
                                            {"player.exe", Executable(1024, "no movie here"), CSWFObj::Kind::None},
                                            {"text.exe", QByteArray("not a movie"), CSWFObj::Kind::Projector}}) {
        CSWFObj holder;
        EXPECT_EQ(holder.LoadExecutable(MakeTestFile(name, bytes)), 0) << name;
        EXPECT_EQ(holder.GetKind(), kind) << name;
        EXPECT_TRUE(holder.GetMovieBytes().isEmpty()) << name;
    }
}

TEST_F(SwfPreview, ShowsASmallMovieUnscaledAndCentredAndFitsALargeOne)
{
    CSWFObj holder;
    holder.LoadMovieBytes(Movie200x100());
    EXPECT_EQ(holder.GetZoomRect(QRect(0, 0, 400, 200)), IntRect(-2000, -1000, 6000, 3000));
    EXPECT_EQ(holder.GetZoomRect(QRect(0, 0, 200, 300)), holder.GetFrameRect());
}

TEST_F(SwfPreview, DrawingStartsThePlayerOnceAndKeepsThePartOfTheMovieItFirstShowed)
{
    AddSquare(Scene(), {50, 50});
    QImage picture(400, 200, QImage::Format_ARGB32);
    QPainter painter(&picture);
    const PlayerWindow window;
    CSWFObj empty;
    EXPECT_FALSE(empty.Draw(painter, picture.rect(), window));
    EXPECT_EQ(empty.GetControl(), nullptr);

    CSWFObj holder;
    ASSERT_GT(holder.LoadMovieBytes(Movie200x100()), 0);
    EXPECT_TRUE(holder.Draw(painter, picture.rect(), window));
    CShockwaveFlash* control = holder.GetControl();
    ASSERT_NE(control, nullptr);
    // Unscaled and centred: the square about (50, 50) of the movie is about (150, 100) of the picture.
    EXPECT_EQ(picture.pixel(150, 100), kShownRed);
    EXPECT_NE(picture.pixel(135, 100), kShownRed);

    // A larger target scales the same part of the movie up, with the same player.
    QImage larger(800, 400, QImage::Format_ARGB32);
    QPainter largerPainter(&larger);
    EXPECT_TRUE(holder.Draw(largerPainter, larger.rect(), window));
    EXPECT_EQ(holder.GetControl(), control);
    EXPECT_EQ(holder.GetControlRect(), larger.rect());
    EXPECT_EQ(larger.pixel(290, 185), kShownRed);
    EXPECT_NE(larger.pixel(350, 200), kShownRed);

    // A previewed movie counts as a file in the working folder, whatever folder it was chosen in.
    const QDir folder(GetFolderOption(FolderKind::Working));
    ASSERT_TRUE(folder.mkpath("."));
    const QString inside = folder.filePath("preview-data.txt");
    QFile file(inside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x=1");
    file.close();
    EXPECT_EQ(control->Fetch("preview-data.txt", std::nullopt).content, QByteArray("x=1"));
    EXPECT_TRUE(control->Fetch("../" + folder.dirName() + "/../preview-data.txt", std::nullopt).refused);
    QFile::remove(inside);
}

TEST_F(SwfPreview, BuildsTheMovieOfAProjectFileUnlessCancelled)
{
    AddSquare(Scene(), {50, 50});
    const QString path = TestPath("preview.zvo");
    ASSERT_TRUE(SaveProjectFile(Movie(), path));
    CSWFObj project;
    EXPECT_GT(project.LoadProjectPreview(path), 0);
    EXPECT_EQ(project.GetKind(), CSWFObj::Kind::Project);
    EXPECT_TRUE(project.GetMovieBytes().startsWith("FWS"));
    EXPECT_EQ(project.GetFrameRect(), IntRect(0, 0, 4000, 2000));
    EXPECT_EQ(CSWFObj().LoadProjectPreview(MakeTestFile("broken.zvo", "nothing")), 0);

    CancellingItem::AddTo(Movie());
    ASSERT_TRUE(SaveProjectFile(Movie(), path));
    CSWFObj cancelled;
    CancellingItem::preview = &cancelled;
    EXPECT_EQ(cancelled.LoadProjectPreview(path), 0);
    CancellingItem::preview = nullptr;
    EXPECT_TRUE(cancelled.GetMovieBytes().isEmpty());
    EXPECT_FALSE(cancelled.IsBusy());
    EXPECT_GT(CSWFObj().LoadProjectPreview(path), 0);
}

TEST_F(SwfPreview, AMovieFileIsTakenAsAMovieWhateverItHolds)
{
    const QByteArray movie = Movie200x100();
    // A file that was read counts as a movie, whatever it holds; one that could not be read leaves nothing.
    for (const auto& [name, bytes, size, kind] : {std::tuple{"movie.swf", movie, kHeaderSize, CSWFObj::Kind::Movie},
                                                  {"text.swf", QByteArray("not a movie"), 0, CSWFObj::Kind::Movie},
                                                  {"empty.swf", QByteArray(), 0, CSWFObj::Kind::None}}) {
        CSWFObj holder;
        EXPECT_EQ(holder.LoadMovieFile(MakeTestFile(name, bytes)), size) << name;
        EXPECT_EQ(holder.GetKind(), kind) << name;
        EXPECT_EQ(holder.IsMovieLoaded(), kind != CSWFObj::Kind::None) << name;
        EXPECT_EQ(holder.GetMovieBytes().isEmpty(), size == 0) << name;
        EXPECT_FALSE(holder.IsBusy());
    }
    CSWFObj missing;
    EXPECT_EQ(missing.LoadMovieFile(TestPath("missing.swf")), 0);
    EXPECT_FALSE(missing.IsMovieLoaded());
}

TEST_F(SwfPreview, AProjectIsPreviewedAsItPlaysWhateverItsExportSettings)
{
    AddSquare(Scene(), {50, 50});
    const auto preview = [&](const QString& name) {
        const QString path = TestPath(name);
        EXPECT_TRUE(SaveProjectFile(Movie(), path));
        CSWFObj holder;
        EXPECT_GT(holder.LoadProjectPreview(path), 0) << name.toStdString();
        return holder.GetMovieBytes();
    };
    SwfExportSettings settings = Movie().GetSwfSettings();
    settings.offsetForMovieClip = settings.maskOffStage = false;
    Movie().SetSwfSettings(settings);
    const QByteArray plain = preview("plain.zvo");
    settings.offsetForMovieClip = settings.maskOffStage = true;
    Movie().SetSwfSettings(settings);
    EXPECT_EQ(preview("offset.zvo"), plain);

    // A project without a scene still has a stage to show.
    CDocObj empty;
    ASSERT_TRUE(SaveProjectFile(empty, TestPath("empty.zvo")));
    CSWFObj holder;
    EXPECT_GT(holder.LoadProjectPreview(TestPath("empty.zvo")), 0);
    EXPECT_EQ(holder.GetKind(), CSWFObj::Kind::Project);
}

} // namespace
} // namespace zanvo
