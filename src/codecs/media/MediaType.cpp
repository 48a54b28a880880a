/*
 * Builds, reads, compares and archives stream descriptions whose codec details sit in one
 * little-endian byte block, `format`. formatType says which layout the block has, so the readers
 * check it and the block's size before they touch an offset, and give a default or nothing when
 * either does not fit. The builders go the other way: they make a zeroed block of full size and
 * then write fields at the same offsets. Serialize stores the block as raw bytes, so changing a
 * layout also changes what archives hold.
 */
#include "codecs/media/MediaType.h"

#include "platform/Archive.h"

#include <QtEndian>

#include <cstring>

namespace zanvo {

namespace {

constexpr int kMediaTypeSchema = 1;
constexpr int kAvgTimePerFrameOffset = 40;
constexpr double kTimeUnitsPerSecond = 10'000'000.0;

// The archive's own mode decides whether the fields are read or written, so one function serves
// loading and storing and both keep the same field order.
void ExchangeGuid(CArchive& ar, MediaGuid& guid)
{
    ar.Dword(guid.data1);
    ar.Word(guid.data2);
    ar.Word(guid.data3);
    for (uint8_t& byte : guid.data4)
        ar.Byte(byte);
}

// Does not check the size: the caller makes sure that sizeof(T) bytes exist at the offset. The
// address needs no alignment.
template <class T>
T LittleEndianAt(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

// Overwrites bytes in place and does not grow the block, so the block must have its full size
// before the first call.
template <class T>
void PutLittleEndian(QByteArray& bytes, int offset, T value)
{
    qToLittleEndian<T>(value, bytes.data() + offset);
}

} // namespace

ZANVO_SERIAL_CLASS(CMediaTypeObj, kMediaTypeSchema);

bool CMediaTypeObj::IsEqual(const CMediaTypeObj& other) const
{
    // The format blocks are compared byte for byte, so two types that differ just in frame time or
    // in trailing codec bytes are unequal.
    return majorType == other.majorType && subtype == other.subtype && fixedSizeSamples == other.fixedSizeSamples &&
           temporalCompression == other.temporalCompression && sampleSize == other.sampleSize &&
           formatType == other.formatType && format == other.format;
}

double CMediaTypeObj::GetFrameRate() const
{
    if (formatType == kFormatVideoInfo && format.size() >= kVideoInfoHeaderSize) {
        const auto timePerFrame = LittleEndianAt<int64_t>(format, kAvgTimePerFrameOffset);
        // The field counts 100 ns units: 400,000 gives 10,000,000 / 400,000 = 25 frames per
        // second. Zero and negative times fall through to the default, which also avoids a
        // division by zero.
        if (timePerFrame > 0)
            return kTimeUnitsPerSecond / double(timePerFrame);
    }
    return 30;
}

std::optional<BitmapInfoHeader> CMediaTypeObj::BitmapHeader() const
{
    int offset = -1;
    if (formatType == kFormatVideoInfo || formatType == kFormatMpegVideo)
        offset = kVideoInfoBitmapOffset;
    else if (formatType == kFormatVideoInfo2 || formatType == kFormatMpeg2Video)
        offset = kVideoInfo2BitmapOffset;
    // A picture header at offset 48 needs a block of 88 bytes, one at 72 needs 112. The offset is
    // still -1 for other format types.
    if (offset < 0 || format.size() < offset + kBitmapHeaderSize)
        return {};
    return BitmapInfoHeader::Read(
        {reinterpret_cast<const uint8_t*>(format.constData()) + offset, size_t(kBitmapHeaderSize)});
}

std::optional<WaveFormatFields> CMediaTypeObj::WaveFormat() const
{
    // The 16 bytes up to bitsPerSample are enough. The extra size at offset 16 may be absent, and
    // `extra` then stays empty.
    if (formatType != kFormatWaveFormatEx || format.size() < kWaveFormatSize - 2)
        return {};
    WaveFormatFields wave;
    wave.formatTag = LittleEndianAt<uint16_t>(format, 0);
    wave.channels = LittleEndianAt<uint16_t>(format, 2);
    wave.samplesPerSecond = LittleEndianAt<uint32_t>(format, 4);
    wave.averageBytesPerSecond = LittleEndianAt<uint32_t>(format, 8);
    wave.blockAlign = LittleEndianAt<uint16_t>(format, 12);
    wave.bitsPerSample = LittleEndianAt<uint16_t>(format, 14);
    if (format.size() >= kWaveFormatSize) {
        const int extraSize = LittleEndianAt<uint16_t>(format, 16);
        // mid stops at the end of the block, so a stated size larger than what is there gives just
        // the bytes present.
        wave.extra = format.mid(kWaveFormatSize, extraSize);
    }
    return wave;
}

CMediaTypeObj CMediaTypeObj::Video(const MediaGuid& subtype, const BitmapInfoHeader& header, int64_t timePerFrame,
                                   QByteArrayView extra)
{
    CMediaTypeObj type;
    type.majorType = kMediaTypeVideo;
    type.subtype = subtype;
    type.temporalCompression = 1;
    type.formatType = kFormatVideoInfo;
    type.format = QByteArray(kVideoInfoHeaderSize, '\0');
    const int32_t width = header.biWidth;
    // The rectangles take the height without its sign, while the stored header below keeps the
    // sign, which tells the row order.
    const int32_t height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // Source and target rectangles.
    for (int rectangle : {0, 16}) {
        PutLittleEndian<int32_t>(type.format, rectangle + 8, width);
        PutLittleEndian<int32_t>(type.format, rectangle + 12, height);
    }
    PutLittleEndian<int64_t>(type.format, kAvgTimePerFrameOffset, timePerFrame);
    // A video format block carries only the picture's size, depth and coding.
    BitmapInfoHeader stored{.biWidth = header.biWidth,
                            .biHeight = header.biHeight,
                            .biPlanes = header.biPlanes,
                            .biBitCount = header.biBitCount,
                            .biCompression = header.biCompression,
                            .biSizeImage = header.biSizeImage};
    type.format.replace(kVideoInfoBitmapOffset, kBitmapHeaderSize, stored.ToBytes());
    // The codec's bytes start at 88, right behind the picture header, where
    // PacketVideoDecoder::ForMediaType takes its extradata.
    type.format.append(extra.data(), extra.size());
    return type;
}

CMediaTypeObj CMediaTypeObj::Audio(const MediaGuid& subtype, const WaveFormatFields& wave)
{
    CMediaTypeObj type;
    type.majorType = kMediaTypeAudio;
    type.subtype = subtype;
    type.formatType = kFormatWaveFormatEx;
    type.format = QByteArray(kWaveFormatSize, '\0');
    PutLittleEndian<uint16_t>(type.format, 0, wave.formatTag);
    PutLittleEndian<uint16_t>(type.format, 2, wave.channels);
    PutLittleEndian<uint32_t>(type.format, 4, wave.samplesPerSecond);
    PutLittleEndian<uint32_t>(type.format, 8, wave.averageBytesPerSecond);
    PutLittleEndian<uint16_t>(type.format, 12, wave.blockAlign);
    PutLittleEndian<uint16_t>(type.format, 14, wave.bitsPerSample);
    PutLittleEndian<uint16_t>(type.format, 16, uint16_t(wave.extra.size()));
    type.format.append(wave.extra);
    return type;
}

CMediaTypeObj CMediaTypeObj::StoredAudio(const MediaGuid& subtype, int channels, int rate, int bitsPerSample,
                                         uint32_t largestDecoded)
{
    WaveFormatFields wave;
    wave.channels = uint16_t(channels);
    wave.samplesPerSecond = uint32_t(rate);
    wave.bitsPerSample = uint16_t(bitsPerSample);
    // Bytes of one sample over all channels: 16 bits * 2 channels / 8 = 4, which at 44,100 Hz
    // makes 176,400 bytes per second.
    wave.blockAlign = uint16_t(bitsPerSample * channels / 8);
    wave.averageBytesPerSecond = uint32_t(rate) * wave.blockAlign;
    CMediaTypeObj type = Audio(subtype, wave);
    // The extra size says 4, and the value sits past the structure's padding.
    PutLittleEndian<uint16_t>(type.format, 16, 4);
    // Audio left 18 bytes; six more make 24, so the 32-bit write at offset 20 just fits.
    type.format.append(6, '\0');
    PutLittleEndian<uint32_t>(type.format, 20, largestDecoded);
    return type;
}

void CMediaTypeObj::Serialize(CArchive& ar)
{
    // The schema byte comes first, so a loading archive checks the version before it reads a field
    // that depends on it.
    if (ar.IsLoading())
        CheckArchiveVersion(ar, ar.ReadByte(), kMediaTypeSchema);
    else
        ar.WriteByte(kMediaTypeSchema);
    ExchangeGuid(ar, majorType);
    ExchangeGuid(ar, subtype);
    ar.Dword(fixedSizeSamples);
    ar.Dword(temporalCompression);
    ar.Dword(sampleSize);
    ExchangeGuid(ar, formatType);
    if (ar.IsStoring()) {
        ar.WriteDword(uint32_t(format.size()));
        ar.Write(format);
        return;
    }
    // The stored length goes through CheckCount before it decides how much is read.
    format = ar.Read(ar.CheckCount(ar.ReadDword()));
}

} // namespace zanvo
