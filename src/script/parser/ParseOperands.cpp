/*
 * Parses the operands of expressions: literals, names, bracketed forms, function literals, and the
 * members, subscripts and calls that follow them. ParseMemberChain gets the first piece from
 * ParsePrimary and keeps wrapping it for as long as the next token continues the chain;
 * ParseMember calls back into it for what follows a dot. Array and object literals leave here as
 * CScript_Method nodes on special names, in the same shape as ordinary calls. A null node stands
 * for failure, and methods that consume an opening bracket beforehand expect to be entered just
 * after it.
 */
#include "platform/names/ReservedWords.h"
#include "script/parser/ScriptParser.h"
#include "script/tree/Access.h"
#include "script/tree/Literals.h"
#include "script/tree/Names.h"
#include "script/tree/Statements.h"
#include "script/tree/UnaryOperators.h"

namespace zanvo {

namespace {

// The words that stand for a value and so cannot name a member.
ScriptNode MakeValueWord(const QString& word)
{
    if (word == u"true" || word == u"false")
        return word == u"true" ? ScriptNode(std::make_shared<CScript_True>()) : std::make_shared<CScript_False>();
    if (word == u"newline" || word == u"tab")
        return word == u"tab" ? ScriptNode(std::make_shared<CScript_Tab>()) : std::make_shared<CScript_Newline>();
    if (word == u"null")
        return std::make_shared<CScript_Null>();
    if (word == u"undefined")
        return std::make_shared<CScript_Undefined>();
    if (word == u"this")
        return std::make_shared<CScript_Variable>(word);
    if (word == u"new")
        return std::make_shared<CScript_New>();
    return nullptr;
}

// Gives an empty text for null and for anything that is not a plain variable, so callers can
// compare names without testing the node first.
QString VariableName(const ScriptNode& node)
{
    return node && node->IsVariable() ? node->GetTokenText() : QString();
}

ScriptNode MakeId(QStringView name)
{
    return std::make_shared<CScript_Id>(name.toString());
}

// An integer whenever the number has one, so 1.0 is the integer 1.
ScriptNode MakeNumberLiteral(const CZSValue& value)
{
    if (const std::optional<int> integer = value.TryMakeInt())
        return std::make_shared<CScript_Number>(*integer);
    // Reached by numbers without an integer form, such as 1.5, or 3000000000, which does not fit
    // 32 bits.
    if (const std::optional<double> number = value.MakeNumeric())
        return std::make_shared<CScript_Number>(*number);
    return std::make_shared<CScript_Number>(0);
}

} // namespace

// Reads one operand without what follows it. At the end of the text it returns null without
// raising an error, which leaves the message to the caller, who knows what was expected.
ScriptNode CScriptParser::ParsePrimary(Expect expect)
{
    // A copy, because the text and value are still needed after Advance has moved the stream on.
    const CScriptToken token = Token();
    if (token.IsEnd())
        return nullptr;
    if (token.kind == TokenInvalid) {
        // The token's text is the message: the lexer's own, or the stray character itself.
        SetScriptErrorMessage(token.GetText());
        return Failed();
    }
    // Every word but `function` is a name at first; ParseName sorts out the words that stand for
    // values. After a dot nothing but such a word is accepted, so other tokens fall through to the
    // error at the end.
    if (token.kind == TokenWord && !token.IsWord(u"function")) {
        return ParseName(expect);
    } else if (expect == Expect::Value) {
        if (token.kind == TokenNumber || token.kind == TokenString)
            Advance();
        if (token.kind == TokenString)
            return Make<CScript_String>(token.GetText());
        if (token.kind == TokenNumber)
            return MakeNumberLiteral(token.value);
        if (AcceptWord(u"function"))
            return ParseFunction();
        if (Accept(u'('))
            return ParseParenthesis();
        if (Accept(u'{'))
            return ParseObjectInitialiser();
        if (ScriptNodes elements; Accept(u'['))
            return ParseList(u']', elements) ? Make<CScript_Method>(MakeId(kArrayInitialiserName), elements) : nullptr;
    }
    RaiseUnexpected(token.GetText());
    return Failed();
}

ScriptNode CScriptParser::ParseName(Expect expect)
{
    const QString name = Token().GetText();
    Advance();
    if (CScript_Property::IsPropertyName(name))
        return Make<CScript_Property>(name);
    if (ScriptNode value = MakeValueWord(name)) {
        // After a dot or `new` a value word is an error, so `a.null` is refused while `null` alone
        // is a value.
        if (expect == Expect::Name) {
            RaiseUnexpected(name);
            return Failed();
        }
        return value;
    }
    return IsBuiltinClassName(name) ? Make<CScript_TypeName>(name) : Make<CScript_Variable>(name);
}

ScriptNode CScriptParser::ParseParenthesis()
{
    const ScriptNode inner = ParseExpression();
    if (!inner) {
        RaiseExpectedStringOrNumeric(Token().GetText(), "(");
        return Failed();
    }
    return Require(u')') ? Make<CScript_Paren>(inner) : nullptr;
}

// Reads a possibly empty comma list and stops in front of the closer without consuming it.
// ParseList consumes it as well; ParseSubscript needs it still current while it checks the object.
bool CScriptParser::ParseItems(char16_t closer, ScriptNodes& items)
{
    if (!Token().IsSymbol(closer)) {
        do {
            if (!items.emplace_back(ParseAssignment()))
                return FailExpectedSymbol(closer);
        } while (Accept(u','));
    }
    return Token().IsSymbol(closer) || FailExpectedSymbol(closer);
}

bool CScriptParser::ParseList(char16_t closer, ScriptNodes& items)
{
    if (!ParseItems(closer, items))
        return false;
    Advance();
    return true;
}

ScriptNode CScriptParser::ParseObjectInitialiser()
{
    // Keys and values alternate in one flat list: `{a: 1, b: 2}` gives a, 1, b, 2, and `{a: 1, b}`
    // gives a, 1, b.
    ScriptNodes keysAndValues;
    if (!Token().IsSymbol(u'}')) {
        do {
            keysAndValues.push_back(MakeId(Token().GetText()));
            Advance();
            // A last key may stand without its value; the compiler counts the pairs.
            if (!Accept(u':'))
                break;
            if (!keysAndValues.emplace_back(ParseAssignment()))
                return FailExpectedSymbol(u'}');
        } while (Accept(u','));
    }
    return Require(u'}') ? Make<CScript_Method>(MakeId(kObjectInitialiserName), keysAndValues) : nullptr;
}

// Succeeds with a null type both when there is no annotation and when it is `*`, so callers treat
// the two alike. A named type has to resolve to something of type Function, as a class does.
bool CScriptParser::ParseTypeAnnotation(ScriptNode& type)
{
    type = nullptr;
    if (!Accept(u':') || Accept(u'*'))
        return true;
    const QString firstToken = Token().GetText();
    type = Nest([this] { return ParseLeftHandSide(); });
    if (type && type->IsOfType(nullptr, ScriptType::Function))
        return true;
    RaiseExpectedStringOrNumeric(Token().GetText(), firstToken);
    return Failed();
}

ScriptNode CScriptParser::ParseFunction()
{
    if (!Require(u'('))
        return nullptr;
    ScriptNodes parameters;
    // Annotations of parameters and of the result are parsed and checked, but the function node
    // does not receive them.
    ScriptNode unusedType;
    if (!Token().IsSymbol(u')')) {
        do {
            if (!parameters.emplace_back(Nest([this] { return ParseDeclaredName(); })))
                return FailExpectedSymbol(u')');
            if (!ParseTypeAnnotation(unusedType))
                return nullptr;
        } while (Accept(u','));
    }
    if (!Require(u')') || !ParseTypeAnnotation(unusedType))
        return nullptr;
    if (!Token().IsSymbol(u'{')) {
        RaiseExpectedOpenBrace(Token().GetText(), ")");
        return Failed();
    }
    // Break and continue are not handed on from a loop around the function, since they could not
    // act across its border. The conditional flag is handed on.
    const ScriptNode body = ParseBody({.inConditionalOrLoop = m_surroundings.inConditionalOrLoop});
    return body ? Make<CScript_Function>(parameters, body) : nullptr;
}

// The prefix is the object left of the dot when ParseMember calls, and null at the start of a
// chain. Calls::Refused leaves an opening bracket unread for the caller.
ScriptNode CScriptParser::ParseMemberChain(Calls calls, Expect expect, const ScriptNode& prefix)
{
    ScriptNode chain = ParsePrimary(expect);
    const QString name = VariableName(chain);
    // A constant's name is replaced when it stands alone or follows Math; after another object, as
    // in `a.PI`, it remains an ordinary member.
    if (!prefix || VariableName(prefix) == u"Math") {
        if (ScriptNode constant = MakeMathConstant(name))
            chain = std::move(constant);
    }
    // Only at the start of a chain are these words special; `a.eval(x)` is read as a call of a
    // member.
    if (!prefix && calls == Calls::Allowed && (name == u"eval" || name == u"variable") && Accept(u'('))
        chain = ParseEval(name);

    while (chain) {
        if (Accept(u'.'))
            chain = ParseMember(calls, chain, !prefix && VariableName(chain) == u"Math");
        else if (Accept(u'['))
            chain = ParseSubscript(std::move(chain));
        else if (calls == Calls::Allowed && Accept(u'('))
            chain = ParseCall(std::move(chain));
        else if (calls == Calls::Allowed && chain->IsNew() && Token().kind == TokenWord)
            chain = ParseConstruction(std::move(chain));
        else
            break;
    }
    return chain;
}

ScriptNode CScriptParser::ParseEval(const QString& word)
{
    if (Token().IsSymbol(u')')) {
        RaiseExpectedStringExpression(Token().GetText());
        return Failed();
    }
    const ScriptNode name = ParseAssignment();
    if (!name) {
        RaiseExpectingString(word);
        return Failed();
    }
    return Require(u')') ? Make<CScript_Eval>(name) : nullptr;
}

ScriptNode CScriptParser::ParseMember(Calls calls, ScriptNode object, bool objectIsMath)
{
    // Must be looked up now, since parsing the member consumes the token.
    const bool isMathConstant = objectIsMath && MakeMathConstant(Token().GetText());
    // The recursion reads all the rest of the chain, calls included. For `a.b(x)` the member is
    // already the call b(x), and the dot node holds a on its left and that call on its right.
    const ScriptNode member = Nest([&] { return ParseMemberChain(calls, Expect::Name, object); });
    if (!member) {
        RaiseExpected(IDS_SCRIPT_MEMBER, Token().GetText(), ".");
        return Failed();
    }
    // The constant stands for the whole of `Math.PI`, so the Math node is dropped.
    if (isMathConstant)
        return member;
    if (!CheckType(*object, ScriptType::Object))
        return nullptr;
    if (!member->IsDot())
        return Make<CScript_Dot>(std::move(object), member);
    // For `a.b.c` the recursion returns b.c. Putting a at its far left turns it into (a.b).c, the
    // order in which members are looked up.
    static_cast<CScript_Dot&>(*member).QualifyLeft(std::move(object));
    return CheckHeight(member);
}

ScriptNode CScriptParser::ParseSubscript(ScriptNode object)
{
    // The object is checked at the closing bracket, which is where a mistake in it is reported.
    ScriptNodes indexes;
    if (!ParseItems(u']', indexes) || !CheckType(*object, ScriptType::Object))
        return nullptr;
    // Consumes the closing bracket that ParseItems left in place.
    Advance();
    const ScriptNode subscript = Make<CScript_Subscript>(std::move(object), std::move(indexes));
    return subscript && Accept(u'(') ? ParseSubscriptCall(subscript) : subscript;
}

ScriptNode CScriptParser::ParseCall(ScriptNode callee)
{
    ScriptNodes arguments;
    if (!ParseList(u')', arguments) || !CheckType(*callee, ScriptType::Function))
        return nullptr;
    return Make<CScript_Method>(std::move(callee), std::move(arguments));
}

// Called at once, even after "new"; an argument that begins with "(" needs no comma before it.
ScriptNode CScriptParser::ParseSubscriptCall(ScriptNode subscript)
{
    ScriptNodes arguments;
    if (!Token().IsSymbol(u')')) {
        do {
            if (!arguments.emplace_back(ParseAssignment()))
                return FailExpectedSymbol(u')');
        } while (Token().IsSymbol(u'(') || Accept(u','));
    }
    if (!Require(u')') || !CheckType(*subscript, ScriptType::Function))
        return nullptr;
    return Make<CScript_Method>(std::move(subscript), std::move(arguments));
}

ScriptNode CScriptParser::ParseConstruction(ScriptNode newWord)
{
    // The class comes first in the list and the constructor's arguments are appended: `new Foo(1,
    // 2)` gives Foo, 1, 2. Calls are refused while the class name is read, so that in `new a.B(1)`
    // the bracket is left for the constructor instead of calling B.
    ScriptNodes arguments{ParseMemberChain(Calls::Refused, Expect::Name, nullptr)};
    if (!arguments[0] || !CheckType(*arguments[0], ScriptType::Function))
        return nullptr;
    // The brackets may be missing altogether; `new Foo` then has the class as its only entry.
    if (Accept(u'(') && !ParseList(u')', arguments))
        return nullptr;
    return Make<CScript_Method>(std::move(newWord), std::move(arguments));
}

} // namespace zanvo
