/*
 * Works out at which index each operand of a drag call stands, from its form, argument count and
 * clip.
 */
#include "script/builtins/DragCommands.h"

namespace zanvo {

DragArguments LayOutDragArguments(DragCommand command, int count, bool onClip)
{
    constexpr int kBounds = 4;
    const bool takesLock = command == DragCommand::StartDrag || command == DragCommand::OptionalLock;
    const int operands = takesLock ? 1 : 0;
    DragArguments at;
    int next = 0;
    // For OptionalLock, 1 or 5 arguments mean no target, 2 or 6 mean that one comes first.
    if (!onClip && (command == DragCommand::StartDrag || count % kBounds != operands))
        at.target = next++;
    if (takesLock)
        at.lock = next++;
    at.bounds = command == DragCommand::StartDrag ? std::array{next, next + 1, next + 2, next + 3}
                                                  : std::array{next, next + 2, next + 1, next + 3};
    return at;
}

} // namespace zanvo
