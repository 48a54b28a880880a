/*
 * Picks the decompressor for a sound and implements the uncompressed one, which hands out the data
 * front to back and then silence.
 */
#include "codecs/SoundDecomp.h"

#include <algorithm>

namespace zanvo {

std::unique_ptr<CSoundDecomp> CreateSoundDecomp(SoundCompression compression)
{
    switch (compression) {
    case SoundCompression::None:
    case SoundCompression::LittleEndian: return std::make_unique<CPCMDecomp>();
    case SoundCompression::Adpcm: return std::make_unique<CAdpcmDecomp>();
    case SoundCompression::Mp3: return std::make_unique<CMp3Decomp>();
    }
    // Reached because the four compression bits can hold values without a name, such as 0x40.
    return nullptr;
}

void CPCMDecomp::Setup(const SoundDescriptor& sound, bool)
{
    m_format = sound.format;
    // A partial frame at the end is dropped: 7 bytes at 4 per frame leave 4.
    m_rest = sound.data.first(sound.data.size() - sound.data.size() % size_t(m_format.BytesPerFrame()));
}

void CPCMDecomp::Decompress(void* destination, int frames)
{
    const size_t wanted = size_t(std::max(frames, 0)) * size_t(m_format.BytesPerFrame());
    const auto taken = m_rest.first(std::min(wanted, m_rest.size()));
    m_rest = m_rest.subspan(taken.size());
    if (destination) {
        uint8_t* end = std::copy(taken.begin(), taken.end(), static_cast<uint8_t*>(destination));
        // Eight-bit samples are unsigned, so their silence is 128.
        std::fill_n(end, wanted - taken.size(), m_format.Is16Bit() ? 0 : 128);
    }
}

} // namespace zanvo
