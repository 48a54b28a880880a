/*
 * Builds a RIFF wave file in memory, generating the samples first because the header sizes depend
 * on them.
 */
#pragma once

#include <QByteArray>

#include <cmath>

namespace zanvo {

// A wave file of a quiet tone, mono 16-bit.
inline QByteArray MakeWave(int rate, double seconds)
{
    const int count = int(rate * seconds);
    QByteArray samples;
    for (int index = 0; index < count; ++index) {
        const qint16 value = qint16(1000 * std::sin(index * 0.3));
        samples.append(reinterpret_cast<const char*>(&value), 2);
    }
    const auto u32 = [](quint32 value) { return QByteArray(reinterpret_cast<const char*>(&value), 4); };
    const auto u16 = [](quint16 value) { return QByteArray(reinterpret_cast<const char*>(&value), 2); };
    // Sixteen bytes, as announced in the chunk header: PCM, one channel, the rate, bytes per
    // second, 2 bytes per sample frame and 16 bits per sample.
    const QByteArray format = u16(1) + u16(1) + u32(quint32(rate)) + u32(quint32(rate * 2)) + u16(2) + u16(16);
    const QByteArray body = "WAVE" + ("fmt " + u32(16) + format) + ("data" + u32(quint32(samples.size())) + samples);
    return "RIFF" + u32(quint32(body.size())) + body;
}

} // namespace zanvo
