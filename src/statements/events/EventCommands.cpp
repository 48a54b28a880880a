#include "statements/events/EventCommands.h"

#include "model/symbol/SceneObj.h"
#include "statements/events/EventKinds.h"

namespace zanvo {

namespace {

constexpr quint32 kCommandFlags[] = {kOnDragOut, kOnDragOver,       kOnSpaceKey, kOnPress,
                                     kOnRelease, kOnReleaseOutside, kOnRollOut,  kOnRollOver};

// 0 for a command that adds no "on" handler.
quint32 FlagsOfButtonCommand(int command)
{
    return command >= kAddOnDragOut && command <= kAddOnRollOver ? kCommandFlags[command - kAddOnDragOut] : 0;
}

std::unique_ptr<CEventObj> MakeEvent(int command)
{
    std::unique_ptr<CEventObj> event;
    switch (command) {
    case kAddOnFrame: return std::make_unique<CEventAtFrame>();
    case kAddOnEnterFrame: return std::make_unique<CEventEnterFrame>();
    case kAddOnLoad: return std::make_unique<CEventLoad>();
    case kAddFunction: return std::make_unique<CEventFunction>();
    case kAddOnChanged:
    case kAddOnSelfChanged:
        event = std::make_unique<CEventChanged>();
        event->SetSelfEvent(command == kAddOnSelfChanged);
        return event;
    }
    const quint32 selfFlags = FlagsOfButtonCommand(command - kSelfEventOffset);
    if (const quint32 flags = selfFlags | FlagsOfButtonCommand(command)) {
        event = std::make_unique<CEventObj>();
        event->SetFlags(flags);
        event->SetSelfEvent(selfFlags != 0);
    }
    return event;
}

bool CanUseMouseEvent(const CEventObj& event, const CSymbolObj& object)
{
    if (!object.IsButtonObj() && object.FindButtonAncestor())
        return false;
    if (object.GetTrackAsMenu() && event.GetFlags() == kOnReleaseOutside)
        return false;
    const quint32 conditions = event.GetFlags() & kMouseConditions;
    return !(event.IsSelfEvent() ? object.HasSelfEventCode(conditions) : object.HasButtonEventCode(conditions));
}

} // namespace

EventKind GetEventCommandKind(int command)
{
    const auto event = MakeEvent(command);
    if (!event)
        return EventKind::None;
    // A change handler is a text field's, written as a self event or not.
    if (event->IsChangedEvent())
        return EventKind::Text;
    if (event->IsSelfEvent())
        return EventKind::Self;
    if (event->IsAtFrameEvent())
        return EventKind::Frame;
    if (event->IsFunctionEvent())
        return EventKind::Function;
    if (event->IsClipEvent())
        return EventKind::Clip;
    return event->IsButtonEvent() ? EventKind::Button : EventKind::None;
}

bool IsEventCommandEnabled(int command, const CSymbolObj* object)
{
    const auto event = MakeEvent(command);
    return event && object && !object->IsScriptReadOnly() && event->IsSupportedBy(*object) &&
           (command != kAddOnFrame || object->HasFrameTimeline()) &&
           (!event->IsMouseEvent() || CanUseMouseEvent(*event, *object));
}

std::unique_ptr<CEventObj> CreateEventForCommand(int command, CSymbolObj& object)
{
    auto event = MakeEvent(command);
    if (event && event->IsAtFrameEvent()) {
        const auto* timeline = dynamic_cast<const CSceneObj*>(&object);
        if (!timeline || !timeline->HasFrameTimeline())
            return nullptr;
        event->SetFrame(std::max(timeline->GetCurrentFrame(), 0));
    }
    if (event)
        event->SetParent(&object.GetEventList());
    return event;
}

} // namespace zanvo
