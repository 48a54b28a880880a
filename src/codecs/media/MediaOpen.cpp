/*
 * Fills a media object with tags, media types and durations, from a file on disk or from MP3 or
 * PCM bytes in memory. OpenMediaFile picks a reader by file extension, lets OpenWithFFmpeg try
 * after a refusal that is not final, and on success records the path and may build the waveform.
 * The FLV and MP3 readers collect into locals and call Clear late, so an early refusal leaves the
 * object as it was. Tags have to be stored before a media type is built from them, because the
 * channel, rate and sample count queries look at the tags.
 */
#include "codecs/FlvFile.h"
#include "codecs/WavHeader.h"
#include "codecs/media/MediaObj.h"
#include "codecs/media/Mp3Frames.h"
#include "platform/Progress.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>

namespace zanvo {

namespace {

// An ID3 footer is as long as the header, so this size serves for both.
constexpr int kId3HeaderSize = 10;
constexpr int kId3FooterFlag = 0x10;

// Where the frames of an MP3 file begin: after an ID3 block, if there is one.
qint64 Mp3FramesStart(QFile& file)
{
    file.seek(0);
    const QByteArray head = file.read(kId3HeaderSize);
    // A file too short for the block's header is taken to have no block, and its frames are looked
    // for from byte 0.
    if (head.size() < kId3HeaderSize || !head.startsWith("ID3"))
        return 0;
    qint64 size = 0;
    // The size is stored in four bytes of seven bits each, highest first. The bytes 0, 0, 2, 1
    // give 2 << 7 | 1 = 257, so the frames begin at 10 + 257 = 267, or at 277 when the footer flag
    // is set.
    for (int i = 6; i < 10; ++i)
        size = size << 7 | (uint8_t(head[i]) & 0x7F);
    return kId3HeaderSize + size + (uint8_t(head[5]) & kId3FooterFlag ? kId3HeaderSize : 0);
}

// The first frame after start: its header and where it starts. -1 when no valid header comes before the end or an
// invalid one.
qint64 FindFirstMp3Frame(QFile& file, qint64 start, Mp3FrameInfo& info)
{
    if (!file.seek(start))
        return -1;
    // Holds the last four bytes read, the newest lowest, so that a header is found at any byte
    // offset. A window that does not decode moves the search on by one byte.
    uint32_t window = 0;
    qint64 position = start;
    char byte = 0;
    while (file.getChar(&byte)) {
        window = window << 8 | uint8_t(byte);
        // The position is counted up before the test: after the fourth byte it is start + 4, and
        // the first header tried lies at start itself.
        if (++position - start < 4)
            continue;
        if (DecodeMp3FrameHeader(window, info) > 0)
            return position - 4;
    }
    return -1;
}

// An encoder's information frame carries no sound, only the length of what follows.
bool IsInformationFrame(const QByteArray& frame)
{
    // In an MPEG-1 stereo frame the mark follows the 4-byte header and 32 bytes of side
    // information, at offset 36, so 48 bytes reach it without searching the whole frame.
    const QByteArray head = frame.left(48);
    return head.contains("Xing") || head.contains("Info");
}

} // namespace

// Returns 0 on success and otherwise the id of a message.
int CMediaObj::OpenMediaFile(const QString& path, bool withVideo, bool makeWaveform, bool showProgress)
{
    // Whoever would discard the object from another thread waits while this is set.
    m_busy = true;
    const auto idle = qScopeGuard([this] { m_busy = false; });
    const QString extension = QFileInfo(path).suffix().toLower();
    // Stays in place when an MP3 file fails the probe, which lets the general reader try it below.
    int result = IDS_UNREADABLE_FILE.id;
    if (extension == u"flv") {
        result = OpenFlvFile(path, withVideo, showProgress);
    } else if (extension == u"mp3") {
        Mp3Probe probe;
        if (ProbeMp3File(path, probe))
            result = OpenMp3File(path, showProgress);
    } else {
        result = OpenWithFFmpeg(path, withVideo, showProgress);
    }
    // Whatever the own readers refuse, the general one may still read.
    const bool generalDone = extension != u"flv" && extension != u"mp3";
    // A cancelled read, an FLV file that cannot be re-encoded and an import whose error has been
    // shown are final. Another extension has been through the general reader already and gets no
    // second try.
    if (!m_cancel && !generalDone && result != 0 && result != IDS_MEDIA_CANCELLED.id &&
        result != IDS_FLV_CANNOT_REENCODE.id && result != IDS_MEDIA_IMPORT_ABORTED.id)
        result = OpenWithFFmpeg(path, withVideo, showProgress);
    if (result == 0) {
        m_path = path;
        // A read without a progress display may run on a worker thread, where none may open.
        if (makeWaveform)
            GenerateWaveform(!(showProgress && m_showProgress));
    }
    return result;
}

int CMediaObj::OpenFlvFile(const QString& path, bool withVideo, bool showProgress)
{
    // A display that is already active belongs to whoever began it, so this method neither steps
    // nor ends it.
    const bool progressWanted = showProgress && m_showProgress && !IsProgressActive();
    if (progressWanted)
        BeginProgress(IDS_MEDIA_IMPORTING.id, true);
    FlvContents contents;
    QString error;
    // The callback answers false once m_cancel is set or StepProgress refuses. Without a display
    // of its own, m_cancel alone decides.
    const int result = ReadFlvFile(path, withVideo, contents, &error, [&](double fraction) {
        return !m_cancel && (!progressWanted || StepProgress(QString(), fraction));
    });
    if (progressWanted)
        EndProgress();
    // The reason has been given; the caller only learns that the import is off.
    if (!error.isEmpty()) {
        ShowError(error);
        return IDS_MEDIA_IMPORT_ABORTED.id;
    }
    // A file that holds no FLV leaves the object as it was.
    if (result != 0 && result != IDS_FLV_CANNOT_REENCODE.id && contents.audio.empty() && contents.video.empty())
        return result;
    // From here on the old contents are gone. The tags that were read are stored even when
    // IDS_FLV_CANNOT_REENCODE or a partial read is then returned as the result.
    Clear();
    // Duration and frame rate are asked for first, while contents still holds its tags; the moves
    // below take them away.
    m_videoDuration = contents.VideoDuration();
    m_frameRate = contents.VideoFrameRate();
    m_videoTags = std::move(contents.video);
    m_audioTags = std::move(contents.audio);
    m_largestAudioPacket = contents.largestAudioPacket;
    m_largestVideoPacket = contents.largestVideoPacket;
    if (result != 0)
        return result;
    if (m_cancel)
        return IDS_UNREADABLE_FILE.id;

    if (!m_videoTags.empty()) {
        const QSize size = GetVideoFrameSize(0);
        BitmapInfoHeader header;
        header.biWidth = size.width();
        header.biHeight = size.height();
        // The low four bits of a video tag's flags are its codec code, the high four its frame
        // type.
        header.biCompression = m_videoTags.front().flags & 0x0F;
        m_videoMediaTypes.push_back(CMediaTypeObj::Video(kSubtypeFlvVideo, header, 0));
    }
    if (!m_audioTags.empty()) {
        const int last = int(m_audioTags.size()) - 1;
        const int lastRate = GetSampleRate(last);
        // The sound ends where the last packet ends, not where it starts: a packet at 10 s with
        // 1152 samples at 44100 Hz gives about 10.026 s. The test for a positive rate keeps the
        // division from dividing by zero.
        m_audioDuration = m_audioTags.back().time + (lastRate > 0 ? double(GetTagSampleCount(last)) / lastRate : 0);
        const int channels = GetChannels(0);
        const int bits = 8 * GetBytesPerSample(0);
        const int blockAlign = bits * channels / 8;
        // Size in bytes of the largest packet once decoded. 1152 samples of 16-bit stereo take
        // 1152 * 4 = 4608 bytes. The sum is kept in 64 bits and clamped when it is handed to the
        // media type.
        int64_t largest = 0;
        for (int i = 0; i <= last && !m_cancel; ++i)
            largest = std::max<int64_t>(largest, int64_t(GetTagSampleCount(i)) * blockAlign);
        // Sound of a rate that FLV has no code for is MP3 whose rate is in its frames.
        m_mp3BitRate = ReadMp3BitRate();
        m_mp3FrameLength = ReadMp3FrameLength();
        const CFLVTag& first = m_audioTags.front();
        // m_sampleRate has to be set before the media type is built, since GetSampleRate answers
        // with it for an MP3 tag whose rate bits are 0.
        if ((first.flags & 0xF0) == kSoundCodeMp3 && first.data.size() >= 4) {
            Mp3FrameInfo info;
            if (DecodeMp3FrameHeader(qFromBigEndian<uint32_t>(first.data.constData()), info) > 0)
                m_sampleRate = info.sampleRate;
        } else {
            m_sampleRate = GetSampleRate(0);
        }
        m_audioMediaTypes.push_back(CMediaTypeObj::StoredAudio(kSubtypeFlvAudio, channels, GetSampleRate(0), bits,
                                                               uint32_t(std::min<int64_t>(largest, UINT32_MAX))));
        // A cancel ends the loop above early, so the largest size may be too small and the open
        // counts as failed.
        if (m_cancel)
            return IDS_UNREADABLE_FILE.id;
    }
    return 0;
}

// Walks from frame header to frame header without reading the sound between them, adding up the
// duration. It succeeds when a sample rate, a bit rate and a frame length were found.
bool CMediaObj::ProbeMp3File(const QString& path, Mp3Probe& probe)
{
    probe = {};
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    Mp3FrameInfo info;
    const qint64 start = Mp3FramesStart(file);
    file.seek(start);
    for (;;) {
        const QByteArray bytes = file.read(4);
        if (bytes.size() < 4)
            break;
        const int samples = DecodeMp3FrameHeader(qFromBigEndian<uint32_t>(bytes.constData()), info);
        if (samples <= 0)
            break;
        // Each frame overwrites these values, so those of the last decoded frame stand, while the
        // duration adds up.
        probe.sampleRate = info.sampleRate;
        probe.bitRate = info.bitRate;
        probe.channels = info.stereo ? 2 : 1;
        probe.frameLength = info.frameLength;
        probe.durationMs += samples * 1000.0 / info.sampleRate;
        // The four header bytes are already behind the read position. A 417-byte frame at 1000
        // leaves it at 1004, and 1004 + 417 - 4 = 1417 is the next header.
        if (!file.seek(file.pos() + info.frameLength - 4))
            break;
    }
    // When the walk stopped at its very first header, a frame further on still describes the file,
    // but durationMs stays 0.
    if (probe.frameLength == 0 && FindFirstMp3Frame(file, start, info) >= 0) {
        probe.sampleRate = info.sampleRate;
        probe.bitRate = info.bitRate;
        probe.channels = info.stereo ? 2 : 1;
        probe.frameLength = info.frameLength;
    }
    return probe.sampleRate > 0 && probe.bitRate > 0 && probe.frameLength > 0;
}

int CMediaObj::OpenMp3File(const QString& path, bool showProgress)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return IDS_UNREADABLE_FILE.id;
    Mp3FrameInfo first;
    qint64 dataStart = FindFirstMp3Frame(file, Mp3FramesStart(file), first);
    if (dataStart < 0)
        return IDS_MEDIA_EMPTY_MP3.id;
    const bool progressWanted = showProgress && m_showProgress && !IsProgressActive();
    if (progressWanted)
        BeginProgress(IDS_MEDIA_IMPORTING.id, false);

