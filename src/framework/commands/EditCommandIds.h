/*
 * Each declaration below defines a command number, its texts and a flag whose initialization
 * declares the command at program start, so including this header is enough to make the command
 * known. The variables are inline, so many sources may include it.
 */
#pragma once

#include "framework/commands/CommandRegistry.h"

namespace zanvo {

// The commands that text fields, trees and the document all answer.
ZANVO_COMMAND(ID_EDIT_UNDO, 57643, "Undo the last action\nUndo\n&Undo", "edit-undo", "Ctrl+Z");
ZANVO_COMMAND(ID_EDIT_REDO, 57644, "Redo the action last undone\nRedo\n&Redo", "edit-redo", "Ctrl+Y");
ZANVO_COMMAND(ID_EDIT_CUT, 57635, "Move the selection to the clipboard\nCut\nCu&t", "edit-cut", "Ctrl+X");
ZANVO_COMMAND(ID_EDIT_COPY, 57634, "Copy the selection to the clipboard\nCopy\n&Copy", "edit-copy", "Ctrl+C");
ZANVO_COMMAND(ID_EDIT_PASTE, 57637, "Insert the contents of the clipboard\nPaste\n&Paste", "edit-paste", "Ctrl+V");
// Del and Backspace are two separate keys for one command.
ZANVO_COMMAND(ID_EDIT_CLEAR, 57632, "Delete the selection\nDelete\n&Delete", "edit-delete", "Del Backspace");
ZANVO_COMMAND(ID_EDIT_SELECT_ALL, 57642, "Select everything\nSelect All\nSelect &All", "edit-select-all", "Ctrl+A");
ZANVO_COMMAND(ID_EDIT_DESELECT_ALL, 33051, "Select nothing\nDeselect All\nD&eselect All", "edit-select-none",
              "Ctrl+Shift+A");

} // namespace zanvo
