/*
 * Registers the commands that reorder, turn, reset and align the selection, place its anchor and
 * rotation point, and choose the options for aligning. Tables pair command ids with the arguments
 * of the editing functions, and loops in kCommands turn each row into an action with its test. A
 * further command of the same sort usually needs just a row. The check marks are worked out from
 * the movie or from the option each time they are asked for, so no state is kept here.
 */
#include "model/editing/SelectionCommands.h"
#include "model/editing/SelectionGeometry.h"
#include "model/symbol/SymbolObj.h"
#include "panels/commands/MovieCommands.h"
#include "stage/commands/AlignCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

// The same value goes to ArrangeSelection and to CanArrangeSelection, so each direction is enabled
// on its own terms.
constexpr std::pair<CommandId, Arrangement> kArrangements[] = {
    {ID_BRING_FORWARD, Arrangement::Forward},
    {ID_BRING_TO_FRONT, Arrangement::ToFront},
    {ID_SEND_BACKWARD, Arrangement::Backward},
    {ID_SEND_TO_BACK, Arrangement::ToBack},
};

// A turn with its two commands. The first calls TransformSelection with each set to false, the
// second with true.
struct TurnCommands {
    Turn turn;
    CommandId together;
    CommandId each;
};

// The left quarter turn goes with the ids for 270 degrees, as three quarter turns to the right end
// in the same position.
constexpr TurnCommands kTurns[] = {
    {Turn::FlipHorizontal, ID_TRANSFORM_FLIP_HORIZONTAL, ID_RESHAPE_FLIP_HORIZONTAL},
    {Turn::FlipVertical, ID_TRANSFORM_FLIP_VERTICAL, ID_RESHAPE_FLIP_VERTICAL},
    {Turn::Right, ID_TRANSFORM_ROTATE_90, ID_RESHAPE_ROTATE_90},
    {Turn::Half, ID_TRANSFORM_ROTATE_180, ID_RESHAPE_ROTATE_180},
    {Turn::Left, ID_TRANSFORM_ROTATE_270, ID_RESHAPE_ROTATE_270},
};

using A = Alignment;
// A row gives the kind of operation, the axis and the line to go by. The rows for Space and
// SameSize leave the last to its default.
constexpr std::pair<CommandId, Alignment> kAlignments[] = {
    {ID_ALIGN_LEFT, {A::Align, A::X, A::Start}},
    {ID_ALIGN_HORIZONTAL_CENTER, {A::Align, A::X, A::Middle}},
    {ID_ALIGN_RIGHT, {A::Align, A::X, A::End}},
    {ID_ALIGN_HORIZONTAL_ANCHOR, {A::Align, A::X, A::Anchor}},
    {ID_ALIGN_TOP, {A::Align, A::Y, A::Start}},
    {ID_ALIGN_VERTICAL_CENTER, {A::Align, A::Y, A::Middle}},
    {ID_ALIGN_BOTTOM, {A::Align, A::Y, A::End}},
    {ID_ALIGN_VERTICAL_ANCHOR, {A::Align, A::Y, A::Anchor}},
    {ID_DISTRIBUTE_LEFT, {A::Distribute, A::X, A::Start}},
    {ID_DISTRIBUTE_HORIZONTAL_CENTER, {A::Distribute, A::X, A::Middle}},
    {ID_DISTRIBUTE_RIGHT, {A::Distribute, A::X, A::End}},
    {ID_DISTRIBUTE_HORIZONTAL_ANCHOR, {A::Distribute, A::X, A::Anchor}},
    {ID_DISTRIBUTE_TOP, {A::Distribute, A::Y, A::Start}},
    {ID_DISTRIBUTE_VERTICAL_CENTER, {A::Distribute, A::Y, A::Middle}},
    {ID_DISTRIBUTE_BOTTOM, {A::Distribute, A::Y, A::End}},
    {ID_DISTRIBUTE_VERTICAL_ANCHOR, {A::Distribute, A::Y, A::Anchor}},
    {ID_SPACE_HORIZONTALLY, {A::Space, A::X}},
    {ID_SPACE_VERTICALLY, {A::Space, A::Y}},
    {ID_SPACE_BOTH, {A::Space, A::Both}},
    {ID_SAME_WIDTH, {A::SameSize, A::X}},
    {ID_SAME_HEIGHT, {A::SameSize, A::Y}},
    {ID_SAME_SIZE, {A::SameSize, A::Both}},
};

// A reference point with the command that makes it the anchor and the one that makes it the
// rotation point.
struct PointCommands {
    RefPointCode code;
    CommandId anchor;
    CommandId rotationPoint;
};

constexpr PointCommands kPoints[] = {
    {kRefTopLeft, ID_ANCHOR_TOP_LEFT, ID_ROTATION_POINT_TOP_LEFT},
    {kRefTop, ID_ANCHOR_TOP_CENTER, ID_ROTATION_POINT_TOP_CENTER},
    {kRefTopRight, ID_ANCHOR_TOP_RIGHT, ID_ROTATION_POINT_TOP_RIGHT},
    {kRefLeft, ID_ANCHOR_CENTER_LEFT, ID_ROTATION_POINT_CENTER_LEFT},
    {kRefCenter, ID_ANCHOR_CENTER, ID_ROTATION_POINT_CENTER},
    {kRefRight, ID_ANCHOR_CENTER_RIGHT, ID_ROTATION_POINT_CENTER_RIGHT},
    {kRefBottomLeft, ID_ANCHOR_BOTTOM_LEFT, ID_ROTATION_POINT_BOTTOM_LEFT},
    {kRefBottom, ID_ANCHOR_BOTTOM_CENTER, ID_ROTATION_POINT_BOTTOM_CENTER},
    {kRefBottomRight, ID_ANCHOR_BOTTOM_RIGHT, ID_ROTATION_POINT_BOTTOM_RIGHT},
};

