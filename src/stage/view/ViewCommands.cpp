/*
 * Fills the command map with the on/off commands of the view: grid and guide settings, drawing
 * options, transforming as a group and previewing a frame. AddSwitch does the work for them all:
 * it takes one function that reads a state and one that writes it, and derives both the toggle and
 * the check mark from them. No command keeps a flag of its own, so a menu item and its button stay
 * in step merely by reading the same state.
 */
#include "model/symbol/SceneObj.h"
#include "model/symbol/TransformGroup.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/workspace/DisplayOptions.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

struct GridSwitch {
    CommandId menuId;
    CommandId buttonId;
    // A pointer to member, not to a value: it names the setting, and is applied to whatever
    // GridSettings the movie at hand returns.
    bool GridSettings::*setting;
};

constexpr GridSwitch kGridSwitches[] = {
    {ID_SHOW_GRID, ID_SHOW_GRID_BUTTON, &GridSettings::showGrid},
    {ID_SHOW_GUIDES, ID_SHOW_GUIDES_BUTTON, &GridSettings::showGuides},
    {ID_LOCK_GUIDES, ID_LOCK_GUIDES_BUTTON, &GridSettings::lockGuides},
    {ID_SNAP_TO_GRID, ID_SNAP_TO_GRID_BUTTON, &GridSettings::snapToGrid},
    {ID_SNAP_TO_PIXELS, ID_SNAP_TO_PIXELS_BUTTON, &GridSettings::snapToPixels},
    {ID_SNAP_TO_HANDLES, ID_SNAP_TO_HANDLES_BUTTON, &GridSettings::snapToHandles},
    {ID_SNAP_TO_GUIDES, ID_SNAP_TO_GUIDES_BUTTON, &GridSettings::snapToGuides},
};

// `isOn` takes the movie, and `set` the movie and the new value.
template <class Get, class Set>
void AddSwitch(CommandMap& map, CommandId id, Get isOn, Set set, bool (*enabled)(const CZanvoDoc&) = HasScenes)
{
    // The lambdas capture by value, because the map runs them long after AddSwitch and its
    // arguments are gone.
    const auto toggle = [=](CZanvoDoc& document) {
        const CDocUpdateBatch batch(&document);
        CDocObj& movie = *document.GetDocObj();
        set(movie, !isOn(movie));
        movie.InvalidateStageView();
    };
    map.Add(id, toggle).EnabledIf(enabled).CheckedIf([=](CZanvoDoc& document) { return isOn(*document.GetDocObj()); });
}

void AddGridSwitch(CommandMap& map, CommandId id, bool GridSettings::*setting)
{
    // The settings are changed in a copy and handed back whole, so the other switches keep their
    // values and the movie learns of the change through SetGridSettings.
    const auto set = [setting](CDocObj& movie, bool on) {
        GridSettings grid = movie.GetGridSettings();
        grid.*setting = on;
        movie.SetGridSettings(grid);
    };
    AddSwitch(
        map, id, [setting](const CDocObj& movie) { return movie.GetGridSettings().*setting; }, set);
}

void AddOptionSwitch(CommandMap& map, CommandId id, const Option<bool>& option)
{
    // The option is captured by reference, so it has to outlive the map. A temporary must not be
    // passed here.
    AddSwitch(
        map, id, [&option](const CDocObj&) { return option.Get(); }, [&option](CDocObj&, bool on) { option.Set(on); });
}

bool HasCurrentObject(const CZanvoDoc& document)
{
    // The timeline being edited can itself be the current symbol; that does not count as an object
    // to transform.
    const CSymbolObj* current = document.GetDocObj()->GetCurrentSymbol();
    return HasScenes(document) && current && current != document.GetDocObj()->GetEditingTimeline();
}

bool CanPreviewFrame(const CZanvoDoc& document)
{
    const CSceneObj* timeline = document.GetDocObj()->GetEditingTimeline();
    // Already playing movies and symbol editors have no single frame to preview.
    return timeline && !timeline->IsSymbolEditor() && !document.GetDocObj()->GetActivity().playing;
}

const CommandMap kViewCommands(CommandScope::Document, [](CommandMap& map) {
    for (const GridSwitch& entry : kGridSwitches) {
        AddGridSwitch(map, entry.menuId, entry.setting);
        AddGridSwitch(map, entry.buttonId, entry.setting);
    }
    AddOptionSwitch(map, ID_SHOW_BOUNDING_BOXES, kOptionShowBoundingBox);
    AddOptionSwitch(map, ID_SHOW_OUTLINES, kOptionShowOutlines);
    AddOptionSwitch(map, ID_SHOW_ORIGINAL_POSITION, kOptionShowOriginalPosition);
    for (const CommandId id : {ID_TRANSFORM_AS_GROUP, ID_TRANSFORM_AS_GROUP_BUTTON}) {
        AddSwitch(
            map, id, [](const CDocObj&) { return CTransformGroup::Instance().GetTransformAsGroup(); },
            [](CDocObj&, bool on) { CTransformGroup::Instance().SetTransformAsGroup(on); }, HasCurrentObject);
    }
    for (const CommandId id : {ID_PREVIEW_FRAME, ID_PREVIEW_FRAME_BUTTON})
        AddSwitch(map, id, std::mem_fn(&CDocObj::IsEditingInsideSymbol), std::mem_fn(&CDocObj::SetEditMode),
                  CanPreviewFrame);
});

} // namespace

} // namespace zanvo
