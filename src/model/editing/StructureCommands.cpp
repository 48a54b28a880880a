/*
 * Carries out the commands that group, convert, break apart, close, split and merge what is
 * selected, with a matching test that tells whether each can run. Most commands hand their test
 * result and a change to Restructure, which opens an undo step on the selection's owner, runs the
 * change and keeps the step if the change reports success. Closing a shape and splitting or
 * merging scenes work on other objects than that owner, so they test and open their undo steps
 * themselves.
 */
#include "model/editing/StructureCommands.h"

#include "model/editing/SelectionCommands.h"
#include "model/editing/UndoStep.h"
#include "model/structure/Structure.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SpriteObj.h"

namespace zanvo {

namespace {

// Restructure fills %1 with the display name of the owner, and CloseShape with that of the shape.
// The two scene texts take no name.
ZANVO_TEXT(IDS_UNDO_GROUP_AS_GROUP, 0, "Group selection as group within %1");
ZANVO_TEXT(IDS_UNDO_GROUP_AS_CLIP, 0, "Group selection as movie clip within %1");
ZANVO_TEXT(IDS_UNDO_GROUP_AS_BUTTON, 0, "Group selection as button within %1");
ZANVO_TEXT(IDS_UNDO_GROUP_AS_SHAPE, 0, "Group selection as shape within %1");
ZANVO_TEXT(IDS_UNDO_UNGROUP, 0, "Ungroup within %1");
ZANVO_TEXT(IDS_UNDO_CONVERT_TO_CLIPS, 0, "Group each as moveiclip within %1");
ZANVO_TEXT(IDS_UNDO_CONVERT_TO_BUTTONS, 0, "Group each as button within %1");
ZANVO_TEXT(IDS_UNDO_BREAK_INTO_LETTERS, 0, "Split each into letters within %1");
ZANVO_TEXT(IDS_UNDO_BREAK_INTO_SHAPES, 0, "Split each into shapes within %1");
ZANVO_TEXT(IDS_UNDO_BREAK_INTO_PIECES, 0, "Split each into pieces within %1");
ZANVO_TEXT(IDS_UNDO_CLOSE_SHAPE, 0, "Close shape %1");
ZANVO_TEXT(IDS_UNDO_SPLIT_SCENE, 0, "Split scene");
ZANVO_TEXT(IDS_UNDO_MERGE_SCENES, 0, "Merge scenes");

// Null means that there is nothing to restructure; the tests below that build on it then answer
// false.
CSymbolObj* GetOwner(const CDocObj& movie)
{
    return GetObjectOffTimeline(movie) ? GetEditableSelectionOwner(movie) : nullptr;
}

// Whether the test holds for a selected object that may be taken apart.
bool AnyOpenSelected(const CDocObj& movie, const std::function<bool(const CSymbolObj&)>& test)
{
    // One fitting object is enough, so a mixed selection still enables the command. The objects in
    // the selection of such an owner must all be symbols, as AsSymbol is dereferenced unchecked.
    const CSymbolObj* owner = GetOwner(movie);
    return owner && std::ranges::any_of(owner->GetSelection(), [&](const CZanvoObj* object) {
               return !object->AreChildrenReadOnly() && test(*object->AsSymbol());
           });
}

// `allowed` must be true only when GetOwner finds an owner, since the result is dereferenced.
// Every test passed in here goes through GetOwner first. The step is opened before the change
// runs, and the description is made then too, from the owner's name at that time.
bool Restructure(CDocObj& movie, bool allowed, const ResString& description,
                 const std::function<bool(CSymbolObj& owner)>& change)
{
    if (!allowed)
        return false;
    CSymbolObj& owner = *GetOwner(movie);
    UndoStep step(movie, description(owner.GetDisplayName()));
    return step.KeepIf(change(owner));
}

// For a change that is certain to do something.
template <class Change>
auto Always(Change change)
{
    // The result of the change itself is dropped, so the undo step is kept each time.
    return [change](CSymbolObj& owner) {
        change(owner);
        return true;
    };
}

// Looks into groups at any depth, so a group counts as soon as one shape or text with content lies
// somewhere inside it. An empty group, or a nested one whose children are read-only, does not
// count.
bool HoldsShapes(const CSymbolObj& object)
{
    if (IsLeftOutOfShapes(object) || object.AreChildrenReadOnly())
        return false;
    if (object.IsGroupObj())
        return std::ranges::any_of(object.Symbols(), [](const CSymbolObj* child) { return HoldsShapes(*child); });
    return (object.IsGraphicObj() || object.IsTextObj()) && object.HasContent();
}

// Gives the first open layer only, so a shape with two open layers needs CloseShape twice.
CShapeWithStyle* FindOpenLayer(const CDocObj& movie)
{
    const auto* shape = dynamic_cast<const CGraphicObj*>(movie.GetCurrentSymbol());
    if (!shape || shape->AreAnyPropertiesLocked() || shape->GetShapeCore().IsAutoShape())
        return nullptr;
    for (const auto& layer : shape->GetShapeCore().GetLayers()) {
        constexpr int kMoveAndOneEdge = 2;
        // A path with a single record has only its starting move and no edge to close.
        if (layer->GetCount() >= kMoveAndOneEdge && !layer->IsClosed())
            return layer.get();
    }
    return nullptr;
}

} // namespace

bool CanGroupSelection(const CDocObj& movie)
{
    const CSymbolObj* owner = GetOwner(movie);
    return owner && !owner->SelectionHasAudio();
}

bool GroupAsGroup(CDocObj& movie, bool keepEffects)
{
    return Restructure(movie, CanGroupSelection(movie), IDS_UNDO_GROUP_AS_GROUP, [=](CSymbolObj& owner) {
        // Effects are dealt with while the objects are still selected one by one, before the
        // grouping puts them into one object.
        if (keepEffects) {
            owner.WrapSelectionWithEffects(true, true, false);
        } else {
            for (CSymbolObj* object : GetSelectedSymbolsInOrder(owner))
                object->RemoveAllEffects();
        }
        return owner.GroupAsGroup() != nullptr;
    });
}

bool GroupAsMovieClip(CDocObj& movie)
{
    // Uses the test for conversion, so a selection with audio can go into a movie clip although it
    // cannot become a group or a button.
    return Restructure(movie, CanConvertToMovieClip(movie), IDS_UNDO_GROUP_AS_CLIP,
                       Always(std::mem_fn(&CSymbolObj::GroupSelectionIntoMovieClip)));
}

// A button may not be made inside another button. CanGroupSelection comes first and makes sure
// that there is an owner to ask.
bool CanMakeButtons(const CDocObj& movie)
{
    return CanGroupSelection(movie) && !GetOwner(movie)->FindButtonAncestor();
}

bool GroupAsButton(CDocObj& movie)
{
    return Restructure(movie, CanMakeButtons(movie), IDS_UNDO_GROUP_AS_BUTTON, [](CSymbolObj& owner) {
        // A state has no timeline on which effects could play.
        owner.WrapSelectionWithEffects(true, true, false);
        return owner.GroupAsButton() != nullptr;
    });
}

bool CanGroupAsShape(const CDocObj& movie)
{
    return AnyOpenSelected(movie, HoldsShapes);
}

// Null when the command is not allowed. The change writes to the local by reference, which works
// because Restructure runs it before returning.
CGraphicObj* GroupSelectionAsShape(CDocObj& movie, bool emptyOverlaps)
{
    CGraphicObj* shape = nullptr;
    Restructure(movie, CanGroupAsShape(movie), IDS_UNDO_GROUP_AS_SHAPE,
                Always([&](CSymbolObj& owner) { shape = owner.GroupAsShape(emptyOverlaps); }));
    return shape;
}

bool CanUngroupSelection(const CDocObj& movie)
{
    return AnyOpenSelected(movie, &CSymbolObj::CanUngroup);
}

// The change reports for itself whether anything was ungrouped, and without that no undo step
// remains.
bool UngroupSelection(CDocObj& movie)
{
    return Restructure(movie, CanUngroupSelection(movie), IDS_UNDO_UNGROUP,
                       [](CSymbolObj& owner) { return owner.UngroupSelection(true); });
}

// Unlike GroupAsButton, this converts the selected objects one by one and leaves the choice about
// effects and events to the caller.
bool ConvertToButton(CDocObj& movie, bool keepEffects, bool keepEvents)
{
    return Restructure(movie, CanMakeButtons(movie), IDS_UNDO_CONVERT_TO_BUTTONS,
                       Always([=](CSymbolObj& owner) { owner.ConvertSelection(keepEffects, keepEvents, false); }));
}

bool CanConvertToMovieClip(const CDocObj& movie)
{
    return GetOwner(movie) != nullptr;
}

bool ConvertToMovieClip(CDocObj& movie, bool keepEffects, bool keepEvents)
{
    return Restructure(movie, CanConvertToMovieClip(movie), IDS_UNDO_CONVERT_TO_CLIPS,
                       Always([=](CSymbolObj& owner) { owner.WrapSelection(keepEffects, keepEvents, false); }));
}

bool CanBreakIntoLetters(const CDocObj& movie)
{
    return AnyOpenSelected(movie, [](const CSymbolObj& object) { return object.IsTextObj() && object.HasContent(); });
}

bool BreakIntoLetters(CDocObj& movie)
{
    return Restructure(movie, CanBreakIntoLetters(movie), IDS_UNDO_BREAK_INTO_LETTERS,
                       Always([](CSymbolObj& owner) { owner.BreakSelectionIntoLetters(true); }));
}

bool CanBreakIntoShapes(const CDocObj& movie)
{
    return AnyOpenSelected(movie, &CSymbolObj::CanBreakApart);
}

bool BreakIntoShapes(CDocObj& movie)
{
    return Restructure(movie, CanBreakIntoShapes(movie), IDS_UNDO_BREAK_INTO_SHAPES,
                       Always([](CSymbolObj& owner) { owner.BreakSelectionIntoShapes(true); }));
}

// Looks only at the selected objects themselves: a group does not qualify through the shapes
// inside it, as it does for CanGroupAsShape.
bool CanBreakIntoPieces(const CDocObj& movie)
{
    return AnyOpenSelected(movie, [](const CSymbolObj& object) {
        return (object.IsGraphicObj() || object.IsTextObj()) && object.HasContent();
    });
}

bool BreakIntoPieces(CDocObj& movie, const BreakSettings& settings)
{
    return Restructure(movie, CanBreakIntoPieces(movie), IDS_UNDO_BREAK_INTO_PIECES, [&](CSymbolObj& owner) {
        // This has to be a copy, because the selection is compared with it after the break. A
        // changed selection counts as a change even when the call itself reports none.
        const CZanvoObj::SelectionList before = owner.GetSelection();
        return owner.BreakSelectionIntoPieces(settings, true) || owner.GetSelection() != before;
    });
}

bool CanCloseShape(const CDocObj& movie)
{
    return FindOpenLayer(movie) != nullptr;
}

// Does nothing without an open layer. When FindOpenLayer finds one, the current symbol is a shape
// and so cannot be null.
void CloseShape(CDocObj& movie)
{
    CShapeWithStyle* layer = FindOpenLayer(movie);
    if (!layer)
        return;
    CSymbolObj& shape = *movie.GetCurrentSymbol();
    const UndoStep step(movie, IDS_UNDO_CLOSE_SHAPE(shape.GetDisplayName()));
    layer->Close();
    shape.InvalidateBounds();
    shape.NotifyContentChanged();
}

bool CanSplitScene(const CDocObj& movie)
{
    const CSceneObj* scene = movie.GetCurrentScene();
    // The scene must itself be the timeline under edit, not merely contain it, and must yield at
    // least two parts.
    return scene && scene == movie.GetEditingTimelineWithFrames() && !scene->AreChildrenReadOnly() &&
           scene->CountSplitScenes() > 1;
}

bool SplitScene(CDocObj& movie)
{
    if (!CanSplitScene(movie))
        return false;
    const UndoStep step(movie, IDS_UNDO_SPLIT_SCENE);
    return movie.GetCurrentScene()->SplitIntoScenes() > 1;
}

// Concerns the selection of the movie itself, whose children are the scenes, and not that of a
// timeline. MergeScenes relies on this for its casts and for having a second scene.
bool CanMergeScenes(const CDocObj& movie)
{
    return movie.HasMultipleSelection() && !movie.IsSymbolEditorOpen() &&
           std::ranges::none_of(movie.GetSelection(), &CZanvoObj::AreChildrenReadOnly);
}

bool MergeScenes(CDocObj& movie)
{
    if (!CanMergeScenes(movie))
        return false;
    const UndoStep step(movie, IDS_UNDO_MERGE_SCENES);
    const std::vector<CSymbolObj*> scenes = GetSelectedSymbolsInOrder(movie);
    const auto advanceOf = [](const CSceneObj& scene) {
        // An overlap longer than its scene counts as no advance, so a later scene never starts
        // before an earlier one.
        return std::max(scene.GetFrameCount() - scene.GetOptions().overlap, 0);
    };
    auto& first = static_cast<CSceneObj&>(*scenes.front());
    // Measured before any merge, since merging can lengthen the first scene. With 100 frames and
    // an overlap of 10, then 50 frames and an overlap of 5, the second scene starts at 90 and the
    // third at 90 + 45 = 135.
    int offset = advanceOf(first);
    for (CSymbolObj* selected : std::span(scenes).subspan(1)) {
        auto& scene = static_cast<CSceneObj&>(*selected);
        // Has to be read before the scene is deleted at the end of this round.
        const int advance = advanceOf(scene);
        first.MergeScene(scene, offset);
        offset += advance;
        movie.DeleteChildAt(GetPositionInParent(scene));
    }
    // The other selected scenes are gone by now, so the selection is set to the one that remains.
    movie.SelectChildObject(&first);
    return true;
}

} // namespace zanvo
