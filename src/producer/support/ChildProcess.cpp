#include "producer/support/ChildProcess.h"

namespace zanvo {

namespace {

constexpr int kStartTimeoutMs = 30000;
constexpr int kOutputReadSize = 1000;

} // namespace

CChildProcess::CChildProcess() = default;

CChildProcess::~CChildProcess()
{
    ClosePipeHandles();
}

bool CChildProcess::Start(const QString& program, const QStringList& arguments)
{
    if (program.size() + 1 + arguments.join(u' ').size() > kMaxCommandLineLength)
        return false;
    m_process->start(program, arguments);
    return m_process->waitForStarted(kStartTimeoutMs);
}

bool CChildProcess::RunWithPipes(const QString& program, const QStringList& arguments, const QString& folder)
{
    ClosePipeHandles();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setWorkingDirectory(folder);
    return Start(program, arguments);
}

bool CChildProcess::ReadPipe(char* buffer, int size, int& bytesRead, bool& atEnd, int waitMs)
{
    bytesRead = 0;
    atEnd = false;
    if (!m_process || size <= 0)
        return false;
    while (m_process->bytesAvailable() == 0) {
        if (m_process->state() == QProcess::NotRunning || !m_process->waitForReadyRead(waitMs)) {
            if (m_process->bytesAvailable() > 0)
                break;
            atEnd = m_process->state() == QProcess::NotRunning;
            // Nothing came in time from a child that still runs.
            return atEnd || (waitMs >= 0 && m_process->error() == QProcess::Timedout);
        }
    }
    bytesRead = int(m_process->read(buffer, size));
    return bytesRead >= 0;
}

bool CChildProcess::ReadOutput(QString& output, bool& atEnd, int waitMs)
{
    char buffer[kOutputReadSize];
    int bytesRead = 0;
    const bool read = ReadPipe(buffer, kOutputReadSize, bytesRead, atEnd, waitMs);
    output += QString::fromLocal8Bit(buffer, bytesRead);
    return read;
}

bool CChildProcess::WritePipe(QByteArrayView bytes)
{
    if (!m_process || m_process->write(bytes.data(), bytes.size()) != bytes.size())
        return false;
    return m_process->waitForBytesWritten(-1) || m_process->bytesToWrite() == 0;
}

void CChildProcess::ClosePipeHandles()
{
    if (!m_process)
        return;
    m_process->closeWriteChannel();
    m_process->closeReadChannel(QProcess::StandardOutput);
    // A child that outlives its pipes is left to finish by itself, as a detached program would.
    if (m_process->state() != QProcess::NotRunning) {
        m_process->waitForFinished(0);
        if (m_process->state() != QProcess::NotRunning) {
            QProcess* orphan = m_process.release();
            QObject::connect(orphan, &QProcess::finished, orphan, &QObject::deleteLater);
            return;
        }
    }
    m_process.reset();
}

void CChildProcess::Kill()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(kStartTimeoutMs);
    }
    m_process.reset();
}

bool CChildProcess::RunHidden(const QString& program, const QStringList& arguments, const QString& outputFile,
                              const QString& folder)
{
    ClosePipeHandles();
    m_process = std::make_unique<QProcess>();
    m_process->setWorkingDirectory(folder);
    m_process->setStandardInputFile(QProcess::nullDevice());
    if (outputFile.isEmpty()) {
        m_process->setStandardOutputFile(QProcess::nullDevice());
        m_process->setStandardErrorFile(QProcess::nullDevice());
    } else {
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        m_process->setStandardOutputFile(outputFile);
    }
    return Start(program, arguments);
}

bool CChildProcess::IsProcessRunning() const
{
    if (!m_process)
        return false;
    m_process->waitForFinished(0);
    return m_process->state() != QProcess::NotRunning;
}

bool CChildProcess::WaitForEnd(int milliseconds)
{
    if (!m_process)
        return true;
    m_process->waitForFinished(milliseconds);
    return m_process->state() == QProcess::NotRunning;
}

int CChildProcess::ExitCode() const
{
    return m_process && m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

} // namespace zanvo
