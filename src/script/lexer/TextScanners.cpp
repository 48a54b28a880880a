/*
 * Takes script text apart by its tokens alone, so half-typed code still gets an answer. One walk
 * cuts the text into statements until it has passed a caret, using bracket counts and a few flags
 * to decide whether a line break or colon ends a statement. The expression scan leaves the stream
 * on the token that stopped it, and the call splitter relies on that to tell path, name and
 * arguments apart.
 */
#include "script/lexer/TextScanners.h"

namespace zanvo {

namespace {

// The index of the token among the symbols, or -1.
qsizetype SymbolIndex(const CScriptToken& token, QStringView symbols)
{
    return token.kind == TokenOperator && token.GetText().size() == 1 ? symbols.indexOf(token.GetText().front()) : -1;
}

bool IsOneOf(const CScriptToken& token, QStringView symbols)
{
    return SymbolIndex(token, symbols) >= 0;
}

// Decides whether a line break can end the code before it: `a +` goes on in the next line, while
// `a++` and `f()` can stop there.
bool NeedsOperandAfter(const CScriptToken& token)
{
    return token.kind == TokenOperator && !token.IsOperator(u"++") && !token.IsOperator(u"--") &&
           !IsOneOf(token, u")]}");
}

std::optional<CZSValue> LiteralOf(const CScriptToken& token)
{
    if (token.kind == TokenString || token.kind == TokenNumber)
        return token.value;
    if (token.IsWord(u"true") || token.IsWord(u"false"))
        return CZSValue(token.IsWord(u"true"));
    return std::nullopt;
}

// Follows the tokens of a text statement by statement, until it has passed the caret.
class StatementFinder {
public:
    // Trivia is kept because line breaks end statements and a caret inside a comment selects that
    // comment.
    StatementFinder(const QString& text, int caret) : m_text(text), m_caret(caret), m_reader(text, true) {}

    StatementSpan Find();

private:
    // Each answers true when the statement is found.
    bool TakeComment(const CScriptToken& token);
    bool TakeToken(const CScriptToken& token);
    bool EndStatement(const CScriptToken& token);
    bool IsTerminator(const CScriptToken& token) const;
    int SkipBlanks(int offset) const;

    const QString& m_text;
    int m_caret;
    ScriptTextReader m_reader;
    StatementSpan m_span;

    // Around the current token: the end of the one before, its own start and end, and the start of the next.
    int m_gapStart = 0;
    int m_tokenStart = 0;
    int m_tokenEnd = 0;
    int m_nextStart = 0;

