#include "producer/disc/DvdDisc.h"

#include "producer/disc/DvdAuthoring.h"
#include "producer/output/OutputFiles.h"
#include "producer/output/OutputHost.h"
#include "producer/project/ProducerProject.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RSM_DVD_MAKING, 249, "Making the DVD (%d%c)", "正在制作 DVD (%d%c)");
ZANVO_TEXT(IDS_RSM_DVD_AUTHOR_FAILED, 250, "Cannot make the DVD files. Error code = %d",
           "无法制作 DVD 文件. 错误代码 = %d");
ZANVO_TEXT(IDS_RSM_DVD_IMAGE_FAILED, 251, "Cannot make the DVD image. Error code = %d",
           "无法制作 DVD 镜像. 错误代码 = %d");
ZANVO_TEXT(IDS_RSM_DVD_IMAGING, 253, "Making the DVD image (%d%c)", "正在制作 DVD 镜像 (%d%c)");
ZANVO_TEXT(IDS_RSM_DVD_BURN_UNAVAILABLE, 312, "This version cannot burn a DVD: choose an image or a folder.",
           "此版本无法刻录 DVD: 请选择镜像或文件夹.");

enum DvdOutput { kDvdBurn = 0, kDvdImage = 1, kDvdFilesOnly = 2, kDvdFolder = 3 };
constexpr int kImageTimeoutMs = 30 * 60 * 1000;
// The error code of a failure that the authoring tools report only in words.
constexpr int kToolFailed = -1;

} // namespace

DiscStep MakeDvd(OutputHost& host)
{
    CProducerProject& project = host.Project();
    const int output = project.GetDVDOutputFormat();
    if (output == kDvdFilesOnly || output > kDvdFolder)
        return DiscStep::Finished;
    if (output == kDvdBurn) {
        // TODO(discs): burning a DVD with growisofs, with "discs: mpeg, vcd and dvd output".
        host.StopWithError(IDS_RSM_DVD_BURN_UNAVAILABLE);
        return DiscStep::Stopped;
    }
    host.SetLocalProgress(0, IDS_RSM_DVD_MAKING(0, u'%'));
    DvdPlan plan;
    QString error;
    if (!BuildDvdPlan(project, plan, error) || !AuthorDvd(plan, error)) {
        host.StopWithError(IDS_RSM_DVD_AUTHOR_FAILED(kToolFailed) + u'\n' + error);
        return DiscStep::Stopped;
    }
    host.SetLocalProgress(100, IDS_RSM_DVD_MAKING(100, u'%'));
    if (output == kDvdFolder)
        return DiscStep::Finished;

    host.SetLocalProgress(0, IDS_RSM_DVD_IMAGING(0, u'%'));
    const QString image = project.GetDVDLocalOutputPath() + u'/' + GetOutputPrefix(project) + u".img"_qs;
    const QString program = u"genisoimage"_qs;
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        host.StopWithError(IDS_RSM_DVD_IMAGE_FAILED(kToolFailed) + u'\n' + program);
        return DiscStep::Stopped;
    }
    QDir().mkpath(project.GetDVDLocalOutputPath());
    const QString part = image + u".part"_qs;
    QProcess process;
    process.start(program, {u"-quiet"_qs, u"-dvd-video"_qs, u"-V"_qs, project.GetDVDAlbumID().left(32), u"-o"_qs, part,
                            u"--"_qs, plan.outputFolder});
    const bool made = process.waitForFinished(kImageTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
                      process.exitCode() == 0;
    if (!made || (QFile::exists(image) && !QFile::remove(image)) || !QFile::rename(part, image)) {
        QFile::remove(part);
        host.StopWithError(IDS_RSM_DVD_IMAGE_FAILED(made ? kToolFailed : process.exitCode()) + u'\n' +
                           QString::fromLocal8Bit(process.readAllStandardError()).trimmed().right(300));
        return DiscStep::Stopped;
    }
    return DiscStep::Finished;
}

} // namespace zanvo
