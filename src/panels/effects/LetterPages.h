#pragma once

#include "effects/letters/LetterQuantity.h"
#include "framework/controls/Choice.h"
#include "framework/form/Form.h"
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
ZANVO_TEXT(IDS_LINK_X_TO_Y, 0, "X=Y");

// The pair whose y the quantity is, or -1.
inline int GetPairOfY(int quantity)
{
    for (int pair = 0; pair < kLinkedPairCount; ++pair) {
        if (quantity == kLinkedPairs[pair] + 1)
            return pair;
    }
    return -1;
}

// In the cell of a table row: the box that makes the y of the row's pair follow its x, which stays while the
// rest of the row is hidden. Other rows leave the cell empty.
template <class State>
void AddLinkCell(Form<State>& form, int quantity, const QString& caption, const QStringList& tips)
{
    const int pair = GetPairOfY(quantity);
    if (pair < 0) {
        form.SkipCell();
        return;
    }
    form.AddCheck(
            caption, [pair](State & v) -> auto& { return v.links[pair]; })
        .Name(u"link%1"_qs.arg(pair))
        .Tip(tips.value(pair));
}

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
