#pragma once

#include "geometry/DoublePointArray.h"
#include "model/ZanvoObj.h"
#include "model/movie/MovieSettings.h"
#include "model/symbol/BoundsCache.h"
#include "model/symbol/EffectList.h"
#include "model/symbol/EventList.h"
#include "model/symbol/Handles.h"
#include "model/symbol/PlaceInfo.h"
#include "model/symbol/RefPoint.h"
#include "model/symbol/ScriptEditBatch.h"
#include "model/symbol/ScriptState.h"
#include "platform/Password.h"
#include "platform/StringTable.h"

#include <array>
#include <optional>

namespace zanvo {

class CActionObj;
class CButtonObj;
class CGraphicObj;
class CTextObj;
struct BreakSettings;
struct ButtonPart;
struct ImportedFrame;
struct PlaceObjectFields;

constexpr int kNoFrame = -1;

// The undo step of an object put into a container, and of a file imported as one.
ZANVO_TEXT(IDS_UNDO_INSERT_OBJECT, 0, "Insert %1");

// Which state of the enclosing button an object is.
enum class ButtonState { None, Up, Over, Down, Hit };

// What to do about an effect that already covers the frame at which another is added.
enum class ReplaceEffect { Always, Never, Ask };

// The frames from `first` up to, but not including, `end`.
struct FrameSpan {
    int first = 0;
    int end = 0;
};

struct HitResult {
    CSymbolObj* object = nullptr;
    int handle = kNoHandle;
};

// Base of everything that is placed on a timeline; by itself, a group. Lengths are twips unless pixels are named.
// Local space is the object's own, scene space that of the edited timeline, and stage space that of the view.
// The type name of buttons, which their states' names begin with.
ZANVO_TEXT(IDS_BUTTON_TYPE_NAME, 7056, "Button");

class CSymbolObj : public CZanvoObj {
public:
    explicit CSymbolObj(CZanvoObj* parent = nullptr);
    // Copies the source's settings and script, but not its children or effects.
    CSymbolObj(const CSymbolObj& source, CZanvoObj* parent);
    ~CSymbolObj() override;

    void Init(bool full);
    void CopyFrom(const CSymbolObj& source, bool withScript);
    bool IsEqual(const CZanvoObj& other) const override;
    virtual bool IsSameContentAs(const CSymbolObj&) const { return false; }
    void Serialize(CArchive& ar) override;
    bool GetNamedProperty(const QString& name, CZSValue& value) override;
    bool SetNamedProperty(const QString& name, const CZSValue& value) override;
    // Null outside a movie.
    std::unique_ptr<CSymbolObj> Duplicate() const;
    // Puts a copy into the library and returns the library's item.
    CSymbolObj* DuplicateNamed(const QString& name) const;

    // Kind and names.
    bool IsSymbolObj() const override { return true; }
    bool IsStageObj() const override { return true; }
    bool CanBeLinkTarget() const override { return true; }
    bool IsGroupObj() const override;
    bool IsButtonState() const override { return m_buttonState != ButtonState::None; }
    bool IsEmptyContainer() const override;
    bool HasSingleChild() const override;
    void SetName(const QString& name) override;
    QString GetDisplayName() const override;
    virtual QString GetTypeName() const;
    virtual QString GetLinkageDisplayName() const;
    int GetTreeIconId() const override;
    virtual int GetContextMenuId() const;
    // False for objects that are only heard.
    virtual bool IsVisual() const { return true; }
    // No child is drawn; true for every leaf, such as a shape.
    bool HasNoVisualContent() const;
    // The object, or one of its children, has something to see.
    bool HasVisualContent() const;
    virtual bool HasContent() const;
    virtual int CountChildrenWithContent() const;
    virtual bool IsOpenOrUnfilled() const { return true; }
    // The corners, when the object is one closed path of three edges.
    virtual std::optional<std::array<CDoublePoint, 3>> GetTriangle() const { return std::nullopt; }
    bool IsTriangle() const { return GetTriangle().has_value(); }
    // Whether the object has a box whose size can change without scaling it: shapes, texts and external media.
    virtual bool HasBoxFlag() const { return false; }
    // That size, in whatever unit the kind measures it, when it has one just now.
    virtual std::optional<CDoublePoint> GetResizableSize() const { return std::nullopt; }
    // For texts: an edit field or device text rather than static letters.
    virtual bool HasAnyOverride() const { return false; }
    // For texts: its letters go into the movie as shapes.
    virtual bool IsWrittenAsShapes(const CSwf*) const { return false; }
    virtual bool IsDrawnWithDeviceFont() const { return false; }

    // Settings.
    bool IsHiddenInEditor() const override;
    bool IsLocked() const override;
    bool IsOutlineOnly() const override;
    ColorRef GetOutlineColor() const;
    void SetOutlineColor(ColorRef color) { m_outlineColor = color; }
    bool IsTargetable() const override { return m_targetable; }
    virtual void SetTargetable(bool targetable);
    bool IsMask() const { return m_mask; }
    void SetMask(bool mask) { m_mask = mask; }
    bool UsesPhysics() const { return m_usesPhysics; }
    void SetUsesPhysics(bool on) { m_usesPhysics = on; }
    bool GetMakeHotspot() const { return m_makeHotspot; }
    void SetMakeHotspot(bool on) { m_makeHotspot = on; }
    bool GetTrackAsMenu() const { return m_trackAsMenu; }
    void SetTrackAsMenu(bool on) { m_trackAsMenu = on; }
    ButtonState GetButtonState() const { return m_buttonState; }
    void SetButtonState(ButtonState state) { m_buttonState = state; }
    bool IsButtonStateOf(ButtonState state) const { return m_buttonState == state; }
    // The mode in force: the object's own, else its scene's, else the movie's.
    int GetPreloadMode() const;
    int GetPreloadModeOwn() const { return m_preloadMode; }
    void SetPreloadMode(int mode) { m_preloadMode = mode; }
    // Whether the transform panel keeps the object's proportions. The panel goes through the slot, which a kind
    // that keeps a flag of its own overrides along with the getter.
    virtual int GetTransformLockFlag() const { return m_transformLock; }
    void SetTransformLockFlag(bool locked) { m_transformLock = locked; }
    virtual void SetTransformLockFlagSlot(int value) { SetTransformLockFlag((value & 0xFF) != 0); }

    // Passwords, for the attributes from ConcealScript on. A restriction is in force while its password is unknown.
    bool GetAttributeOwn(ObjAttribute attribute) const override;
    bool HasPassword(ObjAttribute restriction) const;
    bool IsUnlocked(ObjAttribute restriction) const;
    void SetPassword(ObjAttribute restriction, const QString& text);
    const CPassword& GetPassword(ObjAttribute restriction) const;

