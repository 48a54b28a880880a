/*
 * Checks the path of a crash report from the signal to the log file and on to the dialog of a
 * later export. Reports are written either directly, by passing a signal number, or by raising a
 * real signal in a child process. The log file is what links the steps: the tests read its last
 * report back and compare that with what the dialog shows.
 */
#include "producer/crash/ErrorReport.h"
#include "framework/controls/Links.h"
#include "producer/crash/ErrorReportDlg.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTimer>

#include <csignal>

#include <unistd.h>

namespace zanvo {
namespace {

constexpr int kProgramHandlerExit = 3;

void ProgramHandler(int)
{
    // Leaves at once, without exit handlers or destructors, which are not fit to run inside a
    // signal handler.
    _exit(kProgramHandlerExit);
}

TEST(ProducerCrashHandler, ReportsAreAppendedEachAfterItsSeparator)
{
    const QString log = TestPath(u"Reelsmith-Error.log"_qs);
    {
        const CProducerCrashHandler handler(log);
        handler.WriteReport(SIGSEGV);
        handler.WriteReport(SIGFPE);
    }
    const QString text = QString::fromUtf8(FileBytes(log));
    EXPECT_EQ(text.count(u"\r\n//=====================================================\r\n"_qs), 2);
    const QString last = LastProducerCrashReport(log);
    EXPECT_TRUE(last.startsWith(u"Fault occured in: "_qs));
    EXPECT_TRUE(last.endsWith(u"---End-of-Error-Report---\r\n"_qs));
    // SIGFPE is signal 8, so this is the second report and not the one for SIGSEGV, which is 11.
    EXPECT_TRUE(last.contains(u"Exception code: 00000008"_qs));
    EXPECT_TRUE(last.contains(u"Reelsmith Build: "_qs));
    EXPECT_TRUE(last.contains(u"\r\n\r\nFree Windows Resources: Sys=100% Gdi=100% Usr=100%\r\nPhysical Memory: "_qs));
    EXPECT_EQ(LastProducerCrashReport(TestPath(u"none.log"_qs)), u"");
}

TEST(ProducerCrashHandlerDeathTest, TheReportIsWrittenBeforeTheProgramsHandlerRuns)
{
    const QString log = TestPath(u"Reelsmith-Error.log"_qs);
    // The crash happens in a child process, and only the log file carries its result back. The
    // program's handler must be installed first: set afterwards, it would replace the report
    // writer. Exit code 3 proves that the signal was passed on, since a child killed by SIGSEGV
    // would not exit with a code.
    EXPECT_EXIT(
        {
            std::signal(SIGSEGV, ProgramHandler);
            const CProducerCrashHandler handler(log);
            std::raise(SIGSEGV);
        },
        testing::ExitedWithCode(kProgramHandlerExit), "");
    EXPECT_TRUE(LastProducerCrashReport(log).contains(u"Call stack:"_qs));

    // Once the library is gone, the program's handler has the signal to itself.
    const QString after = TestPath(u"after.log"_qs);
    EXPECT_EXIT(
        {
            std::signal(SIGSEGV, ProgramHandler);
            {
                const CProducerCrashHandler handler(after);
            }
            std::raise(SIGSEGV);
        },
        testing::ExitedWithCode(kProgramHandlerExit), "");
    EXPECT_FALSE(QFile::exists(after));
}

TEST(ErrorReportDlg, TheNextExportShowsAReportOnlyOnce)
{
    const QString log = TestPath(u"Reelsmith-Error.log"_qs);
    const CProducerCrashHandler handler(log);
    handler.WriteReport(SIGABRT);
    QString shownPath;
    QString shownReport;
    const auto closeWhenShown = [&] {
        // The modal dialog blocks its caller, so the closing is queued beforehand and runs in the
        // dialog's own event loop. Each call closes one dialog.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CErrorReportDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shownPath = dialog->GetLogPath();
            shownReport = dialog->GetReportText();
            EXPECT_FALSE(dialog->SupportLink().isVisibleTo(dialog));
            dialog->reject();
        });
    };
    closeWhenShown();
    ASSERT_TRUE(ShowUnseenProducerCrashReport(log));
    EXPECT_EQ(shownPath, log);
    EXPECT_EQ(shownReport, LastProducerCrashReport(log).replace(u"\r\n"_qs, u"\n"_qs));
    // No closing is queued here, because an already seen report must return false without opening
    // a dialog.
    EXPECT_FALSE(ShowUnseenProducerCrashReport(log));
    // A newer report in the same log counts as unseen again.
    handler.WriteReport(SIGBUS);
    closeWhenShown();
    EXPECT_TRUE(ShowUnseenProducerCrashReport(log));
}

} // namespace
} // namespace zanvo
