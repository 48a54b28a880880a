#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zanvo {

class CMediaTypeObj;
class CSampleDescriptionObj;
struct MediaGuid;

// The subtype under which the import stores packets of a libavcodec codec: its name, so that stored projects do not
// depend on the library's numbering. Names beyond 12 characters keep their first 12.
MediaGuid CodecSubtype(const char* codecName);

// A picture decoded from stored packets: blue, green, red, alpha, top row first, and when it shows (100 ns).
struct DecodedPicture {
    QByteArray pixels;
    int width = 0;
    int height = 0;
    int64_t start = 0;
    bool hasStart = false;
    // Decoded from a key frame.
    bool key = false;
};

// Decodes the stored packets of one video stream with libavcodec, in decoding order; pictures come out in the order
// in which they show.
class PacketVideoDecoder {
public:
    PacketVideoDecoder() = default;
    virtual ~PacketVideoDecoder() = default;
    PacketVideoDecoder(const PacketVideoDecoder&) = delete;
    PacketVideoDecoder& operator=(const PacketVideoDecoder&) = delete;

    // Each answers null when no decoder knows the stream.
    static std::unique_ptr<PacketVideoDecoder> ForMediaType(const CMediaTypeObj& type);
    // A picture header, with its palette, and the handler of an AVI stream.
    static std::unique_ptr<PacketVideoDecoder> ForAviFormat(const QByteArray& bitmapInfo, uint32_t handler);
    static std::unique_ptr<PacketVideoDecoder> ForQuickTime(const CSampleDescriptionObj& description);

    // False when the decoder failed for good. A packet whose showing time is not known is timed by libavcodec from
    // its decoding time, as reordered pictures of AVI files are.
    virtual bool Send(const uint8_t* data, int size, std::optional<int64_t> start, std::optional<int64_t> decodeTime,
                      bool keyFrame) = 0;
    // Lets out the pictures held back for reordering.
    virtual void SendEnd() = 0;
    virtual bool Receive(DecodedPicture& picture) = 0;
    // Forgets every packet sent, before a jump, and goes back to the stream's own palette.
    virtual void Flush() = 0;
    // Entries 0xAARRGGBB from `first` on, in force from the next packet.
    virtual void SetPalette(const uint32_t* entries, int first, int count) = 0;
};

// Decodes the stored packets of one sound stream to interleaved 16-bit samples at the stream's rate, mono or stereo.
class PacketAudioDecoder {
public:
    PacketAudioDecoder() = default;
    virtual ~PacketAudioDecoder() = default;
    PacketAudioDecoder(const PacketAudioDecoder&) = delete;
    PacketAudioDecoder& operator=(const PacketAudioDecoder&) = delete;

    static std::unique_ptr<PacketAudioDecoder> ForMediaType(const CMediaTypeObj& type);
    static std::unique_ptr<PacketAudioDecoder> ForAviFormat(const QByteArray& waveFormat);
    static std::unique_ptr<PacketAudioDecoder> ForQuickTime(const CSampleDescriptionObj& description);

    // Appends what the packet decodes to; false when the decoder failed for good.
    virtual bool Decode(const uint8_t* data, int size, std::vector<int16_t>& samples) = 0;
    virtual int Channels() const = 0;
    virtual int Rate() const = 0;
};

} // namespace zanvo