    // The tree.
    std::vector<CZanvoObj*> GetOwnedLists() const override;
    CZanvoObj* GetFirstChildObj() const override;
    CZanvoObj* GetLastChildObj() const override;
    CZanvoObj* GetNextSibling(const CZanvoObj* child) const override;
    CZanvoObj* GetPrevSibling(const CZanvoObj* child) const override;
    // Selection: what is selected among the children, in the effect list and in the event list excludes the others.
    void OnSelectionCleared() override;
    void OnChildSelected(const CZanvoObj* item) override;
    void OnSelectionChanging() override;
    void OnChildDeselected(const CZanvoObj* item) override;
    void SyncSelectionState() override;
    // Deselects everything in both lists.
    virtual void ClearListSelections();
    // Leaves both lists without a current item. A list's current item is the head of its selection, so neither keeps
    // anything selected.
    virtual void ResetListPositions();
    // The children, from the top of the stage down. The view can be reversed.
    auto Symbols() const { return ChildrenOf<CSymbolObj>(); }
    bool AnySelected(bool (CSymbolObj::*test)() const) const;
    bool SelectionHasEffects() const { return AnySelected(&CSymbolObj::HasEffects); }
    bool SelectionHasEvents() const { return AnySelected(&CSymbolObj::HasEvents); }
    bool SelectionHasAudio() const { return AnySelected(&CSymbolObj::IsAudioObj); }
    bool SelectionHasEffectsOrEvents() const { return AnySelected(&CSymbolObj::HasEffectsOrEvents); }
    bool SelectionHasNonTrivialTransform() const { return AnySelected(&CSymbolObj::HasNonTrivialTransform); }
    // The movie clip around the object, when it is being edited in place on its parent's stage.
    CSpriteObj* GetOpenSpriteTimeline() const;
    // The object directly below its scene: this one, or the ancestor that lies on the scene.
    CZanvoObj* GetTopLevelObject();
    void Invalidate() override;
    void InvalidateDeep() override;
    // Hands both values to the document's redraw of an object.
    void InvalidateView(const CZanvoObj& object, bool deep) const;
    void OnDocumentLoaded() override;
    void OnBeforeSaveRecursive() override;

    // Library links.
    CZanvoObj* SetLinkName(const QString& name) override;
    // The library symbol that a movie clip is an instance of.
    CSymbolObj* GetMasterSymbol() const;
    void SetDefinitionSource(CSymbolObj* source) { m_definitionSource = source; }
    // The object whose definition is written for this one: the one set, else the library symbol, else itself.
    const CSymbolObj& GetDefinitionSource() const;
    virtual bool IsLibraryInstanceValid() const;
    // A linked object becomes a movie clip without content; an unlinked one gives way to a copy of the symbol.
    CZanvoObj* Relink(CZanvoObj* oldTarget, CZanvoObj* newTarget) override;
    // Moves the object into the library and answers the instance that takes its place; null for a linked object.
    CSymbolObj* AddToLibraryAsLink(const QString& name);

    // Grouping the selected children (structure/). None of this changes the picture or, unless it says so, records
    // undo. Each answers the new object, which is selected, or null.
    CSymbolObj* GroupSelectionInto(std::unique_ptr<CSymbolObj> container);
    CSymbolObj* GroupAsGroup();
    CSpriteObj* GroupSelectionIntoMovieClip();
    CButtonObj* GroupAsButton();
    // With `emptyOverlaps`, shapes with the same fill cut holes into each other.
    CGraphicObj* GroupAsShape(bool emptyOverlaps);

    // Converting and taking apart. The object is in a child list, and may be gone when one of these has succeeded.
    // What is not kept with the object goes to the new one.
    CSymbolObj* WrapInMovieClip(bool keepEffects, bool keepEvents, bool onlyIfEffects);
    CButtonObj* ConvertTo(bool keepEffects, bool keepEvents);
    virtual bool CanUngroup() const { return HasChildren(); }
    // Null and kNoPosition stand for the object's own parent and place in it.
    virtual bool Ungroup(CSymbolObj* parent, int position);
    // Fills in the defaults of Ungroup; false unless the object stands at that place of that parent.
    bool ResolveUngroupPlace(CSymbolObj*& parent, int& position) const;
    virtual bool BreakIntoLetters() { return false; }
    virtual bool CanBreakApart() const { return false; }
    virtual bool BreakApart() { return false; }
    virtual bool BreakIntoPieces(const BreakSettings&) { return false; }

    // The same for each selected child. Ungrouping is true when it worked for any, the others when it worked for all.
    bool WrapSelectionInMovieClips(bool keepEffects, bool keepEvents, bool onlyIfEffects, bool skipReadOnlyChildren);
    bool WrapSelection(bool keepEffects, bool keepEvents, bool skipReadOnlyChildren);
    bool WrapSelectionWithEffects(bool keepEffects, bool keepEvents, bool skipReadOnlyChildren);
    bool ConvertSelection(bool keepEffects, bool keepEvents, bool skipReadOnlyChildren);
    bool UngroupSelection(bool skipReadOnlyChildren);
    bool BreakSelectionIntoLetters(bool skipReadOnlyChildren);
    bool BreakSelectionIntoShapes(bool skipReadOnlyChildren);
    bool BreakSelectionIntoPieces(const BreakSettings& settings, bool skipReadOnlyChildren);

    // Filling a container.
    // Puts the child on top, where the view takes new objects, and selects it.
    CSymbolObj* InsertChildWithUndo(std::unique_ptr<CSymbolObj> child, bool noUndo);
    // The scenes of a movie become movie clips that play one after another. These answer whether it has children now.
    bool ReplaceBy(const CZanvoObj& movie);
    bool AddChildrenFromList(const ImportedFrame& frame);
    // One group for each frame; a timeline plays the frames instead.
    virtual bool AddFramesFromImport(std::span<const ImportedFrame> frames, bool keepEmptyFrames);
    // For a new group that is to replace the text: one shape, or one text, for each letter that shows (and, when
    // asked, one text for each blank too). They answer whether the group has any.
    bool BuildShapesFromText(const CTextObj& text);
    bool BuildLettersFromText(const CTextObj& text, bool keepEmptyLetters);

    // What cannot work inside a button. Each button below the object gives way to its first state.
    void UnwrapButtons();
    void DeleteMouseEvents();
    void DeleteOtherEvents();

    // Opening and closing.
    virtual bool IsTimelineShown() const { return false; }
    virtual void SetTimelineShown(bool) {}
    virtual bool HasFrames() const { return false; }
    virtual bool HasFrameTimeline() const { return false; }
    // Whether the object's timeline can be opened, and whether it is open now; an instance answers for its symbol.
    bool CanOpenTimeline() const;
    bool IsOpenForEdit() const;
    bool CanShowFramesInline() const;
    virtual void Expand();
    virtual void ExpandForEdit() { Expand(); }
    virtual void Collapse() { SetExpandedRecursive(false, false); }

