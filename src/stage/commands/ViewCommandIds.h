/*
 * Defines the commands that change how the stage, its guides and the timeline are shown, from zoom
 * and rulers to snapping and row heights. A text holds up to three parts split by line breaks: a
 * sentence, a short name and a menu caption, in which an ampersand marks the mnemonic. An icon
 * name and a list of shortcuts may follow. Menu commands and their toolbar twins have separate
 * numbers, and where there are shortcuts, the menu command alone carries them.
 */
#pragma once

#include "framework/commands/CommandRegistry.h"

namespace zanvo {

// A command whose name ends in BUTTON is the toolbar's twin of a menu command and does the same.
ZANVO_COMMAND(ID_PREVIEW_FRAME, 33566,
              "Shows the objects as they are at the current frame\nPreview Frame\nPreview &Frame", "preview-frame");
// This twin repeats the menu caption as a third part, while the button twins further down stop
// after the short name.
ZANVO_COMMAND(ID_PREVIEW_FRAME_BUTTON, 33390,
              "Shows the objects as they are at the current frame\nPreview Frame\nPreview &Frame", "preview-frame");
// Spaces separate the shortcuts, so this command has three. The last plus sign of "Ctrl+Num++" is
// the key itself and not a joiner, just as the minus sign is in the shortcuts of ID_ZOOM_OUT.
ZANVO_COMMAND(ID_ZOOM_IN, 33413, "Magnifies the view\nZoom In\nZoom &In", "zoom-in", "Ctrl+= Ctrl+Shift+= Ctrl+Num++");
ZANVO_COMMAND(ID_ZOOM_OUT, 33414, "Reduces the view\nZoom Out\nZoom &Out", "zoom-out",
              "Ctrl+- Ctrl+Shift+- Ctrl+Num+-");
ZANVO_COMMAND(ID_ZOOM_100, 33408, "Shows actual size\nZoom 100%\nZoom &100%", "zoom-original", "Ctrl+1");
// This is a lasting mode that keeps the stage fitted, whereas ID_FIT_STAGE zooms once. Both use
// the same icon, so the text and the shortcut are what tell them apart; the same holds for the two
// commands that fit the selection.
ZANVO_COMMAND(
    ID_ALWAYS_FIT_STAGE, 33411,
    "Keeps the stage area fitted to the layout window\nAlways Fit Stage in Window\nAlways Fit &Stage in Window",
    "zoom-fit-page", "Ctrl+2");
ZANVO_COMMAND(ID_ALWAYS_FIT_SELECTION, 33409,
              "Keeps the selection fitted to the layout window\n"
              "Always Fit Selected Objects in Window\nAlways Fit Selected Ob&jects in Window",
              "zoom-fit-selection", "Ctrl+3");
ZANVO_COMMAND(ID_FIT_STAGE, 33412, "Zooms to fit the stage area to the layout window\nFit Stage in Window",
              "zoom-fit-page");
ZANVO_COMMAND(ID_FIT_SELECTION, 33410,
              "Fit selection or all objects if none selected, to the layout window\nFit Selected Objects in Window",
              "zoom-fit-selection");
// The first two parts are equal on purpose of position: the caption has to stay the third part, so
// the short name can't be left out.
ZANVO_COMMAND(ID_AUTO_ADJUST_ZOOM, 33597,
              "Automatically adjust view zoom according to layout changes\n"
              "Automatically adjust view zoom according to layout changes\n&Automatically Adjust Zoom",
              "zoom-fit-best");
// The tip of the zoom box of the layout panel, which is a control rather than a command.
ZANVO_TEXT(ID_ZOOM_FACTOR_TEXT, 1936, "Select a zoom factor\nZoom Factor");

// Either of the two shortcuts triggers the menu command. The button twin names none, which keeps
// one key from belonging to two commands.
ZANVO_COMMAND(ID_SHOW_RULERS, 33391, "Shows or hides the rulers\nShow/Hide Rulers\n&Rulers", "show-rulers",
              "Ctrl+R Ctrl+Alt+Shift+R");
ZANVO_COMMAND(ID_SHOW_RULERS_BUTTON, 33431, "Shows or hides the rulers\nShow/Hide Rulers", "show-rulers");
// The keys form families. The apostrophe stands for the grid and the semicolon for the guides:
// with Ctrl they show or hide, with Ctrl+Shift they switch snapping, and Ctrl+Alt+; locks the
// guides. A new grid or guide command fits in best with the same key.
ZANVO_COMMAND(ID_SHOW_GRID, 33383, "Shows or hides the grid\nShow/Hide Grids\n&Grid", "show-grid", "Ctrl+'");
ZANVO_COMMAND(ID_SHOW_GRID_BUTTON, 33432, "Shows or hides the grid\nShow/Hide Grids", "show-grid");
ZANVO_COMMAND(ID_SHOW_GUIDES, 33166, "Shows or hides the guides\nShow/Hide guides\nG&uides", "show-guides", "Ctrl+;");
ZANVO_COMMAND(ID_SHOW_GUIDES_BUTTON, 33441, "Shows or hides the guides\nShow/Hide guides", "show-guides");
ZANVO_COMMAND(ID_LOCK_GUIDES, 33165, "Keeps the guides from being moved\nLock Guides\n&Lock Guides", "lock-guides",
              "Ctrl+Alt+;");
ZANVO_COMMAND(ID_LOCK_GUIDES_BUTTON, 33443, "Keeps the guides from being moved\nLock Guides", "lock-guides");
ZANVO_COMMAND(ID_REMOVE_ALL_GUIDES, 33164, "Removes all guides\nRemove All Guides\nRe&move All Guides",
              "remove-guides");
// The caption ends in an ellipsis, the usual sign that a command asks for more before it acts. The
// variant for "this point" has none, as the place is already given.
ZANVO_COMMAND(ID_INSERT_HORIZONTAL_GUIDE, 33621,
              "Inserts a horizontal guide\nInsert a horizontal guide\nInsert &Horizontal Guide...");
ZANVO_COMMAND(ID_INSERT_VERTICAL_GUIDE, 33624,
              "Inserts a vertical guide\nInsert a vertical guide\nInsert &Vertical Guide...");
ZANVO_COMMAND(ID_INSERT_HORIZONTAL_GUIDE_HERE, 33628,
              "Inserts a horizontal guide at this point\nInsert Horizontal Guide");
ZANVO_COMMAND(ID_INSERT_VERTICAL_GUIDE_HERE, 33629, "Inserts a vertical guide at this point\nInsert Vertical Guide");
ZANVO_COMMAND(ID_EDIT_GUIDE, 33627, "Changes the position of this guide\nEdit Guide\nEdit Guide...");
ZANVO_COMMAND(ID_SNAP_TO_GRID, 33384, "Makes dragged objects snap to the grid\nSnap to Grid\nS&nap to Grid",
              "snap-grid-guide-intersections", "Ctrl+Shift+'");
ZANVO_COMMAND(ID_SNAP_TO_GRID_BUTTON, 33433, "Makes dragged objects snap to the grid\nSnap to Grid",
              "snap-grid-guide-intersections");
ZANVO_COMMAND(ID_SNAP_TO_PIXELS, 33386, "Makes dragged objects snap to whole pixels\nSnap to Pixels\nSnap to &Pixels",
              "snap-pixels");
ZANVO_COMMAND(ID_SNAP_TO_PIXELS_BUTTON, 33434, "Makes dragged objects snap to whole pixels\nSnap to Pixels",
              "snap-pixels");
ZANVO_COMMAND(ID_SNAP_TO_HANDLES, 33385,
              "Makes dragged objects snap to the handles of others\nSnap To Object Handles\nSnap to Obje&ct Handles",
              "snap-bounding-box-corners", "Ctrl+Shift+/");
ZANVO_COMMAND(ID_SNAP_TO_HANDLES_BUTTON, 33435,
              "Makes dragged objects snap to the handles of others\nSnap To Object Handles",
              "snap-bounding-box-corners");
ZANVO_COMMAND(ID_SNAP_TO_GUIDES, 33167, "Makes dragged objects snap to the guides\nSnap To Guides\nSnap to Gui&des",
              "snap-guideline", "Ctrl+Shift+;");
ZANVO_COMMAND(ID_SNAP_TO_GUIDES_BUTTON, 33442, "Makes dragged objects snap to the guides\nSnap To Guides",
              "snap-guideline");

// The text is the last argument here. A shortcut added later needs an icon argument before it, if
// only an empty string, or it would be taken for the icon name.
ZANVO_COMMAND(ID_SHOW_BOUNDING_BOXES, 33380,
              "Shows the bounding boxes of the selected objects\nShow Bounding Boxes\nShow &Bounding Boxes");
ZANVO_COMMAND(ID_SHOW_OUTLINES, 33580,
              "Shows the outlines of objects while they are dragged\nShow Original Position\nShow Outlin&es");
ZANVO_COMMAND(ID_SHOW_ORIGINAL_POSITION, 33392,
              "Leaves objects in place until a drag ends\nShow Original Position\nSho&w Original Position");
// Neither twin has an icon or a shortcut, so they differ just in their numbers and in the menu
// caption.
ZANVO_COMMAND(ID_SMOOTH_EDGES, 33358, "Draws the stage with smooth edges\nSmooth jagged edges\nSmooth Jagged Edges");
ZANVO_COMMAND(ID_SMOOTH_EDGES_BUTTON, 33448, "Draws the stage with smooth edges\nSmooth jagged edges");
ZANVO_COMMAND(ID_SHOW_FORMATTING, 33393, "Shows texts with their formatting in the trees\nShow Formatting");
ZANVO_COMMAND(ID_SHOW_IMAGES, 33394, "Shows only the images that are needed\nShow Images");
ZANVO_COMMAND(ID_SHOW_IMAGES_BUTTON, 33447, "Shows only the images that are needed\nShow Images");

// The mnemonics of the three widths and the three row heights are N, S, W, H, T and A. All six
// differ, so the commands can stand in one menu without two of them answering to the same letter.
ZANVO_COMMAND(ID_FRAME_WIDTH_NARROW, 33330, "Makes the timeline frame width narrow\nFrame Width Narrow\n&Narrow");
ZANVO_COMMAND(ID_FRAME_WIDTH_STANDARD, 33331,
              "Makes the timeline frame width standard\nFrame Width Standard\n&Standard");
ZANVO_COMMAND(ID_FRAME_WIDTH_WIDE, 33332, "Wide timeline frame width\nFrame Width Wide\n&Wide");
ZANVO_COMMAND(ID_ROW_HEIGHT_SHORT, 33334, "Makes the timeline row height short\nRow Height Short\nS&hort");
ZANVO_COMMAND(ID_ROW_HEIGHT_STANDARD, 33333, "Makes the timeline row height standard\nRow Height Standard\nS&tandard");
ZANVO_COMMAND(ID_ROW_HEIGHT_TALL, 33335, "Makes the timeline row height tall\nRow Height Tall\nT&all");
ZANVO_COMMAND(ID_SHOW_SECONDS, 33336, "Show markers on the timeline for each second of animation\nShow Seconds");
// The text starts with a line break because its first part, the sentence, is empty. Without the
// break the short name would move up and be read as the sentence.
ZANVO_COMMAND(ID_SHOW_WAVEFORMS, 33338, "\nShow Waveforms");
ZANVO_COMMAND(ID_SHOW_SCENE_OVERLAPS, 33525, "Show scenes in the timeline\nShow Scene Overlaps");
ZANVO_COMMAND(ID_SHOW_FRAME_LABELS, 33526, "Show frame labels on the timeline\nShow Frame Labels");

} // namespace zanvo
