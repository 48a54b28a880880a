#pragma once

#include "script/objects/ZSValue.h"

namespace zanvo {

enum ScriptTokenKind {
    TokenInvalid, // the stray character, or an error message
    TokenEnd,
    TokenNumber,
    TokenString,
    TokenWord,
    TokenOperator,
    TokenNewline,
    TokenLineComment,
    TokenBlockComment,
    TokenBackquoteText,
    TokenDirective,
    TokenMarkupText,
};

// One token of script or markup text.
struct CScriptToken {
    ScriptTokenKind kind = TokenInvalid;
    CZSValue value;
    bool precededByNewline = false;

    QString GetText() const { return value.ToString(); }

    bool IsEnd() const { return kind == TokenEnd; }
    bool IsSymbol(char16_t symbol) const { return IsOperator(QStringView(&symbol, 1)); }
    bool IsOperator(QStringView text) const { return kind == TokenOperator && GetText() == text; }
    bool IsWord(QStringView word) const { return kind == TokenWord && GetText() == word; }
    bool IsWordNoCase(QStringView word) const { return kind == TokenWord && HasTextNoCase(word); }
    bool IsDirective(QStringView word) const { return kind == TokenDirective && HasTextNoCase(word); }

    // True when the line break before this token ends a statement that lacks its semicolon.
    bool StartsStatementAfterNewline() const
    {
        return precededByNewline && (kind != TokenOperator || IsSymbol(u'(') || IsSymbol(u'[') || IsSymbol(u'{') ||
                                     IsOperator(u"++") || IsOperator(u"--"));
    }

private:
    bool HasTextNoCase(QStringView text) const { return GetText().compare(text, Qt::CaseInsensitive) == 0; }
};

} // namespace zanvo
