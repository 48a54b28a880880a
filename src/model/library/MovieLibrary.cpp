/*
 * Finds and adds library items, traces the links between library symbols and the instances that
 * show them, and keeps symbols from showing themselves. Links are resolved afresh for each
 * question, so no graph has to be kept up to date. WouldHoldItself is the test before something is
 * placed, WouldShowItselfUnder the test before a name is given, and BreakSymbolCycles cuts links
 * that already form a cycle.
 */
#include "model/DocObj.h"

#include "model/library/ContentObj.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SymbolEditor.h"

#include <QHash>
#include <QSet>

namespace zanvo {

namespace {

// Visits each symbol object before the objects inside it. What lies below a text object, or below
// a child that is not a symbol object, is not reached.
void ForEachPlacedObject(CZanvoObj& parent, const std::function<void(CSymbolObj&)>& visit)
{
    for (CZanvoObj* child : parent.ChildrenOf()) {
        if (!child->IsSymbolObj())
            continue;
        visit(static_cast<CSymbolObj&>(*child));
        if (!child->IsTextObj())
            ForEachPlacedObject(*child, visit);
    }
}

// The library symbol whose content is walked for `symbol`: the working copy while it is open in the symbol editor,
// since that is what goes back into the library.
const CZanvoObj& ContentOf(const CDocObj& movie, const CZanvoObj& symbol)
{
    const CSymbolObj* copy = movie.GetEditedCopyOf(symbol);
    return copy ? *copy : symbol;
}

// The objects of the symbol, the symbol among them, that link to a library symbol.
std::vector<CZanvoObj*> CollectLinks(const CDocObj& movie, const CZanvoObj& symbol)
{
    std::vector<CZanvoObj*> links;
    // The cast is needed because BreakSymbolCycles changes the links found here, while ShowsSymbol
    // only reads them.
    const_cast<CZanvoObj&>(ContentOf(movie, symbol)).ForEachObject([&links](CZanvoObj& object) {
        if (object.GetLinkTarget())
            links.push_back(&object);
    });
    return links;
}

// Whether `symbol` shows `holder`, itself or through instances of other symbols. Each symbol is looked into once,
// so that shared symbols cost nothing more and a cycle already there ends the walk.
bool ShowsSymbol(const CDocObj& movie, const CZanvoObj& symbol, const CZanvoObj& holder)
{
    QSet<const CZanvoObj*> seen{&symbol};
    std::vector<const CZanvoObj*> pending{&symbol};
    while (!pending.empty()) {
        const CZanvoObj* next = pending.back();
        pending.pop_back();
        // Tested as symbols are taken out, so the first one counts too: a symbol shows itself,
        // which rules out placing an instance of a symbol directly in that symbol.
        if (next == &holder)
            return true;
        for (const CZanvoObj* link : CollectLinks(movie, *next)) {
            // Never null, because CollectLinks keeps only objects that have a target.
            const CZanvoObj* target = link->GetLinkTarget();
            if (!seen.contains(target)) {
                seen.insert(target);
                pending.push_back(target);
            }
        }
    }
    return false;
}

} // namespace

CZanvoObj* CDocObj::FindLibraryItem(const QString& name, LibraryKind kind) const
{
    return m_library.FindItem(name, kind);
}

CSymbolObj* CDocObj::FindLibrarySymbol(const QString& name) const
{
    // The kind given to the search is what makes the cast valid; media of the same name are passed
    // over.
    return static_cast<CSymbolObj*>(m_library.FindItem(name, LibraryKind::Symbol));
}

CContentObj* CDocObj::FindLibraryMedia(const QString& name) const
{
    return static_cast<CContentObj*>(m_library.FindItem(name, LibraryKind::Media));
}

// Takes ownership of the object and answers the item that stands for it in the library. When a
// namesake of the same kind is equal, that item is answered and the passed object is destroyed, so
// callers must go on with the returned pointer and not with their own. Null, or an object of no
// library kind, gives null.
CZanvoObj* CDocObj::AddToLibrary(std::unique_ptr<CZanvoObj> object)
{
    if (!object || object->GetLibraryKind() == LibraryKind::None)
        return nullptr;
    CZanvoObj* namesake = m_library.FindItem(object->GetName(), object->GetLibraryKind());
    if (namesake && namesake->IsEqual(*object))
        return namesake;
    CZanvoObj* added = m_library.AppendChild(std::move(object));
    m_library.SelectChildObject(added);
    return added;
}

CSymbolObj* CDocObj::AddSymbolToLibrary(std::unique_ptr<CSymbolObj> symbol)
{
    return static_cast<CSymbolObj*>(AddToLibrary(std::move(symbol)));
}

// Looks through the movie's own children and its owned lists. The whole link chain is resolved, so
// an instance that reaches the symbol by way of another link counts as well.
std::vector<CSymbolObj*> CDocObj::FindInstancesOf(const CSymbolObj& symbol)
{
    std::vector<CSymbolObj*> instances;
    const auto collect = [&](CSymbolObj& object) {
        if (object.HasLinkName() && object.ResolveLinkChain() == &symbol)
            instances.push_back(&object);
    };
    ForEachPlacedObject(*this, collect);
    for (CZanvoObj* list : GetOwnedLists())
        ForEachPlacedObject(*list, collect);
    return instances;
}

void CDocObj::PropagateRefPoint(CSymbolObj& symbol, int code, CDoublePoint customPoint, bool instancesFirst)
{
    // A movie that is being read already has the points it was stored with.
    if (m_loading)
        return;
    const auto give = [](CSymbolObj& object, int newCode, const CDoublePoint& point) {
        object.SetRefPointType(newCode, false);
        if (newCode == kRefCustom)
            object.SetCustomRefPoint(point, false);
    };
    for (CSymbolObj* instance : FindInstancesOf(symbol)) {
        // The symbol takes on the point that this instance still has before the instance gets the
        // new one. With instances at codes 2 and 5 and a new code 1, the symbol passes through 2
        // and 5.
        if (instancesFirst)
            give(symbol, instance->GetRefPointType(), instance->GetCustomRefPoint());
        give(*instance, code, customPoint);
    }
    // Comes last, so that the symbol ends with the new point whatever the loop has given it.
    give(symbol, code, customPoint);
}

// Climbs from the place towards the movie. Inside the library it answers the item directly below
// the library. Inside the symbol editor it answers the library symbol being edited, found by id
// because the working copy is a different object. Null when the place is in neither, or when the
// edited symbol is no longer in the library.
CZanvoObj* CDocObj::GetHoldingSymbol(const CZanvoObj& place) const
{
    for (const CZanvoObj* object = &place; object && object != this; object = object->GetParent()) {
        if (object->GetParent() == &m_library)
            return const_cast<CZanvoObj*>(object);
        if (m_symbolEditor && object == m_symbolEditor.get()) {
            const auto& items = m_library.GetChildren();
            const auto edited = std::ranges::find(items, m_editedSymbolId, &CZanvoObj::GetId);
            return edited != items.end() ? edited->get() : nullptr;
        }
    }
    return nullptr;
}

// Asks from the symbol to be placed towards the holder: if A already shows B, then A placed in B
// would close a cycle. A name without a symbol, or a place outside library symbols, gives false.
bool CDocObj::WouldHoldItself(const CZanvoObj& place, const QString& symbolName) const
{
    const CSymbolObj* symbol = FindLibrarySymbol(symbolName);
    const CZanvoObj* holder = symbol ? GetHoldingSymbol(place) : nullptr;
    return holder && ShowsSymbol(*this, *symbol, *holder);
}

bool CDocObj::WouldHoldItself(const CZanvoObj& place, const CZanvoObj& object) const
{
    if (!GetHoldingSymbol(place))
        return false;
    // The object may come from elsewhere, as from the clipboard: its links are names in this movie's library.
    QSet<QString> names;
    const_cast<CZanvoObj&>(object).ForEachObject([&names](const CZanvoObj& part) {
        if (part.HasLinkName())
            names.insert(part.GetLinkName());
    });
    return std::ranges::any_of(names, [&](const QString& name) { return WouldHoldItself(place, name); });
}

bool CDocObj::WouldShowItselfUnder(const CZanvoObj& symbol, const QString& name) const
{
    // Links of that name lead nowhere yet; under it, the symbol would be what they show.
    QSet<const CZanvoObj*> seen{&symbol};
    std::vector<const CZanvoObj*> pending{&symbol};
    bool shows = false;
    while (!pending.empty() && !shows) {
        const CZanvoObj* next = pending.back();
        pending.pop_back();
        const_cast<CZanvoObj&>(ContentOf(*this, *next)).ForEachObject([&](const CZanvoObj& object) {
            CZanvoObj* target = object.GetLinkTarget();
            // The visit goes on through the rest of the symbol after a hit, so the result must not
            // be overwritten by later objects; the outer loop then stops.
            shows = shows || (!target && object.GetLinkName() == name);
            if (target && !seen.contains(target)) {
                seen.insert(target);
                pending.push_back(target);
            }
        });
    }
    return shows;
}

CSceneObj* CDocObj::FindInsertTargetForSymbol(const QString& symbolName) const
{
    CSceneObj* timeline = GetEditingTimeline();
    if (!m_symbolEditor)
        return timeline;
    // While the symbol editor is open, the target must be a timeline inside the edited symbol, not
    // the editor's own top level.
    const bool fits =
        FindLibrarySymbol(symbolName) && !timeline->IsSymbolEditor() && !WouldHoldItself(*timeline, symbolName);
    return fits ? timeline : nullptr;
}

int CDocObj::BreakSymbolCycles()
{
    // Depth first over the symbols, without recursion: a link to a symbol whose walk is still open closes a cycle.
    struct Open {
        const CZanvoObj* symbol;
        std::vector<CZanvoObj*> links;
        size_t next = 0;
    };
    // False while a symbol is on the stack, true once its links have all been followed. A symbol
    // that is missing here has not been reached yet.
    QHash<const CZanvoObj*, bool> finished;
    int broken = 0;
    for (const CZanvoObj* root : m_library.ChildrenOf()) {
        if (root->GetLibraryKind() != LibraryKind::Symbol || finished.contains(root))
            continue;
        std::vector<Open> stack;
        stack.push_back({root, CollectLinks(*this, *root)});
        finished.insert(root, false);
        while (!stack.empty()) {
            // The push_back below can move the entries, so this reference must not be used after
            // it; the next round fetches it again.
            Open& top = stack.back();
            if (top.next == top.links.size()) {
                finished[top.symbol] = true;
                stack.pop_back();
                continue;
            }
            CZanvoObj* link = top.links[top.next++];
            const CZanvoObj* target = link->GetLinkTarget();
            if (const auto state = finished.constFind(target); state == finished.cend()) {
                finished.insert(target, false);
                stack.push_back({target, CollectLinks(*this, *target)});
            } else if (!state.value()) {
                // If A shows B and B shows A, with A first in the library, the walk opens A and
                // then B. The link in B finds A still open and is cut, the link from A to B stays,
                // and the answer is 1.
                m_changeReport.unlinkedInstances.emplace_back(link->GetDisplayName(), top.symbol->GetName());
                link->ForgetLink();
                ++broken;
            }
        }
    }
    return broken;
}

} // namespace zanvo
