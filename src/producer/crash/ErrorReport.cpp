/*
 * Appends a report to a log when a fatal signal strikes while a CProducerCrashHandler is
 * installed, and shows the newest report on a later call. The constructor prepares the strings and
 * the unwinder, so that the signal handler need not. The handler puts the earlier signal actions
 * back, writes the report and raises the signal again for them. State::installed decides who
 * restores those actions: whichever of handler and destructor swaps it to null. The functions that
 * read the log run as ordinary code and find a report by the start line that Write put there.
 */
#include "producer/crash/ErrorReport.h"

#include "producer/crash/ErrorReportDlg.h"
#include "producer/support/FileHelpers.h"

#include "platform/FreeResources.h"
#include "platform/Product.h"
#include "platform/Settings.h"
#include "platform/SignalSafeWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/sysinfo.h>
#include <ucontext.h>
#include <unistd.h>

namespace zanvo {

namespace {

constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr int kDeepestFrame = 64;
constexpr char kReportSeparator[] = "\r\n//=====================================================\r\n";
// Also what LastProducerCrashReport searches for: with another text, reports already in a log
// would no longer be found.
constexpr char kReportStart[] = "Fault occured in: ";
constexpr char kReportEnd[] = "---End-of-Error-Report---\r\n";
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// How far the log had grown when its last report was shown.
inline constexpr Option<int> kOptionShownErrorLogSize{u"Reelsmith", u"ShownErrorLogSize", 0};

void WriteTime(SignalSafeWriter& out)
{
    const time_t now = time(nullptr);
    struct tm utc = {};
    gmtime_r(&now, &utc);
    // The tables start at Sunday and January, as tm_wday and tm_mon count from 0; the remainders
    // keep the indices inside them. tm_year counts from 1900.
    out << "Fault occured at: " << kDays[utc.tm_wday % 7] << ", " << kMonths[utc.tm_mon % 12] << " "
        << Decimal(unsigned(utc.tm_mday), 2) << ", " << Decimal(unsigned(utc.tm_year + 1900)) << " "
        << Decimal(unsigned(utc.tm_hour), 2) << ":" << Decimal(unsigned(utc.tm_min), 2) << ":"
        << Decimal(unsigned(utc.tm_sec), 2) << " GMT\r\n";
}

void WriteFreeResources(SignalSafeWriter& out)
{
    int system = 0;
    int gdi = 0;
    int user = 0;
    GetFreeResources(system, gdi, user);
    out << "\r\nFree Windows Resources: Sys=" << Decimal(system) << "% Gdi=" << Decimal(gdi)
        << "% Usr=" << Decimal(user) << "%\r\n";
}

void WriteMemory(SignalSafeWriter& out)
{
    struct sysinfo memory = {};
    // Without the figures this section is left out and the rest of the report still follows.
    if (sysinfo(&memory) != 0)
        return;
    // Multiplied before the shift, in 64 bits: 524288 units of 4096 bytes are 2147483648 bytes,
    // which gives 2048.
    const auto megabytes = [&memory](uint64_t units) { return Decimal(units * memory.mem_unit >> 20); };
    out << "Physical Memory: " << megabytes(memory.freeram) << "Mb free of " << megabytes(memory.totalram)
        << "Mb total\r\nPaging File: " << megabytes(memory.freeswap) << "Mb free of " << megabytes(memory.totalswap)
        << "Mb total\r\nVirtual Memory: " << megabytes(memory.freeram + memory.freeswap) << "Mb free of "
        << megabytes(memory.totalram + memory.totalswap) << "Mb total\r\n";
}

// The module that holds an address and the address's offset in it.
void WriteModule(SignalSafeWriter& out, uintptr_t address)
{
    // The offset identifies the place in the module's file even though the load address differs
    // between runs: 0x7f0000401234 in a module loaded at 0x7f0000400000 gives 0x1234. An address
    // in no known module gives 0 and no name.
    Dl_info module = {};
    if (dladdr(reinterpret_cast<void*>(address), &module) && module.dli_fname) {
        out << Hexadecimal(address - reinterpret_cast<uintptr_t>(module.dli_fbase), 8) << " " << module.dli_fname;
    } else {
        out << Hexadecimal(0, 8) << " ";
    }
}

uintptr_t InstructionAddress([[maybe_unused]] const ucontext_t* context)
{
#ifdef __x86_64__
    // Without a context, or on another processor, the result is 0 and the report names no module
    // for the fault.
    if (context)
        return uintptr_t(context->uc_mcontext.gregs[REG_RIP]);
#endif
    return 0;
}

} // namespace

// Everything that the handler needs, prepared while the program is still sound.
struct CProducerCrashHandler::State {
    // How the static signal handler reaches the prepared data. Null before installation, after the
    // destructor and once a signal has been taken, so at most one report is written per
    // installation.
    static inline std::atomic<const State*> installed = nullptr;

    static void OnFatalSignal(int signal, siginfo_t* info, void* context);
    void Write(int signal, const siginfo_t* info, const ucontext_t* context) const;

