#include "codecs/FlvFile.h"
#include "codecs/media/GetSample.h"
#include "codecs/media/MediaObj.h"
#include "codecs/media/PacketDecoders.h"
#include "platform/Progress.h"

#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>

namespace zanvo {

namespace {

constexpr double kTimeUnits = 1e7; // of the sample headers
constexpr int kProgressStepPackets = 64;

struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;

Input OpenInput(const QString& path)
{
    AVFormatContext* context = nullptr;
    AVDictionary* options = nullptr;
    // Only the file itself is read: a name that looks like a protocol and a playlist that points elsewhere stay
    // closed.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const QByteArray url = "file:" + QFileInfo(path).absoluteFilePath().toUtf8();
    const int status = avformat_open_input(&context, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (status < 0)
        return nullptr;
    Input input(context);
    if (avformat_find_stream_info(context, nullptr) < 0)
        return nullptr;
    return input;
}

uint32_t RiffTag(const AVCodecParameters& parameters, bool video)
{
    const AVCodecTag* const tables[] = {video ? avformat_get_riff_video_tags() : avformat_get_riff_audio_tags(),
                                        nullptr};
    const unsigned tag = av_codec_get_tag(tables, parameters.codec_id);
    return tag ? tag : parameters.codec_tag;
}

QByteArray Extradata(const AVCodecParameters& parameters)
{
    if (!parameters.extradata || parameters.extradata_size <= 0)
        return {};
    return QByteArray(reinterpret_cast<const char*>(parameters.extradata), parameters.extradata_size);
}

CMediaTypeObj VideoType(const AVStream& stream)
{
    const AVCodecParameters& parameters = *stream.codecpar;
    BitmapInfoHeader header;
    header.biWidth = parameters.width;
    header.biHeight = parameters.height;
    header.biBitCount = uint16_t(parameters.bits_per_coded_sample > 0 ? parameters.bits_per_coded_sample : 24);
    header.biCompression = RiffTag(parameters, true);
    AVRational rate =
        stream.avg_frame_rate.num > 0 && stream.avg_frame_rate.den > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    const int64_t timePerFrame = rate.num > 0 && rate.den > 0 ? std::llround(kTimeUnits * rate.den / rate.num) : 0;
    return CMediaTypeObj::Video(CodecSubtype(avcodec_get_name(parameters.codec_id)), header, timePerFrame,
                                Extradata(parameters));
}

CMediaTypeObj AudioType(const AVStream& stream)
{
    const AVCodecParameters& parameters = *stream.codecpar;
    WaveFormatFields wave;
    wave.formatTag = uint16_t(RiffTag(parameters, false));
    wave.channels = uint16_t(std::max(1, parameters.ch_layout.nb_channels));
    wave.samplesPerSecond = uint32_t(std::max(0, parameters.sample_rate));
    wave.averageBytesPerSecond = uint32_t(std::max<int64_t>(0, parameters.bit_rate / 8));
    wave.blockAlign = uint16_t(std::max(0, parameters.block_align));
    wave.bitsPerSample = uint16_t(std::max(0, parameters.bits_per_coded_sample));
    wave.extra = Extradata(parameters);
    CMediaTypeObj type = CMediaTypeObj::Audio(CodecSubtype(avcodec_get_name(parameters.codec_id)), wave);
    type.fixedSizeSamples = parameters.block_align > 0 ? 1 : 0;
    type.sampleSize = uint32_t(std::max(0, parameters.block_align));
    return type;
}

// A stream whose packets the import keeps, and what it learnt of them.
struct KeptStream {
    const AVStream* stream = nullptr;
    CMediaTypeObj type;
    CGetSample sink;
    double end = 0; // seconds after the file's start
};

bool Decodable(const AVStream* stream)
{
    return stream && avcodec_find_decoder(stream->codecpar->codec_id) && stream->codecpar->codec_id != AV_CODEC_ID_NONE;
}

} // namespace

int CMediaObj::OpenWithFFmpeg(const QString& path, bool withVideo, bool showProgress)
{
    Clear();
    m_largestAudioPacket = 0;
    m_largestVideoPacket = 0;
    Input input = OpenInput(path);
    if (!input)
        return IDS_FLV_NOT_SUPPORTED.id;
    AVFormatContext* context = input.get();

    KeptStream video;
    KeptStream audio;
    if (withVideo) {
        const int index = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        // A cover picture of a sound file is no video.
        if (index >= 0 && Decodable(context->streams[index]) && context->streams[index]->codecpar->width > 0 &&
            !(context->streams[index]->disposition & AV_DISPOSITION_ATTACHED_PIC))
            video.stream = context->streams[index];
    }
    const int audioIndex = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audioIndex >= 0 && Decodable(context->streams[audioIndex]) &&
        context->streams[audioIndex]->codecpar->sample_rate > 0)
        audio.stream = context->streams[audioIndex];
    if (!video.stream && !audio.stream)
        return IDS_FLV_NOT_SUPPORTED.id;

