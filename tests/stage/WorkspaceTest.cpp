#include "stage/WorkspaceFixture.h"

#include "framework/look/Icons.h"
#include "model/symbol/GraphicObj.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ToolCommandIds.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/workspace/ObjectIcons.h"
#include "stage/workspace/ObjectMenus.h"

#include <QScopeGuard>

namespace zanvo {
namespace {

// Acts as the view of the current workspace for as long as it lives. It has to be created after
// the fixture has made its workspace current and destroyed before that workspace, which holds for
// a local variable of a test body.
class RecordingStage : public StageView {
public:
    RecordingStage() { GetWorkspace().SetViewWnd(this); }
    ~RecordingStage() override { GetWorkspace().SetViewWnd(nullptr); }

    CViewWnd* AsViewWnd() override { return nullptr; }
    QWidget* StageWidget() override { return &widget; }
    bool IsPreviewing() const override { return false; }
    bool HasMouseCapture() const override { return false; }
    // The area is stored as it comes, so a test can tell the redraw of a rectangle from one
    // without an area.
    void RedrawStage(std::optional<QRect> area, bool) override { redraws.push_back(area); }
    void RestartPreview() override { ++restarts; }
    bool IsOn(Switch) const override { return false; }
    void SetShowRuler(bool) override {}
    void SetAntiAlias(bool) override {}
    void ToggleAutoAdjustZoomPan() override {}
    double GetZoomFactor() const override { return zoom; }
    void SetZoomKeepingCentre(double factor) override { zoom = factor; }
    bool CanZoomIn() const override { return zoom < 2; }
    bool CanZoomOut() const override { return true; }
    void ZoomActualSize() override { zoom = 1; }
    void ZoomToStage() override {}
    void ZoomToObjects() override {}

    QWidget widget;
    std::vector<std::optional<QRect>> redraws;
    double zoom = 1;
    int restarts = 0;
};

struct CountingTool : StageTool {
    void OnActivateTool() override { ++activations; }
    void OnDeactivateTool() override { ++deactivations; }

