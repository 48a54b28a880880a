/*
 * Finds and replaces text in the names and scripts of a movie's symbols, one hit at a time or all
 * together. The objects are gathered in outline order, and each is turned into a rising list of
 * match positions in which the name comes before the script. No search state is kept between
 * calls: FindNextMatch leaves its hit as the current object and script selection, and
 * ReplaceSelection and the next search read their place back from there. A single replacement
 * therefore acts on what is selected, and only if that still matches the search.
 */
#include "model/editing/FindReplace.h"

#include "model/editing/UndoStep.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SymbolEditor.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_REPLACE_ALL, 0, "Find/replace all");
ZANVO_TEXT(IDS_UNDO_REPLACE_IN_SCRIPT, 0, "Find/replace script %1");
ZANVO_TEXT(IDS_UNDO_REPLACE_IN_NAME, 0, "Find/replace rename %1");

using Scope = MovieSearch::Scope;

// An object's name counts as standing before its script.
constexpr int kAtName = -1;

Qt::CaseSensitivity CaseOf(const MovieSearch& search)
{
    return search.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// An object whose children are concealed is still listed itself; only its inside is left out.
void CollectObjects(CSymbolObj& object, std::vector<CSymbolObj*>& objects)
{
    objects.push_back(&object);
    if (!object.IsContainer() || object.AreChildrenConcealed())
        return;
    for (CSymbolObj* child : object.Symbols())
        CollectObjects(*child, objects);
}

// In the order of the outline.
std::vector<CSymbolObj*> GetSearchedObjects(const CDocObj& movie, const MovieSearch& search)
{
    std::vector<CSymbolObj*> objects;
    // Empty text has to stop here: FindInScript moves on by the length of the text and would never
    // end without one.
    if (search.text.isEmpty() || !movie.GetCurrentSymbol())
        return objects;
    if (search.scope == Scope::CurrentScript)
        return {movie.GetCurrentSymbol()};
    // While a symbol editor is open, the search stays inside it. The root itself is not listed,
    // only what it holds.
    const CZanvoObj* root = movie.IsSymbolEditorOpen() ? static_cast<CZanvoObj*>(movie.GetSymbolEditor()) : &movie;
    for (CSymbolObj* child : root->ChildrenOf<CSymbolObj>())
        CollectObjects(*child, objects);
    return objects;
}

// Negative without a match.
int FindInName(const CSymbolObj& object, const MovieSearch& search)
{
    if (search.scope == Scope::Scripts || search.scope == Scope::CurrentScript)
        return -1;
    if (search.wholeWord)
        return object.GetName().compare(search.text, CaseOf(search)) == 0 ? 0 : -1;
    return static_cast<int>(object.GetName().indexOf(search.text, 0, CaseOf(search)));
}

// The offsets of matches that do not overlap.
std::vector<int> FindInScript(const CSymbolObj& object, const MovieSearch& search)
{
    std::vector<int> offsets;
    if (search.scope == Scope::Layout || object.IsScriptConcealed())
        return offsets;
    const QString script = object.GetScriptText();
    // Letters and digits make up a word, so an underscore ends one: "top" is a whole word in
    // "top_1" but not in "top1".
    const auto isWordPart = [&](qsizetype at) {
        return at >= 0 && at < script.size() && script[at].isLetterOrNumber();
    };
    for (qsizetype at = 0; (at = script.indexOf(search.text, at, CaseOf(search))) >= 0;) {
        if (search.wholeWord && (isWordPart(at - 1) || isWordPart(at + search.text.size()))) {
            // A refused match may overlap a good one, so the search moves on by a single character
            // here, but by the whole text after a hit. Looking for "aa" in "aaaa" gives 0 and 2.
            ++at;
            continue;
        }
        offsets.push_back(static_cast<int>(at));
        at += search.text.size();
    }
    return offsets;
}

// The selected part of the script when that is where the user is, else nothing.
std::optional<ScriptRange> GetPlaceInScript(const CSymbolObj& object, const MovieSearch& search)
{
    const ScriptRange range = object.GetScriptSelection();
    const bool isThere = search.scope == Scope::CurrentScript || object.GetEventList().HasSelection() || range.end > 0;
    return isThere ? std::optional(range) : std::nullopt;
}

// The positions rise, with a match in the name at the front, so the caller takes the first one
// going forward and the last one going backward.
std::vector<int> FindMatchesAhead(const CSymbolObj& object, const MovieSearch& search, bool isStart)
{
    std::vector<int> matches = FindInScript(object, search);
    if (FindInName(object, search) >= 0)
        matches.insert(matches.begin(), kAtName);
    if (isStart) {
        // With 4 to 7 selected, forward keeps the matches from 7 on, and backward those below 4,
        // the name included. Without a place in the script the user counts as standing at the
        // name: forward then keeps the whole script, while backward keeps nothing and the search
        // moves on to the next object in its order.
        const ScriptRange place = GetPlaceInScript(object, search).value_or(ScriptRange{kAtName, 0});
        std::erase_if(matches, [&](int at) { return search.forward ? at < place.end : at >= place.start; });
    }
    return matches;
}

FoundIn SelectMatch(CDocObj& movie, CSymbolObj& object, int offset, int length)
{
    const CDocUpdateBatch batch(&movie);
    SelectObject(movie, &object);
    movie.InvalidateStageView();
    if (offset == kAtName) {
        // A range left in the script would make GetPlaceInScript put the user there, and
        // ReplaceSelection would no longer rename.
        object.SetScriptSelection({});
        object.DeselectAll();
        return FoundIn::Name;
    }
    object.SelectEventAtScriptPosition(offset);
    object.SetScriptSelection({offset, offset + length});
    return FoundIn::Script;
}

bool CanRename(const CSymbolObj& object, const MovieSearch& search)
{
    return !object.ArePropertiesLockedHere() && FindInName(object, search) >= 0;
}

// Needs a match, which CanRename checks beforehand. Only the first one changes: looking for "an",
// "banana" keeps its second.
void Rename(CSymbolObj& object, const MovieSearch& search, const QString& replacement)
{
    object.SetName(object.GetName().replace(FindInName(object, search), search.text.size(), replacement));
}

} // namespace

