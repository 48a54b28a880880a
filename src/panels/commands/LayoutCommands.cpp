/*
 * Registers the commands that hide, lock or outline objects in the layout, show button states, and
 * open or close objects for editing in place. The flag commands come from a table: each row yields
 * one toggle for the menu and four commands with a fixed effect. Toggles read the state of the
 * whole selection when they run, and the same test supplies their check mark. Commands that open
 * or close something bring up the selection's panels only if the model function returns an object.
 */
#include "model/editing/LayoutCommands.h"

#include "model/document/ZanvoDoc.h"
#include "panels/commands/MovieCommands.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"

namespace zanvo {

namespace {

// A flag has one menu entry, which is checked while the flag is set and then clears it, and a button for each way.
struct FlagCommands {
    ObjAttribute flag;
    // Toggles the flag, unlike the commands below it, which do the same thing whatever the current
    // state.
    CommandId menuEntry;
    CommandId setButton;
    CommandId clear;
    CommandId clearButton;
    // Applies the flag to the objects outside the selection.
    CommandId allExcept;
};

// A new row is enough to give another flag its five commands. OutlineOnly has just a toggle and is
// added separately.
constexpr FlagCommands kFlagCommands[] = {
    {ObjAttribute::HideInEditor, ID_HIDE_IN_LAYOUT, ID_HIDE_IN_LAYOUT_BUTTON, ID_SHOW_IN_LAYOUT,
     ID_SHOW_IN_LAYOUT_BUTTON, ID_HIDE_ALL_EXCEPT},
    {ObjAttribute::Lock, ID_LOCK_IN_LAYOUT, ID_LOCK_IN_LAYOUT_BUTTON, ID_UNLOCK_IN_LAYOUT, ID_UNLOCK_IN_LAYOUT_BUTTON,
     ID_LOCK_ALL_EXCEPT},
};

void AddToggle(CommandMap& map, CommandId id, ObjAttribute flag)
{
    // True only if all selected objects have the flag. With two of three objects locked the entry
    // is unchecked, and choosing it locks all three; choosing it again unlocks all three.
    const auto isSet = [flag](const CDocObj& movie) { return AllSelectedHave(movie, flag); };
    AddMovieCommand(
        map, id, [=](CDocObj& movie) { SetSelectionFlag(movie, flag, !isSet(movie)); }, HasLayoutSelection)
        .CheckedIf(OfMovie(isSet));
}

void AddFlagCommands(CommandMap& map, const FlagCommands& ids)
{
    // Makes the action for one direction. The flag is copied, so the stored action does not refer
    // to ids.
    const auto set = [flag = ids.flag](bool on) { return [=](CDocObj& movie) { SetSelectionFlag(movie, flag, on); }; };
    AddToggle(map, ids.menuEntry, ids.flag);
    AddMovieCommand(map, ids.setButton, set(true), HasLayoutSelection);
    AddMovieCommand(map, ids.clear, set(false), HasLayoutSelection);
    AddMovieCommand(map, ids.clearButton, set(false), HasLayoutSelection);
    AddMovieCommand(
        map, ids.allExcept, [flag = ids.flag](CDocObj& movie) { SetFlagOfAllExceptSelection(movie, flag); },
        HasLayoutSelection);
}

// Takes a function that returns the object to show, or null if there is none, in which case the
// panels stay as they are.
MovieAction ThenShowPanels(CSymbolObj* (*change)(CDocObj&))
{
    return [change](CDocObj& movie) {
        if (change(movie))
            movie.GetDocument()->ShowSelectionPanels(false, false);
    };
}

const CommandMap kCommands(CommandScope::Document, [](CommandMap& map) {
    for (const FlagCommands& ids : kFlagCommands)
        AddFlagCommands(map, ids);
    AddToggle(map, ID_VIEW_AS_OUTLINES, ObjAttribute::OutlineOnly);
    // The menu entry and the button share action, test and check mark, so they cannot drift apart.
    for (const CommandId id : {ID_SHOW_ALL_STATES, ID_SHOW_ALL_STATES_BUTTON})
        AddMovieCommand(map, id, ToggleShowAllStates, HasSelectedButtons).CheckedIf(OfMovie(AreAllStatesShown));

    AddMovieCommand(map, ID_EDIT_EXPAND, ThenShowPanels(ExpandCurrent), CanExpandCurrent);
    AddMovieCommand(map, ID_EDIT_CONTRACT, ThenShowPanels(ContractCurrent), CanContractCurrent);
    AddMovieCommand(map, ID_EDIT_IN_LAYOUT, ThenShowPanels(OpenCurrentInLayout), CanOpenCurrentInLayout);
    // Runs the same action as the button below but is enabled by a different test: the current
    // symbol must be a clip open in place, and the symbol editor must be closed.
    AddMovieCommand(map, ID_CLOSE_MOVIE_CLIP, CloseEditedClip, [](const CDocObj& movie) {
        return !movie.IsSymbolEditorOpen() && IsClipOpenInPlace(movie.GetCurrentSymbol());
    });
    AddMovieCommand(map, ID_CLOSE_MOVIE_CLIP_BUTTON, CloseEditedClip, IsEditingClipInPlace);
});

} // namespace

} // namespace zanvo
