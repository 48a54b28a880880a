/*
 * Turns placed objects into library instances, points instances at other symbols, breaks links and
 * opens a link's target in the symbol editor. Changing a link name answers the object that stands
 * in the place afterwards, so the code goes on with that answer instead of the pointer it started
 * from. The queries decide what is allowed, and AddObjectsToLibrary and LinkToLibraryItem do not
 * repeat those permission tests, so their callers have to ask first.
 */
#include "model/editing/LinkCommands.h"

#include "model/editing/InsertCommands.h"
#include "model/editing/SelectionCommands.h"
#include "model/editing/UndoStep.h"
#include "model/structure/Structure.h"
#include "model/symbol/SymbolEditScope.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"
#include "platform/names/ScriptText.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_ADD_TO_LIBRARY, 0, "Add %1 to library");
ZANVO_TEXT(IDS_UNDO_LINK_TO_SYMBOL, 0, "Link %1 to %2");
ZANVO_TEXT(IDS_UNDO_BREAK_LINK, 0, "Break link within %1");
ZANVO_TEXT(IDS_NUMBERED_SYMBOL_NAME, 0, "%1_%2!d!");

// An instance has no properties of its own to protect, so only the lock counts here and not the link.
CSymbolObj* GetUnlockedObject(const CDocObj& movie)
{
    CSymbolObj* current = GetObjectOffTimeline(movie);
    return current && !current->ArePropertiesLockedHere() ? current : nullptr;
}

// Serves for the current object alone and as the test on each member of a selection, hence the
// general object type.
bool CanBecomeInstance(const CZanvoObj* object)
{
    // A letter belongs to its text and cannot stand in the library by itself.
    return object->CanBeLinkTarget() && !object->AreAnyPropertiesLocked() && !object->IsButtonState() &&
           !object->IsInSingleSymbolEditor();
}

// Scenes and symbols with read-only properties do not count. One usable symbol is enough to link
// to, while changing a link asks for two, since one of them may be the present target.
std::ptrdiff_t CountUsableSymbols(const CDocObj& movie)
{
    return std::ranges::count_if(movie.GetLibrary().ChildrenOf(), [](const CZanvoObj* item) {
        return item->IsSymbolObj() && !item->IsSceneObj() && !item->ArePropertiesReadOnly();
    });
}

// An object with a name passes it on without a search of the library; numbers are for objects that
// have none.
QString MakeSymbolName(const CDocObj& movie, const CSymbolObj& object)
{
    if (object.HasName())
        return object.GetIdentifierName();
    // If the type's names numbered 1 and 2 are taken, the result ends in 3. The text is made into
    // an identifier before the search, so the name tested is exactly the name returned.
    for (int number = 1;; ++number) {
        const QString name = MakeScriptIdentifier(IDS_NUMBERED_SYMBOL_NAME(object.GetTypeName(), number));
        if (!movie.FindLibrarySymbol(name))
            return name;
    }
}

// The current object has to be unlocked for the list to hold anything, even when other selected
// instances are. After that, each selected object is judged by its own link and lock.
std::vector<CSymbolObj*> GetSelectedInstances(const CDocObj& movie)
{
    if (!GetUnlockedObject(movie))
        return {};
    std::vector<CSymbolObj*> objects = GetSelectedSymbolsInOrder(*movie.FindDeepestCurrentSymbol(false));
    std::erase_if(objects,
                  [](const CSymbolObj* object) { return !object->HasLinkName() || object->ArePropertiesLockedHere(); });
    return objects;
}

} // namespace

bool CanAddCurrentToLibrary(const CDocObj& movie)
{
    const CSymbolObj* current = GetUnlockedObject(movie);
    // Sounds are refused here, a condition that CanAddSelectionToLibrary does not have.
    return current && CanBecomeInstance(current) && !current->IsAudioObj();
}

bool CanAddSelectionToLibrary(const CDocObj& movie)
{
    const CSymbolObj* current = GetUnlockedObject(movie);
    return current && std::ranges::all_of(current->GetParent()->GetSelection(), CanBecomeInstance);
}

bool AddObjectsToLibrary(CDocObj& movie, std::span<CSymbolObj* const> objects)
{
    if (objects.empty())
        return false;
    UndoStep step(movie, IDS_UNDO_ADD_TO_LIBRARY(objects.front()->GetDisplayName()));
    bool added = false;
    for (CSymbolObj* object : objects) {
        const CSymbolEditScope scope(object->GetParentSymbol());
        // The name is made inside the loop so that it takes account of what earlier objects added:
        // two unnamed objects of one type get different numbers. The |= has no short circuit, so a
        // success does not keep later objects from being added.
        added |= object->AddToLibraryAsLink(MakeSymbolName(movie, *object)) != nullptr;
    }
    // One added object is enough for the step to count.
    return step.KeepIf(added);
}

bool CanLinkToSymbol(const CDocObj& movie)
{
    return CountUsableSymbols(movie) >= 1 && CanAddSelectionToLibrary(movie);
}

bool CanChangeLink(const CDocObj& movie)
{
    return CountUsableSymbols(movie) >= 2 && CanEditLinked(movie);
}

CSymbolObj* LinkToLibraryItem(CSymbolObj& object, const CSymbolObj& symbol, bool asCopy)
{
    CDocObj& movie = *object.GetDocObj();
    // A copy holds what the symbol holds; an instance shows the symbol itself.
    if (asCopy ? movie.WouldHoldItself(object, static_cast<const CZanvoObj&>(symbol))
               : movie.WouldHoldItself(object, symbol.GetName())) {
        // The refusal comes before the undo step is opened, so a refused link leaves none behind.
        ShowWarning(IDS_NO_INSTANCE_IN_ITSELF);
        return nullptr;
    }
    const UndoStep step(movie, IDS_UNDO_LINK_TO_SYMBOL(object.GetDisplayName(), symbol.GetName()));
    const CSymbolEditScope scope(object.GetParentSymbol());
    CZanvoObj* instance = object.SetLinkName(symbol.GetName());
    // A copy is made by linking first and then clearing the link on what the first call answered,
    // since the object passed in may have been replaced by then.
    return (asCopy ? instance->SetLinkName({}) : instance)->AsSymbol();
}

bool CanBreakLink(const CDocObj& movie)
{
    return !GetSelectedInstances(movie).empty();
}

void BreakLink(CDocObj& movie)
{
    const std::vector<CSymbolObj*> instances = GetSelectedInstances(movie);
    if (instances.empty())
        return;
    const UndoStep step(movie, IDS_UNDO_BREAK_LINK(instances.front()->GetParent()->GetDisplayName()));
    for (CSymbolObj* instance : instances) {
        // An empty link name breaks the link. The media notice goes to the resulting copy, not to
        // the former instance.
        if (CZanvoObj* copy = instance->SetLinkName({}); copy->AsSymbol()->IsVideoObj())
            copy->OnMediaChanged();
    }
}

bool CanEditLinked(const CDocObj& movie)
{
    const CSymbolObj* current = GetUnlockedObject(movie);
    return current && current->HasLinkName() && current->GetParent()->HasSingleSelection();
}

void EditLinked(CDocObj& movie)
{
    const CZanvoObj* target = CanEditLinked(movie) ? movie.GetCurrentSymbol()->GetLinkTarget() : nullptr;
    // CanEditLinked looks at the instance alone, so a missing target, one that is no symbol or one
    // with read-only properties ends here without effect.
    if (target && target->IsSymbolObj() && !target->ArePropertiesReadOnly())
        movie.OpenInSymbolEditor(*target->AsSymbol());
}

} // namespace zanvo
