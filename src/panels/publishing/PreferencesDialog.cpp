/*
 * Puts the user's preferences on one sheet and registers the command that opens it. The
 * constructor adds the pages first and picks the one to show afterwards. Applying goes through the
 * base sheet, and only its success makes the workspace rebuild and redraw.
 */
#include "panels/publishing/PreferencesDialog.h"

#include "framework/commands/CommandMap.h"
#include "framework/standard/HiddenMessagesDialog.h"
#include "panels/effects/EffectPrefsPage.h"
#include "panels/library/ComponentsTree.h"
#include "panels/library/PasswordManagerPage.h"
#include "panels/pages/SpritePrefsPage.h"
#include "panels/script/ScriptPrefsPages.h"
#include "platform/StringTable.h"
#include "stage/commands/WindowCommandIds.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PREFERENCES_TITLE, 7355, "Preferences");

const CommandMap kPreferenceCommands(CommandScope::Application, [](CommandMap& map) {
    map.Add(ID_PREFERENCES, [] { CToolsOptionsDialog().DoModal(); });
});

} // namespace

CToolsOptionsDialog::CToolsOptionsDialog(std::optional<std::type_index> firstPage, QWidget* parent)
    : CPropertySheetWithTree(IDS_PREFERENCES_TITLE, parent)
{
    AddPage(NewAppearancePrefsPage());
    AddPage(new CSpritePrefsPage);
    AddPage(NewTemplatePrefsPage());
    AddPage(NewComponentPrefsPage());
    AddPage(NewExportPrefsPage());
    AddPage(new CEffectPrefsPage);
    AddPage(NewPlayerPrefsPage());
    AddPage(NewScriptEditorPrefsPage());
    AddPage(NewScriptPrefsPage());
    AddPage(new HiddenMessagesDialog);
    AddPage(new CPasswordManagerPage);
    AddApplyButton();
    // The page is looked up by its class among those added above, so this has to follow the
    // AddPage calls.
    if (firstPage)
        Sheet().ActivatePageOfClass(*firstPage);
    else
        Sheet().SetActivePage(0);
    SetResizable();
}

bool CToolsOptionsDialog::ApplyContents()
{
    // If the base sheet cannot apply, the result is passed on and the workspace is not redrawn.
    if (!CPropertySheetWithTree::ApplyContents())
        return false;
    // New colours and switches show at once.
    Workspace& workspace = GetWorkspace();
    workspace.RebuildTrees();
    workspace.RefreshPanels();
    workspace.InvalidateStageAll();
    return true;
}

} // namespace zanvo
