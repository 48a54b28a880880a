#pragma once

#include "script/lexer/ScriptTokenStream.h"

#include <optional>

namespace zanvo {

// These take script text apart by its tokens, without a syntax tree, and accept anything.

// An expression as it was typed, trimmed.
struct ExpressionText {
    QString text;
    // Set when the expression is one string, number or truth value.
    std::optional<CZSValue> literal = {};

    CZSValue GetValue() const { return literal.value_or(CZSValue(text)); }
};

// Reads up to, but not over, a semicolon, a closing bracket without its opener, the end of the statement's line or the
// operator or word `stop`. Without `stop` any operator ends the expression.
ExpressionText ScanExpressionText(CScriptTokenStream& stream, QStringView stop, bool stopAtParenthesis = false);

// path.name(arguments); without a call, the stream is left behind the name.
struct CallStatementParts {
    bool hasCall = false;
    QString targetPath;
    ExpressionText name;
    ExpressionText arguments;
};

CallStatementParts SplitCallStatement(CScriptTokenStream& stream);
CallStatementParts SplitCallStatementText(const QString& text);

// A text with its stream, at the first token. Include directives are left alone.
class ScriptTextReader {
public:
    explicit ScriptTextReader(const QString& text, bool keepTrivia = false);
    Q_DISABLE_COPY_MOVE(ScriptTextReader)

private:
    CScriptSource m_source;

public:
    CScriptTokenStream stream{&m_source};
};

} // namespace zanvo
