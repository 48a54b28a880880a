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
    CScriptPositionInfo GetCursorPosition() const;
    int GetCursor() const { return m_cursor; }

    // The line record that holds the cursor, in its three views; -1 or "" past the last line.
    const CScriptPositionInfo& GetLineRecord(int index) const;
    int GetScriptOffset() const { return ScriptOffsetAt(m_lineIndex); }
    int GetScriptLine() const { return CursorRecord().scriptLine; }
    int GetFileOffset() const { return CursorRecord().fileOffset; }
    int GetExpandedLine() const { return CursorRecord().expandedLine; }
    QString GetScriptName() const { return CursorRecord().scriptName; }
    QString GetExpandedName() const { return CursorRecord().expandedName; }

    QString GetText() const { return m_source ? m_source->GetExpandedText() : QString(); }
    QString GetTextBetween(int from, int to) const;
    // The blanks and comments before the current token.
    QString GetSkippedText() const;

    // Marks take the exact text of a construct. Each answers its number; they are taken or dropped newest first,
    // and taking one sets the caller's variable to kNoMark.
    static constexpr int kNoMark = std::numeric_limits<int>::max();
    int MarkAtPreviousEnd() { return PushMark(m_previousEnd); }
    int MarkAtTokenStart() { return PushMark(m_tokenStart); }
    // The text from the mark up to the end of the previous token, or up to the current token's start.
    void TakeTextToPreviousEnd(QString& text, int& mark, CScriptPositionInfo& position);
    void TakeTextToTokenStart(QString& text, int& mark, CScriptPositionInfo& position);
    void TakeMarkedText(QString& text, int& mark);
    void DropMark(int& mark);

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
    struct Mark {
        int number = 0;
        CScriptPositionInfo position;
    };

    int PushMark(const CScriptPositionInfo& position);
    bool PopMark(int& mark, CScriptPositionInfo& position);
    void TakeText(int endOffset, QString& text, int& mark, CScriptPositionInfo& position);
    const CScriptPositionInfo& CursorRecord() const;
    int ScriptOffsetAt(int lineIndex) const;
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
    int m_markCounter = 0;
    std::vector<Mark> m_marks;
};

// Without the blanks, tabs and line breaks at both ends.
QString TrimScriptText(QStringView text);

} // namespace zanvo
