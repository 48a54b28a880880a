#pragma once

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace zanvo {

class CZanvoDoc;

// While it lives, a fatal signal appends a report to "error.log", saves the modified movies beside it as "error.zvo",
// "error-2.zvo" and so on, starts the reporter and then takes its usual course.
class CCrashHandler {
public:
    struct Setup {
        QString folder;
        // The active one first.
        std::function<std::vector<CZanvoDoc*>()> documents;
        // Started with "-crashReport", the log and the rescued movies; empty for none.
        QString reporter;
    };

    static QString DefaultFolder();

    explicit CCrashHandler(Setup setup);
    ~CCrashHandler();
    Q_DISABLE_COPY_MOVE(CCrashHandler)

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The newest of the reports in a log.
QString LastCrashReport(const QString& logPath);
// What the reporter shows.
void ShowCrashReport(const QString& logPath, const QStringList& rescuedMovies);

} // namespace zanvo
