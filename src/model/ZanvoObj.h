#pragma once

#include "geometry/Matrix3.h"
#include "model/object/ChildRange.h"
#include "model/object/ComponentDefinition.h"
#include "platform/Archive.h"
#include "platform/ObjectId.h"
#include "platform/SmartHandle.h"
#include "swf/AssetAttributes.h"
#include "swf/MovieSource.h"

#include <QRect>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

class QPainter;

namespace zanvo {

class CAudioObj;
class CBitsJPEG;
class CContentObj;
class CDocObj;
class CFontStyleCore;
class CGradient;
class CMediaCore;
class CSceneObj;
class CSolidColor;
class CSpriteObj;
class CSwf;
class CSymbolObj;
class CZSObjectBase;
class CZSScope;
class CZSValue;
class DocumentObserver;
class MediaCache;

// A position is an index into a child list; 0 is the head, which is the top of the stage.
constexpr int kNoPosition = -1;

// The editor flags and restrictions that an object can carry. The seven from ConcealScript on can have a password.
enum class ObjAttribute {
    HideInEditor,
    Lock,
    OutlineOnly,
    ExposeAsChild,
    ConcealScript,
    ConcealChildren,
    ReadOnlyScript,
    ReadOnlyChildren,
    ReadOnlyProperties,
    ReadOnlyParameters,
    Excluded,
};
constexpr int kObjAttributeCount = 11;

// What sort of change an undo state precedes. A view change only opens or closes something in the editor.
enum class UndoKind { Edit = 0, Transform = 2, ViewChange = 3 };

// The sections of the library; names are unique within one section.
enum class LibraryKind { None, Symbol, Image, Gradient, SolidColor, Font, Media, Sound };

// Something from the library that objects of the movie can use.
using AssetRef = std::variant<const CBitsJPEG*, const CGradient*, const CSolidColor*, const CMediaCore*,
                              const CFontStyleCore*, const CSymbolObj*>;

struct SoundFormat {
    int sampleRate = 0;
    int channels = 0;
    int bytesPerSample = 0;
};

// Base of everything in a movie: a named node that owns its children and knows which of them are selected.
class CZanvoObj : public CObject, public CHasAssetAttributes, public CharacterOwner {
public:
    using ChildList = std::vector<std::unique_ptr<CZanvoObj>>;
    using SelectionList = std::vector<CZanvoObj*>;
    class CZSZanvoObjObject;

    // The parent is only remembered; the object joins its child list through AppendChild and its kin.
    explicit CZanvoObj(CZanvoObj* parent = nullptr);
    CZanvoObj(const CZanvoObj&) = delete;
    CZanvoObj& operator=(const CZanvoObj&) = delete;
    ~CZanvoObj() override;

    // Drops children, selection, link and parameters; a full reset drops the script object as well.
    void ResetToDefaults(bool full);
    // Copies name, expanded state, link, component definition and parameter values, but no children.
    void CopyBaseFrom(const CZanvoObj& other);
    virtual bool IsEqual(const CZanvoObj& other) const;
    void Serialize(CArchive& ar) override;
    // Its stored name, else its class. The movie itself is left out.
    QString GetLoadFailName() const override;
    // A deep copy with new ids and no parent, made by storing and loading.
    std::unique_ptr<CZanvoObj> CloneObject() const;

    // Identity and names.
    const UObjectId& GetId() const { return m_id; }
    void SetId(const UObjectId& id) { m_id = id; }
    // Gives the object and everything below it new ids, for objects that come from another movie.
    void RenewIds();
    virtual QString GetName() const { return m_name; }
    virtual void SetName(const QString& name);
    bool HasName() const { return !GetName().isEmpty(); }
    virtual QString GetDisplayName() const { return GetName(); }
    virtual QString GetLabelName() const { return GetName(); }
    QString GetIdentifierName() const;
    QString GetQuotedName() const { return GetIdentifierName(); }
    virtual QString GetPathName() const;
    // The object as an indented outline, one line each.
    virtual QString GetTypeDisplayName(int depth) const;

