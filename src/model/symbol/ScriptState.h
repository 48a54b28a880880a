#pragma once

#include <QString>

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
    // What follows the last event.
    QString trailingText;
    std::set<OutlineRegion> outlineRegions;
    ScriptEditorPosition position;
    // The panel writes here as the caret moves; `position` follows before each save.
    ScriptEditorPosition keptPosition;
    bool parsed = false;
    bool valid = true;
    QString errorText;
    int errorPosition = -1;
};

} // namespace zanvo
