#pragma once

#include "swf/TagCode.h"

#include <cstdint>

namespace zanvo::shape_format {

// The five flags of a style-change record; none at all ends the shape.
constexpr std::uint32_t kMoveTo = 0x01;
constexpr std::uint32_t kFill0 = 0x02;
constexpr std::uint32_t kFill1 = 0x04;
constexpr std::uint32_t kLine = 0x08;
constexpr std::uint32_t kNewStyles = 0x10;

// A style count of this value is followed by the real count in 16 bits.
constexpr int kLongCount = 0xFF;
constexpr int kGradientBit = 0x10;
constexpr int kBitmapBit = 0x40;
constexpr int kUnsmoothedBit = 0x02;
constexpr CharacterId kNoBitmap = 0xFFFF;

constexpr bool HasAlpha(TagCode code)
{
    return code == TagCode::DefineShape3 || code == TagCode::DefineShape4;
}

// These forms add edge bounds to the header, and caps and joins to the lines.
constexpr bool IsExtended(TagCode code)
{
    return code == TagCode::DefineShape4 || code == TagCode::DefineShape4Draft;
}

} // namespace zanvo::shape_format
