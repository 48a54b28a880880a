#pragma once

#include "script/ScriptCodeContext.h"

#include <functional>

namespace zanvo {

class CScriptParser;
class CScriptTokenStream;

enum class ScriptSyntax { Expression, Statements };

// Checks the syntax of the whole text. Nothing is reported: the caller reads GetScriptError().
bool ParseScriptText(const QString& text, ScriptSyntax syntax, const QString& name = {});
// The same for a grammar built on top of the parser, such as the event handlers of an object.
bool ParseScriptText(const QString& text, const std::function<bool(CScriptParser&)>& parse, const QString& name = {});

// Reads the stream from its start to its end. Null on any error, which `report` sends to the warning list.
ScriptNode ParseScriptTree(CScriptTokenStream& stream, ScriptSyntax syntax, bool report);

// The identifier that the text begins with, if it does.
QString ParseNameFromText(const QString& text);

} // namespace zanvo
