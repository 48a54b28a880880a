/*
 * Pairs the identifiers of the report texts with their numbers and wording, and adds helpers that
 * choose and fill in the lines needing a decision. A caller passes a tally, a pair of lengths or a
 * rate and gets back a finished line with its own line end, or an empty string, so the results can
 * be joined without checks in between.
 */
#pragma once

#include "platform/StringTable.h"
#include "swf/reader/ImportStatistics.h"

// The texts that the size report and the import report share.
namespace zanvo {

ZANVO_TEXT(IDS_REPORT_SCRIPT, 6093, "Script");
ZANVO_TEXT(IDS_REPORT_BG_COLOR, 6094, "BgColor");
ZANVO_TEXT(IDS_REPORT_BUTTON_SCRIPT, 6096, "ButtonScript");
ZANVO_TEXT(IDS_REPORT_BUTTON_EVENT, 6097, "ButtonEvent");
ZANVO_TEXT(IDS_REPORT_BUTTONS, 6098, "Buttons");
ZANVO_TEXT(IDS_REPORT_MASKS, 6100, "Masks");
ZANVO_TEXT(IDS_REPORT_EDIT_TEXTS, 6102, "EditTexts");
ZANVO_TEXT(IDS_REPORT_END_TAG, 6105, "EndTag");
ZANVO_TEXT(IDS_REPORT_FONTS, 6110, "Fonts");
ZANVO_TEXT(IDS_REPORT_FRAME_ACTION, 6112, "FrameAction");
ZANVO_TEXT(IDS_REPORT_FRAME_EVENT, 6114, "FrameEvent");
ZANVO_TEXT(IDS_REPORT_FREE_CHARS, 6121, "FreeChars");
ZANVO_TEXT(IDS_REPORT_GENERATOR, 6122, "Generator");
ZANVO_TEXT(IDS_REPORT_IMAGES, 6127, "Images");
ZANVO_TEXT(IDS_REPORT_MORPH_SHAPES, 6137, "MorphShapes");
ZANVO_TEXT(IDS_REPORT_OTHERS, 6141, "Others");
ZANVO_TEXT(IDS_REPORT_PLACE_TAGS, 6142, "PlaceTags");
ZANVO_TEXT(IDS_REPORT_PROTECT, 6146, "Protect");
ZANVO_TEXT(IDS_REPORT_PS_PATHS, 6147, "PSPaths");
ZANVO_TEXT(IDS_REPORT_REMOVE_TAGS, 6148, " ");
ZANVO_TEXT(IDS_REPORT_SHAPES, 6153, "Shapes");
ZANVO_TEXT(IDS_REPORT_SHOW_FRAMES, 6154, "ShowFrames");
ZANVO_TEXT(IDS_REPORT_SOUNDS, 6155, "Sounds");
ZANVO_TEXT(IDS_REPORT_CLIP_ACTION, 6157, "ClipAction");
ZANVO_TEXT(IDS_REPORT_CLIP_EVENT, 6158, "ClipEvent");
ZANVO_TEXT(IDS_REPORT_MOVIE_CLIPS, 6160, "Movie Clips");
ZANVO_TEXT(IDS_REPORT_TEXTS, 6161, "Texts");
ZANVO_TEXT(IDS_REPORT_VIDEOS, 6167, "Videos");
ZANVO_TEXT(IDS_REPORT_DEBUGGER, 6231, "Debugger");
ZANVO_TEXT(IDS_REPORT_ASSETS, 6232, "Assets");
ZANVO_TEXT(IDS_REPORT_IMPORTS, 6233, "Imports");

// The label is padded and cut to 12 characters and the numbers have fixed widths, so the columns
// line up below each other. A longer label loses its end rather than shifting the numbers.
ZANVO_TEXT(IDS_REPORT_SIZE_LINE, 6099, "+ %1!12.12s!: %2!6u!  %3!8u! bytes\r\n");
ZANVO_TEXT(IDS_REPORT_ENTIRE_MOVIE, 6106, "- Entire Movie ----Tags---------------\r\n");
ZANVO_TEXT(IDS_REPORT_FILENAME, 6109, "Filename: %1\r\n");
ZANVO_TEXT(IDS_REPORT_FRAME_RATE, 6116, "Frame rate: %1 frames/sec\r\n");
ZANVO_TEXT(IDS_REPORT_FRAME_SIZE, 6118, "Frame size: %1!d! x %2!d! pixels\r\n");
ZANVO_TEXT(IDS_REPORT_HEADER, 6126, "+       Header:               %1!d! bytes\r\n");
ZANVO_TEXT(IDS_REPORT_FILE_LENGTH, 6133, "File length: %1!d! bytes\r\n");
ZANVO_TEXT(IDS_REPORT_FILE_LENGTH_AND_SIZE, 6134, "File length: %1!d! bytes (%2!d! bytes filesize)\r\n");
ZANVO_TEXT(IDS_REPORT_FRAME_COUNT, 6163, "Total number of frames: %1!d! frames\r\n\r\n");
ZANVO_TEXT(IDS_REPORT_VERSION, 6166, "Version: SWF%1!d!\r\n");

// Nothing for a kind that did not occur.
inline QString FormatSizeLine(const ResString& label, const TagTally& tally)
{
    // The count alone decides. Bytes booked without a count give no line here, though a sum over
    // the tallies still contains them.
    return tally.count == 0 ? QString() : IDS_REPORT_SIZE_LINE(label, tally.count, tally.bytes);
}

// Both numbers appear only when they differ; equal ones give the short line.
inline QString FormatFileLengthLine(qint64 length, qint64 fileSize)
{
    return length == fileSize ? IDS_REPORT_FILE_LENGTH(length) : IDS_REPORT_FILE_LENGTH_AND_SIZE(length, fileSize);
}

inline QString FormatFrameRateLine(double rate)
{
    // The rate is turned into text first because the format takes a string there. Two decimals are
    // kept, so 12 reads 12.00 and 29.97 stays as it is.
    return IDS_REPORT_FRAME_RATE(QString::number(rate, 'f', 2));
}

} // namespace zanvo