    // Kinds.
    virtual bool IsDocObj() const { return false; }
    virtual bool IsContentList() const { return false; }
    virtual bool IsSymbolObj() const { return false; }
    virtual bool IsStageObj() const { return false; }
    virtual bool IsGroupObj() const { return false; }
    virtual bool IsSceneObj() const { return false; }
    virtual bool IsSpriteObj() const { return false; }
    virtual bool IsTimelineObj() const { return false; }
    virtual bool IsButtonObj() const { return false; }
    virtual bool IsButtonState() const { return false; }
    virtual bool IsGraphicObj() const { return false; }
    virtual bool IsTextObj() const { return false; }
    virtual bool IsAudioObj() const { return false; }
    virtual bool IsExternalObj() const { return false; }
    virtual bool IsEffectObj() const { return false; }
    virtual bool IsEventObj() const { return false; }
    virtual bool IsActionObj() const { return false; }
    virtual bool IsSymbolEditor() const { return false; }
    virtual bool IsContainer() const { return true; }
    virtual bool AcceptsEvents() const { return false; }
    virtual bool HasOwnTimeline() const { return false; }
    virtual bool CanBeLinkTarget() const { return false; }
    virtual bool IsEmptyContainer() const;
    virtual bool HasSingleChild() const { return GetChildCount() == 1; }
    virtual bool IsSelectableOnStage() const;
    virtual LibraryKind GetLibraryKind() const;
    // Null for an object that is not a placed one.
    CSymbolObj* AsSymbol() const;
    bool IsInContentList() const;
    bool IsSingleSymbolEditor() const { return IsSymbolEditor() && GetChildCount() == 1; }
    bool IsInSingleSymbolEditor() const { return m_parent && m_parent->IsSingleSymbolEditor(); }
    bool IsCollapsedInSymbolEditor() const { return IsInSingleSymbolEditor() && !IsExpanded(); }
    bool IsEditedSymbolCollapsed() const { return IsSingleSymbolEditor() && !GetFirstChild()->IsExpanded(); }
    bool IsEditedSymbolSelecting() const { return IsSingleSymbolEditor() && GetFirstChild()->HasSelection(); }
    bool IsEditedSymbolText() const { return IsSingleSymbolEditor() && GetFirstChild()->IsTextObj(); }

    // Upwards. A "Find...Ancestor" search begins at the object itself.
    CZanvoObj* GetParent() const { return m_parent; }
    virtual void SetParent(CZanvoObj* parent);
    virtual bool CanHaveParent(const CZanvoObj* parent) const;
    CSymbolObj* GetParentSymbol() const;
    CDocObj* GetDocObj() const;
    bool IsSelfOrAncestorOf(const CZanvoObj* other) const;
    CSymbolObj* FindSymbolAncestor() const;
    CSceneObj* FindSceneAncestor() const;
    CSceneObj* FindTimelineAncestor() const;
    CSpriteObj* FindSpriteAncestor() const;
    CSymbolObj* FindButtonAncestor() const;
    // The nearest placed object at or above this one, when it is an audio object.
    CAudioObj* FindAudioAncestor() const;
    CZanvoObj* FindEventAncestor() const;
    // The scene or opened movie clip in which the object's surroundings are edited.
    CSceneObj* FindOpenTimelineAncestor() const;
    CSceneObj* FindOpenTimelineAncestorWithFrames() const;
    // The nearest object strictly above this one that conceals its children.
    CZanvoObj* FindConcealingAncestor() const;
    CZanvoObj* FindByTargetPath(const QString& path) const;

    // Children.
    const ChildList& GetChildren() const { return m_children; }
    // The children as pointers to T, which all of them must be.
    template <class T = CZanvoObj>
    ChildRange<T> ChildrenOf() const
    {
        return ChildRange<T>(m_children);
    }
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    bool HasChildren() const { return !m_children.empty(); }
    // Null for a position outside the list.
    CZanvoObj* GetChildAt(int position) const;
    CSymbolObj* GetSymbolAtPosition(int position) const;
    CZanvoObj* GetFirstChild() const { return GetChildAt(0); }
    CZanvoObj* GetLastChild() const { return GetChildAt(GetChildCount() - 1); }
    int GetChildPosition(const CZanvoObj* child) const;
    // Lists that the object holds as members beside its children (effects, events).
    virtual std::vector<CZanvoObj*> GetOwnedLists() const { return {}; }
    // Visits the object, its owned lists and its children, depth first. The visitor must not remove anything.
    void ForEachObject(const std::function<void(CZanvoObj&)>& visit);

