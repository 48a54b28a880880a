#include "app/RandomRun.h"
#include "app/FrameFixture.h"
#include "app/OwnTime.h"

#include "app/customize/UserTools.h"
#include "app/help/Help.h"
#include "framework/window/WindowPrompts.h"
#include "model/output/MovieBuilds.h"
#include "platform/Clock.h"
#include "platform/Programs.h"
#include "player/Player.h"
#include "stage/commands/FileCommandIds.h"

#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QHashSeed>
#include <QTextBrowser>

namespace zanvo {
namespace {

// The main window is never closed: closing it would end the program that the run works in.
class KeepOpen : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        return true;
    }
};

// A tenth of a second of a rising tone, 16-bit mono at 11025 Hz.
QByteArray ToneWave()
{
    QByteArray samples;
    for (int index = 0; index < 1102; ++index) {
        const auto value = static_cast<qint16>((index * 97 % 200 - 100) * 150);
        samples.append(static_cast<char>(value & 0xFF)).append(static_cast<char>(value >> 8));
    }
    const auto u32 = [](quint32 value) { return QByteArray(reinterpret_cast<const char*>(&value), 4); };
    const auto u16 = [](quint16 value) { return QByteArray(reinterpret_cast<const char*>(&value), 2); };
    return "RIFF" + u32(36 + samples.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(11025) + u32(22050) +
           u16(2) + u16(16) + "data" + u32(samples.size()) + samples;
}

int NumberFromEnvironment(const char* name, int usual)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : usual;
}

// A run follows from its seed alone, whatever the machine's speed or load: the run's thread keeps a time of its own
// (OwnTime.h), so that the program's timers and the answers to windows in the way come after the same work, and the
// program's random draws and hashes follow the seed. Two runs of a seed trace the same steps; only how long the slow
// ones took, and the addresses and temporary folders in the messages of libraries, differ.
//
// ZANVO_RANDOM_SEED (23) and ZANVO_RANDOM_STEPS (300) choose another run. ZANVO_RANDOM_PATIENCE is the seconds after
// which a step counts as hanging (120). ZANVO_RANDOM_TRACE prints what each step does, with how many draws the run
// had made before it, which shows where two runs part. ZANVO_RANDOM_KEEP names a folder that keeps a copy of each
// movie left open at the end, as seed-S-movie-N.zvo. ZANVO_RANDOM_MOVIE starts the run from a copy of a movie
// instead of a new one.
//
// When a step hangs or the run dies (of a signal or a sanitizer's report), the report names the seed and the step N,
// and how to replay: the same seed with ZANVO_RANDOM_STEPS=N+1 comes to step N again, and does the same there. With
// ZANVO_RANDOM_STEPS=N and ZANVO_RANDOM_KEEP the run stops just before it and keeps its movies, as they are once the
// windows left open are closed and a symbol editor that is open is closed. Such a movie, opened in the program or
// with ZANVO_RANDOM_MOVIE, is the movie to try what step N did (the trace says what); a run started from it is a run
// of its own, which also replays alike, not the steps of the first run.
class RandomRunTest : public FrameFixture {
protected:
    void SetUp() override
    {
        // What the program draws at random, and the order of what it hashes, follow the seed too.
        SetRandomSeed(seed);
        QHashSeed::setDeterministicGlobalSeed();
        FrameFixture::SetUp();
        const auto choosePath = [choices = std::make_shared<std::mt19937>(seed + 1)](const QString& extension) {
            if (std::bernoulli_distribution(0.3)(*choices))
                return QString();
            return TestPath(u"random/file-%1.%2"_qs.arg((*choices)() % 8).arg(extension));
        };
        QDir().mkpath(TestPath(u"random"_qs));
        // What file dialogs may choose, besides the movies that the run saves and exports.
        QImage picture(40, 30, QImage::Format_ARGB32);
        picture.fill(qRgba(200, 90, 30, 180));
        picture.save(TestPath(u"random/picture.png"_qs));
        picture.save(TestPath(u"random/picture.jpg"_qs));
        MakeTestFile(u"random/tone.wav"_qs, ToneWave());
        MakeTestFile(u"random/words.txt"_qs, "A line of words\nand another\n");
        Documents().services.chooseFileToSave = [choosePath](const FileRequest&) { return choosePath("zvo"); };
        Documents().services.chooseFilesToOpen = [](const FileRequest&) {
            const QStringList movies = QDir(TestPath(u"random"_qs)).entryList({u"*.zvo"_qs}, QDir::Files);
            return movies.isEmpty() ? QStringList() : QStringList{TestPath(u"random/"_qs + movies.front())};
        };
        ExportFileChooser() = [choosePath](const ExportFileRequest& request) {
            const QString extension = QFileInfo(request.proposal).suffix();
            return choosePath(extension.isEmpty() ? u"swf"_qs : extension);
        };
        frame->installEventFilter(&m_keepOpen);
        // A page, a mail or an exported movie would open in another program, which outlives the run.
        for (const char* scheme : kOpenedElsewhere)
            QDesktopServices::setUrlHandler(scheme, &m_desktop, "highlighted");
        // The Help menu's web commands are there only with an address; the stand-in desktop below takes them.
        for (const Option<QString>* address :
             {&kHomePageAddress, &kForumAddress, &kUserPortalAddress, &kAboutFlashAddress})
            address->Set(u"https://example.com/help"_qs);
        kUpdatesHost.Set(u"example.com"_qs);
        // The Tools menu offers a program of the user's, which the stand-in below starts.
        SaveUserTools({{u"Touch"_qs, u"touch"_qs, u"made-by-a-tool"_qs, TestPath(u"random"_qs)}});
        // So would a player for a test, a tool of the user's or the desktop's editor; now and then one fails.
        Programs() = {[this](const ProgramLaunch& launch, QString& error) {
                          started.push_back(launch);
                          if (started.size() % 5 != 0)
                              return true;
                          error = u"stood in for"_qs;
                          return false;
                      },
                      [](const ProgramLaunch&) { return std::optional<QByteArray>(); }};
    }

