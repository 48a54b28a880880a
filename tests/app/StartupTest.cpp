/*
 * Exercises the steps of a program start against real resources: a socket, child processes and
 * files in the test folder. Command lines are parsed in this process, while exports run as a
 * process of their own and crashes happen in forked children, so that their exit status or signal
 * can be read. Where two instances talk, the second runs on another thread and this one turns its
 * event loop until the message is in. The fixture's document serves as the movie to export and as
 * the unsaved one that a crash has to rescue.
 */
#include "app/startup/CommandLine.h"
#include "app/startup/CrashHandler.h"
#include "app/startup/MachineChecks.h"
#include "app/startup/SingleInstance.h"
#include "model/DocumentFixture.h"
#include "model/document/Templates.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <gmock/gmock.h>

#include <csignal>
#include <future>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zanvo {
namespace {

using Action = CommandLine::Action;
using StartupTest = DocumentFixture;

// A switch starts with - or /, in any case and at any position, and an unknown one changes
// nothing. The default output goes to the current folder, not beside the movie, and just the last
// suffix is replaced: /m/a.b.zvo gives a.b.swf. A second path names the output, and a third has no
// effect on it.
TEST(CommandLine, SwitchesPathsAndOutput)
{
    const QString here = QDir::currentPath();
    const struct {
        QStringList arguments;
        Action action;
        QString output;
    } cases[] = {
        {{"-exportSWF", "/m/a.b.zvo"}, Action::ExportSwf, here + "/a.b.swf"},
        {{"/m/a.zvo", "/EXPORTavi", "-unknown"}, Action::ExportAvi, here + "/a.avi"},
        {{"-exportHTML", "/m/a.zvo", "out.htm", "third"}, Action::ExportHtml, here + "/out.htm"},
    };
    for (const auto& [arguments, action, output] : cases) {
        EXPECT_EQ(CommandLine::Parse(arguments).action, action);
        EXPECT_EQ(CommandLine::Parse(arguments).OutputPath(), output);
    }
    // A leading slash does not make a switch by itself: the whole argument has to match, so
    // /exportSWF.zvo stays an absolute path.
    const CommandLine open = CommandLine::Parse({"/exportSWF.zvo", "b.zvo"});
    EXPECT_FALSE(open.IsExport());
    EXPECT_EQ(open.paths, QStringList({"/exportSWF.zvo", here + "/b.zvo"}));
    // A quoted path is the path between the quotes, made absolute after they are gone.
    EXPECT_EQ(CommandLine::Parse({"\"/m/a b.zvo\"", "\"c.zvo\" rest"}).paths,
              QStringList({"/m/a b.zvo", here + "/c.zvo"}));
}

// The exit status of the real program, run without a display, and whether it printed anything.
std::pair<int, bool> RunExport(const QStringList& paths)
{
    QProcess program;
    // The environment is replaced, not extended, so no display setting of the caller gets through,
    // and the program's home is the test folder.
    program.setEnvironment({"HOME=" + TestPath(""), "XDG_RUNTIME_DIR=" + TestPath(""), "LANG=C.UTF-8"});
    program.setWorkingDirectory(TestPath("out"));
    program.start(QCoreApplication::applicationDirPath() + "/ZanvoStudio2", QStringList("-exportSWF") + paths);
    // A crash must not pass for a failed export, so the program has to end by itself before its
    // exit code counts.
    EXPECT_TRUE(program.waitForFinished() && program.exitStatus() == QProcess::NormalExit);
    return {program.exitCode(), !program.readAllStandardError().isEmpty()};
}

TEST_F(StartupTest, TheExitStatusTellsWhetherAnExportWorked)
{
    const QString movie = TestPath("a.zvo");
    ASSERT_TRUE(document.OnSaveDocument(movie) && QDir().mkpath(TestPath("out")));
    const QString damaged = MakeTestFile("damaged.zvo", "nonsense");
    // Four ways to fail: no movie, an unreadable one, an output that is the movie itself, and an
    // output in a folder that does not exist. Each must give status 1 and say something on
    // standard error.
    for (const QStringList& paths : {QStringList{}, {damaged}, {movie, movie}, {movie, TestPath("no/folder/a.swf")}})
        EXPECT_EQ(RunExport(paths), std::pair(1, true));
    EXPECT_EQ(RunExport({movie}), std::pair(0, false));
    EXPECT_TRUE(QFile::exists(TestPath("out/a.swf")));
}

TEST(SingleInstance, ASecondStartHandsItsFilesToTheFirst)
{
    const QString socket = TestPath("socket");
    // Quotes, a line break and letters beyond ASCII show that a path arrives whole, whatever
    // stands in it.
    const QStringList paths = {"/m/a \"b\"\n.zvo", "/m/电影.zvo"};
    QStringList received;
    {
        SingleInstance first(socket);
        ASSERT_TRUE(first.Listen([&](const QStringList& handed) { received = handed; }));
        // The second instance needs its own thread because this one has to process events in
        // qWaitFor while the paths are handed over.
        auto handedOver = std::async(std::launch::async, [&] {
            SingleInstance second(socket);
            return !second.Listen({}) && second.HandOver(paths);
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }));
        EXPECT_TRUE(handedOver.get());
    }
    EXPECT_EQ(received, paths);
    // The first instance is gone with its block: nobody takes the paths any more, and the same
    // socket path can be listened on again.
    EXPECT_FALSE(SingleInstance(socket).HandOver(paths));
    EXPECT_TRUE(SingleInstance(socket).Listen({}));
}

