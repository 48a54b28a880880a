/*
 * Takes a VCD from its project settings to a burnt disc in short steps that the caller repeats or
 * advances by the DiscStep it gets back. The XML description comes first, then vcdxbuild makes a
 * cue/bin pair from it, then cdrdao runs check the CD, erase it if the user agrees, and burn. Each
 * cdrdao run is started through StartCdrdao and read piece by piece by the Read method that
 * belongs to it. The runs share one child process and one output buffer, so only one can be under
 * way at a time. Failures reach the user through the host, which also stops the run.
 */
#include "producer/disc/VcdDisc.h"

#include "producer/disc/VcdImage.h"
#include "producer/output/OutputFiles.h"
#include "producer/output/OutputHost.h"
#include "producer/project/ProducerProject.h"
#include "producer/support/FileHelpers.h"

#include "platform/Clock.h"
#include "platform/Prompts.h"

#include <QFile>
#include <QStandardPaths>

#include <cstdio>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RSM_VCD_XML_FAILED, 22, "Error editing the XML file", "编辑XML文件时出错");
ZANVO_TEXT(IDS_RSM_VCD_IMAGER_FAILED, 35, "Error running the VCD image tool", "执行VCD镜像工具时出错");
ZANVO_TEXT(IDS_RSM_VCD_BURN_FAILED, 40, "Error while burning the VCD ", "刻录 VCD 过程中出错 ");
ZANVO_TEXT(IDS_RSM_VCD_BURN_READ_FAILED, 41, "Error burning the VCD ", "刻录 VCD时出错 ");
ZANVO_TEXT(IDS_RSM_CD_NOT_BLANK, 42, "The CD is not blank. Insert a blank CD and press OK.",
           "CD不是空白的 .请插入空白CD并点确定");
ZANVO_TEXT(IDS_RSM_CD_CHECK_UNCLEAR, 43, "Error detecting the CD medium. Insert a blank CD and press OK.",
           "检测 CD 媒体时出错 . 请插入空白CD并点确定");
ZANVO_TEXT(IDS_RSM_CD_CHECK_FAILED, 44, "Error detecting the CD medium", "检测 CD 媒体时出错");
ZANVO_TEXT(IDS_RSM_CD_BURN_START_FAILED, 48, "Error starting cdrdao to burn the VCD data",
           "开始将CDRDAO刻录到 VCD数据时出错");
ZANVO_TEXT(IDS_RSM_VCD_IMAGING, 66, "Generating the VCD image file", "正在生成VCD镜像文件");
// The percent sign arrives as the %c argument, so both languages must take the same four values in
// the same order: percent, sign, megabytes written, megabytes in total.
ZANVO_TEXT(IDS_RSM_VCD_LEAD_IN, 67, "Writing the VCD lead-in and start %d%c (%d/%dMB). This may take 15 minutes.",
           "正在写入VCD 引导和开始 %d%c (%d/%dMB). 这可能需要15分钟.");
ZANVO_TEXT(IDS_RSM_VCD_BURNING_DATA, 68, "Burning the VCD data %d%c (%d/%dMB)", "正在刻录 VCD 数据 %d%c (%d/%dMB)");
ZANVO_TEXT(IDS_RSM_CD_DETECTING, 69, "Detecting the medium", "正在检测媒体");
ZANVO_TEXT(IDS_RSM_VCD_BURN_STEP, 70, "Burning the VCD disc", "正在刻录 VCD 光盘");
ZANVO_TEXT(IDS_RSM_VCD_BURN_PREPARING, 71, "Preparing to burn the VCD", "正在准备刻录VCD");
ZANVO_TEXT(IDS_RSM_CD_ERASE_NOW, 239, "The CD is not blank. Erase it now?", "CD不是空白的. 现在擦除?");
ZANVO_TEXT(IDS_RSM_CD_ERASING, 240, "Erasing the CD...", "正在擦除 CD...");
ZANVO_TEXT(IDS_RSM_CD_ERASE_FAILED, 241, "The CD-RW cannot be erased. Insert another CD and press OK.",
           "无法擦除 CD-RW 光盘. 请插入另外的CD并点确定");
ZANVO_TEXT(IDS_RSM_VCD_OLD_IMAGE, 242, "Error preparing the bin/cue files", "准备 bin cue 文件时出错");
ZANVO_TEXT(IDS_RSM_VCD_NO_IMAGE, 243, "Error generating the bin/cue files", "生成 bin cue 文件时出错");
ZANVO_TEXT(IDS_RSM_CD_DEVICE_INVALID, 311, "The CD drive '%s' is not a device that cdrdao can use.",
           "CD 光驱 '%s' 不是 cdrdao 可用的设备.");

