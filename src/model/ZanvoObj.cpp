/*
 * Gives the objects of a movie their common behaviour in a tree where each object knows its
 * parent. Searches climb the parent chain through FindAncestor, while most recursive services run
 * down the children and, where needed, the owned lists that are not children. A change of content
 * is handed up to the nearest movie clip or else to the movie, which discards its cached audio and
 * counts the change. Undo, cache and observers are all reached through the movie at the top, so an
 * object outside a movie does without them. Once MarkDeleting has run, an object no longer records
 * undo, redraws or notifies observers.
 */
#include "model/ZanvoObj.h"

#include "media/MediaCache.h"
#include "media/MediaStreamObj.h"
#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "model/symbol/SpriteObj.h"
#include "platform/names/ScriptText.h"
#include "platform/names/TargetPath.h"

namespace zanvo {

namespace {

// The search begins with the start object itself, and a null start gives null. The cast is
// unchecked, so the test must accept nothing that is not a T. It may be a member function or any
// callable, as std::invoke takes both.
template <class T, class Test>
T* FindAncestor(const CZanvoObj* start, Test test)
{
    for (auto* object = const_cast<CZanvoObj*>(start); object; object = object->GetParent()) {
        if (std::invoke(test, *object))
            return static_cast<T*>(object);
    }
    return nullptr;
}

// A scene or the symbol editor is open whatever its expanded state; another timeline must be
// expanded and either show its children or be exposed itself.
bool IsOpenTimeline(const CZanvoObj& object)
{
    if (!object.IsTimelineObj())
        return false;
    if (object.IsSceneObj() || object.IsSymbolEditor())
        return true;
    return object.IsExpanded() && (!object.AreChildrenConcealed() || object.IsExposedAsChild());
}

// Groups and button states add no level to a target path, so their children count as their parent's.
CZanvoObj* FindTargetBelow(const CZanvoObj& parent, const QString& name)
{
    // A linked instance is searched in the object at the end of its link chain, and an unlinked
    // one in its own children.
    const CZanvoObj* master = parent.ResolveLinkChain();
    for (CZanvoObj* child : (master ? master : &parent)->ChildrenOf()) {
        if (child->GetQuotedName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    // This second pass runs only when no direct child has the name, so a name at this level wins
    // over the same name inside a group. Timelines are left out because they form a path level of
    // their own, and linked objects are not entered.
    for (const CZanvoObj* child : (master ? master : &parent)->ChildrenOf()) {
        if (!child->IsSymbolObj() || child->IsTimelineObj() || child->IsTextObj() || child->HasLinkName())
            continue;
        if (CZanvoObj* found = FindTargetBelow(*child, name))
            return found;
    }
    return nullptr;
}

CZanvoObj* StepAlongTargetPath(CZanvoObj& from, const QString& step)
{
    const auto is = [&](QStringView word) { return step.compare(word, Qt::CaseInsensitive) == 0; };
    if (is(u"this"))
        return &from;
    // The root of a path is the scene that holds the object, not the movie object.
    if (is(u"_root"))
        return from.FindSceneAncestor();
    // The search starts at the parent, since a timeline would otherwise find itself. For an object
    // in a group inside a clip it passes the group and gives the clip.
    if (is(u"_parent"))
        return from.GetParent() ? from.GetParent()->FindTimelineAncestor() : nullptr;
    return FindTargetBelow(from, step);
}

} // namespace

CZanvoObj::CZanvoObj(CZanvoObj* parent) : m_parent(parent) {}

CZanvoObj::~CZanvoObj()
{
    // Weak pointers go first, so that nothing can reach the object through them while it is taken
    // apart. The children are destroyed with the members after this body, and without a parent
    // they cannot climb into a half-destroyed object.
    ExpireWeakPointers();
    m_selection.clear();
    for (CZanvoObj* child : ChildrenOf())
        child->m_parent = nullptr;
}

void CZanvoObj::ResetToDefaults(bool full)
{
    // The detached children are marked before the loop lets go of them, so that their destruction
    // records no undo and notifies nobody. The name and the id of this object survive the reset.
    for (const auto& child : DetachAllChildren())
        child->MarkDeleting();
    m_linkName.clear();
    m_component = {};
    m_expanded = true;
    m_parameterValues.reset();
    // A partial reset, such as the one ResetMovie makes, keeps the script object in place.
    if (full)
        m_scriptObject.reset();
}

bool CZanvoObj::IsEqual(const CZanvoObj& other) const
{
    if (this == &other)
        return true;
    // The exact classes must match, not just a common base. Ids, selection and expanded state are
    // not compared, so a copy with renewed ids can still be equal.
    if (typeid(*this) != typeid(other) || GetName() != other.GetName() || m_linkName != other.m_linkName ||
        GetLinkageIdentifier() != other.GetLinkageIdentifier() || m_component != other.m_component ||
        GetScriptText() != other.GetScriptText() || !HasEqualParameterValues(other))
        return false;
    const auto equal = [](const auto& a, const auto& b) { return a->IsEqual(*b); };
    // Children are compared pairwise in order, so the same children in another order make the
    // objects unequal.
    return std::ranges::equal(m_children, other.m_children, equal) &&
           std::ranges::equal(GetOwnedLists(), other.GetOwnedLists(), equal);
}

void CZanvoObj::RenewIds()
{
    ForEachObject([](CZanvoObj& object) { object.m_id.Renew(); });
}

void CZanvoObj::SetName(const QString& name)
{
    // An object that has a parent but is not yet in its child list takes the name as it is. Once
    // listed, it gets what the parent's MakeChildName grants, which may differ from the name asked
    // for.
    const bool listed = m_parent && m_parent->NamesChildren() && m_parent->GetChildPosition(this) != kNoPosition;
    const QString granted = listed ? m_parent->MakeChildName(*this, name) : name;
    if (granted == m_name)
        return;
    // The new name is in place before the parent hears of it; the old one is passed along because
    // it can no longer be read from the object.
    const QString oldName = std::exchange(m_name, granted);
    if (listed)
        m_parent->OnChildRenamed(*this, oldName);
    UpdateInTrees();
}

// A reserved word stays as it is, so that the export can tell the author that it cannot serve as a name.
QString CZanvoObj::GetIdentifierName() const
{
    return ReplaceNonIdentifierCharacters(GetName());
}

QString CZanvoObj::GetPathName() const
{
    // The movie adds nothing, so paths begin at the scene, as in "Scene_1/Ball". An object with an
    // empty display name adds no slash either.
    if (IsDocObj())
        return {};
    const QString above = m_parent ? m_parent->GetPathName() : QString();
    const QString own = GetDisplayName();
    return above.isEmpty() || own.isEmpty() ? above + own : above + u'/' + own;
}

QString CZanvoObj::GetTypeDisplayName(int depth) const
{
    // Each level is indented by four spaces. A closed object at depth 1 stands after four spaces,
    // and the dots that replace its children stand after eight.
    constexpr int kIndent = 4;
    QString text = QString(depth * kIndent, u' ') + GetDisplayName() + u'\n';
    if (!IsExpanded())
        return HasChildren() ? text + QString((depth + 1) * kIndent, u' ') + "...\n" : text;
    for (const CZanvoObj* child : ChildrenOf())
        text += child->GetTypeDisplayName(depth + 1);
    return text;
}

bool CZanvoObj::IsEmptyContainer() const
{
    return !HasChildren() && !HasParameters();
}

bool CZanvoObj::IsSelectableOnStage() const
{
    return IsStageObj() && !IsLocked() && !IsHiddenInEditor();
}

LibraryKind CZanvoObj::GetLibraryKind() const
{
    return IsSymbolObj() ? LibraryKind::Symbol : LibraryKind::None;
}

bool CZanvoObj::IsInContentList() const
{
    return m_parent && m_parent->IsContentList();
}

void CZanvoObj::SetParent(CZanvoObj* parent)
{
    // Null is always accepted and detaches the object. A parent that is refused leaves the old one
    // in place without any report, and the parent's child list is not touched here.
    if (!parent || CanHaveParent(parent))
        m_parent = parent;
}

bool CZanvoObj::CanHaveParent(const CZanvoObj* parent) const
{
    return parent != this;
}

CSymbolObj* CZanvoObj::AsSymbol() const
{
    return IsSymbolObj() ? static_cast<CSymbolObj*>(const_cast<CZanvoObj*>(this)) : nullptr;
}

CSymbolObj* CZanvoObj::GetParentSymbol() const
{
    return m_parent ? m_parent->AsSymbol() : nullptr;
}

CDocObj* CZanvoObj::GetDocObj() const
{
    // The climb ends at the object without a parent, so the chain must never form a loop. An
    // object whose topmost ancestor is not a movie gets null, which callers have to expect.
    auto* top = const_cast<CZanvoObj*>(this);
    while (top->m_parent)
        top = top->m_parent;
    return top->IsDocObj() ? static_cast<CDocObj*>(top) : nullptr;
}

bool CZanvoObj::IsSelfOrAncestorOf(const CZanvoObj* other) const
{
    // An object counts as its own ancestor here, and a null `other` gives false.
    return FindAncestor<CZanvoObj>(other, [this](const CZanvoObj& object) { return &object == this; });
}

CSymbolObj* CZanvoObj::FindSymbolAncestor() const
{
    return FindAncestor<CSymbolObj>(this, &CZanvoObj::IsSymbolObj);
}

CSceneObj* CZanvoObj::FindSceneAncestor() const
{
    return FindAncestor<CSceneObj>(this, &CZanvoObj::IsSceneObj);
}

CSceneObj* CZanvoObj::FindTimelineAncestor() const
{
    return FindAncestor<CSceneObj>(this, &CZanvoObj::IsTimelineObj);
}

CSpriteObj* CZanvoObj::FindSpriteAncestor() const
{
    return FindAncestor<CSpriteObj>(this, &CZanvoObj::IsSpriteObj);
}

CSymbolObj* CZanvoObj::FindButtonAncestor() const
{
    return FindAncestor<CSymbolObj>(this, &CZanvoObj::IsButtonObj);
}

CAudioObj* CZanvoObj::FindAudioAncestor() const
{
    // Only the nearest symbol is looked at: when that is not an audio object the result is null,
    // even if an audio object stands further up.
    CSymbolObj* placed = FindSymbolAncestor();
    return dynamic_cast<CAudioObj*>(placed);
}

CZanvoObj* CZanvoObj::FindEventAncestor() const
{
    return FindAncestor<CZanvoObj>(this, &CZanvoObj::IsEventObj);
}

CSceneObj* CZanvoObj::FindOpenTimelineAncestor() const
{
    return FindAncestor<CSceneObj>(this, IsOpenTimeline);
}

CSceneObj* CZanvoObj::FindOpenTimelineAncestorWithFrames() const
{
    return FindAncestor<CSceneObj>(this, [](const CZanvoObj& object) {
        if (!IsOpenTimeline(object))
            return false;
        // The symbol editor qualifies even with its timeline hidden. The cast holds because
        // IsOpenTimeline has already established that the object is a timeline.
        return object.IsSymbolEditor() || static_cast<const CSceneObj&>(object).IsTimelineShown();
    });
}

CZanvoObj* CZanvoObj::FindConcealingAncestor() const
{
    // Starting at the parent keeps an object that conceals its own children from counting as
    // concealed by itself.
    return FindAncestor<CZanvoObj>(m_parent, &CZanvoObj::AreChildrenConcealed);
}

CZanvoObj* CZanvoObj::FindByTargetPath(const QString& path) const
{
    auto* object = const_cast<CZanvoObj*>(this);
    const QStringList steps = ResolveTargetPath(path).split(u'.', Qt::SkipEmptyParts);
    for (qsizetype i = 0; object && i < steps.size(); ++i) {
        CZanvoObj* next = StepAlongTargetPath(*object, steps[i]);
        // The first step may name the object the search starts from, but a match below it comes
        // first. From a clip "ball", the path "ball.arm" stays at the clip when nothing below is
        // called "ball", and then looks for "arm". Any other failed step ends the walk with null.
        const bool isOwnName = i == 0 && steps[i].compare(GetQuotedName(), Qt::CaseInsensitive) == 0;
        object = !next && isOwnName ? object : next;
    }
    return object;
}

bool CZanvoObj::AllowsExpand() const
{
    return !HasLinkName() && (!AreChildrenConcealed() || HasExposedDescendant());
}

void CZanvoObj::SetExpanded(bool expanded)
{
    // A request to expand that AllowsExpand refuses becomes a request to collapse, so an object
    // that has since gained a link is closed by it.
    expanded = expanded && AllowsExpand();
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    // What cannot be seen must not stay the target of commands.
    if (!expanded && HasSelection() && !IsSceneObj() && !IsDocObj())
        SelectObjects({});
    OnExpandedChanged();
    NotifyObservers([this](DocumentObserver& observer) { observer.OnExpandedChanged(*this); });
}

void CZanvoObj::SetExpandedRecursive(bool expanded, bool recursive)
{
    if (recursive) {
        // Every descendant applies AllowsExpand for itself, so the walk also passes through
        // objects that must stay closed.
        for (CZanvoObj* child : ChildrenOf())
            child->SetExpandedRecursive(expanded, true);
    }
    SetExpanded(expanded);
}

PlacementKind CZanvoObj::GetDefinitionPlacement() const
{
    // The search includes the object itself, and the nearest symbol decides. The cast needs the
    // preload modes and PlacementKind to keep matching values.
    const CSymbolObj* symbol = FindSymbolAncestor();
    return symbol ? static_cast<PlacementKind>(symbol->GetPreloadMode()) : PlacementKind::AtFirstUse;
}

bool CZanvoObj::RecordUndo(const QString& description, UndoKind kind)
{
    const CDocObj* movie = GetDocObj();
    // The document is asked last, so no state is recorded unless all the other conditions hold.
    // False therefore also covers an object outside a movie and a movie without a document.
    return movie && movie->GetDocument() && !movie->IsSerializing() && !movie->IsUndoSuspended() && !m_deleting &&
           movie->GetDocument()->RecordUndoState(description, kind);
}

bool CZanvoObj::IsReachedFromItsParents() const
{
    // A parent pointer alone proves nothing, since it is set before the object is added: the scene
    // in AddFirstScene points to the movie before AppendChild lists it. Every link up to the top
    // must therefore be a listed child or an owned list.
    for (const CZanvoObj* object = this; object->m_parent; object = object->m_parent) {
        if (!object->m_listed && std::ranges::count(object->m_parent->GetOwnedLists(), object) == 0)
            return false;
    }
    return true;
}

void CZanvoObj::NotifyContentChanged()
{
    CZanvoObj* clip = FindSpriteAncestor();
    // The nearest clip takes the change, else the movie. Called on that owner, this method finds
    // itself as the owner and goes on to the cache below, which ends the recursion.
    CZanvoObj* owner = clip ? clip : GetDocObj();
    if (owner && owner != this) {
        // What is being built, an import say, is not in the movie yet: the movie has not changed, and what it keeps
        // of itself (its lowest player version among them, which a text's layout asks for) stays.
        if (clip || IsReachedFromItsParents())
            owner->NotifyContentChanged();
        return;
    }
    // Cached audio is dropped for this object alone, as what was encoded from the old content no
    // longer fits.
    if (CDocObj* movie = GetDocObj())
        movie->GetMediaCache().RemoveObjectEntries(MediaCacheKind::Audio, this);
    CountChange();
}

void CZanvoObj::NotifyChanged()
{
    // Unlike NotifyContentChanged, this does not climb: it discards the cached video of this very
    // object and leaves audio alone.
    if (CDocObj* movie = GetDocObj())
        movie->GetMediaCache().RemoveObjectEntries(MediaCacheKind::Video, this);
    CountChange();
}

void CZanvoObj::Invalidate()
{
    // An object that does not draw itself has its parent redrawn, as long as a symbol stands at or
    // above that parent.
    if (m_parent && !m_deleting && m_parent->FindSymbolAncestor())
        m_parent->Invalidate();
}

void CZanvoObj::UpdateAllViews()
{
    if (CDocObj* movie = GetDocObj()) {
        movie->InvalidateStageView();
        movie->UpdateDocumentViews();
    }
}

void CZanvoObj::NotifyObservers(const std::function<void(DocumentObserver&)>& notify) const
{
    // The deleting flag is tested before GetDocObj, so an object being torn down does not climb
    // its parents. A movie that is loading or being deleted stays silent too.
    const CDocObj* movie = m_deleting ? nullptr : GetDocObj();
    if (movie && movie->GetDocument() && !movie->IsLoading() && !movie->IsBeingDeleted())
        movie->GetDocument()->Notify(notify);
}

void CZanvoObj::UpdateInTrees()
{
    NotifyObservers([this](DocumentObserver& observer) { observer.OnObjectChanged(*this); });
}

void CZanvoObj::RebuildTreesShowing()
{
    NotifyObservers([this](DocumentObserver& observer) { observer.OnChildrenChanged(*this); });
}

void CZanvoObj::RefreshTreesForConcealed()
{
    RebuildTreesShowing();
    UpdateInTrees();
}

void CZanvoObj::OnDocumentLoaded()
{
    for (CZanvoObj* child : ChildrenOf())
        child->OnDocumentLoaded();
}

void CZanvoObj::OnBeforeSaveRecursive()
{
    for (CZanvoObj* child : ChildrenOf())
        child->OnBeforeSaveRecursive();
}

void CZanvoObj::OnPasted(bool forPlayer5OrLater)
{
    for (CZanvoObj* child : ChildrenOf())
        child->OnPasted(forPlayer5OrLater);
}

void CZanvoObj::RefreshGraphicShapes(bool recursive)
{
    for (CZanvoObj* child : ChildrenOf()) {
        // Without `recursive` only the shapes directly below are asked, and those inside other
        // children are passed over.
        if (recursive || child->IsGraphicObj())
            child->RefreshGraphicShapes(recursive);
    }
}

void CZanvoObj::RelayoutTexts(bool recursive)
{
    for (CZanvoObj* child : ChildrenOf()) {
        if (recursive || child->IsTextObj())
            child->RelayoutTexts(recursive);
    }
}

void CZanvoObj::RelinkSoundtracks(CContentObj* media)
{
    for (CZanvoObj* child : ChildrenOf())
        child->RelinkSoundtracks(media);
}

void CZanvoObj::RegisterTimelines(MediaCache& cache)
{
    cache.RebindObject(*this);
    // The owned lists are not among the children, so without this loop what the library holds
    // would not be bound to the cache.
    for (CZanvoObj* list : GetOwnedLists())
        list->RegisterTimelines(cache);
    for (CZanvoObj* child : ChildrenOf())
        child->RegisterTimelines(cache);
}

// The movie keeps the encoded frames of its own sound stream.
void CZanvoObj::UnregisterTimelines(MediaCache& cache)
{
    // Only the movie marks entries here; every other object just passes the call down.
    if (IsDocObj())
        cache.MarkEntries(&GetId(), UObjectId(true), 1);
    for (CZanvoObj* list : GetOwnedLists())
        list->UnregisterTimelines(cache);
    for (CZanvoObj* child : ChildrenOf())
        child->UnregisterTimelines(cache);
}

int CZanvoObj::CountStreamingMedia() const
{
    // The object itself adds nothing, so the sum depends on what descendants report, and owned
    // lists such as the library are not counted.
    int count = 0;
    for (const CZanvoObj* child : ChildrenOf())
        count += child->CountStreamingMedia();
    return count;
}

void CZanvoObj::MarkDeleting()
{
    ForEachObject([](CZanvoObj& object) { object.m_deleting = true; });
}

} // namespace zanvo
