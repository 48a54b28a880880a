/*
 * Walks the expanded text of a source and offers one token at a time with its positions. The
 * source needs its line table before Reset, which reads the first token; NextToken then goes on
 * from there, calling the scanners for script or markup. Seek keeps m_lineIndex in step with
 * m_cursor, and positions are worked out from these two. A stack of marks lets a caller note a
 * place and later take the text from there to the current token.
 */
#include "script/lexer/ScriptTokenStream.h"

namespace zanvo {

namespace {

bool IsTrivia(ScriptTokenKind kind)
{
    return kind == TokenNewline || kind == TokenLineComment || kind == TokenBlockComment || kind == TokenBackquoteText;
}

} // namespace

QString TrimScriptText(QStringView text)
{
    // Other Unicode spaces, such as the no-break space, are kept.
    constexpr QStringView kBlanks = u"\r\n\t ";
    while (!text.isEmpty() && kBlanks.contains(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && kBlanks.contains(text.back()))
        text.chop(1);
    return text.toString();
}

void CScriptTokenStream::SetRange(int startOffset, int endOffset)
{
    // The cursor stays where it is until Reset. A negative end offset means the end of the text.
    m_startOffset = std::max(startOffset, 0);
    m_endOffset = endOffset;
}

int CScriptTokenStream::GetEndOffset() const
{
    // Worked out on each call, so a range that reaches past the text is cut to its present length.
    const int length = m_source ? static_cast<int>(m_source->GetExpandedText().size()) : 0;
    return m_endOffset >= 0 ? std::min(m_endOffset, length) : length;
}

void CScriptTokenStream::Reset()
{
    for (CScriptPositionInfo* position : {&m_previousEnd, &m_tokenStart}) {
        position->fileLine = position->scriptLine = position->expandedLine = 0;
        position->fileOffset = position->scriptOffset = position->expandedOffset = 0;
    }
    m_markCounter = 0;
    m_marks.clear();
    // Must come before Seek, which searches the table from the current index.
    m_lineIndex = 0;
    m_insideTag = false;
    Seek(m_startOffset);
    // Without a source, or one that was never given its line table, the stream stays at its end.
    if (m_source && !m_source->GetLineTable().empty())
        NextToken();
    else
        m_token = CScriptToken().SetEnd();
}

void CScriptTokenStream::NextToken()
{
    // Taken before blanks are skipped, so it lies directly behind the former token, and
    // GetSkippedText can return what stands between the two.
    m_previousEnd = GetCursorPosition();
    bool sawNewline = false;
    do {
        SkipBlanks();
        // Taken anew in each round, so in the end it belongs to the token that is returned and not
        // to a comment before it.
        m_tokenStart = GetPositionOfCurrentChar();
        if (m_cursor >= GetEndOffset())
            m_token = CScriptToken().SetEnd();
        else
            m_token = m_markupMode ? ScanMarkupToken() : ScanScriptToken();
        // Gathered over all rounds, because a comment may stand between the line break and the
        // token.
        sawNewline |= m_token.kind == TokenNewline;
    } while (IsTrivia(m_token.kind) && !m_keepTrivia);
    m_token.precededByNewline = sawNewline;
}

void CScriptTokenStream::SkipMarkupPast(QStringView closer)
{
    // The text on the way is not scanned, so quotes and < in it have no effect. Without the closer
    // the cursor runs to the end, and the next token is the end token.
    while (m_cursor < GetEndOffset() && !Accept(closer))
        Advance();
    // The closer did not pass through ScanMarkupOperator, which would have cleared this.
    m_insideTag = false;
    NextToken();
}

const CScriptPositionInfo& CScriptTokenStream::GetLineRecord(int index) const
{
    static const CScriptPositionInfo kNone;
    return m_source ? m_source->GetLine(index) : kNone;
}

const CScriptPositionInfo& CScriptTokenStream::CursorRecord() const
{
    return GetLineRecord(m_lineIndex);
}

int CScriptTokenStream::ScriptOffsetAt(int lineIndex) const
{
    if (!m_source || lineIndex >= std::ssize(m_source->GetLineTable()))
        return -1;
    const CScriptPositionInfo& record = GetLineRecord(lineIndex);
    // The distance from the start of the record is carried over: with the record at 40 in the
    // script and 100 in the expanded text, a cursor at 107 gives 47. For included text it stays
    // 40.
    return record.fixedColumn ? record.scriptOffset : record.scriptOffset + m_cursor - record.expandedOffset;
}

CScriptPositionInfo CScriptTokenStream::GetPosition(int lineIndex) const
{
    CScriptPositionInfo position = GetLineRecord(lineIndex);
    // The script and expanded offsets follow the cursor, but fileOffset remains that of the start
    // of the record.
    position.scriptOffset = ScriptOffsetAt(lineIndex);
    position.expandedOffset = m_cursor;
    return position;
}

CScriptPositionInfo CScriptTokenStream::GetCursorPosition() const
{
    return GetPosition(m_lineIndex);
}

// The cursor belongs to the record of the character before it; a token belongs to that of its first character.
CScriptPositionInfo CScriptTokenStream::GetPositionOfCurrentChar() const
{
    int index = m_lineIndex;
    while (m_source && index + 2 < std::ssize(m_source->GetLineTable()) &&
           m_source->GetLine(index + 1).expandedOffset <= m_cursor)
        ++index;
    return GetPosition(index);
}

QString CScriptTokenStream::GetTextBetween(int from, int to) const
{
    return m_source ? m_source->GetExpandedText(from, to) : QString();
}

QString CScriptTokenStream::GetSkippedText() const
{
    return GetTextBetween(m_previousEnd.expandedOffset, m_tokenStart.expandedOffset);
}

int CScriptTokenStream::PushMark(const CScriptPositionInfo& position)
{
    // Numbers rise until Reset, so that of a mark already taken is not given out again.
    m_marks.push_back({m_markCounter, position});
    return m_markCounter++;
}

// The caller's number is not compared: marks are taken in the reverse order of their setting.
bool CScriptTokenStream::PopMark(int& mark, CScriptPositionInfo& position)
{
    if (m_marks.empty())
        return false;
    position = m_marks.back().position;
    m_marks.pop_back();
    mark = kNoMark;
    return true;
}

void CScriptTokenStream::TakeText(int endOffset, QString& text, int& mark, CScriptPositionInfo& position)
{
    CScriptPositionInfo start;
    if (!PopMark(mark, start)) {
        // Without a mark the text is emptied, but the caller's position is left alone.
        text.clear();
        return;
    }
    position = start;
    text = GetTextBetween(start.expandedOffset, endOffset);
}

void CScriptTokenStream::TakeTextToPreviousEnd(QString& text, int& mark, CScriptPositionInfo& position)
{
    TakeText(m_previousEnd.expandedOffset, text, mark, position);
}

void CScriptTokenStream::TakeTextToTokenStart(QString& text, int& mark, CScriptPositionInfo& position)
{
    TakeText(m_tokenStart.expandedOffset, text, mark, position);
}

void CScriptTokenStream::TakeMarkedText(QString& text, int& mark)
{
    CScriptPositionInfo unused;
    TakeTextToPreviousEnd(text, mark, unused);
}

void CScriptTokenStream::DropMark(int& mark)
{
    CScriptPositionInfo unused;
    PopMark(mark, unused);
    // Needed for an empty stack, where PopMark leaves the number as it was.
    mark = kNoMark;
}

char16_t CScriptTokenStream::CharAt(int offset) const
{
    // Outside the range the character is 0, so looking ahead, as ScanEntity does, needs no check
    // of its own.
    return offset >= m_startOffset && offset < GetEndOffset() ? m_source->GetExpandedText()[offset].unicode() : 0;
}

QStringView CScriptTokenStream::PeekText(int count) const
{
    // All or nothing: if fewer characters are left than asked for, the view is empty, so Accept
    // cannot match across the end of the range.
    if (count <= 0 || m_cursor < m_startOffset || count > GetEndOffset() - m_cursor)
        return {};
    // The view points into the text of the source and is valid only until that text changes.
    return QStringView(m_source->GetExpandedText()).sliced(m_cursor, count);
}

char16_t CScriptTokenStream::Advance()
{
    if (m_cursor < GetEndOffset())
        Seek(m_cursor + 1);
    // Returns the character moved to, not the one left behind.
    return CurrentChar();
}

void CScriptTokenStream::Seek(int offset)
{
    m_cursor = offset;
    if (!m_source)
        return;
    const std::vector<CScriptPositionInfo>& lines = m_source->GetLineTable();
    while (m_lineIndex > 0 && offset < m_source->GetLine(m_lineIndex).expandedOffset)
        --m_lineIndex;
    // The comparison is strict, so a cursor that moves forward to the first offset of a line still
    // belongs to the line before. Stopping two short of the size keeps the closing record out.
    while (m_lineIndex + 2 < std::ssize(lines) && offset > lines[m_lineIndex + 1].expandedOffset)
        ++m_lineIndex;
}

void CScriptTokenStream::SkipBlanks()
{
    // Line breaks are left for ScanNewline, or NextToken could not tell that one was passed.
    for (char16_t c = CurrentChar(); QChar::isSpace(c) && c != u'\n' && c != u'\r';)
        c = Advance();
}

bool CScriptTokenStream::Accept(QStringView text)
{
    const int length = static_cast<int>(text.size());
    // The text must not be empty, as its first character is read. The cursor moves only on a full
    // match, so alternatives can be tried one after another.
    if (CurrentChar() != text.front() || PeekText(length) != text)
        return false;
    Seek(m_cursor + length);
    return true;
}

} // namespace zanvo
