#pragma once

#include "statements/StatementConverter.h"
#include "statements/events/EventObj.h"

namespace zanvo {

// Converts the line into the event, as the script panel does, and takes the statement out of the event again. It
// keeps the event as its parent.
inline std::unique_ptr<CActionObj> ConvertLine(const QString& line, CEventObj& event)
{
    ScriptTextReader reader(line);
    if (!ConvertScriptStatement(&reader.stream, &event))
        return nullptr;
    return StaticCast<CActionObj>(event.RemoveChildAt(event.GetChildCount() - 1));
}

} // namespace zanvo
