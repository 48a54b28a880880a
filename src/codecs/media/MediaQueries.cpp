/*
 * Answers questions about the stored tags, such as channels, sample rate, sample count, picture
 * size and format name, without changing them. The codec bits in a tag's flags choose the source:
 * FLV codecs are read from the flags or the packet, AVI from one format block for the whole
 * object, QuickTime from a description for each tag, and demuxed packets from the media type that
 * their sample header names. A bad index gives zero, an empty size or an unknown value instead of
 * failing. The sample count builds on the channel, format and rate queries, so a change to one of
 * those alters durations and buffer sizes too.
 */
#include "codecs/H263PictureDecoder.h"
#include "codecs/ScreenVideo.h"
#include "codecs/media/MediaObj.h"
#include "codecs/media/MediaReaders.h"
#include "codecs/media/Mp3Frames.h"
#include "codecs/media/SoundPackets.h"
#include "platform/CommonTexts.h"

#include <QtEndian>

#include <cmath>

namespace zanvo {

namespace {

constexpr uint32_t kQtRaw = MediaGuid::Code('r', 'a', 'w', ' ');
constexpr uint32_t kQtTwos = MediaGuid::Code('t', 'w', 'o', 's');
constexpr uint32_t kQtSowt = MediaGuid::Code('s', 'o', 'w', 't');
constexpr uint32_t kQtMp3 = MediaGuid::Code('.', 'm', 'p', '3');
// Sound codes of the form "ms" followed by a 16-bit format tag.
constexpr uint32_t MicrosoftCode(uint16_t tag)
{
    // The MP3 tag 85 is 0x55, which makes the code 0x6D730055.
    return uint32_t('m') << 24 | uint32_t('s') << 16 | tag;
}
constexpr uint16_t kWavePcm = 1;
constexpr uint16_t kWaveMsAdpcm = 2;
constexpr uint16_t kWaveImaAdpcm = 17;
constexpr uint16_t kWaveMpeg = 80;
constexpr uint16_t kWaveMp3 = 85;
constexpr uint32_t kBitmapRgb = 0;
constexpr uint32_t kBitmapBitfields = 3;

// The data format of a QuickTime description is held as a big-endian number.
bool IsQtPcm(uint32_t format)
{
    // A description without a data format, held as 0, counts as PCM as well.
    return format == 0 || format == kQtRaw || format == kQtTwos || format == kQtSowt;
}
bool IsQtMp3(uint32_t format)
{
    return format == kQtMp3 || format == MicrosoftCode(kWaveMp3);
}

// Four characters, the lowest byte of the value first: how a FOURCC lies in memory.
QString FourCharacters(uint32_t value)
{
    QString text;
    // The value 0x34363248 gives "H264", since its lowest byte 0x48 is the H.
    for (int shift = 0; shift < 32; shift += 8)
        text += QChar(char16_t((value >> shift) & 0xFF));
    return text;
}

// A QuickTime code, held big-endian, in the order in which its characters are stored.
QString QuickTimeCharacters(uint32_t value)
{
    // The swap puts the first character into the lowest byte: 0x61766331 comes out as "avc1".
    return FourCharacters(qbswap(value));
}

// The caller supplies the name for tags not listed. Both 80 and 85 are called MP3 here, whereas
// GetSoundFormat treats 85 alone as MP3.
QString WaveFormatName(uint16_t tag, const QString& otherwise)
{
    switch (tag) {
    case kWavePcm: return QStringLiteral("PCM");
    case kWaveMsAdpcm: return QStringLiteral("MSADPCM");
    case kWaveImaAdpcm: return QStringLiteral("DVIADPCM");
    case kWaveMpeg:
    case kWaveMp3: return QStringLiteral("MP3");
    default: return otherwise;
    }
}

// Puts the raw block into a temporary media type, so that AVI sound goes through the same parser
// as demuxed sound.
std::optional<WaveFormatFields> AviWaveFormat(const QByteArray& block)
{
    CMediaTypeObj type;
    type.formatType = kFormatWaveFormatEx;
    type.format = block;
    return type.WaveFormat();
}

std::optional<BitmapInfoHeader> AviBitmapHeader(const QByteArray& block)
{
    return BitmapInfoHeader::Read({reinterpret_cast<const uint8_t*>(block.constData()), size_t(block.size())});
}

// Null for a negative index or one past the end, which lets the queries take any index. The
// pointer lasts only as long as the vector is left unchanged.
template <class T>
const T* At(const std::vector<T>& list, int index)
{
    return index >= 0 && size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
}

// A demuxed packet begins with a sample header that holds the index of its media type. The result
// is null when that header cannot be read or the index lies outside the list.
const CMediaTypeObj* TagMediaType(const std::vector<CMediaTypeObj>& types, const CFLVTag& tag)
{
    const auto header = MediaSampleHeader::Read(tag.data);
    return header ? At(types, int(header->mediaTypeIndex)) : nullptr;
}

// The descriptions run parallel to the tags, so the tag's index is used for both. The list keeps
// ownership, and an empty entry gives null just as a missing one does.
const CSampleDescriptionObj* TagDescription(const std::vector<std::shared_ptr<CSampleDescriptionObj>>& list, int index)
{
    const auto* description = At(list, index);
    return description ? description->get() : nullptr;
}

} // namespace

// Bit 0 of the flags means stereo. It is used for every codec, also where a format block exists,
// so whoever stores a tag has to set it. A missing tag gives 0, an existing one at least 1.
int CMediaObj::GetChannels(int audioIndex) const
{
    const CFLVTag* tag = At(m_audioTags, audioIndex);
    return !tag ? 0 : tag->flags & 1 ? 2 : 1;
}

// Bit 1 of the flags means 16-bit sound. As with the channels, 0 is returned for a missing tag
// alone.
int CMediaObj::GetBytesPerSample(int audioIndex) const
{
    const CFLVTag* tag = At(m_audioTags, audioIndex);
    return !tag ? 0 : tag->flags & 2 ? 2 : 1;
}

// Looks through the container: PCM and MP3 inside AVI or QuickTime are reported by their plain
// codes, other formats keep the container's code. An MP3 answer therefore does not tell how the
// tag is stored, and code that parses the bytes has to check the flags as well.
uint8_t CMediaObj::GetSoundFormat(int audioIndex) const
{
    const CFLVTag* tag = At(m_audioTags, audioIndex);
    if (!tag)
        return kUnknownSoundFormat;
    const uint8_t format = tag->flags & 0xF0;
    switch (format) {
    case kSoundCodeAvi: {
        const auto wave = AviWaveFormat(m_aviAudioFormat);
        if (!wave)
            return kUnknownSoundFormat;
        return wave->formatTag == kWavePcm ? kSoundCodePcm : wave->formatTag == kWaveMp3 ? kSoundCodeMp3 : format;
    }
    case kSoundCodeQuickTime: {
        const CSampleDescriptionObj* description = TagDescription(m_audioTagDescriptions, audioIndex);
        if (!description)
            return kUnknownSoundFormat;
        const uint32_t dataFormat = description->DataFormat();
        return IsQtPcm(dataFormat) ? kSoundCodePcm : IsQtMp3(dataFormat) ? kSoundCodeMp3 : format;
    }
    case kSoundCodeDemuxed: {
        const CMediaTypeObj* type = TagMediaType(m_audioMediaTypes, *tag);
        // Demuxed sound keeps its own code even when it is PCM; the media type merely has to have
        // a readable wave format.
        return type && type->WaveFormat() ? format : kUnknownSoundFormat;
    }
    default: return format;
    }
}

int CMediaObj::GetSampleRate(int audioIndex) const
{
    const CFLVTag* tag = At(m_audioTags, audioIndex);
    if (!tag)
        return 0;
    // Bits 2 and 3 hold the rate index: flags ending in 0x0F give 3.
    const int rateBits = (tag->flags >> 2) & 3;
    switch (tag->flags & 0xF0) {
    case kSoundCodeRaw:
    case kSoundCodeAdpcm:
    case kSoundCodePcm: return SoundRateFromIndex(rateBits);
    // For MP3, index 0 stands for a rate that the flags cannot express, and m_sampleRate holds it
    // instead.
    case kSoundCodeMp3: return rateBits == 0 ? m_sampleRate : SoundRateFromIndex(rateBits);
    case kSoundCodeAvi: {
        const auto wave = AviWaveFormat(m_aviAudioFormat);
        return wave ? int(wave->samplesPerSecond) : 0;
    }
    case kSoundCodeQuickTime: {
        const CSampleDescriptionObj* description = TagDescription(m_audioTagDescriptions, audioIndex);
        return description ? description->SoundSampleRate() : 0;
    }
    case kSoundCodeDemuxed: {
        const CMediaTypeObj* type = TagMediaType(m_audioMediaTypes, *tag);
        const auto wave = type ? type->WaveFormat() : std::nullopt;
        return wave ? int(wave->samplesPerSecond) : 0;
    }
    // An unknown codec gives 0, so callers have to test the rate before dividing by it.
    default: return 0;
    }
}

// Counts samples per channel. The first switch measures the packet's own bytes where the tag is
// stored as an FLV codec; container tags drop through to the second, which works from times or
// from the block size.
int CMediaObj::GetTagSampleCount(int audioIndex) const
{
    const CFLVTag* tag = At(m_audioTags, audioIndex);
    if (!tag)
        return 0;
    const int channels = GetChannels(audioIndex);
    const auto* bytes = reinterpret_cast<const uint8_t*>(tag->data.constData());
    const qsizetype size = tag->data.size();
    switch (GetSoundFormat(audioIndex)) {
    case kSoundCodeAdpcm: return int(std::min<int64_t>(AdpcmPacketFrames({bytes, size_t(size)}, channels), INT32_MAX));
    case kSoundCodeMp3:
        // MP3 inside a container is not counted frame by frame here but handled by the second
        // switch.
        if ((tag->flags & 0xF0) != kSoundCodeMp3)
            break;
        return int(std::min<int64_t>(Mp3PacketFrames({bytes, size_t(size)}, false), INT32_MAX));
    case kSoundCodeRaw:
    case kSoundCodePcm:
        // 4096 bytes of 16-bit stereo are 4096 / (2 * 2) = 1024 samples. The divisor is at least 1
        // because the tag is known to exist.
        if ((tag->flags & 0xF0) == kSoundCodePcm || (tag->flags & 0xF0) == kSoundCodeRaw)
            return int(size / (channels * GetBytesPerSample(audioIndex)));
        break;
    default: break;
    }
    switch (tag->flags & 0xF0) {
    case kSoundCodeQuickTime: {
        // A packet lasts until the next one starts, the last one until the end of the sound. Half
        // a second at 44100 Hz gives 22050 samples.
        const size_t next = size_t(audioIndex) + 1;
        const double end = next < m_audioTags.size() ? m_audioTags[next].time : m_audioDuration;
        return ClampedFrameCount(std::round(GetSampleRate(audioIndex) * (end - tag->time)));
    }
    case kSoundCodeDemuxed: {
        // The interval in which the packet plays; the size of raw sound where the container gave none.
        const auto header = MediaSampleHeader::Read(tag->data);
        // Times are in units of 100 ns: from 0 to 10,000,000 is one second, or 48000 samples at 48
        // kHz. An interval that is empty or runs backwards is passed over.
        if (header && (header->sampleFlags & MediaSampleHeader::kStopValid) && header->stop > header->start)
            return ClampedFrameCount(
                std::round((double(header->stop) - double(header->start)) * 1e-7 * GetSampleRate(audioIndex)));
        const CMediaTypeObj* type = TagMediaType(m_audioMediaTypes, *tag);
        const auto wave = type ? type->WaveFormat() : std::nullopt;
        // The sample header in front is not sound and is taken off first. The test of blockAlign
        // keeps a damaged format from causing a division by zero.
        if (wave && wave->formatTag == kWavePcm && wave->blockAlign > 0)
            return int((size - MediaSampleHeader::kSize) / wave->blockAlign);
        return 0;
    }
    default: return 0;
    }
}

// The first MP3 tag with at least four bytes decides. If its header does not decode the result is
// 0, and no later tag is tried.
int CMediaObj::ReadMp3BitRate() const
{
    for (size_t i = 0; i < m_audioTags.size(); ++i) {
        const CFLVTag& tag = m_audioTags[i];
        if (GetSoundFormat(int(i)) != kSoundCodeMp3 || (tag.flags & 0xF0) != kSoundCodeMp3 || tag.data.size() < 4)
            continue;
        Mp3FrameInfo info;
        return DecodeMp3FrameHeader(qFromBigEndian<uint32_t>(tag.data.constData()), info) > 0 ? info.bitRate : 0;
    }
    return 0;
}

// Settles on the same tag as ReadMp3BitRate, so the two values describe the same frame.
int CMediaObj::ReadMp3FrameLength() const
{
    for (size_t i = 0; i < m_audioTags.size(); ++i) {
        const CFLVTag& tag = m_audioTags[i];
        if ((tag.flags & 0xF0) != kSoundCodeMp3 || tag.data.size() < 4)
            continue;
        Mp3FrameInfo info;
        return DecodeMp3FrameHeader(qFromBigEndian<uint32_t>(tag.data.constData()), info) > 0 ? info.frameLength : 0;
    }
    return 0;
}

// FLV packets carry their size inside, so a temporary decoder works it out for each call;
// container formats give it in their headers. Whatever cannot be read ends in an empty size.
QSize CMediaObj::GetVideoFrameSize(int videoIndex) const
{
    const CFLVTag* tag = At(m_videoTags, videoIndex);
    if (!tag)
        return {0, 0};
    const auto* bytes = reinterpret_cast<const uint8_t*>(tag->data.constData());
    switch (tag->flags & 0x0F) {
    case kVideoCodeH263: {
        H263PictureDecoder decoder;
        if (decoder.DecodePicture(bytes, int(tag->data.size()), true))
            return {decoder.width, decoder.height};
        break;
    }
    case kVideoCodeScreen: {
        H263PictureDecoder decoder;
        if (DecodeScreenVideo(decoder, bytes, int(tag->data.size()), true))
            return {decoder.width, decoder.height};
        break;
    }
    case kVideoCodeAvi:
        // A bitmap header marks a top-down picture by a negative height, so the sign is dropped.
        if (const auto header = AviBitmapHeader(m_aviVideoFormat))
            return {header->biWidth, std::abs(header->biHeight)};
        break;
    case kVideoCodeQuickTime:
        if (const CSampleDescriptionObj* description = TagDescription(m_videoTagDescriptions, videoIndex))
            return {description->ImageWidth(), description->ImageHeight()};
        break;
    case kVideoCodeDemuxed:
        if (const CMediaTypeObj* type = TagMediaType(m_videoMediaTypes, *tag)) {
            if (const auto header = type->BitmapHeader())
                return {header->biWidth, std::abs(header->biHeight)};
        }
        break;
    default: break;
    }
    return {0, 0};
}

int CMediaObj::GetVideoBitDepth(int videoIndex) const
{
    const CFLVTag* tag = At(m_videoTags, videoIndex);
    if (!tag)
        return 0;
    switch (tag->flags & 0x0F) {
    // H.263 pictures are 4:2:0: 8 bits of brightness and on average 4 of colour for each pixel.
    case kVideoCodeH263: return 12;
    case kVideoCodeScreen: return 24;
    case kVideoCodeAvi: {
        const auto header = AviBitmapHeader(m_aviVideoFormat);
        return header ? header->biBitCount : 0;
    }
    case kVideoCodeQuickTime: {
        const CSampleDescriptionObj* description = TagDescription(m_videoTagDescriptions, videoIndex);
        return description ? description->ImageDepth() : 0;
    }
    case kVideoCodeDemuxed: {
        const CMediaTypeObj* type = TagMediaType(m_videoMediaTypes, *tag);
        if (!type)
            return 0;
        // MPEG video is 4:2:0 too and is answered before the bitmap header is looked at.
        if (type->IsMpegVideoFormat())
            return 12;
        const auto header = type->BitmapHeader();
        return header ? header->biBitCount : 0;
    }
    default: return 0;
    }
}

// Unlike GetVideoFrameSize, this reads a frame through a cursor over the whole video and reports
// the size the reader returns. It is empty if there is no video or the read fails.
QSize CMediaObj::GetFirstFrameSize() const
{
    if (!HasVideo())
        return {0, 0};
    VideoReaderCursor reader(*this, 0, m_videoDuration);
    int width = 0;
    int height = 0;
    bool keyFramePassed = false;
    if (!ReadVideoFrame(reader, 0, width, height, nullptr, keyFramePassed))
        return {0, 0};
    return {width, height};
}

// Finer than GetSoundFormat, since it also tells the ADPCM kinds of a container apart.
QString CMediaObj::GetSoundFormatName(int audioIndex) const
{
    const CFLVTag* tag = At(m_audioTags, audioIndex);
    const QString unknown = IDS_UNKNOWN;
    if (!tag)
        return unknown;
    switch (tag->flags & 0xF0) {
    case kSoundCodeAdpcm: return QStringLiteral("ADPCM");
    case kSoundCodeMp3: return QStringLiteral("MP3");
    case kSoundCodePcm: return QStringLiteral("PCM");
    case kSoundCodeAvi: {
        const auto wave = AviWaveFormat(m_aviAudioFormat);
        return wave ? WaveFormatName(wave->formatTag, QStringLiteral("AVI")) : unknown;
    }
    case kSoundCodeQuickTime: {
        const CSampleDescriptionObj* description = TagDescription(m_audioTagDescriptions, audioIndex);
        if (!description)
            return unknown;
        const uint32_t dataFormat = description->DataFormat();
        if (IsQtPcm(dataFormat))
            return QStringLiteral("PCM");
        if (IsQtMp3(dataFormat))
            return QStringLiteral("MP3");
        if (dataFormat == MicrosoftCode(kWaveMsAdpcm))
            return QStringLiteral("MSADPCM");
        if (dataFormat == MicrosoftCode(kWaveImaAdpcm))
            return QStringLiteral("DVIADPCM");
        // A QuickTime format without a name of its own is shown by its four characters.
        return QuickTimeCharacters(dataFormat);
    }
    case kSoundCodeDemuxed: {
        const CMediaTypeObj* type = TagMediaType(m_audioMediaTypes, *tag);
        const auto wave = type ? type->WaveFormat() : std::nullopt;
        return wave ? WaveFormatName(wave->formatTag, QStringLiteral("DX")) : unknown;
    }
    default: return unknown;
    }
}

QString CMediaObj::GetVideoFormatName(int videoIndex) const
{
    const CFLVTag* tag = At(m_videoTags, videoIndex);
    const QString unknown = IDS_UNKNOWN;
    if (!tag)
        return unknown;
    // With moreNames, which is set for demuxed video and not for AVI, the numbers 1, 2, 4 and 5
    // get names too.
    const auto compressionName = [&](uint32_t compression, bool moreNames) {
        switch (compression) {
        case kBitmapRgb: return QStringLiteral("RGB");
        case 1: return moreNames ? QStringLiteral("RLE8") : FourCharacters(compression);
        case 2: return moreNames ? QStringLiteral("RLE4") : FourCharacters(compression);
        case kBitmapBitfields: return QStringLiteral("Bitfields");
        case 4: return moreNames ? QStringLiteral("JPEG") : FourCharacters(compression);
        case 5: return moreNames ? QStringLiteral("PNG") : FourCharacters(compression);
        // Numbers up to 32 are too small to spell four characters, so with moreNames they are
        // reported as unknown.
        default: return moreNames && compression <= 32 ? unknown : FourCharacters(compression);
        }
    };
    switch (tag->flags & 0x0F) {
    case kVideoCodeH263: return IDS_MEDIA_CODEC_H263;
    case kVideoCodeScreen: return IDS_MEDIA_CODEC_SCREEN;
    case kVideoCodeAvi: {
        const auto header = AviBitmapHeader(m_aviVideoFormat);
        return header ? compressionName(header->biCompression, false) : unknown;
    }
    case kVideoCodeQuickTime: {
        const CSampleDescriptionObj* description = TagDescription(m_videoTagDescriptions, videoIndex);
        return description ? QuickTimeCharacters(description->DataFormat()) : unknown;
    }
    case kVideoCodeDemuxed: {
        const CMediaTypeObj* type = TagMediaType(m_videoMediaTypes, *tag);
        if (!type)
            return unknown;
        // The MPEG kinds are told by the format type, so they are tested before the compression
        // field is consulted.
        if (type->formatType == kFormatMpegVideo)
            return QStringLiteral("MPEG1");
        if (type->formatType == kFormatMpeg2Video)
            return QStringLiteral("MPEG2");
        const auto header = type->BitmapHeader();
        return header ? compressionName(header->biCompression, true) : unknown;
    }
    default: return unknown;
    }
}

} // namespace zanvo
