/*
 * Starts other programs through QProcess, either detached or waiting for their output. Programs()
 * keeps both functions in one shared table, and callers use whichever functions it holds at that
 * moment.
 */
#include "platform/Programs.h"

#include <QProcess>

namespace zanvo {
namespace {

constexpr int kOutputTimeoutMs = 30000;

bool StartWithQt(const ProgramLaunch& launch, QString& error)
{
    QProcess process;
    process.setProgram(launch.program);
    process.setArguments(launch.arguments);
    process.setWorkingDirectory(launch.folder);
    if (process.startDetached())
        return true;
    error = process.errorString();
    return false;
}

std::optional<QByteArray> RunWithQt(const ProgramLaunch& launch)
{
    QProcess process;
    process.setWorkingDirectory(launch.folder);
    process.start(launch.program, launch.arguments);
    // Covers a failed start, a timeout and a crash alike; a non-zero exit code still counts as
    // success.
    if (!process.waitForFinished(kOutputTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return process.readAllStandardOutput();
}

} // namespace

ProgramStarter& Programs()
{
    static ProgramStarter starter{StartWithQt, RunWithQt};
    return starter;
}

} // namespace zanvo
