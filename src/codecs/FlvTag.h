#pragma once

#include "platform/Object.h"

#include <QByteArray>

#include <cstdint>

namespace zanvo {

// One timed media packet: the body of an FLV audio or video tag without its flags byte, its time and that byte.
class CFLVTag : public CObject {
public:
    CFLVTag() = default;
    // Size bytes copied from bytes, or zeros when bytes is null.
    CFLVTag(int size, const uint8_t* bytes);

    void SetData(const uint8_t* bytes, int size);
    // Shared with copies until one of them is written.
    QByteArray data;
    // Audio: sound format in bits 4-7, rate code in bits 2-3, 16-bit in bit 1, stereo in bit 0.
    // Video: frame type in bits 4-7 and codec id in bits 0-3.
    uint8_t flags = 0;
    double time = 0; // seconds

    // Leaves the sound format bits 0. A rate without a code of its own gets fallbackCode.
    void SetAudioFlags(int rate, int channels, int bitsPerSample, uint8_t fallbackCode);

    void Serialize(CArchive& ar) override;

    static bool DataEquals(const CFLVTag& a, const CFLVTag& b);
    static bool TagEquals(const CFLVTag& a, const CFLVTag& b);
};

} // namespace zanvo