    void TearDown() override
    {
        for (const char* scheme : kOpenedElsewhere)
            QDesktopServices::unsetUrlHandler(scheme);
        Programs() = m_usualPrograms;
        FrameFixture::TearDown();
        QHashSeed::resetRandomGlobalSeed();
    }

    // Each open movie is saved and read back. Loading settles a few things (the reference point of a clip becomes
    // its origin), so the movie read back looks the same, and saving it again reads back the same once more.
    void ExpectMoviesSurvive()
    {
        int index = 0;
        for (CZanvoDoc* document : Documents().GetMovies()) {
            SCOPED_TRACE(index);
            CDocObj& movie = *document->GetDocObj();
            if (movie.IsSymbolEditorOpen())
                movie.CloseSymbolEditor();
            const QString path = TestPath(u"survived-%1.zvo"_qs.arg(index));
            const QString again = TestPath(u"survived-again-%1.zvo"_qs.arg(index++));
            ASSERT_TRUE(document->OnSaveDocument(path));
            // For a closer look at what the run grew: ZANVO_RANDOM_KEEP names a folder that keeps a copy.
            if (const QString kept = qEnvironmentVariable("ZANVO_RANDOM_KEEP"); !kept.isEmpty()) {
                const QString copy = QDir(kept).filePath(u"seed-%1-movie-%2.zvo"_qs.arg(seed).arg(index - 1));
                QFile::remove(copy);
                EXPECT_TRUE(QDir().mkpath(kept) && QFile::copy(path, copy)) << copy.toStdString();
            }
            CZanvoDoc loaded, loadedAgain;
            ASSERT_TRUE(loaded.OnOpenDocument(path));
            ASSERT_TRUE(loaded.OnSaveDocument(again));
            ASSERT_TRUE(loadedAgain.OnOpenDocument(again));
            EXPECT_EQ(ProjectBytes(*loadedAgain.GetDocObj()), ProjectBytes(*loaded.GetDocObj()));
            if (HasScenes(*document))
                EXPECT_EQ(FirstFrameOf(*loaded.GetDocObj()), FirstFrameOf(movie));
        }
    }

