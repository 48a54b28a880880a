#pragma once

#include <QColor>
#include <QString>

#include <functional>

namespace zanvo {

constexpr QColor kValidScriptColour(79, 79, 255);
constexpr QColor kInvalidScriptColour(255, 79, 79);

// Answers why a text is not valid, or an empty text.
using ScriptCheck = std::function<QString(const QString& text)>;

QString CheckAsExpression(const QString& text);
QString CheckAsStatements(const QString& text);
QString CheckAsExpressionOrStatements(const QString& text);

} // namespace zanvo
