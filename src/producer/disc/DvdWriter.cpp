/*
 * Runs the outside disc programs and turns their printed reports into answers, percentages and
 * exit codes. The queries go through Inspect, which blocks until the inspector ends, while
 * erasing, burning and imaging go through StartWork and are followed by repeated calls of
 * ReadWork. Both ways share `m_output`, so a query must not be made while a work runs: it would
 * replace the text that the search position points into. An image grows under a temporary name and
 * takes its own only after a good end.
 */
#include "producer/disc/DvdWriter.h"

#include "producer/support/FileHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace zanvo {

namespace {

constexpr QStringView kInspector = u"dvd+rw-mediainfo";
constexpr QStringView kFormatter = u"dvd+rw-format";
constexpr QStringView kBurner = u"growisofs";
constexpr QStringView kImager = u"genisoimage";
constexpr QStringView kTray = u"eject";
// Bounds a query, a tray reload and the wait for a finished child to exit, each to one minute.
constexpr int kQueryTimeoutMs = 60 * 1000;
// A read waits no longer, so that the window stays alive while the writer says nothing.
constexpr int kReadWaitMs = 100;
// How much of a failed program's output a message shows.
constexpr int kOutputTail = 300;

// The names that dvd+rw-mediainfo gives the mounted media, and what they are to the writer.
struct MediaName {
    QStringView name;
    int type;
};
// Names are compared whole, so the order of the rows does not matter and "DVD+RW" does not match
// its double layer kind. Media absent from the table, such as a read-only disc, count as not
// writable.
constexpr MediaName kMediaNames[] = {
    {u"DVD+RW", kMediaRewritable},
    {u"DVD+RW Double Layer", kMediaRewritable},
    {u"DVD-RW Restricted Overwrite", kMediaRewritable},
    {u"DVD-RAM", kMediaRewritable},
    {u"DVD-RW Sequential", kMediaWriteOnce},
    {u"DVD+R", kMediaWriteOnce},
    {u"DVD+R Double Layer", kMediaWriteOnce},
    {u"DVD-R Sequential", kMediaWriteOnce},
    {u"DVD-R Dual Layer Sequential", kMediaWriteOnce},
    {u"DVD-R Dual Layer Jump", kMediaWriteOnce},
};

// The value of a line "Label: value" of the inspector's report, without its blanks.
QString ReportValue(const QString& report, QStringView label)
{
    for (QStringView line : QStringView(report).split(u'\n')) {
        line = line.trimmed();
        if (!line.startsWith(label))
            continue;
        const QStringView rest = line.mid(label.size()).trimmed();
        // A label that merely begins a longer one has no colon next, so the search goes on to the
        // following lines.
        if (rest.startsWith(u':'))
            return rest.mid(1).trimmed().toString();
    }
    return {};
}

// The mounted media's name: the report says "1Ah, DVD+RW".
QString MediaNameOf(const QString& report)
{
    const QString value = ReportValue(report, u"Mounted Media");
    const qsizetype comma = value.indexOf(u',');
    return comma < 0 ? QString() : value.mid(comma + 1).trimmed();
}

// Checks the form of the name only, not that the device exists. A leading slash also keeps the
// name from being read as an option.
bool IsDevice(const QString& drive)
{
    return drive.startsWith(u'/');
}

} // namespace

bool GetMediaTypeOfName(QStringView name, int& type)
{
    type = kMediaUnknown;
    for (const MediaName& media : kMediaNames) {
        if (media.name == name) {
            type = media.type;
            return true;
        }
    }
    return false;
}

bool CDvdWriter::HasProgram(const QString& program)
{
    if (!QStandardPaths::findExecutable(program).isEmpty())
        return true;
    // Kept for GetMissingProgram. The public operations clear it first, so that an earlier miss
    // does not explain a later failure.
    m_missing = program;
    return false;
}

