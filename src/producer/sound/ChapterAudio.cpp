/*
 * Gathers the sounds of one chapter on a CSoundMixer and, when asked, writes the finished mix as a
 * WAV file. BuildChapterAudio works out in mix frames where each sound starts and how long it
 * runs, and AudioBuilder turns each sound file, decoding MP3 first, into a CWavFileSource with its
 * own copy in the temporary folder. Once the sources are in, the peaks are scanned before the file
 * is written, because mixing scales by those peaks. The mixer must arrive with its format set and
 * without another chapter's sources, as neither is taken care of here.
 */
#include "producer/sound/ChapterAudio.h"

#include "producer/output/OutputHost.h"
#include "producer/project/Chapter.h"
#include "producer/project/ChapterItem.h"
#include "producer/project/ProducerProject.h"
#include "producer/sound/SoundMixer.h"
#include "producer/sound/WavFiles.h"
#include "producer/support/FileHelpers.h"

#include "platform/Clock.h"
#include "platform/StringTable.h"

#include <QFile>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RSM_MIX_SOURCE_FAILED, 29, "Error creating a mixing sound source", "创建混合声源时出错");
ZANVO_TEXT(IDS_RSM_CHAPTER_SOUNDTRACK_UNREADABLE, 30, "Error opening the chapter soundtrack for mixing",
           "打开音轨章节来混合时出错");
ZANVO_TEXT(IDS_RSM_CHAPTER_SOUNDTRACK_NOT_FOUND, 31, "The chapter soundtrack file was not found",
           "音轨章节文件没有找到");
ZANVO_TEXT(IDS_RSM_SOUND_SOURCE_UNREADABLE, 32, "Error opening a sound source for mixing", "打开声源来混合时出错");
ZANVO_TEXT(IDS_RSM_MIX_NOT_SAVED, 33, "Error saving a mixed sound", "保存一个已混合的声音时出错");
ZANVO_TEXT(IDS_RSM_ITEM_SOUNDTRACK_PROGRESS, 273, "Processing the chapter item soundtrack %s",
           "正在处理章节项目音轨 %s");
ZANVO_TEXT(IDS_RSM_CHAPTER_SOUNDTRACK_PROGRESS, 274, "Processing the chapter soundtrack %s", "正在处理章节音轨 %s");

// Cuts down to a whole frame: 1500 ms at 44100 Hz gives 66150 frames, and 1 ms gives 44.
int MsToFrames(double ms, int rate)
{
    return int(ms * 0.001 * rate);
}

bool IsMp3(const QString& path)
{
    return GetExtension(path).compare(u"mp3", Qt::CaseInsensitive) == 0;
}

// The mixer's view of a chapter's sound step, which ends the run on the first error.
class AudioBuilder {
public:
    // The rate is read once, so the mixer's format has to be final before the builder is made.
    AudioBuilder(OutputHost& host, CSoundMixer& mixer) : m_host(host), m_mixer(mixer), m_rate(mixer.GetSampleRate()) {}

    // Returns false in both cases, so that a caller can return its result directly. A cancel
    // during decoding arrives here as a failed conversion, so the host is asked first and a cancel
    // does not end up as an error.
    bool Fail(const ResString& message)
    {
        if (m_host.IsCancelRequested())
            m_host.StopProcessing();
        else
            m_host.StopWithError(message);
        return false;
    }

    // A WAV file, or an MP3 file decoded to `converted`, as a source of the mix.
    bool Add(QString path, const QString& converted, const QString& copy, int start, int length, bool loop,
             const ResString& unreadable, const ResString& progressText)
    {
        WavInfo info;
        if (IsMp3(path)) {
            // Runs inside the decoding loop: messages are pumped so that the host stays responsive
            // during a long file, and a false result ends the decoding.
            const auto progress = [this](float percent, const QString& text) {
                m_host.PumpMessages();
                return m_host.SetLocalProgress(percent, text);
            };
            if (!ConvertMp3ToWav(path, converted, info, progress, progressText(GetFileNamePart(path))))
                return Fail(unreadable);
            // From here on the decoded WAV takes the place of the MP3; info already describes it.
            path = converted;
        } else if (!ReadWavInfo(path, info)) {
            return Fail(unreadable);
        }
        // The source rewrites and finally deletes the file at `copy`, so each source needs a path
        // of its own there and the file at `path` is left as it was.
        auto source = std::make_unique<CWavFileSource>(info.sampleRate, info.channels, info.bytesPerSample, start,
                                                       length, loop, path, copy, info.dataBytes);
        if (!source->IsValid() || !m_mixer.AddSource(std::move(source), true))
            return Fail(IDS_RSM_MIX_SOURCE_FAILED);
        return true;
    }

