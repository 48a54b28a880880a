/*
 * Times the program's own Sorenson H.263 decoder and encoder against libavcodec on 50 synthetic
 * frames of 640 x 480. SourceFrames draws the pictures and LibavPackets encodes them; both keep
 * their result for the life of the process, so the two sides of a comparison work on the same
 * data. The four timing functions start a fresh codec on every call, with its set-up inside the
 * measured time. The frames or packets must exist before CompareInTurns runs, or building them
 * would count as codec time.
 */
#include "Targets.h"
#include "codecs/FlvFile.h"
#include "codecs/H263PictureDecoder.h"
#include "codecs/ScreenVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace zanvo {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 50;
constexpr int kKeyInterval = 25;
constexpr int kFrameRate = 25;
constexpr int kBitRate = 1'000'000;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// BGRA frames, top row first: a textured background panning slowly under a bright square that moves faster.
const std::vector<std::vector<uint8_t>>& SourceFrames()
{
    static const auto frames = [] {
        // A fixed seed gives the same pictures in every run, so timings stay comparable.
        std::mt19937 random(3);
        // Twice the picture size each way leaves room for the pan: the last frame, f = 49, reads
        // up to column 639 + 98 = 737 of 1280 and row 479 + 49 = 528 of 960.
        std::vector<uint8_t> texture(size_t(2 * kWidth) * size_t(2 * kHeight));
        for (size_t i = 0; i < texture.size(); ++i) {
            const size_t x = i % size_t(2 * kWidth);
            const size_t y = i / size_t(2 * kWidth);
            // Stays between 36 (96 - 60) and 179 (96 + 60 + 23), so the cast to a byte does not
            // wrap.
            texture[i] = uint8_t(96 + 60 * std::sin(double(x) * 0.05) * std::cos(double(y) * 0.03) + random() % 24);
        }
        std::vector<std::vector<uint8_t>> result;
        for (int f = 0; f < kFrames; ++f) {
            std::vector<uint8_t> frame(size_t(kWidth) * size_t(kHeight) * 4);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    uint8_t* p = &frame[(size_t(y) * kWidth + size_t(x)) * 4];
                    const uint8_t t = texture[size_t(y + f) * size_t(2 * kWidth) + size_t(x + 2 * f)];
                    // The centre starts at (100, 200) and moves 6 right and 2 down per frame, to
                    // (394, 298) in the last, so the square never leaves the picture.
                    const bool square = std::abs(x - 100 - 6 * f) < 60 && std::abs(y - 200 - 2 * f) < 60;
                    p[0] = square ? 40 : t;
                    p[1] = square ? 200 : uint8_t(t / 2 + x / 8);
                    p[2] = square ? 230 : uint8_t(255 - t);
                    p[3] = 255;
                }
            result.push_back(std::move(frame));
        }
        return result;
    }();
    return frames;
}

// libavcodec on one thread: the Sorenson encoder fed from the same BGRA frames, converted as it needs them.
class LibavEncoder {
public:
    LibavEncoder()
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FLV1);
        m_context = avcodec_alloc_context3(codec);
        m_context->width = kWidth;
        m_context->height = kHeight;
        m_context->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one frame, so that the frame index can serve as pts.
        m_context->time_base = {1, kFrameRate};
        m_context->gop_size = kKeyInterval;
        m_context->bit_rate = kBitRate;
        m_context->thread_count = 1;
        avcodec_open2(m_context, codec, nullptr);
        m_frame = av_frame_alloc();
        m_frame->format = AV_PIX_FMT_YUV420P;
        m_frame->width = kWidth;
        m_frame->height = kHeight;
        // Needs the format and size set above to know how much to allocate.
        av_frame_get_buffer(m_frame, 0);
        m_packet = av_packet_alloc();
        // Both sizes are equal, so the scaler only changes the pixel format.
        m_scale = sws_getContext(kWidth, kHeight, AV_PIX_FMT_BGRA, kWidth, kHeight, AV_PIX_FMT_YUV420P, SWS_POINT,
                                 nullptr, nullptr, nullptr);
    }
    ~LibavEncoder()
    {
        sws_freeContext(m_scale);
        av_packet_free(&m_packet);
        av_frame_free(&m_frame);
        avcodec_free_context(&m_context);
    }
    void Encode(const std::vector<uint8_t>& bgra, int index, std::vector<std::vector<uint8_t>>* packets)
    {
        const uint8_t* planes[] = {bgra.data()};
        const int strides[] = {kWidth * 4};
        // The encoder may still hold a reference to the buffer of the frame before; this gives the
        // frame a buffer of its own before it is overwritten.
        av_frame_make_writable(m_frame);
        sws_scale(m_scale, planes, strides, 0, kHeight, m_frame->data, m_frame->linesize);
        m_frame->pts = index;
        avcodec_send_frame(m_context, m_frame);
        while (avcodec_receive_packet(m_context, m_packet) == 0) {
            // The bytes are copied out before the unref releases them; a timed run passes null and
            // pays for no copy.
            if (packets)
                packets->emplace_back(m_packet->data, m_packet->data + m_packet->size);
            av_packet_unref(m_packet);
        }
    }