    // Placement. The base placement holds where no effect applies.
    CMatrix3 GetMatrix() const override { return m_base.matrix; }
    void SetMatrix(const CMatrix3& matrix) override;
    const CColorTransform& GetColorTransform() const { return m_base.color; }
    void SetColorTransform(const CColorTransform& color);
    void ResetPlacement()
    {
        SetMatrix({});
        SetColorTransform({});
    }
    // Forgets the states that the output last worked out for the object, which a copy takes over from its source.
    void ResetStateTransforms();
    CDoublePoint GetPosition() const { return m_base.matrix.GetTranslation(); }
    void SetPosition(const CDoublePoint& position);
    // While the stage shows a frame these read that frame, and write to the effect that has settled there.
    CMatrix3 GetMatrixAtCurrentFrame() const override;
    void SetMatrixAtCurrentFrame(const CMatrix3& matrix) override;
    CColorTransform GetColorTransformAtCurrentFrame() const;
    void SetColorTransformAtCurrentFrame(const CColorTransform& color);
    // Whether the object ignores the frame that the stage shows.
    virtual bool IsMatrixRaw() const { return false; }
    // Whether the base placement differs from a plain move.
    bool HasNonTrivialTransform() const;
    CDoublePoint TransformPointByBaseMatrix(const CDoublePoint& point) const;
    CDoublePoint TransformPointByCurrentMatrix(const CDoublePoint& point) const;
    // Replaces the object's matrix while a drag runs; CMatrix3::Invalid() otherwise.
    const CMatrix3& GetDragMatrix() const { return m_dragMatrix; }
    void SetDragMatrix(const CMatrix3& matrix) { m_dragMatrix = matrix; }
    bool HasDragMatrix() const { return !m_dragMatrix.IsWZero(); }
    CMatrix3 AccumulateMatrix(bool includeView, bool stopAtEditedClip, bool useDragMatrix) const;
    CMatrix3 GetSceneMatrix(bool stopAtEditedClip) const { return AccumulateMatrix(false, stopAtEditedClip, false); }
    CMatrix3 GetStageMatrix(bool useDragMatrix = false) const { return AccumulateMatrix(true, true, useDragMatrix); }
    // The stage matrix of the placed object around this one; the view matrix on a scene.
    CMatrix3 GetParentStageMatrix() const;
    CDoublePoint GetOriginInScenePixels() const;
    // Without a point: where a timeline takes new objects, and (0, 0) for any other object.
    CDoublePoint StagePointToLocal(std::optional<CDoublePoint> point = std::nullopt) const;
    CDoublePoint StagePointToLocalOrigin() const { return StagePointToLocal(); }
    CDoublePoint StagePointToLocalAt(const CDoublePoint& point) const { return StagePointToLocal(point); }
    // Moves the absolute positions of every effect.
    void OffsetEffects(const CDoublePoint& offset);
    // Follows the placement, and that which every effect gives, with the matrix.
    void ConcatenatePlacements(const CMatrix3& outer);
    // Moves the object together with its effects.
    virtual void ApplyOffset(const CDoublePoint& offset);
    // Transforms the points of a shape instead of its placement.
    virtual void ApplyMatrixToShape(const CMatrix3& /*source*/, const CMatrix3& /*target*/, bool /*keepRefPoints*/,
                                    bool /*fit*/, bool /*withFills*/)
    {
    }

    // Reference points: one about which the object is transformed, one about which it is reshaped.
    int GetRefPointType() const;
    int GetReshapeRefPointType() const;
    // With `propagate`, a library symbol and all its instances change together.
    void SetRefPointType(int code, bool propagate);
    void SetReshapeRefPointType(int code);
    const CDoublePoint& GetCustomRefPoint() const { return m_customRefPoint; }
    const CDoublePoint& GetCustomReshapeRefPoint() const { return m_customReshapePoint; }
    void SetCustomRefPoint(const CDoublePoint& point, bool propagate);
    void SetCustomRefPointRaw(const CDoublePoint& point) { m_customRefPoint = RoundToHalfTwips(point); }
    // Stores the point rounded to half twips, whatever the code; nothing moves.
    void StoreCustomReshapeRefPoint(const CDoublePoint& point) { m_customReshapePoint = RoundToHalfTwips(point); }
    void SetCustomReshapeRefPoint(const CDoublePoint& point);
    CDoublePoint RefPointOfTypeInRect(int code, const CDoubleRect& rect) const;
    CDoublePoint ReshapeRefPointOfTypeInRect(int code, const CDoubleRect& rect) const;
    CDoublePoint GetRefPointOfType(int code) const;
    CDoublePoint GetReshapeRefPointOfType(int code) const;
    CDoublePoint GetRefPoint() const { return GetRefPointOfType(GetRefPointType()); }
    CDoublePoint GetReshapeRefPoint() const { return GetReshapeRefPointOfType(GetReshapeRefPointType()); }
    // These answer in pixels; `dragged` shows the place and size that a running drag would give.
    CDoublePoint GetRefPointInSpace(int code, bool includeView, bool dragged) const;
    CDoublePoint GetReshapeRefPointInSpace(int code, bool includeView, bool dragged) const;
    CDoublePoint GetRefPointOnStage(bool dragged = false) const;
    CDoublePoint GetReshapeRefPointOnStage(bool dragged = false) const;
    CDoublePoint GetRefPointTransformed(bool dragged = false) const;
    CDoublePoint GetReshapeRefPointTransformed(bool dragged = false) const;
    CDoublePoint GetRefPointOfTypeInScene(int code, bool dragged = false) const;
    CDoublePoint GetReshapeRefPointOfTypeInScene(int code, bool dragged = false) const;
    CDoublePoint GetRefPointOfTypeInEditedClip(int code, bool dragged = false) const;
    virtual bool CanSnapRefPoint() const { return true; }
    // Puts the origin on the reference point and shifts the content back, so that nothing moves on the stage.
    bool MoveOriginToRefPoint();
    bool MoveOriginToRefPointIfEditable();
    // These move the object so that the point in question lands on the given one, in pixels.
    bool MoveRefPointTo(const CDoublePoint& scenePixels);
    bool MoveRefPointToInView(const CDoublePoint& viewPixels);
    bool MoveReshapeRefPointTo(const CDoublePoint& scenePixels);
    bool MoveRefPointToInEditedClip(const CDoublePoint& pixels);

    // Bounds.
    CDoubleRect GetBounds(int frame = 0, bool withOffset = true, bool useBaseMatrices = false) const;
    virtual CDoubleRect ComputeBounds(int frame, bool withOffset, bool useBaseMatrices) const;
    // Forgets what the object and, within the current scope, those around it have measured. Answers the generation
    // the object's measures are marked stale with.
    quint64 InvalidateBounds() const;
    virtual CDoublePoint GetBoundsOffset() const { return {}; }
    virtual CDoubleRect GetBoundsWithMatrix(int frame, const CMatrix3& matrix, bool useBaseMatrices) const;
    CDoubleRect GetBoundsInParent(int frame = 0, bool useBaseMatrices = false) const;
    CDoubleRect GetBoundsInPixels(int frame = 0) const;
    // Of the selected children.
    CDoubleRect GetChildrenBounds(int frame = 0) const;
    virtual CDoubleRect GetStageBounds(int frame, bool withLineWidths, bool useDragMatrix) const;
    // The bounds that the select tool shows while a drag is previewed.
    virtual CDoubleRect GetSelectionStageBounds(bool applyStageMatrix) const;
    // Appends the outline on the stage: one quadrilateral for each leaf.
    virtual void GetHandlePoints(CDoublePointArray& points, int frame) const;
    // Four or eight handles; unless `plain`, those of a shape's fill while that is being transformed.
    virtual CDoublePointArray GetHandles(int count, bool plain) const;
    CDoublePointArray GetStageHandles(int count, bool plain) const;
    virtual void DrawSelectionOutline(QPainter& painter) const;
    // For an object whose box is shown at another size until a drag ends: the selection's bounds and outline
    // follow that box.
    CDoubleRect GetPreviewedSelectionBounds(const CDoubleRect& box, bool applyStageMatrix) const;
    void DrawPreviewedSelectionOutline(QPainter& painter, const CDoubleRect& box) const;

