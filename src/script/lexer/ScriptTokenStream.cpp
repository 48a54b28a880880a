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
    constexpr QStringView kBlanks = u"\r\n\t ";
    while (!text.isEmpty() && kBlanks.contains(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && kBlanks.contains(text.back()))
        text.chop(1);
    return text.toString();
}

void CScriptTokenStream::SetRange(int startOffset, int endOffset)
{
    m_startOffset = std::max(startOffset, 0);
    m_endOffset = endOffset;
}

int CScriptTokenStream::GetEndOffset() const
{
    const int length = m_source ? static_cast<int>(m_source->GetExpandedText().size()) : 0;
    return m_endOffset >= 0 ? std::min(m_endOffset, length) : length;
}

void CScriptTokenStream::Reset()
{
    m_insideTag = false;
    m_lineIndex = 0;
    Seek(m_startOffset);
    NextToken();
}

void CScriptTokenStream::NextToken()
{
    m_previousEnd = GetCursorPosition();
    bool sawNewline = false;
    do {
        SkipBlanks();
        m_tokenStart = GetPositionOfCurrentChar();
        if (m_cursor >= GetEndOffset())
            m_token = {TokenEnd};
        else
            m_token = m_markupMode ? ScanMarkupToken() : ScanScriptToken();
        sawNewline |= m_token.kind == TokenNewline;
    } while (IsTrivia(m_token.kind) && !m_keepTrivia);
    m_token.precededByNewline = sawNewline;
}

void CScriptTokenStream::SkipMarkupPast(QStringView closer)
{
    while (m_cursor < GetEndOffset() && !Accept(closer))
        Advance();
    m_insideTag = false;
    NextToken();
}

CScriptPositionInfo CScriptTokenStream::GetPosition(int lineIndex) const
{
    CScriptPositionInfo position = m_source ? m_source->GetLine(lineIndex) : CScriptPositionInfo();
    if (!position.fixedColumn && position.expandedOffset >= 0)
        position.scriptOffset += m_cursor - position.expandedOffset;
    position.expandedOffset = m_cursor;
    return position;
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

QString CScriptTokenStream::TakeTextToPreviousEnd(const CScriptPositionInfo& mark) const
{
    return GetTextBetween(mark.expandedOffset, m_previousEnd.expandedOffset);
}

QString CScriptTokenStream::TakeTextToTokenStart(const CScriptPositionInfo& mark) const
{
    return GetTextBetween(mark.expandedOffset, m_tokenStart.expandedOffset);
}

char16_t CScriptTokenStream::CharAt(int offset) const
{
    return offset >= m_startOffset && offset < GetEndOffset() ? m_source->GetExpandedText()[offset].unicode() : 0;
}

QStringView CScriptTokenStream::PeekText(int count) const
{
    if (count <= 0 || m_cursor < m_startOffset || count > GetEndOffset() - m_cursor)
        return {};
    return QStringView(m_source->GetExpandedText()).sliced(m_cursor, count);
}

char16_t CScriptTokenStream::Advance()
{
    if (m_cursor < GetEndOffset())
        Seek(m_cursor + 1);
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
    while (m_lineIndex + 2 < std::ssize(lines) && offset > lines[m_lineIndex + 1].expandedOffset)
        ++m_lineIndex;
}

void CScriptTokenStream::SkipBlanks()
{
    for (char16_t c = CurrentChar(); QChar::isSpace(c) && c != u'\n' && c != u'\r';)
        c = Advance();
}

bool CScriptTokenStream::Accept(QStringView text)
{
    const int length = static_cast<int>(text.size());
    if (CurrentChar() != text.front() || PeekText(length) != text)
        return false;
    Seek(m_cursor + length);
    return true;
}

} // namespace zanvo
