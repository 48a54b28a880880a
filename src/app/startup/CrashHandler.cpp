/*
 * Handles fatal signals by appending a report to a log, saving modified movies from forked
 * children and starting a reporter program. The constructor fills a State with encoded paths,
 * finished texts and a stack of its own, because the heap may be damaged or locked once the
 * handler runs. OnFatalSignal takes that State through an atomic pointer, puts the earlier signal
 * actions back, calls WriteReport and RescueMovies, and raises the signal again. SaveMovie runs
 * only in a child and StartReporter forks for itself, so the failing process outlives a crash in
 * either.
 */
#include "app/startup/CrashHandler.h"

#include "model/document/ZanvoDoc.h"
#include "model/storage/ProjectFile.h"
#include "platform/FileSpec.h"
#include "platform/FreeResources.h"
#include "platform/Product.h"
#include "platform/Prompts.h"
#include "platform/SignalSafeWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

namespace zanvo {

namespace {

constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
// Movies are saved on this stack. Its pages cost nothing until then.
constexpr size_t kStackSize = 8 << 20;
constexpr int kDeepestFrame = 64;
constexpr unsigned kRescueSeconds = 30;
constexpr size_t kMostRescues = 16;
// The exit status of a rescuer that finds no movie left to save.
constexpr int kNoSuchMovie = 2;
// WriteReport puts this before each report and LastCrashReport splits the log at it. After a
// change of the text, reports already in a log would no longer be told apart.
constexpr char kReportSeparator[] = "\n//=====================================================\n";

// Works out the date by arithmetic alone, since gmtime is not among the functions a signal handler
// may call. For 90061 seconds the whole days make 1970-01-02 and the remaining 3661 seconds make
// 01:01:01.
void WriteTime(SignalSafeWriter& out)
{
    using namespace std::chrono;
    const sys_seconds now{seconds(time(nullptr))};
    const year_month_day date(floor<days>(now));
    const hh_mm_ss clock(now - floor<days>(now));
    out << "Fault occured at: " << Decimal(int(date.year())) << "-" << Decimal(unsigned(date.month()), 2) << "-"
        << Decimal(unsigned(date.day()), 2) << " " << Decimal(clock.hours().count(), 2) << ":"
        << Decimal(clock.minutes().count(), 2) << ":" << Decimal(clock.seconds().count(), 2) << " GMT\n";
}

void WriteFreeResources(SignalSafeWriter& out)
{
    int system = 0;
    int gdi = 0;
    int user = 0;
    GetFreeResources(system, gdi, user);
    out << "\nFree Windows Resources: Sys=" << Decimal(system) << "% Gdi=" << Decimal(gdi) << "% Usr=" << Decimal(user)
        << "%\n";
}

void WriteMemory(SignalSafeWriter& out)
{
    struct sysinfo memory = {};
    if (sysinfo(&memory) != 0)
        return;
    // The counts are in units of `mem_unit` bytes, and the product is taken before the shift:
    // 262144 units of 4096 bytes give 1024 MB.
    const auto megabytes = [&memory](uint64_t units) { return Decimal(units * memory.mem_unit >> 20); };
    // The minimum keeps the unsigned difference from wrapping round. With 1000 units in all and
    // 250 free, 750 are used and the line below prints 75%.
    const uint64_t used = memory.totalram - std::min(memory.freeram, memory.totalram);
    out << "Memory in use: " << Decimal(memory.totalram == 0 ? 0 : used * 100 / memory.totalram)
        << "% in use\nPhysical Memory: " << megabytes(memory.freeram) << " MB free of " << megabytes(memory.totalram)
        << " MB total\nPaging File: " << megabytes(memory.freeswap) << " MB free of " << megabytes(memory.totalswap)
        << " MB total\n";
}

} // namespace

// Everything that the handler needs, prepared while the program is still sound.
struct CCrashHandler::State {
    // Null before a handler is installed and again once one has begun. The exchange in
    // OnFatalSignal gives the state to a single thread.
    static inline std::atomic<const State*> installed = nullptr;

    static void OnFatalSignal(int signal, siginfo_t* info, void* context);
    void WriteReport(const siginfo_t& info, const ucontext_t& context) const;
    void RescueMovies() const;
    [[noreturn]] void SaveMovie(size_t index) const;
    void StartReporter(const std::array<bool, kMostRescues>& rescued) const;

