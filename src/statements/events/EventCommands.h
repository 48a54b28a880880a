#pragma once

#include <memory>

namespace zanvo {

class CEventObj;
class CSymbolObj;

// The commands that add an event. Those for "onSelfEvent" mouse handlers lie kSelfEventOffset above those for "on".
enum EventCommand {
    kAddOnFrame = 35301,
    kAddOnChanged = 35302,
    kAddOnEnterFrame = 35304,
    kAddFunction = 35305,
    kAddOnLoad = 35306,
    kAddOnSelfChanged = 35308,
    kAddOnDragOut = 35401,
    kAddOnDragOver,
    kAddOnKeyPress,
    kAddOnPress,
    kAddOnRelease,
    kAddOnReleaseOutside,
    kAddOnRollOut,
    kAddOnRollOver,
};
constexpr int kSelfEventOffset = 200;

bool IsEventCommand(int command);
// TODO(script panel): the events menu (EnableEventMenuItems, InsertEventsSubmenu) is built on this.
bool IsEventCommandEnabled(int command, const CSymbolObj* object);
// The event knows the object's event list as its parent but is not in it. Null for a command that makes none.
std::unique_ptr<CEventObj> CreateEventForCommand(int command, CSymbolObj& object);

} // namespace zanvo
