#include "codecs/media/PacketDecoders.h"

#include "codecs/media/MediaType.h"
#include "codecs/media/SampleDescription.h"

#include <QtEndian>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <string>

namespace zanvo {

namespace {

constexpr uint32_t kCodecNameMarker = MediaGuid::Code('Z', 'v', 'C', 'n');
constexpr int kNameBytes = 12;
constexpr int kPaletteEntries = 256;
// Larger pictures are refused rather than allocated.
constexpr int kMaxSide = 16384;

std::string CodecNameOf(const MediaGuid& guid)
{
    char name[kNameBytes + 1] = {};
    name[0] = char(guid.data2 & 0xFF);
    name[1] = char(guid.data2 >> 8);
    name[2] = char(guid.data3 & 0xFF);
    name[3] = char(guid.data3 >> 8);
    std::memcpy(name + 4, guid.data4.data(), 8);
    return name;
}

AVCodecID CodecFromName(const std::string& name)
{
    if (name.empty())
        return AV_CODEC_ID_NONE;
    if (const AVCodecDescriptor* descriptor = avcodec_descriptor_get_by_name(name.c_str()))
        return descriptor->id;
    if (name.size() < size_t(kNameBytes))
        return AV_CODEC_ID_NONE;
    for (const AVCodecDescriptor* descriptor = avcodec_descriptor_next(nullptr); descriptor;
         descriptor = avcodec_descriptor_next(descriptor)) {
        if (std::strncmp(descriptor->name, name.c_str(), kNameBytes) == 0)
            return descriptor->id;
    }
    return AV_CODEC_ID_NONE;
}

AVCodecID CodecFromTag(const AVCodecTag* table, uint32_t tag)
{
    const AVCodecTag* const tables[] = {table, nullptr};
    return av_codec_get_id(tables, tag);
}

AVCodecID CodecFromSubtype(const MediaGuid& subtype, bool video)
{
    if (subtype.data1 == kCodecNameMarker)
        return CodecFromName(CodecNameOf(subtype));
    if (!subtype.IsFourCC())
        return AV_CODEC_ID_NONE;
    if (!video)
        return CodecFromTag(avformat_get_riff_audio_tags(), subtype.data1);
    const AVCodecID id = CodecFromTag(avformat_get_riff_video_tags(), subtype.data1);
    return id != AV_CODEC_ID_NONE ? id : CodecFromTag(avformat_get_mov_video_tags(), subtype.data1);
}

// What a decoder needs to know of its stream besides the packets.
struct StreamSetup {
    AVCodecID codec = AV_CODEC_ID_NONE;
    uint32_t tag = 0;
    int width = 0;
    int height = 0;
    int bitsPerCodedSample = 0;
    int channels = 0;
    int rate = 0;
    int blockAlign = 0;
    int64_t bitRate = 0;
    QByteArray extradata;
};

AVCodecContext* OpenContext(const StreamSetup& setup)
{
    const AVCodec* codec = avcodec_find_decoder(setup.codec);
    if (!codec || setup.width < 0 || setup.height < 0 || setup.width > kMaxSide || setup.height > kMaxSide)
        return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return nullptr;
    context->codec_tag = setup.tag;
    context->width = setup.width;
    context->height = setup.height;
    context->bits_per_coded_sample = setup.bitsPerCodedSample;
    context->sample_rate = setup.rate;
    context->block_align = setup.blockAlign;
    context->bit_rate = setup.bitRate;
    if (setup.channels > 0)
        av_channel_layout_default(&context->ch_layout, setup.channels);
    context->pkt_timebase = AVRational{1, 10'000'000};
    context->thread_count = 1;
    if (!setup.extradata.isEmpty()) {
        const auto size = size_t(setup.extradata.size());
        context->extradata = static_cast<uint8_t*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
        if (context->extradata) {
            std::memcpy(context->extradata, setup.extradata.constData(), size);
            context->extradata_size = int(size);
        }
    }
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

AVPacket* MakePacket(const uint8_t* data, int size)
{
    AVPacket* packet = av_packet_alloc();
    if (packet && (size < 0 || av_new_packet(packet, size) < 0))
        av_packet_free(&packet);
    if (packet && size > 0)
        std::memcpy(packet->data, data, size_t(size));
    return packet;
}

} // namespace

MediaGuid CodecSubtype(const char* codecName)
{
    char name[kNameBytes] = {};
    std::strncpy(name, codecName, kNameBytes);
    MediaGuid guid;
    guid.data1 = kCodecNameMarker;
    guid.data2 = uint16_t(uint8_t(name[0]) | uint8_t(name[1]) << 8);
    guid.data3 = uint16_t(uint8_t(name[2]) | uint8_t(name[3]) << 8);
    std::memcpy(guid.data4.data(), name + 4, 8);
    return guid;
}

struct PacketVideoDecoder::State {
    ~State()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        avcodec_free_context(&context);
    }

