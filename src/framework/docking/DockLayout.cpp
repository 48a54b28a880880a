/*
 * Keeps the groups of panels in one ordered list, rearranges them on request and turns the
 * arrangement into JSON and back. Move checks a request, lifts the panels out into a new group,
 * places them at the target and last erases groups left empty. DockBack picks a target and leaves
 * most of the work to Move. Steps find groups by key, because inserting into the list can
 * invalidate pointers and iterators.
 */
#include "framework/docking/DockLayout.h"

#include <QJsonArray>

#include <algorithm>

namespace zanvo {

namespace {

constexpr int kLargestExtent = 16384;

// Keys start at 1, so the 0 that a fresh DockGroup or DockTarget holds matches no group in a list.
// One counter serves all layouts.
int NewGroupKey()
{
    static int last = 0;
    return ++last;
}

// A missing or non-numeric value reads as 0 and becomes 1, and 20000 becomes 16384, so sizes and
// shares stay above zero.
int ReadExtent(const QJsonValue& value)
{
    return std::clamp(value.toInt(), 1, kLargestExtent);
}

template <class Numbers>
QJsonArray ToArray(const Numbers& numbers)
{
    QJsonArray array;
    std::ranges::copy(numbers, std::back_inserter(array));
    return array;
}

QJsonObject WriteGroup(const DockGroup& group)
{
    const QRect& rect = group.floatRect;
    QJsonObject json{{"panels", ToArray(group.panels)},
                     {"side", static_cast<int>(group.side)},
                     {"share", group.share},
                     {"floating", group.floating},
                     {"current", group.current},
                     {"formerMate", group.formerMate}};
    // A group without a valid rectangle writes none, and ReadGroup then leaves it null. The key is
    // not written, as it has meaning only within one run.
    if (rect.isValid())
        json["floatRect"] = QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()};
    return json;
}

// Leaves the panels to FromJson, which has to check each one, and the key to AddGroup.
DockGroup ReadGroup(const QJsonObject& json)
{
    DockGroup group;
    // Clamping comes before the cast so that the enum holds a named value: 9 becomes Centre, -2
    // becomes Left.
    group.side = static_cast<DockSide>(std::clamp(json["side"].toInt(), 0, static_cast<int>(DockSide::Centre)));
    group.share = ReadExtent(json["share"]);
    group.floating = json["floating"].toBool();
    group.current = json["current"].toInt(kNoPanel);
    group.formerMate = json["formerMate"].toInt(kNoPanel);
    if (const QJsonArray rect = json["floatRect"].toArray(); rect.size() == 4) {
        const auto coordinate = [&rect](int at) {
            return std::clamp(rect[at].toInt(), -kLargestExtent, kLargestExtent);
        };
        group.floatRect = {coordinate(0), coordinate(1), ReadExtent(rect[2]), ReadExtent(rect[3])};
    }
    return group;
}

} // namespace

DockLayout::DockLayout(int centrePanel)
{
    AddGroup({.panels = {centrePanel}, .side = DockSide::Centre});
}

// The returned reference is good until the list next changes.
DockGroup& DockLayout::AddGroup(DockGroup group)
{
    group.key = NewGroupKey();
    return m_groups.emplace_back(std::move(group));
}

std::vector<DockGroup>::iterator DockLayout::Position(int key)
{
    return std::ranges::find(m_groups, key, &DockGroup::key);
}

DockGroup* DockLayout::FindGroup(int key)
{
    const auto position = Position(key);
    return position == m_groups.end() ? nullptr : &*position;
}

const DockGroup* DockLayout::GroupOf(int panel) const
{
    const auto position =
        std::ranges::find_if(m_groups, [panel](const DockGroup& group) { return group.panels.contains(panel); });
    return position == m_groups.end() ? nullptr : &*position;
}

DockGroup* DockLayout::GroupOf(int panel)
{
    return const_cast<DockGroup*>(std::as_const(*this).GroupOf(panel));
}

void DockLayout::SetHidden(int panel, bool hidden)
{
    // A request to hide the fixed panel falls to the other branch, so that panel stays visible.
    if (hidden && !IsFixed(panel))
        m_hidden.insert(panel);
    else
        m_hidden.erase(panel);
}

// The source group stays in the list even when it is left empty.
DockGroup DockLayout::TakeOut(const QList<int>& panels)
{
    DockGroup& source = *GroupOf(panels.front());
    // The copy carries over side, share and floating rectangle, so a torn-off panel remembers
    // where it came from.
    DockGroup taken = source;
    taken.key = NewGroupKey();
    taken.panels = panels;
    if (!panels.contains(taken.current))
        taken.current = panels.front();
    source.panels.removeIf([&panels](int panel) { return panels.contains(panel); });
    // When the whole group is taken nobody stays behind, and the earlier former mate is kept.
    if (!source.panels.isEmpty())
        taken.formerMate = source.panels.front();
    // Panels leaving the centre need an outer side to return to.
    if (taken.side == DockSide::Centre)
        taken.side = DockSide::Right;
    return taken;
}

