/*
 * Decodes packets of video into BGRA pictures and packets of sound into interleaved 16-bit
 * samples. Both decoders open their codec through OpenContext and copy their input with
 * MakePacket. Video is fed with Send and fetched with Receive until that returns false, while
 * sound does both within Decode. The video decoder also keeps a palette, which waits for the next
 * packet to carry it to the codec. Converters are kept from one frame to the next and replaced
 * when the format of the frames changes.
 */
#include "codecs/ffmpeg/module/FFmpegModule.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace zanvo::ffmpeg {
namespace {

constexpr int kPaletteEntries = 256;

// Gives an opened context that the caller must free, or null. Sizes are checked before anything is
// allocated; 0 passes, as a sound stream has no size.
AVCodecContext* OpenContext(const DecoderSetup& setup)
{
    const AVCodec* codec = avcodec_find_decoder(FindCodec(setup.codec));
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
    // Packet times count in units of 100 nanoseconds, so one second is 10000000.
    context->pkt_timebase = AVRational{1, 10'000'000};
    // Decoding on several threads by frame would delay each picture by some packets.
    context->thread_count = 1;
    if (!setup.extradata.isEmpty()) {
        const auto size = size_t(setup.extradata.size());
        // Decoders may read a little past the end, hence the zeroed padding. The block must come
        // from libavutil's allocator because freeing the context frees it too.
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

// Copies the data into a packet of its own, with the padding that libavcodec asks for, so the
// caller's buffer need not outlive the call. Null for a negative size or when memory runs out.
AVPacket* MakePacket(const uint8_t* data, int size)
{
    AVPacket* packet = av_packet_alloc();
    // Freeing also sets the pointer to null, which skips the copy below.
    if (packet && (size < 0 || av_new_packet(packet, size) < 0))
        av_packet_free(&packet);
    if (packet && size > 0)
        std::memcpy(packet->data, data, size_t(size));
    return packet;
}

// Keeps two palettes, so that changes made while playing can be undone by Flush.
class VideoDecoder final : public PacketVideoDecoder {
public:
    ~VideoDecoder() override
    {
        sws_freeContext(m_scaler);
        av_frame_free(&m_frame);
        avcodec_free_context(&m_context);
    }

    bool Open(const DecoderSetup& setup)
    {
        m_context = OpenContext(setup);
        if (!m_context || !m_frame)
            return false;
        const QByteArray& palette = setup.palette;
        // The bytes 10 20 30 00 (hexadecimal) become 0xFF302010. An incomplete last entry is
        // dropped, and so is everything after entry 256.
        for (qsizetype at = 0; at + 3 < palette.size() && at < kPaletteEntries * 4; at += 4) {
            const auto* entry = reinterpret_cast<const uint8_t*>(palette.constData()) + at;
            m_initialPalette.push_back(0xFF000000u | uint32_t(entry[2]) << 16 | uint32_t(entry[1]) << 8 | entry[0]);
        }
        m_palette = m_initialPalette;
        // With no palette there is nothing to send, so it counts as sent.
        m_paletteSent = m_palette.empty();
        return true;
    }

    bool Send(const uint8_t* data, int size, std::optional<int64_t> start, std::optional<int64_t> decodeTime,
              bool keyFrame) override
    {
        AVPacket* packet = MakePacket(data, size);
        if (!packet)
            return false;
        // A time that is not known must go in as this marker, since 0 is a valid time.
        packet->pts = start.value_or(AV_NOPTS_VALUE);
        packet->dts = decodeTime.value_or(AV_NOPTS_VALUE);
        if (keyFrame)
            packet->flags |= AV_PKT_FLAG_KEY;
        // The palette travels with one packet only: the first after Open, Flush or SetPalette. If
        // there is no memory for it, the flag stays false and the next packet tries again.
        if (!m_paletteSent) {
            if (uint8_t* side = av_packet_new_side_data(packet, AV_PKT_DATA_PALETTE, AVPALETTE_SIZE)) {
                // A palette may have fewer than 256 entries; the rest of the block must not hold
                // leftover memory.
                std::memset(side, 0, AVPALETTE_SIZE);
                std::memcpy(side, m_palette.data(),
                            std::min<size_t>(m_palette.size(), kPaletteEntries) * sizeof(uint32_t));
                m_paletteSent = true;
            }
        }
        const int status = avcodec_send_packet(m_context, packet);
        av_packet_free(&packet);
        // Damaged data only loses its picture; the decoder goes on with the next packet.
        return status >= 0 || status == AVERROR_INVALIDDATA || status == AVERROR(EAGAIN);
    }

    // A null packet starts the draining: Receive then yields the pictures still held. Flush is
    // needed before the decoder takes packets again.
    void SendEnd() override { avcodec_send_packet(m_context, nullptr); }

    bool Receive(DecodedPicture& picture) override
    {
        AVFrame* frame = m_frame;
        // Needing more input, the end of the stream and an error all come out as false.
        if (avcodec_receive_frame(m_context, frame) < 0)
            return false;
        const int width = frame->width;
        const int height = frame->height;
        if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
            av_frame_unref(frame);
            return false;
        }
        // The size and format are taken from each frame, as they can change within a stream. The
        // call returns the old scaler if it still fits, and otherwise frees it and makes another.
        m_scaler = sws_getCachedContext(m_scaler, width, height, AVPixelFormat(frame->format), width, height,
                                        AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!m_scaler) {
            av_frame_unref(frame);
            return false;
        }
        picture.width = width;
        picture.height = height;
        // Rows are packed without gaps: 640 by 480 takes 1228800 bytes, in rows of 2560.
        picture.pixels.resize(qsizetype(width) * height * 4);
        uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(picture.pixels.data()), nullptr, nullptr, nullptr};
        int strides[4] = {width * 4, 0, 0, 0};
        sws_scale(m_scaler, frame->data, frame->linesize, 0, height, planes, strides);
        // The best effort time is libavcodec's estimate from both packet times, so it can exist
        // where the presentation time is missing.
        picture.hasStart = frame->best_effort_timestamp != AV_NOPTS_VALUE;
        picture.start = picture.hasStart ? frame->best_effort_timestamp : 0;
        picture.key = frame->key_frame != 0;
        av_frame_unref(frame);
        return true;
    }

    // Drops what the codec holds, as needed after a jump in the stream. The palette goes back to
    // the stream's own and is sent again, because later changes belong to the place that was left.
    void Flush() override
    {
        avcodec_flush_buffers(m_context);
        m_palette = m_initialPalette;
        m_paletteSent = m_palette.empty();
    }

    // Replaces `count` entries from `first` on and keeps the others. Entries past 255 are cut off:
    // first 250 with count 10 changes 6. Arguments that name no entry are ignored.
    void SetPalette(const uint32_t* entries, int first, int count) override
    {
        if (!entries || first < 0 || count <= 0 || first >= kPaletteEntries)
            return;
        count = std::min(count, kPaletteEntries - first);
        // A gap before `first` is filled with opaque black: on an empty palette, first 4 with
        // count 2 makes 6 entries, of which 0 to 3 are black.
        if (m_palette.size() < size_t(first + count))
            m_palette.resize(size_t(first + count), 0xFF000000u);
        std::copy_n(entries, count, m_palette.begin() + first);
        m_paletteSent = false;
    }

private:
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = av_frame_alloc();
    SwsContext* m_scaler = nullptr;
    // Palettes as 32-bit entries 0xAARRGGBB: the stream's own, the one in force, and whether it has gone out.
    std::vector<uint32_t> m_initialPalette;
    std::vector<uint32_t> m_palette;
    bool m_paletteSent = true;
};

// Its output has a fixed rate and one or two channels, settled in Open; the resampler brings every
// frame to that, even if the stream changes on the way.
class AudioDecoder final : public PacketAudioDecoder {
public:
    ~AudioDecoder() override
    {
        swr_free(&m_resampler);
        av_frame_free(&m_frame);
        avcodec_free_context(&m_context);
        av_channel_layout_uninit(&m_resamplerInput);
    }

