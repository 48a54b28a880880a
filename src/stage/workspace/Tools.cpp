#include "stage/workspace/Tools.h"

#include "model/symbol/SceneObj.h"
#include "panels/TextPropPage.h"
#include "platform/Options.h"
#include "stage/commands/ToolCommandIds.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

struct ToolKey {
    int key;
    CommandId command;
};

constexpr ToolKey kToolKeys[] = {
    {Qt::Key_A, ID_TOOL_SUBSELECTION}, {Qt::Key_E, ID_TOOL_ELLIPSE},     {Qt::Key_F, ID_TOOL_FILL_TRANSFORM},
    {Qt::Key_H, ID_TOOL_HAND},         {Qt::Key_I, ID_TOOL_PERSPECTIVE}, {Qt::Key_L, ID_TOOL_LINE},
    {Qt::Key_M, ID_TOOL_MOTION_PATH},  {Qt::Key_N, ID_TOOL_PENCIL},      {Qt::Key_P, ID_TOOL_PEN},
    {Qt::Key_Q, ID_TOOL_TRANSFORM},    {Qt::Key_R, ID_TOOL_RECTANGLE},   {Qt::Key_T, ID_TOOL_TEXT},
    {Qt::Key_V, ID_TOOL_SELECTION},    {Qt::Key_Z, ID_TOOL_ZOOM},
};

// The keys of the auto-shape kinds, from kind 1 on.
constexpr std::string_view kAutoShapeKeys = "OUWSYDCB2K";

ToolFactory& FactoryOf(ToolId id)
{
    static std::array<ToolFactory, kToolIdCount> factories{};
    return factories.at(static_cast<size_t>(id));
}

bool CreatesObjects(ToolId id)
{
    constexpr ToolId kCreatingTools[] = {ToolId::Pen,       ToolId::Rectangle, ToolId::Ellipse, ToolId::Text,
                                         ToolId::AutoShape, ToolId::Line,      ToolId::Pencil};
    return std::ranges::count(kCreatingTools, id) > 0;
}

EditState::Tool EditedWith(ToolId id)
{
    switch (id) {
    case ToolId::Select: return EditState::Tool::Select;
    case ToolId::Pen: return EditState::Tool::Polygon;
    case ToolId::Text: return EditState::Tool::Text;
    default: return EditState::Tool::Other;
    }
}

EditState::SelectMode EditedIn(SelectMode mode)
{
    switch (mode) {
    case SelectMode::Subselection: return EditState::SelectMode::Subselection;
    case SelectMode::Transform: return EditState::SelectMode::Transform;
    case SelectMode::Perspective: return EditState::SelectMode::Perspective;
    default: return EditState::SelectMode::Selection;
    }
}

// Every tool selects as the Selection tool does; Subselection and Fill Transform keep the mode that was.
std::optional<SelectToolMode> MovieModeFor(ToolId tool, SelectMode mode)
{
    if (tool == ToolId::None)
        return std::nullopt;
    if (tool != ToolId::Select)
        return SelectToolMode::Selection;
    switch (mode) {
    case SelectMode::Selection: return SelectToolMode::Selection;
    case SelectMode::Transform: return SelectToolMode::Transform;
    case SelectMode::Perspective: return SelectToolMode::Perspective;
    case SelectMode::Subselection:
    case SelectMode::FillTransform: break;
    }
    return std::nullopt;
}

} // namespace

bool RegisterTool(ToolId id, ToolFactory factory)
{
    FactoryOf(id) = factory;
    return true;
}

ToolFactory FindToolFactory(ToolId id)
{
    return FactoryOf(id);
}

StageTool* Workspace::GetTool(ToolId id)
{
    std::unique_ptr<StageTool>& tool = m_tools.at(static_cast<size_t>(id));
    if (const ToolFactory create = FindToolFactory(id); create && !tool)
        tool = create();
    return tool.get();
}