    // Areas to repaint, in window pixels.
    QRect GetUpdateRectAt(int frame, bool withHandles) const;
    // For the selected children, with their fill handles and motion path.
    QRect GetUpdateRect() const;
    void InflateForHandles(QRect& rect) const;

    // Hit tests; points are in stage space.
    virtual int HitTestHandle(const CDoublePoint& point, bool testReshapePoint) const;
    // Among the selected children and their handles.
    HitResult HitTest(const CDoublePoint& point, bool testReshapePoint) const;
    virtual bool HitTestPoint(int frame, const CDoublePoint& point, bool precise) const;
    bool HitTestOutline(const CDoublePoint& point, int frame) const;
    // The exact test of a kind that is more than its box: the filled area of a shape, the letters of a text.
    virtual bool HitTestContent(const CDoublePoint&) const { return true; }
    // The topmost child that is hit itself or holds something that is.
    CSymbolObj* FindObjectAtPoint(int frame, const CDoublePoint& point) const;
    // Returns how many children the rectangle takes. With `extend`, what was selected stays so.
    int SelectChildrenInRect(const CDoubleRect& rect, bool whollyInside, bool extend);

    // Effects.
    CEffectList& GetEffectList() { return m_effects; }
    const CEffectList& GetEffectList() const { return m_effects; }
    auto Effects() const { return m_effects.Items(); }
    CEffectObj* GetEffectAt(int position) const { return m_effects.GetItemAt(position); }
    CEffectObj* GetFirstEffect() const { return GetEffectAt(0); }
    CEffectObj* GetLastEffect() const { return GetEffectAt(m_effects.GetChildCount() - 1); }
    CEffectObj* GetCurrentEffect() const { return m_effects.GetCurrentItem(); }
    void SelectEffectPosition(int position) { m_effects.SelectChildAt(position); }
    int GetCurrentEffectPosition() const { return m_effects.GetCurrentPosition(); }
    bool HasListSelection() const { return m_effects.HasSelection() || m_events.HasSelection(); }
    // While set, an inserted effect does not push the following ones back.
    bool IsRearrangingEffects() const { return m_rearrangingEffects; }
    void SetRearrangingEffects(bool on) { m_rearrangingEffects = on; }
    void SortEffects();
    void ChainEffects();
    // These return the position at which the (last) effect ends up.
    int AppendEffectsFromList(std::vector<std::unique_ptr<CEffectObj>> effects);
    int AppendEffect(std::unique_ptr<CEffectObj> effect);
    int ReinsertEffectAt(int position);
    void RemoveAllEffects();
    // True when an effect was deleted.
    bool RemoveEffectsStartingAt(int frame);
    virtual bool CanHaveEffects() const;
    bool CanAddEffect(int command) const;
    // Adds at the current frame of the timeline. Null when there is no such effect or no timeline.
    CEffectObj* AddEffect(int command, ReplaceEffect replace);
    // Silently an effect that covers the frame is replaced; otherwise the user is asked.
    virtual CEffectObj* AddEffectAsking(int command, bool silent);
    bool AddHideEffect(int frame, bool force);
    bool AddShowEffect(int frame, bool force);
    bool AddShowEffectAt(int frame, const CMatrix3& matrix, const CColorTransform& color, bool force);
    // Called while the effect still has its old start.
    virtual void OnPlacedInTimeline(const CEffectObj&) {}
    bool HasEffects() const { return m_effects.HasChildren(); }
    bool HasEffectsOrEvents() const { return HasEffects() || HasEvents(); }
    bool HasComplexEffects() const;
    bool HasVolumeEffects() const;
    bool HasMediaEffects() const;
    // Some effect shapes the volume.
    bool HasSoundEffects() const;
    // Depths of the object written in parts: its own, and one for each child when it is exported.
    int GetBasePartCount(const CSwf*) const { return 1; }
    int GetPartCount(const CSwf* swf) const;
    int GetEffectDepthsBefore(const CSwf* swf) const;
    int GetEffectDepthsInside(const CSwf* swf) const;
    int GetEffectDepthsAfter(const CSwf* swf) const;

    // The state at a frame of the timeline that holds the object.
    CMatrix3 GetMatrixAtFrame(int frame) const;
    CColorTransform GetColorTransformAtFrame(int frame) const;
    VolumeRamp GetVolumeAtFrame(int frame) const;
    void InvalidateFrameMatrix() const
    {
        m_frameMatrixFrame = kNoFrame;
        m_appended = {};
    }
    // The position of the effect that settles at the frame, or has settled and is followed by one that has not begun.
    int FindEffectSettledAt(int frame) const;
    int GetFirstEffectStart() const;
    int GetLastFrameOnStage() const;
    bool IsOffStageAtEditingFrame() const;
    FrameSpan GetFrameSpan(bool videoOnly = false) const;
    // The last frame that the output shows the object in.
    int GetLastOutputFrame() const;

    // Media. Sound and video objects answer the virtual questions.
    virtual CSmartHandle<CMediaCore> GetMediaHandle() const { return {}; }
    virtual bool IsMediaStreamObj() const { return IsAudioObj() || IsVideoObj(); }
    virtual bool HasUsableMedia() const { return false; }
    // In seconds; 0 without such a track.
    virtual double GetVideoDuration() const { return 0; }
    virtual double GetSoundDuration() const { return 0; }
    // Those of the media of a video.
    virtual MediaVideoSettings GetVideoSettings() const { return {}; }
    bool HasSound() const { return GetMediaSource().GetSoundDuration() > 0; }
    // Of the object's own media, which only sounds and videos have.
    bool HasAudioStream() const { return GetSoundDuration() > 0; }
    bool HasVideoStream() const { return GetVideoDuration() > 0; }
    // An instance of a library sound or video.
    bool IsMediaClip() const;
    bool IsVideoClip() const;
    bool IsMediaClipWithEffects() const;
    bool IsVideoClipWithEffects() const;
    int GetMediaLengthInFrames() const;
    // Of the video alone.
    int GetMediaFrameCount() const;
    bool IsMediaPlayingAt(int frame) const;
    bool RestartsMediaAt(int frame) const;
    int GetFrameCount() const override { return HasUsableMedia() ? 1 : 0; }
    int CountStreamingMedia() const override { return HasUsableMedia() ? 1 : 0; }
    void OnMediaChanged() override;
    // The object now uses the media; the handle is released on return.
    virtual void OnMediaReplaced(CSmartHandle<CMediaCore> media);