// The socket is the user's alone; a message cut short is dropped, and paths that are not absolute are left out.
TEST(SingleInstance, OnlyTheUserReachesItAndABrokenMessageChangesNothing)
{
    const QString socket = TestPath("socket");
    QStringList received;
    SingleInstance first(socket);
    ASSERT_TRUE(first.Listen([&](const QStringList& handed) { received = handed; }));
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(socket).constData(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(socket).constData(), sizeof(address.sun_path) - 1);
    const int broken = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(connect(broken, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    // These 8 bytes are a bare path without the rest of a message, and the connection closes right
    // after them.
    ASSERT_EQ(send(broken, "/m/a.zvo", 8, 0), 8);
    close(broken);

    auto handedOver = std::async(std::launch::async, [&] {
        return SingleInstance(socket).HandOver({"relative.zvo", "/m/b.zvo"});
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }));
    EXPECT_TRUE(handedOver.get());
    EXPECT_EQ(received, QStringList{"/m/b.zvo"});
}

[[maybe_unused]] int Overflow(volatile int* above)
{
    // Each call takes at least 1024 bytes of stack. The value copied down from the caller starts
    // at 0, so the ending branch is not taken, and the addition after the call keeps it from
    // becoming a loop.
    volatile int frame[256] = {*above};
    return frame[0] < 0 ? 0 : Overflow(frame) + frame[1];
}

TEST_F(StartupTest, ACrashLeavesAReportAndTheUnsavedMovies)
{
    CZanvoDoc saved;
    saved.OnNewDocument();
    Scene().RecordUndo("Add");
    AddNamed(Scene(), "unsaved");
    // Forks, installs the handler in the child and crashes there, so this process keeps running.
    // Returns the signal that ended the child, or 0 if it exited normally, as it does when the
    // crash function returns.
    const auto signalOf = [&](void (*crash)()) {
        const pid_t child = fork();
        if (child == 0) {
            const CCrashHandler handler({TestPath("data"), [&] { return std::vector{&saved, &document}; }, {}});
            crash();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    };

    EXPECT_EQ(signalOf([] { std::abort(); }), SIGABRT);
    const auto report = [&] { return LastCrashReport(TestPath("data/error.log")).toStdString(); };
#if !defined(__SANITIZE_ADDRESS__) && !__has_feature(address_sanitizer)
    // With the stack used up, a handler can run only on a separate stack, so a report of this
    // crash proves that it has one.
    EXPECT_EQ(signalOf([] {
                  volatile int start = 0;
                  Overflow(&start);
              }),
              SIGSEGV);
    EXPECT_THAT(report(),
                testing::ContainsRegex("^Fault occured in: .*Operating System: [^\n]*\n\nFree Windows Resources: "
                                       "Sys=100% Gdi=100% Usr=100%\nMemory in use: [0-9]+% in use\n"
                                       "Physical Memory: .*Segmentation fault.*Call stack.*End-of-Error"));
    EXPECT_THAT(report(), testing::Not(testing::HasSubstr("Aborted")));
#else
    // AddressSanitizer answers a fault of the stack itself, before any handler of the program.
    EXPECT_THAT(report(), testing::ContainsRegex("^Fault occured in: .*Aborted.*Call stack.*End-of-Error"));
#endif

    // The untouched document comes first in the list yet gets no file and uses up no number: the
    // changed one is in error.zvo.
    EXPECT_FALSE(QFile::exists(TestPath("data/error-2.zvo")));
    ASSERT_TRUE(saved.OnOpenDocument(TestPath("data/error.zvo")));
    EXPECT_EQ(saved.GetDocObj()->GetCurrentScene()->GetFirstChild()->GetName(), "unsaved");
}

TEST(MachineChecks, OnlyADrainingBatteryIsCritical)
{
    QDir().mkpath(TestPath("power/BAT0"));
    // The charge stays at 3 for both checks, so the status alone decides.
    MakeTestFile("power/BAT0/capacity", "3\n");
    MakeTestFile("power/BAT0/status", "Charging\n");
    EXPECT_FALSE(IsBatteryCritical(TestPath("power")));
    MakeTestFile("power/BAT0/status", "Discharging\n");
    EXPECT_TRUE(IsBatteryCritical(TestPath("power")));
}

TEST(MachineChecks, TheStartUpWarningsComeOnceTheVideoProbeIsDone)
{
    kOptionAlwaysSaveLog.Set(true);
    StartUpWarnings warnings;
    warnings.Show();
    // The probe runs beside the program, whose own thread shows the warnings when it is back.
    EXPECT_TRUE(Recorded().messages.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return warnings.IsShown(); }, 60'000));
    // Stops the test here if nothing was recorded, since front() of an empty list is undefined.
    ASSERT_FALSE(Recorded().messages.empty());
    EXPECT_THAT(Recorded().messages.front().text.toStdString(), testing::StartsWith("You have the log changes option"));
}

} // namespace
} // namespace zanvo