    // Whole frames only: a file cut inside a frame keeps the frames before it.
    QByteArray frames;
    double totalMs = 0;
    const double fileSize = std::max<double>(1, double(file.size()));
    file.seek(dataStart);
    for (bool firstFrame = true;; firstFrame = false) {
        // Peeking leaves the position at the header, so the read below takes the frame together
        // with its header.
        const QByteArray headerBytes = file.peek(4);
        Mp3FrameInfo info;
        const int samples =
            headerBytes.size() < 4 ? 0 : DecodeMp3FrameHeader(qFromBigEndian<uint32_t>(headerBytes.constData()), info);
        if (samples <= 0)
            break;
        const QByteArray frame = file.read(info.frameLength);
        if (frame.size() < info.frameLength)
            break;
        // The information frame is kept out of both the stored bytes and the duration. The test
        // applies to the first frame alone.
        if (firstFrame && IsInformationFrame(frame)) {
            dataStart += frame.size();
            first = info;
            continue;
        }
        frames += frame;
        totalMs += samples * 1000.0 / info.sampleRate;
        if (progressWanted)
            StepProgress(QString(), double(file.pos()) / fileSize);
    }
    if (progressWanted)
        EndProgress();
    // A file with no whole sound frame ends here, before Clear, and the object keeps its contents.
    if (totalMs <= 0)
        return IDS_MEDIA_EMPTY_MP3.id;