    bool Open(const DecoderSetup& setup)
    {
        m_context = OpenContext(setup);
        if (!m_context || !m_frame)
            return false;
        // Opening the codec may have corrected the channel count, so the context is asked before
        // the setup. Six channels are mixed down to two.
        const int channels = m_context->ch_layout.nb_channels > 0 ? m_context->ch_layout.nb_channels : setup.channels;
        m_channels = channels >= 2 ? 2 : 1;
        m_rate = setup.rate > 0 ? setup.rate : m_context->sample_rate;
        return m_rate > 0;
    }

    // Appends to `samples` and leaves what is there. One packet can hold several frames or yield
    // none yet; damaged data is no failure and only loses its sound.
    bool Decode(const uint8_t* data, int size, std::vector<int16_t>& samples) override
    {
        AVPacket* packet = MakePacket(data, size);
        if (!packet)
            return false;
        const int status = avcodec_send_packet(m_context, packet);
        av_packet_free(&packet);
        if (status < 0 && status != AVERROR_INVALIDDATA)
            return false;
        AVFrame* frame = m_frame;
        while (avcodec_receive_frame(m_context, frame) >= 0) {
            if (!Convert(*frame, samples)) {
                av_frame_unref(frame);
                return false;
            }
            av_frame_unref(frame);
        }
        return true;
    }

