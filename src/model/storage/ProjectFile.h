#pragma once

#include <QByteArray>
#include <QString>

namespace zanvo {

class CArchive;
class CDocObj;

// What the outer layer of a project file holds; see docs/project-file.md.
struct ProjectFileContents {
    QString creator;
    QByteArray movie;
};

bool HasProjectFileSignature(QByteArrayView bytes);
void WriteProjectContainer(CArchive& ar, const ProjectFileContents& contents);
// Throws unless the container is whole and its checksum holds.
ProjectFileContents ReadProjectContainer(CArchive& ar);

struct ProjectFileResult {
    enum class Status { Done, Cancelled, Failed };

    Status status = Status::Done;
    // For the user; it names the file and what was wrong with it.
    QString error;

    explicit operator bool() const { return status == Status::Done; }
};

// After a failure the movie is empty, so read into a new one.
ProjectFileResult LoadProjectFile(CDocObj& movie, const QString& path);
// However it ends, the path holds the old file or the new one, whole. The old file then becomes the backup, if named.
ProjectFileResult SaveProjectFile(CDocObj& movie, const QString& path, const QString& backupPath = {});

} // namespace zanvo