    int Frames(double ms) const { return MsToFrames(ms, m_rate); }

private:
    OutputHost& m_host;
    CSoundMixer& m_mixer;
    int m_rate;
};

} // namespace

QString RecordedAudioPath(const QString& temporaryFolder, int itemIndex)
{
    return temporaryFolder + u"/audio_%1.wav"_qs.arg(itemIndex);
}

bool BuildChapterAudio(OutputHost& host, CSoundMixer& mixer, CChapter* chapter, const QString& outputPath,
                       bool writeFile, bool headerWanted)
{
    mixer.SetHeaderFlag(headerWanted);
    // No message is shown for a missing chapter. A project without sound counts as success and
    // returns before the old output file is removed.
    if (!chapter)
        return false;
    CProducerProject& project = host.Project();
    if (project.GetProduceSound() == 0)
        return true;
    // A mix of an earlier chapter must not stand in for this one's.
    if (writeFile)
        QFile::remove(outputPath);
    const QString folder = project.GetTemporaryPath();
    AudioBuilder builder(host, mixer);

    if (chapter->GetHaveSoundtrack() != 0) {
        const QString& path = chapter->GetSoundtrackPath();
        if (!FileExists(path)) {
            host.StopWithError(IDS_RSM_CHAPTER_SOUNDTRACK_NOT_FOUND);
            return false;
        }
        const int64_t mark = GetTickCount();
        // The soundtrack starts at frame 0 and may fill the whole chapter. A shorter file falls
        // silent after its last frame unless looping is on.
        if (!builder.Add(path, folder + u"/chapter_aud.wav"_qs, folder + u"/chapter_audio_inp.wav"_qs, 0,
                         builder.Frames(chapter->GetTotalMs()), chapter->GetSoundtrackLoop() == 1,
                         IDS_RSM_CHAPTER_SOUNDTRACK_UNREADABLE, IDS_RSM_CHAPTER_SOUNDTRACK_PROGRESS))
            return false;
        chapter->SetTiming1(0);
        chapter->SetTiming2(float(GetTickCount() - mark));
    }

    for (int i = 0; i < chapter->GetItemCount(); ++i) {
        CChapterItem* item = chapter->GetItemAt(i);
        const int startMs = chapter->GetItemStartMs(item);
        const QString recorded = RecordedAudioPath(folder, i);
        if (item->GetType() == ChapterItemType::Swf && project.ShouldProduceSound(item) && FileExists(recorded)) {
            // The delay pulls the recording forward: an item at 2000 ms with a delay of 500 starts
            // at 88200 - 22050 = 66150 frames at 44100 Hz. For an item at 0 ms the start is
            // -22050, and the source then begins that far into its file.
            const int start = int(builder.Frames(startMs) - item->GetAudioDelay() * 0.001 * mixer.GetSampleRate());
            if (!builder.Add(recorded, {}, folder + u"/audio_inp_%1.wav"_qs.arg(i), start,
                             builder.Frames(item->GetTotalMsToCapture()), false, IDS_RSM_SOUND_SOURCE_UNREADABLE,
                             IDS_RSM_ITEM_SOUNDTRACK_PROGRESS))
                return false;
        }
        // An item's missing soundtrack is skipped without a word, unlike a missing chapter
        // soundtrack, which ends the run.
        if (item->GetHasSoundtrack() != 0 && FileExists(item->GetSoundtrackPath())) {
            const int64_t mark = GetTickCount();
            if (!builder.Add(item->GetSoundtrackPath(), folder + u"/chapter_item_aud_%1.wav"_qs.arg(i),
                             folder + u"/sndtrck_inp_%1.wav"_qs.arg(i), builder.Frames(startMs),
                             builder.Frames(chapter->GetItemSoundSpanMs(item)), item->GetLoopSoundtrack() == 1,
                             IDS_RSM_SOUND_SOURCE_UNREADABLE, IDS_RSM_ITEM_SOUNDTRACK_PROGRESS))
                return false;
            if (auto* still = dynamic_cast<CBitmapChapterItem*>(item))
                still->SetSoundClockMark(float(GetTickCount() - mark));
        }
    }

    // Without any source the length is 0: no file is written and the result is still true, so
    // success does not promise an output file. The scan also rewinds the sources, which leaves
    // them ready for a caller that takes the blocks itself.
    if (mixer.GetLength() > 0) {
        mixer.PrescanPeaks();
        if (writeFile && !mixer.WriteWav(outputPath, true, -1)) {
            host.StopWithError(IDS_RSM_MIX_NOT_SAVED);
            return false;
        }
    }
    return true;
}

} // namespace zanvo
