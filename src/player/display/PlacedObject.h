#pragma once

#include "player/movie/Timeline.h"
#include "player/render/RasterEdge.h"

namespace zanvo {

class EditTextField;
class PlayerDisplayList;
class SObjectInstance;
class ScriptDrawing;
class VideoSurface;

enum class ButtonPhase : uint8_t { None, Idle, Over, Down, DownOutside };

// What a placement gives. A move changes only the parts that are present.
struct PlaceInfo {
    CharacterPtr character;
    int depth = 0;
    std::optional<FixedMatrix> matrix;
    std::optional<PlayerCxform> cxform;
    std::optional<uint16_t> ratio;
    std::optional<QByteArray> name;
    int clipDepth = 0;
    ActionList clipActions;
    bool scriptControlled = false;
    // For a loaded movie: show a new instance of it, not the movie itself.
    bool copyLoadedMovie = false;
};

// What scripts have set or read of an object's matrix; the matrix alone cannot tell a mirror from a turn.
struct ScriptTransformCache {
    std::optional<Fixed16> xAngle;
    std::optional<Fixed16> yAngle;
    std::optional<double> xScale;
    std::optional<double> yScale;
    std::optional<double> rotation;
};

// One instance of a character on the display list. After changing how it looks, call Invalidate.
// Hold it by WeakPtr across anything that can run a script or move a playhead.
class PlacedObject : public CObject {
public:
    using Children = std::vector<std::unique_ptr<PlacedObject>>;

    PlacedObject(PlayerDisplayList& list, PlacedObject* parent);
    ~PlacedObject() override;

    SPlayer& Player() const;
    bool Is(CharacterType type) const { return character && character->type == type; }
    bool IsMask() const { return clipDepth != 0; }
    // Whether the character or a script has given the object something to draw.
    bool HasOwnOutline() const;
    // The object that a script made this one's mask, while both are there.
    PlacedObject* ScriptMask() const;
    bool IsScriptMask() const;
    // Whether `timeline` is the one that this object shows.
    bool HasOwnTimeline() const { return timeline && timeline->rootObject == this; }
    // The child at exactly that depth, or null.
    PlacedObject* FindObject(int childDepth) const;
    void Invalidate();

    // From the object's own twips to those of the stage.
    FixedMatrix GlobalMatrix() const;
    TwipPoint GlobalToLocal(TwipPoint point) const;
    // The character's bounds, for a morph shape at this object's ratio, with what scripts drew.
    TwipRect CharacterBounds() const;
    // Of the object and everything in it, with the matrix applied after the object's own.
    TwipRect GetSubtreeBounds(const FixedMatrix& matrix = {}) const;
    // The slash path, such as "/a/b" or "_level2/a".
    QByteArray TargetPathText(bool withLevelPrefix = false) const;

    PlayerDisplayList& displayList;
    // Null only for the display list's root, whose children are the levels and which has no character.
    PlacedObject* parent;
    CharacterPtr character;
    // The object's own timeline if it is a clip or a level, else its parent's.
    STimeline* timeline = nullptr;
    std::shared_ptr<STimeline> ownedTimeline;
    // In ascending depth.
    Children children;

    int depth = 0;
    // Not 0 for a mask, which then applies to the later siblings up to this depth.
    int clipDepth = 0;
    uint16_t ratio = 0;
    std::optional<QByteArray> name;
    ActionList clipActions;
    PlayerPlacement placement;
    bool visible = true;
    // A script has placed the object, so its timeline no longer does.
    bool scriptControlled = false;
    ScriptTransformCache scriptTransform;
    ButtonPhase buttonState = ButtonPhase::None;

    // In the parent's twips; empty for no limit.
    TwipRect dragConstraint;
    QByteArray dropTarget;

    // Made when a script first refers to the object, and kept by the engine.
    SObjectInstance* scriptObject = nullptr;
    // Null unless the character is an edit text.
    std::unique_ptr<EditTextField> field;
    // Made when a video character is first drawn or a stream is attached to it.
    std::unique_ptr<VideoSurface> video;
    // Null until a script draws into the object.
    std::unique_ptr<ScriptDrawing> drawing;
    // Set by a script on both: the object that masks this one, and the one that this one masks.
    WeakPtr<PlacedObject> scriptMask;
    WeakPtr<PlacedObject> scriptMaskOf;

    // Kept by the display list: the placement in output units and what follows from it.
    PlayerPlacement onScreen;
    TwipRect bounds;
    std::optional<EdgeList> outline;
    bool outlineIsMask = false;
    bool dirty = true;
    bool drawn = false;
};

// The first child whose depth is not below the given one.
PlacedObject::Children::const_iterator FirstAtOrAbove(const PlacedObject::Children& children, int depth);

} // namespace zanvo
