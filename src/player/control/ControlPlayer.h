#pragma once

#include "player/NativePlayerWnd.h"

#include <QSet>

namespace zanvo {

// The player inside the control: the built-in one, with the tags, the events and the language of later movie versions.
class ControlPlayer final : public NativePlayerWnd {
public:
    // With sound that is pulled there are no timers either.
    explicit ControlPlayer(PlayerHost& host, SoundRoute sound = SoundRoute::Pulled);
    ~ControlPlayer() override;

    // Unloads the movie and forgets all that its scripts have made. Not from inside a script.
    void Clear();
    // Takes the place of the movie's own colour.
    void OverrideBackground(std::optional<QRgb> color);
    void ApplyBackground();
    // While suspended, neither the movie nor its scripts move on.
    void SetSuspended(bool suspended);

    // Assets (ControlTags.cpp). The clip, which may be null, says whose exports are searched first.
    CharacterPtr FindAsset(const PlacedObject* clip, const QByteArray& name);
    // Gives a clip the class that is registered for it and runs its constructor, once.
    void RunConstructor(SObjectInstance& clip);

    // Events (ControlEvents.cpp). These run the handlers of clips and of the listeners of Mouse and Key.
    enum class InputEvent { MouseMove, MouseDown, MouseUp, KeyDown, KeyUp };
    void RaiseMouseEvent(InputEvent event) { Raise(event); }
    void RaiseKeyEvent(InputEvent event, int scriptKeyCode, int character);
    // Positive is up. It also scrolls the field under the pointer.
    void TurnWheel(int lines);
    int LastKeyCode() const { return m_lastKeyCode; }
    // Intervals fire at most once in a frame. Ids start at 1.
    int AddInterval(int milliseconds, std::function<void()> fire);
    void RemoveInterval(int id) { m_intervals.erase(id); }
    // The object's onSoundComplete is called when the channel has played to its end.
    void WatchSound(std::shared_ptr<SoundChannel> channel, SObjectInstance& object);
    // The getters of the members that scripts watch.
    QSet<const SObjectInstance*> watchGetters;
    // The streams that play into a video or a clip.
    QSet<SObjectInstance*> attachedStreams;
    // Runs after the scripts queued before it, in level 0.
    void RunLater(std::function<void()> call);
    // Calls the task at the start of every frame for as long as it answers true.
    void EveryFrame(std::function<bool()> task) { m_frameTasks.push_back(std::move(task)); }

    void OnClipStarting(PlacedObject& clip) override;
    void OnClipStarted(PlacedObject& clip) override;
    void OnFrameStarting() override;
    void OnEnterFrame(PlacedObject& clip) override;
    void OnButtonTransition(PlacedObject& button, ButtonTransition transition) override;
    void OnFocusMoved(PlacedObject* from, PlacedObject* to) override;
    void OnFieldEdited(PlacedObject& field) override;
    ButtonBehavior BehaviorOf(const PlacedObject& object) const override;
    // The text without its tags, with its entities decoded and a line break for each paragraph (TextClasses.cpp).
    QByteArray ShownTextOfHtml(const QByteArray& markup) const override;
    std::vector<HtmlPiece> FormattedTextOfHtml(const QByteArray& markup) const override;

    // Of all sounds.
    SoundLevel soundLevel;
    std::function<void(const QString& request)> callContainer;

protected:
    void StartTimer(int frameInterval, int caretInterval) override;
    void StopTimer() override;
    void AdjustWindowSize(QSize frame) override { SPlayer::AdjustWindowSize(frame); }

private:
    struct Interval {
        int period = 0;
        int32_t lastTime = 0;
        std::function<void()> fire;
    };

    void ApplyTimers();
    std::array<double, 2> GainOf(const void* owner);

    void AddTags();
    void ImportAssets(STimeline& timeline, SwfTag tag);
    SMovie* OpenLibrary(const QByteArray& url);

    void Queue(PlacedObject& object, std::function<void()> call, ActionPhase phase = ActionPhase::Frame);
    void QueueClipActions(PlacedObject& clip, uint32_t event, ActionPhase phase = ActionPhase::Frame);
    void QueueHandler(PlacedObject& object, const char* name, std::vector<ScriptValue> arguments = {});
    void QueueBroadcast(const char* className, const char* name, std::vector<ScriptValue> arguments = {});
    void Raise(InputEvent event);
    void QueueIntervals();

    const bool m_hasTimers;
    bool m_isSuspended = false;
    // For frames and for the caret; absent while no movie runs.
    std::optional<std::pair<int, int>> m_timerPeriods;
    std::optional<QRgb> m_movieBackground;
    std::optional<QRgb> m_hostBackground;

    // The movies that assets are imported from, by address; null for one that cannot be had.
    std::map<QByteArray, std::unique_ptr<SMovie>> m_libraries;
    QSet<const SObjectInstance*> m_constructed;
    std::map<int, Interval> m_intervals;
    int m_lastIntervalId = 0;
    std::vector<std::pair<std::shared_ptr<SoundChannel>, SObjectInstance*>> m_watchedSounds;
    std::vector<std::function<bool()>> m_frameTasks;
    int m_lastKeyCode = 0;
};

} // namespace zanvo
