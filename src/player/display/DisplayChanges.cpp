#include "player/display/DisplayList.h"
#include "player/outline/CharacterOutlines.h"

#include <unordered_map>

namespace zanvo {

namespace {

// An object that paints on its own, in the order in which the objects are painted.
struct Painted {
    PlacedObject* object;
    // Only the program's own shapes and texts, outside every mask, are compared; everything else is painted anew.
    bool comparable;
    size_t key;
};

size_t KeyOf(const PlacedObject& object)
{
    const FixedMatrix& m = object.onScreen.matrix;
    const TwipRect& bounds = object.character->bounds;
    size_t key = size_t(object.character->tagCode);
    for (const int64_t value : {int64_t(m.a), int64_t(m.b), int64_t(m.c), int64_t(m.d), int64_t(m.tx), int64_t(m.ty),
                                int64_t(bounds.xmin), int64_t(bounds.xmax), int64_t(bounds.ymin), int64_t(bounds.ymax)})
        key = key * 1000003 ^ std::hash<int64_t>()(value);
    return key;
}

bool IsComparable(const PlacedObject& object)
{
    const TagCode code = object.character->tagCode;
    return (code == TagCode::LiveShape || code == TagCode::LiveText) && !object.drawing && !object.field &&
           !object.video;
}

// Follows the order of PlayerDisplayList::Draw. What a mask covers, and the mask, count as changed.
void CollectPainted(PlacedObject& object, bool masked, std::vector<Painted>& painted)
{
    if (!object.visible)
        return;
    masked |= object.IsScriptMask() || object.ScriptMask() != nullptr;
    if (object.HasOwnOutline())
        painted.push_back({&object, !masked && IsComparable(object), KeyOf(object)});
    int maskedUpTo = std::numeric_limits<int>::min();
    for (const auto& child : object.children) {
        if (child->IsMask())
            maskedUpTo = std::max(maskedUpTo, child->clipDepth);
        CollectPainted(*child, masked || child->IsMask() || child->depth <= maskedUpTo, painted);
    }
}

bool LooksTheSame(const Painted& before, const Painted& now)
{
    return before.comparable && now.comparable && before.key == now.key &&
           before.object->onScreen == now.object->onScreen && before.object->ratio == now.object->ratio &&
           before.object->character->bounds == now.object->character->bounds &&
           HaveSameAuthoringLook(*before.object, *now.object);
}

// The longest run of pairs whose places before rise as their places now do; the pairs come in the order of now.
std::vector<std::pair<size_t, size_t>> LongestRisingRun(const std::vector<std::pair<size_t, size_t>>& pairs)
{
    std::vector<size_t> ends;
    std::vector<size_t> previous(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto at = std::ranges::lower_bound(ends, pairs[i].first, {}, [&](size_t k) { return pairs[k].first; });
        previous[i] = at == ends.begin() ? SIZE_MAX : *(at - 1);
        if (at == ends.end())
            ends.push_back(i);
        else
            *at = i;
    }
    std::vector<std::pair<size_t, size_t>> run;
    for (size_t i = ends.empty() ? SIZE_MAX : ends.back(); i != SIZE_MAX; i = previous[i])
        run.push_back(pairs[i]);
    std::ranges::reverse(run);
    return run;
}

// Pairs the objects that look the same and lie in the same order, so that wherever only such objects are, the two
// pictures agree. Objects whose look occurs more than once are left unpaired.
std::vector<std::pair<size_t, size_t>> PairUnchanged(const std::vector<Painted>& before,
                                                     const std::vector<Painted>& now)
{
    std::vector<std::pair<size_t, size_t>> pairs;
    size_t head = 0;
    while (head < before.size() && head < now.size() && LooksTheSame(before[head], now[head])) {
        pairs.emplace_back(head, head);
        ++head;
    }
    size_t tail = 0;
    while (tail < before.size() - head && tail < now.size() - head &&
           LooksTheSame(before[before.size() - 1 - tail], now[now.size() - 1 - tail]))
        ++tail;

    struct Places {
        int countBefore = 0;
        int countNow = 0;
        size_t before = 0;
    };
    std::unordered_map<size_t, Places> places;
    for (size_t i = head; i < before.size() - tail; ++i) {
        Places& entry = places[before[i].key];
        ++entry.countBefore;
        entry.before = i;
    }
    for (size_t j = head; j < now.size() - tail; ++j)
        ++places[now[j].key].countNow;
    std::vector<std::pair<size_t, size_t>> middle;
    for (size_t j = head; j < now.size() - tail; ++j) {
        const Places& entry = places[now[j].key];
        if (entry.countBefore == 1 && entry.countNow == 1 && LooksTheSame(before[entry.before], now[j]))
            middle.emplace_back(entry.before, j);
    }
    std::ranges::move(LongestRisingRun(middle), std::back_inserter(pairs));
    for (size_t i = 0; i < tail; ++i)
        pairs.emplace_back(before.size() - tail + i, now.size() - tail + i);
    return pairs;
}

} // namespace

void PlayerDisplayList::TakeOverPicture(PlayerDisplayList& before)
{
    UpdateBounds();
    before.UpdateBounds();
    m_dirty.Take();
    std::vector<Painted> paintedBefore;
    std::vector<Painted> paintedNow;
    CollectPainted(before.m_root, false, paintedBefore);
    CollectPainted(m_root, false, paintedNow);

    std::vector<bool> keptBefore(paintedBefore.size());
    std::vector<bool> keptNow(paintedNow.size());
    for (const auto& [i, j] : PairUnchanged(paintedBefore, paintedNow)) {
        keptBefore[i] = keptNow[j] = true;
        PlacedObject& from = *paintedBefore[i].object;
        PlacedObject& to = *paintedNow[j].object;
        to.drawn = from.drawn;
        if (from.outline && !from.outlineIsMask)
            to.outline = std::move(from.outline);
    }
    for (size_t i = 0; i < paintedBefore.size(); ++i) {
        if (!keptBefore[i])
            Invalidate(paintedBefore[i].object->bounds);
    }
    for (size_t j = 0; j < paintedNow.size(); ++j) {
        if (!keptNow[j])
            Invalidate(paintedNow[j].object->bounds);
    }
}

} // namespace zanvo
