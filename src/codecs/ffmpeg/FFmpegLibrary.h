#pragma once

#include "codecs/VideoEncoders.h"
#include "codecs/media/PacketDecoders.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zanvo {

// What the program does with libavformat, libavcodec, libswscale and libswresample. The module zanvo-ffmpeg holds
// it, and is opened the first time a movie needs it (see platform/Modules.h).

// The tables that map tags of AVI and QuickTime files to codecs.
enum class CodecTable { kRiffVideo, kRiffAudio, kMovVideo, kMovAudio };

// How a decoder finds its codec: by libavcodec's name of it, or by its first 12 characters when the name is that
// long; failing that, by the first tag that its table knows.
struct CodecQuery {
    std::string name;
    std::vector<std::pair<CodecTable, uint32_t>> tags;
};

// What a decoder needs to know of its stream besides the packets.
struct DecoderSetup {
    CodecQuery codec;
    uint32_t tag = 0;
    int width = 0;
    int height = 0;
    int bitsPerCodedSample = 0;
    int channels = 0;
    int rate = 0;
    int blockAlign = 0;
    int64_t bitRate = 0;
    QByteArray extradata;
    // Of video only: a bitmap palette, blue, green, red and an unused byte per entry.
    QByteArray palette;
};

// What a video compressor of an AVI file is asked for; the frames are bottom-up bitmaps of 16, 24 or 32 bits.
struct CompressorSetup {
    uint32_t fourcc = 0;
    int width = 0;
    int height = 0;
    int bitCount = 24;
    double framesPerSecond = 25;
    int quality = -1;       // 0..10000, negative for the compressor's own
    int keyFrameEvery = -1; // negative for the compressor's own, 0 for the first frame only
    int dataRate = 0;       // kilobytes per second, 0 for none
    int frameLimit = 1;
};

struct CompressedFrame {
    QByteArray data;
    bool key = false;
};

class VideoCompressor {
public:
    virtual ~VideoCompressor() = default;

    // What the stream format carries behind the picture header.
    virtual QByteArray Extradata() const = 0;
    // bits: `stride` bytes a row, bottom row first. False when the frame could not be converted or sent.
    virtual bool Send(const uint8_t* bits, int stride, int64_t index) = 0;
    // Lets out what the compressor still holds.
    virtual void SendEnd() = 0;
    virtual bool Receive(CompressedFrame& frame) = 0;
};

// One stream of a file that libavformat reads. Times are in units of `timeBase` seconds.
struct DemuxedStream {
    int index = -1;
    std::string codecName;
    // The tag of the codec in the AVI tables, or the file's own.
    uint32_t riffTag = 0;
    QByteArray extradata;
    double timeBase = 0;
    std::optional<int64_t> duration;
    // Video.
    int width = 0;
    int height = 0;
    int bitsPerCodedSample = 0;
    int rateNumerator = 0; // the average frame rate, else the stream's base rate
    int rateDenominator = 0;
    // Sound.
    int channels = 0;
    int sampleRate = 0;
    int64_t bitRate = 0;
    int blockAlign = 0;
};

// Valid until the next packet is read.
struct DemuxedPacket {
    int stream = -1;
    const uint8_t* data = nullptr;
    int size = 0;
    bool key = false;
    std::optional<int64_t> presentation;
    std::optional<int64_t> decoding;
    int64_t duration = 0;
    // A palette that comes with the packet, of at most 256 entries.
    QByteArrayView palette;
};

class MediaDemuxer {
public:
    virtual ~MediaDemuxer() = default;

    // The streams that libavformat thinks best and that a decoder knows; the video has a size and is no cover
    // picture, the sound has a rate.
    virtual std::optional<DemuxedStream> BestVideo() const = 0;
    virtual std::optional<DemuxedStream> BestAudio() const = 0;
    // Of the file, in seconds.
    virtual std::optional<double> Start() const = 0;
    virtual std::optional<double> Duration() const = 0;
    // False at the end or after a failure.
    virtual bool Read(DemuxedPacket& packet) = 0;
    // Where reading has got to in the file, in bytes.
    virtual int64_t Position() const = 0;
};

class FFmpegLibrary {
public:
    static constexpr int kVersion = 1;

    virtual ~FFmpegLibrary() = default;

    // A container and a video decoder at least.
    virtual bool CanReadVideo() const = 0;
    // Each video encoder but the raw one whose code an AVI file knows, in libavcodec's order, codes repeated.
    virtual std::vector<VideoEncoder> AviEncoders() const = 0;
    virtual bool HasAviEncoder(uint32_t fourcc) const = 0;
    // Null when the encoder is missing or refuses the setup.
    virtual std::unique_ptr<VideoCompressor> OpenCompressor(const CompressorSetup& setup) const = 0;
    // Null when no decoder knows the stream or it cannot be opened.
    virtual std::unique_ptr<PacketVideoDecoder> OpenVideoDecoder(const DecoderSetup& setup) const = 0;
    virtual std::unique_ptr<PacketAudioDecoder> OpenAudioDecoder(const DecoderSetup& setup) const = 0;
    // Reads only the file itself, never a protocol or another file that it names. Null when it cannot be read.
    virtual std::unique_ptr<MediaDemuxer> OpenDemuxer(const QString& path) const = 0;
};

// Null, with a line in the warning list, when the module cannot be opened.
const FFmpegLibrary* FFmpeg();

} // namespace zanvo
