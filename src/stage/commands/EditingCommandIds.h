/*
 * Names the commands for editing on the stage: pasting, finding text, opening and closing groups,
 * clips and symbols, inserting and deleting content or frames, and linking to library symbols.
 * Besides single commands it reserves number ranges for effects, statements and events, given by
 * their first and last values. Some single commands and menu placeholders have numbers inside
 * those ranges, so a number must be read together with where it is used.
 */
#pragma once

#include "framework/commands/CommandRegistry.h"

namespace zanvo {

// The commands that text fields answer too are in framework/commands/EditCommandIds.h.
ZANVO_COMMAND(ID_EDIT_PASTE_IN_PLACE, 33065,
              "Inserts the contents of the clipboard where they were copied from\nPaste in Place\nPaste &in Place",
              "edit-paste-in-place", "Ctrl+Shift+V");
// The paste commands differ in where the contents land: at their original position, at a given
// point, or in the middle of the view.
ZANVO_COMMAND(ID_EDIT_PASTE_HERE, 33064,
              "Inserts the contents of the clipboard at this point\nPaste Here\nPaste &Here");
ZANVO_COMMAND(ID_EDIT_PASTE_CENTERED, 33591,
              "Inserts the contents of the clipboard in the middle of the view\nPaste Centered");
ZANVO_COMMAND(ID_EDIT_FIND, 57636, "Finds a text\nFind\n&Find...", "edit-find", "Ctrl+F");
ZANVO_COMMAND(ID_EDIT_REPLACE, 57641, "Replaces a text by another\nReplace\nRep&lace...", "edit-find-replace",
              "Ctrl+H");
ZANVO_COMMAND(ID_EDIT_IN_LAYOUT, 33063,
              "Opens the selected object for editing on the stage\nEdit in Layout\nEdit in La&yout", "document-edit");
ZANVO_COMMAND(ID_EDIT_EXPAND, 33054, "Opens the selected group or movie clip\nExpand\nE&xpand");
ZANVO_COMMAND(ID_EDIT_CONTRACT, 33050, "Closes the open group or movie clip\nContract\nC&ontract");
ZANVO_COMMAND(ID_CLOSE_MOVIE_CLIP, 33049,
              "Closes the movie clip that is being edited\nClose Movie Clip\nClose &Movie Clip", "close-movie-clip");
// The button entry has a number of its own and no menu label. Code that handles or enables the
// command by number has to cover both 33049 and 33589.
ZANVO_COMMAND(ID_CLOSE_MOVIE_CLIP_BUTTON, 33589, "Closes the movie clip that is being edited\nClose Movie Clip",
              "close-movie-clip");
ZANVO_COMMAND(ID_CLOSE_SYMBOL_EDITOR, 33583, "Close the symbol editor\nClose symbol editor\nClose Sym&bol Editor",
              "close-symbol-editor");
ZANVO_COMMAND(ID_CLOSE_SYMBOL_EDITOR_BUTTON, 33587, "Close the symbol editor\nClose symbol editor",
              "close-symbol-editor");
ZANVO_COMMAND(ID_EDIT_PROPERTIES, 33066,
              "Displays the properties of the selected object or tool\nProperties\nPropertie&s", "document-properties",
              "Alt+Enter");

ZANVO_COMMAND(ID_INSERT_SCENE, 33207, "Inserts a new scene\nInsert Scene\n&Scene", "insert-scene");
ZANVO_COMMAND(ID_INSERT_BUTTON, 33193, "Inserts a new button\nInsert Button\n&Button", "insert-button-object");
ZANVO_COMMAND(ID_INSERT_MOVIE_CLIP, 33209, "Inserts a new movie clip\nInsert Movie Clip\n&Movie Clip",
              "insert-movie-clip");
ZANVO_COMMAND(ID_INSERT_EXTERNAL_MEDIA, 33198,
              "Inserts placeholder for external media\nInsert External Media\nE&xternal Media",
              "insert-external-media");
ZANVO_COMMAND(ID_INSERT_LIBRARY_SYMBOL, 33200,
              "Inserts a Library Symbol onto the stage\nInsert Library Symbol\n&Library Symbol...",
              "insert-library-symbol");
// 35006 lies between ID_FIRST_EFFECT and ID_LAST_EFFECT, so a plain range test for effects matches
// this command too.
ZANVO_COMMAND(ID_DELETE_EFFECT, 35006, "Delete the effect\nDelete Effect");
// Deletes what the timeline has selected, as its Delete button does. It has no texts of its own.
constexpr CommandId ID_DELETE_TIMELINE_SELECTION = 35303;
// The F5 shortcuts follow a pattern: Shift turns inserting into deleting, and Ctrl widens one
// frame to one second, so Ctrl+Shift+F5 deletes a second.
ZANVO_COMMAND(ID_INSERT_FRAME, 33199, "Inserts a frame at the current frame\nInsert Frame\nInsert &Frame", "", "F5");
ZANVO_COMMAND(ID_DELETE_FRAME, 33039, "Deletes the current frame\nDelete Frame\n&Delete Frame", "", "Shift+F5");
ZANVO_COMMAND(ID_INSERT_SECOND, 33208, "Inserts one second of frames\nInsert Second\nInsert Seco&nd", "", "Ctrl+F5");
ZANVO_COMMAND(ID_DELETE_SECOND, 33040, "Deletes one second of frames\nDelete Second\nDelete Se&cond", "",
              "Ctrl+Shift+F5");
ZANVO_COMMAND(ID_INSERT_KEYFRAME, 33201, "Inserts a keyframe at the current frame\nInsert Keyframe\nInsert &Keyframe",
              "keyframe-add", "F6");

// In a menu table these stand for the entries that RegisterMenuPlaceholder supplies.
constexpr CommandId ID_EFFECTS_PLACEHOLDER = 35000;
// 35042 falls inside the effect range, and the placeholders on either side equal ID_FIRST_EFFECT
// and ID_FIRST_STATEMENT. The value alone does not tell a placeholder from a real entry; its place
// in a menu table does.
constexpr CommandId ID_PRESET_EFFECTS_PLACEHOLDER = 35042;
constexpr CommandId ID_EVENTS_PLACEHOLDER = 35100;
constexpr CommandId ID_FIRST_EFFECT = 35000;
constexpr CommandId ID_LAST_EFFECT = 35099;
// Counting both ends, this range has 2000 numbers, while the other ranges here have 100 each. It
// starts right after ID_LAST_LISTED_SAMPLE, 37999, so it cannot be extended downwards.
constexpr CommandId ID_FIRST_PRESET_EFFECT = 38000;
constexpr CommandId ID_LAST_PRESET_EFFECT = 39999;
constexpr CommandId ID_FIRST_STATEMENT = 35100;
constexpr CommandId ID_LAST_STATEMENT = 35199;
// ID_DELETE_TIMELINE_SELECTION, 35303, lies inside this range and has to be told apart by its
// exact value.
constexpr CommandId ID_FIRST_FRAME_EVENT = 35300;
constexpr CommandId ID_LAST_FRAME_EVENT = 35399;
constexpr CommandId ID_FIRST_BUTTON_EVENT = 35400;
constexpr CommandId ID_LAST_BUTTON_EVENT = 35499;
constexpr CommandId ID_FIRST_CLIP_EVENT = 35600;
constexpr CommandId ID_LAST_CLIP_EVENT = 35699;

ZANVO_COMMAND(ID_ADD_TO_LIBRARY, 33060, "Adds the selection to the library\nAdd To Library");
// This has the same description as ID_ADD_TO_LIBRARY, but its label ends in dots and it carries
// F8, so the key leads to this entry and not to the plain one.
ZANVO_COMMAND(ID_ADD_TO_LIBRARY_DIALOG, 34525, "Adds the selection to the library\nAdd to Library\n&Add to Library...",
              "", "F8");
ZANVO_COMMAND(ID_LINK_TO_SYMBOL, 34649,
              "Makes the selection an instance of a library symbol\nLink to Symbol\n&Link to Symbol...", "insert-link");
// Changing, breaking and editing a link concern a selection that is already linked;
// ID_LINK_TO_SYMBOL is the one that makes the link.
ZANVO_COMMAND(ID_CHANGE_LINK, 33025, "Links the selection to another library symbol\nChange link\n&Change Link...");
ZANVO_COMMAND(ID_BREAK_LINK, 33021, "Makes the selection independent of its library symbol\nBreak Link\n&Break Link",
              "remove-link");
ZANVO_COMMAND(ID_EDIT_LINKED, 33061,
              "Edits the library symbol that the selection is linked to\nEdit Linked\nEdit Lin&ked", "edit-link");

} // namespace zanvo
