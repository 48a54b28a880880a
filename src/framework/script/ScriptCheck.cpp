#include "framework/script/ScriptCheck.h"

namespace zanvo {

// TODO(compiler): parse with ParseScriptText and answer its message.
QString CheckAsExpression(const QString&)
{
    return {};
}

QString CheckAsStatements(const QString&)
{
    return {};
}

QString CheckAsExpressionOrStatements(const QString& text)
{
    return CheckAsExpression(text).isEmpty() ? QString() : CheckAsStatements(text);
}

} // namespace zanvo
