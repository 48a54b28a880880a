#pragma once

#include "model/symbol/SymbolObj.h"

namespace zanvo {

// The object, followed by the siblings that are selected with it.
std::vector<CSymbolObj*> SelectedWith(CSymbolObj& current);
// The library symbol that an instance ends up at; any other object stands for itself.
CSymbolObj& DefinitionOf(CSymbolObj& object);
// The parent when several objects are selected in it, else the object.
CZanvoObj& EditScopeOf(CSymbolObj& current);
// The description ends in the name of the object or, for several objects, in that of their parent.
void RecordSelectionUndo(CSymbolObj& current, const QString& forOne, const QString& forSeveral,
                         UndoKind kindForOne = UndoKind::Edit);

// The definitions of the given kind behind SelectedWith, each once. Except for the current object's own, which comes
// first, those with locked properties are left out.
template <class Kind>
std::vector<Kind*> SelectedDefinitions(CSymbolObj& current)
{
    std::vector<Kind*> definitions;
    for (CSymbolObj* selected : SelectedWith(current)) {
        auto* definition = dynamic_cast<Kind*>(&DefinitionOf(*selected));
        const bool isOpen = definition && (selected == &current || !definition->AreAnyPropertiesLocked());
        if (isOpen && (!selected->HasLinkName() || std::ranges::count(definitions, definition) == 0))
            definitions.push_back(definition);
    }
    return definitions;
}

} // namespace zanvo
