#pragma once

#include "codecs/SoundEncoders.h"
#include "swf/Swf.h"

namespace zanvo {

// Lets the sound encoders write into the tag that the generator has open.
class SwfSoundBitSink : public SoundBitSink {
public:
    explicit SwfSoundBitSink(CSwf& swf) : m_swf(swf) {}
    void WriteBits(uint32_t value, int count) override { m_swf.WriteBits(value, count); }

private:
    CSwf& m_swf;
};

// For encoding into an FLV tag alone.
class DiscardingSoundBitSink : public SoundBitSink {
public:
    void WriteBits(uint32_t, int) override {}
};

} // namespace zanvo