    AVCodecContext* context = nullptr;
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    // Palettes as 32-bit entries 0xAARRGGBB: the stream's own, the one in force, and whether it has gone out.
    std::vector<uint32_t> initialPalette;
    std::vector<uint32_t> palette;
    bool paletteSent = true;
};

PacketVideoDecoder::PacketVideoDecoder(std::unique_ptr<State> state) : m_state(std::move(state)) {}
PacketVideoDecoder::~PacketVideoDecoder() = default;

namespace {

std::unique_ptr<PacketVideoDecoder::State> OpenVideo(const StreamSetup& setup, QByteArray palette = {})
{
    auto state = std::make_unique<PacketVideoDecoder::State>();
    state->context = OpenContext(setup);
    if (!state->context || !state->frame)
        return nullptr;
    // A bitmap palette holds blue, green, red and an unused byte per entry.
    for (qsizetype at = 0; at + 3 < palette.size() && at < kPaletteEntries * 4; at += 4) {
        const auto* entry = reinterpret_cast<const uint8_t*>(palette.constData()) + at;
        state->initialPalette.push_back(0xFF000000u | uint32_t(entry[2]) << 16 | uint32_t(entry[1]) << 8 | entry[0]);
    }
    state->palette = state->initialPalette;
    state->paletteSent = state->palette.empty();
    return state;
}

} // namespace

std::unique_ptr<PacketVideoDecoder> PacketVideoDecoder::ForMediaType(const CMediaTypeObj& type)
{
    const auto header = type.BitmapHeader();
    if (!header)
        return nullptr;
    StreamSetup setup;
    setup.codec = CodecFromSubtype(type.subtype, true);
    setup.tag = header->biCompression;
    setup.width = header->biWidth;
    setup.height = std::abs(header->biHeight);
    setup.bitsPerCodedSample = header->biBitCount;
    const int headerEnd =
        (type.formatType == kFormatVideoInfo2 || type.formatType == kFormatMpeg2Video ? kVideoInfo2BitmapOffset
                                                                                      : kVideoInfoBitmapOffset) +
        kBitmapHeaderSize;
    setup.extradata = type.format.mid(headerEnd);
    auto state = OpenVideo(setup);
    return state ? std::unique_ptr<PacketVideoDecoder>(new PacketVideoDecoder(std::move(state))) : nullptr;
}

std::unique_ptr<PacketVideoDecoder> PacketVideoDecoder::ForAviFormat(const QByteArray& bitmapInfo, uint32_t handler)
{
    if (bitmapInfo.size() < kBitmapHeaderSize)
        return nullptr;
    const char* bytes = bitmapInfo.constData();
    StreamSetup setup;
    setup.width = qFromLittleEndian<int32_t>(bytes + 4);
    setup.height = std::abs(qFromLittleEndian<int32_t>(bytes + 8));
    setup.bitsPerCodedSample = qFromLittleEndian<uint16_t>(bytes + 14);
    setup.tag = qFromLittleEndian<uint32_t>(bytes + 16);
    const uint32_t headerSize =
        std::clamp<uint32_t>(qFromLittleEndian<uint32_t>(bytes), kBitmapHeaderSize, uint32_t(bitmapInfo.size()));
    QByteArray palette;
    if (setup.tag == 0) {
        // Rows of an uncompressed bitmap are stored bottom first.
        setup.codec = AV_CODEC_ID_RAWVIDEO;
        setup.extradata = QByteArray("BottomUp", 9);
        if (setup.bitsPerCodedSample <= 8)
            palette = bitmapInfo.mid(headerSize, kPaletteEntries * 4);
    } else {
        setup.codec = CodecFromTag(avformat_get_riff_video_tags(), setup.tag);
        if (setup.codec == AV_CODEC_ID_NONE)
            setup.codec = CodecFromTag(avformat_get_riff_video_tags(), handler);
        setup.extradata = bitmapInfo.mid(headerSize);
    }
    auto state = OpenVideo(setup, palette);
    return state ? std::unique_ptr<PacketVideoDecoder>(new PacketVideoDecoder(std::move(state))) : nullptr;
}

std::unique_ptr<PacketVideoDecoder> PacketVideoDecoder::ForQuickTime(const CSampleDescriptionObj& description)
{
    StreamSetup setup;
    setup.tag = qbswap(description.DataFormat());
    setup.codec = CodecFromTag(avformat_get_mov_video_tags(), setup.tag);
    setup.width = description.ImageWidth();
    setup.height = description.ImageHeight();
    setup.bitsPerCodedSample = description.ImageDepth();
    auto state = OpenVideo(setup);
    return state ? std::unique_ptr<PacketVideoDecoder>(new PacketVideoDecoder(std::move(state))) : nullptr;
}

bool PacketVideoDecoder::Send(const uint8_t* data, int size, std::optional<int64_t> start,
                              std::optional<int64_t> decodeTime, bool keyFrame)
{
    AVPacket* packet = MakePacket(data, size);
    if (!packet)
        return false;
    packet->pts = start.value_or(AV_NOPTS_VALUE);
    packet->dts = decodeTime.value_or(AV_NOPTS_VALUE);
    if (keyFrame)
        packet->flags |= AV_PKT_FLAG_KEY;
    if (!m_state->paletteSent) {
        if (uint8_t* side = av_packet_new_side_data(packet, AV_PKT_DATA_PALETTE, AVPALETTE_SIZE)) {
            std::memset(side, 0, AVPALETTE_SIZE);
            std::memcpy(side, m_state->palette.data(),
                        std::min<size_t>(m_state->palette.size(), kPaletteEntries) * sizeof(uint32_t));
            m_state->paletteSent = true;
        }
    }
    const int status = avcodec_send_packet(m_state->context, packet);
    av_packet_free(&packet);
    // Damaged data only loses its picture; the decoder goes on with the next packet.
    return status >= 0 || status == AVERROR_INVALIDDATA || status == AVERROR(EAGAIN);
}

void PacketVideoDecoder::SendEnd()
{
    avcodec_send_packet(m_state->context, nullptr);
}

bool PacketVideoDecoder::Receive(DecodedPicture& picture)
{
    AVFrame* frame = m_state->frame;
    if (avcodec_receive_frame(m_state->context, frame) < 0)
        return false;
    const int width = frame->width;
    const int height = frame->height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        av_frame_unref(frame);
        return false;
    }
    m_state->scaler = sws_getCachedContext(m_state->scaler, width, height, AVPixelFormat(frame->format), width, height,
                                           AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_state->scaler) {
        av_frame_unref(frame);
        return false;
    }
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(qsizetype(width) * height * 4);
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(picture.pixels.data()), nullptr, nullptr, nullptr};
    int strides[4] = {width * 4, 0, 0, 0};
    sws_scale(m_state->scaler, frame->data, frame->linesize, 0, height, planes, strides);
    picture.hasStart = frame->best_effort_timestamp != AV_NOPTS_VALUE;
    picture.start = picture.hasStart ? frame->best_effort_timestamp : 0;
    picture.key = frame->key_frame != 0;
    av_frame_unref(frame);
    return true;
}

