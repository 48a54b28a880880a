#pragma once

#include "player/PlayerHost.h"
#include "player/display/DisplayList.h"
#include "player/input/PlayerKeys.h"
#include "player/movie/Movie.h"
#include "player/movie/TagTable.h"
#include "player/render/OffscreenBitmap.h"
#include "player/sound/SoundMix.h"
#include "player/text/FieldFormat.h"

#include <map>

class QPainter;

namespace zanvo {

class FieldBindings;
class ScriptEngine;
struct FocusList;

enum class PlayerQuality { Low, AutoLow, AutoHigh, High, Best };
enum class PlayerCursor { Arrow, Zoomed, Hand, IBeam, Hidden };
enum class PlayerTimer { Frame = 1, Caret = 2 };
enum class SoundRoute { Pulled, Device };

// Plays one movie, with the levels and clips loaded into it. On its own it needs no window, timer or device: its user
// steps it, renders it and pulls its sound. All of it belongs to one thread.
class SPlayer {
public:
    explicit SPlayer(PlayerHost& host = PlayerHost::Default(), SoundRoute sound = SoundRoute::Pulled);
    SPlayer(const SPlayer&) = delete;
    virtual ~SPlayer();

    PlayerHost& Host() const { return m_host; }
    PlayerDisplayList& Display() { return m_display; }
    CSoundMix& Mixer() { return *m_mixer; }
    TagTable& Tags() { return m_tags; }
    ScriptEngine& Scripts() { return *m_scripts; }
    FieldBindings& Fields() { return *m_fields; }
    // Level 0.
    SMovie& Root() { return m_root; }
    // The root movie's, which decides every difference between versions.
    int Version() const { return m_root.version; }
    QString DecodeText(QByteArrayView text) const;

    // Loading (Player.cpp). Movies are uncompressed. Only with live objects do a movie's private tags count.
    // Returns whether the movie has started.
    bool LoadFromMemory(QByteArrayView movie, std::shared_ptr<const LiveObjects> liveObjects = {});
    // The same in pieces: unloads everything and opens the stream for level 0.
    std::shared_ptr<MovieStream> BeginLoad(std::shared_ptr<const LiveObjects> liveObjects = {});
    static std::shared_ptr<MovieStream> ConnectStream(SMovie& movie, const QByteArray& url);
    // A movie that is reset or deleted, or that another load takes over, lets go of the stream that fed it.
    static void StreamDetached(MovieStream& stream) { stream.movie = nullptr; }
    // False when the stream's movie has gone.
    bool StreamWrite(MovieStream& stream, QByteArrayView bytes);
    void UnloadMovie();
    // Null when the level is not there.
    SMovie* FindLevel(int level);
    // Creates the level or, unless it is to be kept, empties it. Emptying level 0 unloads all.
    SMovie& OpenLevel(int level, bool keep);
    void UnloadLevel(int level);

    // Playing (PlayerTick.cpp).
    // Whether a movie plays once it is loaded, as it does by default, or stays on its first frame.
    void SetPlaying(bool playing) { m_playOnLoad = playing; }
    void SetLoop(bool loop) { m_root.loop = loop; }
    void PlayOrStop();
    void StopRoot() { m_root.Stop(); }
    bool IsStarted() const { return m_started; }
    // Whether time passes for the movie, which a sound stream needs.
    bool IsRunning() const { return m_timersRunning || (m_playOnLoad && !m_started); }
    // Exactly one frame, whatever the clock and the sound say. Paints nothing.
    void StepFrame();
    // The frame timer may fire often: the movie moves on when its time has come, or as far as its sound has.
    void OnTimer(PlayerTimer timer);

