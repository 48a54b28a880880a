#pragma once

#include <QJsonObject>
#include <QList>
#include <QRect>

#include <array>
#include <optional>
#include <set>
#include <vector>

namespace zanvo {

enum class DockSide { Left, Top, Right, Bottom, Centre };
constexpr std::array kOuterDockSides = {DockSide::Left, DockSide::Top, DockSide::Right, DockSide::Bottom};
constexpr int kNoPanel = -1;

// Whether the side is a column, whose groups lie one below the other.
constexpr bool IsColumn(DockSide side)
{
    return side == DockSide::Left || side == DockSide::Right;
}

// Panels that share one place as tabs. A floating group keeps its place in a side, to go back to.
struct DockGroup {
    QList<int> panels;
    DockSide side = DockSide::Right;
    // The group's part of the length of its side, relative to the others.
    int share = 200;
    bool floating = false;
    // Null until it has floated; with no size it gets the size that its panel asks for.
    QRect floatRect = {};
    int current = kNoPanel;
    // A panel of the group that this one was torn off.
    int formerMate = kNoPanel;
    // Tells groups apart for as long as the program runs.
    int key = 0;
};

// Where dragged panels are to go.
struct DockTarget {
    enum class Kind { Float, Side, Join, Before, After };

    Kind kind = Kind::Float;
    DockSide side = DockSide::Right;
    int groupKey = 0;
    QRect floatRect = {};
};

// The arrangement of all panels, as plain data. Every panel is in exactly one group, whether hidden or not; the first
// group is the centre, and its first panel stays where it is.
class DockLayout {
public:
    struct Side {
        int size = 240;
        bool collapsed = false;
    };

    explicit DockLayout(int centrePanel = 0);

    DockGroup& AddGroup(DockGroup group);
    const std::vector<DockGroup>& Groups() const { return m_groups; }
    DockGroup& Centre() { return m_groups.front(); }
    DockGroup* FindGroup(int key);
    DockGroup* GroupOf(int panel);
    const DockGroup* GroupOf(int panel) const;
    Side& SideState(DockSide side) { return m_sides.at(static_cast<size_t>(side)); }
    const Side& SideState(DockSide side) const { return m_sides.at(static_cast<size_t>(side)); }

    bool IsFixed(int panel) const { return panel == m_groups.front().panels.front(); }
    bool IsHidden(int panel) const { return m_hidden.contains(panel); }
    void SetHidden(int panel, bool hidden);

    // The panels must be of one group.
    void Move(const QList<int>& panels, const DockTarget& target);
    // Back into the group it was torn off, or else to its own place.
    void DockBack(int panel);

    QJsonObject ToJson() const;
    // Null when the data is damaged. Panels that only `known` has are added as hidden; others are dropped.
    static std::optional<DockLayout> FromJson(const QJsonObject& json, const DockLayout& known);

private:
    DockGroup TakeOut(const QList<int>& panels);
    std::vector<DockGroup>::iterator Position(int key);

    std::vector<DockGroup> m_groups;
    std::array<Side, kOuterDockSides.size()> m_sides;
    std::set<int> m_hidden;
};

} // namespace zanvo
