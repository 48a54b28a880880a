/*
 * Implements the common behaviour of placed objects: resetting, copying and comparing their
 * settings, naming them, and answering for their place in the tree. Several answers are not the
 * object's own: hiding, locking and outlining depend on the parents up to the nearest open one,
 * and the timeline questions go to the library symbol when the object is an instance. The
 * children, the effect list and the event list each have a selection, and the selection callbacks
 * keep these exclusive. The export walks at the end skip whatever the current stage picture keeps
 * as it was.
 */
#include "model/symbol/SymbolObj.h"

#include "model/DocObj.h"
#include "model/output/KeptStill.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/TransformGroup.h"
#include "platform/Options.h"
#include "platform/StringTable.h"
#include "platform/names/ScriptText.h"

#include <algorithm>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_GROUP_TYPE_NAME, 7244, "Group");
ZANVO_TEXT(IDS_INSTANCE_OF_SYMBOL, 7612, "Instance of %s");

constexpr int kGroupIcon = 584;
constexpr int kButtonStateIcon = 531;
constexpr int kGroupMenu = 9059;
constexpr int kObjectMenu = 9076;

// An empty text is blank too. Other characters count as script, even a comment or a no-break
// space.
bool IsBlankScript(const QString& text)
{
    return std::ranges::all_of(text, [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
}

bool HasBehaviour(const CSymbolObj& object)
{
    return object.HasEffectsOrEvents() || !IsBlankScript(object.GetScriptText());
}

} // namespace

CSymbolObj::CSymbolObj(CZanvoObj* parent) : CZanvoObj(parent)
{
    // The base class already has the parent here, and ResetSymbol needs it to take over the
    // outline settings.
    ResetSymbol();
}

CSymbolObj::CSymbolObj(const CSymbolObj& source, CZanvoObj* parent) : CSymbolObj(parent)
{
    // Virtual calls made from here reach this class and not a subclass, so a derived kind has to
    // copy its own settings in its own constructor.
    CopyFrom(source, true);
}

CSymbolObj::~CSymbolObj()
{
    // The order matters: weak pointers expire and the transform group lets go while the object is
    // still whole. The two lists are members, destroyed only after this body, so they have to be
    // marked as being deleted before it ends.
    ExpireWeakPointers();
    if (CTransformGroup::BelongsTo(this))
        CTransformGroup::Instance().Clear(false);
    m_output.mediaPlayer.reset();
    for (CEventObj* event : m_events.Items())
        event->ResetScriptPositions();
    m_effects.MarkDeleting();
    m_events.MarkDeleting();
}

void CSymbolObj::Init(bool full)
{
    ResetToDefaults(full);
    // The text goes through its setter while m_script still holds the old state; ResetSymbol then
    // replaces that state outright.
    SetScriptText({});
    ResetSymbol();
}

// The assignments here leave the effects, the events, the passwords and the definition source
// alone. Replacing m_output also destroys a media player that it holds.
void CSymbolObj::ResetSymbol()
{
    ResetEditorAttributes();
    m_script = {};
    m_output = {};
    m_placeInfo.Reset();
    m_base = {};
    m_boundsCache.Invalidate();
    InvalidateFrameMatrix();

    m_refPointType = m_reshapeRefPointType = kRefCustom;
    m_customRefPoint = m_customReshapePoint = {};
    m_buttonState = ButtonState::None;
    m_preloadMode = kPreloadInherited;
    m_targetable = m_mask = m_usesPhysics = m_makeHotspot = m_trackAsMenu = m_transformLock = false;
    m_rearrangingEffects = false;

    const CSymbolObj* parent = GetParentSymbol();
    // The colour is the one the parent shows, which may come from further up, while the outline
    // flag is the parent's own.
    m_outlineColor = parent ? parent->GetOutlineColor() : GetOptionHighlightColor();
    StoreAttributeFlag(ObjAttribute::OutlineOnly, parent && parent->GetOutlineOnlyOwn());
}

void CSymbolObj::CopyFrom(const CSymbolObj& source, bool withScript)
{
    // Without this, resetting m_placeInfo below would wipe the source before it is read.
    if (&source == this)
        return;
    CopyBaseFrom(source);
    m_mask = source.m_mask;
    m_trackAsMenu = source.m_trackAsMenu;
    m_makeHotspot = source.m_makeHotspot;
    // Stored directly, because SetTargetable would also rename the copy and share its reference
    // point with instances.
    m_targetable = source.IsTargetable();
    SetUsesPhysics(source.UsesPhysics());
    SetButtonState(source.GetButtonState());
    m_refPointType = source.m_refPointType;
    m_reshapeRefPointType = source.m_reshapeRefPointType;
    SetCustomRefPointRaw(source.m_customRefPoint);
    m_customReshapePoint = source.m_customReshapePoint;
    m_preloadMode = source.m_preloadMode;
    InvalidateBounds();
    InvalidateFrameMatrix();
    // The source's own flags are read here and below, not the answers in force. A source hidden
    // only by its parent thus gives a copy that is not hidden by itself.
    SetHideInEditor(source.GetHideInEditorOwn());
    SetLock(source.GetLockOwn());
    m_transformLock = source.m_transformLock;
    SetMatrix(source.GetMatrix());
    SetColorTransform(source.GetColorTransform());

    m_placeInfo.Reset();
    m_output.eventsSpriteId = source.m_output.eventsSpriteId;
    m_output.characterId = source.m_output.characterId;
    m_placeInfo.Assign(source.m_placeInfo);
    StoreAttributeFlag(ObjAttribute::ExposeAsChild, source.GetAttributeFlag(ObjAttribute::ExposeAsChild));
    for (int index = static_cast<int>(ObjAttribute::ConcealScript); index < kObjAttributeCount; ++index) {
        const auto attribute = static_cast<ObjAttribute>(index);
        StoreAttributeFlag(attribute, source.GetAttributeFlag(attribute));
    }
    m_protections = source.m_protections;
    SetLinkage(source.GetLinkage());

    if (!withScript)
        return;
    SetScriptText(source.GetScriptText());
    // These follow the text so that they replace whatever setting it has done to the script state.
    m_script.parsed = true;
    m_script.position = source.m_script.position;
    m_script.keptPosition = source.m_script.keptPosition;
}

// Compares settings, not children, beyond what the base class compares. How an object is outlined
// or exposed in the editor makes no difference, nor does its reshape point.
bool CSymbolObj::IsEqual(const CZanvoObj& other) const
{
    if (this == &other)
        return true;
    const CSymbolObj* symbol = other.AsSymbol();
    if (!symbol || !CZanvoObj::IsEqual(other))
        return false;
    for (int index = 0; index < kObjAttributeCount; ++index) {
        const auto attribute = static_cast<ObjAttribute>(index);
        const bool isEditorOnly = attribute == ObjAttribute::OutlineOnly || attribute == ObjAttribute::ExposeAsChild;
        if (!isEditorOnly && GetAttributeFlag(attribute) != symbol->GetAttributeFlag(attribute))
            return false;
    }
    const auto settings = [](const CSymbolObj& object) {
        return std::make_tuple(object.GetMatrix(), object.GetColorTransform(), object.m_transformLock, object.m_mask,
                               object.m_trackAsMenu, object.m_makeHotspot, object.m_usesPhysics, object.m_buttonState,
                               object.m_preloadMode, object.m_refPointType);
    };
    // The unlocked answers are compared as they stand now: the kept ones only say when they were last asked.
    const auto unlocked = [](const CSymbolObj& object) {
        std::array<bool, kProtectedAttributeCount> answers{};
        // Index 0 stands for ConcealScript and index 6 for the sixth attribute after it, the same
        // seven that m_protections covers.
        for (int index = 0; index < kProtectedAttributeCount; ++index)
            answers[index] = object.IsUnlocked(static_cast<ObjAttribute>(int(ObjAttribute::ConcealScript) + index));
        return answers;
    };
    return settings(*this) == settings(*symbol) && IsTargetable() == symbol->IsTargetable() &&
           std::ranges::equal(m_protections, symbol->m_protections, {}, &Protection::password, &Protection::password) &&
           unlocked(*this) == unlocked(*symbol) &&
           (m_refPointType != kRefCustom || m_customRefPoint == symbol->m_customRefPoint);
}

std::unique_ptr<CSymbolObj> CSymbolObj::Duplicate() const
{
    return GetDocObj() ? StaticCast<CSymbolObj>(CloneObject()) : nullptr;
}

CSymbolObj* CSymbolObj::DuplicateNamed(const QString& name) const
{
    std::unique_ptr<CSymbolObj> copy = Duplicate();
    // This also covers an object outside a movie, so GetDocObj can be used below without a check.
    if (!copy)
        return nullptr;
    copy->SetName(name);
    return GetDocObj()->AddSymbolToLibrary(std::move(copy));
}

bool CSymbolObj::IsGroupObj() const
{
    // Compares the exact class, so every subclass answers false. While a subclass is being
    // constructed or destroyed, its CSymbolObj part still answers true.
    return typeid(*this) == typeid(CSymbolObj);
}

bool CSymbolObj::IsEmptyContainer() const
{
    // A container with effects, events or a script is not empty even without children, since
    // dropping it would lose them.
    return CZanvoObj::IsEmptyContainer() && !HasBehaviour(*this);
}

bool CSymbolObj::HasSingleChild() const
{
    return CZanvoObj::HasSingleChild() && !HasBehaviour(*this);
}

void CSymbolObj::SetName(const QString& name)
{
    const QString wanted = IsInSingleSymbolEditor() || IsInContentList() ? MakeScriptIdentifier(name) : name;
    // Compared after the conversion, so a name that yields the present identifier changes nothing.
    if (wanted == GetName())
        return;
    // Read before the base class stores the new name. Only a renaming shares the reference point;
    // the first name given to an object does not.
    const bool wasNamed = HasName();
    CZanvoObj::SetName(wanted);
    if (wasNamed && GetShownLinkageClassName().isEmpty())
        ShareRefPointWithInstances(false);
}

QString CSymbolObj::GetDisplayName() const
{
    // The fallbacks run from the name to "Instance of" with the linkage class, and from there to
    // the type name, such as "Group" or "Button State".
    return HasName() ? GetName() : GetLinkageDisplayName();
}

QString CSymbolObj::GetTypeName() const
{
    return IsButtonState() ? QString(IDS_BUTTON_TYPE_NAME) + QStringLiteral(" State") : QString(IDS_GROUP_TYPE_NAME);
}

QString CSymbolObj::GetShownLinkageClassName() const
{
    return HasLinkName() ? GetLinkName() : GetLinkageClassName();
}

QString CSymbolObj::GetLinkageDisplayName() const
{
    const QString className = GetShownLinkageClassName();
    return className.isEmpty() ? GetTypeName() : IDS_INSTANCE_OF_SYMBOL(className);
}

int CSymbolObj::GetTreeIconId() const
{
    if (IsButtonState())
        return kButtonStateIcon;
    return IsGroupObj() ? kGroupIcon : 0;
}

int CSymbolObj::GetContextMenuId() const
{
    return IsGroupObj() ? kGroupMenu : kObjectMenu;
}

bool CSymbolObj::HasNoVisualContent() const
{
    return std::ranges::none_of(Symbols(), &CSymbolObj::IsVisual);
}

bool CSymbolObj::HasVisualContent() const
{
    // Looks one level down only: a group that holds nothing but an empty group still counts,
    // because a group is visual by default. A leaf is judged by itself.
    return IsVisual() && (!HasChildren() || !HasNoVisualContent());
}

bool CSymbolObj::HasContent() const
{
    // Goes down the whole tree until a kind that overrides this answers true; an empty group has
    // no content.
    return std::ranges::any_of(Symbols(), &CSymbolObj::HasContent);
}

int CSymbolObj::CountChildrenWithContent() const
{
    return static_cast<int>(std::ranges::count_if(Symbols(), &CSymbolObj::HasContent));
}

bool CSymbolObj::IsHiddenInEditor() const
{
    const CSymbolObj* parent = GetParentSymbol();
    const auto* button = IsButtonState() ? dynamic_cast<const CButtonObj*>(parent) : nullptr;
    // This comes before the test for being open, so a state that the button does not show stays
    // hidden even while expanded.
    if (button && !button->IsStateShown(*this))
        return true;
    // An open object is shown whatever its own flag or its parents say, which also ends the climb
    // for everything inside it.
    return !IsExpanded() && (GetHideInEditorOwn() || (parent && parent->IsHiddenInEditor()));
}

bool CSymbolObj::IsLocked() const
{
    const CSymbolObj* parent = GetParentSymbol();
    return !IsExpanded() && (CZanvoObj::IsLocked() || (parent && parent->IsLocked()));
}

bool CSymbolObj::IsOutlineOnly() const
{
    const CSymbolObj* parent = GetParentSymbol();
    // For a shape in a closed group on an open scene, the group's flag decides. Once the group is
    // open, the shape's own does.
    return parent && !parent->IsExpanded() ? parent->IsOutlineOnly() : GetOutlineOnlyOwn();
}

ColorRef CSymbolObj::GetOutlineColor() const
{
    const CSymbolObj* parent = GetParentSymbol();
    return parent && !parent->IsExpanded() ? parent->GetOutlineColor() : m_outlineColor;
}

void CSymbolObj::OnAttributeChanged(ObjAttribute attribute)
{
    if (attribute == ObjAttribute::OutlineOnly)
        ShareOutlineOnly();
}

// A library symbol and its instances show one drawing, so they are outlined together.
void CSymbolObj::ShareOutlineOnly()
{
    CDocObj* movie = GetDocObj();
    if (!movie)
        return;
    movie->UpdateDocumentViews(ViewHint::OutlineChanged);
    // An instance hands its value to the library symbol and stops; passing it on to the instances
    // is the part of the symbol below.
    if (CSymbolObj* master = GetMasterSymbol()) {
        master->SetOutlineOnly(GetOutlineOnlyOwn());
        return;
    }
    CSymbolObj* symbol = IsInSingleSymbolEditor() ? movie->FindLibrarySymbol(GetName()) : this;
    if (!symbol || !symbol->IsInContentList())
        return;
    symbol->SetOutlineOnly(GetOutlineOnlyOwn());
    for (CSymbolObj* instance : movie->FindInstancesOf(*symbol))
        instance->SetOutlineOnly(GetOutlineOnlyOwn());
}

void CSymbolObj::SetTargetable(bool targetable)
{
    if (IsTargetable() == targetable)
        return;
    // Set before the renaming below, so whatever that triggers already sees a targetable object.
    m_targetable = targetable;
    if (HasFrames())
        NotifyContentChanged();
    if (!targetable)
        return;
    SetName(GetIdentifierName());
    ShareRefPointWithInstances(true);
}

int CSymbolObj::GetPreloadMode() const
{
    if (m_preloadMode != kPreloadInherited)
        return m_preloadMode;
    // The scene's stored mode is read, not its answer in force, so a scene that inherits leads on
    // to the movie's setting.
    if (const CSymbolObj* scene = FindSceneAncestor(); scene && scene->m_preloadMode != kPreloadInherited)
        return scene->m_preloadMode;
    const CDocObj* movie = GetDocObj();
    return movie ? movie->GetSwfSettings().preloadMode : kPreloadDisabled;
}

std::vector<CZanvoObj*> CSymbolObj::GetOwnedLists() const
{
    // The tree interface hands out mutable pointers from const methods, here and in
    // GetFirstChildObj, so the const has to be cast away.
    return {const_cast<CEffectList*>(&m_effects), const_cast<CEventList*>(&m_events)};
}

CZanvoObj* CSymbolObj::GetFirstChildObj() const
{
    // The effect list stands before the children: with children A and B, a walk gives effects, A,
    // B. The two sibling methods keep to this order and must change with it. The event list is not
    // part of the walk.
    return const_cast<CEffectList*>(&m_effects);
}

CZanvoObj* CSymbolObj::GetLastChildObj() const
{
    return HasChildren() ? GetLastChild() : GetFirstChildObj();
}

CZanvoObj* CSymbolObj::GetNextSibling(const CZanvoObj* child) const
{
    return child == &m_effects ? GetFirstChild() : CZanvoObj::GetNextSibling(child);
}

CZanvoObj* CSymbolObj::GetPrevSibling(const CZanvoObj* child) const
{
    // Without children GetFirstChild is null, and a null argument would otherwise match it and
    // yield the effect list.
    return child && child == GetFirstChild() ? GetFirstChildObj() : CZanvoObj::GetPrevSibling(child);
}

void CSymbolObj::OnSelectionCleared()
{
    ClearListSelections();
}

void CSymbolObj::OnChildSelected(const CZanvoObj* item)
{
    // Selecting in one list clears the other; selecting a child, which is neither list, clears
    // both.
    if (item != &m_effects)
        m_effects.DeselectAll();
    if (item != &m_events)
        m_events.DeselectAll();
}

void CSymbolObj::OnSelectionChanging()
{
    m_effects.OnSelectionChanging();
    m_events.OnSelectionChanging();
}

void CSymbolObj::OnChildDeselected(const CZanvoObj* item)
{
    if (item == &m_effects)
        m_effects.DeselectAll();
    else if (item == &m_events)
        m_events.DeselectAll();
}

void CSymbolObj::SyncSelectionState()
{
    CZanvoObj::SyncSelectionState();
    // If both the children and a list have something selected, the children win.
    if (HasSelection())
        ClearListSelections();
    m_effects.SyncSelectionState();
    m_events.SyncSelectionState();
}

void CSymbolObj::ClearListSelections()
{
    m_effects.DeselectAll();
    m_events.DeselectAll();
}

void CSymbolObj::ResetListPositions()
{
    m_effects.SelectObjects({});
    m_events.SelectObjects({});
}

void CSymbolObj::AddChildAtToSelection(int position, bool asCurrent)
{
    // Opening comes before the selecting; kNoPosition names no child and leaves the object closed.
    if (position != kNoPosition && (IsGroupObj() || IsTimelineObj()) && !IsExpanded())
        SetExpandedRecursive(true, false);
    CZanvoObj::AddChildAtToSelection(position, asCurrent);
}

void CSymbolObj::OnSelectionChanged()
{
    if (CTransformGroup::BelongsTo(this))
        CTransformGroup::Instance().Clear(true);
}

bool CSymbolObj::AnySelected(bool (CSymbolObj::*test)() const) const
{
    return std::ranges::any_of(GetSelection(), [test](const CZanvoObj* child) { return (child->AsSymbol()->*test)(); });
}

CSpriteObj* CSymbolObj::GetOpenSpriteTimeline() const
{
    // Starts from the parent, so a movie clip does not find itself.
    CSceneObj* timeline = GetParent() ? GetParent()->FindTimelineAncestor() : nullptr;
    const bool inPlace = timeline && timeline->IsSpriteObj() && timeline->IsExpanded() && !timeline->IsTimelineShown();
    return inPlace ? static_cast<CSpriteObj*>(timeline) : nullptr;
}

CZanvoObj* CSymbolObj::GetTopLevelObject()
{
    CZanvoObj* object = this;
    // For a shape in a group on a scene this stops at the group. Outside any scene it ends at the
    // root of the tree.
    while (object->GetParent() && !object->GetParent()->IsSceneObj())
        object = object->GetParent();
    return object;
}

void CSymbolObj::Invalidate()
{
    if (!IsBeingDeleted())
        InvalidateView(*this, false);
}

void CSymbolObj::InvalidateDeep()
{
    if (!IsBeingDeleted())
        InvalidateView(*this, true);
}

void CSymbolObj::InvalidateView(const CZanvoObj& object, bool deep) const
{
    if (CDocObj* movie = GetDocObj())
        movie->InvalidateView(object, deep);
}

void CSymbolObj::InvalidateUnlessSuppressed()
{
    if (const CDocObj* movie = GetDocObj(); movie && !movie->GetActivity().redrawSuppressed)
        Invalidate();
}

void CSymbolObj::OnDocumentLoaded()
{
    CZanvoObj::OnDocumentLoaded();
    m_effects.OnDocumentLoaded();
    FlushScriptEdits();
    // Preparing goes on to the children by itself.
    if (!GetParentSymbol())
        PrepareExport(nullptr);
}

void CSymbolObj::OnBeforeSaveRecursive()
{
    CZanvoObj::OnBeforeSaveRecursive();
    // What is saved is the kept position, not the one that the editor last moved to.
    m_script.position = m_script.keptPosition;
}

CZanvoObj* CSymbolObj::SetLinkName(const QString& name)
{
    // Linking to the symbol that the linkage names keeps the reshape point where it is, in whatever stands in for
    // the object afterwards.
    if (name != GetLinkageClassName())
        return CZanvoObj::SetLinkName(name);
    // Read now, because the base class may replace this object and destroy it. After that call
    // only local variables are used.
    const CDoublePoint reshapePoint = GetReshapeRefPoint();
    const WeakPtr<CSymbolObj> self(this);
    CZanvoObj* result = CZanvoObj::SetLinkName(name);
    // If this object is gone, the weak pointer is null and anything returned counts as a
    // replacement.
    if (CSymbolObj* replacement = result ? result->AsSymbol() : nullptr; replacement && replacement != self.Get()) {
        // The custom point is stored relative to the centre of the bounds: a point at (50, 20)
        // with the centre at (40, 20) gives (10, 0).
        replacement->SetCustomReshapeRefPoint(reshapePoint - replacement->GetBounds().GetCenter());
        replacement->SetReshapeRefPointType(kRefCustom);
    }
    return result;
}

CSymbolObj* CSymbolObj::GetMasterSymbol() const
{
    // Only movie clips are taken for instances here; GetDefinitionSource follows the link of any
    // kind.
    const CZanvoObj* master = IsSpriteObj() ? ResolveLinkChain() : nullptr;
    return master ? master->AsSymbol() : nullptr;
}

const CSymbolObj& CSymbolObj::GetDefinitionSource() const
{
    if (const CSymbolObj* source = m_definitionSource.Get())
        return *source;
    const CZanvoObj* linked = HasLinkName() ? ResolveLinkChain() : nullptr;
    const CSymbolObj* symbol = linked ? linked->AsSymbol() : nullptr;
    return symbol ? *symbol : *this;
}

bool CSymbolObj::HasNonTrivialTransform() const
{
    // Compares the matrix with a pure move by its own translation, so a moved object passes as
    // trivial, while scale, rotation or a colour change does not.
    return m_base.matrix != CMatrix3::Translation(m_base.matrix.GetTranslation()) || !m_base.color.IsIdentity();
}

bool CSymbolObj::IsLibraryInstanceValid() const
{
    const CSymbolObj* master = GetMasterSymbol();
    return !master || master->IsLibraryInstanceValid();
}

bool CSymbolObj::CanOpenTimeline() const
{
    if (const CSymbolObj* master = GetMasterSymbol())
        return master->CanOpenTimeline();
    // An object that is already open qualifies only if it has frames and its timeline is showing.
    return AllowsExpand() && (!IsExpanded() || (HasFrames() && IsTimelineShown()));
}

bool CSymbolObj::IsOpenForEdit() const
{
    if (const CSymbolObj* master = GetMasterSymbol())
        return master->IsOpenForEdit();
    return IsExpanded();
}

bool CSymbolObj::CanShowFramesInline() const
{
    if (const CSymbolObj* master = GetMasterSymbol())
        return master->CanShowFramesInline();
    return AllowsExpand() && HasFrames() && !IsTimelineShown();
}

void CSymbolObj::Expand()
{
    // Repainted before and after, since opening changes how the object is drawn and perhaps the
    // area it covers.
    InvalidateUnlessSuppressed();
    SetExpandedRecursive(true, false);
    InvalidateUnlessSuppressed();
}

bool CSymbolObj::IsKeptInPicture() const
{
    // Zero means not kept, and it has to be ruled out first so that it cannot match a current
    // picture of 0.
    return m_kept.keptIn != 0 && m_kept.keptIn == KeptStill::CurrentPicture();
}

void CSymbolObj::PrepareChildren()
{
    if (IsKeptInPicture())
        return;
    for (CSymbolObj* child : Symbols())
        child->PrepareChildren();
}

void CSymbolObj::ResetExportState()
{
    // Returns before the children, so everything below a kept object retains its export state as
    // well.
    if (IsKeptInPicture())
        return;
    m_output.exportCounter = 0;
    m_placeInfo.sharedDefinitionId = 0;
    for (CSymbolObj* child : Symbols())
        child->ResetExportState();
}

CSymbolObj* GetTimelineOwner(const CZanvoObj& root)
{
    CSymbolObj* object = root.FindDeepestCurrentSymbol(true);
    // Inside a concealed object nothing new may be put, so the search starts from the parent of
    // the one that conceals.
    if (const CZanvoObj* concealing = object ? object->FindConcealingAncestor() : nullptr)
        object = concealing->GetParentSymbol();
    for (; object; object = object->GetParentSymbol()) {
        // A scene qualifies even when closed, any other container only when open. A button is
        // passed over, but one of its states can be the answer.
        if (!object->AreChildrenReadOnly() && object->IsContainer() && (object->IsSceneObj() || object->IsExpanded()) &&
            !object->IsButtonObj() && !object->IsSingleSymbolEditor())
            return object;
    }
    return nullptr;
}

} // namespace zanvo
