#pragma once

#include "platform/Settings.h"

#include <QString>

#include <cstdint>

namespace zanvo {

// Options that several tiers read. One that a single folder uses is declared there.

enum class FolderKind {
    Working = -1, // stands for the kind that kOptionTmpMode names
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

// Stage colours, as 0x00BBGGRR.
inline constexpr Option<uint32_t> kOptionHighlightColor{u"Options", u"HighlightColor", 0x00FF804F};
inline constexpr Option<uint32_t> kOptionBackgroundColor{u"Options", u"BackgroundColor", 0x00666666};
inline constexpr Option<uint32_t> kOptionKeyFrameColor{u"Options", u"KeyFrameColor", 0x004F4FFF};
inline constexpr Option<uint32_t> kOptionSpecialHandleColor{u"Options", u"SpecialHandleColor", 0x004FFF4F};
inline constexpr Option<uint32_t> kOptionDisabledColor{u"Options", u"DisabledColor", 0x00BBBBBB};

// Whether a getURL in the stage preview opens a browser.
inline constexpr Option<bool> kOptionSpawnIEOnGetURL{u"Options", u"SpawnIEOnGetURL", true};
inline constexpr Option<bool> kOptionOpenSpriteOnDoubleClick{u"Options", u"OpenSpriteOnDoubleClick", false};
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
inline constexpr Option<FolderKind> kOptionTmpMode{u"Options", u"TmpMode", FolderKind::SwfExport};
inline constexpr Option<QString> kOptionTmpFolder{u"Options", u"TmpFolder"};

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
