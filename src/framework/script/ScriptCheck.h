#pragma once

#include <QColor>
#include <QString>

namespace zanvo {

constexpr QColor kValidScriptColour(79, 79, 255);
constexpr QColor kInvalidScriptColour(255, 79, 79);

// Each answers why a text is not valid, or an empty text.
QString CheckAsExpression(const QString& text);
QString CheckAsStatements(const QString& text);
// An expression, or failing that statements.
QString CheckAsExpressionOrStatements(const QString& text);
// The object that a short script text belongs to, as the dialog that shows the text knows it. The dialog outlives its
// fields, and answers for whichever object it shows at the time.
class ScriptCheckContext {
public:
    virtual ~ScriptCheckContext() = default;

    // Null while there is none. Compared, never followed.
    virtual const void* GetCheckedObject() const = 0;
    // Why the text is no valid event script of that object, or an empty text.
    virtual QString CheckAsEventScript(const QString& text) const = 0;
};

} // namespace zanvo
