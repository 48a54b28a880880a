#pragma once

#include "effects/letters/LetterQuantity.h"
#include "framework/controls/Choice.h"

#include <array>

namespace zanvo {

// The pairs of quantities that the letter pages can link, so that y follows x: spacing, scale and angle. Each is
// named by its x, whose y comes next.
constexpr std::array<int, 3> kLinkedPairs = {kLetterXSpacing, kLetterXScale, kLetterXAngle};
constexpr int kLinkedPairCount = static_cast<int>(kLinkedPairs.size());
using PairLinks = std::array<bool, kLinkedPairCount>;

// The orders in which the elements take their turns, as the cascade and the wave offer them.
Choices GetCascadeDirectionChoices();

// The y of a linked pair is not shown.
inline bool IsHiddenByLink(const PairLinks& links, int quantity)
{
    for (int pair = 0; pair < kLinkedPairCount; ++pair) {
        if (links[pair] && quantity == kLinkedPairs[pair] + 1)
            return true;
    }
    return false;
}

} // namespace zanvo
