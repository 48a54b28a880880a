#include "framework/commands/Menus.h"
#include "framework/look/Icons.h"
#include "model/symbol/SceneObj.h"
#include "platform/StringTable.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/select/PathEditing.h"
#include "stage/select/SelectTool.h"
#include "stage/workspace/Workspace.h"

#include <QActionGroup>
#include <QMenu>

#include <ranges>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_MAKE_CUSP, 33016, "Makes the corner a cusp\nMake Cusp");
ZANVO_TEXT(IDS_MAKE_SHARP, 33017, "Makes the corner sharp\nMake Sharp");
ZANVO_TEXT(IDS_MAKE_SMOOTH, 33018, "Makes the corner smooth\nMake Smooth");
ZANVO_TEXT(IDS_MAKE_SYMMETRICAL, 33019, "Makes the corner smooth with a symmetric curve\nMake Symmetrical");
ZANVO_TEXT(IDS_MAKE_CUBIC, 33044, "Makes this edge curved with a cubic curve\nCubic");
ZANVO_TEXT(IDS_MAKE_LINEAR, 33045, "Makes this edge straight\nLinear");
ZANVO_TEXT(IDS_MAKE_QUADRATIC, 33046, "Makes this edge curved with a quadratic curve\nQuadratic");
ZANVO_TEXT(IDS_SLICE, 33047, "Slice between two points\nSlice between points");
ZANVO_TEXT(IDS_INSERT_VERTEX, 33573, "Inserts a new vertex into the shape\nInsert Vertex");
ZANVO_TEXT(IDS_REMOVE_VERTEX, 33574, "Remove the vertex\nRemove Vertex");

ZANVO_TEXT(IDS_UNDO_MAKE_CUSP, 0, "Make cusp for ");
ZANVO_TEXT(IDS_UNDO_MAKE_SHARP, 0, "Make sharp for ");
ZANVO_TEXT(IDS_UNDO_MAKE_SMOOTH, 0, "Make smooth for ");
ZANVO_TEXT(IDS_UNDO_MAKE_SYMMETRICAL, 0, "Make symmetrical for ");
ZANVO_TEXT(IDS_UNDO_MAKE_CUBIC, 0, "Make cubic for ");
ZANVO_TEXT(IDS_UNDO_MAKE_LINEAR, 0, "Make linear for ");
ZANVO_TEXT(IDS_UNDO_MAKE_QUADRATIC, 0, "Make quadratic for ");
ZANVO_TEXT(IDS_UNDO_SPLIT_EDGE, 0, "End slice for ");
ZANVO_TEXT(IDS_UNDO_SLICE, 0, "Start Slice for ");
ZANVO_TEXT(IDS_UNDO_INSERT_ANCHOR, 0, "Inser anchor to ");
ZANVO_TEXT(IDS_UNDO_REMOVE_ANCHOR, 0, "Remove anchor from ");

// An item of the menus, or without a text a separator.
struct PointCommand {
    // Prompt and caption.
    QString text = {};
    QString undoText = {};
    // Slicing has none: it takes two steps, between which the tool remembers the first point.
    std::function<void()> change = {};
    // Whether the shape is already as the command would make it, for those that show a mark.
    std::optional<bool> holds = {};
    bool enabled = true;
    // The pending matrix goes into the points first.
    bool bakes = false;
    // Also runs afterwards, with its own undo step when it changes anything.
    const PointCommand* then = nullptr;
};

// A closed path is left as it is. Closing records its own step, so that undo opens the path again.
PointCommand CloseCommand(CGraphicObj& shape)
{
    CShapeWithStyle* layer = shape.GetShapeCore().GetLayer(0);
    return {ID_CLOSE_SHAPE_TEXT, IDS_UNDO_CLOSE_SHAPE, [layer] { layer->Close(); }, layer->IsClosed()};
}