// Blocks the caller for up to a minute. On a timeout the process object ends the program as it is
// destroyed. The report is stored even when the exit code is not 0, so that GetLastOutput can show
// it.
bool CDvdWriter::Inspect(const QString& drive, QString& output)
{
    m_missing.clear();
    if (!IsDevice(drive) || !HasProgram(kInspector.toString()))
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(kInspector.toString(), {drive});
    if (!process.waitForFinished(kQueryTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return false;
    output = QString::fromLocal8Bit(process.readAll());
    m_output = output;
    return process.exitCode() == 0;
}

bool CDvdWriter::GetDiscMediaType(const QString& drive, int& type)
{
    type = kMediaUnknown;
    QString report;
    return Inspect(drive, report) && GetMediaTypeOfName(MediaNameOf(report), type);
}

bool CDvdWriter::IsDiscBlank(const QString& drive, bool& blank)
{
    QString report;
    if (!Inspect(drive, report))
        return false;
    const QString status = ReportValue(report, u"Disc status");
    // A report without a status line says nothing about the disc, so the query fails instead of
    // calling it written.
    if (status.isEmpty())
        return false;
    blank = status == u"blank";
    return true;
}

bool CDvdWriter::IsDiscErasable(const QString& drive, bool& erasable)
{
    QString report;
    int type = kMediaUnknown;
    if (!Inspect(drive, report) || !GetMediaTypeOfName(MediaNameOf(report), type))
        return false;
    // Only a sequential DVD-RW must be erased before it is written again; the others are written over in place.
    erasable = MediaNameOf(report) == u"DVD-RW Sequential";
    return true;
}

bool CDvdWriter::ReloadDisc(const QString& drive)
{
    m_missing.clear();
    if (!IsDevice(drive) || !HasProgram(kTray.toString()))
        return false;
    QProcess process;
    process.start(kTray.toString(), {u"-t"_qs, drive});
    return process.waitForFinished(kQueryTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Resets all that ReadWork carries from one read to the next. The pattern's first group must
// capture the number, because ReadWork converts that group.
bool CDvdWriter::StartWork(const QString& program, const QStringList& arguments, const QString& percentPattern,
                           const QString& folder)
{
    TraceLog(program + u' ' + arguments.join(u' '));
    m_output.clear();
    m_searchPosition = 0;
    m_lastPercent = -1;
    m_leadOut = false;
    m_percent = QRegularExpression(percentPattern);
    return m_child.RunWithPipes(program, arguments, folder);
}

bool CDvdWriter::EraseDisc(const QString& drive)
{
    m_missing.clear();
    // With no image named, ReadWork has no file to rename when this work ends.
    m_image.clear();
    if (!IsDevice(drive) || !HasProgram(kFormatter.toString()))
        return false;
    return StartWork(kFormatter.toString(), {u"-blank"_qs, drive}, u"(\\d+(?:\\.\\d+)?)%"_qs);
}

bool CDvdWriter::WriteDvdDisc(const QString& drive, const QString& videoTs, const QString& audioTs,
                              const QString& label, const QString& application, const QString& publisher)
{
    m_missing.clear();
    m_image.clear();
    // Both folders must share a parent, since only that parent is handed over. For
    // /t/disc/VIDEO_TS the program runs in /t and is given ./disc. The label is cut to the 32
    // characters that an ISO 9660 volume name can hold.
    const QFileInfo root(QFileInfo(videoTs).absolutePath());
    if (!IsDevice(drive) || root.absoluteFilePath() != QFileInfo(audioTs).absolutePath() ||
        !HasProgram(kBurner.toString()) || !HasProgram(kImager.toString()))
        return false;
    // growisofs hands everything after the device to genisoimage, which makes the file system as it is written. The
    // root is named from its parent, which keeps the command line short.
    return StartWork(kBurner.toString(),
                     {u"-dvd-compat"_qs, u"-Z"_qs, drive, u"-dvd-video"_qs, u"-V"_qs, label.left(32), u"-A"_qs,
                      application, u"-publisher"_qs, publisher, u"./"_qs + root.fileName()},
                     u"\\(\\s*(\\d+(?:\\.\\d+)?)%\\)"_qs, root.absolutePath());
}

bool CDvdWriter::WriteDvdImage(const QString& image, const QString& videoTs, const QString& audioTs,
                               const QString& label, const QString& application, const QString& publisher)
{
    m_missing.clear();
    m_image.clear();
    const QFileInfo root(QFileInfo(videoTs).absolutePath());
    if (image.isEmpty() || root.absoluteFilePath() != QFileInfo(audioTs).absolutePath() ||
        !HasProgram(kImager.toString()))
        return false;
    // The output path is made absolute because the program runs in another folder, where a
    // relative one would lead elsewhere.
    if (!StartWork(kImager.toString(),
                   {u"-dvd-video"_qs, u"-V"_qs, label.left(32), u"-A"_qs, application, u"-publisher"_qs, publisher,
                    u"-o"_qs, QFileInfo(image).absoluteFilePath() + u".part"_qs, u"--"_qs, root.fileName()},
                   u"(\\d+(?:\\.\\d+)?)% done"_qs, root.absolutePath()))
        return false;
    // Named only after a good start, so a refused start leaves ReadWork and Abandon nothing to
    // rename or remove.
    m_image = image;
    return true;
}

CDvdWriter::Progress CDvdWriter::ReadWork()
{
    Progress progress;
    bool atEnd = false;
    const bool read = m_child.ReadOutput(m_output, atEnd, kReadWaitMs);
    // The search resumes after the last match, not at the end of the text, so a figure split
    // between two reads is still found: "45.3" alone gives nothing, and the "%" of the next read
    // completes it. The last match wins.
    for (auto match = m_percent.globalMatch(m_output, m_searchPosition); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        m_lastPercent = found.captured(1).toFloat();
        m_searchPosition = found.capturedEnd();
    }
    if (m_output.contains(u"flushing cache") || m_output.contains(u"closing track"))
        m_leadOut = true;
    progress.percent = m_lastPercent;
    progress.leadOut = m_leadOut;
    if (read && !atEnd)
        return progress;

    m_child.WaitForEnd(kQueryTimeoutMs);
    progress.ended = true;
    progress.status = read ? m_child.ExitCode() : -1;
    m_child.ClosePipeHandles();
    if (!m_image.isEmpty()) {
        const QString part = m_image + u".part"_qs;
        // The old image goes only after a good end, and must go first because QFile::rename does
        // not overwrite. If either step fails the work counts as failed.
        if (progress.status == 0 &&
            ((QFile::exists(m_image) && !QFile::remove(m_image)) || !QFile::rename(part, m_image)))
            progress.status = -1;
        // After a good rename there is nothing under this name; otherwise the partial image is
        // dropped.
        QFile::remove(part);
        m_image.clear();
    }
    return progress;
}

void CDvdWriter::Abandon()
{
    // The child is ended first, so that it does not go on writing the file being removed.
    m_child.Kill();
    if (!m_image.isEmpty())
        QFile::remove(m_image + u".part"_qs);
    m_image.clear();
}

QString CDvdWriter::GetLastOutput() const
{
    // Trimmed before it is cut, so that trailing blank lines do not use up the 300 characters.
    return m_output.trimmed().right(kOutputTail);
}

} // namespace zanvo