    if (video.stream) {
        video.type = VideoType(*video.stream);
        video.sink.Attach(m_videoTags, m_videoMediaTypes, true);
    }
    if (audio.stream) {
        audio.type = AudioType(*audio.stream);
        audio.sink.Attach(m_audioTags, m_audioMediaTypes, false);
        const AVCodecParameters& parameters = *audio.stream->codecpar;
        CFLVTag probe;
        probe.SetAudioFlags(parameters.sample_rate, std::min(2, parameters.ch_layout.nb_channels),
                            parameters.bits_per_coded_sample == 8 ? 8 : 16, 0);
        audio.sink.SetAudioFlags(uint8_t(kSoundCodeDemuxed | probe.flags));
    }

    // Times count from the start of the file, so that the streams keep their places against each other.
    const double fileStart = context->start_time != AV_NOPTS_VALUE ? double(context->start_time) / AV_TIME_BASE : 0;
    const bool progressWanted = showProgress && m_showProgress && !IsProgressActive();
    if (progressWanted)
        BeginProgress(IDS_MEDIA_IMPORTING.id, true);
    const double fileSize = std::max<double>(1, double(QFileInfo(path).size()));

    int result = 0;
    AVPacket* packet = av_packet_alloc();
    for (int count = 0; packet && av_read_frame(context, packet) >= 0; ++count) {
        KeptStream* kept = video.stream && packet->stream_index == video.stream->index   ? &video
                           : audio.stream && packet->stream_index == audio.stream->index ? &audio
                                                                                         : nullptr;
        if (kept && packet->size > 0) {
            const AVRational base = kept->stream->time_base;
            const auto seconds = [&](int64_t value) { return value * av_q2d(base) - fileStart; };
            const int64_t decodeTime = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
            MediaSampleHeader header;
            if (packet->flags & AV_PKT_FLAG_KEY)
                header.sampleFlags |= MediaSampleHeader::kSyncPoint;
            if (packet->pts != AV_NOPTS_VALUE) {
                const double start = seconds(packet->pts);
                header.sampleFlags |= MediaSampleHeader::kTimeValid;
                header.start = MediaTimeUnits(start);
                header.stop = header.start;
                if (packet->duration > 0) {
                    header.sampleFlags |= MediaSampleHeader::kStopValid;
                    header.stop = MediaTimeUnits(start + packet->duration * av_q2d(base));
                }
                kept->end = std::max(kept->end, double(header.stop) / kTimeUnits);
            }
            // A palette that comes with a packet applies from it on.
            size_t paletteSize = 0;
            const uint8_t* palette =
                kept == &video ? av_packet_get_side_data(packet, AV_PKT_DATA_PALETTE, &paletteSize) : nullptr;
            if (palette && paletteSize >= 4) {
                m_aviPaletteChanges.emplace_back(reinterpret_cast<const char*>(palette),
                                                 qsizetype(std::min<size_t>(paletteSize, AVPALETTE_SIZE)));
                m_aviPaletteFrames.push_back(int(m_videoTags.size()));
            }
            // Packets stay in decoding order, which the times follow.
            const double time = decodeTime != AV_NOPTS_VALUE ? std::max(0.0, seconds(decodeTime)) : 0;
            kept->sink.Deliver(time, header, packet->data, packet->size, kept->type);
        }
        av_packet_unref(packet);
        if (m_cancel) {
            result = IDS_MEDIA_CANCELLED.id;
            break;
        }
        if (progressWanted && count % kProgressStepPackets == 0) {
            const double position = double(std::max<int64_t>(0, avio_tell(context->pb)));
            if (!StepProgress(QString(), std::min(1.0, position / fileSize))) {
                result = IDS_MEDIA_CANCELLED.id;
                break;
            }
        }
    }
    av_packet_free(&packet);
    if (progressWanted)
        EndProgress();

    // A stream's own length where its packets did not tell one.
    const auto streamLength = [&](const KeptStream& kept) {
        if (kept.end > 0)
            return kept.end;
        if (kept.stream->duration != AV_NOPTS_VALUE)
            return kept.stream->duration * av_q2d(kept.stream->time_base);
        return context->duration != AV_NOPTS_VALUE ? double(context->duration) / AV_TIME_BASE : 0.0;
    };
    if (video.stream && !m_videoTags.empty()) {
        m_videoDuration = streamLength(video);
        if (m_videoDuration < 1e-10)
            m_videoDuration = 0.001;
        m_frameRate = m_videoMediaTypes.front().GetFrameRate();
        m_largestVideoPacket = video.sink.LargestSample();
    } else {
        m_videoMediaTypes.clear();
    }
    if (audio.stream && !m_audioTags.empty()) {
        m_audioDuration = streamLength(audio);
        m_sampleRate = audio.stream->codecpar->sample_rate;
        m_largestAudioPacket = audio.sink.LargestSample();
    } else {
        m_audioMediaTypes.clear();
    }
    if (result == 0 && m_videoTags.empty() && m_audioTags.empty())
        result = IDS_FLV_NOT_SUPPORTED.id;
    if (result == 0) {
        m_mp3BitRate = ReadMp3BitRate();
        m_mp3FrameLength = ReadMp3FrameLength();
    }
    return result;
}

} // namespace zanvo
