#pragma once

#include "platform/Settings.h"

#include <QString>

#include <cstdint>

namespace zanvo {

// Options that several tiers read. One that a single folder uses is declared there.

enum class FolderKind {
    Working = -1, // stands for the kind that GetOptionTmpMode names
    Movie = 0,
    SwfExport = 1,
    HtmlExport = 2,
    UserWorking = 3,
    ProjectorExport = 4,
    FlvExport = 5,
    AviExport = 6,
    GifExport = 7,
    PngExport = 8
};

// Options read from the settings on first use and kept for the rest of the run; their setters keep the kept value and
// the settings equal.

// Stage colours, as 0x00BBGGRR. Handles, bounding boxes, points and motion paths take the highlight colour, or the
// key frame colour on a key frame.
uint32_t GetOptionHighlightColor();
void SetOptionHighlightColor(uint32_t color);
uint32_t GetOptionKeyFrameColor();
void SetOptionKeyFrameColor(uint32_t color);
uint32_t GetOptionSpecialHandleColor();
void SetOptionSpecialHandleColor(uint32_t color);
// Unselected text and locked or hidden objects.
uint32_t GetOptionDisabledColor();
void SetOptionDisabledColor(uint32_t color);
// The factory colours, for resetting the ones above.
uint32_t GetDefaultHighlightColor();
uint32_t GetDefaultKeyFrameColor();
uint32_t GetDefaultDisabledColor();
uint32_t GetDefaultSpecialHandleColor();
inline constexpr Option<uint32_t> kOptionBackgroundColor{u"Options", u"BackgroundColor", 0x00666666};

// Whether a getURL run by the stage preview opens a browser.
bool GetOptionSpawnIEOnGetURL();
// Whether double-clicking a movie clip on the stage opens it for editing.
bool GetOptionOpenSpriteOnDoubleClick();
void SetOptionOpenSpriteOnDoubleClick(bool opens);
// The folder that a movie is tested in and loads its files from: the folder of that kind.
FolderKind GetOptionTmpMode();
void SetOptionTmpMode(FolderKind kind);
// The user's own working folder.
QString GetOptionTmpFolder();
void SetOptionTmpFolder(const QString& folder);

inline constexpr Option<bool> kOptionResetFrameOnCollapseSprite{u"Options", u"ResetFrameOnCollapseSprite", true};
// On, a drawing tool stays current; off, it gives way to the previous tool after one use.
inline constexpr Option<bool> kOptionDrawingToolsMode{u"Options", u"DrawingToolsMode", false};
inline constexpr Option<int> kOptionScriptIndentWidth{u"ScriptPanel", u"Indent", 4};
inline constexpr Option<bool> kOptionScriptKeepTabs{u"ScriptPanel", u"Tabs", false};
// The script editor's indent width, in columns, brought into the range that its preference page accepts.
int ClampScriptIndentWidth(int columns);
int ScriptIndentWidth();
inline constexpr Option<bool> kOptionUseLameEncoder{u"Options", u"UseLameEncoder", true};
// Read on first use and kept for the rest of the run.
bool GetOptionUseLameEncoder();

// Limits of the built-in player: errors it reports, iterations its interpreter may run. Read once per run.
int GetPlayerMaxErrors();
int GetPlayerMaxIterations();

// Ends in "/" unless empty.
QString GetFolderOption(FolderKind kind);
void SetFolderOption(FolderKind kind, const QString& folder);

// The program that tests a movie; empty for the one that matches the movie's version.
QString GetOptionCustomPlayer();
void SetOptionCustomPlayer(const QString& path);
void ClearOptionCustomPlayer();
bool UsesVersionPlayer();

} // namespace zanvo