    Clear();
    m_sampleRate = first.sampleRate;
    m_mp3BitRate = first.bitRate;
    m_mp3FrameLength = first.frameLength;
    m_largestAudioPacket = int(frames.size()) + 1;
    m_audioDuration = totalMs / 1000;
    // All frames go into a single tag. Its upper four flag bits are replaced by the MP3 code,
    // while the lower four keep rate, sample size and channels.
    CFLVTag tag;
    tag.data = frames;
    tag.SetAudioFlags(first.sampleRate, first.stereo ? 2 : 1, 16, 0);
    tag.flags = uint8_t((tag.flags & 0x0F) | kSoundCodeMp3);
    m_audioTags.push_back(std::move(tag));
    AddMp3MediaType();
    return 0;
}

// Appends a tag without clearing the object, and AddMp3MediaType describes tag 0, so the object
// should hold no sound yet. The duration is the caller's and is not checked against the frames.
bool CMediaObj::CreateFromMp3Data(const QByteArray& bytes, int sampleRate, int channels, bool makeWaveform,
                                  double duration)
{
    m_audioDuration = duration;
    m_largestAudioPacket = int(bytes.size()) + 1;
    CFLVTag tag;
    tag.data = bytes;
    tag.SetAudioFlags(sampleRate, channels, 16, 0);
    tag.flags |= kSoundCodeMp3;
    m_sampleRate = sampleRate;
    m_audioTags.push_back(std::move(tag));
    AddMp3MediaType();
    Mp3FrameInfo info;
    // Where the bytes begin with a valid frame header, its rate replaces the caller's; otherwise
    // the caller's rate stands.
    if (bytes.size() >= 4 && DecodeMp3FrameHeader(qFromBigEndian<uint32_t>(bytes.constData()), info) > 0) {
        m_mp3FrameLength = info.frameLength;
        m_sampleRate = info.sampleRate;
        m_mp3BitRate = info.bitRate;
    }
    if (makeWaveform)
        GenerateWaveform(false);
    return true;
}

