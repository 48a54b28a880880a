#pragma once

#include <span>

namespace zanvo {

class CDocObj;
class CSymbolObj;

// The commands that tie placed objects to the library. Each change is one undo step.
bool CanAddCurrentToLibrary(const CDocObj& movie);
bool CanAddSelectionToLibrary(const CDocObj& movie);
// Each object gives way to an instance of itself.
bool AddObjectsToLibrary(CDocObj& movie, std::span<CSymbolObj* const> objects);

bool CanLinkToSymbol(const CDocObj& movie);
bool CanChangeLink(const CDocObj& movie);
// The object becomes an instance of the symbol, or a copy of it. Answers what stands in its place then.
CSymbolObj* LinkToLibraryItem(CSymbolObj& object, const CSymbolObj& symbol, bool asCopy);

bool CanBreakLink(const CDocObj& movie);
void BreakLink(CDocObj& movie);
bool CanEditLinked(const CDocObj& movie);
void EditLinked(CDocObj& movie);

} // namespace zanvo
