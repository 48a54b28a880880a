#pragma once

#include "codecs/FlvTag.h"
#include "codecs/media/MediaType.h"
#include "codecs/media/SampleDescription.h"
#include "geometry/Easing.h"
#include "platform/SmartHandle.h"
#include "platform/StringTable.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QRect;

namespace zanvo {

class AudioReaderCursor;
class VideoReaderCursor;

ZANVO_TEXT(IDS_MEDIA_EMPTY_MP3, 7117, "MP3 file contains no samples.  It is empty.");
ZANVO_TEXT(IDS_MEDIA_CANCELLED, 7063, "Cancelled");
ZANVO_TEXT(IDS_MEDIA_IMPORT_ABORTED, 7607, "Import operation was aborted because of an error");
ZANVO_TEXT(IDS_MEDIA_IMPORTING, 7263, "Importing Media");
// The names of the two video codecs of SWF movies, for the source's codec as for the one a movie is written in.
ZANVO_TEXT(IDS_MEDIA_CODEC_H263, 7237, "ST Video");
ZANVO_TEXT(IDS_MEDIA_CODEC_SCREEN, 7393, "Screen Video");

// The codes in the low nibble of a video packet's flags; the frame type is in the high nibble.
enum MediaVideoCode : uint8_t {
    kVideoCodeH263 = 2,
    kVideoCodeScreen = 3,
    kVideoCodeAvi = 13,       // one frame of an AVI file, from projects of earlier versions
    kVideoCodeQuickTime = 14, // one QuickTime media sample, from projects of earlier versions
    kVideoCodeDemuxed = 15,   // one packet of a container read by the import, after its sample header
};
enum MediaFrameType : uint8_t { kFrameTypeKey = 1, kFrameTypeInter = 2 };

// The sound formats in the high nibble of an audio packet's flags, beside those of FLV.
enum MediaSoundCode : uint8_t {
    kSoundCodeRaw = 0x00,
    kSoundCodeAdpcm = 0x10,
    kSoundCodeMp3 = 0x20,
    kSoundCodePcm = 0x30, // little-endian
    kSoundCodeAvi = 0xD0, // AVI sound in the AVI audio format, from projects of earlier versions
    kSoundCodeQuickTime = 0xE0,
    kSoundCodeDemuxed = 0xF0,
    kUnknownSoundFormat = 0xFF,
};

// What a packet of the import reader starts with: how the container delivered it. Little-endian, 64 bytes.
struct MediaSampleHeader {
    static constexpr int kSize = 64;
    static constexpr uint32_t kSyncPoint = 0x01;
    static constexpr uint32_t kPreroll = 0x02;
    static constexpr uint32_t kDiscontinuity = 0x04;
    static constexpr uint32_t kTimeValid = 0x10;
    static constexpr uint32_t kStopValid = 0x100;

    uint32_t dataSize = 0;
    uint32_t sampleFlags = 0;
    int64_t start = 0; // presentation interval, 100 ns
    int64_t stop = 0;
    uint32_t mediaTypeIndex = 0;
    int64_t mediaStart = 0;
    int64_t mediaStop = -1;

    QByteArray ToBytes() const;
    // None when the packet is too short to hold a header.
    static std::optional<MediaSampleHeader> Read(const QByteArray& packet);
};

// Seconds in units of 100 ns, kept within what times of stored packets can mean, however damaged.
int64_t MediaTimeUnits(double seconds);
// A count of sample frames, 0 for nothing and at most what an int holds.
int ClampedFrameCount(double frames);

// The frame rates that FLV and SWF sounds may have, and their rate codes.
int SoundRateIndex(int rate);
int SoundRateFromIndex(int index);

// Start and end gain of each drawn channel, eased from one to the other across the rectangle.
struct WaveformGains {
    double start[2] = {1, 1};
    double end[2] = {1, 1};
    Easing easing = {};
};

// One imported sound or video held in memory as two time-ordered lists of packets in the shape of FLV tags, with
// what decoding them needs, so that a project plays without its source file. Shared between library items by
// handle; equal ones are merged by Intern.
class CMediaObj : public CObject {
public:
    CMediaObj() = default;
    CMediaObj(const CMediaObj&) = delete;
    CMediaObj& operator=(const CMediaObj&) = delete;
    ~CMediaObj() override;

    void Clear();
    void Assign(const CMediaObj& other);
    bool IsEqual(const CMediaObj& other) const;
    // The registered object equal to this one, or this one, registered now.
    static CSmartHandle<CMediaObj> Intern(CSmartHandle<CMediaObj> media);
    void Unregister();

    const QString& GetPath() const { return m_path; }
    void SetPath(const QString& path) { m_path = path; }

