/*
 * Names the commands for text: style, writing direction, justification, the kind of text field,
 * and how letters are drawn. Justification exists twice, for lines and for columns, to suit
 * horizontal and vertical writing. The numbers of the different groups are interleaved, so a group
 * cannot be picked out by a number range.
 */
#pragma once

#include "framework/commands/CommandRegistry.h"

namespace zanvo {

ZANVO_COMMAND(ID_TEXT_BOLD, 33115, "Makes the text bold\nBold\n&Bold", "format-text-bold", "Ctrl+B Ctrl+Shift+B");
ZANVO_COMMAND(ID_TEXT_ITALIC, 33116, "Makes the text italic\nItalic\n&Italic", "format-text-italic",
              "Ctrl+I Ctrl+Shift+I");
// The four letters give the direction of the writing first and then that of the lines: LRTB runs
// left to right with lines going top to bottom, and TBRL runs top to bottom with lines going right
// to left.
ZANVO_COMMAND(ID_TEXT_LRTB, 33117,
              "Writes from left to right, lines from top to bottom\nLRTB\nLeft to Right, Top to Bottom", "text-lrtb");
ZANVO_COMMAND(ID_TEXT_RLTB, 33118,
              "Writes from right to left, lines from top to bottom\nRLTB\nRight to Left, Top to Bottom", "text-rltb");
ZANVO_COMMAND(ID_TEXT_TBLR, 33119,
              "Writes from top to bottom, lines from left to right\nTBLR\nTop to Bottom, Left to Right", "text-tblr");
ZANVO_COMMAND(ID_TEXT_TBRL, 33120,
              "Writes from top to bottom, lines from right to left\nTBRL\nTop to Bottom, Right to Left", "text-tbrl");

ZANVO_COMMAND(ID_JUSTIFY_LEFT, 33131, "Aligns the lines at the left\nAlign Left", "format-justify-left",
              "Ctrl+Shift+L");
ZANVO_COMMAND(ID_JUSTIFY_CENTER, 33135, "Centres the lines\nCenter", "format-justify-center", "Ctrl+Shift+C");
ZANVO_COMMAND(ID_JUSTIFY_RIGHT, 33133, "Aligns the lines at the right\nAlign Right", "format-justify-right",
              "Ctrl+Shift+R");
// The three full commands differ in which lines they stretch. In a text of two short lines where
// nothing wraps, this one stretches neither, the next stretches both, and the third stretches the
// first line.
ZANVO_COMMAND(ID_JUSTIFY_FULL, 33137, "Stretches wrapped lines to the margins\nFull", "justify-full", "Ctrl+Shift+J");
ZANVO_COMMAND(ID_JUSTIFY_FULL_ALL, 33138, "Stretches all lines to the margins\nFull for All Lines", "justify-full-all");
ZANVO_COMMAND(ID_JUSTIFY_FULL_BUT_LAST, 33139,
              "Stretches all lines but the last to the margins\nFull for All but Last Line", "justify-full-but-last");
// The column set follows the line set. Top, bottom and centre are one above left, right and centre
// (33132 and 33131), while the full commands are three above theirs (33140 and 33137).
ZANVO_COMMAND(ID_JUSTIFY_TOP, 33132, "Aligns the columns at the top\nAlign Top", "justify-top");
ZANVO_COMMAND(ID_JUSTIFY_VERTICAL_CENTER, 33136, "Centres the columns\nCenter", "justify-middle");
ZANVO_COMMAND(ID_JUSTIFY_BOTTOM, 33134, "Aligns the columns at the bottom\nAlign Bottom", "justify-bottom");
ZANVO_COMMAND(ID_JUSTIFY_VERTICAL_FULL, 33140, "Stretches wrapped columns to the margins\nFull",
              "justify-vertical-full");
ZANVO_COMMAND(ID_JUSTIFY_VERTICAL_FULL_ALL, 33141, "Stretches all columns to the margins\nFull for All Lines",
              "justify-vertical-full-all");
ZANVO_COMMAND(ID_JUSTIFY_VERTICAL_FULL_BUT_LAST, 33142,
              "Stretches all columns but the last to the margins\nFull for All but Last Line",
              "justify-vertical-full-but-last");

// 33319 to 33327 mixes the text kinds and ID_TEXT_MARGINS with five of the font commands: 33320 is
// dynamic text and 33319 the device font.
ZANVO_COMMAND(ID_TEXT_STATIC, 33325, "Makes a text that never changes\nStatic");
ZANVO_COMMAND(ID_TEXT_DYNAMIC, 33320, "Makes a text that scripts can change\nDynamic");
ZANVO_COMMAND(ID_TEXT_INPUT, 33321, "Makes a text that the viewer can type into\nInput");
ZANVO_COMMAND(ID_TEXT_MARGINS, 33322, "Wraps the text within margins\nMargins");
ZANVO_COMMAND(ID_TEXT_AUTO_HEIGHT, 33584, "Fits the height to the text\nAuto Height");

ZANVO_COMMAND(ID_FONT_VECTOR, 33327, "Draws the letters as shapes\nVector Font", "font-vector");
// The letters come from the viewer's computer, so the look of the text can vary with the fonts
// installed there.
ZANVO_COMMAND(ID_FONT_DEVICE, 33319, "Draws the letters with a font of the viewer's computer\nDevice Font",
              "font-device");
ZANVO_COMMAND(ID_FONT_VECTOR_ALIGNED, 33323,
              "Draws the letters as shapes that start on whole pixels\nVector Font (pixel aligned)",
              "font-vector-aligned");
ZANVO_COMMAND(ID_FONT_PIXEL_SHARP, 33324, "Draws the letters as sharp pixels\nPixel Font (sharp)", "font-pixel-sharp");
ZANVO_COMMAND(ID_FONT_PIXEL_SMOOTH, 33326, "Draws the letters as smoothed pixels\nPixel Font (smooth)",
              "font-pixel-smooth");
// Users see the name Hinted Font for this entry and its aligned twin, not the words of the
// identifier.
ZANVO_COMMAND(ID_FONT_FLASH_TYPE, 33669, "Lets the player sharpen small letters\nHinted Font", "font-hinted");
ZANVO_COMMAND(ID_FONT_FLASH_TYPE_ALIGNED, 33379,
              "Lets the player sharpen small letters and put them on whole pixels\nHinted Font (pixel-aligned)",
              "font-hinted-aligned");

} // namespace zanvo