    // A position outside the list appends. Returns the child.
    template <class T>
    T* InsertChildBefore(int position, std::unique_ptr<T> child)
    {
        T* added = child.get();
        InsertChild(position, std::move(child));
        return added;
    }
    template <class T>
    T* AppendChild(std::unique_ptr<T> child)
    {
        return InsertChildBefore(kNoPosition, std::move(child));
    }
    template <class T>
    T* InsertChildFirst(std::unique_ptr<T> child)
    {
        return InsertChildBefore(0, std::move(child));
    }
    // Replaces a child, which hands its place in the selection on, and returns the old one.
    std::unique_ptr<CZanvoObj> SetChildAt(int position, std::unique_ptr<CZanvoObj> child);
    // The removed child keeps its parent link until it is inserted elsewhere.
    std::unique_ptr<CZanvoObj> RemoveChildAt(int position);
    void DeleteChildAt(int position);
    void DeleteSelectedChildren();
    // Empties the list and hands the children over; dropping the result destroys them.
    ChildList DetachAllChildren();
    void CopyChildrenFrom(const CZanvoObj& source);
    bool MoveChildUp(int position);
    // Reorders the children without disturbing equal ones or the selection.
    void SortChildren(const std::function<bool(const CZanvoObj&, const CZanvoObj&)>& isBefore);
    bool MoveSelectionForward(int steps = 1);
    bool MoveSelectionBackward(int steps = 1);
    bool MoveSelectionToFront();
    bool MoveSelectionToBack();

    // The outline's walk, in which a placed object's effect list comes before its children.
    virtual CZanvoObj* GetFirstChildObj() const { return GetFirstChild(); }
    virtual CZanvoObj* GetLastChildObj() const { return GetLastChild(); }
    virtual CZanvoObj* GetNextSibling(const CZanvoObj* child) const;
    virtual CZanvoObj* GetPrevSibling(const CZanvoObj* child) const;

    // Selection. The first entry is the current child. Selecting among the children clears the selection of the owned
    // lists and the other way round; a deselected child loses its own selection.
    const SelectionList& GetSelection() const { return m_selection; }
    // The selected children from the top of the stage to the bottom.
    SelectionList GetSelectionInOrder() const;
    bool HasSelection() const { return !m_selection.empty(); }
    bool HasSingleSelection() const { return m_selection.size() == 1; }
    bool HasMultipleSelection() const { return m_selection.size() > 1; }
    bool IsChildSelected(const CZanvoObj* child) const;
    bool IsPositionSelected(int position) const { return IsChildSelected(GetChildAt(position)); }
    virtual CZanvoObj* GetCurrentChild() const;
    CSymbolObj* GetCurrentChildSymbol() const;
    int GetCurrentPosition() const { return GetChildPosition(GetCurrentChild()); }
    // Follows the current children down to the selected object or, without includeLeaf, to the owner of that selection.
    CSymbolObj* FindDeepestCurrentSymbol(bool includeLeaf = true) const;
    // The child becomes the only selected one, and this object the only selected one of its parent, up to the root.
    void SelectChildObject(CZanvoObj* child);
    void SelectChildAt(int position) { SelectChildObject(GetChildAt(position)); }
    void SelectObjects(std::span<CZanvoObj* const> children);
    void SelectAllChildren();
    // Adds the child to the selection when needed and makes it the current one.
    void MakeCurrentChild(CZanvoObj* child);
    void MakeCurrentPosition(int position) { MakeCurrentChild(GetChildAt(position)); }
    void ToggleChildSelection(CZanvoObj* child);
    void ExtendSelectionToChild(CZanvoObj* child);
    void DeselectChild(CZanvoObj* child);
    void DeselectAll();
    // Steps of the selection operations above, for an object that keeps lists of its own beside its children, as a
    // placed object keeps its effects and events. The object itself has no such lists, and they do nothing here.
    // The selection among the children has just been emptied.
    virtual void OnSelectionCleared() {}
    // Something was selected in this object: the child given, or the owned list given.
    virtual void OnChildSelected(const CZanvoObj* /*item*/) {}
    // The selection among the children is about to change.
    virtual void OnSelectionChanging() {}
    // The child given, or the owned list given, was deselected.
    virtual void OnChildDeselected(const CZanvoObj* /*item*/) {}
    // Brings the selection below the object back to what the operations above keep, as after reading it from a file:
    // a child that is not selected keeps no selection of its own.
    virtual void SyncSelectionState();
    // Selects the selected children again, in their order, so that whatever follows their selection hears of it anew.
    void RefreshSelection();

