/*
 * Drives the end of a DVD production in steps, each returning a DiscStep that tells whether to go
 * on, wait for another tick or end. Authoring makes the folders; DvdOutput then puts them in place
 * or starts an image, a burn or an erase, which ReadWork follows to its end. `m_started` names the
 * running work and so the outcome that ReadWork fills in for AfterWriting, AfterErasing or
 * AfterImage to judge. `m_staged` marks folders authored for folder output but not yet moved, so
 * that an earlier stop or failure removes them.
 */
#include "producer/disc/DvdDisc.h"

#include "producer/output/OutputFiles.h"
#include "producer/output/OutputHost.h"
#include "producer/project/ProducerProject.h"
#include "producer/support/FileHelpers.h"

#include "platform/Clock.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QFileInfo>

namespace zanvo {

namespace {

// One call fills in both languages, so the two texts of an entry must take the same arguments in
// the same order.
ZANVO_TEXT(IDS_RSM_DVD_AUTHOR_UNAVAILABLE, 75, "Error importing the DVD library", "在导入DVD库时出错");
// The percent sign is passed as the argument for %c, which keeps a literal one out of the format.
ZANVO_TEXT(IDS_RSM_DVD_MAKING, 249, "Making the DVD (%d%c)", "正在制作 DVD (%d%c)");
ZANVO_TEXT(IDS_RSM_DVD_AUTHOR_FAILED, 250, "Cannot make the DVD files. Error code = %d",
           "无法制作 DVD 文件. 错误代码 = %d");
ZANVO_TEXT(IDS_RSM_DVD_IMAGE_FAILED, 251, "Cannot make the DVD image. Error code = %d",
           "无法制作 DVD 镜像. 错误代码 = %d");
ZANVO_TEXT(IDS_RSM_DVD_IMAGE_REFUSED, 252, "Cannot start - writing the DVD image", "无法初始化 - 正在写入 DVD 镜像");
ZANVO_TEXT(IDS_RSM_DVD_IMAGING, 253, "Making the DVD image (%d%c)", "正在制作 DVD 镜像 (%d%c)");
ZANVO_TEXT(IDS_RSM_DVD_BURN_REFUSED, 254, "Cannot start - burning the DVD image", "无法初始化 - 正在刻录 DVD 镜像");
ZANVO_TEXT(IDS_RSM_DVD_NO_WRITABLE_DISC, 255,
           "No writable DVD was found in the chosen DVD drive. Insert a usable disc and press OK.",
           "选定的DVD光驱中没有找到刻录 DVD 光盘. 请插入可用的光盘并按确定");
ZANVO_TEXT(IDS_RSM_DVD_NO_DISC, 256,
           "There is no DVD in the chosen drive, or it cannot be recognised. Insert a usable disc and press OK.",
           "选定的光驱中没有 DVD 光盘/无法识别的 DVD 光盘. 请插入可用的光盘并按确定");
ZANVO_TEXT(IDS_RSM_DVD_NOT_ERASABLE, 257, "The DVD is neither blank nor erasable. Insert another DVD.",
           "DVD光盘不是空白/可擦除的. 请插入另外的 DVD 光盘.");
ZANVO_TEXT(IDS_RSM_DVD_ERASE_QUESTION, 258, "The DVD is not blank. Erase it and go on?", "DVD不是空白的. 擦除并继续吗");
ZANVO_TEXT(IDS_RSM_DVD_ERASING, 259, "Erasing the DVD (%d%c). Please wait...", "正在擦除 DVD (%d%c). 请等待...");
ZANVO_TEXT(IDS_RSM_DVD_BURNING, 260, "Burning the DVD (%d%c). Please wait...", "正在刻录 DVD (%d%c). 请等待...");
ZANVO_TEXT(IDS_RSM_DVD_BURN_FAILED, 261, "Cannot burn the DVD. Error code = %d", "无法刻录 DVD 光盘. 错误代码 = %d");
ZANVO_TEXT(IDS_RSM_DVD_RELOAD_FAILED, 262, "Cannot load the DVD", "无法载入 DVD 光盘");
ZANVO_TEXT(IDS_RSM_DVD_REINSERT, 263, "If the tray of the DVD drive has opened, push it back in, wait and press OK",
           "如果DVD 光驱托盘已经弹出了, 请重新插入并稍候按确定");
ZANVO_TEXT(IDS_RSM_NOTICE, 264, "Notice", "通知");
ZANVO_TEXT(IDS_RSM_DVD_OVERWRITE_QUESTION, 265, "The DVD is not blank. Write over it?",
           "DVD 光盘不是空白的. 要覆盖吗?");
ZANVO_TEXT(IDS_RSM_DVD_INSERT_ANOTHER, 266, "Insert another DVD and press OK", "请插入另外的DVD光盘并点确定");
ZANVO_TEXT(IDS_RSM_DVD_LEAD_OUT, 313, "Burning Lead Out (Please be patient...)", "正在刻录导出区 (请耐心等待...)");
ZANVO_TEXT(IDS_RSM_DVD_DRIVE_INVALID, 314, "The DVD drive '%s' is not a device such as /dev/sr0.",
           "DVD 光驱 '%s' 不是 /dev/sr0 这样的设备.");

// The values are those of the project's DVD output format. StartDvdAuthoring checks the range from
// the first to the last, so a new kind must stay inside it or move that check.
enum DvdOutput { kDvdBurn = 0, kDvdImage = 1, kDvdFilesOnly = 2, kDvdFolder = 3 };
constexpr QStringView kAuthor = u"dvdauthor";
// The two texts that the writer puts on the disc beside its label.
constexpr QStringView kWriterTexts = u"Reelsmith";
// A read waits no longer, so that the window stays alive while dvdauthor says nothing.
constexpr int kReadWaitMs = 100;
// The code of a failure that the writer reports only in words.
constexpr int kWriterFailed = -1;

} // namespace

CDvdDisc::CDvdDisc(OutputHost& host) : m_host(host) {}

// The temporary path and the disc folder are joined as they stand, with no separator put between
// them. The image and the burn both take their VIDEO_TS and AUDIO_TS from here.
QString CDvdDisc::DiscFolder(QStringView name) const
{
    return m_host.Project().GetTemporaryPath() + kDvdDiscFolder.toString() + u'/' + name.toString();
}

CDvdDisc::Outcome& CDvdDisc::OutcomeOf(Started work)
{
    switch (work) {
    case Started::Burn: return m_burn;
    case Started::Erase: return m_erase;
    case Started::Image: return m_image;
    case Started::Authoring: break;
    }
    return m_authoring;
}

// Both children are ended before the folders go, since a dvdauthor that still ran could write into
// them again.
void CDvdDisc::Abandon()
{
    m_author.Kill();
    m_writer.Abandon();
    DiscardAuthoredFolders();
}

// Does nothing unless a folder output is staged, and clears the mark, so the failure paths may
// call it freely and a second call has no effect.
void CDvdDisc::DiscardAuthoredFolders()
{
    if (m_staged)
        DiscardDvdFolders(m_plan.outputFolder);
    m_staged = false;
}

DiscStep CDvdDisc::StartDvdAuthoring()
{
    const int output = m_host.Project().GetDVDOutputFormat();
    // A kind of output that no step makes would end the run as done with nothing made.
    if (output < kDvdBurn || output > kDvdFolder) {
        m_host.StopWithError(IDS_RSM_DISC_OUTPUT_UNKNOWN(output));
        return DiscStep::Stopped;
    }
    return output == kDvdFilesOnly ? DiscStep::Finished : DiscStep::Next;
}

DiscStep CDvdDisc::AuthorDvd()
{
    // Outcomes start as successes, so those of an earlier run must be cleared before a new one is
    // judged.
    m_authoring = m_burn = m_erase = m_image = Outcome();
    m_started = Started::Authoring;
    CProducerProject& project = m_host.Project();
    m_host.SetLocalProgress(0, IDS_RSM_DVD_MAKING(0, u'%'));
    if (StopIfProgramMissing(m_host, kAuthor))
        return DiscStep::Stopped;
    QString error;
    QString xmlPath;
    const bool planned = BuildDvdPlan(project, m_plan, error);
    // The mark is set before the preparation, so that a preparation that fails halfway is cleaned
    // up too. A plan that could not be built leaves it unset, and nothing is removed.
    m_staged = planned && project.GetDVDOutputFormat() == kDvdFolder;
    if (!planned || !PrepareDvdAuthoring(m_plan, xmlPath, error)) {
        DiscardAuthoredFolders();
        m_host.StopWithError(IDS_RSM_DVD_AUTHOR_FAILED(kWriterFailed) + u'\n' + error);
        return DiscStep::Stopped;
    }
    // One less than the number of titles and menus; ReadAuthoring adds the one back for its
    // divisor.
    m_programs = int(m_plan.titles.size() + m_plan.menus.size()) - 1;
    m_authorOutput.clear();
    TraceLog(kAuthor.toString() + u" -x "_qs + xmlPath);
    if (!m_author.RunWithPipes(kAuthor.toString(), {u"-x"_qs, xmlPath}, {})) {
        DiscardAuthoredFolders();
        m_host.RefreshControls();
        m_host.StopWithError(IDS_RSM_DVD_AUTHOR_UNAVAILABLE);
        return DiscStep::Stopped;
    }
    return DiscStep::Next;
}

// Progress is estimated from the whole output gathered so far, not from the last read alone. A
// failed read counts as the end of the work, with the writer's own failure code in place of an
// exit code.
DiscStep CDvdDisc::ReadAuthoring()
{
    bool atEnd = false;
    const bool read = m_author.ReadOutput(m_authorOutput, atEnd, kReadWaitMs);
    // dvdauthor names each stream as it takes it in.
    const int taken = int(m_authorOutput.count(u"STAT: Processing"));
    // With 3 titles and 1 menu `m_programs` is 3 and the divisor 4, so two streams taken in show
    // 50%. The clamp holds the figure at 100 when more lines are printed than there are titles and
    // menus.
    const int percent = std::clamp(taken * 100 / std::max(1, m_programs + 1), 0, 100);
    m_host.SetLocalProgress(float(percent), IDS_RSM_DVD_MAKING(percent, u'%'));
    if (read && !atEnd)
        return DiscStep::Wait;
    m_author.WaitForEnd(0);
    const int status = read ? m_author.ExitCode() : kWriterFailed;
    m_author.ClosePipeHandles();
    // The outcome is only recorded here; a failure also answers Next and is reported by
    // AfterAuthoring.
    m_authoring = {status == 0, status};
    return DiscStep::Next;
}

DiscStep CDvdDisc::AfterAuthoring()
{
    if (m_authoring.success) {
        m_host.SetLocalProgress(100, IDS_RSM_DVD_MAKING(100, u'%'));
        return DiscStep::Next;
    }
    // The old folders of a folder output stay as they were; what was authored in their stead goes.
    DiscardAuthoredFolders();
    m_host.StopWithError(ToolFailureText(IDS_RSM_DVD_AUTHOR_FAILED(m_authoring.status), m_authorOutput));
    return DiscStep::Stopped;
}

// A missing program explains the refusal better than the general text, so it is named first.
// Callers that have already found one missing pass an empty text, which is then not shown.
DiscStep CDvdDisc::StopForWriter(const QString& refused)
{
    const QString missing = m_writer.GetMissingProgram();
    m_host.StopWithError(missing.isEmpty() ? refused : IDS_RSM_PROGRAM_MISSING(missing));
    return DiscStep::Stopped;
}

DiscStep CDvdDisc::DvdOutput()
{
    // A failed authoring is reported here as well, so that no image or burn starts from half-made
    // folders.
    if (!m_authoring.success)
        return AfterAuthoring();
    CProducerProject& project = m_host.Project();
    switch (project.GetDVDOutputFormat()) {
    case kDvdImage: {
        const QString folder = project.GetDVDLocalOutputPath();
        const QString image = folder + u'/' + GetOutputPrefix(project) + u".img"_qs;
        QDir().mkpath(folder);
        if (!m_writer.WriteDvdImage(image, DiscFolder(u"VIDEO_TS"), DiscFolder(u"AUDIO_TS"), project.GetDVDAlbumID(),
                                    kWriterTexts.toString(), kWriterTexts.toString()))
            return StopForWriter(IDS_RSM_DVD_IMAGE_REFUSED);
        // Set only once the writer has started, because ReadWork picks the progress text and the
        // outcome by it.
        m_started = Started::Image;
        m_host.SetLocalProgress(0, IDS_RSM_DVD_IMAGING(0, u'%'));
        return DiscStep::Next;
    }
    case kDvdBurn: return BurnDialogue();
    case kDvdFolder: {
        QString error;
        // Whatever happens, the old folders are no longer the staging folder's to remove.
        m_staged = false;
        if (!ReplaceDvdFolders(m_plan.outputFolder, project.GetDVDLocalOutputPath(), error)) {
            m_host.StopWithError(IDS_RSM_DVD_AUTHOR_FAILED(kWriterFailed) + u'\n' + error);
            return DiscStep::Stopped;
        }
        return DiscStep::Finished;
    }
    }
    return DiscStep::Wait;
}

// Asks about the disc until it can be written, erased or the user gives up. Each pass inspects the
// drive afresh, because the user may have changed the disc while a message was open. A blank disc
// is burnt at once, a rewritable one after a question, and any other must be erasable and is
// erased first.
DiscStep CDvdDisc::BurnDialogue()
{
    const QString drive = m_host.Project().GetDVDDriveName();
    // The drive is one argument of its own, and only a device file names one.
    if (!drive.startsWith(u'/')) {
        m_host.StopWithError(IDS_RSM_DVD_DRIVE_INVALID(drive));
        return DiscStep::Stopped;
    }
    const auto stop = [&] {
        m_host.StopProcessing();
        return DiscStep::Stopped;
    };
    for (;;) {
        int type = kMediaUnknown;
        bool blank = false;
        if (!m_writer.GetDiscMediaType(drive, type)) {
            // Without the inspecting program no disc would ever pass, so asking for another one
            // would loop for nothing.
            if (!m_writer.GetMissingProgram().isEmpty())
                return StopForWriter({});
            if (AskAboutDisc(IDS_RSM_DVD_NO_WRITABLE_DISC, MessageButtons::OkCancel) != Answer::Ok)
                return stop();
            continue;
        }
        if (!m_writer.IsDiscBlank(drive, blank)) {
            if (AskAboutDisc(IDS_RSM_DVD_NO_DISC, MessageButtons::OkCancel) != Answer::Ok)
                return stop();
            continue;
        }
        if (blank)
            return StartBurn();
        // Such media are written over in place, so a yes leads straight to the burn without an
        // erase.
        if (type == kMediaRewritable) {
            switch (AskAboutDisc(IDS_RSM_DVD_OVERWRITE_QUESTION, MessageButtons::YesNoCancel, IDS_RSM_NOTICE)) {
            case Answer::Yes: return StartBurn();
            case Answer::No:
                ShowMessageBox({.text = IDS_RSM_DVD_INSERT_ANOTHER,
                                .icon = MessageIcon::Information,
                                .caption = IDS_RSM_ERROR_CAPTION});
                continue;
            default: return stop();
            }
        }
        // Only used media that are not overwritten in place get here: a written DVD-R is refused,
        // a sequential DVD-RW is offered for erasing.
        bool erasable = false;
        if (!m_writer.IsDiscErasable(drive, erasable)) {
            if (AskAboutDisc(IDS_RSM_DVD_NO_DISC, MessageButtons::OkCancel) != Answer::Ok)
                return stop();
            continue;
        }
        if (!erasable) {
            if (AskAboutDisc(IDS_RSM_DVD_NOT_ERASABLE, MessageButtons::OkCancel) != Answer::Ok)
                return stop();
            continue;
        }
        switch (AskAboutDisc(IDS_RSM_DVD_ERASE_QUESTION, MessageButtons::YesNoCancel)) {
        case Answer::Yes:
            if (m_writer.EraseDisc(drive)) {
                m_started = Started::Erase;
                m_host.SetLocalProgress(0, IDS_RSM_DVD_ERASING(0, u'%'));
                // The burn does not follow directly: ReadWork first follows the erase, and
                // AfterErasing then has the disc reloaded.
                return DiscStep::Next;
            }
            if (!m_writer.GetMissingProgram().isEmpty())
                return StopForWriter({});
            // The same state asks again on the next tick.
            return AskAboutDisc(IDS_RSM_DVD_NOT_ERASABLE, MessageButtons::OkCancel) == Answer::Ok ? DiscStep::Wait
                                                                                                  : stop();
        // The loop inspects the drive again at once, so an unchanged disc brings the same question
        // back.
        case Answer::No: continue;
        default: return stop();
        }
    }
}

DiscStep CDvdDisc::StartBurn()
{
    CProducerProject& project = m_host.Project();
    // Taken before the writer starts, so the rate that AfterWriting stores includes the start-up
    // time.
    m_clockMark = GetTickCount();
    // The folder's size in thousands, at least 1 because AfterWriting divides by it. A size of
    // 4,700,000 gives 4700, and one below 1000 gives 1.
    m_sizeEstimate = int(std::max<qint64>(1, GetFolderSize(DiscFolder(u"VIDEO_TS")) / 1000));
    if (!m_writer.WriteDvdDisc(project.GetDVDDriveName(), DiscFolder(u"VIDEO_TS"), DiscFolder(u"AUDIO_TS"),
                               project.GetDVDAlbumID(), kWriterTexts.toString(), kWriterTexts.toString()))
        return StopForWriter(IDS_RSM_DVD_BURN_REFUSED);
    m_started = Started::Burn;
    m_host.SetLocalProgress(0, IDS_RSM_DVD_BURNING(0, u'%'));
    return DiscStep::Next;
}

// Shows the progress of whichever work was started and, at its end, files the exit code under that
// work. Failure also answers Next; the matching After step reports it.
DiscStep CDvdDisc::ReadWork()
{
    const CDvdWriter::Progress progress = m_writer.ReadWork();
    // The writer gives -1 until it has printed a percentage, which is shown as 0.
    const int percent = int(std::max(0.0f, progress.percent));
    switch (m_started) {
    case Started::Burn:
        // The data is written by then and no further percentage is awaited, so a text of its own
        // replaces the figure.
        if (progress.leadOut)
            m_host.SetLocalProgress(100, IDS_RSM_DVD_LEAD_OUT);
        else
            m_host.SetLocalProgress(float(percent), IDS_RSM_DVD_BURNING(percent, u'%'));
        break;
    case Started::Erase: m_host.SetLocalProgress(float(percent), IDS_RSM_DVD_ERASING(percent, u'%')); break;
    case Started::Image: m_host.SetLocalProgress(float(percent), IDS_RSM_DVD_IMAGING(percent, u'%')); break;
    case Started::Authoring: break;
    }
    if (!progress.ended)
        return DiscStep::Wait;
    OutcomeOf(m_started) = {progress.status == 0, progress.status};
    // The message shows only the tail of the output on some paths, and a failed erase shows none
    // of it, so it is logged here.
    if (progress.status != 0)
        TraceLog(m_writer.GetLastOutput());
    return DiscStep::Next;
}

DiscStep CDvdDisc::AfterWriting()
{
    CProducerProject& project = m_host.Project();
    if (!m_burn.success) {
        m_host.StopWithError(IDS_RSM_DVD_BURN_FAILED(m_burn.status) + u'\n' + m_writer.GetLastOutput());
        return DiscStep::Stopped;
    }
    project.SetLastDVDBurnDone(1);
    project.SetLastDVDBurnDrive(project.GetDVDDriveName());
    // Elapsed ticks for each thousand of size, so a smaller figure is a faster burn: 940,000 ticks
    // for an estimate of 4700 give 200.
    project.SetLastDVDBurnRate(float(GetTickCount() - m_clockMark) / float(m_sizeEstimate));
    return DiscStep::Finished;
}

// A failed erase is not final: after OK the step answers Next, so another disc can be tried. After
// a good erase the disc must be reloaded before the drive is asked about it again.
DiscStep CDvdDisc::AfterErasing()
{
    if (!m_erase.success) {
        if (AskAboutDisc(IDS_RSM_DVD_NOT_ERASABLE, MessageButtons::OkCancel) != Answer::Ok) {
            m_host.StopProcessing();
            return DiscStep::Stopped;
        }
        return DiscStep::Next;
    }
    if (!m_writer.ReloadDisc(m_host.Project().GetDVDDriveName())) {
        if (!m_writer.GetMissingProgram().isEmpty())
            return StopForWriter({});
        // The erase stays done and the reload is tried again on the next tick, unless the user gives up.
        if (AskAboutDisc(IDS_RSM_DVD_RELOAD_FAILED, MessageButtons::OkCancel) != Answer::Ok) {
            m_host.StopProcessing();
            return DiscStep::Stopped;
        }
        // `m_erase` is left as it is, so the next call skips the failure branch and goes straight
        // to the reload.
        return DiscStep::Wait;
    }
    ShowMessageBox({.text = IDS_RSM_DVD_REINSERT, .icon = MessageIcon::Information, .caption = IDS_RSM_NOTICE});
    return DiscStep::Next;
}

// The status may also be -1 with a program that ended well, when the finished image could not be
// put in place.
DiscStep CDvdDisc::AfterImage()
{
    if (m_image.success)
        return DiscStep::Finished;
    m_host.StopWithError(IDS_RSM_DVD_IMAGE_FAILED(m_image.status) + u'\n' + m_writer.GetLastOutput());
    return DiscStep::Stopped;
}

} // namespace zanvo
