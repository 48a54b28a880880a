/*
 * Names the commands that arrange selected objects: aligning, distributing, spacing and matching
 * their sizes, plus the choices of what to align to and where the reference and rotation points
 * sit. A ZANVO_COMMAND entry ties an identifier to a number and to one string whose parts are
 * split by line breaks: a description, a name and, where given, a menu label with an ampersand
 * before its access key. An icon name and shortcuts can follow. The numbers, not the order of the
 * entries, tell the commands apart.
 */
#pragma once

#include "framework/commands/CommandRegistry.h"

namespace zanvo {

// The 28 commands from here to ID_ALIGN_TO_STAGE fill 33218 to 33245 without a gap, though not in
// the order listed. A further one needs a number from elsewhere, and 33217 just below already
// belongs to ID_MERGE_SCENES.
ZANVO_COMMAND(ID_ALIGN_LEFT, 33231, "Align selected objects to the left\nAlign Left\n&Left", "align-horizontal-left",
              "Ctrl+Alt+1");
ZANVO_COMMAND(ID_ALIGN_HORIZONTAL_CENTER, 33221,
              "Align selected objects to the center horizontally\nAlign Horizontal Center\nHorizontal &Center",
              "align-horizontal-center", "Ctrl+Alt+2");
ZANVO_COMMAND(ID_ALIGN_RIGHT, 33241, "Align selected objects to the right\nAlign Right\n&Right",
              "align-horizontal-right", "Ctrl+Alt+3");
ZANVO_COMMAND(ID_ALIGN_HORIZONTAL_ANCHOR, 33218,
              "Align selected objects horizontally by reference point\nAlign Horizontal Anchor\n&Horizontal Anchor",
              "align-horizontal-baseline");
ZANVO_COMMAND(ID_ALIGN_TOP, 33245, "Align selected objects to the top\nAlign Top\n&Top", "align-vertical-top",
              "Ctrl+Alt+4");
// E is the access key because Horizontal Center has C. The eight align labels use L, C, R, H, T,
// E, B and V, so no letter repeats within the group.
ZANVO_COMMAND(ID_ALIGN_VERTICAL_CENTER, 33222,
              "Align selected objects to the center vertically\nAlign Vertical Center\nVertical C&enter",
              "align-vertical-center", "Ctrl+Alt+5");
ZANVO_COMMAND(ID_ALIGN_BOTTOM, 33220, "Align selected objects to the bottom\nAlign Bottom\n&Bottom",
              "align-vertical-bottom", "Ctrl+Alt+6");
ZANVO_COMMAND(ID_ALIGN_VERTICAL_ANCHOR, 33219,
              "Align selected objects vertically by reference point\nAlign Vertical Anchor\n&Vertical Anchor",
              "align-vertical-baseline");

// The distribute labels repeat the align labels exactly, "&Left" in both for instance, so the two
// groups need separate menus for labels and access keys to stay distinct.
ZANVO_COMMAND(ID_DISTRIBUTE_LEFT, 33228,
              "Distribute selected objects horizontally by left side\nDistribute Left\n&Left",
              "distribute-horizontal-left");
ZANVO_COMMAND(
    ID_DISTRIBUTE_HORIZONTAL_CENTER, 33226,
    "Distribute selected objects horizontally by center point\nDistribute Horizontal Center\nHorizontal &Center",
    "distribute-horizontal-center");
ZANVO_COMMAND(ID_DISTRIBUTE_RIGHT, 33229,
              "Distribute selected objects horizontally by right side\nDistribute Right\n&Right",
              "distribute-horizontal-right");
ZANVO_COMMAND(
    ID_DISTRIBUTE_HORIZONTAL_ANCHOR, 33223,
    "Distribute selected objects horizontally by reference point\nDistribute Horizontal Anchor\n&Horizontal Anchor",
    "distribute-horizontal-baseline");
ZANVO_COMMAND(ID_DISTRIBUTE_TOP, 33230, "Distribute selected objects vertically by top side\nDistribute Top\n&Top",
              "distribute-vertical-top");
ZANVO_COMMAND(ID_DISTRIBUTE_VERTICAL_CENTER, 33227,
              "Distribute selected objects vertically by center point\nDistribute Vertical Center\nVertical C&enter",
              "distribute-vertical-center");
ZANVO_COMMAND(ID_DISTRIBUTE_BOTTOM, 33225,
              "Distribute selected objects vertically by bottom side\nDistribute Bottom\n&Bottom",
              "distribute-vertical-bottom");
ZANVO_COMMAND(ID_DISTRIBUTE_VERTICAL_ANCHOR, 33224,
              "Distribute selected objects vertically by reference point\nDistribute Vertical Anchor\n&Vertical Anchor",
              "distribute-vertical-baseline");

// Spacing evens out the gaps between objects, while the distribute commands go by a side, centre
// or reference point. With objects of unequal width the two give different results.
ZANVO_COMMAND(ID_SPACE_HORIZONTALLY, 33243,
              "Space selected objects evenly horizontally\nSpace Horizontally\n&Horizontally",
              "distribute-horizontal-gaps", "Ctrl+Alt+7");
ZANVO_COMMAND(ID_SPACE_VERTICALLY, 33244, "Space selected objects evenly vertically\nSpace Vertically\n&Vertically",
              "distribute-vertical-gaps", "Ctrl+Alt+9");
ZANVO_COMMAND(ID_SPACE_BOTH, 33242, "Space selected objects both horizontally and vertically\nSpace Both\n&Both",
              "space-both");
// Shift turns a spacing shortcut into a size shortcut: Ctrl+Alt+7 spaces horizontally and
// Ctrl+Alt+Shift+7 matches widths, and 9 does the same for the vertical direction and heights.
ZANVO_COMMAND(ID_SAME_WIDTH, 33235, "Make selected object the same width\nSame Width\n&Width", "same-width",
              "Ctrl+Alt+Shift+7");
ZANVO_COMMAND(ID_SAME_HEIGHT, 33236, "Make selected object the same height\nSame Height\n&Height", "same-height",
              "Ctrl+Alt+Shift+9");
ZANVO_COMMAND(ID_SAME_SIZE, 33232, "Make selected object both the same width and height\nSame Size\n&Both",
              "same-size");
// By their texts, this entry and the next choose how a change of size is carried out; they do not
// start one themselves.
ZANVO_COMMAND(ID_ALIGN_BY_RESIZING, 33233, "Resize selected objects when changing size\nResize\nBy &Resizing");
ZANVO_COMMAND(ID_ALIGN_BY_SCALING, 33234, "Scale selected objects when changing size\nScale\nBy &Scaling");

ZANVO_COMMAND(ID_ALIGN_TO_BOUNDS, 33237,
              "Align selected objects relative to their overall bounds\nAlign To Bounds\nTo &All Selected");
// The result depends on the order of selection: the same objects picked in another order can line
// up with a different one.
ZANVO_COMMAND(ID_ALIGN_TO_LAST_SELECTED, 33238,
              "Align selected objects to the last object selected\nAlign To Last Selected\nT&o Last Selected");
ZANVO_COMMAND(ID_ALIGN_TO_PARENT, 33239, "Align selected objects to the parent bounds\nAlign To Parent\nTo &Parent");
// Shortcuts are the fifth argument, so the fourth has to be written here, while the three entries
// above can stop after their texts.
ZANVO_COMMAND(ID_ALIGN_TO_STAGE, 33240, "Align selected objects relative to the stage area\nAlign To Stage\nTo Sta&ge",
              "", "Ctrl+Alt+8");

// Nine positions follow, each as a pair: one entry for the reference point and one for the
// rotation point. The distance between the two numbers of a pair is not constant. It is 45 for the
// bottom and centre rows (33105 and 33150) but 44 for the top row (33113 and 33157), because the
// reference points skip 33111. Map one to the other by name, not by adding an offset.
ZANVO_COMMAND(ID_ANCHOR_TOP_LEFT, 33113, "Moves the reference point\nAnchor at Top Left\nTop Left");
ZANVO_COMMAND(ID_ROTATION_POINT_TOP_LEFT, 33157, "Moves the point that objects turn about\nTop left");
ZANVO_COMMAND(ID_ANCHOR_TOP_CENTER, 33112, "Moves the reference point\nAnchor at Top Center\nTop Center");
ZANVO_COMMAND(ID_ROTATION_POINT_TOP_CENTER, 33156, "Moves the point that objects turn about\nTop center");
ZANVO_COMMAND(ID_ANCHOR_TOP_RIGHT, 33114, "Moves the reference point\nAnchor at Top Right\nTop Right");
ZANVO_COMMAND(ID_ROTATION_POINT_TOP_RIGHT, 33158, "Moves the point that objects turn about\nTop right");
ZANVO_COMMAND(ID_ANCHOR_CENTER_LEFT, 33109, "Moves the reference point\nAnchor at Center Left\nCenter Left");
ZANVO_COMMAND(ID_ROTATION_POINT_CENTER_LEFT, 33154, "Moves the point that objects turn about\nCentre left");
ZANVO_COMMAND(ID_ANCHOR_CENTER, 33108, "Moves the reference point\nAnchor at Center\nCenter");
ZANVO_COMMAND(ID_ROTATION_POINT_CENTER, 33153, "Moves the point that objects turn about\nCentre");
ZANVO_COMMAND(ID_ANCHOR_CENTER_RIGHT, 33110, "Moves the reference point\nAnchor at Center Right\nCenter Right");
ZANVO_COMMAND(ID_ROTATION_POINT_CENTER_RIGHT, 33155, "Moves the point that objects turn about\nCenter right");
ZANVO_COMMAND(ID_ANCHOR_BOTTOM_LEFT, 33106, "Moves the reference point\nAnchor at Bottom Left\nBottom Left");
ZANVO_COMMAND(ID_ROTATION_POINT_BOTTOM_LEFT, 33151, "Moves the point that objects turn about\nBottom left");
ZANVO_COMMAND(ID_ANCHOR_BOTTOM_CENTER, 33105, "Moves the reference point\nAnchor at Center Anchor\nBottom Center");
ZANVO_COMMAND(ID_ROTATION_POINT_BOTTOM_CENTER, 33150, "Moves the point that objects turn about\nBottom center");
ZANVO_COMMAND(ID_ANCHOR_BOTTOM_RIGHT, 33107, "Moves the reference point\nAnchor at Bottom Right\nBottom Right");
ZANVO_COMMAND(ID_ROTATION_POINT_BOTTOM_RIGHT, 33152, "Moves the point that objects turn about\nBottom right");

} // namespace zanvo
