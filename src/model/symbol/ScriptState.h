#pragma once

#include "script/lexer/ScriptSource.h"

#include <set>

namespace zanvo {

// A block of the script that the editor can fold.
struct OutlineRegion {
    int start = -1;
    int end = -1;
    bool collapsed = false;

    bool operator==(const OutlineRegion&) const = default;
    bool operator<(const OutlineRegion& other) const { return start < other.start; }
};

// The characters from `start` up to, but not including, `end`.
struct ScriptRange {
    int start = 0;
    int end = 0;

    bool operator==(const ScriptRange&) const = default;
};

// A replacement that waits to be made.
struct ScriptEdit {
    int start = 0;
    int end = 0;
    QString text;
};

// Where the script panel stood in an object's script.
struct ScriptEditorPosition {
    int panelPosition = 0;
    int selectionStart = 0;
    int selectionEnd = 0;

    bool operator==(const ScriptEditorPosition&) const = default;
};

// The script of a placed object. The text is the master copy; the events are parsed from it.
struct ScriptState {
    QString text;
    // The text that the events were read from, with its include files.
    CScriptSource source{QString()};
    // Ascending and apart from each other.
    std::vector<ScriptEdit> edits;
    // Events were inserted or moved: the text is written anew from them, which covers their queued edits too.
    bool rebuildFromEvents = false;
    int holdBackCount = 0;
    // What follows the last event.
    QString trailingText;
    std::set<OutlineRegion> outlineRegions;
    ScriptEditorPosition position;
    // The panel writes here as the caret moves; `position` follows before each save.
    ScriptEditorPosition keptPosition;
    // The text was read but has not been checked since.
    bool parsed = false;
    bool valid = true;
    QString errorText;
    int errorPosition = -1;
};

} // namespace zanvo
