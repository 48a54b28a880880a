#pragma once

#include "framework/FrameworkHost.h"
#include "framework/commands/KeyRouter.h"
#include "model/document/ZanvoDoc.h"
#include "stage/workspace/Observers.h"
#include "stage/workspace/Panels.h"
#include "stage/workspace/Tools.h"
#include "stage/workspace/Views.h"

#include <QPointer>

#include <array>
#include <memory>

namespace zanvo {

class CEffectObj;
class CTreeRedrawFreeze;

// What the status bar shows beside its message.
struct StatusValues {
    struct Caret {
        int column = 0;
        int row = 0;
        bool overwrite = false;
    };

    // In bytes; negative while unknown.
    qint64 exportSize = -1;
    CDoublePoint stagePosition;
    // Shown in place of the stage position.
    std::optional<Caret> caret;
};

// What the stage, the tools and the panels share: the active movie, the current tool, the panels and refreshing.
// It works without a main window, where each panel is a window of its own; the main frame adds docking and bars.
class Workspace : public FrameworkHost, public KeyContext, private DocumentObserver {
public:
    Workspace();
    ~Workspace() override;
    Q_DISABLE_COPY_MOVE(Workspace)

    // Makes this the answer of GetWorkspace() and Host().
    void MakeCurrent();
    // Lets go of the movie and destroys the panels and tools, while whatever they use is still there.
    void ShutDown();

    // The active movie. It may have no scenes, and is null only before the first and after the last.
    CZanvoDoc* ActiveDocument() const override { return m_document; }
    CDocObj* GetActiveDocObj() const { return m_document ? m_document->GetDocObj() : nullptr; }
    void SetActiveDocument(CZanvoDoc* document);
    std::unique_ptr<UpdateScope> BeginUpdate(bool changesDocument) override;
    void InvalidateAllPickers() override;

    // The views announce themselves when they are built, and withdraw with null.
    void SetViewWnd(StageView* view) { m_stageView = view; }
    StageView* GetStageView() const { return m_stageView; }
    CViewWnd* GetViewWnd() const { return m_stageView ? m_stageView->AsViewWnd() : nullptr; }
    void SetTimelineDisplay(TimelineDisplay* view) { m_timelineDisplay = view; }
    TimelineDisplay* GetTimelineDisplay() const { return m_timelineDisplay; }
    void FocusStage();
    // For a movie that is shown for the first time: the Selection tool, the initial zoom and the keyboard.
    void ResetNewView();

    // Panels. FindPanel is null until the panel has been built; GetPanel builds it, if it is registered.
    CTextPropPage* FindPanel(PanelId id) const;
    CTextPropPage* GetPanel(PanelId id);
    template <class Panel>
    Panel* FindPanel(PanelId id) const
    {
        return dynamic_cast<Panel*>(FindPanel(id));
    }
    template <class Panel>
    Panel* GetPanel(PanelId id)
    {
        return dynamic_cast<Panel*>(GetPanel(id));
    }
    // Brings it to the front, and leaves the keyboard where it is.
    virtual void ShowPanel(PanelId id);
    // Shows it and puts the keyboard into its first field.
    void FocusPanel(PanelId id);
    // The effect panel shows the selected effect; null only brings back the one that it shows already.
    void ShowEffectSheet(const CEffectObj* effect);
    virtual void HidePanel(PanelId id);
    virtual void TogglePanel(PanelId id) { IsPanelVisible(id) ? HidePanel(id) : ShowPanel(id); }
    // Open, though perhaps behind another tab.
    virtual bool IsPanelVisible(PanelId id) const { return IsPanelShowing(id); }
    bool IsPanelShowing(PanelId id) const;

    // Refreshing. The end of an update batch does all that is needed; these are for changes outside the movie.
    void InvalidateStageAll();
    void InvalidateStageRect(const QRect& area);
    // The object with its handles, or only its selected children with theirs.
    void InvalidateStageObject(const CZanvoObj* object, bool selectionOnly = false);
    bool IsStageDirty() const { return m_wholeStageDirty || !m_dirtyArea.isEmpty(); }
    void RedrawStage(bool immediate);
    void UpdatePanels(bool selectionOnly);
    void RefreshPanels() { UpdatePanelsAndStage(false); }
    void ReloadPanel(PanelId id);
    void RebuildTrees();
    void CommitPanelEdits();

