#pragma once

#include <QString>

#include <array>

namespace zanvo {

// What the flat letter effects can change. Offsets are pixels, angles degrees, the rest per cent.
enum LetterQuantity : int {
    kLetterXOffset,
    kLetterYOffset,
    kLetterXSpacing,
    kLetterYSpacing,
    kLetterXScale,
    kLetterYScale,
    kLetterXAngle,
    kLetterYAngle,
    kLetterAlpha,
    kLetterTint,
};
constexpr int kLetterQuantityCount = 10;

template <class T>
using PerQuantity = std::array<T, kLetterQuantityCount>;

// The values that leave a letter as it is.
constexpr PerQuantity<double> kNeutralQuantities = {0, 0, 100, 100, 100, 100, 0, 0, 100, 0};

// Such as "_xoffsetwave".
inline QString GetQuantityKey(int quantity, QStringView suffix)
{
    constexpr PerQuantity<QStringView> kStems = {u"_xoffset", u"_yoffset", u"_xspacing", u"_yspacing", u"_xscale",
                                                 u"_yscale",  u"_xangle",  u"_yangle",   u"_alpha",    u"_color"};
    return kStems[quantity].toString().append(suffix);
}

} // namespace zanvo
