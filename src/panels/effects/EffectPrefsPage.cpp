/*
 * Edits the effect preferences as one EffectPrefs value whose fields are bound to controls, with a
 * getter and setter pair behind every field. Applying the page goes through the base page first,
 * and when that succeeds the preset tree is refreshed to match the folder settings. The authoring
 * option has a setter of its own here, because panels that are already open depend on it.
 */
#include "panels/effects/EffectPrefsPage.h"

#include "effects/EffectOptions.h"
#include "effects/EffectPresets.h"
#include "framework/controls/FolderEdit.h"
#include "framework/form/Form.h"
#include "stage/workspace/Workspace.h"

#include <QAbstractButton>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_EFFECT_PREFS_TITLE, 0, "Effects");
ZANVO_TEXT(IDS_PREFS_SHOW_SETTINGS, 0, "Show the effect settings when an effect is added");
ZANVO_TEXT(IDS_PREFS_ALLOW_AUTHORING, 0, "Allow authoring of custom effects");
ZANVO_TEXT(IDS_PREFS_ALLOW_AUTHORING_TIP, 0,
           "Allow custom effects to be authored, with custom pages and formulas for effect setting values");
ZANVO_TEXT(IDS_PREFS_EFFECTS_FOLDER, 0, "Effects folder:");
ZANVO_TEXT(IDS_PREFS_DEFAULT_FOLDER, 0, "Use the default effect folder");
ZANVO_TEXT(IDS_PREFS_OWN_FOLDER, 0, "Specify an effect folder");
ZANVO_TEXT(IDS_PREFS_BROWSE_FOLDER, 7191, "Effects folder");
ZANVO_TEXT(IDS_PREFS_BROWSE_FOLDER_TIP, 0, "Browse for an effect folder");

struct EffectPrefs {
    bool showSettings = false;
    bool allowAuthoring = false;
    EffectsMode mode = EffectsMode::DefaultFolder;
    QString folder;

    bool operator==(const EffectPrefs&) const = default;
};

} // namespace

void SetAllowAuthoring(bool allow)
{
    if (allow == GetAllowAuthoring())
        return;
    // Set before the refresh, because the effect panel reads the option again to decide whether
    // its author box is visible.
    kOptionAllowAuthoring.Set(allow);
    // The effect panel shows or hides its author box and the custom pages.
    GetWorkspace().RefreshPanels();
}

CEffectPrefsPage::CEffectPrefsPage() : CXPropertyPage(IDS_EFFECT_PREFS_TITLE)
{
    // Created on the heap because the controls and stores bound to it are used long after the
    // constructor has returned.
    auto& form = *new Form<EffectPrefs>(this);
    form.AddCheck(IDS_PREFS_SHOW_SETTINGS, &EffectPrefs::showSettings).Name("showSettings");
    form.AddCheck(IDS_PREFS_ALLOW_AUTHORING, &EffectPrefs::allowAuthoring)
        .Name("allowAuthoring")
        .Tip(IDS_PREFS_ALLOW_AUTHORING_TIP);
    form.AddRadios(
            IDS_PREFS_EFFECTS_FOLDER, &EffectPrefs::mode,
            {{EffectsMode::DefaultFolder, IDS_PREFS_DEFAULT_FOLDER}, {EffectsMode::OwnFolder, IDS_PREFS_OWN_FOLDER}})
        .Name("mode");
    form.Indent();
    auto* folder = new FolderEdit(IDS_PREFS_BROWSE_FOLDER);
    // Finds the first button inside the folder control; without one the tip is simply left out.
    if (auto* browse = folder->findChild<QAbstractButton*>())
        browse->setToolTip(IDS_PREFS_BROWSE_FOLDER_TIP);
    // The folder can be edited only in OwnFolder mode, but its store below has no such condition,
    // so switching to the default folder does not by itself clear the text.
    form.AddControl({}, &EffectPrefs::folder, folder)
        .Name("folder")
        .Tip(IDS_PREFS_OWN_FOLDER)
        .EnabledIf([](const EffectPrefs& prefs) { return prefs.mode == EffectsMode::OwnFolder; });
    // Stored in this order, each only when it has changed.
    form.Store(&EffectPrefs::allowAuthoring, GetAllowAuthoring, SetAllowAuthoring);
    form.Store(&EffectPrefs::showSettings, GetOptionShowEffectSettings, SetOptionShowEffectSettings);
    form.Store(&EffectPrefs::mode, GetEffectsMode, SetEffectsMode);
    form.Store(&EffectPrefs::folder, GetEffectsFolderSetting, SetEffectsFolderSetting);
}

bool CEffectPrefsPage::Apply()
{
    // When the base page refuses, the preset tree stays as it was and the caller gets false.
    if (!CXPropertyPage::Apply())
        return false;
    // The add-effect menus list the presets of the folder now in use.
    RefreshEffectPresetTree();
    return true;
}

} // namespace zanvo