    // Opening in the outline and on the stage.
    virtual bool AllowsExpand() const;
    virtual bool IsExpanded() const { return m_expanded && AllowsExpand(); }
    void SetExpanded(bool expanded);
    void SetExpandedRecursive(bool expanded, bool recursive);

    // Attributes: the object's own value, then the answer that takes links and ancestors into account.
    bool GetAttributeFlag(ObjAttribute attribute) const { return m_attributes >> static_cast<int>(attribute) & 1U; }
    // All the attributes at once, one bit each, for telling whether any has changed.
    quint16 GetAttributeBits() const { return m_attributes; }
    // The stored flag, or true while a password keeps the restriction in force.
    virtual bool GetAttributeOwn(ObjAttribute attribute) const { return GetAttributeFlag(attribute); }
    // Stores a changed flag, tells the trees and the stage, then calls OnAttributeChanged.
    void SetAttribute(ObjAttribute attribute, bool on);
    // Switches every attribute off and clears the linkage, for an object that is being reset or read. The flags are
    // stored without the setters' notices: a library symbol read back by undo must not switch outline-only off in
    // every instance of it.
    void ResetEditorAttributes();

    bool GetHideInEditorOwn() const { return GetAttributeOwn(ObjAttribute::HideInEditor); }
    bool GetLockOwn() const { return GetAttributeOwn(ObjAttribute::Lock); }
    bool GetOutlineOnlyOwn() const { return GetAttributeOwn(ObjAttribute::OutlineOnly); }
    bool GetExposeAsChildOwn() const { return GetAttributeOwn(ObjAttribute::ExposeAsChild); }
    bool GetConcealScriptOwn() const { return GetAttributeOwn(ObjAttribute::ConcealScript); }
    bool GetConcealChildrenOwn() const { return GetAttributeOwn(ObjAttribute::ConcealChildren); }
    bool GetReadOnlyScriptOwn() const { return GetAttributeOwn(ObjAttribute::ReadOnlyScript); }
    bool GetReadOnlyChildrenOwn() const { return GetAttributeOwn(ObjAttribute::ReadOnlyChildren); }
    bool GetReadOnlyPropertiesOwn() const { return GetAttributeOwn(ObjAttribute::ReadOnlyProperties); }
    bool GetReadOnlyParametersOwn() const { return GetAttributeOwn(ObjAttribute::ReadOnlyParameters); }
    bool GetExcludedOwn() const { return GetAttributeOwn(ObjAttribute::Excluded); }
    void SetHideInEditor(bool on) { SetAttribute(ObjAttribute::HideInEditor, on); }
    void SetLock(bool on) { SetAttribute(ObjAttribute::Lock, on); }
    void SetOutlineOnly(bool on) { SetAttribute(ObjAttribute::OutlineOnly, on); }
    void SetExposeAsChild(bool on) { SetAttribute(ObjAttribute::ExposeAsChild, on); }
    void SetConcealScript(bool on) { SetAttribute(ObjAttribute::ConcealScript, on); }
    void SetConcealChildren(bool on) { SetAttribute(ObjAttribute::ConcealChildren, on); }
    void SetReadOnlyScript(bool on) { SetAttribute(ObjAttribute::ReadOnlyScript, on); }
    void SetReadOnlyChildren(bool on) { SetAttribute(ObjAttribute::ReadOnlyChildren, on); }
    void SetReadOnlyProperties(bool on) { SetAttribute(ObjAttribute::ReadOnlyProperties, on); }
    void SetExcluded(bool on) { SetAttribute(ObjAttribute::Excluded, on); }