constexpr QStringView kImager = u"vcdxbuild";
constexpr QStringView kCdrdao = u"cdrdao";
// A poll or a read waits no longer, so that the window stays alive while cdrdao says nothing, as it does for minutes
// while it blanks a disc.
constexpr int kPollMs = 100;
// The image only, without a disc.
constexpr int kVcdImageOnly = 1;
// The description alone, without running the imager. It is also the highest format that
// StartVcdImage accepts, so a further kind of output has to widen that range check.
constexpr int kVcdFilesOnly = 2;
// What the imager says goes to this file of the run's temporary folder.
constexpr QStringView kImagerOutput = u"/vcdxbuild.txt";
// The end of a tool's output that stands for its error when it names none.
constexpr int kToolOutputTail = 300;

// The value two places after the first colon that follows the label: 1 yes, 0 no, -1 neither.
int YesNoAfter(const QString& output, QStringView label)
{
    // Works on lines such as "CD-RW : yes": the colon is followed by one space, so the value
    // begins two places after it. With the colon at 6 the value is read from 8. A missing label, a
    // missing colon and any other word all give -1, which callers must keep apart from a plain no.
    const qsizetype at = output.indexOf(label);
    if (at < 0)
        return -1;
    const qsizetype colon = output.indexOf(u':', at);
    if (colon < 0)
        return -1;
    const QStringView value = QStringView(output).mid(colon + 2);
    if (value.startsWith(u"no"))
        return 0;
    if (value.startsWith(u"yes"))
        return 1;
    return -1;
}

} // namespace

// Only a question with Yes, No and Cancel gets the question icon; the OK/Cancel prompts of the
// disc check appear as errors. Cancel is the default answer, so pressing Enter by habit erases
// nothing.
Answer AskAboutDisc(const QString& text, MessageButtons buttons, const QString& caption)
{
    return ShowMessageBox({.text = text,
                           .buttons = buttons,
                           .icon = buttons == MessageButtons::YesNoCancel ? MessageIcon::Question : MessageIcon::Error,
                           .defaultAnswer = Answer::Cancel,
                           .caption = caption.isEmpty() ? IDS_RSM_ERROR_CAPTION.Text() : caption});
}

QString ToolFailureText(const QString& message, const QString& output)
{
    // The disc tools mark their errors on lines among many lines of progress: "ERR:", "ERROR:" and "**ERROR:".
    const QStringList errors = output.split(u'\n').filter(u"ERR"_qs);
    // All error lines are kept, in their order. Without one, the last 300 characters stand in,
    // since a tool usually says why it gave up at the end. If nothing is left after trimming, the
    // message goes out alone, without an empty line below it.
    const QString said = (errors.isEmpty() ? output.right(kToolOutputTail) : errors.join(u'\n')).trimmed();
    return said.isEmpty() ? message : message + u'\n' + said;
}

// True means that the program is missing and the run has already been stopped with a message, so
// the caller must leave at once and report nothing more.
bool StopIfProgramMissing(OutputHost& host, QStringView program)
{
    if (!QStandardPaths::findExecutable(program.toString()).isEmpty())
        return false;
    host.StopWithError(IDS_RSM_PROGRAM_MISSING(program));
    return true;
}

bool ReadCdEmpty(const QString& output, bool& empty)
{
    // An output without a clear answer also sets empty to false, so the return value has to be
    // tested before empty is believed.
    const int value = YesNoAfter(output, u"CD-R empty");
    empty = value == 1;
    return value >= 0;
}

CVcdDisc::CVcdDisc(OutputHost& host) : m_host(host) {}

// Format 0 passes both tests here and in AfterVcdImage and so goes on to the disc; 1 ends after
// the image and 2 ends here, once the XML is written. Values such as -1 or 3 stop the run before
// any file is touched.
DiscStep CVcdDisc::StartVcdImage()
{
    const CProducerProject& project = m_host.Project();
    // A kind of output that no step makes would end the run as done with nothing made.
    if (project.GetVCDOutputFormat() < 0 || project.GetVCDOutputFormat() > kVcdFilesOnly) {
        m_host.StopWithError(IDS_RSM_DISC_OUTPUT_UNKNOWN(project.GetVCDOutputFormat()));
        return DiscStep::Stopped;
    }
    if (!WriteVcdXml(project)) {
        m_host.StopWithError(IDS_RSM_VCD_XML_FAILED);
        return DiscStep::Stopped;
    }
    return project.GetVCDOutputFormat() == kVcdFilesOnly ? DiscStep::Finished : DiscStep::Next;
}

