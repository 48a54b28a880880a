/*
 * Registers the commands that insert scenes, objects, frames, script statements and events, and
 * those that link objects to the library. The editing itself is done by model functions; the
 * wrappers here add what the user sees afterwards, such as refreshed panels, the Script panel or a
 * dialog beforehand. Most commands go through AddMovieCommand, which gives them an update batch
 * and a wait cursor. The script ranges are added to the map directly.
 */
#include "model/editing/InsertCommands.h"

#include "effects/EffectOptions.h"
#include "model/editing/FrameCommands.h"
#include "model/editing/LinkCommands.h"
#include "model/structure/Structure.h"
#include "model/symbol/SymbolObj.h"
#include "panels/commands/MovieCommands.h"
#include "panels/library/LinkToSymbolDialog.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

// Wraps a function that inserts an object and returns it, or null when nothing was inserted. The
// template lets functions with different object types share the wrapper.
template <class Object>
MovieAction Inserting(Object* (*insert)(CDocObj&))
{
    return [insert](CDocObj& movie) {
        // Typing still pending in a panel is committed first, while the selection it belongs to is
        // still current.
        movie.GetDocument()->CommitPanelEdits();
        if (!insert(movie))
            return;
        // Reached only after a successful insertion; a null result leaves the panels and the tool
        // as they were.
        RefreshPanelsKeepFocus(movie);
        GetWorkspace().SelectSelectTool(false);
    };
}

void InsertAndShowKeyframe(CDocObj& movie)
{
    InsertKeyframe(movie);
    // The Effect panel opens only if the option is on and the current symbol has a current effect
    // once the keyframe is in.
    if (GetOptionShowEffectSettings() && movie.GetCurrentSymbol()->GetCurrentEffect())
        movie.GetDocument()->ShowPanel(DocumentPanel::Effect);
}

// Registers a run of consecutive command numbers with one handler. The script functions expect the
// full command number.
void AddScriptRange(CommandMap& map, CommandId first, CommandId last, bool (*add)(CDocObj&, int),
                    bool (*canAdd)(const CDocObj&, int))
{
    const auto run = [=](CZanvoDoc& document, int offset) {
        // The handler receives the distance from the first command, so the third one arrives as 2
        // and becomes first + 2. The update below already has the full number in state.id and must
        // not add first again.
        if (add(*document.GetDocObj(), first + offset))
            document.ShowPanel(DocumentPanel::Script);
    };
    map.AddRange(first, last, run).Update([=](CZanvoDoc& document, CommandState& state) {
        state.enabled = canAdd(*document.GetDocObj(), state.id);
    });
}

// The current object becomes an instance, or a copy, of the symbol picked for it.
void LinkCurrentToSymbol(CDocObj& movie)
{
    // Shared by the commands for making a link and for changing one; they differ only in their
    // enabling tests.
    CSymbolObj* object = movie.GetCurrentSymbol();
    if (!object)
        return;
    LinkToSymbolDlg dialog(object);
    // A confirmed dialog can still have no symbol picked, and then the object stays as it is.
    if (dialog.DoModal() && dialog.GetSymbol())
        LinkToLibraryItem(*object, *dialog.GetSymbol(), dialog.MakesCopy());
}

void InsertFromLibrary(CDocObj& movie)
{
    // Opened without an object to link, this dialog supplies a set of library objects to insert
    // rather than one symbol.
    LinkToSymbolDlg dialog(nullptr);
    if (dialog.DoModal())
        InsertLibrarySymbols(movie, dialog.GetSelectedObjects());
}

bool CanInsertFromLibrary(const CDocObj& movie)
{
    const CSymbolObj* owner = GetTimelineOwner(movie);
    // The timeline's owner must exist and accept new children, and the library must hold at least
    // one symbol that is not a scene. A library with nothing but other items therefore leaves the
    // command disabled.
    return owner && !owner->AreChildrenReadOnly() &&
           std::ranges::any_of(movie.GetLibrary().ChildrenOf(),
                               [](const CZanvoObj* item) { return item->IsSymbolObj() && !item->IsSceneObj(); });
}

void AddLibraryCommands(CommandMap& map)
{
    const auto addCurrent = [](CDocObj& movie) { AddObjectsToLibrary(movie, std::array{movie.GetCurrentSymbol()}); };
    const auto addSelection = [](CDocObj& movie) {
        // Takes the selected children of the current symbol's parent, in order, whereas addCurrent
        // takes the current symbol alone.
        AddObjectsToLibrary(movie, GetSelectedSymbolsInOrder(*movie.GetCurrentSymbol()->GetParent()));
    };
    AddMovieCommand(map, ID_ADD_TO_LIBRARY, addCurrent, CanAddCurrentToLibrary).EnabledIf(IsSceneEditable);
    AddMovieCommand(map, ID_ADD_TO_LIBRARY_DIALOG, addSelection, CanAddSelectionToLibrary);
    AddMovieCommand(map, ID_BREAK_LINK, BreakLink, CanBreakLink);
    AddMovieCommand(map, ID_EDIT_LINKED, EditLinked, CanEditLinked);
    AddMovieCommand(map, ID_LINK_TO_SYMBOL, LinkCurrentToSymbol, CanLinkToSymbol);
    AddMovieCommand(map, ID_CHANGE_LINK, LinkCurrentToSymbol, CanChangeLink);
    AddMovieCommand(map, ID_INSERT_LIBRARY_SYMBOL, InsertFromLibrary, CanInsertFromLibrary);
}

const CommandMap kCommands(CommandScope::Document, [](CommandMap& map) {
    // A scene cannot be inserted while the symbol editor is open.
    AddMovieCommand(map, ID_INSERT_SCENE, Inserting(InsertScene), std::not_fn(&CDocObj::IsSymbolEditorOpen));
    AddMovieCommand(map, ID_INSERT_BUTTON, Inserting(InsertButton), CanInsertButton);
    AddMovieCommand(map, ID_INSERT_MOVIE_CLIP, Inserting(InsertEmptyMovieClip),
                    [](const CDocObj& movie) { return IsSceneEditable(*movie.GetDocument()); });
    AddMovieCommand(map, ID_INSERT_EXTERNAL_MEDIA, Inserting(InsertExternalMedia),
                    [](const CDocObj& movie) { return IsSceneEditable(*movie.GetDocument()); });

    AddMovieCommand(map, ID_INSERT_FRAME, InsertFrame, CanInsertFrames);
    AddMovieCommand(map, ID_INSERT_SECOND, InsertSecond, CanInsertFrames);
    AddMovieCommand(map, ID_DELETE_FRAME, DeleteFrame, CanDeleteFrames);
    AddMovieCommand(map, ID_DELETE_SECOND, DeleteSecond, CanDeleteFrames);
    AddMovieCommand(map, ID_INSERT_KEYFRAME, InsertAndShowKeyframe, CanInsertKeyframe);

    // The limits of each range are themselves commands in it, so a new command has to be numbered
    // between them to be handled.
    AddScriptRange(map, ID_FIRST_STATEMENT, ID_LAST_STATEMENT, AddStatementById, CanAddStatementById);
    AddScriptRange(map, ID_FIRST_FRAME_EVENT, ID_LAST_FRAME_EVENT, AddEventById, CanAddEventById);
    AddScriptRange(map, ID_FIRST_BUTTON_EVENT, ID_LAST_BUTTON_EVENT, AddEventById, CanAddEventById);
    AddScriptRange(map, ID_FIRST_CLIP_EVENT, ID_LAST_CLIP_EVENT, AddEventById, CanAddEventById);
    AddLibraryCommands(map);
});

} // namespace

} // namespace zanvo
