/*
 * Names the commands that change existing things: movie, scene and object settings, visibility and
 * locking while editing, grouping and converting, rotating and flipping, stacking order, and the
 * options of buttons, clips and scenes. Several come as a menu entry and a button entry with
 * separate numbers but the same description. Others come in near twins that differ in scope, such
 * as acting on each object or on the selection as a whole. The wording of the description is what
 * tells such twins apart.
 */
#pragma once

#include "framework/commands/CommandRegistry.h"

namespace zanvo {

ZANVO_COMMAND(ID_MOVIE_PROPERTIES, 33247,
              "Modify the settings for this movie including size and framerate\nModify Menu\n&Movie Properties...", "",
              "Ctrl+J");
ZANVO_COMMAND(ID_OBJECT_PROPERTIES, 33076,
              "Changes the attributes of the selected object\nObject Properties\n&Object Properties...");
ZANVO_COMMAND(ID_AUTHOR_COMPONENT, 33048,
              "Author a component to define its parameters and behaviour\nAuthor Component\nAuthor Compo&nent...", "",
              "Ctrl+0");
ZANVO_COMMAND(ID_SPLIT_SCENE, 33296, "Splits the scene where its objects follow one another\nSplit Scene\nS&plit Scene",
              "split");
ZANVO_COMMAND(ID_MERGE_SCENES, 33217, "Merges the selected scenes into one\nMerge Scenes\nM&erge Scenes", "merge");
ZANVO_COMMAND(ID_TRANSFORM_AS_GROUP, 33074,
              "Transforms the selected objects as one\nTransform as Group\nTrans&form as Group");
// The button twin has its own number and no menu label, so a change to how one is handled has to
// be made for the other as well.
ZANVO_COMMAND(ID_TRANSFORM_AS_GROUP_BUTTON, 33446, "Transforms the selected objects as one\nTransform as Group");
ZANVO_COMMAND(ID_TRACK_AS_MENU, 33073,
              "Lets the button take a press that began elsewhere\nTrack as Menu\nTrac&k as Menu");
ZANVO_COMMAND(ID_CLOSE_SHAPE, 33211, "Closes the current shape\nClose Shape\n&Close Shape", "node-join");
// 35015 and 35016 lie inside the effect range of EditingCommandIds.h, 35000 to 35099, so a range
// test for effects matches these two commands as well.
ZANVO_COMMAND(ID_SHARP_MOTION_PATH, 35015,
              "Gives the motion path a corner at this keyframe\nSharp Motion Path At Keyframe");
ZANVO_COMMAND(ID_SMOOTH_MOTION_PATH, 35016,
              "Makes the motion path smooth at this keyframe\nSmooth Motion Path At Keyframe");

ZANVO_COMMAND(ID_SHOW_IN_LAYOUT, 33071, "Shows the selection while editing\nShow in Layout While Editing",
              "view-visible");
// The button twins in this group do not sit at a fixed distance from the menu entries: show is
// 33071 and 33436, hide is 33055 and 33437. They have to be matched by name.
ZANVO_COMMAND(ID_SHOW_IN_LAYOUT_BUTTON, 33436, "Shows the selection while editing\nShow in Layout While Editing",
              "view-visible");
ZANVO_COMMAND(ID_HIDE_IN_LAYOUT, 33055,
              "Hides the selection while editing\nHide in Layout While Editing\n&Hide in Layout While Editing",
              "view-hidden");
ZANVO_COMMAND(ID_HIDE_IN_LAYOUT_BUTTON, 33437, "Hides the selection while editing\nHide in Layout While Editing",
              "view-hidden");
ZANVO_COMMAND(ID_LOCK_IN_LAYOUT, 33058,
              "Locks the selection while editing\nLock in Layout While Editing\nLock in La&yout While Editing",
              "object-locked", "Ctrl+Alt+L");
// The shortcut stays with the menu entry, so that Ctrl+Alt+L stands for one command and not for
// two.
ZANVO_COMMAND(ID_LOCK_IN_LAYOUT_BUTTON, 33440, "Locks the selection while editing\nLock in Layout While Editing",
              "object-locked");
// Locking and unlocking are separate commands instead of one switch, and Shift turns the lock
// shortcut into the unlock shortcut.
ZANVO_COMMAND(ID_UNLOCK_IN_LAYOUT, 33075, "Unlocks the selection\nUnlock in Layout While Editing", "object-unlocked",
              "Ctrl+Alt+Shift+L");
ZANVO_COMMAND(ID_UNLOCK_IN_LAYOUT_BUTTON, 33439, "Unlocks the selection\nUnlock in Layout While Editing",
              "object-unlocked");
// This acts on what is not selected, the reverse of ID_HIDE_IN_LAYOUT.
ZANVO_COMMAND(ID_HIDE_ALL_EXCEPT, 33056,
              "Hides everything but the selection while editing\nHide All Except\nH&ide All Except");
ZANVO_COMMAND(ID_LOCK_ALL_EXCEPT, 33059,
              "Locks everything but the selection while editing\nLock All Except\nLock All E&xcept");
ZANVO_COMMAND(ID_VIEW_AS_OUTLINES, 33427,
              "Shows only the outlines of the selection while editing\nView as Outlines\nVie&w as Outlines");
ZANVO_COMMAND(ID_SHOW_ALL_STATES, 33072, "Shows all states of the button\nShow All States");
ZANVO_COMMAND(ID_SHOW_ALL_STATES_BUTTON, 33438, "Shows all states of the button\nShow All States");

ZANVO_COMMAND(ID_GROUP_AS_GROUP, 33123, "Groups the selected objects\nGroup as Group\nGroup as &Group", "object-group",
              "Ctrl+G");
// Grouping makes one result from the whole selection, while converting works object by object.
// With three objects selected, Group as Button gives one button and Convert to Button gives three.
ZANVO_COMMAND(ID_GROUP_AS_BUTTON, 33122, "Groups the selected objects as a button\nGroup as Button\nGroup as &Button",
              "group-as-button");
ZANVO_COMMAND(ID_GROUP_AS_MOVIE_CLIP, 33125,
              "Groups the selected objects as a movie clip\nGroup as Movie Clip\nGroup as &Movie Clip",
              "group-as-movie-clip");
ZANVO_COMMAND(ID_GROUP_AS_SHAPE, 33124, "Combines the selected objects into one shape\nGroup as Shape\nGroup as &Shape",
              "path-union");
ZANVO_COMMAND(ID_UNGROUP, 33130, "Takes the selected group apart\nUngroup\n&Ungroup", "object-ungroup",
              "Ctrl+U Ctrl+Shift+G");
ZANVO_COMMAND(ID_CONVERT_TO_BUTTON, 33126,
              "Makes a button of each selected object\nConvert to Button\nConvert to &Button", "convert-to-button");
ZANVO_COMMAND(ID_CONVERT_TO_MOVIE_CLIP, 33129,
              "Makes a movie clip of each selected object\nConvert to Movie Clip\nConvert to &Movie Clip",
              "convert-to-movie-clip");
ZANVO_COMMAND(ID_BREAK_INTO_LETTERS, 33127,
              "Breaks the selected text into letters\nBreak into Letters\nBreak into &Letters", "text_letter_spacing");
ZANVO_COMMAND(ID_BREAK_INTO_SHAPES, 33128,
              "Breaks each selected object into separate shapes\nBreak into Shapes\nBreak into &Shapes",
              "path-break-apart");
// The results of the break commands differ: letters from text, separate shapes from an object, or
// here a group of smaller shapes that takes the place of each object.
ZANVO_COMMAND(ID_BREAK_INTO_PIECES, 33121,
              "Breaks each selected object into a group of smaller shapes\nBreak into Pieces\nBreak into &Pieces...",
              "break-into-pieces");

// The reshape commands turn or mirror each object, the transform commands the selection. Their
// names and labels are the same, so a user can tell them apart only by description, icon or menu.
// The numbers are five apart for flips (33248 and 33253) but six for rotations (33252 and 33258),
// as ID_TRANSFORM_RESET takes 33255 in between. The degree sign is not ASCII, so the encoding of
// this file matters.
ZANVO_COMMAND(ID_RESHAPE_ROTATE_90, 33252, "Turns each object a quarter clockwise\nRotate 90\nRotate &90°",
              "reshape-rotate-right");
ZANVO_COMMAND(ID_RESHAPE_ROTATE_180, 33250, "Turns each object half a turn\nRotate 180\nRotate &180°",
              "reshape-rotate-half");
// The identifier counts clockwise and the label counts the short way round: 270 clockwise equals
// 90 anticlockwise. The access key is the minus sign, which keeps it distinct from the 9 of Rotate
// 90.
ZANVO_COMMAND(ID_RESHAPE_ROTATE_270, 33251, "Turns each object a quarter anticlockwise\nRotate -90\nRotate &-90°",
              "reshape-rotate-left");
ZANVO_COMMAND(ID_RESHAPE_FLIP_HORIZONTAL, 33248,
              "Mirrors each object from left to right\nFlip Horizontal\nFlip &Horizontal", "reshape-flip-horizontal");
ZANVO_COMMAND(ID_RESHAPE_FLIP_VERTICAL, 33249, "Mirrors each object from top to bottom\nFlip Vertical\nFlip &Vertical",
              "reshape-flip-vertical");
ZANVO_COMMAND(ID_TRANSFORM_ROTATE_90, 33258, "Turns the selection a quarter clockwise\nRotate 90\nRotate &90°",
              "object-rotate-right", "Ctrl+Shift+7");
ZANVO_COMMAND(ID_TRANSFORM_ROTATE_180, 33256, "Turns the selection half a turn\nRotate 180\nRotate &180°",
              "rotate-half");
ZANVO_COMMAND(ID_TRANSFORM_ROTATE_270, 33257, "Turns the selection a quarter anticlockwise\nRotate -90\nRotate &-90°",
              "object-rotate-left", "Ctrl+Shift+9");
ZANVO_COMMAND(ID_TRANSFORM_FLIP_HORIZONTAL, 33253,
              "Mirrors the selection from left to right\nFlip Horizontal\nFlip &Horizontal", "object-flip-horizontal");
ZANVO_COMMAND(ID_TRANSFORM_FLIP_VERTICAL, 33254,
              "Mirrors the selection from top to bottom\nFlip Vertical\nFlip &Vertical", "object-flip-vertical");
ZANVO_COMMAND(ID_TRANSFORM_RESET, 33255,
              "Removes the scaling, rotation and skew of the selection\nTransform Reset\n&Reset", "edit-reset");

// Front and back go all the way, while forward and backward move one step. The labels use F, B, O
// and K to keep four similar names apart by key.
ZANVO_COMMAND(ID_BRING_TO_FRONT, 33146, "Puts the selection in front of everything\nBring to Front\nBring to &Front",
              "object-order-front");
ZANVO_COMMAND(ID_SEND_TO_BACK, 33148, "Puts the selection behind everything\nSend to Back\nSend to &Back",
              "object-order-back");
ZANVO_COMMAND(ID_BRING_FORWARD, 33145, "Moves the selection one step to the front\nBring Forward\nBring F&orward",
              "object-order-raise");
ZANVO_COMMAND(ID_SEND_BACKWARD, 33147, "Moves the selection one step to the back\nSend Backward\nSend Bac&kward",
              "object-order-lower");

ZANVO_COMMAND(ID_BUTTON_OVER_STATE, 33024,
              "Gives the button a separate state for the pointer being over it\nOver State");
ZANVO_COMMAND(ID_BUTTON_DOWN_STATE, 33022, "Gives the button a separate state for being pressed\nDown State");
ZANVO_COMMAND(ID_BUTTON_HIT_STATE, 33023, "Gives the button a separate area that reacts to the pointer\nHit State");
// This makes the bounding box the area that reacts, whereas ID_BUTTON_HIT_STATE gives the button a
// separate area for that.
ZANVO_COMMAND(ID_BUTTON_USE_BOUNDING_BOX, 33585,
              "Makes the whole bounding box of the button react to the pointer\nUse bounding box");
ZANVO_COMMAND(ID_CLIP_STOP_AT_END, 33301, "Stops the movie clip at its last frame\nStop At End");
ZANVO_COMMAND(ID_CLIP_MASKED, 33300, "Uses the bottom object of the movie clip as a mask\nMasked");
// The name matches that of ID_CLIP_STOP_AT_END, but this one stops the movie at the end of a scene
// and the other stops a movie clip at its last frame.
ZANVO_COMMAND(ID_SCENE_STOP_AT_END, 33292, "Stops the movie at the end of the scene\nStop At End");
ZANVO_COMMAND(ID_SCENE_LABEL, 33291, "Label the first frame of this scene\nLabel Scene");
ZANVO_COMMAND(ID_SCENE_BACKGROUND, 33287, "Shows the scene behind the scenes that follow it\nBackground");

} // namespace zanvo
