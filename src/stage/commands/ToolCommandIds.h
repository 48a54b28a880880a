/*
 * Gives each drawing and editing tool of the stage a command with a number, a text and an icon
 * name. The text has two parts split by a line break: a sentence on what the tool does, then the
 * tool's name. Most names end with a key letter in parentheses, which is plain text here, since no
 * shortcut argument follows the icon. A change of the letter therefore alters what the user reads,
 * not a key given in these lines.
 */
#pragma once

#include "framework/commands/CommandRegistry.h"

namespace zanvo {

ZANVO_COMMAND(ID_TOOL_SELECTION, 33070, "Selects, resizes or moves objects\nSelection Tool (V)", "tool-pointer");
ZANVO_COMMAND(ID_TOOL_SUBSELECTION, 33068, "Reshapes objects\nSubselection Tool (A)", "tool-node-editor");
ZANVO_COMMAND(ID_TOOL_TRANSFORM, 33069, "Selects, transforms or moves objects\nTransform Tool (Q)", "tool-transform");
ZANVO_COMMAND(ID_TOOL_PERSPECTIVE, 33052, "Apply a perspective transformation to a shape\nPerspective Tool (I)",
              "tool-perspective");
ZANVO_COMMAND(ID_TOOL_FILL_TRANSFORM, 33103, "Transforms gradient and image fills\nFill Transform Tool (F)",
              "tool-fill-transform");
ZANVO_COMMAND(ID_TOOL_MOTION_PATH, 33062, "Draws a motion path\nMotion Path Tool (M)", "tool-motion-path");
ZANVO_COMMAND(ID_TOOL_LINE, 33202, "Draws a line\nLine Tool (L)", "draw-line");
ZANVO_COMMAND(ID_TOOL_PENCIL, 33205, "Draws a freehand sketch\nPencil Tool (N)", "draw-freehand");
ZANVO_COMMAND(ID_TOOL_PEN, 33192, "Draws or edits bezier or polygon shapes\nPen Tool (P)", "draw-path");
ZANVO_COMMAND(ID_TOOL_TEXT, 33043, "Draws or edits text\nText Tool (T)", "draw-text");
ZANVO_COMMAND(ID_TOOL_ELLIPSE, 33196, "Draws an ellipse or circle\nEllipse Tool (E)", "draw-ellipse");
ZANVO_COMMAND(ID_TOOL_RECTANGLE, 33206, "Draws a rectangle or square\nRectangle Tool (R)", "draw-rectangle");
// The name ends without a key letter, and the sentence tells the user to hold the button down to
// choose among the shapes.
ZANVO_COMMAND(ID_TOOL_AUTO_SHAPE, 33191, "Draws an AutoShape - hold down for tool selection\nAutoShape Tool",
              "draw-star");
ZANVO_COMMAND(ID_TOOL_HAND, 33388, "Pans the layout window by dragging\nHand Tool (H)", "tool-hand");
ZANVO_COMMAND(ID_TOOL_ZOOM, 33407, "Zooms using the mouse, Alt key to zoom out, Drag to zoom to an area\nZoom Tool (Z)",
              "zoom-select");

} // namespace zanvo
