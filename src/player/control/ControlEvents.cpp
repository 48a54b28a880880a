/*
 * Turns pointer, key, focus, sound and frame events into entries of the action queue, so that
 * scripts run in one order and not in the middle of the player's own work. A clip can answer an
 * event through the actions of its placement or through a function stored in a member such as
 * onPress; where both are queued, the placement's actions go first. Mouse and key events go on to
 * the listeners of the script classes Mouse and Key. The On... callbacks just fill the queue,
 * while Raise and TurnWheel also run it before they return. Intervals, watched sounds and frame
 * tasks are looked at once per frame, in OnFrameStarting.
 */
#include "player/control/ControlPlayer.h"
#include "player/control/language/Natives.h"
#include "player/text/EditTextField.h"
#include "swf/records/PlaceObject.h"

namespace zanvo {
namespace {

// Below this version functions in members are not called as handlers, and the event masks of a
// placement are 16 bits wide instead of 32.
constexpr int kFirstHandlerVersion = 6;
// Past this limit a sound still plays, but its onSoundComplete is not called.
constexpr size_t kMaxWatchedSounds = 256;

// An event as the actions of a placement know it, and as a property that holds a function.
struct EventNames {
    uint32_t flag;
    const char* handler;
};

// In the order of InputEvent.
constexpr EventNames kInputEvents[] = {{kClipEventMouseMove, "onMouseMove"},
                                       {kClipEventMouseDown, "onMouseDown"},
                                       {kClipEventMouseUp, "onMouseUp"},
                                       {kClipEventKeyDown, "onKeyDown"},
                                       {kClipEventKeyUp, "onKeyUp"}};

// In the order of ButtonTransition.
constexpr EventNames kButtonEvents[] = {
    {kClipEventRollOver, "onRollOver"},
    {kClipEventRollOut, "onRollOut"},
    {kClipEventPress, "onPress"},
    {kClipEventRelease, "onRelease"},
    {kClipEventDragOut, "onDragOut"},
    {kClipEventDragOver, "onDragOver"},
    {kClipEventReleaseOutside, "onReleaseOutside"},
    {kClipEventDragOver, "onDragOver"},
    {kClipEventDragOut, "onDragOut"},
};

// Walks the event records of a placement and returns the code of those whose mask shares a bit
// with `events`, in the order they are stored. A record for several events is returned once.
std::vector<ActionList> ClipActionsFor(const PlacedObject& clip, uint32_t events)
{
    std::vector<ActionList> lists;
    // A copy, so the stored reader stays at the start for the next event.
    SwfReader reader = clip.clipActions.code;
    if (reader.AtEnd())
        return lists;
    // The width follows the movie that places the clip, hence the parent's timeline. The return
    // above means that a clip without actions needs no parent.
    const bool isWide = clip.parent->timeline->movie->version >= kFirstHandlerVersion;
    const auto readEvents = [&]() -> uint32_t { return isWide ? reader.ReadU32() : reader.ReadU16(); };
    reader.Skip(sizeof(uint16_t)); // Reserved; the events of all records together follow.
    readEvents();
    // A mask of zero ends the list.
    while (const uint32_t recordEvents = readEvents()) {
        // The length is read first and then that many bytes, which moves the reader to the next
        // record even when this one does not match.
        SwfReader code(reader.ReadBytes(reader.ReadU32()));
        // A record for a key press has one byte more before its actions, the key; the comparison
        // gives the 1 or 0 bytes to skip.
        code.Skip((recordEvents & kClipEventKeyPress) != 0);
        if (recordEvents & events)
            lists.push_back({clip.clipActions.bytes, code});
    }
    return lists;
}

// The version that counts here is the script engine's, not that of the movie the object comes
// from.
bool HasHandler(const PlacedObject& object, const char* name)
{
    const ScriptEngine& engine = object.Player().Scripts();
    const ScriptValue* handler = engine.Version() >= kFirstHandlerVersion ? PeekMember(object, name) : nullptr;
    return handler && engine.Resolve(*handler);
}

// A member that is missing or undefined leaves the default in place; other values are judged by
// the script rules for truth.
bool IsSwitchedOn(const PlacedObject& object, const char* name, bool whenUnset)
{
    const ScriptValue* value = PeekMember(object, name);
    return value && value->type != ValueType::Undefined ? IsTrue(object.Player().Scripts(), *value) : whenUnset;
}

} // namespace

// The entry has an empty action list and carries a native call instead, so it keeps its place
// among the script actions queued around it.
void ControlPlayer::Queue(PlacedObject& object, std::function<void()> call, ActionPhase phase)
{
    Display().Actions().Push({{}, object.timeline, &object, phase, std::move(call)});
}

void ControlPlayer::QueueClipActions(PlacedObject& clip, uint32_t event, ActionPhase phase)
{
    for (const ActionList& list : ClipActionsFor(clip, event))
        Display().Actions().Push({list, clip.timeline, &clip, phase});
}

// The handler must exist now for anything to be queued, but it is looked up again by name when the
// call runs, so a script that replaces it in between has its new function called.
void ControlPlayer::QueueHandler(PlacedObject& object, const char* name, std::vector<ScriptValue> arguments)
{
    if (HasHandler(object, name)) {
        Queue(object, [this, self = &Scripts().ObjectForDisplayObject(object), name, arguments] {
            CallHandler(Scripts(), *self, name, arguments);
        });
    }
}

// The class object is fetched when the call runs, not when it is queued.
void ControlPlayer::QueueBroadcast(const char* className, const char* name, std::vector<ScriptValue> arguments)
{
    if (Root().rootObject && Version() >= kFirstHandlerVersion)
        Queue(*Root().rootObject,
              [=, this] { Broadcast(Scripts(), *Scripts().GetClassObject(className), name, arguments); });
}

// Queues the steps of a new clip in order: the initialize and construct actions, then the
// constructor of its class, both in the Construct phase, and last the load actions in the ordinary
// phase.
void ControlPlayer::OnClipStarting(PlacedObject& clip)
{
    QueueClipActions(clip, kClipEventInitialize | kClipEventConstruct, ActionPhase::Construct);
    // Its class may only be registered by initial actions that are still queued.
    if (clip.character->isExported) {
        // The clip may be removed before the queue gets here, so it is held weakly and tested
        // again.
        const auto construct = [this, weak = WeakPtr<PlacedObject>(&clip)] {
            if (weak && weak->character->registeredClass)
                RunConstructor(Scripts().ObjectForDisplayObject(*weak));
        };
        Queue(clip, construct, ActionPhase::Construct);
    }
    QueueClipActions(clip, kClipEventLoad);
}

void ControlPlayer::OnClipStarted(PlacedObject& clip)
{
    if (clip.character->isExported) {
        // QueueHandler would look for onLoad now, but the class that supplies it may be set by the
        // constructor still waiting in the queue. So the test is made when the call runs.
        Queue(clip, [this, weak = WeakPtr<PlacedObject>(&clip)] {
            if (weak && HasHandler(*weak, "onLoad"))
                CallHandler(Scripts(), Scripts().ObjectForDisplayObject(*weak), "onLoad");
        });
    }
}

void ControlPlayer::OnFrameStarting()
{
    if (!Root().rootObject)
        return;
    QueueIntervals();
    // The test has a side effect: a channel that has played out queues its call. A channel that
    // stopped early is dropped without one.
    std::erase_if(m_watchedSounds, [this](const auto& watched) {
        if (watched.first->HasPlayedOut())
            Queue(*Root().rootObject,
                  [this, self = watched.second] { CallHandler(Scripts(), *self, "onSoundComplete"); });
        return !watched.first->IsPlaying();
    });
    // A task may add others.
    std::vector<std::function<bool()>> tasks = std::move(m_frameTasks);
    // Tasks added during this loop land in the emptied member and first run in the next frame; the
    // remaining ones are put back in front of them to keep the order.
    std::erase_if(tasks, [](const std::function<bool()>& task) { return !task(); });
    m_frameTasks.insert(m_frameTasks.begin(), std::make_move_iterator(tasks.begin()),
                        std::make_move_iterator(tasks.end()));
}

void ControlPlayer::RunLater(std::function<void()> call)
{
    if (Root().rootObject)
        Queue(*Root().rootObject, std::move(call));
}

void ControlPlayer::OnEnterFrame(PlacedObject& clip)
{
    QueueClipActions(clip, kClipEventEnterFrame);
    QueueHandler(clip, "onEnterFrame");
}

// Starts from the player's own answer and lets script members override it. A clip counts as a
// button as soon as it has one button handler or one matching placement action, so setting
// onRelease is enough to make it react to the pointer.
ButtonBehavior ControlPlayer::BehaviorOf(const PlacedObject& object) const
{
    ButtonBehavior behavior = SPlayer::BehaviorOf(object);
    // Spares plain objects the many lookups below.
    const bool mayHaveHandlers = object.scriptObject || !object.clipActions.code.AtEnd();
    if (!mayHaveHandlers || Version() < kFirstHandlerVersion)
        return behavior;
    if (object.character->IsClip()) {
        behavior.isButton = std::ranges::any_of(kButtonEvents, [&](const EventNames& event) {
            return HasHandler(object, event.handler) || !ClipActionsFor(object, event.flag).empty();
        });
    }
    if (behavior.isButton) {
        behavior.enabled = IsSwitchedOn(object, "enabled", true);
        behavior.trackAsMenu = IsSwitchedOn(object, "trackAsMenu", behavior.trackAsMenu);
        behavior.useHandCursor = IsSwitchedOn(object, "useHandCursor", true);
    }
    // Read for objects that are not buttons too.
    behavior.tabEnabled = IsSwitchedOn(object, "tabEnabled", true);
    return behavior;
}

void ControlPlayer::OnButtonTransition(PlacedObject& button, ButtonTransition transition)
{
    // The transition is the index, so the table must keep the order of the enum. The last two rows
    // reuse earlier names: nine transitions give seven events.
    const EventNames& event = kButtonEvents[int(transition)];
    if (button.HasOwnTimeline())
        QueueClipActions(button, event.flag);
    QueueHandler(button, event.handler);
}

void ControlPlayer::OnFocusMoved(PlacedObject* from, PlacedObject* to)
{
    if (Version() < kFirstHandlerVersion)
        return;
    const auto reference = [this](PlacedObject* object) {
        return object ? Scripts().ObjectForDisplayObject(*object).Reference() : ScriptValue::Null();
    };
    // The object that loses the focus is told first, and gets the one that gains it as argument,
    // or null if there is none.
    if (from)
        QueueHandler(*from, "onKillFocus", {reference(to)});
    if (to)
        QueueHandler(*to, "onSetFocus", {reference(from)});
}

void ControlPlayer::OnFieldEdited(PlacedObject& field)
{
    // Without a script object the field can have neither a handler nor listeners.
    SObjectInstance* object = field.scriptObject;
    if (!object)
        return;
    QueueHandler(field, "onChanged", {object->Reference()});
    Queue(field, [this, object] { Broadcast(Scripts(), *object, "onChanged", std::array{object->Reference()}); });
}

// Runs the placement actions and handlers of the running clips, then the listeners, at once and
// without waiting for the next frame.
void ControlPlayer::Raise(InputEvent event)
{
    if (!IsStarted())
        return;
    // Relies on the key events coming after the mouse events in InputEvent.
    const bool isKey = event >= InputEvent::KeyDown;
    const EventNames& names = kInputEvents[int(event)];
    for (STimeline* timeline : Display().RunningTimelines()) {
        QueueClipActions(*timeline->rootObject, names.flag);
        // A clip's own key handlers are called only when it is a listener.
        if (!isKey)
            QueueHandler(*timeline->rootObject, names.handler);
    }
    QueueBroadcast(isKey ? "Key" : "Mouse", names.handler);
    RunActions();
    if (m_hasTimers)
        UpdateScreen();
}

void ControlPlayer::RaiseKeyEvent(InputEvent event, int scriptKeyCode, int character)
{
    // Set before the event is raised, so that handlers asking for the last key get this one.
    m_lastKeyCode = scriptKeyCode;
    SetKeyChar(character);
    Raise(event);
}

void ControlPlayer::TurnWheel(int lines)
{
    if (!IsStarted())
        return;
    // Turning up lowers the scroll position: at 5, three lines up lead to 2. A false
    // mouseWheelEnabled stops the scrolling but not the broadcast below.
    if (PlacedObject* hit = ObjectUnderPointer(); hit && hit->field && IsSwitchedOn(*hit, "mouseWheelEnabled", true))
        hit->field->SetScroll(hit->field->Scroll() - lines);
    QueueBroadcast("Mouse", "onMouseWheel", {ScriptValue::Integer(lines)});
    RunActions();
    UpdateScreen();
}

int ControlPlayer::AddInterval(int milliseconds, std::function<void()> fire)
{
    // The counter goes on even after Clear, so an old id does not come to mean a new interval. The
    // first call is due one full period from now.
    m_intervals[++m_lastIntervalId] = {milliseconds, Host().Clock(), std::move(fire)};
    return m_lastIntervalId;
}

void ControlPlayer::QueueIntervals()
{
    const int32_t now = Host().Clock();
    for (auto& [id, interval] : m_intervals) {
        // The mask keeps the difference right when a 31-bit clock starts again at zero: from
        // 2147483640 to 5 gives 13.
        const int elapsed = (now - interval.lastTime) & INT32_MAX;
        // With a period of 100, a last time of 1000 and a clock of 1250, 250 have passed. One call
        // is queued and the last time becomes 1200, so the next is due at 1300 and the call missed
        // is not made up for.
        if (elapsed < interval.period)
            continue;
        // Counted from when it was due, so that the frames' own pace does not slow it down.
        interval.lastTime = (now - elapsed % std::max(interval.period, 1)) & INT32_MAX;
        // A script that runs earlier in the queue may have removed the interval. The function is
        // copied before the call, since it may remove its own interval and would otherwise be
        // destroyed while it runs.
        Queue(*Root().rootObject, [this, id = id] {
            if (m_intervals.contains(id))
                std::function<void()>(m_intervals[id].fire)();
        });
    }
}

void ControlPlayer::WatchSound(std::shared_ptr<SoundChannel> channel, SObjectInstance& object)
{
    if (channel->IsPlaying() && m_watchedSounds.size() < kMaxWatchedSounds)
        m_watchedSounds.emplace_back(std::move(channel), &object);
}

} // namespace zanvo
