#pragma once

#include "statements/events/EventObj.h"

namespace zanvo {

class CScriptParser;

// Checking parses every body and stops at the first error. Applying skips the bodies, and whatever is no handler.
enum class EventParsing { Check, Apply };

struct ParsedEvents {
    std::vector<std::unique_ptr<CEventObj>> events;
    bool valid = true;
};

// Reads a whole object script. The events have their positions but no parent. The first error is left in
// GetScriptError(); a kind that the owner cannot have raises one too, but is built and leaves the script valid.
ParsedEvents ParseEventList(CScriptParser& parser, EventParsing mode, const CSymbolObj* owner);
// The same over a text, in checking mode.
bool CheckObjectScript(const QString& text, const CSymbolObj* owner);
// The event whose head the text begins with, or null. With `resetKeepingTrivia` a comment or line break before
// the head is not passed over.
std::unique_ptr<CEventObj> ParseObjectEvents(const QString& text, bool resetKeepingTrivia = false);

} // namespace zanvo
