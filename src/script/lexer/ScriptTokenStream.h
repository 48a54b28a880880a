#pragma once

#include "script/lexer/ScriptSource.h"
#include "script/lexer/ScriptToken.h"

namespace zanvo {

// Reads the expanded text of a source one token at a time, as script or as markup. Bad input never stops it.
class CScriptTokenStream {
public:
    // The source must outlive the stream and have its line table. No token is read before Reset.
    explicit CScriptTokenStream(const CScriptSource* source) : m_source(source) {}

    // Line breaks, comments and backquote texts are returned as tokens instead of being skipped.
    void SetKeepTrivia(bool keep) { m_keepTrivia = keep; }
    void SetMarkupMode(bool markup) { m_markupMode = markup; }
    // The stretch of the expanded text to read after the next Reset; an end of -1 is the end of the text.
    void SetRange(int startOffset, int endOffset);
    int GetStartOffset() const { return m_startOffset; }
    int GetEndOffset() const;

    void Reset();
    void NextToken();
    const CScriptToken& GetToken() const { return m_token; }

    const CScriptPositionInfo& GetTokenStart() const { return m_tokenStart; }
    const CScriptPositionInfo& GetPreviousEnd() const { return m_previousEnd; }
    // The cursor stands just behind the current token.
    CScriptPositionInfo GetCursorPosition() const { return GetPosition(m_lineIndex); }
    int GetCursor() const { return m_cursor; }

    QString GetText() const { return m_source ? m_source->GetExpandedText() : QString(); }
    QString GetTextBetween(int from, int to) const;
    // The blanks and comments before the current token.
    QString GetSkippedText() const { return TakeTextToTokenStart(m_previousEnd); }
    // The text since a position that the caller noted.
    QString TakeTextToPreviousEnd(const CScriptPositionInfo& mark) const;
    QString TakeTextToTokenStart(const CScriptPositionInfo& mark) const;

    // Characters outside the range read as 0.
    char16_t CurrentChar() const { return CharAt(m_cursor); }
    char16_t PeekChar() const { return CharAt(m_cursor + 1); }
    QStringView PeekText(int count) const;
    char16_t Advance();
    void Seek(int offset);
    void SkipBlanks();
    // Markup: leaves a comment or declaration without reading its content, and reads the token behind `closer`.
    void SkipMarkupPast(QStringView closer);

private:
    char16_t CharAt(int offset) const;
    CScriptPositionInfo GetPosition(int lineIndex) const;
    CScriptPositionInfo GetPositionOfCurrentChar() const;
    bool Accept(QStringView text);
    template <class Predicate>
    QString TakeWhile(Predicate accepts, int limit = std::numeric_limits<int>::max());

    CScriptToken ScanScriptToken();
    CScriptToken ScanMarkupToken();
    CScriptToken ScanNewline();
    CScriptToken ScanLineComment();
    CScriptToken ScanBlockComment();
    CScriptToken ScanBackquoteText();
    CScriptToken ScanWord();
    CScriptToken ScanNumber();
    int ScanExponent();
    CScriptToken ScanString();
    CScriptToken ScanMarkupText();
    std::optional<QString> ScanQuotedText(char16_t terminator, bool allowLineBreaks);
    QString ScanEscape();
    QString ScanEntity(char16_t terminator);
    CScriptToken ScanOperator();
    CScriptToken ScanMarkupOperator();
    CScriptToken ScanStrayCharacter();

    const CScriptSource* m_source;
    bool m_keepTrivia = false;
    bool m_markupMode = false;
    bool m_insideTag = false;
    int m_startOffset = 0;
    int m_endOffset = -1;
    int m_cursor = 0;
    int m_lineIndex = 0;
    CScriptPositionInfo m_previousEnd;
    CScriptPositionInfo m_tokenStart;
    CScriptToken m_token;
};

// Without the blanks, tabs and line breaks at both ends.
QString TrimScriptText(QStringView text);

} // namespace zanvo