    // The view (PlayerView.cpp). Until a size is given it is the movie's own.
    void OnSize(QSize size);
    // The area of the window that shows the movie, from (0, 0); empty while there is none.
    QRect GetScreenRect() const { return QRect({}, m_screenSize); }
    void SetQuality(PlayerQuality quality);
    // The part of the stage to show, in twips; without area, the whole frame.
    void SetViewRect(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax);
    // To be called after changing the quality members or the scale mode.
    void ApplyCamera();
    // The up-to-date picture; null when the size is empty.
    const QImage& Render();
    // The picture as it was last rendered.
    const QImage& Picture() const { return m_bitmap.Image(); }
    // Paints what has changed and returns the pixels around it.
    QRect RenderChanges();
    // Brings the picture up to date and copies an area of it to the same place in the target.
    void Repaint(QPainter& target, const QRect& area);
    // Takes over the picture of another player that shows a movie in the same view, so that the next render paints
    // anew only where the two movies differ, and the objects that look the same in both keep their outlines. False,
    // and nothing is taken, when the views differ or the other has no picture.
    bool ContinuePicture(SPlayer& before);
    // Shows the changes in the window, if there is one.
    virtual void UpdateScreen() {}

    // Input (input/). Coordinates are pixels of the picture.
    void MouseMove(int x, int y, bool buttonDown);
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    // The pointer has left the window; scripts keep its last position.
    void MouseLeave();
    void SetKeyChar(int character) { keyChar = character; }
    // Takes a PlayerKey or a character, and KeyModifier bits. Returns whether the movie used the key.
    bool KeyDown(int code, int modifiers = 0);
    PlayerCursor CursorKind() const;
    // The button or field; null when there is none.
    PlacedObject* ObjectUnderPointer() { return m_display.HitTestButtons(m_pointer); }
    // The constraint is in the twips of the clip's parent; an empty one is none.
    void StartDrag(PlacedObject& clip, bool lockToPointer, const TwipRect& constraint);
    void StopDrag();

    // Scripts and fields (PlayerScripts.cpp).
    // Runs the queued action lists, unless some are running already.
    void RunActions();
    // Null takes the focus away.
    void SetFocusedText(PlacedObject* object);

    // For a player that gives more to scripts. None of these may run one; they queue it.
    // The clip's first frame is about to be placed.
    virtual void OnClipStarting(PlacedObject&) {}
    virtual void OnClipStarted(PlacedObject&) {}
    // Time moves on: once for all, then for each clip before its playhead moves.
    virtual void OnFrameStarting() {}
    virtual void OnEnterFrame(PlacedObject&) {}
    virtual void OnButtonTransition(PlacedObject&, ButtonTransition) {}
    virtual void OnFocusMoved(PlacedObject* /*from*/, PlacedObject* /*to*/) {}
    virtual void OnFieldEdited(PlacedObject&) {}
    virtual ButtonBehavior BehaviorOf(const PlacedObject& object) const;
    // What a field marked as HTML shows of its markup; this player shows the markup itself.
    virtual QByteArray ShownTextOfHtml(const QByteArray& markup) const { return markup; }
    // The same in stretches, each with the format that its tags give; by default one without any.
    virtual std::vector<HtmlPiece> FormattedTextOfHtml(const QByteArray& markup) const
    {
        return {{ShownTextOfHtml(markup), {}}};
    }

    // While a timeline seeks, remembers the focused field so that its replacement can take over.
    class SeekScope {
    public:
        explicit SeekScope(SPlayer& player);
        ~SeekScope();

    private:
        SPlayer& m_player;
    };

    bool highQuality = true;
    bool autoQuality = false;
    bool bestQuality = false;
    ScaleMode scaleMode;
    bool drawFrameBorder = false;
    // Whether dragging beside the buttons moves a zoomed view.
    bool panAllowed = true;
    // Without a background colour, paints what lies under the movie into an area of the picture, each time that area
    // is painted anew.
    std::function<void(QImage&, const QRect&)> paintBackground;
    // Seconds of a loading movie that its sound stream waits for.
    int soundBufferTime = 5;
    bool cursorShown = true;
    // Addresses that start with "http://" are not loaded.
    bool noHttpLoad = false;

    // Cleared by a host to stop every script at once.
    bool playerRunPermit = true;
    // Once set, no script of this player runs again.
    bool scriptsAborted = false;
    int actionDepth = 0;
    // The clock when the player was made.
    const int32_t startTime;