// The edge menu. Its Close Shape goes on to make the clicked edge straight, as Linear does.
class EdgeMenu {
public:
    EdgeMenu(CGraphicObj& shape, CEdge* edge, double t)
        : m_linear{IDS_MAKE_LINEAR, IDS_UNDO_MAKE_LINEAR, [=] { edge->MakeLinear(); }, edge->IsStraight(), true, true}
    {
        PointCommand close = CloseCommand(shape);
        close.then = &m_linear;
        m_commands = {
            m_linear,
            {IDS_MAKE_QUADRATIC, IDS_UNDO_MAKE_QUADRATIC, [=] { edge->MakeQuadratic(); }, edge->IsQuadratic()},
            {IDS_MAKE_CUBIC, IDS_UNDO_MAKE_CUBIC, [=] { edge->MakeCubic(); }, edge->IsCubic(), true, true},
            {},
            {IDS_INSERT_VERTEX, IDS_UNDO_SPLIT_EDGE, [=] { edge->SplitAt(std::clamp(t, 0.0, 1.0)); }, {}, true, true},
            {},
            close,
            {},
            {IDS_SLICE},
        };
    }
    EdgeMenu(const EdgeMenu&) = delete;
    EdgeMenu& operator=(const EdgeMenu&) = delete;

    const std::vector<PointCommand>& Commands() const { return m_commands; }

private:
    PointCommand m_linear;
    std::vector<PointCommand> m_commands;
};

std::vector<PointCommand> VertexCommands(CGraphicObj& shape, CShapeRecord* clicked)
{
    // At the seam of a closed path the joint belongs to the last edge.
    CShapeRecord* vertex = clicked->GetArrivingEdge() ? clicked->GetArrivingEdge() : clicked;
    const auto joint = [=](const QString& text, const QString& undoText, VertexType type, bool possible) {
        return PointCommand{text, undoText, [=] { vertex->SetVertexType(type); }, vertex->GetVertexType() == type,
                            possible};
    };
    // Both edges go straight; the joint keeps its kind.
    const auto sharpen = [=] {
        if (CEdge* edge = vertex->AsEdge())
            edge->MakeLinear();
        if (CEdge* following = vertex->GetLeavingEdge())
            following->MakeLinear();
    };
    const auto split = [=] { vertex->IsEdge() ? vertex->AsEdge()->SplitAt(1) : vertex->GetLeavingEdge()->SplitAt(0); };
    return {
        joint(IDS_MAKE_CUSP, IDS_UNDO_MAKE_CUSP, kVertexCusp, vertex->CanBeCusp()),
        joint(IDS_MAKE_SMOOTH, IDS_UNDO_MAKE_SMOOTH, kVertexSmooth, vertex->CanBeSmooth()),
        joint(IDS_MAKE_SYMMETRICAL, IDS_UNDO_MAKE_SYMMETRICAL, kVertexSymmetrical, vertex->CanBeSmooth()),
        {},
        {IDS_MAKE_SHARP, IDS_UNDO_MAKE_SHARP, sharpen, {}, vertex->CanBeSharp()},
        {},
        {IDS_REMOVE_VERTEX, IDS_UNDO_REMOVE_ANCHOR, [&shape, vertex] { RemoveVertex(shape, *vertex); }},
        {IDS_INSERT_VERTEX, IDS_UNDO_INSERT_ANCHOR, split, {}, vertex->IsEdge() || vertex->GetLeavingEdge()},
        {},
        CloseCommand(shape),
        {},
        {IDS_SLICE},
    };
}

const PointCommand* ChooseCommand(const std::vector<PointCommand>& commands, QWidget* canvas, QPoint point)
{
    QMenu menu(canvas);
    auto* kinds = new QActionGroup(&menu);
    for (CommandId id = 0; const PointCommand& command : commands) {
        ++id;
        if (command.text.isEmpty()) {
            menu.addSeparator();
            kinds = nullptr;
            continue;
        }
        QAction* item = AddMenuItem(menu, id, command.text.section(u'\n', 1, 1));
        item->setStatusTip(command.text.section(u'\n', 0, 0));
        item->setEnabled(command.enabled);
        item->setCheckable(command.holds.has_value());
        item->setChecked(command.holds.value_or(false));
        item->setActionGroup(kinds);
    }
    const CommandId chosen = TrackPopupCommandNoUpdate(menu, canvas->mapToGlobal(point));
    return chosen == kNoCommand ? nullptr : &commands.at(chosen - 1);
}

} // namespace

