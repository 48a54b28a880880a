/*
 * Packs bits into a fixed buffer by setting them in bytes that start as zero, so a position is
 * written once and never cleared.
 */
#include "codecs/BitPackBuffer.h"

namespace zanvo {

int64_t IntPower(int64_t base, int exponent)
{
    uint64_t magnitude = exponent < 0 ? uint64_t(-int64_t(exponent)) : uint64_t(exponent);
    int64_t result = 1;
    for (int64_t square = base; magnitude != 0; magnitude >>= 1) {
        if (magnitude & 1)
            result *= square;
        // Skipped after the last bit, as that square is not needed and could overflow.
        if (magnitude > 1)
            square *= square;
    }
    if (exponent >= 0)
        return result;
    return result == 0 ? 0 : 1 / result;
}

CBitPackBuffer::CBitPackBuffer() : m_data(kCapacity, 0) {}

bool CBitPackBuffer::WriteBits(uint32_t value, int count)
{
    if (count < 0 || count > 32 || m_data.empty())
        return false;
    // With 3 bits of the current byte used, m_bitsLeft is 5 and those 3 are taken off.
    const int64_t bitsFree = int64_t(kCapacity - m_bytePos) * 8 - (8 - m_bitsLeft);
    if (count > bitsFree)
        return false;
    for (int i = count - 1; i >= 0; --i) {
        if ((value >> i) & 1)
            m_data[size_t(m_bytePos)] |= uint8_t(IntPower(2, m_bitsLeft - 1));
        if (--m_bitsLeft == 0) {
            ++m_bytePos;
            m_bitsLeft = 8;
        }
    }
    return true;
}

void CBitPackBuffer::Free()
{
    // WriteBits refuses everything from here on.
    m_data.clear();
    m_data.shrink_to_fit();
}

} // namespace zanvo
