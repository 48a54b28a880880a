/*
 * Names the commands that work on whole movies and on files: creating, opening, saving and
 * closing, exporting, testing, and importing media. Ranges of numbers are set aside for lists
 * whose length is not fixed here, namely recent files and samples. The import commands come in two
 * sets, one that puts the media on the stage and one that puts it into the library.
 */
#pragma once

#include "framework/commands/CommandRegistry.h"

namespace zanvo {

ZANVO_COMMAND(ID_FILE_NEW, 57600, "Creates a new empty movie\nNew\n&New", "document-new", "Ctrl+N");
ZANVO_COMMAND(ID_FILE_OPEN, 57601, "Opens an existing movie\nOpen\n&Open...", "document-open-folder", "Ctrl+O");
// A space separates two shortcuts for the same command, here Ctrl+W and Ctrl+F4.
ZANVO_COMMAND(ID_FILE_CLOSE, 57602, "Closes the active movie\nClose\n&Close", "document-close", "Ctrl+W Ctrl+F4");
ZANVO_COMMAND(ID_FILE_SAVE, 57603, "Saves the active movie\nSave\n&Save", "document-save", "Ctrl+S");
ZANVO_COMMAND(ID_FILE_SAVE_AS, 57604, "Saves the active movie under another name\nSave As\nSave &As...",
              "document-save-as", "Ctrl+Shift+S");
// Alt widens a shortcut from the active movie to all of them: Ctrl+S becomes Ctrl+Alt+S here, and
// Ctrl+W becomes Ctrl+Alt+W for closing.
ZANVO_COMMAND(ID_FILE_SAVE_ALL, 33099, "Saves all modified open movies\nSave All\nSave A&ll", "document-save-all",
              "Ctrl+Alt+S");
ZANVO_COMMAND(ID_FILE_CLOSE_ALL, 33086, "Closes all active movies\nClose All\nClos&e All", "", "Ctrl+Alt+W");
ZANVO_COMMAND(ID_FILE_CLOSE_OTHERS, 33027, "Close all other movies\nClose Other Movies", "tab-close-other");
ZANVO_COMMAND(ID_FILE_REVERT, 33581,
              "Discard any changes to the current movie and re-open the file from disk\nRevert\nRe&vert",
              "document-revert");
ZANVO_COMMAND(ID_FILE_NEW_FROM_TEMPLATE, 33095,
              "Creates a new movie from a template\nNew from template\nNew &From Template...",
              "document-new-from-template");
ZANVO_COMMAND(ID_FILE_SAVE_AS_TEMPLATE, 33098,
              "Saves the active movie as a template\nSave as Template\nSave as Te&mplate...");
ZANVO_COMMAND(ID_FILE_SAVE_AS_DEFAULT, 33541,
              "Makes the active movie the template of new movies\nSave as Default\nSave as Defa&ult");
ZANVO_COMMAND(ID_APP_EXIT, 57665, "Quits the application; prompts to save movies\nExit\nE&xit", "application-exit",
              "Ctrl+Q");
// Both ends count, so 57616 to 57622 leaves room for seven recent files. A longer list needs a
// higher last number.
constexpr CommandId ID_FILE_FIRST_RECENT = 57616;
constexpr CommandId ID_FILE_LAST_RECENT = 57622;
constexpr CommandId ID_SAMPLES_PLACEHOLDER = 33097;
// There is room for 1900 samples, 36000 to 37899. The flat list begins at the very next number, so
// raising ID_LAST_SAMPLE would make the two ranges overlap. The placeholder 33097 lies outside
// both.
constexpr CommandId ID_FIRST_SAMPLE = 36000;
constexpr CommandId ID_LAST_SAMPLE = 37899;
// The samples in one flat list, for links on the start page.
constexpr CommandId ID_FIRST_LISTED_SAMPLE = 37900;
// The flat list holds at most 100 entries, and ID_FIRST_PRESET_EFFECT follows directly at 38000,
// so there is no room to grow upwards either.
constexpr CommandId ID_LAST_LISTED_SAMPLE = 37999;

ZANVO_COMMAND(ID_EXPORT_SETTINGS, 33085, "Changes how the movie is exported\nExport Settings\nExport Settin&gs...",
              "export-settings", "Ctrl+Shift+F12");
ZANVO_COMMAND(ID_EXPORT_SWF, 33093, "Exports the movie as an SWF file\nExport to SWF\n&SWF...", "export-swf",
              "Ctrl+E Ctrl+Alt+Shift+S");
// This writes two things, the page and the SWF file, whereas ID_EXPORT_SWF writes the SWF file
// alone.
ZANVO_COMMAND(ID_EXPORT_HTML, 33090,
              "Exports the movie as a web page and an SWF file\nExport to HTML+SWF\n&HTML + SWF...", "export-html",
              "Ctrl+P Shift+F12");
ZANVO_COMMAND(ID_EXPORT_PROJECTOR, 33089,
              "Exports the movie as a program that plays it\nExport to EXE (projector)\n&EXE (projector)...",
              "export-projector", "Ctrl+Shift+P");
ZANVO_COMMAND(ID_EXPORT_AVI, 33087, "Exports the movie as an AVI video\nExport to AVI\n&AVI Movie...", "export-avi",
              "Ctrl+M");
ZANVO_COMMAND(ID_EXPORT_GIF, 33514, "Exports the movie as an animated GIF\nExport to GIF\n&GIF Animation...",
              "export-gif", "Ctrl+Shift+F");
ZANVO_COMMAND(ID_EXPORT_PNG, 33617, "Exports the frames as PNG images\nExport to PNG\n&PNG Images...", "export-png",
              "Ctrl+Shift+N");
ZANVO_COMMAND(ID_TEST_IN_PLAYER, 33101, "Tests the movie in the Flash player\nTest in Player\nIn &Player",
              "test-player", "Ctrl+T");
ZANVO_COMMAND(ID_TEST_IN_BROWSER, 33100, "Tests the movie in a browser\nTest in Browser\nIn &Browser", "test-browser",
              "Ctrl+Shift+T");
// Unlike the two test commands above, this shows a summary instead of playing the movie.
ZANVO_COMMAND(ID_TEST_REPORT, 33102, "Display a summary report of the movie to be exported\nReport\n&Report...",
              "view-statistics");
ZANVO_COMMAND(ID_CONVERT_TO_FLV, 33037, "Converts a video file to FLV\nConvert to FLV\nConvert Vi&deo to FLV...");

ZANVO_COMMAND(ID_IMPORT_SOUND, 33182, "Imports a sound onto the stage\nImport Sound\nImport S&ound...", "import-sound");
ZANVO_COMMAND(ID_IMPORT_VIDEO, 33184, "Imports a video onto the stage\nImport Video\nImport &Video...", "import-video");
ZANVO_COMMAND(ID_IMPORT_IMAGE, 33180, "Imports an image onto the stage\nImport Image\nImport &Image...",
              "import-image");
ZANVO_COMMAND(ID_IMPORT_ANIMATION, 33535, "Imports an animation onto the stage\nImport Animation\nImport &Animation...",
              "import-animation");
ZANVO_COMMAND(ID_IMPORT_VECTOR, 33537, "Imports a vector drawing onto the stage\nImport Vector\nImport Vecto&r...",
              "import-vector");
ZANVO_COMMAND(ID_IMPORT_TEXT, 33539, "Imports a text file onto the stage\nImport Text\nImport &Text...", "import-text");
// The library set mirrors the stage set, but not at a fixed distance. Sound, video and image are
// one below their stage number (33181 and 33182), while animation, vector and text are five below
// (33530 and 33535). Pair them by name.
ZANVO_COMMAND(ID_IMPORT_SOUND_TO_LIBRARY, 33181, "Imports a sound into the library\nImport sound to library\n&Sound...",
              "library-sound");
ZANVO_COMMAND(ID_IMPORT_VIDEO_TO_LIBRARY, 33183, "Imports a video into the library\nImport video to library\n&Video...",
              "library-video");
// The labels here leave out the word Import, so they read properly only under a heading that says
// it.
ZANVO_COMMAND(ID_IMPORT_IMAGE_TO_LIBRARY, 33179,
              "Imports an image into the library\nImport image to library\n&Image...", "library-image");
ZANVO_COMMAND(ID_IMPORT_ANIMATION_TO_LIBRARY, 33530,
              "Imports an animation into the library\nImport animation to library\n&Animation...", "library-animation");
ZANVO_COMMAND(ID_IMPORT_VECTOR_TO_LIBRARY, 33532,
              "Imports a vector drawing into the library\nImport vector to library\nVecto&r...", "library-vector");
ZANVO_COMMAND(ID_IMPORT_TEXT_TO_LIBRARY, 33534,
              "Imports a text file into the library\nImport text to library\n&Text...", "library-text");

} // namespace zanvo