    // Tools. Each is built when first asked for; null for None and for one that is not registered.
    StageTool* GetTool(ToolId id);
    template <class Tool>
    Tool* GetTool(ToolId id)
    {
        return dynamic_cast<Tool*>(GetTool(id));
    }
    ToolId GetCurrentToolId() const { return m_currentTool; }
    template <class Tool = StageTool>
    Tool* GetCurrentTool()
    {
        return GetTool<Tool>(m_currentTool);
    }
    // `force` deactivates and activates even the tool that is current.
    void SetCurrentTool(ToolId id, bool force = true, bool activate = true);
    void SelectSelectTool(bool force);
    // Makes the select tool current, in this mode.
    void SetSelectMode(SelectMode mode);
    SelectMode GetSelectMode() const { return m_selectMode; }
    // The select tool is current in this mode and nothing overrides it.
    bool IsSelectModeActive(SelectMode mode) const;
    void SetToolOverride(ToolOverride toolOverride);
    ToolOverride GetToolOverride() const { return m_toolOverride; }
    void RememberTool();
    void RestorePreviousTool();
    // 1 to 10.
    int GetAutoShapeKind() const { return m_autoShapeKind; }
    void SetAutoShapeKind(int kind) { m_autoShapeKind = kind; }
    // Whether a drawing tool stays current after it has been used.
    bool KeepsTool() const;
    // Without a value the user's preference decides.
    void SetKeepsTool(std::optional<bool> keep) { m_keepsTool = keep; }
    // While the stage's context menu is open.
    void SetContextMenuTracking(bool tracking) { m_contextMenuTracking = tracking; }
    bool IsContextMenuTracking() const { return m_contextMenuTracking; }

    // Key routing.
    bool IsStage(const QWidget* widget) const override;
    bool IsPreviewActive() const override { return m_stageView && m_stageView->IsPreviewing(); }
    bool IsStageDragging() const override { return m_stageView && m_stageView->HasMouseCapture(); }
    bool IsStagePressUndecided() const override { return m_stageView && m_stageView->IsPressUndecided(); }
    bool IsTextBeingEdited() const override;
    bool HandleToolShortcut(int key) override;

    // The status bar. Its message is ShowStatus.
    const StatusValues& GetStatusValues() const { return m_status; }
    void SetExportSize(qint64 bytes);
    // The pointer on the stage, in pixels. Set waits for the status bar's next paint; Show paints it now.
    void SetStatusCursorPos(double x, double y);
    void ShowStatusCursorPos(double x, double y);
    void SetCaretPosition(int column, int row, bool overwrite);

protected:
    virtual void OnPanelCreated(PanelId, CTextPropPage&) {}
    virtual void OnStatusValuesChanged() {}
    virtual void RepaintStatusValues() {}
    // The symbol editor or a movie clip may have been opened or closed.
    virtual void OnViewsUpdated() {}

private:
    void UpdatePanelsAndStage(bool immediate);
    void EndPreviewForEdit();
    void PublishToolState();
    template <class Visit>
    void ForEachPanel(Visit visit);

    void OnMovieReplacing() override;
    void OnMovieReplaced() override;
    void OnDocumentClosing(CZanvoDoc&) override { SetActiveDocument(nullptr); }
    void OnBatchBegun() override;
    void OnBatchEnded() override;
    void OnInvalidateObject(const CZanvoObj& object, bool deep) override { InvalidateStageObject(&object, deep); }
    void OnInvalidateArea(const QRect& area) override { InvalidateStageRect(area); }
    void OnInvalidateStage() override { InvalidateStageAll(); }
    void OnFlushStageRedraw(bool now) override { RedrawStage(now); }
    void OnUpdateViews(ViewHint) override { OnViewsUpdated(); }
    void OnRefreshPanel(DocumentPanel panel) override;
    void OnShowPanel(DocumentPanel panel) override;
    void OnShowEffectSheet(CEffectObj& effect) override { ShowEffectSheet(&effect); }
    void OnFocusPanel(DocumentPanel panel) override;
    void OnCommitEdits() override { CommitPanelEdits(); }

    CZanvoDoc* m_document = nullptr;
    StageView* m_stageView = nullptr;
    TimelineDisplay* m_timelineDisplay = nullptr;
    std::array<QPointer<QWidget>, kPanelCount> m_panels;
    std::unique_ptr<CTreeRedrawFreeze> m_treeFreeze;
    // Takes the calls that are put off until the current event has been handled.
    QObject m_context;

    QRect m_dirtyArea;
    bool m_wholeStageDirty = true;
    bool m_updatingPanels = false;
    bool m_redrawingStage = false;
    bool m_committingEdits = false;
    bool m_contextMenuTracking = false;

    std::array<std::unique_ptr<StageTool>, kToolIdCount> m_tools;
    ToolId m_currentTool = ToolId::Select;
    ToolId m_previousTool = ToolId::None;
    SelectMode m_selectMode = SelectMode::Selection;
    ToolOverride m_toolOverride = ToolOverride::None;
    // The movie's select-tool mode from before Ctrl was held.
    std::optional<SelectToolMode> m_modeBeforeCtrl;
    int m_autoShapeKind = 1;
    std::optional<bool> m_keepsTool;

    StatusValues m_status;
};

// Without a current workspace this is one that has no movie.
Workspace& GetWorkspace();

// The usual conditions of document commands.
bool HasScenes(const CZanvoDoc& document);
bool IsSceneEditable(const CZanvoDoc& document);

} // namespace zanvo
