/*
 * Registers the commands that group, convert, break up, split and merge objects. Those that need a
 * decision ask first through AskIf and give the answers to the model function; Cancel at any
 * question leaves the movie unchanged. AddRestructuring remembers the widget with the keyboard
 * before anything is asked, and after a successful change refreshes the panels and gives the
 * keyboard back. A result of false, whether from Cancel or from the model function, skips that
 * refresh.
 */
#include "model/editing/StructureCommands.h"

#include "framework/look/Icons.h"
#include "model/editing/SelectionCommands.h"
#include "model/symbol/SymbolObj.h"
#include "panels/arrange/BreakShapeDlg.h"
#include "panels/commands/MovieCommands.h"
#include "panels/library/AuthorComponentDialog.h"
#include "panels/library/ObjectAttributesDialog.h"
#include "platform/Prompts.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/workspace/Workspace.h"

#include <QApplication>
#include <QPointer>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_ASK_CLIPS_BEFORE_GROUPING, 7141,
           "You have selected some objects that have effects.\n\nConvert those objects into Movie Clips before "
           "grouping?\n\n(If 'No' then those effects will be lost)");
ZANVO_TEXT(IDS_ASK_EMPTY_OVERLAPS, 7245, "Make the overlapped regions of objects with the same fill style empty?");
ZANVO_TEXT(IDS_ASK_KEEP_EFFECTS, 7281,
           "Keep any effects and transforms with the original object?\n\n(If 'No' then those effects will move to the "
           "new movie clip)");
ZANVO_TEXT(IDS_ASK_KEEP_EVENTS, 7282,
           "Keep any events with the original object?\n\n(If 'No' then those events will move to the new movie clip)");

// Yes when there is no need to ask; nothing for Cancel.
std::optional<bool> AskIf(bool needed, const QString& question, Answer defaultAnswer = Answer::Yes)
{
    const Answer answer =
        needed ? ShowMessageBox({question, MessageButtons::YesNoCancel, MessageIcon::Question, defaultAnswer})
               : Answer::Yes;
    // Yes gives true, No gives false and Cancel gives an empty optional. An optional that holds
    // false still tests as true, so callers check it first and then dereference it to get the
    // answer.
    return answer == Answer::Cancel ? std::nullopt : std::optional(answer == Answer::Yes);
}

bool HasEffectsOrTransforms(const CZanvoObj* selected)
{
    const CSymbolObj& object = *selected->AsSymbol();
    // The matrix is compared with a plain move to the object's own position. An object that was
    // only moved to 100, 50 therefore does not count, while one that was also scaled or rotated
    // does.
    return object.HasEffects() || object.GetColorTransform() != CColorTransform() ||
           object.GetMatrix() != CMatrix3::Translation(object.GetPosition());
}

bool AskAndGroup(CDocObj& movie)
{
    // Asked only if something selected has effects; otherwise the answer is yes without a message
    // box.
    const auto keepEffects =
        AskIf(GetEditableSelectionOwner(movie)->SelectionHasEffects(), IDS_ASK_CLIPS_BEFORE_GROUPING);
    return keepEffects && GroupAsGroup(movie, *keepEffects);
}

bool AskAndGroupAsShape(CDocObj& movie)
{
    // There is no condition to test, so the question appears each time, with No as the default
    // button.
    const auto emptyOverlaps = AskIf(true, IDS_ASK_EMPTY_OVERLAPS, Answer::No);
    return emptyOverlaps && GroupSelectionAsShape(movie, *emptyOverlaps);
}

// Builds the action for both conversions, which differ only in the function they call at the end.
auto AskAndConvert(bool (*convert)(CDocObj&, bool keepEffects, bool keepEvents))
{
    return [convert](CDocObj& movie) {
        const CSymbolObj& owner = *GetEditableSelectionOwner(movie);
        const auto keepEffects =
            AskIf(std::ranges::any_of(owner.GetSelection(), HasEffectsOrTransforms), IDS_ASK_KEEP_EFFECTS);
        // Cancelling the first question skips the second one, and the conversion needs both
        // answers. With no effects and no events in the selection, no question appears and both
        // flags are true.
        const auto keepEvents = keepEffects ? AskIf(owner.SelectionHasEvents(), IDS_ASK_KEEP_EVENTS) : std::nullopt;
        return keepEvents && convert(movie, *keepEffects, *keepEvents);
    };
}