    // Braces are counted only inside parentheses, where they do not end a statement: `f(function()
    // { a; })` stays in one piece.
    int m_parentheses = 0;
    int m_braces = 0;
    bool m_atStart = true;
    bool m_needsOperand = true;
    // The next colon belongs to a conditional or a type.
    bool m_expectsColon = false;
    bool m_passedCaret = false;
};

int StatementFinder::SkipBlanks(int offset) const
{
    while (offset < m_text.size() && m_text[offset].isSpace() && m_text[offset] != u'\n' && m_text[offset] != u'\r')
        ++offset;
    return offset;
}

StatementSpan StatementFinder::Find()
{
    CScriptTokenStream& stream = m_reader.stream;
    // In "a; b" with the caret at 3, the semicolon reaches only up to 3, so the walk goes on with
    // statementStart 1 and textStart 3, and the end of the text closes the statement as "b". A
    // caret at 2 still belongs to the statement before.
    for (bool found = false; !found; stream.NextToken()) {
        const CScriptToken& token = stream.GetToken();
        m_gapStart = std::exchange(m_tokenEnd, stream.GetCursor());
        m_tokenStart = stream.GetTokenStart().expandedOffset;
        m_nextStart = SkipBlanks(m_tokenEnd);
        found =
            token.kind == TokenLineComment || token.kind == TokenBlockComment ? TakeComment(token) : TakeToken(token);
    }
    // On a blank line the ends still belong to an earlier statement; raising them to textStart
    // gives an empty text instead of a negative length.
    m_span.statementStart = std::min(m_span.statementStart, m_span.textStart);
    m_span.textEnd = std::max(m_span.textEnd, m_span.textStart);
    m_span.selectionEnd = std::max(m_span.selectionEnd, m_span.textEnd);
    m_span.text = m_text.mid(m_span.textStart, m_span.textEnd - m_span.textStart);
    return m_span;
}

bool StatementFinder::TakeComment(const CScriptToken& token)
{
    // A caret between a line comment and its line break is still in the comment, so the reach is
    // one longer than for a block comment.
    if (m_caret >= m_gapStart && m_caret < m_tokenEnd + (token.kind == TokenLineComment ? 1 : 0)) {
        m_span = {{}, m_gapStart, m_tokenStart, m_tokenEnd, m_nextStart};
        return true;
    }
    // A comment in front of a statement is not part of it, so the text starts anew behind it; one
    // further inside stays in.
    if (m_tokenStart == m_span.textStart) {
        m_span.statementStart = m_gapStart;
        m_span.textStart = m_nextStart;
        m_atStart = true;
        m_expectsColon = false;
    }
    return false;
}

bool StatementFinder::IsTerminator(const CScriptToken& token) const
{
    // The colon of `case 1:` ends a statement, that of `a ? b : c` or `var a:Number` does not. The
    // flag stays set until the statement ends, so later colons in it are passed over too.
    return m_parentheses == 0 && (IsOneOf(token, u";{}") || (token.IsSymbol(u':') && !m_expectsColon));
}

bool StatementFinder::TakeToken(const CScriptToken& token)
{
    const bool isNewline = token.kind == TokenNewline;
    // With no brace open inside the parentheses, this one closes a block around them, as in `{ f(a
    // }`. Dropping the counts lets it end the statement despite the missing parenthesis.
    if (token.IsSymbol(u'}') && m_braces <= 0)
        m_parentheses = m_braces = 0;
    // A caret behind a terminator still belongs to its statement, up to the end of the line.
    const bool endsLine = m_nextStart == m_text.size() || m_text[m_nextStart] == u'\n' || m_text[m_nextStart] == u'\r';
    const int reach = IsTerminator(token) ? m_nextStart + (endsLine ? 1 : 0) : m_tokenEnd;
    if (m_caret >= m_gapStart && m_caret < reach) {
        m_passedCaret = true;
        if (m_atStart && isNewline)
            return true;
    }
    if (token.IsEnd()) {
        m_span.textEnd = m_span.selectionEnd = m_tokenEnd;
        return true;
    }
    if (IsTerminator(token) || (isNewline && m_parentheses == 0 && !m_needsOperand && !m_atStart))
        return EndStatement(token);

    // Blank lines before a statement are not part of it; one after an operator ends what it continued.
    if (isNewline && m_parentheses == 0 && m_atStart) {
        m_span.textStart = std::max(m_span.textStart, m_nextStart);
        return false;
    }
    m_atStart = false;
    m_needsOperand = m_parentheses == 0 && !token.IsSymbol(u'(') && NeedsOperandAfter(token);
    if (token.IsSymbol(u'('))
        ++m_parentheses;
    else if (token.IsSymbol(u')'))
        m_parentheses = std::max(m_parentheses - 1, 0);
    else if (IsOneOf(token, u"{}"))
        m_braces += token.IsSymbol(u'{') ? 1 : -1;
    else if (m_parentheses == 0)
        m_expectsColon |=
            token.IsSymbol(u'?') || token.IsWord(u"var") || token.IsWord(u"const") || token.IsWord(u"function");
    if (m_parentheses == 0)
        m_braces = 0;
    return false;
}

bool StatementFinder::EndStatement(const CScriptToken& token)
{
    // An empty statement has its terminator as its text, and a label keeps its colon; otherwise
    // the text stops behind the token before.
    m_span.textEnd = m_atStart || token.IsSymbol(u':') ? m_tokenEnd : m_gapStart;
    // A closing brace belongs to the block around the statement, so the selection stops in front
    // of it.
    m_span.selectionEnd = token.IsSymbol(u'}') && !m_atStart ? m_tokenStart : m_nextStart;
    if (m_passedCaret)
        return true;
    m_span.statementStart = m_gapStart;
    m_span.textStart = std::max(m_span.textStart, m_nextStart);
    m_atStart = true;
    m_needsOperand = m_expectsColon = false;
    return false;
}

} // namespace

ScriptTextReader::ScriptTextReader(const QString& text, bool keepTrivia) : m_source(text)
{
    m_source.BuildLineTable();
    stream.SetKeepTrivia(keepTrivia);
    stream.Reset();
}

// Depths are kept for each kind of bracket. With the stop `;`, the text `f(a, b); c` gives `f(a,
// b)`: the comma is passed over and the semicolon stays the current token.
ExpressionText ScanExpressionText(CScriptTokenStream& stream, QStringView stop, bool stopAtParenthesis)
{
    int mark = stream.MarkAtPreviousEnd();
    std::optional<CZSValue> literal;
    std::array<int, 3> depths{};
    bool couldEnd = false;
    bool isFirst = true;
    for (; !stream.GetToken().IsEnd(); stream.NextToken()) {
        const CScriptToken& token = stream.GetToken();
        if (const qsizetype opener = SymbolIndex(token, u"({["); opener >= 0) {
            if (stopAtParenthesis && token.IsSymbol(u'(') && depths == decltype(depths){})
                break;
            ++depths[opener];
        } else if (const qsizetype closer = SymbolIndex(token, u")}]"); closer >= 0) {
            // A closer without its opener belongs to the caller, which finds it as the current
            // token.
            if (--depths[closer] < 0)
                break;
        } else if (depths == decltype(depths){}) {
            const bool isStop =
                stop.isEmpty() ? token.kind == TokenOperator : token.IsOperator(stop) || token.IsWord(stop);
            if (isStop || token.IsSymbol(u';') || (couldEnd && token.StartsStatementAfterNewline()))
                break;
        }
        // Only the first token can set the literal and a second one clears it: `1` is a literal,
        // `1 + 2` is not.
        literal = std::exchange(isFirst, false) ? LiteralOf(token) : std::nullopt;
        couldEnd = !NeedsOperandAfter(token);
    }
    // A comment behind the expression would swallow whatever is written after it.
    QString text;
    stream.TakeMarkedText(text, mark);
    return {TrimScriptText(text), literal};
}

// For `a.b.c(1, 2)` the path is "a.b", the name "c" and the arguments "1, 2". A part that opens
// with a parenthesis is read across it, so `(a.b).c()` has the path "(a.b)".
CallStatementParts SplitCallStatement(CScriptTokenStream& stream)
{
    CallStatementParts parts;
    QStringList path;
    for (;; stream.NextToken()) {
        parts.name = ScanExpressionText(stream, {}, !stream.GetToken().IsSymbol(u'('));
        if (!stream.GetToken().IsSymbol(u'.'))
            break;
        path.append(parts.name.text);
    }
    parts.targetPath = path.join(u'.');
    parts.hasCall = stream.GetToken().IsSymbol(u'(');
    if (parts.hasCall) {
        stream.NextToken();
        parts.arguments = ScanExpressionText(stream, u";");
        if (stream.GetToken().IsSymbol(u')'))
            stream.NextToken();
    } else {
        // Without a call, both parts count as literals: the name is a value as it stands, the arguments none.
        parts.name.literal = parts.name.literal.value_or(CZSValue());
        parts.arguments.literal = CZSValue();
    }
    return parts;
}

CallStatementParts SplitCallStatementText(const QString& text)
{
    ScriptTextReader reader(text);
    return SplitCallStatement(reader.stream);
}

// Walks the tokens from the start of the text, so brackets in strings and comments do not count,
// and an offset that is not the start of a delimiter gives -1. In "(a(b))" offset 0 gives 5 and
// offset 4 gives 2.
int CScriptSource::FindMatchingDelimiter(const QString& open, const QString& close, int offset) const
{
    if (open == close)
        return -1;
    std::vector<int> openers;
    ScriptTextReader reader(m_text);
    for (CScriptTokenStream& stream = reader.stream; !stream.GetToken().IsEnd(); stream.NextToken()) {
        const int position = stream.GetTokenStart().expandedOffset;
        if (stream.GetToken().IsOperator(open)) {
            openers.push_back(position);
        } else if (stream.GetToken().IsOperator(close) && !openers.empty()) {
            if (position == offset)
                return openers.back();
            if (openers.back() == offset)
                return position;
            openers.pop_back();
        }
    }
    return -1;
}

StatementSpan CScriptSource::FindStatementAt(int caret) const
{
    return StatementFinder(m_text, caret).Find();
}

} // namespace zanvo