    int Channels() const override { return m_channels; }
    int Rate() const override { return m_rate; }

private:
    // Brings one frame to the output format and appends it. The layout copy may own memory, so
    // each way out releases it.
    bool Convert(const AVFrame& frame, std::vector<int16_t>& samples)
    {
        AVChannelLayout input{};
        if (frame.ch_layout.nb_channels > 0)
            av_channel_layout_copy(&input, &frame.ch_layout);
        else
            av_channel_layout_default(&input, std::max(1, m_context->ch_layout.nb_channels));
        // A resampler fits one kind of input only, so a change of layout, format or rate builds a
        // new one.
        if (!m_resampler || av_channel_layout_compare(&input, &m_resamplerInput) != 0 ||
            frame.format != m_resamplerFormat || frame.sample_rate != m_resamplerRate) {
            swr_free(&m_resampler);
            AVChannelLayout output{};
            av_channel_layout_default(&output, m_channels);
            const int inputRate = frame.sample_rate > 0 ? frame.sample_rate : m_rate;
            if (swr_alloc_set_opts2(&m_resampler, &output, AV_SAMPLE_FMT_S16, m_rate, &input,
                                    AVSampleFormat(frame.format), inputRate, 0, nullptr) < 0 ||
                swr_init(m_resampler) < 0) {
                swr_free(&m_resampler);
                av_channel_layout_uninit(&input);
                return false;
            }
            av_channel_layout_uninit(&m_resamplerInput);
            av_channel_layout_copy(&m_resamplerInput, &input);
            m_resamplerFormat = frame.format;
            // The frame's own rate is stored, even when it is 0 and m_rate stood in for it,
            // because the next frame is compared with this value.
            m_resamplerRate = frame.sample_rate;
        }
        av_channel_layout_uninit(&input);
        // This is an upper bound, so the vector is grown to it and then cut to what was made. In
        // stereo, a bound of 1100 with 1024 made adds 2200 values and keeps 2048. An error, being
        // negative, restores the old size.
        const int capacity = swr_get_out_samples(m_resampler, frame.nb_samples);
        if (capacity > 0) {
            const size_t before = samples.size();
            samples.resize(before + size_t(capacity) * size_t(m_channels));
            auto* out = reinterpret_cast<uint8_t*>(samples.data() + before);
            const int made = swr_convert(m_resampler, &out, capacity, const_cast<const uint8_t**>(frame.extended_data),
                                         frame.nb_samples);
            samples.resize(before + size_t(std::max(made, 0)) * size_t(m_channels));
        }
        return true;
    }

    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = av_frame_alloc();
    SwrContext* m_resampler = nullptr;
    // The input that the present resampler was built for.
    AVChannelLayout m_resamplerInput{};
    int m_resamplerFormat = -1;
    int m_resamplerRate = 0;
    int m_channels = 1;
    int m_rate = 0;
};

} // namespace

std::unique_ptr<PacketVideoDecoder> OpenVideoDecoder(const DecoderSetup& setup)
{
    auto decoder = std::make_unique<VideoDecoder>();
    return decoder->Open(setup) ? std::move(decoder) : nullptr;
}

std::unique_ptr<PacketAudioDecoder> OpenAudioDecoder(const DecoderSetup& setup)
{
    auto decoder = std::make_unique<AudioDecoder>();
    return decoder->Open(setup) ? std::move(decoder) : nullptr;
}

} // namespace zanvo::ffmpeg
