/*
 * Imports a media file by demuxing it through the FFmpeg library and filling a media object's
 * packet and media type lists. The best video and audio streams are chosen first, and a media type
 * is built for them from what the demuxer tells. Then one loop reads the packets in the order they
 * come and hands those of the two streams to a CGetSample, which appends them to the object's
 * lists behind a sample header. Lengths, frame rate and largest packet sizes are set after the
 * loop, since they depend on what was delivered.
 */
#include "codecs/FlvFile.h"
#include "codecs/ffmpeg/FFmpegLibrary.h"
#include "codecs/media/GetSample.h"
#include "codecs/media/MediaObj.h"
#include "codecs/media/PacketDecoders.h"
#include "platform/Progress.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace zanvo {

namespace {

constexpr double kTimeUnits = 1e7; // of the sample headers
constexpr int kProgressStepPackets = 64;

CMediaTypeObj VideoType(const DemuxedStream& stream)
{
    BitmapInfoHeader header;
    header.biWidth = stream.width;
    header.biHeight = stream.height;
    header.biBitCount = uint16_t(stream.bitsPerCodedSample > 0 ? stream.bitsPerCodedSample : 24);
    header.biCompression = stream.riffTag;
    const int num = stream.rateNumerator;
    const int den = stream.rateDenominator;
    // The time of one frame in 100 ns units: 30000/1001 frames per second give 1e7 * 1001 / 30000
    // = 333667. A missing rate stands as 0 rather than dividing by zero.
    const int64_t timePerFrame = num > 0 && den > 0 ? std::llround(kTimeUnits * den / num) : 0;
    return CMediaTypeObj::Video(CodecSubtype(stream.codecName.c_str()), header, timePerFrame, stream.extradata);
}

CMediaTypeObj AudioType(const DemuxedStream& stream)
{
    WaveFormatFields wave;
    wave.formatTag = uint16_t(stream.riffTag);
    wave.channels = uint16_t(std::max(1, stream.channels));
    wave.samplesPerSecond = uint32_t(std::max(0, stream.sampleRate));
    // Bits to bytes: 128000 bits per second become 16000. A negative rate becomes 0, as the field
    // is unsigned.
    wave.averageBytesPerSecond = uint32_t(std::max<int64_t>(0, stream.bitRate / 8));
    wave.blockAlign = uint16_t(std::max(0, stream.blockAlign));
    wave.bitsPerSample = uint16_t(std::max(0, stream.bitsPerCodedSample));
    wave.extra = stream.extradata;
    CMediaTypeObj type = CMediaTypeObj::Audio(CodecSubtype(stream.codecName.c_str()), wave);
    type.fixedSizeSamples = stream.blockAlign > 0 ? 1 : 0;
    type.sampleSize = uint32_t(std::max(0, stream.blockAlign));
    return type;
}

// A stream whose packets the import keeps, and what it learnt of them.
struct KeptStream {
    // Empty when the stream is not imported; type and sink are then left unset.
    std::optional<DemuxedStream> stream;
    CMediaTypeObj type;
    CGetSample sink;
    double end = 0; // seconds after the file's start
};

} // namespace

