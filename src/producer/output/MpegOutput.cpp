/*
 * Encodes a chapter to an MPEG file in the work folder and then copies it to where the output
 * format wants it. StartMakingMpeg mixes the sound into m_mixer, describes the stream in a job and
 * hands MakeMpeg two callbacks that fetch frames and sound from m_supply, which shares the mixer
 * and the frame store. FinishMakingMpeg comes after it, deletes the captured frame files and does
 * the copy. The two steps pass no path on: each derives it again from the project and the chapter
 * index.
 */
#include "producer/output/MpegOutput.h"

#include "producer/frames/FrameStore.h"
#include "producer/mpeg/MpegEncoder.h"
#include "producer/output/OutputFiles.h"
#include "producer/output/OutputHost.h"
#include "producer/project/Chapter.h"
#include "producer/project/ProducerProject.h"
#include "producer/sound/ChapterAudio.h"
#include "producer/support/FileHelpers.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RSM_MPEG_COPY_FAILED, 20, "Error copying the final MPEG file", "复制最终的MPEG文件时出错");
ZANVO_TEXT(IDS_RSM_MPEG_CREATE_FAILED, 23, "Error creating the MPEG file", "创建MPEG文件时出错");
ZANVO_TEXT(IDS_RSM_MPEG_INIT_FAILED, 24, "Error initialising the MPEG module", "初始化MPEG模块时出错");
ZANVO_TEXT(IDS_RSM_MIXING_FAILED, 25, "Error mixing audio", "混合音频时出错");

constexpr QStringView kWorkFolderName = u"/QXV-KTRMZLNDPJB";
// The files of VCD and DVD output that stay as MPEG files only.
constexpr int kDiscMpegFilesOnly = 2;

} // namespace

QString GetWorkFolder(const CProducerProject& project)
{
    return project.GetTemporaryPath() + kWorkFolderName.toString();
}

QString GetEncodedMpegPath(const CProducerProject& project, int chapterIndex)
{
    return u"%1/mov-%2.mpg"_qs.arg(GetWorkFolder(project), ZeroPadNumber(chapterIndex + 1, 4));
}

QString GetVcdMpegFileName(const CProducerProject& project, int chapterIndex)
{
    const QString number = ZeroPadNumber(chapterIndex + 1, 4);
    if (project.GetVCDOutputFormat() == kDiscMpegFilesOnly)
        return u"%1_%2.mpg"_qs.arg(GetOutputPrefix(project), number);
    return u"mov_%1.mpg"_qs.arg(number);
}

// m_supply is handed m_mixer here, so m_mixer has to stay declared before it in the class: members
// are built in that order and destroyed in reverse.
CMpegOutput::CMpegOutput(OutputHost& host, CFrameStore& frames)
    : m_host(host), m_frames(frames), m_supply(host, frames, m_mixer)
{
}