bool CSelectTool::OnRightClick(ToolView& view, const MouseInput& mouse)
{
    CDocObj* movie = view.GetDocObj();
    if (IsSpacePanOverride() || IsCtrlAndSpaceOverride() || !movie || !movie->GetEditingTimeline() ||
        GetHandleMode() == HandleMode::Disabled)
        return false;
    CSymbolObj* container = movie->FindDeepestCurrentSymbol(false);
    if (!container)
        return false;
    const CDocUpdateBatch batch(movie);
    const bool showsPoints =
        IsSubselectMode() || (GetWorkspace().GetCurrentToolId() == ToolId::Pen && !IsToolOverrideActive());
    std::vector<WeakPtr<CGraphicObj>> shapes;
    for (CGraphicObj* shape : GetSelectedShapes(*movie) | std::views::reverse)
        shapes.emplace_back(shape);
    bool hit = false;
    // Every selected shape under the pointer offers its point in turn.
    for (const WeakPtr<CGraphicObj>& shape : shapes) {
        if (!shape || shape->ArePropertiesLocked() || !(showsPoints || shape->GetShapeCore().IsAutoShape()))
            continue;
        ResetHitResults();
        const ShapeHit found = shape->PickEdge(mouse.Twips(), {.controlPoints = false});
        if (!found)
            continue;
        m_hit = PressHit::OnPart(*shape, found);
        hit = true;
        shape->Invalidate();
        const PressHit point = m_hit;
        if (point.part != 0) {
            if (point.IsEdge())
                ShowPointMenu(view, *container, point, mouse.point);
        } else if (point.record->GetVertexType() >= 0) {
            // A star or polygon has no menu: its centre holds the number of points, which loses one.
            if (shape->GetShapeCore().IsAutoShape()) {
                const WaitCursor wait;
                ChangePointCount(*shape, *point.record, -1);
            } else {
                ShowPointMenu(view, *container, point, mouse.point);
            }
        }
        if (shape)
            shape->Invalidate();
    }
    return hit;
}

void CSelectTool::ShowPointMenu(ToolView& view, CSymbolObj& container, const PressHit& hit, QPoint point)
{
    CGraphicObj& shape = *hit.Shape();
    std::optional<EdgeMenu> edgeMenu;
    std::vector<PointCommand> vertexCommands;
    if (hit.IsEdge())
        edgeMenu.emplace(shape, hit.record->AsEdge(), hit.parameter);
    else
        vertexCommands = VertexCommands(shape, hit.record);
    const PointCommand* command =
        ChooseCommand(edgeMenu ? edgeMenu->Commands() : vertexCommands, view.GetCanvas(), point);
    if (!command || !hit.record)
        return;
    // Not while the menu is open: the pointer keeps its arrow over the menu.
    const WaitCursor wait;
    CDocObj& movie = *view.GetDocObj();
    const CDocUpdateBatch batch(&movie);
    EndFeedback();
    if (!command->change) {
        Slice(container, hit, point);
    } else {
        m_sliceStart = {};
        const QString name = shape.GetDisplayName();
        for (; command; command = command->then) {
            if (command->holds.value_or(false))
                continue;
            container.RecordUndo(command->undoText + name);
            if (command->bakes)
                shape.GetShapeCore().BakeTransform();
            command->change();
        }
    }
    if (hit.object)
        hit.object->InvalidateBounds();
    movie.InvalidateStageView();
    movie.UpdateAllViews();
}

void CSelectTool::Slice(CSymbolObj& container, const PressHit& hit, QPoint point)
{
    CGraphicObj& shape = *hit.Shape();
    const SliceStart start = std::exchange(m_sliceStart, {});
    const bool ends = start.anchor && start.anchor->GetRecords() == hit.record->GetRecords();
    // A slice from a vertex to an edge records its step at the end, where the vertex recorded none.
    if (hit.IsEdge() ? !ends || !start.recorded : ends)
        container.RecordUndo((hit.IsEdge() ? IDS_UNDO_SPLIT_EDGE : IDS_UNDO_SLICE).Text() + shape.GetDisplayName());
    CShapeRecord* anchor = hit.record;
    if (hit.IsEdge()) {
        shape.GetShapeCore().BakeTransform();
        anchor = hit.record->AsEdge()->SplitAt(std::clamp(hit.parameter, 0.0, 1.0));
    }
    if (ends) {
        anchor->GetRecords()->SliceBetween(start.anchor, anchor);
    } else {
        m_sliceStart = {anchor, hit.IsEdge()};
        BeginFeedback(Feedback::RubberLine, point);
    }
}

} // namespace zanvo
