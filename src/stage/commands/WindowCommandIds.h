/*
 * Defines the commands that show or hide panels and toolbars, manage saved layouts, list open
 * movies, open the settings and lead to help. Beside the commands with texts of their own stand
 * bare numbers that mark the ends of ranges, for entries whose captions can't be fixed here, such
 * as movies, layouts and user tools. A number added to this list has to stay clear of those
 * ranges.
 */
#pragma once

#include "framework/commands/CommandRegistry.h"

namespace zanvo {

// The empty string holds the place of the icon, so that the shortcuts arrive as the fifth
// argument. Two shortcuts, split by a space, lead to this panel.
ZANVO_COMMAND(ID_PANEL_TIMELINE, 33377, "Shows or hides the timeline\nTimeline Panel\n&Timeline", "",
              "Ctrl+Alt+T Shift+F3");
ZANVO_COMMAND(ID_PANEL_OUTLINE, 33375, "Shows or hides the outline of the movie\nOutline Panel\n&Outline", "",
              "Alt+F3");
ZANVO_COMMAND(ID_PANEL_SCRIPT, 33364, "Shows or hides the script of the selection\nScript Panel\n&Script", "", "F9");
ZANVO_COMMAND(ID_PANEL_PROPERTIES, 33374,
              "Shows or hides the properties of the selection\nProperties Panel\n&Properties", "", "Ctrl+F3");
ZANVO_COMMAND(ID_PANEL_PARAMETERS, 33657,
              "Shows or hides the parameters of the selection\nParameters Panel\nPara&meters", "", "Ctrl+Shift+F3");
// The mnemonic is F because T and R already belong to the timeline and reshape panels. The sixteen
// commands from the timeline to the debug panel all have different letters, which is why several
// don't use the first letter of the name.
ZANVO_COMMAND(ID_PANEL_TRANSFORM, 33378, "Shows or hides the transform of the selection\nTransform Panel\nTrans&form",
              "", "Alt+F9");
ZANVO_COMMAND(ID_PANEL_RESHAPE, 33376, "Shows or hides the size and origin of the selection\nReshape Panel\n&Reshape",
              "", "Ctrl+F9");
ZANVO_COMMAND(ID_PANEL_TINT, 33366, "Shows or hides the tint of the selection\nTint Panel\nT&int", "", "Shift+F9");
ZANVO_COMMAND(ID_PANEL_ALIGN, 33365, "Shows or hides the alignment buttons\nAlign Panel\n&Align", "", "Ctrl+K");
ZANVO_COMMAND(ID_PANEL_GUIDES, 33371, "Shows or hides the settings of grid and guides\nGuides Panel\n&Guides", "",
              "Ctrl+Shift+K");
ZANVO_COMMAND(ID_PANEL_CONTENT, 33368, "Shows or hides the content of the library\nContent Panel\n&Content", "",
              "Ctrl+L F11");
ZANVO_COMMAND(ID_PANEL_COMPONENTS, 33367, "Shows or hides the components\nComponents Panel\nCompo&nents", "",
              "Ctrl+F7");
ZANVO_COMMAND(ID_PANEL_EFFECT, 33269, "Shows or hides the settings of the selected effect\nEffect Panel\n&Effect", "",
              "Alt+F7");
ZANVO_COMMAND(ID_PANEL_EFFECTS_BROWSER, 33528, "Shows or hides the effects browser\nEffects Browser\nEffects &Browser",
              "", "Shift+F7");
ZANVO_COMMAND(ID_PANEL_EXPORT, 33370, "Shows or hides the export settings of the selection\nExport Panel\nE&xport", "",
              "Ctrl+Alt+Shift+F12");
ZANVO_COMMAND(ID_PANEL_DEBUG, 33369, "Shows or hides the output of scripts\nDebug Panel\n&Debug", "", "F2");
// Unlike the panels above, this one is brought to the front rather than shown or hidden, and it
// has neither a menu caption nor a shortcut.
ZANVO_COMMAND(ID_PANEL_LAYOUT, 33372, "Brings the stage to the front\nLayout Panel");
// One command works both ways, folding the panels away and bringing them back. Its shortcut is Tab
// without a modifier, a key that Qt otherwise uses to move the focus between widgets.
ZANVO_COMMAND(ID_HIDE_PANELS, 33449, "Folds all panels away, or brings them back\nHide Panels\n&Hide Panels", "",
              "Tab");
ZANVO_COMMAND(ID_RESET_LAYOUT_TO_DEFAULTS, 33260,
              "Resets all panels to their default positions\nReset to Defaults\nReset to Defa&ults");
ZANVO_COMMAND(ID_SAVE_LAYOUT, 33214, "Saves the arrangement of the panels under a name\nSave Layout\n&Save Layout...");
ZANVO_COMMAND(ID_EDIT_LAYOUTS, 33213, "Loads, renames and deletes saved layouts\nEdit Layouts\n&Edit Layouts...");
// Movie windows count up from here. The numbers 35900 to 35908 lie below ID_MORE_MOVIE_WINDOWS,
// which leaves room for nine windows before the entry that lists them all.
constexpr CommandId ID_FIRST_MOVIE_WINDOW = 35900;
ZANVO_COMMAND(ID_MORE_MOVIE_WINDOWS, 35909, "Lists all open movies\nMore movie windows...");
// The range includes both ends, so 35910 to 35919 gives ten saved layouts. It starts right after
// ID_MORE_MOVIE_WINDOWS, so neither range can grow without new numbers.
constexpr CommandId ID_FIRST_LAYOUT = 35910;
constexpr CommandId ID_LAST_LAYOUT = 35919;

// The commands for the bars follow the same pattern as the panels but have no icon or shortcut, so
// their text is the last argument.
ZANVO_COMMAND(ID_VIEW_STATUS_BAR, 59393, "Shows or hides the status bar\nToggle StatusBar\nStatus Bar");
ZANVO_COMMAND(ID_TOOLBAR_STANDARD, 59392, "Show or hide the toolbar\nToggle ToolBar\n&Standard");
ZANVO_COMMAND(ID_TOOLBAR_EXPORT, 9044, "Shows or hides the export toolbar\nExport\n&Export");
ZANVO_COMMAND(ID_TOOLBAR_GROUPING, 9060, "Shows or hides the grouping toolbar\nGrouping\n&Grouping");
ZANVO_COMMAND(ID_TOOLBAR_INSERT, 9064, "Shows or hides the insert toolbar\nInsert\n&Insert");
ZANVO_COMMAND(ID_TOOLBAR_CONTROL, 9090, "Shows or hides the control toolbar\nControl\n&Control");
ZANVO_COMMAND(ID_TOOLBAR_LIBRARY, 9062, "Shows or hides the library toolbar\nLibrary\n&Library");
ZANVO_COMMAND(ID_TOOLBAR_TEXT, 33658, "Shows or hides the text toolbar\nText\n&Text");
ZANVO_COMMAND(ID_TOOLBAR_VIEW, 33659, "Shows or hides the view toolbar\nView\n&View");
// The mnemonic is R since T belongs to the text toolbar. The toolbar captions, from standard to
// guides, use different letters throughout.
ZANVO_COMMAND(ID_TOOLBAR_TRANSFORM, 33660,
              "Shows or hides the transform and reshape toolbar\nTransform and reshape\nT&ransform and Reshape");
ZANVO_COMMAND(ID_TOOLBAR_ALIGNMENT, 33663, "Shows or hides the alignment toolbar\nAlignment\n&Alignment");
ZANVO_COMMAND(ID_TOOLBAR_GUIDES, 33664, "Shows or hides the guides toolbar\nGuides\nG&uides");

ZANVO_COMMAND(ID_CUSTOMIZE, 33382, "Customizes toolbars and menus.\nCustomize\nCustomi&ze...", "configure-toolbars");
ZANVO_COMMAND(ID_KEYBOARD_MAP, 33168, "Displays a map of keyboard shortcuts\nKeyboard Map\n&Keyboard Map...",
              "configure-shortcuts");
ZANVO_COMMAND(ID_PREFERENCES, 33096, "Sets the preferences and options for Zanvo Studio\nPreferences\nPrefere&nces...",
              "configure");
ZANVO_COMMAND(ID_FTP_UPLOAD, 33668, "Uploads files to a web server\nFTP\n&FTP...", "cloud-upload");
ZANVO_COMMAND(ID_RESET_SETTINGS, 33582,
              "Reset Zanvo Studio Registry Settings\nReset registry settings\n&Reset Settings...");
// This number lies outside the range of the user tools, so a handler for the range from first to
// last doesn't receive it.
constexpr CommandId ID_USER_TOOLS_PLACEHOLDER = 33339;
// Both ends count, so 33341 to 33350 makes room for ten user tools.
constexpr CommandId ID_FIRST_USER_TOOL = 33341;
constexpr CommandId ID_LAST_USER_TOOL = 33350;

ZANVO_COMMAND(ID_HELP_TOPICS, 57667, "Lists help topics\nHelp Topics\n&Help Topics", "help-contents", "F1");
ZANVO_COMMAND(ID_HELP_TUTORIALS, 33175, "Opens the tutorials\nZanvo Studio Tutorials\nZanvo Studio &Tutorials");
// The help depends on the template that the current movie came from, so unlike the other help
// commands it has no fixed target.
ZANVO_COMMAND(ID_HELP_TEMPLATE, 33173,
              "Opens the help of the template that the movie was started from\nTemplate Help\nTe&mplate Help");
ZANVO_COMMAND(ID_HELP_HOME_PAGE, 33172,
              "Goes to the Zanvoworks web site\nGo to Zanvoworks Web Site\nGo to Zanvoworks &Web Site");
ZANVO_COMMAND(ID_HELP_FORUM, 33171,
              "Goes to the Zanvoworks support forums\nGo to Zanvoworks Support Forum\nGo to Zanvoworks Support &Forum");
ZANVO_COMMAND(ID_HELP_USER_PORTAL, 33169,
              "Goes to your Zanvoworks account\nGo to Zanvoworks Account\nGo to Zanvoworks A&ccount");
ZANVO_COMMAND(ID_HELP_ABOUT_FLASH, 33000, "Goes to the web site about flash\nAbout Flash\nAbout F&lash");
ZANVO_COMMAND(ID_HELP_CHECK_FOR_UPDATES, 33176,
              "Looks for a newer version of Zanvo Studio\nCheck for updates\nCheck for &Updates");
ZANVO_COMMAND(ID_APP_ABOUT, 57664, "Shows the version of Zanvo Studio\nAbout\n&About Zanvo Studio...", "help-about");
// With two parts there is no separate menu caption, and so no mnemonic.
ZANVO_COMMAND(ID_TOGGLE_START_PAGE, 33036, "Switches the startup screen on or off\nShow Startup Screen");

} // namespace zanvo