OutputStep CMpegOutput::StartMakingMpeg(CChapter& chapter)
{
    m_chapter = &chapter;
    CProducerProject& project = m_host.Project();
    m_host.StopMovie();
    TraceLog(u"Start StartMakingMPEG"_qs);
    const int total = chapter.GetTotalFrameCount();
    const OutputFormat format = project.GetOutputFormat();
    const bool dvd = format == OutputFormat::Dvd;

    // The mixer is a member and lives on from chapter to chapter, so sources of an earlier one are
    // dropped before the new mix.
    m_mixer.DeleteSources();
    m_mixer.Init(dvd ? 48000 : 44100, 16, 2, false);
    TraceLog(u"\tMixing audio"_qs);
    if (!BuildChapterAudio(m_host, m_mixer, &chapter, {}, false, false)) {
        m_host.RefreshControls();
        if (m_host.IsCancelRequested())
            m_host.StopProcessing();
        else
            m_host.StopWithError(IDS_RSM_MIXING_FAILED);
        return OutputStep::Stopped;
    }
    TraceLog(u"\tDone mixing audio"_qs);

    TraceLog(u"\tInit MPEG"_qs);
    const QString path = GetEncodedMpegPath(project, project.GetChapterIndex(&chapter));
    if (!QDir().mkpath(GetWorkFolder(project))) {
        m_host.RefreshControls();
        m_host.StopWithError(IDS_RSM_MPEG_INIT_FAILED);
        return OutputStep::Stopped;
    }
    TraceLog(u"\tDone init MPEG"_qs);
    // A file left from an earlier encode must go first; one that cannot be removed stops the run
    // before the long encode starts.
    if (QFile::exists(path) && !QFile::remove(path)) {
        m_host.RefreshControls();
        m_host.StopWithError(IDS_RSM_CANNOT_WRITE_FILE(path));
        return OutputStep::Stopped;
    }

    MpegJob job;
    switch (format) {
    case OutputFormat::Dvd:
        job.kind = MpegKind::Dvd;
        job.pal = project.GetDVDPAL() == 1;
        job.wideScreen = project.GetDVDMode() == 1;
        break;
    case OutputFormat::Mpeg:
        job.kind = project.GetMPEGVersion() == 1 ? MpegKind::Mpeg1 : MpegKind::Mpeg2;
        job.pal = project.GetMPEGPAL() == 1;
        job.width = project.GetMPEGWidth();
        job.height = project.GetMPEGHeight();
        job.framesPerSecond = project.GetMPEGFPS();
        break;
    // VCD output and any format without a case of its own land here; size and frame rate are left
    // as MpegJob sets them.
    default:
        job.kind = project.GetMPEGSVCD() != 0 ? MpegKind::Svcd : MpegKind::Vcd;
        job.pal = project.GetMPEGPAL() == 1;
        break;
    }
    job.path = path;
    job.frameCount = total;
    job.sampleRate = m_mixer.GetSampleRate();
    job.stereo = m_mixer.GetChannels() == 2;
    // The sound is asked for at the length of the pictures: 250 frames at 25 per second and 44100
    // Hz make 441000 samples.
    job.sampleCount = int64_t(double(m_mixer.GetSampleRate()) * total / project.GetOutputFps());
    m_frames.Rewind(total);
    m_supply.StartChapter(chapter);
    job.video = [this](int frame, int& stride, const uint8_t*& pixels) {
        return m_supply.SupplyMpegFrame(frame, stride, pixels);
    };
    job.audio = [this](int block, int frames, QByteArray& samples) {
        return m_supply.SupplyMpegAudio(block, frames, samples);
    };

    // Taken after the mixing, so the encode ratio covers the encoding alone.
    const int64_t mark = GetTickCount();
    QString error;
    const MpegResult result = MakeMpeg(job, error);
    m_mixer.DeleteSources();
    TraceLog(u"Stop StartMakingMPEG"_qs);
    // Tested before Failed, so that an encode which breaks off because of a cancel is treated as a
    // stop and shows no error.
    if (result == MpegResult::Cancelled || m_host.IsCancelRequested()) {
        m_host.StopProcessing();
        return OutputStep::Stopped;
    }
    if (result == MpegResult::Failed) {
        TraceLog(u"\t"_qs + error);
        m_host.RefreshControls();
        m_host.StopWithError(IDS_RSM_MPEG_CREATE_FAILED.Text() + u'\n' + error);
        return OutputStep::Stopped;
    }
    // In thousands of bytes, at least 1: a file of 2350400 bytes adds 2350, one of 600 bytes adds
    // 1.
    m_outputSize += int(std::max<qint64>(1, QFileInfo(path).size() / 1000));
    chapter.SetEncodeRatio(float(GetTickCount() - mark) / float(std::max(1, chapter.GetTotalSeconds())));
    return OutputStep::Again;
}

OutputStep CMpegOutput::FinishMakingMpeg()
{
    CProducerProject& project = m_host.Project();
    const QString folder = project.GetTemporaryPath();
    const int highest = std::max(m_frames.GetLastStored(), m_chapter ? m_chapter->GetTotalFrameCount() : 0);
    // Runs from 0 up to and including the larger of the two counts, so numbering from 0 and from 1
    // are both covered. For a name without a file, remove just returns false, which is ignored.
    for (int frame = 0; frame <= highest; ++frame) {
        for (QStringView name : {u"/frame%1.jpg", u"/frame%1.sts", u"/frame%1.bmp", u"/frame%1_a.bmp"})
            QFile::remove(folder + name.toString().arg(frame));
    }
    const int index = m_chapter ? project.GetChapterIndex(m_chapter) : 0;
    const QString encoded = GetEncodedMpegPath(project, index);
    QString target;
    switch (project.GetOutputFormat()) {
    case OutputFormat::Mpeg: target = GetOutputFileName(project, index, m_host.HasMovieBytes()); break;
    case OutputFormat::Vcd:
        // The imager reads the files from the VCD folder under the names that the description gives them.
        target = project.GetVCDLocalOutputPath() + u'/' + GetVcdMpegFileName(project, index);
        break;
    case OutputFormat::Dvd:
        if (project.GetDVDOutputFormat() == kDiscMpegFilesOnly)
            target = u"%1/%2_%3.mpg"_qs.arg(project.GetDVDLocalOutputPath(), GetOutputPrefix(project),
                                            ZeroPadNumber(index + 1, 4));
        break;
    default: break;
    }
    // No target means that the encoded file stays in the work folder, as for DVD output that is
    // not set to MPEG files only.
    if (target.isEmpty())
        return OutputStep::ChapterDone;
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy does not overwrite, so an earlier file of that name has to be removed first.
    QFile::remove(target);
    if (!QFile::copy(encoded, target)) {
        m_host.StopWithError(IDS_RSM_MPEG_COPY_FAILED);
        return OutputStep::Stopped;
    }
    return OutputStep::ChapterDone;
}

} // namespace zanvo
