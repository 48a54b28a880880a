/*
 * Lays out the header that goes in front of raw PCM samples, storing each number little-endian at
 * a fixed offset, so the bytes come out the same on a machine of either byte order.
 */
#include "codecs/WavHeader.h"

#include <QtEndian>

#include <cstring>

namespace zanvo {

namespace {

constexpr uint16_t kPcmFormat = 1;
constexpr uint32_t kFormatChunkSize = 16;
// What the RIFF size counts besides the samples: the rest of the header after the RIFF size itself.
constexpr uint32_t kRiffSizeBesidesData = kWavHeaderSize - 8;

} // namespace

QByteArray BuildWavHeader(int channels, int sampleRate, int bytesPerSample, uint32_t dataBytes)
{
    QByteArray header(kWavHeaderSize, '\0');
    char* out = header.data();
    std::memcpy(out, "RIFF", 4);
    // With 1000 bytes of samples this is 1036, while the whole file has 1044.
    qToLittleEndian<uint32_t>(dataBytes + kRiffSizeBesidesData, out + 4);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    qToLittleEndian<uint32_t>(kFormatChunkSize, out + 16);
    qToLittleEndian<uint16_t>(kPcmFormat, out + 20);
    qToLittleEndian<uint16_t>(uint16_t(channels), out + 22);
    qToLittleEndian<uint32_t>(uint32_t(sampleRate), out + 24);
    // Bytes per second, then bytes per sample frame: 44100 Hz, 2 channels and 2 bytes give 176400
    // and 4.
    qToLittleEndian<uint32_t>(uint32_t(sampleRate * channels * bytesPerSample), out + 28);
    qToLittleEndian<uint16_t>(uint16_t(channels * bytesPerSample), out + 32);
    qToLittleEndian<uint16_t>(uint16_t(8 * bytesPerSample), out + 34);
    std::memcpy(out + 36, "data", 4);
    qToLittleEndian<uint32_t>(dataBytes, out + 40);
    return header;
}

} // namespace zanvo