// Wraps a change that returns whether it did anything.
void AddRestructuring(CommandMap& map, CommandId id, std::function<bool(CDocObj&)> change, MovieTest enabled)
{
    const auto run = [change = std::move(change)](CDocObj& movie) {
        // Taken before the change because a message box moves the keyboard focus. The QPointer
        // becomes null if the widget is deleted meanwhile, and RefreshPanelsKeepFocus then falls
        // back to the widget that has the focus at that time.
        const QPointer<QWidget> focus = QApplication::focusWidget();
        if (change(movie))
            RefreshPanelsKeepFocus(movie, false, focus);
    };
    AddMovieCommand(map, id, run, std::move(enabled));
}

void AskAndBreakIntoPieces(CZanvoDoc& document)
{
    const QPointer<QWidget> focus = QApplication::focusWidget();
    // This handler is added to the map directly, so the dialog is open without the update batch
    // and wait cursor of AddMovieCommand.
    CBreakShapeDlg dialog;
    if (!dialog.DoModal())
        return;
    // Starts after the dialog has closed, so the wait cursor covers only the work itself.
    const WaitCursor wait;
    // The settings are fetched after the dialog was confirmed, not when the command starts.
    if (BreakIntoPieces(*document.GetDocObj(), GetStoredBreakSettings()))
        RefreshPanelsKeepFocus(*document.GetDocObj(), false, focus);
}

const CommandMap kCommands(CommandScope::Document, [](CommandMap& map) {
    const auto groupAsClip = [](CDocObj& movie) {
        // Direct editing on the stage is ended before the objects are regrouped.
        movie.EndDirectEditing();
        return GroupAsMovieClip(movie);
    };
    AddRestructuring(map, ID_GROUP_AS_GROUP, AskAndGroup, CanGroupSelection);
    AddRestructuring(map, ID_GROUP_AS_BUTTON, GroupAsButton, CanMakeButtons);
    AddRestructuring(map, ID_GROUP_AS_MOVIE_CLIP, groupAsClip, CanConvertToMovieClip);
    AddRestructuring(map, ID_GROUP_AS_SHAPE, AskAndGroupAsShape, CanGroupAsShape);
    // Ungrouping has no refresh of the panels here, unlike the restructuring commands around it.
    AddMovieCommand(map, ID_UNGROUP, UngroupSelection, CanUngroupSelection);
    AddRestructuring(map, ID_CONVERT_TO_BUTTON, AskAndConvert(ConvertToButton), CanMakeButtons);
    AddRestructuring(map, ID_CONVERT_TO_MOVIE_CLIP, AskAndConvert(ConvertToMovieClip), CanConvertToMovieClip);
    AddRestructuring(map, ID_BREAK_INTO_LETTERS, BreakIntoLetters, CanBreakIntoLetters);
    AddRestructuring(map, ID_BREAK_INTO_SHAPES, BreakIntoShapes, CanBreakIntoShapes);
    // The enabling test is wrapped in OfMovie by hand, which AddMovieCommand would otherwise do.
    map.Add(ID_BREAK_INTO_PIECES, AskAndBreakIntoPieces).EnabledIf(OfMovie(CanBreakIntoPieces));
    AddMovieCommand(map, ID_CLOSE_SHAPE, CloseShape, CanCloseShape);
    AddRestructuring(map, ID_SPLIT_SCENE, SplitScene, CanSplitScene);
    AddRestructuring(map, ID_MERGE_SCENES, MergeScenes, CanMergeScenes);
    AddMovieCommand(
        map, ID_AUTHOR_COMPONENT,
        [](CDocObj& movie) {
            // No widget is passed on, so the keyboard stays with whichever one holds it once the
            // component has been authored.
            if (AuthorComponent(movie))
                RefreshPanelsKeepFocus(movie);
        },
        CanAuthorComponent);
    AddMovieCommand(
        map, ID_OBJECT_PROPERTIES, [](CDocObj&) { EditAttributes(nullptr); },
        [](const CDocObj& movie) {
            // Any current object will do except a scene; with none, the command is disabled.
            const CSymbolObj* object = movie.GetCurrentSymbol();
            return object && !object->IsSceneObj();
        });
});

} // namespace

} // namespace zanvo
