#pragma once

#include "geometry/Color.h"
#include "platform/Settings.h"

#include <array>

namespace zanvo {

inline constexpr Option<bool> kOptionForceWebSafe{u"Options", u"ForceWebSafe", false};

// The channel values of the 216-colour palette, darkest first; each is a multiple of the first step.
constexpr std::array<int, 6> GetWebSafeLevels()
{
    return {0, 51, 102, 153, 204, 255};
}

// Moves each channel to the nearest level; a value halfway between two, rounded down, goes to the lower.
constexpr ColorRef SnapToWebSafe(ColorRef color)
{
    constexpr ColorRef step = GetWebSafeLevels()[1];
    ColorRef snapped = 0;
    for (const int shift : {0, 8, 16})
        snapped |= ((color >> shift & 0xFF) + step / 2) / step * step << shift;
    return snapped;
}

// Whether every colour the user picks is put onto the palette.
inline bool GetOptionForceWebSafe()
{
    return kOptionForceWebSafe.Get();
}

inline void SetOptionForceWebSafe(bool value)
{
    kOptionForceWebSafe.Set(value);
}

inline ColorRef ApplyWebSafeOption(ColorRef color)
{
    return GetOptionForceWebSafe() ? SnapToWebSafe(color) : color;
}

} // namespace zanvo
