#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

namespace zanvo {

constexpr int BitLength(std::uint32_t value)
{
    return static_cast<int>(std::bit_width(value));
}

// The width of the smallest signed bit field that holds the value; 0 needs no bits at all.
constexpr int SignedBitCount(std::int32_t value)
{
    return value == 0 ? 0 : BitLength(static_cast<std::uint32_t>(value > 0 ? value : ~value)) + 1;
}

template <class... Values>
constexpr int MaxSignedBitCount(Values... values)
{
    return std::max({SignedBitCount(values)...});
}

} // namespace zanvo