    Setup setup;
    QByteArray logPath;
    QByteArray programLine;
    QByteArray systemLines;
    QByteArray reporter;
    std::array<QByteArray, kMostRescues> rescuePaths;
    // Allocated without being cleared; std::make_unique would write zeros and so touch every page.
    std::unique_ptr<char[]> stack{new char[kStackSize]};
    stack_t previousStack = {};
    std::array<struct sigaction, kFatalSignals.size()> previousActions = {};
};

void CCrashHandler::State::OnFatalSignal(int signal, siginfo_t* info, void* context)
{
    // A second thread that fails meanwhile waits here for the end.
    const State* state = installed.exchange(nullptr);
    while (!state)
        pause();
    // Must come before the work below. A new fault of another kind would otherwise enter this
    // handler again, find no state and pause forever; the children inherit the restored actions
    // too.
    for (size_t index = 0; index < kFatalSignals.size(); ++index)
        sigaction(kFatalSignals[index], &state->previousActions[index], nullptr);
    state->WriteReport(*info, *static_cast<const ucontext_t*>(context));
    state->RescueMovies();
    // The signal is blocked while its handler runs, so this one stays pending until the return and
    // then meets the restored action. That also ends the program when the signal was sent, with no
    // faulty instruction to run again.
    raise(signal);
}

void CCrashHandler::State::WriteReport(const siginfo_t& info, const ucontext_t& context) const
{
    // Appending keeps the earlier reports. If the log cannot be opened, the report goes to the
    // standard error output.
    const int log = open(logPath.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
    const int file = log >= 0 ? log : STDERR_FILENO;
    SignalSafeWriter out(file);
    out << kReportSeparator << programLine.constData();
    WriteTime(out);
    out << systemLines.constData();
    WriteFreeResources(out);
    WriteMemory(out);
    out << "\nSignal: " << Decimal(info.si_signo) << " " << sigdescr_np(info.si_signo) << "\n";
    // A code above zero comes from the kernel. A signal sent by a process, as abort does, has
    // none, and its address field means nothing.
    if (info.si_code > 0)
        out << "Fault address: " << Hexadecimal(reinterpret_cast<uintptr_t>(info.si_addr)) << "\n";
    WriteRegisters(out, context, "\n");
    out << "\nCall stack:\n";
    void* frames[kDeepestFrame];
    // This variant writes straight to the descriptor, while backtrace_symbols would allocate
    // memory.
    backtrace_symbols_fd(frames, backtrace(frames, kDeepestFrame), file);
    out << "---End-of-Error-Report---\n";
    fsync(file);
}

// Saving may crash or hang in its turn, so each movie is saved by a copy of the process.
void CCrashHandler::State::RescueMovies() const
{
    std::array<bool, kMostRescues> rescued = {};
    for (size_t index = 0; index < kMostRescues; ++index) {
        // Unlike fork, _Fork runs no registered fork handlers and may be called from a signal
        // handler.
        const pid_t child = _Fork();
        if (child == 0)
            SaveMovie(index);
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child)
            break;
        rescued[index] = WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS;
        // A movie that fails or crashes does not stop the others: with three modified movies of
        // which the second crashes, indexes 0 and 2 are saved and index 3 reports that none is
        // left. A rescue cut off by its alarm does end the loop, so at most one full time limit is
        // spent waiting.
        if (WIFEXITED(status) ? WEXITSTATUS(status) == kNoSuchMovie : WTERMSIG(status) == SIGALRM)
            break;
    }
    StartReporter(rescued);
}

// Each child starts from the same memory of the parent and builds the same list, so an index
// stands for the same movie in all of them. It leaves through _exit, which skips exit handlers and
// static destructors.
void CCrashHandler::State::SaveMovie(size_t index) const
{
    // The default action of SIGALRM kills the child, which is how RescueMovies recognises a save
    // that hangs.
    alarm(kRescueSeconds);
    UnattendedPrompts prompts;
    const PromptsScope scope(prompts);
    std::vector<CZanvoDoc*> documents = setup.documents();
    std::erase_if(documents, [](const CZanvoDoc* document) { return !document->IsModified(); });
    if (index >= documents.size())
        _exit(kNoSuchMovie);
    // Cut off from its document, the movie tells no window of what happens to it.
    CDocObj& movie = *documents[index]->GetDocObj();
    movie.SetDocument(nullptr);
    if (movie.IsSymbolEditorOpen())
        movie.CloseSymbolEditor();
    movie.SetCreatorVersion(CDocObj::GetProgramCreator());
    _exit(SaveProjectFile(movie, QFile::decodeName(rescuePaths[index])) ? EXIT_SUCCESS : EXIT_FAILURE);
}

void CCrashHandler::State::StartReporter(const std::array<bool, kMostRescues>& rescued) const
{
    // The parent returns here, as it does when the fork fails; only the child goes on.
    if (reporter.isEmpty() || _Fork() != 0)
        return;
    // Room for three fixed arguments, sixteen paths and the null pointer that execv needs at the
    // end. The unused places are null, so the search below finds the first free one, index 3.
    std::array<const char*, kMostRescues + 4> arguments = {reporter.constData(), "-crashReport", logPath.constData()};
    auto* next = std::ranges::find(arguments, nullptr);
    for (size_t index = 0; index < kMostRescues; ++index) {
        if (rescued[index])
            *next++ = rescuePaths[index].constData();
    }
    // A signal mask survives execv, and the signal being handled is blocked at this point. The
    // reporter would start with it blocked.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(reporter.constData(), const_cast<char* const*>(arguments.data()));
    _exit(EXIT_FAILURE);
}

QString CCrashHandler::DefaultFolder()
{
    return CFileSpec(CFileSpec::Location::UserDataFolder).GetFolder();
}

CCrashHandler::CCrashHandler(Setup setup) : m_state(std::make_unique<State>())
{
    State& state = *m_state;
    const QDir folder(setup.folder);
    folder.mkpath(u"."_qs);
    state.logPath = QFile::encodeName(folder.filePath(u"error.log"_qs));
    state.programLine = "Fault occured in: " + QCoreApplication::applicationFilePath().toUtf8() + '\n';
    state.systemLines = u"ZanvoStudio2 Build: %1\nOperating System: %2, kernel %3\n"_qs
                            .arg(GetProgramProductVersion(), QSysInfo::prettyProductName(), QSysInfo::kernelVersion())
                            .toUtf8();
    state.reporter = QFile::encodeName(setup.reporter);
    for (size_t index = 0; index < kMostRescues; ++index) {
        // Gives "error.zvo", "error-2.zvo" and so on up to "error-16.zvo". The names are the same
        // for every crash.
        const QString name = index == 0 ? u"error.zvo"_qs : u"error-%1.zvo"_qs.arg(index + 1);
        state.rescuePaths[index] = QFile::encodeName(folder.filePath(name));
    }
    // Moved only now, as the folder and the reporter are read from it above.
    state.setup = std::move(setup);
    // The first call loads the unwinder, which a signal handler must not do.
    void* frame = nullptr;
    backtrace(&frame, 1);

    // Has to be set before the actions are installed, since a handler that finds null waits
    // forever.
    State::installed = &state;
    // A handler cannot run on a stack that has overflowed, hence one of its own. It is set for the
    // calling thread alone, so the object should be destroyed on the thread that made it.
    const stack_t stack = {state.stack.get(), 0, kStackSize};
    sigaltstack(&stack, &state.previousStack);
    struct sigaction action = {};
    action.sa_sigaction = State::OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (size_t index = 0; index < kFatalSignals.size(); ++index)
        sigaction(kFatalSignals[index], &action, &state.previousActions[index]);
}

// Undoes the constructor backwards: with the actions restored first, no new signal can reach the
// handler when its stack and state go.
CCrashHandler::~CCrashHandler()
{
    for (size_t index = 0; index < kFatalSignals.size(); ++index)
        sigaction(kFatalSignals[index], &m_state->previousActions[index], nullptr);
    sigaltstack(&m_state->previousStack, nullptr);
    State::installed = nullptr;
}

// Takes what follows the last separator. A log without one is returned whole, and one that cannot
// be opened gives an empty string.
QString LastCrashReport(const QString& logPath)
{
    QFile log(logPath);
    const QString text = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    return text.section(QLatin1String(kReportSeparator), -1);
}

} // namespace zanvo
