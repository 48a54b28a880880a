/*
 * Turns a chapter into numbered picture files, one frame per call, followed by a WAV file when
 * there is sound to produce. StartExportingImages has to run first: it sets the chapter that the
 * file names depend on, rewinds the frame store and makes the folder. ExportNextImage then reads
 * one frame from that store, saves it and answers Again until the end frame, when its result
 * either asks for ExportSoundFile or ends the chapter.
 */
#include "producer/output/ImageSequenceOutput.h"

#include "producer/frames/FrameStore.h"
#include "producer/output/OutputFiles.h"
#include "producer/output/OutputHost.h"
#include "producer/project/Chapter.h"
#include "producer/project/ProducerProject.h"
#include "producer/sound/ChapterAudio.h"
#include "producer/sound/SoundMixer.h"
#include "producer/support/FileHelpers.h"

#include "platform/Clock.h"
#include "platform/StringTable.h"

#include <QDir>

#include <algorithm>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RSM_IMAGE_FOLDER_FAILED, 27, "Error creating the output image folder", "创建输出图像文件夹时出错");
ZANVO_TEXT(IDS_RSM_EXPORTING_IMAGES, 63, "Exporting images (%.2f%c)", "正在输出图像 (%.2f%c)");
ZANVO_TEXT(IDS_RSM_ALPHA_BMP_FAILED, 237, "Error exporting the transparent image '%s'", "导出透明图像 '%s' 时出错");
ZANVO_TEXT(IDS_RSM_ALPHA_PNG_FAILED, 268, "Error saving the PNG with transparency to '%s'",
           "保存带透明度的PNG于 '%s'时出错");

// The numbers are those of GetImageOutputType. Any other number is handled as JPEG, by the default
// case in ColourFileName and by the last branch in ExportNextImage, so the two must change
// together.
enum class ImageType : int { Jpeg = 0, Bmp = 1, Png = 2 };

} // namespace

CImageSequenceOutput::CImageSequenceOutput(OutputHost& host, CFrameStore& frames) : m_host(host), m_frames(frames) {}

QString CImageSequenceOutput::ChapterNumber() const
{
    return ZeroPadNumber(m_host.Project().GetChapterIndex(m_chapter) + 1, 4);
}

// Only PNG names drop the chapter number, and only in a project of one chapter. With prefix
// "show", chapter index 0 and frame 12 that gives show-000012.png, while JPEG still gives
// show-0001-000012.jpg.
QString CImageSequenceOutput::ColourFileName(int frame) const
{
    const CProducerProject& project = m_host.Project();
    const QString& prefix = project.GetPublishPrefix();
    const QString number = ZeroPadNumber(frame, 6);
    const QString folder = project.GetImageOutputFolder() + u'/';
    switch (ImageType(project.GetImageOutputType())) {
    case ImageType::Bmp: return folder + u"%1-%2-%3.bmp"_qs.arg(prefix, ChapterNumber(), number);
    case ImageType::Png:
        return project.GetNumChapters() == 1 ? folder + u"%1-%2.png"_qs.arg(prefix, number)
                                             : folder + u"%1-%2-%3.png"_qs.arg(prefix, ChapterNumber(), number);
    default: return folder + u"%1-%2-%3.jpg"_qs.arg(prefix, ChapterNumber(), number);
    }
}

QString CImageSequenceOutput::AlphaFileName(int frame) const
{
    const CProducerProject& project = m_host.Project();
    const QString& prefix = project.GetPublishPrefix();
    const QString number = ZeroPadNumber(frame, 6);
    const QString folder = project.GetImageOutputFolder() + u'/';
    return project.GetNumChapters() == 1 ? folder + u"%1-%2-alpha.bmp"_qs.arg(prefix, number)
                                         : folder + u"%1-%2-%3-alpha.bmp"_qs.arg(prefix, ChapterNumber(), number);
}

QString CImageSequenceOutput::SoundFileName() const
{
    const CProducerProject& project = m_host.Project();
    return project.GetImageOutputFolder() +
           u"/%1-mixedaudio-%2.wav"_qs.arg(project.GetPublishPrefix(), ChapterNumber());
}