private:
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scale = nullptr;
};

const std::vector<std::vector<uint8_t>>& LibavPackets()
{
    static const auto packets = [] {
        std::vector<std::vector<uint8_t>> result;
        LibavEncoder encoder;
        for (int f = 0; f < kFrames; ++f)
            encoder.Encode(SourceFrames()[size_t(f)], f, &result);
        return result;
    }();
    return packets;
}

double OurDecode(const std::vector<std::vector<uint8_t>>& packets)
{
    const Clock::time_point start = Clock::now();
    H263PictureDecoder decoder;
    for (const std::vector<uint8_t>& packet : packets) {
        decoder.DecodePicture(packet.data(), int(packet.size()), false);
        benchmark::DoNotOptimize(decoder.Y()[0]);
    }
    return Seconds(Clock::now() - start);
}

double LibavDecode(const std::vector<std::vector<uint8_t>>& packets)
{
    const Clock::time_point start = Clock::now();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_FLV1);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->thread_count = 1;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    for (const std::vector<uint8_t>& bytes : packets) {
        // The decoder may read past the end of its input, so the bytes go into a buffer that
        // av_new_packet allocates with padding; the vectors have none.
        av_new_packet(packet, int(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), packet->data);
        avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        while (avcodec_receive_frame(context, frame) == 0) {
            benchmark::DoNotOptimize(frame->data[0][0]);
            av_frame_unref(frame);
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return Seconds(Clock::now() - start);
}

double OurEncode()
{
    const Clock::time_point start = Clock::now();
    FlvVideoFrameEncoder encoder;
    // The rate comes to 1,000,000 / 8 / 25 = 5,000 bytes a frame, the same as LibavEncoder's bit
    // rate, which is per second.
    encoder.Open(kFlvCodecH263, kWidth, kHeight, kFrames, -kKeyInterval, kBitRate / 8 / kFrameRate, 50, false);
    for (int f = 0; f < kFrames; ++f) {
        // True for frames 0 and 25, the spacing that LibavEncoder sets through gop_size.
        encoder.EncodeH263(SourceFrames()[size_t(f)].data(), f % kKeyInterval == 0);
        benchmark::DoNotOptimize(encoder.Output().size());
    }
    return Seconds(Clock::now() - start);
}

double LibavEncode()
{
    const Clock::time_point start = Clock::now();
    LibavEncoder encoder;
    for (int f = 0; f < kFrames; ++f)
        encoder.Encode(SourceFrames()[size_t(f)], f, nullptr);
    return Seconds(Clock::now() - start);
}

// Ours may take three times as long as libavcodec to decode 640 x 480 Sorenson H.263, and five times as long to
// encode it.
void H263DecodeAgainstLibav(benchmark::State& state)
{
    state.SetLabel("H.263 640 x 480 decode against libavcodec");
    const auto& packets = LibavPackets();
    CompareInTurns(
        state, [&] { return LibavDecode(packets); }, [&] { return OurDecode(packets); }, 3);
}
BENCHMARK(H263DecodeAgainstLibav)->Unit(benchmark::kMillisecond)->Iterations(10);

void H263EncodeAgainstLibav(benchmark::State& state)
{
    state.SetLabel("H.263 640 x 480 encode against libavcodec");
    // Builds the frames now; otherwise the side that ran first would pay for them.
    SourceFrames();
    CompareInTurns(state, LibavEncode, OurEncode, 5);
}
BENCHMARK(H263EncodeAgainstLibav)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

} // namespace zanvo
