/*
 * Reads whole files, and writes files so that the target is replaced only after all the new
 * content has been written and synced. An AtomicFile is opened, written through its device and
 * then ended by Commit or Discard. Write failures are remembered along the way and come out at
 * Commit, so writers need not check each call. Results travel as a FileStatus, whose empty error
 * text means success.
 */
#include "platform/Files.h"

#include "platform/FileSpec.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_FILE_CANNOT_READ, 0, "Cannot read %1\n%2");
ZANVO_TEXT(IDS_FILE_CANNOT_WRITE, 0, "Cannot write %1\n%2");
ZANVO_TEXT(IDS_FILE_NOT_REGULAR, 0, "It is not a regular file.");
ZANVO_TEXT(IDS_FILE_TOO_LARGE, 0, "The file is too large.");
ZANVO_TEXT(IDS_FILE_NO_TEMPORARY_FOLDER, 0, "Cannot create a temporary folder in %1\n%2");

// A path that does not exist is not special, so that new files can be created. Folders, devices
// and pipes are.
bool IsSpecialFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

// Makes the rename itself survive a power cut, where the file system allows it.
void SyncFolderOf(const QString& path)
{
    const int folder =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

} // namespace

bool FileStatus::Report() const
{
    if (!error.isEmpty())
        ShowError(error);
    return error.isEmpty();
}

// Leaves `bytes` untouched on failure, since the content is moved there only at the end.
FileStatus ReadWholeFile(const QString& path, QByteArray& bytes, qint64 maxSize)
{
    if (IsSpecialFile(path))
        return {IDS_FILE_CANNOT_READ(path, IDS_FILE_NOT_REGULAR)};
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {IDS_FILE_CANNOT_READ(path, file.errorString())};
    // Checked before the read, so that an oversized file costs no memory.
    if (file.size() > maxSize)
        return {IDS_FILE_CANNOT_READ(path, IDS_FILE_TOO_LARGE)};
    QByteArray content = file.read(file.size());
    if (file.error() != QFileDevice::NoError)
        return {IDS_FILE_CANNOT_READ(path, file.errorString())};
    bytes = std::move(content);
    return {};
}

FileStatus WriteFileAtomically(const QString& path, QByteArrayView bytes)
{
    AtomicFile file;
    if (FileStatus opened = file.Open(path); !opened)
        return opened;
    // The result can be ignored here because a failed write leaves its reason for Commit.
    WriteBytes(file.Device(), bytes.data(), bytes.size());
    return file.Commit();
}

qint64 AtomicFile::File::writeData(const char* data, qint64 size)
{
    // Cleared so that an old value is not taken for the reason of this write; a short write that
    // sets none is reported as EIO. Only the first failure is kept, as later ones may be mere
    // consequences.
    errno = 0;
    const qint64 written = QSaveFile::writeData(data, size);
    if (written != size && failure.isEmpty())
        failure = qt_error_string(errno != 0 ? errno : EIO);
    return written;
}

FileStatus AtomicFile::Open(const QString& path)
{
    if (IsSpecialFile(path))
        return {IDS_FILE_CANNOT_WRITE(path, IDS_FILE_NOT_REGULAR)};
    // A reason left from an earlier use of this object would make the next Commit fail.
    m_file.failure.clear();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly))
        return {IDS_FILE_CANNOT_WRITE(path, m_file.errorString())};
    return {};
}

void AtomicFile::Discard()
{
    if (!m_file.isOpen())
        return;
    // QSaveFile cannot be closed directly, so a cancelled commit is the way to close it and drop
    // its temporary file. The target stays as it was.
    m_file.cancelWriting();
    (void)m_file.commit();
}

QString AtomicFile::WriteFailure() const
{
    return m_file.failure.isEmpty() ? m_file.errorString() : m_file.failure;
}

// Opening creates a temporary file for the target, which tests the real permissions without
// touching existing content. Discard does nothing if the opening failed.
FileStatus CheckFileWritable(const QString& path)
{
    AtomicFile file;
    FileStatus status = file.Open(path);
    file.Discard();
    return status;
}

FileStatus AtomicFile::Commit()
{
    // The flush and the sync come first, since commit() overlooks their failures.
    QString reason = m_file.failure;
    errno = 0;
    if (reason.isEmpty() && m_file.isOpen() && m_file.error() == QFileDevice::NoError && !m_file.flush()) {
        // A flush that writes only a part sets no reason on the device, but the write that stopped it left one.
        reason = errno != 0 ? qt_error_string(errno) : m_file.errorString();
    }
    if (reason.isEmpty() && (!m_file.isOpen() || m_file.error() != QFileDevice::NoError))
        reason = m_file.errorString();
    // EINVAL means that this kind of file cannot be synced, which is no reason to give up the
    // save.
    if (reason.isEmpty() && ::fsync(m_file.handle()) != 0 && errno != EINVAL)
        reason = qt_error_string(errno);

    // Makes the commit below fail and remove the temporary file, so that the old target survives
    // an incomplete write.
    if (!reason.isEmpty())
        m_file.cancelWriting();
    if (!m_file.isOpen() || !m_file.commit())
        return {IDS_FILE_CANNOT_WRITE(m_file.fileName(), reason.isEmpty() ? m_file.errorString() : reason)};
    // Comes after the commit, because only then does the folder hold the new name.
    SyncFolderOf(m_file.fileName());
    return {};
}

bool WriteBytes(QIODevice& file, const void* data, qint64 count)
{
    // A count of 0 succeeds without a look at the device or at `data`.
    return count == 0 || file.write(static_cast<const char*>(data), count) == count;
}

bool WriteBigEndian(QIODevice& file, uint64_t value, int count)
{
    QByteArray bytes(count, '\0');
    // Fills from the last byte backwards: 0x1234 with a count of 4 gives 00 00 12 34. Higher bytes
    // that do not fit are dropped, so 0x12345 with a count of 2 gives 23 45.
    for (int i = count - 1; i >= 0; --i, value >>= 8)
        bytes[i] = char(value);
    return WriteBytes(file, bytes.constData(), count);
}

TemporaryFolder::TemporaryFolder(const QString& prefix)
    : m_folder(QDir::temp().filePath(MakeFileNameSafe(prefix) + QLatin1String("-XXXXXX")))
{
}

FileStatus TemporaryFolder::Status() const
{
    return {m_folder.isValid() ? QString() : IDS_FILE_NO_TEMPORARY_FOLDER(QDir::tempPath(), m_folder.errorString())};
}

QString TemporaryFolder::Path() const
{
    return WithTrailingSeparator(m_folder.path());
}

QString TemporaryFolder::FilePath(const QString& name) const
{
    // An invalid folder gives an empty path, so that no file is placed elsewhere by mistake.
    // Cleaning the name keeps the file directly inside the folder: "a/b" becomes "a_b".
    return m_folder.isValid() ? Path() + MakeFileNameSafe(name) : QString();
}

} // namespace zanvo