    // On the stage, in twips.
    TwipPoint mouse;
    int keyChar = 0;
    int keyCode = 0;
    int keyModifiers = 0;
    WeakPtr<PlacedObject> focusedText;
    bool caretOn = false;

    // What a preview movie has marked for the stage view.
    bool tracksWholeMovie = false;
    WeakPtr<PlacedObject> trackedObject;

protected:
    // Intervals are milliseconds.
    virtual void StartTimer(int /*frameInterval*/, int /*caretInterval*/) {}
    virtual void StopTimer() {}
    // The size of the movie's frame has become known.
    virtual void AdjustWindowSize(QSize frame);
    // The whole picture is out of date.
    virtual void InvalidateScreen() {}
    virtual void UpdateCursor() {}
    // Maximises the window that shows the movie, or gives it back its own size.
    virtual void SetFullScreen(bool /*fullScreen*/) {}

    // Only while no movie is loaded and no script runs: forgets every object, and that scripts were aborted.
    void RestartScripts();

private:
    struct Focus {
        WeakPtr<PlacedObject> object;
        TwipRect bounds;
    };
    struct PointerState {
        TwipPoint point;
        bool buttonDown = false;
    };
    struct QualityStatistics {
        int slowTicks = 0;
        int fastTicks = 0;
        int countedTicks = 0;
        int ticksSinceSwitch = 1000;
    };
    struct RateStatistics {
        int frames = 0;
        int32_t lastShortReport = 0;
        int32_t lastLongReport = 0;
    };

    void FirstFrame();
    void StartTimers();
    void StopTimers();
    void Tick();
    STimeline* SoundDrivenTimeline();
    void AdvanceTimelines(const STimeline* driver, bool followSound);
    void AdjustQuality(int elapsed);
    void LogFrameRate();

    TwipPoint ToOutput(int x, int y) const;
    TwipRect MovieBoundsOnScreen() const;
    void SetPointer(TwipPoint point);
    void TrackButtons(TwipPoint point, bool buttonDown, bool updateScreen);
    void ReplayPointer();
    void Pan(TwipPoint point);
    void FollowDrag();
    void UpdateDropTarget();

    bool RaiseKeyActions(const FocusList& list, int code);
    bool Navigate(const FocusList& list, int code, int modifiers);
    void PressFocusedButton();
    bool SetFocus(const FocusList& list, std::optional<size_t> index);

    EditTextField* FocusedField() const;
    bool IsTextSelecting() const;
    void ClickFocusedText(TwipPoint point, bool buttonDown);
    bool SendKeyToFocusedText(int code, int modifiers);

    PlayerHost& m_host;
    TagTable m_tags;
    std::unique_ptr<ScriptEngine> m_scripts;
    std::unique_ptr<FieldBindings> m_fields;
    // Movies need the mixer and the display list until they have gone.
    std::unique_ptr<CSoundMix> m_mixer;
    OffscreenBitmap m_bitmap;
    PlayerDisplayList m_display;
    SMovie m_root;
    std::map<int, std::unique_ptr<SMovie>> m_levels;

    bool m_playOnLoad = true;
    bool m_started = false;
    bool m_timersRunning = false;
    int32_t m_lastFrameTime = 0;
    int m_seekDepth = 0;
    QualityStatistics m_qualityStatistics;
    RateStatistics m_rateStatistics;

    QSize m_screenSize{0, 0};
    bool m_sizeGiven = false;
    TwipRect m_viewRect;

    TwipPoint m_pointer;
    // Absent while the pointer is outside the movie.
    std::optional<PointerState> m_lastPointer;
    bool m_overText = false;
    PlayerCursor m_shownCursor = PlayerCursor::Arrow;
    std::optional<TwipPoint> m_panOrigin;
    WeakPtr<PlacedObject> m_dragged;
    TwipPoint m_dragOffset;
    Focus m_focus;
};

} // namespace zanvo
