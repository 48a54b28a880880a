/*
 * Parses the conditional, loop, switch and try statements into tree nodes. Each statement method
 * marks the token stream at the start of a header, reads the header, and hands the marked text to
 * a node so that the statement can later be shown or named in an error. Bodies go through
 * ParseBody with a Surroundings value that says what is allowed inside, such as break and
 * continue, or through ParseBracedBody for try. A null or false result means failure and is passed
 * straight up.
 */
#include "script/parser/ScriptParser.h"
#include "script/tree/BinaryOperators.h"
#include "script/tree/Statements.h"

namespace zanvo {

// Reads a keyword's parenthesised condition.
ScriptNode CScriptParser::ParseCondition()
{
    if (!Require(u'('))
        return nullptr;
    const ScriptNode condition = ParseConditional();
    // ParseConditional may give a node of a type that cannot serve as a condition; that fails in
    // the same way as no node at all.
    if (!condition || !condition->CanBeBooleanOrNumber(nullptr)) {
        RaiseExpectedBoolean(Token().GetText(), m_previousText);
        return Failed();
    }
    return RequireAfterCondition(u')') ? condition : nullptr;
}

bool CScriptParser::RequireAfterCondition(char16_t symbol)
{
    // ParseConditional stops in front of an assignment operator, so for `if (a = 1)` the `=` is
    // the current token here. It gets its own message instead of a complaint about a missing
    // bracket.
    if (IsAssignmentOperator(Token())) {
        RaiseConditionIsAssignment();
        return Failed();
    }
    return Require(symbol);
}

// Reads a whole if / else if / else sequence in one loop rather than by recursion. `if (a) x();
// else if (b) y(); else z();` goes round twice, adding the clauses a and b, and then leaves the
// loop to read the last body as the else.
ScriptNode CScriptParser::ParseIf()
{
    // A copy of the current surroundings, so break and continue stay allowed in a branch exactly
    // when they are allowed around the if.
    Surroundings branch = m_surroundings;
    branch.inConditionalOrLoop = true;
    const auto chain = std::make_shared<CScript_IfElse>();
    int mark = m_stream.MarkAtTokenStart();
    while (AcceptWord(u"if")) {
        const ScriptNode condition = AttachStatementText(ParseCondition(), mark);
        const ScriptNode body = condition ? ParseBody(branch) : nullptr;
        if (!body)
            return nullptr;
        chain->AddClause(condition, body);
        // An else and the if after it read as one header.
        mark = m_stream.MarkAtTokenStart();
        if (!AcceptWord(u"else")) {
            // The mark was set for a header that turned out not to follow, so it is given back
            // before leaving. With one clause and no else the chain is discarded and the same
            // condition and body make a plain CScript_If.
            m_stream.DropMark(mark);
            return chain->GetClauses().size() == 1 ? Make<CScript_If>(condition, body) : CheckHeight(chain);
        }
    }
    // Reached only after an else that no if follows. That else has no condition node to carry its
    // text, so the text goes to the body.
    CScriptPositionInfo start;
    const QString header = TakeStatementText(mark, start);
    const ScriptNode body = ParseBody(branch);
    if (!body)
        return nullptr;
    body->SetStatementText(start, header);
    chain->AddElse(body);
    return CheckHeight(chain);
}

ScriptNode CScriptParser::ParseWhile()
{
    // The mark has to come before Advance, or the word `while` would be missing from the header
    // text.
    int mark = m_stream.MarkAtTokenStart();
    Advance();
    const ScriptNode condition = AttachStatementText(ParseCondition(), mark);
    if (!condition)
        return nullptr;
    const ScriptNode body = ParseBody({.inConditionalOrLoop = true, .breakAllowed = true, .continueAllowed = true});
    return body ? Make<CScript_While>(condition, body) : nullptr;
}

ScriptNode CScriptParser::ParseDoWhile()
{
    Advance();
    // A do body does not become conditional by itself but inherits the flag. A stopSound in a do
    // loop that stands outside any conditional is therefore accepted, while the same command in a
    // while loop is refused.
    const ScriptNode body = ParseBody(
        {.inConditionalOrLoop = m_surroundings.inConditionalOrLoop, .breakAllowed = true, .continueAllowed = true});
    if (!body)
        return nullptr;
    // The text of this statement is its closing `while (...)` part, so the mark is set only after
    // the body has been read.
    int mark = m_stream.MarkAtTokenStart();
    if (!AcceptWord(u"while")) {
        RaiseExpectingButFound("while", Token().GetText());
        return Failed();
    }
    const ScriptNode condition = ParseCondition();
    if (!condition)
        return nullptr;
    const ScriptNode loop = AttachStatementText(Make<CScript_DoWhile>(body, condition), mark);
    return loop && ParseTerminator() ? loop : nullptr;
}

ScriptNode CScriptParser::ParseFor()
{
    // Accepts an empty part when the follower is already the current token, leaving the part null
    // and the follower unread. `for (;;)` thus yields a null initialiser, condition and step.
    const auto parseOptional = [this](ScriptNode& part, Level level, char16_t follower) {
        return Token().IsSymbol(follower) || (part = (this->*level)()) || FailExpectedSymbol(follower);
    };
    int mark = m_stream.MarkAtTokenStart();
    Advance();
    if (!Require(u'('))
        return nullptr;

    ScriptNode initialiser;
    const bool isDeclared = Token().IsWord(u"var");
    if (!(isDeclared ? ParseVarDeclaration(initialiser)
                     : parseOptional(initialiser, &CScriptParser::ParseExpression, u';')))
        return nullptr;
    // The two forms of for can be told apart only here, once the initialiser has been read.
    // ParseForIn takes over with `in` consumed and the mark still open, since the header continues
    // up to the closing bracket.
    if (AcceptWord(u"in"))
        return ParseForIn(initialiser, isDeclared, mark);

    ScriptNode condition;
    ScriptNode step;
    if (!Require(u';') || !parseOptional(condition, &CScriptParser::ParseConditional, u';') ||
        !RequireAfterCondition(u';') || !parseOptional(step, &CScriptParser::ParseExpression, u')') || !Require(u')'))
        return nullptr;
    AttachStatementText(initialiser, mark);
    const ScriptNode body = ParseBody(
        {.inConditionalOrLoop = m_surroundings.inConditionalOrLoop, .breakAllowed = true, .continueAllowed = true});
    return body ? Make<CScript_For>(initialiser, condition, step, body) : nullptr;
}

// Continues a for header after its `in`. The variable is null when nothing usable stood before
// that word.
ScriptNode CScriptParser::ParseForIn(ScriptNode variable, bool isDeclared, int& mark)
{
    if (!variable) {
        RaiseExpectedStringOrNumeric(Token().GetText(), m_previousText);
        return Failed();
    }
    // A list such as `var a, b` arrives as a CScript_Comma, so this cast gives null and the check
    // below refuses it. Only a single declared name can be the loop variable.
    const auto* declaration = dynamic_cast<const CScript_Var*>(variable.get());
    if (isDeclared && !declaration) {
        SetScriptErrorVariableExpected();
        return Failed();
    }
    const ScriptNode object = ParseExpression();
    if (!object) {
        RaiseExpectedStringOrNumeric(Token().GetText(), m_previousText);
        return Failed();
    }
    if (!Require(u')'))
        return nullptr;
    CScriptPositionInfo start;
    const QString header = TakeStatementText(mark, start);
    // The header's text goes to the initialiser, and to the loop too so that an error of the loop names its line.
    variable->SetStatementText(start, header);
    const ScriptNode body = ParseBody({.inConditionalOrLoop = true, .breakAllowed = true, .continueAllowed = true});
    if (!body)
        return nullptr;
    // The loop itself works on the bare name. `for (var k in o)` becomes a comma node with the
    // declaration of k first and the loop over k second, so the declaration comes before the loop.
    const ScriptNode loop = Make<CScript_ForIn>(declaration ? declaration->GetNameNode() : variable, object, body);
    if (!loop)
        return nullptr;
    loop->SetStatementText(start, header);
    return declaration ? Make<CScript_Comma>(variable, loop) : loop;
}

ScriptNode CScriptParser::ParseSwitch()
{
    int mark = m_stream.MarkAtTokenStart();
    Advance();
    if (!Require(u'('))
        return nullptr;
    const ScriptNode subject = ParseConditional();
    if (!subject) {
        RaiseExpectedBoolean(Token().GetText(), m_previousText);
        return Failed();
    }
    if (!RequireAfterCondition(u')'))
        return nullptr;
    const auto statement = std::make_shared<CScript_Switch>(AttachStatementText(subject, mark));
    if (!Require(u'{'))
        return nullptr;

    // The switch itself permits break, but continue belongs to a loop and is allowed only if the
    // switch already stands where continue is allowed.
    const Surroundings inside{
        .inConditionalOrLoop = true, .breakAllowed = true, .continueAllowed = m_surroundings.continueAllowed};
    // The case values are checked against this type. It is taken once, from the subject alone, and
    // is empty when the subject has no type that can be named here.
    const QString type = subject->GetStaticTypeAlone();
    bool hasDefault = false;
    while (!Accept(u'}')) {
        if (AcceptWord(u"default")) {
            if (!Require(u':'))
                return nullptr;
            // The exchange returns the previous state, so the first default passes and a second
            // one is refused.
            if (std::exchange(hasDefault, true)) {
                RaiseUnexpected("default");
                return Failed();
            }
            statement->AddDefault();
        } else if (AcceptWord(u"case")) {
            const ScriptNode value = ParseCaseValue(type);
            if (!value || !Require(u':'))
                return nullptr;
            statement->AddCase(value);
        } else if (statement->GetEntries().empty()) {
            // No label has been read yet, so a statement here would belong to none. After the
            // first case or default the entries are no longer empty and other tokens are parsed as
            // statements.
            RaiseExpectingButFound("case/default", Token().GetText());
            return Failed();
        } else if (const ScriptNode entry = ParseBody(inside)) {
            statement->AddStatement(entry);
        } else {
            return nullptr;
        }
    }
    return CheckHeight(statement);
}

// Reads one case value and fails unless it fits the type of the switch. The error depends on what
// is known: a general one when the switch has no named type, one naming the expected type when no
// value was read, and one naming both types when they differ.
ScriptNode CScriptParser::ParseCaseValue(const QString& switchType)
{
    ScriptNode value = ParseConditional();
    if (value && value->IsOfType(nullptr, switchType))
        return value;
    if (switchType.isEmpty()) {
        RaiseExpectedStringOrNumeric(Token().GetText(), m_previousText);
        return Failed();
    }
    if (!value) {
        RaiseExpected(switchType, Token().GetText(), m_previousText);
        return Failed();
    }
    RaiseExpected(switchType, value->GetStaticTypeAlone(), Token().GetText());
    return Failed();
}

ScriptNode CScriptParser::ParseTry()
{
    int mark = m_stream.MarkAtTokenStart();
    Advance();
    CScriptPositionInfo start;
    // The header text is taken before the body is parsed, so that it covers only the word `try`.
    // It is kept aside because the node that receives it can be made only at the end, when the
    // catches and the finally are known.
    const QString header = TakeStatementText(mark, start);
    const ScriptNode body = ParseBracedBody();
    if (!body)
        return nullptr;
    CScript_Try::Catches catches;
    // The loop ends after a catch that takes everything, as later catches could not be reached. A
    // further `catch` is then left unread for the caller.
    for (bool catchesAll = false; !catchesAll && AcceptWord(u"catch");) {
        if (!catches.emplace_back(ParseCatch(catchesAll)))
            return nullptr;
    }
    ScriptNode finallyBody;
    if (AcceptWord(u"finally") && !(finallyBody = ParseBracedBody()))
        return nullptr;
    const ScriptNode statement = Make<CScript_Try>(body, std::move(catches), finallyBody);
    if (statement)
        statement->SetStatementText(start, header);
    return statement;
}

CSmartHandle<CScript_Catch> CScriptParser::ParseCatch(bool& catchesAll)
{
    if (!Require(u'('))
        return nullptr;
    if (Token().kind != TokenWord) {
        RaiseExpectingVariable(Token().GetText());
        return Failed();
    }
    const ScriptNode variable = ParseDeclaredName();
    if (!variable || !variable->IsId()) {
        SetScriptErrorVariableExpected();
        return Failed();
    }
    // Only a catch written without a type catches everything; `: *` and `: Object` name no type, yet others
    // may follow them.
    catchesAll = !Token().IsSymbol(u':');
    // Stays null for `catch (e)`, `catch (e: *)` and `catch (e: Object)` alike. The nodes do not
    // differ; only catchesAll, which ParseTry reads to end its loop, tells the first form from the
    // other two.
    ScriptNode type;
    if (Accept(u':') && !Accept(u'*') && !AcceptWord(ScriptType::Object)) {
        type = Nest([this] { return ParseLeftHandSide(); });
        if (!type || !type->IsOfType(nullptr, ScriptType::Function)) {
            RaiseExpectedStringOrNumeric(Token().GetText(), m_previousText);
            return Failed();
        }
    }
    if (!Require(u')'))
        return nullptr;
    const ScriptNode body = ParseBracedBody();
    return body ? std::make_shared<CScript_Catch>(variable, type, body) : nullptr;
}

} // namespace zanvo