    int activations = 0;
    int deactivations = 0;
};

// Puts the counting tool in the place of the registered one and hands back a guard that restores
// the saved factory. Keep the guard in a variable: a discarded one would restore the usual tool at
// once.
auto UseCountingTool(ToolId id)
{
    const ToolFactory usual = FindToolFactory(id);
    RegisterTool<CountingTool>(id);
    return qScopeGuard([id, usual] { RegisterTool(id, usual); });
}

using WorkspaceTest = WorkspaceFixture;

TEST_F(WorkspaceTest, ABatchRedrawsWhatItCollectedOnce)
{
    RecordingStage stage;
    workspace.RedrawStage(false);
    // Drops what the first redraw recorded, so that the list holds just what the batch and the
    // updates cause.
    stage.redraws.clear();
    {
        const CDocUpdateBatch batch(&document);
        Movie().InvalidateArea({0, 0, 10, 10});
        Movie().InvalidateArea({20, 20, 10, 10});
        EXPECT_TRUE(stage.redraws.empty());
    }
    // A redraw of the whole view takes in the area marked after it, so a single entry without a
    // rectangle comes out. The second update finds nothing left to draw.
    Movie().InvalidateStageView();
    Movie().InvalidateArea({0, 0, 10, 10});
    document.UpdateAll();
    document.UpdateAll();
    // The rectangle covers both areas of the batch: 31 pixels from 0 reach coordinate 30, where
    // the second area, 10 long from 20, ends.
    EXPECT_EQ(stage.redraws, (std::vector<std::optional<QRect>>{QRect(0, 0, 31, 31), std::nullopt}));
}

TEST_F(WorkspaceTest, AnEditDuringAPreviewRestartsIt)
{
    RecordingStage stage;
    Movie().GetActivity().playing = Movie().GetActivity().restartPreview = true;
    document.RefreshAllPanels();
    EXPECT_FALSE(Movie().GetActivity().playing);
    // Playing has stopped by the time the refresh returns, but the restart may arrive later
    // through the event loop, so the test lets the loop run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stage.restarts == 1; }));
}

TEST_F(WorkspaceTest, ZoomStepsStopAtTheLimit)
{
    EXPECT_FALSE(IsEnabled(ID_ZOOM_IN));
    RecordingStage stage;
    while (RunCommand(ID_ZOOM_IN)) {
    }
    // The stage checks its limit of 2 before a step and not on the result, so the last step may
    // end above it.
    EXPECT_DOUBLE_EQ(stage.zoom, 2.25);
}

TEST_F(WorkspaceTest, ObserversFollowTheActiveMovie)
{
    struct : ActiveMovieObserver {
        void OnMovieReplaced() override { ++replacements; }
        void OnChildrenChanged(CZanvoObj&) override { ++changes; }
        int replacements = 0;
        int changes = 0;
    } observer;
    {
        CZanvoDoc other;
        workspace.SetActiveDocument(&other);
        AddNamed(Scene(), "unseen");
        EXPECT_EQ(observer.changes, 0);
        other.GetDocObj()->AddFirstScene();
        EXPECT_GT(observer.changes, 0);
    }
    // Destroying the other document leaves the workspace without an active one. This is the second
    // replacement; the first was the call of SetActiveDocument.
    EXPECT_EQ(workspace.ActiveDocument(), nullptr);
    EXPECT_EQ(observer.replacements, 2);
}

TEST_F(WorkspaceTest, KeysChooseToolsAndTheMovieLearnsOfThem)
{
    const auto select = UseCountingTool(ToolId::Select);
    const auto shapes = UseCountingTool(ToolId::AutoShape);
    EXPECT_TRUE(workspace.HandleToolShortcut(Qt::Key_I));
    EXPECT_TRUE(workspace.HandleToolShortcut(Qt::Key_Q));
    EXPECT_TRUE(IsChecked(ID_TOOL_TRANSFORM));
    EXPECT_FALSE(IsChecked(ID_TOOL_PERSPECTIVE));
    EXPECT_EQ(Movie().GetEditState().selectMode, EditState::SelectMode::Transform);

    // While the override lasts, the hand counts as the tool in use, and the movie's select mode
    // drops from Transform back to Selection.
    workspace.SetToolOverride(ToolOverride::Hand);
    EXPECT_TRUE(IsChecked(ID_TOOL_HAND));
    EXPECT_EQ(Movie().GetEditState().selectMode, EditState::SelectMode::Selection);
    workspace.SetToolOverride(ToolOverride::None);

    EXPECT_TRUE(workspace.HandleToolShortcut(Qt::Key_2));
    EXPECT_EQ(workspace.GetAutoShapeKind(), 9);
    EXPECT_FALSE(workspace.HandleToolShortcut(Qt::Key_G));

    workspace.RememberTool();
    workspace.SetCurrentTool(ToolId::None);
    workspace.RestorePreviousTool();
    const auto* tool = workspace.GetCurrentTool<CountingTool>();
    EXPECT_EQ(workspace.GetCurrentToolId(), ToolId::AutoShape);
    // The counts are read after the tool was chosen, left for None and restored. A second
    // activation of the same object would show here as 2.
    EXPECT_EQ(std::pair(tool->activations, tool->deactivations), std::pair(1, 1));

    Scene().SetReadOnlyChildren(true);
    EXPECT_FALSE(IsEnabled(ID_TOOL_AUTO_SHAPE));
}

TEST_F(WorkspaceTest, PlaceholdersGiveWayToTheirEntries)
{
    constexpr CommandId kOuter = 64000, kInner = 64100;
    // The entry with the placeholder's own id stands for itself; expanding it again would never
    // end. The inner id is a placeholder too and gives way to the zoom command.
    RegisterMenuPlaceholder(kOuter, [] { return MenuItems{{kOuter, "first"}, kInner}; });
    RegisterMenuPlaceholder(kInner, [] { return MenuItems{ID_ZOOM_IN}; });
    const MenuItems items = ExpandPlaceholders({Submenu("menu", {kOuter})});
    ASSERT_EQ(items[0].children.size(), 2u);
    EXPECT_EQ(items[0].children[0].text, "first");
    EXPECT_EQ(items[0].children[1].id, ID_ZOOM_IN);
}

// In a menu that keeps greyed rows, Close Movie Clip greys for an object outside an open clip, and Edit Linked names
// the symbol that the object shows.
TEST_F(WorkspaceTest, AnObjectMenuGreysCloseMovieClipOutsideAnOpenClip)
{
    auto* clip = AddNamed<CSpriteObj>(*Movie().GetCurrentScene(), "clip");
    CSymbolObj* inside = AddNamed(*clip, "inside");
    inside->SetLinkName("Star");
    clip->SetExpanded(false);
    QMenu menu;
    AddMenuItems(menu, {ID_CLOSE_MOVIE_CLIP, ID_EDIT_LINKED});
    PrepareObjectMenu(menu, inside, nullptr, {.removeDisabled = false});
    const QAction* close = FindMenuCommand(menu, ID_CLOSE_MOVIE_CLIP);
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->isEnabled());
    // The ampersand is Qt's mark for the mnemonic letter and is part of the text that the action
    // returns.
    EXPECT_EQ(FindMenuCommand(menu, ID_EDIT_LINKED)->text(), "Edit Lin&ked 'Star'");
}

// The outline, the layout page's auto-shape menu and the tool button show a shape's kind by the same picture.
TEST_F(WorkspaceTest, EveryAutoShapeShowsThePictureOfItsOwnKind)
{
    const std::pair<AutoShapeKind, const char*> kinds[] = {
        {AutoShapeKind::None, "object-shape"},
        {AutoShapeKind::RoundRect, "shape-round-rect"},
        {AutoShapeKind::Heart, "shape-heart"},
        {AutoShapeKind::Arrow, "shape-arrow"},
        {AutoShapeKind::Star, "shape-star"},
        {AutoShapeKind::Polygon, "shape-polygon"},
        {AutoShapeKind::NotchedArrow, "shape-notched-arrow"},
        {AutoShapeKind::Cube, "shape-cube"},
        {AutoShapeKind::Button, "shape-button"},
        {AutoShapeKind::TwoWayArrow, "shape-two-way-arrow"},
        {AutoShapeKind::Bevel, "shape-bevel"},
    };
    const auto picture = [](const QIcon& icon) { return icon.pixmap(kIconSize).toImage(); };
    for (const auto& [kind, name] : kinds) {
        CGraphicObj shape;
        if (kind != AutoShapeKind::None)
            shape.GetShapeCore().MakeAutoShape(kind, {0, 0}, {400, 400});
        // Checked first, because two missing pictures would compare as equal below.
        ASSERT_FALSE(picture(Icon(name)).isNull()) << name;
        EXPECT_EQ(picture(ObjectIcon(shape)), picture(Icon(name))) << name;
    }
}

} // namespace
} // namespace zanvo
