#pragma once

#include "script/ScriptParsing.h"
#include "script/objects/ZSValue.h"

namespace zanvo {

// These run script text inside the editor. An error of the evaluation goes to the warning list, and so does a
// syntax error when the run starts by clearing the errors kept; text that does not parse yields undefined.
CZSValue EvaluateScriptText(const QString& text, ScriptSyntax syntax, CScriptCodeContext& context, bool resetErrors);
CZSValue EvaluateExpressionText(const QString& text, CScriptCodeContext& context);
CZSValue EvaluateStatementsText(const QString& text, CScriptCodeContext& context);
CZSValue EvaluateExpressionText(const QString& text, CZSScope* scope);
CZSValue EvaluateStatementsText(const QString& text, CZSScope* scope);

// These answer only when the text begins with a constant expression, and report nothing. Without a place for
// the value the text is not evaluated.
bool EvaluateConstantText(const QString& text, CZSValue* value = nullptr);
std::optional<int> EvaluateConstantInt(const QString& text);
std::optional<QString> EvaluateConstantString(const QString& text);
// Of any constant number, its integer part; of a constant string, the string. Other constants answer neither.
std::optional<int> TryEvaluateInteger(const QString& text);
std::optional<QString> TryEvaluateString(const QString& text);

} // namespace zanvo
