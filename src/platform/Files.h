#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>

namespace zanvo {

// The outcome of a file operation: true, or a message for the user that names the file and the reason.
struct [[nodiscard]] FileStatus {
    QString error;

    explicit operator bool() const { return error.isEmpty(); }
    // Shows the error, if there is one, and answers whether all went well.
    bool Report() const;
};

constexpr qint64 kMaxWholeFileSize = qint64(1) << 31;

// Reads a regular file; a device or pipe, which might never end, is refused.
FileStatus ReadWholeFile(const QString& path, QByteArray& bytes, qint64 maxSize = kMaxWholeFileSize);

// The one way to write a file: under a temporary name, synced, then renamed. After a failure the old file is intact.
FileStatus WriteFileAtomically(const QString& path, QByteArrayView bytes);

// The same for a file that is written in pieces. Without a Commit nothing changes.
class AtomicFile {
public:
    FileStatus Open(const QString& path);
    // May be seeked. A write that fails makes Commit fail.
    QIODevice& Device() { return m_file; }
    FileStatus Commit();
    // Closes without touching the target.
    void Discard();
    // Why the last write or seek of the device failed, for the user: a full disk, say.
    QString WriteFailure() const;

private:
    // QSaveFile takes a short write, the first sign of a full disk, for a success.
    class File : public QSaveFile {
    public:
        QString failure;

    protected:
        qint64 writeData(const char* data, qint64 size) override;
    };

    File m_file;
};

// Whether the file could be written as AtomicFile writes it. Nothing is created and an existing file stays as it is.
FileStatus CheckFileWritable(const QString& path);

bool WriteBytes(QIODevice& file, const void* data, qint64 count);
// The low `count` bytes of the value, most significant first.
bool WriteBigEndian(QIODevice& file, uint64_t value, int count);

// A new folder that only this user can enter. It removes itself with its contents, never following a link.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const QString& prefix = QStringLiteral("ZanvoStudio2"));

    FileStatus Status() const;
    // Both are empty when the folder could not be made. The name cannot lead out of the folder.
    QString Path() const;
    QString FilePath(const QString& name) const;

private:
    QTemporaryDir m_folder;
};

} // namespace zanvo