DiscStep CVcdDisc::RunVcdImager()
{
    const QString folder = m_host.Project().GetVCDLocalOutputPath();
    m_host.SetLocalProgress(0, IDS_RSM_VCD_IMAGING);
    if (StopIfProgramMissing(m_host, kImager))
        return DiscStep::Stopped;
    // AfterVcdImage takes the presence of these two files as a sign of success, so a pair left by
    // an earlier run must be gone before the imager starts. A file that cannot be removed, for
    // instance because another program holds it open, stops the run.
    for (QStringView name : {u"/vcd.cue", u"/vcd.bin"}) {
        const QString path = folder + name.toString();
        if (QFile::exists(path) && !QFile::remove(path)) {
            m_host.StopWithError(IDS_RSM_VCD_OLD_IMAGE);
            return DiscStep::Stopped;
        }
    }
    // The XML, cue and bin are given as bare names, so they depend on the child running in the VCD
    // output folder. The cue and bin names must match those removed above and those looked for in
    // AfterVcdImage.
    if (!m_child.RunHidden(kImager.toString(), {u"vcd.xml"_qs, u"-cvcd.cue"_qs, u"-bvcd.bin"_qs, u"-q"_qs},
                           m_host.Project().GetTemporaryPath() + kImagerOutput.toString(), folder)) {
        m_host.StopWithError(IDS_RSM_VCD_IMAGER_FAILED);
        return DiscStep::Stopped;
    }
    return DiscStep::Next;
}

DiscStep CVcdDisc::AfterVcdImage()
{
    if (!m_child.WaitForEnd(kPollMs))
        return DiscStep::Wait;
    const CProducerProject& project = m_host.Project();
    const QString folder = project.GetVCDLocalOutputPath();
    // The exit code is read only after WaitForEnd has reported the end. Both files are required as
    // well as a zero code, because the burn needs the cue sheet and the data it refers to.
    if (m_child.ExitCode() != 0 || !FileExists(folder + u"/vcd.bin"_qs) || !FileExists(folder + u"/vcd.cue"_qs)) {
        QFile file(project.GetTemporaryPath() + kImagerOutput.toString());
        // The imager's log is only an addition to the message: if it cannot be opened, the error
        // is reported without it.
        const QString said = file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
        m_host.StopWithError(ToolFailureText(IDS_RSM_VCD_NO_IMAGE, said));
        return DiscStep::Stopped;
    }
    return project.GetVCDOutputFormat() == kVcdImageOnly ? DiscStep::Finished : DiscStep::Next;
}

// Builds the common start of a cdrdao command line, with the command first and its options after
// it. For the check of a drive "0,1,0" with the generic setting at 1 this gives: disk-info
// --device 0,1,0 --driver generic-mmc. The callers append their own options behind that.
QStringList CVcdDisc::DeviceArguments(QStringView command) const
{
    const CProducerProject& project = m_host.Project();
    QStringList arguments{command.toString(), u"--device"_qs, project.GetCDRDAODriveID()};
    if (project.GetCDRDAOGenericDrive() == 1)
        arguments << u"--driver"_qs << u"generic-mmc"_qs;
    return arguments;
}

// Shared by the check, the burn and the erase. False means that the host has already been stopped
// with a message, so the callers only turn it into Stopped.
bool CVcdDisc::StartCdrdao(const QStringList& arguments, const QString& trace, const QString& status,
                           const QString& failure)
{
    const QString device = m_host.Project().GetCDRDAODriveID();
    // The device is one argument of its own; one that looks like an option would be read as one.
    if (device.isEmpty() || device.startsWith(u'-')) {
        m_host.StopWithError(IDS_RSM_CD_DEVICE_INVALID(device));
        return false;
    }
    if (StopIfProgramMissing(m_host, kCdrdao))
        return false;
    TraceLog(trace);
    TraceLog(kCdrdao.toString() + u' ' + arguments.join(u' '));
    if (!m_child.RunWithPipes(kCdrdao.toString(), arguments, m_host.Project().GetVCDLocalOutputPath())) {
        m_child.ClosePipeHandles();
        m_host.StopWithError(failure);
        return false;
    }
    // The reading state belongs to one run. The buffer and the search position have to be reset
    // together, because the position is an index into the buffer: an old position of 5000 would
    // skip the first progress lines of the new output.
    m_leadIn = false;
    m_lastWritten = 0;
    m_output.clear();
    m_searchPosition = 0;
    m_host.SetLocalProgress(0, status);
    m_host.SetTotalStep(100, IDS_RSM_VCD_BURN_STEP, false, 1.0f);
    m_host.RefreshControls();
    return true;
}

