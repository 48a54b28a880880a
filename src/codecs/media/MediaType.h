#pragma once

#include "codecs/Pixels.h"
#include "platform/Object.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

namespace zanvo {

// A 16-byte type identifier as media types store it: the first three fields little-endian, the rest as bytes.
struct MediaGuid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    friend bool operator==(const MediaGuid&, const MediaGuid&) = default;

    // The family of types named by four characters or by a sound format tag in data1.
    static constexpr MediaGuid FourCC(uint32_t code)
    {
        return {code, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    }
    static constexpr uint32_t Code(char a, char b, char c, char d)
    {
        return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
               uint32_t(uint8_t(d)) << 24;
    }
    bool IsFourCC() const { return FourCC(data1) == *this; }
};

inline constexpr MediaGuid kMediaTypeVideo = MediaGuid::FourCC(MediaGuid::Code('v', 'i', 'd', 's'));
inline constexpr MediaGuid kMediaTypeAudio = MediaGuid::FourCC(MediaGuid::Code('a', 'u', 'd', 's'));
inline constexpr MediaGuid kSubtypePcm = MediaGuid::FourCC(1);
inline constexpr MediaGuid kSubtypeMp3 = MediaGuid::FourCC(0x55);
// Stored packets that the program's own decoders read: FLV tag bodies, and samples of QuickTime media.
inline constexpr MediaGuid kSubtypeFlvVideo = MediaGuid::FourCC(MediaGuid::Code('F', 'L', 'V', 'V'));
inline constexpr MediaGuid kSubtypeFlvAudio = MediaGuid::FourCC(MediaGuid::Code('F', 'L', 'V', 'A'));
inline constexpr MediaGuid kSubtypeQuickTimeVideo = MediaGuid::FourCC(MediaGuid::Code('Q', 'T', 'S', 'V'));
inline constexpr MediaGuid kSubtypeQuickTimeAudio = MediaGuid::FourCC(MediaGuid::Code('Q', 'T', 'S', 'A'));
inline constexpr MediaGuid kFormatVideoInfo = {
    0x05589F80, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
inline constexpr MediaGuid kFormatWaveFormatEx = {
    0x05589F81, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
inline constexpr MediaGuid kFormatMpegVideo = {
    0x05589F82, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
inline constexpr MediaGuid kFormatVideoInfo2 = {
    0xF72A76A0, 0xEB0A, 0x11D0, {0xAC, 0xE4, 0x00, 0x00, 0xC0, 0xCC, 0x16, 0xBA}};
inline constexpr MediaGuid kFormatMpeg2Video = {
    0xE06D80E3, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};

// The sound format block (18 bytes and its extra bytes, little-endian).
struct WaveFormatFields {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    QByteArray extra;
};

// Byte layouts of the format blocks.
constexpr int kVideoInfoHeaderSize = 88;
constexpr int kVideoInfoBitmapOffset = 48;
constexpr int kVideoInfo2BitmapOffset = 72;
constexpr int kMpegVideoBitmapOffset = kVideoInfoBitmapOffset;
constexpr int kMpeg2VideoBitmapOffset = kVideoInfo2BitmapOffset;
constexpr int kBitmapHeaderSize = 40;
constexpr int kWaveFormatSize = 18;

// The description of a stream of stored packets: what kind they are and the format block of their codec.
class CMediaTypeObj : public CObject {
public:
    CMediaTypeObj() = default;

    void Copy(const CMediaTypeObj& other) { *this = other; }
    bool IsEqual(const CMediaTypeObj& other) const;
    // 10,000,000 / AvgTimePerFrame of a video-info format, else 30.
    double GetFrameRate() const;

    void Serialize(CArchive& ar) override;

    // The picture header of a video-info (also MPEG-1) or video-info-2 (also MPEG-2) format; none otherwise.
    std::optional<BitmapInfoHeader> BitmapHeader() const;
    std::optional<WaveFormatFields> WaveFormat() const;
    bool IsMpegVideoFormat() const { return formatType == kFormatMpegVideo || formatType == kFormatMpeg2Video; }

    // A video-info format of 88 bytes plus `extra` with the given picture header and frame time (100 ns).
    static CMediaTypeObj Video(const MediaGuid& subtype, const BitmapInfoHeader& header, int64_t timePerFrame,
                               QByteArrayView extra = {});
    // A sound format with its extra bytes.
    static CMediaTypeObj Audio(const MediaGuid& subtype, const WaveFormatFields& format);
    // The 24-byte sound format of stored FLV and QuickTime packets: format tag 0, the decoded PCM's layout, and at
    // bytes 20 to 23 the size of the largest decoded packet.
    static CMediaTypeObj StoredAudio(const MediaGuid& subtype, int channels, int rate, int bitsPerSample,
                                     uint32_t largestDecoded);

    MediaGuid majorType;
    MediaGuid subtype;
    uint32_t fixedSizeSamples = 0;
    uint32_t temporalCompression = 0;
    uint32_t sampleSize = 0;
    MediaGuid formatType;
    QByteArray format;
};

} // namespace zanvo
