#pragma once

#include <cstdint>
#include <vector>

namespace zanvo {

// Integer power by repeated squaring. A negative exponent gives the integer quotient 1 / base^|exponent|, and 0 for
// base 0, where that quotient has no value.
int64_t IntPower(int64_t base, int exponent);

// Collects values of any bit width, most significant bit first, into a fixed buffer of kCapacity zeroed bytes.
class CBitPackBuffer {
public:
    static constexpr int kCapacity = 1'000'000;

    CBitPackBuffer();

    // Appends the low `count` bits of value, highest first. A value that would not fit in the buffer, or a count
    // outside 0..32, is not written at all, and the answer is false.
    bool WriteBits(uint32_t value, int count);
    int GetByteCount() const { return m_bytePos + (m_bitsLeft != 8 ? 1 : 0); }
    // Null once freed.
    const uint8_t* GetBytes() const { return m_data.empty() ? nullptr : m_data.data(); }
    void Free();

private:
    std::vector<uint8_t> m_data;
    int m_bytePos = 0;
    int m_bitsLeft = 8;
};

} // namespace zanvo
