/*
 * Reads a media file through libavformat and hands out its best streams and its packets. OpenInput
 * opens the file and probes the streams, and the Demuxer then owns the result. Describe turns a
 * stream into the program's own structure, with absent times as empty optionals. Read keeps a
 * single packet whose memory the caller sees directly, so each call ends the life of the data from
 * the one before.
 */
#include "codecs/ffmpeg/module/FFmpegModule.h"

#include <QFileInfo>

#include <algorithm>

namespace zanvo::ffmpeg {
namespace {

struct InputCloser {
    // The library wants the address of the pointer, to set it to null; here that is only the
    // parameter's copy.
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
    // On failure this call frees the context itself, so the owning pointer is made only after
    // success. The options are freed either way, as entries that were not used are left in them.
    const int status = avformat_open_input(&context, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (status < 0)
        return nullptr;
    Input input(context);
    // Reads ahead to learn what the headers leave out, such as a frame rate. The packets read here
    // are kept by the library and still come out of Read.
    if (avformat_find_stream_info(context, nullptr) < 0)
        return nullptr;
    return input;
}

// Turns libavformat's marker for a missing time into an empty optional, so that it never enters a
// calculation as a huge negative number.
std::optional<int64_t> Known(int64_t value)
{
    return value != AV_NOPTS_VALUE ? std::optional(value) : std::nullopt;
}

DemuxedStream Describe(const AVStream& stream, bool video)
{
    const AVCodecParameters& parameters = *stream.codecpar;
    DemuxedStream described;
    described.index = stream.index;
    described.codecName = avcodec_get_name(parameters.codec_id);
    // The list of tables must end with null. A codec without an AVI tag gives 0, and then the
    // file's own tag is used.
    const AVCodecTag* const tables[] = {TableOf(video ? CodecTable::kRiffVideo : CodecTable::kRiffAudio), nullptr};
    const unsigned tag = av_codec_get_tag(tables, parameters.codec_id);
    described.riffTag = tag ? tag : parameters.codec_tag;
    if (parameters.extradata && parameters.extradata_size > 0)
        described.extradata =
            QByteArray(reinterpret_cast<const char*>(parameters.extradata), parameters.extradata_size);
    described.timeBase = av_q2d(stream.time_base);
    described.duration = Known(stream.duration);
    described.width = parameters.width;
    described.height = parameters.height;
    described.bitsPerCodedSample = parameters.bits_per_coded_sample;
    const AVRational rate =
        stream.avg_frame_rate.num > 0 && stream.avg_frame_rate.den > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    described.rateNumerator = rate.num;
    described.rateDenominator = rate.den;
    described.channels = parameters.ch_layout.nb_channels;
    described.sampleRate = parameters.sample_rate;
    described.bitRate = parameters.bit_rate;
    described.blockAlign = parameters.block_align;
    return described;
}

bool Decodable(const AVStream* stream)
{
    return stream && avcodec_find_decoder(stream->codecpar->codec_id) && stream->codecpar->codec_id != AV_CODEC_ID_NONE;
}

// Owns the open file and the one packet that Read fills.
class Demuxer final : public MediaDemuxer {
public:
    explicit Demuxer(Input input) : m_input(std::move(input)) {}
    ~Demuxer() override { av_packet_free(&m_packet); }

    std::optional<DemuxedStream> BestVideo() const override
    {
        const AVStream* stream = Best(AVMEDIA_TYPE_VIDEO);
        // A cover picture of a sound file is no video.
        if (!stream || stream->codecpar->width <= 0 || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return std::nullopt;
        return Describe(*stream, true);
    }

    std::optional<DemuxedStream> BestAudio() const override
    {
        const AVStream* stream = Best(AVMEDIA_TYPE_AUDIO);
        if (!stream || stream->codecpar->sample_rate <= 0)
            return std::nullopt;
        return Describe(*stream, false);
    }

    std::optional<double> Start() const override
    {
        // The file's times count in microseconds: 2500000 becomes 2.5 seconds.
        return m_input->start_time != AV_NOPTS_VALUE ? std::optional(double(m_input->start_time) / AV_TIME_BASE)
                                                     : std::nullopt;
    }

    std::optional<double> Duration() const override
    {
        return m_input->duration != AV_NOPTS_VALUE ? std::optional(double(m_input->duration) / AV_TIME_BASE)
                                                   : std::nullopt;
    }

    bool Read(DemuxedPacket& packet) override
    {
        // The previous packet is released only now, which keeps its data and palette valid up to
        // this call. The packet itself is allocated once, at the first read.
        if (m_packet)
            av_packet_unref(m_packet);
        else if (!(m_packet = av_packet_alloc()))
            return false;
        if (av_read_frame(m_input.get(), m_packet) < 0)
            return false;
        packet.stream = m_packet->stream_index;
        packet.data = m_packet->data;
        packet.size = m_packet->size;
        packet.key = m_packet->flags & AV_PKT_FLAG_KEY;
        // These times are in the time base of the packet's own stream, unlike Start and Duration.
        packet.presentation = Known(m_packet->pts);
        packet.decoding = Known(m_packet->dts);
        packet.duration = m_packet->duration;
        size_t paletteSize = 0;
        const uint8_t* palette = av_packet_get_side_data(m_packet, AV_PKT_DATA_PALETTE, &paletteSize);
        // A view into the packet, cut to 1024 bytes, which is 256 entries of 4.
        packet.palette = palette ? QByteArrayView(palette, qsizetype(std::min<size_t>(paletteSize, AVPALETTE_SIZE)))
                                 : QByteArrayView();
        return true;
    }

    // Can lie beyond the last packet handed out, as the library reads ahead. An error code is
    // negative and becomes 0.
    int64_t Position() const override { return std::max<int64_t>(0, avio_tell(m_input->pb)); }

private:
    // The search is given no decoder to fill in, so it does not check for one; Decodable does that
    // afterwards. A file without a stream of this type gives a negative index and so null.
    const AVStream* Best(AVMediaType type) const
    {
        const int index = av_find_best_stream(m_input.get(), type, -1, -1, nullptr, 0);
        const AVStream* stream = index >= 0 ? m_input->streams[index] : nullptr;
        return Decodable(stream) ? stream : nullptr;
    }

    Input m_input;
    AVPacket* m_packet = nullptr;
};

} // namespace

std::unique_ptr<MediaDemuxer> OpenDemuxer(const QString& path)
{
    Input input = OpenInput(path);
    return input ? std::make_unique<Demuxer>(std::move(input)) : nullptr;
}

} // namespace zanvo::ffmpeg