    // Encoded as bytes in advance, because converting a QString inside the signal handler would
    // allocate.
    QByteArray logPath;
    QByteArray programPath;
    QByteArray buildLine;
    QByteArray systemLine;
    // In the order of kFatalSignals: the same index must be used for saving and for restoring.
    std::array<struct sigaction, kFatalSignals.size()> previousActions = {};
};

void CProducerCrashHandler::State::OnFatalSignal(int signal, siginfo_t* info, void* context)
{
    // A second thread that fails meanwhile goes straight on to what was there before.
    if (const State* state = installed.exchange(nullptr)) {
        // Done before the report is written, so that another fatal signal during the writing goes
        // to the earlier actions and not to this handler.
        for (size_t index = 0; index < kFatalSignals.size(); ++index)
            sigaction(kFatalSignals[index], &state->previousActions[index], nullptr);
        state->Write(signal, info, static_cast<const ucontext_t*>(context));
    }
    // Delivered, once this returns, to the handler that the program had set, or to the default action.
    raise(signal);
}

void CProducerCrashHandler::State::Write(int signal, const siginfo_t* info, const ucontext_t* context) const
{
    // Appends, so older reports stay in the log; a new file can be read and written by its owner
    // only. If it cannot be opened there is no report, and the signal still takes its course.
    const int file = open(logPath.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file < 0)
        return;
    SignalSafeWriter out(file);
    out << kReportSeparator << kReportStart << programPath.constData() << "\r\n";
    WriteTime(out);
    out << buildLine.constData() << systemLine.constData();
    WriteFreeResources(out);
    WriteMemory(out);
    // The code is in hexadecimal, so SIGSEGV, 11 on Linux, reads as B. sigdescr_np returns null
    // for a signal that it does not know, hence the fallback.
    out << "\r\nException code: " << Hexadecimal(unsigned(signal), 8) << " " << (sigdescr_np(signal) ?: "") << "\r\n";
    out << "Fault address:  " << Hexadecimal(info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0)
        << "\r\nin module: ";
    // The module of the instruction that failed, not of the fault address above, which for a bad
    // memory access is the address of the data.
    WriteModule(out, InstructionAddress(context));
    out << "\r\n";
    if (context)
        WriteRegisters(out, *context, "\r\n");
    out << "\r\nCall stack:\r\nAddress           Offset   Module\r\n";
    void* frames[kDeepestFrame];
    // The buffer lies on the stack, so nothing is allocated for it. Innermost frames come first; a
    // stack deeper than kDeepestFrame loses its outermost callers.
    const int depth = backtrace(frames, kDeepestFrame);
    for (int index = 0; index < depth; ++index) {
        const auto address = reinterpret_cast<uintptr_t>(frames[index]);
        out << Hexadecimal(address) << "  ";
        WriteModule(out, address);
        out << "\r\n";
    }
    out << kReportEnd;
    // Waits until the report has reached the disk, before the caller lets the signal take its
    // course.
    fsync(file);
    close(file);
}

QString CProducerCrashHandler::DefaultLogPath()
{
    return GetDocumentsFolder() + u"/Reelsmith-Error.log"_qs;
}

CProducerCrashHandler::CProducerCrashHandler(const QString& logPath) : m_state(std::make_unique<State>())
{
    State& state = *m_state;
    state.logPath = QFile::encodeName(logPath);
    state.programPath = QFile::encodeName(QCoreApplication::applicationFilePath());
    state.buildLine = "Reelsmith Build: " + GetProgramProductVersion().toUtf8() + "\r\n";
    state.systemLine = "Operating System: " + QSysInfo::prettyProductName().toUtf8() + ", kernel " +
                       QSysInfo::kernelVersion().toUtf8() + "\r\n";
    // The first call loads the unwinder, which a signal handler must not do.
    void* frame = nullptr;
    backtrace(&frame, 1);

    // Set before the first sigaction, as a signal may come right after it. With a null state the
    // handler would restore nothing and raise the signal to itself again.
    State::installed = &state;
    struct sigaction action = {};
    action.sa_sigaction = State::OnFatalSignal;
    // SA_SIGINFO supplies the fault address and the registers. SA_ONSTACK uses the thread's
    // alternate stack if it has set one, without which a stack overflow would leave the handler no
    // room.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (size_t index = 0; index < kFatalSignals.size(); ++index)
        sigaction(kFatalSignals[index], &action, &state.previousActions[index]);
}

CProducerCrashHandler::~CProducerCrashHandler()
{
    // The exchange fails if a signal has already taken the state, whose handler restores the
    // actions itself, or if another object has been installed since; then the actions are left
    // alone.
    const State* expected = m_state.get();
    if (!State::installed.compare_exchange_strong(expected, nullptr))
        return;
    for (size_t index = 0; index < kFatalSignals.size(); ++index)
        sigaction(kFatalSignals[index], &m_state->previousActions[index], nullptr);
}

void CProducerCrashHandler::WriteReport(int signal) const
{
    // Without signal information and context the report has fault address 0 and no registers, but
    // still a call stack.
    m_state->Write(signal, nullptr, nullptr);
}

QString LastProducerCrashReport(const QString& logPath)
{
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(log.readAll());
    // Reports are appended, so the last start line belongs to the newest. A log without one gives
    // an empty string.
    const qsizetype start = text.lastIndexOf(QLatin1String(kReportStart));
    return start >= 0 ? text.mid(start) : QString();
}

bool ShowUnseenProducerCrashReport(const QString& logPath)
{
    // A missing file has size 0. If 1200 is stored and the log has 3000 bytes, 3000 is stored and
    // the report shown; the next call finds the sizes equal and shows nothing. After the log is
    // deleted 0 is stored, so the next report counts as new.
    const qint64 size = QFile(logPath).size();
    const qint64 shown = kOptionShownErrorLogSize.Get();
    // Stored before the dialog opens, so the report does not come up again if the program ends
    // while it is shown. The option holds an int, hence the limit.
    if (size != shown)
        kOptionShownErrorLogSize.Set(int(std::min<qint64>(size, std::numeric_limits<int>::max())));
    // A log that shrank was emptied or replaced by the user, who has seen what it held.
    if (size <= shown)
        return false;
    const QString report = LastProducerCrashReport(logPath);
    if (report.isEmpty())
        return false;
    CErrorReportDlg dialog;
    dialog.SetLogPath(logPath);
    dialog.SetReportText(report);
    dialog.exec();
    return true;
}

} // namespace zanvo