// Returns 0 on success, else the id of the message to show. A cancelled import returns its own id
// and leaves the packets read so far in the lists.
int CMediaObj::OpenWithFFmpeg(const QString& path, bool withVideo, bool showProgress)
{
    Clear();
    m_largestAudioPacket = 0;
    m_largestVideoPacket = 0;
    const FFmpegLibrary* ffmpeg = FFmpeg();
    std::unique_ptr<MediaDemuxer> input = ffmpeg ? ffmpeg->OpenDemuxer(path) : nullptr;
    if (!input)
        return IDS_UNREADABLE_FILE.id;

    KeptStream video;
    KeptStream audio;
    if (withVideo)
        video.stream = input->BestVideo();
    audio.stream = input->BestAudio();
    if (!video.stream && !audio.stream)
        return IDS_UNREADABLE_FILE.id;

    if (video.stream) {
        video.type = VideoType(*video.stream);
        video.sink.Attach(m_videoTags, m_videoMediaTypes, true);
    }
    if (audio.stream) {
        audio.type = AudioType(*audio.stream);
        audio.sink.Attach(m_audioTags, m_audioMediaTypes, false);
        // The probe tag serves only to work out the flag bits of rate, size and channels; the
        // codec bits are or-ed in below.
        CFLVTag probe;
        probe.SetAudioFlags(audio.stream->sampleRate, std::min(2, audio.stream->channels),
                            audio.stream->bitsPerCodedSample == 8 ? 8 : 16, 0);
        audio.sink.SetAudioFlags(uint8_t(kSoundCodeDemuxed | probe.flags));
    }

    // Times count from the start of the file, so that the streams keep their places against each other.
    const double fileStart = input->Start().value_or(0);
    // EndProgress below runs on the same condition, so a progress already active elsewhere is
    // neither restarted nor ended here.
    const bool progressWanted = showProgress && m_showProgress && !IsProgressActive();
    if (progressWanted)
        BeginProgress(IDS_MEDIA_IMPORTING.id, true);
    const double fileSize = std::max<double>(1, double(QFileInfo(path).size()));

    int result = 0;
    DemuxedPacket packet;
    for (int count = 0; input->Read(packet); ++count) {
        // Packets of other streams are passed over, yet they count for the progress and cancel
        // checks below.
        KeptStream* kept = video.stream && packet.stream == video.stream->index   ? &video
                           : audio.stream && packet.stream == audio.stream->index ? &audio
                                                                                  : nullptr;
        if (kept && packet.size > 0) {
            const double base = kept->stream->timeBase;
            // With a time base of 1/90000 and a file start of 0.5 s, a value of 135000 is 1.5 -
            // 0.5 = 1 s.
            const auto seconds = [&](int64_t value) { return value * base - fileStart; };
            const std::optional<int64_t> decodeTime = packet.decoding ? packet.decoding : packet.presentation;
            MediaSampleHeader header;
            if (packet.key)
                header.sampleFlags |= MediaSampleHeader::kSyncPoint;
            if (packet.presentation) {
                const double start = seconds(*packet.presentation);
                header.sampleFlags |= MediaSampleHeader::kTimeValid;
                header.start = MediaTimeUnits(start);
                header.stop = header.start;
                if (packet.duration > 0) {
                    header.sampleFlags |= MediaSampleHeader::kStopValid;
                    header.stop = MediaTimeUnits(start + packet.duration * base);
                }
                // Packets come in decoding order, so a later one may stop earlier; the greatest
                // stop counts.
                kept->end = std::max(kept->end, double(header.stop) / kTimeUnits);
            }
            // A palette that comes with a packet applies from it on.
            if (kept == &video && packet.palette.size() >= 4) {
                // Must come before Deliver: the list's size is still the index that this packet is
                // about to get.
                m_aviPaletteChanges.emplace_back(packet.palette.data(), packet.palette.size());
                m_aviPaletteFrames.push_back(int(m_videoTags.size()));
            }
            // Packets stay in decoding order, which the times follow.
            const double time = decodeTime ? std::max(0.0, seconds(*decodeTime)) : 0;
            // A packet with neither time is delivered at 0, and Deliver raises that to the time of
            // the packet before it. Times before the file's start are raised to 0 here, but
            // header.start stays negative, which DecodeAudioChunk needs to trim the sound.
            kept->sink.Deliver(time, header, packet.data, packet.size, kept->type);
        }
        if (m_cancel) {
            result = IDS_MEDIA_CANCELLED.id;
            break;
        }
        if (progressWanted && count % kProgressStepPackets == 0) {
            const double position = double(input->Position());
            if (!StepProgress(QString(), std::min(1.0, position / fileSize))) {
                result = IDS_MEDIA_CANCELLED.id;
                break;
            }
        }
    }
    if (progressWanted)
        EndProgress();

    // A stream's own length where its packets did not tell one.
    const auto streamLength = [&](const KeptStream& kept) {
        if (kept.end > 0)
            return kept.end;
        if (kept.stream->duration)
            return *kept.stream->duration * kept.stream->timeBase;
        return input->Duration().value_or(0.0);
    };
    if (video.stream && !m_videoTags.empty()) {
        m_videoDuration = streamLength(video);
        if (m_videoDuration < 1e-10)
            m_videoDuration = 0.001;
        // The list has a front, as Deliver adds a type before the first packet.
        m_frameRate = m_videoMediaTypes.front().GetFrameRate();
        m_largestVideoPacket = video.sink.LargestSample();
    } else {
        m_videoMediaTypes.clear();
    }
    if (audio.stream && !m_audioTags.empty()) {
        m_audioDuration = streamLength(audio);
        m_sampleRate = audio.stream->sampleRate;
        m_largestAudioPacket = audio.sink.LargestSample();
    } else {
        m_audioMediaTypes.clear();
    }
    if (result == 0 && m_videoTags.empty() && m_audioTags.empty())
        result = IDS_UNREADABLE_FILE.id;
    if (result == 0) {
        m_mp3BitRate = ReadMp3BitRate();
        m_mp3FrameLength = ReadMp3FrameLength();
    }
    return result;
}

} // namespace zanvo
