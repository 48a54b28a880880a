#pragma once

#include "script/ScriptCodeContext.h"
#include "script/lexer/TextScanners.h"
#include "statements/ActionObj.h"

namespace zanvo {

class CEventObj;
class CScriptParser;

// The arguments of a statement as typed, in order: the text of each and, when it is a single literal, its value.
using ArgumentList = std::vector<ExpressionText>;

// From the current token on. An empty list in parentheses, at ")", is one empty argument; at the end of the text
// there is none.
ArgumentList ParseArgumentList(CScriptTokenStream& stream);
ArgumentList ParseArgumentListFromText(const QString& text);

// What a conversion reads of its surroundings. A writer of a version-4 movie has literals read by that version's
// rules.
struct StatementConversionContext : CScriptCodeContext {
    CEventObj* event = nullptr;
};

// Reads the first statement of the stream's text into the class that its dialog edits and appends it to the event's
// statements. What is not recognised becomes a function call or an assignment. Null, with nothing appended, without a
// stream or an event, or when the text holds no statement.
CActionObj* ConvertScriptStatement(CScriptTokenStream* stream, CEventObj* event);
CActionObj* ConvertScriptStatementWithContext(CScriptTokenStream* stream, StatementConversionContext& context);
// The stream is the parser's.
CActionObj* ConvertScriptToActions(CScriptParser& parser, CEventObj* event);

} // namespace zanvo