DiscStep CVcdDisc::StartCdCheck()
{
    QStringList arguments = DeviceArguments(u"disk-info");
    arguments << u"-v"_qs << u"0"_qs;
    // Set before the start is tried, so GetStarted names this run even if cdrdao could not be
    // launched.
    m_started = Started::Check;
    const QString failure = IDS_RSM_CD_CHECK_FAILED;
    return StartCdrdao(arguments, u"Calling CDRDAO for checking CD"_qs, IDS_RSM_CD_DETECTING, failure)
               ? DiscStep::Next
               : DiscStep::Stopped;
}

DiscStep CVcdDisc::StartVcdBurn()
{
    // The mark is taken before cdrdao starts, so the rate stored after a successful burn includes
    // the preparation as well as the writing.
    m_clockMark = GetTickCount();
    QStringList arguments = DeviceArguments(u"write");
    arguments << u"--force"_qs << u"-v"_qs << u"1"_qs << u"vcd.cue"_qs;
    m_started = Started::Burn;
    const QString failure = IDS_RSM_CD_BURN_START_FAILED;
    return StartCdrdao(arguments, u"Calling CDRDAO for Burning VCD"_qs, IDS_RSM_VCD_BURN_PREPARING, failure)
               ? DiscStep::Next
               : DiscStep::Stopped;
}

DiscStep CVcdDisc::StartCdErase()
{
    QStringList arguments = DeviceArguments(u"blank");
    arguments << u"-v1"_qs;
    m_started = Started::Erase;
    const QString failure = IDS_RSM_CD_BURN_START_FAILED;
    return StartCdrdao(arguments, u"Calling CDRDAO for erasing CD"_qs, IDS_RSM_CD_ERASING, failure) ? DiscStep::Next
                                                                                                    : DiscStep::Stopped;
}

// Makes one read of the running child, which waits no longer than kPollMs. At the end of the
// output the pipe handles are closed here, while the text stays in m_output for the caller to
// judge.
CVcdDisc::ReadResult CVcdDisc::ReadOnce()
{
    bool atEnd = false;
    if (!m_child.ReadOutput(m_output, atEnd, kPollMs))
        return ReadResult::Failed;
    if (!atEnd)
        return ReadResult::More;
    m_child.ClosePipeHandles();
    return ReadResult::End;
}

CdCheck CVcdDisc::DecideCheck()
{
    const int rewritable = YesNoAfter(m_output, u"CD-RW");
    bool empty = false;
    // Both answers are needed before anything is decided. If either is missing, the output goes to
    // the trace log and the user may have the check repeated, so an unreadable reply never leads
    // to a burn or an erase.
    if (rewritable < 0 || !ReadCdEmpty(m_output, empty)) {
        TraceLog(u"CDRDAOTEST"_qs);
        TraceLog(m_output);
        return AskAboutDisc(IDS_RSM_CD_CHECK_UNCLEAR, MessageButtons::OkCancel) == Answer::Ok ? CdCheck::Again
                                                                                              : CdCheck::Stopped;
    }
    // An empty disc is burnt without a question, rewritable or not. A used CD-RW (rewritable 1,
    // empty false) leads to the erase question, and a used CD-R (rewritable 0, empty false) to the
    // request for another disc, after which the check runs again.
    if (empty)
        return CdCheck::Burn;
    if (rewritable == 1)
        return AskAboutDisc(IDS_RSM_CD_ERASE_NOW, MessageButtons::OkCancel) == Answer::Ok ? CdCheck::Erase
                                                                                          : CdCheck::Stopped;
    return AskAboutDisc(IDS_RSM_CD_NOT_BLANK, MessageButtons::OkCancel) == Answer::Ok ? CdCheck::Again
                                                                                      : CdCheck::Stopped;
}

DiscStep CVcdDisc::ReadCdCheckOutput()
{
    switch (ReadOnce()) {
    case ReadResult::More: return DiscStep::Wait;
    case ReadResult::Failed:
        // ReadOnce closes the handles only at the end of the output, so a failed read has to close
        // them here.
        m_child.ClosePipeHandles();
        m_host.StopWithError(IDS_RSM_CD_CHECK_FAILED);
        return DiscStep::Stopped;
    case ReadResult::End: break;
    }
    switch (DecideCheck()) {
    case CdCheck::Burn: m_output.clear(); return StartVcdBurn();
    case CdCheck::Erase: return StartCdErase();
    case CdCheck::Again: return StartCdCheck();
    case CdCheck::Stopped: break;
    }
    // Reached when the user cancelled one of the questions. That is a choice and not an error, so
    // the run stops without a further message.
    m_host.StopProcessing();
    return DiscStep::Stopped;
}

