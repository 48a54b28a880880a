#pragma once

#include "statements/ActionObj.h"

namespace zanvo {

class CEventObj;

// Reads the first statement of the text into the class that its dialog edits. What is not recognised becomes a
// function call or an assignment; null when the text holds no statement. The statement knows the event, which may be
// null, as its parent but is not its child.
std::unique_ptr<CActionObj> ConvertScriptToStatement(const QString& text, CEventObj* event);
// The same, appended to the event's statements.
CActionObj* ConvertScriptStatement(const QString& text, CEventObj& event);

} // namespace zanvo
