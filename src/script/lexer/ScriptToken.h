/*
 * Holds the token that passes from the scanners to whoever reads the stream: a kind, a value whose
 * meaning depends on the kind, and a newline flag. The setters return the token itself, so a
 * scanner can build and return it in one expression. NextToken fills in the flag after the scan.
 * The tests check the kind along with the text, so the string "if" is not taken for the word if.
 */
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
    // The number for TokenNumber, the code of the line feed for TokenNewline, an empty value at
    // the end, and text for the other kinds.
    CZSValue value;
    // Set when a newline token came since the token before. A line break inside a block comment
    // does not count, since the comment swallows it.
    bool precededByNewline = false;

    CZSValue GetValue() const { return value; }
    QString GetText() const { return value.ToString(); }

    // These set the kind and the value and leave `precededByNewline` alone.
    // A whole number within the range of an int is kept as an integer.
    CScriptToken& SetNumber(double number)
    {
        const CZSValue asNumber(number);
        const std::optional<int> integer = asNumber.TryMakeInt();
        return Set(TokenNumber, integer ? CZSValue(*integer) : asNumber);
    }
    CScriptToken& SetInvalid(const QString& text) { return Set(TokenInvalid, text); }
    CScriptToken& SetEnd() { return Set(TokenEnd, CZSValue()); }
    CScriptToken& SetString(const QString& text) { return Set(TokenString, text); }
    CScriptToken& SetWord(const QString& text) { return Set(TokenWord, text); }
    CScriptToken& SetOperator(QChar symbol) { return Set(TokenOperator, QString(symbol)); }
    CScriptToken& SetOperator(const QString& text) { return Set(TokenOperator, text); }
    CScriptToken& SetLineComment(const QString& text) { return Set(TokenLineComment, text); }
    CScriptToken& SetBlockComment(const QString& text) { return Set(TokenBlockComment, text); }
    CScriptToken& SetBackquoteText(const QString& text) { return Set(TokenBackquoteText, text); }
    CScriptToken& SetDirective(const QString& word) { return Set(TokenDirective, word); }
    CScriptToken& SetMarkupText(const QString& text) { return Set(TokenMarkupText, text); }

    bool IsEnd() const { return kind == TokenEnd; }
    // Compares the whole operator, so the symbol < does not match <= here.
    bool IsSymbol(char16_t symbol) const { return kind == TokenOperator && GetText() == QStringView(&symbol, 1); }
    bool IsOperator(QStringView text) const { return kind == TokenOperator && HasTextNoCase(text); }
    // Case matters here, unlike in the tests for operators and directives.
    bool IsWord(QStringView word) const { return kind == TokenWord && GetText() == word; }
    bool IsWordNoCase(QStringView word) const { return kind == TokenWord && HasTextNoCase(word); }
    bool IsDirective(QStringView word) const { return kind == TokenDirective && HasTextNoCase(word); }

    // True when the line break before this token ends a statement that lacks its semicolon.
    bool StartsStatementAfterNewline() const
    {
        // A line that starts with + or a point continues the statement above, while one that
        // starts with a word, an opening bracket or ++ begins a new one. The end token counts as a
        // start too.
        return precededByNewline && (kind != TokenOperator || IsSymbol(u'(') || IsSymbol(u'[') || IsSymbol(u'{') ||
                                     IsOperator(u"++") || IsOperator(u"--"));
    }

private:
    CScriptToken& Set(ScriptTokenKind newKind, const CZSValue& newValue)
    {
        // The newline flag is not touched, so it has to be set separately.
        kind = newKind;
        value = newValue;
        return *this;
    }
    bool HasTextNoCase(QStringView text) const { return GetText().compare(text, Qt::CaseInsensitive) == 0; }
};

} // namespace zanvo