void PacketVideoDecoder::Flush()
{
    avcodec_flush_buffers(m_state->context);
    m_state->palette = m_state->initialPalette;
    m_state->paletteSent = m_state->palette.empty();
}

void PacketVideoDecoder::SetPalette(const uint32_t* entries, int first, int count)
{
    if (!entries || first < 0 || count <= 0 || first >= kPaletteEntries)
        return;
    count = std::min(count, kPaletteEntries - first);
    if (m_state->palette.size() < size_t(first + count))
        m_state->palette.resize(size_t(first + count), 0xFF000000u);
    std::copy_n(entries, count, m_state->palette.begin() + first);
    m_state->paletteSent = false;
}

struct PacketAudioDecoder::State {
    ~State()
    {
        swr_free(&resampler);
        av_frame_free(&frame);
        avcodec_free_context(&context);
        av_channel_layout_uninit(&resamplerInput);
    }

    AVCodecContext* context = nullptr;
    AVFrame* frame = av_frame_alloc();
    SwrContext* resampler = nullptr;
    AVChannelLayout resamplerInput{};
    int resamplerFormat = -1;
    int resamplerRate = 0;
    int channels = 1;
    int rate = 0;
};

PacketAudioDecoder::PacketAudioDecoder(std::unique_ptr<State> state) : m_state(std::move(state)) {}
PacketAudioDecoder::~PacketAudioDecoder() = default;

