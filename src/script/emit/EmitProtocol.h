#pragma once

#include "script/ScriptCodeContext.h"

namespace zanvo {

class CZSValue;

// Pushes a value in its own kind; a live object goes as its text.
int PushValue(CSwf& swf, const CZSValue& value);

// Pops, or fills up with empty texts, until the last expression has left `values` on the stack.
int AdjustStack(CScriptCodeContext& context, int values);

} // namespace zanvo