    // The script text. Edits are queued against the text as it stands, and applied when it is next read or when the
    // outermost CScriptEditBatch ends.
    QString GetScriptText() const override;
    // False when the text is the one that the object already has.
    bool SetScriptText(const QString& text);
    void QueueScriptEdit(int start, int end, const QString& text);
    void QueueScriptDeletion(int start, int end) { QueueScriptEdit(start, end, {}); }
    void FlushScriptEdits() const;
    ScriptState& GetScriptState() { return m_script; }
    const ScriptState& GetScriptState() const { return m_script; }
    // The script panel's while it shows this object, else the stored one.
    ScriptRange GetScriptSelection() const;
    void SetScriptSelection(const ScriptRange& range);
    // These keep the error and its offset in the script state. IsScriptValid checks only a text that has changed.
    bool CheckScript();
    bool IsScriptValid();
    // Reads the script and its include files afresh and sends an error to the warning list.
    void CheckScriptForExport();
    QString BuildScriptText() const;
    // Write the texts anew from the events, here and below. The first also puts each handler's texts in the form
    // the program writes them; both answer how many texts that changed.
    int NormaliseScriptsDeep();
    int RebuildScriptsDeep();

    // Events.
    CEventList& GetEventList() { return m_events; }
    const CEventList& GetEventList() const { return m_events; }
    ChildRange<CEventObj> Events() const;
    CEventObj* GetEventAt(int position) const { return m_events.GetItemAt(position); }
    CEventObj* GetCurrentEvent() const { return m_events.GetCurrentItem(); }
    void SelectEventPosition(int position) { m_events.SelectChildAt(position); }
    CEventObj* FindEventAtScriptPosition(int offset) const;
    void SelectEventAtScriptPosition(int offset) { SelectEventsInScriptRange(offset, offset); }
    void SelectEventsInScriptRange(int start, int end);
    // Where to move the editor's selection for the event: its start, the end of its header and the end of its body.
    // False, with the three left alone, when start or end already lies in that or a selected event.
    bool GetEventScriptRange(const CEventObj& event, int& start, int& end, int& anchor) const;
    // Events without a frame come first, the others by frame.
    void SortEvents();
    // Takes every event out of the list, and with it its text out of the script.
    ChildList DetachEvents();
    // Removes and destroys every event and leaves the script text alone, for a text that no longer holds them.
    void ClearEvents();
    // These return the position at which the (last) event ends up. Pasting warns of kinds that the object cannot have.
    int AppendEvent(std::unique_ptr<CEventObj> event);
    int AddEvents(std::vector<std::unique_ptr<CEventObj>> events);
    int PasteEventList(std::vector<std::unique_ptr<CEventObj>> events);
    int PasteEvent(std::unique_ptr<CEventObj> event);
    // A frame event taken out and pasted again, after its frame was changed.
    int ReinsertEvent(int position);
    int ReinsertCurrentEvent();
    // The menu commands of EventCommands.h and StatementCommands.h, which also say when they are available. They change
    // the text at once, even inside a batch, and record no undo.
    bool AddEvent(int command);
    // Each holds for the commands of one kind of event, when the object takes that kind.
    bool CanAddButtonEvent(int command) const;
    bool CanAddFrameEvent(int command) const;
    bool CanAddClipEvent(int command) const;
    bool CanAddFunctionEvent(int command) const;
    bool CanAddTextEvent(int command) const;
    bool CanAddSelfEvent(int command) const;
    bool CanAddScriptStatement(int command) const;
    bool AddButtonEvent(int command);
    bool AddFrameEvent(int command);
    bool AddScriptStatement(int command, bool* hasOptions = nullptr);
    bool AddStatementToEvent(int command, CEventObj* event, bool* hasOptions = nullptr);
    // In place of the selection when that lies in the event's body, else at the end of the body.
    bool InsertStatement(const CActionObj& statement, const CEventObj& event);
    bool AnyEvent(const std::function<bool(const CEventObj&)>& test) const;
    bool HasEvents() const { return m_events.HasChildren(); }
    bool HasButtonEvents() const { return AnyEvent(&CEventObj::IsButtonEvent); }
    bool HasSelfEvents() const { return AnyEvent(&CEventObj::IsSelfEvent); }
    bool HasMouseEvents() const { return AnyEvent(&CEventObj::IsMouseEvent); }
    bool HasFrameEvents() const { return AnyEvent(&CEventObj::IsAtFrameEvent); }
    bool HasFunctionEvent() const { return AnyEvent(&CEventObj::IsFunctionEvent); }
    // Any event but an "on" handler.
    bool HasScriptEvents() const;
    bool HasButtonEventCode(quint32 flags) const;
    bool HasSelfEventCode(quint32 flags) const;
    // Whether any event plays or stops a sound.
    bool RegisterEvents(CSwf* swf);
    bool HasOwnMouseEvents() const;
    // Tracking as a menu changes only how its own mouse handlers take a press that began elsewhere.
    bool CanTrackAsMenu() const { return HasOwnMouseEvents(); }
    bool HasMouseEventsBelow() const;
    virtual bool SupportsFrameEvents() const { return HasFrameTimeline(); }
    virtual bool SupportsButtonEvents() const { return TakesHandlers(); }
    virtual bool SupportsSelfEvents() const { return TakesHandlers(); }
    virtual bool SupportsClipEvents() const { return TakesHandlers(); }
    virtual bool SupportsFunctionEvents() const { return TakesHandlers(); }
    virtual bool SupportsTextEvents() const { return false; }
    // The mouse conditions of a handler of the button kind ("on (press)" to "on (releaseOutside)") or of the self kind;
    // its key presses depend only on the support above.
    virtual bool AcceptsButtonMouseEvents() const { return SupportsButtonEvents(); }
    virtual bool AcceptsSelfMouseEvents() const { return SupportsSelfEvents(); }
    bool SupportsEvents() const;
    bool SupportsScriptStatements() const { return SupportsEvents(); }
    // The handlers made for a statement are "on (release)" and "onSelfEvent (release)", which need the mouse.
    bool CreatesButtonEventByDefault() const { return AcceptsButtonMouseEvents() && !FindButtonAncestor(); }
    bool CreatesSelfEventByDefault() const { return AcceptsSelfMouseEvents() && !FindButtonAncestor(); }
    // Some event set has code to compile.
    bool HasEventToCompile() const;
    // Actions that the object carries apart from its events; no placed kind has any.
    virtual bool HasOwnActions() const { return false; }
    bool HasScriptScopeOwn() const override { return UsesPhysics() || HasScriptEvents(); }
    // Whether a text effect may move the children one by one.
    virtual bool HasNoScriptScope() const { return !HasScriptScope(); }
    virtual QString GetLoadEventName() const;