// Needs tag 0 and m_sampleRate to be set, since its channels, rate and sample count are queried
// here. Two bytes per sample and channel give the decoded size of the tag.
void CMediaObj::AddMp3MediaType()
{
    const int channels = GetChannels(0);
    const int blockAlign = 2 * channels;
    m_audioMediaTypes.push_back(CMediaTypeObj::StoredAudio(kSubtypeFlvAudio, channels, GetSampleRate(0), 16,
                                                           uint32_t(int64_t(GetTagSampleCount(0)) * blockAlign)));
}

bool CMediaObj::CreateFromPcmData(const QByteArray& samples, int sampleRate, bool eightBit, int channels,
                                  double /*duration*/, const QString& name, bool makeWaveform)
{
    // A file of its own, so that no file of the user's is overwritten or removed, whatever the name.
    const QString base = QFileInfo(name).completeBaseName();
    QTemporaryFile file(
        QDir(QDir::tempPath())
            .filePath((base.isEmpty() ? QStringLiteral("sound") : base) + QStringLiteral("-XXXXXX.wav")));
    if (!file.open())
        return false;
    // The samples get a WAV header so that the ordinary file path can read them; the file is
    // removed when the local object is destroyed.
    const QByteArray header = BuildWavHeader(channels, sampleRate, eightBit ? 1 : 2, uint32_t(samples.size()));
    // Writes are buffered, so a full disk may show only at the flush.
    if (file.write(header) != header.size() || file.write(samples) != samples.size() || !file.flush())
        return false;
    file.close();
    const bool opened = OpenMediaFile(file.fileName(), false, makeWaveform, false) == 0;
    // Replaces the path of the temporary file, which is about to disappear, with the caller's
    // name.
    if (opened)
        m_path = name;
    return opened;
}

} // namespace zanvo
