#pragma once

#include <QString>

#include <memory>

namespace zanvo {

// While an export runs, a fatal signal first appends a report to the library's error log and then takes the course
// that the program had set for it, so that the program's own handler runs after this one.
// Writing the report allocates nothing and takes no lock: the fault may have struck in the middle of either.
class CProducerCrashHandler {
public:
    // "Reelsmith-Error.log" in the user's documents folder.
    static QString DefaultLogPath();

    explicit CProducerCrashHandler(const QString& logPath = DefaultLogPath());
    ~CProducerCrashHandler();
    CProducerCrashHandler(const CProducerCrashHandler&) = delete;
    CProducerCrashHandler& operator=(const CProducerCrashHandler&) = delete;

    // Writes the report of a signal to the log, as the handler does; for tests.
    void WriteReport(int signal) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The newest report of a log, from its "Fault occured in:" line on.
QString LastProducerCrashReport(const QString& logPath);

// A dialog cannot be shown safely from a fatal signal, so the next export shows the report that the user has not
// seen yet. True when it showed one.
bool ShowUnseenProducerCrashReport(const QString& logPath = CProducerCrashHandler::DefaultLogPath());

} // namespace zanvo
