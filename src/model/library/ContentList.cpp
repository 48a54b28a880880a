#include "model/library/ContentList.h"

#include "model/DocObj.h"
#include "model/movie/CopyNames.h"
#include "platform/names/ScriptText.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_LIBRARY_NAME, 0, "Library");

constexpr int kSchema = 1;

} // namespace

ZANVO_SERIAL_CLASS(CContentList, kSchema);

QString CContentList::GetDisplayName() const
{
    return IDS_LIBRARY_NAME;
}

void CContentList::Serialize(CArchive& ar)
{
    CZanvoObj::Serialize(ar);
    ar.Version(kSchema);
}

CZanvoObj* CContentList::FindItem(const QString& name, LibraryKind kind) const
{
    // Of several that fit, the first in the list wins, however the index happens to be ordered.
    CZanvoObj* found = nullptr;
    for (auto [entry, end] = m_itemsByName.equal_range(name); entry != end; ++entry) {
        const bool fits = kind == LibraryKind::None || (*entry)->GetLibraryKind() == kind;
        if (fits && (!found || GetChildPosition(*entry) < GetChildPosition(found)))
            found = *entry;
    }
    return found;
}

QString CContentList::MakeChildName(const CZanvoObj& item, const QString& wanted) const
{
    const QString name = wanted.isEmpty() ? IDS_NAME_UNNAMED.Text() : wanted;
    // Scripts reach symbols by name.
    const bool isSymbol = item.IsSymbolObj();
    // A symbol that holds a link to a name of nothing yet can't take that name: it would show itself. A movie that
    // is being read keeps its names.
    const CDocObj* movie = isSymbol ? GetDocObj() : nullptr;
    const bool guardsLinks = movie && !movie->IsLoading();
    return MakeFreeName(isSymbol ? MakeScriptIdentifier(name) : name, isSymbol, [&](const QString& candidate) {
        const CZanvoObj* holder = FindItem(candidate, item.GetLibraryKind());
        return (holder && holder != &item) || (guardsLinks && movie->WouldShowItselfUnder(item, candidate));
    });
}

void CContentList::OnChildrenReplaced()
{
    m_itemsByName.clear();
    for (CZanvoObj* item : ChildrenOf())
        OnChildInserted(*item);
}

void CContentList::OnChildInserted(CZanvoObj& item)
{
    m_itemsByName.insert(item.GetName(), &item);
}

void CContentList::OnChildRemoved(CZanvoObj& item)
{
    // An item that was read again in place has a name that the index does not know.
    if (m_itemsByName.remove(item.GetName(), &item) == 0)
        m_itemsByName.removeIf([&](const auto& entry) { return entry.value() == &item; });
}

void CContentList::OnChildRenamed(CZanvoObj& item, const QString& oldName)
{
    m_itemsByName.remove(oldName, &item);
    OnChildInserted(item);
    if (CDocObj* movie = GetDocObj())
        movie->RenameReferences(item.GetLibraryKind(), oldName, item.GetName());
}

} // namespace zanvo
