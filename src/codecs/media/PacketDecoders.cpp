/*
 * Finds a packet decoder for a stream, whichever container described it. Each factory translates
 * its description, a media type, an AVI format block or a QuickTime sample description, into a
 * DecoderSetup, and OpenVideo or OpenAudio hands that to the FFmpeg library. The result is null
 * when the description is too short or the library is not available, so callers must test it.
 * CodecSubtype and CodecNameOf are a pair that packs a codec name into a media subtype and takes
 * it out again.
 */
#include "codecs/media/PacketDecoders.h"

#include "codecs/ffmpeg/FFmpegLibrary.h"
#include "codecs/media/MediaType.h"
#include "codecs/media/SampleDescription.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <string>

namespace zanvo {

namespace {

constexpr uint32_t kCodecNameMarker = MediaGuid::Code('Z', 'v', 'C', 'n');
constexpr int kNameBytes = 12;
constexpr int kPaletteEntries = 256;

std::string CodecNameOf(const MediaGuid& guid)
{
    // The additional zero byte ends the string even when the name fills all 12 bytes.
    char name[kNameBytes + 1] = {};
    name[0] = char(guid.data2 & 0xFF);
    name[1] = char(guid.data2 >> 8);
    name[2] = char(guid.data3 & 0xFF);
    name[3] = char(guid.data3 >> 8);
    std::memcpy(name + 4, guid.data4.data(), 8);
    return name;
}

// A subtype names its codec, or holds a tag of the AVI tables (of QuickTime's too, for video).
CodecQuery QueryOfSubtype(const MediaGuid& subtype, bool video)
{
    // The marker is tested first because the other fields of such a subtype hold letters, not the
    // fixed pattern that IsFourCC wants.
    if (subtype.data1 == kCodecNameMarker)
        return {CodecNameOf(subtype), {}};
    if (!subtype.IsFourCC())
        return {};
    if (!video)
        return {{}, {{CodecTable::kRiffAudio, subtype.data1}}};
    return {{}, {{CodecTable::kRiffVideo, subtype.data1}, {CodecTable::kMovVideo, subtype.data1}}};
}

std::unique_ptr<PacketVideoDecoder> OpenVideo(const DecoderSetup& setup)
{
    const FFmpegLibrary* ffmpeg = FFmpeg();
    return ffmpeg ? ffmpeg->OpenVideoDecoder(setup) : nullptr;
}

std::unique_ptr<PacketAudioDecoder> OpenAudio(const DecoderSetup& setup)
{
    const FFmpegLibrary* ffmpeg = FFmpeg();
    return ffmpeg ? ffmpeg->OpenAudioDecoder(setup) : nullptr;
}

} // namespace

MediaGuid CodecSubtype(const char* codecName)
{
    char name[kNameBytes] = {};
    // strncpy fills a short name up with zeros, so equal names give equal subtypes. A name over 12
    // characters is cut and can no longer be recovered.
    std::strncpy(name, codecName, kNameBytes);
    MediaGuid guid;
    guid.data1 = kCodecNameMarker;
    // Example: "h264" gives data2 0x3268 and data3 0x3436, with data4 all zero. CodecNameOf undoes
    // this byte order, so the two must change together.
    guid.data2 = uint16_t(uint8_t(name[0]) | uint8_t(name[1]) << 8);
    guid.data3 = uint16_t(uint8_t(name[2]) | uint8_t(name[3]) << 8);
    std::memcpy(guid.data4.data(), name + 4, 8);
    return guid;
}

std::unique_ptr<PacketVideoDecoder> PacketVideoDecoder::ForMediaType(const CMediaTypeObj& type)
{
    const auto header = type.BitmapHeader();
    if (!header)
        return nullptr;
    DecoderSetup setup;
    setup.codec = QueryOfSubtype(type.subtype, true);
    setup.tag = header->biCompression;
    setup.width = header->biWidth;
    // A negative height marks rows stored top first; the decoder setup takes only the size.
    setup.height = std::abs(header->biHeight);
    setup.bitsPerCodedSample = header->biBitCount;
    // Extradata is whatever follows the picture header: from byte 88 for a header at 48, from byte
    // 112 for one at 72. It is empty if the block ends there.
    const int headerEnd =
        (type.formatType == kFormatVideoInfo2 || type.formatType == kFormatMpeg2Video ? kVideoInfo2BitmapOffset
                                                                                      : kVideoInfoBitmapOffset) +
        kBitmapHeaderSize;
    setup.extradata = type.format.mid(headerEnd);
    return OpenVideo(setup);
}

std::unique_ptr<PacketVideoDecoder> PacketVideoDecoder::ForAviFormat(const QByteArray& bitmapInfo, uint32_t handler)
{
    if (bitmapInfo.size() < kBitmapHeaderSize)
        return nullptr;
    const char* bytes = bitmapInfo.constData();
    DecoderSetup setup;
    setup.width = qFromLittleEndian<int32_t>(bytes + 4);
    setup.height = std::abs(qFromLittleEndian<int32_t>(bytes + 8));
    setup.bitsPerCodedSample = qFromLittleEndian<uint16_t>(bytes + 14);
    setup.tag = qFromLittleEndian<uint32_t>(bytes + 16);
    // The block's own header size is kept between 40 and the bytes present, so the palette or
    // extradata starts inside the block whatever the field says. The length check above keeps the
    // lower bound from exceeding the upper.
    const uint32_t headerSize =
        std::clamp<uint32_t>(qFromLittleEndian<uint32_t>(bytes), kBitmapHeaderSize, uint32_t(bitmapInfo.size()));
    if (setup.tag == 0) {
        // Rows of an uncompressed bitmap are stored bottom first.
        setup.codec = {"rawvideo", {}};
        // FFmpeg's raw video decoder compares these nine bytes, the closing zero included, to know
        // that it must flip the picture.
        setup.extradata = QByteArray("BottomUp", 9);
        // Up to 8 bits per pixel the pixels are indexes into a colour table of 4-byte entries
        // behind the header; mid copes with a table shorter than 256 entries.
        if (setup.bitsPerCodedSample <= 8)
            setup.palette = bitmapInfo.mid(headerSize, kPaletteEntries * 4);
    } else {
        // Both the compression code of the format block and the handler are offered as candidates
        // for the codec.
        setup.codec = {{}, {{CodecTable::kRiffVideo, setup.tag}, {CodecTable::kRiffVideo, handler}}};
        setup.extradata = bitmapInfo.mid(headerSize);
    }
    return OpenVideo(setup);
}

std::unique_ptr<PacketVideoDecoder> PacketVideoDecoder::ForQuickTime(const CSampleDescriptionObj& description)
{
    DecoderSetup setup;
    // The description holds the first character in the highest byte, the tags here hold it in the
    // lowest: 'twos' turns from 0x74776F73 into 0x736F7774.
    setup.tag = qbswap(description.DataFormat());
    setup.codec = {{}, {{CodecTable::kMovVideo, setup.tag}}};
    setup.width = description.ImageWidth();
    setup.height = description.ImageHeight();
    setup.bitsPerCodedSample = description.ImageDepth();
    return OpenVideo(setup);
}

std::unique_ptr<PacketAudioDecoder> PacketAudioDecoder::ForMediaType(const CMediaTypeObj& type)
{
    const auto wave = type.WaveFormat();
    if (!wave)
        return nullptr;
    DecoderSetup setup;
    setup.codec = QueryOfSubtype(type.subtype, false);
    // The format tag is added as a further candidate, so a subtype that yields no query of its own
    // still leaves something to look up.
    setup.codec.tags.emplace_back(CodecTable::kRiffAudio, wave->formatTag);
    setup.tag = wave->formatTag;
    setup.channels = wave->channels;
    setup.rate = int(wave->samplesPerSecond);
    setup.blockAlign = wave->blockAlign;
    setup.bitsPerCodedSample = wave->bitsPerSample;
    // Widened before the multiplication, so a large byte rate does not overflow 32 bits. 16,000
    // bytes per second become 128,000 bits.
    setup.bitRate = int64_t(wave->averageBytesPerSecond) * 8;
    setup.extradata = wave->extra;
    return OpenAudio(setup);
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
    // The tag becomes a subtype of the FourCC family, so AVI sound takes the same path as a media
    // type and the setup is filled in one place.
    type.subtype = MediaGuid::FourCC(wave->formatTag);
    return ForMediaType(type);
}

std::unique_ptr<PacketAudioDecoder> PacketAudioDecoder::ForQuickTime(const CSampleDescriptionObj& description)
{
    DecoderSetup setup;
    setup.tag = qbswap(description.DataFormat());
    setup.codec = {{}, {{CodecTable::kMovAudio, setup.tag}}};
    // Uncompressed QuickTime sound names its sample size only in the description.
    const int bits = description.SoundSampleSize();
    // These formats are opened by codec name in place of the tag lookup. 8-bit 'twos' is signed,
    // while 8-bit 'raw ' and tag 0 are unsigned; otherwise the samples are read as 16-bit
    // big-endian.
    if (setup.tag == MediaGuid::Code('t', 'w', 'o', 's') || setup.tag == 0 ||
        setup.tag == MediaGuid::Code('r', 'a', 'w', ' '))
        setup.codec = {
            bits == 8 ? (setup.tag == MediaGuid::Code('t', 'w', 'o', 's') ? "pcm_s8" : "pcm_u8") : "pcm_s16be", {}};
    else if (setup.tag == MediaGuid::Code('s', 'o', 'w', 't'))
        setup.codec = {bits == 8 ? "pcm_s8" : "pcm_s16le", {}};
    setup.channels = description.SoundChannels();
    setup.rate = description.SoundSampleRate();
    setup.bitsPerCodedSample = bits;
    return OpenAudio(setup);
}

} // namespace zanvo
