/*
 * Turns single FLV tag bodies into plain output: audio into PCM, video into 32-bit pictures. In
 * both decoders CheckInputType must accept a type before GetMediaType and Transform give anything.
 * Audio builds a new decompressor for a compressed tag, so tags do not depend on each other, while
 * video keeps one picture decoder whose state runs from tag to tag.
 */
#include "codecs/media/FlvDecodeFilters.h"

#include "codecs/FlvFile.h"
#include "codecs/FlvPicture.h"
#include "codecs/SoundDecomp.h"
#include "codecs/media/SoundPackets.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zanvo {

namespace {

constexpr int kStoredAudioFormatSize = 24;

} // namespace

bool CFLVAudioDecoder::CheckInputType(const CMediaTypeObj& type)
{
    // All checks come before the members are set, so a refused type leaves an earlier accepted one
    // in force. A block align of 0 is refused because Transform divides by it.
    const auto wave = type.WaveFormat();
    if (type.majorType != kMediaTypeAudio || type.subtype != kSubtypeFlvAudio || !wave || wave->formatTag != 0 ||
        type.format.size() < kStoredAudioFormatSize || wave->channels < 1 || wave->channels > 2 ||
        wave->samplesPerSecond == 0 || wave->blockAlign == 0)
        return false;
    m_input = type;
    m_channels = wave->channels;
    m_rate = int(wave->samplesPerSecond);
    m_blockAlign = wave->blockAlign;
    m_connected = true;
    return true;
}

std::optional<CMediaTypeObj> CFLVAudioDecoder::GetMediaType() const
{
    if (!m_connected)
        return {};
    const auto input = m_input.WaveFormat();
    WaveFormatFields wave;
    wave.formatTag = 1;
    wave.channels = uint16_t(m_channels);
    wave.samplesPerSecond = uint32_t(m_rate);
    wave.bitsPerSample = input->bitsPerSample;
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes per frame, and at 44100 Hz 176400 bytes per second.
    wave.blockAlign = uint16_t(m_channels * wave.bitsPerSample / 8);
    wave.averageBytesPerSecond = wave.blockAlign * wave.samplesPerSecond;
    return CMediaTypeObj::Audio(kSubtypePcm, wave);
}

bool CFLVAudioDecoder::Transform(const uint8_t* tag, int length, int64_t start, int64_t stop, QByteArray& output)
{
    output.clear();
    if (!m_connected || !tag || length < 1)
        return false;
    // The high four bits name the codec; channels and rate come from the accepted type, not from
    // the tag's flags.
    const uint8_t format = tag[0] & 0xF0;
    const uint8_t* data = tag + 1;
    const int size = length - 1;
    const int stereo = m_channels == 2 ? SoundFormatByte::kStereo : 0;
    int64_t count = 0;
    SoundDescriptor sound;
    sound.data = std::span(data, size_t(size));
    // Uncompressed sound of format 0 is in the writing machine's order, little-endian on every one that writes FLV.
    if (format == uint8_t(SoundCompression::LittleEndian) || format == uint8_t(SoundCompression::None)) {
        // Only whole blocks are passed on: 10 bytes in blocks of 4 give 2 blocks, and the last 2
        // bytes are dropped.
        count = size / m_blockAlign;
        if (count == 0)
            return false;
        output = QByteArray(reinterpret_cast<const char*>(data), qsizetype(count) * m_blockAlign);
        return true;
    }
    if (format == uint8_t(SoundCompression::Adpcm)) {
        count = AdpcmPacketFrames({data, size_t(size)}, m_channels);
        // The playing time caps the count: 460000 units at 22050 Hz are 1014.3, rounded up to 1015
        // frames. Without a positive span the packet's own count stands.
        if (stop > start)
            count = std::min<int64_t>(count, int64_t(std::ceil(double(stop - start) * m_rate * 1e-7)));
        sound.format = SoundFormatByte(0x12 | stereo);
    } else if (format == uint8_t(SoundCompression::Mp3)) {
        count = Mp3PacketFrames({data, size_t(size)}, true);
        sound.format = SoundFormatByte(0x22 | stereo);
    } else {
        return false;
    }
    if (count <= 0)
        return false;
    sound.sampleCount = int(std::min<int64_t>(count, INT32_MAX));
    std::unique_ptr<CSoundDecomp> decomp = CreateSoundDecomp(sound.format.Compression());
    if (!decomp)
        return false;
    decomp->Setup(sound, true);
    output.resize(qsizetype(sound.sampleCount) * m_blockAlign);
    decomp->Decompress(output.data(), sound.sampleCount);
    return true;
}

bool CFLVVideoDecoder::CheckInputType(const CMediaTypeObj& type)
{
    const auto header = type.BitmapHeader();
    if (type.majorType != kMediaTypeVideo || type.subtype != kSubtypeFlvVideo || type.formatType != kFormatVideoInfo ||
        !header || (header->biCompression != kFlvCodecH263 && header->biCompression != kFlvCodecScreen) ||
        header->biWidth <= 0 || header->biWidth > H263PictureDecoder::kMaxSide || header->biHeight == 0 ||
        std::abs(header->biHeight) > H263PictureDecoder::kMaxSide)
        return false;
    m_width = header->biWidth;
    // The sign of the height is dropped, and the output size starts as the picture's own.
    m_height = std::abs(header->biHeight);
    m_codec = int(header->biCompression);
    m_rowLength = m_width;
    m_outputHeight = m_height;
    m_connected = true;
    return true;
}

std::optional<CMediaTypeObj> CFLVVideoDecoder::GetMediaType() const
{
    if (!m_connected)
        return {};
    return CMediaTypeObj::Rgb32Video(m_width, m_height);
}

void CFLVVideoDecoder::SetOutputSize(int rowLength, int height)
{
    // Call this after CheckInputType, which sets both sizes back to the picture's own.
    m_rowLength = std::clamp(rowLength, 1, H263PictureDecoder::kMaxSide);
    m_outputHeight = std::clamp(std::abs(height), 1, H263PictureDecoder::kMaxSide);
}

bool CFLVVideoDecoder::Transform(const uint8_t* tag, int length, QByteArray& output)
{
    if (!m_connected || !tag || length < 1)
        return false;
    const int codec = tag[0] & 0x0F;
    const qsizetype stride = qsizetype(m_rowLength) * 4;
    // Zeroed first, so what the picture does not cover stays 0: 320 pixels in rows of 352 leave 32
    // zero pixels at the end of a row. A tag that fails to decode leaves a whole output of zeros.
    output = QByteArray(stride * m_outputHeight, '\0');
    // The picture is written within the rows and columns that the output has.
    return DecodeFlvPicture(m_decoder, codec, {tag + 1, size_t(length - 1)}) &&
           WriteFlvPicture(m_decoder, codec, {reinterpret_cast<uint8_t*>(output.data()), size_t(output.size())},
                           int(stride), std::min(m_decoder.width, m_rowLength),
                           std::min(m_decoder.height, m_outputHeight));
}

} // namespace zanvo