    // The state of the SWF output. Evaluating effects borrows it too, hence the access from const objects.
    CPlaceInfo& GetPlaceInfo() const { return m_placeInfo; }
    void SyncPlaceInfoMatrices() const;
    int GetCharacterId() const { return m_output.characterId; }
    int GetEventsSpriteId() const { return m_output.eventsSpriteId; }
    void SetExportCounter(int count) { m_output.exportCounter = count; }
    virtual void PrepareChildren();
    // Called on each object that an export is about to write, after its children; nothing by default.
    virtual void OnBeforeExport() {}
    virtual void PrepareExport(CSwf* swf);
    void ResetExportState();
    // Where the stage picture keeps what it wrote of the object (output/KeptStill.h). A copy is not kept.
    struct KeptMark {
        KeptMark() = default;
        KeptMark(const KeptMark&) {}
        KeptMark& operator=(const KeptMark&)
        {
            keptIn = recordedIn = 0;
            return *this;
        }

        // The picture that writes the object again as it was, and the one that last kept it, at that entry.
        quint64 keptIn = 0;
        quint64 recordedIn = 0;
        std::size_t entry = 0;
    };
    KeptMark& GetKeptMark() const { return m_kept; }
    // The stage picture being written writes the object again as it kept it, so preparing it and the walks over
    // the movie pass it by.
    bool IsKeptInPicture() const;
    // A generator is running over the movie, so nothing in it changes.
    bool IsBeingWritten() const;
    // Plays the media of a sound or video instance that has effects, for the length of an export; else null.
    CSymbolObj* GetMediaPlayer() const { return m_output.mediaPlayer.get(); }

    // How the object is written (output/SymbolPlacing.cpp). A null generator asks about the movie in general.
    // Whether its children, the elements, can stand on the timeline one by one.
    virtual bool IsExportable(const CSwf* swf) const;
    virtual bool HasScriptFor(const CSwf* swf) const;
    virtual bool IsButtonLike(const CSwf*) const { return HasOwnMouseEvents(); }
    // Whether it stands on the timeline as a button that shows it.
    virtual bool NeedsStateSprite(const CSwf* swf) const;
    // Whether its definition has been written, which for a flattened container is that of its elements.
    virtual bool IsDefinedInline() const { return m_placeInfo.defined || IsPlaced(); }
    // It has a character of its own.
    bool IsPlaced() const { return m_placeInfo.placementId > 0 || m_placeInfo.spriteId > 0 || m_placeInfo.stateId > 0; }
    // It stands on the display list as a whole.
    bool IsPlacedWithPendingRemove() const;
    // Its button stands on the display list.
    bool HasPendingPlacement() const;
    // Whether its children stand on the timeline that holds it, in place of a sprite of its own.
    virtual bool CanFlatten() const;
    bool IsFlattened() const;
    bool NeedsRemove() const { return IsPlacedWithPendingRemove() || IsFlattened(); }
    bool NeedsOwnSprite(const CSwf* swf) const;
    // At the frame, the effect leaves the object to stand as a whole from then on: an effect group, or a button.
    virtual bool NeedsRemoveBeforeEffect(const CSwf& swf, int frame, const CEffectObj& effect) const;
    virtual bool NeedsOutput(bool onlyInsideMovieArea) const;
    bool IsWithinStage() const;
    // A mask stays where an effect would take it away, or all that it hides would show.
    bool IsStickyForExport() const { return IsMask(); }
    // For a dynamic or input text, the name of its variable, which may be empty.
    virtual std::optional<QString> GetFieldVariable() const { return std::nullopt; }

    // The given quality, less what the timelines around the object and the movie take off.
    double GetEffectiveShapeQuality(double own) const;
    // The factor by which the coordinates of the object's shape are divided in a movie; the generator may be null.
    virtual int ChooseExportScale(const CSwf*) { return 1; }

    // Depths.
    virtual int GetOwnDepthCount() const { return 1; }
    // The depths that the object takes itself, with its elements where they stand one by one.
    int CountDepths(const CSwf* swf) const;
    // These reserve depths from the given one upwards, for the object or its children with what their effects add,
    // and return the next free one.
    int CountChildrenDepths(const CSwf& swf, int count);
    int WriteChildPlacement(const CSwf& swf, CSymbolObj& child, int count);
    int WriteChildrenPlacements(const CSwf& swf, int depth);

    // Frames (output/SymbolFrameOutput.cpp). False when the export has to stop.
    virtual bool ExportFrame(CSwf& swf, int frame);
    // The object at the frame, starting from the given placement, as the generator's mode has it.
    bool ExportFrameWith(CSwf& swf, int frame, const Placement& placement);
    // The object at a frame of its timeline, with the effect at that frame starting from the given placement.
    void PlaceAtFrame(CSwf& swf, int frame, const Placement& incoming);
    // The object as the export would show it at the frame, within a single frame; for kNoFrame, as it was drawn.
    void WriteStill(CSwf& swf, int frame);
    // Forgets what letter effects have made of the object as a whole.
    void ResetEffectState() { m_placeInfo.flattenedOwn = m_placeInfo.flattenedParent = {}; }

    // Placements (output/SymbolPlacing.cpp). Each defines what is missing and writes only what has changed.
    void WritePlacement(CSwf& swf, const Placement& placement, bool noFlatten = false);
    void WriteFrameState(CSwf& swf, const Placement& placement, bool asFrame = false);
    virtual void WriteFrame(CSwf& swf, const Placement& placement);
    // Places one child by itself: at `own` within this object, which stands at `whole`.
    void WriteElement(CSwf& swf, CSymbolObj& element, const Placement& own, const Placement& whole);
    // One PlaceObject2 in the object's name. What is null is left as it is.
    void WritePlacement2(CSwf& swf, int id, const CMatrix3* matrix, const CColorTransform* color, int depth,
                         bool isMove);
    // Takes the object, or its elements, off the display list; nothing when it is not there.
    void RemoveFromFrame(CSwf& swf);
    // Takes the button that stands for the object off the display list.
    void WritePendingRemove(CSwf& swf);
    void RemoveChildrenFromFrame(CSwf& swf);
    void PushPlacement(bool recurse);
    void PopPlacement(bool recurse);

    // Definitions (output/SymbolDefinitions.cpp).
    // Runs WriteDefinition, unless that has been done, in the stream where the object's definitions belong.
    bool Define(CSwf& swf, bool asSprite = false, int frame = 0);
    // Gives the object a character of its own.
    bool WriteSwfAsset(CSwf& swf, int frame);
    bool WriteSwfAsset(CSwf& swf) override { return WriteSwfAsset(swf, 0); }
    // Between these two, what is written goes into a sprite. The second returns the id to use.
    int BeginSwfDefinition(CSwf& swf, int frameCount);
    int EndSwfDefinition(CSwf& swf, int id, bool showFrame);
    void WriteAsSprite(CSwf& swf);
    int RedefineAsSprite(CSwf& swf);