OutputStep CImageSequenceOutput::StartExportingImages(CChapter& chapter)
{
    m_chapter = &chapter;
    m_host.StopMovie();
    m_startMs = GetTickCount();
    m_frames.Rewind(chapter.GetTotalFrameCount());
    const QString& folder = m_host.Project().GetImageOutputFolder();
    if (!FolderExists(folder) && (!QDir().mkpath(folder) || !FolderExists(folder))) {
        m_host.RefreshControls();
        m_host.StopWithError(IDS_RSM_IMAGE_FOLDER_FAILED);
        return OutputStep::Stopped;
    }
    return OutputStep::Again;
}

OutputStep CImageSequenceOutput::ExportNextImage()
{
    const CProducerProject& project = m_host.Project();
    const bool alpha = project.ProducesAlpha();
    const auto type = ImageType(project.GetImageOutputType());
    StoredFrame frame;
    m_frames.ReadNextFrame(frame, FrameConversion::SwapRedBlue, alpha, &m_host);
    const int number = m_frames.GetCounter();
    // An empty picture writes no file, but the progress and the end test below still run for it,
    // so the export goes on.
    if (!frame.picture.IsEmpty()) {
        const QString name = ColourFileName(number);
        // The cause, a full disk say, follows the message on a line of its own when it is known.
        QString reason;
        const auto stop = [&](const QString& message) {
            m_host.StopWithError(reason.isEmpty() ? message : message + u'\n' + reason);
            return OutputStep::Stopped;
        };
        bool written = true;
        // A dropped frame repeats the file written before it instead of encoding the picture
        // again. While no file has been written there is nothing to copy, and the picture itself
        // is saved.
        if (frame.dropped && !m_lastWritten.isEmpty())
            written = CopyFileChecked(m_lastWritten, name);
        else if (type == ImageType::Bmp)
            written = frame.picture.SaveBmp(name, &reason);
        else if (type == ImageType::Png)
            written = alpha || frame.picture.SavePng(name, nullptr, &reason);
        else
            written = frame.picture.SaveJpeg(name, project.GetImageOutputQuality(), &reason);
        if (!written)
            return stop(IDS_RSM_CANNOT_WRITE_FILE(name));
        m_lastWritten = name;
        // The chain above leaves a PNG with alpha unwritten and reports success, so this is where
        // it is saved. For a dropped frame this save replaces the copy, so that the file carries
        // the frame's own alpha.
        if (alpha && type == ImageType::Png && !frame.picture.SavePng(name, &frame.alpha, &reason))
            return stop(IDS_RSM_ALPHA_PNG_FAILED(name));
        if (alpha && type != ImageType::Png && !frame.alpha.SaveBmp(AlphaFileName(number), &reason))
            return stop(IDS_RSM_ALPHA_BMP_FAILED(AlphaFileName(number)));
    }
    // At least 1, so that a chapter without frames does not divide by zero. Frame 37 of 150 gives
    // the bar 3700 / 150 = 24 in whole numbers, while the text shows 24.67.
    const int total = std::max(1, m_frames.GetTotal());
    const float percent = float(number) * 100.0f / float(total);
    if (!m_host.SetLocalProgress(float(number * 100 / total), IDS_RSM_EXPORTING_IMAGES(percent, u'%'))) {
        m_host.StopProcessing();
        return OutputStep::Stopped;
    }
    if (!frame.end)
        return OutputStep::Again;
    // Milliseconds spent per second of chapter: 12000 ms for 8 seconds gives 1500. A total of 0
    // seconds counts as 1.
    m_chapter->SetSpeedRatio(float(GetTickCount() - m_startMs) / float(std::max(1, m_chapter->GetTotalSeconds())));
    m_host.StopMovie();
    m_host.RefreshControls();
    return project.ShouldProduceSound(nullptr) && m_chapter->HasSound() ? OutputStep::Sound : OutputStep::ChapterDone;
}

OutputStep CImageSequenceOutput::ExportSoundFile()
{
    CSoundMixer mixer;
    mixer.Init(44100, 16, 2, false);
    if (!BuildChapterAudio(m_host, mixer, m_chapter, SoundFileName(), true, false)) {
        m_host.RefreshControls();
        return OutputStep::Stopped;
    }
    return OutputStep::ChapterDone;
}

} // namespace zanvo
