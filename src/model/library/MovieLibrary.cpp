#include "model/DocObj.h"

#include "model/library/ContentObj.h"
#include "model/symbol/SceneObj.h"

#include <QSet>

namespace zanvo {

namespace {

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

// Whether the symbol shows an instance of the named one, directly or through other symbols.
bool ShowsSymbol(CZanvoObj& symbol, const QString& name, QSet<const CZanvoObj*>& seen)
{
    bool shows = false;
    symbol.ForEachObject([&](const CZanvoObj& object) {
        CZanvoObj* target = shows ? nullptr : object.GetLinkTarget();
        if (!target || seen.contains(target))
            return;
        seen.insert(target);
        shows = target->GetName() == name || ShowsSymbol(*target, name, seen);
    });
    return shows;
}

} // namespace

CZanvoObj* CDocObj::FindLibraryItem(const QString& name, LibraryKind kind) const
{
    return m_library.FindItem(name, kind);
}

CSymbolObj* CDocObj::FindLibrarySymbol(const QString& name) const
{
    return static_cast<CSymbolObj*>(m_library.FindItem(name, LibraryKind::Symbol));
}

CContentObj* CDocObj::FindLibraryMedia(const QString& name) const
{
    return static_cast<CContentObj*>(m_library.FindItem(name, LibraryKind::Media));
}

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
        if (instancesFirst)
            give(symbol, instance->GetRefPointType(), instance->GetCustomRefPoint());
        give(*instance, code, customPoint);
    }
    give(symbol, code, customPoint);
}

bool CDocObj::WouldHoldItself(const QString& symbolName) const
{
    CSymbolObj* symbol = m_symbolEditor ? FindLibrarySymbol(symbolName) : nullptr;
    const auto& items = m_library.GetChildren();
    const auto edited = std::ranges::find(items, m_editedSymbolId, &CZanvoObj::GetId);
    QSet<const CZanvoObj*> seen;
    return symbol && edited != items.end() &&
           (symbol == edited->get() || ShowsSymbol(*symbol, (*edited)->GetName(), seen));
}

CSceneObj* CDocObj::FindInsertTargetForSymbol(const QString& symbolName) const
{
    CSceneObj* timeline = GetEditingTimeline();
    if (!m_symbolEditor)
        return timeline;
    const bool fits = FindLibrarySymbol(symbolName) && !timeline->IsSymbolEditor() && !WouldHoldItself(symbolName);
    return fits ? timeline : nullptr;
}

} // namespace zanvo