    // Scripts (output/SymbolScriptOutput.cpp).
    bool NeedsScriptSprite(const CSwf* swf) const;

    // Whether storing or reading it steps the progress of a whole movie.
    virtual bool ReportsArchiveProgress() const { return true; }

protected:
    // The working state of one export, beside the record that is saved and restored around nested definitions.
    struct OutputState {
        std::vector<CPlaceInfo> savedPlaceInfos;
        int characterId = 0;
        int eventsSpriteId = 0;
        int exportCounter = 0;
        // The frame of the video stream that is to be shown.
        int videoFrame = 0;
        // An effect has begun; unless something places the object's button in the frame, it is taken away.
        bool outputPending = false;
        std::optional<bool> hasComplexEffects;
        // A letter effect has moved the elements from their own places.
        bool elementsPosed = false;
        // The object may be left out where it lies outside the movie area.
        bool inView = true;
        // Plays the media of a sound or video instance that has effects.
        std::unique_ptr<CSymbolObj> mediaPlayer;
    };

    // What a kind puts into the sprite that gives it a script scope.
    struct WrapperContent {
        int characterId = 0;
        // From the character to the object's own space.
        CMatrix3 matrix = {};
        QString instanceName = {};
        // Where the content goes when that is free of the handlers' sprite and button; 0 for the first free depth.
        int depth = 0;
        // Of the sprite; `writeFrames` then writes its actions and every ShowFrame but the last.
        int frameCount = 1;
        std::function<void()> writeFrames = {};
        // Gives the sprite its class where the movie exposes native properties; by default that of a button, if any.
        std::function<void(int)> registerClass = {};
    };

    // Sets the placement id, or leaves it 0 when there is nothing to show or the elements are placed one by one.
    virtual bool WriteDefinition(CSwf& swf, bool asSprite, int frame);
    virtual void WritePlaceObject(CSwf& swf, PlaceObjectFields fields);
    // True when the object comes from another movie; it then needs no other definition.
    bool WriteImportedDefinition(CSwf& swf);
    void WriteExportLinkage(CSwf& swf, int id) const;
    void WritePlaceholder(CSwf& swf);
    // Makes a sprite of the content, the events sprite and the button, with its origin on the reference point.
    void WriteWrapperSprite(CSwf& swf, const WrapperContent& content);
    // The same sprite, whose content the caller places.
    void WriteWrapperSprite(CSwf& swf, const WrapperContent& content,
                            const std::function<void(int depth, const CMatrix3& toSprite)>& placeContent);
    // The events sprite and the button: defined before the object's sprite begins, and placed first within it.
    void WriteScriptDefinitions(CSwf& swf, int contentId, const CMatrix3& contentMatrix);
    bool WriteScriptChildren(CSwf& swf, int& depth, const CMatrix3& toSprite);
    void RegisterSprite(CSwf& swf, int id, const std::function<void(int)>& registerClass = {}) const;
    // Where the origin of one of the object's characters lies in its own space.
    CDoublePoint GetCharacterOrigin(int id) const;

    // Buttons (output/SymbolButtonOutput.cpp).
    // An invisible button with the object's handlers. The content, if given, can serve as its hit area.
    void WriteAsButton(CSwf& swf, int contentId, const CMatrix3& contentMatrix = {});
    // Places the button, written first when it is not yet, as "_button".
    void WriteButtonChild(CSwf& swf, int& depth, int contentId, const CMatrix3* matrix);
    // The button that shows the object, and with a script of the object's own the sprite around the two.
    void WriteStateSprite(CSwf& swf);
    // A DefineButton2 of the records that `makeRecords` writes and answers, numbered before or after them;
    // `writeActions` gets the place of the first action offset.
    enum class ButtonNumbering { BeforeParts, AfterParts };
    int WriteButton(CSwf& swf, ButtonNumbering numbering, const std::function<std::vector<ButtonPart>()>& makeRecords,
                    const std::function<void(int& position)>& writeActions);
    // The conditions of a state button, which run in the timeline that shows it unless the object has a script.
    void WriteButtonActions(CSwf& swf, int& position);
    // The offset at `position` leads to what is written next; the last one is 0.
    static void PatchActionOffset(CSwf& swf, int position);
    static void ClearActionOffset(CSwf& swf, int position);
    // With `insideOwnSprite`, "on" handlers first step out to the timeline that holds the object. Each sets
    // `lastRecord` to where the last condition that it writes begins.
    void WriteButtonConditions(CSwf& swf, int& lastRecord, bool insideOwnSprite);
    virtual void WriteExtraButtonConditions(CSwf&, int& /*lastRecord*/) {}
    virtual void WriteButtonExtras(CSwf&, int& /*lastRecord*/) {}
    virtual CDoubleRect GetHitRectangle() const { return GetBounds(); }

    // The events sprite, which runs the object's handlers and holds its functions.
    void WriteEventsSprite(CSwf& swf);
    void WriteEvents(CSwf& swf, int& depth);
    // Code of the kind's own that runs once, before the load handlers: the first value of a field's variable.
    virtual bool NeedsVariableInit(const CSwf*) const { return false; }
    virtual void WriteVariableInit(CSwf&) {}

    bool AcceptsChild(const CZanvoObj& child) const override { return child.IsSymbolObj(); }
    void OnChildrenChanged() override { InvalidateBounds(); }
    // A closed group or timeline opens before a child of it is selected.
    void AddChildAtToSelection(int position, bool asCurrent) override;
    void OnSelectionChanged() override;
    void OnAttributeChanged(ObjAttribute attribute) override;

    // The common answer of the Supports...Events questions that do not need a timeline.
    virtual bool TakesHandlers() const { return !IsButtonState(); }
    virtual bool HasSeveralLayers() const { return false; }
    // Where a local point would lie at the size that a running drag previews. With `followsSize` the point is
    // scaled even when the stage does not show the old position beside the new one.
    virtual CDoublePoint AdjustForDraggedSize(const CDoublePoint& point, bool /*followsSize*/) const { return point; }
    // The handles on the stage that a press is tested against, and whether they move apart when crowded.
    virtual CDoublePointArray GetHitHandles() const { return GetStageHandles(kHandleCount, false); }
    virtual bool SpreadsCrowdedHandles() const { return true; }
    // The rectangle of a shape's fill on the stage; null for other kinds.
    virtual CDoubleRect GetFillStageBounds() const { return {}; }
    // Whether writing the value to the named property would change nothing.
    bool HasPropertyValue(const QString& name, const CZSValue& value);
    // The absolute positions of the effects become those of the local point, which is about to be the origin.
    void MoveEffectsToOrigin(const CDoublePoint& localPoint);
    bool IsTransformingFills() const;
    void InvalidateUnlessSuppressed();
    bool IsStageShowingFrames() const;
    bool IsClipWrittenInsideSymbol() const;
    // The library's sound or video for an instance of one, else the object itself.
    const CSymbolObj& GetMediaSource() const;

