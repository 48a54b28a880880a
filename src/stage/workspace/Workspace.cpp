#include "stage/workspace/Workspace.h"

#include "framework/commands/CommandRegistry.h"
#include "framework/views/Tree.h"
#include "framework/window/Placement.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/TransformGroup.h"
#include "panels/TextPropPage.h"
#include "panels/library/LibraryPicker.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QTimer>

namespace zanvo {

namespace {

Workspace* g_currentWorkspace = nullptr;

class DocumentUpdate : public UpdateScope {
public:
    explicit DocumentUpdate(CZanvoDoc* document) : m_batch(document) {}
    void Flush() override { m_batch.Flush(); }

private:
    CDocUpdateBatch m_batch;
};

SelectMode RememberedSelectMode(const CDocObj& movie)
{
    switch (movie.GetSelectToolMode()) {
    case SelectToolMode::Transform: return SelectMode::Transform;
    case SelectToolMode::Perspective: return SelectMode::Perspective;
    default: return SelectMode::Selection;
    }
}

std::optional<PanelId> PanelFor(DocumentPanel panel)
{
    switch (panel) {
    case DocumentPanel::Outline: return PanelId::Outline;
    case DocumentPanel::Script: return PanelId::Script;
    case DocumentPanel::Library: return PanelId::Content;
    case DocumentPanel::Components: return PanelId::Components;
    case DocumentPanel::Timeline: return PanelId::Timeline;
    case DocumentPanel::Transform: return PanelId::Transform;
    case DocumentPanel::Effect: return PanelId::Effect;
    case DocumentPanel::Properties: return PanelId::Properties;
    case DocumentPanel::Parameters: return PanelId::Parameters;
    case DocumentPanel::Rulers: break;
    }
    return std::nullopt;
}

} // namespace

Workspace& GetWorkspace()
{
    static Workspace idle;
    return g_currentWorkspace ? *g_currentWorkspace : idle;
}

bool HasScenes(const CZanvoDoc& document)
{
    return document.GetDocObj()->GetChildCount() > 0;
}

bool IsSceneEditable(const CZanvoDoc& document)
{
    const CDocObj& movie = *document.GetDocObj();
    const CSymbolObj* owner = movie.GetCurrentScene() ? GetTimelineOwner(movie) : nullptr;
    return owner && !owner->AreChildrenReadOnly();
}

Workspace::Workspace() = default;

Workspace::~Workspace()
{
    if (g_currentWorkspace != this)
        return;
    ShutDown();
    g_currentWorkspace = nullptr;
}

void Workspace::MakeCurrent()
{
    g_currentWorkspace = this;
    Install();
}

void Workspace::ShutDown()
{
    SetActiveDocument(nullptr);
    m_currentTool = ToolId::None;
    for (const QPointer<QWidget>& panel : m_panels)
        delete panel.data();
    m_tools = {};
}

template <class Visit>
void Workspace::ForEachPanel(Visit visit)
{
    for (const PanelId id : AllPanels()) {
        if (CTextPropPage* panel = FindPanel(id))
            visit(*panel);
    }
}

void Workspace::SetActiveDocument(CZanvoDoc* document)
{
    if (document == m_document)
        return;
    if (m_document) {
        CommitPanelEdits();
        m_document->GetDocObj()->EndDirectEditing();
        if (m_modeBeforeCtrl)
            m_document->GetDocObj()->SetSelectToolMode(*std::exchange(m_modeBeforeCtrl, std::nullopt));
        if (StageTool* tool = GetCurrentTool())
            tool->OnDeactivateTool();
        OnMovieReplacing();
        m_document->RemoveObserver(*this);
    }
    ForEachActiveMovieObserver([this](ActiveMovieObserver& observer) {
        observer.OnMovieReplacing();
        if (m_document)
            m_document->RemoveObserver(observer);
    });

    if (!m_document)
        m_selectMode = RememberedSelectMode(*document->GetDocObj());
    m_document = document;
    CDocObj::SetActive(m_document ? m_document->GetDocObj() : nullptr);
    if (m_document)
        m_document->AddObserver(*this);
    OnMovieReplaced();
    ForEachActiveMovieObserver([this](ActiveMovieObserver& observer) {
        if (m_document)
            m_document->AddObserver(observer);
        observer.OnMovieReplaced();
    });
    if (!m_document || !m_document->IsInUpdateBatch())
        OnBatchEnded();
    if (!m_document)
        return;

    if (m_currentTool == ToolId::None)
        RestorePreviousTool();
    if (StageTool* tool = GetCurrentTool())
        tool->OnActivateTool();
    RebuildTrees();
    OnViewsUpdated();
    NotifyDocumentActivated(*m_document);
}

void Workspace::OnMovieReplacing()
{
    CTransformGroup::Instance().Clear(false);
    for (const auto& tool : m_tools) {
        if (tool)
            tool->ResetTool();
    }
}

void Workspace::OnMovieReplaced()
{
    PublishToolState();
    InvalidateStageAll();
    RefreshAllTrees();
    InvalidateAllPickers();
}

std::unique_ptr<UpdateScope> Workspace::BeginUpdate(bool changesDocument)
{
    return std::make_unique<DocumentUpdate>(changesDocument ? m_document : nullptr);
}

void Workspace::InvalidateAllPickers()
{
    LibraryPicker::InvalidateAll();
}

void Workspace::OnBatchBegun()
{
    if (!m_treeFreeze)
        m_treeFreeze = std::make_unique<CTreeRedrawFreeze>();
    if (m_stageView)
        m_stageView->EnableScrollBarUpdates(false);
}

void Workspace::OnBatchEnded()
{
    if (m_stageView)
        m_stageView->EnableScrollBarUpdates(true);
    m_treeFreeze.reset();
    Commands().RequestUpdate();
}

void Workspace::FocusStage()
{
    if (m_stageView)
        m_stageView->StageWidget()->setFocus();
}

void Workspace::ResetNewView()
{
    const CDocUpdateBatch batch(m_document);
    ShowPanel(PanelId::Layout);
    SetSelectMode(m_document ? RememberedSelectMode(*GetActiveDocObj()) : SelectMode::Selection);
    if (m_stageView)
        m_stageView->ApplyInitialZoom();
    SetExportSize(-1);
    FocusStage();
}

CTextPropPage* Workspace::FindPanel(PanelId id) const
{
    return dynamic_cast<CTextPropPage*>(m_panels.at(static_cast<size_t>(id)).data());
}

CTextPropPage* Workspace::GetPanel(PanelId id)
{
    const PanelFactory create = FindPanelFactory(id);
    if (FindPanel(id) || !create)
        return FindPanel(id);
    CTextPropPage* panel = create();
    m_panels.at(static_cast<size_t>(id)) = panel;
    if (panel->GetPanelTitle().isEmpty())
        panel->SetPanelTitle(PanelName(id));
    OnPanelCreated(id, *panel);
    panel->UpdateToolOptions();
    panel->Reload();
    return panel;
}

void Workspace::ShowPanel(PanelId id)
{
    if (CTextPropPage* panel = GetPanel(id)) {
        panel->setAttribute(Qt::WA_ShowWithoutActivating);
        panel->show();
    }
}

void Workspace::FocusPanel(PanelId id)
{
    ShowPanel(id);
    CTextPropPage* panel = FindPanel(id);
    if (!panel)
        return;
    // The window's focus chain holds the panel's fields in their tab order, though not always right behind it.
    for (QWidget* field = panel->nextInFocusChain(); field != panel; field = field->nextInFocusChain()) {
        if (panel->isAncestorOf(field) && field->isEnabled() && field->isVisibleTo(panel) &&
            (field->focusPolicy() & Qt::TabFocus)) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void Workspace::HidePanel(PanelId id)
{
    if (CTextPropPage* panel = FindPanel(id))
        panel->hide();
}

bool Workspace::IsPanelShowing(PanelId id) const
{
    const CTextPropPage* panel = FindPanel(id);
    return IsWindowShown(panel) && !panel->visibleRegion().isEmpty();
}

void Workspace::InvalidateStageAll()
{
    m_dirtyArea = {};
    m_wholeStageDirty = true;
}

void Workspace::InvalidateStageRect(const QRect& area)
{
    if (!m_wholeStageDirty && !area.isEmpty())
        m_dirtyArea |= area.adjusted(0, 0, 1, 1);
}

void Workspace::InvalidateStageObject(const CZanvoObj* object, bool selectionOnly)
{
    if (!object || !m_document || m_wholeStageDirty || GetActiveDocObj()->IsExporting())
        return;
    const CSymbolObj* placed = object->AsSymbol();
    if (placed && selectionOnly) {
        InvalidateStageRect(placed->GetUpdateRect());
    } else if (!placed || placed->IsSceneObj() || m_selectMode == SelectMode::FillTransform) {
        // The handles of a fill may lie anywhere.
        InvalidateStageAll();
    } else {
        InvalidateStageRect(placed->GetUpdateRectAt(0, true));
    }
}

void Workspace::EndPreviewForEdit()
{
    CDocObj* movie = GetActiveDocObj();
    if (!movie || !movie->GetActivity().playing)
        return;
    if (m_stageView)
        m_stageView->KeepFocusForRestart(QApplication::focusWidget());
    movie->EndDirectEditing();
    if (!movie->GetActivity().restartPreview)
        return;
    QTimer::singleShot(0, &m_context, [this] {
        const CDocObj* active = GetActiveDocObj();
        if (!active || active->GetActivity().playing)
            return;
        SelectSelectTool(false);
        if (active->GetActivity().restartPreview && m_stageView)
            m_stageView->RestartPreview();
        Commands().RequestUpdate();
    });
}

void Workspace::RedrawStage(bool immediate)
{
    if (!IsStageDirty() || m_redrawingStage)
        return;
    const QScopedValueRollback guard(m_redrawingStage, true);
    if (m_stageView)
        EndPreviewForEdit();
    const std::optional<QRect> area = m_wholeStageDirty ? std::nullopt : std::optional(m_dirtyArea);
    m_dirtyArea = {};
    m_wholeStageDirty = false;
    if (m_stageView)
        m_stageView->RedrawStage(area, immediate);
}

void Workspace::UpdatePanels(bool selectionOnly)
{
    if (m_updatingPanels)
        return;
    const QScopedValueRollback guard(m_updatingPanels, true);
    if (m_document && !selectionOnly)
        GetActiveDocObj()->SyncScratchObjects();
    ForEachPanel([selectionOnly](CTextPropPage& panel) {
        if (!selectionOnly || panel.ShowsSelection())
            panel.UpdateFromSelection();
    });
}

void Workspace::UpdatePanelsAndStage(bool immediate)
{
    UpdatePanels(immediate);
    RedrawStage(immediate);
    Commands().RequestUpdate();
}

void Workspace::ReloadPanel(PanelId id)
{
    if (CTextPropPage* panel = FindPanel(id))
        panel->Reload();
}

void Workspace::RebuildTrees()
{
    const CTreeRedrawFreeze freeze;
    InvalidateStageAll();
    RefreshPanels();
    for (const PanelId id : {PanelId::Outline, PanelId::Script, PanelId::Content})
        ReloadPanel(id);
}

void Workspace::CommitPanelEdits()
{
    if (m_committingEdits)
        return;
    const QScopedValueRollback guard(m_committingEdits, true);
    ForEachPanel([](CTextPropPage& panel) { panel.ApplyChange(); });
}

void Workspace::OnRefreshPanel(DocumentPanel panel)
{
    if (panel == DocumentPanel::Properties || panel == DocumentPanel::Transform)
        UpdatePanels(panel == DocumentPanel::Transform);
    else if (const auto id = PanelFor(panel))
        ReloadPanel(*id);
    else if (m_stageView)
        m_stageView->RefreshRulers();
}

void Workspace::OnShowPanel(DocumentPanel panel)
{
    if (const auto id = PanelFor(panel))
        ShowPanel(*id);
}

void Workspace::ShowEffectSheet(const CEffectObj* effect)
{
    CTextPropPage* sheet = FindPanel(PanelId::Effect);
    if (!effect && !(sheet && sheet->CanEditSelection()))
        return;
    if (sheet)
        sheet->UpdateFromSelection();
    ShowPanel(PanelId::Effect);
    if (CTextPropPage* built = sheet ? nullptr : FindPanel(PanelId::Effect))
        built->UpdateFromSelection();
}

void Workspace::OnFocusPanel(DocumentPanel panel)
{
    if (const auto id = PanelFor(panel))
        FocusPanel(*id);
}

bool Workspace::IsStage(const QWidget* widget) const
{
    return m_stageView && m_stageView->StageWidget() == widget;
}

bool Workspace::IsTextBeingEdited() const
{
    return m_currentTool == ToolId::Text && m_document && GetActiveDocObj()->GetEditState().editedText;
}

void Workspace::SetExportSize(qint64 bytes)
{
    m_status.exportSize = bytes;
    OnStatusValuesChanged();
}

void Workspace::SetStatusCursorPos(double x, double y)
{
    m_status.stagePosition = {x, y};
    m_status.caret.reset();
    OnStatusValuesChanged();
}

void Workspace::ShowStatusCursorPos(double x, double y)
{
    SetStatusCursorPos(x, y);
    RepaintStatusValues();
}

void Workspace::SetCaretPosition(int column, int row, bool overwrite)
{
    m_status.caret = {column, row, overwrite};
    if (column < 0 || row < 0)
        m_status.caret.reset();
    OnStatusValuesChanged();
}

} // namespace zanvo
