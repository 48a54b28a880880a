/*
 * Appends time-stamped lines to one file shared by the CUploadLog objects of the process. The
 * objects are counted as users: the first line that passes a threshold opens the file, and the
 * last object to go closes it. One mutex guards the count and the writing.
 */
#include "ftp/engine/UploadLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>

#include <memory>

namespace zanvo {
namespace {

struct SharedLogFile {
    QMutex mutex;
    std::unique_ptr<QFile> file;
    int users = 0;
    QString pathOverride;
};

SharedLogFile& Shared()
{
    static SharedLogFile shared;
    return shared;
}

} // namespace

CUploadLog::CUploadLog()
{
    auto& shared = Shared();
    const QMutexLocker lock(&shared.mutex);
    ++shared.users;
}

CUploadLog::~CUploadLog()
{
    auto& shared = Shared();
    const QMutexLocker lock(&shared.mutex);
    if (--shared.users == 0)
        shared.file.reset();
}

// Takes no lock itself, because Write calls it with the mutex held and QMutex is not recursive by
// default.
QString CUploadLog::FilePath()
{
    auto& shared = Shared();
    if (!shared.pathOverride.isEmpty())
        return shared.pathOverride;
    const QString folder = QCoreApplication::applicationDirPath();
    return folder.isEmpty() ? QStringLiteral("ftplogfile.txt") : QDir(folder).filePath(u"ftplogfile.txt"_qs);
}

void CUploadLog::Write(int level, const QString& message)
{
    if (m_threshold < level)
        return;
    auto& shared = Shared();
    const QMutexLocker lock(&shared.mutex);
    // A failed open drops this line, and the next one tries again.
    if (!shared.file) {
        auto file = std::make_unique<QFile>(FilePath());
        if (!file->open(QIODevice::Append | QIODevice::Text))
            return;
        shared.file = std::move(file);
    }
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs);
    shared.file->write((stamp + u'\t' + message + u'\n').toUtf8());
    shared.file->flush();
}

} // namespace zanvo
