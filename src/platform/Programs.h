#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zanvo {

// A program that the editor starts: a player for a test, the user's own tools, the desktop's editor.
struct ProgramLaunch {
    QString program;
    QStringList arguments;
    QString folder;
};

// Every program that the editor starts goes through these, so that a test can stand in for them and start nothing.
struct ProgramStarter {
    // Starts the program to run on by itself; on failure says why in `error`.
    std::function<bool(const ProgramLaunch&, QString& error)> startDetached;
    // Runs the program to its end and gives what it wrote, or nothing when it did not start or end in time.
    std::function<std::optional<QByteArray>(const ProgramLaunch&)> runForOutput;
};
ProgramStarter& Programs();

inline bool StartDetachedProgram(const ProgramLaunch& launch, QString& error)
{
    return Programs().startDetached(launch, error);
}
inline bool StartDetachedProgram(const ProgramLaunch& launch)
{
    QString error;
    return Programs().startDetached(launch, error);
}
inline std::optional<QByteArray> RunProgramForOutput(const ProgramLaunch& launch)
{
    return Programs().runForOutput(launch);
}

} // namespace zanvo