void DockLayout::Move(const QList<int>& panels, const DockTarget& target)
{
    using Kind = DockTarget::Kind;
    // The checks come before any change, so a refused move leaves the layout as it was.
    const bool needsGroup = target.kind != Kind::Float && target.kind != Kind::Side;
    if (panels.isEmpty() || !GroupOf(panels.front()) || (needsGroup && !FindGroup(target.groupKey)) ||
        std::ranges::any_of(panels, [this](int panel) { return IsFixed(panel); }))
        return;

    const int sourceKey = GroupOf(panels.front())->key;
    DockGroup moved = TakeOut(panels);
    moved.floating = target.kind == Kind::Float;
    switch (target.kind) {
    case Kind::Float:
        if (target.floatRect.isValid())
            moved.floatRect = target.floatRect;
        // The floating group sits right after its source, which keeps its place in the order. This
        // needs the source still in the list, even if empty.
        m_groups.insert(Position(sourceKey) + 1, moved);
        break;
    case Kind::Side:
        moved.side = target.side;
        SideState(target.side).collapsed = false;
        m_groups.push_back(moved);
        break;
    case Kind::Join:
        // The target may be the source itself: emptied by TakeOut, it gets its panels back here
        // and escapes the erasing below.
        FindGroup(target.groupKey)->panels += panels;
        FindGroup(target.groupKey)->current = moved.current;
        break;
    case Kind::Before:
    case Kind::After: {
        const auto neighbour = Position(target.groupKey);
        moved.side = neighbour->side;
        // The two split the neighbour's share, so the rest of the side keeps its proportions: 200
        // becomes 100 and 100. The shares are set before the insertion, which may invalidate the
        // iterator.
        moved.share = neighbour->share = std::max(1, neighbour->share / 2);
        m_groups.insert(target.kind == Kind::After ? neighbour + 1 : neighbour, moved);
        break;
    }
    }
    std::erase_if(m_groups, [](const DockGroup& group) { return group.panels.isEmpty(); });
}

void DockLayout::DockBack(int panel)
{
    DockGroup* group = GroupOf(panel);
    if (!group || !group->floating)
        return;
    // If 6 was torn off a group that still holds 5, it joins whichever docked group has 5 now.
    // Failing that, one panel of several gets a group of its own on the side, while a lone panel
    // just stops floating and so reappears at its kept position.
    if (const DockGroup* former = GroupOf(group->formerMate); former && !former->floating)
        Move({panel}, {.kind = DockTarget::Kind::Join, .groupKey = former->key});
    else if (group->panels.size() > 1)
        Move({panel}, {.kind = DockTarget::Kind::Side, .side = group->side});
    else
        group->floating = false;
}

QJsonObject DockLayout::ToJson() const
{
    QJsonArray groups;
    std::ranges::transform(m_groups, std::back_inserter(groups), WriteGroup);
    QJsonArray sides;
    for (const Side& side : m_sides)
        sides.append(QJsonObject{{"size", side.size}, {"collapsed", side.collapsed}});
    return {{"groups", groups}, {"sides", sides}, {"hidden", ToArray(m_hidden)}};
}

std::optional<DockLayout> DockLayout::FromJson(const QJsonObject& json, const DockLayout& known)
{
    const QJsonArray groups = json["groups"].toArray();
    const QJsonArray sides = json["sides"].toArray();
    // Starting with the known centre panel gives the layout its fixed panel whatever the data
    // says.
    DockLayout layout(known.m_groups.front().panels.front());
    if (groups.isEmpty() || sides.size() != std::ssize(layout.m_sides))
        return std::nullopt;

    for (int index = 0; index < sides.size(); ++index)
        layout.m_sides.at(index) = {ReadExtent(sides[index]["size"]), sides[index]["collapsed"].toBool()};
    for (const QJsonValue& stored : groups) {
        const DockGroup read = ReadGroup(stored.toObject());
        // Stored centre groups merge into the existing centre rather than adding a second one.
        DockGroup& group = read.side == DockSide::Centre ? layout.Centre() : layout.AddGroup(read);
        group.current = read.current;
        for (const QJsonValue& value : stored["panels"].toArray()) {
            // The first mention of a panel wins, so duplicates cannot put it in two groups.
            if (const int panel = value.toInt(kNoPanel); known.GroupOf(panel) && !layout.GroupOf(panel))
                group.panels.append(panel);
        }
    }
    std::erase_if(layout.m_groups, [](const DockGroup& group) { return group.panels.isEmpty(); });
    for (const QJsonValue& panel : json["hidden"].toArray())
        layout.SetHidden(panel.toInt(kNoPanel), true);
    // Runs after the stored groups are read, since only then is it clear which known panels they
    // left out.
    for (const DockGroup& group : known.m_groups) {
        for (const int panel : group.panels) {
            if (!layout.GroupOf(panel)) {
                layout.AddGroup({.panels = {panel}, .floating = true});
                layout.SetHidden(panel, true);
            }
        }
    }
    return layout;
}

} // namespace zanvo
