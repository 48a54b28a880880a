#pragma once

#include <QByteArray>

#include <cstdint>

namespace zanvo {

inline constexpr int kWavHeaderSize = 44;
// The canonical 44-byte header of a PCM WAV file in front of dataBytes of samples.
QByteArray BuildWavHeader(int channels, int sampleRate, int bytesPerSample, uint32_t dataBytes);

} // namespace zanvo
