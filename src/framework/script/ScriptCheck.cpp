/*
 * Parses a text as script and answers with the parser's message from the shared script error, or
 * with an empty text when it parses.
 */
#include "framework/script/ScriptCheck.h"

#include "script/ScriptErrors.h"
#include "script/ScriptParsing.h"

namespace zanvo {

QString CheckAsExpression(const QString& text)
{
    return ParseScriptText(text, ScriptSyntax::Expression) ? QString() : GetScriptError().message;
}

QString CheckAsStatements(const QString& text)
{
    return ParseScriptText(text, ScriptSyntax::Statements) ? QString() : GetScriptError().message;
}

QString CheckAsExpressionOrStatements(const QString& text)
{
    // When both parses fail, the message is that of the statements.
    return CheckAsExpression(text).isEmpty() ? QString() : CheckAsStatements(text);
}

} // namespace zanvo
