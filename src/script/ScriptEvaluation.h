#pragma once

#include "script/ScriptParsing.h"
#include "script/objects/ZSValue.h"

namespace zanvo {

// These run script text inside the editor. An error goes to the warning list; text that does not parse
// yields undefined.
CZSValue EvaluateScriptText(const QString& text, ScriptSyntax syntax, CScriptCodeContext& context);
CZSValue EvaluateExpressionText(const QString& text, CZSScope* scope);
CZSValue EvaluateStatementsText(const QString& text, CZSScope* scope);

// These answer only when the text begins with a constant expression, and report nothing.
std::optional<CZSValue> EvaluateConstantText(const QString& text);
std::optional<int> EvaluateConstantInt(const QString& text);
std::optional<QString> EvaluateConstantString(const QString& text);
// Of any constant number, its integer part; of a constant string, the string. Other constants answer neither.
std::optional<int> TryEvaluateInteger(const QString& text);
std::optional<QString> TryEvaluateString(const QString& text);

} // namespace zanvo