    // Also shows that the movie exports and plays. None when the player stops before showing the first frame: a
    // script of that frame may unload the movie (the movie read back must then do the same). The player must have
    // read the movie whole and let it go then: a header it refuses or a movie cut short is a fault of the export.
    static std::optional<QImage> FirstFrameOf(CDocObj& movie)
    {
        const auto swf = BuildPreviewMovie(movie);
        EXPECT_TRUE(swf->IsMovieReady());
        SPlayer player;
        if (!player.LoadFromMemory(swf->GetMovieBytes(), swf->ShareLiveObjects())) {
            const SMovie& root = player.Root();
            EXPECT_TRUE(!root.bytes && root.error == PlayResult::Ok)
                << "the player could not read the exported movie: error " << int(root.error) << ", "
                << root.BytesLoaded() << " of " << root.BytesTotal() << " bytes";
            return std::nullopt;
        }
        return player.Render();
    }

    // Its timers fire after the same work on a slow machine as on a fast one.
    const OwnTime ownTime;
    const uint32_t seed = static_cast<uint32_t>(NumberFromEnvironment("ZANVO_RANDOM_SEED", 23));
    const int steps = NumberFromEnvironment("ZANVO_RANDOM_STEPS", 300);
    std::vector<ProgramLaunch> started;

private:
    static constexpr const char* kOpenedElsewhere[] = {"file", "http", "https", "ftp", "mailto"};

    KeepOpen m_keepOpen;
    const ProgramStarter m_usualPrograms = Programs();
    // Stands in for the desktop: it has a slot that takes an address.
    QTextBrowser m_desktop;
};

TEST_F(RandomRunTest, LeavesMoviesThatSaveLoadAndExport)
{
    WindowPrompts boxes([](const QString&) {});
    const PromptsScope scope(boxes);
    HangWatchdog watchdog(seed, steps, std::chrono::seconds(NumberFromEnvironment("ZANVO_RANDOM_PATIENCE", 120)));
    {
        RandomRun run(*frame, seed, watchdog);
        const int64_t start = OwnTime::RealMilliseconds();
        run.OfferFilesFrom(TestPath(u"random"_qs));
        // ZANVO_RANDOM_MOVIE starts the run from a copy of a movie, a large one say, instead of a new one.
        if (const QString start = qEnvironmentVariable("ZANVO_RANDOM_MOVIE"); !start.isEmpty()) {
            const QString copy = TestPath(u"random/started-from.zvo"_qs);
            ASSERT_TRUE(QFile::copy(start, copy)) << start.toStdString();
            ASSERT_TRUE(Documents().OpenDocumentFile(copy));
        } else {
            Commands().Run(ID_FILE_NEW);
        }
        for (int step = 0; step < steps; ++step) {
            run.Step(step);
            if (step % 1000 == 999)
                std::fprintf(stderr, "random run, seed %u: %d steps in %lld s\n", seed, step + 1,
                             static_cast<long long>((OwnTime::RealMilliseconds() - start) / 1000));
        }
        watchdog.BeginStep(steps, "closing what the run left open");
        for (QWidget* window : RandomRun::TopLevelWindows()) {
            if (window != frame.get() && window->isVisible() && !qobject_cast<QDockWidget*>(window))
                window->close();
        }
        QCoreApplication::processEvents();
        run.ReportReach();
        run.ReportSlowestSteps();
        std::fprintf(stderr, "  programs started: %zu\n", started.size());
    }
    watchdog.BeginStep(steps, "saving, loading and exporting");
    const int64_t start = OwnTime::RealMilliseconds();
    ExpectMoviesSurvive();
    std::fprintf(stderr, "  saving, loading and exporting: %.1f s\n",
                 static_cast<double>(OwnTime::RealMilliseconds() - start) / 1000.0);
}

} // namespace
} // namespace zanvo
