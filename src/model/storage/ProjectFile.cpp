/*
 * Puts a movie record into its outer container and moves that between memory and disk. The
 * container is a signature, a version, the creator, the length of the movie, its bytes and a
 * checksum over all of these. Loading reads the whole file first and then parses it; saving builds
 * the whole file in memory, holds on to the old file, writes the new one and only then renews the
 * backup. Attempt stands between the archive code, which throws, and the callers, which get a
 * result.
 */
#include "model/storage/ProjectFile.h"

#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"
#include "platform/Files.h"
#include "platform/StringTable.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>
#include <zlib.h>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_NOT_A_MOVIE_FILE, 0, "It is not a Zanvo Studio movie.");
ZANVO_TEXT(IDS_MOVIE_FILE_CUT, 0, "The file is incomplete: its end is missing.");
ZANVO_TEXT(IDS_MOVIE_FILE_DAMAGED, 0, "The file is damaged: its checksum does not match its contents.");
ZANVO_TEXT(IDS_CANNOT_OPEN_MOVIE, 0, "Cannot open '%1'.\n\n%2");
ZANVO_TEXT(IDS_CANNOT_SAVE_MOVIE, 0, "Cannot save '%1'.\n\n%2");
ZANVO_TEXT(IDS_WHILE_READING_OBJECT, 0, "\n\nThe error is in: %1");
ZANVO_TEXT(IDS_MOVIE_OUT_OF_MEMORY, 0, "There is not enough memory.");

// The high bit and the line ends show up a transfer that treated the file as text.
constexpr QByteArrayView kSignature("\x89ZVO\r\n\x1A\n", 8);
constexpr int kContainerVersion = 1;
constexpr qsizetype kChecksumSize = 4;

using Cause = CArchiveException::Cause;

// The offsets count from the start of the archive's data, and the byte at the second one is not
// included.
quint32 Checksum(const CArchive& ar, qsizetype from, qsizetype to)
{
    return quint32(crc32_z(0, reinterpret_cast<const Bytef*>(ar.Data().constData() + from), size_t(to - from)));
}

// Runs a load or a store and turns what it throws into a result.
ProjectFileResult Attempt(const ResString& failure, const QString& path, const std::function<void()>& action)
{
    // Drops a path left by an earlier failure, which would otherwise be blamed for this one.
    CLoadFailObjs::TakeFailedPath();
    QString reason;
    try {
        action();
        return {};
    } catch (const CArchiveException& error) {
        // The user asked for this, so there is no message.
        if (error.GetCause() == Cause::Cancelled)
            return {ProjectFileResult::Status::Cancelled, {}};
        reason = error.Message();
    } catch (const std::bad_alloc&) {
        reason = IDS_MOVIE_OUT_OF_MEMORY;
    }
    if (const QString object = CLoadFailObjs::TakeFailedPath(); !object.isEmpty())
        reason += IDS_WHILE_READING_OBJECT(object);
    return {ProjectFileResult::Status::Failed, failure(path, reason)};
}

// Holds on to the old file while the new one is written, and replaces the backup only once that has worked.
class PendingBackup {
public:
    PendingBackup(const QString& path, const QString& backupPath) : m_backupPath(backupPath)
    {
        const QFileInfo old(path);
        if (backupPath.isEmpty() || !old.isFile())
            return;
        m_heldPath = backupPath + ".tmp";
        // A leftover from an earlier run would make the link fail, as link does not replace an
        // existing file.
        QFile::remove(m_heldPath);
        // With symbolic links resolved, it is the file itself that gets the second name. A hard
        // link keeps the old contents as long as the new file takes over the name and is not
        // written into the old one.
        const QString source = old.canonicalFilePath();
        // Not every file system has hard links.
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(m_heldPath).constData()) != 0)
            QFile::copy(source, m_heldPath);
    }
    Q_DISABLE_COPY_MOVE(PendingBackup)
    ~PendingBackup()
    {
        // After a successful Commit the rename has taken this file away and nothing is left to
        // remove; after a failed save this clears it up.
        if (!m_heldPath.isEmpty())
            QFile::remove(m_heldPath);
    }

    // A backup that cannot be made does not fail the save.
    void Commit()
    {
        // The rename replaces an earlier backup in one step.
        if (!m_heldPath.isEmpty())
            std::rename(QFile::encodeName(m_heldPath).constData(), QFile::encodeName(m_backupPath).constData());
    }

private:
    QString m_backupPath;
    QString m_heldPath;
};

} // namespace

bool HasProjectFileSignature(QByteArrayView bytes)
{
    return bytes.startsWith(kSignature);
}

void WriteProjectContainer(CArchive& ar, const ProjectFileContents& contents)
{
    const qsizetype start = ar.Position();
    ar.Write(kSignature);
    ar.WriteDword(kContainerVersion);
    ar.WriteString(contents.creator);
    ar.WriteQword(quint64(contents.movie.size()));
    ar.Write(contents.movie);
    // The sum starts at the signature and not at the archive's beginning, so the reader has to
    // start from the same place.
    ar.WriteDword(Checksum(ar, start, ar.Position()));
}

ProjectFileContents ReadProjectContainer(CArchive& ar)
{
    const qsizetype start = ar.Position();
    if (!HasProjectFileSignature(QByteArrayView(ar.Data()).sliced(start)))
        throw CArchiveException(Cause::BadData, IDS_NOT_A_MOVIE_FILE);
    ar.Skip(kSignature.size());
    CheckArchiveVersion(ar, ar.ReadDword(), kContainerVersion);
    ProjectFileContents contents;
    contents.creator = ar.ReadString();
    const quint64 size = ar.ReadQword();
    // The first test keeps the subtraction from going below zero, which would turn into a huge
    // unsigned number. With 100 bytes left, the movie may take up to 96.
    if (ar.BytesLeft() < kChecksumSize || size > quint64(ar.BytesLeft() - kChecksumSize))
        throw CArchiveException(Cause::EndOfFile, IDS_MOVIE_FILE_CUT);
    contents.movie = ar.Read(qsizetype(size));
    // Worked out before the stored sum is read, because reading that moves the position past the
    // bytes it covers.
    const quint32 expected = Checksum(ar, start, ar.Position());
    if (ar.ReadDword() != expected)
        throw CArchiveException(Cause::BadData, IDS_MOVIE_FILE_DAMAGED);
    return contents;
}

ProjectFileResult LoadProjectFile(CDocObj& movie, const QString& path)
{
    QByteArray bytes;
    if (const FileStatus status = ReadWholeFile(path, bytes); !status)
        return {ProjectFileResult::Status::Failed, status.error};
    return Attempt(IDS_CANNOT_OPEN_MOVIE, path, [&] {
        CArchive ar(std::move(bytes));
        ar.SetFilePath(path);
        movie.Serialize(ar);
    });
}

ProjectFileResult SaveProjectFile(CDocObj& movie, const QString& path, const QString& backupPath)
{
    CArchive ar;
    ar.SetFilePath(path);
    // Everything is stored in memory first, so an error or a cancel here leaves the files on disk
    // untouched.
    if (ProjectFileResult stored = Attempt(IDS_CANNOT_SAVE_MOVIE, path, [&] { movie.Serialize(ar); }); !stored)
        return stored;
    PendingBackup backup(path, backupPath);
    if (const FileStatus status = WriteFileAtomically(path, ar.Data()); !status)
        return {ProjectFileResult::Status::Failed, status.error};
    backup.Commit();
    return {};
}

} // namespace zanvo
