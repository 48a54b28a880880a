#pragma once

#include "framework/WidgetTesting.h"
#include "framework/commands/CommandRegistry.h"
#include "model/DocumentFixture.h"
#include "panels/TextPropPage.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

class TestWorkspace : public Workspace {
public:
    void ShowStatus(const QString& text) override { status = text; }
    bool IsPreviewActive() const override { return previewing || Workspace::IsPreviewActive(); }
    void RepaintStatusValues() override { ++statusRepaints; }

    QString status;
    // How often the status bar was asked to show its values at once.
    int statusRepaints = 0;
    // Stands for a preview running on a stage that the fixture does not have.
    bool previewing = false;
};

// A workspace without a main window, whose active document is a new movie with one empty scene.
class WorkspaceFixture : public DocumentFixture {
protected:
    WorkspaceFixture()
    {
        workspace.MakeCurrent();
        workspace.SetActiveDocument(&document);
    }

    // Builds the registered panel and shows it as the active window, with the keys of all commands working in it.
    template <class Panel = CTextPropPage>
    Panel& OpenPanel(PanelId id, QSize size = {})
    {
        auto* panel = workspace.GetPanel<Panel>(id);
        if (!panel)
            throw std::runtime_error("that panel is not registered");
        if (size.isValid())
            panel->resize(size);
        Commands().AddActionsTo(*panel);
        (new KeyRouter(*panel, workspace))->setParent(panel);
        ShowActive(*panel);
        return *panel;
    }

    static bool RunCommand(CommandId id) { return Commands().Run(id); }
    static bool IsEnabled(CommandId id) { return Commands().State(id).enabled; }
    static bool IsChecked(CommandId id) { return Commands().State(id).checked.value_or(false); }

    TestWorkspace workspace;
};

} // namespace zanvo