    // Each answers 0 or the number of a message for the user.
    int OpenMediaFile(const QString& path, bool withVideo, bool makeWaveform, bool showProgress);
    int OpenFlvFile(const QString& path, bool withVideo, bool showProgress);
    int OpenMp3File(const QString& path, bool showProgress);
    // Any file that libavformat reads: its packets are kept as they are, each with its sample header.
    int OpenWithFFmpeg(const QString& path, bool withVideo, bool showProgress);
    bool CreateFromMp3Data(const QByteArray& bytes, int sampleRate, int channels, bool makeWaveform, double duration);
    bool CreateFromPcmData(const QByteArray& samples, int sampleRate, bool eightBit, int channels, double duration,
                           const QString& name, bool makeWaveform);

    struct Mp3Probe {
        int sampleRate = 0;
        int bitRate = 0;
        int channels = 0;
        int frameLength = 0;
        double durationMs = 0;
    };
    // True when the frames at the start of the file, or the first one found, give a rate, bit rate and length.
    static bool ProbeMp3File(const QString& path, Mp3Probe& probe);

    void Serialize(CArchive& ar) override;

    // Queries by tag index. An index past the list gives 0, or "unknown" for names.
    int GetChannels(int audioIndex) const;
    int GetBytesPerSample(int audioIndex) const;
    uint8_t GetSoundFormat(int audioIndex) const;
    int GetSampleRate(int audioIndex) const;
    int GetTagSampleCount(int audioIndex) const;
    int ReadMp3BitRate() const;
    int ReadMp3FrameLength() const;
    QSize GetVideoFrameSize(int videoIndex) const;
    int GetVideoBitDepth(int videoIndex) const;
    QSize GetFirstFrameSize() const;
    QString GetSoundFormatName(int audioIndex) const;
    QString GetVideoFormatName(int videoIndex) const;
    // The first frame, made on first use; null without video or when it cannot be decoded.
    QImage GetThumbnail();
    void UpdateThumbnail();

    // Decoding through reader cursors. Pixels: width * 4 bytes a row, top row first, blue, green, red, alpha.
    bool ReadVideoFrame(VideoReaderCursor& reader, double time, int& width, int& height, QByteArray* pixels,
                        bool& keyFramePassed) const;
    int ReadAudioBytes(AudioReaderCursor& reader, uint8_t* destination, int count, bool crossTags) const;
    int ReadMp3Frame(AudioReaderCursor& reader, QByteArray& destination) const;
    int ReadMp3Frames(AudioReaderCursor& reader, int count, QByteArray& destination) const;
    bool DecodeAudioChunk(AudioReaderCursor& reader, int framesWanted) const;
    // Interleaved 16-bit samples.
    int ResampleAudio(AudioReaderCursor& reader, int framesWanted, std::vector<int16_t>& destination, int rate,
                      int channels) const;
    int ReadAudioSamples(AudioReaderCursor& reader, int framesWanted, std::vector<int16_t>& destination, int rate,
                         int channels, bool& atEnd) const;
    void GenerateWaveform(bool quiet);
    void DrawWaveform(QPainter& painter, const QRect& rect, double startTime, double endTime,
                      const WaveformGains& gains, int channelsToDraw = 0) const;

    bool HasVideo() const { return !m_videoTags.empty(); }
    bool HasAudio() const { return !m_audioTags.empty(); }

    double m_audioDuration = 0;
    double m_videoDuration = 0;
    double m_frameRate = 0;
    std::vector<CFLVTag> m_videoTags;
    std::vector<CFLVTag> m_audioTags;
    // Every distinct QuickTime description, and the one of each tag at the tag's index.
    std::vector<std::shared_ptr<CSampleDescriptionObj>> m_sampleDescriptions;
    std::vector<std::shared_ptr<CSampleDescriptionObj>> m_videoTagDescriptions;
    std::vector<std::shared_ptr<CSampleDescriptionObj>> m_audioTagDescriptions;
    QByteArray m_aviVideoFormat; // picture header with its palette
    QByteArray m_aviAudioFormat; // sound format block
    uint32_t m_aviVideoHandler = 0;
    // Palette changes of AVI video: AVI change records for AVI frames, whole palettes of 32-bit entries
    // 0xAARRGGBB for imported packets; each applies from its video tag on.
    std::vector<QByteArray> m_aviPaletteChanges;
    std::vector<int> m_aviPaletteFrames;
    int m_sampleRate = 0;
    int m_mp3BitRate = 0;
    int m_mp3FrameLength = 0;
    std::vector<CMediaTypeObj> m_videoMediaTypes;
    std::vector<CMediaTypeObj> m_audioMediaTypes;
    int m_largestAudioPacket = 0;
    int m_largestVideoPacket = 0;
    // Set while a read runs on a worker thread; the cancel flag asks it to stop at the next packet.
    std::atomic<bool> m_busy = false;
    std::atomic<bool> m_cancel = false;
    bool m_showProgress = true;
    // Per 1/1024 s and channel, the high byte of the highest and of the lowest sample.
    QByteArray m_waveformMaxima;
    QByteArray m_waveformMinima;
    QImage m_thumbnail;

private:
    // The stored sound format of MP3 packets, with the size of the first one decoded.
    void AddMp3MediaType();

    QString m_path;
};

} // namespace zanvo
