#pragma once

#include "effects/letters/LetterQuantity.h"
#include "framework/controls/Choice.h"
#include "platform/StringTable.h"

#include <array>

namespace zanvo {

// The pairs of quantities that the letter pages can link, so that y follows x: spacing, scale and angle. Each is
// named by its x, whose y comes next.
constexpr std::array<int, 3> kLinkedPairs = {kLetterXSpacing, kLetterXScale, kLetterXAngle};
constexpr int kLinkedPairCount = static_cast<int>(kLinkedPairs.size());
using PairLinks = std::array<bool, kLinkedPairCount>;

// The orders in which the elements take their turns, as the cascade and the wave offer them, and the tip of their
// group.
Choices GetCascadeDirectionChoices();
ZANVO_TEXT(IDS_CASCADE_ORDER_TIP, 0, "Order of cascade");

// The y of a linked pair is not shown.
inline bool IsHiddenByLink(const PairLinks& links, int quantity)
{
    for (int pair = 0; pair < kLinkedPairCount; ++pair) {
        if (links[pair] && quantity == kLinkedPairs[pair] + 1)
            return true;
    }
    return false;
}

ZANVO_TEXT(IDS_LINKED_PAIR_LABELS, 0, "Spacing:|Scale:|Angle:");

// The label of a quantity's row: a linked pair shows as one row, named without its axis.
inline QString GetPairRowLabel(const PairLinks& links, int quantity, const QString& label)
{
    for (int pair = 0; pair < kLinkedPairCount; ++pair) {
        if (links[pair] && quantity == kLinkedPairs[pair])
            return IDS_LINKED_PAIR_LABELS().split(u'|').value(pair);
    }
    return label;
}

} // namespace zanvo
