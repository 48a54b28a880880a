#pragma once

#include "player/display/ActionQueue.h"
#include "player/display/Button.h"
#include "player/display/DirtyRegion.h"
#include "player/render/Raster.h"

#include <QRect>
#include <QRgb>

namespace zanvo {

// A background colour is replaced only by one of a higher priority.
enum class BackgroundPriority { Unset, Movie, Host };

// How the movie is fitted into the window.
struct ScaleMode {
    enum Fit { ShowAll, NoBorder, ExactFit, NoScale };
    // Without a flag for an axis the movie is centred on it.
    enum Align { Left = 0x10, Right = 0x20, Top = 0x40, Bottom = 0x80 };

    Fit fit = ShowAll;
    int align = 0;
};

// What a player shows: the tree of placed objects, the camera, and what has to be painted anew.
// Output units are pixels or, when anti-aliased, quarter pixels.
class PlayerDisplayList {
public:
    // A background that leaves the picture's own pixels under the movie.
    static constexpr QRgb kNoBackground = 0;
    // Depths from here on belong to objects that scripts create; they survive a jump back.
    static constexpr int kFirstScriptDepth = 0x4000;

    explicit PlayerDisplayList(SPlayer& player);

    SPlayer& Player() const { return m_player; }
    PlacedObject& Root() { return m_root; }
    ActionQueue& Actions() { return m_actions; }
    // The timelines that are on the list now, newest first.
    std::vector<WeakPtr<STimeline>> RunningTimelines();

    // The tree (DisplayList.cpp). Placing gives null without a character, and when the tree has grown beyond reason.
    PlacedObject* PlaceObject(PlacedObject& parent, const PlaceInfo& info);
    void PlaceLevel(SMovie& movie);
    PlacedObject* MoveObject(PlacedObject& parent, const PlaceInfo& info);
    void RemoveObject(PlacedObject& parent, int depth);
    void Remove(PlacedObject& object);
    void RemoveChildren(PlacedObject& parent);
    bool SwapDepths(PlacedObject& object, int depth);
    // Between these a timeline places its children anew; those that were there already then keep their state.
    void BeginRebuild(PlacedObject& parent);
    void EndRebuild();
    // False when the sprites that one placement starts have run more tags than any real movie holds.
    bool CountTag() { return m_placementDepth == 0 || --m_nestedTagsLeft > 0; }

    // Painting (DisplayPainting.cpp). Without a bitmap nothing is painted.
    void SetBitmap(QImage* bitmap);
    void SetCamera(const TwipRect& movieRect, QSize window, RenderQuality quality, ScaleMode scaleMode);
    // From the stage's twips to output units.
    const FixedMatrix& Camera() const { return m_camera; }
    RenderQuality Quality() const { return m_quality; }
    QRgb BackgroundColor() const { return m_background; }
    void SetBackgroundColor(QRgb color, BackgroundPriority priority);
    // Whatever the priority, which stays.
    void ReplaceBackgroundColor(QRgb color);
    // Unless the host has set it.
    void ResetBackground();
    void Invalidate(const TwipRect& rect);
    void InvalidateAll() { Invalidate(m_screen); }
    // Brings every object's place on the screen up to date with what has changed.
    void UpdateBounds();
    void InvalidateObject(PlacedObject& object);
    // Paints what has changed and returns the pixels around it.
    QRect UpdateDisplay();
    // For a list whose bitmap holds what another list of the same camera painted: only where the two differ is to be
    // painted anew, and the objects that look the same in both take over their outlines (DisplayChanges.cpp).
    void TakeOverPicture(PlayerDisplayList& before);

    // Pointing (DisplayPointing.cpp). Points are in output units; the result is the topmost object.
    PlacedObject* HitTest(TwipPoint point) { return HitTest(m_root, point); }
    PlacedObject* HitTest(PlacedObject& subtree, TwipPoint point);
    // Only edit texts and the hit areas of buttons count.
    PlacedObject* HitTestButtons(TwipPoint point);
    // Moves the buttons' states on and queues their actions. Returns whether anything changed.
    bool DoButton(PlacedObject* underMouse, bool mouseDown);
    // The button that the pointer is over, or that was pressed and not yet released.
    PlacedObject* TrackedButton() const { return m_tracked.object; }
    // Empty for what cannot take the focus.
    TwipRect GetFocusBounds(const PlacedObject& object) const;
    const TwipRect& FocusRect() const { return m_focusRect; }
    void SetFocusRect(const TwipRect& rect);
    bool IsFocusRectEnabled() const { return m_focusRectEnabled; }
    void EnableFocusRect(bool enabled);

private:
    enum class HitMode { Shapes, MaskShapes, Buttons };

    // Enough about the tracked button to know it again when its timeline places it anew.
    struct ButtonIdentity {
        WeakPtr<PlacedObject> object;
        WeakPtr<PlacedObject> parent;
        std::weak_ptr<CharacterEntry> character;
        int depth = 0;
        uint16_t ratio = 0;
        ButtonPhase state = ButtonPhase::Idle;
    };

    void StartObject(PlacedObject& object, const PlaceInfo& info);
    void StartTimeline(PlacedObject& object, std::shared_ptr<STimeline> timeline);
    void AttachTimeline(PlacedObject& object, STimeline& timeline);
    void Release(PlacedObject& object);
    std::unique_ptr<PlacedObject> MergeRebuilt(std::unique_ptr<PlacedObject> old, std::unique_ptr<PlacedObject> fresh);

    void UpdateBounds(PlacedObject& object, const PlayerPlacement& parentOnScreen, bool force);
    EdgeList& OutlineOf(PlacedObject& object, bool asMask);
    void Paint(const TwipRect& pixels);
    void Draw(PlacedObject& object, ClipRecord* clip, bool asMask);
    void DrawOwnOutline(PlacedObject& object, ClipRecord* clip, bool asMask);
    void WarnAboutMaskedField(const PlacedObject& field);

    PlacedObject* Hit(PlacedObject& object, TwipPoint point, HitMode mode);
    bool HitsOwnOutline(PlacedObject& object, TwipPoint point, HitMode mode);
    bool HitsButtonArea(PlacedObject& button, TwipPoint point);
    void StartButton(PlacedObject& button);
    void SetButtonState(PlacedObject& button, ButtonPhase state);
    bool StepButton(PlacedObject& button, ButtonPhase state, bool over, bool mouseDown);

    SPlayer& m_player;
    PlacedObject m_root;
    ActionQueue m_actions;
    std::vector<WeakPtr<STimeline>> m_timelines;
    int m_objectCount = 0;
    int m_instanceCounter = 0;
    int m_placementDepth = 0;
    int m_nestedTagsLeft = 0;
    PlacedObject* m_rebuiltParent = nullptr;
    PlacedObject::Children m_oldChildren;
    // Set while a button's hit area is placed for a moment; such objects neither act nor sound.
    bool m_probing = false;

    QImage* m_bitmap = nullptr;
    FixedMatrix m_camera;
    RenderQuality m_quality;
    TwipRect m_screen;
    QRgb m_background;
    BackgroundPriority m_backgroundPriority = BackgroundPriority::Unset;
    bool m_changed = false;
    DirtyRegion m_dirty;
    Raster m_raster;
    std::deque<ClipRecord> m_clips;
    bool m_warnedAboutMaskedFields = false;

    ButtonIdentity m_tracked;
    TwipRect m_focusRect;
    bool m_focusRectEnabled = true;
};

} // namespace zanvo
