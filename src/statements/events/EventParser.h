#pragma once

#include "statements/events/EventObj.h"

namespace zanvo {

class CScriptParser;
class CScriptTokenStream;

// Checking parses every body and stops at the first error. Applying skips the bodies, and whatever is no handler.
enum class EventParsing { Check, Apply };

struct ParsedEvents {
    std::vector<std::unique_ptr<CEventObj>> events;
    bool valid = true;
};

// Reads a whole object script. The events have their positions but no parent. The first error is left in
// GetScriptError(); a kind that the owner cannot have raises one too, but is built and leaves the script valid.
ParsedEvents ParseEventList(CScriptParser& parser, EventParsing mode, const CSymbolObj* owner);

// These read the stream from its start in the version-5 reading of values; an error is left kept, not reported.
// The forms without a mode apply, as a parse that only reads does.
// The event whose head the stream begins with, or null. With `resetKeepingTrivia` a comment or line break before
// the head is not passed over.
std::unique_ptr<CEventObj> ParseObjectEvents(CScriptTokenStream& stream, EventParsing mode, const CSymbolObj* owner,
                                             bool resetKeepingTrivia);
std::unique_ptr<CEventObj> ParseObjectEvents(CScriptTokenStream& stream, bool resetKeepingTrivia = false);
// The events of a whole object script.
ParsedEvents CheckObjectScript(CScriptTokenStream& stream, EventParsing mode, const CSymbolObj* owner);
ParsedEvents CheckObjectScript(CScriptTokenStream& stream, const CSymbolObj* symbol);

// Checks that the whole text is an object script that the owner may have, as ParseScriptText does for other
// scripts: the errors kept are cleared first, and the first of this one is left in GetScriptError().
bool ParseScriptText(const QString& text, const CSymbolObj* owner);

} // namespace zanvo
