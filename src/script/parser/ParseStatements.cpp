/*
 * Parses single statements and the lists and blocks made of them, and ties statements to the
 * script text they came from. ParseStatement chooses by the current token: a block, a form from
 * its table, or else an expression. Simple forms run inside ParseSimpleStatement, which marks the
 * start, attaches the text and then has ParseTerminator check the end. A form with a body, such as
 * ParseTargetBlock, comes back to ParseStatement through ParseBody, which sets m_surroundings so
 * that ParseBreakOrContinue knows what is permitted there.
 */
#include "script/parser/ScriptParser.h"
#include "script/tree/Statements.h"

#include <QScopedValueRollback>

namespace zanvo {

namespace {

// The fortieth nested statement still parses, and the forty-first is refused.
constexpr int kMaxStatementDepth = 40;

enum class FormKind {
    // Finds its own end, so ParseStatement looks for no terminator after it.
    Compound,
    Simple,  // ends with a terminator
    Command, // simple, and its word may be written in any case
};

// Looks without reading: the closing brace is left for ParseBlock.
bool EndsStatementList(const CScriptToken& token)
{
    return token.IsEnd() || token.IsSymbol(u'}');
}

} // namespace

ScriptNode CScriptParser::ParseStatementList()
{
    ScriptNodes statements;
    while (!EndsStatementList(Token())) {
        if (statements.emplace_back(ParseStatement()))
            continue;
        // The failed statement was added as null and counts too, so more than one means that good
        // statements stand before it. Then the rest of the list is skipped and reported here. If
        // the very first one fails, the stream stays where it stopped.
        if (statements.size() > 1) {
            int mark = m_stream.MarkAtPreviousEnd();
            while (!EndsStatementList(Token()))
                Advance();
            TakeSkippedText(mark); // it belongs to no statement
            RaiseExpectedStatement(Token().GetText(), m_previousText);
            Failed();
        }
        return nullptr;
    }
    // An empty list still yields a node, because null stands for failure. A list of one is
    // answered as that statement itself, without a CScript_Semicolon around it.
    if (statements.empty())
        return Make<CScript_Empty>();
    return statements.size() == 1 ? statements.front() : Make<CScript_Semicolon>(std::move(statements));
}

ScriptNode CScriptParser::ParseStatement()
{
    // The word is still the current token when a form's method starts, so the method has to read
    // it. This lets ParseBreakOrContinue and ParseTargetBlock serve two words each and look at
    // which one it is.
    static constexpr struct {
        QStringView word;
        Level parse;
        FormKind kind;
    } kForms[] = {
        {u"setLabel", &CScriptParser::ParseSetLabel, FormKind::Command},
        {u"setLabelAnchor", &CScriptParser::ParseSetLabel, FormKind::Command},
        {u"preloadContent", &CScriptParser::ParsePreloadContent, FormKind::Command},
        {u"stopSound", &CScriptParser::ParseStopSound, FormKind::Command},
        {u"playSound", &CScriptParser::ParsePlaySound, FormKind::Command},
        {u"trace", &CScriptParser::ParseTrace, FormKind::Command},
        {u"throw", &CScriptParser::ParseThrow, FormKind::Simple},
        {u"return", &CScriptParser::ParseReturn, FormKind::Simple},
        {u"break", &CScriptParser::ParseBreakOrContinue, FormKind::Simple},
        {u"continue", &CScriptParser::ParseBreakOrContinue, FormKind::Simple},
        {u"var", &CScriptParser::ParseDeclarationStatement, FormKind::Simple},
        {u"const", &CScriptParser::ParseDeclarationStatement, FormKind::Simple},
        {u"if", &CScriptParser::ParseIf, FormKind::Compound},
        {u"for", &CScriptParser::ParseFor, FormKind::Compound},
        {u"switch", &CScriptParser::ParseSwitch, FormKind::Compound},
        {u"try", &CScriptParser::ParseTry, FormKind::Compound},
        {u"while", &CScriptParser::ParseWhile, FormKind::Compound},
        {u"do", &CScriptParser::ParseDoWhile, FormKind::Compound},
        {u"tellTarget", &CScriptParser::ParseTargetBlock, FormKind::Compound},
        {u"with", &CScriptParser::ParseTargetBlock, FormKind::Compound},
    };

    const QScopedValueRollback depth(m_statementDepth, m_statementDepth + 1);
    if (m_statementDepth > kMaxStatementDepth) {
        RaiseStatementTooDeep(Token().GetText());
        return Failed();
    }
    if (Accept(u'{'))
        return ParseBlock();
    // ParseEmptyStatement reads nothing; the semicolon is left for ParseTerminator.
    if (Token().IsSymbol(u';'))
        return ParseSimpleStatement(&CScriptParser::ParseEmptyStatement);
    for (const auto& [word, parse, kind] : kForms) {
        if (kind == FormKind::Command ? Token().IsWordNoCase(word) : Token().IsWord(word))
            return kind == FormKind::Compound ? (this->*parse)() : ParseSimpleStatement(parse);
    }
    return ParseSimpleStatement(&CScriptParser::ParseExpressionStatement);
}

// The text is taken before the terminator is read, so it ends ahead of the semicolon.
ScriptNode CScriptParser::ParseSimpleStatement(Level form)
{
    int mark = m_stream.MarkAtTokenStart();
    const ScriptNode statement = AttachStatementText((this->*form)(), mark);
    return statement && ParseTerminator() ? statement : nullptr;
}

// A semicolon is read. A statement that starts on a new line, a closing brace or the end also
// count as terminators but stay unread.
bool CScriptParser::ParseTerminator()
{
    if (Accept(u';') || Token().StartsStatementAfterNewline() || EndsStatementList(Token()))
        return true;
    // The rest of the statement is passed over, so that it adds no message of its own.
    const QString found = Token().GetText();
    // Recorded before the skipping, so that the position is that of the offending token and not of
    // the place where the skipping stops.
    Failed();
    while (!Token().IsSymbol(u';') && !Token().StartsStatementAfterNewline() && !EndsStatementList(Token()))
        Advance();
    Accept(u';');
    RaiseExpectedSemicolonOrBrace(found);
    return false;
}

QString CScriptParser::TakeStatementText(int& mark, CScriptPositionInfo& start)
{
    QString text;
    m_stream.TakeTextToTokenStart(text, mark, start);
    return TrimScriptText(text);
}

QString CScriptParser::TakeSkippedText(int& mark)
{
    QString text;
    m_stream.TakeMarkedText(text, mark);
    return text;
}

ScriptNode CScriptParser::AttachStatementText(ScriptNode node, int& mark)
{
    CScriptPositionInfo start;
    const QString text = TakeStatementText(mark, start);
    if (node)
        node->SetStatementText(start, text);
    return node;
}

ScriptNode CScriptParser::ParseBody(Surroundings surroundings)
{
    // Replaces the enclosing permissions until the body is done, so a flag that the caller leaves
    // out is false inside.
    const QScopedValueRollback inside(m_surroundings, surroundings);
    if (ScriptNode body = ParseStatement())
        return body;
    RaiseExpectedStatement(Token().GetText(), m_previousText);
    return Failed();
}

// The brace is tested but not read, since ParseStatement must see it to enter ParseBlock.
ScriptNode CScriptParser::ParseBracedBody()
{
    if (!Token().IsSymbol(u'{')) {
        RaiseExpectedOpenBrace(Token().GetText());
        return Failed();
    }
    return ParseStatement();
}

// Expects the opening brace to have been read already.
ScriptNode CScriptParser::ParseBlock()
{
    // A list that failed has passed over its rest, and its closing brace still ends the block.
    ScriptNode statements = ParseStatementList();
    // Fixed before any skipping: a list that did not stop at a closing brace makes the block fail,
    // even if the loop below then reaches one.
    const bool closed = Token().IsSymbol(u'}');
    if (!closed || !statements) {
        RaiseExpectedSemicolonOrBrace(Token().GetText());
        Failed();
    }
    while (!closed && !EndsStatementList(Token()) && Token().kind != TokenInvalid)
        Advance();
    if (closed)
        Advance();
    return closed ? statements : nullptr;
}

ScriptNode CScriptParser::ParseEmptyStatement()
{
    return Make<CScript_Empty>();
}

ScriptNode CScriptParser::ParseExpressionStatement()
{
    ScriptNode expression = ParseExpression();
    // A statement must do something, so a lone constant or an expression without side effects is
    // refused. A null expression passes up without a further message.
    if (expression && (expression->IsConstantAlone() || expression->IsSideEffectFree())) {
        RaiseExpectingButFound("= or (", Token().GetText());
        return Failed();
    }
    return expression;
}

ScriptNode CScriptParser::ParseTrace()
{
    Advance();
    if (!Require(u'('))
        return nullptr;
    const ScriptNode message = ParseExpression();
    if (!message) {
        RaiseExpectedStringExpression(Token().GetText(), m_previousText);
        return Failed();
    }
    return Require(u')') ? Make<CScript_Trace>(message) : nullptr;
}

ScriptNode CScriptParser::ParseThrow()
{
    Advance();
    if (const ScriptNode value = ParseExpression())
        return Make<CScript_Throw>(value);
    RaiseExpectedStringOrNumeric(Token().GetText(), m_previousText);
    return Failed();
}

ScriptNode CScriptParser::ParseReturn()
{
    Advance();
    // Tested first, because ParseExpression would find no value here and a bare return would be
    // reported as an error.
    if (Token().IsSymbol(u';') || EndsStatementList(Token()))
        return Make<CScript_Return>(nullptr);
    if (const ScriptNode value = ParseExpression())
        return Make<CScript_Return>(value);
    RaiseExpectedStringOrNumeric(Token().GetText(), m_previousText);
    return Failed();
}

ScriptNode CScriptParser::ParseBreakOrContinue()
{
    // Must be asked before Advance replaces the token. Afterwards m_previousText holds the word,
    // which the message below names.
    const bool isBreak = Token().IsWord(u"break");
    Advance();
    if (!(isBreak ? m_surroundings.breakAllowed : m_surroundings.continueAllowed)) {
        RaiseUnexpected(m_previousText);
        return Failed();
    }
    return isBreak ? Make<CScript_Break>() : Make<CScript_Continue>();
}

ScriptNode CScriptParser::ParseTargetBlock()
{
    int mark = m_stream.MarkAtTokenStart();
    const bool isWith = Token().IsWord(u"with");
    Advance();
    if (!Require(u'('))
        return nullptr;
    const ScriptNode target = ParseAssignment();
    if (!target) {
        RaiseExpectedTarget(Token().GetText(), m_previousText);
        return Failed();
    }
    if (!Require(u')'))
        return nullptr;
    CScriptPositionInfo start;
    // Taken when the closing parenthesis has just been read and before the body is parsed, so the
    // text covers the header alone.
    const QString header = TakeStatementText(mark, start);
    // The two flags left out are false, so a break or continue in this body needs a loop or other
    // statement inside it that permits one.
    const ScriptNode body = ParseBody({.inConditionalOrLoop = m_surroundings.inConditionalOrLoop});
    if (!body)
        return nullptr;
    const ScriptNode block = isWith ? Make<CScript_With>(target, body) : Make<CScript_TellTarget>(target, body);
    if (block)
        block->SetStatementText(start, header);
    return block;
}

} // namespace zanvo
