#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace zanvo {

// The longest command line that is handed to a child.
inline constexpr int kMaxCommandLineLength = 259;

// A hidden child program. Its arguments are handed over as they are, never through a shell.
class CChildProcess {
public:
    CChildProcess();
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Standard output and error come through one pipe and standard input through another. False when the command
    // line is too long or the child does not start.
    bool RunWithPipes(const QString& program, const QStringList& arguments, const QString& folder);
    // One blocking read. True when bytes came, or when the child has ended and closed its output, which sets
    // `atEnd` with no bytes; false on any other failure. With `waitMs` the read waits at most that long and answers
    // true with no bytes when nothing came.
    bool ReadPipe(char* buffer, int size, int& bytesRead, bool& atEnd, int waitMs = -1);
    // One ReadPipe of at most 1000 bytes, appended to `output` as text in the system's code page.
    bool ReadOutput(QString& output, bool& atEnd, int waitMs = -1);
    bool WritePipe(QByteArrayView bytes);
    void ClosePipeHandles();
    // Ends the child now, when it still runs.
    void Kill();
    // Without pipes, in the folder or else the current one; with `outputFile` the child's standard output and error
    // go there, so that what it said can be shown when it fails.
    bool RunHidden(const QString& program, const QStringList& arguments, const QString& outputFile = {},
                   const QString& folder = {});
    bool IsProcessRunning() const;
    // Waits at most that long; true once the child has ended.
    bool WaitForEnd(int milliseconds);
    int ExitCode() const;

private:
    bool Start(const QString& program, const QStringList& arguments);

    std::unique_ptr<QProcess> m_process;
};

} // namespace zanvo
