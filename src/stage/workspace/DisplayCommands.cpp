/*
 * Binds the display commands of the frame to the stage view, the timeline and the document's
 * symbol editor. Three command maps, built from lambdas and small helpers, pair an action with
 * tests for when it is enabled or checked. The stage view and the timeline are looked up in the
 * workspace at each call and may be absent, so the tests check for them before they ask anything
 * else.
 */
#include "model/symbol/SceneObj.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/workspace/DisplayOptions.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

// An unchanged value returns early and spares the rebuild. The option is stored before the trees
// are rebuilt, so a rebuild that reads it meets the new value.
void SetOptionShowFormatting(bool show)
{
    if (show == kOptionShowFormatting.Get())
        return;
    kOptionShowFormatting.Set(show);
    GetWorkspace().RebuildTrees();
}

namespace {

constexpr double kSmallScale = 0.75;
constexpr double kLargeScale = 1.5;
constexpr double kStandardScaleTolerance = 0.1;

// Dereferences without a check: call it only where GetStageView() is known to be non-null, as
// after ShowsStage.
StageView& Stage()
{
    return *GetWorkspace().GetStageView();
}

TimelineDisplay& Timeline()
{
    return *GetWorkspace().GetTimelineDisplay();
}

bool ShowsStage(const CZanvoDoc& document)
{
    return GetWorkspace().GetStageView() && HasScenes(document);
}

bool HasTimeline()
{
    return GetWorkspace().GetTimelineDisplay() != nullptr;
}

bool IsSymbolEditorOpen(const CZanvoDoc& document)
{
    return document.GetDocObj()->IsSymbolEditorOpen();
}

bool ShowsMovieStage(const CZanvoDoc& document)
{
    return ShowsStage(document) && !IsSymbolEditorOpen(document);
}

// No timeline at all counts as a scene; only a sprite's timeline, or an open symbol editor, rules
// it out.
bool ShowsScene(const CZanvoDoc& document)
{
    const CSceneObj* timeline = document.GetDocObj()->GetEditingTimeline();
    return ShowsMovieStage(document) && !(timeline && timeline->IsSpriteObj());
}

// The check mark tests for the view itself, because it is asked without a document and cannot go
// through `enabled`. `which` is captured by value since the lambda outlives this call.
void AddStageSwitch(CommandMap& map, CommandId id, StageView::Switch which, std::function<void()> toggle,
                    bool (*enabled)(const CZanvoDoc&))
{
    map.Add(id, std::move(toggle)).EnabledIf(enabled).CheckedIf([which] {
        return GetWorkspace().GetStageView() && Stage().IsOn(which);
    });
}

const CommandMap kStageCommands(CommandScope::Frame, [](CommandMap& map) {
    using enum StageView::Switch;
    for (const CommandId id : {ID_SHOW_RULERS, ID_SHOW_RULERS_BUTTON})
        AddStageSwitch(
            map, id, Rulers, [] { Stage().SetShowRuler(!Stage().IsOn(Rulers)); }, ShowsStage);
    for (const CommandId id : {ID_SMOOTH_EDGES, ID_SMOOTH_EDGES_BUTTON})
        AddStageSwitch(
            map, id, AntiAlias, [] { Stage().SetAntiAlias(!Stage().IsOn(AntiAlias)); }, ShowsStage);
    AddStageSwitch(
        map, ID_AUTO_ADJUST_ZOOM, AutoAdjustZoom, [] { Stage().ToggleAutoAdjustZoomPan(); }, ShowsMovieStage);

    map.Add(ID_ZOOM_100, [] { Stage().ZoomActualSize(); }).EnabledIf(ShowsStage);
    // The order of the operands matters: Stage() may be used only once ShowsStage has found a
    // view.
    map.Add(ID_ZOOM_IN, [] { Stage().ZoomIn(); }).EnabledIf([](CZanvoDoc& document) {
        return ShowsStage(document) && Stage().CanZoomIn();
    });
    // CViewWnd compares whole percents here: a zoom of 0.01 rounds to 1 and can still shrink,
    // while 0.004 rounds to 0 and disables the command, though the zoom itself may go down to
    // 0.001.
    map.Add(ID_ZOOM_OUT, [] { Stage().ZoomOut(); }).EnabledIf([](CZanvoDoc& document) {
        return ShowsStage(document) && Stage().CanZoomOut();
    });
    // Unlike ID_FIT_SELECTION, this also works inside a clip or the symbol editor, and makes the
    // view forget where the pointer last was.
    map.Add(ID_ALWAYS_FIT_SELECTION,
            [] {
                Stage().ZoomToObjects();
                Stage().ResetPointerHistory();
            })
        .EnabledIf(ShowsStage);
    map.Add(ID_FIT_SELECTION, [] { Stage().ZoomToObjects(); }).EnabledIf(ShowsScene);
    map.Add(ID_ALWAYS_FIT_STAGE,
            [] {
                Stage().ZoomToStage();
                Stage().ResetPointerHistory();
            })
        .EnabledIf(ShowsScene);
    map.Add(ID_FIT_STAGE, [] { Stage().ZoomToStage(); }).EnabledIf(ShowsMovieStage);
});

bool IsNearScale(double current, double scale)
{
    if (scale == 1.0)
        return std::abs(current - 1.0) <= kStandardScaleTolerance;
    return scale < 1.0 ? current < 1.0 : current > 1.0;
}

// Each command passes 0 for the dimension it does not set, and its check mark looks at its own
// dimension alone.
void AddTimelineScale(CommandMap& map, CommandId widthId, CommandId heightId, double scale)
{
    map.Add(widthId, [scale] { Timeline().SetScale(scale, 0); }).EnabledIf(HasTimeline).CheckedIf([scale] {
        return HasTimeline() && IsNearScale(Timeline().GetScale().frameWidth, scale);
    });
    map.Add(heightId, [scale] { Timeline().SetScale(0, scale); }).EnabledIf(HasTimeline).CheckedIf([scale] {
        return HasTimeline() && IsNearScale(Timeline().GetScale().rowHeight, scale);
    });
}

void AddTimelineSwitch(CommandMap& map, CommandId id, TimelineDisplay::Switch which, void (TimelineDisplay::*set)(bool))
{
    map.Add(id, [which, set] { (Timeline().*set)(!Timeline().IsOn(which)); }).EnabledIf(HasTimeline).CheckedIf([which] {
        return HasTimeline() && Timeline().IsOn(which);
    });
}

const CommandMap kTimelineCommands(CommandScope::Frame, [](CommandMap& map) {
    AddTimelineScale(map, ID_FRAME_WIDTH_NARROW, ID_ROW_HEIGHT_SHORT, kSmallScale);
    AddTimelineScale(map, ID_FRAME_WIDTH_STANDARD, ID_ROW_HEIGHT_STANDARD, 1.0);
    AddTimelineScale(map, ID_FRAME_WIDTH_WIDE, ID_ROW_HEIGHT_TALL, kLargeScale);
    AddTimelineSwitch(map, ID_SHOW_SECONDS, TimelineDisplay::Switch::Seconds, &TimelineDisplay::SetShowSeconds);
    AddTimelineSwitch(map, ID_SHOW_WAVEFORMS, TimelineDisplay::Switch::Waveforms, &TimelineDisplay::SetShowWaveforms);
    AddTimelineSwitch(map, ID_SHOW_SCENE_OVERLAPS, TimelineDisplay::Switch::SceneOverlaps,
                      &TimelineDisplay::SetShowSceneOverlaps);
    AddTimelineSwitch(map, ID_SHOW_FRAME_LABELS, TimelineDisplay::Switch::FrameLabels,
                      &TimelineDisplay::SetShowFrameLabels);
});

void HideUnneededImages(CZanvoDoc& document)
{
    const CDocUpdateBatch batch(&document);
    document.GetDocObj()->SetShowAllImages(false);
}

// The editor is closed before the views are told, so they see the document without it; the batch
// spans both steps.
void CloseSymbolEditor(CZanvoDoc& document)
{
    const CDocUpdateBatch batch(&document);
    document.GetDocObj()->CloseSymbolEditor();
    document.GetDocObj()->UpdateDocumentViews(ViewHint::SymbolEditorClosed);
}

// True for the editor symbol itself and its direct children; anything nested deeper gives false,
// as does having no current symbol.
bool IsAtTopOfSymbolEditor(const CZanvoDoc& document)
{
    const CSymbolObj* current = document.GetDocObj()->GetCurrentSymbol();
    return IsSymbolEditorOpen(document) && current &&
           (current->IsSymbolEditor() || (current->GetParent() && current->GetParent()->IsSymbolEditor()));
}

const CommandMap kDisplayCommands(CommandScope::Frame, [](CommandMap& map) {
    map.Add(ID_SHOW_FORMATTING, [] { SetOptionShowFormatting(!kOptionShowFormatting.Get()); }).CheckedIf([] {
        return kOptionShowFormatting.Get();
    });
    for (const CommandId id : {ID_SHOW_IMAGES, ID_SHOW_IMAGES_BUTTON})
        map.Add(id, HideUnneededImages).EnabledIf(HasScenes);
    map.Add(ID_CLOSE_SYMBOL_EDITOR, CloseSymbolEditor).EnabledIf(IsAtTopOfSymbolEditor);
    // The button closes the editor from any depth, whereas the command above needs the current
    // symbol to be at the top.
    map.Add(ID_CLOSE_SYMBOL_EDITOR_BUTTON, CloseSymbolEditor).EnabledIf(IsSymbolEditorOpen);
});

} // namespace

} // namespace zanvo
