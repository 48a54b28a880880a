/*
 * Turns bottom-up bitmaps into packets of a libavcodec encoder chosen by its AVI code. Open sets
 * up the encoder, a converter and one frame that each Send fills again. The encoder may hold
 * pictures back, so Receive is called until it returns false, and once more in that way after
 * SendEnd.
 */
#include "codecs/ffmpeg/module/FFmpegModule.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace zanvo::ffmpeg {
namespace {

AVPixelFormat SourceFormat(int bitCount)
{
    return bitCount == 16 ? AV_PIX_FMT_RGB555LE : bitCount == 24 ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_BGR0;
}

// A libavcodec encoder that stands for the compressor, fed through a converter from the bitmap's format.
class Compressor final : public VideoCompressor {
public:
    // These calls accept null, so an object whose Open stopped halfway is released the same way.
    ~Compressor() override
    {
        av_packet_free(&m_packet);
        av_frame_free(&m_frame);
        sws_freeContext(m_converter);
        avcodec_free_context(&m_context);
    }

    bool Open(const CompressorSetup& setup)
    {
        const AVCodec* codec = FindAviEncoder(setup.fourcc);
        if (!codec)
            return false;
        AVCodecContext* c = m_context = avcodec_alloc_context3(codec);
        if (!c)
            return false;
        m_height = setup.height;
        c->width = setup.width;
        c->height = setup.height;
        // The rate is kept in thousandths: 12.5 frames per second become 12500, and a tick of
        // 1000/12500 s is one frame. The lower bound keeps the denominator of the time base above
        // zero.
        const int rate = std::max(1, int(setup.framesPerSecond * 1000));
        c->time_base = {1000, rate};
        c->framerate = {rate, 1000};
        c->pix_fmt = codec->pix_fmts
                         ? avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, SourceFormat(setup.bitCount), 0, nullptr)
                         : AV_PIX_FMT_YUV420P;
        c->codec_tag = setup.fourcc;
        // Without B-frames the packets leave in the order of the pictures.
        c->max_b_frames = 0;
        c->thread_count = 1;
        // For 0 the group is made as long as the frame limit, so no second group begins within it.
        if (setup.keyFrameEvery > 0)
            c->gop_size = setup.keyFrameEvery;
        else if (setup.keyFrameEvery == 0)
            c->gop_size = std::max(1, setup.frameLimit);
        // A data rate wins over a quality: 100 kilobytes per second become 819200 bits.
        if (setup.dataRate > 0) {
            c->bit_rate = int64_t(setup.dataRate) * 1024 * 8;
        } else if (setup.quality >= 0) {
            // 10000 is the best the compressor can do, 0 the worst.
            c->flags |= AV_CODEC_FLAG_QSCALE;
            // Quality 10000 gives quantizer 2, 5000 gives 16 and 0 gives 31.
            c->global_quality = FF_QP2LAMBDA * (2 + (10000 - std::min(setup.quality, 10000)) * 29 / 10000);
        }
        if (avcodec_open2(c, codec, nullptr) < 0)
            return false;
        m_converter = sws_getContext(setup.width, setup.height, SourceFormat(setup.bitCount), setup.width, setup.height,
                                     c->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
        m_frame = av_frame_alloc();
        m_packet = av_packet_alloc();
        if (!m_converter || !m_frame || !m_packet)
            return false;
        m_frame->format = c->pix_fmt;
        m_frame->width = c->width;
        m_frame->height = c->height;
        return av_frame_get_buffer(m_frame, 0) >= 0;
    }

    QByteArray Extradata() const override
    {
        if (m_context->extradata_size <= 0)
            return {};
        return QByteArray(reinterpret_cast<const char*>(m_context->extradata), m_context->extradata_size);
    }

    bool Send(const uint8_t* bits, int stride, int64_t index) override
    {
        // The bits run from the bottom row up.
        const uint8_t* source[4] = {bits + qsizetype(stride) * (m_height - 1)};
        const int strides[4] = {-stride};
        // The encoder may still refer to the buffer of the previous picture; the frame then gets a
        // new one instead of overwriting it.
        if (av_frame_make_writable(m_frame) < 0 ||
            sws_scale(m_converter, source, strides, 0, m_height, m_frame->data, m_frame->linesize) != m_height)
            return false;
        m_frame->pts = index;
        return avcodec_send_frame(m_context, m_frame) >= 0;
    }

    void SendEnd() override { avcodec_send_frame(m_context, nullptr); }

    bool Receive(CompressedFrame& frame) override
    {
        if (avcodec_receive_packet(m_context, m_packet) != 0)
            return false;
        frame.data = QByteArray(reinterpret_cast<const char*>(m_packet->data), m_packet->size);
        frame.key = m_packet->flags & AV_PKT_FLAG_KEY;
        av_packet_unref(m_packet);
        return true;
    }

private:
    AVCodecContext* m_context = nullptr;
    SwsContext* m_converter = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    int m_height = 0;
};

} // namespace

std::unique_ptr<VideoCompressor> OpenCompressor(const CompressorSetup& setup)
{
    auto compressor = std::make_unique<Compressor>();
    return compressor->Open(setup) ? std::move(compressor) : nullptr;
}

} // namespace zanvo::ffmpeg
