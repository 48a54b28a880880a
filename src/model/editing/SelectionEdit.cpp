/*
 * Works out which objects an edit of the current one reaches, and records undo on the parent when
 * several are selected with it, otherwise on the object itself.
 */
#include "model/editing/SelectionEdit.h"

namespace zanvo {

std::vector<CSymbolObj*> SelectedWith(CSymbolObj& current)
{
    // The current object comes first and is there even when it isn't selected; selected entries
    // that aren't symbols are left out.
    std::vector<CSymbolObj*> objects{&current};
    const CZanvoObj* parent = current.GetParent();
    if (!parent || !parent->IsChildSelected(&current))
        return objects;
    for (CZanvoObj* selected : parent->GetSelection()) {
        if (selected != &current && selected->AsSymbol())
            objects.push_back(selected->AsSymbol());
    }
    return objects;
}

CSymbolObj& DefinitionOf(CSymbolObj& object)
{
    // An object whose chain ends in no symbol counts as its own definition.
    const CZanvoObj* end = object.ResolveLinkChain();
    return end && end->AsSymbol() ? *end->AsSymbol() : object;
}

CZanvoObj& EditScopeOf(CSymbolObj& current)
{
    CZanvoObj* parent = current.GetParent();
    return parent && parent->HasMultipleSelection() && parent->IsChildSelected(&current) ? *parent : current;
}

void RecordSelectionUndo(CSymbolObj& current, const QString& forOne, const QString& forSeveral, UndoKind kindForOne)
{
    CZanvoObj& scope = EditScopeOf(current);
    if (&scope == &current)
        scope.RecordUndo(forOne + scope.GetDisplayName(), kindForOne);
    else
        scope.RecordUndo(forSeveral + scope.GetDisplayName());
}

} // namespace zanvo