void AddTurnCommands(CommandMap& map, const TurnCommands& ids)
{
    // Makes the action for either command. The turn and the flag are captured by value, because
    // the action outlives this call.
    const auto turning = [turn = ids.turn](bool each) {
        return [=](CDocObj& movie) { TransformSelection(movie, turn, each); };
    };
    AddMovieCommand(map, ids.together, turning(false), CanTransformSelection);
    // The order of the two tests matters: the current symbol is asked about its lock only once
    // CanTransformSelection has agreed.
    AddMovieCommand(map, ids.each, turning(true), [](const CDocObj& movie) {
        return CanTransformSelection(movie) && !movie.GetCurrentSymbol()->ArePropertiesLocked();
    });
}

// Serves both kinds of point. The setter moves the point to the given code, and the getter tells
// where it lies now, which decides the check mark.
void AddPointCommand(CommandMap& map, CommandId id, int code, void (*set)(CDocObj&, int),
                     CDoublePoint (CSymbolObj::*get)() const)
{
    const auto liesThere = [=](const CDocObj& movie) {
        constexpr double kTolerance = 0.5;
        // With no object, or with locked properties, no point is checked.
        const CSymbolObj* object = GetObjectOffTimeline(movie);
        if (!object || object->ArePropertiesLockedHere())
            return false;
        // The check mark compares positions, so a point that was dragged onto a corner is checked
        // as well. Each axis is judged alone: a distance of (0.5, 0.4) passes, (0.6, 0) does not.
        const CDoublePoint distance = (object->*get)() - object->GetRefPointOfType(code);
        return std::abs(distance.x) <= kTolerance && std::abs(distance.y) <= kTolerance;
    };
    AddMovieCommand(
        map, id, [=](CDocObj& movie) { set(movie, code); }, CanTransformSelection)
        .CheckedIf(OfMovie(liesThere));
}

// Adds one choice of a group that shares an option. The handler is returned so that the caller can
// attach an enabling test.
template <class T>
CommandHandler& AddOptionChoice(CommandMap& map, CommandId id, const Option<T>& option, T value)
{
    // Capturing by value copies the option object itself, so Set and Get on separate copies must
    // reach the same stored value. The panel is reloaded after the option is set, since it would
    // otherwise read the former one.
    const auto choose = [=] {
        option.Set(value);
        GetWorkspace().ReloadPanel(PanelId::Align);
    };
    // Comparing with the current value makes the commands exclusive: choosing one unchecks its
    // neighbours with no further code.
    return map.Add(id, choose).CheckedIf([=] { return option.Get() == value; });
}

const CommandMap kCommands(CommandScope::Document, [](CommandMap& map) {
    // The actions keep references to the rows. That works because the tables have static storage;
    // a table local to this function would leave them dangling.
    for (const auto& row : kArrangements) {
        AddMovieCommand(
            map, row.first, [&row](CDocObj& movie) { ArrangeSelection(movie, row.second); },
            [&row](const CDocObj& movie) { return CanArrangeSelection(movie, row.second); });
    }
    for (const TurnCommands& ids : kTurns)
        AddTurnCommands(map, ids);
    AddMovieCommand(map, ID_TRANSFORM_RESET, ResetTransform, CanTransformSelection);
    for (const auto& row : kAlignments) {
        AddMovieCommand(
            map, row.first, [&row](CDocObj& movie) { AlignSelection(movie, row.second); }, CanAlignSelection);
    }
    for (const PointCommands& ids : kPoints) {
        // Every code is registered twice, and setter and getter must belong together:
        // SetAlignPoint with GetRefPoint, SetRotationPoint with GetReshapeRefPoint.
        AddPointCommand(map, ids.anchor, ids.code, SetAlignPoint, &CSymbolObj::GetRefPoint);
        AddPointCommand(map, ids.rotationPoint, ids.code, SetRotationPoint, &CSymbolObj::GetReshapeRefPoint);
    }
    // How sizes are matched is chosen among the align commands, for what they would align.
    AddOptionChoice(map, ID_ALIGN_BY_RESIZING, kOptionAlignBy, AlignBy::Resizing).EnabledIf(OfMovie(CanAlignSelection));
    AddOptionChoice(map, ID_ALIGN_BY_SCALING, kOptionAlignBy, AlignBy::Scaling).EnabledIf(OfMovie(CanAlignSelection));
    // The four choices of what to align to are given no enabling test here, unlike the two above.
    AddOptionChoice(map, ID_ALIGN_TO_BOUNDS, kOptionAlignTo, AlignTo::Bounds);
    AddOptionChoice(map, ID_ALIGN_TO_LAST_SELECTED, kOptionAlignTo, AlignTo::LastSelected);
    AddOptionChoice(map, ID_ALIGN_TO_PARENT, kOptionAlignTo, AlignTo::Parent);
    AddOptionChoice(map, ID_ALIGN_TO_STAGE, kOptionAlignTo, AlignTo::Stage);
});

} // namespace

} // namespace zanvo