    virtual bool IsHiddenInEditor() const { return GetHideInEditorOwn(); }
    virtual bool IsLocked() const { return GetLockOwn() || IsHiddenInEditor(); }
    virtual bool IsOutlineOnly() const { return GetOutlineOnlyOwn(); }
    bool IsExposedAsChild() const { return GetExposeAsChildOwn(); }
    bool HasExposedDescendant() const;
    bool IsScriptConcealed() const;
    bool IsScriptReadOnly() const;
    bool AreChildrenConcealed() const { return GetConcealChildrenOwn() || HasLinkName(); }
    bool AreChildrenReadOnly() const { return GetReadOnlyChildrenOwn() || AreChildrenConcealed(); }
    bool AreParentChildrenReadOnly() const { return m_parent && m_parent->AreChildrenReadOnly(); }
    bool ArePropertiesReadOnly() const { return GetReadOnlyPropertiesOwn(); }
    bool ArePropertiesLocked() const { return ArePropertiesReadOnly() || HasLinkName(); }
    bool ArePropertiesLockedHere() const;
    bool AreAnyPropertiesLocked() const { return ArePropertiesLocked() || ArePropertiesLockedHere(); }
    bool AreParametersReadOnly() const { return GetReadOnlyParametersOwn() || HasLinkName(); }
    bool IsAnythingReadOnly() const { return ArePropertiesLocked() || IsScriptReadOnly() || AreParametersReadOnly(); }
    bool IsExcluded() const;
    // Whether the object is left out through its link or an ancestor below `stop`, rather than by its own flag.
    bool IsExcludedIndirectly(const CZanvoObj* stop) const;

    // Links to library symbols.
    const QString& GetLinkName() const { return m_linkName; }
    bool HasLinkName() const { return !m_linkName.isEmpty(); }
    // Linking or unlinking may replace the object; the result is the object that now stands in its place.
    virtual CZanvoObj* SetLinkName(const QString& name);
    // Called by SetLinkName once the new name is stored. Either target may be null.
    virtual CZanvoObj* Relink(CZanvoObj* oldTarget, CZanvoObj* newTarget);
    CZanvoObj* GetLinkTarget() const;
    // Drops the link and shows nothing in its place, for a link that can't be kept.
    void ForgetLink() { m_linkName.clear(); }
    // The symbol at the end of the chain of links; null without a link, or when the chain is broken or circular.
    CZanvoObj* ResolveLinkChain() const;
    // A library item was renamed: whatever refers to it by name, here or below, follows.
    virtual void RenameReferences(LibraryKind kind, const QString& oldName, const QString& newName);
    // Whether the object or something below it uses the asset, or links to the symbol.
    virtual bool UsesBitsJPEG(const CBitsJPEG* image) const;
    virtual bool UsesGradient(const CGradient* gradient) const;
    virtual bool UsesSolidColor(const CSolidColor* color) const;
    virtual bool UsesMediaCore(const CMediaCore* core) const;
    virtual bool UsesFontStyle(const CFontStyleCore* style) const;
    virtual bool UsesLinkTarget(const CSymbolObj* symbol) const;
    // The question above for whatever kind the asset is.
    bool UsesAsset(const AssetRef& asset) const;
    // Deletes every object below this one that uses the asset, or gives each a copy of its own.
    void RemoveAssetUses(const AssetRef& asset, bool deleteUsers);

    // Scripts and components.
    virtual bool IsTargetable() const { return false; }
    virtual bool HasScriptScopeOwn() const { return false; }
    virtual bool HasScriptScopeDefault() const { return false; }
    // Whether the object is written with a script scope of its own; the generator may be null.
    virtual bool HasScriptScope(const CSwf* swf = nullptr) const;
    virtual CZanvoObj* GetScriptHost() const;
    virtual QString GetScriptText() const { return {}; }
    virtual bool GetNamedProperty(const QString& name, CZSValue& value);
    virtual bool SetNamedProperty(const QString& name, const CZSValue& value);
    CSmartHandle<CZSObjectBase> GetScriptObject();
    // The movie object that a script object stands for, or null.
    static CZanvoObj* FromScriptObject(const CZSObjectBase* object);
    const ComponentDefinition& GetComponent() const { return m_component; }
    ComponentDefinition& GetComponent() { return m_component; }
    bool HasParameters() const { return !m_component.parameters.empty(); }
    // The script object that holds the parameter values, which scripts reach as "parameters".
    CSmartHandle<CZSObjectBase> GetParameterValues();
    // Runs the update script, which reads the object's state into its parameters, here and below.
    virtual void BuildScriptScope();
    // Applies the parameters: the apply-before script, then the objects below, then the apply-after script.
    virtual void ResetScriptState();
    void RunUpdateScript();
    void RunApplyBeforeScript();
    void RunApplyAfterScript();