    ScriptState m_script;
    OutputState m_output;
    // Beside the depths that the still frame counts, which it reads too.
    mutable KeptMark m_kept;
    mutable CPlaceInfo m_placeInfo;
    bool m_targetable = false;

private:
    friend class CSymbolEditScope;
    friend class CButtonObj;
    friend class CSpriteObj;
    friend class EventsSpriteWriter;
    friend class SymbolRecord;

    static constexpr int kProtectedAttributeCount = 7;

    struct Protection {
        CPassword password;
        mutable bool unlocked = false;
        // The state of the list of known passwords for which `unlocked` holds; 0 for none.
        mutable int generation = 0;
    };

    void ResetSymbol();
    CSpriteObj* MoveIntoMovieClip(bool keepEffects, bool keepEvents);
    // Answers how many texts of the handlers the normalising changed.
    int RebuildOwnScript(bool normalise);
    CSymbolObj* ReplaceByCopyOf(const CSymbolObj& symbol);
    void StoreScriptText(const QString& text);
    void ApplyScriptEdits();
    std::optional<ScriptRange> GetPanelSelection() const;
    CEventObj* ProvideEventForStatement();
    const Protection* FindProtection(ObjAttribute attribute) const;
    void ShareOutlineOnly();
    void ShareRefPointWithInstances(bool instancesFirst);
    CSymbolObj* FindRefPointOwner();
    bool MovePositionTo(const CDoublePoint& localPoint);
    void ShiftContent(const CDoublePoint& offset);
    bool MoveLocalPointTo(const CDoublePoint& localPoint, const CDoublePoint& pixels, bool includeView);
    CDoublePoint LocalPointInSpace(CDoublePoint point, bool followsSize, bool includeView, bool dragged) const;
    void WithClipAsScene(const std::function<void()>& work) const;
    int FindSettledEffect() const;
    Placement GetPlacementBefore(const CEffectObj& effect) const;
    // The state at a frame, worked out from the effect at `from` on, with `incoming` as what came before it.
    CMatrix3 MatrixThroughEffects(int frame, int from, const CMatrix3& incoming) const;
    CColorTransform ColorThroughEffects(int frame, int from, const CColorTransform& incoming) const;
    CDoubleRect GetSubstituteBox() const;
    QRect GetMotionPathRect(const CMatrix3& toStage) const;
    bool CanPickChild(const CSymbolObj& child, bool throughExposed) const;
    int DurationInFrames(double seconds) const;
    int GetMediaStartFrame() const;
    void InvalidatePlayingTimeline(CDocObj& movie);
    // The linkage class name as the object shows it: an instance's link to its library symbol stands for one.
    QString GetShownLinkageClassName() const;
    void ReplaceCoveringEffect(CEffectObj& effect, int& start, ReplaceEffect replace);
    CEffectObj* AppendEffectAt(int command, int frame);

    void MakeMediaPlayer(CSwf& swf);
    void WriteEffectFrame(CSwf& swf, CEffectObj& effect, int frame, const Placement& incoming, bool begin);
    void PrepareForEffect(CSwf& swf, const CEffectObj& effect, int frame);
    void WriteEffectGroup(CSwf& swf, CEffectObj& effect, int index);
    void ResetAtEffectStart(CSwf& swf);
    void ForgetCharacters();
    int AssignElementDepths(int depth);
    bool TakesElementDepth(const CSymbolObj& child) const;
    void RefreshPlacement(CSwf& swf);
    void AdvanceVideo(CSwf& swf, int frame);
    bool HasNewVideoFrame() const;
    void WriteFlattened(CSwf& swf, const Placement& whole);
    void SnapElementToPixels(CMatrix3& combined, const CMatrix3& whole) const;
    void WriteFirstPlacement(CSwf& swf, int id, bool& placed, const Placement& placement, bool asFrame);
    void WriteChangedPlacement(CSwf& swf, int id, bool& placed, const Placement& placement, bool mayBeReplaced);
    void RemoveFromDisplayList(CSwf& swf);
    bool IsChildWritten(const CSymbolObj& child, const CSwf& swf) const;
    bool DefineInScope(CSwf& swf, bool asSprite, int frame);
    void WriteOwnSprite(CSwf& swf, bool events, bool buttonLike);
    int WriteHitRectangle(CSwf& swf) const;
    void WriteStateWrapper(CSwf& swf, int content, bool exposes);
    void WriteButtonSounds(CSwf& swf, int buttonId);

    CEventList m_events{this};
    CEffectList m_effects{this};
    Placement m_base;
    CMatrix3 m_dragMatrix = CMatrix3::Invalid();
    mutable CMatrix3 m_frameMatrix;
    mutable int m_frameMatrixFrame = kNoFrame;
    // The last effect that AddShowEffectAt appended and what came before it, while nothing has changed since: the
    // next one starts from there, so that a long imported timeline is not walked from its start for every frame.
    struct AppendedEffect {
        const CEffectObj* effect = nullptr;
        Placement incoming;
    };
    mutable AppendedEffect m_appended;
    mutable BoundsCache m_boundsCache;

    int m_refPointType = kRefCustom;
    int m_reshapeRefPointType = kRefCustom;
    CDoublePoint m_customRefPoint;
    CDoublePoint m_customReshapePoint;
    // Where the origin lies in the box that stands for an empty object.
    CDoublePoint m_originOffset;

    std::array<Protection, kProtectedAttributeCount> m_protections;
    WeakPtr<CSymbolObj> m_definitionSource;
    ColorRef m_outlineColor = 0;
    ButtonState m_buttonState = ButtonState::None;
    int m_preloadMode = kPreloadInherited;
    bool m_mask = false;
    bool m_usesPhysics = false;
    bool m_makeHotspot = false;
    bool m_trackAsMenu = false;
    bool m_transformLock = false;
    bool m_rearrangingEffects = false;
    bool m_movingOrigin = false;
    bool m_inEditScope = false;
};

// The object into which the drawing and text tools put a new one; null when there is none.
CSymbolObj* GetTimelineOwner(const CZanvoObj& root);

// The union over the visual placed objects of a list, in their parent's space; null without any.
CDoubleRect UnionChildrenBounds(std::span<CZanvoObj* const> objects, int frame, bool allFrames, bool useBaseMatrices);
// The same on the stage, in view twips.
CDoubleRect UnionStageBounds(std::span<CZanvoObj* const> objects, int frame, bool withLineWidths, bool useDragMatrix);
// Appends the outlines on the stage of the visual placed objects of a list.
void CollectOutlinePoints(std::span<CZanvoObj* const> objects, CDoublePointArray& points, int frame);
// Whether the point lies in the outline of one of them and, unless objects are picked by their boxes, a shape among
// them is hit where it is drawn.
bool HitTestListOutlines(std::span<CZanvoObj* const> objects, const CDoublePoint& point, int frame);

// Adds the square of a handle drawn at the point to an area in window pixels.
void AddPointHandleRect(const CDoublePoint& point, const CMatrix3& toStage, QRect& rect);

} // namespace zanvo