namespace {

std::unique_ptr<PacketAudioDecoder::State> OpenAudio(const StreamSetup& setup)
{
    auto state = std::make_unique<PacketAudioDecoder::State>();
    state->context = OpenContext(setup);
    if (!state->context || !state->frame)
        return nullptr;
    const int channels =
        state->context->ch_layout.nb_channels > 0 ? state->context->ch_layout.nb_channels : setup.channels;
    state->channels = channels >= 2 ? 2 : 1;
    state->rate = setup.rate > 0 ? setup.rate : state->context->sample_rate;
    if (state->rate <= 0)
        return nullptr;
    return state;
}

} // namespace

std::unique_ptr<PacketAudioDecoder> PacketAudioDecoder::ForMediaType(const CMediaTypeObj& type)
{
    const auto wave = type.WaveFormat();
    if (!wave)
        return nullptr;
    StreamSetup setup;
    setup.codec = CodecFromSubtype(type.subtype, false);
    if (setup.codec == AV_CODEC_ID_NONE)
        setup.codec = CodecFromTag(avformat_get_riff_audio_tags(), wave->formatTag);
    setup.tag = wave->formatTag;
    setup.channels = wave->channels;
    setup.rate = int(wave->samplesPerSecond);
    setup.blockAlign = wave->blockAlign;
    setup.bitsPerCodedSample = wave->bitsPerSample;
    setup.bitRate = int64_t(wave->averageBytesPerSecond) * 8;
    setup.extradata = wave->extra;
    auto state = OpenAudio(setup);
    return state ? std::unique_ptr<PacketAudioDecoder>(new PacketAudioDecoder(std::move(state))) : nullptr;
}

std::unique_ptr<PacketAudioDecoder> PacketAudioDecoder::ForAviFormat(const QByteArray& waveFormat)
{
    CMediaTypeObj type;
    type.majorType = kMediaTypeAudio;
    type.formatType = kFormatWaveFormatEx;
    type.format = waveFormat;
    const auto wave = type.WaveFormat();
    if (!wave)
        return nullptr;
    type.subtype = MediaGuid::FourCC(wave->formatTag);
    return ForMediaType(type);
}