    // Placement; only placed objects have one.
    virtual CMatrix3 GetMatrix() const { return {}; }
    virtual void SetMatrix(const CMatrix3&) {}
    virtual CMatrix3 GetMatrixAtCurrentFrame() const { return GetMatrix(); }
    virtual void SetMatrixAtCurrentFrame(const CMatrix3& matrix) { SetMatrix(matrix); }
    virtual int GetFrameCount() const { return 0; }

    // What the object asks of an export.
    bool SupportsLinkage() const override { return IsSymbolObj(); }
    PlacementKind GetDefinitionPlacement() const override;
    // Completes "Your movie ..." when this very object cannot be played before player 6; else empty.
    virtual QString GetPlayer6Feature() const { return {}; }
    // The format of the sound that this very object plays, unless that is the one left out.
    virtual std::optional<SoundFormat> GetSoundFormat(const CMediaCore* /*leftOut*/) const { return {}; }

    // Changes and redrawing. All of these do nothing outside an open document.
    // Call before the change that the description names. False when no step was recorded, as while an outer step
    // covers the change.
    bool RecordUndo(const QString& description, UndoKind kind = UndoKind::Edit);
    // What plays in the object's timeline has changed: the timeline's counter rises and its encoded sound is dropped.
    virtual void NotifyContentChanged();
    // False for an object that hangs below one not yet, or no longer, in its parent's lists.
    bool IsReachedFromItsParents() const;
    // The object itself has changed: its counter rises and its encoded video is dropped.
    void NotifyChanged();
    virtual int GetChangeCount() const { return m_changeCount; }
    virtual void Invalidate();
    virtual void InvalidateDeep() { Invalidate(); }
    void UpdateAllViews();
    // Tells every observer of the object's document, unless the movie is being read or torn down.
    void NotifyObservers(const std::function<void(DocumentObserver&)>& notify) const;
    // The object's label, icon or flags in trees and in the timeline need refreshing.
    void UpdateInTrees();
    // Which of the object's children and events the trees show has changed.
    void RebuildTreesShowing();
    // The object now hides some of what it holds: the trees that show it are built anew, the others relabel it.
    void RefreshTreesForConcealed();

    // Pictures for trees and pickers.
    virtual int GetTreeIconId() const { return 0; }
    // Draws the object's content into the rectangle; false when it has no picture and its icon should stand for it.
    virtual bool DrawPreview(QPainter&, const QRect&) const { return false; }

    // Passes over the tree. Each goes on to the children.
    virtual void OnDocumentLoaded();
    virtual void OnBeforeSaveRecursive();
    virtual void OnPasted(bool forPlayer5OrLater);
    virtual void OnMediaChanged() {}
    virtual void OnImageSettingsChanged() {}
    virtual void RefreshGraphicShapes(bool recursive);
    virtual void RelayoutTexts(bool recursive);
    virtual void RelinkSoundtracks(CContentObj* media);
    virtual void RegisterTimelines(MediaCache& cache);
    virtual void UnregisterTimelines(MediaCache& cache);
    virtual int CountStreamingMedia() const;
    // Converts what older files stored differently; runs on every object after a movie of that version was read.
    virtual void UpgradeFromMovieVersion(int) {}
    // Marks the object and everything below it as about to be destroyed, which silences them.
    void MarkDeleting();
    bool IsBeingDeleted() const { return m_deleting; }

protected:
    // Set the stored state without telling anyone, for resetting and loading.
    void StoreAttributeFlag(ObjAttribute attribute, bool on);
    void StoreExpanded(bool expanded) { m_expanded = expanded; }
    void StoreName(const QString& name) { m_name = name; }
    void StoreLinkName(const QString& name) { m_linkName = name; }
    // For children that are derived from the object and never selected; returns the old ones.
    ChildList StoreChildren(ChildList children);
    void CountChange() { ++m_changeCount; }

