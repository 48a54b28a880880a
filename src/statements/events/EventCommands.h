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

// The kinds of event that an object supports one by one.
enum class EventKind { None, Frame, Button, Clip, Function, Text, Self };
EventKind GetEventCommandKind(int command);

// The events menus of the script panel, its outline and the stage offer only the commands for which this holds.
bool IsEventCommandEnabled(int command, const CSymbolObj* object);
// The event knows the object's event list as its parent but is not in it. Null for a command that makes none.
std::unique_ptr<CEventObj> CreateEventForCommand(int command, CSymbolObj& object);

} // namespace zanvo
