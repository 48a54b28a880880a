#pragma once

#include <QStringView>

#include <array>

namespace zanvo {

// startDrag gives its bounds in the order that the player takes them: left, top, right, bottom. The forms named for
// their lock give them one axis after the other: left, right, top, bottom.
enum class DragCommand { StartDrag, OptionalLock, Locked, Unlocked };

struct DragCommandName {
    QStringView name;
    DragCommand command;
};

inline constexpr DragCommandName kDragCommands[] = {
    {u"startDrag", DragCommand::StartDrag},
    {u"startDragOptionalLock", DragCommand::OptionalLock},
    {u"startDragLocked", DragCommand::Locked},
    {u"startDragUnlocked", DragCommand::Unlocked},
};

// Where the operands of a drag call stand among its arguments. An index may lie beyond the arguments given; the lock
// is -1 where the name decides it.
struct DragArguments {
    int target = -1;
    int lock = -1;
    std::array<int, 4> bounds{}; // left, top, right, bottom
};

// A call on a clip names no target. A bare startDrag names it first; the other forms leave it out when the count of
// arguments leaves no room for it beside the lock and the bounds.
DragArguments LayOutDragArguments(DragCommand command, int count, bool onClip);

} // namespace zanvo