void Workspace::PublishToolState()
{
    if (!m_document)
        return;
    EditState& state = GetActiveDocObj()->GetEditState();
    state.tool = EditedWith(m_currentTool);
    state.selectMode = IsSelectModeActive(m_selectMode) ? EditedIn(m_selectMode) : EditState::SelectMode::Selection;
    state.fillTransform = IsSelectModeActive(SelectMode::FillTransform);

    CDocObj& movie = *GetActiveDocObj();
    // Ctrl selects for as long as it is held, and the movie's own mode comes back with its release.
    if (m_toolOverride == ToolOverride::Select || m_toolOverride == ToolOverride::Zoom) {
        if (!m_modeBeforeCtrl)
            m_modeBeforeCtrl = movie.GetSelectToolMode();
        movie.SetSelectToolDefault();
        return;
    }
    if (m_modeBeforeCtrl)
        movie.SetSelectToolMode(*std::exchange(m_modeBeforeCtrl, std::nullopt));
    if (const std::optional<SelectToolMode> mode = MovieModeFor(m_currentTool, m_selectMode))
        movie.SetSelectToolMode(*mode);
}

void Workspace::SetCurrentTool(ToolId id, bool force, bool activate)
{
    const CDocUpdateBatch batch(m_document);
    if (id != ToolId::None && m_document && IsPreviewActive())
        GetActiveDocObj()->EndDirectEditing();
    const bool switches = force || id != m_currentTool;
    if (StageTool* old = GetCurrentTool(); old && switches)
        old->OnDeactivateTool();
    m_currentTool = id;
    if (CreatesObjects(id) && m_selectMode == SelectMode::FillTransform)
        m_selectMode = SelectMode::Selection;
    PublishToolState();
    if (StageTool* tool = GetCurrentTool(); tool && activate) {
        if (switches)
            tool->OnActivateTool();
        if (CreatesObjects(id))
            ShowPanel(PanelId::Properties);
    }
    for (const PanelId panel : AllPanels()) {
        if (FindPanel(panel))
            FindPanel(panel)->UpdateToolOptions();
    }
    InvalidateStageAll();
}

void Workspace::SelectSelectTool(bool force)
{
    if (force || m_currentTool != ToolId::Select || m_selectMode != SelectMode::Selection)
        SetSelectMode(SelectMode::Selection);
}

void Workspace::SetSelectMode(SelectMode mode)
{
    const CDocUpdateBatch batch(m_document);
    const bool fillModeChanges = (mode == SelectMode::FillTransform) != (m_selectMode == SelectMode::FillTransform);
    m_selectMode = mode;
    SetCurrentTool(ToolId::Select);
    if (fillModeChanges)
        FocusStage();
}

bool Workspace::IsSelectModeActive(SelectMode mode) const
{
    return m_currentTool == ToolId::Select && m_selectMode == mode && m_toolOverride == ToolOverride::None;
}

void Workspace::SetToolOverride(ToolOverride toolOverride)
{
    m_toolOverride = toolOverride;
    PublishToolState();
    Commands().RequestUpdate();
}

void Workspace::RememberTool()
{
    if (m_currentTool != ToolId::None)
        m_previousTool = m_currentTool;
}

void Workspace::RestorePreviousTool()
{
    if (m_previousTool == ToolId::None)
        SelectSelectTool(true);
    else
        SetCurrentTool(m_previousTool, true, false);
}

bool Workspace::KeepsTool() const
{
    return m_keepsTool.value_or(kOptionDrawingToolsMode.Get());
}

bool Workspace::HandleToolShortcut(int key)
{
    const auto* entry = std::ranges::find(kToolKeys, key, &ToolKey::key);
    if (entry != std::end(kToolKeys)) {
        Commands().Run(entry->command);
        return true;
    }
    const auto kind = std::ranges::find(kAutoShapeKeys, key);
    if (kind == kAutoShapeKeys.end())
        return false;
    SetAutoShapeKind(static_cast<int>(kind - kAutoShapeKeys.begin()) + 1);
    Commands().Run(ID_TOOL_AUTO_SHAPE);
    return true;
}

} // namespace zanvo