std::unique_ptr<PacketAudioDecoder> PacketAudioDecoder::ForQuickTime(const CSampleDescriptionObj& description)
{
    StreamSetup setup;
    setup.tag = qbswap(description.DataFormat());
    setup.codec = CodecFromTag(avformat_get_mov_audio_tags(), setup.tag);
    // Uncompressed QuickTime sound names its sample size only in the description.
    const int bits = description.SoundSampleSize();
    if (setup.tag == MediaGuid::Code('t', 'w', 'o', 's') || setup.tag == 0 ||
        setup.tag == MediaGuid::Code('r', 'a', 'w', ' '))
        setup.codec = bits == 8
                          ? (setup.tag == MediaGuid::Code('t', 'w', 'o', 's') ? AV_CODEC_ID_PCM_S8 : AV_CODEC_ID_PCM_U8)
                          : AV_CODEC_ID_PCM_S16BE;
    else if (setup.tag == MediaGuid::Code('s', 'o', 'w', 't'))
        setup.codec = bits == 8 ? AV_CODEC_ID_PCM_S8 : AV_CODEC_ID_PCM_S16LE;
    setup.channels = description.SoundChannels();
    setup.rate = description.SoundSampleRate();
    setup.bitsPerCodedSample = bits;
    auto state = OpenAudio(setup);
    return state ? std::unique_ptr<PacketAudioDecoder>(new PacketAudioDecoder(std::move(state))) : nullptr;
}

bool PacketAudioDecoder::Decode(const uint8_t* data, int size, std::vector<int16_t>& samples)
{
    State& state = *m_state;
    AVPacket* packet = MakePacket(data, size);
    if (!packet)
        return false;
    const int status = avcodec_send_packet(state.context, packet);
    av_packet_free(&packet);
    if (status < 0 && status != AVERROR_INVALIDDATA)
        return false;
    AVFrame* frame = state.frame;
    while (avcodec_receive_frame(state.context, frame) >= 0) {
        AVChannelLayout input{};
        if (frame->ch_layout.nb_channels > 0)
            av_channel_layout_copy(&input, &frame->ch_layout);
        else
            av_channel_layout_default(&input, std::max(1, state.context->ch_layout.nb_channels));
        if (!state.resampler || av_channel_layout_compare(&input, &state.resamplerInput) != 0 ||
            frame->format != state.resamplerFormat || frame->sample_rate != state.resamplerRate) {
            swr_free(&state.resampler);
            AVChannelLayout output{};
            av_channel_layout_default(&output, state.channels);
            const int inputRate = frame->sample_rate > 0 ? frame->sample_rate : state.rate;
            if (swr_alloc_set_opts2(&state.resampler, &output, AV_SAMPLE_FMT_S16, state.rate, &input,
                                    AVSampleFormat(frame->format), inputRate, 0, nullptr) < 0 ||
                swr_init(state.resampler) < 0) {
                swr_free(&state.resampler);
                av_channel_layout_uninit(&input);
                av_frame_unref(frame);
                return false;
            }
            av_channel_layout_uninit(&state.resamplerInput);
            av_channel_layout_copy(&state.resamplerInput, &input);
            state.resamplerFormat = frame->format;
            state.resamplerRate = frame->sample_rate;
        }
        av_channel_layout_uninit(&input);
        const int capacity = swr_get_out_samples(state.resampler, frame->nb_samples);
        if (capacity > 0) {
            const size_t before = samples.size();
            samples.resize(before + size_t(capacity) * size_t(state.channels));
            auto* out = reinterpret_cast<uint8_t*>(samples.data() + before);
            const int made = swr_convert(state.resampler, &out, capacity,
                                         const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            samples.resize(before + size_t(std::max(made, 0)) * size_t(state.channels));
        }
        av_frame_unref(frame);
    }
    return true;
}

int PacketAudioDecoder::Channels() const
{
    return m_state->channels;
}

int PacketAudioDecoder::Rate() const
{
    return m_state->rate;
}

} // namespace zanvo