    // Whether a loaded object may be a child; a file that says otherwise is damaged.
    virtual bool AcceptsChild(const CZanvoObj&) const { return true; }
    // Lists whose children must have different names say so, and grant each a name.
    virtual bool NamesChildren() const { return false; }
    virtual QString MakeChildName(const CZanvoObj&, const QString& wanted) const { return wanted; }
    virtual void OnChildRenamed(CZanvoObj&, const QString& /*oldName*/) {}
    virtual void OnChildInserted(CZanvoObj&) {}
    virtual void OnChildRemoved(CZanvoObj&) {}
    // All children were loaded or copied in at once; OnChildInserted is not called for them.
    virtual void OnChildrenReplaced() {}
    // After any insertion, removal or reordering, except by loading.
    virtual void OnChildrenChanged() {}
    // Adds the child at the position to the selection; with `asCurrent` it becomes the current one.
    virtual void AddChildAtToSelection(int position, bool asCurrent);
    virtual void OnAddedToSelection() {}
    virtual void OnSelectionChanged() {}
    // Whether deleting this object as part of a selection selects its neighbour.
    virtual bool SelectsNeighbourWhenDeleted() const { return false; }
    virtual void OnExpandedChanged() {}
    virtual void OnAttributeChanged(ObjAttribute) {}
    // Whether something below the object uses the asset.
    bool UsesAssetBelow(const AssetRef& asset) const;
    // How the object gets a copy of its own of an asset it uses.
    virtual void UnlinkAsset(const AssetRef& asset);

private:
    void InsertChild(int position, std::unique_ptr<CZanvoObj> child);
    void LinkChild(int position);
    void AdoptChild(int position);
    void ChildrenChanged();
    void ReleaseChild(CZanvoObj& child);
    bool ShiftSelection(int steps, bool forward);
    bool GatherSelection(bool atFront);
    void KeepOnlySelected(const CZanvoObj* kept);
    void SelectPathFromRoot(const CZanvoObj* selectedIn);
    void SelectionChanged();
    bool HasEqualParameterValues(const CZanvoObj& other) const;
    CZanvoObj* FindScriptChild(const QString& name) const;
    void RunComponentScript(const QString& script);
    void SerializeChildren(CArchive& ar);
    void SerializeSelection(CArchive& ar);
    void SerializeParameterValues(CArchive& ar);

    CZanvoObj* m_parent = nullptr;
    ChildList m_children;
    SelectionList m_selection;
    QString m_name;
    QString m_linkName;
    UObjectId m_id;
    ComponentDefinition m_component;
    CSmartHandle<CZSObjectBase> m_scriptObject;
    CSmartHandle<CZSObjectBase> m_parameterValues;
    // Where the object last stood in its parent's list; checked before it is trusted.
    mutable int m_positionHint = 0;
    int m_changeCount = 0;
    quint16 m_attributes = 0;
    bool m_expanded = true;
    // In the parent's child list, rather than only pointing at the parent.
    bool m_listed = false;
    bool m_selected = false;
    bool m_deleting = false;
    bool m_runningScript = false;
};

// An object whose children are all of one kind.
template <class T>
class CZanvoObjWithChildren : public CZanvoObj {
public:
    using CZanvoObj::CZanvoObj;

    ChildRange<T> Items() const { return ChildrenOf<T>(); }
    T* GetItemAt(int position) const { return static_cast<T*>(GetChildAt(position)); }
    T* GetCurrentItem() const { return static_cast<T*>(GetCurrentChild()); }

protected:
    bool AcceptsChild(const CZanvoObj& child) const override { return dynamic_cast<const T*>(&child) != nullptr; }
};

// Takes over an object as the kind that it is known to be.
template <class T>
std::unique_ptr<T> StaticCast(std::unique_ptr<CZanvoObj> object)
{
    return std::unique_ptr<T>(static_cast<T*>(object.release()));
}

} // namespace zanvo
