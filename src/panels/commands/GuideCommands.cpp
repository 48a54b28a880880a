/*
 * Inserts, edits and removes the guides of the stage. Both insert commands work out a point in
 * twips and pass it to InsertGuide, which shows a trial guide behind the dialog and then replaces
 * it with the confirmed one. Guides sit in two lists, one for those shown across scenes and one
 * for the rest, so each add, remove and count names its list. The commands that use the stage view
 * dereference it unchecked and depend on their enabling tests.
 */
#include "framework/standard/EditGuideDlg.h"
#include "model/symbol/SceneObj.h"
#include "panels/commands/MovieCommands.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/select/SelectTool.h"
#include "stage/view/ViewWnd.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

void ShowGuides(CDocObj& movie)
{
    movie.InvalidateStageView();
    movie.GetDocument()->UpdateAll();
}

void InsertGuide(CDocObj& movie, bool horizontal, const CDoublePoint& twips, bool atPointer)
{
    // A horizontal guide is placed by its y, a vertical one by its x. The dialog works in pixels,
    // so the value is divided on the way in and multiplied on the way out.
    const double position = horizontal ? twips.y : twips.x;
    const bool mayCrossScenes = !movie.IsSymbolEditorOpen();
    // Guides across scenes are offered only while the symbol editor is closed.
    CEditGuideDlg dialog({.position = position / kTwipsPerPixel,
                          .horizontal = horizontal,
                          .offersAcrossScenes = mayCrossScenes,
                          .atPointer = atPointer});
    // The guide shows while the dialog is open.
    const bool shownAcrossScenes = mayCrossScenes && dialog.IsAcrossScenes();
    // The list is chosen before the dialog runs and kept in a constant, since the user may change
    // the choice while it is open.
    movie.AddGuide(horizontal, position, false, shownAcrossScenes);
    ShowGuides(movie);
    const bool confirmed = dialog.DoModal();
    // The trial guide is taken to be the last in its list. It goes whether the user confirms or
    // cancels, so a confirmed guide is not there twice.
    movie.RemoveGuide(movie.GetGuideCount(shownAcrossScenes) - 1, shownAcrossScenes, false);
    if (confirmed)
        movie.AddGuide(horizontal, dialog.Position() * kTwipsPerPixel, true, mayCrossScenes && dialog.IsAcrossScenes());
    ShowGuides(movie);
}

bool HasStage(const CDocObj&)
{
    return GetWorkspace().GetViewWnd() != nullptr;
}

bool IsMenuOnGuide(const CDocObj& movie)
{
    return HasStage(movie) && GetWorkspace().GetViewWnd()->GetMenuGuideIndex() >= 0;
}

void AddInsertCommands(CommandMap& map, bool horizontal, CommandId inMiddle, CommandId atPointer)
{
    const auto insertInMiddle = [horizontal](CZanvoDoc& document) {
        // Half the movie's size, whichever timeline is open; the dialog shows where that is.
        CDocObj& movie = *document.GetDocObj();
        // For a movie of 550 by 400 pixels this gives 275 by 200 in twips, so a horizontal guide
        // starts at 200 and a vertical one at 275.
        InsertGuide(movie, horizontal, movie.GetMovieSize().Scaled(kTwipsPerPixel / 2.0), false);
    };
    const auto insertAtPointer = [horizontal](CZanvoDoc& document) {
        const CViewWnd& view = *GetWorkspace().GetViewWnd();
        const CDoublePoint point = CDoublePoint(view.GetMenuGuidePoint()).Scaled(kTwipsPerPixel);
        // The pointer's position is in view coordinates; the inverse of the view matrix takes it
        // back to the movie's.
        InsertGuide(*document.GetDocObj(), horizontal, view.GetViewMatrix().InverseTransformPoint(point), true);
    };
    map.Add(inMiddle, insertInMiddle).EnabledIf(OfMovie(HasStage));
    // Not offered when the menu was opened on a guide, where the edit command applies instead.
    map.Add(atPointer, insertAtPointer).EnabledIf(OfMovie(HasStage)).EnabledIf(OfMovie(std::not_fn(IsMenuOnGuide)));
}

void EditGuideOfMenu()
{
    CViewWnd& view = *GetWorkspace().GetViewWnd();
    EditGuide(*view.GetDocObj(), {view.GetMenuGuideIndex(), view.IsMenuGuideDocumentLevel()}, &view);
}

const CommandMap kCommands(CommandScope::Document, [](CommandMap& map) {
    AddInsertCommands(map, true, ID_INSERT_HORIZONTAL_GUIDE, ID_INSERT_HORIZONTAL_GUIDE_HERE);
    AddInsertCommands(map, false, ID_INSERT_VERTICAL_GUIDE, ID_INSERT_VERTICAL_GUIDE_HERE);
    map.Add(ID_EDIT_GUIDE, EditGuideOfMenu).EnabledIf(OfMovie(IsMenuOnGuide));
    const auto removeAll = [](CDocObj& movie) {
        movie.RemoveAllGuides();
        ShowGuides(movie);
    };
    // Counts both lists, so a single guide in either one is enough to enable the command.
    AddMovieCommand(map, ID_REMOVE_ALL_GUIDES, removeAll,
                    [](const CDocObj& movie) { return movie.GetGuideCount(true) + movie.GetGuideCount(false) > 0; });
});

} // namespace

} // namespace zanvo