void CVcdDisc::UpdateBurnProgress()
{
    qsizetype start = -1;
    qsizetype end = -1;
    // Walks to the last complete "Wrote ... MB" pair, so several updates that arrive in one read
    // cause a single refresh. A pair whose "MB" has not arrived yet is left alone: the position
    // stays in front of it and the next call finds it whole.
    for (;;) {
        const qsizetype wrote = m_output.indexOf(u"Wrote", m_searchPosition);
        if (wrote < 0)
            break;
        const qsizetype mb = m_output.indexOf(u"MB", wrote);
        if (mb < 0)
            break;
        start = wrote;
        end = mb;
        m_searchPosition = int(mb);
    }
    if (start < 0 || end <= start)
        return;
    // The fragment stops before "MB". "Wrote 12 of 300 MB" is cut to "Wrote 12 of 300 ", which
    // yields the word, 12, the word and 300.
    const QByteArray fragment = m_output.mid(start, end - start).toLocal8Bit();
    char first[64] = {};
    char second[64] = {};
    int written = 0;
    int total = 0;
    // The width of 63 leaves room for the terminating zero in the 64-byte buffers. All four fields
    // must be present, and a total of 0 is refused because it is the divisor below.
    if (std::sscanf(fragment.constData(), "%63s %d %63s %d ", first, &written, second, &total) != 4 || total == 0)
        return;
    // A count below the previous one, such as 2 after 300, switches to the lead-in text. The flag
    // then holds while the count climbs again, until StartCdrdao resets it for the next run.
    if (written < m_lastWritten || m_leadIn)
        m_leadIn = true;
    // The product is formed in 64 bits so that it cannot overflow; 12 of 300 gives 4 percent,
    // rounded down.
    const int percent = int(int64_t(written) * 100 / total);
    const QString text = m_leadIn ? IDS_RSM_VCD_LEAD_IN(percent, u'%', written, total)
                                  : IDS_RSM_VCD_BURNING_DATA(percent, u'%', written, total);
    m_host.SetLocalProgress(float(percent), text);
    m_lastWritten = written;
    m_host.RefreshControls();
}

DiscStep CVcdDisc::ReadVcdBurnOutput()
{
    switch (ReadOnce()) {
    case ReadResult::More: UpdateBurnProgress(); return DiscStep::Wait;
    case ReadResult::End: UpdateBurnProgress(); break;
    case ReadResult::Failed:
        TraceLog(u"Error burning"_qs);
        TraceLog(m_output);
        m_child.ClosePipeHandles();
        m_host.StopWithError(IDS_RSM_VCD_BURN_READ_FAILED);
        return DiscStep::Stopped;
    }
    CProducerProject& project = m_host.Project();
    // Success is judged by cdrdao's closing sentence and not by an exit code, so the text must
    // match exactly. The end of the output alone does not count as a burnt disc.
    if (!m_output.contains(u"Writing finished successfully.")) {
        TraceLog(u"Error during burning VCD"_qs);
        TraceLog(m_output);
        m_host.StopWithError(ToolFailureText(IDS_RSM_VCD_BURN_FAILED, m_output));
        return DiscStep::Stopped;
    }
    project.SetLastCDBurnDone(1);
    project.SetLastCDBurnDrive(project.GetCDRDAODriveID());
    // Clock ticks per thousand bytes: 600000 ticks for a size of 300000 give 2.0. The lower bound
    // of 1 avoids a division by zero when no size was set.
    project.SetLastCDBurnRate(float(GetTickCount() - m_clockMark) / float(std::max(1, m_outputSize)));
    return DiscStep::Finished;
}

DiscStep CVcdDisc::ReadCdEraseOutput()
{
    switch (ReadOnce()) {
    case ReadResult::More: return DiscStep::Wait;
    case ReadResult::Failed:
    case ReadResult::End: break;
    }
    if (m_output.contains(u"ERROR:") && AskAboutDisc(IDS_RSM_CD_ERASE_FAILED, MessageButtons::OkCancel) != Answer::Ok) {
        m_host.StopProcessing();
        return DiscStep::Stopped;
    }
    // The result of the erase is not taken on trust: a new check asks the drive whether the disc
    // is empty. This also serves the user who has just put in another CD after a failed erase.
    return StartCdCheck();
}

} // namespace zanvo
