#pragma once

#include "producer/support/ChildProcess.h"

#include <QRegularExpression>
#include <QString>

namespace zanvo {

// What the writer makes of a disc in the drive.
enum DvdMediaType : int {
    kMediaUnknown = 0,
    // Written only while blank: DVD-R and DVD+R of one or two layers, and a sequential DVD-RW until it is erased.
    kMediaWriteOnce = 1,
    // Overwritten in place: DVD+RW, DVD-RW in restricted overwrite, DVD-RAM.
    kMediaRewritable = 9,
};

// The media type that dvd+rw-mediainfo names; false for media that the writer cannot write.
bool GetMediaTypeOfName(QStringView name, int& type);

// Writes DVDs and DVD images with the outside programs growisofs, genisoimage, dvd+rw-format and dvd+rw-mediainfo,
// taken from the search path and given argument lists. A drive is named by its device file. The queries answer at
// once; writing, erasing and making an image run on as a child whose output `ReadWork` takes once a tick.
class CDvdWriter {
public:
    // Each query answers false when the disc cannot be inspected.
    bool GetDiscMediaType(const QString& drive, int& type);
    bool IsDiscBlank(const QString& drive, bool& blank);
    bool IsDiscErasable(const QString& drive, bool& erasable);
    // Closes the tray so that the disc is read again; false when that cannot be done.
    bool ReloadDisc(const QString& drive);

    // Each start answers false when its program is missing or does not start.
    bool EraseDisc(const QString& drive);
    // The disc holds the two folders at its root, under the volume label.
    bool WriteDvdDisc(const QString& drive, const QString& videoTs, const QString& audioTs, const QString& label,
                      const QString& application, const QString& publisher);
    // The image appears whole at `image` once the work has ended well.
    bool WriteDvdImage(const QString& image, const QString& videoTs, const QString& audioTs, const QString& label,
                       const QString& application, const QString& publisher);

    struct Progress {
        bool ended = false;
        // The work's exit code once it has ended; 0 is success.
        int status = 0;
        // The last percentage the work printed, or -1 while it printed none.
        float percent = -1;
        // The writer has written the data and closes the disc.
        bool leadOut = false;
    };
    // One read of the running work's output.
    Progress ReadWork();
    // Ends the running work, and removes what is left of an image it was making.
    void Abandon();

    // The program that a query or a start found missing, else empty.
    const QString& GetMissingProgram() const { return m_missing; }
    // What the last program printed, for a message about its failure.
    QString GetLastOutput() const;

private:
    bool Inspect(const QString& drive, QString& output);
    bool StartWork(const QString& program, const QStringList& arguments, const QString& percentPattern,
                   const QString& folder = {});
    bool HasProgram(const QString& program);

    CChildProcess m_child;
    QString m_output;
    QString m_missing;
    QRegularExpression m_percent;
    qsizetype m_searchPosition = 0;
    float m_lastPercent = -1;
    bool m_leadOut = false;
    QString m_image;
};

} // namespace zanvo