FoundIn FindNextMatch(CDocObj& movie, const MovieSearch& search, bool fromStart)
{
    std::vector<CSymbolObj*> objects = GetSearchedObjects(movie, search);
    if (!search.forward)
        std::ranges::reverse(objects);
    // A null start is not in the list, so the search begins at the first object and leaves out no
    // match. The same happens when the current object is not among those searched. There is no
    // wrapping around at the end.
    const CSymbolObj* start = fromStart ? nullptr : movie.GetCurrentSymbol();
    const auto first = std::ranges::find(objects, start);
    for (auto it = first == objects.end() ? objects.begin() : first; it != objects.end(); ++it) {
        const std::vector<int> matches = FindMatchesAhead(**it, search, *it == start);
        if (!matches.empty())
            return SelectMatch(movie, **it, search.forward ? matches.front() : matches.back(), int(search.text.size()));
    }
    return FoundIn::Nothing;
}

bool ReplaceSelection(CDocObj& movie, const MovieSearch& search, const QString& replacement)
{
    CSymbolObj* object = search.text.isEmpty() ? nullptr : movie.GetCurrentSymbol();
    if (!object)
        return false;
    const std::optional<ScriptRange> place = GetPlaceInScript(*object, search);
    if (!place) {
        if (!CanRename(*object, search))
            return false;
        // The description is made before the renaming and so shows the old name.
        const UndoStep step(movie, IDS_UNDO_REPLACE_IN_NAME(object->GetName()));
        Rename(*object, search, replacement);
        return true;
    }
    // The selection has to be exactly one match, so a selection or search text changed since the
    // last find replaces nothing.
    if (object->IsScriptReadOnly() || place->end - place->start != search.text.size() ||
        std::ranges::count(FindInScript(*object, search), place->start) == 0)
        return false;
    const UndoStep step(movie, IDS_UNDO_REPLACE_IN_SCRIPT(object->GetName()));
    object->SetScriptText(object->GetScriptText().replace(place->start, search.text.size(), replacement));
    // The search goes on beyond what has been put in.
    const int caret = place->start + (search.forward ? static_cast<int>(replacement.size()) : 0);
    // Putting "aa" for "a" at 4 leaves the caret at 6 going forward, so the new text is not found
    // again. Going backward it stays at 4, and matches from there on are passed over.
    object->SelectEventAtScriptPosition(caret);
    object->SetScriptSelection({caret, caret});
    return true;
}

int ReplaceAll(CDocObj& movie, const MovieSearch& search, const QString& replacement)
{
    UndoStep step(movie, IDS_UNDO_REPLACE_ALL);
    int count = 0;
    for (CSymbolObj* object : GetSearchedObjects(movie, search)) {
        // A name adds one to the count at most. A locked name does not keep the script from being
        // changed, nor a read-only script the name.
        if (CanRename(*object, search)) {
            Rename(*object, search, replacement);
            ++count;
        }
        const std::vector<int> offsets =
            object->IsScriptReadOnly() ? std::vector<int>() : FindInScript(*object, search);
        if (offsets.empty())
            continue;
        // Replaced from the last match to the first, because a replacement of another length
        // shifts what follows it. With matches at 0 and 4 and three letters put for one, the other
        // order would find the second match at 6.
        QString script = object->GetScriptText();
        for (auto at = offsets.rbegin(); at != offsets.rend(); ++at)
            script.replace(*at, search.text.size(), replacement);
        object->SetScriptText(script);
        const int end = std::max(static_cast<int>(script.size()) - 1, 0);
        object->SetScriptSelection({end, end});
        count += static_cast<int>(offsets.size());
    }
    step.KeepIf(count > 0);
    return count;
}

} // namespace zanvo
